// The results viewer: its opening commands, the toggle, the control states
// set by the runs, the three print questions and the files it cannot read.
#include "Result.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"
#include "test_main.h"
#include "volet_lignes.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

namespace {

// The states of the controls, in the order: toggle button, toggle item,
// "D", "Imprimer &Données", "R", "Imprimer &Résultats", "S", "Imprimer &Simulation".
QString etats()
{
    // Each enabled control adds '1' and each disabled one '0'. So etatsExecution "00111100" reads:
    // toggle off, data printing on, results printing on, simulation printing off.
    QString s;
    for (bool e : {Form7->SpeedButton1->isEnabled(), Form7->BasculerDonnesrsultats1->isEnabled(),
                   Form7->SpeedButton2->isEnabled(), Form7->ImprimerDonnes1->isEnabled(),
                   Form7->SpeedButton3->isEnabled(), Form7->ImprimerRsultats1->isEnabled(),
                   Form7->SpeedButton4->isEnabled(), Form7->ImprimerSimulation1->isEnabled()})
        s += e ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// The resident size of the process now, in bytes.
qint64 residentActuel()
{
    // The second field of /proc/self/statm is the resident size in pages, hence the product with
    // the page size. The result is -1 when the file cannot be opened or has fewer than two fields.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> champs = statm.readAll().split(' ');
    return champs.size() > 1 ? champs[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

const QString etatsExecution = QStringLiteral("00111100");
// After a simulation, the toggle, data printing and simulation printing are enabled, and results
// printing is not.
const QString etatsSimulation = QStringLiteral("11110011");

// The print question differs between commands only by the run of blanks between its two parts: 2
// for data, 3 for results and 1 for simulation, as impression_data uses it.
QString question(int blancs)
{
    return QStringLiteral("le texte est d'abord chargé") + QString(blancs, QLatin1Char(' '))
           + QStringLiteral("dans un navigateur \r\noù il peut être imprimé \r\n  Continuer ?");
}

} // namespace

class TestResultats : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;
    // PATH as it was before initTestCase; cleanupTestCase restores it.
    QByteArray m_path;

    // Runs an opening command of the editor; while the viewer is open the
    // action runs in it, then the viewer is closed. Returns whether it opened.
    bool ouvrir(void (TForm105::*commande)(), const std::function<void()> &action = {})
    {
        // The single-shot timer fires from the first event loop entered after it is set, which is
        // the viewer's own loop when the command shows it. If the viewer is not visible at that
        // moment, ouvert stays false.
        bool ouvert = false;
        QTimer::singleShot(0, [&] {
            if (!Form7->isVisible())
                return;
            ouvert = true;
            if (action)
                action();
            Form7->close();
        });
        rapport::executer([commande] { (Form105->*commande)(); });
        // Lets the timer fire before returning even when the command entered no event loop,
        // because its lambda refers to locals of this call.
        QCoreApplication::processEvents();
        return ouvert;
    }

    // The suffix marks which writing a pane shows. The trace file uses CR LF and begins each
    // record with its line field.
    void ecrireSorties(const QByteArray &suffixe)
    {
        m_inst->ecrire(QStringLiteral("Tmp/Donnees.vrx"), "donnee " + suffixe + "\n");
        m_inst->ecrire(QStringLiteral("Tmp/Resultats.vrx"), "resultat " + suffixe + "\nligne 2\n");
        m_inst->ecrire(QStringLiteral("Tmp/Simulation.vrx"), "  3 trace " + suffixe + "\r\n  4 x := 1\r\n");
    }

private slots:
    void initTestCase()
    {
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
        Form105->FormActivate();
        // A stand-in browser that records the address it is given.
        m_inst->ecrireScript(QStringLiteral("bin/xdg-open"),
                             "echo \"$1\" >> \"" + m_inst->chemin().toUtf8() + "navigateur.txt\"\n");
        // bin/ is put ahead of the old PATH so the xdg-open script there is found first; that
        // script appends its first argument to navigateur.txt. chemin() is used with a trailing
        // separator in both places.
        m_path = qgetenv("PATH");
        qputenv("PATH", (m_inst->chemin() + QStringLiteral("bin:")).toUtf8() + m_path);
    }
    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
        delete m_inst;
    }
    // A failing case can leave the viewer open; closing it keeps the next case's ouvrir from
    // finding it already visible.
    void cleanup()
    {
        if (Form7->isVisible())
            Form7->close();
    }

    void etatsDesControles_data()
    {
        QTest::addColumn<QString>("fin");       // kind of run: X execute, S simulate
        QTest::addColumn<QString>("ouverture"); // "res" or "sim"
        QTest::addColumn<QStringList>("apres"); // states after opening, then after each toggle
        QTest::addColumn<QList<int>>("fenetres");
        QTest::addColumn<QStringList>("sorties"); // first line of the output pane each time

        // Columns: the last FIN call, the command that opens the viewer, the states after opening
        // and after each toggle, FENETRE at each of those points, and the output pane's first
        // line. In the simulation rows FENETRE 2 goes with the trace and 1 with the results, and
        // showing the results turns results printing on and simulation printing off ("11111100").
        QTest::newRow("execution") << "X" << "res" << QStringList{etatsExecution, etatsExecution}
                                   << QList<int>{1, 1} << QStringList{"resultat 1", "resultat 1"};
        QTest::newRow("simulation, trace puis resultats puis trace")
            << "S" << "sim" << QStringList{etatsSimulation, "11111100", etatsSimulation} << QList<int>{2, 1, 2}
            << QStringList{"  3 trace 1", "resultat 1", "  3 trace 1"};
        QTest::newRow("simulation, resultats d'abord")
            << "S" << "res" << QStringList{etatsSimulation, etatsSimulation, "11111100"} << QList<int>{1, 2, 1}
            << QStringList{"resultat 1", "  3 trace 1", "resultat 1"};
    }
    void etatsDesControles()
    {
        QFETCH(QString, fin);
        QFETCH(QString, ouverture);
        QFETCH(QStringList, apres);
        QFETCH(QList<int>, fenetres);
        QFETCH(QStringList, sorties);
        ecrireSorties("1");
        // An earlier run of the other kind must not show through.
        if (fin == QLatin1String("X")) {
            Form7->FIN_SIMULATION();
            Form7->FIN_EXECUTION();
        } else {
            Form7->FIN_EXECUTION();
            Form7->FIN_SIMULATION();
        }
        QStringList vus, premieres;
        QList<int> valeurs;
        auto noter = [&] {
            vus.append(etats());
            valeurs.append(FENETRE);
            premieres.append(Form7->RichEdit2->ligne(0));
        };
        auto commande = ouverture == QLatin1String("res") ? &TForm105::BitBtn_don_resClick
                                                            : &TForm105::BitBtn_don_simClick;
        QVERIFY(ouvrir(commande, [&] {
            noter();
            // apres holds one entry more than there are toggles, because its first entry is the
            // state right after opening.
            for (int i = 1; i < apres.size(); ++i) {
                QTest::mouseClick(Form7->SpeedButton1, Qt::LeftButton);
                noter();
            }
        }));
        QCOMPARE(vus, apres);
        QCOMPARE(valeurs, fenetres);
        QCOMPARE(premieres, sorties);
        // Toggling changes only the output pane; the data pane keeps the text of Donnees.vrx.
        QCOMPARE(Form7->RichEdit1->toPlainText(), QStringLiteral("donnee 1"));
    }

    // Each opening reads its files anew.
    void ouvertureRelitLesFichiers()
    {
        // Puts the viewer in the simulation state before either opening.
        Form7->FIN_SIMULATION();
        ecrireSorties("1");
        QVERIFY(ouvrir(&TForm105::BitBtn_don_resClick));
        ecrireSorties("2");
        QVERIFY(ouvrir(&TForm105::BitBtn_don_simClick));
        // Both panes reflect the second writing, so the second opening did not reuse what the
        // first one read.
        QCOMPARE(Form7->RichEdit1->toPlainText(), QStringLiteral("donnee 2"));
        // The CR LF ends in the trace become plain line breaks, and the last line end adds no
        // empty line.
        QCOMPARE(Form7->RichEdit2->toPlainText(), QStringLiteral("  3 trace 2\n  4 x := 1"));
    }

    void quitter()
    {
        ecrireSorties("1");
        bool visible = true;
        QVERIFY(ouvrir(&TForm105::BitBtn_don_resClick, [&] {
            QTest::mouseClick(Form7->SpeedButton5, Qt::LeftButton);
            // Visibility is read inside the action because ouvrir closes the viewer afterwards in
            // any case.
            visible = Form7->isVisible();
        }));
        QVERIFY(!visible);
    }

    void impression_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<bool>("oui");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("copie");
        // copie is what Expose/Text.txt must hold after a Yes: the data file for D, and the
        // results file for both R and S, since the output pane holds the results after
        // BitBtn_don_resClick.
        const QByteArray donnees = "donnee 1\n";
        const QByteArray resultats = "resultat 1\nligne 2\n";
        for (bool oui : {true, false}) {
            const char *r = oui ? " oui" : " non";
            // Row names such as "D oui" or "item Resultats non".
            QTest::newRow(QByteArray("D").append(r)) << "D" << oui << question(2) << donnees;
            QTest::newRow(QByteArray("R").append(r)) << "R" << oui << question(3) << resultats;
            QTest::newRow(QByteArray("S").append(r)) << "S" << oui << question(1) << resultats;
            QTest::newRow(QByteArray("item Donnees").append(r)) << "ImprimerDonnes1" << oui << question(2) << donnees;
            QTest::newRow(QByteArray("item Resultats").append(r))
                << "ImprimerRsultats1" << oui << question(3) << resultats;
            QTest::newRow(QByteArray("item Simulation").append(r))
                << "ImprimerSimulation1" << oui << question(1) << resultats;
        }
    }
    void impression()
    {
        QFETCH(QString, commande);
        QFETCH(bool, oui);
        QFETCH(QString, question);
        QFETCH(QByteArray, copie);
        ecrireSorties("1");
        Form7->FIN_SIMULATION();
        // An old copy is written so that a No answer can be seen to leave the file untouched.
        m_inst->ecrire(QStringLiteral("Expose/Text.txt"), "ancienne copie\n");
        // With the record removed, only a browser launched by this case can fill it.
        QFile::remove(m_inst->fichier(QStringLiteral("navigateur.txt")));
        RepondeurBoites r;
        // r records each message box shown and answers it with the row's choice.
        r.repondre(oui ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(ouvrir(&TForm105::BitBtn_don_resClick, [&] {
            // Every control enabled, so each command can be given; "S"
            // prints whatever the output pane holds, here the results.
            Form7->SpeedButton3->setEnabled(true);
            Form7->SpeedButton4->setEnabled(true);
            Form7->ImprimerRsultats1->setEnabled(true);
            if (commande == QLatin1String("D"))
                QTest::mouseClick(Form7->SpeedButton2, Qt::LeftButton);
            else if (commande == QLatin1String("R"))
                QTest::mouseClick(Form7->SpeedButton3, Qt::LeftButton);
            else if (commande == QLatin1String("S"))
                QTest::mouseClick(Form7->SpeedButton4, Qt::LeftButton);
            else
                Form7->findChild<QAction *>(commande)->trigger();
        }));
        // Exactly one question, offering Yes and No, whatever the answer.
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(r.demandes[0].texte, question);
        QCOMPARE(r.demandes[0].boutons, QMessageBox::Yes | QMessageBox::No);
        // A Yes replaces the copy with the pane's file; a No leaves "ancienne copie".
        QCOMPARE(m_inst->lire(QStringLiteral("Expose/Text.txt")), oui ? copie : QByteArray("ancienne copie\n"));
        // The browser is not waited for: it writes its address when it runs.
        if (oui)
            QTRY_COMPARE_WITH_TIMEOUT(m_inst->lire(QStringLiteral("navigateur.txt")),
                                      "file://" + m_inst->fichier(QStringLiteral("Expose/Text.txt")).toUtf8() + "\n",
                                      5000);
        else
            QCOMPARE(m_inst->lire(QStringLiteral("navigateur.txt")), QByteArray());
    }

    // A disabled button or item does nothing, by click or by shortcut.
    void commandesInactives()
    {
        ecrireSorties("1");
        // After an execution the toggle and simulation printing are disabled (etatsExecution);
        // these are the controls the clicks and keys below try.
        Form7->FIN_EXECUTION();
        QVERIFY(ouvrir(&TForm105::BitBtn_don_resClick));
        // ouvrir has already closed the viewer. Showing it again without a modal loop lets the
        // test send events and check their effects afterwards.
        Form7->show();
        Form7->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form7));
        Form7->RichEdit2->setFocus();
        RepondeurBoites r;
        // Simulation printing by button and by Ctrl+S, then the toggle by button and by Ctrl+B:
        // none of them may ask a question or change FENETRE from 1.
        QTest::mouseClick(Form7->SpeedButton4, Qt::LeftButton);
        QTest::keyClick(Form7->RichEdit2, Qt::Key_S, Qt::ControlModifier);
        QTest::mouseClick(Form7->SpeedButton1, Qt::LeftButton);
        QTest::keyClick(Form7->RichEdit2, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(r.demandes.size(), 0);
        QCOMPARE(FENETRE, 1);
        // An enabled item acts by its shortcut while a pane has the focus.
        QTest::keyClick(Form7->RichEdit2, Qt::Key_D, Qt::ControlModifier);
        // Only the data question came, so the responder saw no earlier box.
        QCOMPARE(r.textes(), QStringList{question(2)});
        Form7->close();
    }

    void fichiersIllisibles_data()
    {
        QTest::addColumn<QString>("absent");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("donnees"); // the data pane afterwards
        // Columns: the file removed, whether the simulation command opens the viewer, and the data
        // pane afterwards. A missing data file leaves "ancien", while with a missing results or
        // trace file the data file is still read first.
        QTest::newRow("donnees") << "Tmp/Donnees.vrx" << false << "ancien";
        QTest::newRow("resultats") << "Tmp/Resultats.vrx" << false << "donnee 1";
        QTest::newRow("trace") << "Tmp/Simulation.vrx" << true << "donnee 1";
    }
    void fichiersIllisibles()
    {
        QFETCH(QString, absent);
        QFETCH(bool, sim);
        QFETCH(QString, donnees);
        ecrireSorties("1");
        QFile::remove(m_inst->fichier(absent));
        Form7->RichEdit1->remplacerOctets("ancien");
        // 7 is neither 1 nor 2, so finding it unchanged shows that the failed opening never set
        // FENETRE.
        FENETRE = 7;
        RepondeurBoites r;
        // The opening fails, so the viewer never becomes visible and ouvrir returns false.
        QVERIFY(!ouvrir(sim ? &TForm105::BitBtn_don_simClick : &TForm105::BitBtn_don_resClick));
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(r.demandes[0].genre, boites::Genre::Erreur);
        // The error names the full path of the file that could not be read.
        QVERIFY(r.demandes[0].texte.contains(m_inst->fichier(absent)));
        QCOMPARE(FENETRE, 7);
        QCOMPARE(Form7->RichEdit1->toPlainText(), donnees);
    }

    // A pane shows its file's text unchanged, line by line.
    void texteDuFichier_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("vide") << QByteArray() << QStringList();
        // A single line end gives no line, because a last line end opens no new empty line.
        QTest::newRow("une fin de ligne seule") << QByteArray("\n") << QStringList();
        // LF, CR LF and a lone CR each end a line.
        QTest::newRow("fins LF, CR LF, CR") << QByteArray("a\r\nb\rc\nd\n") << QStringList{"a", "b", "c", "d"};
        // "a\n\n\r\n\rb" splits as a, then three empty lines ended by \n, \r\n and \r, then b.
        QTest::newRow("lignes vides") << QByteArray("a\n\n\r\n\rb") << QStringList{"a", "", "", "", "b"};
        QTest::newRow("derniere sans fin") << QByteArray("a\nb") << QStringList{"a", "b"};
        // Valid UTF-8 stays UTF-8. The lone byte 0xE9 in the second line is taken as Windows-1252,
        // even though the same line also holds a UTF-8 à.
        QTest::newRow("UTF-8 et Windows-1252") << QByteArray("caf\xc3\xa9\ncaf\xe9 \xc3\xa0\n")
                                               << QStringList{"café", "café à"};
        // Tabs and blanks are kept, whether leading or trailing.
        QTest::newRow("tabulations et blancs") << QByteArray("\tx = 1  \n  3 y\n") << QStringList{"\tx = 1  ", "  3 y"};
    }
    void texteDuFichier()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QStringList, lignes);
        m_inst->ecrire(QStringLiteral("Tmp/Resultats.vrx"), fichier);
        // REMPLIR and LIGNES are called directly on the pane, without opening the viewer.
        TForm7::REMPLIR(Form7->RichEdit2, QStringLiteral("Tmp/Resultats.vrx"));
        QCOMPARE(TForm7::LIGNES(Form7->RichEdit2), lignes);
    }

    // A run's largest outputs are held in about their own size: a million
    // result lines take less than three times the file's bytes.
    void grandeSortie()
    {
        QByteArray sortie;
        // A line such as "somme(123) = 456789\n" is 20 bytes, so the file is close to 20 MB and
        // the bound below close to 60 MB.
        for (int i = 0; i < 1000000; ++i)
            sortie += "somme(" + QByteArray::number(i % 997) + ") = " + QByteArray::number(i) + "\n";
        m_inst->ecrire(QStringLiteral("Tmp/Resultats.vrx"), sortie);
        const qint64 taille = sortie.size();
        // The generated buffer is dropped and the pane emptied before the baseline, so the
        // difference counts only what REMPLIR and the first paint take.
        sortie = QByteArray();
        Form7->RichEdit2->vider();
        const qint64 avant = residentActuel();
        // residentActuel returns -1 when /proc cannot be read, which would make the difference
        // meaningless.
        QVERIFY(avant > 0);
        TForm7::REMPLIR(Form7->RichEdit2, QStringLiteral("Tmp/Resultats.vrx"));
        Form7->show();
        Form7->repaint();
        QCoreApplication::processEvents();
        const qint64 pris = residentActuel() - avant;
        QVERIFY2(pris < 3 * taille, qPrintable(QStringLiteral("%1 bytes for a file of %2").arg(pris).arg(taille)));
        QCOMPARE(Form7->RichEdit2->nombreLignes(), 1000000);
        // The last line has i = 999999, and 999999 % 997 = 8 because 997 × 1003 = 999991.
        QCOMPARE(Form7->RichEdit2->ligne(999999), QStringLiteral("somme(%1) = 999999").arg(999999 % 997));
        // End shows the last line, Home the first.
        Form7->RichEdit2->setFocus();
        QTest::keyClick(Form7->RichEdit2, Qt::Key_End);
        // After End, the count from the first visible line to the end is one screenful. It stays
        // well under 200 only if End really reached the bottom.
        const qsizetype visibles = Form7->RichEdit2->nombreLignes() - Form7->RichEdit2->premiereLigneVisible();
        QVERIFY(visibles > 1 && visibles < 200);
        QTest::keyClick(Form7->RichEdit2, Qt::Key_Home);
        QCOMPARE(Form7->RichEdit2->premiereLigneVisible(), 0);
        QTest::keyClick(Form7->RichEdit2, Qt::Key_Space);
        // Space after Home scrolls down by that same screenful.
        QCOMPARE(Form7->RichEdit2->premiereLigneVisible(), visibles);
        Form7->close();
        Form7->RichEdit2->vider();
    }

    // The mouse selects, Ctrl+C copies, Ctrl+A takes every line.
    void selectionEtCopie()
    {
        m_inst->ecrire(QStringLiteral("Tmp/Donnees.vrx"), "premiere ligne\nseconde\ntroisieme\n");
        TForm7::REMPLIR(Form7->RichEdit1, QStringLiteral("Tmp/Donnees.vrx"));
        Form7->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form7));
        VoletLignes *v = Form7->RichEdit1;
        const int h = v->fontMetrics().lineSpacing();
        QWidget *vue = v->viewport();
        // The press is in the middle of the first line at the left edge and the release in the
        // middle of the second line at the right edge. Both whole lines are selected, joined by
        // "\n" with no final line end.
        QTest::mousePress(vue, Qt::LeftButton, {}, QPoint(2, 4 + h / 2));
        QTest::mouseMove(vue, QPoint(vue->width() - 2, 4 + h + h / 2));
        QTest::mouseRelease(vue, Qt::LeftButton, {}, QPoint(vue->width() - 2, 4 + h + h / 2));
        QCOMPARE(v->selectedText(), QStringLiteral("premiere ligne\nseconde"));
        // Cleared first so the clipboard text can only come from Ctrl+C.
        QApplication::clipboard()->clear();
        QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("premiere ligne\nseconde"));
        QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A takes all three lines, again with no line end after the last.
        QCOMPARE(v->selectedText(), QStringLiteral("premiere ligne\nseconde\ntroisieme"));
        Form7->close();
    }

    // Colours and fonts of the two panes.
    void apparence()
    {
        const struct {
            VoletLignes *volet;
            QColor fond, texte;
        } volets[] = {{Form7->RichEdit1, QColor(0xFF, 0xD3, 0xA8), Qt::red},
                      {Form7->RichEdit2, QColor(0xCA, 0xCA, 0xFF), Qt::blue}};
        for (const auto &v : volets) {
            QCOMPARE(v.volet->palette().color(QPalette::Base), v.fond);
            QCOMPARE(v.volet->palette().color(QPalette::Text), v.texte);
            QVERIFY(v.volet->font().bold());
            QCOMPARE(v.volet->font().pixelSize(), 11);
        }
        // Only RichEdit1 has a fixed width, and only RichEdit2 asks for a monospace font.
        QCOMPARE(Form7->RichEdit1->width(), 368);
        QCOMPARE(Form7->RichEdit2->font().styleHint(), QFont::Monospace);
    }

    // A toggle that cannot read its file changes neither FENETRE nor the states.
    void basculeIllisible()
    {
        ecrireSorties("1");
        Form7->FIN_SIMULATION();
        QString avant, apres;
        int fenetre = 0;
        RepondeurBoites r;
        QVERIFY(ouvrir(&TForm105::BitBtn_don_resClick, [&] {
            // Done while the viewer is open: the data file changes and the trace file disappears.
            // The toggle, which would show the trace, therefore cannot read its file.
            m_inst->ecrire(QStringLiteral("Tmp/Donnees.vrx"), "donnee 2\n");
            QFile::remove(m_inst->fichier(QStringLiteral("Tmp/Simulation.vrx")));
            avant = etats();
            QTest::mouseClick(Form7->SpeedButton1, Qt::LeftButton);
            apres = etats();
            fenetre = FENETRE;
        }));
        // Exactly one error box.
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(apres, avant);
        QCOMPARE(fenetre, 1);
        // The toggle re-reads the data file, and "donnee 2" stays even though the trace read
        // failed. The output pane keeps the results.
        QCOMPARE(Form7->RichEdit1->toPlainText(), QStringLiteral("donnee 2"));
        QCOMPARE(Form7->RichEdit2->toPlainText(), QStringLiteral("resultat 1\nligne 2"));
    }
};

TALVENOR_TEST_MAIN(TestResultats)
#include "tst_resultats.moc"
