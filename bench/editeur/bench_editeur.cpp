// Typing and moving in a large algorithm (100,000 lines, about 6 MB) in the
// real editor window, its status bar wired as in the program. At the start,
// the middle and the end of the text: a typed letter, Backspace, Return, Up,
// Page Up, a wheel step, a caret move with what an input method asks of the
// control then, each timed from the event to its repaint, and a burst of 50
// letters queued at once (shown per letter). Prints the medians and the
// ratio end / start; target: every operation under 5 ms, ratio under 1.5.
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

// The caret on a line in the middle of the view, the view at its left edge,
// so that every place starts from the same view.
void placer(int ligne)
{
    EditeurSource *r1 = Form105->R1;
    r1->setCursorPosition(ligne, 12);
    const long hauteur = r1->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    r1->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, std::max(0L, ligne - hauteur / 2));
    r1->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
}

// What an input method (IBus, Fcitx) asks of the focused control after
// each caret move.
void methodeDeSaisie()
{
    QInputMethodQueryEvent q(Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImAnchorPosition);
    QCoreApplication::sendEvent(Form105->R1, &q);
}

// Fifty letters queued as a fast typist's keys would be, then shown.
void rafale()
{
    for (int k = 0; k < 50; ++k) {
        QCoreApplication::postEvent(Form105->R1, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::postEvent(Form105->R1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
    }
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

    // The view's first sideways scroll costs some 30 ms, once per process:
    // an untimed burst that runs a line past the right edge keeps it out of
    // the figures of the first place.
    r1->setCursorPosition(10, 12);
    for (int k = 0; k < 50; ++k)
        touche(Qt::Key_B);
    laisserPasser();
    annuler();
    laisserPasser();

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
        {"rafale/lettre", rafale, annuler},
    };
    const int places[] = {100, n / 2, n - 100};
    const char *nomsPlaces[] = {"debut", "milieu", "fin"};

    // The places take turns for every repetition, so that a slower moment
    // of the machine weighs on the three alike.
    std::vector<std::vector<double>> medianes(operations.size());
    double pire = 0;
    int totalOperations = 0;
    compteur.dessins = 0;
    for (size_t i = 0; i < operations.size(); ++i) {
        std::vector<std::vector<double>> temps(std::size(places));
        for (int k = 0; k < essais; ++k) {
            for (size_t p = 0; p < std::size(places); ++p) {
                placer(places[p]);
                // Each edit is then its own undo step, undone untimed.
                r1->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
                laisserPasser();
                temps[p].push_back(mesurer(operations[i].mesuree));
                operations[i].retour();
                laisserPasser();
                pire = std::max(pire, temps[p].back());
            }
        }
        totalOperations += essais * int(std::size(places));
        for (const auto &t : temps)
            medianes[i].push_back(mediane(t));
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
        auto &m = medianes[i];
        if (i + 1 == operations.size()) // the burst: per letter
            for (double &x : m)
                x /= 50;
        const double rapport = m[2] / m[0];
        pireRapport = std::max(pireRapport, rapport);
        pireMediane = std::max({pireMediane, m[0], m[1], m[2]});
        std::printf("%-14s %9.2f %9.2f %9.2f   %.2f\n", operations[i].nom, m[0], m[1], m[2], rapport);
    }
    std::printf("slowest single operation (the burst of 50 letters as one) %.2f ms; repaints %d for %d operations\n", pire, compteur.dessins,
                totalOperations);
    std::printf("target: medians under 5 ms (worst %.2f), fin/debut under 1.5 (worst %.2f)\n", pireMediane,
                pireRapport);
    return 0;
}
