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
#include <string>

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

    // The band that holds the price: low <= price < high for a direction of 0 or more, low <
    // price <= high for a negative one. False without entry or bands, or when no band holds it.
    bool FindBand(double& low, double& high, std::int32_t direction, double& tick, double price) const;
    // The price put onto the tick grid of its band by the mode, then moved by ticks (negative:
    // downward), each step with the tick of the band it leaves from, so moves cross bands. A
    // price beyond the bands uses the nearest band. Results are rounded to the entry's decimals,
    // so a step never drifts by floating error. The price unchanged without entry or bands.
    double OffsetTicks(double price, std::int32_t mode, std::int32_t ticks) const;
    // The price lies on the tick grid of its band (compared at the entry's decimals).
    bool IsOnTick(double price) const;

private:
    void Load();
    double Scale() const;
    bool FDisplayScalingEnabled = true;
    bool FDisplayScalingActive = false;
};

// "%08X_KVRTQ_TickBeatSyncObject" with the host program's instance handle.
std::string TickBeatLockName();
