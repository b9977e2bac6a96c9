#include "unit6.h"

#include "boites.h"
#include "controles.h"
#include "editeur_source.h"
#include "erreurs.h"
#include "fichiers_texte.h"
#include "formedit.h"
#include "panneau.h"
#include "rapport_erreur.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStringMatcher>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

Tform6 *form6 = nullptr;

namespace UNIT6 {

// The simulation state.
std::unique_ptr<FichierTexte> FS; // the trace "Tmp/Simulation.vrx"
QString ST;                       // the read-ahead record
int N = 0;                        // its line number
int NNN = 0;                      // the line the next step shows
bool FINS = false;
bool TROUV = false;
std::unique_ptr<FichierTexte> F;  // the shown trace "Tmp/Sim.vrx"

} // namespace UNIT6

namespace {

using namespace UNIT6;

bool traceOuverte = false;

QString nomTrace()
{
    return CHEMIN + QStringLiteral("Tmp/Simulation.vrx");
}

QString nomMontre()
{
    return (CHEMIN + QStringLiteral("Tmp/Sim.vrx")).left(FichierTexte::longueurNomMax);
}

// The trace pane mirrors "Tmp/Sim.vrx": the records a step appends to the
// file are appended to the pane too, instead of reloading a file that grows
// with every step. When a command failed between the file and the pane, the
// next one reloads the file whole.
bool voletAJour = false;
QList<QString> ajouts; // records handed to the file by the current command
QString lot;           // their texts not yet handed to the file
qint64 tailleAvant = 0; // the file's size when the command opened it

// Records read from the trace whose writing failed (a full disk): the next
// step writes them first, so that no record is lost or cut.
QList<QString> enAttente;
// A run to a marker found its marker but could not write it: ST holds the
// marker, and the next run to a marker ends on it.
bool marqueurEnAttente = false;

// The trace pane is read-only to the user, so only these two change it.
void viderVolet()
{
    form6->RichEdit2->vider();
    voletAJour = false;
    ajouts.clear();
}

// "Load Sim.vrx into the trace pane".
void chargerTrace()
{
    if (voletAJour)
        form6->RichEdit2->ajouterEnregistrements(ajouts);
    else
        form6->RichEdit2->remplacerOctets(chargerOctets(nomMontre()));
    voletAJour = true;
    ajouts.clear();
}

void ajouter(const QString &enregistrement)
{
    if (enregistrement.size() > 3)
        lot.append(QStringView(enregistrement).sliced(3));
    lot.append(QLatin1Char('\n'));
    ajouts.append(enregistrement);
}

// The texts go to the file in large pieces; called before a record is taken
// from ST, so that a failed write leaves ST as it was.
void envoyerLot()
{
    if (lot.size() < 1 << 15)
        return;
    F->ecrire(lot);
    lot.clear();
}

// Whether FS has a character left; a trace that is not open fails as a read
// of a closed file does.
bool resteCaractere()
{
    if (!FS)
        throw ErreurES(103, QStringLiteral("File not open"));
    return !FS->finFichier();
}

QString lireEnregistrement()
{
    if (!FS)
        throw ErreurES(103, QStringLiteral("File not open"));
    return FS->lireLigne();
}

void lireSuivant()
{
    ST = lireEnregistrement();
    N = NUMERO_LIGNE(ST);
}

void ouvrirMontre()
{
    // Until the file is closed again the pane no longer matches it.
    voletAJour = false;
    lot.clear();
    ajouts.clear();
    F = std::make_unique<FichierTexte>(nomMontre());
    F->ouvrirAjout();
    tailleAvant = QFileInfo(nomMontre()).size();
    for (const QString &e : std::exchange(enAttente, {}))
        ajouter(e);
}

void fermerMontre(bool etaitAJour)
{
    F->ecrire(lot);
    lot.clear();
    F->fermer();
    F.reset();
    voletAJour = etaitAJour;
}

// After a failed step: the file keeps the whole records that reached it, a
// record cut by the failure is taken back off, and every record after them
// waits for the next step. The file is closed whatever failed.
void apresEchec()
{
    lot.clear();
    if (!F)
        return;
    F.reset();
    const qint64 ecrits = QFileInfo(nomMontre()).size() - tailleAvant;
    qint64 entiers = 0;
    qsizetype k = 0;
    for (; k < ajouts.size(); ++k) {
        const QString &e = ajouts[k];
        const qint64 taille = (e.size() > 3 ? QStringView(e).sliced(3).toUtf8().size() : 0) + 1;
        if (entiers + taille > ecrits)
            break;
        entiers += taille;
    }
    if (entiers < ecrits)
        QFile::resize(nomMontre(), tailleAvant + entiers);
    enAttente = ajouts.mid(k);
    ajouts.clear();
}

// Runs a step's writing; on a failure the file is put right and closed
// before the error goes on.
template<typename Etape>
void ecrireEtape(Etape etape)
{
    try {
        etape();
    } catch (...) {
        apresEchec();
        throw;
    }
}

// Pictures of the tool bar, 16 by 16; the disabled look is the icon's greyed twin.
QIcon lampe(const QColor &couleur)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QRadialGradient degrade(QPointF(6, 6), 8);
    degrade.setColorAt(0, couleur.lighter(180));
    degrade.setColorAt(1, couleur.darker(130));
    g.setPen(QPen(couleur.darker(200), 1));
    g.setBrush(degrade);
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(p);
}

QIcon flecheBleue()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 0, 224));
    g.drawRect(1, 6, 8, 4);
    g.drawPolygon(QPolygon({QPoint(8, 2), QPoint(15, 8), QPoint(8, 14)}));
    return QIcon(p);
}

QIcon triangleEncadre(bool barre)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(0xD4, 0xD0, 0xC8));
    g.drawRect(0, 0, 15, 15);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    if (barre) {
        g.drawRect(3, 4, 2, 8);
        g.drawPolygon(QPolygon({QPoint(6, 4), QPoint(12, 8), QPoint(6, 12)}));
    } else {
        g.drawPolygon(QPolygon({QPoint(5, 3), QPoint(12, 8), QPoint(5, 13)}));
    }
    return QIcon(p);
}

const char *const bleuFonce = "#00004F";

} // namespace

TVoletTrace::TVoletTrace(QWidget *parent)
    : VoletLignes(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMarge(2);
    setChoixToujoursActif(true);
}

void TVoletTrace::ajouterEnregistrements(const QList<QString> &enregistrements)
{
    ajouterLignes(enregistrements, 3);
}

namespace UNIT6 {

int NUMERO_LIGNE(const QString &enregistrement)
{
    const QString champ = enregistrement.left(3);
    qsizetype i = 0;
    while (i < champ.size() && (champ[i] == QLatin1Char(' ') || champ[i] == QLatin1Char('\t')))
        ++i;
    int signe = 1;
    if (i < champ.size() && (champ[i] == QLatin1Char('+') || champ[i] == QLatin1Char('-'))) {
        if (champ[i] == QLatin1Char('-'))
            signe = -1;
        ++i;
    }
    if (i == champ.size())
        return 0;
    int valeur = 0;
    for (; i < champ.size(); ++i) {
        const QChar c = champ[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        valeur = valeur * 10 + (c.unicode() - '0');
    }
    return signe * valeur;
}

bool MARQUEUR(const QString &enregistrement, SORTE sorte)
{
    // Both loop exits share their first 19 characters; every record of a
    // long run is tested, so the common part is looked for once.
    static const QStringMatcher boucle(QStringLiteral("+++ Sortie boucle \""));
    static const QStringMatcher module(QStringLiteral("<<< Fin module"));
    if (sorte == MODULE)
        return module.indexIn(enregistrement) >= 0;
    for (qsizetype i = boucle.indexIn(enregistrement); i >= 0; i = boucle.indexIn(enregistrement, i + 1)) {
        const QStringView suite = QStringView(enregistrement).sliced(i + 19);
        if (suite.startsWith(QLatin1String("POUR\"")) || suite.startsWith(QLatin1String("TANTQUE\"")))
            return true;
    }
    return false;
}

int POSITION_DEBUT(const QByteArray &texte)
{
    static const char motif[] = "DEBUT";
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i + 5 <= n; ++i) {
        qsizetype k = 0;
        while (k < 5) {
            char c = texte[i + k];
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            if (c != motif[k])
                break;
            ++k;
        }
        if (k == 5)
            return int(i) + 1;
    }
    return 0;
}

void INIT_PAS()
{
    FINS = false;
    enAttente.clear();
    marqueurEnAttente = false;
    FERMER_FICHIER_SIMULATION();
    FS = std::make_unique<FichierTexte>(nomTrace());
    FS->ouvrirLecture();
    traceOuverte = true;
    ST = FS->lireLigne();
    N = NUMERO_LIGNE(ST);
    NNN = N;
    auto montre = std::make_unique<FichierTexte>(nomMontre());
    montre->creer();
    montre->fermer();
    ajouts.clear();
    voletAJour = form6->RichEdit2->nombreLignes() == 0;
}

void F9(bool &FINSIM)
{
    marqueurEnAttente = false;
    const bool etaitAJour = voletAJour;
    ecrireEtape([&] {
        ouvrirMontre();
        while (N == NNN && resteCaractere()) {
            envoyerLot();
            QString suivant = lireEnregistrement();
            ajouter(std::exchange(ST, std::move(suivant)));
            N = NUMERO_LIGNE(ST);
        }
        fermerMontre(etaitAJour);
    });
    FINSIM = !resteCaractere();
}

void F91(bool &FINSIM, SORTE TYPESORTIE)
{
    const bool etaitAJour = voletAJour;
    ecrireEtape([&] {
        ouvrirMontre();
        TROUV = std::exchange(marqueurEnAttente, false);
        while (!TROUV && resteCaractere()) {
            envoyerLot();
            QString suivant = lireEnregistrement();
            ajouter(std::exchange(ST, std::move(suivant)));
            TROUV = MARQUEUR(ST, TYPESORTIE);
        }
        if (TROUV) {
            ajouter(ST);
            NNN = NUMERO_LIGNE(ST);
        }
        try {
            fermerMontre(etaitAJour);
        } catch (...) {
            if (TROUV) {
                apresEchec();
                // The marker, still in ST, ends the next run as it would
                // have ended this one.
                if (!enAttente.isEmpty()) {
                    enAttente.removeLast();
                    marqueurEnAttente = true;
                    NNN = N;
                }
            }
            throw;
        }
    });
    FINSIM = !resteCaractere();
}

void LIGNE_N(int N)
{
    EditeurSource *programme = form6->Richedit1;
    const int indice = std::max(N, 1) - 1;
    const int debut = programme->positionLigne(indice);
    int longueur = 0;
    if (indice < programme->nombreLignes()) {
        const auto fin = programme->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                                  static_cast<unsigned long>(indice));
        longueur = int(fin) + 1 - debut;
    }
    programme->setSelStart(debut);
    SETSELLENGTH(programme, longueur);
    programme->setFocus();
}

void DERNIERE_LIGNE()
{
    form6->RichEdit2->selectionnerDerniereLigne();
    form6->RichEdit2->setFocus();
}

void FERMER_FICHIER_SIMULATION()
{
    if (traceOuverte) {
        traceOuverte = false;
        FS->fermer();
    }
    FS.reset();
}

} // namespace UNIT6

Tform6::Tform6(QWidget *parent)
    : Fenetre(parent)
{
    setObjectName(QStringLiteral("form6"));
    setWindowTitle(QStringLiteral("T A L V E N O R - I I  //  Environnement de Simulation"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    controles::police(this, 11, false, QStringLiteral("MS Sans Serif"));
    setGeometry(66, 112, 918, 510);

    creerBandeau();
    creerBarreOutils();
    creerVolets();
    creerMenuContextuel();
    lierCommandes();

    auto *volets = new QHBoxLayout;
    volets->setSpacing(0);
    volets->addWidget(Richedit1, 1);
    volets->addWidget(RichEdit2);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(Panel2);
    disposition->addWidget(ToolBar1);
    disposition->addLayout(volets, 1);
    setTabOrder(RichEdit2, Richedit1);

    etapesOuverture = [this] { FormActivate(); };
    etapesFermeture = [this] { FormClose(); };
}

void Tform6::creerBandeau()
{
    Panel2 = new Panneau(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);
    Panel2->setCouleurs(QString::fromLatin1(bleuFonce), QStringLiteral("#FFFFFF"));
    controles::police(Panel2->legende(), 24, true);
    Panel2->setCaption(QStringLiteral("Environnement de simulation"));
}

void Tform6::creerBarreOutils()
{
    ToolBar1 = new Panneau(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // As high as its buttons.
    ToolBar1->setFixedHeight(22);
    ToolBar1->setCouleurs(QString::fromLatin1(bleuFonce), QStringLiteral("#FFFFFF"));
    auto bouton = [this](const char *nom, const QIcon &image, const QString &hint, int x) {
        QToolButton *b = controles::boutonRapide(ToolBar1, nom, QString(), hint, x, 0, 25, 22);
        b->setIcon(image);
        b->setIconSize(QSize(16, 16));
        return b;
    };
    SpeedButton1 = bouton("SpeedButton1", lampe(QColor(0, 176, 0)), QStringLiteral("Demarrer la simulation"), 1);
    SpeedButton2 = bouton("SpeedButton2", flecheBleue(), QStringLiteral("Pas suivant   F9"), 26);
    SpeedButton3 = bouton("SpeedButton3", triangleEncadre(false),
                          QStringLiteral("Sortie de la boucle courante    Ctrl-F9"), 51);
    SpeedButton4 = bouton("SpeedButton4", triangleEncadre(true), QStringLiteral("Sortie du module courant    Ctrl-F7"),
                          76);
    SpeedButton5 = bouton("SpeedButton5", lampe(QColor(224, 0, 0)), QStringLiteral("Arreter la simulation"), 101);
    ToolButton6 = new QFrame(ToolBar1);
    ToolButton6->setObjectName(QStringLiteral("ToolButton6"));
    ToolButton6->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    ToolButton6->setGeometry(128, 0, 8, 22);
}

void Tform6::creerVolets()
{
    RichEdit2 = new TVoletTrace(this);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setFixedWidth(468);
    RichEdit2->setContextMenuPolicy(Qt::CustomContextMenu);
    controles::couleurs(RichEdit2, QStringLiteral("#C6C6FF"), QStringLiteral("#0000FF"));
    controles::police(RichEdit2, 11, true, QStringLiteral("Courier New"));

    Richedit1 = new EditeurSource(this);
    Richedit1->setObjectName(QStringLiteral("Richedit1"));
    Richedit1->setReadOnly(true);
    Richedit1->setHauteurPolice(9);
    // Only the line numbers: no bookmarks or change bars in a read-only pane.
    Richedit1->setMarginWidth(0, 0);
    Richedit1->setMarginWidth(2, 0);
    Richedit1->setMasquerSelection(false);
}

void Tform6::creerMenuContextuel()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Recommencer1 = controles::action(PopupMenu1, "Recommencer1", QStringLiteral("&Recommencer"), QKeySequence(),
                                     QString());
    Passuivant1 = controles::action(PopupMenu1, "Passuivant1", QStringLiteral("Pas &suivant"),
                                    QKeySequence(Qt::Key_F9), QString());
    Sortiedelabouclecourante1 = controles::action(PopupMenu1, "Sortiedelabouclecourante1",
                                                  QStringLiteral("Sortie de la &boucle courante"),
                                                  QKeySequence(Qt::CTRL | Qt::Key_F9), QString());
    Sortiedumodulecourant1 = controles::action(PopupMenu1, "Sortiedumodulecourant1",
                                               QStringLiteral("Sortie du &module courant"),
                                               QKeySequence(Qt::CTRL | Qt::Key_F7), QString());
    Arreterlasimulation1 = controles::action(PopupMenu1, "Arreterlasimulation1",
                                             QStringLiteral("Arre&ter la simulation"), QKeySequence(), QString());
    // The shortcuts act while the trace pane has the focus.
    for (QAction *a : PopupMenu1->actions()) {
        a->setShortcutContext(Qt::WidgetShortcut);
        RichEdit2->addAction(a);
    }
    auto montrer = [this](QWidget *controle, const QPoint &p) { PopupMenu1->popup(controle->mapToGlobal(p)); };
    connect(RichEdit2, &QWidget::customContextMenuRequested, this,
            [this, montrer](const QPoint &p) { montrer(RichEdit2->viewport(), p); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, montrer](const QPoint &p) { montrer(this, p); });
    // The program pane has no menu of its own: the window's serves.
    connect(Richedit1, &EditeurSource::menuDemande, PopupMenu1, [this](const QPoint &p) { PopupMenu1->popup(p); });
}

// Each command's error is reported as soon as it ends the command.
void Tform6::lierCommandes()
{
    const auto lier = [this](auto *emetteur, void (Tform6::*commande)()) { rapport::lier(this, emetteur, commande); };
    lier(SpeedButton1, &Tform6::speedbutton1click);
    lier(SpeedButton2, &Tform6::SpeedButton2Click);
    lier(SpeedButton3, &Tform6::SpeedButton3Click);
    lier(SpeedButton4, &Tform6::SpeedButton4Click);
    lier(SpeedButton5, &Tform6::SpeedButton5Click);
    lier(Recommencer1, &Tform6::FormActivate);
    lier(Passuivant1, &Tform6::SpeedButton2Click);
    lier(Sortiedelabouclecourante1, &Tform6::SpeedButton3Click);
    lier(Sortiedumodulecourant1, &Tform6::SpeedButton4Click);
    lier(Arreterlasimulation1, &Tform6::SpeedButton5Click);
}

// The first DEBUT of the program, whatever its case, is selected.
void Tform6::selectionnerDebut()
{
    const int position = POSITION_DEBUT(Richedit1->texteOctets());
    if (position > 0) {
        Richedit1->setFocus();
        Richedit1->setSelStart(position);
        SETSELLENGTH(Richedit1, 5);
    }
}

// Opening steps: when the Trace button opens the window, and "&Recommencer".
// A mere return of the focus (after "Fin simulation") does not run them, so
// the simulation goes on where it was.
void Tform6::FormActivate()
{
    // Whatever fails from here on, the earlier trace is no longer followed:
    // the step commands then report the error and add nothing.
    FERMER_FICHIER_SIMULATION();
    const QStringList programme = chargerLignes(CHEMIN + QStringLiteral("Tmp/F_A_X"));
    Richedit1->setReadOnly(false);
    Richedit1->setLignes(programme);
    Richedit1->setReadOnly(true);
    selectionnerDebut();
    viderVolet();
    INIT_PAS();
}

void Tform6::FormClose()
{
    FERMER_FICHIER_SIMULATION();
}

void Tform6::speedbutton1click()
{
    FERMER_FICHIER_SIMULATION();
    viderVolet();
    INIT_PAS();
    selectionnerDebut();
    Richedit1->setFocus();
}

void Tform6::SpeedButton2Click()
{
    UNIT6::LIGNE_N(NNN);
    F9(FINS);
    chargerTrace();
    DERNIERE_LIGNE();
    NNN = N;
    if (FINS)
        boites::information(QStringLiteral("Fin simulation"));
}

// A run to the next marker of the kind; the record after it is read ahead.
void Tform6::sortieJusquAuMarqueur(SORTE sorte)
{
    F91(FINS, sorte);
    UNIT6::LIGNE_N(NNN);
    chargerTrace();
    DERNIERE_LIGNE();
    if (!FINS) {
        lireSuivant();
        FINS = !resteCaractere();
    }
    NNN = N;
    if (FINS)
        boites::information(QStringLiteral("Fin simulation"));
}

void Tform6::SpeedButton3Click()
{
    sortieJusquAuMarqueur(BOUCLE);
}

void Tform6::SpeedButton4Click()
{
    sortieJusquAuMarqueur(MODULE);
}

void Tform6::SpeedButton5Click()
{
    boites::information(QStringLiteral("Arret simulation"));
    FINS = true;
    close();
    FERMER_FICHIER_SIMULATION();
}
