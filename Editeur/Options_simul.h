#pragma once

#include "fenetre.h"

class TForm3 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};

extern TForm3 *Form3;
