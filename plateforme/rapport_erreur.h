#pragma once

#include "lanceur.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <functional>
#include <type_traits>

// The application object. Every error that escapes an event handler is caught
// here, before it could reach Qt, and shown by the general error report.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receveur, QEvent *evenement) override;

    // Qt's own texts (standard buttons, file dialogs) in the given language,
    // in place of those loaded before; the desktop's language at start-up.
    // False when Qt has no catalog for it: its texts then stay English.
    bool chargerTraductions(const QLocale &langue);

private:
    QTranslator *m_traductions = nullptr;
};

namespace rapport {

// The application's general error report: a box that shows the error's
// description and lets the user go on (OK) or end the program (Abort).
void signaler(const std::exception &e);

// Runs some steps; an error ends them at the failed step and is reported.
// Returns false when the steps were cut short.
bool executer(const std::function<void()> &etapes);

// A handler to bind to a signal: its error is reported before it returns
// to Qt. Unwound through Qt's own frames, it would skip their clean-up
// (leaked events, a button left half-pressed). While a program runs, no
// second command starts: whatever asked for it is dropped like the input.
inline auto gerer(std::function<void()> etapes)
{
    return [etapes = std::move(etapes)] {
        if (!lanceur::attenteEnCours())
            executer(etapes);
    };
}

// Binds one of a window's commands to an action (triggered) or a button
// (clicked) of it, through gerer.
template <typename Fenetre, typename Emetteur>
void lier(Fenetre *fenetre, Emetteur *emetteur, void (Fenetre::*commande)())
{
    auto etapes = gerer([fenetre, commande] { (fenetre->*commande)(); });
    if constexpr (std::is_base_of_v<QAction, Emetteur>)
        QObject::connect(emetteur, &QAction::triggered, fenetre, etapes);
    else
        QObject::connect(emetteur, &QAbstractButton::clicked, fenetre, etapes);
}

// Exit status when the user ends the program from the report.
constexpr int statutFin = 217;

} // namespace rapport
