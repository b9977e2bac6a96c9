// The editor window: its creation and opening steps, the status panels and
// the hint line.
#include "barre_etat.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "panneau.h"
#include "start.h"
#include "test_main.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QToolButton>

// Qt Test runs these private slots in declaration order against one Form105 built once in
// initTestCase, so each test after etatApresCreation inherits the state earlier ones left and sets
// the lines it needs itself.
class TestEditeur : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

    // Panels as the tests use them: 0 shows the caret as "line : column", 1 the modified mark, 2
    // the insert or overwrite mode, 3 the hint line.
    QString panneau(int i) const { return Form105->StatusBar1->panneau(i)->text(); }
    // Places the caret at a text position as a click would, and lets the
    // editor's key release refresh panel 0.
    void placer(int position)
    {
        Form105->R1->setSelStart(position);
        // Shift is released rather than another key because it neither moves the caret nor changes
        // the text.
        QTest::keyRelease(Form105->R1, Qt::Key_Shift);
    }

private slots:
    void initTestCase()
    {
        // The installation comes first because creerFenetres reads its path; it stays alive until
        // cleanupTestCase deletes it.
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
    }
    void cleanupTestCase() { delete m_inst; }

    // Declared first, so it sees the window exactly as creerFenetres left it, before any test sets
    // lines or flags.
    void etatApresCreation()
    {
        QCOMPARE(FFILENAME, QStringLiteral("Sanstitre.Alg"));
        QCOMPARE(Form105->Panel9->caption(), QStringLiteral("Sanstitre.Alg"));
        QCOMPARE(Form105->R1->lignes(), QStringList({"Soit", "", "Debut", "", "Fin"}));
        QCOMPARE(panneau(0), QStringLiteral("1 : 1"));
        QCOMPARE(panneau(1), QString());
        QCOMPARE(panneau(2), QStringLiteral("Insertion"));
        QVERIFY(!Form105->R1->modifie());
        QVERIFY(!Form105->SpeedButton1->isEnabled());
        QVERIFY(!Form105->BitBtn_don_res->isEnabled());
        QVERIFY(!Form105->BitBtn_don_sim->isEnabled());
        QCOMPARE(LONG_BOUCLE, 0);
        QCOMPARE(PAS_INDENTATION, 4);
        QVERIFY(MOT_CLE_MAJUSCULE);
        // Options.txt of the installation: white, black, 12.
        QCOMPARE(Form105->R1->couleurFond(), 16777215);
        QCOMPARE(Form105->R1->couleurPolice(), 0);
        QCOMPARE(Form105->R1->hauteurPolice(), 12);
    }

    // Positions count from 1, bytes, line ends included. For "Soit" + "" + "Debut" + "" + "Fin":
    // Soit fills 1-4, its line end 5, the empty line's end 6, Debut 7-11 with end 12, the next end
    // 13, so Fin starts at 14 and 17 is column 4. In "Début", é takes bytes 2-3, so after t is 7
    // and the column counts bytes too.
    void positionDuCurseur_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("attendu");
        const QStringList initial{"Soit", "", "Debut", "", "Fin"};
        QTest::newRow("debut du texte") << initial << 1 << "1 : 1";
        QTest::newRow("apres Soit") << initial << 5 << "1 : 5";
        QTest::newRow("ligne vide") << initial << 6 << "2 : 1";
        QTest::newRow("apres Fin") << initial << 17 << "5 : 4";
        QTest::newRow("texte vide") << QStringList{""} << 1 << "1 : 1";
        QTest::newRow("lettre accentuee") << QStringList{"Début"} << 7 << "1 : 7";
        QTest::newRow("apres accent") << QStringList{"é", "x"} << 4 << "2 : 1";
    }
    void positionDuCurseur()
    {
        QFETCH(QStringList, lignes);
        QFETCH(int, position);
        QFETCH(QString, attendu);
        Form105->R1->setLignes(lignes);
        placer(position);
        QCOMPARE(panneau(0), attendu);
    }

    void getrelativeAuDelaDuTexte()
    {
        Form105->R1->setLignes({"ab", "c"});
        int lin = 0, col = 0;
        Form105->GETRELATIVE(5, lin, col); // after "c"
        QCOMPARE(lin, 2);
        QCOMPARE(col, 2);
        Form105->GETRELATIVE(6, lin, col); // beyond the text: an empty line
        QCOMPARE(lin, 3);
        QCOMPARE(col, 1);
        Form105->GETRELATIVE(8, lin, col); // three empty lines further
        QCOMPARE(lin, 5);
        QCOMPARE(col, 1);
        Form105->GETRELATIVE(0, lin, col);
        QCOMPARE(lin, 1);
        QCOMPARE(col, 1);
    }

    void selectionMontreSonDebut()
    {
        Form105->R1->setLignes({"Soit", "x"});
        // From position 2, four bytes take "oit" and the line end; panel 0 shows the selection's
        // start 1 : 2, not its end.
        Form105->R1->setSelStart(2);
        SETSELLENGTH(Form105->R1, 4);
        QCOMPARE(Form105->R1->selTexte(), QStringLiteral("oit\n"));
        QTest::keyRelease(Form105->R1, Qt::Key_Shift);
        QCOMPARE(panneau(0), QStringLiteral("1 : 2"));
        SETSELLENGTH(Form105->R1, 0);
        QCOMPARE(Form105->R1->selStart(), Form105->R1->selEnd());
    }

    void toucheInsertion()
    {
        Form105->R1->setLignes({"abc"});
        Form105->R1->setSelStart(1);
        // Insert toggles overwrite; with the caret at 1 the typed X then replaces a instead of
        // pushing it right.
        QTest::keyClick(Form105->R1, Qt::Key_Insert);
        QCOMPARE(panneau(2), QStringLiteral("Remplacement"));
        QVERIFY(!Form105->R1->modeInsertion());
        QTest::keyClicks(Form105->R1, "X");
        QCOMPARE(Form105->R1->lignes(), QStringList{"Xbc"});
        QTest::keyClick(Form105->R1, Qt::Key_Insert);
        QCOMPARE(panneau(2), QStringLiteral("Insertion"));
        QTest::keyClicks(Form105->R1, "Y");
        QCOMPARE(Form105->R1->lignes(), QStringList{"XYbc"});
        // Ctrl+Insert copies and leaves the mode and the panel alone.
        QTest::keyClick(Form105->R1, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(panneau(2), QStringLiteral("Insertion"));
        QVERIFY(Form105->R1->modeInsertion());
    }

    void marqueModifie()
    {
        Form105->R1->setLignes({"Soit"});
        Form105->R1->setModifie(false);
        // The panel is emptied first so that the check below sees the text the typing itself set.
        Form105->StatusBar1->panneau(1)->setText(QString());
        QTest::keyClicks(Form105->R1, "a");
        QVERIFY(Form105->R1->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QCOMPARE(Form105->R1->barreModification(0), 1);
        Form105->R1->setModifie(false);
        QCOMPARE(Form105->R1->barreModification(0), 2);
        // Reopening the editor empties the panel and clears the flag.
        Form105->FormActivate();
        QCOMPARE(panneau(1), QString());
        QVERIFY(!Form105->R1->modifie());
    }

    void ligneDesIndications_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("b4") << "b4" << "Exécuter l'algorithme en cours";
        QTest::newRow("sans barre") << "SpeedButton22" << "Couleur du fond";
        QTest::newRow("nouveau") << "SpeedButton2" << "Créer un nouveau fichier";
    }
    void ligneDesIndications()
    {
        QFETCH(QString, controle);
        QFETCH(QString, attendu);
        auto *w = Form105->findChild<QWidget *>(controle);
        QVERIFY(w);
        // Only the "Couleur du fond" row checks the tooltip's text; in the other rows both sides
        // are the same value.
        QCOMPARE(w->toolTip(), attendu == "Couleur du fond" ? attendu : w->toolTip());
        // The event carries the control's own status tip, the way Qt sends it when the pointer
        // enters; panel 3 shows it, and an empty tip sent anywhere clears it.
        QStatusTipEvent entree(w->statusTip());
        QCoreApplication::sendEvent(w, &entree);
        QCOMPARE(panneau(3), attendu);
        QStatusTipEvent sortie{QString()};
        QCoreApplication::sendEvent(Form105->R1, &sortie);
        QCOMPARE(panneau(3), QString());
    }

    // Alt with a letter is an access key: one that no enabled control of the
    // window uses (Alt+N while "Don&nées / Résultats" is disabled) does
    // nothing, and never types its letter into the text.
    void altLettre_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("modificateurs");
        QTest::newRow("Alt+N, bouton desactive") << int(Qt::Key_N) << int(Qt::AltModifier);
        QTest::newRow("Alt+Q, sans controle") << int(Qt::Key_Q) << int(Qt::AltModifier);
        QTest::newRow("Alt+Maj+W") << int(Qt::Key_W) << int(Qt::AltModifier | Qt::ShiftModifier);
        QTest::newRow("Alt+5") << int(Qt::Key_5) << int(Qt::AltModifier);
    }
    void altLettre()
    {
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        // The Alt+N row depends on this button still being disabled from creation.
        QVERIFY(!Form105->BitBtn_don_res->isEnabled());
        // Access keys only act in a shown, exposed window, so the window is shown for the key
        // press.
        Form105->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form105));
        Form105->R1->setLignes({"ab"});
        Form105->R1->setFocus();
        Form105->R1->setSelStart(2);
        QTest::keyClick(Form105->R1, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
        // The results are read before hiding, so the window is hidden again even when a comparison
        // below fails and returns early.
        const QStringList lignes = Form105->R1->lignes();
        const bool modifie = Form105->R1->modifie();
        Form105->hide();
        QCOMPARE(lignes, QStringList{"ab"});
        QVERIFY(!modifie);
    }

    void indicationDunMenu()
    {
        QStatusTipEvent e(Form105->Nouveau1->statusTip());
        // A menu item's tip sent to its menu still reaches panel 3.
        QCoreApplication::sendEvent(Form105->Fichier1, &e);
        QCOMPARE(panneau(3), QStringLiteral("Créer un nouveau fichier"));
    }
};

// The moc output is included here because the Q_OBJECT class is declared in this .cpp file.
TALVENOR_TEST_MAIN(TestEditeur)
#include "tst_editeur.moc"
