// The host's two application-wide hooks: one sees every key and mouse event before it is
// delivered (idle counter, the host's hot keys, the active frame's short cuts, and the symbol
// search that typing in a frame opens), the other receives what no handler caught and reports
// it (message box, debug channel) and, for the grave kinds, closes a window.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

class TComponent;
class TForm;
class THotkeyPreviewer;
struct TWMKey;

// What the hooks use of the host; filled by the host when it installs them, or by tests.
struct TInputHookHost {
    std::function<TForm*()> ActiveFrame;
    std::int32_t* IdleSeconds = nullptr;
    std::function<THotkeyPreviewer*()> HotkeyReceivers;
    // The CodeFinder dialog function: the window to fill and the key message; null when the
    // dialog library is missing or unbound.
    std::function<void (*())(HWND, void*)> CodeFinder;
    std::function<bool()> BlockErrorMessage;
    // The host clock as "ampm hh:nn:ss".
    std::function<std::string()> ClockText;
};

// Installs the hooks for the process (once; a later call replaces the host record).
void InstallInputHooks(const TInputHookHost& host);
void RemoveInputHooks();
TInputHookHost& InputHookHost();

// The message hook's steps, callable on their own (the event filter runs them for Qt events).
// Returns whether the message was handled (it is then not delivered).
bool InputMessageHook(UINT msg, WPARAM wParam, LPARAM lParam);
// The short-cut dispatch: the host's hot-key receivers, then the active frame's short cuts.
void ShortCutDispatch(TWMKey* key, bool* handled);
// Whether the last key down was consumed (a positive result), so no character follows it.
bool KeyConsumed();

// The exception hook: reports an exception that escaped a handler of the sender.
void HandleHostException(TComponent* sender, const std::exception& error);
