#pragma once

#include "fenetre.h"

class TForm8 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
};

extern TForm8 *Form8;
