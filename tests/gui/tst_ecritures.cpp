// Every file the windows write, on a disk that cannot take it: the former
// file stays whole (or the new one is whole), and the user is told.
#include "aide.h"
#include "barre_etat.h"
#include "dialogues_fichier.h"
#include "disque_restreint.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "impression.h"
#include "installation_temporaire.h"
#include "panneau.h"
#include "rapport_erreur.h"
#include "start.h"
#include "test_main.h"
#include "Unitpascal.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <functional>
#include <optional>

namespace {

// Installs, for its own lifetime, a file-dialogue responder that answers every DialogueFichier
// with the fixed name given at construction, so a "save as" picks that path without user input.
class RepondeurDialogues {
public:
    explicit RepondeurDialogues(const QString &nom)
    {
        DialogueFichier::installerRepondeur([nom](const DialogueFichier &) -> std::optional<QString> {
            return nom;
        });
    }
    // Installing an empty responder removes the fixed answer once the object leaves scope, so
    // dialogues shown after the branch that made it are not answered with a stale path.
    ~RepondeurDialogues() { DialogueFichier::installerRepondeur({}); }
};

// A file that cannot be opened reads as the marker "<absent>", so the check after each row can
// tell a missing file apart from an empty one.
QByteArray lire(const QString &nom)
{
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// QVERIFY and QCOMPARE here return only from this helper, but a failure is still recorded against
// the running test.
void ecrire(const QString &nom, const QByteArray &contenu)
{
    QFile f(nom);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contenu), contenu.size());
}

// An algorithm of about 10 KB: small enough to sit in a write buffer.
QStringList algorithme()
{
    // The loop appends numbered lines until the joined text reaches 10000 characters; the result
    // is the same on every call, which lets later checks compare the editor and the saved bytes
    // with a fresh call.
    QStringList lignes{"SOIT", "    somme, i : ENTIER", "DEBUT", "    somme := 0"};
    for (int i = 0; lignes.join('\n').size() < 10000; ++i)
        lignes.append(QStringLiteral("    somme := somme + %1 // ligne d'un algorithme assez long").arg(i));
    lignes.append(QStringLiteral("FIN"));
    return lignes;
}

QByteArray octets(const QStringList &lignes)
{
    // Joins with newlines plus one trailing newline and encodes as UTF-8: the exact bytes a
    // successful save of these lines is expected to produce.
    return (lignes.join('\n') + '\n').toUtf8();
}

// The returned bool is treated by the rows as "the command finished"; the rows expect false on a
// full disk.
bool lancer(const std::function<void()> &commande)
{
    return rapport::executer(commande);
}

} // namespace

class TestEcritures : public QObject {
    Q_OBJECT

    DisqueRestreint *m_disque = nullptr;
    InstallationTemporaire *m_inst = nullptr;
    QString m_docs;

    // The fake xdg-open appends each argument it receives to navigateur.txt, so this text lists
    // every page opened since the file was last removed.
    QString pagesOuvertes() const { return QString::fromUtf8(m_inst->lire(QStringLiteral("navigateur.txt"))); }

    // Puts the main editor into the state a save works on: the long algorithm, the modified flag,
    // "Modifié" in status panel 1 and the file name in both FFILENAME and the caption.
    void preparerDocument(const QString &nom)
    {
        Form105->R1->setLignes(algorithme());
        Form105->R1->setModifie(true);
        Form105->StatusBar1->panneau(1)->setText(QStringLiteral("Modifié"));
        FFILENAME = nom;
        Form105->Panel9->setCaption(nom);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_disque = new DisqueRestreint;
        // Without a mounted disk the restriction falls back to a file-size ceiling, as the warning
        // says.
        if (!m_disque->monte())
            qWarning("pas de tmpfs (il faut être root) : un plafond de taille de fichier tient lieu de disque plein");
        // The whole installation, and the current folder, on the small disk.
        const QByteArray tmpdirAvant = qgetenv("TMPDIR");
        // TMPDIR points at the small disk only while the installation is created and is restored
        // right after, so only the installation lands there.
        if (m_disque->monte())
            qputenv("TMPDIR", QFile::encodeName(m_disque->point()));
        m_inst = new InstallationTemporaire;
        qputenv("TMPDIR", tmpdirAvant);
        // Both scripts record their runs in files: the fake browser logs each URL, and the fake
        // executor logs each launch.
        m_inst->ecrireScript(QStringLiteral("navigateur/xdg-open"),
                             "echo \"$1\" >> '" + m_inst->fichier(QStringLiteral("navigateur.txt")).toUtf8() + "'\n");
        m_inst->ecrireScript(QStringLiteral("Executer/Executer"),
                             "echo lance >> '" + m_inst->fichier(QStringLiteral("executeur.txt")).toUtf8() + "'\n");
        // The navigateur folder comes first in PATH so its xdg-open is found before any system
        // one.
        qputenv("PATH", m_inst->fichier(QStringLiteral("navigateur")).toUtf8() + ":/usr/bin:/bin");
        creerFenetres(m_inst->chemin());
        m_docs = m_inst->racine() + QStringLiteral("/docs/");
        QDir().mkpath(m_docs);
        Form105->show();
        QApplication::setActiveWindow(Form105);
        QVERIFY(QTest::qWaitForWindowActive(Form105));
    }
    void cleanupTestCase()
    {
        Form105->R1->setModifie(false);
        Form105->hide();
        delete m_inst;
        delete m_disque;
    }

    // One row a file the windows write. `libre`: what the disk has left,
    // less than the file needs. `ancien`: the file beforehand (absent: none).
    void disquePlein_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<qint64>("libre");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("message");

        const QString impossible = QStringLiteral("Unable to create file \"");
        QTest::newRow("enregistrer") << "docs/a.Alg" << qint64(4096) << true << impossible;
        QTest::newRow("enregistrer sous") << "docs/b.Alg" << qint64(4096) << false << impossible;
        QTest::newRow("quitter en enregistrant") << "docs/a.Alg" << qint64(4096) << true << impossible;
        QTest::newRow("réglages") << "inst/Editeur/Options.txt" << qint64(0) << true
                                  << QStringLiteral("Disk write error");
        QTest::newRow("copie à imprimer") << "inst/Expose/Text.txt" << qint64(4096) << true << impossible;
        QTest::newRow("traduction") << "docs/t.PAS" << qint64(4096) << true << impossible;
        QTest::newRow("fichier d'échange") << "inst/Tmp/F_A_X" << qint64(4096) << true << impossible;
    }
    void disquePlein()
    {
        QFETCH(QString, cible);
        QFETCH(qint64, libre);
        QFETCH(bool, existe);
        QFETCH(QString, message);
        const QString nom = m_inst->racine() + QLatin1Char('/') + cible;
        const QByteArray ancien = "ancien contenu\n";
        QFile::remove(nom);
        if (existe)
            ecrire(nom, ancien);
        QFile::remove(m_inst->fichier(QStringLiteral("navigateur.txt")));
        QFile::remove(m_inst->fichier(QStringLiteral("executeur.txt")));
        const QString ligne = QString::fromLatin1(QTest::currentDataTag());

        RepondeurBoites boites;
        // Starts true so a row tag with no matching branch fails the check that follows all
        // branches.
        bool fini = true;
        if (ligne == QLatin1String("enregistrer")) {
            preparerDocument(nom);
            // The command runs inside pendant with the row's free-space limit, and its outcome
            // becomes fini.
            fini = m_disque->pendant(libre, [] { return lancer([] { Form105->Enregistrer1Click(); }); });
        } else if (ligne == QLatin1String("enregistrer sous")) {
            // The document starts under another name; the dialogue answers with the target, and
            // FFILENAME must then hold the new name even though writing failed.
            preparerDocument(m_docs + QStringLiteral("a.Alg"));
            RepondeurDialogues dialogue(nom);
            fini = m_disque->pendant(libre, [] { return lancer([] { Form105->EnregistrerSous1Click(); }); });
            QCOMPARE(FFILENAME, nom);
        } else if (ligne == QLatin1String("quitter en enregistrant")) {
            preparerDocument(nom);
            // Answers Yes to the save-before-quit question, so quitting tries to write the
            // document.
            boites.repondre(QMessageBox::Yes);
            // Quitter1Click's own outcome is not used; whether it finished is judged by whether
            // the window closed.
            m_disque->pendant(libre, [] {
                Form105->Quitter1Click();
                return true;
            });
            // The close is cancelled: the window stays open with its text.
            fini = !Form105->isVisible();
            QCOMPARE(Form105->R1->lignes(), algorithme());
        } else if (ligne == QLatin1String("réglages")) {
            preparerDocument(m_docs + QStringLiteral("a.Alg"));
            // With nothing to save, quitting writes only the settings file, which this row gives
            // zero free bytes.
            Form105->R1->setModifie(false);
            m_disque->pendant(libre, [] {
                Form105->Quitter1Click();
                return true;
            });
            fini = !Form105->isVisible();
        } else if (ligne == QLatin1String("copie à imprimer")) {
            preparerDocument(m_docs + QStringLiteral("a.Alg"));
            boites.repondre(QMessageBox::Yes);
            fini = m_disque->pendant(libre, [] { return lancer([] { Form105->print1Click(); }); });
            // Gives any wrongly started browser script time to run before its log is checked.
            QTest::qWait(200);
            QCOMPARE(pagesOuvertes(), QString());  // no browser after a failed copy
        } else if (ligne == QLatin1String("traduction")) {
            // The translation path uses Form4 and FFILENAME2; its editor must still be marked
            // modified after the failed write, then is cleared so later rows start clean.
            FFILENAME2 = nom;
            Form4->Richedit2->setLignes(algorithme());
            Form4->Richedit2->setModifie(true);
            fini = m_disque->pendant(libre, [] { return lancer([] { Form4->SpeedButton3Click(); }); });
            QVERIFY(Form4->Richedit2->modifie());
            Form4->Richedit2->setModifie(false);
        } else if (ligne == QLatin1String("fichier d'échange")) {
            preparerDocument(m_docs + QStringLiteral("a.Alg"));
            fini = m_disque->pendant(libre, [] { return lancer([] { Form105->b4Click(); }); });
            QVERIFY(!QFile::exists(m_inst->fichier(QStringLiteral("executeur.txt"))));  // not started
        }

        // Every row expects its command to have failed or been cancelled.
        QVERIFY(!fini);
        // The last message shown must start with the row's text; on failure all messages are
        // printed joined by " | ".
        QVERIFY2(!boites.textes().isEmpty() && boites.textes().last().startsWith(message),
                 qPrintable(boites.textes().join(" | ")));
        // The target keeps its former bytes, or stays absent when it had none.
        QCOMPARE(lire(nom), existe ? ancien : QByteArray("<absent>"));
        // No temporary file is left beside it.
        const QStringList restes = QDir(QFileInfo(nom).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &r : restes)
            QVERIFY2(!r.startsWith(QLatin1Char('.')), qPrintable(r));
        // While the editor still holds unsaved text the status bar must still say so; the flag is
        // then cleared for the next row.
        if (Form105->R1->modifie()) {
            QCOMPARE(Form105->StatusBar1->panneau(1)->text(), QStringLiteral("Modifié"));
            Form105->R1->setModifie(false);
        }
        // Once there is room again the same command succeeds.
        if (ligne == QLatin1String("enregistrer")) {
            Form105->R1->setModifie(true);
            QVERIFY(lancer([] { Form105->Enregistrer1Click(); }));
            QCOMPARE(lire(nom), octets(algorithme()));
            QVERIFY(!Form105->R1->modifie());
        }
    }

    // A file with one stray byte keeps its correct accents, and a plain save
    // writes the text back as UTF-8; a byte-order mark is kept.
    void encodageGardeALaRelecture_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QByteArray>("ecrit");
        // The first line is valid UTF-8 and the second uses single-byte accents; after reading,
        // both must show the same accented text, and the save writes both as UTF-8.
        QTest::newRow("un octet isolé") << QByteArray("ECRIRE(\"D\xc3\xa9" "but\")\nECRIRE(\"\xe9l\xe8ve\")\n")
                                         << QStringList{QString::fromUtf8("ECRIRE(\"Début\")"),
                                                        QString::fromUtf8("ECRIRE(\"élève\")")}
                                         << QByteArray("ECRIRE(\"D\xc3\xa9" "but\")\nECRIRE(\"\xc3\xa9l\xc3\xa8ve\")\n");
        // A leading byte-order mark is kept on save while CRLF line ends are written back as LF.
        QTest::newRow("marque d'ordre") << QByteArray("\xef\xbb\xbf" "DEBUT\r\nFIN\r\n")
                                         << QStringList{"DEBUT", "FIN"}
                                         << QByteArray("\xef\xbb\xbf" "DEBUT\nFIN\n");
    }
    void encodageGardeALaRelecture()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QStringList, lignes);
        QFETCH(QByteArray, ecrit);
        const QString nom = m_docs + QStringLiteral("encodage.Alg");
        ecrire(nom, fichier);
        Form105->R1->setModifie(false);
        // The responder is set only around Ouvrir1Click and then removed, so the open dialogue
        // picks this file and no later dialogue does.
        DialogueFichier::installerRepondeur([nom](const DialogueFichier &) -> std::optional<QString> { return nom; });
        Form105->Ouvrir1Click();
        DialogueFichier::installerRepondeur({});
        QCOMPARE(Form105->R1->lignes(), lignes);
        QVERIFY(lancer([] { Form105->Enregistrer1Click(); }));
        QCOMPARE(lire(nom), ecrit);
        // Starts a new document so the next row or test does not inherit this file in the editor.
        Form105->Nouveau1Click();
    }
};

// Supplies the program entry that runs this test class.
TALVENOR_TEST_MAIN(TestEcritures)
#include "tst_ecritures.moc"
