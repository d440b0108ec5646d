// TAttendant: the base of every wrapper that reads a record a service library keeps in its own
// memory. A wrapper holds the record's address, never copies or frees the record, and answers a
// fixed no-value result from every getter while no record is attached.
#pragma once

#include "platform/core/wintypes.h"

// callback(entry, list) for every entry of a record's list; list is the caller's.
using TRecordEntryCallback = void (*)(void* entry, void* list);

class TAttendant {
public:
    explicit TAttendant(void* record = nullptr);
    virtual ~TAttendant() = default;

    TAttendant(const TAttendant&) = delete;
    TAttendant& operator=(const TAttendant&) = delete;

    // Stores the record. Derived classes that cache something override it, call the base and
    // then re-read their cache.
    virtual void Attach(void* record);
    // Stores the object that guards access to the record (a named event for the tick-size entries).
    virtual void SetSyncObject(HANDLE object);

    void* Record() const { return FRecord; }
    HANDLE SyncObject() const { return FSyncObject; }

protected:
    void* FRecord = nullptr;
    HANDLE FSyncObject = 0;
};
