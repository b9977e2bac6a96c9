// The program body: "Chemin.txt" and the exit statuses; the welcome window's
// own size.
#include "Unit27.h"
#include "erreurs.h"
#include "fenetres_test.h"
#include "installation_temporaire.h"
#include "panneau.h"
#include "talvenor.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

// Runs the built editor as a separate process for the missing-path case, calls
// talvenor::LIRE_CHEMIN directly inside a temporary working folder for the path cases, and creates
// the windows in a temporary installation to measure the welcome window.
class TestDemarrage : public QObject {
    Q_OBJECT

    static QString programme() { return QStringLiteral(TALVENOR_BINARY_DIR "/Editeur/talvenor"); }

private slots:
    void sansCheminTxt()
    {
        // An empty temporary folder as working directory, so no "Chemin.txt" can be found there.
        QTemporaryDir vide;
        QProcess p;
        p.setWorkingDirectory(vide.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child process start its windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(programme(), {});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // The test expects status 217 here, with the report text on standard output rather than
        // standard error.
        QCOMPARE(p.exitCode(), 217);
        const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(sortie.contains(QStringLiteral("File not found")), qPrintable(sortie));
    }

    void premiereLigne_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("chemin");
        // LIRE_CHEMIN keeps only the first line, ended by LF, CR LF or a lone CR, keeps blanks and
        // an existing final slash, and appends one "/": "/opt/inst/\n" gives "/opt/inst//", an
        // empty file gives "/".
        QTest::newRow("LF") << QByteArray("/opt/inst\n") << "/opt/inst/";
        QTest::newRow("CR LF") << QByteArray("/opt/inst\r\nautre\r\n") << "/opt/inst/";
        QTest::newRow("CR seul") << QByteArray("/opt/inst\rautre") << "/opt/inst/";
        QTest::newRow("barre finale") << QByteArray("/opt/inst/\n") << "/opt/inst//";
        QTest::newRow("lignes suivantes ignorees") << QByteArray("a\nb\nc\n") << "a/";
        QTest::newRow("sans fin de ligne") << QByteArray("rel/inst") << "rel/inst/";
        QTest::newRow("blancs gardes") << QByteArray("  inst  \n") << "  inst  /";
        QTest::newRow("vide") << QByteArray("") << "/";
        QTest::newRow("accents") << QByteArray("/tmp/d\xc3\xa9j\xc3\xa0\n") << QString::fromUtf8("/tmp/déjà/");
    }
    void premiereLigne()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, chemin);
        QTemporaryDir dossier;
        const QString ancien = QDir::currentPath();
        // LIRE_CHEMIN reads "Chemin.txt" from the current directory, so the test moves into the
        // temporary folder to write and read it.
        QDir::setCurrent(dossier.path());
        QFile f(QStringLiteral("Chemin.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        f.close();
        const QString lu = talvenor::LIRE_CHEMIN();
        // Restored before QCOMPARE, which returns at once on failure and would otherwise leave the
        // process in a folder deleted with `dossier`.
        QDir::setCurrent(ancien);
        QCOMPARE(lu, chemin);
    }

    // Not maximised, the welcome window has its own size, 816 by 497: the
    // picture, taller than its area then, is drawn smaller and whole.
    void accueilASaTaille()
    {
        InstallationTemporaire inst;
        creerFenetres(inst.chemin());
        form600->show();
        // Waiting for exposure makes the sizes and the grabbed image those of the laid-out window.
        QVERIFY(QTest::qWaitForWindowExposed(form600));
        const QSize taille = form600->size();
        const QImage image = form600->Image1->grab().toImage();
        const QSize zone = form600->Image1->size();
        const int bandeau = form600->Panel1->height();
        const int memo = form600->Memo1->height();
        const int texte = form600->Richedit1->width();
        // Closed before the checks, so a failing one does not leave the window shown.
        form600->close();
        QCOMPARE(taille, QSize(816, 497));
        QCOMPARE(bandeau, 80);
        QCOMPARE(memo, 120);
        QCOMPARE(texte, 392);
        // The picture's area takes what the banner and memo leave: 497 - 80 - 120 = 297 pixels
        // high.
        QCOMPARE(zone.height(), 497 - 80 - 120);
        // What differs from the background: the whole stamp, with its own
        // proportions, inside the area.
        const QRgb fond = image.pixel(0, 0);
        // Bounding box of every pixel that differs from the top-left one, taken as the background
        // colour.
        QRect dessin;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != fond)
                    dessin |= QRect(x, y, 1, 1);
        QVERIFY(!dessin.isEmpty());
        QVERIFY2(dessin.height() < image.height(), "the picture is cut at the top and bottom");
        // The drawn part must keep the 255 to 381 ratio within 0.03, so it was scaled evenly
        // rather than stretched to the area.
        QVERIFY2(qAbs(double(dessin.width()) / dessin.height() - 255.0 / 381.0) < 0.03,
                 qPrintable(QStringLiteral("%1 x %2").arg(dessin.width()).arg(dessin.height())));
    }

    void cheminIllisible()
    {
        QTemporaryDir dossier;
        const QString ancien = QDir::currentPath();
        QDir::setCurrent(dossier.path());
        // A folder named "Chemin.txt" makes the read fail instead of finding no file.
        QDir().mkdir(QStringLiteral("Chemin.txt")); // a folder cannot be read as a text file
        bool echec = false;
        try {
            talvenor::LIRE_CHEMIN();
        } catch (const ErreurES &) {
            echec = true;
        }
        // Restored before QVERIFY for the same reason as in premiereLigne: a failing check returns
        // at once.
        QDir::setCurrent(ancien);
        QVERIFY(echec);
    }
};

TALVENOR_TEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
