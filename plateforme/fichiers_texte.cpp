#include "fichiers_texte.h"

#include "erreurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype tailleBloc = 1 << 16;

QByteArray encoder(const QString &nom)
{
    return QFile::encodeName(nom);
}

} // namespace

FichierTexte::FichierTexte(const QString &nom)
    : m_nom(nom.left(longueurNomMax))
{
}

FichierTexte::~FichierTexte()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_nomTemporaire.isEmpty())
        ::unlink(encoder(m_nomTemporaire).constData());
}

void FichierTexte::ouvrirLecture()
{
    if (m_mode != Mode::Ferme)
        fermer();
    const QByteArray n = encoder(m_nom);
    int fd = ::open(n.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ErreurES::depuisErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw ErreurES(2, QStringLiteral("File not found"));
    }
    m_fd = fd;
    m_mode = Mode::Lecture;
    m_tampon.clear();
    m_position = 0;
    m_finAtteinte = false;
}

void FichierTexte::creer()
{
    if (m_mode != Mode::Ferme)
        fermer();
    if (m_nom.isEmpty())
        throw ErreurES(2, QStringLiteral("File not found"));
    QFileInfo info(m_nom);
    QByteArray modele = encoder(info.absolutePath() + QLatin1Char('/') + QLatin1Char('.')
                                + info.fileName() + QStringLiteral(".XXXXXX"));
    if (info.isDir())
        throw ErreurES(5, QStringLiteral("Access denied"));
    int fd = ::mkstemp(modele.data());
    if (fd < 0)
        throw ErreurES::depuisErrno(errno);
    // Keep the permissions of the file being replaced, or the usual ones.
    struct stat st {};
    if (::stat(encoder(m_nom).constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else {
        mode_t masque = ::umask(0);
        ::umask(masque);
        ::fchmod(fd, 0666 & ~masque);
    }
    m_fd = fd;
    m_nomTemporaire = QFile::decodeName(modele);
    m_mode = Mode::Ecriture;
    m_tampon.clear();
}

void FichierTexte::ouvrirAjout()
{
    if (m_mode != Mode::Ferme)
        fermer();
    const QByteArray n = encoder(m_nom);
    int fd = ::open(n.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        throw ErreurES::depuisErrno(errno);
    m_fd = fd;
    m_mode = Mode::Ecriture;
    m_tampon.clear();
}

void FichierTexte::fermer()
{
    if (m_mode == Mode::Ferme)
        throw ErreurES(103, QStringLiteral("File not open"));
    const Mode mode = m_mode;
    m_mode = Mode::Ferme;
    int err = 0;
    if (mode == Mode::Ecriture) {
        try {
            vider();
        } catch (...) {
            ::close(m_fd);
            m_fd = -1;
            throw;
        }
        if (!m_nomTemporaire.isEmpty() && ::fsync(m_fd) != 0)
            err = errno;
    }
    if (::close(m_fd) != 0 && err == 0)
        err = errno;
    m_fd = -1;
    if (!m_nomTemporaire.isEmpty()) {
        const QByteArray temp = encoder(m_nomTemporaire);
        m_nomTemporaire.clear();
        if (err == 0 && ::rename(temp.constData(), encoder(m_nom).constData()) != 0)
            err = errno;
        if (err != 0)
            ::unlink(temp.constData());
    }
    if (err != 0)
        throw ErreurES::depuisErrno(err);
}

void FichierTexte::remplir()
{
    if (m_position < m_tampon.size() || m_finAtteinte)
        return;
    m_tampon.resize(tailleBloc);
    ssize_t lu;
    do {
        lu = ::read(m_fd, m_tampon.data(), tailleBloc);
    } while (lu < 0 && errno == EINTR);
    if (lu < 0) {
        m_tampon.clear();
        throw ErreurES(100, QStringLiteral("Disk read error"));
    }
    m_tampon.resize(lu);
    m_position = 0;
    if (lu == 0)
        m_finAtteinte = true;
}

int FichierTexte::caractere()
{
    if (m_mode != Mode::Lecture)
        throw ErreurES(103, QStringLiteral("File not open"));
    remplir();
    if (m_position >= m_tampon.size())
        return -1;
    return static_cast<unsigned char>(m_tampon[m_position]);
}

void FichierTexte::avancer()
{
    ++m_position;
}

bool FichierTexte::finFichier()
{
    return caractere() < 0;
}

bool FichierTexte::finLigne()
{
    int c = caractere();
    return c < 0 || c == '\n' || c == '\r';
}

QString FichierTexte::lireLigne()
{
    // The usual case: the whole line lies in the buffer, decoded in place.
    if (m_mode == Mode::Lecture && m_position < m_tampon.size()) {
        const char *d = m_tampon.constData();
        qsizetype fin = m_position;
        while (fin < m_tampon.size() && d[fin] != '\n' && d[fin] != '\r')
            ++fin;
        if (fin < m_tampon.size() && (d[fin] == '\n' || fin + 1 < m_tampon.size())) {
            const QString ligne = QString::fromUtf8(d + m_position, fin - m_position);
            m_position = fin + ((d[fin] == '\r' && d[fin + 1] == '\n') ? 2 : 1);
            return ligne;
        }
    }
    QByteArray ligne;
    for (;;) {
        int c = caractere();
        if (c < 0)
            break;
        if (c == '\n') {
            avancer();
            break;
        }
        if (c == '\r') {
            avancer();
            if (caractere() == '\n')
                avancer();
            break;
        }
        // Copy the run up to the next line end in one go.
        qsizetype debut = m_position;
        qsizetype fin = debut;
        while (fin < m_tampon.size() && m_tampon[fin] != '\n' && m_tampon[fin] != '\r')
            ++fin;
        ligne.append(m_tampon.constData() + debut, fin - debut);
        m_position = fin;
    }
    return QString::fromUtf8(ligne);
}

void FichierTexte::passerLigne()
{
    lireLigne();
}

std::int32_t FichierTexte::lireEntier()
{
    int c = caractere();
    while (c >= 0 && c <= 32) {
        avancer();
        c = caractere();
    }
    if (c < 0)
        return 0;
    QByteArray mot;
    while (c > 32) {
        mot.append(static_cast<char>(c));
        avancer();
        c = caractere();
    }
    bool ok = false;
    qlonglong v = 0;
    // A sign, then decimal digits only.
    qsizetype i = (mot.startsWith('-') || mot.startsWith('+')) ? 1 : 0;
    bool chiffres = mot.size() > i;
    for (qsizetype k = i; k < mot.size(); ++k)
        if (mot[k] < '0' || mot[k] > '9')
            chiffres = false;
    if (chiffres && mot.size() - i <= 11)
        v = mot.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        throw ErreurES::formatNumerique();
    return static_cast<std::int32_t>(v);
}

void FichierTexte::ecrire(const QString &texte)
{
    if (m_mode != Mode::Ecriture)
        throw ErreurES(105, QStringLiteral("File not open for output"));
    m_tampon.append(texte.toUtf8());
    if (m_tampon.size() >= tailleBloc)
        vider();
}

void FichierTexte::ecrireLigne(const QString &texte)
{
    ecrire(texte);
    ecrire(QStringLiteral("\n"));
}

void FichierTexte::ecrireEntier(std::int32_t valeur)
{
    ecrire(QString::number(valeur));
}

void FichierTexte::vider()
{
    const char *p = m_tampon.constData();
    qsizetype reste = m_tampon.size();
    while (reste > 0) {
        ssize_t ecrit = ::write(m_fd, p, reste);
        if (ecrit < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            m_tampon.clear();
            throw err == ENOSPC ? ErreurES(101, QStringLiteral("Disk write error"))
                                : ErreurES::depuisErrno(err);
        }
        p += ecrit;
        reste -= ecrit;
    }
    m_tampon.clear();
}

QStringList decouperLignes(const QByteArray &octets)
{
    QStringList lignes;
    const char *d = octets.constData();
    const qsizetype n = octets.size();
    qsizetype debut = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == '\n' || d[i] == '\r') {
            lignes.append(QString::fromUtf8(d + debut, i - debut));
            if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            debut = i + 1;
        }
    }
    if (debut < n)
        lignes.append(QString::fromUtf8(d + debut, n - debut));
    return lignes;
}

QByteArray chargerOctets(const QString &nom)
{
    QFile f(nom);
    if (QFileInfo(nom).isDir() || !f.open(QIODevice::ReadOnly))
        throw ErreurOuvertureFichier(nom);
    QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErreurOuvertureFichier(nom);
    return octets;
}

QStringList chargerLignes(const QString &nom)
{
    QFile f(nom);
    if (QFileInfo(nom).isDir() || !f.open(QIODevice::ReadOnly))
        throw ErreurOuvertureFichier(nom);
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErreurOuvertureFichier(nom);
    return decouperLignes(octets);
}

void sauverLignes(const QString &nom, const QStringList &lignes)
{
    QSaveFile f(nom);
    if (nom.isEmpty() || !f.open(QIODevice::WriteOnly))
        throw ErreurCreationFichier(nom);
    qsizetype taille = 0;
    for (const QString &l : lignes)
        taille += l.size() + 1;
    QByteArray octets;
    octets.reserve(taille + taille / 4);
    for (const QString &l : lignes) {
        octets.append(l.toUtf8());
        octets.append('\n');
    }
    if (f.write(octets) != octets.size() || !f.commit())
        throw ErreurCreationFichier(nom);
}
