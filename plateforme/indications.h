#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

// Hints in the toolkit's manner: "short|long". The short part is the tooltip,
// the long part (the whole hint when it has no bar) is what the
// application's hint event receives whenever the current hint changes: the
// control under the mouse pointer or the highlighted menu item, in any window.
namespace indications {

QString partieCourte(const QString &indication);
QString partieLongue(const QString &indication);

void definir(QWidget *controle, const QString &indication);
void definir(QAction *action, const QString &indication);
QString indication(const QObject *objet);

// The application's hint event (OnHint); empty function: not connected.
using Gestionnaire = std::function<void(const QString &partieLongue)>;
void definirGestionnaire(Gestionnaire gestionnaire);

// Installed once on the application object.
class Filtre : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *objet, QEvent *evenement) override;
};

} // namespace indications
