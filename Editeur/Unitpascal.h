#pragma once

#include "fenetre.h"

#include <QString>
#include <QStringList>

#include <memory>

class BarreEtat;
class DialogueFichier;
class EditeurSource;
class Panneau;
class QAction;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QToolButton;

// The translation's file name: the untitled name of the target until a save
// through the dialog gives it the chosen name with "PAS" or "C" appended.
extern QString FFILENAME2;
// The pane that Copy copies from: 1 the algorithm pane, 2 the translation pane.
extern int FENETRE_ACTIVE;

// The translation environment: a read-only copy of the editor's algorithm on
// the left, the hand-written translation into PASCAL or C on the right. The
// target is known only from the caption the launcher gives the window.
class TForm4 : public Fenetre {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    // Title and file-name panels, tool bar.
    Panneau *Panel1 = nullptr;
    Panneau *Panel2 = nullptr;
    Panneau *ToolBar1 = nullptr;
    QToolButton *SpeedButton3 = nullptr;  // Sauver
    QToolButton *SpeedButton5 = nullptr;  // Imprimer
    QToolButton *SpeedButton8 = nullptr;  // separator
    QToolButton *SpeedButton1 = nullptr;  // Couper
    QToolButton *SpeedButton2 = nullptr;  // Coller
    QToolButton *SpeedButton4 = nullptr;  // Copier
    QToolButton *SpeedButton9 = nullptr;  // separator
    QToolButton *SpeedButton6 = nullptr;  // Défaire
    QToolButton *SpeedButton10 = nullptr; // separator
    QToolButton *SpeedButton11 = nullptr; // Quitter
    QToolButton *SpeedButton7 = nullptr;  // Comment traduire

    // The two panes and the status bar.
    QPlainTextEdit *RichEdit1 = nullptr;
    EditeurSource *Richedit2 = nullptr;
    BarreEtat *StatusBar1 = nullptr;

    // Pop-up menus of the algorithm pane and of the translation pane.
    QMenu *PopupMenu1 = nullptr;
    QAction *Copier1 = nullptr;
    QAction *Aide1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Copier2 = nullptr;
    QAction *Couper1 = nullptr;
    QAction *Coller1 = nullptr;
    QAction *Enregistrer1 = nullptr;
    QAction *Imprimer1 = nullptr;
    QAction *Aide2 = nullptr;

    std::unique_ptr<DialogueFichier> SaveDialog1;

    // The line and column (from 1) of a text position of the translation pane.
    void GETRELATIVE(int PosAbsolue, int &Lin, int &Col) const;

public slots:
    void FormCreate();
    void FormActivate();
    void FormClose();
    void RichEdit1Enter();
    void RichEdit1MouseDown(QMouseEvent *evenement);
    void RichEdit2Enter();
    void RichEdit2KeyDown(QKeyEvent *evenement);
    void RichEdit2KeyUp(QKeyEvent *evenement);
    void RichEdit2MouseDown(QMouseEvent *evenement);
    void RichEdit2MouseUp(QMouseEvent *evenement);
    void RichEdit2Change();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton11Click();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void creerBandeaux();
    void creerBarreOutils();
    void creerVolets();
    void creerBarreEtat();
    void creerMenusContextuels();
    void lierCommandes();

    bool cibleEstPascal() const;
    QString preparerEnregistrement();
    bool sansTitre() const;
    void enregistrerParDialogue(const QString &mot);
    void ecrireTraduction();
    QStringList lignesTraduction() const;
    void boutonsTraduction(bool actifs);
    void afficherPosition();
    void afficherMode();
};

extern TForm4 *Form4;
