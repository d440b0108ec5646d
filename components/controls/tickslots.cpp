/*
 * Turns trading sections into a table of minute slots and keeps the window of slots on show.
 * SetTickInfo gathers the main symbol's sections in a work list, lets the overlays widen or extend
 * it, merges neighbours and fills swapInfo_. It then writes the main item's session start before
 * calling DayCounter, which reads it to choose between one and two days. BarSlot places a bar by
 * the resulting table and day flag, and SetPlotPos and SetPlotSize change the window.
 */
#include "components/controls/tickslots.h"

#include "components/controls/symbolitem.h"

#include <algorithm>
#include <list>

namespace {

struct WorkSection {
    std::uint32_t open;
    std::uint32_t close;
    bool isT1;
};

// Widens the first section that an overlay section overlaps, or places it as a section of its
// own: after the first section that closes before it opens, else before the first section that
// opens after it closes, else at the end.
void JoinOverlaySection(std::list<WorkSection>& work, std::uint32_t o, std::uint32_t c)
{
    for (WorkSection& w : work) {
        // Both ends count as inside, so touching sections overlap. Only the first match is
        // widened: with 91500-120000 and 130000-160000, an overlay of 113000-133000 makes the
        // first 91500-133000, and MergeNeighbours then joins both into 91500-160000.
        if ((w.open <= o && o <= w.close) || (w.open <= c && c <= w.close) || (o < w.open && c > w.close)) {
            w.open = std::min(w.open, o);
            w.close = std::max(w.close, c);
            return;
        }
    }
    const WorkSection fresh{o, c, false};
    for (auto it = work.begin(); it != work.end(); ++it)
        if (it->close < o) {
            work.insert(std::next(it), fresh);
            return;
        }
    for (auto it = work.begin(); it != work.end(); ++it)
        if (c < it->open) {
            work.insert(it, fresh);
            return;
        }
    work.push_back(fresh);
}

// Joins each section into the one before it when it starts within it and reaches past its close.
void MergeNeighbours(std::list<WorkSection>& work)
{
    if (work.empty())
        return;
    auto prev = work.begin();
    for (auto it = std::next(prev); it != work.end();) {
        if (it->open > prev->close || it->close < prev->close) {
            prev = it;
            ++it;
        } else {
            // prev stays on the joined section, so a run of overlapping sections can collapse into
            // one, which keeps the first one's isT1.
            prev->close = it->close;
            it = work.erase(it);
        }
    }
}

} // namespace

TTickSlots::TTickSlots(THost host) : host_(std::move(host)) { }

int TTickSlots::SymbolCount() const
{
    return host_.SymbolCount ? host_.SymbolCount() : 0;
}

TSymbolItem* TTickSlots::Symbol(int index) const
{
    return host_.Symbol ? host_.Symbol(index) : nullptr;
}

int TTickSlots::PlotWidth() const
{
    return host_.PlotWidth ? host_.PlotWidth() : 0;
}

void TTickSlots::SetTickInfo()
{
    swapInfo_.Clear();
    mainSections_.clear();
    // With the total at 0, DayCounter sees growth as soon as the table has any minutes, so a
    // rebuild resets the window.
    totalSlots_ = 0;
    TSymbolItem* main = SymbolCount() > 0 ? Symbol(0) : nullptr;
    if (main) {
        if (!OnSectionCount || !OnTradeSection)
            return;
        std::list<WorkSection> work;
        const auto sectionsOf = [this](TSymbolItem* item, const std::function<void(const TMainSection&)>& each) {
            int n = 0;
            OnSectionCount(item, n);
            for (int i = 0; i < n; ++i) {
                unsigned open = 0;
                unsigned close = 0;
                bool t1 = false;
                OnTradeSection(item, i, open, close, t1);
                each(TMainSection{open, close, t1});
            }
        };
        sectionsOf(main, [&](const TMainSection& s) {
            work.push_back(WorkSection{s.Open, s.Close, s.IsT1});
            mainSections_.push_back(s);
        });
        for (int i = 1; i < SymbolCount(); ++i)
            if (TSymbolItem* item = Symbol(i))
                sectionsOf(item, [&](const TMainSection& s) { JoinOverlaySection(work, s.Open, s.Close); });
        MergeNeighbours(work);
        // Dividing by 100 cuts the seconds: 91500 becomes 915.
        for (const WorkSection& w : work)
            swapInfo_.AddSection(w.open / 100, w.close / 100, w.isT1);
        main->SetIsT1(swapInfo_.FirstSectionIsT1());
        std::uint32_t open = 0;
        std::uint32_t close = 0;
        main->SetSessionStart(swapInfo_.SessionBounds(open, close) ? open : 0);
    }
    DayCounter();
}

void TTickSlots::DayCounter()
{
    twoDay_ = false;
    const bool t1 = swapInfo_.FirstSectionIsT1();
    if (TSymbolItem* main = SymbolCount() > 0 ? Symbol(0) : nullptr) {
        const std::uint32_t key = t1 ? main->vdDate() : main->dtDate();
        for (int i = 0; i < SymbolCount(); ++i) {
            const TSymbolItem* item = Symbol(i);
            if (!item || item->BarCount() == 0)
                continue;
            const DRAWTICK* first = item->Bars(0);
            if ((t1 ? first->TradeDate : first->CalendarDate) == key)
                continue;
            // The first item whose first bar is off the key date settles the question. By calendar
            // date, its last bar must also reach the main day's session start, or the view stays
            // at one day.
            if (t1) {
                twoDay_ = true;
            } else {
                const DRAWTICK* last = item->Bars(item->BarCount() - 1);
                twoDay_ = last->CalendarDate == key && last->BarTime >= main->SessionStart();
            }
            break;
        }
    }
    const int m = swapInfo_.TotalMinutes();
    const int c = m * (twoDay_ ? 2 : 1);
    // For 330 minutes over two days, c is 660 and the window shows slots 330 to 659, the main
    // symbol's day; a plot 660 pixels wide gives 2 pixels per slot. Once a window exists, an equal
    // or smaller total leaves it alone.
    if (visibleSlots_ == 0 || totalSlots_ < c) {
        visibleSlots_ = m;
        firstVisibleSlot_ = c == 0 ? 0 : (twoDay_ ? m : 0);
        pixelsPerSlot_ = m == 0 ? 1 : static_cast<double>(PlotWidth()) / visibleSlots_;
    }
    totalSlots_ = c;
}

int TTickSlots::GetDayIndex(const DRAWTICK* bar) const
{
    if (!bar || !twoDay_ || SymbolCount() == 0)
        return 0;
    const TSymbolItem* main = Symbol(0);
    if (!main)
        return 0;
    if (swapInfo_.FirstSectionIsT1())
        return bar->TradeDate == main->vdDate() ? 1 : 0;
    return bar->CalendarDate == main->dtDate() && bar->BarTime >= main->SessionStart() ? 1 : 0;
}

int TTickSlots::BarSlot(const DRAWTICK* bar) const
{
    if (!bar)
        return 0;
    // Index 10 of a 330-minute day becomes slot 340 on the second day.
    return swapInfo_.TimeToIndex(bar->BarTime) + GetDayIndex(bar) * swapInfo_.TotalMinutes();
}

void TTickSlots::SetPlotPos(int delta)
{
    firstVisibleSlot_ += delta;
    if (firstVisibleSlot_ + visibleSlots_ >= totalSlots_)
        firstVisibleSlot_ = totalSlots_ - visibleSlots_;
    // This check must come second: a window of 400 slots over a total of 330 gives -70 above,
    // which becomes 0 here.
    if (firstVisibleSlot_ < 0)
        firstVisibleSlot_ = 0;
    if (host_.Redraw)
        host_.Redraw();
}

void TTickSlots::UpdatePixelsPerSlot()
{
    pixelsPerSlot_ = visibleSlots_ == 0 ? 1 : static_cast<double>(PlotWidth()) / visibleSlots_;
}

void TTickSlots::SetPlotSize(int delta)
{
    // This also keeps the divisor below above zero.
    if (visibleSlots_ + delta <= 0)
        return;
    visibleSlots_ += delta;
    pixelsPerSlot_ = static_cast<double>(PlotWidth()) / visibleSlots_;
    if (host_.Redraw)
        host_.Redraw();
}
