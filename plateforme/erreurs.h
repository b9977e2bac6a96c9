#pragma once

#include <QString>

#include <stdexcept>

// An error of the toolkit layer: a kind (the class of the failure, as the old
// toolkit named it) and a description in the toolkit's English wording. File
// operations throw it; the application's general error report shows it.
class ErreurPlateforme : public std::runtime_error {
public:
    ErreurPlateforme(const QString &genre, const QString &description);

    const QString &genre() const { return m_genre; }
    const QString &description() const { return m_description; }

private:
    QString m_genre;
    QString m_description;
};

// A failed open, read, write or close of a text file read or written line by
// line. The code is the toolkit's I/O error number.
class ErreurES : public ErreurPlateforme {
public:
    ErreurES(int code, const QString &description);
    int code() const { return m_code; }

    static ErreurES depuisErrno(int err);
    static ErreurES formatNumerique();

private:
    int m_code;
};

// "Unable to open file "%s"": a control's lines could not be loaded.
class ErreurOuvertureFichier : public ErreurPlateforme {
public:
    explicit ErreurOuvertureFichier(const QString &nom);
};

// "Unable to create file "%s"": a control's lines could not be saved.
class ErreurCreationFichier : public ErreurPlateforme {
public:
    explicit ErreurCreationFichier(const QString &nom);
};

// The description of any error that reaches the general error report.
QString descriptionErreur(const std::exception &e);
