// Handles and messages. An HWND is an id from one process-wide registry, handed out to every
// message target (a form, a hidden notice window, a worker's target) and never reused. Each
// target belongs to the thread that created it; its messages run on that thread. On the GUI
// thread (the one that owns the QCoreApplication) queued messages are delivered through Qt's
// event loop in batches; any other thread delivers them with its own GetMessage/DispatchMessage
// loop or plat::PumpMessages.
#pragma once

#include "platform/core/export.h"
#include "platform/core/winmessages.h"

#include <exception>
#include <functional>

// PostThreadMessage to a thread that has no message queue (never used the message layer, or ended).
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;

namespace plat {

using MessageProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// A new handle whose messages run `proc` on the calling thread. The handle dies with
// DestroyWindow or when the thread ends.
PLAT_API HWND CreateMessageTarget(MessageProc proc);

// Runs what is queued for the calling thread now: sent messages, posted messages, due timers.
// Returns how many were run. For tests and for threads without a message loop.
PLAT_API int PumpMessages();

// The id of the thread a handle belongs to, 0 for an unknown or destroyed handle.
PLAT_API DWORD WindowThreadId(HWND hwnd);

// True on the thread that owns the QCoreApplication.
PLAT_API bool IsGuiThread();

// The GUI thread's message hooks, installed by the UI layer (null: none). The pre-dispatch
// hook sees each posted message of a window before its procedure runs; true means handled (the
// procedure does not run). The exception hook gets what a window procedure of a posted message
// throws; without one it is printed. Install them on the GUI thread.
using PreDispatchHook = bool (*)(MSG& msg);
using ProcExceptionHook = void (*)(HWND hwnd, std::exception_ptr error);
PLAT_API void SetGuiMessageHooks(PreDispatchHook preDispatch, ProcExceptionHook onException);

} // namespace plat

// Sends WM_DESTROY to the target's procedure, then the handle is gone: later posts fail and
// queued messages for it are dropped. Only the owning thread may destroy a handle
// (FALSE and ERROR_ACCESS_DENIED otherwise).
PLAT_API BOOL DestroyWindow(HWND hwnd);
PLAT_API BOOL IsWindow(HWND hwnd);

// Any thread. FALSE and last error ERROR_INVALID_WINDOW_HANDLE for an unknown or destroyed
// handle. hwnd 0 posts a thread message to the calling thread.
PLAT_API BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs the procedure on the target's thread: at once on the same thread; from another thread
// it queues the call and waits, running messages sent to the waiting thread meanwhile.
// 0 and ERROR_INVALID_WINDOW_HANDLE for an unknown handle; 0 if the target dies first.
PLAT_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

PLAT_API DWORD GetCurrentThreadId();
PLAT_API BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);

// Blocks until a message passes the filter (hwnd 0: any; (HWND)-1: thread messages only;
// min = max = 0: any number). FALSE when the message is WM_QUIT, -1 for an invalid hwnd.
PLAT_API BOOL GetMessage(MSG* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax);
PLAT_API BOOL PeekMessage(MSG* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeFlags);
PLAT_API LRESULT DispatchMessage(const MSG* msg);
// Asks the calling thread's message loop to end: GetMessage returns FALSE once the queue is
// empty. On the GUI thread it also ends a running Qt event loop with exitCode.
PLAT_API void PostQuitMessage(int exitCode);

// 0xC000..0xFFFF; the same name (ignoring case) always gives the same number. 0 on failure.
PLAT_API UINT RegisterWindowMessage(const char* name);
