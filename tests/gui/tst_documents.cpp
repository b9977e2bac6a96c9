// The document commands of the editor window and its open and save dialogs.
#include "barre_etat.h"
#include "dialogues_fichier.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "panneau.h"
#include "rapport_erreur.h"
#include "start.h"
#include "test_main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString sansTitre = QStringLiteral("Sanstitre.Alg");

// Answers the open and save dialogs from a queue (nothing = Cancel) and
// records each dialog asked for and the folder it would start in.
class RepondeurDialogues {
public:
    RepondeurDialogues()
    {
        DialogueFichier::installerRepondeur([this](const DialogueFichier &d) -> std::optional<QString> {
            genres.append(d.genre());
            departs.append(d.dossierDepart());
            return reponses.isEmpty() ? std::nullopt : reponses.takeFirst();
        });
    }
    ~RepondeurDialogues() { DialogueFichier::installerRepondeur({}); }
    RepondeurDialogues &repondre(const std::optional<QString> &nom)
    {
        reponses.append(nom);
        return *this;
    }

    QList<std::optional<QString>> reponses;
    QList<DialogueFichier::Genre> genres;
    QStringList departs;
};

QByteArray lire(const QString &nom)
{
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void ecrire(const QString &nom, const QByteArray &contenu)
{
    QDir().mkpath(QFileInfo(nom).absolutePath());
    QFile f(nom);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

// The test acts as a plain user meanwhile: root may write any file, so as
// root it takes the identity of nobody.
class UtilisateurOrdinaire {
public:
    UtilisateurOrdinaire()
        : m_root(::geteuid() == 0)
    {
        if (m_root && ::seteuid(nobody) != 0)
            qFatal("seteuid");
    }
    ~UtilisateurOrdinaire()
    {
        if (m_root && ::seteuid(0) != 0)
            qFatal("seteuid");
    }
    UtilisateurOrdinaire(const UtilisateurOrdinaire &) = delete;
    UtilisateurOrdinaire &operator=(const UtilisateurOrdinaire &) = delete;

    static constexpr uid_t nobody = 65534;
    // Gives a file or folder made by the test to the user it acts as.
    static void donner(const QString &nom, mode_t mode)
    {
        const QByteArray n = QFile::encodeName(nom);
        if (::geteuid() == 0)
            QVERIFY(::chown(n.constData(), nobody, gid_t(-1)) == 0);
        QVERIFY(::chmod(n.constData(), mode) == 0);
    }

private:
    bool m_root;
};

QString panneau(int i)
{
    return Form105->StatusBar1->panneau(i)->text();
}

// Types a name into a real file dialog and presses Return, as the user
// does. A dialog that stays open is cancelled, so the test fails, not hangs.
void taper(QFileDialog *d, const QString &nom)
{
    auto *saisie = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(saisie);
    QTest::keyClicks(saisie, nom);
    // For a name that exists the completer's list would take the Return.
    if (saisie->completer() && saisie->completer()->popup())
        saisie->completer()->popup()->hide();
    QTest::keyClick(saisie, Qt::Key_Return);
    if (d->isVisible())
        d->reject();
}

// Runs a command as the application runs an event handler: an error ends it
// and reaches the general error report (answered by the caller's responder).
bool lancer(void (TForm105::*commande)())
{
    return rapport::executer([commande] { (Form105->*commande)(); });
}

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;
    QString m_docs; // a folder of algorithm files, with a blank and an accent

    // A known state before a command: a modified text in a named or an
    // untitled document, the focus elsewhere, Trace and results enabled.
    void preparer(const QString &nom, bool modifie = true)
    {
        Form105->R1->setLignes({"ancien", "texte"});
        Form105->R1->setModifie(modifie);
        FFILENAME = nom;
        Form105->Panel9->setCaption(nom);
        Form105->StatusBar1->panneau(0)->setText(QStringLiteral("3 : 4"));
        Form105->StatusBar1->panneau(1)->setText(modifie ? QStringLiteral("Modifié") : QString());
        Form105->BitBtn5->setFocus();
        for (QWidget *b : {Form105->SpeedButton1, Form105->BitBtn_don_res, Form105->BitBtn_don_sim})
            b->setEnabled(true);
    }
    QString doc(const QString &nom) const { return m_docs + nom; }

private slots:
    void initTestCase()
    {
        // The file dialog keeps its history in the user's settings: not here.
        QStandardPaths::setTestModeEnabled(true);
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
        m_docs = m_inst->racine() + QStringLiteral("/mes algos é/");
        QDir().mkpath(m_docs);
        Form105->show();
        QApplication::setActiveWindow(Form105);
        QVERIFY(QTest::qWaitForWindowActive(Form105));
    }
    void cleanupTestCase()
    {
        Form105->hide();
        delete m_inst;
    }
    void init()
    {
        if (!Form105->isVisible()) {
            Form105->show();
            QApplication::setActiveWindow(Form105);
            QVERIFY(QTest::qWaitForWindowActive(Form105));
        }
    }

    // What each command leaves, with the save question answered No.
    void ceQueLaisseChaqueCommande_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<bool>("nomme");
        QTest::addColumn<QString>("choix");     // the dialog's answer, empty: Cancel
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("texte");     // vide, fichier, inchange
        QTest::addColumn<QString>("nom");       // sanstitre, choisi, inchange
        QTest::addColumn<QString>("titre");
        QTest::addColumn<bool>("modifie");
        QTest::addColumn<QString>("p0");
        QTest::addColumn<QString>("p1");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("trace");
        QTest::addColumn<bool>("resultats");

        const QString existant = QStringLiteral("lu.Txt");
        QTest::newRow("nouveau") << "Nouveau1" << true << "" << true << "vide" << "sanstitre" << "sanstitre"
                                 << false << "1 : 1" << "" << true << false << false;
        QTest::newRow("ouvrir charge") << "Ouvrir1" << true << existant << true << "fichier" << "choisi"
                                       << "choisi" << false << "1 : 1" << "" << true << false << false;
        QTest::newRow("ouvrir annule") << "Ouvrir1" << true << "" << true << "inchange" << "inchange"
                                       << "inchange" << true << "3 : 4" << "Modifié" << false << false << true;
        QTest::newRow("ouvrir absent") << "Ouvrir1" << false << "absent.Txt" << true << "inchange" << "inchange"
                                       << "inchange" << true << "3 : 4" << "Modifié" << false << false << true;
        QTest::newRow("fermer") << "N1" << true << "" << true << "vide" << "sanstitre" << "sanstitre" << false
                                << "1 : 1" << "" << false << false << true;
        QTest::newRow("enregistrer sans titre") << "Enregistrer1" << false << "choisi.Alg" << false << "inchange"
                                                << "choisi" << "choisi" << false << "3 : 4" << "" << false
                                                << true << true;
        QTest::newRow("enregistrer nomme") << "Enregistrer1" << true << "" << false << "inchange" << "inchange"
                                           << "inchange" << false << "3 : 4" << "" << false << true << true;
        QTest::newRow("enregistrer sous") << "EnregistrerSous1" << true << "sous.Alg" << false << "inchange"
                                          << "choisi" << "inchange" << false << "3 : 4" << "" << false << true
                                          << true;
    }
    void ceQueLaisseChaqueCommande()
    {
        QFETCH(QString, commande);
        QFETCH(bool, nomme);
        QFETCH(QString, choix);
        QFETCH(bool, question);
        QFETCH(QString, texte);
        QFETCH(QString, nom);
        QFETCH(QString, titre);
        QFETCH(bool, modifie);
        QFETCH(QString, p0);
        QFETCH(QString, p1);
        QFETCH(bool, focus);
        QFETCH(bool, trace);
        QFETCH(bool, resultats);

        ecrire(doc("lu.Txt"), "Soit\r\nDebut\rFin\n");
        QFile::remove(doc("absent.Txt"));
        const QString avant = nomme ? doc("avant.Alg") : sansTitre;
        preparer(avant);
        RepondeurBoites boites;
        RepondeurDialogues dialogues;
        dialogues.repondre(choix.isEmpty() ? std::nullopt : std::optional<QString>(doc(choix)));

        auto *action = Form105->findChild<QAction *>(commande);
        QVERIFY(action);
        action->trigger();

        const QString question1 = QStringLiteral("Enregistrer le fichier en cours :") + avant + QStringLiteral(" ?");
        QCOMPARE(!boites.demandes.isEmpty() && boites.demandes[0].texte == question1, question);
        const QString choisi = choix.isEmpty() ? QString() : doc(choix);
        auto attendu = [&](const QString &quoi) {
            return quoi == "sanstitre" ? sansTitre : quoi == "choisi" ? choisi : avant;
        };
        const QStringList lignes = texte == "vide"      ? QStringList{""}
                                   : texte == "fichier" ? QStringList{"Soit", "Debut", "Fin"}
                                                        : QStringList{"ancien", "texte"};
        QCOMPARE(Form105->R1->lignes(), lignes);
        QCOMPARE(FFILENAME, attendu(nom));
        QCOMPARE(Form105->Panel9->caption(), attendu(titre));
        QCOMPARE(Form105->R1->modifie(), modifie);
        QCOMPARE(panneau(0), p0);
        QCOMPARE(panneau(1), p1);
        QCOMPARE(Form105->focusWidget() == Form105->R1, focus);
        QCOMPARE(Form105->SpeedButton1->isEnabled(), trace);
        QCOMPARE(Form105->BitBtn_don_res->isEnabled(), resultats);
        QCOMPARE(Form105->BitBtn_don_sim->isEnabled(), resultats);
        if (commande.startsWith("Enregistrer"))
            QCOMPARE(lire(FFILENAME), QByteArray("ancien\ntexte\n"));
        if (QTest::currentDataTag() == QByteArray("ouvrir absent"))
            QCOMPARE(boites.textes().last(),
                     QStringLiteral("Le Fichier '") + doc("absent.Txt") + QStringLiteral("' n'existe pas?"));
    }

    // The save question in both answers, for untitled and named documents.
    // Open then cancels its dialog, so the text stays to be looked at.
    void questionEnregistrer_data()
    {
        QTest::addColumn<bool>("nomme");
        QTest::addColumn<bool>("oui");
        QTest::newRow("sans titre, oui") << false << true;
        QTest::newRow("sans titre, non") << false << false;
        QTest::newRow("nomme, oui") << true << true;
        QTest::newRow("nomme, non") << true << false;
    }
    void questionEnregistrer()
    {
        QFETCH(bool, nomme);
        QFETCH(bool, oui);
        const QString nom = nomme ? doc("question.Alg") : sansTitre;
        const QString fichier = nomme ? nom : m_inst->racine() + QLatin1Char('/') + sansTitre;
        ecrire(fichier, "vieux\n");
        preparer(nom);
        RepondeurBoites boites;
        boites.repondre(oui ? QMessageBox::Yes : QMessageBox::No);
        RepondeurDialogues dialogues;
        Form105->Ouvrir1Click();

        QCOMPARE(boites.textes(), QStringList{QStringLiteral("Enregistrer le fichier en cours :") + nom + " ?"});
        QCOMPARE(boites.demandes[0].boutons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(lire(fichier), oui ? QByteArray("ancien\ntexte\n") : QByteArray("vieux\n"));
        // The question's Yes alone clears nothing; no dialog is shown for it.
        QCOMPARE(dialogues.genres, QList<DialogueFichier::Genre>{DialogueFichier::Genre::Ouvrir});
        QVERIFY(Form105->R1->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QCOMPARE(FFILENAME, nom);
        QVERIFY(!Form105->SpeedButton1->isEnabled());
        QVERIFY(Form105->BitBtn_don_res->isEnabled());
    }

    // A text that is not modified asks nothing.
    void sansModificationRienDemande()
    {
        for (auto commande : {&TForm105::Nouveau1Click, &TForm105::N1Click, &TForm105::Ouvrir1Click}) {
            preparer(doc("calme.Alg"), false);
            RepondeurBoites boites;
            RepondeurDialogues dialogues;
            (Form105->*commande)();
            QVERIFY(boites.demandes.isEmpty());
        }
    }

    // A failed write in the question stops New, Open and Close there.
    void echecDansLaQuestion()
    {
        for (auto commande : {&TForm105::Nouveau1Click, &TForm105::N1Click, &TForm105::Ouvrir1Click}) {
            const QString nom = doc("pas de dossier/x.Alg");
            preparer(nom);
            RepondeurBoites boites;
            boites.repondre(QMessageBox::Yes);
            RepondeurDialogues dialogues;
            QVERIFY(!lancer(commande));
            QCOMPARE(boites.demandes.size(), 2);
            QVERIFY(boites.textes()[1].startsWith(QStringLiteral("Unable to create file \"") + nom + "\""));
            QVERIFY(dialogues.genres.isEmpty());
            QCOMPARE(Form105->R1->lignes(), QStringList({"ancien", "texte"}));
            QCOMPARE(FFILENAME, nom);
            QVERIFY(Form105->SpeedButton1->isEnabled());
        }
    }

    // The close steps: the dialog for a modified untitled text, the question
    // for a named one, then the settings file.
    void etapesDeFermeture_data()
    {
        QTest::addColumn<bool>("nomme");
        QTest::addColumn<bool>("modifie");
        QTest::addColumn<QString>("reponse"); // dialog: a name or empty; question: "oui"/"non"
        QTest::addColumn<bool>("dialogue");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("ecrit");
        QTest::newRow("sans titre, dialogue accepte") << false << true << "ferme.Alg" << true << false << true;
        QTest::newRow("sans titre, dialogue annule") << false << true << "" << true << false << false;
        QTest::newRow("nomme, oui") << true << true << "oui" << false << true << true;
        QTest::newRow("nomme, non") << true << true << "non" << false << true << false;
        QTest::newRow("non modifie") << true << false << "" << false << false << false;
    }
    void etapesDeFermeture()
    {
        QFETCH(bool, nomme);
        QFETCH(bool, modifie);
        QFETCH(QString, reponse);
        QFETCH(bool, dialogue);
        QFETCH(bool, question);
        QFETCH(bool, ecrit);

        const QString nom = nomme ? doc("nomme.Alg") : sansTitre;
        const QString cible = nomme ? nom : doc(reponse);
        QFile::remove(cible);
        QFile::remove(m_inst->racine() + QLatin1Char('/') + sansTitre);
        const QString options = m_inst->fichier(QStringLiteral("Editeur/Options.txt"));
        QFile::remove(options);
        preparer(nom, modifie);
        RepondeurBoites boites;
        boites.repondre(reponse == "oui" ? QMessageBox::Yes : QMessageBox::No);
        RepondeurDialogues dialogues;
        if (!nomme && !reponse.isEmpty())
            dialogues.repondre(cible);

        Form105->Quitter1->trigger();

        QVERIFY(!Form105->isVisible());
        QCOMPARE(dialogues.genres.size(), dialogue ? 1 : 0);
        QCOMPARE(boites.demandes.size(), question ? 1 : 0);
        QCOMPARE(lire(cible), ecrit ? QByteArray("ancien\ntexte\n") : QByteArray("<absent>"));
        QVERIFY(!QFile::exists(m_inst->racine() + QLatin1Char('/') + sansTitre));
        QCOMPARE(Form105->R1->modifie(), modifie && !ecrit);
        QCOMPARE(Form105->Panel9->caption(), ecrit ? cible : nom);
        QCOMPARE(lire(options), QByteArray("16777215\n0\n12\n"));
        // The document is still there when the editor opens again.
        QCOMPARE(Form105->R1->lignes(), QStringList({"ancien", "texte"}));
    }

    // A failed write in the close steps keeps the window open with its text,
    // and the settings file is not written.
    void fermetureEchouee()
    {
        const QString nom = doc("absent/x.Alg");
        preparer(nom);
        const QString options = m_inst->fichier(QStringLiteral("Editeur/Options.txt"));
        QFile::remove(options);
        RepondeurBoites boites;
        boites.repondre(QMessageBox::Yes);
        RepondeurDialogues dialogues;
        Form105->close();
        QVERIFY(Form105->isVisible());
        QCOMPARE(boites.demandes.size(), 2);
        QVERIFY(boites.textes()[1].startsWith(QStringLiteral("Unable to create file \"") + nom + "\""));
        QCOMPARE(Form105->R1->lignes(), QStringList({"ancien", "texte"}));
        QVERIFY(Form105->R1->modifie());
        QVERIFY(!QFile::exists(options));
        ecrire(options, "16777215\n0\n12\n");
    }

    // Save As leaves the title strip; later Saves write to the new file.
    void enregistrerSousGardeLeTitre()
    {
        preparer(doc("un.Alg"));
        RepondeurBoites boites;
        RepondeurDialogues dialogues;
        dialogues.repondre(doc("deux.Alg"));
        Form105->EnregistrerSous1Click();
        QCOMPARE(FFILENAME, doc("deux.Alg"));
        QCOMPARE(Form105->Panel9->caption(), doc("un.Alg"));
        Form105->R1->setLignes({"suite"});
        Form105->R1->setModifie(true);
        QFile::remove(doc("un.Alg"));
        Form105->Enregistrer1Click();
        QCOMPARE(lire(doc("deux.Alg")), QByteArray("suite\n"));
        QVERIFY(!QFile::exists(doc("un.Alg")));
        QVERIFY(dialogues.genres.size() == 1 && boites.demandes.isEmpty());
        // Close makes the document untitled: the next Save shows the dialog.
        Form105->N1Click();
        Form105->Enregistrer1Click();
        QCOMPARE(dialogues.genres.size(), 2);
    }

    // Save on a named file: the question "Sauvegarde au format Txt" for a
    // modified ".TXT" file, the extension taken from the file name only.
    void extensionTxt_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("modifie");
        QTest::addColumn<bool>("question");
        QTest::newRow(".txt") << "a.txt" << true << true;
        QTest::newRow(".Txt") << "a.Txt" << true << true;
        QTest::newRow(".TXT") << "a.TXT" << true << true;
        QTest::newRow(".tXt non modifie") << "a.tXt" << false << false;
        QTest::newRow(".Alg") << "a.Alg" << true << false;
        QTest::newRow(".txt.Alg") << "a.txt.Alg" << true << false;
        QTest::newRow("point dans le dossier") << "d.txt/a" << true << false;
        QTest::newRow(".txt2") << "a.txt2" << true << false;
    }
    void extensionTxt()
    {
        QFETCH(QString, nom);
        QFETCH(bool, modifie);
        QFETCH(bool, question);
        for (bool oui : {true, false}) {
            ecrire(doc(nom), "vieux\n");
            preparer(doc(nom), modifie);
            RepondeurBoites boites;
            boites.repondre(oui ? QMessageBox::Yes : QMessageBox::No);
            Form105->Enregistrer1Click();
            QCOMPARE(boites.textes(), question ? QStringList{"Sauvegarde au format Txt"} : QStringList());
            const bool ecrit = !question || oui;
            QCOMPARE(lire(doc(nom)), ecrit ? QByteArray("ancien\ntexte\n") : QByteArray("vieux\n"));
            QCOMPARE(Form105->R1->modifie(), !ecrit && modifie);
            QCOMPARE(panneau(1), !ecrit && modifie ? QStringLiteral("Modifié") : QString());
        }
    }

    // The dialogs' default extension: appended when the accepted name has
    // none and no file of exactly that name exists.
    void extensionParDefaut_data()
    {
        QTest::addColumn<bool>("ouvrir");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("ouvrir sans extension") << true << "nom" << false << "nom.TXT";
        QTest::newRow("ouvrir, le nom existe") << true << "nom" << true << "nom";
        QTest::newRow("ouvrir avec extension") << true << "nom.alg" << false << "nom.alg";
        QTest::newRow("enregistrer sans extension") << false << "nom" << false << "nom.alg";
        QTest::newRow("enregistrer, le nom existe") << false << "nom" << true << "nom";
        QTest::newRow("enregistrer, point du dossier") << false << "d.x/nom" << false << "d.x/nom.alg";
        QTest::newRow("enregistrer, autre extension") << false << "nom.Txt" << false << "nom.Txt";
    }
    void extensionParDefaut()
    {
        QFETCH(bool, ouvrir);
        QFETCH(QString, tape);
        QFETCH(bool, existe);
        QFETCH(QString, attendu);
        const QString dossier = m_docs + QStringLiteral("ext/");
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier + QStringLiteral("d.x"));
        if (existe)
            ecrire(dossier + tape, "x\n");
        preparer(doc("avant.Alg"), false);
        RepondeurBoites boites;
        RepondeurDialogues dialogues;
        dialogues.repondre(dossier + tape);
        if (ouvrir)
            Form105->Ouvrir1Click();
        else
            Form105->EnregistrerSous1Click();
        DialogueFichier *d = ouvrir ? Form105->OpenDialog1.get() : Form105->SaveDialog1.get();
        QCOMPARE(d->FileName, dossier + attendu);
    }

    // The real Qt dialogs: filters as listed, starting and remembered
    // folders, a name typed without extension.
    void vraisDialogues()
    {
        const QString dossier = m_docs + QStringLiteral("vrai/");
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        preparer(sansTitre, false);
        RepondeurBoites boites;

        QStringList filtres, affiches;
        QString depart;
        Form105->SaveDialog1->InitialDir = m_docs;
        surProchaineFenetreModale([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            if (!d)
                return void(w->close());
            filtres = d->nameFilters();
            depart = d->directory().absolutePath();
            if (auto *c = d->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < c->count(); ++i)
                    affiches.append(c->itemText(i));
            d->setDirectory(dossier);
            taper(d, QStringLiteral("l'algo"));
        });
        Form105->Enregistrer1Click();
        QCOMPARE(affiches, QStringList({"Algorithmes Orvo ( format Rtf:*.Alg)", "Algorithmes Orvo ( format Txt:*.Txt)"}));
        QCOMPARE(filtres.size(), 2);
        QCOMPARE(FFILENAME, dossier + QStringLiteral("l'algo.alg"));
        QCOMPARE(lire(FFILENAME), QByteArray("ancien\ntexte\n"));

        // Saved once: the save dialog starts in that folder next time, and
        // replaces an existing file without asking.
        Form105->R1->setLignes({"nouveau"});
        bool confirmation = false;
        surProchaineFenetreModale([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            if (!d)
                return void(w->close());
            depart = d->directory().absolutePath();
            // Gone with the dialog unless a box held it open.
            QTimer::singleShot(300, d, [&] {
                if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    confirmation = true;
                    m->reject();
                }
            });
            taper(d, QStringLiteral("l'algo.alg"));
        });
        Form105->EnregistrerSous1Click();
        QCOMPARE(QDir(depart), QDir(dossier));
        QVERIFY(!confirmation);
        QCOMPARE(lire(dossier + QStringLiteral("l'algo.alg")), QByteArray("nouveau\n"));

        // The open dialog starts in Exemples after the opening steps.
        Form105->FormActivate();
        ecrire(m_inst->fichier(QStringLiteral("Exemples/Ex.Txt")), "Soit\n");
        surProchaineFenetreModale([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            if (!d)
                return void(w->close());
            filtres = d->nameFilters();
            depart = d->directory().absolutePath();
            taper(d, QStringLiteral("Ex.Txt"));
        });
        Form105->Ouvrir1Click();
        QCOMPARE(QDir(depart), QDir(m_inst->fichier(QStringLiteral("Exemples"))));
        QCOMPARE(filtres.size(), 1);
        QVERIFY(filtres[0].startsWith(QStringLiteral("Algorithmes Orvo (format Txt :*.Txt)")));
        QCOMPARE(FFILENAME, m_inst->fichier(QStringLiteral("Exemples/Ex.Txt")));
        QCOMPARE(Form105->R1->lignes(), QStringList{"Soit"});
        QVERIFY(boites.demandes.isEmpty());
    }

    // The open dialog's pattern "*.Txt" matches capitals and small letters
    // as written.
    void motifSensibleALaCasse()
    {
        const QString dossier = m_docs + QStringLiteral("casse/");
        QDir(dossier).removeRecursively();
        for (const char *n : {"a.Txt", "b.txt", "c.TXT", "d.Alg"})
            ecrire(dossier + QLatin1String(n), "x\n");
        Form105->OpenDialog1->InitialDir = dossier;
        preparer(doc("avant.Alg"), false);
        QStringList vus;
        surProchaineFenetreModale([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            if (!d)
                return void(w->close());
            auto *vue = d->findChild<QAbstractItemView *>(QStringLiteral("listView"));
            if (vue) {
                // The folder is read in the background.
                (void)QTest::qWaitFor([vue] { return vue->model()->rowCount(vue->rootIndex()) > 0; });
                QTest::qWait(100);
                for (int i = 0; i < vue->model()->rowCount(vue->rootIndex()); ++i)
                    vus.append(vue->model()->index(i, 0, vue->rootIndex()).data().toString());
            }
            d->reject();
        });
        Form105->Ouvrir1Click();
        QCOMPARE(vus, QStringList{"a.Txt"});
    }

    // Reading: every kind of line end; names with blanks, accents, quotes;
    // a file that is not UTF-8 is read as Windows-1252.
    void lecture_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QByteArray>("reecrit");
        QTest::newRow("LF") << "lf.Txt" << QByteArray("a\nb\n") << QStringList{"a", "b"} << QByteArray("a\nb\n");
        QTest::newRow("CR LF") << "crlf.Txt" << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"}
                               << QByteArray("a\nb\n");
        QTest::newRow("CR") << "cr.Txt" << QByteArray("a\rb") << QStringList{"a", "b"} << QByteArray("a\nb\n");
        QTest::newRow("melange, lignes vides") << "m.Txt" << QByteArray("a\r\n\rb\n\n") << QStringList{"a", "", "b", ""}
                                               << QByteArray("a\n\nb\n\n");
        QTest::newRow("vide") << "vide.Txt" << QByteArray() << QStringList{""} << QByteArray();
        QTest::newRow("nom avec blancs et guillemets") << "l'algo \"n°1\" été.Alg" << QByteArray("Début\n")
                                                       << QStringList{"Début"} << QByteArray("Début\n");
        QTest::newRow("Windows-1252") << "ansi.Txt" << QByteArray("D\xe9" "but \x92x\x92\n")
                                      << QStringList{"Début ’x’"} << QByteArray("Début ’x’\n");
    }
    void lecture()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, contenu);
        QFETCH(QStringList, lignes);
        QFETCH(QByteArray, reecrit);
        ecrire(doc(nom), contenu);
        preparer(doc("avant.Alg"), false);
        RepondeurBoites boites;
        RepondeurDialogues dialogues;
        dialogues.repondre(doc(nom));
        Form105->Ouvrir1Click();
        QVERIFY(boites.demandes.isEmpty());
        QCOMPARE(Form105->R1->lignes(), lignes);
        QCOMPARE(FFILENAME, doc(nom));
        QCOMPARE(Form105->Panel9->caption(), doc(nom));
        // Written back: each line followed by one LF (no question: not modified).
        Form105->Enregistrer1Click();
        QCOMPARE(lire(doc(nom)), reecrit);
    }

    // A file that cannot be read: the general error report, and the editor
    // keeps everything, the Trace button too.
    void lectureImpossible_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("dossier") << "un dossier.Txt";
        QTest::newRow("octet NUL") << "nul.Txt";
    }
    void lectureImpossible()
    {
        QFETCH(QString, nom);
        QDir().mkpath(doc("un dossier.Txt"));
        ecrire(doc("nul.Txt"), QByteArray("Soit\n\0Fin\n", 10));
        preparer(doc("avant.Alg"), false);
        RepondeurBoites boites;
        RepondeurDialogues dialogues;
        dialogues.repondre(doc(nom));
        QVERIFY(!lancer(&TForm105::Ouvrir1Click));
        QCOMPARE(boites.demandes.size(), 1);
        QVERIFY(boites.textes()[0].startsWith(QStringLiteral("Unable to open file \"") + doc(nom) + "\""));
        QCOMPARE(Form105->R1->lignes(), QStringList({"ancien", "texte"}));
        QCOMPARE(FFILENAME, doc("avant.Alg"));
        QCOMPARE(Form105->Panel9->caption(), doc("avant.Alg"));
        QCOMPARE(panneau(0), QStringLiteral("3 : 4"));
        QVERIFY(Form105->SpeedButton1->isEnabled());
        QVERIFY(Form105->BitBtn_don_res->isEnabled());
    }

    // A failed write in Save's dialog branch or in Save As: FFILENAME holds
    // the chosen name already, the rest keeps its state.
    void ecritureImpossible_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("cible");
        QTest::newRow("enregistrer, dossier absent") << "Enregistrer1" << "absent/x.Alg";
        QTest::newRow("enregistrer sous, cible dossier") << "EnregistrerSous1" << "un dossier.Alg";
    }
    void ecritureImpossible()
    {
        QFETCH(QString, commande);
        QFETCH(QString, cible);
        QDir().mkpath(doc("un dossier.Alg"));
        preparer(commande == "Enregistrer1" ? sansTitre : doc("avant.Alg"));
        RepondeurBoites boites;
        RepondeurDialogues dialogues;
        dialogues.repondre(doc(cible));
        // The menu item reports the error itself, before it returns to Qt.
        Form105->findChild<QAction *>(commande)->trigger();
        QCOMPARE(boites.demandes.size(), 1);
        QVERIFY(boites.textes()[0].startsWith(QStringLiteral("Unable to create file \"") + doc(cible) + "\""));
        QCOMPARE(FFILENAME, doc(cible));
        QCOMPARE(Form105->Panel9->caption(), commande == "Enregistrer1" ? sansTitre : doc("avant.Alg"));
        QVERIFY(Form105->R1->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QVERIFY(QFileInfo(doc("un dossier.Alg")).isDir());
    }

    // A write that fails half way leaves the old file whole and no stray
    // file beside it (a file-size limit makes the write fail, even as root).
    // The limit's signal is left as the program sets it: it must not die.
    void ecritureAtomique()
    {
        const QString dossier = m_docs + QStringLiteral("atomique/");
        QDir(dossier).removeRecursively();
        ecrire(dossier + QStringLiteral("a.Alg"), "ancien contenu\n");
        preparer(dossier + QStringLiteral("a.Alg"));
        Form105->R1->setLignes(QStringList(2000, QStringLiteral("Ecrire(\"une ligne assez longue\")")));
        RepondeurBoites boites;

        rlimit avant{};
        getrlimit(RLIMIT_FSIZE, &avant);
        rlimit limite = avant;
        limite.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limite);
        const bool fini = lancer(&TForm105::Enregistrer1Click);
        setrlimit(RLIMIT_FSIZE, &avant);

        QVERIFY(!fini);
        QVERIFY(boites.textes()[0].startsWith(QStringLiteral("Unable to create file \"")));
        QCOMPARE(lire(dossier + QStringLiteral("a.Alg")), QByteArray("ancien contenu\n"));
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"a.Alg"});
        QVERIFY(Form105->R1->modifie());
    }

    // New and Close empty the text as one edit that Undo takes back.
    void annulerApresNouveauEtFermer()
    {
        for (auto commande : {&TForm105::Nouveau1Click, &TForm105::N1Click}) {
            preparer(doc("x.Alg"), false);
            (Form105->*commande)();
            QCOMPARE(Form105->R1->lignes(), QStringList{""});
            Form105->Annuler1Click();
            QCOMPARE(Form105->R1->lignes(), QStringList({"ancien", "texte"}));
            QVERIFY(Form105->R1->modifie());
        }
    }

    // A file the user may not write is not replaced on Save, even in a folder
    // where he may create files: the platform's error, the file as it was.
    void fichierProtege_data()
    {
        QTest::addColumn<bool>("aLui");  // the user's own file, read-only; else root's, 0644
        QTest::newRow("lecture seule") << true;
        QTest::newRow("fichier de root") << false;
    }
    void fichierProtege()
    {
        QFETCH(bool, aLui);
        if (!aLui && ::geteuid() != 0)
            QSKIP("needs root to own a file the user may not write");
        const QString dossier = doc(QStringLiteral("protege/"));
        QDir(dossier).removeRecursively();
        const QString nom = dossier + QStringLiteral("ro.Txt");
        ecrire(nom, "ancien contenu\n");
        for (const QString &d : {m_inst->racine(), m_docs, dossier})
            UtilisateurOrdinaire::donner(d, 0777);
        if (aLui)
            UtilisateurOrdinaire::donner(nom, 0444);
        struct stat avant {};
        QVERIFY(::stat(QFile::encodeName(nom).constData(), &avant) == 0);
        preparer(nom);
        RepondeurBoites boites;
        boites.repondre(QMessageBox::Yes); // saved in the Txt format
        bool fini = true;
        {
            UtilisateurOrdinaire utilisateur;
            fini = lancer(&TForm105::Enregistrer1Click);
        }
        QVERIFY(!fini);
        QCOMPARE(boites.demandes.size(), 2);
        QVERIFY2(boites.textes()[1].startsWith(QStringLiteral("Unable to create file \"") + nom + "\""),
                 qPrintable(boites.textes()[1]));
        QCOMPARE(lire(nom), QByteArray("ancien contenu\n"));
        struct stat apres {};
        QVERIFY(::stat(QFile::encodeName(nom).constData(), &apres) == 0);
        QCOMPARE(apres.st_ino, avant.st_ino);
        QCOMPARE(apres.st_uid, avant.st_uid);
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"ro.Txt"});
        QVERIFY(Form105->R1->modifie());
    }

    // A settings file the user may not write: the text file layer's error,
    // and the close is not completed.
    void reglagesProteges()
    {
        const QString options = m_inst->fichier(QStringLiteral("Editeur/Options.txt"));
        ecrire(options, "16777215\n0\n12\n");
        for (const QString &d : {m_inst->racine(), m_inst->chemin(), m_inst->fichier(QStringLiteral("Editeur"))})
            UtilisateurOrdinaire::donner(d, 0777);
        UtilisateurOrdinaire::donner(options, 0444);
        preparer(doc("x.Alg"), false);
        Form105->R1->setHauteurPolice(20);
        RepondeurBoites boites;
        {
            UtilisateurOrdinaire utilisateur;
            Form105->close();
        }
        Form105->R1->setHauteurPolice(12);
        QVERIFY(Form105->isVisible());
        QCOMPARE(boites.demandes.size(), 1);
        QVERIFY2(boites.textes()[0].startsWith(QStringLiteral("Access denied\n")), qPrintable(boites.textes()[0]));
        QCOMPARE(lire(options), QByteArray("16777215\n0\n12\n"));
        QVERIFY(::chmod(QFile::encodeName(options).constData(), 0644) == 0);
    }

    // With a cut-short creation FFILENAME is empty: a named document whose
    // writes fail with the platform's error.
    void nomVide()
    {
        preparer(QString());
        RepondeurBoites boites;
        boites.repondre(QMessageBox::Yes);
        QVERIFY(!lancer(&TForm105::Nouveau1Click));
        QCOMPARE(boites.textes()[0], QStringLiteral("Enregistrer le fichier en cours : ?"));
        QVERIFY(boites.textes()[1].startsWith(QStringLiteral("Unable to create file \"\"")));
        QCOMPARE(Form105->R1->lignes(), QStringList({"ancien", "texte"}));
        FFILENAME = sansTitre;
    }
};

TALVENOR_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
