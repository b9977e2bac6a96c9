#pragma once

#include <Qsci/qsciscintilla.h>

#include <QImage>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QKeyEvent;
class QDropEvent;
class QInputMethodEvent;
class QMouseEvent;

// The source-editor control, configured as the algorithm editor wants it:
// a fixed-pitch font, a gutter with line numbers and change bars, a margin
// line at column 80, bracket highlighting, automatic indentation, Tab
// inserting blanks, the caret allowed beyond the end of a line, and the key
// table of the old editor component.
//
// It speaks the toolkit's positions: a text position counts from 1 at the
// start of the text, every line occupying its length in bytes of UTF-8 plus
// one position for its line end. The document always holds LF line ends, so
// a position is the buffer's byte offset plus one.
class EditeurSource : public QsciScintilla {
    Q_OBJECT
public:
    explicit EditeurSource(QWidget *parent = nullptr);

    // Selection, in text positions. Setting the start moves the caret there
    // and empties the selection; setting the end then selects from the start.
    int selStart() const;
    int selEnd() const;
    void setSelStart(int position);
    void setSelEnd(int position);
    QString selTexte() const;
    // Line and column (both from 1) of a text position: a position beyond
    // the text counts the missing lines as empty ones.
    void ligneColonne(int position, int &ligne, int &colonne) const;
    // The text position of the start of a line (0-based index).
    int positionLigne(int ligne) const;

    // Lines: LoadFromFile/Assign replace the text and forget the undo
    // history; the undoable forms are one undo step each.
    QStringList lignes() const;
    int nombreLignes() const;
    QString ligne(int indice) const;
    void setLignes(const QStringList &lignes);
    void remplacerLignesAnnulable(const QStringList &lignes);
    void viderAnnulable();
    // The text as one byte string in which every line is followed by LF.
    QByteArray texteOctets() const;
    // The lines as they will be once the caret has left them: the trailing
    // blanks of the lines being edited are not part of the text, so this is
    // what a save writes.
    QStringList lignesEnregistrees() const;

    // Paste and cut, as the user's own edits.
    void paste() override;
    void cut() override;
    // Undoing a trim of trailing blanks also undoes the edit that made them,
    // and redoing that edit trims them again: the trim is no step of its own.
    void undo() override;
    void redo() override;

    // The modified flag: set by every change of the text, and by callers.
    // Clearing it turns the change bars of the changed lines into saved ones.
    bool modifie() const { return m_modifie; }
    void setModifie(bool modifie);

    bool modeInsertion() const;
    void setModeInsertion(bool insertion);

    // Colours are colour codes (plateforme/couleurs.h); the height is the
    // font's pixel size (its em), whatever the screen's resolution, 0 meaning
    // the default height.
    std::int32_t couleurFond() const { return m_fond; }
    std::int32_t couleurPolice() const { return m_police; }
    int hauteurPolice() const { return m_hauteur; }
    void setCouleurFond(std::int32_t code);
    void setCouleurPolice(std::int32_t code);
    void setHauteurPolice(int hauteur);
    static int hauteurParDefaut();

    // Hide-selection: whether the selection is hidden while the control does
    // not have the focus (false: always shown).
    void setMasquerSelection(bool masquer);
    bool masquerSelection() const { return m_masquerSelection; }

    // The change bar a line shows: 0 none, 1 changed since the last save,
    // 2 saved change. For tests and the gutter's painting.
    int barreModification(int ligne) const;

    // The gutter's width in pixels, all its columns together.
    int largeurGouttiere() const;
    // The picture of bookmark 0 to 9 in the gutter: its number in a disc.
    static QImage imageSignet(int numero);

signals:
    void toucheEnfoncee(QKeyEvent *evenement);   // before the key acts
    void toucheRelachee(QKeyEvent *evenement);
    void sourisEnfoncee(QMouseEvent *evenement); // before the press acts
    void sourisRelachee(QMouseEvent *evenement); // after the release acted
    void changement();                           // the text changed
    void menuDemande(const QPoint &positionGlobale);

protected:
    void keyPressEvent(QKeyEvent *evenement) override;
    void keyReleaseEvent(QKeyEvent *evenement) override;
    void mousePressEvent(QMouseEvent *evenement) override;
    void mouseReleaseEvent(QMouseEvent *evenement) override;
    void mouseDoubleClickEvent(QMouseEvent *evenement) override;
    void inputMethodEvent(QInputMethodEvent *evenement) override;
    void dropEvent(QDropEvent *evenement) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery requete) const override;
    void contextMenuEvent(QContextMenuEvent *evenement) override;
    void focusInEvent(QFocusEvent *evenement) override;
    void focusOutEvent(QFocusEvent *evenement) override;

private slots:
    void surModification(int position, int type, const char *texte, int longueur, int lignesAjoutees,
                         int ligne, int, int, int, int);
    void surMiseAJour(int quoi);

private:
    friend class SansAvisDeTexte;
    void configurerMarges();
    void configurerTouches();
    void appliquerStyles();
    long taillePoints(int pixels) const;
    bool toucheParticuliere(QKeyEvent *evenement);
    void tabulationIntelligente();
    void insererLigne();
    void enleverBlancsFinaux(int ligne);
    void noterChangement(long position, int lignesAjoutees, bool parAnnulation, bool saisie);
    void appliquerEnAttente();
    void finDeChangements();
    void quitterLignesEditees();
    void ajusterNumeros();
    void selectionnerParagraphe();
    void compterClic(const QMouseEvent *evenement);
    int ligneCurseur() const;
    void signet(int numero, bool poser);
    int longueurTexte() const;

    std::int32_t m_fond;
    std::int32_t m_police;
    int m_hauteur;
    bool m_modifie = false;
    bool m_masquerSelection = false;
    bool m_chargement = false;
    int m_clics = 0;
    qint64 m_dernierClic = 0;
    int m_chiffres = 0;
    // While the editor handles the user's input, the text notifications
    // that cost a walk from the start of the text are off (see the .cpp):
    // the change reported before it happens waits here until it is done.
    int m_sansAvis = 0;
    bool m_enAttente = false;
    long m_attentePosition = 0;
    int m_attenteLignes = 0;
    bool m_attenteAnnulation = false;
    bool m_change = false;
    // The lines edited since the caret came onto them (their marker may
    // have moved since: checked before use).
    QVector<int> m_editees;
    bool m_editeesDeplacees = false;
    bool m_verificationPrevue = false;
    bool m_nettoyage = false; // trimming: not an edit of its own
    bool m_groupeOuvert = false; // the trim joins the undo step being made
    bool m_nettoyageDefait = false;
    // One entry per step of the redo history that undo() made: whether it
    // took a trim and the edit before it together.
    QVector<bool> m_refaireDouble;
};

// SETSELLENGTH: the control's selection end := its selection start + n.
void SETSELLENGTH(EditeurSource *TextComponent, int NewValue);
