/*
 * A framed panel that fills its background from its palette and shows a caption label laid under
 * its other children, inset from the sides.
 */
#include "panneau.h"

#include <QResizeEvent>

Panneau::Panneau(QWidget *parent)
    : QFrame(parent)
    , m_legende(new QLabel(this))
{
    m_legende->setAlignment(Qt::AlignCenter);
    m_legende->setTextFormat(Qt::PlainText);
    // Clicks on the caption reach the panel and its controls.
    m_legende->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_legende->lower();
    // Without it the Window colour set by setCouleurs is not painted.
    setAutoFillBackground(true);
}

void Panneau::setCouleurs(const QString &fond, const QString &texte)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(fond));
    setPalette(p);
    QPalette pl = m_legende->palette();
    pl.setColor(QPalette::WindowText, QColor(texte));
    m_legende->setPalette(pl);
}

void Panneau::resizeEvent(QResizeEvent *evenement)
{
    QFrame::resizeEvent(evenement);
    m_legende->setGeometry(rect().adjusted(4, 0, -4, 0));
}
