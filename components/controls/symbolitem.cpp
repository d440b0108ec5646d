/*
 * Folds a host's ticks into one-minute bars and turns prices into text. ResetTicks and AppendTicks
 * raise an event with a closure and the address of the folding state; each call of the closure
 * ends in AssignTick, which accepts the tick only with that address. The folding state carries the
 * last bar and time from tick to tick, so a tick either joins that bar or opens a new one, with
 * fillers for skipped minutes. The time events must be set before ticks are requested, and the
 * price texts depend only on an item's decimals and denominator.
 */
#include "components/controls/symbolitem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Lower bound for the gap limit in AssignTick, so a short trading day does not tighten it.
constexpr std::uint64_t kMinutesOfADay = 24 * 60;

const double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// 10^exponent for any exponent: the table where it reaches, computed beyond it (decimal counts
// come from settings and bit counts, and their difference may be negative).
double PowerOfTen(int exponent)
{
    if (exponent >= 0 && exponent <= 10)
        return kPowersOfTen[exponent];
    return std::pow(10.0, exponent);
}

// x * 10^decimals + 0.5, truncated; kept as a double so that no decimal count can overflow it.
double ScaledPrice(double x, int decimals)
{
    return std::trunc(x * PowerOfTen(decimals) + 0.5);
}

std::string FormatFixed(double value, int decimals)
{
    // The first call only measures; the buffer then gets one byte more for the terminating null,
    // which the returned string leaves out.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (n <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

} // namespace

// ---- TOverlap ----

void TOverlap::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

void TOverlap::SetColor(TColor color)
{
    color_ = color;
    Changed();
}

void TOverlap::SetMode(TOverlapMode mode)
{
    mode_ = mode;
    Changed();
}

void TOverlap::SetVisible(bool visible)
{
    visible_ = visible;
    Changed();
}

// ---- TAssignTick ----

void TAssignTick::operator()(unsigned TradeDate, unsigned CalendarDate, unsigned Time, double Price, unsigned Volume,
                             LPARAM LParam) const
{
    if (item_)
        item_->AssignTick(TradeDate, CalendarDate, Time, Price, Volume, LParam);
}

// ---- TSymbolItem ----

TSymbolItem::TSymbolItem() : name_("台指") { }

TSymbolItem::~TSymbolItem() = default;

void TSymbolItem::Assign(const TSymbolItem* Source)
{
    if (!Source || Source == this)
        return;
    // The folding state and the open, high and low references point into the bars: they go
    // with them, or the next tick would land in a freed bar.
    DropBars();
    exchange_ = Source->exchange_;
    symbol_ = Source->symbol_;
    name_ = Source->name_;
    dtDate_ = Source->dtDate_;
    vdDate_ = Source->vdDate_;
    dcPoint_ = Source->dcPoint_;
    numeratorDP_ = Source->numeratorDP_;
    denominator_ = Source->denominator_;
    sessionStart_ = Source->sessionStart_;
    isT1_ = Source->isT1_;
    prev_ = Source->prev_;
    pHigh_ = Source->pHigh_;
    pLow_ = Source->pLow_;
    ceil_ = Source->ceil_;
    floor_ = Source->floor_;
    open_ = Source->open_;
    high_ = Source->high_;
    low_ = Source->low_;
    // The overlay comes last because each setter may notify a handler, which then sees the other
    // fields already copied. Going through the setters also keeps this overlay's own handler.
    overlap_.SetVisible(Source->overlap_.Visible());
    overlap_.SetColor(Source->overlap_.Color());
    overlap_.SetMode(Source->overlap_.Mode());
}

void TSymbolItem::SetdtDate(std::uint32_t date)
{
    dtDate_ = date;
    if (vdDate_ < date)
        vdDate_ = date;
}

void TSymbolItem::SetOpen(double price)
{
    open_ = price;
    // Bars already folded are not searched again: the reference stays null until a later tick
    // matches the new price or ResetTicks replays the day. SetHigh and SetLow work the same way.
    openBar_ = nullptr;
}

void TSymbolItem::SetHigh(double price)
{
    high_ = price;
    highBar_ = nullptr;
}

void TSymbolItem::SetLow(double price)
{
    low_ = price;
    lowBar_ = nullptr;
}

void TSymbolItem::SetOnChanged(TNotifyEvent handler)
{
    // Copy first, move second; the other order would leave the item with a moved-from handler. The
    // overlay passes itself as sender, not the item.
    onChanged_ = handler;
    overlap_.OnChanged = std::move(handler);
}

DRAWTICK* TSymbolItem::Bars(int index)
{
    if (index < 0 || index >= BarCount())
        return nullptr;
    return &bars_[static_cast<std::size_t>(index)];
}

const DRAWTICK* TSymbolItem::Bars(int index) const
{
    if (index < 0 || index >= BarCount())
        return nullptr;
    return &bars_[static_cast<std::size_t>(index)];
}

DRAWTICK* TSymbolItem::NewBar()
{
    DRAWTICK& bar = bars_.emplace_back(DRAWTICK{});
    // The day number is taken from the folding state, so a day change must be counted before the
    // bar is made.
    bar.DayNo = state_.DayNo;
    return &bar;
}

void TSymbolItem::DropBars()
{
    bars_.clear();
    // Reset in place: the address of state_ is the LParam that AssignTick checks, and Current
    // would otherwise point into a cleared bar.
    state_ = TTickState{};
    openBar_ = highBar_ = lowBar_ = nullptr;
}

void TSymbolItem::ResetTicks()
{
    DropBars();
    if (OnRequestTick)
        OnRequestTick(this, TAssignTick(this), reinterpret_cast<LPARAM>(&state_));
}

void TSymbolItem::AppendTicks()
{
    if (OnAppendTick)
        OnAppendTick(this, TAssignTick(this), reinterpret_cast<LPARAM>(&state_));
}

void TSymbolItem::AssignTick(unsigned TradeDate, unsigned CalendarDate, unsigned Time, double Price, unsigned Volume,
                             LPARAM LParam)
{
    // OnTradeSectionByTime is not required here; without it a tick that reaches no new slot is
    // merged.
    if (LParam == 0 || LParam != reinterpret_cast<LPARAM>(&state_) || !OnTotalMinutes || !OnTimeToMinutes ||
        !OnMinutesToTime)
        return;
    TTickState& s = state_;

    // A new day counts once the key moves; a calendar day starts only with its trading session.
    const std::uint32_t key = isT1_ ? TradeDate : CalendarDate;
    if (key != s.DayKey && (isT1_ || Time >= sessionStart_)) {
        // The first tick only sets the key, so the first day has number 0.
        if (s.DayKey != 0)
            ++s.DayNo;
        s.DayKey = key;
    }

    DRAWTICK* bar = nullptr; // the tick's own new bar, when one is made
    bool merge = false;
    bool newMinute = true;
    // Dividing by 100 drops the seconds: 90015 and 90059 both give 900 and share a bar.
    if (s.Current && Time / 100 == s.LastTime / 100) {
        merge = true;
        newMinute = false;
    } else if (!bars_.empty()) {
        unsigned p = 0;
        unsigned c = 0;
        OnTimeToMinutes(this, s.LastTime, p);
        OnTimeToMinutes(this, Time, c);
        std::uint64_t last = c;
        // A smaller slot means the next day has begun. With 301 minutes a day, going from slot 300
        // to slot 0 gives last = 301 and so one new bar. The loop below can therefore pass
        // OnMinutesToTime a slot at or beyond the total.
        if (c < p) {
            unsigned total = 0;
            OnTotalMinutes(this, total);
            last += total;
        }
        // Ticks come in time order, so a gap is never longer than a day: a larger one comes from
        // a bad time and would make bars without end.
        unsigned day = 0;
        OnTotalMinutes(this, day);
        if (last > p && last - p > std::max<std::uint64_t>(day, kMinutesOfADay))
            return;
        // Makes a bar for each slot after the last one; the final bar is then overwritten with the
        // tick itself. From slot 4 to slot 7, bars 5 and 6 stay fillers, flat at the last close
        // with no volume of their own, and bar 7 takes the tick.
        for (std::uint64_t m = std::uint64_t(p) + 1; m <= last; ++m) {
            DRAWTICK* filler = NewBar();
            filler->FirstTick = filler->LastTick = -1;
            unsigned time = 0;
            OnMinutesToTime(this, time, static_cast<unsigned>(m));
            filler->BarTime = time;
            if (s.Current) {
                filler->TradeDate = s.Current->TradeDate;
                filler->CalendarDate = s.Current->CalendarDate;
                filler->OpenPrice = filler->HighPrice = filler->LowPrice = filler->ClosePrice = s.Current->ClosePrice;
                filler->Amount = s.Current->Amount;
                filler->VolumeSum = s.Current->VolumeSum;
            }
            bar = filler;
        }
        // The clock minute changed but the slot did not, as when times in a trading gap share the
        // slot of the next open. A tick inside a section still gets its own bar; one outside joins
        // the current bar.
        if (!bar) {
            unsigned open = 0;
            unsigned close = 0;
            bool t1 = false;
            if (OnTradeSectionByTime && OnTradeSectionByTime(this, Time, open, close, t1))
                bar = NewBar();
            else
                merge = true;
        }
    } else {
        // The very first tick gets no fillers, so earlier minutes of the day have no bars.
        bar = NewBar();
    }

    if (merge && s.Current) {
        DRAWTICK* cur = s.Current;
        cur->LastTick = s.TickNo;
        if (Price > cur->HighPrice)
            cur->HighPrice = Price;
        if (Price < cur->LowPrice)
            cur->LowPrice = Price;
        cur->ClosePrice = Price;
        cur->BarVolume += Volume;
        cur->Amount += Volume * Price;
        cur->VolumeSum += Volume;
        // Moving LastTime lets further ticks of this minute take the short path above, while
        // BarTime keeps the time the bar began with.
        if (newMinute)
            s.LastTime = Time;
    } else if (bar) {
        bar->FirstTick = bar->LastTick = s.TickNo;
        bar->TradeDate = TradeDate;
        bar->CalendarDate = CalendarDate;
        bar->BarTime = Time;
        bar->OpenPrice = bar->HighPrice = bar->LowPrice = bar->ClosePrice = Price;
        bar->BarVolume = Volume;
        // Current is still the previous bar here, so this must run before it is replaced below. A
        // bar made as a filler already carries the running sums: 120 carried plus a volume of 5
        // gives 125, while a new trade date starts again at 5.
        if (s.Current && s.Current->TradeDate != TradeDate) {
            bar->Amount = Volume * Price;
            bar->VolumeSum = Volume;
        } else {
            bar->Amount += Volume * Price;
            bar->VolumeSum += Volume;
        }
        s.Current = bar;
        s.LastTime = Time;
    }

    ++s.TickNo;
    // The references belong to the item's trade date, so ticks of other dates are not compared.
    if (s.Current && TradeDate == vdDate_) {
        const double v = ScaledPrice(Price, dcPoint_);
        // Keeps the first match only. Comparing at dcPoint decimals hides binary noise: with 2
        // decimals, 16.5 and 16.4999999 both scale to 1650.
        const auto find = [&](const DRAWTICK*& ref, double price) {
            if (!ref && !std::isnan(price) && ScaledPrice(price, dcPoint_) == v)
                ref = s.Current;
        };
        find(openBar_, open_);
        find(highBar_, high_);
        find(lowBar_, low_);
    }
}

// ---- price texts ----

double RoundPrice(double x, int n)
{
    double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    // Halves round upward, also below zero: with n = 0, 2.5 gives 3 and -2.5 gives -2.
    return std::floor(x * p + 0.5) / p;
}

double FractionValue(const TSymbolItem* item, double price)
{
    if (!item)
        return price;
    const unsigned denominator = item->Denominator();
    // Counts the binary digits of the denominator, 6 for 32. The nudge of 5 / 10^6 below lets a
    // price a hair under a whole number, such as 99.999999, count as 100 instead of 99 and a full
    // fraction.
    int bits = 1;
    while (bits < 16 && (denominator >> bits) != 0)
        ++bits;
    const double whole = std::trunc(price + 5 / PowerOfTen(bits));
    // For 100.515625 with denominator 32, dcPoint 3 and NumeratorDP 1, the numerator is 0.515625 x
    // 32 = 16.5; divided by 10^2 it gives 100.165.
    return whole + (price - whole) * denominator / PowerOfTen(int(item->dcPoint()) - int(item->NumeratorDP()));
}

std::string FormatTickPrice(const TSymbolItem* item, double price)
{
    if (!item)
        return {};
    // A zero denominator marks a plain decimal price; FractionValue would reduce it to its whole
    // part.
    if (item->Denominator() == 0)
        return FormatFixed(price, item->dcPoint());
    std::string text = FormatFixed(FractionValue(item, price), item->dcPoint());
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text[point] = ' ';
    const std::size_t n = item->NumeratorDP();
    // Puts back the numerator's own point, counted from the end: "100 165" with one decimal
    // becomes "100 16.5". A text no longer than n gets the point in front.
    if (n > 0)
        text.insert(text.size() > n ? text.size() - n : 0, 1, '.');
    return text;
}
