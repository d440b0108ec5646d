#include "common/tickbeat.h"

#include "common/records/tradeinforecords.h"
#include "platform/core/library.h"
#include "platform/core/namedobjects.h"

std::string TickBeatLockName()
{
    // The program's handle is the same in every module of the process, so every module names
    // the same event.
    return plat::NamedLockName(GetModuleHandle(nullptr), "KVRTQ_TickBeatSyncObject");
}

TTickBeat::TTickBeat(records::TTickBeatEntry* entry) : TAttendant(entry)
{
    const std::string name = TickBeatLockName();
    HANDLE event = OpenEvent(EVENT_ALL_ACCESS, FALSE, name.c_str());
    if (!event)
        event = CreateEvent(nullptr, FALSE, TRUE, name.c_str()); // auto-reset, free
    SetSyncObject(event);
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
