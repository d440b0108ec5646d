// TTicker: the price lines and volume bars, the title with the scroll buttons, and the blink of
// the last price.
#include "components/controls/ticker.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double Valued(double price)
{
    return std::isnan(price) ? 0 : price;
}

// The caption of a chart that holds no symbol.
constexpr const char* kProductCaption = "Drovak 分時走勢";

int Trunc(double v)
{
    return static_cast<int>(v);
}

// The CDP text shows a fraction symbol's levels as whole part and numerator; decimal prices as
// they are.
double CDPTextValue(const TSymbolItem* item, double price)
{
    return item->Denominator() == 0 ? price : FractionValue(item, price);
}

} // namespace

// ---- prices and volume ----

void TTicker::DrawPriceVolume()
{
    TTickerCanvas* c = MetaCanvas();
    TSymbolItem* main = Main();
    if (!c || !main || topPrice_ - bottomPrice_ == 0)
        return;
    const TSwapInfo& table = slots_.SwapInfo();
    const int m = table.TotalMinutes();
    if (m == 0)
        return;
    const TDrawColor& col = *drawOption_->Color();
    const TDrawParam& param = *drawOption_->Param();
    const int first = slots_.FirstVisibleSlot();
    const int visible = slots_.VisibleSlots();
    const double pps = slots_.PixelsPerSlot();
    const double areaLimit = plotTop_ + priceHeight_ + 0.5;
    const std::uint32_t h0 = table.IndexToTime(first % m) / 100;

    // Where the main item's line was drawn, for its marks.
    int mainFrom = 0;
    int mainTo = 0;
    for (int index = GetSymbolsCount() - 1; index >= 0; --index) {
        TSymbolItem* item = GetSymbolsItem(index);
        if (!item->Overlap()->Visible() || item->BarCount() == 0)
            continue;
        const bool isMain = index == 0;
        const double r = Ratio(item);
        const int count = item->BarCount();
        const int o = first - BarSlot(item->Bars(0));
        int k = std::max(o, 0);
        if (k >= count)
            continue;
        int w = 0;
        if (item->Bars(k)->BarTime / 100 != h0) {
            int j = k;
            while (j > 0 && BarSlot(item->Bars(j)) > first)
                --j;
            w = k - j;
            k = j;
        }
        const int end = std::min(count, visible + o - w);
        if (isMain) {
            mainFrom = k;
            mainTo = end;
        }
        const DRAWTICK* b0 = item->Bars(k);
        const double itemPrev = Valued(item->Prev());
        double yPrev = PriceY((o > 0 ? b0->ClosePrice : itemPrev) * r) + 0.5;
        // From the previous close at the start of the bars' day: the plot's left edge, or in a
        // two-day view where the bars begin on the second day, that day's first slot (a line
        // across the first day would claim trades the symbol did not have).
        double startX =
            b0->TradeDate < item->vdDate() ? 0 : std::max<double>(plotLeft_, SlotX(GetDayIndex(b0) * m)) + 0.5;
        double yAvg = PriceY((o > 0 && b0->VolumeSum != 0 ? b0->Amount / b0->VolumeSum : itemPrev) * r) + 0.5;
        double xAvg = startX;

        // Volume bars of the main symbol, on a square-root scale.
        if (isMain && param.ShowVolume() && param.rtHeightVolume() != 0)
            DrawVolumeBars(*c, item, k, end);

        // The price line: a step to each minute's close with the minute's high-low range.
        std::vector<QLine> average;
        std::uint32_t date = 0;
        bool firstDrawn = true;
        for (int i = k; i < end; ++i) {
            const DRAWTICK* bar = item->Bars(i);
            if (bar->CalendarDate == 0)
                continue;
            const int t = BarSlot(bar) - first;
            if (t < 0) {
                startX = plotLeft_ + 0.5;
                continue;
            }
            if (b0->TradeDate != item->vdDate() && bar->TradeDate == item->vdDate()) {
                // The first bar of the item's own trade date starts again from its previous
                // close at the open of the T+1 session.
                b0 = bar;
                const auto& sections = slots_.MainSections();
                std::uint32_t open = sections.empty() ? 0 : sections.front().Open;
                for (const auto& s : sections)
                    if (s.IsT1) {
                        open = s.Open;
                        break;
                    }
                startX = SlotX(table.TimeToIndex(open) + GetDayIndex(bar) * m) + 0.5;
                yPrev = PriceY(itemPrev * r) + 0.5;
            }
            if (date == 0)
                date = bar->TradeDate;
            const double x = plotLeft_ + t * pps + 0.5;
            const double yC = PriceY(bar->ClosePrice * r) + 0.5;
            const double yH = PriceY(bar->HighPrice * r) + 0.5;
            const double yL = PriceY(bar->LowPrice * r) + 0.5;
            if (yPrev <= areaLimit) {
                if (isMain) {
                    const std::uint32_t day = item->dtDate();
                    c->Pen.Color = day == bar->TradeDate ? col.clThisDay()
                        : day < bar->TradeDate           ? col.clNextDay()
                                                         : col.clPrevDay();
                } else {
                    c->Pen.Color = item->Overlap()->Color();
                }
                if (startX != 0) {
                    // The step to the minute's close with the minute's range, as one path.
                    c->MoveTo(Trunc(startX), Trunc(yPrev));
                    c->LineTo(Trunc(x), Trunc(yPrev));
                    c->LineTo(Trunc(x), Trunc(yH));
                    c->LineTo(Trunc(x), Trunc(yL));
                    c->LineTo(Trunc(x), Trunc(yC));
                }
            }
            if (isMain && param.ShowAvgPrcLine()) {
                if (firstDrawn) {
                    if (xAvg != 0)
                        average.push_back(QLine(Trunc(xAvg), Trunc(yAvg), Trunc(x), Trunc(yAvg)));
                    xAvg = x;
                }
                if (bar->VolumeSum != 0) {
                    const double yA = PriceY(bar->Amount / bar->VolumeSum * r) + 0.5;
                    if (bar->TradeDate == date)
                        average.push_back(QLine(Trunc(xAvg), Trunc(yAvg), Trunc(x), Trunc(yA)));
                    xAvg = x;
                    yAvg = yA;
                }
            }
            firstDrawn = false;
            yPrev = yC;
            startX = x;
            date = bar->TradeDate;
        }
        // The average price goes over the main line once it is drawn: in one pen, its pieces
        // join into one line instead of breaking the price line at every minute.
        if (!average.empty()) {
            c->Pen.Color = col.clAvgPrc();
            for (const QLine& piece : average)
                c->Line(piece.x1(), piece.y1(), piece.x2(), piece.y2());
        }
    }

    // The marks of the main symbol's open, high and low.
    const auto indexIn = [&](const DRAWTICK* bar) {
        for (int i = mainFrom; i < mainTo; ++i)
            if (main->Bars(i) == bar)
                return i;
        return -1;
    };
    const auto column = [&](const DRAWTICK* bar) { return BarSlot(bar) - first; };
    if (main->Overlap()->Visible() && mainTo > mainFrom) {
        const DRAWTICK* high = main->HighBar();
        const DRAWTICK* low = main->LowBar();
        if (param.ShowHighLowPoint() && !(high && low && low->LowPrice == high->HighPrice)) {
            const auto mark = [&](const DRAWTICK* bar, double price, bool isHigh) {
                if (!bar || indexIn(bar) < 0 || column(bar) < 0)
                    return;
                const int x = Trunc(plotLeft_ + column(bar) * pps + 0.5);
                const int y = Trunc(PriceY(price) + 0.5);
                c->Pen.Color = col.clHighLowPoint();
                c->Brush.SetColor(col.clHighLowPoint());
                c->Ellipse(x - 2, y - 2, x + 3, y + 3);
                c->Brush.SetStyle(bsClear);
                c->Font = drawOption_->Font()->Split();
                c->Font.SetColor(col.clHighLowPoint());
                char text[64];
                std::snprintf(text, sizeof text, isHigh ? "高 %.*f" : "低 %.*f", int(main->dcPoint()), price);
                const int tw = c->TextWidth(text);
                const int th = c->TextHeight(text);
                int tx = x + 5;
                int ty;
                if (isHigh) {
                    if (tx + tw > plotRight_)
                        tx = x + 5 - tw - 10;
                    ty = std::max(y - th, plotTop_);
                } else {
                    if (tx + tw > plotRight_)
                        tx = plotRight_ - tw;
                    ty = y;
                }
                c->TextOut(tx, ty, text);
            };
            if (high)
                mark(high, high->HighPrice, true);
            if (low)
                mark(low, low->LowPrice, false);
        }
        const DRAWTICK* open = main->OpenBar();
        if (param.ShowOpenPoint() && open && indexIn(open) >= 0 && column(open) >= 0) {
            const int x = Trunc(plotLeft_ + column(open) * pps + 0.5);
            const int y = Trunc(PriceY(open->OpenPrice) + 0.5);
            c->Pen.Color = col.clOpenPoint();
            c->Brush.SetColor(col.clOpenPoint());
            c->Ellipse(x - 2, y - 2, x + 3, y + 3);
        }
    }

    // The CDP text.
    if (cdp_[0] != 0 && (drawOption_->CDP() & cmText)) {
        c->Font = drawOption_->Font()->Split();
        c->Font.SetColor(col.clCDPText());
        c->Brush.SetStyle(bsClear);
        const int dc = main->dcPoint();
        char text[160];
        std::snprintf(text, sizeof text, "(CDP : %.*f;  %.*f;  %.*f;  %.*f)", dc, CDPTextValue(main, cdp_[1]), dc,
                      CDPTextValue(main, cdp_[2]), dc, CDPTextValue(main, cdp_[3]), dc, CDPTextValue(main, cdp_[4]));
        const int th = param.rtHeightPrice() + param.rtHeightVolume() > 1 ? c->TextHeight("gh") : volumeHeight_ - 2;
        c->TextOut(plotLeft_ + 2, plotBottom_ - th, text);
    }
}

// Every bar is a line in one colour from the plot's bottom up to its height, and a minute
// narrower than a pixel shares its column with others: the columns are gathered first, and each
// run of columns of one height is filled once (the same pixels as drawing every line).
void TTicker::DrawVolumeBars(TTickerCanvas& c, const TSymbolItem* item, int from, int to)
{
    const double s = std::sqrt(volumeTop_);
    if (s == 0)
        return;
    const int first = slots_.FirstVisibleSlot();
    const int visible = slots_.VisibleSlots();
    const double pps = slots_.PixelsPerSlot();
    // The top of each column's bar (the line covers top + 1 to the bottom); the bottom for none.
    std::vector<int> tops(static_cast<std::size_t>(std::max(0, width_ - plotLeft_)), plotBottom_);
    const auto raise = [&](int x, int top) {
        const int i = x - plotLeft_;
        if (i >= 0 && i < static_cast<int>(tops.size()) && top < tops[static_cast<std::size_t>(i)])
            tops[static_cast<std::size_t>(i)] = top;
    };
    int lastT = INT_MIN;
    int lastX = 0;
    int lastTop = 0;
    for (int i = from; i < to; ++i) {
        const DRAWTICK* bar = item->Bars(i);
        if (bar->CalendarDate == 0)
            continue;
        // Every column of the window: one widened over two days shows both days' volume.
        const int t = BarSlot(bar) - first;
        if (t < 0 || t >= visible)
            continue;
        const int x = Trunc(plotLeft_ + t * pps + 0.5);
        // A minute wider than a pixel fills the columns up to the next minute at its height.
        if (lastT == t - 1 && lastX + 1 < x)
            for (int px = lastX + 1; px < x; ++px)
                raise(px, lastTop);
        const double height = std::sqrt(static_cast<double>(bar->BarVolume)) / s * volumeHeight_ + 0.5;
        const int top = Trunc(plotBottom_ - height);
        raise(x, top);
        lastT = t;
        lastX = x;
        lastTop = top;
    }
    std::vector<QRect> runs;
    for (std::size_t i = 0; i < tops.size();) {
        std::size_t j = i + 1;
        while (j < tops.size() && tops[j] == tops[i])
            ++j;
        if (tops[i] < plotBottom_)
            runs.emplace_back(plotLeft_ + static_cast<int>(i), tops[i] + 1, static_cast<int>(j - i),
                              plotBottom_ - tops[i]);
        i = j;
    }
    const TBrush brush = c.Brush;
    c.Brush.SetColor(drawOption_->Color()->clVolume());
    c.FillRects(runs);
    c.Brush = brush;
}

// ---- title and buttons ----

void TTicker::DrawCommonInfo(bool paint)
{
    TBufferScope scope(this);
    TTickerCanvas* c = BufferCanvas();
    if (!c)
        return;
    c->Flush();
    if (!metaImage_.isNull()) {
        c->Painter()->setCompositionMode(QPainter::CompositionMode_Source);
        c->Painter()->drawImage(0, 0, metaImage_);
        c->Painter()->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const TDrawColor& col = *drawOption_->Color();
    const TDrawFont& fonts = *drawOption_->Font();
    if (!drawOption_->Param()->ShowTitle() || !shiftButton_) {
        leftButtonWidth_ = 0;
        rightButtonWidth_ = 0;
    }
    if (drawOption_->Param()->ShowTitle()) {
        c->Brush.SetColor(col.clBackground());
        int reserved = 0;
        if (shiftButton_) {
            TFont font = fonts.Title();
            font.SetSize(font.Size() - 1);
            c->Font = font;
            const int bh = c->TextHeight("<<");
            const int bw = c->TextWidth("<<<");
            buttonHeight_ = bh;
            const int by = plotTop_ - bh - 1;
            const auto button = [&](int bx, bool pressed, bool hovered, const char* text) {
                if (pressed) {
                    c->Font.SetColor(col.clAbove());
                    c->Pen.Color = col.clAbove();
                } else if (hovered) {
                    c->Font.SetColor(col.clBelow());
                    c->Pen.Color = col.clBelow();
                } else {
                    c->Font.SetColor(col.clEqual());
                    c->Pen.Color = col.clBackground();
                }
                c->Brush.SetColor(col.clBackground());
                c->Rectangle(bx - 1, by, bx + bw + 1, plotTop_);
                c->Brush.SetStyle(bsClear);
                c->TextOut(bx, by, text);
                reserved = width_ - bx;
            };
            const int first = slots_.FirstVisibleSlot();
            if (first > 0) {
                rightButtonWidth_ = bw;
                button(plotRight_ - bw, rightPressed_, rightHover_, " >>");
            } else {
                rightButtonWidth_ = 0;
            }
            if (first + slots_.VisibleSlots() < slots_.TotalSlots()) {
                leftButtonWidth_ = bw;
                button(plotRight_ - 2 * bw - 2, leftPressed_, leftHover_, "<< ");
            } else {
                leftButtonWidth_ = 0;
            }
        }
        const TRect rect{1, 1, width_ - reserved - 1, plotTop_ - 1};
        bool ownerDrawn = false;
        if (TSymbolItem* main = Main()) {
            c->Font = fonts.Title();
            c->Flush();
            QPainter& painter = *c->Painter();
            if (OnOwnerDrawQuote) {
                const DRAWTICK record = tickDetail_.empty() ? DRAWTICK{} : tickDetail_.front();
                painter.save();
                OnOwnerDrawQuote(this, record, painter, rect, ownerDrawn);
                painter.restore();
            }
            if (OnOwnerDrawTitle && !ownerDrawn) {
                painter.save();
                OnOwnerDrawTitle(this, main, painter, rect, ownerDrawn);
                painter.restore();
            }
        }
        if (!ownerDrawn) {
            const TSymbolItem* main = Main();
            const std::string text = main ? main->Symbol() + " " + main->Name() : std::string(kProductCaption);
            c->Font = fonts.Title();
            const int x = plotLeft_ + ((plotRight_ - plotLeft_) - c->TextWidth(text)) / 2;
            const int y = (plotTop_ - c->TextHeight("gh")) / 2;
            c->TextOut(x, y, text);
        }
    }
    if (paint) {
        CursorMoved();
        Repaint();
    } else {
        DrawCursorLine();
    }
}

// ---- the blink of the last price ----

void TTicker::DrawHeartBeat()
{
    TSymbolItem* main = Main();
    if (!main || topPrice_ - bottomPrice_ == 0 || main->BarCount() == 0)
        return;
    TBufferScope scope(this);
    DrawCommonInfo(false);
    if (TrendLineMode == 1)
        TrendLineMadeUp(false);
    else if (TrendLineMode == 2)
        TrendLineSelected(false);
    TTickerCanvas* c = BufferCanvas();
    if (c && blink_) {
        const DRAWTICK* last = main->Bars(main->BarCount() - 1);
        const int s = BarSlot(last);
        const int first = slots_.FirstVisibleSlot();
        if (first <= s && s <= first + slots_.VisibleSlots()) {
            const TColor color = drawOption_->Color()->clHeartBeat();
            c->Pen.Color = color;
            c->Brush.SetColor(color);
            const int x = Trunc(plotLeft_ + (s - first) * slots_.PixelsPerSlot() + 0.5);
            const int y = Trunc(PriceY(last->ClosePrice) + 0.5);
            c->Ellipse(x - 2, y - 2, x + 3, y + 3);
        }
    }
    Repaint();
    blink_ = !blink_;
}
