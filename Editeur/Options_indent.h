#pragma once

#include "fenetre.h"

class TForm5 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
};

extern TForm5 *Form5;
