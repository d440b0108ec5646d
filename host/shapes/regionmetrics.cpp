/*
 * Works out where a form's client area lies inside its framed window, in the values region scripts
 * are evaluated with. Frame and caption sizes come from a fixed table, the border style from the
 * form's Qt flags and size limits, and the actual positions from the widget. RegionGeometryOf
 * combines these and subtracts the design origin its caller passes in.
 */
#include "host/shapes/regionmetrics.h"

#include <QtWidgets/QWidget>

// The sizes are constants and do not follow the desktop's theme or scaling; an index not listed
// gives 0.
int RegionSystemMetric(int index)
{
    switch (index) {
    case SM_CYCAPTION:
        return 19;
    // The fixed-frame names are the same numbers as these, so adding them as labels of their own
    // would not compile.
    case SM_CXDLGFRAME: // also SM_CXFIXEDFRAME
    case SM_CYDLGFRAME: // also SM_CYFIXEDFRAME
        return 3;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
        return 4;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSMCAPTION:
        return 15;
    default:
        return 0;
    }
}

// Offsets are relative to a sizeable frame with a full caption, so bsSizeable changes nothing.
// With the table above bsNone gives 4, 23, 8 and 27, bsSingle 1, 1, 2 and 2, and bsToolWindow 1,
// 5, 2 and 6.
TDesignOrigin DesignOriginOf(TFormBorderStyle style, bool designing)
{
    TDesignOrigin o;
    if (!designing)
        return o;
    const int cxSize = RegionSystemMetric(SM_CXSIZEFRAME);
    const int cySize = RegionSystemMetric(SM_CYSIZEFRAME);
    const int cxFixed = RegionSystemMetric(SM_CXFIXEDFRAME);
    const int cyFixed = RegionSystemMetric(SM_CYFIXEDFRAME);
    const int cxDlg = RegionSystemMetric(SM_CXDLGFRAME);
    const int cyDlg = RegionSystemMetric(SM_CYDLGFRAME);
    const int cyCaption = RegionSystemMetric(SM_CYCAPTION);
    const int cySmCaption = RegionSystemMetric(SM_CYSMCAPTION);
    switch (style) {
    case bsNone:
        o.XOrigin = cxSize;
        o.YOrigin = cySize + cyCaption;
        o.Width = 2 * o.XOrigin;
        o.Height = 2 * cySize + cyCaption;
        break;
    case bsSingle:
        o.XOrigin = cxSize - cxFixed;
        o.YOrigin = cySize - cyFixed;
        o.Width = 2 * o.XOrigin;
        o.Height = 2 * (cySize - cyFixed);
        break;
    case bsSizeable:
        break;
    case bsDialog:
        o.XOrigin = cxSize - cxDlg;
        o.YOrigin = cySize - cyDlg;
        o.Width = 2 * o.XOrigin;
        o.Height = 2 * (cySize - cyDlg);
        break;
    case bsToolWindow:
        o.XOrigin = cxSize - cxFixed;
        o.YOrigin = cySize - cyFixed + cyCaption - cySmCaption;
        o.Width = 2 * o.XOrigin;
        o.Height = 2 * (cySize - cyFixed) + cyCaption - cySmCaption;
        break;
    case bsSizeToolWin:
        o.YOrigin = cyCaption - cySmCaption;
        o.Height = cyCaption - cySmCaption;
        break;
    }
    return o;
}

TFormBorderStyle FormBorderStyleOf(const QWidget* form)
{
    if (!form || !form->isWindow())
        return bsNone;
    const Qt::WindowFlags flags = form->windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint))
        return bsNone;
    // Holds after setFixedSize; a widget with no limits set has different minimum and maximum
    // sizes.
    const bool fixed = form->minimumSize() == form->maximumSize();
    // The whole type is compared because Qt's types share bits: Qt::Tool contains those of
    // Qt::Dialog, so testing for the dialog flag would also match tool windows.
    switch (flags & Qt::WindowType_Mask) {
    case Qt::Tool:
        return fixed ? bsToolWindow : bsSizeToolWin;
    case Qt::Dialog:
        return fixed ? bsDialog : bsSizeable;
    default:
        return fixed ? bsSingle : bsSizeable;
    }
}

bool FormHasMaximizeIcon(const QWidget* form)
{
    if (!form)
        return false;
    const Qt::WindowFlags flags = form->windowFlags();
    // Without CustomizeWindowHint the icon counts as present; with it, the button must be asked
    // for explicitly.
    return !flags.testFlag(Qt::WindowType::CustomizeWindowHint) || flags.testFlag(Qt::WindowMaximizeButtonHint);
}

namespace {

// The outer window's rectangle and the client area's, both on the screen.
void WindowAndClient(const QWidget* form, QRect& window, QRect& client)
{
    client = QRect(form->mapToGlobal(QPoint(0, 0)), form->size());
    if (form->isWindow()) {
        window = form->frameGeometry();
        // Until the desktop has framed it, the window is its client area.
        if (window.size() == form->size())
            window = client;
    } else {
        // An embedded form has no frame of its own, so its window and client corners coincide.
        window = client;
    }
}

} // namespace

TRegionGeometry RegionGeometryOf(const QWidget* form, const TDesignOrigin& origin)
{
    TRegionGeometry g;
    if (!form)
        return g;
    QRect window, client;
    WindowAndClient(form, window, client);
    const TFormBorderStyle style = FormBorderStyleOf(form);
    const int caption = style == bsToolWindow || style == bsSizeToolWin ? RegionSystemMetric(SM_CYSMCAPTION)
                                                                        : RegionSystemMetric(SM_CYCAPTION);
    // For a window at (100,100) sized 208 by 127, a client area at (104,123) sized 200 by 100 and
    // a zero origin, X is 4, R 204, C 23, B 123 and, with the 19 pixel caption, Y 4.
    g.X = client.left() - window.left() - origin.XOrigin;
    // Left plus width is used because QRect::right() is one less.
    g.R = client.left() + client.width() - window.left() - origin.XOrigin;
    g.C = client.top() - window.top() - origin.YOrigin;
    g.B = client.top() + client.height() - window.top() - origin.YOrigin;
    g.Y = client.top() - window.top() - caption - origin.YOrigin;
    g.W = window.width() - origin.Width;
    g.H = window.height() - origin.Height;
    return g;
}

QPoint WindowToClientOffset(const QWidget* form)
{
    if (!form)
        return QPoint();
    QRect window, client;
    WindowAndClient(form, window, client);
    // Added to a point in window coordinates, this gives client coordinates; the window above
    // yields (-4,-23).
    return window.topLeft() - client.topLeft();
}
