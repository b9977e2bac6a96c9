// The execute and simulate runs with a stand-in executor: the exchange file,
// the command lines, the outcome file, the buttons, the error report and the
// failures that reach the general error report.
#include "Result.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "lanceur.h"
#include "rapport_erreur.h"
#include "test_main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace {

// Notes its words and its exchange file, copies the outcome prepared by the
// test (none when there is no prepared file) and ends with a status that
// must not matter.
const QByteArray executeur = "T=$(dirname \"$1\")\n"
                             "touch \"$0.lance\"\n"
                             "printf '%s\\n' \"$0\" \"$@\" > \"$T/mots.txt\"\n"
                             "if [ -f \"$T/prevue.txt\" ]; then cp \"$T/prevue.txt\" \"$T/F_erreur.txt\"; fi\n"
                             "exit 3\n";

const QStringList texte{"Soit", "x : entier", "Debut", "  x := 1", "Fin"};

} // namespace

// Each slot drives the window's run commands against the script under Executer/Executer, which
// looks for prevue.txt in the same Tmp folder as the exchange file, so prevoir() decides what the
// window reads back as the outcome.
class TestExecutions : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

    // Prepares the outcome the script copies into F_erreur.txt on its next run.
    void prevoir(const QByteArray &issue)
    {
        // Only a null array removes the prepared file, so the script copies nothing and any
        // earlier F_erreur.txt is read again; an empty but non-null array such as QByteArray("")
        // writes an empty outcome instead.
        if (issue.isNull())
            QFile::remove(m_inst->fichier(QStringLiteral("Tmp/prevue.txt")));
        else
            m_inst->ecrire(QStringLiteral("Tmp/prevue.txt"), issue);
    }
    // Runs as a click would. Boxes go to the test's responder, or else to
    // one of its own, whose texts are returned: no box may block the test.
    static QStringList lancer(bool simuler)
    {
        // Stays empty when the test has installed its own responder; that test reads the box texts
        // itself and gets an empty list here.
        std::optional<RepondeurBoites> r;
        if (!boites::repondeurInstalle())
            r.emplace();
        // b2Click is the simulate path and b4Click the execute path, both called through
        // rapport::executer, which lireErreurCheminCoupe also uses around LIRE_ERREUR.
        rapport::executer([simuler] {
            if (simuler)
                Form105->b2Click();
            else
                Form105->b4Click();
        });
        return r ? r->textes() : QStringList();
    }
    // Sets the three buttons in the order etatBoutons() reads them; init() resets only the text,
    // so without this the buttons keep the state the previous test left.
    static void boutons(bool trace, bool res, bool sim)
    {
        Form105->SpeedButton1->setEnabled(trace);
        Form105->BitBtn_don_res->setEnabled(res);
        Form105->BitBtn_don_sim->setEnabled(sim);
    }
    static QString etatBoutons()
    {
        // Each button gives one character, '1' when enabled, so "010" means only BitBtn_don_res is
        // enabled.
        auto e = [](QWidget *w) { return w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'); };
        return QString() + e(Form105->SpeedButton1) + e(Form105->BitBtn_don_res) + e(Form105->BitBtn_don_sim);
    }
    QStringList motsRecus()
    {
        // The script writes mots.txt with printf '%s\n', one word per line, each ended by a line
        // break, so splitting "a\nb\n" yields {"a", "b", ""}.
        QStringList l = QString::fromUtf8(m_inst->lire(QStringLiteral("Tmp/mots.txt"))).split(QLatin1Char('\n'));
        // Drops the empty piece after the final line break so the list holds only the words.
        l.removeLast();
        return l;
    }

private slots:
    void initTestCase()
    {
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
        // Writes the script every run calls, after creerFenetres has set the windows up on the
        // temporary installation path; entreesPendantLAttente swaps it and puts it back.
        m_inst->ecrireScript(QStringLiteral("Executer/Executer"), executeur);
        Form105->show();
        QVERIFY(QTest::qWaitForWindowActive(Form105));
    }
    void cleanupTestCase()
    {
        Form105->hide();
        delete m_inst;
    }
    void init() { Form105->R1->setLignes(texte); }

    // First of all: R1 draws its selection without the focus until the
    // first error report, and hides it from then on.
    void masquageApresLePremierRapport()
    {
        // Qt runs test slots in declaration order, so this check sees the window before any other
        // test has raised a report.
        QVERIFY(!Form105->R1->masquerSelection());
        prevoir("2 3\nx\n");
        bool masqueeDurantLaBoite = true;
        QString choisie;
        // The responder runs while the box is up, so it captures whether the selection is hidden
        // and what is selected at that moment.
        boites::installerRepondeur([&](const boites::Demande &) {
            masqueeDurantLaBoite = Form105->R1->masquerSelection();
            choisie = Form105->R1->selTexte();
            return QMessageBox::Ok;
        });
        lancer(false);
        // Removes the responder so later calls to lancer() install their own.
        boites::installerRepondeur({});
        QVERIFY(!masqueeDurantLaBoite);
        QCOMPARE(choisie, QStringLiteral("Debut"));
        QVERIFY(Form105->R1->masquerSelection());
    }

    void etatDesBoutons_data()
    {
        QTest::addColumn<bool>("simuler");
        QTest::addColumn<QByteArray>("issue");
        QTest::addColumn<QString>("attendu"); // Trace, data/results, data/trace
        QTest::addColumn<QString>("message"); // empty: no box
        QTest::addColumn<QString>("choisie");
        // The run-time prefixes of execution and simulation differ by one accent, so each row uses
        // the one its mode gives.
        const QString compil = QStringLiteral("Erreur à la compilation : ");
        const QString execX = QStringLiteral("Erreur à l' execution : ");
        const QString simX = QStringLiteral("Erreur à l' exécution : ");
        // Code 1 is success: no box and the selection made below stays; execution leaves only the
        // results button on, simulation turns all three on. Code 2 turns both data buttons off.
        // Codes 7, 0 and -1 give a run-time box with the same buttons as success.
        QTest::newRow("execution 1") << false << QByteArray("1 0\n") << "010" << "" << "";
        QTest::newRow("execution 2") << false << QByteArray("2 3\nx\n") << "000" << compil + "x" << "Debut";
        QTest::newRow("execution 7") << false << QByteArray("7 4\nboum\n") << "010" << execX + "boum" << "  x := 1";
        QTest::newRow("execution 0") << false << QByteArray("0 1\nzero\n") << "010" << execX + "zero" << "Soit";
        QTest::newRow("execution -1") << false << QByteArray("-1 5\nm\n") << "010" << execX + "m" << "Fin";
        QTest::newRow("simulation 1") << true << QByteArray("1 0\n") << "111" << "" << "";
        QTest::newRow("simulation 2") << true << QByteArray("2 3\nx\n") << "100" << compil + "x" << "Debut";
        QTest::newRow("simulation 7") << true << QByteArray("7 2\nboum\n") << "111" << simX + "boum" << "x : entier";
        QTest::newRow("simulation 0") << true << QByteArray("0 1\nzero\n") << "111" << simX + "zero" << "Soit";
        QTest::newRow("simulation -1") << true << QByteArray("-1 5\nm\n") << "111" << simX + "m" << "Fin";
    }
    void etatDesBoutons()
    {
        QFETCH(bool, simuler);
        QFETCH(QByteArray, issue);
        QFETCH(QString, attendu);
        QFETCH(QString, message);
        QFETCH(QString, choisie);
        // Every button starts in the state opposite to the expected one.
        boutons(attendu[0] == '0', attendu[1] == '0', attendu[2] == '0');
        // Selects "oi" inside "Soit", positions counting from 1; a run without a box must leave it
        // as is.
        Form105->R1->setSelStart(2);
        SETSELLENGTH(Form105->R1, 2);
        prevoir(issue);
        QStringList textes;
        bool visionneurPrevenu = false;
        // Collects each box text and, at the moment the box appears, checks that Form7 has
        // SpeedButton4 on only after a simulation and SpeedButton3 only after an execution.
        boites::installerRepondeur([&](const boites::Demande &d) {
            textes.append(d.texte);
            // The results viewer is told before any message.
            visionneurPrevenu = Form7->SpeedButton4->isEnabled() == simuler
                                && Form7->SpeedButton3->isEnabled() == !simuler;
            return QMessageBox::Ok;
        });
        lancer(simuler);
        boites::installerRepondeur({});
        QCOMPARE(etatBoutons(), attendu);
        // Form7's SpeedButton1 ends enabled only after a simulation, whatever the outcome.
        QCOMPARE(Form7->SpeedButton1->isEnabled(), simuler);
        if (message.isEmpty()) {
            QCOMPARE(textes, QStringList());
            QCOMPARE(Form105->R1->selTexte(), QStringLiteral("oi"));
        } else {
            QCOMPARE(textes, QStringList{message});
            QVERIFY(visionneurPrevenu);
            // With a box, the line named by the outcome's second number is selected and R1 holds
            // the focus.
            QCOMPARE(Form105->R1->selTexte(), choisie);
            QVERIFY(Form105->R1->hasFocus());
        }
        QCOMPARE(Form105->R1->lignes(), texte);
    }

    void lignesDeCommande_data()
    {
        QTest::addColumn<bool>("simuler");
        QTest::addColumn<int>("longBoucle");
        QTest::addColumn<QString>("mots");
        // Each row lists the words after the script path and the exchange file; execution gives "F
        // F 2 -h" even with LONG_BOUCLE at 3, while a simulation passes LONG_BOUCLE as its third
        // word and has V as its second only when LONG_BOUCLE is 0.
        QTest::newRow("execution") << false << 3 << "F F 2 -h";
        QTest::newRow("simulation reelle") << true << 0 << "V V 0 - h";
        QTest::newRow("simulation limite 3") << true << 3 << "V F 3 - h";
        QTest::newRow("simulation limite 5") << true << 5 << "V F 5 - h";
    }
    void lignesDeCommande()
    {
        QFETCH(bool, simuler);
        QFETCH(int, longBoucle);
        QFETCH(QString, mots);
        // LONG_BOUCLE is a global the run reads; it goes back to 0 afterwards for the tests that
        // follow.
        LONG_BOUCLE = longBoucle;
        prevoir("1 0\n");
        QCOMPARE(lancer(simuler), QStringList());
        LONG_BOUCLE = 0;
        // The script prints "$0" first, so the list starts with its own path under CHEMIN, then
        // the exchange file Tmp/F_A_X passed as $1, then the row's words.
        const QStringList attendus = QStringList{CHEMIN + "Executer/Executer", CHEMIN + "Tmp/F_A_X"}
                                     + mots.split(QLatin1Char(' '));
        QCOMPARE(motsRecus(), attendus);
    }

    // The pop-up items' captions and runs are crossed.
    void menuContextuel_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("troisiemeMot");
        QTest::newRow("Executer2 simule") << "Executer2" << "E&xécuter" << "V";
        QTest::newRow("Simuler1 execute") << "Simuler1" << "&Simuler" << "F";
    }
    void menuContextuel()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, troisiemeMot);
        // The item is searched in the pop-up menu first, then in the whole window.
        QAction *a = Form105->PopupMenu1->findChild<QAction *>(item);
        if (!a)
            a = Form105->findChild<QAction *>(item);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        prevoir("1 0\n");
        // With mots.txt removed, a run that did not start leaves no words, and value(2) is an
        // empty string rather than a word from an earlier test.
        QFile::remove(m_inst->fichier(QStringLiteral("Tmp/mots.txt")));
        RepondeurBoites r;
        a->trigger();
        QCOMPARE(r.textes(), QStringList());
        // The third word is V for a simulation and F for an execution, as in lignesDeCommande.
        QCOMPARE(motsRecus().value(2), troisiemeMot);
    }

    // F_A_X holds R1's lines each ended by '\n', the last one too, with tabs, quotes, trailing
    // blanks, accents and an empty last line kept as written.
    void fichierDEchange()
    {
        prevoir("1 0\n");
        Form105->R1->setLignes({"a", "b"});
        QCOMPARE(lancer(false), QStringList());
        QCOMPARE(m_inst->lire(QStringLiteral("Tmp/F_A_X")), QByteArray("a\nb\n"));
        Form105->R1->setLignes({"Début", "\tx 'y\" ", ""});
        QCOMPARE(lancer(true), QStringList());
        QCOMPARE(m_inst->lire(QStringLiteral("Tmp/F_A_X")), QByteArray("Début\n\tx 'y\" \n\n"));
    }

    void lireErreur_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("err");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("message");
        // LIRE_ERREUR reads two integers across blanks and line breaks, drops the rest of the
        // second integer's line and takes the next line as the message, leading blanks kept and a
        // trailing CR removed; anything missing reads as 0 or an empty message.
        QTest::newRow("succes") << QByteArray("1 0\n") << 1 << 0 << "";
        QTest::newRow("mot de trop, blancs en tete")
            << QByteArray("2 7 encore\n  deux blancs\nsuite\n") << 2 << 7 << "  deux blancs";
        QTest::newRow("vide") << QByteArray() << 0 << 0 << "";
        QTest::newRow("un seul entier") << QByteArray("1") << 1 << 0 << "";
        // Worked case: 3 comes from the second line, the empty line is skipped, 4 comes from the
        // fourth, " x" is dropped and "msg" is taken though it has no final line break.
        QTest::newRow("entiers sur deux lignes") << QByteArray(" \t\n 3\n\n 4 x\nmsg") << 3 << 4 << "msg";
        QTest::newRow("crlf") << QByteArray("2 3\r\nmsg\r\nz") << 2 << 3 << "msg";
        QTest::newRow("negatif") << QByteArray("-1 -2\nm\n") << -1 << -2 << "m";
        QTest::newRow("accents") << QByteArray("7 1\nDivision par zéro\n") << 7 << 1 << "Division par zéro";
    }
    void lireErreur()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, err);
        QFETCH(int, ligne);
        QFETCH(QString, message);
        m_inst->ecrire(QStringLiteral("Tmp/F_erreur.txt"), contenu);
        // Starting values differ from every expected one, so each comparison shows the value was
        // written, zeros and empty messages included.
        std::int32_t e = 99, l = 99;
        QString s = QStringLiteral("?");
        LIRE_ERREUR(e, l, s);
        QCOMPARE(e, err);
        QCOMPARE(l, ligne);
        QCOMPARE(s, message);
    }

    // Expects LIRE_ERREUR to read the outcome from the file name cut to its first 255 characters
    // when the full name is longer.
    void lireErreurCheminCoupe()
    {
        QTemporaryDir base;
        // An installation folder of 245 characters: the outcome file's name
        // is cut inside "Tmp/F_erreur.txt".
        QString chemin = base.path() + QLatin1Char('/');
        // Two characters are kept for the two slashes added below; e.g. a base of 20 characters
        // with its slash leaves 223, split into 111 'd' and 112 'e', for 20 + 111 + 1 + 112 + 1 =
        // 245.
        const int reste = 245 - int(chemin.size()) - 2;
        chemin += QString(reste / 2, QLatin1Char('d')) + QLatin1Char('/')
                  + QString(reste - reste / 2, QLatin1Char('e')) + QLatin1Char('/');
        QCOMPARE(chemin.size(), 245);
        QDir().mkpath(chemin + QStringLiteral("Tmp"));
        // "Tmp/F_erreur.txt" adds 16 characters, giving 261, so the name cut at 255 keeps only
        // "Tmp/F_erre" of it.
        const QString complet = chemin + QStringLiteral("Tmp/F_erreur.txt");
        QVERIFY(complet.size() > 255);
        QFile coupe(complet.left(255));
        QVERIFY(coupe.open(QIODevice::WriteOnly));
        coupe.write("2 9\ncoupe\n");
        coupe.close();
        // CHEMIN is the global installation folder the reader builds its path from; it is swapped
        // only around the call and put back before any check can end the test.
        const QString ancien = CHEMIN;
        CHEMIN = chemin;
        std::int32_t e = 0, l = 0;
        QString s;
        RepondeurBoites r;
        // The read runs through rapport::executer like a run, with a responder so a box cannot
        // block; its result must be true.
        const bool lu = rapport::executer([&] { LIRE_ERREUR(e, l, s); });
        CHEMIN = ancien;
        QVERIFY(lu);
        QCOMPARE(e, 2);
        QCOMPARE(l, 9);
        QCOMPARE(s, QStringLiteral("coupe"));
    }

    void ligneN_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("choisie");
        QTest::addColumn<int>("debut");
        QTest::newRow("une seule ligne") << QStringList{"abc"} << 1 << "abc" << 1;
        QTest::newRow("derniere") << QStringList{"a", "bc", "def"} << 3 << "def" << 6;
        QTest::newRow("milieu") << QStringList{"a", "bc", "def"} << 2 << "bc" << 3;
        QTest::newRow("ligne vide") << QStringList{"a", "", "b"} << 2 << "" << 3;
        // The expected start 4 counts "é" as two positions.
        QTest::newRow("accent") << QStringList{"é", "xy"} << 2 << "xy" << 4;
        QTest::newRow("zero") << QStringList{"a", "b"} << 0 << "" << 1;
        QTest::newRow("negatif") << QStringList{"a", "b"} << -4 << "" << 1;
        QTest::newRow("au dela") << QStringList{"a", "b"} << 5 << "" << 4;
        QTest::newRow("tres loin") << QStringList{"a", "b"} << 2147483647 << "" << 4;
        QTest::newRow("le plus petit entier") << QStringList{"a", "b"} << int(INT32_MIN) << "" << 1;
    }
    void ligneN()
    {
        QFETCH(QStringList, lignes);
        QFETCH(int, n);
        QFETCH(QString, choisie);
        QFETCH(int, debut);
        Form105->R1->setLignes(lignes);
        Form105->R1->setSelStart(2);
        LIGNE_N(n);
        QCOMPARE(Form105->R1->selTexte(), choisie);
        QCOMPARE(Form105->R1->selStart(), debut);
        QVERIFY(Form105->R1->hasFocus());
    }

    void issueVideOuMalFormee_data()
    {
        QTest::addColumn<QByteArray>("issue");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QString>("boutonsApres");
        QTest::addColumn<int>("debut");
        // Empty: a run-time error on line 0, which selects nothing.
        QTest::newRow("vide") << QByteArray("") << QStringList{"Erreur à l' execution : "} << "010" << 1;
        QTest::newRow("pas un entier") << QByteArray("x 1\nm\n") << QStringList{"Invalid numeric format"} << "011"
                                       << 2;
        QTest::newRow("ligne pas un entier") << QByteArray("2 3a\nm\n") << QStringList{"Invalid numeric format"}
                                             << "011" << 2;
    }
    void issueVideOuMalFormee()
    {
        QFETCH(QByteArray, issue);
        QFETCH(QStringList, textes);
        QFETCH(QString, boutonsApres);
        QFETCH(int, debut);
        // All three on, so the expected strings show which buttons the run turned off.
        boutons(true, true, true);
        Form105->R1->setSelStart(2);
        prevoir(issue);
        RepondeurBoites r;
        lancer(false);
        QCOMPARE(r.demandes.size(), 1);
        // Only the start is compared, as the box may carry more text after it.
        QVERIFY2(r.demandes[0].texte.startsWith(textes[0]), qPrintable(r.demandes[0].texte));
        QCOMPARE(etatBoutons(), boutonsApres);
        QCOMPARE(Form105->R1->selStart(), debut);
        QCOMPARE(Form105->R1->selTexte(), QString());
        QCOMPARE(Form105->R1->lignes(), texte);
    }

    void issueAbsente()
    {
        // No prepared outcome and no outcome file, so each run raises one "File not found" box.
        prevoir(QByteArray());
        QFile::remove(m_inst->fichier(QStringLiteral("Tmp/F_erreur.txt")));
        boutons(true, true, true);
        {
            // Each block has its own responder, destroyed at its end, so each count covers one
            // run.
            RepondeurBoites r;
            lancer(false);
            QCOMPARE(r.demandes.size(), 1);
            QVERIFY(r.demandes[0].texte.startsWith(QStringLiteral("File not found")));
        }
        // From "111" an execution without outcome leaves "011"; from "010" a simulation leaves
        // "010".
        QCOMPARE(etatBoutons(), QStringLiteral("011"));
        boutons(false, true, false);
        {
            RepondeurBoites r;
            lancer(true);
            QCOMPARE(r.demandes.size(), 1);
        }
        QCOMPARE(etatBoutons(), QStringLiteral("010"));
        QCOMPARE(Form105->R1->lignes(), texte);
    }

    void ancienneIssueRelue()
    {
        // The first run leaves F_erreur.txt with this outcome; the second run's script copies
        // nothing, so the same file is read again and the same message shows twice.
        prevoir("2 1\nancien\n");
        RepondeurBoites r;
        lancer(false);
        prevoir(QByteArray());
        lancer(true);
        QCOMPARE(r.textes(), QStringList({"Erreur à la compilation : ancien", "Erreur à la compilation : ancien"}));
    }

    void dossierTmpAbsent()
    {
        prevoir("1 0\n");
        // The script touches Executer.lance when it starts, so its absence at the end shows
        // neither run started.
        QFile::remove(m_inst->fichier(QStringLiteral("Executer/Executer.lance")));
        // Without Tmp the exchange file cannot be written, and each run raises one "Unable to
        // create file" box.
        QVERIFY(QDir().rename(m_inst->fichier(QStringLiteral("Tmp")), m_inst->fichier(QStringLiteral("Tmp_cache"))));
        boutons(true, false, true);
        RepondeurBoites r;
        lancer(false);
        lancer(true);
        // Tmp goes back before the checks, so a failing check does not leave later tests without
        // it.
        QDir().rename(m_inst->fichier(QStringLiteral("Tmp_cache")), m_inst->fichier(QStringLiteral("Tmp")));
        QCOMPARE(r.demandes.size(), 2);
        QVERIFY2(r.demandes[0].texte.startsWith(QStringLiteral("Unable to create file")),
                 qPrintable(r.demandes[0].texte));
        QVERIFY(!QFile::exists(m_inst->fichier(QStringLiteral("Executer/Executer.lance"))));
        // "101" was set before the runs, and both failures leave it unchanged.
        QCOMPARE(etatBoutons(), QStringLiteral("101"));
        QCOMPARE(Form105->R1->lignes(), texte);
    }

    // While the run waits for its program, what the user gives the windows
    // is dropped: a click on X does not start a second run afterwards, keys
    // do not land in the text.
    void entreesPendantLAttente_data()
    {
        QTest::addColumn<bool>("simuler");
        QTest::newRow("execution") << false;
        QTest::newRow("simulation") << true;
    }
    void entreesPendantLAttente()
    {
        QFETCH(bool, simuler);
        // This script notes each start in lancements.txt and waits one second, so the inputs below
        // arrive while the run waits; then it writes a success outcome.
        m_inst->ecrireScript(QStringLiteral("Executer/Executer"),
                             "echo lance >> \"$(dirname \"$1\")/lancements.txt\"\n"
                             "sleep 1\n"
                             "printf '1 0\\n' > \"$(dirname \"$1\")/F_erreur.txt\"\n");
        QFile::remove(m_inst->fichier(QStringLiteral("Tmp/lancements.txt")));
        Form105->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form105));
        Form105->R1->setFocus();
        Form105->R1->setSelStart(1);

        // Given once the program runs, as the user would give them.
        lanceur::siLance([] {
            // The events are posted, not sent: they wait in the queue until the event loop turns
            // during the run.
            QWidget *cible = Form105->R1;
            for (const char c : {'z', 'q'}) {
                // Qt's letter key codes follow ASCII order, so Key_Z + ('q' - 'z') is Key_Q.
                QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z + (c - 'z'),
                                                                 Qt::NoModifier, QString(QLatin1Char(c))));
                QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Z + (c - 'z'),
                                                                 Qt::NoModifier, QString(QLatin1Char(c))));
            }
            QPushButton *x = Form105->b4;
            // The press and release land in the middle of b4, the execute button, given in its own
            // and in screen coordinates.
            const QPointF milieu = QRectF(x->rect()).center();
            const QPointF global = x->mapToGlobal(milieu);
            QCoreApplication::postEvent(x, new QMouseEvent(QEvent::MouseButtonPress, milieu, global, Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(x, new QMouseEvent(QEvent::MouseButtonRelease, milieu, global,
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        });
        QStringList textes = lancer(simuler);
        // Clears the hook so later runs post nothing.
        lanceur::siLance({});
        // Whatever was kept for later would act now.
        QTest::qWait(200);
        // Puts the usual script back for the tests that follow.
        m_inst->ecrireScript(QStringLiteral("Executer/Executer"), executeur);

        // No box, since the outcome is success.
        QCOMPARE(textes, QStringList());
        // One line only: the posted click on b4 started no second run.
        QCOMPARE(m_inst->lire(QStringLiteral("Tmp/lancements.txt")), QByteArray("lance\n"));
        QCOMPARE(Form105->R1->lignes(), texte);
        QVERIFY(!Form105->R1->modifie());
    }

    void dossierAvecUnBlanc()
    {
        // A folder whose name holds a blank, inside the temporary root, with its own Tmp and
        // Executer and a copy of the script.
        const QString chemin = m_inst->racine() + QStringLiteral("/mes outils/");
        QDir().mkpath(chemin + QStringLiteral("Tmp"));
        QDir().mkpath(chemin + QStringLiteral("Executer"));
        QFile::copy(m_inst->fichier(QStringLiteral("Executer/Executer")), chemin + QStringLiteral("Executer/Executer"));
        const QString ancien = CHEMIN;
        CHEMIN = chemin;
        boutons(false, true, false);
        RepondeurBoites r;
        lancer(true);
        CHEMIN = ancien;
        QCOMPARE(r.demandes.size(), 1);
        // The box names a program cut at the blank, the root followed by "/mes", while the
        // exchange file was still written in the new folder.
        QVERIFY(r.demandes[0].texte.startsWith("Executable not found: \"" + m_inst->racine() + "/mes\"\n"));
        // The simulation's failure leaves the buttons as set, "010".
        QCOMPARE(etatBoutons(), QStringLiteral("010"));
        QVERIFY(QFile::exists(chemin + QStringLiteral("Tmp/F_A_X")));
    }
};

TALVENOR_TEST_MAIN(TestExecutions)
#include "tst_executions.moc"
