// The process launcher: the words of a command line, the PATH search, the
// start without a shell and the launcher's errors.
#include "lanceur.h"
#include "noms_fichiers.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>

// Exercises lanceur's word splitting, PATH search and run-and-wait with sh scripts written into a
// temporary folder; each script reports what it received into the file named by the SORTIE
// environment variable.
class TestLanceur : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    // Creates the parent folders, prefixes a /bin/sh line and gives the owner read, write and
    // execute rights, so the launcher can start the script directly.
    QString ecrireScript(const QString &nom, const QByteArray &corps)
    {
        const QString chemin = m_dossier.filePath(nom);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("#!/bin/sh\n" + corps);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return chemin;
    }
    QStringList lire(const QString &nom)
    {
        QFile f(m_dossier.filePath(nom));
        // "<absent>" makes a comparison fail with a visible reason when the script never wrote its
        // output.
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<absent>")};
        QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }

private slots:
    // Words split on spaces, \n and \b only; a tab or CR stays inside a word. Quotes are stripped
    // only when one word starts and ends with the same quote, an empty quoted word disappears, and
    // an unquoted path with a blank becomes two words.
    void mots_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("blancs") << "a b   c" << QStringList{"a", "b", "c"};
        QTest::newRow("blancs autour") << "  a  " << QStringList{"a"};
        QTest::newRow("vide") << "" << QStringList{};
        QTest::newRow("que des blancs") << "   " << QStringList{};
        QTest::newRow("tabulation ne coupe pas") << "a\tb c" << QStringList{"a\tb", "c"};
        QTest::newRow("saut de ligne et retour arriere") << "a\nb\bc" << QStringList{"a", "b", "c"};
        QTest::newRow("retour chariot ne coupe pas") << "a\rb" << QStringList{"a\rb"};
        QTest::newRow("guillemets") << "\"a b\" c" << QStringList{"a b", "c"};
        QTest::newRow("apostrophes") << "'a b' c" << QStringList{"a b", "c"};
        QTest::newRow("apostrophe dans guillemets") << "\"l'a b\" c" << QStringList{"l'a b", "c"};
        QTest::newRow("guillemet dans apostrophes") << "'a \"b' c" << QStringList{"a \"b", "c"};
        QTest::newRow("milieu de mot garde ses guillemets") << "x\"a b\"y z" << QStringList{"x\"a b\"y", "z"};
        QTest::newRow("seuls les deux bouts partent") << "\"a\"b\"" << QStringList{"a\"b"};
        QTest::newRow("bouts differents") << "\"a'" << QStringList{"\"a'"};
        QTest::newRow("mot vide entre guillemets") << "\"\" x ''" << QStringList{"x"};
        QTest::newRow("guillemet seul") << "a \"" << QStringList{"a", "\""};
        QTest::newRow("non ferme") << "a \"b c" << QStringList{"a", "\"b c"};
        QTest::newRow("saut de ligne entre guillemets") << "'a\nb' c" << QStringList{"a\nb", "c"};
        QTest::newRow("simulation")
            << "/i/Executer/Executer /i/Tmp/F_A_X V V 0 - h"
            << QStringList{"/i/Executer/Executer", "/i/Tmp/F_A_X", "V", "V", "0", "-", "h"};
        QTest::newRow("dossier avec un blanc")
            << "/opt/mes outils/Executer/Executer /opt/mes outils/Tmp/F_A_X F F 2 -h"
            << QStringList{"/opt/mes", "outils/Executer/Executer", "/opt/mes", "outils/Tmp/F_A_X", "F", "F", "2", "-h"};
    }
    void mots()
    {
        QFETCH(QString, ligne);
        QFETCH(QStringList, attendus);
        QCOMPARE(lanceur::decouperMots(ligne), attendus);
    }

    // The script exits with 3 and the test passes because no exception comes from it; tab stays
    // inside "cinq\tsix", and pwd shows the child starts in the current directory, compared in
    // canonical form.
    void argumentsEnvironnementDossier()
    {
        const QString script = ecrireScript(
            QStringLiteral("prog"),
            "printf '%s\\n' \"$@\" > \"$SORTIE\"\npwd >> \"$SORTIE\"\nexit 3\n");
        qputenv("SORTIE", m_dossier.filePath(QStringLiteral("sortie")).toLocal8Bit());
        QDir::setCurrent(m_dossier.path());
        lanceur::executerEtAttendre(script + QStringLiteral(" un 'deux trois' \"quatre\" cinq\tsix"));
        QCOMPARE(lire(QStringLiteral("sortie")),
                 QStringList({"un", "deux trois", "quatre", "cinq\tsix", QDir(m_dossier.path()).canonicalPath()}));
    }

    // A name with a slash is found relative to the working directory, without any PATH search.
    void nomRelatifAuDossierDeTravail()
    {
        ecrireScript(QStringLiteral("sous/rel"), "echo rel > \"$SORTIE\"\n");
        qputenv("SORTIE", m_dossier.filePath(QStringLiteral("sortie_rel")).toLocal8Bit());
        QDir::setCurrent(m_dossier.path());
        lanceur::executerEtAttendre(QStringLiteral("sous/rel"));
        QCOMPARE(lire(QStringLiteral("sortie_rel")), QStringList{"rel"});
    }

    void rechercheDansPath()
    {
        ecrireScript(QStringLiteral("bin/dans_le_path"), "echo trouve \"$1\" > \"$SORTIE\"\n");
        qputenv("SORTIE", m_dossier.filePath(QStringLiteral("sortie_path")).toLocal8Bit());
        const QByteArray ancien = qgetenv("PATH");
        // The PATH holds a missing folder and an empty entry ahead of bin; the search has to pass
        // over both.
        qputenv("PATH", "/nulle/part::" + m_dossier.filePath(QStringLiteral("bin")).toLocal8Bit() + ":" + ancien);
        QDir::setCurrent(m_dossier.path());
        QCOMPARE(lanceur::chercherProgramme(QStringLiteral("dans_le_path")),
                 m_dossier.filePath(QStringLiteral("bin/dans_le_path")));
        lanceur::executerEtAttendre(QStringLiteral("dans_le_path x"));
        qputenv("PATH", ancien);
        QCOMPARE(lire(QStringLiteral("sortie_path")), QStringList{"trouve x"});
    }

    // A name is the bytes it was read as, also a byte that is not UTF-8
    // (an installation folder in Latin-1): the program is found and its
    // words reach it unchanged.
    void nomsEnOctets()
    {
        // The folder name carries a byte that is not UTF-8, so it is built and created as raw
        // bytes with mkdir and fopen rather than through a QString path.
        const QByteArray dossier = QFile::encodeName(m_dossier.path()) + "/inst\xe9";
        QVERIFY(::mkdir(dossier.constData(), 0700) == 0);
        const QByteArray programme = dossier + "/prog";
        QFile f;
        QVERIFY(f.open(::fopen(programme.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$SORTIE\"\n");
        f.close();
        QVERIFY(::chmod(programme.constData(), 0700) == 0);
        qputenv("SORTIE", m_dossier.filePath(QStringLiteral("sortie_octets")).toLocal8Bit());
        // nomDepuisOctets turns the bytes into a QString that keeps them, and the script's output
        // is compared with the original bytes.
        lanceur::executerEtAttendre(nomDepuisOctets(programme) + QLatin1Char(' ') + nomDepuisOctets(dossier + "/F_A_X"));
        QFile sortie(m_dossier.filePath(QStringLiteral("sortie_octets")));
        QVERIFY(sortie.open(QIODevice::ReadOnly));
        QCOMPARE(sortie.readAll(), dossier + "/F_A_X");
    }

    // The message quotes the first word only: a blank line gives an empty name, and an unquoted
    // blank cuts the path at "/opt/mes".
    void introuvable_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent") << "/nulle/part/prog a b" << "Executable not found: \"/nulle/part/prog\"";
        QTest::newRow("ligne vide") << "  " << "Executable not found: \"\"";
        QTest::newRow("coupe au blanc") << "/opt/mes outils/Executer/Executer x"
                                        << "Executable not found: \"/opt/mes\"";
    }
    void introuvable()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, message);
        try {
            lanceur::executerEtAttendre(ligne);
            QFAIL("no error");
        } catch (const lanceur::ErreurLanceur &e) {
            QCOMPARE(e.description(), message);
            // The launcher's own description and the general descriptionErreur give the same text.
            QCOMPARE(descriptionErreur(e), message);
        }
    }

    // A file that exists but cannot run is not told apart: the caller reads
    // the outcome file instead.
    void fichierNonExecutable()
    {
        const QString nom = m_dossier.filePath(QStringLiteral("pas_un_programme"));
        QFile f(nom);
        f.open(QIODevice::WriteOnly);
        f.write("rien\n");
        f.close();
        // Passes as long as no exception comes out; the only check is that nothing is thrown.
        lanceur::executerEtAttendre(nom + QStringLiteral(" x"));
    }
};

TALVENOR_TEST_MAIN(TestLanceur)
#include "tst_lanceur.moc"
