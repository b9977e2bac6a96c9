#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

// Small builders for the controls of a window's definition: each control is
// named (objectName), placed and given its caption and hint.
namespace controles {

// A speed button: flat, with a picture, never taking the keyboard focus.
QToolButton *boutonRapide(QWidget *parent, const char *nom, const QString &image, const QString &hint,
                          int x, int y, int largeur, int hauteur);
// A push or bitmap button.
QPushButton *bouton(QWidget *parent, const char *nom, const QString &caption, const QString &hint,
                    int x, int y, int largeur, int hauteur);
// A menu item with its shortcut and hint.
QAction *action(QMenu *menu, const char *nom, const QString &caption, const QKeySequence &raccourci,
                const QString &hint);
// Colours of a control given as #RRGGBB (background, text).
void couleurs(QWidget *controle, const QString &fond, const QString &texte = QString());
// The background of a window itself, without changing its controls' colours.
void fondFenetre(QWidget *fenetre, const QString &fond);
// Bold or not, with a pixel height (0 keeps the height).
void police(QWidget *controle, int hauteurPixels, bool gras, const QString &famille = QString());

} // namespace controles
