#pragma once

#include "fenetre_couleur.h"

class QComboBox;
class QKeyEvent;

// The pen colour window: the text colour of the editor's R1, by name.
class TForm3002 : public FenetreCouleur {
    Q_OBJECT
public:
    explicit TForm3002(QWidget *parent = nullptr);

    QComboBox *couleurcrayon = nullptr;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    // Enter acts as "&OK", Esc closes; true when the key was used.
    bool couleurcrayonKeyDown(QKeyEvent *evenement);
    bool FormKeyDown(QKeyEvent *evenement);

protected:
    void keyPressEvent(QKeyEvent *evenement) override;
};

extern TForm3002 *Form3002;
