#include "Unit48.h"

TForm3001 *Form3001 = nullptr;

TForm3001::TForm3001(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form3001"));
}
