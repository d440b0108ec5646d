/*
 * Checks the translation of Qt keys, modifiers and mouse buttons to Windows virtual keys and shift
 * states, and the packing of both into shortcut values with their text. Pairs that survive the
 * round trip sit in tables and are tested in both directions. Qt keys that share a virtual key
 * with another are tested one way only, since the way back can name just one of them.
 */
#include "platform/ui/vkeys.h"

#include <gtest/gtest.h>

#include <QtCore/Qt>
#include <QtGui/QKeyEvent>

namespace vkeys_test {

TEST(VirtualKeys, QtKeysMapBothWays)
{
    struct Case {
        int qt;
        // Tells apart keys that have one Qt code but two virtual keys: Key_Minus is VK_OEM_MINUS
        // on the main block and VK_SUBTRACT on the keypad.
        bool keypad;
        WORD vk;
    };
    const Case cases[] = {
        {Qt::Key_A, false, 'A'},
        {Qt::Key_Z, false, 'Z'},
        {Qt::Key_0, false, '0'},
        {Qt::Key_Return, false, VK_RETURN},
        {Qt::Key_Escape, false, VK_ESCAPE},
        {Qt::Key_Tab, false, VK_TAB},
        {Qt::Key_PageUp, false, VK_PRIOR},
        {Qt::Key_PageDown, false, VK_NEXT},
        {Qt::Key_Left, false, VK_LEFT},
        {Qt::Key_Up, false, VK_UP},
        {Qt::Key_Right, false, VK_RIGHT},
        {Qt::Key_Down, false, VK_DOWN},
        {Qt::Key_F1, false, VK_F1},
        {Qt::Key_F12, false, VK_F12},
        {Qt::Key_Delete, false, VK_DELETE},
        {Qt::Key_Alt, false, VK_MENU},
        {Qt::Key_Control, false, VK_CONTROL},
        {Qt::Key_Minus, false, VK_OEM_MINUS},
        {Qt::Key_Minus, true, VK_SUBTRACT},
        {Qt::Key_Plus, true, VK_ADD},
        {Qt::Key_5, true, VK_NUMPAD5},
        {Qt::Key_Period, true, VK_DECIMAL},
        {Qt::Key_Slash, true, VK_DIVIDE},
        {Qt::Key_Asterisk, true, VK_MULTIPLY},
        {Qt::Key_Semicolon, false, VK_OEM_1},
        {Qt::Key_BracketLeft, false, VK_OEM_4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(plat::VirtualKeyFromQt(c.qt, c.keypad ? unsigned(Qt::KeypadModifier) : 0u), c.vk);
        // Starts as the opposite of the expected value, so the check passes only if the call
        // writes it.
        bool keypad = !c.keypad;
        EXPECT_EQ(plat::QtKeyFromVirtualKey(c.vk, &keypad), c.qt);
        EXPECT_EQ(keypad, c.keypad);
    }
    // Page Up, Page Down and the arrows carry the numbers the forms test for.
    EXPECT_EQ(VK_PRIOR, 33);
    EXPECT_EQ(VK_NEXT, 34);
    EXPECT_EQ(VK_LEFT, 37);
    EXPECT_EQ(VK_DOWN, 40);
}

TEST(VirtualKeys, ShiftedSymbolsMapToTheirKeyAndUnknownKeysToZero)
{
    // A virtual key names the key and not the character typed, so the exclamation mark comes back
    // as the '1' key.
    EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_Exclam, Qt::ShiftModifier), '1');
    EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_Underscore, Qt::ShiftModifier), VK_OEM_MINUS);
    EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_Backtab, Qt::ShiftModifier), VK_TAB);
    // Both Enter keys give VK_RETURN; the table above shows that the way back yields Key_Return
    // without the keypad flag.
    EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_Enter, Qt::KeypadModifier), VK_RETURN);
    EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_unknown), 0);
    EXPECT_EQ(plat::QtKeyFromVirtualKey(0xFF), 0);
    // With both modifiers set the keypad decides: VK_SUBTRACT, not VK_OEM_MINUS.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(plat::VirtualKeyFromEvent(e), VK_SUBTRACT);
}

TEST(VirtualKeys, ShiftStateFromAndToQtModifiers)
{
    const TShiftState all = ssShift | ssCtrl | ssAlt;
    const unsigned qtAll = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    EXPECT_EQ(plat::ShiftStateFromQt(qtAll), all);
    EXPECT_EQ(plat::QtModifiersFromShiftState(all), qtAll);
    // The keypad modifier helps to choose the key but has no counterpart in a shift state.
    EXPECT_TRUE(plat::ShiftStateFromQt(Qt::KeypadModifier).Empty());
    // Mouse buttons come in as a second argument and join the modifiers in the same set.
    const TShiftState withMouse = plat::ShiftStateFromQt(Qt::ControlModifier, Qt::LeftButton | Qt::MiddleButton);
    EXPECT_TRUE(withMouse.Contains(ssCtrl));
    EXPECT_TRUE(withMouse.Contains(ssLeft));
    EXPECT_TRUE(withMouse.Contains(ssMiddle));
    EXPECT_FALSE(withMouse.Contains(ssRight));
    EXPECT_FALSE(withMouse.Contains(ssShift));
}

TEST(VirtualKeys, ShortCutsAndTheirText)
{
    struct Case {
        WORD key;
        TShiftState shift;
        const char* text;
    };
    const Case cases[] = {
        {VK_F1, ssCtrl, "Ctrl+F1"},
        {'A', ssShift | ssCtrl, "Shift+Ctrl+A"},
        {VK_RETURN, ssAlt, "Alt+Enter"},
        {VK_ESCAPE, TShiftState(), "Esc"},
        {VK_SUBTRACT, TShiftState(), "Num -"},
        {VK_PRIOR, ssShift, "Shift+PgUp"},
        {VK_NUMPAD7, TShiftState(), "Num 7"},
    };
    for (const auto& c : cases) {
        const TShortCut sc = ShortCut(c.key, c.shift);
        EXPECT_EQ(ShortCutToText(sc), c.text);
        WORD key = 0;
        TShiftState shift;
        ShortCutToKey(sc, key, shift);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(shift, c.shift);
    }
    // A shortcut is the key code with the modifier flags joined by OR, so the key must fit below
    // the flags.
    EXPECT_EQ(ShortCut(VK_F1, ssCtrl), VK_F1 | scCtrl);
    // A code above 0xFF gives no shortcut at all; it is not cut down to 0xFF with Ctrl kept.
    EXPECT_EQ(ShortCut(0x1FF, ssCtrl), scNone);
    // Modifiers without a key have no text, not even "Ctrl+".
    EXPECT_EQ(ShortCutToText(scCtrl), "");
}

} // namespace vkeys_test
