#include "aide.h"

#include "boites.h"
#include "noms_fichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process's own environment, passed to execve so the browser sees the same variables.
extern char **environ;

namespace {

// The help system's registers: a database or a viewer is in them from its
// construction to its destruction.
std::vector<BaseAideHTML *> &bases()
{
    // A function-local static is built at its first use, so a database constructed during static
    // initialization can register here whatever the order of initialization.
    static std::vector<BaseAideHTML *> liste;
    return liste;
}

std::vector<VisionneurAideNavigateur *> &visionneurs()
{
    static std::vector<VisionneurAideNavigateur *> liste;
    return liste;
}

// Removes every occurrence of the element; an element not in the list leaves it unchanged.
template <typename T>
void retirer(std::vector<T *> &liste, T *element)
{
    liste.erase(std::remove(liste.begin(), liste.end(), element), liste.end());
}

QString entreGuillemets(const QString &texte)
{
    return QLatin1Char('"') + texte + QLatin1Char('"');
}

bool estFichier(const QString &nom)
{
    // stat follows symbolic links, so a link to a regular file counts; folders and missing paths
    // do not.
    struct stat st {};
    return ::stat(octetsNom(nom).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Starts a program with one argument and does not wait for it: a double
// fork, so it is never left a zombie nor stopped with this program. The
// names go as the bytes they are made of. Returns 0 or the errno of the
// failed start, which the started child sends back through a pipe.
int lancerDetache(const QByteArray &programme, const QByteArray &argument)
{
    int tube[2];
    // With O_CLOEXEC a successful execve closes the grandchild's write end, so the parent reads 0
    // bytes. Only a failed start writes an errno.
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return errno;
    char *arguments[] = {const_cast<char *>(programme.constData()), const_cast<char *>(argument.constData()),
                         nullptr};
    const pid_t enfant = ::fork();
    if (enfant < 0) {
        const int err = errno;
        ::close(tube[0]);
        ::close(tube[1]);
        return err;
    }
    if (enfant == 0) {
        ::close(tube[0]);
        ::setsid();
        // The intermediate child exits at once, so the grandchild is adopted by init and is never
        // left a zombie. setsid has already put it in its own session.
        const pid_t petitEnfant = ::fork();
        if (petitEnfant == 0) {
            ::execve(programme.constData(), arguments, environ);
            const int err = errno;
            // _exit, not exit: the forked copy must not run this program's exit handlers or flush
            // its copied buffers.
            [[maybe_unused]] const ssize_t n = ::write(tube[1], &err, sizeof err);
            ::_exit(127);
        }
        if (petitEnfant < 0) {
            const int err = errno;
            [[maybe_unused]] const ssize_t n = ::write(tube[1], &err, sizeof err);
        }
        ::_exit(0);
    }
    ::close(tube[1]);
    int err = 0;
    ssize_t lu;
    // Blocks until every write end is closed or an errno arrives. A successful exec reads 0 and
    // the function returns 0; a missing program reads 4 bytes holding ENOENT, which is returned.
    do
        lu = ::read(tube[0], &err, sizeof err);
    while (lu < 0 && errno == EINTR);
    ::close(tube[0]);
    // Reaps the intermediate child, which exits right after its fork.
    while (::waitpid(enfant, nullptr, 0) < 0 && errno == EINTR) {
    }
    // A short read or a read error counts as a successful start.
    return lu == sizeof err ? err : 0;
}

// The folder of a base location: the "file:" scheme and up to two "/" after
// its colon left out, so "file:///opt/inst/Expose/" gives "/opt/inst/Expose/"
// and "file://inst/Expose/" the relative "inst/Expose/".
QString dossierDeBase(const QString &base)
{
    QString dossier = base;
    const QString schema = QStringLiteral("file:");
    if (dossier.startsWith(schema, Qt::CaseInsensitive)) {
        dossier.remove(0, schema.size());
        for (int i = 0; i < 2 && dossier.startsWith(QLatin1Char('/')); ++i)
            dossier.remove(0, 1);
    }
    // An empty folder stays empty, so the page name is then used as it is, relative to the current
    // folder.
    if (!dossier.isEmpty() && !dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    return dossier;
}

} // namespace

// ---------------------------------------------------------------- database

BaseAideHTML::BaseAideHTML(const QString &identifiant)
    : m_identifiant(identifiant)
{
    // The registration order decides which matching database answers first.
    bases().push_back(this);
}

BaseAideHTML::~BaseAideHTML()
{
    retirer(bases(), this);
}

bool BaseAideHTML::repond(const QString &motCle) const
{
    // Case-sensitive; an empty prefix answers every keyword.
    return motCle.startsWith(m_prefixe, Qt::CaseSensitive);
}

QString BaseAideHTML::fichierPage(const QString &motCle) const
{
    const QString page = motCle.mid(m_prefixe.size());
    // No character of the name is changed (no cleaning of "//" or ".."): the
    // page is the file the keyword names under the base folder.
    QString fichier = page.startsWith(QLatin1Char('/')) ? page : dossierDeBase(m_base) + page;
    // A relative name is completed with the working folder at the time of the call.
    if (!fichier.startsWith(QLatin1Char('/')))
        fichier = QDir::currentPath() + QLatin1Char('/') + fichier;
    return fichier;
}

// ---------------------------------------------------------------- viewer

VisionneurAideNavigateur::VisionneurAideNavigateur()
{
    // Only the first registered viewer is ever asked to show a page.
    visionneurs().push_back(this);
}

VisionneurAideNavigateur::~VisionneurAideNavigateur()
{
    retirer(visionneurs(), this);
}

QStringList nomsNavigateurs()
{
    return {QStringLiteral("xdg-open"), QStringLiteral("htmlview"), QStringLiteral("firefox"),
            QStringLiteral("mozilla"),  QStringLiteral("galeon"),   QStringLiteral("konqueror"),
            QStringLiteral("safari"),   QStringLiteral("netscape"), QStringLiteral("opera"),
            QStringLiteral("iexplore")};
}

QString chercherNavigateur(const QString &path)
{
    // Empty PATH entries are skipped: the current folder is never searched.
    const QStringList dossiers = path.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Names come first, then folders: a "xdg-open" in the last folder wins over a "firefox" in the
    // first.
    for (const QString &nom : nomsNavigateurs()) {
        for (const QString &dossier : dossiers) {
            const QString candidat =
                dossier.endsWith(QLatin1Char('/')) ? dossier + nom : dossier + QLatin1Char('/') + nom;
            // Only regular files are kept; whether the file is executable is checked later, by
            // afficher.
            if (estFichier(candidat))
                return candidat;
        }
    }
    return QString();
}

TShowHelpResult VisionneurAideNavigateur::afficher(const QString &adresse, QString &message)
{
    // The browser is searched only while none is known; once found, it is kept for later calls.
    if (m_navigateur.isEmpty()) {
        m_navigateur = chercherNavigateur(qEnvironmentVariable("PATH"));
        if (m_navigateur.isEmpty()) {
            message = QStringLiteral("Unable to find a HTML browser.");
            return shrViewerError;
        }
    }
    // Checked at each call, since the file may have gone or changed since it was found.
    const QFileInfo fichier(m_navigateur);
    if (!fichier.exists()) {
        message = QStringLiteral("Browser ") + entreGuillemets(m_navigateur) + QStringLiteral(" not found.");
        return shrViewerError;
    }
    if (!fichier.isExecutable()) {
        message = QStringLiteral("Browser ") + entreGuillemets(m_navigateur) + QStringLiteral(" not executable.");
        return shrViewerError;
    }

    // No shell: the address is the browser's one argument, blanks and all.
    if (const int err = lancerDetache(octetsNom(m_navigateur), octetsNom(adresse))) {
        // The command line is built for the message only; the browser is started without a shell.
        const QString ligne = m_navigateur + QLatin1Char(' ') + entreGuillemets(adresse);
        message = QStringLiteral("Error while executing ") + entreGuillemets(ligne) + QStringLiteral(":\r")
                  + QString::fromLocal8Bit(std::strerror(err));
        return shrViewerError;
    }
    return shrSuccess;
}

// ---------------------------------------------------------------- requests

TShowHelpResult ShowHelpForKeyword(const QString &identifiantBase, const QString &motCle, QString &message)
{
    // Cleared, so a success leaves the message empty.
    message.clear();
    std::vector<BaseAideHTML *> candidates;
    for (BaseAideHTML *base : bases())
        if (identifiantBase.isEmpty() || base->identifiant() == identifiantBase)
            candidates.push_back(base);
    if (candidates.empty()) {
        message = QStringLiteral("Help Database ") + entreGuillemets(identifiantBase) + QStringLiteral(" not found");
        return shrDatabaseNotFound;
    }

    // The first match in registration order wins, even if a later database also answers.
    const auto base = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const BaseAideHTML *b) { return b->repond(motCle); });
    if (base == candidates.end()) {
        message = QStringLiteral("Help keyword ") + entreGuillemets(motCle) + QStringLiteral(" not found.");
        return shrContextNotFound;
    }

    // Checked after the keyword, so an unknown keyword is reported before a missing viewer.
    if (visionneurs().empty()) {
        message = QStringLiteral("Help Database ") + entreGuillemets((*base)->identifiant())
                  + QStringLiteral(" did not found a viewer for a help page of type ")
                  + VisionneurAideNavigateur::typePages();
        return shrViewerNotFound;
    }
    VisionneurAideNavigateur *visionneur = visionneurs().front();

    // A folder is not a page: only a file counts.
    const QString fichier = (*base)->fichierPage(motCle);
    if (!estFichier(fichier)) {
        message = QStringLiteral("The help database ") + entreGuillemets((*base)->identifiant())
                  + QStringLiteral(" was unable to find file ") + entreGuillemets(fichier) + QLatin1Char('.');
        return shrContextNotFound;
    }

    return visionneur->afficher(QStringLiteral("file://") + fichier, message);
}

QString titreErreurAide(TShowHelpResult resultat)
{
    switch (resultat) {
    case shrDatabaseNotFound:
        return QStringLiteral("Help Database not found");
    case shrContextNotFound:
        return QStringLiteral("Help Context not found");
    case shrViewerNotFound:
        return QStringLiteral("Help Viewer not found");
    case shrHelpNotFound:
        return QStringLiteral("Help not found");
    case shrViewerError:
        return QStringLiteral("Help Viewer Error");
    case shrSelectorError:
        return QStringLiteral("Help Selector Error");
    // These results have no title of their own and fall through to the generic one.
    case shrNone:
    case shrSuccess:
    case shrCancel:
        break;
    }
    return QStringLiteral("Help Error");
}

void ShowHelpError(TShowHelpResult resultat, const QString &message)
{
    boites::erreur(titreErreurAide(resultat), message, QMessageBox::Cancel);
}

TShowHelpResult ShowHelpOrErrorForKeyword(const QString &identifiantBase, const QString &motCle)
{
    QString message;
    const TShowHelpResult resultat = ShowHelpForKeyword(identifiantBase, motCle, message);
    // Success and cancel show nothing; every other result opens an error box.
    if (resultat != shrSuccess && resultat != shrCancel)
        ShowHelpError(resultat, message);
    return resultat;
}
