// The simulation viewer: the reading of the trace, every command, the shown
// trace "Tmp/Sim.vrx", the first DEBUT and the files it cannot use.
#include "disque_restreint.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "panneau.h"
#include "rapport_erreur.h"
#include "test_main.h"
#include "unit6.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>

namespace {

// Twelve program lines L1 to L12, without any DEBUT.
const QByteArray programme = "L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9\nL10\nL11\nL12\n";
// Five records whose three-character line fields are 5, 5, 7, 5 and 9, with the texts a to e.
const QByteArray cinq = "  5a\n  5b\n  7c\n  5d\n  9e\n";
const QString finSimulation = QStringLiteral("Fin simulation");

// The program line the viewer highlights, 0 when nothing is selected.
int ligneSurlignee()
{
    // Only the start of the selection is located; ligneColonne gives its line and column.
    EditeurSource *e = form6->Richedit1;
    if (e->selStart() == e->selEnd())
        return 0;
    int l = 0, c = 0;
    e->ligneColonne(e->selStart(), l, c);
    return l;
}

QString volet()
{
    return form6->RichEdit2->toPlainText();
}

// Whether the process holds a file open, by its descriptors.
bool ouvertParLeProcessus(const QString &nom)
{
    // Each entry of /proc/self/fd is a link to what a descriptor holds. Comparing the link targets
    // with the absolute path tells whether the file is open, which works only where /proc exists.
    const QString cible = QFileInfo(nom).absoluteFilePath();
    const QDir descripteurs(QStringLiteral("/proc/self/fd"));
    for (const QString &d : descripteurs.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(descripteurs.filePath(d)).symLinkTarget() == cible)
            return true;
    }
    return false;
}

// A long run on program line 2, a loop exit on line 3, a module end on line
// 4, then two more records: about 180 kB of shown text before the markers.
QByteArray longueTrace()
{
    // Each "  2 x := N\n" record shows as " x := N", with N = i × 37 running up to 554963.
    QByteArray t;
    for (int i = 0; i < 15000; ++i)
        t += "  2 x := " + QByteArray::number(i * 37) + "\n";
    return t + "  3 +++ Sortie boucle \"POUR\"\n  4 <<< Fin module\n  5 y := 1\n  6 z := 2\n";
}

} // namespace

class TestSimulation : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

    void ouvrir(const QByteArray &trace, const QByteArray &algorithme = programme)
    {
        // Program and trace are written before show because the viewer reads them when it is
        // shown.
        m_inst->ecrire(QStringLiteral("Tmp/F_A_X"), algorithme);
        m_inst->ecrire(QStringLiteral("Tmp/Simulation.vrx"), trace);
        form6->show();
    }

    // The pane shows exactly the lines of "Tmp/Sim.vrx", its last line selected.
    void verifierMontre()
    {
        const QString montre = QString::fromUtf8(m_inst->lire(QStringLiteral("Tmp/Sim.vrx")));
        // A non-empty file must end in a line end, and the pane shows the file without that last
        // one.
        QVERIFY(montre.isEmpty() || montre.endsWith(QLatin1Char('\n')));
        QCOMPARE(volet(), montre.chopped(montre.isEmpty() ? 0 : 1));
        if (!montre.isEmpty())
            QCOMPARE(form6->RichEdit2->selectedText(), volet().split(QLatin1Char('\n')).last());
    }

    void commande(QChar c)
    {
        // Characters other than 9, B, M, D and R do nothing.
        switch (c.unicode()) {
        case '9':
            QTest::mouseClick(form6->SpeedButton2, Qt::LeftButton);
            break;
        case 'B':
            QTest::mouseClick(form6->SpeedButton3, Qt::LeftButton);
            break;
        case 'M':
            QTest::mouseClick(form6->SpeedButton4, Qt::LeftButton);
            break;
        case 'D':
            QTest::mouseClick(form6->SpeedButton1, Qt::LeftButton);
            break;
        case 'R':
            // Restart goes through the menu action, inside rapport::executer, rather than through
            // a tool button.
            rapport::executer([] { form6->Recommencer1->trigger(); });
            break;
        }
    }

private slots:
    void initTestCase()
    {
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
    }
    void cleanupTestCase() { delete m_inst; }
    void cleanup()
    {
        // Closes a viewer left open by a failing case, so the next show starts afresh.
        if (form6->isVisible())
            form6->close();
    }

    void commandes_data()
    {
        QTest::addColumn<QByteArray>("trace");
        QTest::addColumn<QString>("commandes"); // 9 step, B loop, M module, D start, R restart
        QTest::addColumn<QList<int>>("lignes");  // highlighted after each; -1 not looked at
        QTest::addColumn<QString>("fins");       // "Fin simulation" after each
        QTest::addColumn<QByteArray>("montre");  // "Tmp/Sim.vrx" at the end

        QTest::newRow("cinq enregistrements") << cinq << "9999" << QList<int>{5, 7, 5, 9} << "0011"
                                              << QByteArray("a\nb\nc\nd\n");
        QTest::newRow("fins de ligne CR") << QByteArray(cinq).replace('\n', '\r') << "9999"
                                          << QList<int>{5, 7, 5, 9} << "0011" << QByteArray("a\nb\nc\nd\n");
        QTest::newRow("fins de ligne CR LF") << QByteArray(cinq).replace("\n", "\r\n") << "9999"
                                             << QList<int>{5, 7, 5, 9} << "0011" << QByteArray("a\nb\nc\nd\n");
        QTest::newRow("fins melees, derniere absente")
            << QByteArray("  5a\r\n  5b\r  7c\n  5d\r\n  9e") << "9999" << QList<int>{5, 7, 5, 9} << "0011"
            << QByteArray("a\nb\nc\nd\n");
        QTest::newRow("accents") << QByteArray("  1é à\n  1ü\n  2x\n  3y\n") << "9" << QList<int>{1} << "0"
                                 << QByteArray("é à\nü\n");
        QTest::newRow("un enregistrement") << QByteArray("  3x\n") << "9" << QList<int>{3} << "1" << QByteArray();
        QTest::newRow("un enregistrement, boucle")
            << QByteArray("  3x\n") << "B" << QList<int>{3} << "1" << QByteArray();
        QTest::newRow("trace vide") << QByteArray() << "99" << QList<int>{1, 1} << "11" << QByteArray();

        // The line field: three characters converted as one integer, else 0.
        const struct {
            const char *nom, *champ;
            int ligne;
        } champs[] = {
            {"deux blancs et 7", "  7", 7}, {"007", "007", 7},         {"7 et deux blancs", "7  ", 1},
            {"lettre apres chiffre", "7a ", 1}, {"trois blancs", "   ", 1}, {"signe moins", " -2", 1},
            {"signe plus", " +3", 3},          {"tabulation", "\t 4", 4}, {"au-dela du programme", "999", 0},
        };
        for (const auto &c : champs)
            QTest::newRow(c.nom) << QByteArray(c.champ).append("x\n 12z\n") << "9" << QList<int>{c.ligne} << "1"
                                 << QByteArray("x\n");
        // A field shorter than three characters still gives its line, 7, with an empty text.
        QTest::newRow("enregistrement court") << QByteArray("7\n 12z\n") << "9" << QList<int>{7} << "1"
                                              << QByteArray("\n");

        const QByteArray boucle = "  1a\n  2 POUR i = 1\n  3 x := 1\n  4 +++ Sortie boucle \"POUR\"\n  5y\n  6z\n";
        QTest::newRow("sortie de boucle") << boucle << "B9" << QList<int>{4, 5} << "01"
                                          << QByteArray("a\n POUR i = 1\n x := 1\n +++ Sortie boucle \"POUR\"\ny\n");
        QTest::newRow("marqueur lu d'avance, marqueur entoure")
            << QByteArray("  4 +++ Sortie boucle \"TANTQUE\"\n  5a\n  6xx+++ Sortie boucle \"POUR\"yy\n  7b\n  8c\n")
            << "B9" << QList<int>{6, 7} << "01"
            << QByteArray(" +++ Sortie boucle \"TANTQUE\"\na\nxx+++ Sortie boucle \"POUR\"yy\nb\n");
        QTest::newRow("casse et sorte du marqueur, boucle")
            << QByteArray("  1a\n  2 +++ sortie boucle \"POUR\"\n  3 <<< Fin module X\n"
                          "  4 +++ Sortie boucle \"TANTQUE\"\n  5b\n  6c\n")
            << "B" << QList<int>{4} << "0"
            << QByteArray("a\n +++ sortie boucle \"POUR\"\n <<< Fin module X\n +++ Sortie boucle \"TANTQUE\"\n");
        QTest::newRow("casse et sorte du marqueur, module")
            << QByteArray("  1a\n  2 +++ Sortie boucle \"POUR\"\n  3 <<< fin module\n  4 <<< Fin module Max = 5\n"
                          "  5b\n  6c\n")
            << "M9" << QList<int>{4, 5} << "01"
            << QByteArray("a\n +++ Sortie boucle \"POUR\"\n <<< fin module\n <<< Fin module Max = 5\nb\n");
        QTest::newRow("marqueur dans le champ de ligne")
            << QByteArray("  1a\n<<< Fin module\n  3b\n  4c\n") << "M9" << QList<int>{1, 3} << "01"
            << QByteArray("a\n Fin module\nb\n");
        // With no marker, B runs to the end of the trace and reports "Fin simulation".
        QTest::newRow("plus de marqueur") << QByteArray("  2a\n  3b\n  4c\n") << "B9" << QList<int>{2, 2} << "11"
                                          << QByteArray("a\nb\n");
        QTest::newRow("marqueur en dernier") << QByteArray("  2a\n  3 +++ Sortie boucle \"POUR\"\n") << "B9"
                                             << QList<int>{3, 2} << "11"
                                             << QByteArray("a\n +++ Sortie boucle \"POUR\"\n");
        // D after the end restarts from the first record; -1 marks a line that is not checked.
        QTest::newRow("demarrer apres la fin") << cinq << "9999D9" << QList<int>{5, 7, 5, 9, -1, 5} << "001100"
                                               << QByteArray("a\nb\n");
        // R in the middle of the trace also restarts, and no end is reached.
        QTest::newRow("recommencer") << cinq << "99R9" << QList<int>{5, 7, -1, 5} << "0000" << QByteArray("a\nb\n");
    }
    void commandes()
    {
        QFETCH(QByteArray, trace);
        QFETCH(QString, commandes);
        QFETCH(QList<int>, lignes);
        QFETCH(QString, fins);
        QFETCH(QByteArray, montre);
        ouvrir(trace);
        // An opening shows nothing and empties Tmp/Sim.vrx.
        QCOMPARE(volet(), QString());
        QCOMPARE(m_inst->lire(QStringLiteral("Tmp/Sim.vrx")), QByteArray());
        for (int i = 0; i < commandes.size(); ++i) {
            // A fresh responder for each command, so each command's messages are checked on their
            // own.
            RepondeurBoites r;
            commande(commandes[i]);
            QCOMPARE(r.textes(), fins[i] == QLatin1Char('1') ? QStringList{finSimulation} : QStringList());
            if (lignes[i] >= 0)
                QCOMPARE(ligneSurlignee(), lignes[i]);
            verifierMontre();
            // Step commands leave the focus on the trace pane. D and R are left out because D puts
            // the focus on the program pane.
            if (commandes[i] != QLatin1Char('D') && commandes[i] != QLatin1Char('R'))
                QCOMPARE(form6->focusWidget(), form6->RichEdit2);
        }
        QCOMPARE(m_inst->lire(QStringLiteral("Tmp/Sim.vrx")), montre);
    }

    void premierDebut_data()
    {
        QTest::addColumn<QByteArray>("algorithme");
        QTest::addColumn<int>("debut"); // 0: nothing selected
        QTest::addColumn<QString>("selection");
        // The first whole word "Debut" is selected, in any case. "Début" with an accent does not
        // count, nor does "debutant", even though its start matches.
        QTest::newRow("Debut") << QByteArray("Soit\nDebut\nFin\n") << 6 << "Debut";
        QTest::newRow("accent seul") << QByteArray("Soit\nDébut\nFin\n") << 0 << "";
        QTest::newRow("mot plus long avant") << QByteArray("Soit debutant\nDEBUT\n") << 6 << "debut";
        QTest::newRow("accent avant") << QByteArray("é\nx DeBuT\n") << 6 << "DeBuT";
    }
    void premierDebut()
    {
        QFETCH(QByteArray, algorithme);
        QFETCH(int, debut);
        QFETCH(QString, selection);
        ouvrir(cinq, algorithme);
        // The program pane holds the bytes of Tmp/F_A_X unchanged and cannot be edited.
        QCOMPARE(form6->Richedit1->texteOctets(), algorithme);
        QVERIFY(form6->Richedit1->isReadOnly());
        QCOMPARE(form6->Richedit1->selTexte(), selection);
        if (debut > 0) {
            QCOMPARE(form6->Richedit1->selStart(), debut);
            QCOMPARE(form6->focusWidget(), form6->Richedit1);
        }
        // The start command selects it again after a step, without reloading.
        commande(QLatin1Char('9'));
        // F_A_X is changed before D, so a reload would show "autre".
        m_inst->ecrire(QStringLiteral("Tmp/F_A_X"), "autre\n");
        commande(QLatin1Char('D'));
        if (debut > 0)
            QCOMPARE(form6->Richedit1->selTexte(), selection);
        QCOMPARE(form6->Richedit1->texteOctets(), algorithme);
        // D also empties the trace pane and moves the focus to the program pane.
        QCOMPARE(volet(), QString());
        QCOMPARE(form6->focusWidget(), form6->Richedit1);
    }

    // The editor's Trace button opens the viewer modally, from the first record.
    void boutonTrace()
    {
        m_inst->ecrire(QStringLiteral("Tmp/F_A_X"), programme);
        m_inst->ecrire(QStringLiteral("Tmp/Simulation.vrx"), cinq);
        // SpeedButton1 is enabled for this case only and disabled again at its end.
        Form105->SpeedButton1->setEnabled(true);
        bool modal = false;
        QString montre;
        dansFenetreModale(
            form6, [] { QTest::mouseClick(Form105->SpeedButton1, Qt::LeftButton); },
            [&] {
                // Checked inside the second function, which runs while form6 is open, after the
                // first function clicked the button.
                modal = form6->isModal() || QApplication::activeModalWidget() == form6;
                commande(QLatin1Char('9'));
                montre = volet();
            });
        QVERIFY(modal);
        // One step from the first record shows a and b, as in commandes.
        QCOMPARE(montre, QStringLiteral("a\nb"));
        QVERIFY(!form6->isVisible());
        Form105->SpeedButton1->setEnabled(false);
    }

    // The tool bar is as high as its buttons, which stand in a row on it.
    void barreOutils()
    {
        // The bar is 22 pixels high, and the buttons are 25 by 22 at its top.
        QCOMPARE(form6->ToolBar1->height(), 22);
        const QToolButton *boutons[] = {form6->SpeedButton1, form6->SpeedButton2, form6->SpeedButton3,
                                        form6->SpeedButton4, form6->SpeedButton5};
        int gauche = 0;
        for (const QToolButton *b : boutons) {
            QCOMPARE(b->parentWidget(), form6->ToolBar1);
            QCOMPARE(b->size(), QSize(25, 22));
            QCOMPARE(b->y(), 0);
            // Each button begins at or after the right edge of the one before, so none overlaps
            // another.
            QVERIFY(b->x() >= gauche);
            gauche = b->x() + b->width();
        }
        // ToolButton6 comes after the five buttons and lies wholly inside the bar.
        QVERIFY(form6->ToolButton6->x() >= gauche);
        QVERIFY(form6->ToolBar1->rect().contains(form6->ToolButton6->geometry()));
    }

    void arret()
    {
        ouvrir(cinq);
        commande(QLatin1Char('9'));
        {
            RepondeurBoites r;
            // SpeedButton5 stops the simulation with one information box and closes the viewer.
            QTest::mouseClick(form6->SpeedButton5, Qt::LeftButton);
            QCOMPARE(r.textes(), QStringList{QStringLiteral("Arret simulation")});
            QCOMPARE(r.demandes[0].genre, boites::Genre::Information);
        }
        QVERIFY(!form6->isVisible());
        // The next opening starts afresh.
        ouvrir(cinq);
        // The next opening shows nothing, and one step shows a and b again, so no position
        // survives the stop.
        QCOMPARE(volet(), QString());
        commande(QLatin1Char('9'));
        QCOMPARE(volet(), QStringLiteral("a\nb"));
    }

    // The pop-up menu's shortcuts act while the trace pane has the focus.
    void raccourcis()
    {
        ouvrir("  1a\n  2 POUR i = 1\n  4 +++ Sortie boucle \"POUR\"\n  5y\n  6z\n  7w\n");
        form6->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form6));
        form6->RichEdit2->setFocus();
        // On the trace pane F9 steps, Ctrl+F9 runs to the loop exit and Ctrl+F7 runs to the module
        // end.
        QTest::keyClick(form6->RichEdit2, Qt::Key_F9);
        QCOMPARE(volet(), QStringLiteral("a"));
        QTest::keyClick(form6->RichEdit2, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(volet(), QStringLiteral("a\n POUR i = 1\n +++ Sortie boucle \"POUR\""));
        RepondeurBoites r;
        // No module marker follows, so Ctrl+F7 runs to the end, shows y and z and reports "Fin
        // simulation".
        QTest::keyClick(form6->RichEdit2, Qt::Key_F7, Qt::ControlModifier);
        QCOMPARE(volet(), QStringLiteral("a\n POUR i = 1\n +++ Sortie boucle \"POUR\"\ny\nz"));
        QCOMPARE(r.textes(), QStringList{finSimulation});
        // Not from the program pane.
        form6->Richedit1->setFocus();
        // F9 from the program pane does nothing: no second "Fin simulation" is added.
        QTest::keyClick(form6->Richedit1, Qt::Key_F9);
        QCOMPARE(r.textes(), QStringList{finSimulation});
    }

    void traceAbsente()
    {
        // An older Tmp/Sim.vrx, to see that the failed opening leaves it as it was instead of
        // emptying it as a successful opening does.
        m_inst->ecrire(QStringLiteral("Tmp/Sim.vrx"), "ancien\n");
        QFile::remove(m_inst->fichier(QStringLiteral("Tmp/Simulation.vrx")));
        m_inst->ecrire(QStringLiteral("Tmp/F_A_X"), "Debut\n");
        RepondeurBoites r;
        form6->show();
        // Showing reports one "File not found" error, but still loads the program and selects its
        // Debut.
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(r.demandes[0].genre, boites::Genre::Erreur);
        QVERIFY(r.demandes[0].texte.startsWith(QStringLiteral("File not found")));
        QCOMPARE(form6->Richedit1->selTexte(), QStringLiteral("Debut"));
        QCOMPARE(volet(), QString());
        for (QChar c : QStringLiteral("9BMD"))
            commande(c);
        // Each of 9, B, M and D adds one error box, so 1 + 4 = 5, and nothing reaches the pane or
        // Tmp/Sim.vrx.
        QCOMPARE(r.demandes.size(), 5);
        QCOMPARE(volet(), QString());
        QCOMPARE(m_inst->lire(QStringLiteral("Tmp/Sim.vrx")), QByteArray("ancien\n"));
        form6->close();
        QVERIFY(!form6->isVisible());
        // Closing adds no message.
        QCOMPARE(r.demandes.size(), 5);
    }

    // The opening steps fail at their first step, by a new opening or by
    // "&Recommencer" while the earlier trace is still followed: no trace is
    // open afterwards.
    void programmeAbsent_data()
    {
        QTest::addColumn<QString>("absent");
        QTest::addColumn<bool>("recommencer");
        // Columns: what to remove, either F_A_X or the whole Tmp directory, and whether
        // &Recommencer is used instead of a new opening.
        QTest::newRow("F_A_X") << "Tmp/F_A_X" << false;
        QTest::newRow("dossier Tmp") << "Tmp" << false;
        QTest::newRow("F_A_X, recommencer") << "Tmp/F_A_X" << true;
    }
    void programmeAbsent()
    {
        QFETCH(QString, absent);
        QFETCH(bool, recommencer);
        ouvrir(cinq);
        commande(QLatin1Char('9'));
        // Without R the viewer is closed, so that show opens it again. With R it stays open on the
        // earlier trace.
        if (!recommencer)
            form6->close();
        const QString nom = m_inst->fichier(absent);
        if (absent == QLatin1String("Tmp"))
            QVERIFY(QDir(nom).removeRecursively());
        else
            QFile::remove(nom);
        RepondeurBoites r;
        if (recommencer)
            commande(QLatin1Char('R'));
        else
            form6->show();
        QCOMPARE(r.demandes.size(), 1);
        // One error, naming F_A_X.
        QVERIFY(r.demandes[0].texte.contains(QStringLiteral("F_A_X")));
        // Both panes keep what they showed, and no trace is open.
        QCOMPARE(form6->Richedit1->texteOctets(), programme);
        QCOMPARE(volet(), QStringLiteral("a\nb"));
        // Each of these steps adds one more error box, so 1 + 3 = 4, because no trace was left
        // open.
        for (QChar c : QStringLiteral("9BM"))
            commande(c);
        QCOMPARE(r.demandes.size(), 4);
        QCOMPARE(r.demandes[3].genre, boites::Genre::Erreur);
        QCOMPARE(volet(), QStringLiteral("a\nb"));
        form6->close();
        QVERIFY(!form6->isVisible());
        // Tmp is made again for the cases that follow.
        QDir().mkpath(m_inst->fichier(QStringLiteral("Tmp")));
    }

    // "Tmp/Sim.vrx" is open only while a step appends to it: a step that
    // fails, before or while it writes, leaves it closed.
    void montreFermeApresEchec_data()
    {
        QTest::addColumn<QString>("quoi");
        for (const char *c : {"9", "B", "M"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void montreFermeApresEchec()
    {
        QFETCH(QString, quoi);
        const QString montre = m_inst->fichier(QStringLiteral("Tmp/Sim.vrx"));
        ouvrir(cinq);
        // No trace: the step fails with "File not open".
        QFile::remove(m_inst->fichier(QStringLiteral("Tmp/Simulation.vrx")));
        RepondeurBoites r;
        // D cannot reopen the removed trace and gives the first box; the step then fails and gives
        // the second.
        commande(QLatin1Char('D'));
        commande(quoi.at(0));
        QCOMPARE(r.demandes.size(), 2);
        QVERIFY(r.demandes[1].texte.startsWith(QStringLiteral("File not open")));
        // The file exists, emptied by the opening, yet no descriptor of the process refers to it.
        QVERIFY(QFile::exists(montre));
        QVERIFY(!ouvertParLeProcessus(montre));
        form6->close();
    }

    // A disk that fills up during a step: the step fails; once the space is
    // back, the same command again leaves the file, the pane, the highlighted
    // line and the read-ahead record as one undisturbed command does.
    void disquePlein_data()
    {
        QTest::addColumn<QString>("quoi");
        QTest::addColumn<qint64>("manque"); // bytes the disk lacks for the command's output; -1 all
        for (const char *c : {"9", "B", "M"}) {
            // manque -1 leaves no free space. With an output of over 150000 bytes, lacking 90000
            // fails partway and lacking 100 fails near the end.
            for (qint64 manque : {qint64(-1), qint64(90000), qint64(100)})
                QTest::newRow(QByteArray(c).append(" manque ").append(QByteArray::number(manque)))
                    << QString::fromLatin1(c) << manque;
        }
    }
    void disquePlein()
    {
        QFETCH(QString, quoi);
        QFETCH(qint64, manque);
        DisqueRestreint disque;
        // monte mounts a small tmpfs, which needs root; without root the case is skipped.
        if (!disque.monte())
            QSKIP("needs root for a small tmpfs");
        const QString chemin = CHEMIN;
        // The guard closes the viewer and puts CHEMIN back even when a QCOMPARE returns early.
        const auto retablir = qScopeGuard([&] {
            if (form6->isVisible())
                form6->close();
            CHEMIN = chemin;
        });
        // From here on, every file the viewer uses lies on the small disk.
        CHEMIN = disque.point() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(CHEMIN + QStringLiteral("Tmp")));
        const auto ecrire = [](const QString &relatif, const QByteArray &octets) {
            QFile f(CHEMIN + relatif);
            // Succeeds only when every byte was written.
            return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
        };
        QVERIFY(ecrire(QStringLiteral("Tmp/F_A_X"), programme));
        QVERIFY(ecrire(QStringLiteral("Tmp/Simulation.vrx"), longueTrace()));
        const QString montre = CHEMIN + QStringLiteral("Tmp/Sim.vrx");
        const auto lireMontre = [&] {
            QFile f(montre);
            // An unreadable file reads as "?", which no expected content equals.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
        };
        // "Fin simulation" may come; only errors are counted.
        RepondeurBoites r;
        const auto erreurs = [&] {
            return std::count_if(r.demandes.cbegin(), r.demandes.cend(),
                                 [](const boites::Demande &d) { return d.genre == boites::Genre::Erreur; });
        };
        // Undisturbed: the command, then a next step.
        form6->show();
        // The reference run: the command alone, then one step after it.
        commande(quoi.at(0));
        const QByteArray attendu = lireMontre();
        const QString voletAttendu = volet();
        const int ligneAttendue = ligneSurlignee();
        commande(QLatin1Char('9'));
        const QByteArray attenduEnsuite = lireMontre();
        // The output must be large enough for manque 90000 to fail partway.
        QVERIFY(attendu.size() > 150000);

        // D restarts from the first record, like the reference run.
        commande(QLatin1Char('D'));
        // For example, an output of 180000 bytes with manque 90000 leaves libre = 90000, half the
        // output; manque -1 gives 0.
        const qint64 libre = manque < 0 ? 0 : attendu.size() - manque;
        QCOMPARE(erreurs(), 0);
        disque.pendant(libre, [&] {
            commande(quoi.at(0));
            return true;
        });
        // The failed command gives exactly one error.
        QCOMPARE(erreurs(), 1);
        // The failure leaves Tmp/Sim.vrx closed.
        QVERIFY(!ouvertParLeProcessus(montre));
        // Run again with the space back, the command must give no new error and match the
        // reference in file, pane and highlighted line. So the failed attempt left no partial
        // output.
        commande(quoi.at(0));
        QCOMPARE(erreurs(), 1);
        QCOMPARE(lireMontre(), attendu);
        QCOMPARE(volet(), voletAttendu);
        QCOMPARE(ligneSurlignee(), ligneAttendue);
        commande(QLatin1Char('9'));
        QCOMPARE(lireMontre(), attenduEnsuite);
        // The pane equals the file without its last line end.
        QCOMPARE(volet(), QString::fromUtf8(attenduEnsuite).chopped(1));
    }

    // A step that cannot append to "Tmp/Sim.vrx" adds nothing; the next one
    // shows the file as it then is.
    void montreIllisible()
    {
        ouvrir(cinq);
        commande(QLatin1Char('9'));
        const QString montre = m_inst->fichier(QStringLiteral("Tmp/Sim.vrx"));
        // A directory in place of Tmp/Sim.vrx makes the append fail.
        QFile::remove(montre);
        QDir().mkdir(montre);
        RepondeurBoites r;
        commande(QLatin1Char('9'));
        QCOMPARE(r.demandes.size(), 1);
        // The failed step leaves the pane at a and b.
        QCOMPARE(volet(), QStringLiteral("a\nb"));
        QDir().rmdir(montre);
        m_inst->ecrire(QStringLiteral("Tmp/Sim.vrx"), "X\nY\n");
        commande(QLatin1Char('9'));
        QCOMPARE(r.demandes.size(), 1);
        // The next step appends c to "X\nY\n", and the pane then shows the file as it is: X, Y and
        // c. So the failed step did not consume c.
        QCOMPARE(volet(), QStringLiteral("X\nY\nc"));
        verifierMontre();
    }
};

TALVENOR_TEST_MAIN(TestSimulation)
#include "tst_simulation.moc"
