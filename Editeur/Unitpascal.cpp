/*
 * Runs the translation window: the algorithm of the editor's R1 sits read-only on the left, and
 * the user writes its Pascal or C translation in the EditeurSource on the right, the target being
 * read from the window title. The tool bar buttons and both pop-up menus share one set of slots.
 * The global FENETRE_ACTIVE, set by focus and mouse events through eventFilter, tells Copy which
 * pane to use, and a press in the algorithm pane switches the editing buttons off. Saving goes in
 * two steps, preparerEnregistrement then either the dialog or a direct write, both from the Save
 * button and from the closing steps. The opening steps empty the translation and reset the status
 * bar each time the window is shown.
 */
#include "Unitpascal.h"

#include "aide.h"
#include "barre_etat.h"
#include "boites.h"
#include "controles.h"
#include "dialogues_fichier.h"
#include "editeur_source.h"
#include "fichiers_texte.h"
#include "formedit.h"
#include "impression.h"
#include "indications.h"
#include "panneau.h"
#include "rapport_erreur.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

// The file the translation is saved to; each opening takes it from Panel2's caption, and sansTitre
// compares it with the two placeholder names.
QString FFILENAME2;
// 1 for the algorithm pane, 2 for the translation pane; SpeedButton4Click copies from the pane it
// names.
int FENETRE_ACTIVE = 2;

TForm4 *Form4 = nullptr;

namespace {

const QString couleurTitre = QStringLiteral("#00004F");    // 5177344
const QString couleurNomFichier = QStringLiteral("#666666"); // 6710886
const QString couleurAlgorithme = QStringLiteral("#CCFFFF"); // 16777164

// These must match exactly, case included: only these names send a save through the dialog.
const QString sansTitrePascal = QStringLiteral("Sanstitre.PAS");
const QString sansTitreC = QStringLiteral("Sanstitre.C");

const QString questionImpression =
    QStringLiteral("le texte est d'abord chargé dans un navigateur \r\noù il peut être imprimé \r\n  Continuer ?");

// The picture of a button: the program's own when its resources hold it,
// else the style's standard one.
QIcon image(const QString &ressource, QStyle::StandardPixmap standard, const QWidget *w)
{
    if (QFile::exists(ressource))
        return QIcon(ressource);
    return w->style()->standardIcon(standard);
}

} // namespace

TForm4::TForm4(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMaximisee(true);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    // The order matters: the tool bar is a child of Panel2, the pop-up menus attach to the panes,
    // and lierCommandes needs every button, action and pane already made.
    creerBandeaux();
    creerBarreOutils();
    creerVolets();
    creerBarreEtat();
    creerMenusContextuels();
    lierCommandes();

    auto *volets = new QHBoxLayout;
    volets->setSpacing(0);
    volets->addWidget(RichEdit1);
    volets->addWidget(Richedit2, 1);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(Panel1);
    disposition->addWidget(Panel2);
    disposition->addLayout(volets, 1);
    disposition->addWidget(StatusBar1);
    resize(859, 649);

    SaveDialog1 = std::make_unique<DialogueFichier>(DialogueFichier::Genre::Enregistrer);
    SaveDialog1->DefaultExt = QStringLiteral(". ");

    // The Fenetre hooks: FormActivate runs at each opening, FormClose at each closing.
    etapesOuverture = [this] { FormActivate(); };
    etapesFermeture = [this] { FormClose(); };
}

TForm4::~TForm4() = default;

void TForm4::creerBandeaux()
{
    Panel1 = new Panneau(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    Panel1->setCouleurs(couleurTitre, QStringLiteral("#FFFFFF"));
    Panel1->setAlignementLegende(Qt::AlignCenter);
    controles::police(Panel1->legende(), 24, true, QStringLiteral("MS Sans Serif"));

    Panel2 = new Panneau(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(25);
    Panel2->setCouleurs(couleurNomFichier, QStringLiteral("#000000"));
    Panel2->setAlignementLegende(Qt::AlignRight | Qt::AlignVCenter);
}

void TForm4::creerBarreOutils()
{
    ToolBar1 = new Panneau(Panel2);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setCouleurs(couleurTitre, QStringLiteral("#FFFFFF"));
    // The bar sits at the left of Panel2, whose caption, the file name, is aligned right.
    ToolBar1->setGeometry(0, 0, 216, 25);

    // Border 2, buttons 25 by 22, separators 11 wide.
    int x = 2;
    auto suivant = [this, &x](const char *nom, const QString &hint, const QIcon &icone) {
        auto *b = controles::boutonRapide(ToolBar1, nom, QString(), hint, x, 2, 25, 22);
        b->setIcon(icone);
        x += 25;
        return b;
    };
    auto separateur = [this, &x](const char *nom) {
        auto *b = controles::boutonRapide(ToolBar1, nom, QString(), QString(), x, 2, 11, 22);
        x += 11;
        return b;
    };
    SpeedButton3 = suivant("SpeedButton3", QStringLiteral("Sauver"),
                           image(QStringLiteral(":/images/enregistrer.png"), QStyle::SP_DialogSaveButton, this));
    SpeedButton5 = suivant("SpeedButton5", QStringLiteral("Imprimer"),
                           image(QStringLiteral(":/images/imprimer.png"), QStyle::SP_FileDialogContentsView, this));
    SpeedButton8 = separateur("SpeedButton8");
    SpeedButton1 = suivant("SpeedButton1", QStringLiteral("Couper"),
                           image(QStringLiteral(":/images/couper.png"), QStyle::SP_DialogDiscardButton, this));
    SpeedButton2 = suivant("SpeedButton2", QStringLiteral("Coller"),
                           image(QStringLiteral(":/images/coller.png"), QStyle::SP_DialogApplyButton, this));
    SpeedButton4 = suivant("SpeedButton4", QStringLiteral("Copier"),
                           image(QStringLiteral(":/images/copier.png"), QStyle::SP_FileDialogNewFolder, this));
    SpeedButton9 = separateur("SpeedButton9");
    SpeedButton6 = suivant("SpeedButton6", QStringLiteral("Défaire"),
                           image(QStringLiteral(":/images/defaire.png"), QStyle::SP_ArrowBack, this));
    SpeedButton10 = separateur("SpeedButton10");
    SpeedButton11 = suivant("SpeedButton11", QStringLiteral("Quitter"),
                            image(QStringLiteral(":/images/quitter.png"), QStyle::SP_DialogCloseButton, this));

    // The help button lies in Panel2 itself, beyond the tool bar.
    SpeedButton7 = controles::boutonRapide(Panel2, "SpeedButton7", QString(), QStringLiteral("Comment traduire"), 390,
                                           0, 25, 25);
    SpeedButton7->setIcon(image(QStringLiteral(":/images/aide.png"), QStyle::SP_DialogHelpButton, this));
}

void TForm4::creerVolets()
{
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // The algorithm pane keeps this width; the translation pane has the stretch.
    RichEdit1->setFixedWidth(401);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setReadOnly(true);
    controles::couleurs(RichEdit1, couleurAlgorithme, QStringLiteral("#000080"));
    controles::police(RichEdit1, 11, true, QStringLiteral("MS Sans Serif"));
    // A press anywhere in the pane counts, its scroll bars included.
    RichEdit1->installEventFilter(this);
    // Mouse presses go to the viewport and the scroll bars rather than to the text edit, so each
    // of them needs the filter; the focus entry comes to RichEdit1 itself.
    for (QWidget *w : {RichEdit1->viewport(), static_cast<QWidget *>(RichEdit1->verticalScrollBar()),
                       static_cast<QWidget *>(RichEdit1->horizontalScrollBar())})
        w->installEventFilter(this);

    // Configured by the editor class exactly as the editor window's R1; the
    // height stays the one of the definition, the settings file being R1's.
    Richedit2 = new EditeurSource(this);
    Richedit2->setObjectName(QStringLiteral("Richedit2"));
    // This filter serves only for its focus entries; its keys and mouse come through the editor's
    // own signals.
    Richedit2->installEventFilter(this);
}

void TForm4::creerBarreEtat()
{
    StatusBar1 = new BarreEtat(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(21);
    // Panel 0 shows the position as line : column, panel 1 the modified mark, and panel 2 the
    // insertion mode.
    for (int largeur : {50, 100, 150, 50})
        StatusBar1->ajouterPanneau(largeur, Qt::AlignLeft | Qt::AlignVCenter);
}

void TForm4::creerMenusContextuels()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copier1 = controles::action(PopupMenu1, "Copier1", QStringLiteral("Co&pier"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                QString());
    PopupMenu1->addSeparator();
    Aide1 = controles::action(PopupMenu1, "Aide1", QStringLiteral("&Aide"), QKeySequence(Qt::Key_F1), QString());

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Copier2 = controles::action(PopupMenu2, "Copier2", QStringLiteral("Co&pier"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                QString());
    Couper1 = controles::action(PopupMenu2, "Couper1", QStringLiteral("&Couper"), QKeySequence(Qt::CTRL | Qt::Key_X),
                                QString());
    Coller1 = controles::action(PopupMenu2, "Coller1", QStringLiteral("C&oller"), QKeySequence(Qt::CTRL | Qt::Key_V),
                                QString());
    PopupMenu2->addSeparator();
    Enregistrer1 = controles::action(PopupMenu2, "Enregistrer1", QStringLiteral("Enre&gistrer"),
                                     QKeySequence(Qt::CTRL | Qt::Key_S), QString());
    Imprimer1 = controles::action(PopupMenu2, "Imprimer1", QStringLiteral("&Imprimer"),
                                  QKeySequence(Qt::CTRL | Qt::Key_I), QString());
    PopupMenu2->addSeparator();
    Aide2 = controles::action(PopupMenu2, "Aide2", QStringLiteral("&Aide"), QKeySequence(Qt::Key_F1), QString());

    // A pop-up item's shortcut acts only while its pane has the focus.
    auto rattacher = [](QMenu *menu, QWidget *volet) {
        for (QAction *a : menu->actions()) {
            a->setShortcutContext(Qt::WidgetShortcut);
            volet->addAction(a);
        }
    };
    rattacher(PopupMenu1, RichEdit1);
    rattacher(PopupMenu2, Richedit2);

    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is relative to the viewport, so it is mapped from there to the screen.
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(p)); });
    connect(Richedit2, &EditeurSource::menuDemande, PopupMenu2, [this](const QPoint &p) { PopupMenu2->popup(p); });
}

void TForm4::lierCommandes()
{
    // A failing command is reported before it returns to Qt, whose frames
    // would otherwise be unwound without their clean-up.
    const auto lier = [this](auto *emetteur, void (TForm4::*commande)()) { rapport::lier(this, emetteur, commande); };
    lier(SpeedButton3, &TForm4::SpeedButton3Click);
    lier(SpeedButton5, &TForm4::SpeedButton5Click);
    lier(SpeedButton1, &TForm4::SpeedButton1Click);
    lier(SpeedButton2, &TForm4::SpeedButton2Click);
    lier(SpeedButton4, &TForm4::SpeedButton4Click);
    lier(SpeedButton6, &TForm4::SpeedButton6Click);
    lier(SpeedButton7, &TForm4::SpeedButton7Click);
    lier(SpeedButton11, &TForm4::SpeedButton11Click);

    // The menu items reuse the tool bar's slots, so a command behaves the same from either place.
    lier(Copier1, &TForm4::SpeedButton4Click);
    lier(Aide1, &TForm4::SpeedButton7Click);
    lier(Copier2, &TForm4::SpeedButton4Click);
    lier(Couper1, &TForm4::SpeedButton1Click);
    lier(Coller1, &TForm4::SpeedButton2Click);
    lier(Enregistrer1, &TForm4::SpeedButton3Click);
    lier(Imprimer1, &TForm4::SpeedButton5Click);
    lier(Aide2, &TForm4::SpeedButton7Click);

    connect(Richedit2, &EditeurSource::toucheEnfoncee, this, &TForm4::RichEdit2KeyDown);
    connect(Richedit2, &EditeurSource::toucheRelachee, this, &TForm4::RichEdit2KeyUp);
    connect(Richedit2, &EditeurSource::sourisEnfoncee, this, &TForm4::RichEdit2MouseDown);
    connect(Richedit2, &EditeurSource::sourisRelachee, this, &TForm4::RichEdit2MouseUp);
    connect(Richedit2, &EditeurSource::changement, this, &TForm4::RichEdit2Change);
}

// The panes' focus entries and the mouse presses in the algorithm pane.
bool TForm4::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::FocusIn) {
        if (objet == RichEdit1)
            RichEdit1Enter();
        else if (objet == Richedit2)
            RichEdit2Enter();
    } else if (evenement->type() == QEvent::MouseButtonPress && objet != Richedit2) {
        // Every other watched object is a part of the algorithm pane.
        RichEdit1MouseDown(static_cast<QMouseEvent *>(evenement));
    }
    return Fenetre::eventFilter(objet, evenement);
}

void TForm4::FormCreate()
{
    // The same status reset as the opening steps, without loading the panes.
    FFILENAME2 = Panel2->caption();
    Richedit2->setModifie(false);
    StatusBar1->panneau(2)->setText(QStringLiteral("Insertion"));
    StatusBar1->panneau(1)->setText(QString());
    StatusBar1->panneau(0)->setText(QStringLiteral("1 : 1"));
}

// Opening steps: each time a launcher shows the window. A return of the
// focus to the open window does not run them again, so the translation
// being written is never emptied that way.
void TForm4::FormActivate()
{
    // The algorithm is a fresh copy of R1's lines at each opening.
    RichEdit1->setPlainText(Form105->R1->lignes().join(QLatin1Char('\n')));
    RichEdit1->setReadOnly(true);
    // Each opening empties the translation, and the save name comes from Panel2's caption, so a
    // caption of "Sanstitre.PAS" makes the next Save ask for a name.
    Richedit2->setLignes(QStringList());
    FFILENAME2 = Panel2->caption();
    Richedit2->setModifie(false);
    // The pane may have been left in overwrite mode: each opening starts in
    // insert mode, so that panel 2 names the real mode.
    Richedit2->setModeInsertion(true);
    StatusBar1->panneau(2)->setText(QStringLiteral("Insertion"));
    StatusBar1->panneau(1)->setText(QString());
    StatusBar1->panneau(0)->setText(QStringLiteral("1 : 1"));
    // The window is not shown yet, so the focus entry cannot come by itself.
    Richedit2->setFocus();
    // Called directly, it switches the translation buttons on, which a press in the algorithm pane
    // may have left off.
    RichEdit2Enter();
    FENETRE_ACTIVE = 2;
    // Help links are resolved from the installation's "Expose/" folder.
    Form105->HTMLHelpDatabase1->setBaseURL(QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/"));
}

void TForm4::FormClose()
{
    // Called before the check, so that the dialog's filter is set whichever way the save goes.
    const QString mot = preparerEnregistrement();
    // An unmodified translation is not saved, and nothing is asked.
    if (!Richedit2->modifie())
        return;
    // A placeholder name goes straight to the dialog, without a question.
    if (sansTitre()) {
        enregistrerParDialogue(mot);
        return;
    }
    // For a named file the user is asked first; No leaves the file as it was.
    if (boites::questionOuiNon(QStringLiteral("Enregistrer le fichier en cours :") + FFILENAME2
                               + QStringLiteral(" ?")))
        ecrireTraduction();
}

void TForm4::RichEdit1Enter()
{
    // A focus entry alone leaves the buttons as they are; only a mouse press in the pane switches
    // them off.
    FENETRE_ACTIVE = 1;
}

void TForm4::RichEdit1MouseDown(QMouseEvent *)
{
    boutonsTraduction(false);
    FENETRE_ACTIVE = 1;
}

void TForm4::RichEdit2Enter()
{
    boutonsTraduction(true);
    FENETRE_ACTIVE = 2;
}

void TForm4::RichEdit2KeyDown(QKeyEvent *evenement)
{
    // Key down updates the position and lets the status bar follow the Insert key in panel 2; key
    // up shows the position and the mode again.
    afficherPosition();
    StatusBar1->suivreToucheInsertion(2, evenement);
}

void TForm4::RichEdit2KeyUp(QKeyEvent *)
{
    afficherPosition();
    afficherMode();
}

void TForm4::RichEdit2MouseDown(QMouseEvent *)
{
    afficherPosition();
}

void TForm4::RichEdit2MouseUp(QMouseEvent *)
{
    afficherPosition();
}

void TForm4::RichEdit2Change()
{
    // Any change marks panel 1, which only a save or the next opening clears.
    StatusBar1->panneau(1)->setText(QStringLiteral("Modifié"));
}

void TForm4::SpeedButton3Click()
{
    // These are the same two save steps as the closing steps, but without the modified check or
    // the question.
    const QString mot = preparerEnregistrement();
    if (sansTitre())
        enregistrerParDialogue(mot);
    else
        ecrireTraduction();
}

void TForm4::SpeedButton5Click()
{
    // The question and the translation's lines, the same ones a save writes, go to
    // IMPRIMER_PAR_NAVIGATEUR.
    IMPRIMER_PAR_NAVIGATEUR(questionImpression, lignesTraduction());
}

void TForm4::SpeedButton1Click()
{
    Richedit2->cut();
}

void TForm4::SpeedButton2Click()
{
    Richedit2->paste();
}

void TForm4::SpeedButton4Click()
{
    // Copy follows the last pane entered or pressed; cut, paste and undo always act on the
    // translation.
    if (FENETRE_ACTIVE == 1)
        RichEdit1->copy();
    else
        Richedit2->copy();
}

void TForm4::SpeedButton6Click()
{
    Richedit2->undo();
}

void TForm4::SpeedButton7Click()
{
    // The help page matches the target language read from the title.
    ShowHelpOrErrorForKeyword(QString(), cibleEstPascal() ? QStringLiteral("HTML/Impl_pascal/index.htm")
                                                          : QStringLiteral("HTML/Impl_c/index.htm"));
}

void TForm4::SpeedButton11Click()
{
    close();
}

void TForm4::GETRELATIVE(int PosAbsolue, int &Lin, int &Col) const
{
    // Turns an offset in the translation into a line and a column through
    // EditeurSource::ligneColonne.
    Richedit2->ligneColonne(PosAbsolue, Lin, Col);
}

bool TForm4::cibleEstPascal() const
{
    // The match is case-sensitive: a title holding only "Pascal" counts as C.
    return windowTitle().contains(QStringLiteral("PASCAL"), Qt::CaseSensitive);
}

// Save step 1: the dialog's filter for the target, and the word that the
// chosen name receives.
QString TForm4::preparerEnregistrement()
{
    // The returned word is appended to the chosen name in enregistrerParDialogue.
    if (cibleEstPascal()) {
        SaveDialog1->Filter = QStringLiteral("*.PAS");
        return QStringLiteral("PAS");
    }
    SaveDialog1->Filter = QStringLiteral("*.C");
    return QStringLiteral("C");
}

bool TForm4::sansTitre() const
{
    return FFILENAME2 == sansTitrePascal || FFILENAME2 == sansTitreC;
}

// Save step 2. The new name is taken before the write: a failed write leaves
// the panel, the modified flag and panel 1 as they were, and the next Save
// writes to that name without the dialog.
void TForm4::enregistrerParDialogue(const QString &mot)
{
    // A cancelled dialog changes nothing: the name, the modified flag and the status stay as they
    // were.
    if (!SaveDialog1->Execute())
        return;
    // The word is joined to FileName as it stands, with no separator added here.
    FFILENAME2 = SaveDialog1->FileName + mot;
    sauverLignes(FFILENAME2, lignesTraduction());
    Panel2->setCaption(FFILENAME2);
    Richedit2->setModifie(false);
    StatusBar1->panneau(1)->setText(QString());
}

void TForm4::ecrireTraduction()
{
    sauverLignes(FFILENAME2, lignesTraduction());
    // A direct write clears the modified flag and panel 1, as the dialog path does.
    Richedit2->setModifie(false);
    StatusBar1->panneau(1)->setText(QString());
}

// An empty pane holds no line at all, so it is saved as an empty file.
QStringList TForm4::lignesTraduction() const
{
    if (Richedit2->length() == 0)
        return {};
    return Richedit2->lignesEnregistrees();
}

void TForm4::boutonsTraduction(bool actifs)
{
    // These are the five buttons that change, save or print the translation; Copy, Help and Quit
    // stay usable in either pane.
    for (QToolButton *b : {SpeedButton3, SpeedButton5, SpeedButton1, SpeedButton2, SpeedButton6})
        b->setEnabled(actifs);
}

void TForm4::afficherPosition()
{
    int lin = 0, col = 0;
    // The selection start serves as the cursor position.
    GETRELATIVE(Richedit2->selStart(), lin, col);
    StatusBar1->afficherPosition(0, lin, col);
}

// Panel 2 names the mode in which the next typed character goes in.
void TForm4::afficherMode()
{
    StatusBar1->panneau(2)->setText(Richedit2->modeInsertion() ? QStringLiteral("Insertion")
                                                               : QStringLiteral("Remplacement"));
}
