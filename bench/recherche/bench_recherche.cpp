// Find and replace through a large text (about 1 MB, 10,000 occurrences)
// with the editor window's commands, the windows and the questions answered
// by their test seams. Prints the time of each run and the slowest; target:
// under 1 s each.
//   bench_recherche [occurrences] [runs]
#include "boites.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"
#include "unit_recherche.h"
#include "unit_remplacer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One occurrence of "cible" a line, lines of about 100 bytes with accents.
QStringList texte(int occurrences)
{
    QStringList lignes;
    lignes.reserve(occurrences);
    for (int i = 0; i < occurrences; ++i)
        lignes.append(QStringLiteral("    écrire(\"étape %1\", somme) ; somme := somme + cible * %1 // résultat partiel de la boucle")
                          .arg(i, 6));
    return lignes;
}

// Runs a command whose window closes at once, its boxes filled beforehand.
double mesurer(void (TForm105::*commande)())
{
    surProchaineFenetreModale([](QWidget *w) { w->close(); }, 1000);
    QElapsedTimer t;
    t.start();
    (Form105->*commande)();
    return double(t.nsecsElapsed()) / 1e9;
}

void afficher(const char *quoi, const std::vector<double> &temps)
{
    std::printf("%-22s", quoi);
    for (double s : temps)
        std::printf(" %.3f", s);
    std::printf("   max %.3f s\n", *std::max_element(temps.begin(), temps.end()));
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int occurrences = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int essais = argc > 2 ? std::atoi(argv[2]) : 3;
    Application application(argc, argv);
    std::setlocale(LC_ALL, "C.UTF-8");
    InstallationTemporaire inst;
    creerFenetres(inst.chemin());
    const QStringList lignes = texte(occurrences);
    std::printf("%d lines, %lld bytes\n", int(lignes.size()),
                static_cast<long long>(lignes.join(QLatin1Char('\n')).toUtf8().size()));

    int questions = 0;
    boites::installerRepondeur([&](const boites::Demande &d) {
        if (d.genre == boites::Genre::Confirmation) {
            ++questions;
            return QMessageBox::Yes;
        }
        return QMessageBox::Ok;
    });

    std::vector<double> chercher, remplacer;
    for (int i = 0; i < essais; ++i) {
        Form105->R1->setLignes(lignes);
        Form_recherche->Edit_recherche->setText(QStringLiteral("cible"));
        questions = 0;
        chercher.push_back(mesurer(&TForm105::Chercher1Click));
        if (questions != occurrences) {
            std::fprintf(stderr, "find: %d questions for %d occurrences\n", questions, occurrences);
            return 1;
        }

        Form_remplacer->Edit_recherche->setText(QStringLiteral("CIBLE"));
        Form_remplacer->Edit_remplacer->setText(QStringLiteral("valeur_cible"));
        Form_remplacer->CheckBox1->setChecked(true);
        remplacer.push_back(mesurer(&TForm105::Remplacer1Click));
        const QString fin = Form105->R1->lignes().constLast();
        if (!fin.contains(QStringLiteral("valeur_cible")) || fin.contains(QStringLiteral(" cible"))) {
            std::fprintf(stderr, "replace: last line not replaced\n");
            return 1;
        }
    }
    boites::installerRepondeur({});
    afficher("find, Yes each time", chercher);
    afficher("replace all", remplacer);
    return 0;
}
