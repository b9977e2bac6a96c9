// The program body: "Chemin.txt" and the exit statuses.
#include "installation_temporaire.h"
#include "talvenor.h"
#include "erreurs.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class TestDemarrage : public QObject {
    Q_OBJECT

    static QString programme() { return QStringLiteral(TALVENOR_BINARY_DIR "/Editeur/talvenor"); }

private slots:
    void sansCheminTxt()
    {
        QTemporaryDir vide;
        QProcess p;
        p.setWorkingDirectory(vide.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(programme(), {});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 217);
        const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(sortie.contains(QStringLiteral("File not found")), qPrintable(sortie));
    }

    void premiereLigne_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("chemin");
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
        QDir::setCurrent(dossier.path());
        QFile f(QStringLiteral("Chemin.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        f.close();
        const QString lu = talvenor::LIRE_CHEMIN();
        QDir::setCurrent(ancien);
        QCOMPARE(lu, chemin);
    }

    void cheminIllisible()
    {
        QTemporaryDir dossier;
        const QString ancien = QDir::currentPath();
        QDir::setCurrent(dossier.path());
        QDir().mkdir(QStringLiteral("Chemin.txt")); // a folder cannot be read as a text file
        bool echec = false;
        try {
            talvenor::LIRE_CHEMIN();
        } catch (const ErreurES &) {
            echec = true;
        }
        QDir::setCurrent(ancien);
        QVERIFY(echec);
    }
};

TALVENOR_TEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
