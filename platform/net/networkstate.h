// Whether the machine has a working network link, for the links' reconnect rules: after a drop
// they reconnect at once when the network is up and otherwise watch it until it is.
#pragma once

#include "platform/core/export.h"

#include <functional>

namespace plat {

// True when the network is reachable: from Qt's network information where the desktop has a
// backend that knows (local network or better), else when an interface other than the loopback
// is up and running with an address.
PLAT_API bool IsNetworkUp();
// Replaces the query (tests); an empty function restores the system's.
PLAT_API void SetNetworkProbe(std::function<bool()> probe);
// The interface list's answer alone (the fall-back).
PLAT_API bool AnyInterfaceUp();

} // namespace plat
