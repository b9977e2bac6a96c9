#pragma once

#include "fenetre.h"
#include "volet_lignes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace UNIT6 {
// Which marker a run to a marker looks for: either loop exit, or a module end.
enum SORTE { BOUCLE, MODULE };
} // namespace UNIT6

// The trace pane: the texts of the shown trace records, read-only, without
// scroll bars, its selection drawn alike with or without the focus.
class TVoletTrace : public VoletLignes {
    Q_OBJECT
public:
    explicit TVoletTrace(QWidget *parent = nullptr);
    // Trace records, each shown from its fourth character (its text).
    void ajouterEnregistrements(const QList<QString> &enregistrements);
};

class EditeurSource;
class Panneau;
class QAction;
class QFrame;
class QMenu;
class QToolButton;

// The simulation viewer: the algorithm on the left with the line of the last
// step highlighted, the part of the trace shown so far on the right.
class Tform6 : public Fenetre {
    Q_OBJECT
public:
    explicit Tform6(QWidget *parent = nullptr);

    Panneau *Panel2 = nullptr;
    Panneau *ToolBar1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // start
    QToolButton *SpeedButton2 = nullptr; // next step
    QToolButton *SpeedButton3 = nullptr; // exit the current loop
    QToolButton *SpeedButton4 = nullptr; // exit the current module
    QToolButton *SpeedButton5 = nullptr; // stop
    QFrame *ToolButton6 = nullptr;       // separator
    TVoletTrace *RichEdit2 = nullptr;    // the shown trace
    EditeurSource *Richedit1 = nullptr;  // the program

    QMenu *PopupMenu1 = nullptr;
    QAction *Recommencer1 = nullptr;
    QAction *Passuivant1 = nullptr;
    QAction *Sortiedelabouclecourante1 = nullptr;
    QAction *Sortiedumodulecourant1 = nullptr;
    QAction *Arreterlasimulation1 = nullptr;

public slots:
    void FormActivate();
    void FormClose();
    void speedbutton1click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

private:
    void creerBandeau();
    void creerBarreOutils();
    void creerVolets();
    void creerMenuContextuel();
    void lierCommandes();
    void selectionnerDebut();
    void sortieJusquAuMarqueur(UNIT6::SORTE sorte);
};

extern Tform6 *form6;

// The simulation state and its routines, kept at unit level: one simulation
// at a time, the trace read strictly forward with one record read ahead.
namespace UNIT6 {

void INIT_PAS();
void F9(bool &FINSIM);
void F91(bool &FINSIM, SORTE TYPESORTIE);
void LIGNE_N(int N);
void DERNIERE_LIGNE();
void FERMER_FICHIER_SIMULATION();

// The program line of a trace record: its first three characters as one
// integer, 0 when they do not convert.
int NUMERO_LIGNE(const QString &enregistrement);
// Whether a record ends a run to a loop exit or to a module end.
bool MARQUEUR(const QString &enregistrement, SORTE sorte);
// The text position of the first DEBUT of a text (letters a-z folded), 0 if none.
int POSITION_DEBUT(const QByteArray &texte);

} // namespace UNIT6
