// TTickBeat wraps one tick-size entry: its price decimals and display shift. Its sync object is
// the process-wide named event that guards reading and writing tick-size entries: one per
// process, shared by every module that carries this unit (the name is built from the host
// program's instance handle). Whoever walks an entry's band list waits on it and sets it again.
#pragma once

#include "common/attendant.h"

#include <cstdint>
#include <string>

namespace records {
struct TTickBeatEntry;
} // namespace records

class TTickBeat : public TAttendant {
public:
    explicit TTickBeat(records::TTickBeatEntry* entry = nullptr);
    ~TTickBeat() override;

    void Attach(void* entry) override;

    // The entry's decimal point (low byte); 0 without entry.
    std::uint8_t GetDecimalPoint() const;
    // Fraction denominator (0 for decimal prices), numerator decimals and display shift; 0
    // without entry.
    std::uint8_t GetDenominator() const;
    std::uint8_t GetNumeratorDP() const;
    std::uint8_t GetDisplayDP() const;
    bool IsDisplayScalingActive() const { return FDisplayScalingActive; }
    std::string EmptyText = "--";

private:
    void Load();
    bool FDisplayScalingEnabled = true;
    bool FDisplayScalingActive = false;
};

// "%08X_KVRTQ_TickBeatSyncObject" with the host program's instance handle.
std::string TickBeatLockName();
