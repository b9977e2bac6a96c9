#pragma once

#include "fenetre.h"

class TAllerLigneDlg : public Fenetre {
    Q_OBJECT
public:
    explicit TAllerLigneDlg(QWidget *parent = nullptr);
};

extern TAllerLigneDlg *AllerLigneDlg;
