#include "lanceur.h"

#include "noms_fichiers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <algorithm>
#include <optional>
#include <vector>

#include <cerrno>
#include <sys/stat.h>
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

int attentes = 0;
std::function<void()> apresLancement;

// A button whose mnemonic was pressed shows itself down until its click,
// which comes from a timer.
bool clicEnSuspens()
{
    const QList<QWidget *> widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(), [](QWidget *w) {
        const auto *bouton = qobject_cast<QAbstractButton *>(w);
        return bouton && bouton->isDown();
    });
}

// From before the start of the program until what was given meanwhile has
// been dropped: input is filtered out, and the commands that timers and
// posted events would start are refused (rapport::gerer asks attenteEnCours).
class Attente {
public:
    Attente()
    {
        ++attentes;
        QCoreApplication::instance()->installEventFilter(&m_filtre);
        // The pointer tells the user why his clicks do nothing meanwhile.
        if (m_curseur) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            // Sent to the display now: nothing is drawn until the end.
            QCoreApplication::processEvents();
        }
    }
    ~Attente()
    {
        QCoreApplication::instance()->removeEventFilter(&m_filtre);
        if (m_curseur)
            QGuiApplication::restoreOverrideCursor();
        --attentes;
    }
    Attente(const Attente &) = delete;
    Attente &operator=(const Attente &) = delete;

    // The input given during the wait reaches the filter and is lost; a
    // mnemonic's click still to come is let fall through the refusal too.
    void vider()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QElapsedTimer depuis;
        depuis.start();
        while (m_curseur && clicEnSuspens() && depuis.elapsed() < 500) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }

private:
    FiltreAttente m_filtre;
    const bool m_curseur = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
};

// The thread sleeps in the system until the child ends: no timer, posted
// event or input is looked at meanwhile, and no processor time is spent.
void attendreFin(pid_t pid)
{
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool attenteEnCours()
{
    return attentes > 0;
}

void siLance(std::function<void()> action)
{
    apresLancement = std::move(action);
}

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

    std::optional<Attente> attente;
    if (QCoreApplication::instance())
        attente.emplace();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw ErreurLanceur(QStringLiteral("Failed to Fork process"));
    if (pid == 0) {
        ::execve(chemin.constData(), arguments.data(), environ);
        ::_exit(127);
    }
    // A program that cannot run ends the child at once: its outcome file,
    // not its status, tells the caller what happened.
    if (apresLancement)
        apresLancement();
    attendreFin(pid);
    if (attente)
        attente->vider();
}

} // namespace lanceur
