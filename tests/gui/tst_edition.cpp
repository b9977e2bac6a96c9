// The edit commands of the editor window: copy, paste, cut, undo, select all
// and "Débloquer", from the menu, the side bar, the pop-up menu and the keys.
#include "barre_etat.h"
#include "editeur_source.h"
#include "fenetres_test.h"
#include "formedit.h"
#include "installation_temporaire.h"
#include "panneau.h"
#include "start.h"
#include "test_main.h"

#include <QAction>
#include <QClipboard>
#include <QPushButton>
#include <QToolButton>

namespace {

EditeurSource *r1()
{
    return Form105->R1;
}

QString panneau(int i)
{
    return Form105->StatusBar1->panneau(i)->text();
}

long caret()
{
    return r1()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
}

// Selects from a text position over a length, as the window's routines do.
void selectionner(int debut, int longueur)
{
    r1()->setSelStart(debut);
    SETSELLENGTH(r1(), longueur);
}

} // namespace

class TestEdition : public QObject {
    Q_OBJECT

    InstallationTemporaire *m_inst = nullptr;

private slots:
    void initTestCase()
    {
        m_inst = new InstallationTemporaire;
        creerFenetres(m_inst->chemin());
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
        r1()->setLignes({"Soit x", "Debut", "Fin"});
        r1()->setModifie(false);
        r1()->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("avant"));
    }

    // Copy, cut and paste by each of their ways: menu item, side-bar button,
    // pop-up item.
    void commandes_data()
    {
        QTest::addColumn<QString>("declencheur");
        QTest::addColumn<QString>("commande");
        QTest::addColumn<int>("debut");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("pressePapier");
        QTest::addColumn<long>("caret"); // where the caret ends, as a byte offset
        for (const char *d : {"Copier1", "SpeedButton18", "Copier2"}) {
            QTest::addRow("copier %s", d) << d << "copier" << 6 << 5 << QStringList{"Soit x", "Debut", "Fin"}
                                          << "x\nDeb" << 10L;
            QTest::addRow("copier %s sans selection", d)
                << d << "copier" << 3 << 0 << QStringList{"Soit x", "Debut", "Fin"} << "avant" << 2L;
        }
        for (const char *d : {"Couper1", "SpeedButton20", "Couper2"}) {
            QTest::addRow("couper %s", d) << d << "couper" << 6 << 5 << QStringList{"Soit ut", "Fin"} << "x\nDeb"
                                          << 5L;
            QTest::addRow("couper %s sans selection", d)
                << d << "couper" << 3 << 0 << QStringList{"Soit x", "Debut", "Fin"} << "avant" << 2L;
        }
        for (const char *d : {"Coller1", "SpeedButton19", "Coller2"}) {
            QTest::addRow("coller %s", d) << d << "coller" << 1 << 0 << QStringList{"avantSoit x", "Debut", "Fin"}
                                          << "avant" << 5L;
            QTest::addRow("coller %s sur une selection", d)
                << d << "coller" << 6 << 7 << QStringList{"Soit avant", "Fin"} << "avant" << 10L;
        }
    }
    void commandes()
    {
        QFETCH(QString, declencheur);
        QFETCH(int, debut);
        QFETCH(int, longueur);
        QFETCH(QStringList, lignes);
        QFETCH(QString, pressePapier);
        QFETCH(long, caret);
        const QStringList avant = r1()->lignes();
        selectionner(debut, longueur);
        if (auto *b = Form105->findChild<QToolButton *>(declencheur))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            Form105->findChild<QAction *>(declencheur)->trigger();
        QCOMPARE(r1()->lignes(), lignes);
        QCOMPARE(QApplication::clipboard()->text(), pressePapier);
        QCOMPARE(::caret(), caret);
        // The side-bar buttons never take the focus.
        QCOMPARE(QApplication::focusWidget(), r1());
        // A change is one undo step.
        if (lignes != avant) {
            QVERIFY(r1()->modifie());
            QTest::mouseClick(Form105->SpeedButton6, Qt::LeftButton);
            QCOMPARE(r1()->lignes(), avant);
        }
    }

    // Copy keeps the selection; a multi-line paste is one undo step even
    // after typing.
    void collerApresFrappe()
    {
        r1()->setSelStart(1);
        QTest::keyClicks(r1(), "ab");
        QApplication::clipboard()->setText(QStringLiteral("1\n2\n3"));
        Form105->Coller1Click();
        QCOMPARE(r1()->lignes(), QStringList({"ab1", "2", "3Soit x", "Debut", "Fin"}));
        Form105->Annuler1Click();
        QCOMPARE(r1()->lignes(), QStringList({"abSoit x", "Debut", "Fin"}));
        Form105->Annuler1Click();
        QCOMPARE(r1()->lignes(), QStringList({"Soit x", "Debut", "Fin"}));
    }

    void collerPressePapierVide()
    {
        QApplication::clipboard()->clear();
        Form105->Coller1Click();
        QCOMPARE(r1()->lignes(), QStringList({"Soit x", "Debut", "Fin"}));
        QVERIFY(!r1()->modifie());
        // Nothing to undo: nothing happens.
        Form105->Annuler1Click();
        QCOMPARE(r1()->lignes(), QStringList({"Soit x", "Debut", "Fin"}));
    }

    // The menu's select all: the whole text, the caret at the start, the
    // focus to R1, the status bar left as it was.
    void toutSelectionner_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("selection");
        QTest::newRow("une ligne") << QStringList{QString(300, 'x')} << QString(300, 'x');
        QTest::newRow("plusieurs lignes") << QStringList{"Soit", "", "Début"} << "Soit\n\nDébut";
        QTest::newRow("derniere ligne vide") << QStringList{"a", ""} << "a\n";
        QTest::newRow("texte vide") << QStringList{""} << "";
    }
    void toutSelectionner()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QString, selection);
        r1()->setLignes(lignes);
        r1()->setSelStart(2);
        Form105->StatusBar1->panneau(0)->setText(QStringLiteral("1 : 2"));
        Form105->BitBtn5->setFocus();
        Form105->Toutslectionner1->trigger();
        QCOMPARE(r1()->selTexte(), selection);
        QCOMPARE(r1()->selStart(), 1);
        QCOMPARE(caret(), 0L);
        QCOMPARE(QApplication::focusWidget(), r1());
        QCOMPARE(Form105->StatusBar1->panneau(0)->text(), QStringLiteral("1 : 2"));
    }

    // The keys while R1 has the focus: the editor's own for C, V, X, Z, A
    // (its select all leaves the caret at the end), the menu's New for N.
    // From another control the menu's shortcuts act.
    void raccourcis()
    {
        selectionner(1, 4);
        QTest::keyClick(r1(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Soit"));
        QTest::keyClick(r1(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(r1()->lignes(), QStringList({" x", "Debut", "Fin"}));
        QTest::keyClick(r1(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(r1(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(r1()->lignes(), QStringList({"SoitSoit x", "Debut", "Fin"}));
        QTest::keyClick(r1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(r1()->lignes(), QStringList({"Soit x", "Debut", "Fin"}));

        QTest::keyClick(r1(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(r1()->selTexte(), QStringLiteral("Soit x\nDebut\nFin"));
        QCOMPARE(caret(), long(r1()->length()));

        Form105->BitBtn5->setFocus();
        QTest::keyClick(Form105->BitBtn5, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(r1()->selTexte(), QStringLiteral("Soit x\nDebut\nFin"));
        QCOMPARE(caret(), 0L);
        QCOMPARE(QApplication::focusWidget(), r1());

        RepondeurBoites boites;
        QTest::keyClick(r1(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(boites.textes(),
                 QStringList{QStringLiteral("Enregistrer le fichier en cours :") + FFILENAME + " ?"});
        QCOMPARE(r1()->lignes(), QStringList{""});
    }

    // A blank typed at the end of the last line, then Ctrl+S, then Up: the
    // trim of the blank is no change of the saved text, so nothing is marked
    // and neither New nor a close asks to save; one undo takes the typing
    // back; the file never held the blank.
    void enregistrerPuisQuitterLaLigne()
    {
        FFILENAME = m_inst->fichier("essai.Alg");
        r1()->setSelStart(r1()->length() + 1);
        QTest::keyClicks(r1(), " ");
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QTest::keyClick(r1(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(panneau(1), QString());
        QTest::keyClick(r1(), Qt::Key_Up);
        QCOMPARE(r1()->lignes(), QStringList({"Soit x", "Debut", "Fin"}));
        QVERIFY(!r1()->modifie());
        QCOMPARE(panneau(1), QString());
        QCOMPARE(r1()->barreModification(2), 2); // saved change, not yellow
        QCOMPARE(m_inst->lire("essai.Alg"), QByteArray("Soit x\nDebut\nFin\n"));

        QTest::keyClick(r1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(r1()->lignes(), QStringList({"Soit x", "Debut", "Fin"}));
        QVERIFY(!r1()->isUndoAvailable());
        QVERIFY(r1()->modifie());
        QCOMPARE(panneau(1), QStringLiteral("Modifié"));
        QTest::keyClick(r1(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        r1()->setModifie(false);
        RepondeurBoites boites;
        Form105->Nouveau1Click();
        QCOMPARE(boites.textes(), QStringList());
        FFILENAME = QStringLiteral("Sanstitre.Alg");
    }

    // A new text (New, Close) shows no change bar on its empty line, even
    // after changes saved before.
    void texteNeufSansBarre_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("Nouveau") << "Nouveau1";
        QTest::newRow("Fermer") << "N1";
    }
    void texteNeufSansBarre()
    {
        QFETCH(QString, commande);
        r1()->setSelStart(1);
        QTest::keyClicks(r1(), "a");
        r1()->setModifie(false);
        QCOMPARE(r1()->barreModification(0), 2);
        Form105->findChild<QAction *>(commande)->trigger();
        QCOMPARE(r1()->lignes(), QStringList{""});
        QCOMPARE(r1()->barreModification(0), 0);
        QTest::keyClicks(r1(), "b");
        QCOMPARE(r1()->barreModification(0), 1);
    }

    // "Débloquer" switches the editor off and on: text and selection stay,
    // the focus does not come back.
    void debloquer()
    {
        selectionner(2, 6);
        Form105->MenuItem2->trigger();
        QVERIFY(r1()->isEnabled());
        QCOMPARE(r1()->selTexte(), QStringLiteral("oit x\n"));
        QVERIFY(QApplication::focusWidget() != r1());
        QCOMPARE(r1()->lignes(), QStringList({"Soit x", "Debut", "Fin"}));
        QVERIFY(!r1()->modifie());
    }
};

TALVENOR_TEST_MAIN(TestEdition)
#include "tst_edition.moc"
