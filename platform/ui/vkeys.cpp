/*
 * Translates keys between Qt and Windows virtual-key codes, and packs a key with its modifiers
 * into one word that can be unpacked or shown as text. Ranges with a fixed offset (letters,
 * digits, function keys, keypad digits) are computed; the rest is searched in kKeys, which serves
 * both directions, so its row order and its two flags decide which of several matches wins. The
 * shift-state functions convert modifiers and mouse buttons bit by bit. Nothing here keeps state
 * between calls.
 */
#include "platform/ui/vkeys.h"

#include <QtGui/QKeyEvent>

#include <array>
#include <iterator>

namespace {

// One pairing of a virtual key with a Qt key. Either side may repeat: VK_TAB has rows for Tab and
// Backtab, and Key_Minus has a keypad row and a plain one. A lookup takes the first row that fits,
// so a generic key such as VK_SHIFT must stand before VK_LSHIFT and VK_RSHIFT, which share its Qt
// key.
struct KeyEntry {
    WORD vk;
    int qt;
    bool keypad; // the Qt key arrives with the keypad modifier
    bool primary; // this row gives the Qt key of the virtual key
};

// Letters and digits are the same numbers in both and are handled apart.
constexpr KeyEntry kKeys[] = {
    {VK_BACK, Qt::Key_Backspace, false, true},
    {VK_TAB, Qt::Key_Tab, false, true},
    {VK_TAB, Qt::Key_Backtab, false, false},
    {VK_CLEAR, Qt::Key_Clear, false, true},
    {VK_RETURN, Qt::Key_Return, false, true},
    {VK_RETURN, Qt::Key_Enter, false, false},
    {VK_SHIFT, Qt::Key_Shift, false, true},
    {VK_CONTROL, Qt::Key_Control, false, true},
    {VK_MENU, Qt::Key_Alt, false, true},
    {VK_RMENU, Qt::Key_AltGr, false, true},
    {VK_PAUSE, Qt::Key_Pause, false, true},
    {VK_CAPITAL, Qt::Key_CapsLock, false, true},
    {VK_ESCAPE, Qt::Key_Escape, false, true},
    {VK_SPACE, Qt::Key_Space, false, true},
    {VK_PRIOR, Qt::Key_PageUp, false, true},
    {VK_NEXT, Qt::Key_PageDown, false, true},
    {VK_END, Qt::Key_End, false, true},
    {VK_HOME, Qt::Key_Home, false, true},
    {VK_LEFT, Qt::Key_Left, false, true},
    {VK_UP, Qt::Key_Up, false, true},
    {VK_RIGHT, Qt::Key_Right, false, true},
    {VK_DOWN, Qt::Key_Down, false, true},
    {VK_SELECT, Qt::Key_Select, false, true},
    {VK_PRINT, Qt::Key_Printer, false, true},
    {VK_EXECUTE, Qt::Key_Execute, false, true},
    {VK_SNAPSHOT, Qt::Key_Print, false, true},
    {VK_INSERT, Qt::Key_Insert, false, true},
    {VK_DELETE, Qt::Key_Delete, false, true},
    {VK_HELP, Qt::Key_Help, false, true},
    {VK_LWIN, Qt::Key_Meta, false, true},
    {VK_RWIN, Qt::Key_Meta, false, false},
    {VK_APPS, Qt::Key_Menu, false, true},
    {VK_NUMLOCK, Qt::Key_NumLock, false, true},
    {VK_SCROLL, Qt::Key_ScrollLock, false, true},
    {VK_LSHIFT, Qt::Key_Shift, false, false},
    {VK_RSHIFT, Qt::Key_Shift, false, false},
    {VK_LCONTROL, Qt::Key_Control, false, false},
    {VK_RCONTROL, Qt::Key_Control, false, false},
    {VK_LMENU, Qt::Key_Alt, false, false},
    // The keypad: digits and operators carry the keypad modifier.
    {VK_MULTIPLY, Qt::Key_Asterisk, true, true},
    {VK_ADD, Qt::Key_Plus, true, true},
    {VK_SEPARATOR, Qt::Key_Comma, true, true},
    {VK_SUBTRACT, Qt::Key_Minus, true, true},
    {VK_DECIMAL, Qt::Key_Period, true, true},
    {VK_DIVIDE, Qt::Key_Slash, true, true},
    {VK_RETURN, Qt::Key_Enter, true, false},
    // Punctuation of a US keyboard, unshifted and shifted.
    {VK_OEM_1, Qt::Key_Semicolon, false, true},
    {VK_OEM_1, Qt::Key_Colon, false, false},
    {VK_OEM_PLUS, Qt::Key_Equal, false, true},
    {VK_OEM_PLUS, Qt::Key_Plus, false, false},
    {VK_OEM_COMMA, Qt::Key_Comma, false, true},
    {VK_OEM_COMMA, Qt::Key_Less, false, false},
    {VK_OEM_MINUS, Qt::Key_Minus, false, true},
    {VK_OEM_MINUS, Qt::Key_Underscore, false, false},
    {VK_OEM_PERIOD, Qt::Key_Period, false, true},
    {VK_OEM_PERIOD, Qt::Key_Greater, false, false},
    {VK_OEM_2, Qt::Key_Slash, false, true},
    {VK_OEM_2, Qt::Key_Question, false, false},
    {VK_OEM_3, Qt::Key_QuoteLeft, false, true},
    {VK_OEM_3, Qt::Key_AsciiTilde, false, false},
    {VK_OEM_4, Qt::Key_BracketLeft, false, true},
    {VK_OEM_4, Qt::Key_BraceLeft, false, false},
    {VK_OEM_5, Qt::Key_Backslash, false, true},
    {VK_OEM_5, Qt::Key_Bar, false, false},
    {VK_OEM_6, Qt::Key_BracketRight, false, true},
    {VK_OEM_6, Qt::Key_BraceRight, false, false},
    {VK_OEM_7, Qt::Key_Apostrophe, false, true},
    {VK_OEM_7, Qt::Key_QuoteDbl, false, false},
    {'1', Qt::Key_Exclam, false, false},
    {'2', Qt::Key_At, false, false},
    {'3', Qt::Key_NumberSign, false, false},
    {'4', Qt::Key_Dollar, false, false},
    {'5', Qt::Key_Percent, false, false},
    {'6', Qt::Key_AsciiCircum, false, false},
    {'7', Qt::Key_Ampersand, false, false},
    {'8', Qt::Key_Asterisk, false, false},
    {'9', Qt::Key_ParenLeft, false, false},
    {'0', Qt::Key_ParenRight, false, false},
};

struct KeyName {
    WORD vk;
    const char* name;
};

// Display names for keys whose text cannot be computed. A key that is neither here nor in a
// computed range has no text at all, so its short cut shows as empty.
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},
    {VK_TAB, "Tab"},
    {VK_ESCAPE, "Esc"},
    {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDn"},
    {VK_END, "End"},
    {VK_HOME, "Home"},
    {VK_LEFT, "Left"},
    {VK_UP, "Up"},
    {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},
    {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},
    {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},
    {VK_SUBTRACT, "Num -"},
    {VK_DECIMAL, "Num Del"},
    {VK_DIVIDE, "Num /"},
    {VK_PAUSE, "Pause"},
    {VK_CAPITAL, "Caps Lock"},
    {VK_NUMLOCK, "Num Lock"},
    {VK_SCROLL, "Scroll Lock"},
    {VK_OEM_1, ";"},
    {VK_OEM_PLUS, "="},
    {VK_OEM_COMMA, ","},
    {VK_OEM_MINUS, "-"},
    {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},
    {VK_OEM_3, "`"},
    {VK_OEM_4, "["},
    {VK_OEM_5, "\\"},
    {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},
};

// Accepts capitals only, because lower-case ASCII codes collide with other virtual keys: 'a' is
// 0x61, the same number as VK_NUMPAD1, and 'p' is 0x70, the same as VK_F1.
bool IsLetterOrDigit(int code)
{
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
}

} // namespace

// Ctrl with VK_F1 gives 0x70 | 0x4000 = 0x4070. Members of shift other than Shift, Ctrl and Alt,
// such as mouse buttons, are dropped.
TShortCut ShortCut(WORD key, TShiftState shift)
{
    // The key must fit the low byte; a larger value would run into the modifier bits.
    if (key > 0xFF)
        return scNone;
    TShortCut sc = key;
    if (shift.Contains(ssShift))
        sc |= scShift;
    if (shift.Contains(ssCtrl))
        sc |= scCtrl;
    if (shift.Contains(ssAlt))
        sc |= scAlt;
    return sc;
}

// Reverses ShortCut: 0x4070 gives back key 0x70 and ssCtrl. Both outputs are overwritten, and
// scNone yields key 0 with an empty state.
void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift)
{
    key = shortCut & 0xFF;
    shift = TShiftState();
    if (shortCut & scShift)
        shift << ssShift;
    if (shortCut & scCtrl)
        shift << ssCtrl;
    if (shortCut & scAlt)
        shift << ssAlt;
}

// Finds the key's name first and puts the modifiers before it, always in the order Shift, Ctrl,
// Alt: 0x6041 becomes "Shift+Ctrl+A".
std::string ShortCutToText(TShortCut shortCut)
{
    const WORD key = shortCut & 0xFF;
    std::string name;
    if (IsLetterOrDigit(key))
        name = std::string(1, static_cast<char>(key));
    else if (key >= VK_F1 && key <= VK_F24)
        name = "F" + std::to_string(key - VK_F1 + 1);
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        name = "Num " + std::to_string(key - VK_NUMPAD0);
    else
        for (const auto& k : kKeyNames)
            if (k.vk == key) {
                name = k.name;
                break;
            }
    // Modifiers without a nameable key give an empty string, not a dangling "Ctrl+".
    if (name.empty())
        return std::string();
    std::string text;
    if (shortCut & scShift)
        text += "Shift+";
    if (shortCut & scCtrl)
        text += "Ctrl+";
    if (shortCut & scAlt)
        text += "Alt+";
    return text + name;
}

namespace plat {

// Goes from the most specific test to the most general, and the order matters because the keypad
// shares Qt key codes with the main keyboard.
WORD VirtualKeyFromQt(int qtKey, unsigned qtModifiers)
{
    const bool keypad = (qtModifiers & Qt::KeypadModifier) != 0;
    // Must come before the letter and digit test, which would return '5' for a keypad 5; here it
    // becomes 0x60 + 5 = 0x65, VK_NUMPAD5.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<WORD>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
    // Qt::Key_A to Key_Z and Key_0 to Key_9 have the values of their ASCII characters, so the code
    // passes through unchanged.
    if (IsLetterOrDigit(qtKey))
        return static_cast<WORD>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    // A keypad row first, so the keypad minus is VK_SUBTRACT and not VK_OEM_MINUS.
    if (keypad)
        for (const auto& k : kKeys)
            if (k.keypad && k.qt == qtKey)
                return k.vk;
    // Also catches keypad keys without a row of their own, such as Home with the keypad modifier,
    // which becomes VK_HOME. Without that modifier an asterisk is found at '8', the key that
    // carries it on a US keyboard.
    for (const auto& k : kKeys)
        if (!k.keypad && k.qt == qtKey)
            return k.vk;
    return 0;
}

WORD VirtualKeyFromEvent(const QKeyEvent& event)
{
    return VirtualKeyFromQt(event.key(), static_cast<unsigned>(event.modifiers()));
}

// Returns the unshifted Qt key, so a shifted symbol does not survive a round trip: Key_Colon maps
// to VK_OEM_1, which maps back to Key_Semicolon.
int QtKeyFromVirtualKey(WORD vk, bool* keypad)
{
    // Cleared up front, so every path that does not set it, including the one that finds nothing,
    // reports a key off the keypad.
    if (keypad)
        *keypad = false;
    if (IsLetterOrDigit(vk))
        return vk;
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        if (keypad)
            *keypad = true;
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    }
    // The primary row settles keys with several Qt counterparts: VK_RETURN gives Key_Return, not
    // Key_Enter.
    for (const auto& k : kKeys)
        if (k.primary && k.vk == vk) {
            if (keypad)
                *keypad = k.keypad;
            return k.qt;
        }
    // Reached by keys that have no primary row, such as VK_RWIN or VK_LSHIFT; they get the Qt key
    // they share with their generic or left-hand partner. None of these rows is a keypad row, so
    // the flag stays false.
    for (const auto& k : kKeys)
        if (k.vk == vk)
            return k.qt;
    return 0;
}

// Other modifiers, such as Meta and the keypad bit, have no counterpart here and are ignored.
TShiftState ShiftStateFromQt(unsigned qtModifiers)
{
    TShiftState s;
    if (qtModifiers & Qt::ShiftModifier)
        s << ssShift;
    if (qtModifiers & Qt::ControlModifier)
        s << ssCtrl;
    if (qtModifiers & Qt::AltModifier)
        s << ssAlt;
    return s;
}

TShiftState ShiftStateFromQt(unsigned qtModifiers, unsigned qtButtons)
{
    TShiftState s = ShiftStateFromQt(qtModifiers);
    if (qtButtons & Qt::LeftButton)
        s << ssLeft;
    if (qtButtons & Qt::RightButton)
        s << ssRight;
    if (qtButtons & Qt::MiddleButton)
        s << ssMiddle;
    return s;
}

// Only the keyboard part is converted; mouse buttons in the state leave no trace in the result.
unsigned QtModifiersFromShiftState(TShiftState shift)
{
    unsigned m = 0;
    if (shift.Contains(ssShift))
        m |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl))
        m |= Qt::ControlModifier;
    if (shift.Contains(ssAlt))
        m |= Qt::AltModifier;
    return m;
}

} // namespace plat
