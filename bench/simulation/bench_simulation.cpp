// The simulation viewer on a trace of 100,000 records: 10,000 next steps of
// 10 records each, then, ten times, a start and one loop exit that crosses
// the whole trace. Each command is timed with the repaint that follows it
// (offscreen).
// Target: every command under 20 ms.
//   bench_simulation [records]
#include "fenetres_test.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"
#include "unit6.h"

#include <QApplication>
#include <QElapsedTimer>

#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QByteArray programme(int lignes)
{
    QByteArray texte("SOIT\n    i, somme : ENTIER\nDEBUT\n");
    for (int i = 4; i < lignes; ++i)
        texte += "    somme := somme + i * " + QByteArray::number(i) + "\n";
    texte += "FIN\n";
    return texte;
}

// Runs of 10 records on one program line, the lines going round 1 to 50.
QByteArray trace(int records, bool sortieALaFin)
{
    QByteArray t;
    t.reserve(records * 32);
    for (int i = 0; i < records; ++i) {
        const int ligne = 1 + (i / 10) % 50;
        char champ[8];
        std::snprintf(champ, sizeof champ, "%3d", ligne);
        t += champ;
        t += " somme := " + QByteArray::number(i * 7) + "\n";
    }
    if (sortieALaFin)
        t += " 50 +++ Sortie boucle \"POUR\"\n";
    t += " 50 *** Fin de la simulation\n";
    return t;
}

double mesurer(QToolButton *bouton)
{
    QElapsedTimer t;
    t.start();
    bouton->click();
    form6->repaint();
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

void afficher(const char *quoi, std::vector<double> temps)
{
    std::sort(temps.begin(), temps.end());
    const auto rang = [&](double q) { return temps[std::min(temps.size() - 1, size_t(q * double(temps.size())))]; };
    double somme = 0;
    for (double m : temps)
        somme += m;
    std::printf("%-12s %6zu commands  mean %.3f ms  median %.3f ms  p99 %.3f ms  max %.3f ms\n", quoi, temps.size(),
                somme / double(temps.size()), rang(0.5), rang(0.99), temps.back());
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    Application application(argc, argv);
    InstallationTemporaire inst;
    creerFenetres(inst.chemin());
    inst.ecrire(QStringLiteral("Tmp/F_A_X"), programme(60));

    // Next steps: nothing answers "Fin simulation", the last step is not timed.
    inst.ecrire(QStringLiteral("Tmp/Simulation.vrx"), trace(records, false));
    boites::installerRepondeur([](const boites::Demande &) { return QMessageBox::Ok; });
    form6->show();
    QCoreApplication::processEvents();
    std::vector<double> pas;
    for (int i = 0; i < records / 10; ++i)
        pas.push_back(mesurer(form6->SpeedButton2));
    afficher("next step", pas);
    std::printf("shown lines %d\n", int(form6->RichEdit2->nombreLignes()));

    // One loop exit across the whole trace, from a fresh start; repeated, as
    // one run alone says little on a shared machine.
    inst.ecrire(QStringLiteral("Tmp/Simulation.vrx"), trace(records, true));
    std::vector<double> demarrage, sortie;
    for (int i = 0; i < 10; ++i) {
        demarrage.push_back(mesurer(form6->SpeedButton1));
        sortie.push_back(mesurer(form6->SpeedButton3));
    }
    afficher("start", demarrage);
    afficher("loop exit", sortie);
    std::printf("shown lines %d\n", int(form6->RichEdit2->nombreLignes()));
    // Steps once the trace has ended, on the large pane.
    std::vector<double> apres;
    for (int i = 0; i < 100; ++i)
        apres.push_back(mesurer(form6->SpeedButton2));
    afficher("ended step", apres);
    form6->close();
    return 0;
}
