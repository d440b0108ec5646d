// Hot keys: the table read from Hotkey.ini and the receiver lists with their levels.
#include "host/frames/hotkeys.h"

#include "platform/core/winmessages.h"
#include "platform/ui/component.h"
#include "platform/ui/vkeys.h"
#include "testsupport/testkit.h"

#include <QtGui/QKeyEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace hotkeys_test {

namespace {

// Turns hot key section names into keys and modifiers, loads them from Hotkey.ini into a list, and
// passes key messages through a chain of receivers. A section name such as "112C" becomes a
// THotkeyItem, and THotkeyList answers a key and shift state with the function number of the first
// item that matches, or -1. The previewer works apart from the list: it orders receivers by level
// and offers them a key until one sets the handled flag. The last test joins the parts for real
// input, from a Qt key event through a key message to the list's look-up.
TEST(HotkeyItem, SectionNamesGiveKeyModifiersAndMaskMode)
{
    struct Case {
        const char* section;
        WORD key;
        TShiftState shift;
        bool matches;
    };
    const TShiftState ctrl = TShiftState(ssCtrl);
    const TShiftState ctrlShift = ssCtrl | ssShift;
    // The leading number is the virtual key, 112 being VK_F1 and 65 the letter A; S, A and C then
    // stand for Shift, Alt and Ctrl. Without M the modifiers must be exactly those named. With M
    // they must be held but others may be too, so "112MC" takes Ctrl+Shift+F1 and refuses F1
    // alone. A number too large for a key must not wrap round to one that exists.
    const Case cases[] = {
        {"112C", VK_F1, ctrl, true},          {"112C", VK_F1, ctrlShift, false},
        {"112C", VK_F2, ctrl, false},         {"112MC", VK_F1, ctrl, true},
        {"112MC", VK_F1, ctrlShift, true},    {"112MC", VK_F1, TShiftState(), false},
        {"C112", VK_F1, ctrl, false}, // no leading number: no key
        {"65SA", 'A', ssShift | ssAlt, true}, {"65sa", 'A', TShiftState(), true}, // small letters are no modifiers
        {"99999999999C", VK_F1, ctrl, false},
    };
    for (const Case& c : cases) {
        THotkeyItem item(c.section, 1);
        EXPECT_EQ(c.matches, item.Matches(c.key, THotkeyList::ModifiersOf(c.shift))) << c.section;
    }
    EXPECT_EQ(" Press Ctrl+F1", THotkeyItem("112C", 1).Description);
    EXPECT_EQ(" Mask Ctrl+F1", THotkeyItem("112MC", 1).Description);
    // A name without a leading number leaves the item with the no-key value, so ordinary sections
    // do not turn into hot keys.
    EXPECT_EQ(HotkeyNoKey, THotkeyItem("Next", 1).Key);
}

TEST(HotkeyList, ReadsConfigFirstAndWritesOnlyThatCopy)
{
    plat::test::TempAppRoot root;
    // Four sections, of which two make items: [113] has the function number -1 and [114] has none,
    // so neither is kept.
    const std::string shipped = "[112C]\nFuncID=1\n[112MC]\nFuncID=2\n[113]\nFuncID=-1\n[114]\nDescription=x\n";
    root.Write("System/Hotkey.ini", shipped);

    THotkeyList list;
    list.LoadHotkeys(root.Path());
    ASSERT_EQ(2, list.Count());
    // Ctrl+F1 fits both [112C] and [112MC]; with Shift added only the mask item still fits.
    EXPECT_EQ(1, list.FindFunction(VK_F1, TShiftState(ssCtrl))); // first in file order wins
    EXPECT_EQ(2, list.FindFunction(VK_F1, ssCtrl | ssShift));
    // 113 is VK_F2, but its section was dropped, so the look-up gives -1 for not found.
    EXPECT_EQ(-1, list.FindFunction(VK_F2, TShiftState()));
    EXPECT_EQ(shipped, root.Read("System/Hotkey.ini")); // never rewritten

    root.Write("Config/Hotkey.ini", "[113A]\nFuncID=3\n");
    // The shipped file is still there with its two usable sections, so a count of 1 shows that the
    // Config copy replaces it and is not merged with it.
    THotkeyList config;
    config.LoadHotkeys(root.Path());
    ASSERT_EQ(1, config.Count());
    EXPECT_EQ(3, config.FindFunction(VK_F2, TShiftState(ssAlt)));
    // The section had no description, so loading wrote the generated one into this copy. The blank
    // after '=' belongs to the text.
    EXPECT_NE(std::string::npos, root.Read("Config/Hotkey.ini").find("Description= Press Alt+F2"));
}

TEST(HotkeyPreviewer, LevelKindsPlaceReceiversAndTheBoundsFollowRemovals)
{
    THotkeyPreviewer p;
    TComponent a, b, c, d, e;
    // AddReceiver returns the entry's index; the second argument is the kind of placement. Kind 1
    // joins the lowest negative level, or starts -1 when there is none, and kind 3 opens a new
    // level below. On the upper side kind 2 starts level 1 here, and kind 4 opens a level above
    // the highest.
    EXPECT_EQ(0, p.AddReceiver(&a, 1, nullptr, nullptr));
    EXPECT_EQ(-1, p.Receiver(0)->Level);
    p.AddReceiver(&b, 3, nullptr, nullptr);
    EXPECT_EQ(-2, p.Receiver(1)->Level);
    p.AddReceiver(&c, 1, nullptr, nullptr);
    EXPECT_EQ(-2, p.Receiver(2)->Level); // joins the lowest level
    p.AddReceiver(&d, 2, nullptr, nullptr);
    p.AddReceiver(&e, 4, nullptr, nullptr);
    EXPECT_EQ(1, p.Receiver(3)->Level);
    EXPECT_EQ(2, p.Receiver(4)->Level);
    EXPECT_EQ(2, p.HighestLevel());

    // The same receiver again: its first entry stays.
    EXPECT_EQ(0, p.AddReceiver(&a, 4, nullptr, nullptr));
    EXPECT_EQ(-1, p.Receiver(0)->Level);

    // RemoveReceiver returns the index the entry had, or -1 when the receiver is not in the list.
    // The bounds are worked out from what is left: without this entry the highest level falls from
    // 2 to 1.
    EXPECT_EQ(4, p.RemoveReceiver(&e));
    EXPECT_EQ(1, p.HighestLevel());
    EXPECT_EQ(3, p.RemoveReceiver(&d));
    EXPECT_EQ(0, p.HighestLevel()); // only negative levels are left
    EXPECT_EQ(-1, p.RemoveReceiver(&d));
    p.RemoveReceiver(&b);
    p.RemoveReceiver(&c);
    EXPECT_EQ(-1, p.LowestLevel());
}

TEST(HotkeyPreviewer, OffersKeysFromTheHighestLevelAndStopsWhenHandled)
{
    THotkeyPreviewer p;
    TComponent low, mid, high, none, thrower;
    std::vector<std::string> seen;
    // The callbacks below capture nothing, so they reach the local vector through this static
    // pointer, which is set anew on each run.
    static std::vector<std::string>* log = nullptr;
    log = &seen;
    THotkeyNoticeProc note = [](TWMKey*, bool*, void* data) { log->push_back(static_cast<const char*>(data)); };
    THotkeyNoticeProc stop = [](TWMKey*, bool* handled, void* data) {
        log->push_back(static_cast<const char*>(data));
        *handled = true;
    };
    THotkeyNoticeProc raise = [](TWMKey*, bool*, void*) { throw std::runtime_error("bad"); };
    // The receivers are added in another order than the expected one, so the result must come from
    // the levels. The one without a callback and the one that throws share level 0 with "mid";
    // both are logged, and the key still gets to "mid" and "low".
    p.AddReceiver(&low, 1, stop, const_cast<char*>("low"));
    p.AddReceiver(&none, 0, nullptr, nullptr);
    p.AddReceiver(&thrower, 0, raise, nullptr);
    p.AddReceiver(&mid, 0, note, const_cast<char*>("mid"));
    p.AddReceiver(&high, 2, note, const_cast<char*>("high"));

    plat::test::DebugCapture capture;
    TWMKey key = MakeKeyMessage(WM_KEYDOWN, VK_F5, TShiftState(ssCtrl));
    bool handled = false;
    p.PreviewKey(&key, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ((std::vector<std::string>{"high", "mid", "low"}), seen);
    EXPECT_TRUE(capture.Contains("<DeskHost><HotkeyNotice><Exception><No Callback Func.><NonVclControl_"));
    EXPECT_TRUE(capture.Contains("<DeskHost><HotkeyNotice><Exception><Callback Error>"));

    // A receiver that handles the key keeps it from the levels below.
    seen.clear();
    // The flag is still true from the first pass and would otherwise say nothing about the second.
    handled = false;
    // Adding a receiver that is already listed keeps its first entry, so it must be removed before
    // it can get the other callback and level.
    p.RemoveReceiver(&high);
    p.AddReceiver(&high, 4, stop, const_cast<char*>("high"));
    p.PreviewKey(&key, &handled);
    EXPECT_EQ(std::vector<std::string>{"high"}, seen);
    EXPECT_EQ(TShiftState(ssCtrl), KeyDataToShiftState(key.KeyData));
}

} // namespace

namespace {

TEST(HotkeyList, AQtKeyPressFindsItsFunctionThroughItsVirtualKey)
{
    plat::test::TempAppRoot root;
    root.Write("System/Hotkey.ini", "[112C]\nFuncID=1\n[66MC]\nFuncID=3\n");
    THotkeyList list;
    list.LoadHotkeys(root.Path());
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int function;
    };
    // 66 is the virtual key of B. Its section has the mask letter, so Alt on top of Ctrl is
    // accepted, while the extra Shift on F1 is not.
    const Case cases[] = {
        {Qt::Key_F1, Qt::ControlModifier, 1},
        {Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, 3},
        {Qt::Key_F1, Qt::NoModifier, -1},
    };
    for (const Case& c : cases) {
        // The event carries just the Qt key and modifiers, with no native key code, so the virtual
        // key has to be derived from the Qt key.
        QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        TWMKey key;
        ASSERT_TRUE(KeyMessageFromEvent(event, key));
        EXPECT_EQ(c.function, list.FindFunction(key.CharCode, KeyDataToShiftState(key.KeyData))) << c.qtKey;
    }
}

} // namespace

} // namespace hotkeys_test
