#include "Result.h"

TForm7 *Form7 = nullptr;

TForm7::TForm7(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form7"));
}

void TForm7::FIN_EXECUTION()
{
}

void TForm7::FIN_SIMULATION()
{
}
