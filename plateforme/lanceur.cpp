#include "lanceur.h"

#include "noms_fichiers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <vector>

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace lanceur {

namespace {

bool separateur(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QChar(8);
}

bool guillemet(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// A file of that name, a folder not counting as one.
bool existe(const QString &nom)
{
    struct stat st {};
    return !nom.isEmpty() && ::stat(octetsNom(nom).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Input that the windows receive while a run waits. It is dropped, not kept
// for later: a click or a key given meanwhile must not act once the run has
// ended (a second run, letters in the text). Everything else, painting
// first, goes on.
bool entreeUtilisateur(const QEvent *evenement)
{
    switch (evenement->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // A window closed from its title bar; the program's own closes pass.
        return evenement->spontaneous();
    default:
        return false;
    }
}

class FiltreAttente : public QObject {
public:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (!entreeUtilisateur(evenement))
            return false;
        // A refused close keeps the window open; other input stays accepted,
        // so that it is not offered to the parent widgets in turn.
        if (evenement->type() == QEvent::Close)
            evenement->ignore();
        return true;
    }
};

// Waits for the child's end while the windows go on painting. The end is
// seen on a process descriptor where the system has them, else by looking
// every few milliseconds.
void attendreFin(pid_t pid)
{
    FiltreAttente filtre;
    QCoreApplication::instance()->installEventFilter(&filtre);
    // The pointer tells the user why his clicks do nothing meanwhile.
    const bool curseur = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (curseur)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QEventLoop boucle;
    bool fini = false;
    auto regarder = [&] {
        int statut = 0;
        pid_t r = 0;
        do
            r = ::waitpid(pid, &statut, WNOHANG);
        while (r < 0 && errno == EINTR);
        if (r != 0 && !fini) {
            fini = true;
            boucle.quit();
        }
    };
    std::unique_ptr<QSocketNotifier> fin;
    QTimer minuterie;
    const int descripteur = int(::syscall(SYS_pidfd_open, pid, 0));
    if (descripteur >= 0) {
        fin = std::make_unique<QSocketNotifier>(descripteur, QSocketNotifier::Read);
        QObject::connect(fin.get(), &QSocketNotifier::activated, &boucle, regarder);
    } else {
        QObject::connect(&minuterie, &QTimer::timeout, &boucle, regarder);
        minuterie.start(5);
    }
    regarder();
    if (!fini)
        boucle.exec();
    // Input that arrived in the last moments is dropped too.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filtre);
    if (curseur)
        QGuiApplication::restoreOverrideCursor();
    fin.reset();
    if (descripteur >= 0)
        ::close(descripteur);
}

} // namespace

ErreurLanceur::ErreurLanceur(const QString &description)
    : ErreurPlateforme(QStringLiteral("EProcess"), description)
{
}

QStringList decouperMots(const QString &ligneCommande)
{
    QStringList mots;
    QString mot;
    QChar ouvert; // the quote of the stretch in progress, null outside
    auto finirMot = [&mots, &mot] {
        if (mot.size() >= 2 && guillemet(mot.front()) && mot.back() == mot.front())
            mot = mot.mid(1, mot.size() - 2);
        if (!mot.isEmpty())
            mots.append(mot);
        mot.clear();
    };
    for (const QChar c : ligneCommande) {
        if (!ouvert.isNull()) {
            mot.append(c);
            if (c == ouvert)
                ouvert = QChar();
        } else if (separateur(c)) {
            finirMot();
        } else {
            mot.append(c);
            if (guillemet(c))
                ouvert = c;
        }
    }
    finirMot();
    return mots;
}

QString chercherProgramme(const QString &nom)
{
    if (existe(nom))
        return nom;
    const QString path = QString::fromLocal8Bit(qgetenv("PATH"));
    for (const QString &dossier : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString candidat = dossier.endsWith(QLatin1Char('/')) ? dossier + nom
                                                                    : dossier + QLatin1Char('/') + nom;
        if (existe(candidat))
            return candidat;
    }
    return QString();
}

void executerEtAttendre(const QString &ligneCommande)
{
    const QStringList mots = decouperMots(ligneCommande);
    const QString premier = mots.isEmpty() ? QString() : mots.first();
    const QString programme = chercherProgramme(premier);
    if (programme.isEmpty())
        throw ErreurLanceur(QStringLiteral("Executable not found: \"%1\"").arg(premier));

    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls are allowed.
    const QByteArray chemin = octetsNom(programme);
    std::vector<QByteArray> octets;
    octets.reserve(mots.size());
    for (const QString &m : mots)
        octets.push_back(octetsNom(m));
    std::vector<char *> arguments;
    for (QByteArray &o : octets)
        arguments.push_back(o.data());
    arguments.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0)
        throw ErreurLanceur(QStringLiteral("Failed to Fork process"));
    if (pid == 0) {
        ::execve(chemin.constData(), arguments.data(), environ);
        ::_exit(127);
    }
    // A program that cannot run ends the child at once: its outcome file,
    // not its status, tells the caller what happened.
    if (QCoreApplication::instance()) {
        attendreFin(pid);
        return;
    }
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
}

} // namespace lanceur
