// The source-editor control of the layer: positions, lines, undo steps and
// the key table of the old editor component.
#include "editeur_source.h"
#include "test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>

// Each test gets a fresh editor from init, deleted in cleanup, so nothing carries over between
// tests; text positions count bytes from 1 and line numbers for positionLigne count from 0.
class TestEditeurSource : public QObject {
    Q_OBJECT

    EditeurSource *m_e = nullptr;

    // Where a text position (from 1) is drawn in the text area.
    QPoint point(int position) const
    {
        // Scintilla positions count from 0, hence the minus one.
        const auto p = static_cast<unsigned long>(position - 1);
        // The small offsets put the point inside the character's cell instead of on its corner;
        // marqueDeLigne subtracts the 3 again to get the line's top.
        return QPoint(int(m_e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, p)) + 2,
                      int(m_e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, p)) + 3);
    }
    void souris(QEvent::Type type, const QPoint &ici)
    {
        // Qt reports the left button as held during a press or a double click and no button held
        // at the release.
        const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // Mouse events go to the viewport, the widget of the scroll area that receives them.
        QWidget *vue = m_e->viewport();
        QMouseEvent e(type, ici, vue->mapToGlobal(ici), Qt::LeftButton, boutons, Qt::NoModifier);
        QCoreApplication::sendEvent(vue, &e);
    }
    // A click as the platform reports it: the second and the fourth press
    // of a series come as double clicks.
    void clics(int n, const QPoint &ici)
    {
        for (int i = 1; i <= n; ++i) {
            // For n = 3 this sends press, double click, press, so the editor itself has to count
            // the third press as a triple click.
            souris(i % 2 == 0 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, ici);
            souris(QEvent::MouseButtonRelease, ici);
        }
    }
    // Crops the leftmost 24 pixels, one text line tall, at the given line: the margin where
    // bookmark marks are drawn.
    QImage marqueDeLigne(const QImage &image, int ligne) const
    {
        const int y = point(m_e->positionLigne(ligne)).y() - 3;
        const int h = int(m_e->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        return image.copy(0, y, 24, h);
    }

private slots:
    void init()
    {
        m_e = new EditeurSource;
        m_e->resize(600, 400);
        // Key clicks and pointer positions need a shown, exposed and focused widget.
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
        // The bytes are UTF-8, and the last line also ends with a line end.
        QCOMPARE(m_e->texteOctets(), QByteArray("D\xc3\xa9" "but\nx\n"));
    }

    void lignesAllerRetour()
    {
        const QStringList l{"a", "", "bé", ""};
        // The trailing empty line survives the round trip; setLignes leaves the text unmodified
        // and with no undo step.
        m_e->setLignes(l);
        QCOMPARE(m_e->lignes(), l);
        QCOMPARE(m_e->nombreLignes(), 4);
        QVERIFY(!m_e->modifie());
        QVERIFY(!m_e->isUndoAvailable());
    }

    void viderEstUneEtapeAnnulable()
    {
        m_e->setLignes({"un", "deux"});
        // The clear is a single undo step, and undoing it reaches the setLignes text, past which
        // there is nothing more to undo.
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
        // One undo takes back the whole replacement but not the typing that came before it.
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
        // Position 3 is the start of "b" (a=1, line end 2), so the whole line b goes.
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
        // Position 8 is the end of "    x  "; the new line gets the 4 blanks of indent and the old
        // line loses its trailing ones.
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
        // Every row starts from setLignes, which resets the text, the undo history and the
        // modified flag.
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
        // Alt+Backspace undoes like Ctrl+Z.
        QTest::keyClick(m_e, Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(m_e->lignes(), QStringList{""});
    }

    void selectionnerToutMetLeCurseurALaFin()
    {
        m_e->setLignes({"ab", "cd"});
        QTest::keyClick(m_e, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_e->selStart(), 1);
        // "ab", its line end and "cd" give positions 1-5, so the selection ends at 6.
        QCOMPARE(m_e->selEnd(), 6);
        int l = 0, c = 0;
        m_e->getCursorPosition(&l, &c);
        // getCursorPosition counts lines from 0, so 1 is the second and last line.
        QCOMPARE(l, 1);
    }

    void signets()
    {
        m_e->setLignes({"a", "b", "c"});
        // Position 5 is "c" (a=1, end 2, b=3, end 4); Ctrl+Shift+3 sets bookmark 3 there, and
        // Ctrl+3 from position 1 returns to it.
        m_e->setSelStart(5);
        QTest::keyClick(m_e, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        m_e->setSelStart(1);
        QTest::keyClick(m_e, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(m_e->selStart(), 5);
    }

    void accoladeCorrespondante()
    {
        m_e->setLignes({"f(a[1])"});
        // In "f(a[1])" the "(" is at 2 and its matching ")" at 7, past the inner brackets at 4 and
        // 6.
        m_e->setSelStart(2);
        QTest::keyClick(m_e, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_e->selStart(), 7);
    }

    void curseurAuDelaDeLaFin()
    {
        m_e->setLignes({"ab", "c"});
        // Position 3 is the end of "ab"; Right moves into virtual space instead of onto line "c".
        m_e->setSelStart(3);
        QTest::keyClick(m_e, Qt::Key_Right);
        QTest::keyClick(m_e, Qt::Key_Right);
        // The caret stands in virtual space: the position is the line's end.
        QCOMPARE(m_e->selStart(), 3);
        QTest::keyClicks(m_e, "x");
        // Typing in virtual space first fills the gap with the two blanks that were passed over.
        QCOMPARE(m_e->lignes(), QStringList({"ab  x", "c"}));
    }

    void clicsRepetes_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("clics");
        QTest::addColumn<QString>("selection");
        // In "un trois", the pointer on the "r".
        QTest::newRow("double: le mot") << 3 << 2 << "trois";
        QTest::newRow("triple: la ligne") << 3 << 3 << "un trois\n";
        QTest::newRow("quadruple: le paragraphe") << 3 << 4 << "deux\nun trois\nquatre";
        QTest::newRow("quadruple sur une ligne blanche") << 6 << 4 << "\n  \n";
    }
    void clicsRepetes()
    {
        QFETCH(int, ligne);
        QFETCH(int, clics);
        QFETCH(QString, selection);
        m_e->setLignes({"avant", "", "deux", "un trois", "quatre", "", "  ", "apres"});
        // this-> is needed because the fetched variable clics hides the member function;
        // positionLigne + 4 is the fifth byte, the "r" of "un trois".
        this->clics(clics, point(m_e->positionLigne(ligne) + std::min(4, int(m_e->ligne(ligne).size()))));
        QCOMPARE(m_e->selTexte(), selection);
    }

    // Blanks typed at the end of a line stay while the caret is on it and go
    // when it leaves the line, however it leaves it.
    void blancsFinaux_data()
    {
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QStringList>("apres");
        const QStringList enleves{"x  ", "abc", "y"};
        QTest::newRow("haut") << "haut" << enleves;
        QTest::newRow("bas") << "bas" << enleves;
        QTest::newRow("clic") << "clic" << enleves;
        QTest::newRow("par programme") << "programme" << enleves;
        QTest::newRow("gauche: la meme ligne") << "gauche" << QStringList{"x  ", "abc   ", "y"};
        QTest::newRow("retour") << "retour" << QStringList{"x  ", "abc", "", "y"};
        QTest::newRow("colle puis haut") << "collage" << enleves;
    }
    void blancsFinaux()
    {
        QFETCH(QString, sortie);
        QFETCH(QStringList, apres);
        // The blanks of the first line were not typed: they stay.
        m_e->setLignes({"x  ", "", "y"});
        m_e->setSelStart(5);
        if (sortie == "collage") {
            QApplication::clipboard()->setText(QStringLiteral("abc   "));
            m_e->paste();
        } else {
            QTest::keyClicks(m_e, "abc   ");
        }
        if (sortie == "haut" || sortie == "collage")
            QTest::keyClick(m_e, Qt::Key_Up);
        else if (sortie == "bas")
            QTest::keyClick(m_e, Qt::Key_Down);
        else if (sortie == "clic")
            clics(1, point(m_e->positionLigne(2) + 1));
        else if (sortie == "programme")
            m_e->setSelStart(1);
        else if (sortie == "gauche")
            QTest::keyClick(m_e, Qt::Key_Left);
        else
            QTest::keyClick(m_e, Qt::Key_Return);
        // QTRY_COMPARE retries while events are processed, since the trim need not happen within
        // the key press or click itself.
        QTRY_COMPARE(m_e->lignes(), apres);
        // Once trimmed, the line is no longer an edited one.
        if (sortie != "gauche" && sortie != "retour") {
            m_e->setSelStart(m_e->positionLigne(1) + 1);
            QTest::keyClick(m_e, Qt::Key_Up);
            QCOMPARE(m_e->lignes(), apres);
        }
    }

    // Undoing the line end gives back the blanks it removed: nothing trims
    // them again, and the redo is still there.
    void annulerApresNettoyage()
    {
        m_e->setLignes({"x", ""});
        m_e->setSelStart(3);
        QTest::keyClicks(m_e, "ab  ");
        QTest::keyClick(m_e, Qt::Key_Return);
        QCOMPARE(m_e->lignes(), QStringList({"x", "ab", ""}));
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier);
        // Up leaves the line whose blanks the undo gave back.
        QTest::keyClick(m_e, Qt::Key_Up);
        QCOMPARE(m_e->lignes(), QStringList({"x", "ab  "}));
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_e->lignes(), QStringList({"x", "ab", ""}));
    }

    // The trim on leaving a line is no undo step of its own: one undo takes
    // back the typing with it, one redo brings both again, whichever way the
    // caret left the line and whichever command undoes.
    void annulerLaFrappeNettoyee_data()
    {
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QString>("annulation");
        QTest::newRow("haut, Ctrl+Z") << "haut" << "ctrl";
        QTest::newRow("haut, Alt+Retour arriere") << "haut" << "alt";
        QTest::newRow("haut, commande") << "haut" << "commande";
        QTest::newRow("clic, Ctrl+Z") << "clic" << "ctrl";
        QTest::newRow("par programme, Ctrl+Z") << "programme" << "ctrl";
        QTest::newRow("collage, Ctrl+Z") << "collage" << "ctrl";
    }
    void annulerLaFrappeNettoyee()
    {
        QFETCH(QString, sortie);
        QFETCH(QString, annulation);
        m_e->setLignes({"x", "", "y"});
        m_e->setSelStart(3);
        if (sortie == "collage") {
            QApplication::clipboard()->setText(QStringLiteral("ab  "));
            m_e->paste();
        } else {
            QTest::keyClicks(m_e, "ab  ");
        }
        if (sortie == "clic")
            clics(1, point(1));
        else if (sortie == "programme")
            m_e->setSelStart(1);
        else
            QTest::keyClick(m_e, Qt::Key_Up);
        // Whichever way the caret left, the typed "ab  " is trimmed to "ab" while "x" and "y" keep
        // their text.
        QTRY_COMPARE(m_e->lignes(), QStringList({"x", "ab", "y"}));
        if (annulation == "ctrl")
            QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier);
        else if (annulation == "alt")
            QTest::keyClick(m_e, Qt::Key_Backspace, Qt::AltModifier);
        else
            m_e->undo();
        QCOMPARE(m_e->lignes(), QStringList({"x", "", "y"}));
        // No undo left means the typing and its trim were one step on top of the setLignes text.
        QVERIFY(!m_e->isUndoAvailable());
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_e->lignes(), QStringList({"x", "ab", "y"}));
        // No redo left after one redo means that redo brought back both the typing and the trim.
        QVERIFY(!m_e->isRedoAvailable());
        m_e->undo();
        QCOMPARE(m_e->lignes(), QStringList({"x", "", "y"}));
    }

    // An edit after the trim is undone alone, then the typing with its trim.
    void annulerApresUneAutreFrappe()
    {
        m_e->setLignes({"x", ""});
        m_e->setSelStart(3);
        QTest::keyClicks(m_e, "ab  ");
        QTest::keyClick(m_e, Qt::Key_Up);
        QTest::keyClick(m_e, Qt::Key_Home);
        QTest::keyClicks(m_e, "z");
        QCOMPARE(m_e->lignes(), QStringList({"zx", "ab"}));
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_e->lignes(), QStringList({"x", "ab"}));
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_e->lignes(), QStringList({"x", ""}));
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(m_e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_e->lignes(), QStringList({"zx", "ab"}));
    }

    // Once the text is saved, the trim of the line being edited marks nothing:
    // the saved text never held those blanks.
    void nettoyageApresEnregistrement()
    {
        m_e->setLignes({"x", "y"});
        // Position 4 is just after "y" (x=1, line end 2, y=3), so the typed blanks make "y  ".
        m_e->setSelStart(4);
        QTest::keyClicks(m_e, "  ");
        QVERIFY(m_e->modifie());
        QCOMPARE(m_e->barreModification(1), 1);
        QCOMPARE(m_e->lignesEnregistrees(), QStringList({"x", "y"}));
        m_e->setModifie(false); // saved
        QSignalSpy changements(m_e, &EditeurSource::changement);
        QTest::keyClick(m_e, Qt::Key_Up);
        QCOMPARE(m_e->lignes(), QStringList({"x", "y"}));
        QVERIFY(!m_e->modifie());
        QCOMPARE(m_e->barreModification(0), 0);
        QCOMPARE(m_e->barreModification(1), 2);
        QCOMPARE(changements.count(), 0);
        // Undoing then goes back beyond the save.
        m_e->undo();
        QCOMPARE(m_e->lignes(), QStringList({"x", "y"}));
        QVERIFY(m_e->modifie());
    }

    // The lines a save writes: the edited lines without their trailing
    // blanks, the others as they are.
    void lignesEnregistrees_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("enregistrees");
        QTest::newRow("blancs tapes") << QStringList{"x  ", "", "y"} << 5 << "ab   "
                                      << QStringList{"x  ", "ab   ", "y"} << QStringList{"x  ", "ab", "y"};
        // Typing "a" makes "b  " an edited line, so its blanks are left out on saving although
        // they were not typed.
        QTest::newRow("blancs non tapes") << QStringList{"x  ", "b  ", "y"} << 5 << "a"
                                          << QStringList{"x  ", "ab  ", "y"} << QStringList{"x  ", "ab", "y"};
        // With nothing typed no line is edited, so the saved lines keep every blank.
        QTest::newRow("rien de tape") << QStringList{"x  ", "b  "} << 5 << ""
                                      << QStringList{"x  ", "b  "} << QStringList{"x  ", "b  "};
        QTest::newRow("ligne vide de blancs") << QStringList{"x", ""} << 3 << "   "
                                              << QStringList{"x", "   "} << QStringList{"x", ""};
    }
    void lignesEnregistrees()
    {
        QFETCH(QStringList, avant);
        QFETCH(int, position);
        QFETCH(QString, frappe);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, enregistrees);
        m_e->setLignes(avant);
        m_e->setSelStart(position);
        QTest::keyClicks(m_e, frappe);
        QCOMPARE(m_e->lignes(), lignes);
        QCOMPARE(m_e->lignesEnregistrees(), enregistrees);
    }

    // A new text shows no change bar, before or after it is marked saved.
    void texteNeufSansBarre()
    {
        m_e->setLignes({"a", "b"});
        QTest::keyClicks(m_e, "x");
        m_e->setModifie(false);
        QTest::keyClicks(m_e, "y");
        m_e->viderAnnulable();
        QCOMPARE(m_e->barreModification(0), 0);
        m_e->setModifie(false);
        QCOMPARE(m_e->barreModification(0), 0);
        QTest::keyClicks(m_e, "z");
        QCOMPARE(m_e->barreModification(0), 1);
    }

    // The font height is the font's pixel size, whatever the screen's
    // resolution: the lines are as far apart as that font's lines.
    void hauteurEnPixels_data()
    {
        QTest::addColumn<int>("hauteur");
        QTest::newRow("8") << 8;
        QTest::newRow("9") << 9;
        QTest::newRow("14") << 14;
        QTest::newRow("32") << 32;
    }
    void hauteurEnPixels()
    {
        QFETCH(int, hauteur);
        m_e->setHauteurPolice(hauteur);
        QFont police(QStringLiteral("DejaVu Sans Mono"));
        police.setPixelSize(hauteur);
        const QFontMetricsF mesure(police);
        const int interligne = int(m_e->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        // One pixel of slack absorbs the rounding between Scintilla's integer line height and the
        // fractional height from QFontMetricsF.
        QVERIFY2(std::abs(interligne - mesure.height()) <= 1.0,
                 qPrintable(QStringLiteral("%1 against %2").arg(interligne).arg(mesure.height())));
        QCOMPARE(m_e->hauteurPolice(), hauteur);
    }

    // Each bookmark shows its own number: two bookmarks do not look alike,
    // and a line without one shows nothing.
    void signetsNumerotes()
    {
        m_e->setLignes({"a", "b", "c"});
        m_e->setSelStart(1);
        QTest::keyClick(m_e, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
        m_e->setSelStart(3);
        QTest::keyClick(m_e, Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier);
        const QImage image = m_e->grab().toImage();
        const QImage un = marqueDeLigne(image, 0), sept = marqueDeLigne(image, 1), rien = marqueDeLigne(image, 2);
        QVERIFY(un != sept);
        QVERIFY(un != rien);
        QVERIFY(sept != rien);
        // All pairs of bookmark images 0 to 9 differ, 45 comparisons.
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j)
                QVERIFY(EditeurSource::imageSignet(i) != EditeurSource::imageSignet(j));
    }

    // 51 pixels whatever the text's font height, as long as two digits
    // number the lines; wider when the line numbers need more digits.
    void largeurGouttiere_data()
    {
        QTest::addColumn<int>("lignes");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<bool>("plusLarge");
        QTest::newRow("5 lignes, hauteur 9") << 5 << 9 << false;
        QTest::newRow("5 lignes, hauteur 12") << 5 << 12 << false;
        QTest::newRow("5 lignes, hauteur 28") << 5 << 28 << false;
        QTest::newRow("99 lignes") << 99 << 12 << false;
        QTest::newRow("100000 lignes") << 100000 << 12 << true;
    }
    void largeurGouttiere()
    {
        QFETCH(int, lignes);
        QFETCH(int, hauteur);
        QFETCH(bool, plusLarge);
        m_e->setHauteurPolice(hauteur);
        m_e->setLignes(QStringList(lignes, QStringLiteral("x")));
        if (!plusLarge) {
            QCOMPARE(m_e->largeurGouttiere(), 51);
            return;
        }
        QVERIFY(m_e->largeurGouttiere() > 51);
        const int chiffres = int(m_e->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                    QsciScintillaBase::STYLE_LINENUMBER, "100000"));
        // The line-number margin, margin 1, must be wider than "100000" drawn in the line-number
        // style.
        QVERIFY(m_e->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1UL) > chiffres);
        // Typing lines in keeps the numbers in room too.
        m_e->setLignes({"x"});
        QCOMPARE(m_e->largeurGouttiere(), 51);
        // Position 2 is the end of "x"; 100 line ends bring the text to 101 lines, three digits.
        m_e->setSelStart(2);
        for (int i = 0; i < 100; ++i)
            QTest::keyClick(m_e, Qt::Key_Return);
        QVERIFY(m_e->largeurGouttiere() > 51);
    }

    // An input method is given the caret's line as the text around the
    // caret, with offsets in characters within it.
    void methodeDeSaisie()
    {
        m_e->setLignes({"premier", "Début x", "dernier"});
        m_e->setSelStart(2);
        m_e->setSelEnd(16); // from the first line to before "x"
        QInputMethodQueryEvent q(Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImAnchorPosition);
        QCoreApplication::sendEvent(m_e, &q);
        QCOMPARE(q.value(Qt::ImSurroundingText).toString(), QStringLiteral("Début x"));
        // "Début " is 6 characters though it is 7 bytes, so offsets are given in characters of the
        // line.
        QCOMPARE(q.value(Qt::ImCursorPosition).toInt(), 6);
        QCOMPARE(q.value(Qt::ImAnchorPosition).toInt(), 0); // the anchor is on the line above
    }

    void couleursEtHauteur()
    {
        m_e->setCouleurFond(0x80000004);
        m_e->setCouleurPolice(0x000000FF);
        m_e->setHauteurPolice(0);
        // Each value reads back as set, including one with the top bit set, which is negative as
        // an int, and a height of 0.
        QCOMPARE(m_e->couleurFond(), int(0x80000004));
        QCOMPARE(m_e->couleurPolice(), 0xFF);
        QCOMPARE(m_e->hauteurPolice(), 0);
    }
};

// The moc output is included here because the Q_OBJECT class is declared in this .cpp file.
TALVENOR_TEST_MAIN(TestEditeurSource)
#include "tst_editeur_source.moc"
