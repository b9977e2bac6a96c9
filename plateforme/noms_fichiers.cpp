/*
 * Converts between byte strings and QString so that bytes which are not valid UTF-8 come back
 * unchanged. decoderUtf8Tolere decodes each run of valid sequences at once and hands each stray
 * byte to a callback. nomDepuisOctets uses a callback that maps the byte to U+DC00 plus the byte.
 * octetsNom reverses this, writing such a code unit as its single byte and everything else as
 * UTF-8.
 */
#include "noms_fichiers.h"

#include <cstring>

namespace {

// Length of the valid UTF-8 sequence that starts at d[0] (1 to 4), or 0 when
// the byte there does not begin one that ends within n bytes.
int longueurSequenceUtf8(const unsigned char *d, qsizetype n)
{
    const unsigned char c = d[0];
    if (c < 0x80)
        return 1;
    int longueur;
    // Only the second byte's range depends on the lead byte; the later bytes just need the
    // 10xxxxxx pattern checked below.
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        longueur = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        longueur = 3;
        if (c == 0xE0)
            min2 = 0xA0;  // no overlong form
        else if (c == 0xED)
            max2 = 0x9F;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        longueur = 4;
        if (c == 0xF0)
            min2 = 0x90;
        else if (c == 0xF4)
            max2 = 0x8F;  // nothing above U+10FFFF
    } else
        return 0;
    // A sequence cut short by the end of the buffer is invalid, so its lead byte goes to the
    // callback alone.
    if (n < longueur || d[1] < min2 || d[1] > max2)
        return 0;
    for (int k = 2; k < longueur; ++k)
        if ((d[k] & 0xC0) != 0x80)
            return 0;
    return longueur;
}

// QString::fromUtf8 drops a byte-order mark at the start; here it is text.
QString depuisUtf8(const char *d, qsizetype n)
{
    if (n >= 3 && std::memcmp(d, "\xEF\xBB\xBF", 3) == 0)
        return QChar(char16_t(0xFEFF)) + QString::fromUtf8(d + 3, n - 3);
    return QString::fromUtf8(d, n);
}

char16_t octetPorte(unsigned char o)
{
    return char16_t(0xDC00 + o);
}

} // namespace

QString decoderUtf8Tolere(const char *octets, qsizetype taille, char16_t (*autre)(unsigned char))
{
    const auto *d = reinterpret_cast<const unsigned char *>(octets);
    QString texte;
    qsizetype i = 0;
    while (i < taille) {
        const qsizetype debut = i;
        int l;
        while (i < taille && (l = longueurSequenceUtf8(d + i, taille - i)) > 0)
            i += l;
        if (debut == 0 && i == taille)
            return depuisUtf8(octets, taille);  // the usual case: all UTF-8
        // Example: bytes 61 E9 62 give the run a, then E9 through autre, then the run b on the
        // next pass. Each run goes through depuisUtf8, so a byte-order mark that opens a run is
        // kept.
        texte += depuisUtf8(octets + debut, i - debut);
        if (i < taille)
            texte += QChar(autre(d[i++]));
    }
    return texte;
}

QString nomDepuisOctets(const char *octets, qsizetype taille)
{
    return decoderUtf8Tolere(octets, taille, octetPorte);
}

QByteArray octetsNom(const QString &nom)
{
    QByteArray octets;
    octets.reserve(nom.size());
    const char16_t *u = reinterpret_cast<const char16_t *>(nom.constData());
    const qsizetype n = nom.size();
    qsizetype debut = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        // A unit in DC80–DCFF right after a high surrogate is half of a real character and is left
        // to UTF-8.
        const bool porteOctet = c >= 0xDC80 && c <= 0xDCFF
                                && !(i > 0 && u[i - 1] >= 0xD800 && u[i - 1] <= 0xDBFF);
        if (porteOctet) {
            octets += QStringView(u + debut, i - debut).toUtf8();
            octets += char(c - 0xDC00);
            debut = i + 1;
        }
    }
    octets += QStringView(u + debut, n - debut).toUtf8();
    return octets;
}
