#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

// A real disk that a write can fill. As root (CI), a small tmpfs is mounted
// for the test and filled up to what a case leaves free; otherwise the files
// stay where they are and a file-size limit (RLIMIT_FSIZE; the program
// ignores its signal itself) stands for the full disk while a command runs.
class DisqueRestreint {
public:
    DisqueRestreint();
    ~DisqueRestreint();
    bool monte() const { return m_monte; }
    QString point() const { return m_point; }

    // Runs the command on a disk that has only `libre` bytes left for it.
    bool pendant(qint64 libre, const std::function<bool()> &commande);

private:
    void remplir(qint64 libre);
    void liberer();

    QTemporaryDir m_dossier;
    QString m_point;
    bool m_monte = false;
    int m_remplissage = -1;
};
