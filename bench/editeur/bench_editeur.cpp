// Typing and moving in a large algorithm (100,000 lines, about 6 MB) in the
// real editor window, its status bar wired as in the program. At the start,
// the middle and the end of the text: a typed letter, Backspace, Return, Up,
// Page Up and a wheel step, each timed from the event to its repaint, and a
// burst of 50 letters queued at once; and a caret move with what an input
// method asks of the control then. Prints the medians and the ratio
// end / start; target: every operation under 5 ms, ratio under 1.5.
//   bench_editeur [lines] [repetitions]
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

QStringList algorithme(int n)
{
    QStringList lignes{QStringLiteral("SOIT"), QStringLiteral("    i, somme : ENTIER"), QStringLiteral("DEBUT")};
    while (lignes.size() < n - 1)
        lignes.append(QStringLiteral("    somme := somme + (i * %1) // calcul de la ligne numéro").arg(lignes.size()));
    lignes.append(QStringLiteral("FIN"));
    return lignes;
}

// Counts the repaints of the text, to show that the timings include them.
class CompteurDessins : public QObject {
public:
    int dessins = 0;
    bool eventFilter(QObject *objet, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++dessins;
        return QObject::eventFilter(objet, e);
    }
};

void laisserPasser()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

double mesurer(const std::function<void()> &operation)
{
    QElapsedTimer t;
    t.start();
    operation();
    laisserPasser();
    return double(t.nsecsElapsed()) / 1e6;
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(Form105->R1, k, m);
}

void molette(int pas)
{
    QWidget *vue = Form105->R1->viewport();
    const QPointF ici(vue->width() / 2.0, vue->height() / 2.0);
    QWheelEvent e(ici, vue->mapToGlobal(ici), QPoint(), QPoint(0, 120 * pas), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vue, &e);
}

// What an input method (IBus, Fcitx) asks of the focused control after
// each caret move.
void methodeDeSaisie()
{
    QInputMethodQueryEvent q(Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImAnchorPosition);
    QCoreApplication::sendEvent(Form105->R1, &q);
}

void annuler()
{
    touche(Qt::Key_Z, Qt::ControlModifier);
}

struct Operation {
    const char *nom;
    std::function<void()> mesuree;  // timed
    std::function<void()> retour;   // untimed, undoes it so the place stays
};

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int essais = argc > 2 ? std::atoi(argv[2]) : 31;
    Application application(argc, argv);
    InstallationTemporaire inst;
    creerFenetres(inst.chemin());
    EditeurSource *r1 = Form105->R1;

    const QStringList lignes = algorithme(n);
    r1->setLignes(lignes);
    Form105->FormActivate();
    Form105->show();
    if (!QTest::qWaitForWindowExposed(Form105))
        return 1;
    r1->setFocus();
    laisserPasser();
    std::printf("%d lines, %.1f MB\n", n, double(r1->length()) / 1e6);

    CompteurDessins compteur;
    r1->viewport()->installEventFilter(&compteur);

    const std::vector<Operation> operations{
        {"lettre", [] { touche(Qt::Key_X); }, annuler},
        {"effacement", [] { touche(Qt::Key_Backspace); }, annuler},
        {"retour", [] { touche(Qt::Key_Return); }, annuler},
        {"haut", [] { touche(Qt::Key_Up); }, [] { touche(Qt::Key_Down); }},
        {"page haut", [] { touche(Qt::Key_PageUp); }, [] { touche(Qt::Key_PageDown); }},
        {"molette", [] { molette(1); }, [] { molette(-1); }},
        {"bas + saisie", [] { touche(Qt::Key_Down); methodeDeSaisie(); }, [] { touche(Qt::Key_Up); }},
    };
    const int places[] = {100, n / 2, n - 100};
    const char *nomsPlaces[] = {"debut", "milieu", "fin"};

    std::vector<std::vector<double>> medianes(operations.size());
    std::vector<double> rafales;
    double pire = 0;
    int totalOperations = 0;
    compteur.dessins = 0;
    for (int p : places) {
        r1->setCursorPosition(p, 12);
        r1->ensureCursorVisible();
        laisserPasser();
        for (size_t i = 0; i < operations.size(); ++i) {
            std::vector<double> temps;
            for (int k = 0; k < essais; ++k) {
                // Each edit is then its own undo step, undone untimed.
                r1->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
                temps.push_back(mesurer(operations[i].mesuree));
                operations[i].retour();
                laisserPasser();
            }
            totalOperations += essais;
            pire = std::max(pire, *std::max_element(temps.begin(), temps.end()));
            medianes[i].push_back(mediane(temps));
        }
        r1->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        // Fifty letters queued as a fast typist's keys would be, then shown.
        rafales.push_back(mesurer([r1] {
            for (int k = 0; k < 50; ++k) {
                QCoreApplication::postEvent(r1, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
                QCoreApplication::postEvent(r1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
            }
        }));
        annuler();
        laisserPasser();
    }
    if (r1->lignes() != lignes) {
        const QStringList apres = r1->lignes();
        int l = 0;
        while (l < std::min(apres.size(), lignes.size()) && apres[l] == lignes[l])
            ++l;
        std::printf("the text was not restored: line %d reads \"%s\"\n", l + 1,
                    l < apres.size() ? qPrintable(apres[l]) : "");
        return 2;
    }

    std::printf("median ms      %9s %9s %9s   fin/debut\n", nomsPlaces[0], nomsPlaces[1], nomsPlaces[2]);
    double pireRapport = 0, pireMediane = 0;
    for (size_t i = 0; i < operations.size(); ++i) {
        const auto &m = medianes[i];
        const double rapport = m[2] / m[0];
        pireRapport = std::max(pireRapport, rapport);
        pireMediane = std::max({pireMediane, m[0], m[1], m[2]});
        std::printf("%-14s %9.2f %9.2f %9.2f   %.2f\n", operations[i].nom, m[0], m[1], m[2], rapport);
    }
    std::printf("%-14s %9.1f %9.1f %9.1f   %.2f\n", "50 lettres", rafales[0], rafales[1], rafales[2],
                rafales[2] / rafales[0]);
    std::printf("slowest single operation %.2f ms; repaints %d for %d operations\n", pire, compteur.dessins,
                totalOperations);
    std::printf("target: medians under 5 ms (worst %.2f), fin/debut under 1.5 (worst %.2f)\n", pireMediane,
                pireRapport);
    return 0;
}
