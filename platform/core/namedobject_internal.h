// Private to the platform core (namedobjects.cpp, namedlock.cpp): what the named lock needs to
// take and give its auto-reset event without the registry's lock when nobody waits.
#pragma once

#include "platform/core/wintypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace plat::detail {

struct NamedObject;

// The event a handle names, kept alive by the returned pointer; null when the handle names no
// event. state receives the event's state word: bit 0 set while signalled, and twice the number
// of threads registered as waiting on it above that. Only an auto-reset event gives a state.
std::shared_ptr<NamedObject> EventOf(HANDLE handle, std::atomic<std::uint32_t>** state);
// Waits without time-out until the event is signalled and takes it (auto-reset).
bool WaitEvent(NamedObject& event);
// Wakes the threads waiting on the event (after its signal bit was set).
void NotifyEventWaiters(NamedObject& event);

} // namespace plat::detail
