/*
 * Builds the toolkit-layer exceptions. Each one carries a kind string and an English description,
 * and the description is also passed to std::runtime_error so that what() returns it. ErreurES
 * adds the numeric I/O code, and descriptionErreur turns any caught exception back into display
 * text.
 */
#include "erreurs.h"

#include <cerrno>

ErreurPlateforme::ErreurPlateforme(const QString &genre, const QString &description)
    : std::runtime_error(description.toStdString()), m_genre(genre), m_description(description)
{
}

ErreurES::ErreurES(int code, const QString &description)
    : ErreurPlateforme(QStringLiteral("EInOutError"), description), m_code(code)
{
}

ErreurES ErreurES::depuisErrno(int err)
{
    // Several errno values fold into one toolkit code. ENAMETOOLONG is reported like ENOTDIR, and
    // any errno not listed, 0 included, becomes code 100.
    switch (err) {
    case ENOENT:
        return ErreurES(2, QStringLiteral("File not found"));
    case ENOTDIR:
        return ErreurES(3, QStringLiteral("Path not found"));
    case EMFILE:
    case ENFILE:
        return ErreurES(4, QStringLiteral("Too many open files"));
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ErreurES(5, QStringLiteral("Access denied"));
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErreurES(101, QStringLiteral("Disk write error"));
    case ENAMETOOLONG:
        return ErreurES(3, QStringLiteral("Path not found"));
    default:
        return ErreurES(100, QStringLiteral("Disk read error"));
    }
}

ErreurES ErreurES::formatNumerique()
{
    return ErreurES(106, QStringLiteral("Invalid numeric format"));
}

ErreurOuvertureFichier::ErreurOuvertureFichier(const QString &nom)
    : ErreurPlateforme(QStringLiteral("EFOpenError"),
                       QStringLiteral("Unable to open file \"%1\"").arg(nom))
{
}

ErreurCreationFichier::ErreurCreationFichier(const QString &nom)
    : ErreurPlateforme(QStringLiteral("EFCreateError"),
                       QStringLiteral("Unable to create file \"%1\"").arg(nom))
{
}

QString descriptionErreur(const std::exception &e)
{
    // A platform error gives back its stored QString, so its text skips the round trip through
    // std::string. Any other exception's what() is decoded as local 8-bit.
    if (auto *p = dynamic_cast<const ErreurPlateforme *>(&e))
        return p->description();
    return QString::fromLocal8Bit(e.what());
}
