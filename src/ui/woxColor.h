#pragma once
// The house palette: 31 named colours of the program's look. Controls expose palette twins of
// their colour properties that read and write through the two conversions below.
#include "core/woxHTML.h"

#include <QColor>
#include <cstdint>

constexpr TColor clNone = 0x1FFFFFFFu;
constexpr TColor clBlack = 0x000000u;
constexpr TColor clWhite = 0xFFFFFFu;
constexpr TColor clSilver = 0xC0C0C0u;
constexpr TColor clGray = 0x808080u;
constexpr TColor clRed = 0x0000FFu;
constexpr TColor clBtnFace = TColor(0xFF00000Fu);

constexpr TColor RGBToColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr int ColorRed(TColor c) { return int(c & 0xFF); }
constexpr int ColorGreen(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int ColorBlue(TColor c) { return int((c >> 16) & 0xFF); }
constexpr bool IsSystemColor(TColor c) { return (uint32_t(c) & 0xFF000000u) == 0xFF000000u; }

// The colour to paint with: system colours resolved from the application palette; an invalid
// QColor for clNone.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

enum TwoxColor : uint8_t {
    c_Nieznany = 0,
    cBialy_Velto, cSzary_Velto, cSzary_jasny_Velto, cSzary_ciemny_Velto, cBezowy_jasny_Velto,
    cBezowy_ciemny_Velto, cZolty_Velto, cZielony_ciemny_Velto, cZielony_jasny_Velto,
    cZielony_jasniejszy_Velto, cZielony_najjasniej_Velto, cNiebieski_Velto, cNiebieski_jasny_Velto,
    cCzerwony_24, cCzerwony_Velto, cFiolet_Velto, cCzarny_Velto, cSzareTlo, cFioletJasny,
    cFioletCiemny, cFiolet_jasniejszy_Velto, cRozowy_KSEF, cRozowy_Jasny_KSEF, cZielony_Przykladowy,
    cNiebieski_RavUrediri, cZielony_DudivAdoRizov, cKhaki, cPomaranczowy, cNiebieski_Kormano,
    cOliwka, cBrazowy_Velto
};

TwoxColor ColorToWoxColor(TColor color);
TColor WoxColorToColor(int value);
