// A settings file that cannot be read at start-up: the general error report,
// then the editor's creation steps are cut short and start-up goes on.
#include "barre_etat.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "start.h"
#include "test_main.h"
#include "Unitpascal.h"

#include <QFile>

class TestCreationSansReglages : public QObject {
    Q_OBJECT

private slots:
    void creationInterrompue()
    {
        InstallationTemporaire inst;
        QFile::remove(inst.fichier("Editeur/Options.txt"));
        RepondeurBoites r;
        r.repondre(QMessageBox::Ok);
        creerFenetres(inst.chemin());
        QCOMPARE(r.demandes.size(), 1);
        QVERIFY(r.demandes[0].texte.startsWith(QStringLiteral("File not found")));
        QVERIFY(r.demandes[0].boutons.testFlag(QMessageBox::Abort));
        QCOMPARE(FFILENAME, QString());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Form105->StatusBar1->panneau(i)->text(), QString());
        QCOMPARE(LONG_BOUCLE, 0);
        QCOMPARE(PAS_INDENTATION, 0);
        QVERIFY(!MOT_CLE_MAJUSCULE);
        QCOMPARE(Form105->R1->couleurFond(), 0x00FFFFFF);
        QCOMPARE(Form105->R1->hauteurPolice(), 9);
        // The windows after the editor were still created.
        QVERIFY(Form4 != nullptr);
        // And the editor, once opened, gives its text the keys.
        QWidget *focus = nullptr;
        surProchaineFenetreModale([&](QWidget *e) {
            focus = Form105->focusWidget();
            e->close();
        });
        Form105->montrerModal();
        QCOMPARE(focus, static_cast<QWidget *>(Form105->R1));
    }
};

TALVENOR_TEST_MAIN(TestCreationSansReglages)
#include "tst_creation_sans_reglages.moc"
