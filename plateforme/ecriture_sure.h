#pragma once

#include <QByteArray>

// Writes every byte to fd, from its current offset, or from `position` when
// it is not negative; 0 or the errno of the failure (a write that takes
// nothing counts as a full disk).
int ecrireTout(int fd, const char *donnees, qsizetype taille, qint64 position = -1);

// A file replaced whole or not at all. The bytes go to a temporary file in
// the same folder, which replaces the file only once every byte is known to
// be on the disk (each write, fsync and close checked), so a full disk, a
// quota or a file-size limit leaves the former file as it was.
//
// Where that cannot work, the file is rewritten in place, as careful editors
// do: when the folder refuses a temporary file but the file itself is
// writable (a shared installation), and when a rename would lose what the
// file is (another owner, other hard links). The content is then gathered and
// written at the end, after the space it needs has been reserved, so a full
// disk is still found before the first byte of the file changes.
//
// A file that exists and that the user may not write is refused (EACCES),
// even where the folder would take a new one.
//
// Every call gives 0 or the errno of the failure.
class EcritureSure {
public:
    explicit EcritureSure(const QByteArray &nom);
    ~EcritureSure();  // an unfinished write is abandoned, the file untouched
    EcritureSure(const EcritureSure &) = delete;
    EcritureSure &operator=(const EcritureSure &) = delete;

    int ouvrir();
    int ecrire(const char *donnees, qsizetype taille);
    int terminer();

    bool enPlace() const { return m_enPlace; }

private:
    int ouvrirEnPlace(bool creer);
    int terminerEnPlace();
    void abandonner();

    QByteArray m_cible;
    QByteArray m_temporaire;
    QByteArray m_enAttente;  // in place: the whole content
    int m_fd = -1;
    bool m_enPlace = false;
    bool m_creeEnPlace = false;
};
