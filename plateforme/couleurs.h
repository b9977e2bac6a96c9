#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// Colour codes: a signed 32-bit integer, 0x00BBGGRR for an ordinary colour,
// 0x80000000 plus an index for one of the platform's system colours, which is
// resolved from the desktop's palette whenever it is painted.
namespace couleurs {

constexpr std::int32_t systeme(int indice)
{
    return static_cast<std::int32_t>(0x80000000u | static_cast<unsigned>(indice));
}

constexpr std::int32_t fondMenu = systeme(4);
constexpr std::int32_t faceBouton = systeme(15);
constexpr std::int32_t texteBouton = systeme(18);
constexpr std::int32_t lumiere3D = systeme(22);
constexpr std::int32_t fenetre = systeme(5);
constexpr std::int32_t texteFenetre = systeme(8);

QColor versQColor(std::int32_t code);
// The code of an ordinary colour.
std::int32_t depuisQColor(const QColor &couleur);
// "#RRGGBB" for style sheets.
QString nomCss(std::int32_t code);

} // namespace couleurs
