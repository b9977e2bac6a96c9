#pragma once

#include "fenetre.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The search window: it only collects the text to find. However it is
// closed, the find command then reads its box.
class TForm_recherche : public Fenetre {
    Q_OBJECT
public:
    explicit TForm_recherche(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit_recherche = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

public slots:
    void Button1Click();
    void Button2Click();
    // Enter acts as OK, Esc closes; returns true when the key was used.
    bool Edit_rechercheKeyDown(QKeyEvent *evenement);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
};

extern TForm_recherche *Form_recherche;
