// How soon a thread's posts wake the GUI thread. Kept apart from messages.h, which nearly every
// source includes, for the one thread that sets it.
#pragma once

#include "platform/core/export.h"

namespace plat {

// Posts from the calling thread to the GUI thread's queue may wait up to delayMs for the GUI
// thread to be woken: a thread that posts a feed's notices one by one then wakes the GUI thread
// once per delay for all that was posted meanwhile, instead of once per notice. A post from
// another thread, or a sent message, still wakes it at once and takes the waiting ones along.
// 0 (the default) wakes at once.
PLAT_API void SetPostWakeDelay(int delayMs);

} // namespace plat
