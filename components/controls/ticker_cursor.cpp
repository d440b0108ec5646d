// TTicker: the cross-hair cursor and its look-up, the mouse, and the scroll buttons' animation.
#include "components/controls/ticker.h"

#include "common/base/utilityroutines.h"
#include "platform/core/timers.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>

namespace {

// Cuts toward zero, so callers that want the nearest pixel add 0.5 first: 12.6 becomes 13.1 and
// then 13.
int Trunc(double v)
{
    return static_cast<int>(v);
}

} // namespace

// ---- moving by program ----

void TTicker::SetCursorPos(int dx, int dy)
{
    // kNoMove leaves an axis alone, which is not the same as 0: a dy of 0 still keeps the price
    // from following the bar, and a dx of 0 brings a hidden cursor (slot -1) to slot 0.
    const bool moveX = dx != kNoMove;
    const bool moveY = dy != kNoMove;
    // The price stays as it is when the first record has no Item, as happens past the last slot.
    const auto priceFromLookUp = [this] {
        TransMinuteToTick();
        if (!tickDetail_.empty() && tickDetail_.front().Item)
            cursorPrice_ = tickDetail_.front().ClosePrice;
    };
    if (moveY) {
        cursorPrice_ += dy;
        if (cursorPrice_ > topPrice_)
            cursorPrice_ = topPrice_;
        if (cursorPrice_ < bottomPrice_)
            cursorPrice_ = bottomPrice_;
    }
    if (moveX) {
        // Widened first, so that a large dx cannot overflow the sum.
        const long long slot = static_cast<long long>(cursorSlot_) + dx;
        const int visible = slots_.VisibleSlots();
        bool scroll = false;
        if (slot < 0) {
            cursorSlot_ = 0;
            scroll = true;
        } else if (slot >= visible) {
            // With 60 visible slots, a cursor at 58 and a dx of 5, slot 63 is outside: the cursor
            // parks at 59 and SetPlotPos gets the whole 5, not the part beyond the edge.
            cursorSlot_ = visible - 1;
            scroll = true;
        } else {
            cursorSlot_ = static_cast<int>(slot);
        }
        if (scroll) {
            // The cursor stays at the edge and the chart moves under it.
            SetPlotPos(dx);
            if (!moveY && !symbols_.empty()) {
                // The redraw showed the line at the price it had; it follows the new bar now.
                const double before = cursorPrice_;
                priceFromLookUp();
                if (cursorPrice_ != before)
                    DrawCommonInfo(true);
            }
            return;
        }
    }
    if (!moveY && !symbols_.empty())
        priceFromLookUp();
    DrawCommonInfo(true);
}

void TTicker::HideCursorLine()
{
    // DrawCursorLine skips the vertical line for a negative slot and the horizontal one for a
    // price of 0, while TransMinuteToTick answers a negative slot with the last bar.
    cursorSlot_ = -1;
    cursorPrice_ = 0;
    DrawCommonInfo(true);
}

void TTicker::CursorMoved()
{
    // The look-up runs first because its quote handler draws into the same buffer; the cursor then
    // goes on top.
    LookUpTicker();
    DrawCursorLine();
}

// ---- look-up ----

void TTicker::ResetTickDetail()
{
    // Sized only when empty, so whoever changes the symbols has to clear it to get one record per
    // symbol again.
    if (tickDetail_.empty())
        tickDetail_.assign(symbols_.size(), DRAWTICK{});
}

void TTicker::TransMinuteToTick()
{
    ResetTickDetail();
    const TSwapInfo& table = slots_.SwapInfo();
    const int n = table.TotalMinutes();
    for (std::size_t i = 0; i < tickDetail_.size() && i < symbols_.size(); ++i) {
        DRAWTICK& record = tickDetail_[i];
        record = DRAWTICK{};
        // An empty table leaves Item null and keeps the modulo further down from dividing by zero.
        if (n == 0)
            continue;
        TSymbolItem* item = symbols_[i].get();
        const int count = item->BarCount();
        if (count == 0) {
            record.CalendarDate = item->dtDate();
            record.ClosePrice = item->Prev();
        } else if (item->Overlap()->Visible()) {
            if (cursorSlot_ < 0) {
                record = *item->Bars(count - 1);
            } else {
                const int c = cursorSlot_ + slots_.FirstVisibleSlot();
                // A first guess that assumes a bar in every slot from the item's first bar on.
                // With n = 300, SecondDay() = 1 and a first bar at index 0, slot 310 gives bar 10.
                int j = c - n * item->SecondDay() - table.TimeToIndex(item->Bars(0)->BarTime);
                if (j < 0) {
                    // Before the item's first bar: only its date and previous close.
                    record.CalendarDate = item->dtDate();
                    record.ClosePrice = item->Prev();
                } else {
                    if (c >= slots_.TotalSlots())
                        continue; // past the last slot: no record at all
                    const std::uint32_t e = table.IndexToTime(c % n);
                    // Times are HHMMSS, so dividing by 100 compares whole minutes. Missing minutes
                    // make the guess too high, hence the walk back to the last bar at or before
                    // the slot: with bars in slots 0, 1 and 4 and the cursor on 3, the guess is 3
                    // and the walk ends at bar 1.
                    if (j >= count || item->Bars(j)->BarTime / 100 != e / 100) {
                        int walk = std::min(j, count - 1);
                        while (walk >= 0 && BarSlot(item->Bars(walk)) > c)
                            --walk;
                        if (walk >= 0)
                            j = walk;
                    }
                    if (j < count)
                        record = *item->Bars(j);
                }
            }
        }
        // Set last, as the sign that the record was filled; callers test it before they use the
        // front record. An item whose overlap is not visible gets here with a blank record.
        record.Item = item;
    }
}

void TTicker::LookUpTicker()
{
    if (symbols_.empty() || (!OnLookUpTicker && !OnOwnerDrawQuote))
        return;
    TransMinuteToTick();
    if (tickDetail_.empty() || !tickDetail_.front().Item)
        return;
    if (OnLookUpTicker) {
        // A copy: the handler may change the symbols, which frees the array.
        const std::vector<DRAWTICK> records = tickDetail_;
        OnLookUpTicker(this, records.data(), static_cast<int>(records.size()));
    }
    // Tested again because the handler above may have emptied the array.
    if (OnOwnerDrawQuote && !tickDetail_.empty()) {
        TBufferScope scope(this);
        TTickerCanvas* c = BufferCanvas();
        if (!c)
            return;
        bool ownerDrawn = false;
        const TRect rect{1, 1, width_ - 1, plotTop_ - 1};
        c->Font = drawOption_->Font()->Title();
        c->Flush();
        QPainter& painter = *c->Painter();
        // The handler draws with the raw painter; save and restore keep its pen, font and clip
        // from leaking into later drawing.
        painter.save();
        painter.setFont(TickerQFont(c->Font));
        OnOwnerDrawQuote(this, tickDetail_.front(), painter, rect, ownerDrawn);
        painter.restore();
    }
}

// ---- painting the cursor ----

void TTicker::DrawCursorLine()
{
    if (symbols_.empty())
        return;
    TBufferScope scope(this);
    TTickerCanvas* c = BufferCanvas();
    if (!c)
        return;
    const TDrawColor& col = *drawOption_->Color();
    const TDrawFont& fonts = *drawOption_->Font();
    const double pps = slots_.PixelsPerSlot();
    if (dragColumn_ >= 0) {
        // A cross under the axis where the drag holds it.
        c->Pen.Color = fonts.Split().Color();
        // Half the height of the strip below the plot: with height_ 400 and plotBottom_ 380, b is
        // 10, the upright runs from 385 to 395 and the arms reach 10 pixels each way at 390.
        const int b = (height_ - plotBottom_) / 2;
        const double x = plotLeft_ + dragColumn_ * pps + 0.5;
        c->Line(Trunc(x), plotBottom_ + b / 2, Trunc(x), height_ - b / 2);
        c->Line(Trunc(x - b), plotBottom_ + b, Trunc(x + b), plotBottom_ + b);
    }
    c->Brush.SetColor(col.clBackground());
    c->Pen.Color = col.clCursorLine();
    if (cursorPrice_ != 0 && topPrice_ - bottomPrice_ != 0) {
        const double y = PriceY(cursorPrice_) + 0.5;
        DrawPlotLine(*c, Trunc(y));
        c->Font = fonts.Split();
        c->Font.SetColor(col.clCursorLine());
        const std::string text = FormatTickPrice(Main(), cursorPrice_);
        const int th = c->TextHeight("gh");
        const int w = c->TextWidth(text) + 4;
        c->Rectangle(plotLeft_ - w - 2, Trunc(y - th / 2 - 2), plotLeft_ - 2, Trunc(y + th / 2 + 2));
        c->TextOut(plotLeft_ - w, Trunc(y - th / 2), text);
    }
    if (cursorSlot_ >= 0) {
        const double x = plotLeft_ + cursorSlot_ * pps + 0.5;
        c->Line(Trunc(x), plotTop_, Trunc(x), plotBottom_);
        const int m = slots_.SwapInfo().TotalMinutes();
        if (m != 0) {
            c->Font = fonts.Time();
            c->Font.SetColor(col.clCursorLine());
            // The table covers one day, so a slot on the second day wraps round. A time of 93000
            // prints as 09:30.
            const std::uint32_t t = slots_.SwapInfo().IndexToTime((cursorSlot_ + slots_.FirstVisibleSlot()) % m);
            char text[16];
            std::snprintf(text, sizeof text, "%02u:%02u", t / 10000, (t / 100) % 100);
            const int th = c->TextHeight("gh");
            const int tw = c->TextWidth(text);
            const int ly = plotBottom_ + (height_ - plotBottom_ - th) / 2 + 2;
            const int h = tw / 2 + 2;
            // Centred on the line unless its right half would leave the control: at width 500,
            // with text 30 wide and x = 490, it starts at 466 instead.
            const double lx = x + h > width_ ? width_ - tw - 4 : Trunc(x - h);
            c->Brush.SetColor(col.clBackground());
            c->TextOut(Trunc(lx) + 2, ly, text);
            // A clear brush, so that the frame does not paint over the text just written.
            c->Brush.SetStyle(bsClear);
            c->Rectangle(Trunc(lx + 0.5), ly - 1, Trunc(x + h + 0.5), ly + th);
        }
    }
}

// ---- mouse ----

void TTicker::DoMouseDown(WPARAM keys, int x, int y)
{
    // An exact match: the left button together with Shift, Ctrl or another button is ignored.
    if (keys != MK_LBUTTON)
        return;
    const double pps = slots_.PixelsPerSlot();
    if (plotLeft_ < x && x < plotRight_ && y > plotBottom_ && pps > 0)
        dragColumn_ = Trunc((x - plotLeft_) / pps + 0.5);
    if ((TrendLineMode == 1 || TrendLineMode == 2) && plotTop_ < y && y < plotTop_ + priceHeight_ && plotLeft_ < x &&
        x < plotRight_) {
        mousePoint_ = TPoint{x, y};
        if (TrendLineMode == 1)
            TrendLineAnchor(true);
        else
            TrendLineClear(true);
    }
    if (shiftButton_ && plotTop_ - buttonHeight_ < y && y < plotTop_) {
        // A width of 0 stands for a button that is not shown and empties both ranges, since no
        // whole x lies strictly between plotRight_ - 2 and plotRight_ - 1.
        if (plotRight_ - rightButtonWidth_ < x && x < plotRight_)
            rightPressed_ = true;
        if (plotRight_ - 2 * leftButtonWidth_ - 2 < x && x < plotRight_ - leftButtonWidth_ - 1)
            leftPressed_ = true;
        DrawCommonInfo(true);
    }
}

void TTicker::DoMouseMove(WPARAM keys, int x, int y)
{
    const double pps = slots_.PixelsPerSlot();
    if (TrendLineMode == 1 || TrendLineMode == 2) {
        if (plotTop_ < y && y < plotTop_ + priceHeight_ && plotLeft_ < x && x < plotRight_) {
            mousePoint_ = TPoint{x, y};
            if (TrendLineMode == 1)
                TrendLineAnchor(false);
            else
                TrendLineClear(false);
        }
        // The trend line modes take every move, so cursor dragging, axis scrolling and button
        // hover are off while one is on.
        return;
    }
    if (keys == MK_LBUTTON) {
        if (pps <= 0)
            return;
        if (dragColumn_ < 0) {
            if (plotLeft_ <= x && x < plotRight_ && y >= plotTop_) {
                // Over the volume area the price stays at the bottom of its range while the slot
                // still follows the mouse.
                y = std::min(y, plotTop_ + priceHeight_);
                cursorSlot_ = Trunc((x - plotLeft_) / pps);
                if (priceHeight_ > 0)
                    cursorPrice_ = topPrice_ - (topPrice_ - bottomPrice_) * (y - plotTop_) / priceHeight_;
                DrawCommonInfo(true);
            }
        } else if (plotLeft_ < x && x < plotRight_) {
            const int g = Trunc((x - plotLeft_) / pps + 0.5);
            // Only the change since the last move is sent. Dragging from column 10 to 13 passes
            // -3, which moves the window back in time.
            SetPlotPos(dragColumn_ - g);
            dragColumn_ = g;
        }
        return;
    }
    if (!shiftButton_)
        return;
    const bool inRow = plotTop_ - buttonHeight_ < y && y < plotTop_;
    const bool overRight = inRow && plotRight_ - rightButtonWidth_ < x && x < plotRight_;
    const bool overLeft = inRow && plotRight_ - 2 * leftButtonWidth_ - 2 < x && x < plotRight_ - leftButtonWidth_ - 1;
    // Repaints only when the hover state changes, not on every mouse move.
    if (overRight == rightHover_ && overLeft == leftHover_)
        return;
    if ((overRight || overLeft) && (rightButtonWidth_ > 0 || leftButtonWidth_ > 0))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    rightHover_ = overRight;
    leftHover_ = overLeft;
    DrawCommonInfo(true);
}

void TTicker::DoMouseUp(WPARAM, int x, int y)
{
    const TSwapInfo& table = slots_.SwapInfo();
    const int m = table.TotalMinutes();
    if (shiftButton_ && plotTop_ - buttonHeight_ < y && y < plotTop_ && m > 0) {
        const int first = slots_.FirstVisibleSlot();
        const int f = first % m;
        const std::uint32_t t = table.IndexToTime(f);
        int section = -1;
        table.TimeToIndex(t, &section);
        std::uint32_t open = 0;
        std::uint32_t close = 0;
        table.SectionBounds(section, open, close);
        // The button acts only if it was pressed and released over it.
        if (rightPressed_ && plotRight_ - rightButtonWidth_ < x && x < plotRight_) {
            // Back to the open of the section the window starts in, or of the one before when
            // it starts at an open; counted within the window's own day.
            int dayStart = first - f;
            if (t == open) {
                if (section <= 0) {
                    // Sections of 120 and 180 minutes make m = 300. A window starting at slot 300
                    // is at the open of day two, so dayStart drops to 0 and the last section is
                    // taken: the target is slot 120, a distance of 180.
                    section = table.SectionCount() - 1;
                    dayStart -= m;
                } else {
                    --section;
                }
            }
            int before = 0;
            for (int i = 0; i < section; ++i)
                before += table.SectionMinutes(i);
            StartScroll(kScrollBackTimer, static_cast<unsigned>(std::max(0, first - (dayStart + before))));
        }
        if (leftPressed_ && plotRight_ - 2 * leftButtonWidth_ - 2 < x && x < plotRight_ - leftButtonWidth_ - 1) {
            int distance = table.SectionMinutes(section);
            // The rest of the current section: 150 minutes from 09:30, seen from 10:00, leave 120.
            // The clamp below matters because StartScroll takes an unsigned distance.
            if (open < t)
                distance -= MinutesBetweenHHMM(static_cast<int>(open / 100), static_cast<int>(t / 100));
            StartScroll(kScrollForwardTimer, static_cast<unsigned>(std::max(0, distance)));
        }
    }
    // Read before the flags are cleared; a release that ends neither a drag nor a button press
    // needs no repaint.
    const bool active = dragColumn_ >= 0 || leftPressed_ || rightPressed_;
    dragColumn_ = -1;
    leftPressed_ = false;
    rightPressed_ = false;
    if (active)
        DrawCommonInfo(true);
}

// ---- scroll animation ----

void TTicker::StartScroll(UINT_PTR timer, unsigned distance)
{
    // One animation at a time: they share their distance and step.
    KillTimer(handle_, timer == kScrollBackTimer ? kScrollForwardTimer : kScrollBackTimer);
    scrollDistance_ = distance;
    // About three equal steps and a remainder. Short distances use 1, because 2 / 3 would give a
    // step of 0 that never arrives.
    scrollStep_ = distance >= 4 ? distance / 3 : 1;
    scrollCounter_ = 1;
    SetTimer(handle_, timer, kScrollInterval);
}

void TTicker::ScrollTick(UINT_PTR timer)
{
    // The right button scrolls back and the left one forward; DrawCommonInfo sets a width to 0
    // when the window cannot go further that way.
    const bool shown = timer == kScrollBackTimer ? rightButtonWidth_ > 0 : leftButtonWidth_ > 0;
    if (!shown) {
        // Nothing left to scroll that way; the animation ends instead of waiting for the
        // button to come back.
        KillTimer(handle_, timer);
        return;
    }
    const unsigned long long n = scrollCounter_++;
    const unsigned long long covered = n * scrollStep_;
    if (covered >= scrollDistance_) {
        // The last step is cut to land exactly: distance 10 has step 3, the fourth tick would
        // cover 12, so it moves 1 instead. A distance of 0 ends on the first tick with a step of
        // 0.
        if (covered > scrollDistance_)
            scrollStep_ = static_cast<unsigned>(scrollStep_ - (covered - scrollDistance_));
        KillTimer(handle_, timer);
    }
    const int step = static_cast<int>(scrollStep_);
    SetPlotPos(timer == kScrollBackTimer ? -step : step);
}
