/*
 * Turns colour codes into QColors and back. Ordinary codes are unpacked byte by byte. Codes with
 * the top bit set are looked up in the application palette at the moment of the call, so they
 * follow palette changes.
 */
#include "couleurs.h"

#include <QApplication>
#include <QPalette>

namespace couleurs {

namespace {

// Indexes not listed fall back to the window colour; menu text and window text share the Text
// role.
QColor couleurSysteme(int indice)
{
    const QPalette p = QApplication::palette();
    switch (indice) {
    case 4:  // menu background
        return p.color(QPalette::Window);
    case 5:  // window background
        return p.color(QPalette::Base);
    case 7:  // menu text
    case 8:  // window text
        return p.color(QPalette::Text);
    case 13: // highlight
        return p.color(QPalette::Highlight);
    case 14: // highlighted text
        return p.color(QPalette::HighlightedText);
    case 15: // button face
        return p.color(QPalette::Button);
    case 16: // button shadow
        return p.color(QPalette::Dark);
    case 17: // grey text
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return p.color(QPalette::ButtonText);
    case 20: // 3D highlight
        return p.color(QPalette::Light);
    case 22: // 3D light
        return p.color(QPalette::Midlight);
    case 21: // 3D dark shadow
        return p.color(QPalette::Shadow);
    default:
        return p.color(QPalette::Window);
    }
}

} // namespace

QColor versQColor(std::int32_t code)
{
    const auto u = static_cast<std::uint32_t>(code);
    // Only the low byte of a system code is the index: 0x80000105 gives index 5.
    if (u & 0x80000000u)
        return couleurSysteme(int(u & 0xFFu));
    // 0x00336699 gives red 0x99, green 0x66, blue 0x33; the top byte of an ordinary code is
    // ignored.
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

std::int32_t depuisQColor(const QColor &c)
{
    // Alpha is dropped and the top bit is never set, so the result always reads back as an
    // ordinary colour.
    return static_cast<std::int32_t>(unsigned(c.red()) | (unsigned(c.green()) << 8)
                                     | (unsigned(c.blue()) << 16));
}

QString nomCss(std::int32_t code)
{
    return versQColor(code).name(QColor::HexRgb);
}

} // namespace couleurs
