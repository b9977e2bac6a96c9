/*
 * Builds the controls of a window's definition. Each builder creates the widget under its parent,
 * names it from a Latin-1 object name, places it at absolute coordinates, and registers its hint
 * with indications only when a hint is given. couleurs and fondFenetre change a copy of the
 * widget's palette and set it back. police does the same with the font. So each call changes only
 * the roles or attributes it names, and the widget keeps the rest of what it inherited.
 */
#include "controles.h"

#include "indications.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace controles {

QToolButton *boutonRapide(QWidget *parent, const char *nom, const QString &image, const QString &hint,
                          int x, int y, int largeur, int hauteur)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoRaise(true);
    // A click on a speed button leaves the keyboard focus where it was, such as in a text pane, so
    // the command acts on that pane's cursor and selection.
    b->setFocusPolicy(Qt::NoFocus);
    if (!image.isEmpty())
        b->setIcon(QIcon(image));
    // The picture is 5 pixels smaller than the button in each direction: a 25×25 button shows a
    // 20×20 icon.
    b->setIconSize(QSize(largeur - 5, hauteur - 5));
    b->setGeometry(x, y, largeur, hauteur);
    if (!hint.isEmpty())
        indications::definir(b, hint);
    return b;
}

QPushButton *bouton(QWidget *parent, const char *nom, const QString &caption, const QString &hint,
                    int x, int y, int largeur, int hauteur)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(nom));
    // The button is never made default by having the focus, so Enter in the window does not press
    // it.
    b->setAutoDefault(false);
    b->setGeometry(x, y, largeur, hauteur);
    if (!hint.isEmpty())
        indications::definir(b, hint);
    return b;
}

QAction *action(QMenu *menu, const char *nom, const QString &caption, const QKeySequence &raccourci,
                const QString &hint)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(nom));
    if (!raccourci.isEmpty())
        a->setShortcut(raccourci);
    if (!hint.isEmpty())
        indications::definir(a, hint);
    return a;
}

void couleurs(QWidget *controle, const QString &fond, const QString &texte)
{
    QPalette p = controle->palette();
    // The background goes to the Window, Button and Base roles, so frames, buttons and editable
    // fields all take it. Auto-fill is needed for a plain widget to paint its Window colour at
    // all.
    if (!fond.isEmpty()) {
        p.setColor(QPalette::Window, QColor(fond));
        p.setColor(QPalette::Button, QColor(fond));
        p.setColor(QPalette::Base, QColor(fond));
        controle->setAutoFillBackground(true);
    }
    // An empty text colour leaves the control's text colours as they were.
    if (!texte.isEmpty()) {
        p.setColor(QPalette::WindowText, QColor(texte));
        p.setColor(QPalette::ButtonText, QColor(texte));
        p.setColor(QPalette::Text, QColor(texte));
    }
    controle->setPalette(p);
}

void fondFenetre(QWidget *fenetre, const QString &fond)
{
    QPalette p = fenetre->palette();
    p.setColor(QPalette::Window, QColor(fond));
    fenetre->setPalette(p);
    fenetre->setAutoFillBackground(true);
}

void police(QWidget *controle, int hauteurPixels, bool gras, const QString &famille)
{
    QFont f = controle->font();
    if (!famille.isEmpty())
        f.setFamily(famille);
    // A height of 0 or less keeps the current size. Bold is always set, so passing false clears a
    // bold the control inherited.
    if (hauteurPixels > 0)
        f.setPixelSize(hauteurPixels);
    f.setBold(gras);
    controle->setFont(f);
}

} // namespace controles
