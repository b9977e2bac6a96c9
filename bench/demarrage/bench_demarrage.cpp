// Start-up benchmark. Run by bench/demarrage/mesurer.sh, which times the
// whole process: this program starts exactly as the real one does, then
// ends as soon as the window asked for has been painted once.
//   bench_demarrage depart        start window shown
//   bench_demarrage editeur N     editor shown with N lines loaded into R1
#include "editeur_source.h"
#include "formedit.h"
#include "rapport_erreur.h"
#include "start.h"
#include "talvenor.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// Ends the process once any control of the watched window has been painted
// (the window itself may be wholly covered by its panels).
class FinAuPremierDessin : public QObject {
public:
    QWidget *fenetre = nullptr;
    bool eventFilter(QObject *objet, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && objet->isWidgetType()
            && static_cast<QWidget *>(objet)->window() == fenetre)
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        return QObject::eventFilter(objet, e);
    }
};

QStringList algorithme(int n)
{
    QStringList lignes{QStringLiteral("SOIT"), QStringLiteral("    i, somme : ENTIER"), QStringLiteral("DEBUT")};
    while (lignes.size() < n - 1)
        lignes.append(QStringLiteral("    somme := somme + i * %1 // calcul de la ligne").arg(lignes.size()));
    lignes.append(QStringLiteral("FIN"));
    return lignes;
}

} // namespace

int main(int argc, char **argv)
{
    const bool editeur = argc > 1 && std::strcmp(argv[1], "editeur") == 0;
    const int n = argc > 2 ? std::atoi(argv[2]) : 10000;
    CHEMIN = talvenor::LIRE_CHEMIN();
    Application application(argc, argv);
    talvenor::CREER_FENETRES();
    FinAuPremierDessin fin;
    if (!editeur) {
        fin.fenetre = form1;
        application.installEventFilter(&fin);
        form1->show();
        return application.exec();
    }
    const QStringList lignes = algorithme(n);
    QElapsedTimer chrono;
    chrono.start();
    Form105->R1->setLignes(lignes);
    std::fprintf(stderr, "chargement de %d lignes dans R1 : %.1f ms\n", n, chrono.nsecsElapsed() / 1e6);
    fin.fenetre = Form105;
    application.installEventFilter(&fin);
    Form105->show();
    return application.exec();
}
