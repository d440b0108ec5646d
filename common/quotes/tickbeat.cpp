#include "common/quotes/tickbeat.h"

#include "common/records/tradeinforecords.h"
#include "platform/core/namedlock.h"
#include "platform/core/namedobjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr const char* kTickBeatLock = "KVRTQ_TickBeatSyncObject";

// What part of a tick counts as noise of the binary arithmetic (1.15 - 1 is 0.1499999...).
constexpr double kTickNoise = 1e-7;
// Above this part of a tick the nearest-tick alignment goes to the next tick.
constexpr double kNearestShare = 0.444444444444444;

using Band = records::TTickBand;

// Holds the tick-beat lock for one walk of the bands; a failed wait skips the walk.
class BandWalk {
public:
    explicit BandWalk(HANDLE lock) : lock_(lock), held_(!lock || WaitForSingleObject(lock, INFINITE) == WAIT_OBJECT_0)
    {
    }
    ~BandWalk()
    {
        if (lock_ && held_)
            SetEvent(lock_);
    }
    BandWalk(const BandWalk&) = delete;
    BandWalk& operator=(const BandWalk&) = delete;
    bool Held() const { return held_; }

private:
    HANDLE lock_;
    bool held_;
};

std::vector<Band> CopyBands(const records::TTickBeatEntry* entry)
{
    std::vector<Band> bands;
    if (!entry)
        return bands;
    for (std::int32_t i = 0; i < records::RecordListCount(entry->Bands); ++i)
        if (const auto* b = static_cast<const Band*>(records::RecordListItem(entry->Bands, i)); b && b->Tick > 0)
            bands.push_back(*b);
    return bands;
}

const Band* BandOf(const std::vector<Band>& bands, double price, bool downward)
{
    for (const Band& b : bands)
        if (downward ? (b.Low < price && price <= b.High) : (b.Low <= price && price < b.High))
            return &b;
    return nullptr;
}

// The band that holds the price, else the nearest one (first below, last above).
const Band* NearestBand(const std::vector<Band>& bands, double price, bool downward)
{
    if (const Band* b = BandOf(bands, price, downward))
        return b;
    if (bands.empty())
        return nullptr;
    const Band* lowest = &bands.front();
    const Band* highest = &bands.front();
    for (const Band& b : bands) {
        if (b.Low < lowest->Low)
            lowest = &b;
        if (b.High > highest->High)
            highest = &b;
    }
    return price <= lowest->Low ? lowest : highest;
}

double RoundTo(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(value * f) / f;
}

// The price on the band's grid: ticks counted from the band's low (from 0 for a band reaching
// below zero), by magnitude, so that "away from zero" holds for negative prices too.
double Align(const Band& band, double price, std::int32_t mode)
{
    const double anchor = band.Low >= 0 ? band.Low : 0.0;
    const double offset = price - anchor;
    const double count = std::fabs(offset) / band.Tick;
    double whole = std::floor(count + kTickNoise);
    const double rest = count - whole;
    if ((mode == TTickBeat::AlignAway && rest > kTickNoise) ||
        (mode == TTickBeat::AlignNearest && rest > kNearestShare + kTickNoise))
        whole += 1;
    return anchor + std::copysign(whole * band.Tick, offset);
}

} // namespace

std::string TickBeatLockName()
{
    return ModuleLockName(kTickBeatLock);
}

TTickBeat::TTickBeat(records::TTickBeatEntry* entry) : TAttendant(entry)
{
    SetSyncObject(OpenOrCreateModuleEvent(kTickBeatLock));
    Load();
}

TTickBeat::~TTickBeat()
{
    if (FSyncObject)
        CloseHandle(FSyncObject);
}

void TTickBeat::Attach(void* entry)
{
    TAttendant::Attach(entry);
    Load();
}

void TTickBeat::Load()
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    FDisplayScalingActive = FDisplayScalingEnabled && entry && entry->DisplayDP != 0;
}

std::uint8_t TTickBeat::GetDecimalPoint() const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    return entry ? static_cast<std::uint8_t>(entry->DecimalPoint & 0xFF) : 0;
}

std::uint8_t TTickBeat::GetNumeratorDP() const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    return entry ? entry->NumeratorDP : 0;
}

std::uint8_t TTickBeat::GetDenominator() const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    return entry ? entry->Denominator : 0;
}

std::int8_t TTickBeat::GetDisplayShift() const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    return entry ? static_cast<std::int8_t>(entry->DisplayDP) : 0;
}

double TTickBeat::Scale() const
{
    return FDisplayScalingActive ? std::pow(10.0, GetDisplayShift()) : 1.0;
}

bool TTickBeat::FindBand(double& low, double& high, std::int32_t direction, double& tick, double price) const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    if (!entry)
        return false;
    std::vector<Band> bands;
    {
        BandWalk walk(FSyncObject);
        if (!walk.Held())
            return false;
        bands = CopyBands(entry);
    }
    const double scale = Scale();
    const Band* band = BandOf(bands, price / scale, direction < 0);
    if (!band)
        return false;
    low = band->Low * scale;
    high = band->High * scale;
    tick = band->Tick * scale;
    return true;
}

double TTickBeat::OffsetTicks(double price, std::int32_t mode, std::int32_t ticks) const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    if (!entry)
        return price;
    std::vector<Band> bands;
    {
        BandWalk walk(FSyncObject);
        if (!walk.Held())
            return price;
        bands = CopyBands(entry);
    }
    if (bands.empty())
        return price;
    const double scale = Scale();
    // Decimals of the band prices: the entry's, and enough for its ticks when an entry says less.
    const int decimals = std::max<int>(GetDecimalPoint(), 0) + 2;
    double p = price / scale;
    p = RoundTo(Align(*NearestBand(bands, p, false), p, mode), decimals);
    for (std::int32_t i = 0; i < std::abs(ticks); ++i) {
        const bool down = ticks < 0;
        const Band* band = NearestBand(bands, p, down);
        p = RoundTo(down ? p - band->Tick : p + band->Tick, decimals);
    }
    return RoundTo(p * scale, decimals + std::max<int>(GetDisplayShift(), 0));
}

bool TTickBeat::IsOnTick(double price) const
{
    const int decimals = GetDecimalPoint() + std::max<int>(GetDisplayShift(), 0);
    const double f = std::pow(10.0, decimals);
    return std::llround(price * f) == std::llround(OffsetTicks(price, AlignTruncate, 0) * f);
}
