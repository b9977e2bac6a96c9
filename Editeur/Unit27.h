#pragma once

#include "fenetre.h"

class Panneau;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The welcome window: a presentation or usage text, a picture, a
// dictionary memo, and the way into the editor.
class Tform600 : public Fenetre {
    Q_OBJECT
public:
    explicit Tform600(QWidget *parent = nullptr);

    QPlainTextEdit *Richedit1 = nullptr;
    QLabel *Image1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    Panneau *Panel1 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

public slots:
    void FormActivate();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn3Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void Button5Click();

private:
    void chargerTexte(const QString &nomRelatif);
};

extern Tform600 *form600;
