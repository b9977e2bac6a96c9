#include "unit_remplacer.h"

TForm_remplacer *Form_remplacer = nullptr;

TForm_remplacer::TForm_remplacer(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form_remplacer"));
}
