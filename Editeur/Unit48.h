#pragma once

#include "fenetre.h"

class TForm3001 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm3001(QWidget *parent = nullptr);
};

extern TForm3001 *Form3001;
