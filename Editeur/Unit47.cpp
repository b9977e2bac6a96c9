#include "Unit47.h"

TForm3002 *Form3002 = nullptr;

TForm3002::TForm3002(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form3002"));
}
