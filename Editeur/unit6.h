#pragma once

#include "fenetre.h"

class Tform6 : public Fenetre {
    Q_OBJECT
public:
    explicit Tform6(QWidget *parent = nullptr);
};

extern Tform6 *form6;
