#pragma once

#include "erreurs.h"

#include <QString>
#include <QStringList>

#include <functional>

// The process launcher of the old toolkit: a command line handed over as one
// text, split into words, started without a shell and waited for.
namespace lanceur {

// The launcher's own failures: the program is not found, or no process can
// be created. They reach the general error report like the file errors.
class ErreurLanceur : public ErreurPlateforme {
public:
    explicit ErreurLanceur(const QString &description);
};

// The words of a command line. A word ends at a blank, a line feed or a
// backspace outside quotes (a tab does not end it); a double quote or an
// apostrophe opens a stretch that the same character closes. A word wrapped
// in one quote character loses it; empty words are dropped.
QStringList decouperMots(const QString &ligneCommande);

// The file that would be started for a program name: the name itself when a
// file of that name exists, else the first directory of PATH that holds it;
// empty when there is none.
QString chercherProgramme(const QString &nom);

// Starts the command line with the process's own environment, working
// directory and standard streams, and waits for its end without time-out.
// The exit status is not looked at. Meanwhile nothing of the program runs:
// the windows neither repaint nor react, and the clicks, keys and closes
// given to them are dropped once the program has ended, not kept for later.
void executerEtAttendre(const QString &ligneCommande);

// True from just before a program is started until the input given during
// its run has been dropped. A command asked for meanwhile (by a mnemonic's
// timer, a queued click) must not run.
bool attenteEnCours();

// For the tests: an action run once each program has been started, before
// the wait (empty to remove it).
void siLance(std::function<void()> action);

} // namespace lanceur
