// The message record that window-procedure hooks of the component package hand to their
// events: the message, its two parameters and the result to give back.
#pragma once

#include "platform/core/winmessages.h"
#include "platform/ui/mousebutton.h"

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// A key message (WM_KEYDOWN, WM_KEYUP ...): the virtual key in the first parameter.
struct TWMKey {
    UINT Msg = 0;
    WORD CharCode = 0;
    LPARAM KeyData = 0;
    LRESULT Result = 0;
};

// The shift state in KeyData of the key records the host hands to windows and modules: bit 29
// is Alt as on Windows; Shift and Ctrl, which Windows reads from the keyboard state instead,
// sit in the otherwise unused bits 25 and 26.
inline constexpr LPARAM KeyDataAlt = LPARAM(1) << 29;
inline constexpr LPARAM KeyDataShift = LPARAM(1) << 25;
inline constexpr LPARAM KeyDataCtrl = LPARAM(1) << 26;
