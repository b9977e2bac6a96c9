/*
 * Replaces a file either through a temporary sibling renamed over it, or by writing in place from
 * a buffer at the end. ouvrir picks the route and sets m_fd with m_temporaire or m_enPlace. ecrire
 * streams to the temporary or buffers in m_enAttente, and terminer finishes the chosen route.
 * abandonner, also run by the destructor, closes the descriptor and removes the temporary, or the
 * target when this write created it.
 */
#include "ecriture_sure.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int fermerFd(int &fd)
{
    // An interrupted close is not reported as a failure; the descriptor is marked closed in every
    // case.
    int err = 0;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        err = errno;
    fd = -1;
    return err;
}

// A link is followed, so the file it names is replaced and the link stays.
QByteArray fichierVise(const QByteArray &nom)
{
    struct stat st {};
    if (::lstat(nom.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *reel = ::realpath(nom.constData(), nullptr)) {
            QByteArray r(reel);
            std::free(reel);
            return r;
        }
    }
    return nom;
}

QByteArray dossierDe(const QByteArray &nom)
{
    const qsizetype barre = nom.lastIndexOf('/');
    // "notes.txt" gives ".", "/x" gives "/", "a/b/c" gives "a/b".
    if (barre < 0)
        return QByteArrayLiteral(".");
    return barre == 0 ? QByteArrayLiteral("/") : nom.left(barre);
}

} // namespace

int ecrireTout(int fd, const char *donnees, qsizetype taille, qint64 position)
{
    while (taille > 0) {
        // A negative position writes at the descriptor's own offset; otherwise pwrite is used at
        // an offset advanced after each partial write.
        const ssize_t n = position < 0 ? ::write(fd, donnees, size_t(taille))
                                       : ::pwrite(fd, donnees, size_t(taille), off_t(position));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        donnees += n;
        taille -= n;
        if (position >= 0)
            position += n;
    }
    return 0;
}

EcritureSure::EcritureSure(const QByteArray &nom)
    : m_cible(fichierVise(nom))
{
}

EcritureSure::~EcritureSure()
{
    abandonner();
}

int EcritureSure::ouvrir()
{
    // An empty name has no file to replace.
    if (m_cible.isEmpty())
        return ENOENT;
    struct stat st {};
    const bool existe = ::stat(m_cible.constData(), &st) == 0;
    if (existe && S_ISDIR(st.st_mode))
        return EISDIR;
    // A file the user may not write is not his to replace, whatever the
    // folder allows: the rename below would otherwise take it over.
    if (existe && ::faccessat(AT_FDCWD, m_cible.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    // A rename would give the file to this user and cut its other links.
    if (existe && S_ISREG(st.st_mode)
        && ((::geteuid() != 0 && st.st_uid != ::geteuid()) || st.st_nlink > 1)) {
        // When the file cannot be opened in place, the temporary route is tried instead.
        if (ouvrirEnPlace(false) == 0)
            return 0;
    }

    const qsizetype barre = m_cible.lastIndexOf('/');
    // "dir/f.txt" gives "dir/.f.txt.XXXXXX", created in the target's own folder so the rename
    // stays on one file system. With no slash, barre is -1 and the prefix is empty.
    QByteArray modele = m_cible.left(barre + 1) + '.' + m_cible.mid(barre + 1) + ".XXXXXX";
    const int fd = ::mkstemp(modele.data());
    if (fd < 0) {
        const int err = errno;
        // The folder refuses a new file; the file itself may still be writable.
        if (ouvrirEnPlace(!existe) == 0)
            return 0;
        return err;
    }
    // The temporary takes the permission bits of the file it replaces, or those a new file gets
    // under the umask (0666 less it).
    if (existe)
        ::fchmod(fd, st.st_mode & 07777);
    else {
        // The umask can only be read by setting it, so it is set back at once.
        const mode_t masque = ::umask(0);
        ::umask(masque);
        ::fchmod(fd, 0666 & ~masque);
    }
    m_fd = fd;
    m_temporaire = modele;
    return 0;
}

int EcritureSure::ouvrirEnPlace(bool creer)
{
    const int fd = creer ? ::open(m_cible.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)
                         : ::open(m_cible.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    m_fd = fd;
    m_enPlace = true;
    m_creeEnPlace = creer;
    return 0;
}

int EcritureSure::ecrire(const char *donnees, qsizetype taille)
{
    // Without a successful ouvrir, or after a failure abandoned the write, every call gives EBADF.
    if (m_fd < 0)
        return EBADF;
    if (m_enPlace) {
        // Nothing reaches the file yet; the whole content stays in memory until terminer.
        m_enAttente.append(donnees, taille);
        return 0;
    }
    const int err = ecrireTout(m_fd, donnees, taille);
    // A failed write removes the temporary, so later calls give EBADF.
    if (err != 0)
        abandonner();
    return err;
}

int EcritureSure::terminer()
{
    if (m_fd < 0)
        return EBADF;
    if (m_enPlace)
        return terminerEnPlace();
    // fsync and close are checked before the rename, so the target is replaced only by data
    // already on disk.
    int err = ::fsync(m_fd) != 0 ? errno : 0;
    const int errClose = fermerFd(m_fd);
    if (err == 0)
        err = errClose;
    if (err == 0 && ::rename(m_temporaire.constData(), m_cible.constData()) != 0)
        err = errno;
    if (err != 0) {
        abandonner();
        return err;
    }
    m_temporaire.clear();
    // The rename itself reaches the disk with the folder.
    const int dossier = ::open(dossierDe(m_cible).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to sync the folder is not reported, since the file has already been renamed into
    // place.
    if (dossier >= 0) {
        ::fsync(dossier);
        ::close(dossier);
    }
    return 0;
}

int EcritureSure::terminerEnPlace()
{
    const qsizetype taille = m_enAttente.size();
    int err = 0;
    struct rlimit limite {};
    // Content above the file-size limit is refused before the file is touched.
    if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY
        && rlim_t(taille) > limite.rlim_cur)
        err = EFBIG;
    // Reserve the blocks first: the file is not touched if they are not there.
    if (err == 0 && taille > 0 && ::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, off_t(taille)) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        err = errno;
    if (err == 0)
        err = ecrireTout(m_fd, m_enAttente.constData(), taille, 0);
    // Writing from offset 0 and then truncating to the content's size drops the tail of a longer
    // former file.
    if (err == 0 && ::ftruncate(m_fd, off_t(taille)) != 0)
        err = errno;
    if (err == 0 && ::fsync(m_fd) != 0)
        err = errno;
    const int errClose = fermerFd(m_fd);
    if (err == 0)
        err = errClose;
    m_enAttente.clear();
    // Only a file created for this write is removed on failure; an existing file keeps whatever
    // was written.
    if (err != 0 && m_creeEnPlace)
        ::unlink(m_cible.constData());
    m_enPlace = false;
    return err;
}

void EcritureSure::abandonner()
{
    fermerFd(m_fd);
    // The temporary is unlinked only when it still exists; an existing target opened in place is
    // only closed, unchanged since its bytes were still buffered.
    if (!m_temporaire.isEmpty()) {
        ::unlink(m_temporaire.constData());
        m_temporaire.clear();
    }
    if (m_enPlace && m_creeEnPlace)
        ::unlink(m_cible.constData());
    m_enPlace = false;
    m_enAttente.clear();
}
