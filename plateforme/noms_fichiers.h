#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes to the system, and need not be UTF-8. Names travel
// through the program as QString; a byte that is not part of valid UTF-8 is
// carried as the code unit U+DC00 + byte (a lone low surrogate, which no real
// text holds), so the name gives back exactly the bytes it was made of.
QByteArray octetsNom(const QString &nom);
QString nomDepuisOctets(const char *octets, qsizetype taille);
inline QString nomDepuisOctets(const QByteArray &octets)
{
    return nomDepuisOctets(octets.constData(), octets.size());
}

// Length of the valid UTF-8 sequence that starts at d[0] (1 to 4), or 0 when
// the byte there does not begin one that ends within n bytes.
int longueurSequenceUtf8(const unsigned char *d, qsizetype n);
