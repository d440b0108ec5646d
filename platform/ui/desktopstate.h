// What the desktop knows beside the windows: whether Caps Lock is on, and opening an address in
// the user's browser (in place of the shell's "open" verb). Both can be replaced in tests.
#pragma once

#include "platform/core/export.h"

#include <functional>
#include <string>

namespace plat {

// True while Caps Lock is on. On X11 from the server's modifier state; false where the desktop
// can not tell (offscreen, no X server).
PLAT_API bool CapsLockOn();
// Replaces the query (tests); an empty function restores the desktop's.
PLAT_API void SetCapsLockProbe(std::function<bool()> probe);

// Opens a web or mail address with the desktop's handler. Only http, https and mailto addresses
// are opened: an address from a setting never starts a program or opens a local file. False
// when the address is refused or the desktop could not open it.
PLAT_API bool OpenUrl(const std::string& url);
// True for an address OpenUrl accepts.
PLAT_API bool IsOpenableUrl(const std::string& url);
// Replaces the opener (tests) for accepted addresses; an empty function restores the desktop's.
PLAT_API void SetUrlOpener(std::function<bool(const std::string&)> opener);

} // namespace plat
