#pragma once

#include "fenetre.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class BarreEtat;
class BaseAideHTML;
class DialogueFichier;
class EditeurSource;
class Panneau;
class VisionneurAideNavigateur;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QPushButton;
class QToolButton;

// Shared globals of the editor's unit.
extern QString CHEMIN;              // the installation folder, with a trailing "/"
extern std::int32_t LONG_BOUCLE;    // simulation loop limit, 0 = real loop lengths
extern std::int32_t PAS_INDENTATION; // indentation step for the indenter
extern bool MOT_CLE_MAJUSCULE;      // keywords in capitals when indenting
extern std::int32_t COULEUR_FOND;   // colours read from the settings file
extern std::int32_t COULEUR_CRAYON;
extern std::int32_t FPOS;           // search state
extern bool FOUND;
extern bool FIN_TEXTE;
extern std::int32_t FENETRE;        // what the results viewer shows

// The editor window: the algorithm's text in R1, its menus, tool bars,
// title strip, result strip and status bar. Other windows act on its public
// controls.
class TForm105 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm105(QWidget *parent = nullptr);
    ~TForm105() override;

    // Tool bar.
    Panneau *Panel6 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QPushButton *b3 = nullptr;
    QPushButton *b4 = nullptr;
    QPushButton *b2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QToolButton *SpeedButton16 = nullptr;
    // Title strip.
    Panneau *Panel9 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    // Side bars.
    Panneau *Panel7 = nullptr;
    QToolButton *SpeedButton18 = nullptr;
    QToolButton *SpeedButton19 = nullptr;
    QToolButton *SpeedButton20 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *SpeedButton21 = nullptr;
    QToolButton *SpeedButton22 = nullptr;
    QToolButton *SpeedButton23 = nullptr;
    Panneau *Panel12 = nullptr;
    // Result strip.
    Panneau *Panel1 = nullptr;
    QPushButton *BitBtn_don_res = nullptr;
    QPushButton *BitBtn_don_sim = nullptr;
    // Text and status bar.
    EditeurSource *R1 = nullptr;
    BarreEtat *StatusBar1 = nullptr;

    // Main menu.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *Fichier1 = nullptr;
    QAction *Nouveau1 = nullptr;
    QAction *Ouvrir1 = nullptr;
    QAction *N1 = nullptr;
    QAction *EnregistrerSous1 = nullptr;
    QAction *Enregistrer1 = nullptr;
    QAction *Fermer1 = nullptr; // "&Imprimer ..."
    QAction *Quitter1 = nullptr;
    QMenu *Edition1 = nullptr;
    QAction *Copier1 = nullptr;
    QAction *Coller1 = nullptr;
    QAction *Couper1 = nullptr;
    QAction *Annuler1 = nullptr;
    QAction *Toutslectionner1 = nullptr;
    QMenu *Executer1 = nullptr; // "&Recherche"
    QAction *Chercher1 = nullptr;
    QAction *Remplacer1 = nullptr;
    QAction *Allerlaligne1 = nullptr;
    QMenu *Aide2 = nullptr;
    QAction *aide = nullptr;

    // Pop-up menu of R1.
    QMenu *PopupMenu1 = nullptr;
    QAction *Copier2 = nullptr;
    QAction *Coller2 = nullptr;
    QAction *Couper2 = nullptr;
    QAction *Indenter1 = nullptr;
    QAction *Executer2 = nullptr; // "E&xécuter": the simulate run
    QAction *Simuler1 = nullptr;  // "&Simuler": the execute run
    QAction *MenuItem2 = nullptr;

    // Components without a place on the screen.
    std::unique_ptr<DialogueFichier> OpenDialog1;
    std::unique_ptr<DialogueFichier> SaveDialog1;
    std::unique_ptr<BaseAideHTML> HTMLHelpDatabase1;
    std::unique_ptr<VisionneurAideNavigateur> HTMLBrowserHelpViewer1;

    // GETRELATIVE: the line and column of a text position in R1.
    void GETRELATIVE(int PosAbsolue, int &Lin, int &Col) const;

    // The find and replace dialog components are never shown: only their
    // option sets remain; ReplaceDialog1's carries the replace-all choice.
    enum TFindOption : unsigned { frDown = 0x1, frReplace = 0x2, frReplaceAll = 0x4 };
    struct TFindDialog {
        unsigned Options = 0;
    };
    TFindDialog FindDialog1{frDown};
    TFindDialog ReplaceDialog1{frDown | frReplace | frReplaceAll};

public slots:
    // Creation and opening steps, status bar (formedit.cpp).
    void FormCreate();
    void FormActivate();
    void r1KeyDown(QKeyEvent *evenement);
    void r1KeyUp(QKeyEvent *evenement);
    void r1MouseDown(QMouseEvent *evenement);
    void r1MouseUp(QMouseEvent *evenement);
    void r1Change();
    void afficher_hint(const QString &partieLongue);

    // Documents (formedit_documents.cpp).
    void Nouveau1Click();
    void Ouvrir1Click();
    void N1Click();
    void EnregistrerSous1Click();
    void Enregistrer1Click();
    void Quitter1Click();
    void FormClose();

    // Edit commands (formedit_edition.cpp).
    void Copier1Click();
    void Coller1Click();
    void Couper1Click();
    void SpeedButton18Click();
    void SpeedButton19Click();
    void SpeedButton20Click();
    void Annuler1Click();
    void Toutslectionner1Click();
    void MenuItem2Click();

    // Help and printing (formedit_aide.cpp).
    void aideClick();
    void SpeedButton16Click();
    void print1Click();

    // Tool runs and option windows (formedit_outils.cpp).
    void b3Click();
    void b4Click();
    void b2Click();
    void BitBtn5Click();
    void BitBtn6Click();

    // Viewers (formedit_visualiseurs.cpp).
    void SpeedButton1Click();
    void BitBtn_don_resClick();
    void BitBtn_don_simClick();

    // Translation (formedit_traduction.cpp).
    void BitBtn1Click();
    void BitBtn2Click();

    // Find, replace, go to line, colours and font size (formedit_recherche.cpp).
    void Chercher1Click();
    void Remplacer1Click();
    void Allerlaligne1Click();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();
    void SpeedButton21Click();
    void SpeedButton22Click();
    void SpeedButton23Click();

private:
    void creerBarreOutils();
    void creerBandeauTitre();
    void creerBarresLaterales();
    void creerBandeauResultats();
    void creerEditeur();
    void creerBarreEtat();
    void creerMenus();
    void creerMenuContextuel();
    void lierCommandes();
    void afficherPosition();
};

extern TForm105 *Form105;

// The settings file "Editeur/Options.txt": read into R1, written from it.
void OPTIONS();
void SAUVER_BUREAU();

// Tool runs (formedit_outils.cpp).
void LIRE_ERREUR(std::int32_t &ERR, std::int32_t &LIGNE_ERREUR, QString &S);
void LIGNE_N(int N);
