// Test library: waits on a named event it opens by name, as one module waits for another.
#include "platform/core/namedobjects.h"

#define NAMEDOBJ_EXPORT extern "C" __attribute__((visibility("default")))

// The wait's result, or WAIT_FAILED when the event does not exist.
NAMEDOBJ_EXPORT DWORD namedobj_b_wait(const char* name, DWORD milliseconds)
{
    const HANDLE event = OpenEvent(SYNCHRONIZE, FALSE, name);
    if (!event)
        return WAIT_FAILED;
    const DWORD result = WaitForSingleObject(event, milliseconds);
    CloseHandle(event);
    return result;
}
