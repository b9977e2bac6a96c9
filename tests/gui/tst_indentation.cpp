// The indentation run with a stand-in indenter: the question, the command
// line, the reload of the rewritten exchange file, the error report and the
// failures that must leave the user's text as it was.
#include "barre_etat.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"
#include "test_main.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Notes its words, rewrites the exchange file with the test's prepared text
// (or removes it), and copies the prepared outcome.
const QByteArray indenteur = "T=$(dirname \"$1\")\n"
                             "printf '%s\\n' \"$0\" \"$@\" > \"$T/mots.txt\"\n"
                             "if [ -f \"$T/reecrit.txt\" ]; then cp \"$T/reecrit.txt\" \"$1\"; fi\n"
                             "if [ -f \"$T/effacer\" ]; then rm -f \"$1\"; fi\n"
                             "if [ -f \"$T/prevue.txt\" ]; then cp \"$T/prevue.txt\" \"$T/F_erreur.txt\"; fi\n";

// The exact question the indentation run asks before it touches anything: refus compares the first
// box's text to it, and indenter's callers expect it as the first text of every run that goes
// ahead.
const QString question =
    QStringLiteral("L'arrangement perd la mise en forme actuelle de l'algorithme. Voulez-vous le faire ?");
// The editor's content before each test (set by init); every failure case checks the editor still
// holds exactly these five lines afterwards.
const QStringList texte{"Soit", "x : entier", "Debut", "x := 1", "Fin"};

} // namespace

// Drives Form105's b3Click against the shell script installed as Arranger/Indenter: each test
// prepares the outcome file and the rewritten text in Tmp, answers the message boxes, then checks
// the editor, the status bar and the files the script left.
class TestIndentation : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

    // Text of status bar panel i: panel 1 reads "Modifié" after a successful rewrite, while panel
    // 0 keeps the "7 : 3" that init puts there.
    QString panneau(int i) const { return Form105->StatusBar1->panneau(i)->text(); }
    // A null array leaves the matching file absent, but an empty non-null one writes an empty
    // file; echec's "code 0, fichier vide" row depends on that difference to get an empty outcome
    // file rather than none.
    void preparer(const QByteArray &issue, const QByteArray &reecrit)
    {
        // Every leftover of the previous run is removed first, so a file from an earlier test
        // cannot feed this one; clearing F_A_X and mots.txt also lets refus prove the script never
        // ran.
        for (const char *f : {"Tmp/prevue.txt", "Tmp/reecrit.txt", "Tmp/effacer", "Tmp/mots.txt", "Tmp/F_A_X"})
            QFile::remove(m_inst->fichier(QLatin1String(f)));
        if (!issue.isNull())
            m_inst->ecrire(QStringLiteral("Tmp/prevue.txt"), issue);
        if (!reecrit.isNull())
            m_inst->ecrire(QStringLiteral("Tmp/reecrit.txt"), reecrit);
    }
    // Answers Yes to the question; the other boxes get OK.
    static QStringList indenter()
    {
        // Answers are queued in order: Yes for the question, then Ok for whatever box follows,
        // such as an error report.
        RepondeurBoites r;
        r.repondre(QMessageBox::Yes).repondre(QMessageBox::Ok);
        rapport::executer([] { Form105->b3Click(); });
        // The texts of all boxes shown, in order; the failure tests expect the error text as the
        // second one.
        return r.textes();
    }
    // The script writes $0 and then each argument on its own line.
    QStringList motsRecus() const
    {
        QStringList l = QString::fromUtf8(m_inst->lire(QStringLiteral("Tmp/mots.txt"))).split(QLatin1Char('\n'));
        // The final newline leaves an empty last element after the split, which is dropped here.
        l.removeLast();
        return l;
    }

private slots:
    // The window must be shown and active before the tests, since uneSeuleAnnulation types into
    // the editor with keyClicks.
    void initTestCase()
    {
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
        m_inst->ecrireScript(QStringLiteral("Arranger/Indenter"), indenteur);
        Form105->show();
        QVERIFY(QTest::qWaitForWindowActive(Form105));
    }
    void cleanupTestCase()
    {
        Form105->hide();
        delete m_inst;
    }
    // Resetting the text, the modified flag and both panels before each test gives the checks of
    // modifie() and panneau() a known starting point.
    void init()
    {
        Form105->R1->setLignes(texte);
        Form105->R1->setModifie(false);
        Form105->StatusBar1->panneau(1)->setText(QString());
        Form105->StatusBar1->panneau(0)->setText(QStringLiteral("7 : 3"));
    }

    void refus_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::newRow("non") << int(QMessageBox::No);
        QTest::newRow("boite fermee") << int(QMessageBox::NoButton);
    }
    // Both No and a box closed without a button count as refusal: one box only, with Yes and No,
    // no exchange file, no script run (no mots.txt), and the text untouched.
    void refus()
    {
        QFETCH(int, reponse);
        preparer("1 0\n", "AUTRE\n");
        RepondeurBoites r;
        r.repondre(QMessageBox::StandardButton(reponse));
        Form105->b3Click();
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(r.demandes[0].texte, question);
        QCOMPARE(r.demandes[0].boutons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(!QFile::exists(m_inst->fichier(QStringLiteral("Tmp/F_A_X"))));
        QVERIFY(!QFile::exists(m_inst->fichier(QStringLiteral("Tmp/mots.txt"))));
        QCOMPARE(Form105->R1->lignes(), texte);
        QVERIFY(!Form105->R1->modifie());
    }

    // Empty lines and lines of a single space are dropped, while two spaces or a tab are kept:
    // "Soit\n\n \n  \n\t\nFin\n" gives Soit, "  ", "\t", Fin. Keeping nothing leaves one empty
    // line, the same as an empty rewrite.
    void lignesRetenues_data()
    {
        QTest::addColumn<QByteArray>("reecrit");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("vides et un blanc") << QByteArray("Soit\n\n \n  \n\t\nFin\n")
                                           << QStringList{"Soit", "  ", "\t", "Fin"};
        QTest::newRow("crlf et derniere sans fin") << QByteArray("a\r\n  b \r\nc") << QStringList{"a", "  b ", "c"};
        QTest::newRow("cr seul") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("vides en tete") << QByteArray("\n \nSOIT\n") << QStringList{"SOIT"};
        QTest::newRow("fichier vide") << QByteArray("") << QStringList{""};
        QTest::newRow("rien de retenu") << QByteArray("\n \n\n \n") << QStringList{""};
        QTest::newRow("guillemets et commentaires")
            << QByteArray("Ecrire('l''a)\n{ ouvert\n\"x\n(* y *)\n") << QStringList{"Ecrire('l''a)", "{ ouvert", "\"x", "(* y *)"};
        QTest::newRow("accents") << QByteArray("DEBUT\n    Écrire(\"é\")\n")
                                 << QStringList{"DEBUT", "    Écrire(\"é\")"};
    }
    void lignesRetenues()
    {
        QFETCH(QByteArray, reecrit);
        QFETCH(QStringList, attendu);
        preparer("1 0\n", reecrit);
        Form105->SpeedButton1->setEnabled(true);
        Form105->BitBtn_don_res->setEnabled(false);
        Form105->BitBtn_don_sim->setEnabled(true);
        Form105->R1->setSelStart(3);
        SETSELLENGTH(Form105->R1, 4);
        QCOMPARE(indenter(), QStringList{question});
        QCOMPARE(Form105->R1->lignes(), attendu);
        // After the reload the selection collapses to position 1, whatever was selected before.
        QCOMPARE(Form105->R1->selStart(), 1);
        QCOMPARE(Form105->R1->selEnd(), 1);
        QVERIFY(Form105->R1->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QCOMPARE(panneau(0), QStringLiteral("7 : 3"));
        QVERIFY(Form105->isVisible());
        QVERIFY(Form105->SpeedButton1->isEnabled());
        QVERIFY(!Form105->BitBtn_don_res->isEnabled());
        QVERIFY(Form105->BitBtn_don_sim->isEnabled());
        // The exchange file keeps the rewrite for the simulation viewer.
        QCOMPARE(m_inst->lire(QStringLiteral("Tmp/F_A_X")), reecrit);
    }

    // One undo takes the whole indentation back, never part of it.
    void uneSeuleAnnulation()
    {
        Form105->R1->setLignes({"Soit", "Fin"});
        Form105->R1->setSelStart(9);
        // The typed x adds an undo step of its own before the indentation.
        QTest::keyClicks(Form105->R1, "x");
        QCOMPARE(Form105->R1->lignes(), QStringList({"Soit", "Finx"}));
        preparer("1 0\n", "SOIT\n\n    a\nFIN\n");
        indenter();
        QCOMPARE(Form105->R1->lignes(), QStringList({"SOIT", "    a", "FIN"}));
        // The first undo brings back the typed "Finx" whole, and the second removes the typing, so
        // the indentation and the typing are separate steps.
        Form105->R1->undo();
        QCOMPARE(Form105->R1->lignes(), QStringList({"Soit", "Finx"}));
        Form105->R1->undo();
        QCOMPARE(Form105->R1->lignes(), QStringList({"Soit", "Fin"}));
    }

    // The outcome file's first line is "code line"; any code but 1 is a failure, the message is
    // "Erreur syntaxique : " followed by the second line, and the whole line at the given 1-based
    // number gets selected: "2 3" selects texte[2], Debut; "3 5" selects Fin.
    void echec_data()
    {
        QTest::addColumn<QByteArray>("issue");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("choisie");
        QTest::newRow("code 2") << QByteArray("2 3\nFin attendue\n") << "Erreur syntaxique : Fin attendue" << "Debut";
        QTest::newRow("code 3") << QByteArray("3 5\n  m\n") << "Erreur syntaxique :   m" << "Fin";
        QTest::newRow("code 0, fichier vide") << QByteArray("") << "Erreur syntaxique : " << "";
    }
    void echec()
    {
        QFETCH(QByteArray, issue);
        QFETCH(QString, message);
        QFETCH(QString, choisie);
        preparer(issue, "AUTRE\n");
        QCOMPARE(indenter(), QStringList({question, message}));
        QCOMPARE(Form105->R1->lignes(), texte);
        QCOMPARE(Form105->R1->selTexte(), choisie);
        QVERIFY(!Form105->R1->modifie());
        QCOMPARE(panneau(1), QString());
        QVERIFY(Form105->R1->masquerSelection());
    }

    void motsDeLIndenteur_data()
    {
        QTest::addColumn<int>("pas");
        QTest::addColumn<bool>("majuscules");
        QTest::addColumn<QString>("mots");
        QTest::newRow("au depart") << 4 << true << "4 OUI -h";
        QTest::newRow("douze, minuscules") << 12 << false << "12 NON -h";
        QTest::newRow("un") << 1 << true << "1 OUI -h";
    }
    void motsDeLIndenteur()
    {
        QFETCH(int, pas);
        QFETCH(bool, majuscules);
        QFETCH(QString, mots);
        // The settings are put back before QCOMPARE runs, so a failed comparison cannot leave
        // later tests with a changed step or case.
        PAS_INDENTATION = pas;
        MOT_CLE_MAJUSCULE = majuscules;
        preparer("1 0\n", "x\n");
        indenter();
        PAS_INDENTATION = 4;
        MOT_CLE_MAJUSCULE = true;
        // $0 is the indenter's full path under CHEMIN and $1 the exchange file; then come the
        // step, OUI or NON for uppercase keywords, and -h.
        const QStringList attendus = QStringList{CHEMIN + "Arranger/Indenter", CHEMIN + "Tmp/F_A_X"}
                                     + mots.split(QLatin1Char(' '));
        QCOMPARE(motsRecus(), attendus);
    }

    void relectureImpossible()
    {
        // The outcome says success ("1 0"), but the effacer marker makes the script delete the
        // exchange file, so reading it back fails with "File not found" and the text stays as it
        // was.
        preparer("1 0\n", QByteArray());
        m_inst->ecrire(QStringLiteral("Tmp/effacer"), "");
        const QStringList textes = indenter();
        QCOMPARE(textes.size(), 2);
        QVERIFY2(textes[1].startsWith(QStringLiteral("File not found")), qPrintable(textes[1]));
        QCOMPARE(Form105->R1->lignes(), texte);
        QVERIFY(Form105->isVisible());
        QVERIFY(!Form105->R1->modifie());
    }

    void indenteurAbsent()
    {
        preparer("1 0\n", "x\n");
        const QString nom = m_inst->fichier(QStringLiteral("Arranger/Indenter"));
        QFile::rename(nom, nom + QStringLiteral(".cache"));
        const QStringList textes = indenter();
        // The script is put back before any check, so a failed comparison still leaves it in place
        // for later tests.
        QFile::rename(nom + QStringLiteral(".cache"), nom);
        QCOMPARE(textes.size(), 2);
        QVERIFY(textes[1].startsWith("Executable not found: \"" + nom + "\"\n"));
        QCOMPARE(Form105->R1->lignes(), texte);
    }
};

TALVENOR_TEST_MAIN(TestIndentation)
#include "tst_indentation.moc"
