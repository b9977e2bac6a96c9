// The results viewer on large runs: the time from an opening command to the
// viewer shown and painted, and the peak memory of the process, for
// 1,000,000 result lines, for the 64 MB maximum output of a run, and for
// "Données / Simulation" on a trace of 1,000,000 records. Each case runs in
// a process of its own, so that its peak is its own.
// Target: shown within 1 s, growth of the peak within three times the files' size.
//   bench_resultats [case]     case: lignes, maximum, trace
#include "Result.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

// Peak resident size of the process so far, in MB.
double picMo()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Result lines as a run writes them, the lengths varying.
QByteArray resultats(qint64 octets, qint64 lignes)
{
    QByteArray t;
    t.reserve(octets > 0 ? octets + 64 : lignes * 24);
    for (qint64 i = 0; (octets > 0 && t.size() < octets) || (octets == 0 && i < lignes); ++i)
        t += "somme(" + QByteArray::number(i % 997) + ") = " + QByteArray::number(i * 7919 % 1000003) + "\n";
    return t;
}

QByteArray trace(int records)
{
    QByteArray t;
    t.reserve(qsizetype(records) * 28);
    for (int i = 0; i < records; ++i) {
        char champ[8];
        std::snprintf(champ, sizeof champ, "%3d", 1 + (i / 10) % 50);
        t += champ;
        t += " somme := " + QByteArray::number(i * 7) + "\n";
    }
    return t;
}

int mesurer(const char *cas)
{
    InstallationTemporaire inst;
    creerFenetres(inst.chemin());
    const bool simulation = std::strcmp(cas, "trace") == 0;
    QByteArray sortie;
    if (simulation)
        sortie = trace(1000000);
    else if (std::strcmp(cas, "maximum") == 0)
        sortie = resultats(64ll * 1024 * 1024 - 4096, 0);
    else
        sortie = resultats(0, 1000000);
    const QByteArray donnees = "12\n7\n3\n";
    inst.ecrire(QStringLiteral("Tmp/Donnees.vrx"), donnees);
    inst.ecrire(simulation ? QStringLiteral("Tmp/Simulation.vrx") : QStringLiteral("Tmp/Resultats.vrx"), sortie);
    inst.ecrire(simulation ? QStringLiteral("Tmp/Resultats.vrx") : QStringLiteral("Tmp/Simulation.vrx"), "x\n");
    const qint64 taille = sortie.size() + donnees.size();
    const qsizetype lignes = sortie.count('\n');
    sortie = QByteArray();
    if (simulation)
        Form7->FIN_SIMULATION();
    else
        Form7->FIN_EXECUTION();
    QCoreApplication::processEvents();
    const double avant = picMo();

    QElapsedTimer t;
    double montre = 0;
    QTimer::singleShot(0, [&] {
        Form7->repaint();
        QCoreApplication::processEvents();
        montre = double(t.nsecsElapsed()) / 1e6;
        Form7->close();
    });
    t.start();
    rapport::executer([simulation] {
        if (simulation)
            Form105->BitBtn_don_simClick();
        else
            Form105->BitBtn_don_resClick();
    });
    const double pic = picMo();
    std::printf("%-8s %8lld lines %6.1f MB files: shown in %7.1f ms, peak RSS %6.1f MB (+%.1f MB, %.2f x the files)\n",
                cas, (long long)lignes, double(taille) / 1048576.0, montre, pic, pic - avant,
                (pic - avant) / (double(taille) / 1048576.0));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc > 1) {
        Application application(argc, argv);
        return mesurer(argv[1]);
    }
    int echecs = 0;
    for (const char *cas : {"lignes", "maximum", "trace"}) {
        std::fflush(stdout);
        echecs += QProcess::execute(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(cas)}) != 0;
    }
    return echecs;
}
