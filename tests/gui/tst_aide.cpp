// Help pages and printing through the browser: the help request (page file,
// browser search, error boxes), the print copy, the commands that use them,
// and the installation's own pages (every fixed page there, no broken link).
#include "Unit27.h"
#include "aide.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "impression.h"
#include "installation_temporaire.h"
#include "start.h"
#include "test_main.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <cerrno>
#include <sys/wait.h>

namespace {

const QString motCleOrvo = QStringLiteral("HTML/Orvo/index.htm");

// A stand-in browser: records its own name, its number of arguments and its
// first argument, one line a start, then ends.
void ecrireNavigateur(const QString &chemin, const QString &journal)
{
    // mkpath creates missing parent folders, so paths such as "ordre/a/firefox" in
    // ordreDeRecherche can be written straight into new subfolders.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    // If the open fails, QVERIFY records the failure and returns from this helper only; the
    // calling test goes on with no script written.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("#!/bin/sh\nprintf '%s|%s|%s\\n' \"$0\" \"$#\" \"$1\" >> '" + journal.toUtf8() + "'\n");
    f.close();
    // Only the owner bits are set. The execute bit is what lets the search accept the file, and
    // navigateurRetenuPerdu clears it again to make the remembered browser unusable.
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Each recorded start is one element of the returned list, in the order the starts happened.
QStringList lireJournal(const QString &journal)
{
    QFile f(journal);
    // A missing log means no browser has started yet, so it reads as an empty list rather than as
    // an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the last "\n", so three starts give exactly three
    // elements.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits until the stand-in browsers have recorded that many starts.
QStringList attendreJournal(const QString &journal, int nombre)
{
    // Browsers start detached, so their lines arrive after the request returns. qWaitFor processes
    // events and polls for up to 5000 ms. A timeout only warns, because the caller's QCOMPARE on
    // the returned list reports the actual difference.
    if (!QTest::qWaitFor([&] { return lireJournal(journal).size() >= nombre; }, 5000))
        qWarning("the browsers recorded fewer starts than expected");
    // The log is read again and returned whole, so it may hold more than nombre lines; exact
    // comparisons by callers then catch extra starts.
    return lireJournal(journal);
}

// CHEMIN as it was, whatever way the test ends.
struct CheminGarde {
    // The value is copied at construction. The destructor puts it back even when a QCOMPARE
    // returns early from the test function, so later cases see the original folder.
    QString avant = CHEMIN;
    ~CheminGarde() { CHEMIN = avant; }
};

QByteArray lireFichier(const QString &nom)
{
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll();
}

} // namespace

class TestAide : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;
    // This temporary folder holds both the start log and the browsers' folder, and it is removed
    // together with the test object.
    QTemporaryDir m_bin;
    // This is the PATH from before the run, which cleanupTestCase puts back after the cases have
    // changed it.
    QByteArray m_pathAvant;

    QString journal() const { return m_bin.filePath(QStringLiteral("journal")); }
    QString dossierNavigateurs() const { return m_bin.filePath(QStringLiteral("bin")); }
    QString baseInstallation() const { return QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/"); }
    // The pointer is borrowed from Form105's unique_ptr. sansVisionneurNiBase replaces that
    // object, so the pointer must not be kept across cases.
    VisionneurAideNavigateur *visionneur() const { return Form105->HTMLBrowserHelpViewer1.get(); }

    // The line a stand-in browser records for one start on that address.
    QString appel(const QString &adresse) const
    {
        // Since PATH holds only the browsers' folder, $0 is that folder plus "/xdg-open". The
        // count of 1 shows that the address is the browser's only argument.
        return dossierNavigateurs() + QStringLiteral("/xdg-open|1|") + adresse;
    }

    // No browser was started by what came before: the next start is the
    // first one the browsers record.
    void verifierAucunLancement()
    {
        // The responder's demandes list records each box asked for while it lives, so this request
        // must ask for none.
        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrSuccess);
        const QStringList appels = attendreJournal(journal(), 1);
        // The comparison is against an exact one-element list. Any start left over from the case's
        // earlier requests would lengthen the log, because init removed it beforehand.
        QCOMPARE(appels, QStringList{appel(QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/Orvo/index.htm"))});
    }

    void verifierBoiteErreur(const RepondeurBoites &r, const QString &titre, const QString &texte)
    {
        // The box must be asked for exactly once, as an error whose only button is Cancel.
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(int(r.demandes[0].genre), int(boites::Genre::Erreur));
        QCOMPARE(r.demandes[0].titre, titre);
        QCOMPARE(r.demandes[0].texte, texte);
        QCOMPARE(r.demandes[0].boutons, QMessageBox::StandardButtons(QMessageBox::Cancel));
    }

private slots:
    // The windows are created once for the whole run. The three pages are the ones that motCleOrvo
    // and the help commands of commandesAide point to.
    void initTestCase()
    {
        m_pathAvant = qgetenv("PATH");
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
        for (const char *page : {"Orvo/index.htm", "Doc_generale/index.htm", "Talvenor/index.htm"})
            m_inst->ecrire(QStringLiteral("Expose/") + QLatin1String(page), "<html></html>\n");
    }

    void cleanupTestCase()
    {
        qputenv("PATH", m_pathAvant);
        delete m_inst;
    }

    // Every case starts with one stand-in browser alone on the PATH and no
    // browser remembered.
    void init()
    {
        // The browsers' folder is cleared so that files added by earlier cases (firefox, files
        // without execute rights) do not remain.
        QDir(dossierNavigateurs()).removeRecursively();
        QFile::remove(journal());
        ecrireNavigateur(dossierNavigateurs() + QStringLiteral("/xdg-open"), journal());
        // PATH holds only this one folder, so no browser installed on the system can be found
        // instead.
        qputenv("PATH", dossierNavigateurs().toUtf8());
        // An empty path makes the viewer forget the browser it found before, so that the next
        // request searches again.
        visionneur()->setCheminNavigateur(QString());
        // The base is reset because cases such as doubleBarreGardee and pagesDeLInstallation
        // change it.
        Form105->HTMLHelpDatabase1->setBaseURL(baseInstallation());
    }

    void adresseDeLaPage_data()
    {
        QTest::addColumn<QString>("motCle");
        QTest::addColumn<QString>("page");
        QTest::newRow("langage") << motCleOrvo << "Expose/Orvo/index.htm";
        QTest::newRow("guide") << "HTML/Doc_generale/index.htm" << "Expose/Doc_generale/index.htm";
        // This row is the print copy's path, asked for as a help keyword.
        QTest::newRow("copie a imprimer") << "HTML/Text.txt" << "Expose/Text.txt";
    }
    void adresseDeLaPage()
    {
        QFETCH(QString, motCle);
        QFETCH(QString, page);
        // Text.txt is written first because demandeRefusee shows that a keyword whose file is
        // absent is refused.
        m_inst->ecrire(QStringLiteral("Expose/Text.txt"), "x\n");
        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCle), shrSuccess);
        QCOMPARE(r.demandes.size(), 0);
        // CHEMIN is absolute, so the address starts with three slashes, which the next line
        // checks.
        const QString adresse = QStringLiteral("file://") + CHEMIN + page;
        QVERIFY(adresse.startsWith(QStringLiteral("file:///")));
        QCOMPARE(attendreJournal(journal(), 1), QStringList{appel(adresse)});
    }

    // A relative installation folder: the page is looked for, and shown,
    // under the program's current working directory.
    void cheminRelatif()
    {
        // The guard restores CHEMIN after it is set to a relative folder for this case.
        const CheminGarde garde;
        CHEMIN = QStringLiteral("inst/");
        Form105->HTMLHelpDatabase1->setBaseURL(baseInstallation());
        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrSuccess);
        // The expected address is built from the current path, so this checks first that the
        // working directory is the temporary installation's root.
        QCOMPARE(QDir::currentPath(), QDir(m_inst->racine()).canonicalPath());
        QCOMPARE(attendreJournal(journal(), 1),
                 QStringList{appel(QStringLiteral("file://") + QDir::currentPath() + "/inst/Expose/Orvo/index.htm")});
    }

    // The page path is taken as the keyword gives it: a second "/" in the
    // installation folder stays.
    void doubleBarreGardee()
    {
        // CHEMIN already ends with "/", so this base contains "//Expose/". The expected address
        // keeps that doubled slash unchanged.
        Form105->HTMLHelpDatabase1->setBaseURL(QStringLiteral("file://") + CHEMIN + QStringLiteral("/Expose/"));
        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrSuccess);
        QCOMPARE(attendreJournal(journal(), 1),
                 QStringList{appel(QStringLiteral("file://") + CHEMIN + QStringLiteral("/Expose/Orvo/index.htm"))});
    }

    void dossierAvecBlancs()
    {
        // The folder's name holds spaces and an apostrophe. The expected address keeps them as
        // they are, without percent-encoding.
        InstallationTemporaire autre(QStringLiteral("mes pages d'aide"));
        const CheminGarde garde;
        autre.ecrire(QStringLiteral("Expose/Orvo/index.htm"), "<html></html>\n");
        CHEMIN = autre.chemin();
        // baseInstallation reads CHEMIN, so the base points into the other installation only after
        // CHEMIN has been changed.
        Form105->HTMLHelpDatabase1->setBaseURL(baseInstallation());
        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrSuccess);
        QCOMPARE(attendreJournal(journal(), 1),
                 QStringList{appel(QStringLiteral("file://") + autre.chemin() + "Expose/Orvo/index.htm")});
    }

    void demandeRefusee_data()
    {
        QTest::addColumn<QString>("motCle");
        QTest::addColumn<QString>("texte");
        const QString base = QStringLiteral("The help database \"HTMLHelpDatabase1\" was unable to find file \"");
        // The rows cover four refusals: a page that is absent, a folder named instead of a file, a
        // keyword without "HTML/", and "html/" in lower case. The last row shows that the prefix
        // is matched with its case.
        QTest::newRow("page manquante")
            << "HTML/Absente/index.htm" << base + m_inst->chemin() + "Expose/Absente/index.htm\".";
        QTest::newRow("dossier et non page") << "HTML/Orvo" << base + m_inst->chemin() + "Expose/Orvo\".";
        QTest::newRow("sans prefixe") << "Orvo/index.htm" << "Help keyword \"Orvo/index.htm\" not found.";
        QTest::newRow("prefixe en minuscules")
            << "html/Orvo/index.htm" << "Help keyword \"html/Orvo/index.htm\" not found.";
    }
    void demandeRefusee()
    {
        QFETCH(QString, motCle);
        QFETCH(QString, texte);
        {
            RepondeurBoites r;
            QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCle), shrContextNotFound);
            verifierBoiteErreur(r, QStringLiteral("Help Context not found"), texte);
        }
        // This shows that the refused request started no browser.
        verifierAucunLancement();
    }

    // Without a viewer of "text/html" pages, the database's pages cannot be
    // shown; a database asked for by a name that none bears does not answer.
    void sansVisionneurNiBase()
    {
        // The request is made with no viewer object at all.
        Form105->HTMLBrowserHelpViewer1.reset();
        {
            RepondeurBoites r;
            const TShowHelpResult resultat = ShowHelpOrErrorForKeyword(QString(), motCleOrvo);
            // The viewer is recreated before the QCOMPARE that follows. A failing comparison
            // returns at once, and this order keeps later cases from running without a viewer.
            Form105->HTMLBrowserHelpViewer1 = std::make_unique<VisionneurAideNavigateur>();
            QCOMPARE(resultat, shrViewerNotFound);
            verifierBoiteErreur(r, QStringLiteral("Help Viewer not found"),
                                QStringLiteral("Help Database \"HTMLHelpDatabase1\" did not found a viewer for a "
                                               "help page of type text/html"));
        }
        {
            RepondeurBoites r;
            // A database name that none bears is refused with its own result and its own box
            // title.
            QCOMPARE(ShowHelpOrErrorForKeyword(QStringLiteral("AutreBase"), motCleOrvo), shrDatabaseNotFound);
            QCOMPARE(r.demandes.size(), 1);
            QCOMPARE(r.demandes[0].titre, QStringLiteral("Help Database not found"));
        }
        {
            RepondeurBoites r;
            // Naming the database explicitly works just as the empty name does.
            QCOMPARE(ShowHelpOrErrorForKeyword(QStringLiteral("HTMLHelpDatabase1"), motCleOrvo), shrSuccess);
            QCOMPARE(r.demandes.size(), 0);
        }
        // Only the third request may have started a browser, so exactly one start is recorded over
        // the three blocks.
        QCOMPARE(attendreJournal(journal(), 1).size(), 1);
    }

    void titresDesErreurs_data()
    {
        QTest::addColumn<int>("resultat");
        QTest::addColumn<QString>("titre");
        // shrNone has no title of its own and gets the general "Help Error".
        QTest::newRow("shrNone") << int(shrNone) << "Help Error";
        QTest::newRow("shrDatabaseNotFound") << int(shrDatabaseNotFound) << "Help Database not found";
        QTest::newRow("shrContextNotFound") << int(shrContextNotFound) << "Help Context not found";
        QTest::newRow("shrViewerNotFound") << int(shrViewerNotFound) << "Help Viewer not found";
        QTest::newRow("shrHelpNotFound") << int(shrHelpNotFound) << "Help not found";
        QTest::newRow("shrViewerError") << int(shrViewerError) << "Help Viewer Error";
        QTest::newRow("shrSelectorError") << int(shrSelectorError) << "Help Selector Error";
    }
    void titresDesErreurs()
    {
        QFETCH(int, resultat);
        QFETCH(QString, titre);
        RepondeurBoites r;
        ShowHelpError(TShowHelpResult(resultat), QStringLiteral("message"));
        verifierBoiteErreur(r, titre, QStringLiteral("message"));
    }

    // No browser on the PATH: the same box at every request, each after a
    // new search, so a browser installed meanwhile is found.
    void aucunNavigateur()
    {
        // Removing the only browser leaves the single folder on PATH empty.
        QFile::remove(dossierNavigateurs() + QStringLiteral("/xdg-open"));
        // Two rounds show that the failure is not remembered: each request fails in the same way.
        for (int i = 0; i < 2; ++i) {
            RepondeurBoites r;
            QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrViewerError);
            verifierBoiteErreur(r, QStringLiteral("Help Viewer Error"), QStringLiteral("Unable to find a HTML browser."));
        }
        // A browser is put back, and verifierAucunLancement then shows that the next request finds
        // it.
        ecrireNavigateur(dossierNavigateurs() + QStringLiteral("/xdg-open"), journal());
        verifierAucunLancement();
    }

    // The names are tried in their order, and for each name the PATH's
    // folders in theirs.
    void ordreDeRecherche_data()
    {
        QTest::addColumn<QStringList>("navigateurs"); // "folder/name" under the browsers' folder
        QTest::addColumn<QString>("path");            // folders, ":" between them
        QTest::addColumn<QString>("gagnant");
        // Row by row: xdg-open in b beats firefox in a, so xdg-open is searched in every folder
        // before firefox. The same name in a and b gives a. iexplore is found when it is alone.
        // Empty PATH entries are skipped. chromium is not among the names searched, so galeon
        // wins.
        QTest::newRow("le nom avant le dossier") << QStringList{"a/firefox", "b/xdg-open"} << "a:b" << "b/xdg-open";
        QTest::newRow("premier dossier pour un nom") << QStringList{"a/opera", "b/opera"} << "a:b" << "a/opera";
        QTest::newRow("dernier nom de la liste") << QStringList{"b/iexplore"} << "a:b" << "b/iexplore";
        QTest::newRow("entrees vides ignorees") << QStringList{"b/konqueror"} << "::b:" << "b/konqueror";
        QTest::newRow("nom inconnu ignore") << QStringList{"a/chromium", "b/galeon"} << "a:b" << "b/galeon";
    }
    void ordreDeRecherche()
    {
        QFETCH(QStringList, navigateurs);
        QFETCH(QString, path);
        QFETCH(QString, gagnant);
        const QString racine = m_bin.filePath(QStringLiteral("ordre"));
        QDir(racine).removeRecursively();
        for (const QString &n : navigateurs)
            ecrireNavigateur(racine + QLatin1Char('/') + n, journal());
        QStringList dossiers;
        // Empty entries stay empty, so "::b:" becomes "::<racine>/b:" and PATH keeps its empty
        // fields.
        for (const QString &d : path.split(QLatin1Char(':')))
            dossiers << (d.isEmpty() ? QString() : racine + QLatin1Char('/') + d);
        qputenv("PATH", dossiers.join(QLatin1Char(':')).toUtf8());

        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrSuccess);
        // The viewer keeps the full path of the browser it found, and that path must be the
        // winner's.
        QCOMPARE(visionneur()->cheminNavigateur(), racine + QLatin1Char('/') + gagnant);
        const QStringList appels = attendreJournal(journal(), 1);
        QCOMPARE(appels.size(), 1);
        // Matching up to the "|" makes the recorded $0 equal to the winner's path, not just a path
        // that begins with it.
        QVERIFY2(appels[0].startsWith(racine + QLatin1Char('/') + gagnant + QLatin1Char('|')), qPrintable(appels[0]));
    }

    // The browser found first stays the browser of the run: once its file
    // is gone or no longer executable, every request fails, even with
    // another browser on the PATH.
    void navigateurRetenuPerdu_data()
    {
        QTest::addColumn<bool>("supprime");
        QTest::addColumn<QString>("fin");
        QTest::newRow("fichier disparu") << true << " not found.";
        QTest::newRow("fichier non executable") << false << " not executable.";
    }
    void navigateurRetenuPerdu()
    {
        QFETCH(bool, supprime);
        QFETCH(QString, fin);
        const QString navigateur = dossierNavigateurs() + QStringLiteral("/xdg-open");
        {
            RepondeurBoites r;
            QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrSuccess);
            // The first request finds and remembers the xdg-open from init.
            QCOMPARE(attendreJournal(journal(), 1).size(), 1);
        }
        // The remembered file is made unusable in one of two ways: it is deleted, or it keeps its
        // file but loses its execute bit.
        if (supprime)
            QVERIFY(QFile::remove(navigateur));
        else
            QFile::setPermissions(navigateur, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A usable firefox now sits on the PATH, yet the requests below must still fail with the
        // remembered path.
        ecrireNavigateur(dossierNavigateurs() + QStringLiteral("/firefox"), journal());
        for (int i = 0; i < 2; ++i) {
            RepondeurBoites r;
            QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrViewerError);
            verifierBoiteErreur(r, QStringLiteral("Help Viewer Error"),
                                QStringLiteral("Browser \"") + navigateur + QLatin1Char('"') + fin);
        }
        // The failures did not make the viewer search again or change the browser it keeps.
        QCOMPARE(visionneur()->cheminNavigateur(), navigateur);
    }

    // An executable file that the system cannot start.
    void lancementImpossible()
    {
        // This opens the file that init wrote. Rewriting an existing file keeps its execute bit,
        // so only the interpreter line changes.
        const QString navigateur = dossierNavigateurs() + QStringLiteral("/xdg-open");
        QFile f(navigateur);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The interpreter named after "#!" does not exist, so the system refuses to run the file.
        f.write("#!/chemin/sans/interpreteur\n");
        f.close();
        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrViewerError);
        QCOMPARE(r.demandes.size(), 1);
        QCOMPARE(r.demandes[0].titre, QStringLiteral("Help Viewer Error"));
        const QString adresse = QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/Orvo/index.htm");
        // The message is expected to begin with 'Error while executing "<browser> "<address>"":'
        // followed by a carriage return. The system's own error text comes after that and is only
        // checked to be present.
        const QString debut =
            QStringLiteral("Error while executing \"") + navigateur + QStringLiteral(" \"") + adresse + "\"\":\r";
        QVERIFY2(r.demandes[0].texte.startsWith(debut), qPrintable(r.demandes[0].texte));
        QVERIFY(r.demandes[0].texte.size() > debut.size());
    }

    // The browser is started detached: once it has ended, nothing of it is
    // left among the program's children, not even a zombie.
    void navigateurNonAttendu()
    {
        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCleOrvo), shrSuccess);
        QCOMPARE(attendreJournal(journal(), 1).size(), 1);
        // errno is cleared first, so a stale ECHILD cannot make the check pass.
        int statut = 0;
        errno = 0;
        // With WNOHANG, waitpid returns -1 with ECHILD only when the process has no children at
        // all. A browser still running would give 0, and an unreaped one would give its pid.
        QCOMPARE(waitpid(-1, &statut, WNOHANG), pid_t(-1));
        QCOMPARE(errno, ECHILD);
    }

    void impressionRefusee_data()
    {
        QTest::addColumn<int>("reponse");
        // "No" and a box closed without any button must both refuse the print.
        QTest::newRow("Non") << int(QMessageBox::No);
        QTest::newRow("boite fermee") << int(QMessageBox::NoButton);
    }
    void impressionRefusee()
    {
        QFETCH(int, reponse);
        // The copy already holds text, so a refused print can be seen to leave it unwritten.
        m_inst->ecrire(QStringLiteral("Expose/Text.txt"), "copie d'avant\n");
        {
            RepondeurBoites r;
            r.repondre(QMessageBox::StandardButton(reponse));
            // The arguments are the question to ask and the lines of the copy.
            IMPRIMER_PAR_NAVIGATEUR(QStringLiteral("Imprimer ?"), {QStringLiteral("a")});
            QCOMPARE(r.demandes.size(), 1);
            QCOMPARE(int(r.demandes[0].genre), int(boites::Genre::Confirmation));
            QCOMPARE(r.demandes[0].texte, QStringLiteral("Imprimer ?"));
            QCOMPARE(r.demandes[0].boutons, QMessageBox::Yes | QMessageBox::No);
        }
        QCOMPARE(m_inst->lire(QStringLiteral("Expose/Text.txt")), QByteArray("copie d'avant\n"));
        verifierAucunLancement();
    }

    // Two prints in a row: two browsers, and the copy holds the second text.
    void deuxImpressions()
    {
        RepondeurBoites r;
        // The two Yes answers are used in order, one for each question; repondre returns the
        // responder, which lets the calls be chained.
        r.repondre(QMessageBox::Yes).repondre(QMessageBox::Yes);
        IMPRIMER_PAR_NAVIGATEUR(QStringLiteral("Q"), {QStringLiteral("première"), QStringLiteral("copie longue")});
        IMPRIMER_PAR_NAVIGATEUR(QStringLiteral("Q"), {QStringLiteral("seconde"), QString()});
        QCOMPARE(r.demandes.size(), 2);
        // Each line is followed by "\n", and the empty second line adds a bare "\n". The file is
        // rewritten, so nothing of the longer first copy remains.
        QCOMPARE(m_inst->lire(QStringLiteral("Expose/Text.txt")), QByteArray("seconde\n\n"));
        const QString adresse = QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/Text.txt");
        // Both prints open the same copy's address, so the log must hold two identical lines.
        QCOMPARE(attendreJournal(journal(), 2), QStringList({appel(adresse), appel(adresse)}));
    }

    // The editor's print command, from its button and its menu item: the
    // editor's own question, the lines of R1 whatever their state, and the
    // document left as it was.
    void commandeImprimer_data()
    {
        QTest::addColumn<bool>("parLeMenu");
        QTest::newRow("bouton") << false;
        QTest::newRow("menu") << true;
    }
    void commandeImprimer()
    {
        QFETCH(bool, parLeMenu);
        // The lines hold leading spaces and a non-ASCII letter, which must reach the copy
        // unchanged. The document is marked as modified.
        Form105->R1->setLignes({QStringLiteral("Soit"), QStringLiteral("  é := 1"), QStringLiteral("Fin")});
        Form105->R1->setModifie(true);
        // The file name is noted so that the print can be checked not to change it.
        const QString nom = FFILENAME;
        RepondeurBoites r;
        r.repondre(QMessageBox::Yes);
        if (parLeMenu)
            Form105->Fermer1->trigger();
        else
            QTest::mouseClick(Form105->SpeedButton5, Qt::LeftButton);
        // The question must match exactly, including its "\r\n" line ends and its trailing spaces.
        QCOMPARE(r.textes(), QStringList{QString::fromUtf8("le texte est d'abord chargé dans un navigateur \r\n"
                                                           "où il peut etre imprimé \r\n  Continuer ?")});
        // The copy is UTF-8, with "\n" after each line, the last one included.
        QCOMPARE(m_inst->lire(QStringLiteral("Expose/Text.txt")), QByteArray("Soit\n  é := 1\nFin\n"));
        QCOMPARE(attendreJournal(journal(), 1),
                 QStringList{appel(QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/Text.txt"))});
        // Printing leaves the modified flag and the file name as they were.
        QVERIFY(Form105->R1->modifie());
        QCOMPARE(FFILENAME, nom);
    }

    // A copy that cannot be written: the general error report names it, and
    // no browser is started.
    void copieImpossible()
    {
        const QString expose = m_inst->fichier(QStringLiteral("Expose"));
        const QString ailleurs = m_inst->fichier(QStringLiteral("Expose-cache"));
        // Once the Expose folder is renamed, Text.txt has no folder to be created in.
        QVERIFY(QDir().rename(expose, ailleurs));
        RepondeurBoites r;
        // The first answer is for the print question and the second for the error report.
        r.repondre(QMessageBox::Yes).repondre(QMessageBox::Ok);
        QTest::mouseClick(Form105->SpeedButton5, Qt::LeftButton);
        // The folder is put back before any check, because a failing check returns at once and
        // would leave the installation without Expose.
        QVERIFY(QDir().rename(ailleurs, expose));
        QCOMPARE(r.demandes.size(), 2);
        QVERIFY2(r.demandes[1].texte.contains(QStringLiteral("Unable to create file \"") + expose + "/Text.txt\""),
                 qPrintable(r.demandes[1].texte));
        // The general error report offers Ok and Abort, unlike the help error boxes, which offer
        // only Cancel.
        QCOMPARE(r.demandes[1].boutons, QMessageBox::Ok | QMessageBox::Abort);
        verifierAucunLancement();
    }

    // Each help command of the editor and welcome windows asks for its page.
    void commandesAide_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("page");
        QTest::newRow("editeur, menu Langage Orvo") << "aide" << "Orvo/index.htm";
        QTest::newRow("editeur, bouton Langage Orvo") << "SpeedButton16" << "Orvo/index.htm";
        QTest::newRow("accueil, Aide") << "BitBtn1" << "Doc_generale/index.htm";
        QTest::newRow("accueil, Expose sur le logiciel") << "Button5" << "Talvenor/index.htm";
    }
    void commandesAide()
    {
        QFETCH(QString, commande);
        QFETCH(QString, page);
        RepondeurBoites r;
        // Each row's command name selects either the menu action to trigger or the button to
        // click.
        if (commande == QLatin1String("aide"))
            Form105->aide->trigger();
        else if (commande == QLatin1String("SpeedButton16"))
            QTest::mouseClick(Form105->SpeedButton16, Qt::LeftButton);
        else if (commande == QLatin1String("BitBtn1"))
            QTest::mouseClick(form600->BitBtn1, Qt::LeftButton);
        else
            QTest::mouseClick(form600->Button5, Qt::LeftButton);
        QCOMPARE(r.demandes.size(), 0);
        QCOMPARE(attendreJournal(journal(), 1),
                 QStringList{appel(QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/") + page)});
    }

    // The installation holds the page of every fixed keyword.
    void pagesDeLInstallation_data()
    {
        QTest::addColumn<QString>("motCle");
        for (const char *m : {"HTML/Orvo/index.htm", "HTML/Doc_generale/index.htm", "HTML/Talvenor/index.htm",
                              "HTML/Impl_pascal/index.htm", "HTML/Impl_c/index.htm"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void pagesDeLInstallation()
    {
        QFETCH(QString, motCle);
        // These pages come from the source tree's installation folder, not from the temporary
        // installation.
        const QString expose = dossierSources() + QStringLiteral("installation/Expose/");
        Form105->HTMLHelpDatabase1->setBaseURL(QStringLiteral("file://") + expose);
        RepondeurBoites r;
        QCOMPARE(ShowHelpOrErrorForKeyword(QString(), motCle), shrSuccess);
        QCOMPARE(r.demandes.size(), 0);
        QCOMPARE(attendreJournal(journal(), 1),
                 QStringList{appel(QStringLiteral("file://") + expose + motCle.mid(5))});
    }

    // Every relative link and picture of the installation's pages names a
    // file of the installation, and every "#anchor" an id of its page.
    void liensDesPages_data()
    {
        QTest::addColumn<QString>("page");
        const QString expose = dossierSources() + QStringLiteral("installation/Expose");
        // Pages are searched for in every subfolder, with either extension.
        QDirIterator it(expose, {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int nombre = 0;
        while (it.hasNext()) {
            const QString page = it.next();
            // Each row is named by the page's path below Expose; the extra character skipped is
            // the slash after the folder.
            QTest::newRow(qPrintable(page.mid(expose.size() + 1))) << page;
            ++nombre;
        }
        // At least five pages are required, so a wrong or empty folder cannot pass with no rows.
        QVERIFY(nombre >= 5);
    }
    void liensDesPages()
    {
        QFETCH(QString, page);
        const QString texte = QString::fromUtf8(lireFichier(page));
        // The pattern matches href or src with a value in double or single quotes. Group 1 holds a
        // double-quoted value and group 2 a single-quoted one; values without quotes are not
        // matched.
        static const QRegularExpression lien(QStringLiteral("\\b(?:href|src)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
        // Targets with a scheme such as "http:" or "mailto:", or starting with "//", point outside
        // the installation and are skipped.
        static const QRegularExpression schema(QStringLiteral("^(?:[A-Za-z][A-Za-z0-9+.-]*:|//)"));
        QStringList casses;
        auto it = lien.globalMatch(texte);
        while (it.hasNext()) {
            const auto m = it.next();
            // Group 1 is null when the single-quote alternative matched.
            QString cible = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
            // Inside an attribute "&amp;" stands for "&", so it is decoded before the path is
            // split.
            cible.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            if (cible.isEmpty() || schema.match(cible).hasMatch())
                continue;
            // The target is split at the first "#" and then at "?": "../Orvo/index.htm?x=1#Fin"
            // gives the anchor "Fin" and the file "../Orvo/index.htm".
            const qsizetype diese = cible.indexOf(QLatin1Char('#'));
            const QString ancre = diese < 0 ? QString() : QUrl::fromPercentEncoding(cible.mid(diese + 1).toUtf8());
            QString fichier = diese < 0 ? cible : cible.left(diese);
            fichier = fichier.left(fichier.indexOf(QLatin1Char('?')) < 0 ? fichier.size() : fichier.indexOf('?'));
            // An empty file part, as in "#haut", refers to the same page. Any other file part is
            // percent-decoded ("a%20b.htm" becomes "a b.htm") and resolved from the page's own
            // folder.
            const QString chemin = fichier.isEmpty()
                                       ? page
                                       : QFileInfo(page).absoluteDir().filePath(QUrl::fromPercentEncoding(fichier.toUtf8()));
            // A target that is missing or is a folder counts as broken, and its anchor is not
            // looked at.
            if (!QFileInfo(chemin).isFile()) {
                casses << cible;
                continue;
            }
            if (!ancre.isEmpty()) {
                const QString contenu = QString::fromUtf8(lireFichier(chemin));
                // The anchor must appear as an id or a name attribute with exactly that value in
                // quotes. escape makes any regular-expression characters in the anchor match
                // literally.
                const QRegularExpression id(QStringLiteral("\\b(?:id|name)\\s*=\\s*[\"']")
                                            + QRegularExpression::escape(ancre) + QStringLiteral("[\"']"));
                if (!id.match(contenu).hasMatch())
                    casses << cible;
            }
        }
        // All broken targets of the page are reported together, joined by commas.
        QVERIFY2(casses.isEmpty(), qPrintable(casses.join(QStringLiteral(", "))));
    }
};

TALVENOR_TEST_MAIN(TestAide)
#include "tst_aide.moc"
