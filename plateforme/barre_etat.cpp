/*
 * Builds a status bar as a row of sunken plain-text labels in a horizontal layout with no margins.
 * The stretch always moves to the newest panel. The text helpers address panels by their index, in
 * the order they were added.
 */
#include "barre_etat.h"

#include <QHBoxLayout>
#include <QKeyEvent>

BarreEtat::BarreEtat(QWidget *parent)
    : QWidget(parent)
{
    auto *disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    setAutoFillBackground(true);
}

void BarreEtat::ajouterPanneau(int largeur, Qt::Alignment alignement)
{
    // The cast holds because the constructor installs a QHBoxLayout on this widget.
    auto *disposition = static_cast<QHBoxLayout *>(layout());
    auto *p = new QLabel(this);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(alignement | Qt::AlignVCenter);
    p->setMinimumWidth(largeur);
    p->setTextFormat(Qt::PlainText);
    // Every earlier panel keeps its width; the newest one gets the stretch.
    for (QLabel *ancien : m_panneaux) {
        ancien->setFixedWidth(ancien->minimumWidth());
        disposition->setStretchFactor(ancien, 0);
    }
    disposition->addWidget(p, 1);
    m_panneaux.append(p);
}

void BarreEtat::afficherPosition(int indice, int ligne, int colonne)
{
    panneau(indice)->setText(QString::number(ligne) + QStringLiteral(" : ") + QString::number(colonne));
}

void BarreEtat::suivreToucheInsertion(int indice, const QKeyEvent *touche)
{
    // Only Insert with no modifier other than the keypad flag flips the panel. A panel showing
    // anything other than "Insertion", even nothing, becomes "Insertion".
    if (touche->key() != Qt::Key_Insert || (touche->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return;
    QLabel *p = panneau(indice);
    p->setText(p->text() == QStringLiteral("Insertion") ? QStringLiteral("Remplacement")
                                                        : QStringLiteral("Insertion"));
}
