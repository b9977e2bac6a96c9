#include "formedit.h"

#include "Unitpascal.h"
#include "panneau.h"

// The two launchers of the translation window: the target lives only in the
// texts they give the window.
namespace {

void traduire(const QString &langage, const QString &sansTitre)
{
    Form4->setWindowTitle(QStringLiteral("Traduction assistée vers ") + langage);
    Form4->Panel1->setCaption(QStringLiteral("Environnement de traduction  Orvo  --->  ") + langage);
    Form4->Panel2->setCaption(sansTitre);
    Form4->montrerModal();
}

} // namespace

void TForm105::BitBtn1Click()
{
    traduire(QStringLiteral("PASCAL"), QStringLiteral("Sanstitre.PAS"));
}

void TForm105::BitBtn2Click()
{
    traduire(QStringLiteral("C"), QStringLiteral("Sanstitre.C"));
}
