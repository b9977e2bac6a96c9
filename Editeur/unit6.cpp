#include "unit6.h"

Tform6 *form6 = nullptr;

Tform6::Tform6(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("form6"));
}
