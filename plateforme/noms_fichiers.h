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

// Bytes as text: every valid UTF-8 sequence as UTF-8 (a byte-order mark
// included, as the character U+FEFF), each other byte as what `autre` makes
// of it. The one loop behind file names and the texts read from files.
QString decoderUtf8Tolere(const char *octets, qsizetype taille, char16_t (*autre)(unsigned char));
