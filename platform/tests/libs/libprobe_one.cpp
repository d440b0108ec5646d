// Test library for the loader tests: a value of its own and its own module handle as seen from
// inside (the way a library finds its instance handle).
#include "platform/core/library.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT int probe_value()
{
    return 1;
}

PROBE_EXPORT HMODULE probe_own_module()
{
    return plat::ModuleOfAddress(reinterpret_cast<const void*>(&probe_own_module));
}
