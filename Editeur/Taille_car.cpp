#include "Taille_car.h"

TForm8 *Form8 = nullptr;

TForm8::TForm8(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form8"));
}
