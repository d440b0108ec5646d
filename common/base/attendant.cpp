/*
 * Keeps the record address and guard handle that derived wrappers read.
 */
#include "common/base/attendant.h"

TAttendant::TAttendant(void* record)
{
    TAttendant::Attach(record);
}

void TAttendant::Attach(void* record)
{
    FRecord = record;
}

void TAttendant::SetSyncObject(HANDLE object)
{
    FSyncObject = object;
}
