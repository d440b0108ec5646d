// TTicker: layout, price scale, frame, time axis, price grid, CDP levels and the sample chart.
#include "components/controls/ticker.h"

#include <QtGui/QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A price without a value (NaN) counts as none (0) wherever the scale compares or widens.
double Valued(double price)
{
    return std::isnan(price) ? 0 : price;
}

// The half step added around the scale when the host gives no tick steps.
double Pad(int decimals)
{
    // The result is five units of the last decimal shown: 0.5 for one decimal, 0.005 for three.
    // Every other count of decimals takes 5.
    switch (decimals) {
    case 1:
        return 0.5;
    case 2:
        return 0.05;
    case 3:
        return 0.005;
    default:
        return 5;
    }
}

// The format must take an int precision and then a double, as "%.*f" does. With 0 decimals, 5000
// becomes "5000". Text longer than the buffer is cut, not overrun.
std::string Printf(const char* format, int decimals, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, decimals, value);
    return text;
}

// The font of a slot made smaller by some points.
TFont Smaller(const TFont& font, int points)
{
    TFont f = font;
    f.SetSize(f.Size() - points);
    return f;
}

// Guards the few loops whose length rests on the host's tick steps.
constexpr int kMaxGridLines = 10000;

} // namespace

// ---- conversions ----

double TTicker::PriceY(double price) const
{
    // A linear map: topPrice_ lands on plotTop_ and bottomPrice_ on plotTop_ + priceHeight_. On a
    // scale of 8000 to 2000 a price of 5000 lies halfway down. Nothing is clamped, so a price off
    // the scale gives a y outside the price area and callers must test for that.
    const double range = topPrice_ - bottomPrice_;
    // An empty scale (both ends equal) would divide by zero. DrawParamPreset leaves it so when
    // there is nothing to show.
    if (range == 0)
        return plotTop_;
    return (topPrice_ - price) / range * priceHeight_ + plotTop_;
}

// The result is fractional and not clamped: slots before the first visible one lie left of
// plotLeft_.
double TTicker::SlotX(double slot) const
{
    return plotLeft_ + (slot - slots_.FirstVisibleSlot()) * slots_.PixelsPerSlot();
}

int TTicker::SlotColumn(int slot) const
{
    // The added half turns the truncating cast into rounding: with plotLeft_ 10 and 2.5 pixels per
    // slot, the third slot after the first visible one is at 17.5 and gives column 18.
    return static_cast<int>(SlotX(slot) + 0.5);
}

// The answer starts as the price itself, so without a handler, or with one that leaves it alone,
// the price comes back unchanged. Loops that walk by this method must therefore check that it
// moved.
double TTicker::NextPrice(double price)
{
    double p = price;
    double answer = price;
    if (OnGetNextPrice)
        OnGetNextPrice(this, Main(), p, answer);
    return answer;
}

// The downward partner of NextPrice, with the same rule: an unchanged price means that there is no
// step.
double TTicker::BeforePrice(double price)
{
    double p = price;
    double answer = price;
    if (OnGetBerorePrice)
        OnGetBerorePrice(this, Main(), p, answer);
    return answer;
}

double TTicker::FormatPrice(double price)
{
    bool handled = false;
    double p = price;
    if (OnFormatPrice)
        OnFormatPrice(this, Main(), p, handled);
    // The rounding to the main symbol's decimals applies only when no handler has claimed the
    // price. With neither a handler nor a main symbol the price passes through as it is.
    if (!handled && Main())
        p = RoundPrice(p, Main()->dcPoint());
    return p;
}

// The factor that brings an overlaid symbol onto the main symbol's scale by matching their
// previous closes. With closes of 100 for the main symbol and 50 for the overlay the factor is 2,
// so an overlay price of 55 is placed at 110. An overlay in omOriginal mode keeps its own prices.
double TTicker::Ratio(const TSymbolItem* item) const
{
    const TSymbolItem* main = Main();
    if (!item || !main || item->Overlap()->Mode() == omOriginal)
        return 1;
    const double prev = Valued(item->Prev());
    // An overlay without a previous close cannot be matched, so it is left unscaled instead of
    // dividing by zero.
    return prev == 0 ? 1 : Valued(main->Prev()) / prev;
}

void TTicker::DrawPlotLine(TTickerCanvas& c, int y) const
{
    c.Line(plotLeft_, y, plotRight_, y);
}

// ---- layout ----

void TTicker::SetPlotInfo()
{
    // The test uses the margins of the layout before. When the control is too small for them, that
    // layout stays in force and nothing is drawn.
    if (width() < plotLeft_ + 70 || height() < plotTop_ + 50)
        return;
    // Both canvases change size together, and only when the control's size has changed. width_ and
    // height_ are read back from meta_, the one the chart is drawn on.
    if (buffer_.Width() != width() || buffer_.Height() != height()) {
        buffer_.SetSize(width(), height());
        meta_.SetSize(width(), height());
        width_ = meta_.Width();
        height_ = meta_.Height();
    }
    const TDrawFont& fonts = *drawOption_->Font();
    const TDrawParam& param = *drawOption_->Param();
    const int w8 = TickerFontMetrics(fonts.Split()).horizontalAdvance(QStringLiteral("8"));
    const int titleHeight = param.ShowTitle() ? std::abs(fonts.Title().Height()) * param.TitleLine() : 0;
    const int timeHeight = std::abs(fonts.Time().Height());
    // A margin counted in digits plus one spare digit. DrawParamPreset sets plotLeft_ again, from
    // the real labels when LeftMarginAutoSize is on.
    plotLeft_ = w8 * (param.LeftMargin() + 1);
    plotTop_ = titleHeight + 7;
    plotRight_ = width_ - w8;
    plotBottom_ = height_ - timeHeight - 7;
    // Both heights are shares of the same plot height. They need not add up to 1; DrawFrame draws
    // its dividing lines according to their sum.
    priceHeight_ = static_cast<int>((plotBottom_ - plotTop_) * param.rtHeightPrice());
    volumeHeight_ = static_cast<int>((plotBottom_ - plotTop_) * param.rtHeightVolume());
    // The plot edges must be set before this call. DrawParamPreset repeats it for the same reason
    // after it has moved plotLeft_.
    slots_.UpdatePixelsPerSlot();
    DrawTick();
}

// ---- scale ----

void TTicker::DrawParamPreset()
{
    // Cleared before the early return, so that a chart without sessions or a main symbol has an
    // empty scale. PriceY, DrawSplit and the trend line methods all take equal ends to mean that
    // there is no scale.
    topPrice_ = 0;
    bottomPrice_ = 0;
    largestVolume_ = 0;
    volumeTop_ = 0;
    const TSwapInfo& table = slots_.SwapInfo();
    const int m = table.TotalMinutes();
    TSymbolItem* main = Main();
    if (m == 0 || !main)
        return;
    const TDrawParam& param = *drawOption_->Param();
    const bool events = HasPriceEvents();
    const double prev = Valued(main->Prev());
    double top = 0;
    double bottom = 0;
    // Only ever moves the ends apart. Because both start at 0, they need a real price first:
    // widening from 0 with prices of 98 to 102 would give a scale of 0 to 102.
    const auto widen = [&](double v) {
        if (std::isnan(v))
            return;
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    };
    // With host tick steps the scale starts one step either side of the previous close, so even a
    // symbol that has not moved gets some height.
    if (events) {
        top = NextPrice(prev);
        bottom = BeforePrice(prev);
    }

    const int first = slots_.FirstVisibleSlot();
    const int visible = slots_.VisibleSlots();
    // Session times are written as HHMMSS, so dividing by 100 leaves hour and minute for the
    // comparison with the bars below.
    const std::uint32_t h0 = table.IndexToTime(first % m) / 100;
    for (int i = 0; i < GetSymbolsCount(); ++i) {
        TSymbolItem* item = GetSymbolsItem(i);
        if (!item->Overlap()->Visible() || item->BarCount() == 0)
            continue;
        // Reset on every pass, so that a mark from an earlier two-day view does not linger. Only
        // overlays can get 1, and only when their vdDate is not before the main symbol's.
        item->SetSecondDay(0);
        if (i > 0 && slots_.TwoDay() && item->vdDate() >= main->vdDate())
            item->SetSecondDay(1);
        const double r = Ratio(item);
        const int count = item->BarCount();
        // The index of the bar at the left edge if there is one bar for each slot: with the window
        // starting at slot 30 and the first bar in slot 10 it is 20. It is negative or 0 when the
        // window starts at or before the first bar, and then the search starts from bar 0.
        const int o = first - BarSlot(item->Bars(0));
        int k = std::max(o, 0);
        if (k >= count)
            continue;
        // Where slots have no bar, the index computed above points too far to the right. Stepping
        // back finds the last bar at or before the left edge, so its high and low count as well.
        if (item->Bars(k)->BarTime / 100 != h0)
            while (k > 0 && BarSlot(item->Bars(k)) > first)
                --k;
        // Takes the first ends from the first usable bar, since widen cannot leave 0 behind. High
        // and low are used when both are present, otherwise the close alone.
        if (top == 0 && bottom == 0) {
            const DRAWTICK* b = item->Bars(k);
            if (b->HighPrice != 0 && b->LowPrice != 0) {
                top = b->HighPrice * r;
                bottom = b->LowPrice * r;
            } else if (b->ClosePrice != 0) {
                top = bottom = b->ClosePrice * r;
            }
        }
        // The window reaches back to the symbol's first bar or beyond, so its previous close
        // belongs in the picture too.
        if (o <= 0)
            widen(Valued(item->Prev()) * r);
        // visible + o is one past the last bar index in the window. With 60 visible slots and an
        // offset of 20 the bars from 20 to 79 are read; with an offset of -5 the loop stops before
        // 55.
        for (int j = k; j < count && j < visible + o; ++j) {
            const DRAWTICK* b = item->Bars(j);
            widen(b->HighPrice * r);
            widen(b->LowPrice * r);
            // Volume is shown for the main symbol only, so overlays do not affect its scale.
            if (i == 0 && (b->BarVolume > largestVolume_ || largestVolume_ == 0))
                largestVolume_ = b->BarVolume;
        }
    }
    // No bar gave a price. The scale falls back to 3 percent either side of the previous close: 97
    // to 103 for a close of 100.
    if (top == 0 && bottom == 0) {
        top = prev * 1.03;
        bottom = prev * 0.97;
    }
    // Brings the previous close into the range. DrawSplit builds its labelled grid around this
    // price and needs it strictly between the two ends.
    widen(prev);

    TUpDownRange mode = drawOption_->UpDownRange();
    const double ceil = Valued(main->Ceil());
    const double floor = Valued(main->Floor());
    // The fallbacks run in this order because the first can lead to the second: without both
    // limits the mode becomes symmetric, and without a previous close as the centre it becomes
    // plain highest to lowest.
    if (mode == udrCeilFloor && (ceil == 0 || floor == 0))
        mode = udrSymmetry;
    if (mode == udrSymmetry && prev == 0)
        mode = udrMaxMin;
    switch (mode) {
    case udrCeilFloor:
        // The limits are always on the scale in this mode, even when no bar came near them. The
        // extra step or margin keeps them off the very edge.
        widen(ceil);
        widen(floor);
        if (events) {
            top = NextPrice(top);
            bottom = BeforePrice(bottom);
        } else {
            const double margin = (top - bottom) * param.rtMarginPrice();
            top += margin;
            bottom -= margin;
        }
        break;
    case udrSymmetry: {
        // The larger of the two distances is used on both sides, which puts the previous close in
        // the middle. With a close of 100, a top of 104 and a bottom of 99, the distance is 4; a
        // margin of 0.05 adds 8 * 0.05, so the scale runs from 95.6 to 104.4.
        const double s = std::max(top - prev, prev - bottom);
        if (events) {
            top = NextPrice(top >= prev ? prev + s : prev);
            bottom = BeforePrice(bottom <= prev ? prev - s : prev);
        } else {
            const double g = s + s * 2 * param.rtMarginPrice();
            top = prev + g;
            bottom = prev - g;
        }
        break;
    }
    case udrMaxMin:
        if (events) {
            top = NextPrice(std::max(top, prev));
            bottom = BeforePrice(std::min(bottom, prev));
        } else {
            // The margin is a share of the whole range, added at each end: a range of 90 to 110
            // with 0.05 becomes 89 to 111.
            const double margin = (top - bottom) * param.rtMarginPrice();
            top += margin;
            bottom -= margin;
        }
        break;
    }
    // Without tick steps the pad stands in for one step beyond the margin. DrawSplit takes the
    // same pad off again to find its outermost prices, so both must use Pad with the same
    // decimals.
    if (!OnGetBerorePrice && !OnGetNextPrice) {
        const double pad = Pad(main->dcPoint());
        top += pad;
        bottom -= pad;
    }
    topPrice_ = top;
    bottomPrice_ = bottom;

    const TFont& split = drawOption_->Font()->Split();
    const QFontMetrics& fm = TickerFontMetrics(split);
    const int w8 = fm.horizontalAdvance(QStringLiteral("8"));
    // Needs the finished scale and volume, because the margin follows the widest label. The extra
    // "9" leaves a digit of room, and four digits are the least. The bottom price is measured only
    // when negative, where the minus sign can make it the longer text.
    if (param.LeftMarginAutoSize) {
        const auto textWidth = [&](const std::string& s) {
            return TickerFontMetrics(split).horizontalAdvance(QString::fromStdString(s));
        };
        int margin = 4 * w8;
        if (top != 0)
            margin = std::max(margin, textWidth(FormatTickPrice(main, top) + "9"));
        if (bottom < 0)
            margin = std::max(margin, textWidth(FormatTickPrice(main, bottom) + "9"));
        if (largestVolume_ != 0)
            margin = std::max(margin, textWidth("9" + std::to_string(largestVolume_)));
        margin = std::max(margin, textWidth(drawOption_->Volume()->UnitString()));
        plotLeft_ = margin;
    } else {
        plotLeft_ = (param.LeftMargin() + 1) * w8;
    }
    // plotLeft_ may have moved in either branch, so the slot width is brought up to date before
    // anything is placed by slot.
    slots_.UpdatePixelsPerSlot();
}

// ---- frame ----

void TTicker::DrawFrame()
{
    TTickerCanvas* c = MetaCanvas();
    if (!c)
        return;
    const TDrawColor& col = *drawOption_->Color();
    const TDrawParam& param = *drawOption_->Param();
    // With the border switched off it is still drawn, but in the background colour. The filled
    // rectangle also wipes the previous picture, so it must come before everything else.
    c->Pen.Color = param.ShowRectLine() ? col.clRectLine() : col.clBackground();
    c->Brush.SetColor(col.clBackground());
    c->Rectangle(0, 0, width_ + 1, height_ + 1);

    // The bands of the T+1 sessions, for each day the window spans, by one day's slots. A
    // session that begins in the slot after the one before it ends (a night split at midnight)
    // goes on in the same band, without a gap at the join.
    const auto& sections = slots_.MainSections();
    // The bands set T+1 sessions apart from the others, so they are left out when all sessions are
    // of one kind.
    const bool anyT1 = std::any_of(sections.begin(), sections.end(), [](const auto& s) { return s.IsT1; });
    const bool anyOther = std::any_of(sections.begin(), sections.end(), [](const auto& s) { return !s.IsT1; });
    const TSwapInfo& table = slots_.SwapInfo();
    const int m = table.TotalMinutes();
    if (anyT1 && anyOther && m > 0) {
        std::vector<std::pair<int, int>> bands;
        for (const auto& s : sections) {
            if (!s.IsT1)
                continue;
            const int a = table.TimeToIndex(s.Open);
            const int b = table.TimeToIndex(s.Close);
            // A session that closes in slot 599 and one that opens in slot 600 become one band.
            // This relies on the sections being listed in slot order.
            if (!bands.empty() && bands.back().second + 1 == a)
                bands.back().second = b;
            else
                bands.emplace_back(a, b);
        }
        c->Pen.Color = col.clT1Background();
        c->Brush.SetColor(col.clT1Background());
        const int first = slots_.FirstVisibleSlot();
        const int visible = slots_.VisibleSlots();
        const double pps = slots_.PixelsPerSlot();
        const int days = slots_.TwoDay() ? 2 : 1;
        for (int day = 0; day < days; ++day)
            for (const auto& [open, close] : bands) {
                // Band ends counted from the left edge of the window. With 300 slots a day, a
                // window starting at slot 250 and a band from 200 to 299, the first day gives -50
                // to 49: the band starts at plotLeft_ and ends 49 slots in. On the second day it
                // starts at 250.
                const int a = open + day * m - first;
                const int b = close + day * m - first;
                if (b < 0 || a >= visible)
                    continue;
                const int x1 = a <= 0 ? plotLeft_ : static_cast<int>(plotLeft_ + a * pps + 0.5);
                const int x2 = b < visible ? static_cast<int>(plotLeft_ + b * pps + 0.5) : plotRight_;
                c->FillRect(x1, plotTop_, x2, plotBottom_);
            }
    }

    c->Pen.Color = col.clSplitLine();
    // The clear brush makes this an outline only; a filled rectangle would cover the bands just
    // drawn.
    c->Brush.SetStyle(bsClear);
    c->Rectangle(plotLeft_, plotTop_, plotRight_, plotBottom_);
    c->Pen.Color = col.clFrame();
    // The two thick axis lines run just outside the plot, so they do not cover its first column or
    // last row. The width goes back to 1 because later drawing shares this pen.
    c->Pen.Width = 3;
    c->Line(plotLeft_ - 2, plotTop_, plotLeft_ - 2, plotBottom_ + 4);
    c->Line(plotLeft_ - 4, plotBottom_ + 2, plotRight_, plotBottom_ + 2);
    c->Pen.Width = 1;
    // At exactly 1 the price and volume areas meet, and one line divides them. Below 1 there is a
    // gap between them, and a second line marks the top of the volume area. Above 1 they overlap
    // and no line is drawn.
    const double shares = param.rtHeightPrice() + param.rtHeightVolume();
    if (shares <= 1) {
        DrawPlotLine(*c, plotTop_ + priceHeight_);
        if (shares < 1)
            DrawPlotLine(*c, plotBottom_ - volumeHeight_);
    }
}

// ---- time axis ----

void TTicker::DrawTime()
{
    TTickerCanvas* c = MetaCanvas();
    if (!c)
        return;
    const TDrawColor& col = *drawOption_->Color();
    const bool showTime = drawOption_->Param()->ShowTime();
    c->Pen.Color = col.clSplitLine();
    c->Font = drawOption_->Font()->Time();
    c->Brush.SetStyle(bsClear);
    // Half the width of a two-digit label. It centres the labels on their lines, and twice this
    // value is the least distance between two of them.
    const int hw = c->TextWidth("00") / 2;
    const int th = c->TextHeight("gh");
    const int labelTop = plotBottom_ + (height_ - plotBottom_ - th) / 2 + 2;
    char text[16];
    // Without symbols there are no sessions to read, so five sample hours, 10 to 14, are spread
    // over sixths of the plot.
    if (symbols_.empty()) {
        const double step = (plotRight_ - plotLeft_) / 6.0;
        for (int i = 1; i <= 5; ++i) {
            const int x = static_cast<int>(i * step + plotLeft_ + 0.5);
            if (showTime)
                c->Line(x, plotTop_, x, plotBottom_);
            std::snprintf(text, sizeof text, "%02d", i + 9);
            c->TextOut(x - hw, labelTop, text);
        }
        return;
    }
    const TSwapInfo& table = slots_.SwapInfo();
    const int m = table.TotalMinutes();
    // Must come before the loop, which takes remainders by m.
    if (m == 0)
        return;
    const int first = slots_.FirstVisibleSlot();
    const double pps = slots_.PixelsPerSlot();
    // Starts exactly one label width left of the plot, so that a label in the first slot does not
    // count as too close.
    int last = plotLeft_ - 2 * hw;
    for (int n = 0; n < slots_.VisibleSlots(); ++n) {
        const int s = first + n;
        // The double remainder keeps the index within one day, for the second day as well as for
        // slots before 0: with 240 slots a day, 250 becomes 10 and -5 becomes 235.
        const std::uint32_t t = table.IndexToTime(((s % m) + m) % m);
        // Only full hours are marked: 93000 leaves 3000 and is skipped, 100000 leaves 0 and gives
        // the label "10".
        if (t % 10000 != 0)
            continue;
        const int x = static_cast<int>(plotLeft_ + n * pps + 0.5);
        if (showTime)
            c->Line(x, plotTop_, x, plotBottom_);
        if (x - last < 2 * hw) {
            // Too close to the label before: that one goes.
            c->Brush.SetColor(col.clBackground());
            c->FillRect(last - hw, labelTop, last + hw, labelTop + th);
            c->Brush.SetStyle(bsClear);
        }
        std::snprintf(text, sizeof text, "%02u", t / 10000);
        c->TextOut(x - hw, labelTop, text);
        last = x;
    }
}

// ---- price grid ----

void TTicker::DrawSplit()
{
    TTickerCanvas* c = MetaCanvas();
    if (!c)
        return;
    TSymbolItem* main = Main();
    if (!main) {
        DrawDefault();
        return;
    }
    if (slots_.SwapInfo().TotalMinutes() == 0)
        return;
    const TDrawColor& col = *drawOption_->Color();
    const TDrawParam& param = *drawOption_->Param();
    const TDrawFont& fonts = *drawOption_->Font();
    const double range = topPrice_ - bottomPrice_;
    const int areaBottom = plotTop_ + priceHeight_;
    // Right-aligns the text 4 pixels before the plot and centres it on y. The height is passed in
    // because lh changes when the grid switches to the smaller font.
    const auto labelAt = [&](const std::string& text, double y, int lh) {
        c->TextOut(plotLeft_ - c->TextWidth(text) - 4, static_cast<int>(y - lh / 2.0), text);
    };

    c->Font = fonts.Split();
    // Kept because the grid below changes the style; it is put back after both branches.
    const TPenStyle style = c->Pen.Style;
    int lh = std::abs(c->Font.Height());
    const double prev = Valued(main->Prev());
    const double pad = Pad(main->dcPoint());
    // The labelled grid needs the previous close strictly inside the scale, since it is built
    // outwards from there in both directions.
    if (range != 0 && bottomPrice_ < prev && prev < topPrice_) {
        double g;
        double h;
        if (HasPriceEvents()) {
            // g and h are the outermost prices that get a label, one step inside the ends of the
            // scale. They undo the last step or pad that DrawParamPreset added.
            g = BeforePrice(topPrice_);
            h = NextPrice(bottomPrice_);
        } else {
            g = topPrice_ - pad;
            h = bottomPrice_ + pad;
        }
        const double yP = PriceY(prev) + 0.5;
        const bool ceilFloor = drawOption_->UpDownRange() == udrCeilFloor;

        // The upper limit label.
        const double ceil = Valued(main->Ceil());
        double yU;
        std::string text;
        // The upper limit takes the place of g when it exists and either lies within g or the mode
        // asks for the limits. It is shown in reversed colours, background on clAbove, to tell it
        // from an ordinary top price.
        if (((ceil != 0 && ceil <= g) || ceilFloor) && ceil != 0) {
            yU = g == prev ? plotTop_ + 0.5 : PriceY(ceil) + 0.5;
            c->Pen.Color = col.clSplitLine();
            DrawPlotLine(*c, static_cast<int>(yU));
            text = FormatTickPrice(main, ceil);
            c->Brush.SetColor(col.clAbove());
            c->Font.SetColor(col.clBackground());
        } else {
            if (g != prev) {
                yU = PriceY(g) + 0.5;
                c->Pen.Color = col.clSplitLine();
                DrawPlotLine(*c, static_cast<int>(yU));
                text = FormatTickPrice(main, g);
            } else {
                yU = plotTop_ + 0.5;
                text = FormatTickPrice(main, topPrice_);
            }
            c->Brush.SetColor(col.clBackground());
            c->Font.SetColor(col.clAbove());
        }
        // The previous close label is always drawn, so this one gives way when less than a text
        // height remains between them. Its line stays.
        if (lh < yP - yU)
            labelAt(text, yU, lh);

        // The lower limit label.
        const double floor = Valued(main->Floor());
        double yL;
        if (((floor != 0 && floor >= h) || ceilFloor) && floor != 0) {
            yL = h == prev ? areaBottom : PriceY(floor);
            // A line at or below the end of the price area would fall on the dividing line that
            // DrawFrame has drawn there.
            if (areaBottom > yL + 0.5) {
                c->Pen.Color = col.clSplitLine();
                DrawPlotLine(*c, static_cast<int>(yL + 0.5));
            }
            text = FormatTickPrice(main, floor);
            c->Brush.SetColor(col.clBelow());
            c->Font.SetColor(col.clBackground());
        } else {
            if (h != prev) {
                yL = PriceY(h);
                if (areaBottom > yL + 0.5) {
                    c->Pen.Color = col.clSplitLine();
                    DrawPlotLine(*c, static_cast<int>(yL + 0.5));
                }
                text = FormatTickPrice(main, h);
            } else {
                yL = areaBottom + 0.5;
                text = FormatTickPrice(main, bottomPrice_);
            }
            c->Brush.SetColor(col.clBackground());
            c->Font.SetColor(col.clBelow());
        }
        if (lh < yL - yP)
            labelAt(text, yL, lh);

        // The slave level.
        if (slaveValue_ != 0) {
            // slaveValue_ is a price distance, not a price: the lines stand that far below
            // topPrice_ and below h.
            DrawPlotLine(*c, static_cast<int>(slaveValue_ / range * priceHeight_ + plotTop_ + 0.5));
            DrawPlotLine(*c, static_cast<int>((topPrice_ - h + slaveValue_) / range * priceHeight_ + plotTop_ + 0.5));
        }

        // The previous close.
        c->Brush.SetColor(col.clBackground());
        c->Pen.Width = 2;
        c->Pen.Color = col.clPrevLine();
        DrawPlotLine(*c, static_cast<int>(yP));
        c->Pen.Width = 1;
        c->Pen.Color = col.clSplitLine();
        c->Font = fonts.Split();
        c->Font.SetColor(col.clPrevValue());
        text = FormatTickPrice(main, prev);
        c->TextOut(plotLeft_ - (c->TextWidth(text) + 4), static_cast<int>(yP - lh / 2.0), text);

        // The dotted grid from the previous close outwards.
        if (param.ShowSplit()) {
            c->Pen.Style = psDot;
            c->Pen.Color = col.clSplitLine();
            c->Font = Smaller(fonts.Split(), 2);
            c->Brush.SetStyle(bsClear);
            lh = std::abs(c->Font.Height());
            // One tick of the scale. Without the host's tick steps the walk goes in such ticks,
            // so that grid lines still keep a label's height apart.
            const double tick = topPrice_ - g;
            double step = tick;
            if (step > 0) {
                double p = prev;
                // Finds the row spacing by walking up from the previous close until a row clears
                // the label height plus padding. With 4 pixels per tick, a height of 12 and
                // padding of 6, the fifth tick (20 pixels) is the first beyond 18, so rows stand
                // five ticks apart.
                for (int guard = 0; guard < kMaxGridLines; ++guard) {
                    const double next = OnGetNextPrice ? NextPrice(p) : p + tick;
                    if (!(next > p))
                        break; // a step that does not move would walk for ever
                    p = next;
                    if (p > g)
                        break;
                    const double yp = PriceY(p) + 0.5;
                    if (param.SplitPadding() + lh < yP - yp) {
                        step = p - prev;
                        break;
                    }
                    // The walk has come within a label's height of the top. A step of g - prev
                    // makes the first row land on g, so the loop below draws none.
                    if (lh > yp - plotTop_) {
                        step = g - prev;
                        break;
                    }
                }
                for (int i = 1; i <= kMaxGridLines; ++i) {
                    // Each row is computed from the previous close and not from the row before, so
                    // the rounding in FormatPrice does not add up from row to row.
                    double q = prev + i * step;
                    if (!(q < g))
                        break;
                    q = FormatPrice(q);
                    const double yq = PriceY(q) + 0.5;
                    if (yq - plotTop_ <= 3)
                        break;
                    DrawPlotLine(*c, static_cast<int>(yq));
                    // The line is drawn in any case; only the label is dropped when it would run
                    // into the upper limit label.
                    if (lh < std::abs(static_cast<int>(yq - yU)))
                        labelAt(FormatTickPrice(main, q), yq, lh);
                }
            }
            // The upper half may have changed the step, so the lower half starts again from one
            // tick. It finds its own spacing, since the host's steps may differ at lower prices.
            step = tick;
            if (step > 0) {
                double p = prev;
                for (int guard = 0; guard < kMaxGridLines; ++guard) {
                    const double next = OnGetBerorePrice ? BeforePrice(p) : p - tick;
                    if (!(next < p))
                        break;
                    p = next;
                    if (p < h)
                        break;
                    const double yp = PriceY(p) + 0.5;
                    if (param.SplitPadding() + lh < yp - yP) {
                        step = prev - p;
                        break;
                    }
                    if (lh > areaBottom - yp) {
                        step = prev - h;
                        break;
                    }
                }
                // The mirror of the upper rows: they stop before h or within 3 pixels of the
                // area's bottom, and labels keep clear of the lower limit label at yL.
                for (int i = 1; i <= kMaxGridLines; ++i) {
                    double q = prev - i * step;
                    if (!(q > h))
                        break;
                    q = FormatPrice(q);
                    const double yq = PriceY(q) + 0.5;
                    if (areaBottom - yq <= 3)
                        break;
                    DrawPlotLine(*c, static_cast<int>(yq));
                    if (lh < std::abs(static_cast<int>(yq - yL)))
                        labelAt(FormatTickPrice(main, q), yq, lh);
                }
            }
        }
    } else if (range != 0 && param.ShowSplit()) {
        // The previous close lies outside the scale: evenly spread rows, when two fit.
        const int n = lh > 0 ? priceHeight_ / lh : 0;
        if (n >= 2) {
            const double step = range / n;
            c->Pen.Style = psSolid;
            c->Pen.Color = col.clSplitLine();
            for (int i = 1; i <= n - 1; ++i) {
                // Uses every second text row. With a range of 100 and ten rows the prices lie 20,
                // 40, 60 and 80 below the top; the next one reaches the bottom and is left out by
                // the test on areaBottom.
                const double q = FormatPrice(topPrice_ - 2 * i * step);
                const double yq = PriceY(q) + 0.5;
                if (yq < areaBottom) {
                    DrawPlotLine(*c, static_cast<int>(yq));
                    labelAt(FormatTickPrice(main, q), yq, lh);
                }
            }
        }
    }
    c->Pen.Style = style;

    // The volume label and its unit.
    volumeTop_ = largestVolume_ * (param.rtMarginVolume() + 1);
    const int yv = plotTop_ + priceHeight_ + lh;
    if (param.ShowVolume() && yv < plotBottom_) {
        const TDrawVolume& volume = *drawOption_->Volume();
        c->Font = fonts.Volume();
        const int lv = c->TextHeight("gh");
        // The label shows the volume in the chosen unit: 12000 with a coefficient of 1000 and one
        // decimal reads "12.0", with the unit's name on the row below.
        const std::string text = Printf("%.*f", volume.dcPoint(), largestVolume_ / volume.Coefficient());
        c->TextOut(plotLeft_ - c->TextWidth(text) - 4, yv, text);
        if (!volume.UnitString().empty())
            c->TextOut(plotLeft_ - c->TextWidth(volume.UnitString()) - 4, yv + lv, volume.UnitString());
    }

    // The CDP lines.
    if (drawOption_->CDP() & cmLine) {
        // A 0 in cdp_[0] means not worked out yet, so the levels are computed on first use and
        // then kept. If the data is lacking it stays 0 and the next drawing tries again.
        if (cdp_[0] == 0)
            SetCDPPrice();
        if (cdp_[0] != 0 && range != 0) {
            c->Pen.Color = col.clCDPLine();
            // Only the four levels around the middle value are drawn. cdp_[0] itself gets no line,
            // and levels outside the price area are skipped.
            for (int i = 1; i < 5; ++i) {
                const double y = PriceY(cdp_[i]) + 0.5;
                if (y > plotTop_ && y < areaBottom)
                    DrawPlotLine(*c, static_cast<int>(y));
            }
        }
    }
}

// ---- CDP ----

void TTicker::SetCDPPrice()
{
    // Cleared first, so that every early return leaves cdp_[0] at 0, which DrawSplit reads as no
    // levels.
    std::fill(std::begin(cdp_), std::end(cdp_), 0.0);
    const TSymbolItem* main = Main();
    if (!main || drawOption_->CDP() == cmNone)
        return;
    const double high = main->pHigh();
    const double low = main->pLow();
    const double prev = main->Prev();
    if (high == 0 || low == 0 || std::isnan(high) || std::isnan(low) || std::isnan(prev))
        return;
    // A weighted mean in which the previous close counts twice. With a high of 110, a low of 100
    // and a close of 104 it is 104.5, and the levels before rounding are 114.5, 109, 99 and 94.5.
    // The mean itself is kept unrounded.
    const double cdp = (high + low + 2 * prev) / 4;
    cdp_[0] = cdp;
    cdp_[1] = FormatPrice(cdp + (high - low));
    cdp_[2] = FormatPrice(2 * cdp - low);
    cdp_[3] = FormatPrice(2 * cdp - high);
    cdp_[4] = FormatPrice(cdp - (high - low));
}

// ---- the sample chart ----

void TTicker::DrawDefault()
{
    TTickerCanvas* c = MetaCanvas();
    if (!c)
        return;
    const TDrawColor& col = *drawOption_->Color();
    const TDrawParam& param = *drawOption_->Param();
    const TDrawFont& fonts = *drawOption_->Font();
    // The sample values go into the real scale fields so that PriceY works for the sample too.
    // They are cleared again at the end, because other methods would take them for a real scale.
    topPrice_ = 8000;
    bottomPrice_ = 2000;
    largestVolume_ = 1234;
    volumeTop_ = 1234;
    const int areaBottom = plotTop_ + priceHeight_;
    c->Font = fonts.Split();
    const int cdp = drawOption_->CDP();
    if (cdp != cmNone) {
        const double levels[4] = {7000, 6000, 4000, 3000};
        c->Pen.Color = col.clCDPLine();
        c->Font.SetColor(col.clCDPText());
        if (cdp & cmLine)
            for (double v : levels) {
                const double y = PriceY(v) + 0.5;
                if (y > plotTop_ && y < areaBottom)
                    DrawPlotLine(*c, static_cast<int>(y));
            }
        if (cdp & cmText) {
            char text[128];
            std::snprintf(text, sizeof text, "(CDP : %.0f;  %.0f;  %.0f;  %.0f)", levels[0], levels[1], levels[2],
                          levels[3]);
            c->TextOut(plotLeft_ + 2, plotBottom_ - volumeHeight_ + 2, text);
        }
    }
    c->Font = Smaller(fonts.Split(), 2);
    const int lh = c->TextHeight("gh");
    if (param.ShowSplit() && lh > 0) {
        // At least 1, since an area lower than one text row would otherwise divide by zero. That
        // case then draws no rows, because n / 3 is 0.
        int n = priceHeight_ / lh;
        if (n < 2)
            n = 1;
        const double step = (topPrice_ - bottomPrice_) / n;
        n = n / 3;
        c->Pen.Color = col.clSplitLine();
        const auto row = [&](double q) {
            const double y = PriceY(q) + 0.5;
            DrawPlotLine(*c, static_cast<int>(y));
            const std::string text = Printf("%.*f", 0, q);
            c->TextOut(plotLeft_ - (c->TextWidth(text) + 4), static_cast<int>(y - lh / 2.0), text);
        };
        // Rows go out from 5000 in pairs, three text rows apart. With a height of 300 and text of
        // 10 the step is 200, so the first pair is 4400 and 5600 and the next 3800 and 6200. The
        // two tests drop rows that leave the price area.
        for (int i = 1; i <= n - 1; ++i) {
            const double below = 5000 - 3 * i * step;
            if (PriceY(below) + 0.5 < areaBottom)
                row(below);
            const double above = 5000 + 3 * i * step;
            if (PriceY(above) + 0.5 > plotTop_)
                row(above);
        }
    }
    // Drawn after the grid so that the line for the sample close, in the middle of the scale, lies
    // on top.
    const double yP = PriceY(5000) + 0.5;
    c->Pen.Color = col.clPrevLine();
    c->Pen.Width = 2;
    DrawPlotLine(*c, static_cast<int>(yP));
    c->Pen.Width = 1;
    c->Font = fonts.Split();
    c->Font.SetColor(col.clPrevValue());
    c->Brush.SetColor(col.clBackground());
    const int splitHeight = std::abs(c->Font.Height());
    c->TextOut(plotLeft_ - (c->TextWidth("5000") + 4), static_cast<int>(yP - splitHeight / 2.0), "5000");
    c->Brush.SetStyle(bsClear);

    const int yv = plotTop_ + priceHeight_ + splitHeight;
    if (param.ShowVolume() && yv < plotBottom_) {
        const TDrawVolume& volume = *drawOption_->Volume();
        c->Font = fonts.Volume();
        const int lv = c->TextHeight("gh");
        const std::string text = Printf("%.*f", volume.dcPoint(), largestVolume_ / volume.Coefficient());
        c->TextOut(plotLeft_ - c->TextWidth(text) - 4, yv, text);
        if (!volume.UnitString().empty())
            c->TextOut(plotLeft_ - c->TextWidth(volume.UnitString()) - 4, yv + lv, volume.UnitString());
    }
    topPrice_ = 0;
    bottomPrice_ = 0;
    largestVolume_ = 0;
    volumeTop_ = 0;
}
