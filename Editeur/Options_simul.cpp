#include "Options_simul.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form3"));
}
