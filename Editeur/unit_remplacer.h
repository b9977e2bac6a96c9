#pragma once

#include "fenetre.h"

class TForm_remplacer : public Fenetre {
    Q_OBJECT
public:
    explicit TForm_remplacer(QWidget *parent = nullptr);
};

extern TForm_remplacer *Form_remplacer;
