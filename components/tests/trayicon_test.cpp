// The tray icon on a desktop without a tray (offscreen): the logical icon, the tip cut on the
// code-page 950 form, the Enabled gate, the order of the events and menus, and cycling
// through a list of icons on a driven clock.
#include "components/trayicon.h"

#include "components/formex.h"
#include "components/imagelist.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trayicon_test {

namespace {

// A single flat colour, so that one pixel is enough to tell which icon is meant.
QIcon Swatch(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Samples the centre of the same 16 by 16 size that Swatch paints, so the colour comes back
// unmixed by scaling or edges.
QColor ColorOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

// Every handler appends a short text to events. A test sends raw callback messages and compares
// the whole list, so a missing, extra or misplaced event fails it.
class TrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->resize(200, 100);
        // Only the form is held by a smart pointer; ex and tray are plain pointers that the
        // fixture never deletes.
        ex = new TFormEx(form.get());
        tray = &ex->TrayIcon();
        ex->OnTrayIconMouseDown = [this](TTrayIcon* sender, TMouseButton button, TShiftState shift, int, int) {
            EXPECT_EQ(sender, tray);
            // The trailing sign tells whether the shift state names the pressed button itself:
            // "down:left+" when ssLeft is in it, "down:left-" when not.
            events.push_back(std::string("down:") + Button(button) + (shift.Contains(Flag(button)) ? "+" : "-"));
        };
        ex->OnTrayIconMouseUp = [this](TTrayIcon*, TMouseButton button, TShiftState, int, int) {
            events.push_back(std::string("up:") + Button(button));
        };
        ex->OnTrayIconMouseMove = [this](TTrayIcon*, TShiftState, int, int) { events.push_back("move"); };
        ex->OnTrayIconClick = [this](TTrayIcon*) { events.push_back("click"); };
        ex->OnTrayIconDblClick = [this](TTrayIcon*) { events.push_back("dblclick"); };
    }

    static const char* Button(TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; }
    static TShiftStateFlag Flag(TMouseButton b) { return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle; }

    // Plays the part of the notification area: the icon's id goes in wParam and the mouse message
    // in lParam. The tests read events on the very next line, so they rely on the message being
    // handled before this returns.
    void Send(UINT action) { SendMessage(tray->Handle(), TTrayIcon::kCallbackMessage, TTrayIcon::kIconId, action); }

    void WatchMenu(QMenu& menu, const std::string& name)
    {
        // aboutToShow fires before the menu appears, which puts the entry at its true place among
        // the mouse events. The name is captured by value because the connection outlives this
        // call.
        QObject::connect(&menu, &QMenu::aboutToShow, [this, name] { events.push_back("popup:" + name); });
    }

    std::unique_ptr<TForm> form;
    TFormEx* ex = nullptr;
    TTrayIcon* tray = nullptr;
    std::vector<std::string> events;
};

TEST_F(TrayTest, TipIsCutTo63BytesWithoutSplittingACharacter)
{
    const std::string ascii80(80, 'x');
    std::string chinese40;
    for (int i = 0; i < 40; ++i)
        chinese40 += "報";
    struct Case {
        std::string hint;
        bool show;
        std::string tip;
    };
    // Tips are compared as UTF-8 but limited in code page 950, where this character takes two
    // bytes instead of three. 31 characters are 93 bytes here and 62 there; a leading "A" brings
    // that to 63.
    const Case cases[] = {
        {ascii80, true, std::string(63, 'x')},
        {ascii80, false, ""},
        {"short", true, "short"},
        {chinese40, true, chinese40.substr(0, 31 * 3)}, // 62 bytes: the 32nd would be split
        {"A" + chinese40, true, "A" + chinese40.substr(0, 31 * 3)}, // exactly 63 bytes
        {"", true, ""},
    };
    for (const Case& c : cases) {
        // The cases share one icon, which stays visible after the first, so the later ones also
        // cover a hint that changes while the icon is shown.
        tray->SetHint(c.hint);
        tray->SetShowHint(c.show);
        tray->SetIconVisible(true);
        EXPECT_EQ(tray->Tip(), c.tip) << c.hint;
        EXPECT_LE(plat::Utf8ToCp950(tray->Tip()).size(), 63u);
    }
}

TEST_F(TrayTest, WithoutATrayTheIconIsLogical)
{
    // The premise of the test: there is no real tray icon behind the component, so what follows is
    // its own state.
    EXPECT_EQ(tray->SystemTrayIcon(), nullptr);
    tray->SetIcon(Swatch(Qt::red));
    EXPECT_FALSE(tray->Shown());
    tray->SetIconVisible(true);
    EXPECT_TRUE(tray->Shown());
    EXPECT_EQ(ColorOf(tray->Icon()), QColor(Qt::red));
    tray->SetIconVisible(false);
    EXPECT_FALSE(tray->Shown());
    // The tray's window also receives the session's shutdown query, and an answer of 0 would hold
    // up the end of the session.
    EXPECT_EQ(SendMessage(tray->Handle(), WM_QUERYENDSESSION, 0, 0), 1);
}

TEST_F(TrayTest, DisabledIconReportsNothing)
{
    QMenu left;
    WatchMenu(left, "left");
    tray->SetLeftPopupMenu(&left);
    tray->SetIconVisible(true);
    // SetEnabled has not been called yet, so the test also pins disabled as the starting state.
    for (UINT action : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MBUTTONUP})
        Send(action);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(left.isVisible());
    tray->SetEnabled(true);
    Send(WM_MOUSEMOVE);
    // Exactly one entry: the messages sent while disabled were dropped, not kept for later.
    EXPECT_EQ(events, std::vector<std::string>{"move"});
}

TEST_F(TrayTest, EventsAndMenusComeInTheNotificationAreasOrder)
{
    QMenu left;
    QMenu right;
    WatchMenu(left, "left");
    WatchMenu(right, "right");
    tray->SetLeftPopupMenu(&left);
    tray->SetRightPopUpMenu(&right);
    tray->SetEnabled(true);
    form->Show();

    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    // The menu opens on the press, before the release is reported, and the click comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"down:left+", "popup:left", "up:left", "click"}));
    EXPECT_TRUE(left.isVisible());
    // Closed here so that the last check of this test can prove the menu did not open again.
    left.hide();

    events.clear();
    Send(WM_RBUTTONDOWN);
    Send(WM_RBUTTONUP);
    Send(WM_MBUTTONDOWN);
    Send(WM_MBUTTONUP);
    Send(WM_RBUTTONDBLCLK); // ignored
    // Only the left button ends in a click; right and middle stop at the release, and the middle
    // button has no menu.
    EXPECT_EQ(events,
              (std::vector<std::string>{"down:right+", "popup:right", "up:right", "down:middle+", "up:middle"}));
    right.hide();

    // A menu whose automatic pop-up is off stays shut.
    events.clear();
    // A dynamic property on the menu itself carries the switch, so its name must match the text
    // the component looks up. The press is still reported.
    left.setProperty("AutoPopup", false);
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(events, std::vector<std::string>{"down:left+"});
    EXPECT_FALSE(left.isVisible());
}

TEST_F(TrayTest, DoubleClickRunsTheRightMenusDefaultItemOnlyWithoutALeftMenu)
{
    QMenu right;
    QAction* open = right.addAction("Open");
    int opened = 0;
    QObject::connect(open, &QAction::triggered, [&] { ++opened; });
    right.setDefaultAction(open);
    tray->SetRightPopUpMenu(&right);
    tray->SetEnabled(true);
    Send(WM_LBUTTONDBLCLK);
    // A lone double-click message yields one event, with no press or click made up around it.
    EXPECT_EQ(events, std::vector<std::string>{"dblclick"});
    EXPECT_EQ(opened, 1);

    QMenu left;
    tray->SetLeftPopupMenu(&left);
    // The right menu and its default item are still attached; the left menu alone keeps the count
    // at 1.
    Send(WM_LBUTTONDBLCLK);
    EXPECT_EQ(opened, 1);
}

// The menu opens beside the icon and never over it, so that a further click on the icon is a
// click on the icon, not on an item.
TEST(TrayMenuPlace, BesideTheIconOnTheScreen)
{
    struct Case {
        const char* name;
        QRect icon;
        QPoint at;
    };
    const QRect area(0, 0, 1280, 1024);
    const QSize menu(120, 66);
    // Where the menu would run off the right side, its right edge lines up with the icon's: 1262 +
    // 18 - 120 = 1160. It sits above the icon when there is no room below, 1005 - 66 = 939, and
    // otherwise starts at the icon's lower edge.
    const Case cases[] = {
        {"panel at the bottom right", QRect(1262, 1005, 18, 18), QPoint(1160, 939)},
        {"panel at the top right", QRect(1262, 0, 18, 18), QPoint(1160, 18)},
        {"panel at the top left", QRect(0, 0, 18, 18), QPoint(0, 18)},
        {"panel at the bottom left", QRect(4, 1005, 18, 18), QPoint(4, 939)},
        {"an icon wider than the menu's room", QRect(1200, 1000, 18, 24), QPoint(1098, 934)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = TTrayIcon::MenuPlace(c.icon, menu, area);
        EXPECT_EQ(at, c.at);
        // Touching is allowed: a menu at 939 with height 66 ends on row 1004, just before an icon
        // that starts at 1005.
        EXPECT_FALSE(QRect(at, menu).intersects(c.icon));
        EXPECT_TRUE(area.contains(QRect(at, menu)));
    }
}

TEST_F(TrayTest, CyclingShowsEachIconAfterReportingItsIndex)
{
    // Time moves only through Advance, so the 200 ms default interval can be tested at its exact
    // edge, 199 and then 1 more.
    plat::test::DrivenClock clock;
    TImageList list;
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    for (const QColor& c : colors)
        list.Add(Swatch(c));
    tray->SetIconList(&list);
    // Black is not in the list, so even the first report can be told from the icon that follows
    // it.
    tray->SetIcon(Swatch(Qt::black));
    tray->SetIconVisible(true);
    std::vector<int> indexes;
    ex->OnTrayIconCycle = [&](TTrayIcon*, int index) {
        // Reported before the icon changes.
        const QColor shown = ColorOf(tray->Icon());
        EXPECT_NE(shown, colors[index]);
        indexes.push_back(index);
    };
    tray->SetCycleIcons(true);
    clock.Advance(199);
    EXPECT_TRUE(indexes.empty());
    clock.Advance(1);
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(ColorOf(tray->Icon()), QColor(Qt::red));
    // Three more intervals: indexes 1 and 2, then back to 0 at the end of the list.
    clock.Advance(600, 200);
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(ColorOf(tray->Icon()), QColor(Qt::red));

    // A new interval applies to the running cycle; switching off stops it.
    tray->SetCycleInterval(50);
    clock.Advance(100, 50);
    // Two reports in 100 ms on top of the four before; the old interval would have given none.
    EXPECT_EQ(indexes.size(), 6u);
    tray->SetCycleIcons(false);
    clock.Advance(1000, 50);
    EXPECT_EQ(indexes.size(), 6u);
}

} // namespace

} // namespace trayicon_test
