// The wait for a tool run, with the real executor and indenter: whatever a
// second command is asked for by during a run (its mnemonic, the timer of an
// animated click, a queued click, a posted key) is dropped, no window or box
// opens, the buttons show the run that was started, and the program answers
// afterwards.
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "lanceur.h"
#include "rapport_erreur.h"
#include "test_main.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

namespace {

const QStringList algorithme{"SOIT i, s : ENTIER", "DEBUT", "  s := 0",
                             "  POUR i DE 1 JUSQUA 2000 FAIRE", "    s := s + i MOD 7", "  FINPOUR",
                             "  ECRIRE(s)", "FIN"};

// Counts the windows that are shown, the editor's own excepted.
struct CompteurFenetres : QObject {
    int montrees = 0;
    bool eventFilter(QObject *objet, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(objet);
        if (e->type() == QEvent::Show && w && w->isWindow() && w != Form105)
            ++montrees;
        return false;
    }
};

double tempsProcesseur()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

} // namespace

class TestAttente : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

    // The real program behind a script that notes each start and takes a
    // moment before it, so that the run outlasts a mnemonic's timer.
    void envelopper(const QString &relatif, const QByteArray &pause)
    {
        m_inst->ecrireScript(relatif, "echo \"$0\" >> \"$(dirname \"$1\")/lancements.txt\"\nsleep " + pause
                                          + "\nexec '" + QFile::encodeName(installationConstruite() + relatif)
                                          + "' \"$@\"\n");
    }
    QStringList lancements() const
    {
        const QString s = QString::fromUtf8(m_inst->lire(QStringLiteral("Tmp/lancements.txt")));
        QStringList l = s.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &nom : l)
            nom = nom.section(QLatin1Char('/'), -2);
        return l;
    }
    static QPushButton *bouton(char lettre)
    {
        switch (lettre) {
        case 'X': return Form105->b4;
        case 'S': return Form105->b2;
        case 'I': return Form105->b3;
        case 'T': return Form105->SpeedButton1;
        case 'N': return Form105->BitBtn_don_res;
        default: return Form105->BitBtn_don_sim;
        }
    }
    static QString etatBoutons()
    {
        auto e = [](QWidget *w) { return w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'); };
        return QString() + e(Form105->SpeedButton1) + e(Form105->BitBtn_don_res) + e(Form105->BitBtn_don_sim);
    }
    static Qt::Key touche(char lettre) { return Qt::Key(Qt::Key_A + (lettre - 'A')); }

private slots:
    void initTestCase()
    {
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
        envelopper(QStringLiteral("Executer/Executer"), "0.4");
        envelopper(QStringLiteral("Arranger/Indenter"), "0.4");
        Form105->show();
        QVERIFY(QTest::qWaitForWindowActive(Form105));
    }
    void cleanupTestCase()
    {
        lanceur::siLance({});
        Form105->hide();
        delete m_inst;
    }

    void secondeCommandePendantUnLancement_data()
    {
        QTest::addColumn<char>("premiere");
        QTest::addColumn<char>("seconde");
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("boutons"); // Trace, data/results, data/trace afterwards
        for (const char premiere : {'X', 'S', 'I'})
            for (const char seconde : {'X', 'S', 'I', 'T', 'N', 'L'}) {
                const QString programme = premiere == 'I' ? "Arranger/Indenter" : "Executer/Executer";
                // All three are enabled before the run, so that each second command can be asked for.
                const QString boutons = premiere == 'X' ? "010" : "111";
                QTest::addRow("Alt+%c puis Alt+%c", premiere, seconde) << premiere << seconde << programme << boutons;
            }
    }
    void secondeCommandePendantUnLancement()
    {
        QFETCH(char, premiere);
        QFETCH(char, seconde);
        QFETCH(QString, programme);
        QFETCH(QString, boutons);
        Form105->R1->setLignes(algorithme);
        Form105->R1->setModifie(false);
        Form105->SpeedButton1->setEnabled(true);
        Form105->BitBtn_don_res->setEnabled(true);
        Form105->BitBtn_don_sim->setEnabled(true);
        QFile::remove(m_inst->fichier(QStringLiteral("Tmp/lancements.txt")));
        Form105->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form105));
        Form105->R1->setFocus();

        RepondeurBoites r;
        if (premiere == 'I')
            r.repondre(QMessageBox::Yes);
        CompteurFenetres compteur;
        qApp->installEventFilter(&compteur);
        QPushButton *second = bouton(seconde);
        lanceur::siLance([&] {
            QTest::keyClick(Form105, touche(seconde), Qt::AltModifier);
            QCoreApplication::postEvent(Form105->R1, new QKeyEvent(QEvent::KeyPress, touche(seconde), Qt::AltModifier));
            QCoreApplication::postEvent(Form105->R1, new QKeyEvent(QEvent::KeyRelease, touche(seconde), Qt::AltModifier));
            second->animateClick();
            QMetaObject::invokeMethod(second, &QAbstractButton::click, Qt::QueuedConnection);
            QTimer::singleShot(0, second, [second] { second->click(); });
        });
        QTest::keyClick(Form105, touche(premiere), Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!lancements().isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!lanceur::attenteEnCours(), 10000);
        // Whatever was kept for later would act now.
        QTest::qWait(300);
        lanceur::siLance({});
        qApp->removeEventFilter(&compteur);

        QCOMPARE(lancements(), QStringList{programme});
        QCOMPARE(compteur.montrees, 0);
        QCOMPARE(r.demandes.size(), premiere == 'I' ? 1 : 0);
        QCOMPARE(etatBoutons(), boutons);
        QVERIFY(!second->isDown());
        // And the editor takes the next key.
        Form105->R1->setFocus();
        Form105->R1->setSelStart(1);
        QTest::keyClick(Form105->R1, Qt::Key_K);
        QVERIFY2(Form105->R1->lignes().first().startsWith(QLatin1Char('k')),
                 qPrintable(Form105->R1->lignes().first()));
    }

    // The wait sleeps in the system: a program that runs one second costs
    // the editor almost nothing.
    void attenteSansProcesseur()
    {
        m_inst->ecrireScript(QStringLiteral("Executer/Executer"), "sleep 1\nprintf '1 0\\n' > \"$(dirname \"$1\")/F_erreur.txt\"\n");
        Form105->R1->setLignes(algorithme);
        const double avant = tempsProcesseur();
        rapport::executer([] { Form105->b4Click(); });
        const double pris = tempsProcesseur() - avant;
        envelopper(QStringLiteral("Executer/Executer"), "0.4");
        QVERIFY2(pris < 0.3, qPrintable(QString::number(pris)));
    }
};

TALVENOR_TEST_MAIN(TestAttente)
#include "tst_attente.moc"
