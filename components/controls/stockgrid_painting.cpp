// TStockGrid: the clean and display images, painting and the refresh highlight.
//
// Pixel coordinates are truncated from single-precision geometry, and rectangles and lines
// follow the Windows rules (a rectangle covers its left and top edges up to, not including, its
// right and bottom; a line leaves out its end point), so the grid keeps the layout it was
// designed with.
#include "components/controls/stockgrid.h"

#include "platform/core/timers.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstring>

namespace {

// Turns a colour of the grid into a Qt colour. ColorToRGB comes first, so that ToQColor gets a
// plain RGB value.
QColor Q(TColor c)
{
    return plat::ToQColor(ColorToRGB(c));
}

// Rectangle(x1, y1, x2, y2): filled with the brush when it is solid, framed with the pen.
void WinRectangle(QPainter& p, int x1, int y1, int x2, int y2, TColor pen, const TBrush& brush)
{
    // The corners may come in either order. Afterwards x2 and y2 lie just outside the rectangle:
    // x1 = 50 and x2 = 110 cover pixels 50 to 109. A rectangle without width or height draws
    // nothing, not even its frame.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    // A brush that is not solid leaves the inside as it was. The outer frame of the grid and the
    // focus frame need this, as both are drawn around finished cells with a clear brush.
    if (brush.Style() == bsSolid)
        p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), Q(brush.Color()));
    const QColor c = Q(pen);
    p.fillRect(QRect(x1, y1, x2 - x1, 1), c);
    p.fillRect(QRect(x1, y2 - 1, x2 - x1, 1), c);
    p.fillRect(QRect(x1, y1, 1, y2 - y1), c);
    p.fillRect(QRect(x2 - 1, y1, 1, y2 - y1), c);
}

// MoveTo(x1, y1), LineTo(x2, y2) for a horizontal or vertical line.
void WinLine(QPainter& p, int x1, int y1, int x2, int y2, TColor pen)
{
    // The start point is drawn and the end point is not, in both directions: from 4 to 10 covers 4
    // to 9, from 10 to 4 covers 5 to 10. Equal points draw nothing, and neither does a slanted
    // line.
    const QColor c = Q(pen);
    if (y1 == y2) {
        if (x2 > x1)
            p.fillRect(QRect(x1, y1, x2 - x1, 1), c);
        else if (x1 > x2)
            p.fillRect(QRect(x2 + 1, y1, x1 - x2, 1), c);
    } else if (x1 == x2) {
        if (y2 > y1)
            p.fillRect(QRect(x1, y1, 1, y2 - y1), c);
        else
            p.fillRect(QRect(x1, y2 + 1, 1, y1 - y2), c);
    }
}

// Copies a rectangle of src onto the same place of dst (images of one size).
void CopyImageRect(QImage& dst, const QImage& src, const QRect& rect)
{
    // Clipping to both images keeps the raw copy below inside their memory. Callers depend on it:
    // the strip of the last row reaches one pixel below the image.
    const QRect r = rect.intersected(dst.rect()).intersected(src.rect());
    if (r.isEmpty())
        return;
    if (dst.format() != src.format() || dst.depth() != 32) {
        QPainter p(&dst);
        // Source mode replaces the old pixels. The default mode would blend a transparent source
        // over them and leave part of a highlight visible.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(r.topLeft(), src, r);
        return;
    }
    // Four bytes a pixel, which holds only for the 32-bit formats let through above. The copy goes
    // line by line because it takes only a part of each line.
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(dst.scanLine(y) + static_cast<std::size_t>(r.left()) * 4,
                    src.constScanLine(y) + static_cast<std::size_t>(r.left()) * 4, bytes);
}

} // namespace

// ---- geometry ----

float TStockGrid::ColumnStart(int col) const
{
    // With widths 50, 60 and 70, column 2 starts at 110. A column past the last one gives the sum
    // of all widths.
    float x = 0;
    for (int i = 0; i < col && i < static_cast<int>(widths_.size()); ++i)
        x += static_cast<float>(widths_[static_cast<std::size_t>(i)]);
    return x;
}

// The height keeps its fraction, and callers truncate only after multiplying by the row. With 100
// pixels and 3 rows the edges fall at 0, 33, 66 and 100; truncating the height first would leave
// the last pixel line without a row.
float TStockGrid::RowHeight(const TGridCanvas& image) const
{
    return static_cast<float>(image.image.Height()) / static_cast<float>(gridRow_);
}

// The strip has one pixel line more than the row, as the line under a row is drawn on the first
// pixel line of the next one. With 100 pixels and 3 rows, row 1 covers 33 to 66, and 66 is where
// row 2 starts.
QRect TStockGrid::RowStrip(const TGridCanvas& image, int row) const
{
    const float rh = RowHeight(image);
    const int top = static_cast<int>(static_cast<float>(row) * rh);
    const int bottom = static_cast<int>(static_cast<float>(row + 1) * rh);
    return QRect(0, top, image.image.Width(), bottom - top + 1);
}

// The area to repaint for the focus, one pixel or more larger on each side than the frame PlotMap2
// draws. Without a store, or with the focus past the last column, it is a null rectangle, which
// MarkPaint takes as the whole control.
QRect TStockGrid::FocusFrame() const
{
    if (!HasStore() || focusCol_ >= gridCol_)
        return {};
    const float rh = RowHeight(display_);
    const int x0 = static_cast<int>(ColumnStart(focusCol_));
    const int w = widths_[static_cast<std::size_t>(focusCol_)];
    const int top = static_cast<int>(rh * static_cast<float>(focusRow_));
    const int bottom = static_cast<int>(rh * static_cast<float>(focusRow_ + 1));
    return QRect(x0, top, w + 1, bottom - top + 1);
}

void TStockGrid::MarkStale(const QRect& rect)
{
    if (!rect.isEmpty())
        stale_.push_back(rect);
}

void TStockGrid::MarkPaint(const QRect& rect)
{
    if (rect.isNull())
        paintAll_ = true;
    else
        paintPending_ += rect;
}

// Remembers one font, so a run of cells with the same look converts it once. The colour is not
// compared, because the painter's pen carries it. The reference returned changes its content at
// the next call with another font, so callers that use two fonts take copies.
const QFont& TStockGrid::QFontOf(const TFont& font)
{
    if (!cachedFontValid_ ||
        !(cachedFontKey_.Name() == font.Name() && cachedFontKey_.Height() == font.Height() &&
          cachedFontKey_.Style() == font.Style())) {
        cachedFontKey_ = font;
        cachedFont_ = font.ToQFont();
        cachedFontValid_ = true;
    }
    return cachedFont_;
}

// ---- update cycle ----

void TStockGrid::BeginUpdate()
{
    // EndUpdate leaves the marks set. Without a new BeginUpdate the next EndUpdate would redraw
    // the same cells again.
    std::fill(changed_.begin(), changed_.end(), 0);
}

void TStockGrid::EndUpdate()
{
    FlushRefresh(); // refreshes made before come first, as if drawn when they were made
    PlotGrid(false);
    PlotMap2();
}

void TStockGrid::GridRefresh()
{
    // Flushing first also stops the tick, so no highlight of an earlier refresh appears on the new
    // drawing afterwards. The highlight drawn by the flush itself is wiped when PlotGrid copies
    // the clean image.
    FlushRefresh();
    PlotGrid(true);
    PlotMap2();
}

void TStockGrid::GridPaint()
{
    if (fullRedraw_)
        PlotGrid(true);
    PlotMap2();
}

// ---- the clean image ----

void TStockGrid::Initialize()
{
    // Each column is rounded on its own, so the sum can miss the control's width: three columns of
    // a third in 100 pixels become 33 each and leave one pixel of background.
    if (gridAutoResize_ && HasStore())
        for (std::size_t i = 0; i < widths_.size(); ++i)
            widths_[i] = static_cast<int>(ratios_[i] * static_cast<float>(width()) + 0.5f);
    // Both images change size together, since the stale rectangles and the copies between them use
    // the same coordinates in both.
    if (clean_.image.Width() != width() || clean_.image.Height() != height()) {
        clean_.image.SetSize(width(), height());
        display_.image.SetSize(width(), height());
    }
    clean_.brush.SetColor(gridBackGroundColor_);
    clean_.penColor = gridBackGroundColor_;
    if (clean_.image.Image().isNull())
        return;
    QPainter p(&clean_.image.Image());
    WinRectangle(p, 0, 0, clean_.image.Width(), clean_.image.Height(), clean_.penColor, clean_.brush);
    staleAll_ = true;
}

void TStockGrid::PlotGrid(bool full)
{
    // Before the window is made there is no base font or brush. Returning here keeps fullRedraw_
    // set, so the redraw is still due when both exist.
    if (!baseBrush_ || !baseFont_)
        return;
    if (!HasStore())
        CellsCreate();
    const bool all = full || fullRedraw_;
    if (all)
        Initialize();
    if (clean_.image.Image().isNull()) {
        fullRedraw_ = false;
        return;
    }
    {
        // The inner block closes the painter before the clean image is copied below.
        QPainter p(&clean_.image.Image());
        for (int col = 0; col < gridCol_; ++col)
            for (int row = 0; row < gridRow_; ++row) {
                if (!all && !changed_[Index(col, row)])
                    continue;
                // A cell redrawn alone starts from the background, or its new text would be
                // drawn over the old one.
                if (!all)
                    baseBrush_->SetColor(gridBackGroundColor_);
                PlotCellOn(p, clean_, col, row);
            }
        // The lines come after the cells because they share pixels: with a first column of 50
        // pixels its right line lies at x = 50, the first pixel of column 1. Redrawing that cell
        // paints over the line.
        PlotGridLineOn(p);
    }
    TFontStyles none;
    // A last cell in stock format leaves the canvas font underlined.
    clean_.font.SetStyle(none);
    fullRedraw_ = false;
    if (display_.image.Width() != clean_.image.Width() || display_.image.Height() != clean_.image.Height())
        display_.image.SetSize(clean_.image.Width(), clean_.image.Height());
    // The whole image is copied even when few cells changed. That also removes a highlight still
    // showing, so nothing remains stale afterwards.
    CopyImageRect(display_.image.Image(), clean_.image.Image(), clean_.image.Image().rect());
    stale_.clear();
    staleAll_ = false;
    MarkPaint(all ? QRect() : clean_.image.Image().rect());
}

void TStockGrid::PlotCell(TGridCanvas& image, int col, int row)
{
    if (!baseBrush_ || image.image.Image().isNull() || !HasStore() || !InGrid(col, row))
        return;
    {
        QPainter p(&image.image.Image());
        PlotCellOn(p, image, col, row);
    }
    // Either image now differs from the other in that row.
    MarkStale(RowStrip(image, row));
    MarkPaint(RowStrip(image, row));
}

// Draws one cell with a painter the caller has opened on the image. The event handlers run while
// that painter is open, and Qt allows one painter at a time on an image, so a handler must not
// call PlotCell for the same image.
void TStockGrid::PlotCellOn(QPainter& painter, TGridCanvas& image, int col, int row)
{
    if (!baseBrush_ || !baseFont_ || !HasStore() || !InGrid(col, row))
        return;
    const int W = image.image.Width();
    const int H = image.image.Height();
    const float rh = RowHeight(image);
    const float x0 = ColumnStart(col);
    const int w = widths_[static_cast<std::size_t>(col)];
    // QRect counts its second corner as inside, hence the - 1. A column starting at 50 with width
    // 60 covers 50 to 109, and the next one starts at 110, without gap or overlap.
    const QRect R(QPoint(static_cast<int>(x0), static_cast<int>(static_cast<float>(row) * rh)),
                  QPoint(static_cast<int>(x0 + static_cast<float>(w)) - 1,
                         static_cast<int>(static_cast<float>(row + 1) * rh) - 1));

    // The font follows the row height, the height being at most two thirds of the width.
    const int He = H < (2 * W) / 3 ? H : (2 * W) / 3;
    // An image of 600 by 500 gives He = 400; with 10 rows that is 40 a row, and 40 * 0.55 + 0.5
    // truncates to size 22. All cells share this size, whatever their column width.
    const int size = static_cast<int>(static_cast<float>(He) / static_cast<float>(gridRow_) * 0.55f + 0.5f);

    // The cell's own look.
    workFont_ = *baseFont_;
    workBrush_ = *baseBrush_;
    TAlignment alignment = alignment_;
    TTextLayout layout = layout_;
    bool stockFormat = false;
    TTrendSymbol trend = 0;
    if (OnGetCellColor)
        OnGetCellColor(this, col, row, workBrush_, workFont_);
    if (OnGetCellAlign)
        OnGetCellAlign(this, col, row, alignment, layout);
    if (OnGetStockFormat)
        OnGetStockFormat(this, col, row, stockFormat, trend);

    // The text's font and brush, and its top by the layout.
    image.font = workFont_;
    image.brush = workBrush_;
    // The automatic size comes after the colour event and so overrides a size set by its handler;
    // name, style and colour remain.
    if (fontAutoResize_)
        image.font.SetSize(size);
    const QFont mainFont = QFontOf(image.font);
    const QFontMetrics fm(mainFont);
    const float th = static_cast<float>(fm.height());
    float dy = 2;
    // Centred text of height 20 in a row of 40 starts 10.5 below the row's top, truncated to 10 in
    // row 0. Top and bottom layout keep 2 pixels from the edge.
    if (layout == tlCenter)
        dy = (rh - th) * 0.5f + 0.5f;
    else if (layout == tlBottom)
        dy = rh - th - 2;
    const int y = static_cast<int>(static_cast<float>(row) * rh + dy);

    // A trend symbol outside the eight strings has no mark.
    const QString mark = trend <= 7 ? QString::fromStdString(trendStrings_[trend]) : QString();
    const QString text = QString::fromStdString(texts_[Index(col, row)]);
    QString mainText;
    QString decimals;
    float dx = 2;
    float tm = 0;
    if (!stockFormat) {
        // Plain text, placed by the alignment.
        mainText = mark + text;
        const float tw = static_cast<float>(fm.horizontalAdvance(mainText));
        if (alignment == taRightJustify)
            dx = static_cast<float>(w) - tw - 2;
        else if (alignment == taCenter)
            dx = (static_cast<float>(w) - tw) * 0.5f + 0.5f;
    } else {
        // Stock format: the whole part with its mark, the decimals behind it a size smaller.
        const QString t = text.left(64);
        const int point = t.indexOf(QLatin1Char('.'));
        mainText = mark + (point < 0 ? t : t.left(point));
        if (point >= 0)
            decimals = t.mid(point + 1);
        // One pixel separates the two parts. The decimals are measured in the main font, and 0.9
        // estimates their smaller width. In a cell of 100, a main part of 40 and decimals of 20
        // give d = 100 - 41 - 18 - 2 = 39, the start of right-aligned text; centred text starts at
        // 0.4 of that.
        tm = static_cast<float>(fm.horizontalAdvance(mainText) + 1);
        const float tf = static_cast<float>(fm.horizontalAdvance(decimals));
        const float d = static_cast<float>(w) - tm - 0.9f * tf - 2;
        if (alignment == taLeftJustify)
            dx = 2;
        else if (alignment == taCenter)
            dx = 0.4f * d;
        else
            dx = d;
    }

    // The cell's rectangle in the brush's colour, filled when the brush is solid.
    image.penColor = image.brush.Color();
    WinRectangle(painter, R.left(), R.top(), R.right() + 1, R.bottom() + 1, image.penColor, image.brush);
    // On the clean canvas this reaches the next cell, because the base brush is that canvas's own
    // brush. A cell whose brush is still clear is not filled and shows what lies beneath it. A
    // handler that wants a filled cell has to leave a solid brush.
    image.brush.SetStyle(bsClear);

    // The text, and in stock format the decimals two points smaller and underlined.
    painter.save();
    painter.setClipRect(R);
    painter.setFont(mainFont);
    painter.setPen(Q(image.font.Color()));
    // drawText takes the baseline, so the ascent is added to the top. The decimals below start
    // from the same top with their own ascent, which sets them level with the upper edge of the
    // main text.
    painter.drawText(static_cast<int>(x0 + dx), y + fm.ascent(), mainText);
    if (stockFormat) {
        image.font.SetSize(image.font.Size() - 2);
        image.font.SetStyle(TFontStyles(fsUnderline));
        const QFont small = QFontOf(image.font);
        painter.setFont(small);
        painter.drawText(static_cast<int>(x0 + dx + tm), y + QFontMetrics(small).ascent(), decimals);
    }
    painter.restore();
}

void TStockGrid::PlotGridLineOn(QPainter& p)
{
    const int W = clean_.image.Width();
    const int H = clean_.image.Height();
    const float rh = RowHeight(clean_);
    clean_.penColor = verticalLineColor_;
    int x = 0;
    for (int col = 0; col < gridCol_; ++col) {
        // The running sum is the right edge of this column and the first pixel of the next. If the
        // widths fill the image, the last line falls just outside it and does not show.
        x += widths_[static_cast<std::size_t>(col)];
        if (drawVerticalLine_ || colRightLine_[static_cast<std::size_t>(col)])
            WinLine(p, x, 0, x, H, clean_.penColor);
    }
    clean_.penColor = horizontalLineColor_;
    // With lines for the whole grid the marks of single rows are not read, and only the borders
    // between rows are drawn. Otherwise just the marked rows get a line at their bottom.
    if (drawHorizontalLine_) {
        for (int i = 1; i < gridRow_; ++i) {
            const int y = static_cast<int>(rh * static_cast<float>(i));
            WinLine(p, 0, y, W, y, clean_.penColor);
        }
    } else {
        for (int i = 0; i < gridRow_; ++i)
            if (rowBottomLine_[static_cast<std::size_t>(i)]) {
                const int y = static_cast<int>(rh * static_cast<float>(i + 1));
                WinLine(p, 0, y, W, y, clean_.penColor);
            }
    }
    // Drawn last, so the frame lies over the ends of the other lines.
    if (drawRectangleLine_) {
        clean_.brush.SetStyle(bsClear);
        clean_.penColor = rectLineColor_;
        WinRectangle(p, 0, 0, W, H, clean_.penColor, clean_.brush);
    }
}

void TStockGrid::PlotGridLine()
{
    if (!HasStore() || clean_.image.Image().isNull())
        return;
    {
        QPainter p(&clean_.image.Image());
        PlotGridLineOn(p);
    }
    // Only the clean image has the lines so far. The mark makes the next PlotMap1 copy everything;
    // no repaint is requested here.
    staleAll_ = true;
}

// ---- refresh and highlight ----

void TStockGrid::CellRefresh(int col, int row, const std::string& text)
{
    if (!InGrid(col, row))
        return;
    SetString(col, row, text);
    // Without an image there is nothing to highlight. The text is already stored, so a later full
    // redraw shows it.
    if (clean_.image.Image().isNull())
        return;
    refreshFlag_.resize(texts_.size(), 0);
    // A cell already waiting is not listed twice, which limits the list to the number of cells.
    // Refreshing A, B and A again lists A and B, but the last cell is A and gets the highlight.
    if (std::uint8_t& flag = refreshFlag_[Index(col, row)]; !flag) {
        flag = 1;
        pendingRefresh_.emplace_back(col, row);
    }
    lastRefresh_ = {col, row};
    if (!refreshTimer_) {
        refreshTimer_ = new QTimer(this);
        refreshTimer_->setSingleShot(true);
        refreshTimer_->setInterval(kRefreshTickMs);
        connect(refreshTimer_, &QTimer::timeout, this, [this] { FlushRefresh(); });
    }
    // A running timer is not started again. Otherwise a feed with less than 33 ms between calls
    // would keep putting the tick off and nothing would be drawn.
    if (!refreshTimer_->isActive())
        refreshTimer_->start();
}

void TStockGrid::FlushRefresh()
{
    if (refreshTimer_)
        refreshTimer_->stop();
    if (pendingRefresh_.empty())
        return;
    // The list is taken over and the flags cleared before drawing starts. An event handler that
    // calls CellRefresh during the loop then fills a new list for the next tick instead of
    // changing the one being walked.
    const std::vector<std::pair<int, int>> cells = std::move(pendingRefresh_);
    pendingRefresh_.clear();
    std::fill(refreshFlag_.begin(), refreshFlag_.end(), 0);
    const std::pair<int, int> last = lastRefresh_;
    if (clean_.image.Image().isNull())
        return;
    const float cw = static_cast<float>(clean_.image.Width()) / static_cast<float>(gridCol_);
    const float rh = RowHeight(clean_);
    {
        QPainter p(&clean_.image.Image());
        clean_.brush.SetColor(gridBackGroundColor_);
        clean_.penColor = gridBackGroundColor_;
        for (const auto& [col, row] : cells) {
            if (!InGrid(col, row))
                continue;
            const int left = static_cast<int>(static_cast<float>(col) * cw);
            const int top = static_cast<int>(static_cast<float>(row) * rh + 1);
            const int right = static_cast<int>(static_cast<float>(col + 1) * cw);
            const int bottom = static_cast<int>(static_cast<float>(row + 1) * rh);
            WinRectangle(p, left, top, right, bottom, clean_.penColor, clean_.brush);
            PlotCellOn(p, clean_, col, row);
            // The clean image is now ahead of the display image here. These marks are what makes
            // PlotMap1 copy the new cell.
            MarkStale(QRect(QPoint(left, top), QPoint(right, bottom)));
            MarkStale(RowStrip(clean_, row));
        }
    }
    // Each highlight would have wiped the one before: the last one is what shows.
    PlotMap1(last.first, last.second);
    PlotMap2();
}

void TStockGrid::PlotMap1(int col, int row)
{
    if (!InGrid(col, row) || display_.image.Image().isNull() || clean_.image.Image().isNull())
        return;
    // The display image becomes the clean image again; only what differs is copied.
    if (staleAll_) {
        CopyImageRect(display_.image.Image(), clean_.image.Image(), clean_.image.Image().rect());
        MarkPaint(clean_.image.Image().rect());
    } else {
        for (const QRect& r : stale_) {
            CopyImageRect(display_.image.Image(), clean_.image.Image(), r);
            MarkPaint(r);
        }
    }
    stale_.clear();
    staleAll_ = false;

    const TRefreshStyle style = refreshCell_->Style();
    const TColor color = refreshCell_->Color();
    display_.penColor = color;
    // Checked only after the copy: with no highlight style the new cell contents still have to
    // reach the display image.
    if (style == fsNone)
        return;
    const int W = display_.image.Width();
    const float cw = static_cast<float>(W) / static_cast<float>(gridCol_);
    const float rh = RowHeight(display_);
    const int left = static_cast<int>(static_cast<float>(col) * cw);
    const int right = static_cast<int>(static_cast<float>(col + 1) * cw);
    const int top = static_cast<int>(static_cast<float>(row) * rh);
    // The last pixel line inside the row: with a row height of 40, row 1 has top 40 and bottom 79.
    const int bottom = static_cast<int>(rh + static_cast<float>(row) * rh - 1);
    {
        QPainter p(&display_.image.Image());
        switch (style) {
        case fsCell:
            display_.brush.SetColor(color);
            WinRectangle(p, left, static_cast<int>(static_cast<float>(row) * rh + 1), right,
                         static_cast<int>(static_cast<float>(row + 1) * rh), display_.penColor, display_.brush);
            // The fill covered the text, so the cell is drawn again on top. The highlight stays
            // visible while the cell's brush is clear; a solid brush from OnGetCellColor paints
            // over it.
            PlotCellOn(p, display_, col, row);
            break;
        case fsCellTop:
            WinLine(p, left, top, right, top, display_.penColor);
            break;
        case fsCellBottom:
            WinLine(p, left, bottom, right, bottom, display_.penColor);
            break;
        case fsRow:
            display_.brush.SetColor(color);
            WinRectangle(p, 0, static_cast<int>(static_cast<float>(row) * rh + 1), W,
                         static_cast<int>(static_cast<float>(row + 1) * rh), display_.penColor, display_.brush);
            for (int c = 0; c < gridCol_; ++c)
                PlotCellOn(p, display_, c, row);
            break;
        case fsRowTop:
            WinLine(p, 0, top, W, top, display_.penColor);
            break;
        case fsRowBottom:
            WinLine(p, 0, bottom, W, bottom, display_.penColor);
            break;
        default:
            break;
        }
    }
    // Marking the highlighted strip as stale lets the next PlotMap1 remove it.
    MarkStale(RowStrip(display_, row));
    MarkPaint(RowStrip(display_, row));
    // The row number is the timer's id, so each row has its own, and highlighting a row again
    // restarts the time of that row only.
    if (refreshCell_->Interval() != 0 && handle_)
        SetTimer(handle_, static_cast<UINT_PTR>(row), static_cast<UINT>(refreshCell_->Interval()));
}

void TStockGrid::UndoCell(int row)
{
    if (row < 0 || row >= gridRow_ || display_.image.Image().isNull() || clean_.image.Image().isNull())
        return;
    // The strip starts at the row's top edge, so that a highlight line drawn there goes too.
    const QRect strip = RowStrip(display_, row);
    CopyImageRect(display_.image.Image(), clean_.image.Image(), strip);
    // This only notes the area; PlotMap2 has to follow for the screen to change. The stale marks
    // stay, so a later PlotMap1 may copy the strip once more, with the same result.
    MarkPaint(strip);
}

// ---- showing ----

void TStockGrid::PlotMap2()
{
    // Outside a paint event this only passes the collected areas to Qt, which calls paintEvent
    // later; with nothing collected it does nothing. Within one, controlCanvas_ is set and the
    // drawing below takes place.
    if (!controlCanvas_) {
        if (paintAll_)
            update();
        else if (!paintPending_.isEmpty())
            update(paintPending_);
        paintAll_ = false;
        paintPending_ = QRegion();
        return;
    }
    QPainter& p = *controlCanvas_;
    if (!display_.image.Image().isNull())
        p.drawImage(0, 0, display_.image.Image());
    // The frame goes onto the control and not into the images, so moving the focus needs no cell
    // redrawn. It lies inside the cell: for a column at 50 with width 60 it spans 51 to 108.
    if (drawFocusRectangle_ && HasStore() && focusCol_ < gridCol_) {
        const float rh = RowHeight(display_);
        const float x0 = ColumnStart(focusCol_);
        const int w = widths_[static_cast<std::size_t>(focusCol_)];
        TBrush clear;
        clear.SetStyle(bsClear);
        WinRectangle(p, static_cast<int>(x0 + 1), static_cast<int>(rh * static_cast<float>(focusRow_) + 1),
                     static_cast<int>(x0 + static_cast<float>(w) - 1),
                     static_cast<int>(rh * static_cast<float>(focusRow_ + 1) - 1), focusRectangleColor_, clear);
    }
}

void TStockGrid::paintEvent(QPaintEvent* event)
{
    if (!created_)
        CreateWnd();
    QPainter p(this);
    // Whatever the images do not cover yet shows the background.
    if (display_.image.Width() < width() || display_.image.Height() < height())
        p.fillRect(rect(), Q(gridBackGroundColor_));
    // Switches PlotMap2 to drawing. The painter lives only in this function, so the pointer is
    // cleared again before it ends.
    controlCanvas_ = &p;
    GridPaint();
    controlCanvas_ = nullptr;
    // A full redraw made while painting a part of the control repaints the rest next.
    QRegion rest = paintAll_ ? QRegion(rect()) : paintPending_;
    rest -= event->region();
    paintAll_ = false;
    paintPending_ = QRegion();
    if (!rest.isEmpty())
        update(rest);
}
