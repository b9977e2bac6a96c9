#include "Unitpascal.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form4"));
}

void TForm4::FormCreate()
{
}
