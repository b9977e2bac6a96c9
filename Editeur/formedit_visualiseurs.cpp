#include "formedit.h"

#include "Result.h"
#include "unit6.h"

// The Trace button: the step-by-step simulation viewer.
void TForm105::SpeedButton1Click()
{
    form6->montrerModal();
}

// A file that cannot be read ends the steps before the viewer is shown, and
// FENETRE keeps its value.
void TForm105::BitBtn_don_resClick()
{
    TForm7::REMPLIR(Form7->RichEdit1, QStringLiteral("Tmp/Donnees.vrx"));
    TForm7::REMPLIR(Form7->RichEdit2, QStringLiteral("Tmp/Resultats.vrx"));
    FENETRE = 1;
    Form7->montrerModal();
}

void TForm105::BitBtn_don_simClick()
{
    TForm7::REMPLIR(Form7->RichEdit1, QStringLiteral("Tmp/Donnees.vrx"));
    TForm7::REMPLIR(Form7->RichEdit2, QStringLiteral("Tmp/Simulation.vrx"));
    FENETRE = 2;
    Form7->montrerModal();
}
