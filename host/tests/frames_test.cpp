// The MDI frame as a real widget: naming and its frame file, band items, the close protocol
// with the host, hot keys and short cuts, its messages, the active child's mark and zoom, the
// language registration, the host's input and exception hooks, and the two small windows.
#include "framefixture.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "host/controller/speedmode.h"
#include "host/frames/hotkeys.h"
#include "host/frames/inputhooks.h"
#include "host/frames/viewchanging.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include <map>

#include <sys/resource.h>

namespace frames_test {

using namespace deskapi;

namespace {

using frametest::Child;
using frametest::FrameTest;
using frametest::ViewFile;

class FrameFormTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        root.Write("MultiFrame/Palvenor/MultiView.ini", "[View1]\n[View2]\n");
        root.Write("MultiFrame/Palvenor/View1.ini",
                   ViewFile(1,
                            Child("A1", "TFormSampleA", "a1", 0, 0, 400, 300) +
                                Child("B1", "TFormSampleB", "b1", 400, 0, 400, 300) +
                                Child("A9", "TFormSampleA", "a9", 0, 300, 400, 300)));
        root.Write("MultiFrame/Palvenor/View2.ini", ViewFile(1, Child("A2", "TFormSampleA", "a2")));
    }

    void Activate(TVantoro* frame, TForm* child)
    {
        frame->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
        frame->TrackActiveChild();
    }
};

TEST_F(FrameFormTest, NamesAndDefaultGroups)
{
    root.Write("MultiFrame/ViewsGroup.ini", "[Palvenor]\nViewPath=Palvenor\n[Night]\nViewPath=Night\n[Trading]\n");
    groups = std::make_unique<TViewsGroup>(root.Path());
    FrameHost().ViewsGroup = groups.get();
    TVantoro* first = OpenFrame();
    EXPECT_EQ(first->Name(), "Vantoro");
    EXPECT_EQ(first->FrameName(), "Vantoro");
    EXPECT_EQ(first->DefaultGroupName(), "Palvenor");

    root.Write("MultiFrame/Vantoro_3.ini",
               "[System]\nMultiView=Night\nBandCount=3\n[BandItem00]\nName=Menu\n"
               "Params=0A0B\n[BandItem02]\nName=Clock\nVisible=0\n");
    TVantoro* second = OpenFrame("Vantoro_3");
    EXPECT_EQ(second->Name(), "Vantoro_1");
    EXPECT_EQ(second->FrameName(), "Vantoro_1"); // a numbered name follows the component name
    EXPECT_EQ(second->DefaultGroupName(), "Palvenor");
    EXPECT_EQ(second->MultiView->GetName(), "Night"); // read under the name it was given
    ASSERT_EQ(second->Bands().size(), 2u); // positions 0 and 2
    EXPECT_EQ(second->Bands()[0]->BandItemName, "BandItem00");
    EXPECT_EQ(second->Bands()[0]->Params.Size(), 2);
    EXPECT_FALSE(second->Bands()[1]->IsVisible());
    EXPECT_FALSE(FileExists(root.Path() + "MultiFrame/Vantoro_3.ini"));
    EXPECT_TRUE(FileExists(root.Path() + "MultiFrame/Vantoro_1.ini"));

    // A count far beyond the band sections reads the bands there are, at once.
    root.Write("MultiFrame/Vantoro_4.ini",
               "[System]\nMultiView=Night\nBandCount=2000000000\n[BandItem00]\nName=Menu\n[BandItem07]\nName=Clock\n");
    TVantoro* fourth = OpenFrame("Vantoro_4");
    ASSERT_EQ(fourth->Bands().size(), 2u);
    EXPECT_EQ(fourth->Bands()[1]->BandItemName, "BandItem07");

    TVantoro* third = OpenFrame("Vantoro_Trading");
    EXPECT_EQ(third->FrameName(), "Vantoro_Trading");
    EXPECT_EQ(third->DefaultGroupName(), "Trading");
    EXPECT_EQ(third->MultiView->GetName(), "Trading"); // no frame file: the default group
    EXPECT_EQ(third->CurrentView->Folder(), root.Path() + "MultiFrame/Default");
}

TEST_F(FrameFormTest, FrameFileWrittenWithGroupAndBandsOrDeletedWithoutGroup)
{
    TVantoro* frame = OpenFrame();
    root.Write("MultiFrame/Vantoro.ini",
               "[System]\nBandCount=1\n[BandItem00]\nName=Menu\nBandItemName=Main\nParams=FF\n");
    frame->ReloadFrameFile();
    frame->SaveFrameFile();
    TMemIniFile ini(root.Path() + "MultiFrame/Vantoro.ini");
    EXPECT_EQ(ini.ReadString("System", "MultiView", ""), "Palvenor");
    // No band library makes "Menu": the item is counted but has no window, so no section.
    EXPECT_EQ(ini.ReadInteger("System", "BandCount", 0), 1);
    EXPECT_FALSE(ini.SectionExists("BandItem00"));

    frame->MultiView->Attach(nullptr);
    frame->SaveFrameFile();
    EXPECT_FALSE(FileExists(root.Path() + "MultiFrame/Vantoro.ini"));
}

TEST_F(FrameFormTest, ModuleMenuFollowsTheCatalogueAndItsCategories)
{
    TVantoro* frame = OpenFrame();
    const QList<QAction*> items = frame->MenuNewWindow->actions();
    ASSERT_EQ(items.size(), 2);
    ASSERT_NE(items[0]->menu(), nullptr);
    EXPECT_EQ(items[0]->text(), "Quotes");
    EXPECT_EQ(items[0]->menu()->actions().at(0)->text(), "Sample A");
    EXPECT_EQ(items[1]->text(), "Sample B"); // no category: at the root
}

TEST_F(FrameFormTest, CloseAsksTheHostAndFollowsItsAnswer)
{
    TVantoro* frame = OpenFrame();
    frame->Close();
    plat::test::PumpEvents();
    ASSERT_EQ(host->Count(HM_FRAMECLOSE), 1);
    EXPECT_EQ(host->Messages.back().WParam, reinterpret_cast<WPARAM>(frame));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->CloseRequested());
    ::SendMessage(frame->Handle(), HM_FRAMECLOSE, 0, 0);
    EXPECT_FALSE(frame->CloseRequested());
    ::SendMessage(frame->Handle(), HM_FRAMECLOSE, 0, 1);
    EXPECT_FALSE(frame->KeepFrameFile());
}

TEST_F(FrameFormTest, WhatClosingLeavesOfTheFrameFile)
{
    struct Case {
        const char* name;
        bool closeRequested;
        bool lastFrameYes;
        bool kept;
    } cases[] = {
        {"Vantoro", true, false, false}, // the user closed it while others remain
        {"Vantoro_Trading", true, false, true}, // a text suffix keeps its file
        {"Vantoro", true, true, true}, // the last frame with the user's yes
        {"Vantoro", false, false, true}, // the host ends: frames keep their files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.lastFrameYes ? " last" : "") + (c.closeRequested ? " closed" : ""));
        TVantoro* frame = OpenFrame(c.name);
        const std::string file = root.Path() + "MultiFrame/" + frame->FrameName() + ".ini";
        if (c.closeRequested) {
            frame->Close();
            plat::test::PumpEvents();
        }
        if (c.lastFrameYes)
            ::SendMessage(frame->Handle(), HM_FRAMECLOSE, 0, 1);
        frame->Free();
        plat::test::PumpEvents();
        EXPECT_EQ(FileExists(file), c.kept);
        DeleteFile(file);
    }
}

TEST_F(FrameFormTest, HotKeysAndShortCuts)
{
    std::map<WORD, int> table = {{VK_F1, 1}, {VK_F2, 2}, {VK_F3, 3}, {VK_F5, 5}, {VK_F6, 0}};
    FrameHost().HotkeyFunction = [&](WORD key, TShiftState) {
        auto it = table.find(key);
        return it == table.end() ? -1 : it->second;
    };
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View2"); // a single live child
    TForm* only = WindowOf(frame, "A2");
    Activate(frame, only);
    struct Case {
        WORD key;
        bool handled;
    } cases[] = {{VK_F1, true}, {VK_F2, true}, {VK_F5, true}, {VK_F6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TWMKey key = MakeKeyMessage(WM_KEYDOWN, c.key, TShiftState());
        EXPECT_EQ(frame->HandleFrameHotkey(&key), c.handled);
    }
    TWMKey f3 = MakeKeyMessage(WM_KEYDOWN, VK_F3, TShiftState());
    EXPECT_TRUE(frame->HandleFrameHotkey(&f3));
    EXPECT_FALSE(frame->ShowBand());

    // A key no frame function takes goes to the active module, which handles it...
    bool handled = false;
    TWMKey key = MakeKeyMessage(WM_KEYDOWN, 'Q', TShiftState());
    frame->FormShortCut(&key, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(WindowCount("TFormSampleA", only, "ShortCutEvent"), 1);
    // ...unless it leaves a positive result in the key message.
    key.Result = 1;
    frame->FormShortCut(&key, &handled);
    EXPECT_FALSE(handled);

    frame->SelectViewByName("View1");
    Activate(frame, WindowOf(frame, "B1"));
    frame->ToggleZoom();
    ASSERT_TRUE(frame->Zoomed());
    TWMKey f1 = MakeKeyMessage(WM_KEYDOWN, VK_F1, TShiftState());
    EXPECT_FALSE(frame->HandleFrameHotkey(&f1));
    frame->ToggleZoom();
    EXPECT_TRUE(frame->HandleFrameHotkey(&f1));
    EXPECT_NE(frame->ActiveChild(), WindowOf(frame, "B1")); // the next child came forward
}

// The keys saved in the hot-key set-up bring the frame's window of their function forward: the
// hot-key file's chosen set at first, the user's own set once the user's file chose it, read
// again as soon as that file changes.
TEST_F(FrameFormTest, HotKeySetUpKeysBringTheirWindowForward)
{
    FrameHost().HotkeyFunction = [](WORD, TShiftState) { return -1; };
    root.Write("System/ChordMap.Ini",
               "[Inis]\n1=Keys\n[Keys]\nCaption=K\nIni=System\\Keys.ini\nUserIni=Config\\Keys.ini\n");
    root.Write("System/Keys.ini",
               "[Sets]\n一=SET1\n自訂=USER\n[Config]\nCurrentSets=一\n"
               "[Function]\n甲=TFormSampleA\n乙=TFormSampleB\n丙=\n[SET1]\n乙=118\n丙=119\n");
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    TForm* a1 = WindowOf(frame, "A1");
    TForm* b1 = WindowOf(frame, "B1");
    TForm* a9 = WindowOf(frame, "A9");
    Activate(frame, a1);
    const auto press = [&](WORD vk, TShiftState shift) {
        TWMKey key = MakeKeyMessage(WM_KEYDOWN, vk, shift);
        bool handled = false;
        frame->FormShortCut(&key, &handled);
        return handled;
    };
    // The window's own keys come first: the sample leaves the function keys to the frame.
    const int moduleKeys = WindowCount("TFormSampleA", a1, "ShortCutEvent");
    EXPECT_TRUE(press(VK_F7, TShiftState()));
    EXPECT_EQ(WindowCount("TFormSampleA", a1, "ShortCutEvent"), moduleKeys + 1);
    EXPECT_EQ(frame->ActiveChild(), b1);
    // A function without a window, and a key of no function, change nothing.
    EXPECT_FALSE(press(VK_F8, TShiftState()));
    EXPECT_FALSE(press(VK_F9, TShiftState()));
    EXPECT_EQ(frame->ActiveChild(), b1);

    // The user's set saved: F7 now walks the A windows, Ctrl+F2 brings B back.
    root.Write("Config/Keys.ini", "[Config]\nCurrentSets=自訂\n[USER]\n甲=118\n乙=262257\n");
    EXPECT_TRUE(press(VK_F7, TShiftState()));
    TForm* first = frame->ActiveChild();
    EXPECT_TRUE(first == a1 || first == a9);
    EXPECT_TRUE(press(VK_F7, TShiftState()));
    EXPECT_EQ(frame->ActiveChild(), first == a1 ? a9 : a1);
    EXPECT_TRUE(press(VK_F7, TShiftState()));
    EXPECT_EQ(frame->ActiveChild(), first);
    EXPECT_TRUE(press(VK_F2, TShiftState(ssCtrl)));
    EXPECT_EQ(frame->ActiveChild(), b1);
    EXPECT_TRUE(press(VK_F2, TShiftState(ssCtrl))); // the only one stays
    EXPECT_EQ(frame->ActiveChild(), b1);
    // Another window's kind: A2's view has no B.
    frame->SelectViewByName("View2");
    Activate(frame, WindowOf(frame, "A2"));
    EXPECT_FALSE(press(VK_F2, TShiftState(ssCtrl)));
    // A key the window takes itself stays the window's.
    Activate(frame, WindowOf(frame, "A2"));
    root.Write("Config/Keys.ini", "[Config]\nCurrentSets=自訂\n[USER]\n甲=81\n");
    frame->SelectViewByName("View1");
    Activate(frame, b1);
    EXPECT_TRUE(press('Q', TShiftState()));
    EXPECT_EQ(frame->ActiveChild(), b1);
}

// A function that is one of its window's own keys ("class|key"): its key in the chosen set brings
// the window forward and hands the window that key, as the board's F8 opens its stock selection.
TEST_F(FrameFormTest, AHotKeyOfAWindowsOwnKeyHandsTheWindowThatKey)
{
    FrameHost().HotkeyFunction = [](WORD, TShiftState) { return -1; };
    root.Write("System/ChordMap.Ini",
               "[Inis]\n1=Keys\n[Keys]\nCaption=K\nIni=System\\Keys.ini\nUserIni=Config\\Keys.ini\n");
    root.Write("System/Keys.ini",
               "[Sets]\n一=SET1\n[Config]\nCurrentSets=一\n"
               "[Function]\n選股=TFormSampleB|119\n壞=TFormSampleA|x\n[SET1]\n選股=65658\n壞=117\n");
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    Activate(frame, WindowOf(frame, "A1"));
    static std::vector<WORD> taken;
    taken.clear();
    const deskapi::THotkeyRegistration receiver{0, 0,
                                                [](TWMKey* key, bool* handled, void*) {
                                                    taken.push_back(key->CharCode);
                                                    *handled = key->CharCode == VK_F8;
                                                },
                                                nullptr};
    ASSERT_GE(frame->HotkeyNotice(WindowOf(frame, "B1"), &receiver), 0);
    TWMKey key = MakeKeyMessage(WM_KEYDOWN, VK_F11, TShiftState(ssShift));
    bool handled = false;
    frame->FormShortCut(&key, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(frame->ActiveChild(), WindowOf(frame, "B1"));
    EXPECT_EQ(taken, (std::vector<WORD>{VK_F11, VK_F8})) << "the pressed key first, then the handed F8";
    // A handed key that is no key code hands nothing; the window still comes forward.
    taken.clear();
    key = MakeKeyMessage(WM_KEYDOWN, VK_F6, TShiftState());
    frame->FormShortCut(&key, &handled);
    EXPECT_NE(frame->ActiveChild(), WindowOf(frame, "B1"));
    EXPECT_EQ(taken, (std::vector<WORD>{VK_F6}));
    frame->HotkeyNotice(WindowOf(frame, "B1"), nullptr);
}

TEST_F(FrameFormTest, ChildStatusZoomAndMark)
{
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    TForm* a = WindowOf(frame, "A1");
    TForm* b = WindowOf(frame, "B1");
    Activate(frame, b);
    ASSERT_EQ(frame->ActiveChild(), b);
    EXPECT_TRUE(frame->ActiveMarkShown());
    EXPECT_EQ(frame->ActiveMark(), ActiveFrameMark(ChildWindowBounds(b), 2));
    EXPECT_EQ(::SendMessage(frame->Handle(), FM_ACTIVECHILD, 0, 0), reinterpret_cast<LRESULT>(b));

    ::SendMessage(frame->Handle(), VNTR_ZOOMCHILD, 0, 0);
    EXPECT_TRUE(frame->Zoomed());
    EXPECT_EQ(ChildWindowBounds(b), frame->ClientArea());
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_CHILDSTATUS, reinterpret_cast<WPARAM>(b), 0), 0x10000);
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_CHILDSTATUS, reinterpret_cast<WPARAM>(a), 0), 0);
    ::SendMessage(frame->Handle(), VNTR_CHILDFOCUS, reinterpret_cast<WPARAM>(a), 0); // ignored while zoomed
    EXPECT_EQ(frame->FindActiveChild(), b);
    ::SendMessage(frame->Handle(), VNTR_CHILDSIZE, 0, 0);
    EXPECT_FALSE(frame->Zoomed());
    EXPECT_EQ(ChildWindowBounds(b), Bounds(402, 2, 396, 296));
    ::SendMessage(frame->Handle(), VNTR_CHILDFOCUS, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(frame->FindActiveChild(), a);

    // A border colour of -1: no mark.
    params->ActiveMDIChildBorderColor = -1;
    Activate(frame, b);
    EXPECT_EQ(frame->ActiveMark(), ActiveFrameMark(ChildWindowBounds(a), 2)); // not moved to b
}

// The mark as the user sees it: the client's pixels, taken after the marked window moved and
// after it shrank. The mark lies on the client's own surface, outside the window.
TEST_F(FrameFormTest, ActiveMarkFollowsTheWindowWhenItMovesOrChangesSize)
{
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    TForm* b = WindowOf(frame, "B1");
    Activate(frame, b);
    QWidget* client = frame->MDIClient()->viewport();
    auto shot = [&] {
        plat::test::PumpEvents();
        return client->grab().toImage();
    };
    // The pixels of the mark's bottom and right edges that no window covers: red or not red.
    auto edges = [](const QImage& image, const TRect& bounds, bool red, const TRect& cover) {
        const TRect m = ActiveFrameMark(bounds, 2);
        auto inside = [&](int x, int y) {
            return x >= cover.Left && x < cover.Right && y >= cover.Top && y < cover.Bottom;
        };
        int checked = 0;
        for (int x = m.Left + 2; x < m.Right - 2; x += 5)
            if (!inside(x, m.Bottom)) {
                ++checked;
                if ((image.pixelColor(x, m.Bottom) == QColor(255, 0, 0)) != red)
                    return false;
            }
        for (int y = m.Top + 2; y < m.Bottom - 2; y += 5)
            if (!inside(m.Right, y)) {
                ++checked;
                if ((image.pixelColor(m.Right, y) == QColor(255, 0, 0)) != red)
                    return false;
            }
        return checked > 10;
    };
    // In the free part of the client (the other windows cover its left half and its top).
    const TRect first = Bounds(420, 320, 250, 180);
    SetChildWindowBounds(b, first);
    ASSERT_TRUE(edges(shot(), first, true, TRect{}));

    const TRect moved = Bounds(480, 380, 220, 150);
    SetChildWindowBounds(b, moved);
    const QImage afterMove = shot();
    afterMove.save(QCoreApplication::applicationDirPath() + "/host-active-mark-moved.png");
    EXPECT_TRUE(edges(afterMove, moved, true, TRect{}));
    EXPECT_TRUE(edges(afterMove, first, false, moved)); // nothing left behind where it was

    const TRect shrunk = Bounds(480, 380, 150, 100);
    SetChildWindowBounds(b, shrunk);
    const QImage afterResize = shot();
    EXPECT_TRUE(edges(afterResize, shrunk, true, TRect{}));
    EXPECT_TRUE(edges(afterResize, moved, false, shrunk));
}

TEST(FrameMarkTest, Corners)
{
    struct Case {
        int w;
        TRect expected;
    } cases[] = {
        {0, Rect(11, 21, 102, 202)}, // zero width: from L+1, T+1 to R+2, B+2
        {2, Rect(11, 21, 103, 203)},
        {5, Rect(9, 19, 104, 204)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(ActiveFrameMark(Rect(10, 20, 100, 200), c.w), c.expected);
    }
}

TEST_F(FrameFormTest, ClientResizeTakesOnlyPositiveSides)
{
    TVantoro* frame = OpenFrame();
    const TRect before = frame->ClientArea();
    QWidget* viewport = frame->MDIClient()->viewport();
    QResizeEvent event(QSize(500, 0), viewport->size());
    QCoreApplication::sendEvent(viewport, &event);
    EXPECT_EQ(frame->ClientArea(), Rect(before.Left, before.Top, before.Left + 500, before.Bottom));
}

TEST_F(FrameFormTest, MessagesFromHostAndModules)
{
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    TForm* a1 = WindowOf(frame, "A1");
    TForm* a9 = WindowOf(frame, "A9");
    TForm* b1 = WindowOf(frame, "B1");

    // The view on show again: nothing; another one: switched.
    TViewItemData* current = frame->GetCurrentViewRecord();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_CHANGEVIEW, 0, reinterpret_cast<LPARAM>(current)), 0);
    EXPECT_EQ(::SendMessage(frame->Handle(), FM_CURRENTVIEW, 0, 0), reinterpret_cast<LRESULT>(current));
    EXPECT_EQ(::SendMessage(frame->Handle(), FM_VIEWGROUP, 0, 0), reinterpret_cast<LRESULT>(groups->Get(0)));

    // Class notices reach the sender's class and the classes derived from it.
    std::map<TForm*, int> notices;
    for (TForm* w : {a1, a9, b1})
        w->HookWindowProc([&notices, w](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg == FM_CLASSNOTICE)
                ++notices[w];
            return false;
        });
    ::SendMessage(frame->Handle(), VNTR_BROADCASTSEND, reinterpret_cast<WPARAM>(a1), 7);
    EXPECT_EQ(notices[a1], 1);
    EXPECT_EQ(notices[a9], 1);
    EXPECT_EQ(notices[b1], 1); // TFormSampleB derives from TFormSampleA
    ::SendMessage(frame->Handle(), VNTR_BROADCASTSEND, reinterpret_cast<WPARAM>(b1), 7);
    EXPECT_EQ(notices[a1], 1);
    EXPECT_EQ(notices[b1], 2);

    // The size block, the frame-loaded relay and the quote relay.
    TViewSizes block{};
    EXPECT_EQ(::SendMessage(frame->Handle(), FM_CLIENTSIZES, 0, reinterpret_cast<LPARAM>(&block)), 1);
    EXPECT_EQ(block.ClientWidth, frame->ClientArea().Width());
    EXPECT_EQ(::SendMessage(frame->Handle(), FM_CLIENTSIZES, 0, 0), 0);
    ::PostMessage(frame->Handle(), HM_FRAMELOADED, 0, 0);
    int quotes = 0;
    a1->HookWindowProc([&quotes](UINT msg, WPARAM, LPARAM, LRESULT&) {
        quotes += msg == WM_QUOTEUPDATE;
        return false;
    });
    ::SendMessage(frame->Handle(), WM_QUOTEUPDATE, 1, 0x0159);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return host->Count(HM_FRAMELOADED) == 1 && quotes == 1; }));
    EXPECT_EQ(::SendMessage(frame->Handle(), FM_IDENTIFY, 0, 0), reinterpret_cast<LRESULT>(frame));

    // A library about to be freed takes its windows out of the frame.
    ::SendMessage(frame->Handle(), HM_LIBRARYCHANGE, 2, reinterpret_cast<LPARAM>(Entry("TFormSampleA")));
    plat::test::PumpEvents();
    EXPECT_EQ(frame->LiveChildren().size(), 1u);
    EXPECT_EQ(WindowOf(frame, "A1"), nullptr);
    EXPECT_EQ(WindowOf(frame, "B1"), b1);
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_CHANGEVIEW, 0,
                            reinterpret_cast<LPARAM>(frame->MultiView->FindItem("View2"))),
              1);
    EXPECT_EQ(frame->CurrentView->FileName(), "View2.ini");
}

TEST_F(FrameFormTest, LanguageRegistrationEndsWithTheFrame)
{
    static void* registered = nullptr;
    static void* closed = nullptr;
    static TLanguageNotice notice = nullptr;
    registered = closed = nullptr;
    const auto savedOpen = tonguebox::OpenTongueBoxEx;
    const auto savedClose = tonguebox::CloseTongueBoxEx;
    tonguebox::OpenTongueBoxEx = [](void* owner, TLanguageNotice callback, void*) -> BOOL {
        registered = owner;
        notice = callback;
        return TRUE;
    };
    tonguebox::CloseTongueBoxEx = [](void* owner) -> BOOL {
        closed = owner;
        return TRUE;
    };
    TVantoro* frame = OpenFrame();
    EXPECT_EQ(registered, frame);
    EXPECT_NE(notice, nullptr);
    frame->Free();
    EXPECT_EQ(closed, registered);
    tonguebox::OpenTongueBoxEx = savedOpen;
    tonguebox::CloseTongueBoxEx = savedClose;
}

// ---- the host's hooks ----------------------------------------------------------------------

class InputHookTest : public FrameFormTest {
protected:
    void SetUp() override
    {
        FrameFormTest::SetUp();
        frame = OpenFrame();
        frame->SelectViewByName("View2");
        TInputHookHost hooks;
        hooks.ActiveFrame = [this]() -> TForm* { return activeFrame; };
        hooks.IdleSeconds = &idle;
        hooks.HotkeyReceivers = [this] { return &receivers; };
        hooks.CodeFinder = []() -> void (*)(HWND, void*) { return &CodeFinder; };
        hooks.BlockErrorMessage = [this] { return block; };
        hooks.ClockText = [] { return std::string("上午 09:30:00"); };
        InstallInputHooks(hooks);
        found.clear();
    }
    void TearDown() override
    {
        RemoveInputHooks();
        FrameFormTest::TearDown();
    }

    static void CodeFinder(HWND window, void* key) { found.push_back({window, static_cast<TWMKey*>(key)->CharCode}); }

    static inline std::vector<std::pair<HWND, WORD>> found;
    TVantoro* frame = nullptr;
    TForm* activeFrame = nullptr;
    std::int32_t idle = 30;
    bool block = true;
    THotkeyPreviewer receivers;
};

TEST_F(InputHookTest, InputResetsTheIdleCounter)
{
    EXPECT_FALSE(InputMessageHook(WM_LBUTTONDOWN, 0, 0));
    EXPECT_EQ(idle, 0);
    idle = 5;
    InputMessageHook(WM_KEYUP, 0, 0);
    EXPECT_EQ(idle, 0);
    idle = 5;
    InputMessageHook(WM_TIMER, 0, 0);
    EXPECT_EQ(idle, 5);
}

TEST_F(InputHookTest, HostHotKeyTakesTheKeyAndTypingStillOpensTheSearch)
{
    activeFrame = frame;
    THotkeyHandler handler{[](TWMKey*, bool* handled, void*) { *handled = true; }, nullptr};
    receivers.AddReceiver(frame, 1, handler.Proc, handler.Data);
    EXPECT_TRUE(InputMessageHook(WM_KEYDOWN, VK_F9, 0));
    EXPECT_FALSE(KeyConsumed());
    EXPECT_TRUE(InputMessageHook(WM_CHAR, '2', 0));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].second, '2');
}

TEST_F(InputHookTest, WithoutActiveFrameTheKeyGoesOnAndNoSearchOpens)
{
    EXPECT_FALSE(InputMessageHook(WM_KEYDOWN, 'A', 0));
    EXPECT_TRUE(KeyConsumed());
    EXPECT_FALSE(InputMessageHook(WM_CHAR, 'a', 0));
    EXPECT_TRUE(found.empty());
}

TEST_F(InputHookTest, BothBytesOfABig5CharacterReachTheSearch)
{
    activeFrame = frame;
    Activate(frame, WindowOf(frame, "A2"));
    InputMessageHook(WM_KEYDOWN, VK_F9, 0); // not consumed: the module handles no F9 here
    EXPECT_TRUE(InputMessageHook(WM_CHAR, 0xA4, 0));
    activeFrame = nullptr; // the dialog took the activation
    EXPECT_TRUE(InputMessageHook(WM_CHAR, 0x40, 0));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, WindowOf(frame, "A2")->Handle());
    EXPECT_EQ(found[1].second, 0x40);
    EXPECT_FALSE(InputMessageHook(WM_CHAR, 'x', 0)); // no frame is remembered after a single byte
}

// A key as the window system delivers it: the shortcut override first (a dropped list closes
// on Enter's), then the press with the same time, then the release.
void Press(QWidget* target, Qt::Key key)
{
    static quint64 time = 1000;
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier);
    override.setTimestamp(++time);
    override.ignore();
    QApplication::sendEvent(target, &override);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    press.setTimestamp(time);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    release.setTimestamp(++time);
    QApplication::sendEvent(target, &release);
}

// An open pop-up has its keys before the frame's active window, which takes every key but the
// function keys: Down and Enter in a dropped list choose the next item, and in a menu its second
// entry. Once the pop-up is closed the window has the keys again.
TEST_F(InputHookTest, AnOpenPopUpHasItsKeysBeforeTheFramesWindow)
{
    activeFrame = frame;
    TForm* a2 = WindowOf(frame, "A2");
    Activate(frame, a2);
    const int windowKeys = WindowCount("TFormSampleA", a2, "ShortCutEvent");

    QComboBox box(a2);
    box.addItems({"甲", "乙", "丙"});
    box.show();
    int chosen = -1;
    QObject::connect(&box, &QComboBox::activated, [&](int index) { chosen = index; });
    box.showPopup();
    ASSERT_TRUE(QApplication::activePopupWidget());
    Press(box.view(), Qt::Key_Down);
    Press(box.view(), Qt::Key_Return);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_FALSE(QApplication::activePopupWidget());

    QMenu menu(a2);
    bool triggered = false;
    menu.addAction("甲");
    QObject::connect(menu.addAction("乙"), &QAction::triggered, [&] { triggered = true; });
    menu.popup(a2->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return QApplication::activePopupWidget() == &menu; }));
    Press(&menu, Qt::Key_Down);
    Press(&menu, Qt::Key_Down);
    Press(&menu, Qt::Key_Return);
    EXPECT_TRUE(triggered);
    EXPECT_EQ(WindowCount("TFormSampleA", a2, "ShortCutEvent"), windowKeys);

    // The list closed, Down is the window's: the box stays on its item.
    box.setFocus();
    Press(&box, Qt::Key_Down);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(WindowCount("TFormSampleA", a2, "ShortCutEvent"), windowKeys + 1);
}

TEST_F(InputHookTest, ExceptionsAreReportedByKind)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    plat::test::DebugCapture debug;
    int closes = 0;
    host->HookWindowProc([&closes](UINT msg, WPARAM, LPARAM, LRESULT&) {
        closes += msg == WM_CLOSE;
        return true;
    });
    HandleHostException(frame, Exception("quiet"));
    EXPECT_EQ(boxes.Count(), 0); // blocked, but still traced
    EXPECT_TRUE(debug.Contains("<DeskHost><上午 09:30:00><"));
    EXPECT_TRUE(debug.Contains("quiet"));
    block = false;
    HandleHostException(frame, Exception("loud"));
    EXPECT_EQ(boxes.Count(), 1);
    HandleHostException(frame, EFOpenError("locked"));
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Last().text.find("不明原因檔案鎖住") != std::string::npos);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return closes == 1; }));
    // A file a module could not write is a failed save, named with its reason; the program stays.
    HandleHostException(frame, EFOpenError::Of("/r/Config/A.Ini", EACCES, true));
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_NE(boxes.Last().text.find("無法儲存 /r/Config/A.Ini：沒有寫入權限"), std::string::npos) << boxes.Last().text;
    // One it could not read is named too (and the window closes as before).
    HandleHostException(frame, EFOpenError::Of("/r/B.ini", EACCES, false));
    EXPECT_EQ(boxes.Count(), 4);
    EXPECT_NE(boxes.Last().text.find("無法讀取 /r/B.ini（沒有讀取權限）"), std::string::npos) << boxes.Last().text;
    ASSERT_TRUE(plat::test::PumpUntil([&] { return closes == 2; }));
    HandleHostException(nullptr, Exception("nobody"));
    EXPECT_EQ(boxes.Count(), 4);
}

TEST_F(InputHookTest, ModuleErrorOfAMessageGoesToTheHookAndTheFrameGoesOn)
{
    plat::test::DebugCapture debug;
    Fail("TFormSampleA", "ImportParam", "broken");
    ::SendMessage(frame->Handle(), FM_RELOADVIEW, 0, 0);
    EXPECT_TRUE(debug.Contains("When calling ImportParam of framesamplea.so, it threw error message : broken"));
    Fail("TFormSampleA", "ImportParam", nullptr);
    ::SendMessage(frame->Handle(), FM_RELOADVIEW, 0, 0);
    EXPECT_EQ(State("TFormSampleA", WindowOf(frame, "A2")), "a2");
}

// ---- the small windows ---------------------------------------------------------------------

TEST(ViewChangingTest, BoxWidensToTheTextAndDoesNotShrinkWhileItFits)
{
    TForm frame;
    frame.SetBounds(100, 100, 800, 600);
    ShowViewChanging(&frame, "short");
    TFormViewChanging* box = ViewChangingWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 300);
    EXPECT_EQ(box->StatusText(), "short");
    EXPECT_EQ(box->x(), 100 + (800 - 300) / 2);
    const std::string wide(80, 'W');
    ShowViewChanging(&frame, wide);
    const int wideWidth = box->width();
    EXPECT_GT(wideWidth, 300);
    ShowViewChanging(&frame, std::string(60, 'W'));
    EXPECT_EQ(box->width(), wideWidth);
    ShowViewChanging(&frame, "tiny"); // narrower than the box's least width: back to 300
    EXPECT_EQ(box->width(), 300);
    HideViewChanging();
    EXPECT_FALSE(box->isVisible());
}

TEST(SpeederTest, PriorityNames)
{
    EXPECT_EQ(PriorityClassName(0x20), "NORMAL");
    EXPECT_EQ(PriorityClassName(0x4000), "BELOW");
    EXPECT_EQ(PriorityClassName(0x40), "BELOW");
    EXPECT_EQ(PriorityClassName(0x8000), "ABOVE");
    EXPECT_EQ(PriorityClassName(0x7), "");
    EXPECT_EQ(ThreadPriorityName(15), "CRITICAL");
    EXPECT_EQ(ThreadPriorityName(-2), "BELOW");
}

TEST(SpeederTest, ChoosingAModeStoresIt)
{
    std::int32_t mode = 0;
    const std::uint32_t before = ProcessPriorityClass();
    SetSpeedMode(7); // no such mode: nothing changes
    EXPECT_EQ(ProcessPriorityClass(), before);
    FormSpeeder = CreateForm<TFormSpeeder>(nullptr);
    QPointer<TFormSpeeder> dialog(FormSpeeder);
    QTimer::singleShot(0, [dialog] {
        if (dialog) {
            dialog->RadioTurboBoost->click();
            dialog->ButtonClose->click();
        }
    });
    FormSpeeder->Execute(&mode);
    EXPECT_EQ(mode, 3);
    SetSpeedMode(0);
    plat::test::PumpEvents();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(FormSpeeder, nullptr);
}

// Whether this process may raise its own priority (root, CAP_SYS_NICE, or a nice limit).
bool MayRaisePriority()
{
    const int now = getpriority(PRIO_PROCESS, 0);
    if (setpriority(PRIO_PROCESS, 0, now - 1) != 0)
        return false;
    setpriority(PRIO_PROCESS, 0, now);
    return true;
}

TEST(SpeederTest, TurboRaisesThePriorityAndTheDialogShowsItAgain)
{
    if (!MayRaisePriority())
        GTEST_SKIP() << "this process may not raise its priority";
    std::int32_t mode = 0;
    auto choose = [&mode](QRadioButton* TFormSpeeder::*radio) {
        FormSpeeder = CreateForm<TFormSpeeder>(nullptr);
        QPointer<TFormSpeeder> dialog(FormSpeeder);
        QTimer::singleShot(0, [dialog, radio] {
            if (dialog) {
                (dialog->*radio)->click();
                dialog->ButtonClose->click();
            }
        });
        FormSpeeder->Execute(&mode);
        plat::test::PumpEvents();
    };
    choose(&TFormSpeeder::RadioTurbo);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), -10);
    EXPECT_EQ(ProcessPriorityClass(), 0x80u);
    EXPECT_EQ(CurrentThreadPriority(), 2);
    // Opened again, the dialog checks the mode in force.
    FormSpeeder = CreateForm<TFormSpeeder>(nullptr);
    EXPECT_TRUE(FormSpeeder->RadioTurbo->isChecked());
    EXPECT_EQ(FormSpeeder->LabelThread->text().toStdString(), "執行緒優先權：最高");
    delete FormSpeeder;
    choose(&TFormSpeeder::RadioNormal);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), 0);
}

} // namespace

} // namespace frames_test
