// The settings file "Editeur/Options.txt": reading rules and failures.
#include "editeur_source.h"
#include "erreurs.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "test_main.h"

// Checks how OPTIONS reads "Editeur/Options.txt" into Form105->R1 and the globals COULEUR_FOND and
// COULEUR_CRAYON. It also checks that SAUVER_BUREAU writes a file that OPTIONS reads back to the
// same three values. Every case shares one temporary installation.
class TestReglages : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

private slots:
    void initTestCase()
    {
        // The installation comes first because creerFenetres is given its path.
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
    }
    void cleanupTestCase() { delete m_inst; }

    void lecture_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("fond");
        QTest::addColumn<int>("police");
        QTest::addColumn<int>("hauteur");
        // Each row gives the file's bytes, then the background, font colour and font height
        // expected after OPTIONS. Only the integer at the start of a line counts, and a leading
        // empty line is skipped.
        QTest::newRow("ordinaire") << QByteArray("16777215\n0\n12\n") << 16777215 << 0 << 12;
        QTest::newRow("premiere ligne vide") << QByteArray("\n16777215\n0\n12\n") << 16777215 << 0 << 12;
        QTest::newRow("texte apres la valeur") << QByteArray("255 rouge\n65280 vert\n9 taille\n") << 255 << 65280 << 9;
        // 0x80000004 is 2147483652; as a signed 32-bit value that is 2147483652 - 4294967296 =
        // -2147483644, the number the file holds.
        QTest::newRow("couleur systeme") << QByteArray("-2147483644\n0\n8\n") << int(0x80000004) << 0 << 8;
        // Values missing from a short or empty file come out as 0, not as what the previous row
        // left.
        QTest::newRow("deux lignes") << QByteArray("1\n2\n") << 1 << 2 << 0;
        QTest::newRow("vide") << QByteArray("") << 0 << 0 << 0;
        QTest::newRow("CR LF") << QByteArray("7\r\n8\r\n9\r\n") << 7 << 8 << 9;
    }
    void lecture()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, fond);
        QFETCH(int, police);
        QFETCH(int, hauteur);
        m_inst->ecrire("Editeur/Options.txt", contenu);
        // OPTIONS is called after each write because it reads the file anew on every call.
        OPTIONS();
        QCOMPARE(Form105->R1->couleurFond(), fond);
        QCOMPARE(Form105->R1->couleurPolice(), police);
        QCOMPARE(Form105->R1->hauteurPolice(), hauteur);
        QCOMPARE(COULEUR_FOND, fond);
        QCOMPARE(COULEUR_CRAYON, police);
    }

    void echecs_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        // Each row must make OPTIONS throw ErreurES: digits followed by letters, 2147483648 (one
        // past the largest 32-bit int), and a decimal third value.
        QTest::newRow("lettres collees") << QByteArray("12abc\n0\n9\n");
        QTest::newRow("hors 32 bits") << QByteArray("2147483648\n0\n9\n");
        QTest::newRow("troisieme valeur") << QByteArray("1\n2\n1.5\n");
    }
    void echecs()
    {
        QFETCH(QByteArray, contenu);
        // Known values 1, 2 and 3 are loaded first so the checks after the failure can tell
        // whether anything changed.
        m_inst->ecrire("Editeur/Options.txt", "1\n2\n3\n");
        OPTIONS();
        m_inst->ecrire("Editeur/Options.txt", contenu);
        // message stays empty if no ErreurES is thrown, and then the comparison below fails.
        QString message;
        try {
            OPTIONS();
        } catch (const ErreurES &e) {
            message = e.description();
        }
        QCOMPARE(message, QStringLiteral("Invalid numeric format"));
        // Nothing is applied unless all three values were read.
        QCOMPARE(Form105->R1->couleurFond(), 1);
        QCOMPARE(Form105->R1->hauteurPolice(), 3);
    }

    void fichierManquant()
    {
        // With the file gone, OPTIONS must throw ErreurES with "File not found".
        QFile::remove(m_inst->fichier("Editeur/Options.txt"));
        QString message;
        try {
            OPTIONS();
        } catch (const ErreurES &e) {
            message = e.description();
        }
        QCOMPARE(message, QStringLiteral("File not found"));
    }

    void allerRetour()
    {
        Form105->R1->setCouleurFond(0x80000004);
        Form105->R1->setCouleurPolice(0x00FF00FF);
        Form105->R1->setHauteurPolice(32);
        SAUVER_BUREAU();
        // Values are written as signed decimals, one per line: 0x80000004 as -2147483644 and
        // 0x00FF00FF as 16711935.
        QCOMPARE(m_inst->lire("Editeur/Options.txt"), QByteArray("-2147483644\n16711935\n32\n"));
        // The background is reset so that only reading the file back can restore 0x80000004.
        Form105->R1->setCouleurFond(0);
        OPTIONS();
        QCOMPARE(Form105->R1->couleurFond(), int(0x80000004));
        QCOMPARE(Form105->R1->couleurPolice(), 0x00FF00FF);
        QCOMPARE(Form105->R1->hauteurPolice(), 32);
    }
};

TALVENOR_TEST_MAIN(TestReglages)
#include "tst_reglages.moc"
