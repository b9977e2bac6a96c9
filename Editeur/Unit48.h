#pragma once

#include "fenetre_couleur.h"

class QComboBox;
class QKeyEvent;

// The background colour window: the colour of the editor's R1, by name.
class TForm3001 : public FenetreCouleur {
    Q_OBJECT
public:
    explicit TForm3001(QWidget *parent = nullptr);

    QComboBox *couleurfond = nullptr;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    // Enter acts as "&OK", Esc closes; true when the key was used.
    bool couleurfondKeyDown(QKeyEvent *evenement);
};

extern TForm3001 *Form3001;
