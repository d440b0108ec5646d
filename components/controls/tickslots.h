// The ticker's horizontal axis: one-minute slots over the trading sections of a day, once for a
// normal view and twice when the view spans the previous day and the main symbol's day.
//
// TTickSlots builds the section table from the host's section events (the main symbol's
// sections, widened and joined by the overlays'), counts the days the bars span, and keeps the
// visible window (first visible slot, visible slots, pixels per slot). The ticker control owns
// it and tells it where its symbols are, how wide the plot is and how to redraw.
#pragma once

#include "components/controls/swapinfo.h"

#include <cstdint>
#include <functional>
#include <vector>

class TSymbolItem;
struct DRAWTICK;

class TTickSlots {
public:
    // What the owning control provides; every member may be empty (no symbols, a plot width of
    // 0, no redraw).
    struct THost {
        std::function<int()> SymbolCount;
        // Item 0 is the main symbol.
        std::function<TSymbolItem*(int index)> Symbol;
        std::function<int()> PlotWidth;
        std::function<void()> Redraw;
    };
    // A section of the main symbol as the host gave it (hhmmss).
    struct TMainSection {
        std::uint32_t Open = 0;
        std::uint32_t Close = 0;
        bool IsT1 = false;
    };

    explicit TTickSlots(THost host);

    // The host's sections of an item: their count, then each by index (hhmmss, open <= close).
    std::function<void(TSymbolItem* sItem, int& SectCount)> OnSectionCount;
    std::function<void(TSymbolItem* sItem, int Index, unsigned& dtOpen, unsigned& dtClose, bool& IsT1)> OnTradeSection;

    TSwapInfo& SwapInfo() { return swapInfo_; }
    const TSwapInfo& SwapInfo() const { return swapInfo_; }
    const std::vector<TMainSection>& MainSections() const { return mainSections_; }

    // The section pass: rebuilds the section table and the main section list, writes the main
    // item's T+1 flag and session start, then counts the days. Without the section events it
    // stops after clearing (no day count).
    void SetTickInfo();
    // Sets the two-day flag and the total slots; a growing total resets the window.
    void DayCounter();
    // 1 when the bar lies on the main symbol's day in a two-day view, else 0.
    int GetDayIndex(const DRAWTICK* bar) const;
    // TimeToIndex(BarTime) + GetDayIndex(bar) x TotalMinutes.
    int BarSlot(const DRAWTICK* bar) const;
    // Scrolls the window by delta slots (clamped to the first and the last full window) and redraws.
    void SetPlotPos(int delta);
    // Widens or narrows the window by delta slots and redraws; nothing when it would be empty.
    void SetPlotSize(int delta);
    // Pixels per slot from the plot width as it is now: width / visible slots, or 1 without
    // visible slots (the control's layout and scale passes move the plot's edges).
    void UpdatePixelsPerSlot();

    bool TwoDay() const { return twoDay_; }
    int TotalSlots() const { return totalSlots_; }
    int VisibleSlots() const { return visibleSlots_; }
    int FirstVisibleSlot() const { return firstVisibleSlot_; }
    double PixelsPerSlot() const { return pixelsPerSlot_; }

private:
    int SymbolCount() const;
    TSymbolItem* Symbol(int index) const;
    int PlotWidth() const;

    THost host_;
    TSwapInfo swapInfo_;
    std::vector<TMainSection> mainSections_;
    bool twoDay_ = false;
    int totalSlots_ = 0;
    int visibleSlots_ = 0;
    int firstVisibleSlot_ = 0;
    double pixelsPerSlot_ = 1;
};
