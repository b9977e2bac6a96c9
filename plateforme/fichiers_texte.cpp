/*
 * Reads and writes text files for the toolkit layer. FichierTexte keeps one 64 KiB buffer for both
 * directions. Reading refills it block by block from a descriptor and hands out bytes through
 * caractere and avancer. Writing collects UTF-8 in it and flushes to an EcritureSure for created
 * files, or straight to the descriptor when appending. The whole-file helpers read with lireTout,
 * split with decouperLignes and save through EcritureSure.
 */
#include "fichiers_texte.h"

#include "ecriture_sure.h"
#include "erreurs.h"
#include "noms_fichiers.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype tailleBloc = 1 << 16;

QByteArray encoder(const QString &nom)
{
    return octetsNom(nom);
}

// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F).
constexpr char16_t windows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// errno of a failed read of the whole file, or 0.
int lireTout(const QString &nom, QByteArray &octets)
{
    // Returns an errno value rather than throwing. chargerOctets turns any non-zero result into
    // ErreurOuvertureFichier.
    const int fd = ::open(encoder(nom).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    octets.clear();
    // Only a regular file's size is a usable hint, so for other kinds of file the array grows as
    // blocks arrive.
    if (S_ISREG(st.st_mode))
        octets.reserve(qsizetype(st.st_size));
    char bloc[tailleBloc];
    for (;;) {
        const ssize_t n = ::read(fd, bloc, sizeof bloc);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0)
            break;
        octets.append(bloc, n);
    }
    ::close(fd);
    return 0;
}

char16_t depuisWindows1252(unsigned char o)
{
    // Bytes 0x80 to 0x9F come from the table; every other byte maps to the code point of the same
    // value.
    return (o >= 0x80 && o < 0xA0) ? windows1252[o - 0x80] : char16_t(o);
}

} // namespace

QString decoderTexte(const char *octets, qsizetype taille)
{
    return decoderUtf8Tolere(octets, taille, depuisWindows1252);
}

// The name is kept cut to its first 255 characters, so every later open uses the shortened name.
FichierTexte::FichierTexte(const QString &nom)
    : m_nom(nom.left(longueurNomMax))
{
}

FichierTexte::~FichierTexte()
{
    if (m_fd >= 0)
        ::close(m_fd);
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
    auto ecriture = std::make_unique<EcritureSure>(encoder(m_nom));
    if (const int err = ecriture->ouvrir())
        throw ErreurES::depuisErrno(err);
    m_ecriture = std::move(ecriture);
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
    // The mode is set to closed before flushing. A flush that throws therefore still leaves the
    // object closed, and the catch releases the writer and the descriptor before rethrowing.
    m_mode = Mode::Ferme;
    if (mode == Mode::Ecriture) {
        try {
            vider();
        } catch (...) {
            m_ecriture.reset();
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
            throw;
        }
    }
    int err = 0;
    if (m_ecriture) {
        err = m_ecriture->terminer();
        m_ecriture.reset();
    }
    if (m_fd >= 0) {
        // The first error wins: a failure from terminer is kept over one from close, and an EINTR
        // from close is not reported.
        if (::close(m_fd) != 0 && err == 0 && errno != EINTR)
            err = errno;
        m_fd = -1;
    }
    if (err != 0)
        throw ErreurES::depuisErrno(err);
}

void FichierTexte::remplir()
{
    // Refills only once every buffered byte has been consumed. After a read of 0 bytes the end is
    // remembered and no further read is tried.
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
        // The fast path is taken only when the line end is in the buffer and, for a CR, the byte
        // after it is too. A CR LF split across two blocks is therefore left to the slow path.
        if (fin < m_tampon.size() && (d[fin] == '\n' || fin + 1 < m_tampon.size())) {
            const QString ligne = decoderTexte(d + m_position, fin - m_position);
            // For "ab\r\ncd" at position 0, fin is 2 and the CR is followed by LF, so the position
            // moves to 4.
            m_position = fin + ((d[fin] == '\r' && d[fin + 1] == '\n') ? 2 : 1);
            return ligne;
        }
    }
    // The slow path covers the end of the buffer, a line spanning blocks, and a file that is
    // closed or open for writing (caractere then throws).
    const QByteArray ligne = lireLigneOctets();
    return decoderTexte(ligne.constData(), ligne.size());
}

QByteArray FichierTexte::lireLigneOctets()
{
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
            // caractere may refill here, so a CR at the last byte of a block still pairs with an
            // LF at the start of the next block.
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
    return ligne;
}

void FichierTexte::passerLigne()
{
    lireLigne();
}

std::int32_t FichierTexte::lireEntier()
{
    int c = caractere();
    // Bytes 0 to 32 are all skipped, so line ends and control characters separate numbers the way
    // blanks do.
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
    // Leading zeros add nothing to the value, so they do not count against its length.
    qsizetype premier = i;
    // premier stops at the last character, so "000" keeps one zero and "+007" becomes "+7", which
    // reads as 7.
    while (premier + 1 < mot.size() && mot[premier] == '0')
        ++premier;
    // After the leading zeros are dropped, at most 11 digits reach toLongLong, which cannot
    // overflow 64 bits, so the range check below decides. "2147483648" passes here and is refused
    // there.
    if (chiffres && mot.size() - premier <= 11)
        v = QByteArray(mot.left(i) + mot.mid(premier)).toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        throw ErreurES::formatNumerique();
    return static_cast<std::int32_t>(v);
}

void FichierTexte::ecrire(const QString &texte)
{
    if (m_mode != Mode::Ecriture)
        throw ErreurES(105, QStringLiteral("File not open for output"));
    m_tampon.append(texte.toUtf8());
    // Written text is flushed once the buffer reaches 65536 bytes; smaller amounts wait for a
    // later write or for fermer.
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
    if (m_tampon.isEmpty())
        return;
    const int err = m_ecriture ? m_ecriture->ecrire(m_tampon.constData(), m_tampon.size())
                               : ecrireTout(m_fd, m_tampon.constData(), m_tampon.size());
    m_tampon.clear();
    if (err != 0)
        throw ErreurES::depuisErrno(err);
}

QStringList decouperLignes(const QByteArray &octets)
{
    QStringList lignes;
    const char *d = octets.constData();
    const qsizetype n = octets.size();
    qsizetype debut = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == '\n' || d[i] == '\r') {
            lignes.append(decoderTexte(d + debut, i - debut));
            // CR LF counts as one line end. A final line end leaves debut at n, so "a\r" gives the
            // one line "a" and no empty line.
            if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            debut = i + 1;
        }
    }
    if (debut < n)
        lignes.append(decoderTexte(d + debut, n - debut));
    return lignes;
}

QByteArray chargerOctets(const QString &nom)
{
    QByteArray octets;
    if (lireTout(nom, octets) != 0)
        throw ErreurOuvertureFichier(nom);
    return octets;
}

QStringList chargerLignes(const QString &nom)
{
    return decouperLignes(chargerOctets(nom));
}

void sauverLignes(const QString &nom, const QStringList &lignes, bool marqueOrdre)
{
    // The estimate counts 3 bytes for the mark and one per UTF-16 unit plus the LF. The extra
    // quarter in the reservation is headroom for multi-byte UTF-8.
    qsizetype taille = 3;
    for (const QString &l : lignes)
        taille += l.size() + 1;
    QByteArray octets;
    octets.reserve(taille + taille / 4);
    if (marqueOrdre)
        octets.append(marqueUtf8);
    for (const QString &l : lignes) {
        octets.append(l.toUtf8());
        octets.append('\n');
    }
    EcritureSure ecriture(encoder(nom));
    // An empty name fails before anything is opened. Otherwise the first failing step among
    // ouvrir, ecrire and terminer ends the chain, and each failure throws the same error with the
    // name.
    if (nom.isEmpty() || ecriture.ouvrir() != 0 || ecriture.ecrire(octets.constData(), octets.size()) != 0
        || ecriture.terminer() != 0)
        throw ErreurCreationFichier(nom);
}
