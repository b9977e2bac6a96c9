/*
 * Sets up a throw-away installation tree inside a QTemporaryDir, seeds its settings and text
 * files, writes "Chemin.txt" at the temporary root naming that tree, and makes the root the
 * working directory until destruction restores the previous one. The file helpers resolve relative
 * names against m_chemin, and the two free functions return build-time paths with a trailing
 * slash.
 */
#include "installation_temporaire.h"

#include <QDir>
#include <QFile>

InstallationTemporaire::InstallationTemporaire(const QString &sousDossier)
{
    m_ancienDossier = QDir::currentPath();
    const QString base = m_dossier.path() + QLatin1Char('/') + sousDossier;
    for (const char *d : {"Executer", "Arranger", "Tmp", "Editeur", "Expose", "Exemples"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(d));
    // Must be set before the ecrire calls below, which build names from it.
    m_chemin = base + QLatin1Char('/');
    ecrire(QStringLiteral("Editeur/Options.txt"), "16777215\n0\n12\n");
    ecrire(QStringLiteral("Editeur/Envo22.txt"), "Présentation de Talvenor\nDeuxième ligne\n");
    ecrire(QStringLiteral("Editeur/Demo2.txt"), "Utilisation de Talvenor\n");
    QFile chemin(m_dossier.path() + QStringLiteral("/Chemin.txt"));
    chemin.open(QIODevice::WriteOnly);
    // Holds base without the trailing slash, UTF-8 encoded so blanks and accents survive.
    chemin.write(base.toUtf8() + "\n");
    chemin.close();
    QDir::setCurrent(m_dossier.path());
}

InstallationTemporaire::~InstallationTemporaire()
{
    QDir::setCurrent(m_ancienDossier);
}

void InstallationTemporaire::ecrire(const QString &relatif, const QByteArray &contenu) const
{
    const QString nom = m_chemin + relatif;
    // Creates parent folders, so nested names like "a/b.txt" work.
    QDir().mkpath(QFileInfo(nom).absolutePath());
    QFile f(nom);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(contenu);
}

QByteArray InstallationTemporaire::lire(const QString &relatif) const
{
    QFile f(m_chemin + relatif);
    // A missing file yields an empty array, same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void InstallationTemporaire::ecrireScript(const QString &relatif, const QByteArray &corps) const
{
    ecrire(relatif, "#!/bin/sh\n" + corps);
    // Gives mode 0755, applied after ecrire has created the file.
    QFile::setPermissions(m_chemin + relatif, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther);
}

QString installationConstruite()
{
    return QStringLiteral(TALVENOR_INSTALL_DIR) + QLatin1Char('/');
}

QString dossierSources()
{
    return QStringLiteral(TALVENOR_SOURCE_DIR) + QLatin1Char('/');
}
