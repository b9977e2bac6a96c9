// Open and save of a large algorithm (100,000 lines, about 5 MB) through the
// editor window's command handlers, the dialog answered by its test seam.
// Prints the time of each run and the slowest; target: under 0.5 s each.
//   bench_documents [lines] [runs]
#include "boites.h"
#include "dialogues_fichier.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"
#include "start.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Builds the file as bytes with exactly n lines for n of 4 or more: three header lines, one body
// line for each i from 3 to n-2, then FIN. For example, n = 5 gives SOIT, the declaration, DEBUT,
// the line for i = 3, and FIN.
QByteArray algorithme(int n)
{
    QByteArray texte("SOIT\n    i, somme : ENTIER\nDEBUT\n");
    for (int i = 3; i < n - 1; ++i)
        texte += "    somme := somme + i * " + QByteArray::number(i) + " // calcul de la ligne\n";
    texte += "FIN\n";
    return texte;
}

// Calls one Form105 command handler through a member pointer and returns the elapsed nanoseconds
// as seconds.
double mesurer(void (TForm105::*commande)())
{
    QElapsedTimer t;
    t.start();
    (Form105->*commande)();
    return double(t.nsecsElapsed()) / 1e9;
}

void afficher(const char *quoi, const std::vector<double> &temps)
{
    std::printf("%-6s", quoi);
    for (double s : temps)
        std::printf(" %.3f", s);
    // The vector must not be empty, since the result of max_element is dereferenced.
    std::printf("   max %.3f s\n", *std::max_element(temps.begin(), temps.end()));
}

} // namespace

int main(int argc, char **argv)
{
    // The last argument 0 keeps any platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int lignes = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int essais = argc > 2 ? std::atoi(argv[2]) : 5;
    Application application(argc, argv);
    InstallationTemporaire inst;
    creerFenetres(inst.chemin());

    const QString nom = inst.racine() + QStringLiteral("/grand.Alg");
    const QByteArray contenu = algorithme(lignes);
    QFile f(nom);
    // Exit code 1 if the file cannot be opened or is not written in full.
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
        return 1;
    f.close();
    std::printf("%d lines, %.1f MB\n", lignes, double(contenu.size()) / 1e6);

    // Every question box answers No and every file dialog returns the test file, so the handlers
    // run without a user.
    boites::installerRepondeur([](const boites::Demande &) { return QMessageBox::No; });
    DialogueFichier::installerRepondeur([nom](const DialogueFichier &) { return std::optional<QString>(nom); });

    std::vector<double> ouvrir, enregistrer;
    for (int i = 0; i < essais; ++i) {
        // Each run starts from an unmodified one-line text, so the line count check passes only if
        // the open really loaded the file.
        Form105->R1->setLignes({QStringLiteral("x")});
        Form105->R1->setModifie(false);
        ouvrir.push_back(mesurer(&TForm105::Ouvrir1Click));
        // Exit code 2 when the open gave a different line count, and 3 when the saved file's size
        // differs from the bytes first written.
        if (Form105->R1->nombreLignes() != lignes)
            return 2;
        Form105->R1->setModifie(true);
        enregistrer.push_back(mesurer(&TForm105::Enregistrer1Click));
        if (QFileInfo(nom).size() != contenu.size())
            return 3;
    }
    afficher("open", ouvrir);
    afficher("save", enregistrer);
    return 0;
}
