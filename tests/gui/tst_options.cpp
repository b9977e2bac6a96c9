// The indentation and simulation option windows, opened from the editor's
// buttons: their first opening, what they keep between openings, their keys.
// The windows keep their controls from one test to the next, so the order
// of the tests matters.
#include "Options_indent.h"
#include "Options_simul.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "panneau.h"
#include "test_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>

// Test cases run in declaration order and share the two option windows and the globals they set,
// so each case starts from the state the previous ones left behind.
class TestOptions : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

    // Opens a window with the editor's button, runs the steps inside it;
    // true when the steps left it open (it is closed then).
    static bool dans(QPushButton *bouton, const std::function<void()> &etapes)
    {
        bool resteOuverte = false;
        bool ouverte = false;
        // The callback has to be registered before the click, because the click is what opens the
        // modal window. The steps run while that window is up.
        surProchaineFenetreModale([&](QWidget *w) {
            ouverte = true;
            etapes();
            // Visibility is read after the steps and before any close here. A window the steps
            // closed themselves therefore reports false.
            resteOuverte = w->isVisible();
            if (resteOuverte)
                w->close();
        });
        bouton->click();
        // If the callback never ran, the test only logs a warning and carries on, and the method
        // returns false.
        if (!ouverte)
            qWarning("the window did not open");
        return resteOuverte;
    }
    // Looks the control up by its object name, which is how the data rows name it.
    static QWidget *controle(QWidget *fenetre, const QString &nom) { return fenetre->findChild<QWidget *>(nom); }

private slots:
    void initTestCase()
    {
        // The temporary installation lives for the whole case. Its path feeds the creation of
        // every window, and cleanupTestCase deletes it.
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
    }
    void cleanupTestCase() { delete m_inst; }

    // ---- Form5 ----

    void indentPremiereOuverture()
    {
        // This is the value in force before the window has ever been opened.
        QCOMPARE(PAS_INDENTATION, 4);
        QCOMPARE(Form5->windowTitle(), QStringLiteral("Options d'indentation"));
        QCOMPARE(Form5->size(), QSize(413, 172));
        QCOMPARE(Form5->SpinEdit1->geometry(), QRect(136, 55, 127, 24));
        QCOMPARE(Form5->CheckBox1->text(), QStringLiteral("Mots clés en Majuscule"));
        QCOMPARE(Form5->Label1->text(), QStringLiteral("Pas d'indentation"));
        // With a range of 1 to 12, the next test can step up from 1 to 7 and still stay inside it.
        QCOMPARE(Form5->SpinEdit1->minimum(), 1);
        QCOMPARE(Form5->SpinEdit1->maximum(), 12);
        QCOMPARE(Form5->Button1->toolTip(), QString());
        QCOMPARE(Form5->Button1->statusTip(), QStringLiteral("Valider"));
        bool vu = false;
        // BitBtn5 is the editor button that opens Form5.
        dans(Form105->BitBtn5, [&] {
            // The step of the definition, not the 4 in force.
            vu = Form5->CheckBox1->isChecked() && Form5->SpinEdit1->value() == 1;
            // OK copies the controls into the globals. After it, the indentation step is 1 and
            // keywords in capitals are on.
            QTest::mouseClick(Form5->Button1, Qt::LeftButton);
        });
        QVERIFY(vu);
        QCOMPARE(PAS_INDENTATION, 1);
        QVERIFY(MOT_CLE_MAJUSCULE);
    }

    void indentAnnulerGardeLesControles()
    {
        // Six Up presses take the entry from 1 to 7. Button2 then closes the window without
        // touching PAS_INDENTATION.
        dans(Form105->BitBtn5, [] {
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(Form5->SpinEdit1, Qt::Key_Up);
            QTest::keyClicks(Form5->SpinEdit1, "3"); // cannot be typed
            QTest::mouseClick(Form5->Button2, Qt::LeftButton);
        });
        QCOMPARE(PAS_INDENTATION, 1);
        int montre = 0;
        // On reopening, the entry still shows the cancelled 7 rather than the 1 in force. The
        // controls are not reloaded from the globals.
        dans(Form105->BitBtn5, [&] {
            montre = Form5->SpinEdit1->value();
            // The window is closed directly here, not through either of its buttons.
            Form5->close();
        });
        QCOMPARE(montre, 7);
        QCOMPARE(PAS_INDENTATION, 1);
    }

    // Enter applies the values whatever has the focus, even on Button2. Escape never applies them.
    // With the focus on OK, Escape leaves the window open, and dans then closes it.
    void indentTouches_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("touche");
        QTest::addColumn<bool>("resteOuverte");
        QTest::addColumn<bool>("appliquees");
        QTest::newRow("Entree entree") << "SpinEdit1" << int(Qt::Key_Return) << false << true;
        QTest::newRow("Entree pave case") << "CheckBox1" << int(Qt::Key_Enter) << false << true;
        QTest::newRow("Entree sur Annuler") << "Button2" << int(Qt::Key_Return) << false << true;
        QTest::newRow("Entree sur OK") << "Button1" << int(Qt::Key_Return) << false << true;
        QTest::newRow("Echap entree") << "SpinEdit1" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Echap case") << "CheckBox1" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Echap sur Annuler") << "Button2" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Echap sur OK") << "Button1" << int(Qt::Key_Escape) << true << false;
    }
    void indentTouches()
    {
        QFETCH(QString, nom);
        QFETCH(int, touche);
        QFETCH(bool, resteOuverte);
        QFETCH(bool, appliquees);
        // The sentinels 99 and true differ from the 9 and unticked box set inside the window. This
        // shows whether the keystroke copied the controls or not.
        PAS_INDENTATION = 99;
        MOT_CLE_MAJUSCULE = true;
        const bool ouverte = dans(Form105->BitBtn5, [&] {
            Form5->SpinEdit1->setValue(9);
            Form5->CheckBox1->setChecked(false);
            QWidget *w = controle(Form5, nom);
            w->setFocus();
            // Shift is held with every key, and the rows still expect the plain Enter and Escape
            // behaviour.
            QTest::keyClick(w, Qt::Key(touche), Qt::ShiftModifier);
        });
        QCOMPARE(ouverte, resteOuverte);
        QCOMPARE(PAS_INDENTATION, appliquees ? 9 : 99);
        // Applying copies the unticked box, which turns MOT_CLE_MAJUSCULE from true to false.
        QCOMPARE(MOT_CLE_MAJUSCULE, !appliquees);
    }

    // ---- Form3 ----

    void simulPremiereOuverture()
    {
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Options de simulation"));
        QCOMPARE(Form3->size(), QSize(413, 175));
        QCOMPARE(Form3->CheckBox1->text(), QStringLiteral("Longueur  réelle des boucles"));
        QCOMPARE(Form3->Panel1->caption(), QStringLiteral(" "));
        QCOMPARE(Form3->SpeedButton1->toolTip(), QStringLiteral("Valeur maximale"));
        QCOMPARE(Form3->SpeedButton2->toolTip(), QStringLiteral("Valeur minimale"));
        QStringList vu;
        dans(Form105->BitBtn6, [&] {
            // Encodes the state as "ticked visible-entry visible-label visible-panel value". For
            // example, "1 000 1" means ticked, all three hidden, value 1.
            auto etat = [] {
                return QStringLiteral("%1 %2%3%4 %5")
                    .arg(Form3->CheckBox1->isChecked())
                    .arg(Form3->SpinEdit1->isVisible())
                    .arg(Form3->Label1->isVisible())
                    .arg(Form3->Panel1->isVisible())
                    .arg(Form3->SpinEdit1->value());
            };
            vu << etat();
            // Unticking shows the entry, label and panel: "0 111 1".
            QTest::mouseClick(Form3->CheckBox1, Qt::LeftButton);
            vu << etat();
            // SpeedButton1 ("Valeur maximale") sets the entry to 5, selects its text "5" and gives
            // it the focus, as the next two records check.
            QTest::mouseClick(Form3->SpeedButton1, Qt::LeftButton);
            vu << etat() << Form3->SpinEdit1->findChild<QLineEdit *>()->selectedText();
            vu << QString::number(Form3->SpinEdit1->hasFocus());
            QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        });
        QCOMPARE(vu, QStringList({"1 000 1", "0 111 1", "0 111 5", "5", "1"}));
        // OK with the box unticked copies the entry's 5 into LONG_BOUCLE.
        QCOMPARE(LONG_BOUCLE, 5);
    }

    void simulReouverture()
    {
        bool coche = false, cache = false;
        int valeur = 0;
        dans(Form105->BitBtn6, [&] {
            coche = Form3->CheckBox1->isChecked();
            // After LONG_BOUCLE was set to 5 with the box unticked, the reopened window shows the
            // box ticked again with the three controls hidden, while the entry still holds 5.
            cache = !Form3->SpinEdit1->isVisible() && !Form3->Label1->isVisible() && !Form3->Panel1->isVisible();
            valeur = Form3->SpinEdit1->value();
            QTest::mouseClick(Form3->Button2, Qt::LeftButton);
        });
        QVERIFY(coche);
        QVERIFY(cache);
        QCOMPARE(valeur, 5);
        QCOMPARE(LONG_BOUCLE, 5);
        // Escape on the checkbox closes without applying, so LONG_BOUCLE stays 5.
        dans(Form105->BitBtn6, [] { QTest::keyClick(Form3->CheckBox1, Qt::Key_Escape); });
        QCOMPARE(LONG_BOUCLE, 5);
        // OK with the box ticked sets LONG_BOUCLE to 0, not to the entry's value.
        dans(Form105->BitBtn6, [] { QTest::mouseClick(Form3->Button1, Qt::LeftButton); });
        QCOMPARE(LONG_BOUCLE, 0);
    }

    void simulDecocherRecocher()
    {
        LONG_BOUCLE = 3;
        dans(Form105->BitBtn6, [] {
            QTest::mouseClick(Form3->CheckBox1, Qt::LeftButton);
            // Ticking again hides the entry, and OK then gives 0 whatever value was held before (3
            // here).
            QTest::mouseClick(Form3->CheckBox1, Qt::LeftButton);
            QVERIFY(!Form3->SpinEdit1->isVisible());
            QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        });
        QCOMPARE(LONG_BOUCLE, 0);
    }

    void simulTouches_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("touche");
        QTest::addColumn<bool>("resteOuverte");
        QTest::addColumn<int>("attendu");
        // The box is unticked and the entry shows 1 ("Valeur minimale").
        QTest::newRow("Entree case") << "CheckBox1" << int(Qt::Key_Return) << false << 1;
        QTest::newRow("Entree entree") << "SpinEdit1" << int(Qt::Key_Enter) << false << 1;
        QTest::newRow("Echap case") << "CheckBox1" << int(Qt::Key_Escape) << false << 4;
        QTest::newRow("Echap entree") << "SpinEdit1" << int(Qt::Key_Escape) << false << 4;
        QTest::newRow("Echap sur OK") << "Button1" << int(Qt::Key_Escape) << true << 4;
    }
    void simulTouches()
    {
        QFETCH(QString, nom);
        QFETCH(int, touche);
        QFETCH(bool, resteOuverte);
        QFETCH(int, attendu);
        LONG_BOUCLE = 4;
        const bool ouverte = dans(Form105->BitBtn6, [&] {
            // Untick, go to the maximum, then to the minimum. The entry ends at 1, as the data
            // comment says, which makes the applied value distinguishable from the preset 4.
            QTest::mouseClick(Form3->CheckBox1, Qt::LeftButton);
            QTest::mouseClick(Form3->SpeedButton1, Qt::LeftButton);
            QTest::mouseClick(Form3->SpeedButton2, Qt::LeftButton);
            QWidget *w = controle(Form3, nom);
            w->setFocus();
            // Enter applies the 1. Escape leaves 4, and with the focus on OK, Escape also leaves
            // the window open.
            QTest::keyClick(w, Qt::Key(touche));
        });
        QCOMPARE(ouverte, resteOuverte);
        QCOMPARE(LONG_BOUCLE, attendu);
    }
};

TALVENOR_TEST_MAIN(TestOptions)
#include "tst_options.moc"
