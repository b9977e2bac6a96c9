#include "rapport_erreur.h"

#include "boites.h"
#include "erreurs.h"
#include "indications.h"

#include <QLibraryInfo>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Talvenor"));
    setQuitOnLastWindowClosed(false);
    // A write past a file-size limit (ulimit -f on shared machines) is then a
    // failed write, reported like a full disk, not the end of the program.
    std::signal(SIGXFSZ, SIG_IGN);
    installEventFilter(new indications::Filtre(this));
    chargerTraductions(QLocale::system());
}

bool Application::chargerTraductions(const QLocale &langue)
{
    if (m_traductions) {
        removeTranslator(m_traductions);
        delete m_traductions;
        m_traductions = nullptr;
    }
    boites::choisirLangue(QLocale::c());
    auto traductions = std::make_unique<QTranslator>(this);
    if (!traductions->load(langue, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installTranslator(traductions.get());
    m_traductions = traductions.release();
    boites::choisirLangue(langue);
    return true;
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
    // The buttons are named as the platform labels them.
    d.texte = descriptionErreur(e)
              + QStringLiteral("\n\nAppuyez sur %1 pour continuer, ou sur %2 pour terminer le programme.")
                    .arg(boites::texteBouton(QMessageBox::Ok), boites::texteBouton(QMessageBox::Abort));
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
