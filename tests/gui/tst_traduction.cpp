// The translation window: its launchers and target, Save in both branches,
// the close steps, Copy and the buttons, the status bar, help and print.
#include "Unitpascal.h"
#include "barre_etat.h"
#include "dialogues_fichier.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "panneau.h"
#include "test_main.h"
#include "aide.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The exact wording of the print confirmation, including its CR LF breaks. raccourcisDesMenus and
// impression compare the recorded message box text against it, so any change to the window's
// question must be copied here.
const QString questionImpression =
    QStringLiteral("le texte est d'abord chargé dans un navigateur \r\noù il peut être imprimé \r\n  Continuer ?");

// Reads a whole file as raw bytes. A file that cannot be opened yields the marker "<absent>", so
// fermeture can expect "nothing was written" in the same column as real contents, and an empty
// result proves the file exists but is empty.
QByteArray contenu(const QString &nom)
{
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<absent>");
    return f.readAll();
}

// Answers the save dialogs from a queue of names (nothing: Cancel) and
// counts the dialogs shown.
struct RepondeurDialogue {
    QList<std::optional<QString>> noms;
    int appels = 0;
    // Overwritten by each dialog, so after several dialogs it holds the filter of the last one.
    QString filtre;
    // The responder captures this, so the object must outlive every dialog shown while it is
    // installed. The destructor uninstalls it by installing an empty function, which keeps a later
    // test from reaching a destroyed queue.
    RepondeurDialogue()
    {
        DialogueFichier::installerRepondeur([this](const DialogueFichier &d) -> std::optional<QString> {
            ++appels;
            filtre = d.Filter;
            return noms.isEmpty() ? std::nullopt : noms.takeFirst();
        });
    }
    ~RepondeurDialogue() { DialogueFichier::installerRepondeur({}); }
};

} // namespace

// Drives Form4 through its slots and through simulated keys and mouse events. cleanup runs after
// every test and leaves the window closed and unmodified. Each test therefore opens it again,
// through ouvrir or a launcher.
class TestTraduction : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

    // Status bar panel i. The tests read panel 0 as "line : column", panel 1 as the modified flag
    // ("Modifié" or empty) and panel 2 as the typing mode.
    QString panneau(int i) const { return Form4->StatusBar1->panneau(i)->text(); }
    // Installation root with a trailing slash. Relative names answered to the dialog resolve here,
    // so expected full paths are built from it.
    QString dossier() const { return m_inst->racine() + QLatin1Char('/'); }

    // Opens the window, not modally, with the texts a launcher gives it.
    void ouvrir(bool pascal)
    {
        // The same word ends the window title, and the title is what decides the target (see
        // cibleLueDansLeTitre).
        const QString langage = pascal ? QStringLiteral("PASCAL") : QStringLiteral("C");
        Form4->setWindowTitle(QStringLiteral("Traduction assistée vers ") + langage);
        Form4->Panel1->setCaption(QStringLiteral("Environnement de traduction  Orvo  --->  ") + langage);
        Form4->Panel2->setCaption(pascal ? QStringLiteral("Sanstitre.PAS") : QStringLiteral("Sanstitre.C"));
        // Relative names answered to the dialog land in the test's folder.
        Form4->SaveDialog1->InitialDir.clear();
        // Clearing the file name as well means each test's first save starts with no name left
        // over from an earlier test.
        Form4->SaveDialog1->FileName.clear();
        Form4->show();
        // A failing QVERIFY here returns only from ouvrir, not from the calling test, which goes
        // on to its own checks.
        QVERIFY(QTest::qWaitForWindowActive(Form4));
    }
    // Focusing first sends the keys through the pane's normal key handling, so the modified and
    // position panels update as they would for a user.
    void taper(const QString &texte)
    {
        Form4->Richedit2->setFocus();
        QTest::keyClicks(Form4->Richedit2, texte);
    }
    // Positions are 1-based (1 is before the first character). The lone Shift release triggers the
    // position refresh done on key release without changing the text.
    void placer(int position)
    {
        Form4->Richedit2->setSelStart(position);
        QTest::keyRelease(Form4->Richedit2, Qt::Key_Shift);
    }
    // The five buttons a mouse press in the algorithm pane disables. The tests only check each
    // one's enabled state, so the order does not matter.
    QList<QToolButton *> boutonsTraduction() const
    {
        return {Form4->SpeedButton3, Form4->SpeedButton5, Form4->SpeedButton1, Form4->SpeedButton2,
                Form4->SpeedButton6};
    }
    // One URL per line as appended by the fake xdg-open. SkipEmptyParts keeps the trailing newline
    // from adding an empty entry.
    QStringList pagesOuvertes() const
    {
        return QString::fromUtf8(m_inst->lire(QStringLiteral("navigateur.txt"))).split(QLatin1Char('\n'),
                                                                                       Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        // One fake installation shared by all tests. The two index.htm pages exist so help
        // requests point at real files.
        m_inst = new InstallationTemporaire;
        m_inst->ecrire(QStringLiteral("Expose/Impl_pascal/index.htm"), "<html></html>\n");
        m_inst->ecrire(QStringLiteral("Expose/Impl_c/index.htm"), "<html></html>\n");
        // The only browser on the PATH records the pages it is asked to show.
        m_inst->ecrireScript(QStringLiteral("navigateur/xdg-open"),
                             "echo \"$1\" >> '" + m_inst->fichier(QStringLiteral("navigateur.txt")).toUtf8()
                                 + "'\n");
        // PATH is replaced, not extended, so the recording script is the only xdg-open that can be
        // found.
        qputenv("PATH", m_inst->fichier(QStringLiteral("navigateur")).toUtf8());
        // The windows are created once, against the installation's path, which the help base URL
        // checked in lanceurs is built from.
        creerFenetres(m_inst->chemin());
    }
    void cleanupTestCase() { delete m_inst; }
    void cleanup()
    {
        // Not modified: the close steps ask nothing.
        Form4->Richedit2->setModifie(false);
        // Because the modified flag was just cleared, closing asks no question and opens no dialog
        // that would block the next test.
        Form4->close();
        // Resets these lines to the five-line default, so a test that sets none starts from the
        // same algorithm.
        Form105->R1->setLignes({"Soit", "", "Debut", "", "Fin"});
    }

    void etatApresCreation()
    {
        QCOMPARE(panneau(0), QStringLiteral("1 : 1"));
        QCOMPARE(panneau(1), QString());
        QCOMPARE(panneau(2), QStringLiteral("Insertion"));
        QVERIFY(!Form4->Richedit2->modifie());
        QCOMPARE(Form4->Richedit2->text(), QString());
        // enregistrerNomSansPoint relies on this extension naming no real extension.
        QCOMPARE(Form4->SaveDialog1->DefaultExt, QStringLiteral(". "));
        // The translation pane is configured as the editor's R1.
        QCOMPARE(Form4->Richedit2->metaObject(), Form105->R1->metaObject());
        QCOMPARE(Form4->Richedit2->marginWidth(0), Form105->R1->marginWidth(0));
        QCOMPARE(Form4->Richedit2->edgeColumn(), Form105->R1->edgeColumn());
        QCOMPARE(Form4->Richedit2->hauteurPolice(), 9);
    }

    // The launchers: each opening shows the target's texts, an empty untitled
    // translation and the editor's current algorithm, unsaved or not.
    void lanceurs_data()
    {
        QTest::addColumn<bool>("pascal");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("bandeau");
        QTest::addColumn<QString>("sansTitre");
        QTest::addColumn<QString>("filtre");
        QTest::newRow("PASCAL") << true << "Traduction assistée vers PASCAL"
                                << "Environnement de traduction  Orvo  --->  PASCAL" << "Sanstitre.PAS" << "*.PAS";
        // The C row runs after the PASCAL row in the same window, so it checks that title, caption
        // and filter do not keep PASCAL values.
        QTest::newRow("C apres PASCAL") << false << "Traduction assistée vers C"
                                        << "Environnement de traduction  Orvo  --->  C" << "Sanstitre.C" << "*.C";
    }
    void lanceurs()
    {
        QFETCH(bool, pascal);
        QFETCH(QString, titre);
        QFETCH(QString, bandeau);
        QFETCH(QString, sansTitre);
        QFETCH(QString, filtre);
        // setSelStart(5) puts the caret after the four letters of "Soit" (1-based), so the typed x
        // gives "Soitx".
        Form105->R1->setLignes({"Soit", "Debut", "  ECRIRE('é')", "Fin"});
        Form105->R1->setSelStart(5);
        QTest::keyClicks(Form105->R1, "x"); // unsaved change of the algorithm
        Form4->RichEdit1MouseDown(nullptr);  // buttons left disabled by the last session
        // Installed before the launcher so the Save pressed inside the modal session is answered.
        // With an empty queue, that answer is Cancel.
        RepondeurDialogue dialogue;
        bool vu = false;
        dansFenetreModale(
            Form4, [pascal] { pascal ? Form105->BitBtn1Click() : Form105->BitBtn2Click(); },
            [&] {
                vu = true;
                QCOMPARE(Form4->windowTitle(), titre);
                QCOMPARE(Form4->Panel1->caption(), bandeau);
                QCOMPARE(Form4->Panel2->caption(), sansTitre);
                // The translation's current file name starts as the untitled caption.
                QCOMPARE(FFILENAME2, sansTitre);
                // The read-only copy shows the unsaved "x", so the launcher passes the editor's
                // current text rather than a saved file.
                QCOMPARE(Form4->RichEdit1->toPlainText(), QStringLiteral("Soitx\nDebut\n  ECRIRE('é')\nFin"));
                QVERIFY(Form4->RichEdit1->isReadOnly());
                QCOMPARE(Form4->Richedit2->text(), QString());
                QVERIFY(!Form4->Richedit2->modifie());
                QVERIFY(!Form4->Richedit2->isUndoAvailable());
                QCOMPARE(panneau(0), QStringLiteral("1 : 1"));
                QCOMPARE(panneau(1), QString());
                QCOMPARE(panneau(2), QStringLiteral("Insertion"));
                QVERIFY(Form4->Richedit2->modeInsertion());
                // Opening counts as entering the translation pane (2). The algorithm pane is 1, as
                // copieEtBoutons shows.
                QCOMPARE(FENETRE_ACTIVE, 2);
                for (QToolButton *b : boutonsTraduction())
                    QVERIFY(b->isEnabled());
                QCOMPARE(Form105->HTMLHelpDatabase1->baseURL(),
                         QStringLiteral("file://") + m_inst->chemin() + QStringLiteral("Expose/"));
                // Leave something behind for the next opening to empty.
                taper(QStringLiteral("reste"));
                // Switching to replace mode here lets the next row check that an opening restores
                // insert mode.
                QTest::keyClick(Form4->Richedit2, Qt::Key_Insert);
                // Clearing the flag lets the window close without a question at the end of the
                // modal session.
                Form4->Richedit2->setModifie(false);
                Form4->SpeedButton3Click(); // the dialog is cancelled
                // "*.PAS" in the first row, "*.C" in the second: the filter follows the target.
                QCOMPARE(dialogue.filtre, filtre);
            });
        QVERIFY(vu);
        QVERIFY(!Form4->isVisible());
        // The typing into the algorithm pane's copy changes nothing.
        QCOMPARE(Form105->R1->lignes(), QStringList({"Soitx", "Debut", "  ECRIRE('é')", "Fin"}));
    }

    void algorithmeEnLectureSeule()
    {
        Form105->R1->setLignes({"Soit", "Fin"});
        ouvrir(true);
        Form4->RichEdit1->setFocus();
        // Typing into the read-only pane changes neither its text nor panel 1, which tracks only
        // the translation pane.
        QTest::keyClicks(Form4->RichEdit1, "zz");
        QCOMPARE(Form4->RichEdit1->toPlainText(), QStringLiteral("Soit\nFin"));
        QCOMPARE(panneau(1), QString());
    }

    // The target is PASCAL only when the caption holds "PASCAL" exactly.
    void cibleLueDansLeTitre_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("mot");
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QString>("page");
        QTest::newRow("PASCAL") << "Traduction assistée vers PASCAL" << "PAS" << "*.PAS" << "Impl_pascal";
        QTest::newRow("C") << "Traduction assistée vers C" << "C" << "*.C" << "Impl_c";
        QTest::newRow("Pascal") << "Traduction assistée vers Pascal" << "C" << "*.C" << "Impl_c";
        // A substring match: "xPASCALx" selects PASCAL, while mixed-case "Pascal" falls back to C.
        QTest::newRow("au milieu") << "xPASCALx" << "PAS" << "*.PAS" << "Impl_pascal";
    }
    void cibleLueDansLeTitre()
    {
        QFETCH(QString, titre);
        QFETCH(QString, mot);
        QFETCH(QString, filtre);
        QFETCH(QString, page);
        ouvrir(true);
        // Set after opening, so only the title decides the target, not ouvrir's argument.
        Form4->setWindowTitle(titre);
        RepondeurDialogue dialogue;
        // The answer ends with a dot, so appending the word directly gives "cible.PAS" or
        // "cible.C".
        dialogue.noms = {QStringLiteral("cible.")};
        Form4->SpeedButton3Click();
        QCOMPARE(dialogue.filtre, filtre);
        QCOMPARE(FFILENAME2, dossier() + QStringLiteral("cible.") + mot);

        // Removing the log means only this help request is recorded.
        QFile::remove(m_inst->fichier(QStringLiteral("navigateur.txt")));
        Form4->SpeedButton7Click();
        // QTRY because the browser script runs as a separate process and writes its log
        // asynchronously.
        QTRY_COMPARE(pagesOuvertes(), QStringList(QStringLiteral("file://") + m_inst->chemin()
                                                  + QStringLiteral("Expose/") + page + QStringLiteral("/index.htm")));
    }

    // Save of an untitled translation: the word goes straight after the name
    // the dialog returns; later saves ask nothing.
    void enregistrerSansTitre_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("fichier");
        QTest::newRow("nom finissant par un point") << "tri." << "tri.PAS";
        // The word is appended, not substituted: "tri.p" becomes "tri.pPAS", with no dot added and
        // no extension replaced.
        QTest::newRow("nom avec extension") << "tri.p" << "tri.pPAS";
        QTest::newRow("nom accentue") << "trié.v1" << "trié.v1PAS";
    }
    void enregistrerSansTitre()
    {
        QFETCH(QString, reponse);
        QFETCH(QString, fichier);
        ouvrir(true);
        taper(QStringLiteral("program t;"));
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        RepondeurDialogue dialogue;
        dialogue.noms = {reponse};
        Form4->SpeedButton3Click();
        const QString nom = dossier() + fichier;
        QCOMPARE(FFILENAME2, nom);
        // The dialog's FileName keeps the answer as a full path without the word.
        QCOMPARE(Form4->SaveDialog1->FileName + QStringLiteral("PAS"), nom);
        QCOMPARE(Form4->Panel2->caption(), nom);
        // Each saved line ends with a newline, including the last.
        QCOMPARE(contenu(nom), QByteArray("program t;\n"));
        QVERIFY(!Form4->Richedit2->modifie());
        QCOMPARE(panneau(1), QString());

        taper(QStringLiteral(" begin"));
        // The menu Save on a named translation writes directly, so the dialog count stays at 1.
        Form4->Enregistrer1->trigger();
        QCOMPARE(dialogue.appels, 1);
        QCOMPARE(contenu(nom), QByteArray("program t; begin\n"));
        QCOMPARE(panneau(1), QString());
        QFile::remove(nom);
    }

    // A name without a dot: the dialog's extension ". " names none, so the
    // word goes straight after the name's last character.
    void enregistrerNomSansPoint()
    {
        ouvrir(false);
        taper(QStringLiteral("int x;"));
        RepondeurDialogue dialogue;
        dialogue.noms = {QStringLiteral("essai")};
        Form4->SpeedButton3Click();
        // "essai" plus "C" gives "essaiC".
        QCOMPARE(FFILENAME2, Form4->SaveDialog1->FileName + QStringLiteral("C"));
        QCOMPARE(FFILENAME2, dossier() + QStringLiteral("essaiC"));
        QCOMPARE(contenu(FFILENAME2), QByteArray("int x;\n"));
        QFile::remove(FFILENAME2);
    }

    // The blanks that leaving the caret's line would trim are not saved.
    void enregistrerSansBlancsFinaux()
    {
        ouvrir(false);
        taper(QStringLiteral("int x;  "));
        RepondeurDialogue dialogue;
        dialogue.noms = {QStringLiteral("blancs")};
        Form4->SpeedButton3Click();
        // The two typed trailing spaces are absent from the file.
        QCOMPARE(contenu(FFILENAME2), QByteArray("int x;\n"));
        QFile::remove(FFILENAME2);
    }

    void enregistrerVide()
    {
        ouvrir(true);
        RepondeurDialogue dialogue;
        dialogue.noms = {QStringLiteral("vide.")};
        Form4->SpeedButton3Click();
        // An empty translation writes an empty file, not a lone newline. Since contenu would
        // return "<absent>", this also proves the file was created.
        QCOMPARE(contenu(dossier() + QStringLiteral("vide.PAS")), QByteArray());
    }

    void enregistrementAnnule()
    {
        ouvrir(true);
        taper(QStringLiteral("x"));
        RepondeurDialogue dialogue;
        // The empty queue makes the dialog answer Cancel, which leaves name, caption, modified
        // flag and disk untouched.
        Form4->SpeedButton3Click();
        QCOMPARE(dialogue.appels, 1);
        QCOMPARE(FFILENAME2, QStringLiteral("Sanstitre.PAS"));
        QCOMPARE(Form4->Panel2->caption(), QStringLiteral("Sanstitre.PAS"));
        QVERIFY(Form4->Richedit2->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QVERIFY(!QFile::exists(dossier() + QStringLiteral("Sanstitre.PAS")));
    }

    // A failed write in the dialog branch: the new name is kept, the rest is
    // as before, and the next Save writes there without the dialog.
    void enregistrementEchoue()
    {
        ouvrir(true);
        taper(QStringLiteral("x"));
        RepondeurDialogue dialogue;
        // An absolute name inside a folder that does not exist, so the write fails.
        dialogue.noms = {dossier() + QStringLiteral("absent/t.")};
        // The failure escapes SpeedButton3Click as an exception.
        QVERIFY_THROWS_EXCEPTION(std::exception, Form4->SpeedButton3Click());
        // The name is already replaced when the write fails, while the caption still shows the old
        // one.
        QCOMPARE(FFILENAME2, dossier() + QStringLiteral("absent/t.PAS"));
        QCOMPARE(Form4->Panel2->caption(), QStringLiteral("Sanstitre.PAS"));
        QVERIFY(Form4->Richedit2->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QVERIFY(QDir().mkpath(dossier() + QStringLiteral("absent")));
        // Once the folder exists, this Save reuses the kept name without a dialog, so the count
        // stays at 1.
        Form4->SpeedButton3Click();
        QCOMPARE(dialogue.appels, 1);
        QCOMPARE(contenu(FFILENAME2), QByteArray("x\n"));
        QVERIFY(!Form4->Richedit2->modifie());
    }

    // The close steps, in each of their answers; the window closes in every
    // case.
    void fermeture_data()
    {
        QTest::addColumn<bool>("nomme");
        QTest::addColumn<bool>("modifie");
        QTest::addColumn<int>("reponse");       // to the question
        QTest::addColumn<QString>("nomDialogue"); // empty: Cancel
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("dialogues");
        QTest::addColumn<QByteArray>("ecrit");
        // Unmodified: no question and no dialog, and the file keeps what the earlier save wrote.
        QTest::newRow("non modifie") << true << false << int(QMessageBox::Yes) << "" << 0 << 0 << QByteArray("avant\n");
        QTest::newRow("nomme, Oui") << true << true << int(QMessageBox::Yes) << "" << 1 << 0
                                    << QByteArray("avant apres\n");
        QTest::newRow("nomme, Non") << true << true << int(QMessageBox::No) << "" << 1 << 0 << QByteArray("avant\n");
        // An untitled, modified translation opens the dialog without a question. Cancelling it
        // writes nothing, yet the window still closes.
        QTest::newRow("sans titre, annule") << false << true << int(QMessageBox::Yes) << "" << 0 << 1
                                            << QByteArray("<absent>");
        QTest::newRow("sans titre, nom") << false << true << int(QMessageBox::Yes) << "ferme." << 0 << 1
                                         << QByteArray("avant apres\n");
    }
    void fermeture()
    {
        QFETCH(bool, nomme);
        QFETCH(bool, modifie);
        QFETCH(int, reponse);
        QFETCH(QString, nomDialogue);
        QFETCH(int, questions);
        QFETCH(int, dialogues);
        QFETCH(QByteArray, ecrit);
        // The only file any row can write. It is removed first so that "<absent>" proves the
        // cancelled row wrote nothing.
        const QString nom = dossier() + QStringLiteral("ferme.PAS");
        QFile::remove(nom);
        // Written here and checked at the end, so closing must never touch the algorithm's file.
        m_inst->ecrire(QStringLiteral("algo.Alg"), "Soit\n");
        ouvrir(true);
        RepondeurDialogue dialogue;
        if (nomme) {
            taper(QStringLiteral("avant"));
            dialogue.noms = {QStringLiteral("ferme.")};
            Form4->SpeedButton3Click();
            // Reset so only dialogs opened by the close steps are counted.
            dialogue.appels = 0;
        }
        if (modifie)
            taper(nomme ? QStringLiteral(" apres") : QStringLiteral("avant apres"));
        if (!nomDialogue.isEmpty())
            dialogue.noms = {nomDialogue};
        RepondeurBoites boites;
        // Answers the question, when one is asked, with this row's button.
        boites.repondre(QMessageBox::StandardButton(reponse));
        // The close button. Every row expects the window hidden afterwards.
        Form4->SpeedButton11Click();
        QVERIFY(!Form4->isVisible());
        QCOMPARE(boites.demandes.size(), questions);
        if (questions)
            QCOMPARE(boites.demandes[0].texte, QStringLiteral("Enregistrer le fichier en cours :") + nom
                                                   + QStringLiteral(" ?"));
        QCOMPARE(dialogue.appels, dialogues);
        QCOMPARE(contenu(nom), ecrit);
        QCOMPARE(m_inst->lire(QStringLiteral("algo.Alg")), QByteArray("Soit\n"));
    }

    // A write that fails while closing keeps the window open with its text.
    void fermetureEchoue()
    {
        ouvrir(true);
        taper(QStringLiteral("garde"));
        RepondeurDialogue dialogue;
        // The dialog answers a path in a folder that does not exist, so the save during close
        // fails.
        dialogue.noms = {dossier() + QStringLiteral("manque/f.")};
        RepondeurBoites boites;
        // The window's own close, not the button. The failed write is reported in a message box,
        // and the window stays open.
        Form4->close();
        QVERIFY(Form4->isVisible());
        QCOMPARE(boites.demandes.size(), 1); // the general error report
        QVERIFY(boites.demandes[0].texte.contains(QStringLiteral("manque/f.PAS")));
        QCOMPARE(Form4->Richedit2->text(), QStringLiteral("garde"));
        QVERIFY(Form4->Richedit2->modifie());
    }

    // Copy follows the pane last entered; a mouse press in the algorithm pane
    // disables the five translation buttons, entering the translation pane
    // enables them again.
    void copieEtBoutons()
    {
        Form105->R1->setLignes({"Soit", "Debut"});
        ouvrir(true);
        taper(QStringLiteral("begin end."));
        Form4->Richedit2->setSelStart(1);
        // From 1-based position 1, five characters: "begin".
        SETSELLENGTH(Form4->Richedit2, 5);

        // A left press inside the algorithm pane's viewport makes it the active pane (1).
        QTest::mouseClick(Form4->RichEdit1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(FENETRE_ACTIVE, 1);
        for (QToolButton *b : boutonsTraduction())
            QVERIFY(!b->isEnabled());
        // Copy, help and close stay usable, since they work on either pane.
        for (QToolButton *b : {Form4->SpeedButton4, Form4->SpeedButton7, Form4->SpeedButton11})
            QVERIFY(b->isEnabled());
        for (QMenu *m : {Form4->PopupMenu1, Form4->PopupMenu2})
            for (QAction *a : m->actions())
                QVERIFY(a->isEnabled());
        // QTextCursor positions are 0-based, so 0 to 4 selects "Soit".
        QTextCursor c = Form4->RichEdit1->textCursor();
        c.setPosition(0);
        c.setPosition(4, QTextCursor::KeepAnchor);
        Form4->RichEdit1->setTextCursor(c);
        // Copy follows the active pane (1), so it takes the algorithm's "Soit".
        Form4->SpeedButton4Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Soit"));
        // Cut acts on the translation pane whichever pane has the focus.
        Form4->SpeedButton1Click();
        QCOMPARE(Form4->Richedit2->text(), QStringLiteral(" end."));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("begin"));

        Form4->Richedit2->setFocus();
        QTRY_COMPARE(FENETRE_ACTIVE, 2);
        for (QToolButton *b : boutonsTraduction())
            QVERIFY(b->isEnabled());
        // After the cut the text is " end.", so position 2 with length 3 selects "end".
        Form4->Richedit2->setSelStart(2);
        SETSELLENGTH(Form4->Richedit2, 3);
        Form4->Copier2->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("end"));

        // Entering the algorithm pane without the mouse leaves the buttons.
        Form4->RichEdit1->setFocus();
        // Focus alone switches the active pane back to 1 without disabling the buttons, since only
        // a mouse press does that.
        QTRY_COMPARE(FENETRE_ACTIVE, 1);
        for (QToolButton *b : boutonsTraduction())
            QVERIFY(b->isEnabled());
        // The algorithm pane's "Soit" selection survived the focus changes.
        Form4->Copier1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Soit"));
        // A press on the pane's scroll bar is a press in the pane.
        Form4->Richedit2->setFocus();
        QTRY_COMPARE(FENETRE_ACTIVE, 2);
        // A right press on the scroll bar also counts, so the button disabling does not depend on
        // the left button.
        QTest::mousePress(Form4->RichEdit1->verticalScrollBar(), Qt::RightButton);
        QCOMPARE(FENETRE_ACTIVE, 1);
        QVERIFY(!Form4->SpeedButton3->isEnabled());
        QTest::mouseRelease(Form4->RichEdit1->verticalScrollBar(), Qt::RightButton);
    }

    void collerEtDefaire()
    {
        ouvrir(false);
        taper(QStringLiteral("ab"));
        QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
        // Paste inserts the clipboard at the caret, after "ab". Undo then removes the whole paste
        // in one step.
        Form4->SpeedButton2Click();
        QCOMPARE(Form4->Richedit2->text(), QStringLiteral("abXY"));
        Form4->SpeedButton6Click();
        QCOMPARE(Form4->Richedit2->text(), QStringLiteral("ab"));
    }

    void position_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("attendu");
        const QStringList texte{"begin", "x", "end"};
        QTest::newRow("debut du texte") << texte << 1 << "1 : 1";
        // Position 6 is after the five letters of "begin", hence column 6.
        QTest::newRow("apres cinq lettres") << texte << 6 << "1 : 6";
        QTest::newRow("debut de ligne 2") << texte << 7 << "2 : 1";
        QTest::newRow("debut de ligne 3") << texte << 9 << "3 : 1";
        QTest::newRow("volet vide") << QStringList{""} << 1 << "1 : 1";
        // The accented letter counts as two positions and two columns, as in its UTF-8 encoding:
        // after "é" the caret is at 3.
        QTest::newRow("apres un accent") << QStringList{"é"} << 3 << "1 : 3";
        QTest::newRow("Début") << QStringList{"Début"} << 7 << "1 : 7";
        QTest::newRow("ligne apres accents") << QStringList{"été", "a"} << 8 << "2 : 2";
    }
    void position()
    {
        QFETCH(QStringList, lignes);
        QFETCH(int, position);
        QFETCH(QString, attendu);
        ouvrir(true);
        Form4->Richedit2->setLignes(lignes);
        placer(position);
        QCOMPARE(panneau(0), attendu);
    }

    // A key press shows the position before the key, its release after it.
    void positionEnTapant()
    {
        ouvrir(true);
        Form4->Richedit2->setFocus();
        QTest::sendKeyEvent(QTest::Click, Form4->Richedit2, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
        QCOMPARE(Form4->Richedit2->text(), QStringLiteral("é"));
        // Column 3 because the é counts twice.
        QCOMPARE(panneau(0), QStringLiteral("1 : 3"));
        QTest::keyPress(Form4->Richedit2, Qt::Key_A);
        // During the press the panel still shows the position before the key.
        QCOMPARE(panneau(0), QStringLiteral("1 : 3"));
        QTest::keyRelease(Form4->Richedit2, Qt::Key_A);
        QCOMPARE(panneau(0), QStringLiteral("1 : 4"));
        // The algorithm pane leaves the status bar alone.
        QTest::mouseClick(Form4->RichEdit1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        // End in the algorithm pane would move its caret, yet panel 0 keeps "1 : 4".
        QTest::keyClick(Form4->RichEdit1, Qt::Key_End);
        QCOMPARE(panneau(0), QStringLiteral("1 : 4"));
    }

    // Insert alone flips the panel and the typing mode together; with a
    // modifier, or in the algorithm pane, neither; each opening starts in
    // insert mode.
    void toucheInsertion()
    {
        ouvrir(true);
        taper(QStringLiteral("abc"));
        // With the caret before "a" in replace mode, the typed X overwrites it, giving "Xbc".
        placer(1);
        QTest::keyClick(Form4->Richedit2, Qt::Key_Insert);
        QCOMPARE(panneau(2), QStringLiteral("Remplacement"));
        QVERIFY(!Form4->Richedit2->modeInsertion());
        QTest::keyClicks(Form4->Richedit2, "X");
        QCOMPARE(Form4->Richedit2->text(), QStringLiteral("Xbc"));
        // Ctrl+Insert is not Insert alone, so the mode stays as it was.
        QTest::keyClick(Form4->Richedit2, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(panneau(2), QStringLiteral("Remplacement"));
        QVERIFY(!Form4->Richedit2->modeInsertion());
        Form4->RichEdit1->setFocus();
        QTest::keyClick(Form4->RichEdit1, Qt::Key_Insert);
        QCOMPARE(panneau(2), QStringLiteral("Remplacement"));
        QVERIFY(!Form4->Richedit2->modeInsertion());

        Form4->Richedit2->setModifie(false);
        // Closing and reopening must bring back insert mode. Here Z is inserted before "ab"
        // instead of replacing a.
        Form4->close();
        ouvrir(true);
        QCOMPARE(panneau(2), QStringLiteral("Insertion"));
        QVERIFY(Form4->Richedit2->modeInsertion());
        taper(QStringLiteral("ab"));
        placer(1);
        QTest::keyClicks(Form4->Richedit2, "Z");
        QCOMPARE(Form4->Richedit2->text(), QStringLiteral("Zab"));
    }

    void modifieApresDefaire()
    {
        ouvrir(true);
        RepondeurDialogue dialogue;
        dialogue.noms = {QStringLiteral("defaire.")};
        taper(QStringLiteral("ab"));
        Form4->SpeedButton3Click();
        QCOMPARE(panneau(1), QString());
        // Backspace removes b. Undo brings back "ab", identical to the saved text, yet the flag is
        // set again: it follows edits, not a comparison with the file.
        QTest::keyClick(Form4->Richedit2, Qt::Key_Backspace);
        Form4->SpeedButton6Click();
        QCOMPARE(Form4->Richedit2->text(), QStringLiteral("ab"));
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
    }

    // The pop-up menus' shortcuts act while their pane has the focus.
    void raccourcisDesMenus()
    {
        ouvrir(true);
        taper(QStringLiteral("x"));
        RepondeurDialogue dialogue;
        // Ctrl+S reaches Save from the translation pane. The dialog is cancelled because the queue
        // is empty.
        QTest::keyClick(Form4->Richedit2, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogue.appels, 1);
        {
            RepondeurBoites boites;
            QTest::keyClick(Form4->Richedit2, Qt::Key_I, Qt::ControlModifier);
            QCOMPARE(boites.textes(), QStringList(questionImpression));
        }
        QFile::remove(m_inst->fichier(QStringLiteral("navigateur.txt")));
        // The click makes the algorithm pane active, so F1 goes through its menu. The help page is
        // still the target's.
        QTest::mouseClick(Form4->RichEdit1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(Form4->RichEdit1, Qt::Key_F1);
        QTRY_COMPARE(pagesOuvertes().size(), 1);
        QVERIFY(pagesOuvertes().constFirst().endsWith(QStringLiteral("Expose/Impl_pascal/index.htm")));
    }

    // Print: the translation's lines, never the algorithm's, after this
    // window's own question; No writes nothing.
    void impression_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QByteArray>("copie");
        QTest::newRow("Oui") << int(QMessageBox::Yes) << QByteArray("begin\n  x := 1\nend.\n");
        QTest::newRow("Non") << int(QMessageBox::No) << QByteArray("ancienne copie\n");
    }
    void impression()
    {
        QFETCH(int, reponse);
        QFETCH(QByteArray, copie);
        // An old copy, so the No row can show that nothing was written.
        m_inst->ecrire(QStringLiteral("Expose/Text.txt"), "ancienne copie\n");
        QFile::remove(m_inst->fichier(QStringLiteral("navigateur.txt")));
        Form105->R1->setLignes({"Soit", "Fin"});
        ouvrir(true);
        Form4->Richedit2->setLignes({"begin", "  x := 1", "end."});
        // The algorithm pane is active when printing, yet the copy holds the translation's lines.
        QTest::mouseClick(Form4->RichEdit1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        RepondeurBoites boites;
        boites.repondre(QMessageBox::StandardButton(reponse));
        Form4->Imprimer1->trigger();
        QCOMPARE(boites.textes(), QStringList(questionImpression));
        // Yes writes each translation line followed by a newline to Expose/Text.txt, then asks the
        // browser to show that file.
        QCOMPARE(m_inst->lire(QStringLiteral("Expose/Text.txt")), copie);
        if (reponse == QMessageBox::Yes)
            QTRY_COMPARE(pagesOuvertes(),
                         QStringList(QStringLiteral("file://") + m_inst->chemin() + QStringLiteral("Expose/Text.txt")));
        else
            QCOMPARE(pagesOuvertes(), QStringList());
    }
};

TALVENOR_TEST_MAIN(TestTraduction)
#include "tst_traduction.moc"
