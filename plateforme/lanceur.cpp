#include "lanceur.h"

#include <QByteArray>
#include <QFile>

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
    return !nom.isEmpty() && ::stat(QFile::encodeName(nom).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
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
    const QByteArray chemin = QFile::encodeName(programme);
    std::vector<QByteArray> octets;
    octets.reserve(mots.size());
    for (const QString &m : mots)
        octets.push_back(m.toLocal8Bit());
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
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
}

} // namespace lanceur
