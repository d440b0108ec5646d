// The speed setting: the priority of the host process. 0 normal, 1 above normal, 2 high,
// 3 the highest an ordinary user may set (real-time scheduling is never asked for).
#pragma once

#include <optional>

// The nice value a mode asks for, given the lowest nice value the user may set (from
// RLIMIT_NICE); nothing for a mode that changes nothing.
std::optional<int> SpeedModeNice(int mode, int lowestAllowedNice);
// The lowest nice value this process may set.
int LowestAllowedNice();
// Applies a mode to every thread of the process; false when nothing was changed.
bool ApplySpeedMode(int mode);
