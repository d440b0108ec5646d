// The charted symbols of the ticker: TSymbolItem (identity, dates, price decimals, reference
// prices, overlay settings and the symbol's one-minute bars), TOverlap (how an overlay is drawn),
// the bar record DRAWTICK, the folding of the host's ticks into bars, and the price texts of
// every axis and cursor label.
//
// The chart never reads quotes: from inside OnRequestTick or OnAppendTick the host calls the
// AssignTick closure it was handed once per tick, in time order, and the item folds each tick
// into the bar of its minute with the help of the three time-conversion events.
#pragma once

#include "components/controls/persistent.h"
#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>

class TSymbolItem;

// One minute of a symbol. Bars are zero-filled when made.
struct DRAWTICK {
    union {
        // In a look-up copy of a bar: the item that owns the bar.
        TSymbolItem* Item;
        // Day number of the folding state when the bar was made.
        std::int32_t DayNo;
    };
    std::int32_t FirstTick; // running number of the bar's first tick; -1 in a filler bar
    std::int32_t LastTick; // running number of the bar's last tick; -1 in a filler bar
    std::uint32_t TradeDate; // yyyymmdd, compared with vdDate
    std::uint32_t CalendarDate; // yyyymmdd, compared with dtDate; 0 = not drawn
    std::uint32_t BarTime; // hhmmss
    // Doubles sit on 8-byte boundaries on every build, as the record was laid out.
    alignas(8) double OpenPrice;
    double HighPrice;
    double LowPrice;
    double ClosePrice;
    double Amount; // running sum of price x volume over the trade date up to this bar
    double VolumeSum; // running sum of volume over the trade date up to this bar
    std::uint32_t BarVolume; // volume of this minute
};
using PDRAWTICK = DRAWTICK*;

// 80 bytes with 32-bit pointers; the owner slot of look-up copies makes it 88 with 64-bit ones.
static_assert(sizeof(void*) != 4 || sizeof(DRAWTICK) == 80);
static_assert(sizeof(void*) != 8 || sizeof(DRAWTICK) == 88);
static_assert(offsetof(DRAWTICK, FirstTick) == sizeof(void*));
static_assert(offsetof(DRAWTICK, BarTime) == sizeof(void*) + 16);
static_assert(offsetof(DRAWTICK, OpenPrice) == (sizeof(void*) == 8 ? 32 : 24));
static_assert(offsetof(DRAWTICK, BarVolume) == (sizeof(void*) == 8 ? 80 : 72));

enum TOverlapMode { omCoordinated, omOriginal };

// How an item is overlaid: every setter stores and raises OnChanged. An invisible item is neither
// drawn nor counted in the price scale; omCoordinated scales an overlay by main Prev / item Prev.
class TOverlap : public TPersistent {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TOverlapMode Mode() const { return mode_; }
    void SetMode(TOverlapMode mode);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    TNotifyEvent OnChanged;

private:
    void Changed();

    TColor color_ = clGray;
    TOverlapMode mode_ = omCoordinated;
    bool visible_ = true;
};

// The closure handed to the host: the item's own tick routine (its object is the item).
class TAssignTick {
public:
    TAssignTick() = default;
    explicit TAssignTick(TSymbolItem* item) : item_(item) { }

    TSymbolItem* Object() const { return item_; }
    explicit operator bool() const { return item_ != nullptr; }
    void operator()(unsigned TradeDate, unsigned CalendarDate, unsigned Time, double Price, unsigned Volume,
                    LPARAM LParam) const;

private:
    TSymbolItem* item_ = nullptr;
};

class TSymbolItem : public TPersistent {
public:
    // The folding state whose address the tick events pass as LParam.
    struct TTickState {
        std::int32_t DayNo = 0; // count of day changes
        std::int32_t TickNo = 0; // running tick number
        std::uint32_t DayKey = 0; // trade date (T+1) or calendar date of the current day
        std::uint32_t LastTime = 0; // hhmmss of the last tick that started a minute
        DRAWTICK* Current = nullptr; // the bar the last tick went into
    };

    using TTickEvent = std::function<void(TSymbolItem* Sender, TAssignTick AssignTick, LPARAM LParam)>;
    using TTotalMinutesEvent = std::function<void(TSymbolItem* Sender, unsigned& TotalMinutes)>;
    using TTimeToMinutesEvent = std::function<void(TSymbolItem* Sender, unsigned dtTime, unsigned& Minutes)>;
    using TMinutesToTimeEvent = std::function<void(TSymbolItem* Sender, unsigned& dtTime, unsigned Minutes)>;
    using TTradeSectionByTimeEvent =
        std::function<bool(TSymbolItem* Sender, unsigned dtTime, unsigned& dtOpen, unsigned& dtClose, bool& IsT1)>;

    TSymbolItem();
    ~TSymbolItem() override;

    // Copies identity, dates, decimals, the section start and T+1 flag, the eight prices and the
    // overlay settings (through the overlay's setters). The bars stay each item's own: this
    // item's bars are dropped and its folding starts again; events are not copied.
    void Assign(const TSymbolItem* Source);

    TOverlap* Overlap() { return &overlap_; }
    const TOverlap* Overlap() const { return &overlap_; }

    std::uint32_t Exchange() const { return exchange_; }
    void SetExchange(std::uint32_t exchange) { exchange_ = exchange; }
    const std::string& Symbol() const { return symbol_; }
    void SetSymbol(const std::string& symbol) { symbol_ = symbol; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // Setting the calendar date raises the trade date to it when the trade date is smaller.
    std::uint32_t dtDate() const { return dtDate_; }
    void SetdtDate(std::uint32_t date);
    std::uint32_t vdDate() const { return vdDate_; }
    void SetvdDate(std::uint32_t date) { vdDate_ = date; }
    std::uint16_t dcPoint() const { return dcPoint_; }
    void SetdcPoint(std::uint16_t decimals) { dcPoint_ = decimals; }
    std::uint8_t NumeratorDP() const { return numeratorDP_; }
    void SetNumeratorDP(std::uint8_t decimals) { numeratorDP_ = decimals; }
    std::uint8_t Denominator() const { return denominator_; }
    void SetDenominator(std::uint8_t denominator) { denominator_ = denominator; }

    // NaN marks a price without a value.
    double Prev() const { return prev_; }
    void SetPrev(double price) { prev_ = price; }
    double pHigh() const { return pHigh_; }
    void SetpHigh(double price) { pHigh_ = price; }
    double pLow() const { return pLow_; }
    void SetpLow(double price) { pLow_ = price; }
    double Ceil() const { return ceil_; }
    void SetCeil(double price) { ceil_ = price; }
    double Floor() const { return floor_; }
    void SetFloor(double price) { floor_ = price; }
    // Setting Open, High or Low also forgets the bar found to carry that price.
    double Open() const { return open_; }
    void SetOpen(double price);
    double High() const { return high_; }
    void SetHigh(double price);
    double Low() const { return low_; }
    void SetLow(double price);

    const TNotifyEvent& OnChanged() const { return onChanged_; }
    // Also becomes the overlay settings' OnChanged.
    void SetOnChanged(TNotifyEvent handler);
    TTickEvent OnRequestTick;
    TTickEvent OnAppendTick;
    TTotalMinutesEvent OnTotalMinutes;
    TTimeToMinutesEvent OnTimeToMinutes;
    TMinutesToTimeEvent OnMinutesToTime;
    TTradeSectionByTimeEvent OnTradeSectionByTime;

    // The bars in time order; pointers stay valid until the bars are dropped.
    int BarCount() const { return static_cast<int>(bars_.size()); }
    DRAWTICK* Bars(int index);
    const DRAWTICK* Bars(int index) const;
    const TTickState& TickState() const { return state_; }
    // The bars where today's Open, High and Low were first traded; nullptr until found.
    const DRAWTICK* OpenBar() const { return openBar_; }
    const DRAWTICK* HighBar() const { return highBar_; }
    const DRAWTICK* LowBar() const { return lowBar_; }

    // 1 for an overlay whose bars belong to the second day of a two-day view (the scale pass sets it).
    int SecondDay() const { return secondDay_; }
    void SetSecondDay(int flag) { secondDay_ = flag; }
    // Written by the section pass: the first trading section's open (hhmmss) and T+1 flag.
    std::uint32_t SessionStart() const { return sessionStart_; }
    void SetSessionStart(std::uint32_t time) { sessionStart_ = time; }
    bool IsT1() const { return isT1_; }
    void SetIsT1(bool on) { isT1_ = on; }

    // Drops every bar and the folding state, then asks the host for the day's ticks.
    void ResetTicks();
    // Asks the host for the ticks since the last ones; the bars are kept.
    void AppendTicks();
    // Folds one tick. LParam must be the address of this item's folding state, as the tick events
    // pass it; any other value, or missing time events, drops the tick.
    void AssignTick(unsigned TradeDate, unsigned CalendarDate, unsigned Time, double Price, unsigned Volume,
                    LPARAM LParam);

private:
    DRAWTICK* NewBar();
    void DropBars();

    TOverlap overlap_;
    std::uint32_t exchange_ = 0;
    std::string symbol_ = "Drovak";
    std::string name_;
    std::uint32_t dtDate_ = 20210407;
    std::uint32_t vdDate_ = 20210407;
    std::uint16_t dcPoint_ = 3;
    std::uint8_t numeratorDP_ = 0;
    std::uint8_t denominator_ = 0;
    double prev_ = 5000;
    double pHigh_ = 6000;
    double pLow_ = 4000;
    double ceil_ = 5350;
    double floor_ = 4650;
    double open_ = std::numeric_limits<double>::quiet_NaN();
    double high_ = std::numeric_limits<double>::quiet_NaN();
    double low_ = std::numeric_limits<double>::quiet_NaN();
    TNotifyEvent onChanged_;

    std::deque<DRAWTICK> bars_; // a deque keeps bar addresses stable as bars are appended
    TTickState state_;
    const DRAWTICK* openBar_ = nullptr;
    const DRAWTICK* highBar_ = nullptr;
    const DRAWTICK* lowBar_ = nullptr;
    int secondDay_ = 0;
    std::uint32_t sessionStart_ = 0;
    bool isT1_ = false;
};

// floor(x * 10^n + 0.5) / 10^n, with 10^n formed by n multiplications by 10.
double RoundPrice(double x, int n);
// The fraction display value of a price: whole part plus numerator / 10^(dcPoint - NumeratorDP).
double FractionValue(const TSymbolItem* item, double price);
// The price text of axis, cursor and CDP labels: "%.*f" with dcPoint decimals, or for a fraction
// symbol the whole part, a blank and the numerator ("100 16.5").
std::string FormatTickPrice(const TSymbolItem* item, double price);
