// Text files read and written line by line, and whole-file loads and saves.
#include "disque_restreint.h"
#include "erreurs.h"
#include "fichiers_texte.h"
#include "noms_fichiers.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        const QString chemin = ecrire(QStringLiteral("e.txt"), " \t\n-12 reste\n+7\n2147483647\n000000000012\n-00000000000000000007");
        FichierTexte f(chemin);
        f.ouvrirLecture();
        QCOMPARE(f.lireEntier(), -12);
        f.passerLigne();
        QCOMPARE(f.lireEntier(), 7);
        QCOMPARE(f.lireEntier(), 2147483647);
        // Leading zeros do not count against a value's length.
        QCOMPARE(f.lireEntier(), 12);
        QCOMPARE(f.lireEntier(), -7);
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

    // Valid UTF-8 is read as UTF-8; only the bytes that are not are read as
    // Windows-1252, so a stray byte leaves the correct accents alone.
    void encodage_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("UTF-8") << QByteArray("D\xc3\xa9" "but\n") << QStringList{u"Début"_qs};
        QTest::newRow("un octet isolé") << QByteArray("D\xc3\xa9" "but\n\xe9l\xe8ve\n")
                                         << QStringList{u"Début"_qs, u"élève"_qs};
        QTest::newRow("les deux sur une ligne") << QByteArray("\xc3\xa9t\xe9") << QStringList{u"été"_qs};
        QTest::newRow("Windows-1252 propre") << QByteArray("\x80 \x96\x9c") << QStringList{u"€ –œ"_qs};
        QTest::newRow("séquence coupée") << QByteArray("a\xc3\nb") << QStringList{u"aÃ"_qs, u"b"_qs};
        QTest::newRow("surrogat codé") << QByteArray("\xed\xa0\x80") << QStringList{u"í\u00a0€"_qs};
        QTest::newRow("forme trop longue") << QByteArray("\xc0\xaf") << QStringList{u"À¯"_qs};
        QTest::newRow("4 octets") << QByteArray("\xf0\x9f\x98\x80") << QStringList{u"\U0001F600"_qs};
        QTest::newRow("marque d'ordre gardée") << QByteArray("\xef\xbb\xbfx\n\xef\xbb\xbfy")
                                                << QStringList{u"\ufeffx"_qs, u"\ufeffy"_qs};
    }
    void encodage() { finsDeLigne(); }

    // A name read from a file keeps the bytes it is made of, UTF-8 or not.
    void nomGardeSesOctets()
    {
        const QByteArray octets("/tmp/inst\xe9/caf\xc3\xa9/\xff");
        const QString chemin = ecrire(QStringLiteral("Chemin.txt"), octets + "\r\n");
        FichierTexte f(chemin);
        f.ouvrirLecture();
        const QString nom = nomDepuisOctets(f.lireLigneOctets());
        f.fermer();
        QCOMPARE(octetsNom(nom), octets);
        QVERIFY(nom.contains(u"café"_qs));
        // The bytes of a byte-order mark are part of a name too, wherever they stand.
        for (const QByteArray &marque : {QByteArray("\xef\xbb\xbf/x"), QByteArray("/a\xff\xef\xbb\xbf")})
            QCOMPARE(octetsNom(nomDepuisOctets(marque)), marque);
        // A file under such a name is written and read back by it.
        const QString fichier = nomDepuisOctets(QFile::encodeName(m_dossier.path()) + "/r\xe9sultat");
        sauverLignes(fichier, {"un"});
        QVERIFY(::access((QFile::encodeName(m_dossier.path()) + "/r\xe9sultat").constData(), F_OK) == 0);
        QCOMPARE(chargerLignes(fichier), QStringList{"un"});
        // Qt's own folder removal could not name it.
        ::unlink(octetsNom(fichier).constData());
    }

    // A folder that refuses new files: the file, writable itself, is
    // rewritten in place, by a user who is not its folder's owner.
    void dossierVerrouille()
    {
        const QString dossier = m_dossier.path() + QStringLiteral("/verrou");
        QVERIFY(QDir().mkpath(dossier));
        const QString options = dossier + QStringLiteral("/Options.txt");
        const QString algo = dossier + QStringLiteral("/a.Alg");
        ecrire(QStringLiteral("verrou/Options.txt"), "1\n2\n3\n");
        ecrire(QStringLiteral("verrou/a.Alg"), "un texte plus long que le nouveau\n");
        for (const QString &n : {options, algo})
            QVERIFY(::chmod(QFile::encodeName(n).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(dossier).constData(), 0755) == 0);
        auto ecrireTout = [&] {
            FichierTexte f(options);
            f.creer();
            f.ecrireEntier(-5);
            f.ecrireLigne();
            f.fermer();
            sauverLignes(algo, {"court"});
        };
        if (::geteuid() == 0) {
            // root writes anywhere: the writer is a plain user, in a child.
            QVERIFY(::chmod(QFile::encodeName(m_dossier.path()).constData(), 0755) == 0);
            const pid_t pid = ::fork();
            if (pid == 0) {
                int code = 0;
                try {
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                        ::_exit(3);
                    ecrireTout();
                } catch (...) {
                    code = 1;
                }
                ::_exit(code);
            }
            int statut = 0;
            QVERIFY(::waitpid(pid, &statut, 0) == pid);
            QVERIFY(WIFEXITED(statut));
            QCOMPARE(WEXITSTATUS(statut), 0);
        } else {
            QVERIFY(::chmod(QFile::encodeName(dossier).constData(), 0555) == 0);
            ecrireTout();
            ::chmod(QFile::encodeName(dossier).constData(), 0755);
        }
        QCOMPARE(toutesLesLignes(options), QStringList{"-5"});
        QCOMPARE(chargerLignes(algo), QStringList{"court"});
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left
    }

    // A file rewritten in place (here: it has a second hard link, which a
    // rename would cut) on a disk without room for its new text: the space is
    // found missing before the first byte changes, and the failure reported.
    void enPlaceSurDisquePlein()
    {
        DisqueRestreint disque;
        const QString dossier = disque.monte() ? disque.point() : m_dossier.path();
        const QString nom = dossier + QStringLiteral("/lie.Alg");
        const QString lien = dossier + QStringLiteral("/autre nom.Alg");
        {
            QFile f(nom);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("ancien contenu\n");
        }
        QVERIFY(::link(QFile::encodeName(nom).constData(), QFile::encodeName(lien).constData()) == 0);
        const QStringList long10k(400, QStringLiteral("une ligne assez longue du nouveau texte"));
        const bool echec = disque.pendant(4096, [&] {
            try {
                sauverLignes(nom, long10k);
            } catch (const ErreurCreationFichier &) {
                return true;
            }
            return false;
        });
        QVERIFY(echec);
        QCOMPARE(chargerLignes(nom), QStringList{"ancien contenu"});
        QCOMPARE(chargerLignes(lien), QStringList{"ancien contenu"});
        // Once there is room, the same write goes through and keeps the link.
        sauverLignes(nom, {"nouveau"});
        QCOMPARE(chargerLignes(lien), QStringList{"nouveau"});
        QFile::remove(nom);
        QFile::remove(lien);
    }

    // A link stays a link: the file it names is the one replaced.
    void lienSuivi()
    {
        const QString cible = ecrire(QStringLiteral("cible.Alg"), "ancien\n");
        const QString lien = m_dossier.path() + QStringLiteral("/lien.Alg");
        QVERIFY(QFile::link(cible, lien));
        sauverLignes(lien, {"nouveau"});
        QVERIFY(QFileInfo(lien).isSymLink());
        QCOMPARE(chargerLignes(cible), QStringList{"nouveau"});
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
