#pragma once

#include "fenetre.h"

class TForm_recherche : public Fenetre {
    Q_OBJECT
public:
    explicit TForm_recherche(QWidget *parent = nullptr);
};

extern TForm_recherche *Form_recherche;
