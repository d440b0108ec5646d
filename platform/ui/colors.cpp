#include "platform/ui/colors.h"

#include <QtGui/QColor>

#include <array>

namespace {

// The classic desktop's default system colours, so forms look alike on every machine.
constexpr std::array<COLORREF, 31> kSystemPalette = {
    RGB(200, 200, 200), // 0 scroll bar
    RGB(0, 0, 0), // 1 background
    RGB(153, 180, 209), // 2 active caption
    RGB(191, 205, 219), // 3 inactive caption
    RGB(240, 240, 240), // 4 menu
    RGB(255, 255, 255), // 5 window
    RGB(100, 100, 100), // 6 window frame
    RGB(0, 0, 0), // 7 menu text
    RGB(0, 0, 0), // 8 window text
    RGB(0, 0, 0), // 9 caption text
    RGB(180, 180, 180), // 10 active border
    RGB(244, 247, 252), // 11 inactive border
    RGB(171, 171, 171), // 12 application work space
    RGB(0, 120, 215), // 13 highlight
    RGB(255, 255, 255), // 14 highlight text
    RGB(240, 240, 240), // 15 button face
    RGB(160, 160, 160), // 16 button shadow
    RGB(109, 109, 109), // 17 grey text
    RGB(0, 0, 0), // 18 button text
    RGB(0, 0, 0), // 19 inactive caption text
    RGB(255, 255, 255), // 20 button highlight
    RGB(105, 105, 105), // 21 3D dark shadow
    RGB(227, 227, 227), // 22 3D light
    RGB(0, 0, 0), // 23 tool-tip text
    RGB(255, 255, 225), // 24 tool-tip background
    RGB(0, 0, 0), // 25 unused
    RGB(0, 102, 204), // 26 hot light
    RGB(185, 209, 234), // 27 gradient active caption
    RGB(215, 228, 242), // 28 gradient inactive caption
    RGB(51, 153, 255), // 29 menu highlight
    RGB(240, 240, 240), // 30 menu bar
};

} // namespace

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kSystemPalette.size()))
        return 0;
    return kSystemPalette[static_cast<std::size_t>(index)];
}

TColor ColorToRGB(TColor color)
{
    if (color == clNone || color == clDefault)
        return clBlack;
    if (IsSystemColor(color))
        return static_cast<TColor>(GetSysColor(color & 0xFF));
    return color & 0x00FFFFFF;
}

namespace plat {

QColor ToQColor(TColor color)
{
    if (color == clDefault)
        return QColor();
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    const auto rgb = static_cast<COLORREF>(ColorToRGB(color));
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& color)
{
    if (!color.isValid())
        return clDefault;
    if (color.alpha() == 0)
        return clNone;
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(RGB(rgb.red(), rgb.green(), rgb.blue()));
}

} // namespace plat
