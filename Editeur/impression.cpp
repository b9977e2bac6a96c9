#include "impression.h"

void IMPRIMER_PAR_NAVIGATEUR(const QString &, const QStringList &)
{
}
