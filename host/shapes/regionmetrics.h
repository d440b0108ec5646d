// What the region components read of a form and of the desktop: the form's border style, the
// frame and caption metrics (fixed values of the classic desktop, as scripts were written
// against them), the design-time origin table and the values of the coordinate letters.
#pragma once

#include "host/shapes/regionscript.h"

class QWidget;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// System-metric indices the components use.
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXFIXEDFRAME = 7;
inline constexpr int SM_CYFIXEDFRAME = 8;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXSIZEFRAME = 32;
inline constexpr int SM_CYSIZEFRAME = 33;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CYSMCAPTION = 51;

// The value of a metric above; 0 for any other index.
int RegionSystemMetric(int index);

// Where the run-time window lies inside the designer's larger window, and how much larger
// that is. Outside design mode all four are 0.
struct TDesignOrigin {
    int XOrigin = 0;
    int YOrigin = 0;
    int Width = 0;
    int Height = 0;
};
TDesignOrigin DesignOriginOf(TFormBorderStyle style, bool designing);

// The border style a form's window flags amount to.
TFormBorderStyle FormBorderStyleOf(const QWidget* form);
// Whether the form has a maximise button (a borderless form keeps its default buttons).
bool FormHasMaximizeIcon(const QWidget* form);

// The coordinate letters for a form as it is now: its outer window's position and size, and
// its client area's screen position and size.
TRegionGeometry RegionGeometryOf(const QWidget* form, const TDesignOrigin& origin);
// The offset that moves window coordinates into the form's client coordinates.
QPoint WindowToClientOffset(const QWidget* form);
