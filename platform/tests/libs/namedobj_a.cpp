// Test library: signals a named event it opens by name, as one module signals another.
#include "platform/core/namedobjects.h"

#define NAMEDOBJ_EXPORT extern "C" __attribute__((visibility("default")))

// TRUE when the event exists and was set.
NAMEDOBJ_EXPORT BOOL namedobj_a_set(const char* name)
{
    const HANDLE event = OpenEvent(EVENT_ALL_ACCESS, FALSE, name);
    if (!event)
        return FALSE;
    const BOOL ok = SetEvent(event);
    CloseHandle(event);
    return ok;
}
