// The source-editor control of the layer: positions, lines, undo steps and
// the key table of the old editor component.
#include "editeur_source.h"
#include "test_main.h"

class TestEditeurSource : public QObject {
    Q_OBJECT

    EditeurSource *m_e = nullptr;

private slots:
    void init()
    {
        m_e = new EditeurSource;
        m_e->resize(600, 400);
        m_e->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_e));
        m_e->setFocus();
    }
    void cleanup() { delete m_e; }

    void positionsEnOctets()
    {
        m_e->setLignes({"Début", "x"});
        m_e->setSelStart(8); // after "Début": 6 bytes + the line end
        QCOMPARE(m_e->selStart(), 8);
        int l = 0, c = 0;
        m_e->ligneColonne(8, l, c);
        QCOMPARE(l, 2);
        QCOMPARE(c, 1);
        m_e->setSelStart(1);
        SETSELLENGTH(m_e, 8);
        QCOMPARE(m_e->selTexte(), QStringLiteral("Début\nx"));
        QCOMPARE(m_e->texteOctets(), QByteArray("D\xc3\xa9" "but\nx\n"));
    }

    void lignesAllerRetour()
    {
        const QStringList l{"a", "", "bé", ""};
        m_e->setLignes(l);
        QCOMPARE(m_e->lignes(), l);
        QCOMPARE(m_e->nombreLignes(), 4);
        QVERIFY(!m_e->modifie());
        QVERIFY(!m_e->isUndoAvailable());
    }

    void viderEstUneEtapeAnnulable()
    {
        m_e->setLignes({"un", "deux"});
        m_e->viderAnnulable();
        QCOMPARE(m_e->lignes(), QStringList{""});
        QVERIFY(m_e->modifie());
        m_e->undo();
        QCOMPARE(m_e->lignes(), QStringList({"un", "deux"}));
        QVERIFY(!m_e->isUndoAvailable());
    }

    void remplacementEstUneEtape()
    {
        m_e->setLignes({"a"});
        QTest::keyClicks(m_e, "xyz");
        m_e->remplacerLignesAnnulable({"b", "c"});
        m_e->undo();
        QCOMPARE(m_e->lignes(), QStringList{"xyza"});
    }

    void touches_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("modificateurs");
        QTest::addColumn<QStringList>("apres");
        const int ctrl = Qt::ControlModifier, maj = Qt::ShiftModifier;
        QTest::newRow("Ctrl+Y efface la ligne") << QStringList{"a", "b", "c"} << 3 << int(Qt::Key_Y) << ctrl
                                                << QStringList{"a", "c"};
        QTest::newRow("Ctrl+Maj+Y jusqu'a la fin") << QStringList{"abcd"} << 2 << int(Qt::Key_Y) << (ctrl | maj)
                                                   << QStringList{"a"};
        QTest::newRow("Ctrl+T efface un mot") << QStringList{"un deux"} << 1 << int(Qt::Key_T) << ctrl
                                              << QStringList{"deux"};
        QTest::newRow("Ctrl+Maj+I decale") << QStringList{"x"} << 1 << int(Qt::Key_I) << (ctrl | maj)
                                           << QStringList{"  x"};
        QTest::newRow("Ctrl+Maj+U recule") << QStringList{"    x"} << 1 << int(Qt::Key_U) << (ctrl | maj)
                                           << QStringList{"  x"};
        QTest::newRow("Tab pose des blancs") << QStringList{"ab"} << 1 << int(Qt::Key_Tab) << 0
                                             << QStringList{"        ab"};
        QTest::newRow("Tab intelligente") << QStringList{"SI a ALORS", ""} << 12 << int(Qt::Key_Tab) << 0
                                          << QStringList{"SI a ALORS", "   "};
        QTest::newRow("Entree indente et enleve les blancs")
            << QStringList{"    x  "} << 8 << int(Qt::Key_Return) << 0 << QStringList{"    x", "    "};
    }
    void touches()
    {
        QFETCH(QStringList, avant);
        QFETCH(int, position);
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        QFETCH(QStringList, apres);
        m_e->setLignes(avant);
        m_e->setSelStart(position);
        QTest::keyClick(m_e, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
        QCOMPARE(m_e->lignes(), apres);
    }

    void annulerRetablir()
    {
        m_e->setLignes({""});
        QTest::keyClicks(m_e, "abc");
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_e->lignes(), QStringList{""}); // typing is one step
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_e->lignes(), QStringList{"abc"});
        QTest::keyClick(m_e, Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(m_e->lignes(), QStringList{""});
    }

    void selectionnerToutMetLeCurseurALaFin()
    {
        m_e->setLignes({"ab", "cd"});
        QTest::keyClick(m_e, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_e->selStart(), 1);
        QCOMPARE(m_e->selEnd(), 6);
        int l = 0, c = 0;
        m_e->getCursorPosition(&l, &c);
        QCOMPARE(l, 1);
    }

    void signets()
    {
        m_e->setLignes({"a", "b", "c"});
        m_e->setSelStart(5);
        QTest::keyClick(m_e, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        m_e->setSelStart(1);
        QTest::keyClick(m_e, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(m_e->selStart(), 5);
    }

    void accoladeCorrespondante()
    {
        m_e->setLignes({"f(a[1])"});
        m_e->setSelStart(2);
        QTest::keyClick(m_e, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_e->selStart(), 7);
    }

    void curseurAuDelaDeLaFin()
    {
        m_e->setLignes({"ab", "c"});
        m_e->setSelStart(3);
        QTest::keyClick(m_e, Qt::Key_Right);
        QTest::keyClick(m_e, Qt::Key_Right);
        // The caret stands in virtual space: the position is the line's end.
        QCOMPARE(m_e->selStart(), 3);
        QTest::keyClicks(m_e, "x");
        QCOMPARE(m_e->lignes(), QStringList({"ab  x", "c"}));
    }

    void couleursEtHauteur()
    {
        m_e->setCouleurFond(0x80000004);
        m_e->setCouleurPolice(0x000000FF);
        m_e->setHauteurPolice(0);
        QCOMPARE(m_e->couleurFond(), int(0x80000004));
        QCOMPARE(m_e->couleurPolice(), 0xFF);
        QCOMPARE(m_e->hauteurPolice(), 0);
    }
};

TALVENOR_TEST_MAIN(TestEditeurSource)
#include "tst_editeur_source.moc"
