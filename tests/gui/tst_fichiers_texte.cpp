// Text files read and written line by line, and whole-file loads and saves.
#include "erreurs.h"
#include "fichiers_texte.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestFichiersTexte : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;

    QString ecrire(const QString &nom, const QByteArray &contenu)
    {
        const QString chemin = m_dossier.path() + QLatin1Char('/') + nom;
        QFile f(chemin);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenu);
        return chemin;
    }
    static QStringList toutesLesLignes(const QString &chemin)
    {
        FichierTexte f(chemin);
        f.ouvrirLecture();
        QStringList l;
        while (!f.finFichier())
            l.append(f.lireLigne());
        f.fermer();
        return l;
    }

private slots:
    void finsDeLigne_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("CR") << QByteArray("a\rb") << QStringList{"a", "b"};
        QTest::newRow("lignes vides") << QByteArray("\n\r\n\r") << QStringList{"", "", ""};
        QTest::newRow("UTF-8") << QByteArray("D\xc3\xa9" "but\n") << QStringList{QString::fromUtf8("Début")};
        // CR LF split across the reader's 64 KiB blocks.
        QByteArray longue(65535, 'x');
        QTest::newRow("CR LF a cheval") << (longue + "\r\nfin") << QStringList{QString(longue), "fin"};
        QTest::newRow("ligne plus longue qu'un bloc")
            << (QByteArray(200000, 'y') + "\nz") << QStringList{QString(QByteArray(200000, 'y')), "z"};
    }
    void finsDeLigne()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QStringList, lignes);
        const QString chemin = ecrire(QStringLiteral("l.txt"), contenu);
        QCOMPARE(toutesLesLignes(chemin), lignes);
        QCOMPARE(chargerLignes(chemin), lignes);
    }

    void entiers()
    {
        const QString chemin = ecrire(QStringLiteral("e.txt"), " \t\n-12 reste\n+7\n2147483647");
        FichierTexte f(chemin);
        f.ouvrirLecture();
        QCOMPARE(f.lireEntier(), -12);
        f.passerLigne();
        QCOMPARE(f.lireEntier(), 7);
        QCOMPARE(f.lireEntier(), 2147483647);
        QCOMPARE(f.lireEntier(), 0); // end of the file: 0, no error
        f.fermer();
    }

    void entierInvalide_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::newRow("lettres") << QByteArray("12a");
        QTest::newRow("signe seul") << QByteArray("-");
        QTest::newRow("trop grand") << QByteArray("2147483648");
        QTest::newRow("trop petit") << QByteArray("-2147483649");
        QTest::newRow("reel") << QByteArray("1.0");
    }
    void entierInvalide()
    {
        QFETCH(QByteArray, contenu);
        FichierTexte f(ecrire(QStringLiteral("i.txt"), contenu));
        f.ouvrirLecture();
        QVERIFY_THROWS_EXCEPTION(ErreurES, f.lireEntier());
    }

    void ecritureRemplaceEnEntier()
    {
        const QString chemin = ecrire(QStringLiteral("w.txt"), "ancien\n");
        {
            FichierTexte f(chemin);
            f.creer();
            f.ecrireEntier(-5);
            f.ecrireLigne();
            // Until it is closed, the old file is still whole.
            QCOMPARE(toutesLesLignes(chemin), QStringList{"ancien"});
            f.ecrireLigne(QStringLiteral("é"));
            f.fermer();
        }
        QFile lu(chemin);
        lu.open(QIODevice::ReadOnly);
        QCOMPARE(lu.readAll(), QByteArray("-5\n\xc3\xa9\n"));
        // No temporary file is left behind.
        QCOMPARE(QDir(m_dossier.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".w.txt")),
                 QStringList());
    }

    void echecs()
    {
        FichierTexte absent(m_dossier.path() + QStringLiteral("/absent.txt"));
        try {
            absent.ouvrirLecture();
            QFAIL("no error");
        } catch (const ErreurES &e) {
            QCOMPARE(e.description(), QStringLiteral("File not found"));
        }
        FichierTexte dansRien(m_dossier.path() + QStringLiteral("/nulle/part/x.txt"));
        QVERIFY_THROWS_EXCEPTION(ErreurES, dansRien.creer());
        try {
            sauverLignes(m_dossier.path() + QStringLiteral("/nulle/x.Alg"), {"a"});
            QFAIL("no error");
        } catch (const ErreurCreationFichier &e) {
            QCOMPARE(e.description(), QStringLiteral("Unable to create file \"%1/nulle/x.Alg\"").arg(m_dossier.path()));
        }
        QVERIFY_THROWS_EXCEPTION(ErreurOuvertureFichier, chargerLignes(m_dossier.path()));
    }

    void nomCoupeA255()
    {
        const QString nom = m_dossier.path() + QLatin1Char('/') + QString(300, QLatin1Char('n'));
        FichierTexte f(nom);
        QCOMPARE(f.nom().size(), 255);
        QCOMPARE(f.nom(), nom.left(255));
    }

    void ajout()
    {
        const QString chemin = ecrire(QStringLiteral("a.txt"), "un\n");
        FichierTexte f(chemin);
        f.ouvrirAjout();
        f.ecrireLigne(QStringLiteral("deux"));
        f.fermer();
        QCOMPARE(toutesLesLignes(chemin), QStringList({"un", "deux"}));
    }
};

TALVENOR_TEST_MAIN(TestFichiersTexte)
#include "tst_fichiers_texte.moc"
