// TTicker: trend lines, anchored to the main symbol's bars, drawn as beams across the price area.
#include "components/controls/ticker.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cuts towards zero. Callers that want the nearest pixel add 0.5 first.
int Trunc(double v)
{
    return static_cast<int>(v);
}

// An end is set once it has its bar's date; 00:00 is a real minute of a night session, so the
// time may be 0.
bool HasFirstEnd(const tagTrendLine& line)
{
    return line.Node.FirstDate != 0;
}

} // namespace

// The distance to the endless line through the two points, not to the piece between them, which
// suits lines drawn as beams. Two equal points give no line and the result is NaN, so callers must
// test for it before comparing.
double TrendLineDistance(double x1, double y1, double x2, double y2, double x, double y)
{
    if (x1 == x2 && y1 == y2)
        return std::numeric_limits<double>::quiet_NaN();
    if (x1 == x2)
        return std::abs(x - x1);
    if (y1 == y2)
        return std::abs(y - y1);
    // The horizontal and vertical distances to the line are the legs of a right triangle, and its
    // height over the long side is the result. For the line through (0, 0) and (10, 10) and the
    // point (0, 10) both legs are 10, giving 100 / 14.14, about 7.07. The cases above keep the
    // slope finite and not 0, as the division needs.
    const double s = (y1 - y2) / (x1 - x2);
    const double u = y1 - x1 * s;
    const double dx = x - (y - u) / s;
    const double dy = (u + s * x) - y;
    const double hypot = std::sqrt(dx * dx + dy * dy);
    // On the line both legs are 0.
    return hypot == 0 ? 0 : std::abs(dx * dy) / hypot;
}

int TTicker::MainFirstSlot() const
{
    const TSymbolItem* main = Main();
    if (!main || main->BarCount() == 0)
        return 0;
    return slots_.SwapInfo().TimeToIndex(main->Bars(0)->BarTime);
}

// Bar indices become slots by adding the first bar's slot, one slot for each bar. With the first
// bar in slot 5 and the window starting at slot 20, bar 25 lies 10 slots from the left edge.
double TTicker::LineX(int index) const
{
    return plotLeft_ + (index + MainFirstSlot() - slots_.FirstVisibleSlot()) * slots_.PixelsPerSlot();
}

// Stretches a line to the sides of the plot and cuts it at the top and bottom of the price area,
// in place. Two equal points are left as they are.
void TTicker::Change2BeamXY(double& x1, double& y1, double& x2, double& y2) const
{
    const double top = plotTop_;
    const double bottom = plotTop_ + priceHeight_;
    if (x1 != x2 && y1 != y2) {
        const double k = (y1 - y2) / (x1 - x2);
        const double c = y1 - k * x1;
        // The y values are clamped first and x is then worked out from them, which keeps the
        // slope. On a plot 100 wide and 50 high, y = x reaches 100 at the right side, is cut to
        // 50, and x2 becomes 50. A line wholly above or below the area shrinks to a point.
        y1 = std::clamp(k * plotLeft_ + c, top, bottom);
        y2 = std::clamp(k * plotRight_ + c, top, bottom);
        x1 = (y1 - c) / k;
        x2 = (y2 - c) / k;
    } else if (y1 == y2 && x1 != x2) {
        x1 = plotLeft_;
        x2 = plotRight_;
    } else if (x1 == x2 && y1 != y2) {
        y1 = top;
        y2 = bottom;
    }
}

// ---- drawing ----

void TTicker::DrawTrendLine(const tagTrendLine& line)
{
    TTickerCanvas* c = MetaCanvas();
    const TSymbolItem* main = Main();
    if (!c || !main || topPrice_ - bottomPrice_ == 0)
        return;
    const int count = main->BarCount();
    // An index of -1 marks an end whose bar TrendLineTrans did not find; such a line stays in the
    // list but is not drawn.
    if (count == 0 || line.FirstIndex < 0 || line.FirstIndex >= count || line.SecondIndex < 0 ||
        line.SecondIndex >= count)
        return;
    double x1 = LineX(line.FirstIndex);
    double y1 = PriceY(line.Node.FirstPrice);
    double x2 = LineX(line.SecondIndex);
    double y2 = PriceY(line.Node.SecondPrice);
    Change2BeamXY(x1, y1, x2, y2);
    c->Line(Trunc(x1 + 0.5), Trunc(y1 + 0.5), Trunc(x2 + 0.5), Trunc(y2 + 0.5));
}

void TTicker::DrawTrendLineList()
{
    TTickerCanvas* c = MetaCanvas();
    if (!c || symbols_.empty() || trendLines_.empty())
        return;
    c->Pen.Color = drawOption_->Color()->clTrendLine();
    for (const tagTrendLine& line : trendLines_)
        DrawTrendLine(line);
}

// ---- drawing a line with the mouse ----

bool TTicker::TrendLineMadeUp(bool commit)
{
    const TSymbolItem* main = Main();
    const double range = topPrice_ - bottomPrice_;
    const double pps = slots_.PixelsPerSlot();
    if (TrendLineMode != 1 || !main || range == 0 || mousePoint_.X < 0 || pps <= 0)
        return false;
    // The reverse of LineX: with plotLeft_ 50, 4 pixels per slot and the mouse at 90, the slot is
    // 10 from the edge; a window starting at 20 and a first bar in slot 5 make it bar 25.
    const int i = Trunc((mousePoint_.X - plotLeft_) / pps) + slots_.FirstVisibleSlot() - MainFirstSlot();
    if (i < 0 || i >= main->BarCount())
        return false;
    const DRAWTICK* bar = main->Bars(i);
    double price;
    double y;
    switch (trendPoint_) {
    case tpHigh:
        price = bar->HighPrice;
        y = PriceY(price) + 0.5;
        break;
    case tpLow:
        price = bar->LowPrice;
        y = PriceY(price) + 0.5;
        break;
    default:
        y = mousePoint_.Y;
        // The reverse of PriceY, so a free end gets the price at the mouse's height, while the
        // other two cases snap to the bar's high or low.
        price = priceHeight_ > 0 ? topPrice_ - range * (y - plotTop_) / priceHeight_ : topPrice_;
        break;
    }
    const double x = mousePoint_.X;

    TBufferScope scope(this);
    TTickerCanvas* c = BufferCanvas();
    const TColor color = drawOption_->Color()->clTrendLine();
    if (c) {
        c->Pen.Color = color;
        c->Brush.SetColor(color);
        c->Ellipse(Trunc(x + 0.5 - 3), Trunc(y + 0.5 - 3), Trunc(x + 0.5 + 3), Trunc(y + 0.5 + 3));
    }
    if (commit) {
        if (!HasFirstEnd(pending_)) {
            pending_.FirstIndex = i;
            pending_.FirstX = mousePoint_.X;
            pending_.FirstY = mousePoint_.Y;
            // Date and time identify the bar for good. The index next to them holds only for the
            // present bars and is found again from these by TrendLineTrans.
            pending_.Node.FirstDate = bar->TradeDate;
            pending_.Node.FirstTime = bar->BarTime;
            pending_.Node.FirstPrice = price;
        } else {
            pending_.SecondIndex = i;
            pending_.SecondX = mousePoint_.X;
            pending_.SecondY = mousePoint_.Y;
            pending_.Node.SecondDate = bar->TradeDate;
            pending_.Node.SecondTime = bar->BarTime;
            pending_.Node.SecondPrice = price;
            trendLines_.push_back(pending_);
            // Clears the first end's date, so the next commit starts a new line.
            pending_ = tagTrendLine{};
        }
    } else if (HasFirstEnd(pending_) && c) {
        // The rubber band from the first end through the mouse.
        double x1 = pending_.FirstX;
        // Taken from the stored price, not from FirstY, so the band's first end follows the
        // present scale.
        double y1 = PriceY(pending_.Node.FirstPrice) + 0.5;
        double x2 = x;
        double y2 = y;
        Change2BeamXY(x1, y1, x2, y2);
        c->Pen.Color = color;
        c->Line(Trunc(x1 + 0.5), Trunc(y1 + 0.5), Trunc(x2 + 0.5), Trunc(y2 + 0.5));
    }
    return true;
}

void TTicker::TrendLineAnchor(bool commit)
{
    TBufferScope scope(this);
    DrawCommonInfo(false);
    TrendLineMadeUp(commit);
    // While a first end is waiting, or on a mere mouse move, showing the preview is enough. After
    // the second end the pending line is empty again and the chart is drawn anew, now with the
    // line in its list.
    if (!commit || HasFirstEnd(pending_))
        Repaint();
    else
        DrawTick();
}

// ---- erasing a line with the mouse ----

bool TTicker::TrendLineSelected(bool commit)
{
    const TSymbolItem* main = Main();
    if (TrendLineMode != 2 || !main || topPrice_ - bottomPrice_ == 0 || mousePoint_.X < 0 || main->BarCount() == 0)
        return false;
    const int count = main->BarCount();
    const double mx = mousePoint_.X;
    const double my = mousePoint_.Y;
    const double top = plotTop_;
    const double bottom = plotTop_ + priceHeight_;
    int best = -1;
    double bestDistance = 0;
    double segment[4] = {0, 0, 0, 0};
    for (std::size_t n = 0; n < trendLines_.size(); ++n) {
        const tagTrendLine& line = trendLines_[n];
        if (line.FirstIndex < 0 || line.FirstIndex >= count || line.SecondIndex < 0 || line.SecondIndex >= count)
            continue;
        const double X1 = LineX(line.FirstIndex);
        const double X2 = LineX(line.SecondIndex);
        const double Y1 = PriceY(line.Node.FirstPrice);
        const double Y2 = PriceY(line.Node.SecondPrice);
        const double distance = TrendLineDistance(X1, Y1, X2, Y2, mx, my);
        if (std::isnan(distance) || distance > 2)
            continue;
        if (best >= 0 && distance >= bestDistance)
            continue;
        best = static_cast<int>(n);
        bestDistance = distance;
        if (X1 == X2) {
            segment[0] = X1;
            segment[1] = top;
            segment[2] = X2;
            segment[3] = bottom;
        } else if (Y1 == Y2) {
            segment[0] = plotLeft_;
            segment[1] = Y1;
            segment[2] = plotRight_;
            segment[3] = Y2;
        } else {
            const double s = (Y1 - Y2) / (X1 - X2);
            const double u = Y1 - X1 * s;
            // The same stretching and cutting as in Change2BeamXY, so the highlight covers the
            // line as drawn.
            segment[1] = std::clamp(s * plotLeft_ + u, top, bottom);
            segment[3] = std::clamp(s * plotRight_ + u, top, bottom);
            segment[0] = (segment[1] - u) / s;
            segment[2] = (segment[3] - u) / s;
        }
    }
    if (best < 0)
        return false;
    if (commit) {
        trendLines_.erase(trendLines_.begin() + best);
        // A half-drawn line is dropped along with the erased one.
        pending_ = tagTrendLine{};
        return true;
    }
    TBufferScope scope(this);
    if (TTickerCanvas* c = BufferCanvas()) {
        c->Pen.Color = drawOption_->Color()->clHeartBeat();
        c->Pen.Width = 3;
        c->Line(Trunc(segment[0] + 0.5), Trunc(segment[1] + 0.5), Trunc(segment[2] + 0.5), Trunc(segment[3] + 0.5));
        c->Pen.Width = 1;
    }
    return true;
}

void TTicker::TrendLineClear(bool commit)
{
    if (!commit) {
        TBufferScope scope(this);
        DrawCommonInfo(false);
        TrendLineSelected(false);
        Repaint();
    } else if (TrendLineSelected(true)) {
        DrawTick();
    }
}

// ---- anchoring, import and export ----

void TTicker::TrendLineTrans()
{
    const TSymbolItem* main = Main();
    if (!main)
        return;
    for (tagTrendLine& line : trendLines_) {
        // Both ends are reset first, so an end whose bar is gone stays at -1 and the line is
        // skipped. If several bars match, the last one counts.
        line.FirstIndex = -1;
        line.SecondIndex = -1;
        for (int i = 0; i < main->BarCount(); ++i) {
            const DRAWTICK* bar = main->Bars(i);
            if (bar->TradeDate == line.Node.FirstDate && bar->BarTime == line.Node.FirstTime)
                line.FirstIndex = i;
            if (bar->TradeDate == line.Node.SecondDate && bar->BarTime == line.Node.SecondTime)
                line.SecondIndex = i;
        }
    }
}

// Appends a line and returns its place in the list. Its bar indices are not looked up here;
// TrendLineImport does that for all lines at once.
int TTicker::AssignTrendLine(const tagLineNode& node)
{
    tagTrendLine line{};
    line.Node = node;
    trendLines_.push_back(line);
    return static_cast<int>(trendLines_.size()) - 1;
}

void TTicker::TrendLineImport(LPARAM LParam)
{
    // The old lines go even when there is no symbol or handler. TrendLineTrans must follow the
    // handler, since imported nodes carry dates and times but no bar indices.
    trendLines_.clear();
    if (symbols_.empty() || !OnTrendLineImport)
        return;
    OnTrendLineImport(this, TAssignTrendLine(this), LParam);
    TrendLineTrans();
}

void TTicker::TrendLineExport(LPARAM LParam)
{
    if (!OnTrendLineExport)
        return;
    // By index, with a copy of each node: the handler may change the list.
    for (std::size_t i = 0; i < trendLines_.size(); ++i) {
        // The loop compares the index with the list's present size on each pass, so it also ends
        // properly when the handler has shortened the list.
        const LNNDS node = trendLines_[i].Node;
        OnTrendLineExport(this, node, LParam);
    }
}
