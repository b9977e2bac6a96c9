#pragma once

#include "fenetre.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The replace window: it only collects the two texts and the replace-all
// choice, and reacts to its buttons alone (Enter and Esc do nothing).
class TForm_remplacer : public Fenetre {
    Q_OBJECT
public:
    explicit TForm_remplacer(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit_recherche = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit_remplacer = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;

public slots:
    void Button1Click();
    void Button2Click();
};

extern TForm_remplacer *Form_remplacer;
