#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QTextLayout;

// A read-only pane of text lines without word wrap, for texts of any length.
// The lines are kept as the bytes of one array with where each line starts,
// and only the lines in view are decoded and laid out: a million lines show
// at once and cost little more than their bytes.
//
// The user selects with the mouse (drag, Shift+click, double click for a
// word, triple click for a line) and with Ctrl+A, copies with Ctrl+C, and
// scrolls with the arrows, Page Up/Down, Space, Home/End, the wheel and the
// scroll bars.
class VoletLignes : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VoletLignes(QWidget *parent = nullptr);

    void vider();
    // The lines of a text file's bytes, split at LF, CR LF or a lone CR (a
    // last line end adds no empty line) and each decoded by decoderTexte, as
    // chargerLignes reads them.
    void remplacerOctets(const QByteArray &octets);
    // Appends each line from its character `debut` on.
    void ajouterLignes(const QList<QString> &lignes, qsizetype debut = 0);

    qsizetype nombreLignes() const { return m_debuts.size(); }
    QString ligne(qsizetype indice) const;
    QStringList lignes() const;
    QString toPlainText() const;

    QString selectedText() const;
    void selectAll();
    // Selects the last line from its first to its last character and
    // scrolls to it; nothing when the pane is empty.
    void selectionnerDerniereLigne();
    // The first visible line (0-based).
    qsizetype premiereLigneVisible() const;

    // Space between the frame and the text, in pixels.
    void setMarge(int marge);
    // The selection is drawn in the active colours also without the focus.
    void setChoixToujoursActif(bool actif);

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void mousePressEvent(QMouseEvent *evenement) override;
    void mouseMoveEvent(QMouseEvent *evenement) override;
    void mouseReleaseEvent(QMouseEvent *evenement) override;
    void mouseDoubleClickEvent(QMouseEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;

private:
    struct Position {
        qsizetype ligne = 0;
        qsizetype colonne = 0; // in UTF-16 units of the decoded line
        auto operator<=>(const Position &) const = default;
    };
    qsizetype debutLigne(qsizetype indice) const { return m_debuts[indice]; }
    qsizetype finLigne(qsizetype indice) const;
    void noterLongueur(qsizetype debut, qsizetype fin);
    void disposer(QTextLayout &disposition, const QString &texte) const;
    void ajusterDefilement();
    int hauteurLigne() const;
    int lignesVisibles() const;
    void montrer(Position p);
    Position positionEn(const QPoint &point) const;
    void selectionner(Position ancre, Position fin);
    void choixVersSelectionX11() const;

    QByteArray m_octets;
    QList<quint32> m_debuts;    // where each line starts in m_octets
    qsizetype m_plusLongue = 0; // characters of the longest line
    qreal m_largeurVue = 0;     // the widest line laid out so far, in pixels
    Position m_ancre;
    Position m_fin;
    int m_marge = 4;
    bool m_choixToujoursActif = false;
    qint64 m_doubleClic = -1; // when the last double click came, for a triple one
    QPoint m_pointDoubleClic;
};
