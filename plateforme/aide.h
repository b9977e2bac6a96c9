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
class BaseAideHTML {
public:
    explicit BaseAideHTML(const QString &identifiant);
    ~BaseAideHTML();

    const QString &identifiant() const { return m_identifiant; }
    void setPrefixe(const QString &prefixe) { m_prefixe = prefixe; }
    const QString &prefixe() const { return m_prefixe; }
    void setBaseURL(const QString &base) { m_base = base; }
    const QString &baseURL() const { return m_base; }

private:
    QString m_identifiant;
    QString m_prefixe;
    QString m_base;
};

// The viewer of "text/html" pages: the first browser found on the PATH.
class VisionneurAideNavigateur {
public:
    VisionneurAideNavigateur();
    ~VisionneurAideNavigateur();
};

// The help request. Errors are shown to the user inside the request.
TShowHelpResult ShowHelpOrErrorForKeyword(const QString &identifiantBase, const QString &motCle);
