#include "barre_etat.h"

#include <QHBoxLayout>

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
