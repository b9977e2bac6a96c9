#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away installation folder for a test: the layout the program
// expects, a settings file, the welcome texts, and a "Chemin.txt" naming it
// in the folder that becomes the current working directory.
class InstallationTemporaire {
public:
    // sousDossier: the installation's folder inside the temporary one (may
    // hold blanks); the current working directory is the temporary folder.
    explicit InstallationTemporaire(const QString &sousDossier = QStringLiteral("inst"));
    ~InstallationTemporaire();

    // The installation folder, with a trailing "/" (what CHEMIN holds).
    QString chemin() const { return m_chemin; }
    // The temporary folder, the current working directory meanwhile.
    QString racine() const { return m_dossier.path(); }
    QString fichier(const QString &relatif) const { return m_chemin + relatif; }

    void ecrire(const QString &relatif, const QByteArray &contenu) const;
    QByteArray lire(const QString &relatif) const;
    // An executable script (e.g. a stand-in executor) at a relative name.
    void ecrireScript(const QString &relatif, const QByteArray &corps) const;

private:
    QTemporaryDir m_dossier;
    QString m_chemin;
    QString m_ancienDossier;
};

// The folder of the installation assembled by the build (with the real
// executor and indenter), and the source tree.
QString installationConstruite();
QString dossierSources();
