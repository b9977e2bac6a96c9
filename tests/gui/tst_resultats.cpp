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
#include <QFile>
#include <QTimer>
#include <QToolButton>

namespace {

// The states of the controls, in the order: toggle button, toggle item,
// "D", "Imprimer &Données", "R", "Imprimer &Résultats", "S", "Imprimer &Simulation".
QString etats()
{
    QString s;
    for (bool e : {Form7->SpeedButton1->isEnabled(), Form7->BasculerDonnesrsultats1->isEnabled(),
                   Form7->SpeedButton2->isEnabled(), Form7->ImprimerDonnes1->isEnabled(),
                   Form7->SpeedButton3->isEnabled(), Form7->ImprimerRsultats1->isEnabled(),
                   Form7->SpeedButton4->isEnabled(), Form7->ImprimerSimulation1->isEnabled()})
        s += e ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

const QString etatsExecution = QStringLiteral("00111100");
const QString etatsSimulation = QStringLiteral("11110011");

QString question(int blancs)
{
    return QStringLiteral("le texte est d'abord chargé") + QString(blancs, QLatin1Char(' '))
           + QStringLiteral("dans un navigateur \r\noù il peut être imprimé \r\n  Continuer ?");
}

} // namespace

class TestResultats : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;
    QByteArray m_path;

    // Runs an opening command of the editor; while the viewer is open the
    // action runs in it, then the viewer is closed. Returns whether it opened.
    bool ouvrir(void (TForm105::*commande)(), const std::function<void()> &action = {})
    {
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
        QCoreApplication::processEvents();
        return ouvert;
    }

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
        m_path = qgetenv("PATH");
        qputenv("PATH", (m_inst->chemin() + QStringLiteral("bin:")).toUtf8() + m_path);
    }
    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
        delete m_inst;
    }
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
            for (int i = 1; i < apres.size(); ++i) {
                QTest::mouseClick(Form7->SpeedButton1, Qt::LeftButton);
                noter();
            }
        }));
        QCOMPARE(vus, apres);
        QCOMPARE(valeurs, fenetres);
        QCOMPARE(premieres, sorties);
        QCOMPARE(Form7->RichEdit1->toPlainText(), QStringLiteral("donnee 1"));
    }

    // Each opening reads its files anew.
    void ouvertureRelitLesFichiers()
    {
        Form7->FIN_SIMULATION();
        ecrireSorties("1");
        QVERIFY(ouvrir(&TForm105::BitBtn_don_resClick));
        ecrireSorties("2");
        QVERIFY(ouvrir(&TForm105::BitBtn_don_simClick));
        QCOMPARE(Form7->RichEdit1->toPlainText(), QStringLiteral("donnee 2"));
        QCOMPARE(Form7->RichEdit2->toPlainText(), QStringLiteral("  3 trace 2\n  4 x := 1"));
    }

    void quitter()
    {
        ecrireSorties("1");
        bool visible = true;
        QVERIFY(ouvrir(&TForm105::BitBtn_don_resClick, [&] {
            QTest::mouseClick(Form7->SpeedButton5, Qt::LeftButton);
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
        const QByteArray donnees = "donnee 1\n";
        const QByteArray resultats = "resultat 1\nligne 2\n";
        for (bool oui : {true, false}) {
            const char *r = oui ? " oui" : " non";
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
        m_inst->ecrire(QStringLiteral("Expose/Text.txt"), "ancienne copie\n");
        QFile::remove(m_inst->fichier(QStringLiteral("navigateur.txt")));
        RepondeurBoites r;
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
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(r.demandes[0].texte, question);
        QCOMPARE(r.demandes[0].boutons, QMessageBox::Yes | QMessageBox::No);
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
        Form7->FIN_EXECUTION();
        QVERIFY(ouvrir(&TForm105::BitBtn_don_resClick));
        Form7->show();
        Form7->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form7));
        Form7->RichEdit2->setFocus();
        RepondeurBoites r;
        QTest::mouseClick(Form7->SpeedButton4, Qt::LeftButton);
        QTest::keyClick(Form7->RichEdit2, Qt::Key_S, Qt::ControlModifier);
        QTest::mouseClick(Form7->SpeedButton1, Qt::LeftButton);
        QTest::keyClick(Form7->RichEdit2, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(r.demandes.size(), 0);
        QCOMPARE(FENETRE, 1);
        // An enabled item acts by its shortcut while a pane has the focus.
        QTest::keyClick(Form7->RichEdit2, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(r.textes(), QStringList{question(2)});
        Form7->close();
    }

    void fichiersIllisibles_data()
    {
        QTest::addColumn<QString>("absent");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("donnees"); // the data pane afterwards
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
        FENETRE = 7;
        RepondeurBoites r;
        QVERIFY(!ouvrir(sim ? &TForm105::BitBtn_don_simClick : &TForm105::BitBtn_don_resClick));
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(r.demandes[0].genre, boites::Genre::Erreur);
        QVERIFY(r.demandes[0].texte.contains(m_inst->fichier(absent)));
        QCOMPARE(FENETRE, 7);
        QCOMPARE(Form7->RichEdit1->toPlainText(), donnees);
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
            m_inst->ecrire(QStringLiteral("Tmp/Donnees.vrx"), "donnee 2\n");
            QFile::remove(m_inst->fichier(QStringLiteral("Tmp/Simulation.vrx")));
            avant = etats();
            QTest::mouseClick(Form7->SpeedButton1, Qt::LeftButton);
            apres = etats();
            fenetre = FENETRE;
        }));
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(apres, avant);
        QCOMPARE(fenetre, 1);
        QCOMPARE(Form7->RichEdit1->toPlainText(), QStringLiteral("donnee 2"));
        QCOMPARE(Form7->RichEdit2->toPlainText(), QStringLiteral("resultat 1\nligne 2"));
    }
};

TALVENOR_TEST_MAIN(TestResultats)
#include "tst_resultats.moc"
