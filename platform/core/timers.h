// Window timers: WM_TIMER (wParam = timer id) delivered to the handle's thread each time the
// interval has passed on plat::CurrentClock(). Setting an id that is already set restarts it.
// A timer is checked when its thread's queue is pumped (Qt's event loop on the GUI thread wakes
// for it); missed intervals collapse into one WM_TIMER, as on Windows.
#pragma once

#include "platform/core/export.h"
#include "platform/core/winmessages.h"

// timerProc, when given, is a void(*)(HWND, UINT, UINT_PTR, DWORD) that DispatchMessage calls
// instead of the window procedure. hwnd 0 makes a thread timer with a new id (the return value)
// whose WM_TIMER goes to the calling thread's queue. Returns the id, 0 on failure
// (ERROR_INVALID_WINDOW_HANDLE for an unknown handle).
PLAT_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, void* timerProc = nullptr);
// FALSE when no such timer is set.
PLAT_API BOOL KillTimer(HWND hwnd, UINT_PTR id);
