#include "impression.h"

#include "aide.h"
#include "boites.h"
#include "fichiers_texte.h"
#include "formedit.h"

void IMPRIMER_PAR_NAVIGATEUR(const QString &question, const QStringList &lignes)
{
    if (!boites::questionOuiNon(question))
        return;
    // A copy that cannot be written throws "Unable to create file", which
    // ends the command before any browser is started.
    sauverLignes(CHEMIN + QStringLiteral("Expose/Text.txt"), lignes);
    ShowHelpOrErrorForKeyword(QString(), QStringLiteral("HTML/Text.txt"));
}
