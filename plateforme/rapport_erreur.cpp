#include "rapport_erreur.h"

#include "boites.h"
#include "erreurs.h"
#include "indications.h"

#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Talvenor"));
    setQuitOnLastWindowClosed(false);
    installEventFilter(new indications::Filtre(this));
}

bool Application::notify(QObject *receveur, QEvent *evenement)
{
    try {
        return QApplication::notify(receveur, evenement);
    } catch (const std::exception &e) {
        rapport::signaler(e);
    } catch (...) {
        rapport::signaler(std::runtime_error("Unknown error"));
    }
    return false;
}

namespace rapport {

void signaler(const std::exception &e)
{
    boites::Demande d;
    d.genre = boites::Genre::Erreur;
    d.titre = QApplication::applicationName();
    d.texte = descriptionErreur(e)
              + QStringLiteral("\n\nPress OK to go on, or Abort to end the program.");
    d.boutons = QMessageBox::Ok | QMessageBox::Abort;
    d.parDefaut = QMessageBox::Ok;
    if (boites::montrer(d) == QMessageBox::Abort) {
        // At once: no handler, close step or destructor runs after this.
        std::fflush(nullptr);
        std::_Exit(statutFin);
    }
}

bool executer(const std::function<void()> &etapes)
{
    try {
        etapes();
        return true;
    } catch (const std::exception &e) {
        signaler(e);
    } catch (...) {
        signaler(std::runtime_error("Unknown error"));
    }
    return false;
}

} // namespace rapport
