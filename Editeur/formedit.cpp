/*
 * Builds the main text editor window and holds the editor-wide settings as globals. The
 * constructor creates the menus, tool bar, title band, side bars, the source editor R1, the
 * results band, the status bar and R1's pop-up menu. It routes every button and item through
 * rapport::lier, then stacks the rows in a vertical layout around R1. FormCreate loads the saved
 * colours and font height into R1 through OPTIONS and sets indentation defaults, while
 * FormActivate runs at each opening. R1's key, mouse and change signals keep status panel 0
 * showing line : column and panel 1 the modified mark. Panel 2 shows the insert mode, and panel 3
 * the current hint.
 */
#include "formedit.h"

#include "aide.h"
#include "barre_etat.h"
#include "controles.h"
#include "couleurs.h"
#include "dialogues_fichier.h"
#include "editeur_source.h"
#include "fichiers_texte.h"
#include "indications.h"
#include "panneau.h"
#include "rapport_erreur.h"
#include "start.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The base folder is joined directly with "Editeur/Options.txt", "Expose/" and "Exemples", so it
// must end with a path separator.
QString CHEMIN;
// FormCreate resets this to 0, PAS_INDENTATION to 4 and MOT_CLE_MAJUSCULE to true.
std::int32_t LONG_BOUCLE = 0;
std::int32_t PAS_INDENTATION = 0;
bool MOT_CLE_MAJUSCULE = false;
// This and COULEUR_CRAYON are the first two integers that OPTIONS reads from the options file.
std::int32_t COULEUR_FOND = 0;
std::int32_t COULEUR_CRAYON = 0;
std::int32_t FPOS = 0;
bool FOUND = false;
bool FIN_TEXTE = false;
std::int32_t FENETRE = 0;

// OPTIONS, SAUVER_BUREAU and the hint handler all reach the editor through this pointer, so it
// must point to the window before any of them runs.
TForm105 *Form105 = nullptr;

namespace {

const QString couleurBarres = QStringLiteral("#9F9FFF");
const QString couleurFondFenetre = QStringLiteral("#000040");

} // namespace

TForm105::TForm105(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form105"));
    setWindowTitle(QStringLiteral("Editeur de texte pour T A L V E N O R."));
    // The window has the usual caption buttons plus the context-help button, and it can be resized
    // by its grip.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                   | Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    controles::fondFenetre(this, couleurFondFenetre);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));

    creerMenus();
    creerBarreOutils();
    creerBandeauTitre();
    creerBarresLaterales();
    creerEditeur();
    creerBandeauResultats();
    creerBarreEtat();
    creerMenuContextuel();
    lierCommandes();

    // In the middle row the two side bars keep their fixed 33-pixel width, and R1 takes all the
    // remaining width because of its stretch factor of 1.
    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(0);
    milieu->addWidget(Panel7);
    milieu->addWidget(R1, 1);
    milieu->addWidget(Panel12);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    // The menu bar goes above every row and is not part of the rows' stretching.
    disposition->setMenuBar(MainMenu1);
    disposition->addWidget(Panel6);
    disposition->addWidget(Panel9);
    // Only the middle row stretches vertically. The bands and the status bar keep their fixed
    // heights.
    disposition->addLayout(milieu, 1);
    disposition->addWidget(Panel1);
    disposition->addWidget(StatusBar1);
    // The added menu bar height leaves 500 pixels for the rows below it.
    resize(800, 500 + MainMenu1->sizeHint().height());

    OpenDialog1 = std::make_unique<DialogueFichier>(DialogueFichier::Genre::Ouvrir);
    SaveDialog1 = std::make_unique<DialogueFichier>(DialogueFichier::Genre::Enregistrer);
    HTMLHelpDatabase1 = std::make_unique<BaseAideHTML>(QStringLiteral("HTMLHelpDatabase1"));
    // Help pages are looked up under the "HTML/" prefix. The base URL is set again at each opening
    // in FormActivate.
    HTMLHelpDatabase1->setPrefixe(QStringLiteral("HTML/"));
    HTMLBrowserHelpViewer1 = std::make_unique<VisionneurAideNavigateur>();

    // The window's opening and closing hooks run FormActivate and FormClose.
    etapesOuverture = [this] { FormActivate(); };
    etapesFermeture = [this] { FormClose(); };
}

TForm105::~TForm105() = default;

void TForm105::creerMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar keeps the desktop's colours, not the window's dark blue.
    QPalette palette = MainMenu1->palette();
    const QPalette systeme = QApplication::palette();
    // Only these four roles are copied from the application palette, so the menus' other roles
    // keep what the menu bar had.
    for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
        palette.setColor(role, systeme.color(role));
    MainMenu1->setPalette(palette);
    MainMenu1->setAutoFillBackground(true);

    Fichier1 = MainMenu1->addMenu(QStringLiteral("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    indications::definir(Fichier1->menuAction(), QStringLiteral("Opérations sur les fichiers"));
    Nouveau1 = controles::action(Fichier1, "Nouveau1", QStringLiteral("&Nouveau ..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("Créer un nouveau fichier"));
    Ouvrir1 = controles::action(Fichier1, "Ouvrir1", QStringLiteral("&Ouvrir ..."),
                                QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Ouvrir un fichier existant"));
    N1 = controles::action(Fichier1, "N1", QStringLiteral("&Fermer"), QKeySequence(),
                           QStringLiteral("Fermer le fichier en cours"));
    Fichier1->addSeparator();
    EnregistrerSous1 = controles::action(Fichier1, "EnregistrerSous1", QStringLiteral("En&registrer  Sous ..."),
                                         QKeySequence(), QStringLiteral("Enregister sous un nouveau nom"));
    Enregistrer1 = controles::action(Fichier1, "Enregistrer1", QStringLiteral("Enre&gistrer"),
                                     QKeySequence(Qt::CTRL | Qt::Key_S),
                                     QStringLiteral("Enregistrer le fichier en cours"));
    Fichier1->addSeparator();
    // The item named Fermer1 is the print item: its caption is Imprimer, its shortcut Ctrl+I, and
    // lierCommandes links it to print1Click.
    Fermer1 = controles::action(Fichier1, "Fermer1", QStringLiteral("&Imprimer ..."),
                                QKeySequence(Qt::CTRL | Qt::Key_I), QStringLiteral("Imprimer le fichier en cours"));
    Fichier1->addSeparator();
    Quitter1 = controles::action(Fichier1, "Quitter1", QStringLiteral("&Quitter"), QKeySequence(),
                                 QStringLiteral("Quiiter l'éditeur"));

    Edition1 = MainMenu1->addMenu(QStringLiteral("&Edition"));
    Edition1->setObjectName(QStringLiteral("Edition1"));
    indications::definir(Edition1->menuAction(), QStringLiteral("Commandes d'édition"));
    Copier1 = controles::action(Edition1, "Copier1", QStringLiteral("Co&pier"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                QStringLiteral("Copier la sélection dans le presse papier"));
    Coller1 = controles::action(Edition1, "Coller1", QStringLiteral("C&oller"), QKeySequence(Qt::CTRL | Qt::Key_V),
                                QStringLiteral("Coller le contenu du presse papier"));
    Couper1 = controles::action(Edition1, "Couper1", QStringLiteral("&Couper"), QKeySequence(Qt::CTRL | Qt::Key_X),
                                QStringLiteral("Couper la sélection et la mettre dans le presse papier"));
    Edition1->addSeparator();
    Annuler1 = controles::action(Edition1, "Annuler1", QStringLiteral("&Annuler"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                 QStringLiteral("Annuler la dernière action"));
    Edition1->addSeparator();
    Toutslectionner1 = controles::action(Edition1, "Toutslectionner1", QStringLiteral("Tout sélectio&nner"),
                                         QKeySequence(Qt::CTRL | Qt::Key_A),
                                         QStringLiteral("Sélectionner tout le texte"));

    Executer1 = MainMenu1->addMenu(QStringLiteral("&Recherche"));
    Executer1->setObjectName(QStringLiteral("Executer1"));
    indications::definir(Executer1->menuAction(), QStringLiteral("Commandes de recherche"));
    Chercher1 = controles::action(Executer1, "Chercher1", QStringLiteral("C&hercher ..."),
                                  QKeySequence(Qt::CTRL | Qt::Key_F), QStringLiteral("Chercher un mot dans le texte"));
    Remplacer1 = controles::action(Executer1, "Remplacer1", QStringLiteral("R&emplacer ..."),
                                   QKeySequence(Qt::CTRL | Qt::Key_H), QStringLiteral("Remplacer un mot"));
    Executer1->addSeparator();
    Allerlaligne1 = controles::action(Executer1, "Allerlaligne1", QStringLiteral("&Ligne N ..."),
                                      QKeySequence(Qt::CTRL | Qt::Key_L),
                                      QStringLiteral("Aller à une ligne de numéro donné"));

    Aide2 = MainMenu1->addMenu(QStringLiteral("&Aide"));
    Aide2->setObjectName(QStringLiteral("Aide2"));
    indications::definir(Aide2->menuAction(), QStringLiteral("Aide sur le langage Orvo"));
    aide = controles::action(Aide2, "aide", QStringLiteral("&Langage Orvo"), QKeySequence(Qt::Key_F1),
                             QStringLiteral("Aide sur le langage Orvo"));
}

void TForm105::creerBarreOutils()
{
    Panel6 = new Panneau(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedHeight(41);
    Panel6->setCouleurs(couleurBarres, QStringLiteral("#000000"));
    // With 25-pixel buttons, y 8 centres them in the 41-pixel bar: 8 + 25 + 8 = 41.
    const int y = 8;
    SpeedButton2 = controles::boutonRapide(Panel6, "SpeedButton2", QStringLiteral(":/images/nouveau.png"),
                                           QStringLiteral("Nouveau|Créer un nouveau fichier"), 54, y, 25, 25);
    SpeedButton3 = controles::boutonRapide(Panel6, "SpeedButton3", QStringLiteral(":/images/ouvrir.png"),
                                           QStringLiteral("Ouvrir|Ouvrir un fichier existant"), 78, y, 25, 25);
    SpeedButton4 = controles::boutonRapide(Panel6, "SpeedButton4", QStringLiteral(":/images/enregistrer.png"),
                                           QStringLiteral("Enregistrer|Enregistrer le fichier en cours"), 102, y, 25,
                                           25);
    SpeedButton5 = controles::boutonRapide(Panel6, "SpeedButton5", QStringLiteral(":/images/imprimer.png"),
                                           QStringLiteral("Imprimer|Imprimer le fichier en cours"), 126, y, 25, 25);
    // The ampersand gives each text button an Alt mnemonic (Alt+I, Alt+X, Alt+S, Alt+T), which
    // works even though the buttons never take the focus.
    b3 = controles::bouton(Panel6, "b3", QStringLiteral("&I"),
                           QStringLiteral("Arranger|Arranger (Indenter) l'algorithme en cours"), 190, y, 41, 25);
    b4 = controles::bouton(Panel6, "b4", QStringLiteral("&X"),
                           QStringLiteral("Exécuter|Exécuter l'algorithme en cours"), 230, y, 41, 25);
    b2 = controles::bouton(Panel6, "b2", QStringLiteral("&S"), QStringLiteral("Simuler|Simuler l'algorithme en cours"),
                           270, y, 41, 25);
    SpeedButton1 = controles::bouton(Panel6, "SpeedButton1", QStringLiteral("&T"),
                                     QStringLiteral("Trace|Trace de l'algorithme en cours"), 310, y, 41, 25);
    // These four text buttons are flat and focus-free like the speed buttons, with a 13-pixel bold
    // letter.
    for (QPushButton *b : {b3, b4, b2, SpeedButton1}) {
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        controles::police(b, 13, true);
    }
    BitBtn1 = controles::bouton(Panel6, "BitBtn1", QStringLiteral("Vers &PASCAL"),
                                QStringLiteral("Traduction assistée vers PASCAL"), 366, y, 113, 25);
    BitBtn2 = controles::bouton(Panel6, "BitBtn2", QStringLiteral("Vers &C"),
                                QStringLiteral("Traduction  assistée vers C"), 502, y, 113, 25);
    SpeedButton16 = controles::boutonRapide(Panel6, "SpeedButton16", QStringLiteral(":/images/aide.png"),
                                            QStringLiteral("Langage Orvo|Aide sur le langage Orvo"), 638, y, 25, 25);
}

void TForm105::creerBandeauTitre()
{
    Panel9 = new Panneau(this);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setFixedHeight(25);
    Panel9->setCouleurs(couleurFondFenetre, QStringLiteral("#FFFFFF"));
    controles::police(Panel9->legende(), 11, true);
    // The caption starts as the same untitled name that FormCreate puts in FFILENAME.
    Panel9->setCaption(QStringLiteral("Sanstitre.Alg"));

    BitBtn5 = new QPushButton(QStringLiteral("Options d'indentation"), Panel9);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn6 = new QPushButton(QStringLiteral("Options de simulation"), Panel9);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    // The indentation options button stays at the left edge and the simulation options button at
    // the right, with the stretch between them taking the width.
    auto *disposition = new QHBoxLayout(Panel9);
    disposition->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {BitBtn5, BitBtn6}) {
        b->setAutoDefault(false);
        b->setFixedSize(185, 25);
    }
    disposition->addWidget(BitBtn5);
    disposition->addStretch(1);
    disposition->addWidget(BitBtn6);
}

void TForm105::creerBarresLaterales()
{
    Panel7 = new Panneau(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFixedWidth(33);
    Panel7->setCouleurs(couleurBarres, QStringLiteral("#000000"));
    const int x = 4;
    // The first four side buttons are spaced 28 pixels apart (8, 36, 64, 92). The colour and size
    // buttons start after a gap, at 148, 176 and 204.
    SpeedButton18 = controles::boutonRapide(Panel7, "SpeedButton18", QStringLiteral(":/images/copier.png"),
                                            QStringLiteral("Copier|Copier la sélection dans le presse papier"), x, 8,
                                            25, 25);
    SpeedButton19 = controles::boutonRapide(
        Panel7, "SpeedButton19", QStringLiteral(":/images/coller.png"),
        QStringLiteral("Coller|Inserer le contenu du presse papier à la position courante du curseur"), x, 36, 25, 25);
    SpeedButton20 = controles::boutonRapide(
        Panel7, "SpeedButton20", QStringLiteral(":/images/couper.png"),
        QStringLiteral("Couper|Supprimer la selection et la mettre dans le presse papier"), x, 64, 25, 25);
    SpeedButton6 = controles::boutonRapide(Panel7, "SpeedButton6", QStringLiteral(":/images/defaire.png"),
                                           QStringLiteral("Defaire|Annuler la derniere action"), x, 92, 25, 25);
    SpeedButton21 = controles::boutonRapide(Panel7, "SpeedButton21", QStringLiteral(":/images/crayon.png"),
                                            QStringLiteral("Couleur du crayon|Couleur du crayon pour le texte selectionne"),
                                            x, 148, 25, 25);
    SpeedButton21->setText(QStringLiteral(" "));
    SpeedButton22 = controles::boutonRapide(Panel7, "SpeedButton22", QStringLiteral(":/images/fond.png"),
                                            QStringLiteral("Couleur du fond"), x, 176, 25, 25);
    SpeedButton23 = controles::boutonRapide(
        Panel7, "SpeedButton23", QStringLiteral(":/images/taille.png"),
        QStringLiteral("Taille des caracteres|Taille des caracteres pour le texte selectionné"), x, 204, 25, 25);

    Panel12 = new Panneau(this);
    Panel12->setObjectName(QStringLiteral("Panel12"));
    Panel12->setFixedWidth(33);
    Panel12->setCouleurs(couleurBarres, QStringLiteral("#000000"));
}

void TForm105::creerEditeur()
{
    R1 = new EditeurSource(this);
    R1->setObjectName(QStringLiteral("R1"));
    // A new editor opens on a five-line skeleton: Soit, an empty line, Debut, an empty line, Fin.
    R1->setLignes({QStringLiteral("Soit"), QString(), QStringLiteral("Debut"), QString(), QStringLiteral("Fin")});
}

void TForm105::creerBandeauResultats()
{
    Panel1 = new Panneau(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    Panel1->setCouleurs(couleurBarres, QStringLiteral("#000000"));
    BitBtn_don_res = controles::bouton(Panel1, "BitBtn_don_res", QStringLiteral("Don&nées / Résultats"),
                                       QStringLiteral("Visualiser les données et les résultats"), 30, 8, 321, 25);
    BitBtn_don_sim = controles::bouton(Panel1, "BitBtn_don_sim", QStringLiteral("Données / Simu&lation"),
                                       QStringLiteral("Visualiser les données et la trace"), 366, 8, 329, 25);
    // Both results buttons and the trace button start disabled.
    BitBtn_don_res->setEnabled(false);
    BitBtn_don_sim->setEnabled(false);
    SpeedButton1->setEnabled(false);
}

void TForm105::creerBarreEtat()
{
    StatusBar1 = new BarreEtat(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(21);
    // There are four panels, in the index order used below: 0 for the line : column position, 1
    // for the modified mark, 2 for the Insertion mode and 3 for hints. The last is left-aligned so
    // a long hint reads from its start.
    StatusBar1->ajouterPanneau(100, Qt::AlignHCenter);
    StatusBar1->ajouterPanneau(100, Qt::AlignHCenter);
    StatusBar1->ajouterPanneau(150, Qt::AlignHCenter);
    StatusBar1->ajouterPanneau(50, Qt::AlignLeft);
    QPalette p = StatusBar1->palette();
    p.setColor(QPalette::Window, couleurs::versQColor(couleurs::faceBouton));
    StatusBar1->setPalette(p);
}

void TForm105::creerMenuContextuel()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copier2 = controles::action(PopupMenu1, "Copier2", QStringLiteral("&Copier"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                QString());
    Coller2 = controles::action(PopupMenu1, "Coller2", QStringLiteral("C&oller"), QKeySequence(Qt::CTRL | Qt::Key_V),
                                QString());
    Couper2 = controles::action(PopupMenu1, "Couper2", QStringLiteral("&Couper"), QKeySequence(Qt::CTRL | Qt::Key_X),
                                QString());
    PopupMenu1->addSeparator();
    Indenter1 = controles::action(PopupMenu1, "Indenter1", QStringLiteral("&Indenter"), QKeySequence(), QString());
    Executer2 = controles::action(PopupMenu1, "Executer2", QStringLiteral("E&xécuter"), QKeySequence(), QString());
    Simuler1 = controles::action(PopupMenu1, "Simuler1", QStringLiteral("&Simuler"), QKeySequence(), QString());
    MenuItem2 = controles::action(PopupMenu1, "MenuItem2", QStringLiteral("Débloquer"), QKeySequence(), QString());
    // A pop-up item's shortcut acts only while R1 has the focus.
    for (QAction *a : PopupMenu1->actions()) {
        a->setShortcutContext(Qt::WidgetShortcut);
        // A widget-context shortcut fires only if its action is added to that widget, so each
        // pop-up action is also added to R1. Without this, Ctrl+C, Ctrl+V and Ctrl+X from the
        // pop-up would not work from the keyboard.
        R1->addAction(a);
    }
    // The menu opens at the point R1 reports for its request.
    connect(R1, &EditeurSource::menuDemande, PopupMenu1, [this](const QPoint &p) { PopupMenu1->popup(p); });
}

void TForm105::lierCommandes()
{
    // A failing command (a file that cannot be written, a tool that cannot be
    // started) is reported before it returns to Qt.
    const auto lier = [this](auto *emetteur, void (TForm105::*commande)()) { rapport::lier(this, emetteur, commande); };
    lier(SpeedButton2, &TForm105::Nouveau1Click);
    lier(SpeedButton3, &TForm105::Ouvrir1Click);
    lier(SpeedButton4, &TForm105::Enregistrer1Click);
    lier(SpeedButton5, &TForm105::print1Click);
    lier(b3, &TForm105::b3Click);
    lier(b4, &TForm105::b4Click);
    lier(b2, &TForm105::b2Click);
    lier(SpeedButton1, &TForm105::SpeedButton1Click);
    lier(BitBtn1, &TForm105::BitBtn1Click);
    lier(BitBtn2, &TForm105::BitBtn2Click);
    lier(SpeedButton16, &TForm105::SpeedButton16Click);
    lier(BitBtn5, &TForm105::BitBtn5Click);
    lier(BitBtn6, &TForm105::BitBtn6Click);
    lier(SpeedButton18, &TForm105::SpeedButton18Click);
    lier(SpeedButton19, &TForm105::SpeedButton19Click);
    lier(SpeedButton20, &TForm105::SpeedButton20Click);
    // The undo speed button shares its handler with the Annuler menu item.
    lier(SpeedButton6, &TForm105::Annuler1Click);
    lier(SpeedButton21, &TForm105::SpeedButton21Click);
    lier(SpeedButton22, &TForm105::SpeedButton22Click);
    lier(SpeedButton23, &TForm105::SpeedButton23Click);
    lier(BitBtn_don_res, &TForm105::BitBtn_don_resClick);
    lier(BitBtn_don_sim, &TForm105::BitBtn_don_simClick);

    lier(Nouveau1, &TForm105::Nouveau1Click);
    lier(Ouvrir1, &TForm105::Ouvrir1Click);
    lier(N1, &TForm105::N1Click);
    lier(EnregistrerSous1, &TForm105::EnregistrerSous1Click);
    lier(Enregistrer1, &TForm105::Enregistrer1Click);
    lier(Fermer1, &TForm105::print1Click);
    lier(Quitter1, &TForm105::Quitter1Click);
    lier(Copier1, &TForm105::Copier1Click);
    lier(Coller1, &TForm105::Coller1Click);
    lier(Couper1, &TForm105::Couper1Click);
    lier(Annuler1, &TForm105::Annuler1Click);
    lier(Toutslectionner1, &TForm105::Toutslectionner1Click);
    lier(Chercher1, &TForm105::Chercher1Click);
    lier(Remplacer1, &TForm105::Remplacer1Click);
    lier(Allerlaligne1, &TForm105::Allerlaligne1Click);
    lier(aide, &TForm105::aideClick);

    // The pop-up Copy, Paste and Cut items share the side-bar buttons' handlers.
    lier(Copier2, &TForm105::SpeedButton18Click);
    lier(Coller2, &TForm105::SpeedButton19Click);
    lier(Couper2, &TForm105::SpeedButton20Click);
    lier(Indenter1, &TForm105::b3Click);
    lier(Executer2, &TForm105::b2Click);
    lier(Simuler1, &TForm105::b4Click);
    lier(MenuItem2, &TForm105::MenuItem2Click);

    // These four signals keep the status bar in step with the cursor and the modified state.
    connect(R1, &EditeurSource::toucheEnfoncee, this, &TForm105::r1KeyDown);
    connect(R1, &EditeurSource::toucheRelachee, this, &TForm105::r1KeyUp);
    connect(R1, &EditeurSource::sourisEnfoncee, this, &TForm105::r1MouseDown);
    connect(R1, &EditeurSource::sourisRelachee, this, &TForm105::r1MouseUp);
    connect(R1, &EditeurSource::changement, this, &TForm105::r1Change);
}

void TForm105::FormCreate()
{
    // OPTIONS runs first and goes through Form105 to reach R1, so Form105 must already point to
    // this window.
    OPTIONS();
    FFILENAME = QStringLiteral("Sanstitre.Alg");
    StatusBar1->panneau(2)->setText(QStringLiteral("Insertion"));
    StatusBar1->panneau(1)->setText(QString());
    StatusBar1->panneau(0)->setText(QStringLiteral("1 : 1"));
    LONG_BOUCLE = 0;
    PAS_INDENTATION = 4;
    MOT_CLE_MAJUSCULE = true;
    // From here on, every hint defined through indications is shown in status panel 3. The null
    // check makes a hint that arrives while Form105 is unset do nothing.
    indications::definirGestionnaire([](const QString &h) {
        if (Form105)
            Form105->afficher_hint(h);
    });
    // The editor starts unmodified after the options have been applied.
    R1->setModifie(false);
}

// Opening steps: each time the welcome window opens the editor. A return of
// the focus (after a dialog or a message box) does not run them again, so a
// modified mark set meanwhile is never lost.
void TForm105::FormActivate()
{
    // The text takes the keys at every opening, not the first button nor the
    // control that had the focus when the editor was last closed.
    R1->setFocus();
    // The modified mark and its panel are cleared together, so the panel never shows Modifié for
    // an untouched text after opening.
    StatusBar1->panneau(1)->setText(QString());
    R1->setModifie(false);
    HTMLHelpDatabase1->setBaseURL(QStringLiteral("file://") + CHEMIN + QStringLiteral("Expose/"));
    // The open dialog starts in the examples folder under the base folder.
    OpenDialog1->InitialDir = CHEMIN + QStringLiteral("Exemples");
}

void TForm105::GETRELATIVE(int PosAbsolue, int &Lin, int &Col) const
{
    // The conversion is done entirely by R1, from a position in its text.
    R1->ligneColonne(PosAbsolue, Lin, Col);
}

void TForm105::afficherPosition()
{
    int lin = 0, col = 0;
    // The position shown is that of the selection start.
    GETRELATIVE(R1->selStart(), lin, col);
    StatusBar1->afficherPosition(0, lin, col);
}

void TForm105::r1KeyDown(QKeyEvent *evenement)
{
    // Both key down and key up refresh the position, so the panel ends up right whichever of the
    // two follows the cursor's move.
    afficherPosition();
    // The panel follows the editor's mode: only Insert alone changes it.
    StatusBar1->suivreToucheInsertion(2, evenement);
}

void TForm105::r1KeyUp(QKeyEvent *)
{
    afficherPosition();
}

void TForm105::r1MouseDown(QMouseEvent *)
{
    afficherPosition();
}

void TForm105::r1MouseUp(QMouseEvent *)
{
    afficherPosition();
}

void TForm105::r1Change()
{
    // Only a true modified state sets the mark. This handler never clears it; FormCreate and
    // FormActivate do.
    if (R1->modifie())
        StatusBar1->panneau(1)->setText(QStringLiteral("Modifié"));
}

void TForm105::afficher_hint(const QString &partieLongue)
{
    // The hint text replaces whatever panel 3 showed before, including an empty text.
    StatusBar1->panneau(3)->setText(partieLongue);
}

namespace {

QString nomOptions()
{
    // The options file sits in the Editeur folder under the base folder.
    return CHEMIN + QStringLiteral("Editeur/Options.txt");
}

} // namespace

// Reads three integers, one per line, in this order: background colour, pen colour, font height.
// It keeps the first two in the globals and applies all three to Form105's editor. The order must
// match what SAUVER_BUREAU writes.
void OPTIONS()
{
    FichierTexte f(nomOptions());
    f.ouvrirLecture();
    COULEUR_FOND = f.lireEntier();
    f.passerLigne();
    COULEUR_CRAYON = f.lireEntier();
    f.passerLigne();
    const std::int32_t hauteur = f.lireEntier();
    f.passerLigne();
    Form105->R1->setCouleurFond(COULEUR_FOND);
    Form105->R1->setCouleurPolice(COULEUR_CRAYON);
    Form105->R1->setHauteurPolice(hauteur);
    f.fermer();
}

// Writes R1's current background colour, pen colour and font height, one integer per line, in the
// order OPTIONS reads them. It takes the values from the editor rather than from the COULEUR_
// globals, so changes made in the editor since loading are what get saved.
void SAUVER_BUREAU()
{
    FichierTexte f(nomOptions());
    f.creer();
    f.ecrireEntier(Form105->R1->couleurFond());
    f.ecrireLigne();
    f.ecrireEntier(Form105->R1->couleurPolice());
    f.ecrireLigne();
    f.ecrireEntier(Form105->R1->hauteurPolice());
    f.ecrireLigne();
    f.fermer();
}
