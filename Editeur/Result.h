#pragma once

#include "fenetre.h"

class TForm7 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);

    // Told by the runs at their end: set the controls for the kind of run.
    void FIN_EXECUTION();
    void FIN_SIMULATION();
};

extern TForm7 *Form7;
