#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class EcritureSure;

// A text file read or written line by line, with the old toolkit's habits:
// the name is cut to 255 characters, every operation is checked and a failure
// throws ErreurES. Lines end at LF, CR LF or a lone CR. Text is written as
// UTF-8 and read by decoderTexte.
//
// A file created for writing replaces the old one only when it is closed and
// every byte is known written (EcritureSure), so a failed write never leaves
// half a file behind.
class FichierTexte {
public:
    static constexpr int longueurNomMax = 255;

    explicit FichierTexte(const QString &nom);
    ~FichierTexte();
    FichierTexte(const FichierTexte &) = delete;
    FichierTexte &operator=(const FichierTexte &) = delete;

    const QString &nom() const { return m_nom; }

    void ouvrirLecture();   // reset
    void creer();           // rewrite
    void ouvrirAjout();     // append
    void fermer();          // close

    bool finFichier();      // eof
    bool finLigne();        // eoln

    // Reads up to the next line end (left out) and passes over it.
    QString lireLigne();
    // The same line as the bytes it is made of (a file name, say).
    QByteArray lireLigneOctets();
    // Passes over the rest of the current line and its line end.
    void passerLigne();
    // Skips every character of code 32 or below, across lines, then reads the
    // run of characters above code 32 as a signed 32-bit decimal integer. At
    // the end of the file the value is 0 and no error arises.
    std::int32_t lireEntier();

    void ecrire(const QString &texte);
    void ecrireLigne(const QString &texte = QString());
    void ecrireEntier(std::int32_t valeur);

private:
    enum class Mode { Ferme, Lecture, Ecriture };
    int caractere();          // next byte or -1, without consuming it
    void avancer();
    void remplir();
    void vider();

    QString m_nom;
    Mode m_mode = Mode::Ferme;
    int m_fd = -1;                           // reading, appending
    std::unique_ptr<EcritureSure> m_ecriture;  // created
    QByteArray m_tampon;
    qsizetype m_position = 0;
    bool m_finAtteinte = false;
};

// Text as read from a file: every valid UTF-8 sequence is read as UTF-8, and
// only the bytes that are not are read as Windows-1252 (older files), so a
// stray byte does not garble the correct accents around it.
QString decoderTexte(const char *octets, qsizetype taille);

// The UTF-8 byte-order mark.
inline constexpr char marqueUtf8[] = "\xEF\xBB\xBF";

// Whole-file load and save of a control's lines (memos, editors). A line ends
// at LF, CR LF or a lone CR; a last line end adds no empty line. The save puts
// one LF after every line, after a byte-order mark if asked, and replaces the
// file whole or not at all (EcritureSure).
// Failures: ErreurOuvertureFichier / ErreurCreationFichier with the name.
QStringList chargerLignes(const QString &nom);
void sauverLignes(const QString &nom, const QStringList &lignes, bool marqueOrdre = false);

// Splits a text into lines by the same rule as chargerLignes.
QStringList decouperLignes(const QByteArray &octets);

// The whole content of a file as bytes, with chargerLignes's failure: for
// callers that look at the bytes (encoding, NUL) before splitting them.
QByteArray chargerOctets(const QString &nom);
