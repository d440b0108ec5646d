// TTickBeat wraps one tick-size entry: its price decimals, fraction settings, display shift and
// its bands of tick sizes. Its sync object is the process-wide named event that guards reading
// and writing tick-size entries: one per process, shared by every module that carries this unit
// (the name is built from the host program's instance handle). Whoever walks an entry's band
// list waits on it and sets it again; the band arithmetic below does so itself.
//
// A scaled symbol (display shift not 0) shows prices times 10^shift while its bands are kept in
// exchange units: the band arithmetic takes and gives prices in the scaled (display) units.
#pragma once

#include "common/base/attendant.h"

#include <cstdint>
#include <memory>
#include <string>

class TFractionString;
class TNamedLock;

namespace records {
struct TTickBeatEntry;
} // namespace records

class TTickBeat : public TAttendant {
public:
    // How OffsetTicks puts a price onto the tick grid of its band.
    enum TAlignMode : std::int32_t {
        AlignAway = 0, // any remainder goes to the next tick away from zero
        AlignNearest = 1, // a remainder above 0.444444444444444 of a tick goes away from zero
        AlignTruncate = 2, // toward zero
    };

    explicit TTickBeat(records::TTickBeatEntry* entry = nullptr);
    ~TTickBeat() override;

    void Attach(void* entry) override;

    // The entry's decimal point (low byte); 0 without entry.
    std::uint8_t GetDecimalPoint() const;
    // Decimal places of a fraction's numerator; 0 without entry.
    std::uint8_t GetNumeratorDP() const;
    // Fraction denominator; 0 for decimal prices and without entry.
    std::uint8_t GetDenominator() const;
    // The signed display shift; 0 without entry.
    std::int8_t GetDisplayShift() const;
    bool IsDisplayScalingActive() const { return FDisplayScalingActive; }
    std::string EmptyText = "--";

    // The band of the price: low <= price < high for a direction of 0 or more, low < price <=
    // high for a negative one; below the first band the first, above the last the last. False
    // without entry or bands, for a price in a gap, or when the band's tick is not above 0.
    bool FindBand(double& low, double& high, std::int32_t direction, double& tick, double price) const;
    // Decimals the tick of the price's band needs, at most the entry's (in display units).
    std::uint8_t GetTickDecimals(double price) const;
    // The price put onto its band's grid (anchored at zero) by the mode, then moved by ticks of
    // that same band. Fraction prices move their numerator and carry once into the whole part.
    // The price unchanged without entry or band.
    double OffsetTicks(double price, std::int32_t mode, std::int32_t ticks) const;
    // The price moved by ticks, each band's ticks in its own size (grids anchored at the band's
    // low), the rest of the count carried into the next band; stops at the ends of the table.
    double OffsetTicksAcrossBands(double price, std::int32_t ticks) const;
    // The price text: "--" for NaN; through the fraction formatter when it has a denominator;
    // else with the tick's decimals (trim) or the entry's.
    std::string FormatPrice(double price, TFractionString* formatter, bool trim) const;
    // The price lies on the decimal tick grid of its band (compared at the entry's decimals);
    // true without a band.
    bool IsOnTick(double price) const;

private:
    void Load();
    const records::TTickBeatEntry* Entry() const;
    double Scale() const;
    int ResultDecimals() const;
    bool FDisplayScalingEnabled = true;
    bool FDisplayScalingActive = false;
    // The sync object's event as a named lock: a band walk that nobody contends takes and gives it
    // with one atomic operation each (the ladder walks the bands several times a row).
    std::unique_ptr<TNamedLock> FLock;
};

// "%08X_KVRTQ_TickBeatSyncObject" with the host program's instance handle.
std::string TickBeatLockName();

// The tick count of value by the mode (see TTickBeat::TAlignMode), plus n, times tick.
double RoundToTickGrid(double value, double tick, std::int32_t mode, std::int32_t n);
// Ticks from base up to price, a rest above 0.444444444444444 of a tick counting one more,
// plus add.
std::int32_t CountTicksFrom(double price, double base, double tick, std::int32_t add);
