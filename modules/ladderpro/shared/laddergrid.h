// The ladder grid's events bound to the window that shows it. Every ladder window names its grid
// handlers alike (GridQuoteResize, GridQuoteGetCellColor, ...), so one binding serves them all;
// a header of its own, since it needs the grid's full type, which ladderwindow.h leaves out.
#pragma once

#include "modules/ladderpro/shared/ladderwindow.h"

#include "platform/ui/advstringgrid.h"

#include <functional>
#include <utility>

namespace ladder {

// The grid's resize, cell colours, drawing, presses and wheel go to the window's handlers, and
// its alignment too where the window has GridQuoteGetAlignment; the rows hold still under the
// pointer, follow refilling them once it leaves. boldHeader: the header row's text is bold (in a
// grid whose font is not).
template <class Window>
void BindLadderGrid(Window* window, TAdvStringGrid* grid, bool& onRows, std::function<void()> follow, bool boldHeader)
{
    grid->OnResize = [window](TAdvStringGrid*) { window->GridQuoteResize(); };
    if constexpr (requires(int a) { window->GridQuoteGetAlignment(0, 0, a); }) {
        grid->OnGetAlignment = [window](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment&) {
            int a = h;
            window->GridQuoteGetAlignment(row, col, a);
            h = static_cast<TAlignment>(a);
        };
    }
    grid->OnGetCellColor = [window, boldHeader](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush& brush,
                                                TCellFont& font) {
        window->GridQuoteGetCellColor(row, col, brush.Color, font.Color);
        if (boldHeader && row == 0)
            font.Bold = true;
    };
    grid->OnDrawCell = [window](TAdvStringGrid*, int col, int row, const TRect& rect, QPainter* canvas) {
        window->GridQuoteDrawCell(col, row, rect, canvas);
    };
    grid->OnMouseDown = [window](TAdvStringGrid*, TMouseButton button, int x, int y) {
        window->GridQuoteMouseDown(button, x, y);
    };
    PressHeaderAsRowZero(
        grid, [window](bool right, int x, int y) { window->GridQuoteMouseDown(right ? mbRight : mbLeft, x, y); });
    HoldRowsUnderPointer(grid, onRows, std::move(follow));
    ScrollLadderByWheel(
        grid, [window] { window->GridQuoteMouseWheelUp(); }, [window] { window->GridQuoteMouseWheelDown(); });
}

} // namespace ladder
