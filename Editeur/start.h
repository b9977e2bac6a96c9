#pragma once

#include "fenetre.h"

#include <QString>

class Panneau;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

// The file name of the algorithm in the editor ("Sanstitre.Alg" untitled);
// set and used by the editor window only.
extern QString FFILENAME;

// The start window, the application's main window.
class Tform1 : public Fenetre {
    Q_OBJECT
public:
    explicit Tform1(QWidget *parent = nullptr);

    Panneau *Panel1 = nullptr;
    Panneau *Panel2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    Panneau *Panel4 = nullptr;
    QPlainTextEdit *RichEdit1 = nullptr;
    Panneau *Panel3 = nullptr;
    QTextEdit *Memo1 = nullptr;

public slots:
    void Button1Click();
    void Button2Click();
};

extern Tform1 *form1;
