#include "noms_fichiers.h"

int longueurSequenceUtf8(const unsigned char *d, qsizetype n)
{
    const unsigned char c = d[0];
    if (c < 0x80)
        return 1;
    int longueur;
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
    if (n < longueur || d[1] < min2 || d[1] > max2)
        return 0;
    for (int k = 2; k < longueur; ++k)
        if ((d[k] & 0xC0) != 0x80)
            return 0;
    return longueur;
}

QString nomDepuisOctets(const char *octets, qsizetype taille)
{
    const auto *d = reinterpret_cast<const unsigned char *>(octets);
    QString nom;
    nom.reserve(taille);
    qsizetype i = 0;
    while (i < taille) {
        qsizetype debut = i;
        int l;
        while (i < taille && (l = longueurSequenceUtf8(d + i, taille - i)) > 0)
            i += l;
        if (i > debut)
            nom += QString::fromUtf8(octets + debut, i - debut);
        if (i < taille) {
            nom += QChar(char16_t(0xDC00 + d[i]));
            ++i;
        }
    }
    return nom;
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
