#pragma once

#include <QString>

// The help system: help databases answer keywords with page files, a viewer
// shows them in the user's web browser.
enum TShowHelpResult {
    shrNone,
    shrSuccess,
    shrCancel,
    shrDatabaseNotFound,
    shrContextNotFound,
    shrViewerNotFound,
    shrHelpNotFound,
    shrViewerError,
    shrSelectorError
};

// An HTML help database: answers keywords that begin with its prefix; the
// page path is the rest of the keyword, resolved against its base location.
// It takes part in the help requests for as long as it exists.
class BaseAideHTML {
public:
    explicit BaseAideHTML(const QString &identifiant);
    ~BaseAideHTML();
    BaseAideHTML(const BaseAideHTML &) = delete;
    BaseAideHTML &operator=(const BaseAideHTML &) = delete;

    const QString &identifiant() const { return m_identifiant; }
    void setPrefixe(const QString &prefixe) { m_prefixe = prefixe; }
    const QString &prefixe() const { return m_prefixe; }
    // "file://" + folder: where the page paths are looked for.
    void setBaseURL(const QString &base) { m_base = base; }
    const QString &baseURL() const { return m_base; }

    // Whether the keyword is one of this database's (case-sensitive prefix).
    bool repond(const QString &motCle) const;
    // The page file of one of its keywords: an absolute path.
    QString fichierPage(const QString &motCle) const;

private:
    QString m_identifiant;
    QString m_prefixe;
    QString m_base;
};

// The viewer of "text/html" pages: the first browser found on the PATH,
// remembered for the rest of the run once found. It takes part in the help
// requests for as long as it exists.
class VisionneurAideNavigateur {
public:
    VisionneurAideNavigateur();
    ~VisionneurAideNavigateur();
    VisionneurAideNavigateur(const VisionneurAideNavigateur &) = delete;
    VisionneurAideNavigateur &operator=(const VisionneurAideNavigateur &) = delete;

    static QString typePages() { return QStringLiteral("text/html"); }

    // The remembered browser; empty until a search has found one.
    const QString &cheminNavigateur() const { return m_navigateur; }
    void setCheminNavigateur(const QString &chemin) { m_navigateur = chemin; }

    // Starts the browser on the address, without waiting for it. On failure
    // gives shrViewerError and the message to show.
    TShowHelpResult afficher(const QString &adresse, QString &message);

private:
    QString m_navigateur;
};

// The browser names tried, in order, in the directories of the PATH.
QStringList nomsNavigateurs();
// The first of those names found in a directory of the PATH given ("a:b:c"),
// as a full path; empty when none is found.
QString chercherNavigateur(const QString &path);

// The help request, without showing its error: the result and, when it is an
// error, the message to show.
TShowHelpResult ShowHelpForKeyword(const QString &identifiantBase, const QString &motCle, QString &message);

// The error box of a help request: error icon, one Cancel button, the
// caption of the result.
void ShowHelpError(TShowHelpResult resultat, const QString &message);
QString titreErreurAide(TShowHelpResult resultat);

// The help request. Errors are shown to the user inside the request.
TShowHelpResult ShowHelpOrErrorForKeyword(const QString &identifiantBase, const QString &motCle);
