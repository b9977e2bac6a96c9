/*
 * Starts the whole program. It reads the installation folder from Chemin.txt before any Qt object
 * exists, and if that read fails it prints the error and returns its own exit status without
 * opening a window. Otherwise it creates the application, sets the locale and style, creates every
 * window and shows the start window until the event loop ends.
 */
#include "talvenor.h"

#include "AllerLigneUnit.h"
#include "Options_indent.h"
#include "Options_simul.h"
#include "Result.h"
#include "Taille_car.h"
#include "Unit27.h"
#include "Unit47.h"
#include "Unit48.h"
#include "Unitpascal.h"
#include "erreurs.h"
#include "fichiers_texte.h"
#include "formedit.h"
#include "noms_fichiers.h"
#include "rapport_erreur.h"
#include "start.h"
#include "unit6.h"
#include "unit_recherche.h"
#include "unit_remplacer.h"

#include <QFont>
#include <QStyleFactory>

#include <clocale>
#include <cstdio>

namespace talvenor {

QString LIRE_CHEMIN()
{
    // The name is relative, so the file is looked for in the process's current working folder.
    FichierTexte f(QStringLiteral("Chemin.txt"));
    f.ouvrirLecture();
    // The folder's name is kept as the bytes it is made of.
    const QString chemin = nomDepuisOctets(f.lireLigneOctets());
    f.fermer();
    // The trailing slash lets callers append relative names directly, as in CHEMIN +
    // "Tmp/Sim.vrx".
    return chemin + QLatin1Char('/');
}

void CREER_FENETRES()
{
    // These must run before any window exists, because the constructors ask for these font names.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"));
    QFont::insertSubstitution(QStringLiteral("Sans"), QStringLiteral("DejaVu Sans"));

    // Each global is set before the window's own creation steps run.
    form1 = new Tform1;
    form600 = new Tform600;
    Form105 = new TForm105;
    rapport::executer([] { Form105->FormCreate(); });
    Form3002 = new TForm3002;
    form6 = new Tform6;
    AllerLigneDlg = new TAllerLigneDlg;
    Form4 = new TForm4;
    rapport::executer([] { Form4->FormCreate(); });
    Form7 = new TForm7;
    Form8 = new TForm8;
    Form5 = new TForm5;
    Form3001 = new TForm3001;
    Form3 = new TForm3;
    Form_recherche = new TForm_recherche;
    Form_remplacer = new TForm_remplacer;
}

int executer(int argc, char **argv)
{
    try {
        CHEMIN = LIRE_CHEMIN();
    } catch (const ErreurPlateforme &e) {
        std::printf("An unhandled exception occurred: %s: %s\n", e.genre().toUtf8().constData(),
                    e.description().toUtf8().constData());
        std::fflush(stdout);
        return statutCheminIllisible;
    }

    Application application(argc, argv);
    // The second call overrides only the numeric category, so C-library number formatting and
    // parsing keep '.' as the decimal point whatever the user's locale.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    CREER_FENETRES();
    form1->show();
    // The loop's return value is ignored, so a normal run always ends with status 0.
    application.exec();
    return 0;
}

} // namespace talvenor
