#pragma once

#include <QString>
#include <QStringList>

// Print through the browser: after a yes/no question, the lines are written
// to CHEMIN + "Expose/Text.txt" and that copy is shown in the web browser,
// from which the user prints.
void IMPRIMER_PAR_NAVIGATEUR(const QString &question, const QStringList &lignes);
