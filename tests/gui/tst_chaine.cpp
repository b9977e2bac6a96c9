// The window chain: start, welcome and editor windows shown modally one over
// the other, hidden on close and found again with their state.
#include "barre_etat.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "start.h"
#include "test_main.h"
#include "Unit27.h"

#include <QPlainTextEdit>
#include <QPushButton>

class TestChaine : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

private slots:
    void initTestCase()
    {
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
    }
    void cleanupTestCase() { delete m_inst; }

    void demarrerCommencerQuitter()
    {
        form1->show();
        bool accueilVu = false, editeurVu = false, usageVu = false;
        surProchaineFenetreModale([&](QWidget *w) {
            accueilVu = (w == form600);
            QCOMPARE(form600->Richedit1->toPlainText(), QStringLiteral("Présentation de Talvenor\nDeuxième ligne"));
            QCOMPARE(Form105->HTMLHelpDatabase1 != nullptr, true);
            form600->BitBtn5->click();
            usageVu = form600->Richedit1->toPlainText() == QStringLiteral("Utilisation de Talvenor");
            surProchaineFenetreModale([&](QWidget *e) {
                editeurVu = (e == Form105);
                // The keys go to the text at once, not to the first button.
                QCOMPARE(Form105->focusWidget(), static_cast<QWidget *>(Form105->R1));
                Form105->R1->setLignes({"gardé"});
                e->close();
            });
            form600->BitBtn3->click();
            // Back in the welcome window once the editor has closed.
            QVERIFY(!Form105->isVisible());
            QVERIFY(form600->isVisible());
            form600->BitBtn2->click();
        });
        form1->Button1->click();
        QVERIFY(accueilVu);
        QVERIFY(usageVu);
        QVERIFY(editeurVu);
        QVERIFY(!form600->isVisible());
        QVERIFY(form1->isVisible());
    }

    void reouvertureGardeLEtat()
    {
        // The welcome window shows the presentation again; the editor its text.
        form600->BitBtn5->click();
        QString texteAccueil, texteEditeur;
        surProchaineFenetreModale([&](QWidget *w) {
            texteAccueil = form600->Richedit1->toPlainText();
            surProchaineFenetreModale([&](QWidget *e) {
                texteEditeur = Form105->R1->lignes().join('\n');
                e->close();
            });
            form600->BitBtn3->click();
            w->close();
        });
        form1->Button1->click();
        QCOMPARE(texteAccueil, QStringLiteral("Présentation de Talvenor\nDeuxième ligne"));
        QCOMPARE(texteEditeur, QStringLiteral("gardé"));
    }

    // Every opening gives the text the keys, also after another control of
    // the editor had the focus when it was last closed.
    void focusDansLeTexteAChaqueOuverture()
    {
        QWidget *auRetour = nullptr;
        surProchaineFenetreModale([&](QWidget *w) {
            surProchaineFenetreModale([&](QWidget *e) {
                Form105->BitBtn5->setFocus();
                QCOMPARE(Form105->focusWidget(), static_cast<QWidget *>(Form105->BitBtn5));
                e->close();
            });
            form600->BitBtn3->click();
            surProchaineFenetreModale([&](QWidget *e) {
                auRetour = Form105->focusWidget();
                e->close();
            });
            form600->BitBtn3->click();
            w->close();
        });
        form1->Button1->click();
        QCOMPARE(auRetour, static_cast<QWidget *>(Form105->R1));
    }

    void texteAccueilManquant()
    {
        RepondeurBoites r;
        r.repondre(QMessageBox::Ok);
        const QString avant = form600->Richedit1->toPlainText();
        QFile::remove(m_inst->fichier("Editeur/Demo2.txt"));
        QTest::mouseClick(form600->BitBtn5, Qt::LeftButton);
        QCOMPARE(r.demandes.size(), 1);
        QVERIFY(r.demandes[0].texte.contains(QStringLiteral("Unable to open file")));
        QVERIFY(r.demandes[0].texte.contains(m_inst->fichier("Editeur/Demo2.txt")));
        QCOMPARE(form600->Richedit1->toPlainText(), avant);
    }

    void fermetureEcritLesReglages()
    {
        Form105->R1->setCouleurFond(0x80000004);
        Form105->R1->setCouleurPolice(255);
        Form105->R1->setHauteurPolice(14);
        Form105->R1->setModifie(false);
        dansFenetreModale(Form105, [] { Form105->montrerModal(); }, [] {});
        QCOMPARE(m_inst->lire("Editeur/Options.txt"), QByteArray("-2147483644\n255\n14\n"));
    }

    void reglagesNonEcritsLaFenetreReste()
    {
        // A folder in the settings file's place: the write fails, the close is
        // cancelled, and every further attempt reports the error again.
        QFile::remove(m_inst->fichier("Editeur/Options.txt"));
        QDir().mkpath(m_inst->fichier("Editeur/Options.txt/x"));
        RepondeurBoites r;
        bool resteOuverte = false;
        surProchaineFenetreModale([&](QWidget *e) {
            e->close();
            e->close();
            resteOuverte = e->isVisible();
            QDir(m_inst->fichier("Editeur/Options.txt")).removeRecursively();
            e->close();
        });
        Form105->montrerModal();
        QVERIFY(resteOuverte);
        QCOMPARE(r.demandes.size(), 2);
        QVERIFY(!Form105->isVisible());
        QCOMPARE(m_inst->lire("Editeur/Options.txt"), QByteArray("-2147483644\n255\n14\n"));
    }
};

TALVENOR_TEST_MAIN(TestChaine)
#include "tst_chaine.moc"
