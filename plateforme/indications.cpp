#include "indications.h"

#include <QAction>
#include <QEvent>
#include <QStatusTipEvent>
#include <QVariant>
#include <QWidget>

namespace indications {

namespace {

constexpr const char *propriete = "indication";

Gestionnaire &gestionnaire()
{
    static Gestionnaire g;
    return g;
}

} // namespace

QString partieCourte(const QString &indication)
{
    const qsizetype barre = indication.indexOf(QLatin1Char('|'));
    return barre < 0 ? indication : indication.left(barre);
}

QString partieLongue(const QString &indication)
{
    const qsizetype barre = indication.indexOf(QLatin1Char('|'));
    return barre < 0 ? indication : indication.mid(barre + 1);
}

void definir(QWidget *controle, const QString &texte)
{
    controle->setProperty(propriete, texte);
    controle->setToolTip(partieCourte(texte));
    controle->setStatusTip(partieLongue(texte));
}

void definir(QAction *action, const QString &texte)
{
    action->setProperty(propriete, texte);
    action->setToolTip(partieCourte(texte));
    action->setStatusTip(partieLongue(texte));
}

QString indication(const QObject *objet)
{
    return objet->property(propriete).toString();
}

void definirGestionnaire(Gestionnaire g)
{
    gestionnaire() = std::move(g);
}

bool Filtre::eventFilter(QObject *objet, QEvent *evenement)
{
    // Qt sends a status tip when the pointer enters or leaves a control with
    // one, and when a menu item is highlighted or the menu closes. Catch it
    // once, at its source, for every window of the application.
    if (evenement->type() == QEvent::StatusTip && objet->isWidgetType()) {
        auto *tip = static_cast<QStatusTipEvent *>(evenement);
        if (gestionnaire())
            gestionnaire()(tip->tip());
        return true;
    }
    return QObject::eventFilter(objet, evenement);
}

} // namespace indications
