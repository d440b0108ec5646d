// Windows virtual-key codes, their mapping to and from Qt keys (US layout: a shifted symbol
// maps to the key that carries it), the shift state, and short cuts (key | scShift | scCtrl |
// scAlt) with their display text ("Ctrl+F1").
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <string>

class QKeyEvent;

inline constexpr WORD VK_LBUTTON = 0x01;
inline constexpr WORD VK_RBUTTON = 0x02;
inline constexpr WORD VK_CANCEL = 0x03;
inline constexpr WORD VK_MBUTTON = 0x04;
inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_CLEAR = 0x0C;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_SHIFT = 0x10;
inline constexpr WORD VK_CONTROL = 0x11;
inline constexpr WORD VK_MENU = 0x12;
inline constexpr WORD VK_PAUSE = 0x13;
inline constexpr WORD VK_CAPITAL = 0x14;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_SPACE = 0x20;
inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_END = 0x23;
inline constexpr WORD VK_HOME = 0x24;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
inline constexpr WORD VK_SELECT = 0x29;
inline constexpr WORD VK_PRINT = 0x2A;
inline constexpr WORD VK_EXECUTE = 0x2B;
inline constexpr WORD VK_SNAPSHOT = 0x2C;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
inline constexpr WORD VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their own ASCII codes.
inline constexpr WORD VK_LWIN = 0x5B;
inline constexpr WORD VK_RWIN = 0x5C;
inline constexpr WORD VK_APPS = 0x5D;
inline constexpr WORD VK_NUMPAD0 = 0x60;
inline constexpr WORD VK_NUMPAD1 = 0x61;
inline constexpr WORD VK_NUMPAD2 = 0x62;
inline constexpr WORD VK_NUMPAD3 = 0x63;
inline constexpr WORD VK_NUMPAD4 = 0x64;
inline constexpr WORD VK_NUMPAD5 = 0x65;
inline constexpr WORD VK_NUMPAD6 = 0x66;
inline constexpr WORD VK_NUMPAD7 = 0x67;
inline constexpr WORD VK_NUMPAD8 = 0x68;
inline constexpr WORD VK_NUMPAD9 = 0x69;
inline constexpr WORD VK_MULTIPLY = 0x6A;
inline constexpr WORD VK_ADD = 0x6B;
inline constexpr WORD VK_SEPARATOR = 0x6C;
inline constexpr WORD VK_SUBTRACT = 0x6D;
inline constexpr WORD VK_DECIMAL = 0x6E;
inline constexpr WORD VK_DIVIDE = 0x6F;
inline constexpr WORD VK_F1 = 0x70;
inline constexpr WORD VK_F2 = 0x71;
inline constexpr WORD VK_F3 = 0x72;
inline constexpr WORD VK_F4 = 0x73;
inline constexpr WORD VK_F5 = 0x74;
inline constexpr WORD VK_F6 = 0x75;
inline constexpr WORD VK_F7 = 0x76;
inline constexpr WORD VK_F8 = 0x77;
inline constexpr WORD VK_F9 = 0x78;
inline constexpr WORD VK_F10 = 0x79;
inline constexpr WORD VK_F11 = 0x7A;
inline constexpr WORD VK_F12 = 0x7B;
inline constexpr WORD VK_F13 = 0x7C;
inline constexpr WORD VK_F14 = 0x7D;
inline constexpr WORD VK_F15 = 0x7E;
inline constexpr WORD VK_F16 = 0x7F;
inline constexpr WORD VK_F17 = 0x80;
inline constexpr WORD VK_F18 = 0x81;
inline constexpr WORD VK_F19 = 0x82;
inline constexpr WORD VK_F20 = 0x83;
inline constexpr WORD VK_F21 = 0x84;
inline constexpr WORD VK_F22 = 0x85;
inline constexpr WORD VK_F23 = 0x86;
inline constexpr WORD VK_F24 = 0x87;
inline constexpr WORD VK_NUMLOCK = 0x90;
inline constexpr WORD VK_SCROLL = 0x91;
inline constexpr WORD VK_LSHIFT = 0xA0;
inline constexpr WORD VK_RSHIFT = 0xA1;
inline constexpr WORD VK_LCONTROL = 0xA2;
inline constexpr WORD VK_RCONTROL = 0xA3;
inline constexpr WORD VK_LMENU = 0xA4;
inline constexpr WORD VK_RMENU = 0xA5;
inline constexpr WORD VK_OEM_1 = 0xBA; // ;:
inline constexpr WORD VK_OEM_PLUS = 0xBB; // =+
inline constexpr WORD VK_OEM_COMMA = 0xBC; // ,<
inline constexpr WORD VK_OEM_MINUS = 0xBD; // -_
inline constexpr WORD VK_OEM_PERIOD = 0xBE; // .>
inline constexpr WORD VK_OEM_2 = 0xBF; // /?
inline constexpr WORD VK_OEM_3 = 0xC0; // `~
inline constexpr WORD VK_OEM_4 = 0xDB; // [{
inline constexpr WORD VK_OEM_5 = 0xDC; // \|
inline constexpr WORD VK_OEM_6 = 0xDD; // ]}
inline constexpr WORD VK_OEM_7 = 0xDE; // '"

// A short cut: the virtual key in the low byte, the modifiers above it.
using TShortCut = WORD;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

PLAT_API TShortCut ShortCut(WORD key, TShiftState shift);
PLAT_API void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift);
// "Ctrl+F1", "Shift+Ctrl+A", "Alt+Enter", "Num -"; empty for no key.
PLAT_API std::string ShortCutToText(TShortCut shortCut);

namespace plat {

// The virtual key of a Qt key (Qt::Key) with its modifiers (Qt::KeyboardModifiers; the keypad
// modifier picks the VK_NUMPAD and operator keys); 0 when there is none.
PLAT_API WORD VirtualKeyFromQt(int qtKey, unsigned qtModifiers = 0);
PLAT_API WORD VirtualKeyFromEvent(const QKeyEvent& event);
// The Qt key for a virtual key; keypadModifier (optional) is set when the key lies on the keypad.
// 0 when there is none.
PLAT_API int QtKeyFromVirtualKey(WORD vk, bool* keypad = nullptr);

// Shift, Ctrl and Alt from Qt::KeyboardModifiers, and back.
PLAT_API TShiftState ShiftStateFromQt(unsigned qtModifiers);
PLAT_API unsigned QtModifiersFromShiftState(TShiftState shift);
// The mouse buttons (Qt::MouseButtons) join the shift state as ssLeft, ssRight, ssMiddle.
PLAT_API TShiftState ShiftStateFromQt(unsigned qtModifiers, unsigned qtButtons);

} // namespace plat
