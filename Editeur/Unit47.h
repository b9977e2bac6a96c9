#pragma once

#include "fenetre.h"

class TForm3002 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm3002(QWidget *parent = nullptr);
};

extern TForm3002 *Form3002;
