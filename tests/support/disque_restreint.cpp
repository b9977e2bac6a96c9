/*
 * Gives a test a disk that runs out of space. As effective root it mounts a 2 MB tmpfs in a
 * temporary folder, and pendant fills it with an unlinked file down to the requested free bytes,
 * runs the command, then closes the file to free the space. Otherwise pendant lowers RLIMIT_FSIZE
 * to the free bytes for the command and restores the earlier limit afterwards. The destructor
 * closes any filler and detaches the mount.
 */
#include "disque_restreint.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

DisqueRestreint::DisqueRestreint()
{
    m_point = m_dossier.path() + QStringLiteral("/disque");
    QDir().mkpath(m_point);
    // The mount is tried only as effective root; when it is not done, m_monte stays false and
    // pendant uses the file-size limit.
    m_monte = ::geteuid() == 0
              && ::mount("tmpfs", QFile::encodeName(m_point).constData(), "tmpfs", 0, "size=2m") == 0;
}

DisqueRestreint::~DisqueRestreint()
{
    liberer();
    if (m_monte)
        ::umount2(QFile::encodeName(m_point).constData(), MNT_DETACH);
}

bool DisqueRestreint::pendant(qint64 libre, const std::function<bool()> &commande)
{
    if (m_monte) {
        remplir(libre);
        const bool fini = commande();
        liberer();
        return fini;
    }
    rlimit avant{};
    getrlimit(RLIMIT_FSIZE, &avant);
    rlimit limite = avant;
    limite.rlim_cur = rlim_t(libre);
    setrlimit(RLIMIT_FSIZE, &limite);
    const bool fini = commande();
    setrlimit(RLIMIT_FSIZE, &avant);
    return fini;
}

// Fills the tmpfs, then gives back `libre` bytes (whole pages).
void DisqueRestreint::remplir(qint64 libre)
{
    const QByteArray nom = QFile::encodeName(m_point + QStringLiteral("/.remplissage"));
    m_remplissage = ::open(nom.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(m_remplissage >= 0);
    ::unlink(nom.constData());
    const QByteArray bloc(1 << 16, 'r');
    qint64 taille = 0;
    for (;;) {
        const ssize_t n = ::write(m_remplissage, bloc.constData(), size_t(bloc.size()));
        if (n <= 0)
            break;
        taille += n;
    }
    // Single bytes take up what the 64 KiB blocks could not.
    while (::write(m_remplissage, "r", 1) == 1)
        ++taille;
    // Truncation gives back libre bytes of what was written, never going below zero.
    QVERIFY(::ftruncate(m_remplissage, off_t(qMax<qint64>(0, taille - libre))) == 0);
}

void DisqueRestreint::liberer()
{
    if (m_remplissage >= 0)
        ::close(m_remplissage);
    m_remplissage = -1;
}

