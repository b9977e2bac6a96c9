#pragma once

#include <QLabel>
#include <QVector>
#include <QWidget>

class QKeyEvent;

// A status bar of fixed panels, each a width, an alignment and a text.
// The last panel takes the rest of the width.
class BarreEtat : public QWidget {
    Q_OBJECT
public:
    explicit BarreEtat(QWidget *parent = nullptr);

    void ajouterPanneau(int largeur, Qt::Alignment alignement);
    QLabel *panneau(int indice) const { return m_panneaux.at(indice); }

    // The caret position as the editor windows show it: "line : column".
    void afficherPosition(int indice, int ligne, int colonne);
    // Insert alone switches a source editor between inserting and
    // overwriting (with Ctrl it copies, with Shift it pastes): the panel
    // that names the mode flips with it.
    void suivreToucheInsertion(int indice, const QKeyEvent *touche);
    int nombrePanneaux() const { return int(m_panneaux.size()); }

private:
    QVector<QLabel *> m_panneaux;
};
