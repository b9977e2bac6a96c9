#pragma once

#include "fenetre.h"

#include <QStringList>

class Panneau;
class QAction;
class QMenu;
class QToolButton;
class VoletLignes;

// The results viewer: the data of the last run on the left, its results or
// its simulation trace on the right, each printable through the browser.
class TForm7 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);

    // Tool bar.
    Panneau *ToolBar1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // toggle results / trace
    QToolButton *SpeedButton2 = nullptr; // "D"
    QToolButton *SpeedButton3 = nullptr; // "R"
    QToolButton *SpeedButton4 = nullptr; // "S"
    QToolButton *SpeedButton5 = nullptr; // quit
    // Panes and their headers.
    Panneau *Panel4 = nullptr;
    VoletLignes *RichEdit1 = nullptr; // data
    Panneau *Panel6 = nullptr;
    VoletLignes *RichEdit2 = nullptr; // results or trace
    // Pop-up menu of both panes.
    QMenu *PopupMenu1 = nullptr;
    QAction *BasculerDonnesrsultats1 = nullptr;
    QAction *ImprimerDonnes1 = nullptr;
    QAction *ImprimerRsultats1 = nullptr;
    QAction *ImprimerSimulation1 = nullptr;

    // Told by the runs at their end: set the controls for the kind of run.
    void FIN_EXECUTION();
    void FIN_SIMULATION();

    // Fills a pane with a file of the installation (relative name), whole;
    // on a failure the pane keeps its text and the error goes on.
    static void REMPLIR(VoletLignes *volet, const QString &relatif);
    // The lines a pane holds, as they are printed.
    static QStringList LIGNES(const VoletLignes *volet);

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

private:
    void creerBarreOutils();
    void creerVolets();
    void creerMenuContextuel();
    void lierCommandes();
    VoletLignes *creerVolet(const char *nom, const QString &fond, const QString &texte, const QString &famille);
};

extern TForm7 *Form7;
