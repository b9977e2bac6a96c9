// End to end with the real executor and indenter of the assembled
// installation: every example algorithm is executed, simulated and indented
// from the editor window, both viewers are opened, and the simulation is
// stepped through to its end.
#include "Result.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "fichiers_texte.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "rapport_erreur.h"
#include "unit6.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

QString construite(const QString &relatif)
{
    return installationConstruite() + relatif;
}

QStringList exemples()
{
    QStringList noms;
    const QDir d(construite(QStringLiteral("Exemples")));
    for (const QFileInfo &f : d.entryInfoList(QDir::Files, QDir::Name))
        if (f.suffix().compare(QStringLiteral("Alg"), Qt::CaseInsensitive) == 0
            || f.suffix().compare(QStringLiteral("Txt"), Qt::CaseInsensitive) == 0)
            noms.append(f.fileName());
    return noms;
}

// Why the test cannot run here, or empty.
QString manque()
{
    for (const char *p : {"Executer/Executer", "Arranger/Indenter"})
        if (!QFileInfo(construite(QLatin1String(p))).isExecutable())
            return QStringLiteral("no %1 in the assembled installation").arg(QLatin1String(p));
    if (exemples().isEmpty())
        return QStringLiteral("no example algorithm in the assembled installation");
    return QString();
}

} // namespace

class TestBoutEnBout : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

    struct Issue {
        std::int32_t err = 0, ligne = 0;
        QString message;
    };
    static Issue issue()
    {
        Issue i;
        LIRE_ERREUR(i.err, i.ligne, i.message);
        return i;
    }
    // Runs a command of the editor as a click would; returns the boxes shown.
    static QStringList commande(void (TForm105::*gestionnaire)(), QMessageBox::StandardButton reponse = QMessageBox::Ok)
    {
        RepondeurBoites r;
        r.repondre(reponse);
        rapport::executer([gestionnaire] { (Form105->*gestionnaire)(); });
        return r.textes();
    }
    // Opens a viewer from its editor button and runs the steps inside it.
    static void dansVisionneur(QAbstractButton *bouton, QWidget *attendu, const std::function<void()> &etapes)
    {
        QWidget *ouverte = nullptr;
        RepondeurBoites r;
        surProchaineFenetreModale(
            [&](QWidget *w) {
                ouverte = w;
                etapes();
                if (w->isVisible())
                    w->close();
            },
            20000);
        bouton->click();
        QCOMPARE(ouverte, attendu);
        QCOMPARE(r.textes(), QStringList());
    }
    QStringList lignesTmp(const QString &nom) const { return chargerLignes(m_inst->fichier("Tmp/" + nom)); }

private slots:
    void initTestCase()
    {
        const QString raison = manque();
        if (!raison.isEmpty())
            QSKIP(qPrintable(raison));
        m_inst = new InstallationTemporaire;
        for (const char *p : {"Executer/Executer", "Arranger/Indenter"}) {
            QFile::remove(m_inst->fichier(QLatin1String(p)));
            QVERIFY(QFile::copy(construite(QLatin1String(p)), m_inst->fichier(QLatin1String(p))));
        }
        for (const QString &e : exemples())
            QVERIFY(QFile::copy(construite("Exemples/" + e), m_inst->fichier("Exemples/" + e)));
        creerFenetres(m_inst->chemin());
        Form105->show();
        QVERIFY(QTest::qWaitForWindowActive(Form105));
    }
    void cleanupTestCase()
    {
        if (Form105)
            Form105->hide();
        delete m_inst;
    }

    void exemple_data()
    {
        QTest::addColumn<QString>("nom");
        for (const QString &e : exemples())
            QTest::newRow(qPrintable(e)) << e;
    }
    void exemple()
    {
        QFETCH(QString, nom);
        const QStringList algorithme = chargerLignes(m_inst->fichier("Exemples/" + nom));
        Form105->R1->setLignes(algorithme);

        // Execute, then the data and results.
        QStringList boites = commande(&TForm105::b4Click);
        const Issue execution = issue();
        QVERIFY2(execution.err != 2, qPrintable(execution.message));
        QCOMPARE(boites.isEmpty(), execution.err == 1);
        QVERIFY(!Form105->SpeedButton1->isEnabled());
        QVERIFY(Form105->BitBtn_don_res->isEnabled());
        QVERIFY(!Form105->BitBtn_don_sim->isEnabled());
        const QStringList donnees = lignesTmp("Donnees.vrx");
        const QStringList resultats = lignesTmp("Resultats.vrx");
        dansVisionneur(Form105->BitBtn_don_res, Form7, [&] {
            QCOMPARE(TForm7::LIGNES(Form7->RichEdit1), donnees);
            QCOMPARE(TForm7::LIGNES(Form7->RichEdit2), resultats);
        });

        // Simulate, then the data and trace, then step through the trace.
        boites = commande(&TForm105::b2Click);
        const Issue simulation = issue();
        QVERIFY2(simulation.err != 2, qPrintable(simulation.message));
        QVERIFY(Form105->SpeedButton1->isEnabled());
        QVERIFY(Form105->BitBtn_don_res->isEnabled());
        QVERIFY(Form105->BitBtn_don_sim->isEnabled());
        const QStringList trace = lignesTmp("Simulation.vrx");
        QVERIFY(!trace.isEmpty());
        dansVisionneur(Form105->BitBtn_don_sim, Form7, [&] {
            QCOMPARE(TForm7::LIGNES(Form7->RichEdit2), trace);
        });
        bool finVue = false;
        dansVisionneur(Form105->SpeedButton1, form6, [&] {
            QCOMPARE(form6->Richedit1->lignes(), Form105->R1->lignes());
            // A few single steps, then to the module ends, so that a long
            // trace stays quick to go through.
            RepondeurBoites r;
            for (qsizetype pas = 0; pas <= trace.size() + 1 && !finVue; ++pas) {
                rapport::executer([pas] {
                    if (pas < 20)
                        form6->SpeedButton2Click();
                    else
                        form6->SpeedButton4Click();
                });
                finVue = r.textes().contains(QStringLiteral("Fin simulation"));
            }
            QVERIFY(form6->RichEdit2->nombreLignes() > 0);
        });
        QVERIFY(finVue);

        // Indent: the text is replaced and marked modified; a second run
        // changes nothing, and the indented algorithm still compiles.
        boites = commande(&TForm105::b3Click, QMessageBox::Yes);
        QCOMPARE(boites.size(), 1);
        QCOMPARE(issue().err, 1);
        QVERIFY(Form105->R1->modifie());
        const QStringList indente = Form105->R1->lignes();
        QVERIFY(!indente.join(QString()).trimmed().isEmpty());
        commande(&TForm105::b3Click, QMessageBox::Yes);
        QCOMPARE(issue().err, 1);
        QCOMPARE(Form105->R1->lignes(), indente);
        commande(&TForm105::b4Click);
        QVERIFY(issue().err != 2);
    }
};

TALVENOR_TEST_MAIN(TestBoutEnBout)
#include "tst_bout_en_bout.moc"
