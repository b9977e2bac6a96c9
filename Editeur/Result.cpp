/*
 * Builds the results window: a dark toolbar over a fixed-width data pane on the left and a
 * stretching pane on the right for the results or the simulation trace, each with a header.
 * FIN_EXECUTION and FIN_SIMULATION set which toggle and print commands are enabled after a run.
 * SpeedButton1Click reloads both panes from files under CHEMIN + "Tmp/" and flips FENETRE between
 * 1 for results and 2 for the trace. Each toolbar command except quitting has a context-menu twin
 * with a Ctrl shortcut, and both are wired through rapport::lier to the same slot. Printing hands
 * a pane's lines, with a question, to IMPRIMER_PAR_NAVIGATEUR.
 */
#include "Result.h"

#include "controles.h"
#include "fichiers_texte.h"
#include "formedit.h"
#include "impression.h"
#include "panneau.h"
#include "rapport_erreur.h"
#include "volet_lignes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

TForm7 *Form7 = nullptr;

namespace {

const QString bleuBarre = QStringLiteral("#00004F");
const QString bleuCiel = QStringLiteral("#A6CAF0");

// The three print questions differ only in the blanks before "dans".
QString question(int blancs)
{
    // The \r\n pairs break the question into three lines; question(2) puts two blanks between
    // "chargé" and "dans".
    return QStringLiteral("le texte est d'abord chargé") + QString(blancs, QLatin1Char(' '))
           + QStringLiteral("dans un navigateur \r\noù il peut être imprimé \r\n  Continuer ?");
}

// Two arrows turning into each other: results <-> trace.
QIcon imageBascule()
{
    // Green on a transparent 16 by 16: an upper line with its head pointing right at (15,5) and a
    // lower one with its head pointing left at (1,11).
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 208, 0), 2));
    g.drawLine(2, 5, 12, 5);
    g.drawLine(4, 11, 14, 11);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 208, 0));
    g.drawPolygon(QPolygon({QPoint(15, 5), QPoint(11, 1), QPoint(11, 9)}));
    g.drawPolygon(QPolygon({QPoint(1, 11), QPoint(5, 7), QPoint(5, 15)}));
    return QIcon(p);
}

// An open door with an arrow going out.
QIcon imageQuitter()
{
    // A brown 8 by 14 rectangle stands for the door, crossed by a red shaft from x 6 to 13 with
    // its head at (15,8).
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(QColor(96, 48, 0), 1));
    g.setBrush(QColor(192, 128, 64));
    g.drawRect(1, 1, 8, 14);
    g.setPen(QPen(QColor(200, 0, 0), 2));
    g.drawLine(6, 8, 13, 8);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(200, 0, 0));
    g.drawPolygon(QPolygon({QPoint(15, 8), QPoint(11, 4), QPoint(11, 12)}));
    return QIcon(p);
}

QToolButton *boutonBarre(QWidget *parent, const char *nom, const QString &texte, const QString &hint, int x)
{
    QToolButton *b = controles::boutonRapide(parent, nom, QString(), hint, x, 5, 25, 22);
    b->setIconSize(QSize(16, 16));
    // Letter buttons get bold white text and their own disabled colour, so a disabled letter still
    // shows, dimmed, on the dark bar. Icon buttons carry no text.
    if (!texte.isEmpty()) {
        b->setText(texte);
        controles::police(b, 12, true);
        controles::couleurs(b, QString(), QStringLiteral("#FFFFFF"));
        QPalette p = b->palette();
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x98));
        b->setPalette(p);
    }
    return b;
}

Panneau *entete(QWidget *parent, const char *nom, const QString &caption)
{
    auto *p = new Panneau(parent);
    p->setObjectName(QString::fromLatin1(nom));
    // Both headers are 50 pixels high, so the two panes start level.
    p->setFixedHeight(50);
    p->setCouleurs(bleuCiel, QStringLiteral("#000000"));
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    controles::police(p->legende(), 13, true, QStringLiteral("Sans"));
    p->setCaption(caption);
    return p;
}

} // namespace

TForm7::TForm7(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Données / Résultats"));
    setSizeGripEnabled(true);
    setMaximisee(true);
    resize(1014, 705);

    // The controls are made before creerMenuContextuel and lierCommandes, which use the panes,
    // buttons and actions, and before the layout places them.
    creerBarreOutils();
    creerVolets();
    creerMenuContextuel();
    lierCommandes();

    auto *gauche = new QVBoxLayout;
    gauche->setSpacing(0);
    gauche->addWidget(Panel4);
    gauche->addWidget(RichEdit1, 1);
    auto *droite = new QVBoxLayout;
    droite->setSpacing(0);
    droite->addWidget(Panel6);
    droite->addWidget(RichEdit2, 1);
    auto *volets = new QHBoxLayout;
    volets->setSpacing(0);
    volets->addLayout(gauche);
    // The left column keeps the 368-pixel width of its header and pane, and the right column takes
    // all the stretch when the window grows.
    volets->addLayout(droite, 1);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(ToolBar1);
    disposition->addLayout(volets, 1);

    // The states of the window's definition; the runs set them afterwards.
    SpeedButton1->setEnabled(false);
    SpeedButton4->setEnabled(false);
}

void TForm7::creerBarreOutils()
{
    ToolBar1 = new Panneau(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(33);
    ToolBar1->setCouleurs(bleuBarre, QStringLiteral("#FFFFFF"));
    // The buttons sit 25 pixels apart from x 39, and wider gaps set the toggle and the quit button
    // apart from the three print letters.
    SpeedButton1 = boutonBarre(ToolBar1, "SpeedButton1", QString(), QStringLiteral("Basculer Résultats/Simulation"), 1);
    SpeedButton1->setIcon(imageBascule());
    SpeedButton2 = boutonBarre(ToolBar1, "SpeedButton2", QStringLiteral("D"), QStringLiteral("Imprimer les données"), 39);
    SpeedButton3 = boutonBarre(ToolBar1, "SpeedButton3", QStringLiteral("R"), QStringLiteral("Imprimer les résultats"), 64);
    SpeedButton4 = boutonBarre(ToolBar1, "SpeedButton4", QStringLiteral("S"), QStringLiteral("Imprimer la trace"), 89);
    SpeedButton5 = boutonBarre(ToolBar1, "SpeedButton5", QString(), QStringLiteral("Quitter"), 127);
    SpeedButton5->setIcon(imageQuitter());
}

// The panes hold whatever a run wrote, up to the largest output, and show it
// at once: they keep the file's bytes and lay out only the lines in view.
VoletLignes *TForm7::creerVolet(const char *nom, const QString &fond, const QString &texte, const QString &famille)
{
    auto *v = new VoletLignes(this);
    v->setObjectName(QString::fromLatin1(nom));
    controles::couleurs(v, fond, texte);
    controles::police(v, 11, true, famille);
    // A custom policy makes the pane emit customContextMenuRequested, which creerMenuContextuel
    // answers with PopupMenu1.
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    return v;
}

void TForm7::creerVolets()
{
    Panel4 = entete(this, "Panel4", QStringLiteral("Données"));
    Panel4->setFixedWidth(368);
    RichEdit1 = creerVolet("RichEdit1", QStringLiteral("#FFD3A8"), QStringLiteral("#FF0000"), QStringLiteral("MS Sans Serif"));
    RichEdit1->setFixedWidth(368);
    Panel6 = entete(this, "Panel6", QStringLiteral("Résultats / Simulation"));
    RichEdit2 = creerVolet("RichEdit2", QStringLiteral("#CACAFF"), QStringLiteral("#0000FF"), QStringLiteral("Courier New"));
    QFont f = RichEdit2->font();
    // The monospace hint picks a fixed-width font when "Courier New" is not installed, so columns
    // in the results stay aligned.
    f.setStyleHint(QFont::Monospace);
    RichEdit2->setFont(f);
}

void TForm7::creerMenuContextuel()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    BasculerDonnesrsultats1 = controles::action(PopupMenu1, "BasculerDonnesrsultats1",
                                                QStringLiteral("&Basculer Résultats/Simulation"),
                                                QKeySequence(Qt::CTRL | Qt::Key_B), QString());
    PopupMenu1->addSeparator();
    ImprimerDonnes1 = controles::action(PopupMenu1, "ImprimerDonnes1", QStringLiteral("Imprimer &Données"),
                                        QKeySequence(Qt::CTRL | Qt::Key_D), QString());
    ImprimerRsultats1 = controles::action(PopupMenu1, "ImprimerRsultats1", QStringLiteral("Imprimer &Résultats"),
                                          QKeySequence(Qt::CTRL | Qt::Key_R), QString());
    ImprimerSimulation1 = controles::action(PopupMenu1, "ImprimerSimulation1", QStringLiteral("Imprimer &Simulation"),
                                            QKeySequence(Qt::CTRL | Qt::Key_S), QString());
    // The items' shortcuts act only while a pane that carries the menu has the focus.
    for (VoletLignes *volet : {RichEdit1, RichEdit2}) {
        for (QAction *a : PopupMenu1->actions()) {
            a->setShortcutContext(Qt::WidgetShortcut);
            volet->addAction(a);
        }
        // The point arrives in the pane's viewport coordinates and is mapped to the screen from
        // the viewport, so the menu opens under the pointer.
        connect(volet, &QWidget::customContextMenuRequested, this,
                [this, volet](const QPoint &p) { PopupMenu1->popup(volet->viewport()->mapToGlobal(p)); });
    }
}

// A failing command (a print copy that cannot be written) is reported
// before it returns to Qt.
void TForm7::lierCommandes()
{
    // Each button and its menu action share one slot, so a menu item does exactly what its button
    // does.
    const auto lier = [this](auto *emetteur, void (TForm7::*commande)()) { rapport::lier(this, emetteur, commande); };
    lier(SpeedButton1, &TForm7::SpeedButton1Click);
    lier(SpeedButton2, &TForm7::SpeedButton2Click);
    lier(SpeedButton3, &TForm7::SpeedButton3Click);
    lier(SpeedButton4, &TForm7::SpeedButton4Click);
    lier(SpeedButton5, &TForm7::SpeedButton5Click);
    lier(BasculerDonnesrsultats1, &TForm7::SpeedButton1Click);
    lier(ImprimerDonnes1, &TForm7::SpeedButton2Click);
    lier(ImprimerRsultats1, &TForm7::SpeedButton3Click);
    lier(ImprimerSimulation1, &TForm7::SpeedButton4Click);
}

void TForm7::FIN_EXECUTION()
{
    // After an execution, toggling is off, results can be printed and the trace cannot. The data
    // print, SpeedButton2 and its menu item, is changed nowhere in this file.
    SpeedButton1->setEnabled(false);
    BasculerDonnesrsultats1->setEnabled(false);
    SpeedButton3->setEnabled(true);
    ImprimerRsultats1->setEnabled(true);
    SpeedButton4->setEnabled(false);
    ImprimerSimulation1->setEnabled(false);
}

void TForm7::FIN_SIMULATION()
{
    // After a simulation it is the reverse: toggling and trace printing are on, and results
    // printing is off.
    SpeedButton1->setEnabled(true);
    BasculerDonnesrsultats1->setEnabled(true);
    SpeedButton3->setEnabled(false);
    ImprimerRsultats1->setEnabled(false);
    SpeedButton4->setEnabled(true);
    ImprimerSimulation1->setEnabled(true);
}

void TForm7::REMPLIR(VoletLignes *volet, const QString &relatif)
{
    // The file's bytes replace the pane's whole content, read from CHEMIN followed by a relative
    // path such as "Tmp/Donnees.vrx".
    volet->remplacerOctets(chargerOctets(CHEMIN + relatif));
}

// A pane whose one line is empty shows nothing, and prints as nothing.
QStringList TForm7::LIGNES(const VoletLignes *volet)
{
    // A single empty line comes back as an empty list; any other content, blank lines included,
    // comes back line for line.
    if (volet->nombreLignes() == 1 && volet->ligne(0).isEmpty())
        return {};
    return volet->lignes();
}

// Toggle: both panes are read anew; FENETRE and the print controls change
// only once both files have been read.
void TForm7::SpeedButton1Click()
{
    // FENETRE 1 means the right pane holds the results, so the toggle loads the trace and enables
    // only its print. The data pane is reloaded in both branches.
    if (FENETRE == 1) {
        REMPLIR(RichEdit1, QStringLiteral("Tmp/Donnees.vrx"));
        REMPLIR(RichEdit2, QStringLiteral("Tmp/Simulation.vrx"));
        FENETRE = 2;
        SpeedButton4->setEnabled(true);
        ImprimerRsultats1->setEnabled(false);
        SpeedButton3->setEnabled(false);
        ImprimerSimulation1->setEnabled(true);
    } else {
        REMPLIR(RichEdit1, QStringLiteral("Tmp/Donnees.vrx"));
        REMPLIR(RichEdit2, QStringLiteral("Tmp/Resultats.vrx"));
        FENETRE = 1;
        SpeedButton4->setEnabled(false);
        ImprimerRsultats1->setEnabled(true);
        SpeedButton3->setEnabled(true);
        ImprimerSimulation1->setEnabled(false);
    }
}

void TForm7::SpeedButton2Click()
{
    IMPRIMER_PAR_NAVIGATEUR(question(2), LIGNES(RichEdit1));
}

void TForm7::SpeedButton3Click()
{
    // Results print with three blanks in the question, data with two.
    IMPRIMER_PAR_NAVIGATEUR(question(3), LIGNES(RichEdit2));
}

void TForm7::SpeedButton4Click()
{
    // This prints whatever the right pane holds, as SpeedButton3Click does; only the question
    // differs, with one blank.
    IMPRIMER_PAR_NAVIGATEUR(question(1), LIGNES(RichEdit2));
}

void TForm7::SpeedButton5Click()
{
    // Quitting has no menu twin, and nothing in this file disables it.
    close();
}
