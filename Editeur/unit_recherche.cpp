#include "unit_recherche.h"

TForm_recherche *Form_recherche = nullptr;

TForm_recherche::TForm_recherche(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form_recherche"));
}
