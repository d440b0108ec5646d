/*
 * Reads tick-size values through the record pointer kept by the base class. The getters look at
 * the entry on each call, while the display-scaling flag is computed in Load, on construction and
 * on Attach, and keeps its value in between.
 */
#include "common/tickbeat.h"

#include "common/records/tradeinforecords.h"
#include "platform/core/namedlock.h"
#include "platform/core/namedobjects.h"

namespace {
constexpr const char* kTickBeatLock = "KVRTQ_TickBeatSyncObject";
} // namespace

std::string TickBeatLockName()
{
    return ModuleLockName(kTickBeatLock);
}

TTickBeat::TTickBeat(records::TTickBeatEntry* entry) : TAttendant(entry)
{
    SetSyncObject(OpenOrCreateModuleEvent(kTickBeatLock));
    // Called here because the base constructor runs before this class's flags exist.
    Load();
}

TTickBeat::~TTickBeat()
{
    if (FSyncObject)
        CloseHandle(FSyncObject);
}

void TTickBeat::Attach(void* entry)
{
    // The base goes first: Load reads FRecord, which has to point to the new entry by then.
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
    // Keeps the low byte: 0x0102 gives 2.
    return entry ? static_cast<std::uint8_t>(entry->DecimalPoint & 0xFF) : 0;
}

std::uint8_t TTickBeat::GetDenominator() const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    return entry ? entry->Denominator : 0;
}

std::uint8_t TTickBeat::GetNumeratorDP() const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    return entry ? entry->NumeratorDP : 0;
}

std::uint8_t TTickBeat::GetDisplayDP() const
{
    const auto* entry = static_cast<const records::TTickBeatEntry*>(FRecord);
    return entry ? entry->DisplayDP : 0;
}
