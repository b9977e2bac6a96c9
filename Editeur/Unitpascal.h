#pragma once

#include "fenetre.h"

class TForm4 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

public slots:
    void FormCreate();
};

extern TForm4 *Form4;
