#include "aide.h"

#include "boites.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// The help system's registers: a database or a viewer is in them from its
// construction to its destruction.
std::vector<BaseAideHTML *> &bases()
{
    static std::vector<BaseAideHTML *> liste;
    return liste;
}

std::vector<VisionneurAideNavigateur *> &visionneurs()
{
    static std::vector<VisionneurAideNavigateur *> liste;
    return liste;
}

template <typename T>
void retirer(std::vector<T *> &liste, T *element)
{
    liste.erase(std::remove(liste.begin(), liste.end(), element), liste.end());
}

QString entreGuillemets(const QString &texte)
{
    return QLatin1Char('"') + texte + QLatin1Char('"');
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
    if (!dossier.isEmpty() && !dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    return dossier;
}

} // namespace

// ---------------------------------------------------------------- database

BaseAideHTML::BaseAideHTML(const QString &identifiant)
    : m_identifiant(identifiant)
{
    bases().push_back(this);
}

BaseAideHTML::~BaseAideHTML()
{
    retirer(bases(), this);
}

bool BaseAideHTML::repond(const QString &motCle) const
{
    return motCle.startsWith(m_prefixe, Qt::CaseSensitive);
}

QString BaseAideHTML::fichierPage(const QString &motCle) const
{
    const QString page = motCle.mid(m_prefixe.size());
    // No character of the name is changed (no cleaning of "//" or ".."): the
    // page is the file the keyword names under the base folder.
    QString fichier = page.startsWith(QLatin1Char('/')) ? page : dossierDeBase(m_base) + page;
    if (!fichier.startsWith(QLatin1Char('/')))
        fichier = QDir::currentPath() + QLatin1Char('/') + fichier;
    return fichier;
}

// ---------------------------------------------------------------- viewer

VisionneurAideNavigateur::VisionneurAideNavigateur()
{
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
    for (const QString &nom : nomsNavigateurs()) {
        for (const QString &dossier : dossiers) {
            const QString candidat =
                dossier.endsWith(QLatin1Char('/')) ? dossier + nom : dossier + QLatin1Char('/') + nom;
            if (QFileInfo(candidat).isFile())
                return candidat;
        }
    }
    return QString();
}

TShowHelpResult VisionneurAideNavigateur::afficher(const QString &adresse, QString &message)
{
    if (m_navigateur.isEmpty()) {
        m_navigateur = chercherNavigateur(qEnvironmentVariable("PATH"));
        if (m_navigateur.isEmpty()) {
            message = QStringLiteral("Unable to find a HTML browser.");
            return shrViewerError;
        }
    }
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
    // Detached (a double fork), so the browser is never waited for, never
    // left a zombie and never stopped when the program goes on or ends.
    QProcess processus;
    processus.setProgram(m_navigateur);
    processus.setArguments({adresse});
    if (!processus.startDetached()) {
        const QString ligne = m_navigateur + QLatin1Char(' ') + entreGuillemets(adresse);
        message = QStringLiteral("Error while executing ") + entreGuillemets(ligne) + QStringLiteral(":\r")
                  + processus.errorString();
        return shrViewerError;
    }
    return shrSuccess;
}

// ---------------------------------------------------------------- requests

TShowHelpResult ShowHelpForKeyword(const QString &identifiantBase, const QString &motCle, QString &message)
{
    message.clear();
    std::vector<BaseAideHTML *> candidates;
    for (BaseAideHTML *base : bases())
        if (identifiantBase.isEmpty() || base->identifiant() == identifiantBase)
            candidates.push_back(base);
    if (candidates.empty()) {
        message = QStringLiteral("Help Database ") + entreGuillemets(identifiantBase) + QStringLiteral(" not found");
        return shrDatabaseNotFound;
    }

    const auto base = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const BaseAideHTML *b) { return b->repond(motCle); });
    if (base == candidates.end()) {
        message = QStringLiteral("Help keyword ") + entreGuillemets(motCle) + QStringLiteral(" not found.");
        return shrContextNotFound;
    }

    if (visionneurs().empty()) {
        message = QStringLiteral("Help Database ") + entreGuillemets((*base)->identifiant())
                  + QStringLiteral(" did not found a viewer for a help page of type ")
                  + VisionneurAideNavigateur::typePages();
        return shrViewerNotFound;
    }
    VisionneurAideNavigateur *visionneur = visionneurs().front();

    // A folder is not a page: only a file counts.
    const QString fichier = (*base)->fichierPage(motCle);
    if (!QFileInfo(fichier).isFile()) {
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
    if (resultat != shrSuccess && resultat != shrCancel)
        ShowHelpError(resultat, message);
    return resultat;
}
