#include "common/quotes/tickbeat.h"

#include "common/records/tradeinforecords.h"
#include "platform/core/namedlock.h"
#include "platform/core/namedobjects.h"

#include "common/base/fractionstring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
constexpr const char* kTickBeatLock = "KVRTQ_TickBeatSyncObject";

// "%.*f" of the value into text (the same digits: both print the binary value's exact decimal
// expansion, rounded half to even), without printf's cost on a ladder's every row.
int FixedText(char* text, std::size_t size, double value, int decimals)
{
    const std::to_chars_result r = std::to_chars(text, text + size - 1, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return std::min(std::snprintf(text, size, "%.*f", decimals, value), static_cast<int>(size) - 1);
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - text);
}

// What part of a tick counts as noise of the binary arithmetic (1.15 - 1 is 0.1499999...).
constexpr double kTickNoise = 1e-7;
// Above this part of a tick the nearest-tick alignment goes to the next tick.
constexpr double kNearestShare = 0.444444444444444;

using Band = records::TTickBand;

// Holds the tick-beat lock for one walk of the bands; a failed wait skips the walk.
class BandWalk {
public:
    // Through the named lock while the sync object is still its event; through the handle when
    // another sync object was set.
    BandWalk(const TNamedLock* lock, HANDLE handle)
        : lock_(lock && lock->Handle() == handle ? lock : nullptr),
          handle_(handle),
          held_(lock_ ? lock_->Acquire() : !handle || WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0)
    {
    }
    ~BandWalk()
    {
        if (!held_)
            return;
        if (lock_)
            lock_->Release();
        else if (handle_)
            SetEvent(handle_);
    }
    BandWalk(const BandWalk&) = delete;
    BandWalk& operator=(const BandWalk&) = delete;
    bool Held() const { return held_; }

private:
    const TNamedLock* lock_;
    HANDLE handle_;
    bool held_;
};

// Powers of ten for display shifts -10..10 and numerator shifts 0..10; an entry outside them
// is treated as no entry.
constexpr double kPow10[21] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                               1e1,   1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10};

double Pow10(int exponent)
{
    return kPow10[exponent + 10];
}

std::int32_t NumeratorShift(const records::TTickBeatEntry& entry)
{
    return std::max<std::int32_t>(entry.DecimalPoint - entry.NumeratorDP, 0);
}

double RoundTo(double value, int decimals)
{
    const double f = Pow10(std::clamp(decimals, 0, 10));
    return std::round(value * f) / f;
}

// A fraction price split into its whole part and its numerator.
struct FractionSplit {
    double whole = 0;
    double numerator = 0;
};

FractionSplit SplitFraction(double price, std::int32_t shift)
{
    FractionSplit f;
    f.whole = std::trunc(price);
    f.numerator = (price - f.whole) * Pow10(shift);
    return f;
}

} // namespace

double RoundToTickGrid(double value, double tick, std::int32_t mode, std::int32_t n)
{
    const double q = value / tick;
    double c = std::trunc(q);
    const double outward = value > 0 ? 1.0 : value < 0 ? -1.0 : 0.0;
    // A count a hair below a whole number is that number (1.15 / 0.01 is 114.99999999999999).
    if (std::fabs(q - c) > 1 - kTickNoise)
        c += outward;
    const double rest = std::fabs(q - c);
    if (mode == TTickBeat::AlignAway) {
        if (rest > kTickNoise)
            c += outward;
    } else if (mode != TTickBeat::AlignTruncate) {
        if (rest > kNearestShare)
            c += c > 0 ? 1.0 : c < 0 ? -1.0 : outward;
    }
    return (c + n) * tick;
}

std::int32_t CountTicksFrom(double price, double base, double tick, std::int32_t add)
{
    const double q = (price - base) / tick;
    if (!(std::fabs(q) < 2e9))
        return add; // NaN or beyond any count
    double c = std::trunc(q);
    if (q - c > kNearestShare)
        c += 1;
    return static_cast<std::int32_t>(c) + add;
}

std::string TickBeatLockName()
{
    return ModuleLockName(kTickBeatLock);
}

TTickBeat::TTickBeat(records::TTickBeatEntry* entry)
    : TAttendant(entry), FLock(std::make_unique<TNamedLock>(kTickBeatLock))
{
    SetSyncObject(FLock->Handle());
    Load();
}

TTickBeat::~TTickBeat()
{
    // The lock closes its own event; a sync object set in its place is closed here.
    if (FSyncObject && FSyncObject != FLock->Handle())
        CloseHandle(FSyncObject);
}

void TTickBeat::Attach(void* entry)
{
    TAttendant::Attach(entry);
    Load();
}

const records::TTickBeatEntry* TTickBeat::Entry() const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    if (!entry)
        return nullptr;
    const std::int32_t shift = static_cast<std::int8_t>(entry->DisplayDP);
    const std::int32_t numerator = entry->DecimalPoint - entry->NumeratorDP;
    if (shift < -10 || shift > 10 || numerator < 0 || numerator > 10)
        return nullptr;
    return entry;
}

void TTickBeat::Load()
{
    const auto* entry = Entry();
    FDisplayScalingActive = FDisplayScalingEnabled && entry && entry->DisplayDP != 0;
}

std::uint8_t TTickBeat::GetDecimalPoint() const
{
    const auto* entry = Entry();
    return entry ? static_cast<std::uint8_t>(entry->DecimalPoint & 0xFF) : 0;
}

std::uint8_t TTickBeat::GetNumeratorDP() const
{
    const auto* entry = Entry();
    return entry ? entry->NumeratorDP : 0;
}

std::uint8_t TTickBeat::GetDenominator() const
{
    const auto* entry = Entry();
    return entry ? entry->Denominator : 0;
}

std::int8_t TTickBeat::GetDisplayShift() const
{
    const auto* entry = Entry();
    return entry ? static_cast<std::int8_t>(entry->DisplayDP) : 0;
}

double TTickBeat::Scale() const
{
    return FDisplayScalingActive ? Pow10(GetDisplayShift()) : 1.0;
}

// Results are put back onto their decimals so that tick arithmetic leaves no binary residue.
int TTickBeat::ResultDecimals() const
{
    const auto* entry = Entry();
    const int shift = FDisplayScalingActive ? GetDisplayShift() : 0;
    return entry ? std::max(entry->DecimalPoint - shift, 0) + 2 : 10;
}

bool TTickBeat::FindBand(double& low, double& high, std::int32_t direction, double& tick, double price) const
{
    const auto* entry = Entry();
    if (!entry || !entry->Bands)
        return false;
    BandWalk walk(FLock.get(), FSyncObject);
    if (!walk.Held())
        return false;
    const std::int32_t count = records::RecordListCount(entry->Bands);
    if (count <= 0)
        return false;
    const double scale = Scale();
    const double p = price / scale;
    const bool down = direction < 0;
    std::int32_t i = count / 2;
    std::int32_t walking = 0;
    const Band* band = nullptr;
    for (;;) {
        band = static_cast<const Band*>(records::RecordListItem(entry->Bands, i));
        if (!band)
            return false;
        const bool below = down ? p <= band->Low : p < band->Low;
        const bool above = down ? p > band->High : p >= band->High;
        if (below) {
            if (walking > 0)
                return false; // a gap between two bands
            walking = -1;
            if (i - 1 < 0)
                break;
            --i;
        } else if (above) {
            if (walking < 0)
                return false;
            walking = 1;
            if (i + 1 >= count)
                break;
            ++i;
        } else {
            break;
        }
    }
    if (!(band->Tick > 0))
        return false;
    low = band->Low * scale;
    high = band->High * scale;
    tick = band->Tick * scale;
    return true;
}

std::uint8_t TTickBeat::GetTickDecimals(double price) const
{
    const auto* entry = Entry();
    if (!entry)
        return 0;
    int d = entry->DecimalPoint;
    if (FDisplayScalingActive)
        d = std::max(d - GetDisplayShift(), 0);
    double low = 0, high = 0, tick = 0;
    if (d > 0 && FindBand(low, high, 1, tick, price)) {
        char text[352];
        const int length = FixedText(text, sizeof text, tick, std::min(d, 30));
        for (int pos = std::min<int>(length, sizeof text - 1) - 1; pos > 0 && d > 0; --pos) {
            if (text[pos] == '0') {
                --d;
            } else {
                if (text[pos] == '.')
                    d = 0;
                break;
            }
        }
    }
    return static_cast<std::uint8_t>(std::clamp(d, 0, 255));
}

double TTickBeat::OffsetTicks(double price, std::int32_t mode, std::int32_t ticks) const
{
    const auto* entry = Entry();
    if (!entry)
        return price;
    double low = 0, high = 0, tick = 0;
    if (!FindBand(low, high, ticks, tick, std::fabs(price)))
        return price;
    if (entry->Denominator == 0)
        return RoundTo(RoundToTickGrid(price, tick, mode, ticks), ResultDecimals());
    const std::int32_t shift = NumeratorShift(*entry);
    FractionSplit f = SplitFraction(price, shift);
    double numerator = RoundToTickGrid(f.numerator, tick, mode, ticks);
    if (numerator >= entry->Denominator) {
        f.whole += 1;
        numerator -= entry->Denominator;
    } else if (numerator < 0) {
        f.whole -= 1;
        numerator += entry->Denominator;
    }
    return RoundTo(f.whole + numerator / Pow10(shift), ResultDecimals());
}

double TTickBeat::OffsetTicksAcrossBands(double price, std::int32_t ticks) const
{
    const auto* entry = Entry();
    if (!entry || std::isnan(price))
        return price;
    const bool fraction = entry->Denominator > 0;
    const std::int32_t shift = NumeratorShift(*entry);
    FractionSplit f;
    double cur = price;
    if (fraction) {
        f = SplitFraction(price, shift);
        cur = f.numerator;
    }
    double result = cur;
    double low = 0, high = 0, tick = 0;
    // Each pass enters another band; a table of n bands needs at most n + 1 passes.
    const std::int32_t passes = (entry->Bands ? records::RecordListCount(entry->Bands) : 0) + 2;
    if (ticks < 0) {
        std::int32_t rest = ticks;
        for (std::int32_t pass = 0; pass < passes && FindBand(low, high, rest, tick, cur); ++pass) {
            const std::int32_t before = rest;
            rest = CountTicksFrom(cur, low, tick, before);
            if (rest >= 0) {
                result = rest * tick + low;
                break;
            }
            cur = low;
            result = low;
            if (rest == before)
                break; // already at the lowest band's low
        }
    } else {
        std::int32_t rest = ticks;
        for (std::int32_t pass = 0; pass < passes && FindBand(low, high, rest, tick, cur); ++pass) {
            const std::int32_t inBand = CountTicksFrom(high, low, tick, 0);
            const std::int32_t t = CountTicksFrom(cur, low, tick, rest);
            if (t <= inBand) {
                result = t * tick + low;
                break;
            }
            if (cur == high)
                break; // the top of the table
            rest = t - inBand;
            cur = high;
            result = high;
        }
    }
    if (fraction) {
        const double d = entry->Denominator;
        if (result > 0) {
            while (result >= d) {
                result -= d;
                f.whole += 1;
            }
        } else {
            while (result < 0) {
                result += d;
                f.whole -= 1;
            }
        }
        result = f.whole + result / Pow10(shift);
    }
    return RoundTo(result, ResultDecimals());
}

std::string TTickBeat::FormatPrice(double price, TFractionString* formatter, bool trim) const
{
    if (std::isnan(price))
        return EmptyText;
    char text[352];
    if (formatter && formatter->Denominator() > 0) {
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(formatter->DecimalPoint()), price);
        return formatter->FormatText(text);
    }
    const int decimals = trim ? GetTickDecimals(price) : GetDecimalPoint();
    return std::string(text, static_cast<std::size_t>(FixedText(text, sizeof text, price, std::min(decimals, 30))));
}

bool TTickBeat::IsOnTick(double price) const
{
    // The decimal grid of the price's band, fraction prices included: the order checks compare
    // the typed price with the band's tick as it is written.
    double low = 0, high = 0, tick = 0;
    if (!FindBand(low, high, 0, tick, price))
        return true;
    const int decimals = GetDecimalPoint() + std::max<int>(GetDisplayShift(), 0);
    const double f = std::pow(10.0, decimals);
    return std::llround(price * f) == std::llround(RoundToTickGrid(price, tick, AlignNearest, 0) * f);
}
