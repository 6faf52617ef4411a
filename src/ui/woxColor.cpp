#include "ui/woxColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr TColor kHousePalette[32] = {
    clNone,   16777215, 15921906, 16382457, 7829367,  16382457, 15724527, 4904703,
    37750,    6017209,  11922144, 14938351, 11432480, 16705221, 1908175,  1720267,
    8668785,  0,        14868443, 12947381, 3145786,  16312560, 12298495, 14735871,
    26954,    12616757, 2660719,  6921883,  1141501,  11825152, 4890515,  107467,
};

QColor systemColour(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 1: case 12: return pal.color(QPalette::Window);           // desktop, app workspace
    case 2: case 13: return pal.color(QPalette::Highlight);        // active caption, highlight
    case 3: case 11: return pal.color(QPalette::Mid);
    case 4: case 15: return pal.color(QPalette::Button);           // menu, button face
    case 5: return pal.color(QPalette::Base);                      // window
    case 6: case 21: return pal.color(QPalette::Shadow);
    case 7: case 8: return pal.color(QPalette::Text);
    case 9: case 14: return pal.color(QPalette::HighlightedText);
    case 10: return pal.color(QPalette::Midlight);
    case 16: return pal.color(QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: case 19: return pal.color(QPalette::ButtonText);
    case 20: case 22: return pal.color(QPalette::Light);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    default: return QColor(Qt::black);
    }
}

} // namespace

QColor ToQColor(TColor color)
{
    if (color == clNone)
        return QColor();
    if (IsSystemColor(color))
        return systemColour(int(color & 0xFF));
    return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

TColor FromQColor(const QColor& color)
{
    if (!color.isValid())
        return clNone;
    return RGBToColor(color.red(), color.green(), color.blue());
}

TwoxColor ColorToWoxColor(TColor color)
{
    for (int i = 1; i < 32; ++i)
        if (kHousePalette[i] == color)
            return TwoxColor(i);
    return c_Nieznany;
}

TColor WoxColorToColor(int value)
{
    if (value <= 0 || value > 31)
        return clNone;
    return kHousePalette[value];
}
