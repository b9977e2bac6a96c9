#include "AllerLigneUnit.h"

TAllerLigneDlg *AllerLigneDlg = nullptr;

TAllerLigneDlg::TAllerLigneDlg(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("AllerLigneDlg"));
}
