// A module library that carries its own copy of the tick-size wrapper, to show that wrappers in
// two libraries of one process share one tick-size lock.
#include "common/bindings/bindingmacros.h"
#include "common/quotes/tickbeat.h"

#include <memory>

namespace {
std::unique_ptr<TTickBeat> gTickBeat;
}

VN_MODULE_API HANDLE TickBeatLock_b()
{
    if (!gTickBeat)
        gTickBeat = std::make_unique<TTickBeat>();
    return gTickBeat->SyncObject();
}

VN_MODULE_API void TickBeatRelease_b()
{
    gTickBeat.reset();
}
