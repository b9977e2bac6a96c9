#include "Options_indent.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form5"));
}
