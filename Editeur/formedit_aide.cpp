/*
 * Opens the language help page from the menu command and the tool-bar button alike, and prints
 * R1's current lines through a browser after asking the user to continue.
 */
#include "formedit.h"

#include "aide.h"
#include "editeur_source.h"
#include "impression.h"

namespace {

// The one page both help commands open; they pass an empty first argument with it.
const char *const motCleLangage = "HTML/Orvo/index.htm";

} // namespace

void TForm105::aideClick()
{
    ShowHelpOrErrorForKeyword(QString(), QLatin1String(motCleLangage));
}

void TForm105::SpeedButton16Click()
{
    ShowHelpOrErrorForKeyword(QString(), QLatin1String(motCleLangage));
}

// Prints whatever R1 holds, saved or not; the document does not change.
void TForm105::print1Click()
{
    IMPRIMER_PAR_NAVIGATEUR(QStringLiteral("le texte est d'abord chargé dans un navigateur \r\n"
                                           "où il peut etre imprimé \r\n"
                                           "  Continuer ?"),
                            R1->lignes());
}
