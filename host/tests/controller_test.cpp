// The controller offscreen with stand-in server links: the start continuation and its status,
// the auto-run phases, quote notices, the status window and its placement, the state texts
// that arrive from the links' threads, the host settings and the tray menu commands.
#include "host/tests/hosttestkit.h"

#include "components/trayicon.h"
#include "host/base/damagednotice.h"
#include "host/base/langtext.h"
#include "host/base/savereport.h"
#include "host/base/systemparam.h"
#include "host/catalogue/autorun.h"
#include "host/catalogue/childformlib.h"
#include "host/controller/deskhost.h"
#include "host/controller/statusline.h"
#include "platform/core/debugoutput.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <functional>

namespace controller_test {

using hosttest::ControllerScope;
using hosttest::HostRoot;
using hosttest::LibraryControl;
using plat::test::PumpUntil;

namespace {

// Three auto-run library items, one per start phase, all of the counting library.
constexpr const char* PhaseAutoRun =
    "[Library]\nP0=AutoRun/autorun_counter.so\nP1=AutoRun/autorun_counter.so\nP2=AutoRun/autorun_counter.so\n"
    "[P0]\nCL_EXETIME=0\nTag=p0\n[P1]\nCL_EXETIME=1\nTag=p1\n[P2]\nCL_EXETIME=2\nTag=p2\n";

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.InstallLinks();
        root.InstallLanguage();
    }

    LibraryControl Quote() const { return LibraryControl(root.Path() + "CommonLib/PriceLink.so"); }

    HostRoot root;
    plat::test::MessageBoxRecorder boxes;
};

TEST_F(ControllerTest, StartWithoutSymbolsWaitsThenResumesOnSymbolNotice)
{
    root.Write("System/AutoRun.ini", PhaseAutoRun);
    root.InstallTestLibrary("autorun_counter.so", "AutoRun/autorun_counter.so");
    ControllerScope controller;
    ASSERT_TRUE(controller->StartError().empty()) << controller->StartError();
    EXPECT_EQ(controller->ProcessStatus(), 0);
    // The tray answers from the start (only its exit item can be chosen until the start ends).
    EXPECT_TRUE(controller->Tray()->Enabled());
    EXPECT_EQ(controller->Tray()->LeftPopupMenu(), controller->PopupMenu1);
    EXPECT_EQ(controller->Tray()->RightPopUpMenu(), controller->PopupMenu2);
    EXPECT_EQ(controller->Tray()->Hint(), "TestHost");
    EXPECT_EQ(controller->Caption(), "TestHost v1.0.0.0");

    LibraryControl quote(root.Path() + "CommonLib/PriceLink.so");
    LibraryControl order(root.Path() + "CommonLib/BrokerLink.so");
    LibraryControl counter(root.Path() + "AutoRun/autorun_counter.so");
    auto executes = [&](const char* data) { return counter.Calls("CounterExecutes", data); };
    // The links were bound in order and the quote link is asked whether it holds symbols; the
    // order link starts its own work with the continuation, after the first window.
    EXPECT_EQ(quote.Calls("StubQuoteCalls", "Execute"), 1);
    EXPECT_EQ(order.Calls("StubOrderCalls", "Execute"), 0);
    EXPECT_EQ(quote.Get<std::int64_t (*)(const char*)>("StubQuoteLastArg")("SetParentHandle"),
              static_cast<std::int64_t>(controller->Handle()));

    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
    // The start-up window stays and says what the program waits for.
    EXPECT_TRUE(controller->isVisible());
    EXPECT_EQ(controller->LabelStatus()->Text(), LangText(hosttext::WaitingForQuotes));
    EXPECT_EQ(executes("CL_EXETIME=0&Tag=p0&"), 1);
    EXPECT_EQ(executes("CL_EXETIME=1&Tag=p1&"), 1);
    EXPECT_EQ(executes("CL_EXETIME=2&Tag=p2&"), 0);
    EXPECT_EQ(order.Calls("StubOrderCalls", "Execute"), 1);

    // Symbol data ready: one continuation, frames (none here) and pop-up views, then running.
    quote.Get<void (*)(int)>("StubQuoteSetHasSymbols")(1);
    const int asked = quote.Calls("StubQuoteCalls", "HasSymbols");
    quote.Get<int (*)(int, int)>("StubQuotePostNotice")(90, 3);
    quote.Get<int (*)(int, int)>("StubQuotePostNotice")(90, 3);
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 1; }));
    plat::test::PumpEvents();
    EXPECT_TRUE(controller->SymbolsReady);
    EXPECT_TRUE(controller->Tray()->Enabled());
    // The second notice found the symbols ready and asked nothing more.
    EXPECT_EQ(quote.Calls("StubQuoteCalls", "HasSymbols"), asked + 1);
    EXPECT_EQ(executes("CL_EXETIME=0&Tag=p0&"), 1);
    EXPECT_EQ(executes("CL_EXETIME=1&Tag=p1&"), 1);
    EXPECT_EQ(order.Calls("StubOrderCalls", "Execute"), 1);

    // Every successful quote log-in runs phase 2 again; other notices do nothing.
    for (auto [format, subtype] : {std::pair{14, 25}, {90, 1}, {14, 25}})
        quote.Get<int (*)(int, int)>("StubQuotePostNotice")(format, subtype);
    ASSERT_TRUE(PumpUntil([&] { return executes("CL_EXETIME=2&Tag=p2&") == 2; }));
    EXPECT_EQ(::SendMessage(controller->Handle(), 0x83F4, 0, 0), 1);
}

TEST_F(ControllerTest, StartWithSymbolsRunsBothPhasesOnceAndEnablesTheTray)
{
    root.Write("System/AutoRun.ini", PhaseAutoRun);
    root.InstallTestLibrary("autorun_counter.so", "AutoRun/autorun_counter.so");
    // The stand-in answers HasSymbols from its state, which a fresh copy starts at 0; set it
    // before the controller binds the link.
    {
        LibraryControl quote(root.Path() + "CommonLib/PriceLink.so");
        quote.Get<void (*)(int)>("StubQuoteSetHasSymbols")(1);
        ControllerScope controller;
        EXPECT_TRUE(controller->SymbolsReady);
        ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 1; }));
        LibraryControl counter(root.Path() + "AutoRun/autorun_counter.so");
        EXPECT_EQ(counter.Calls("CounterExecutes", "CL_EXETIME=0&Tag=p0&"), 1);
        EXPECT_EQ(counter.Calls("CounterExecutes", "CL_EXETIME=1&Tag=p1&"), 1);
        EXPECT_EQ(LibraryControl(root.Path() + "CommonLib/BrokerLink.so").Calls("StubOrderCalls", "Execute"), 1);
        EXPECT_FALSE(controller->isVisible());
    }
}

TEST_F(ControllerTest, AbortStartClosesAtTheNextContinuation)
{
    ControllerScope controller;
    boxes.Clear();
    controller->AbortStart = true;
    Application->ClearTerminated();
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Application->Terminated(); }));
    EXPECT_TRUE(controller->Closing);
    EXPECT_EQ(boxes.Count(), 0); // no close question
    Application->ClearTerminated();
}

TEST_F(ControllerTest, CloseIsRefusedWhileStartingAndAskedWhenWaiting)
{
    ControllerScope controller;
    boxes.Clear();
    Application->ClearTerminated();
    ::SendMessage(controller->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Application->Terminated()); // state 0
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
    boxes.AnswerNext({IDNO});
    ::SendMessage(controller->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_FALSE(controller->Closing);
    ::SendMessage(controller->Handle(), WM_CLOSE, 0, 1); // lParam 1: no question
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(controller->Closing);
    Application->ClearTerminated();
}

TEST_F(ControllerTest, LinkStateTextsFromTheLinksThreadsReachTheStatusLine)
{
    ControllerScope controller;
    LibraryControl quote = Quote();
    LibraryControl order(root.Path() + "CommonLib/BrokerLink.so");
    plat::DebugCapture trace;
    // The order link is handed its window and state callback when the start goes on.
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return order.Calls("StubOrderCalls", "SetStateEvent") == 1; }));

    quote.Get<void (*)(int, const char*)>("StubQuoteFireState")(3, "connecting");
    const std::string quoteText = LangText(33699) + LangText(32204) + "connecting";
    EXPECT_TRUE(PumpUntil([&] { return controller->LabelStatus()->Text() == quoteText; }));

    order.Get<void (*)(int, const char*)>("StubOrderFireState")(0, "idle");
    const std::string orderText = LangText(33106) + LangText(32198) + "idle";
    EXPECT_TRUE(PumpUntil([&] { return controller->LabelStatus()->Text() == orderText; }));
    EXPECT_TRUE(trace.Contains("<DeskHost><ActionState><StateType=0><idle>"));
    EXPECT_FALSE(LangText(33699).empty()); // the texts come from the language library
}

// One root at a time: the logo is copied from the build's own root.
TEST(ControllerStatusWindow, FollowsTheLogoAndThePlacement)
{
    plat::test::MessageBoxRecorder boxes;
    struct Case {
        bool logo;
        int pos;
        int width, height;
        TRect label;
    };
    const Case cases[] = {
        {true, 1, 313, 126, Bounds(0, 108, 313, 18)},
        {true, 4, 313, 126, Bounds(0, 108, 313, 18)},
        {false, 5, 313, 18, Bounds(0, 0, 313, 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "logo " << c.logo << " pos " << c.pos);
        HostRoot caseRoot("[ChildForms]\nLoadingStatusPos=" + std::to_string(c.pos) + "\n");
        caseRoot.InstallLinks();
        if (c.logo)
            caseRoot.InstallLogo();
        ControllerScope controller;
        EXPECT_EQ(controller->width(), c.width);
        EXPECT_EQ(controller->height(), c.height);
        EXPECT_EQ(controller->LogoLoaded(), c.logo);
        const QRect label = controller->LabelStatus()->geometry();
        EXPECT_EQ(TRect(Bounds(label.x(), label.y(), label.width(), label.height())), c.label);
        const TRect work = Screen->WorkAreaRect();
        const TPoint at = ControllerPosition(c.pos, work.Right, work.Bottom, c.width, c.height);
        EXPECT_EQ(controller->pos(), QPoint(at.X, at.Y));
        EXPECT_TRUE(controller->isVisible()); // the status texts showed it
    }
}

TEST(ControllerPlacement, PositionTable)
{
    struct Case {
        int pos;
        TPoint at;
    };
    // A 1280 x 1024 work area and a 313 x 126 window.
    const Case cases[] = {{2, {0, 0}},     {3, {967, 0}},   {4, {0, 898}},  {5, {967, 898}},
                          {1, {483, 449}}, {6, {483, 449}}, {0, {483, 449}}};
    for (const Case& c : cases)
        EXPECT_EQ(ControllerPosition(c.pos, 1280, 1024, 313, 126), c.at) << c.pos;
}

TEST_F(ControllerTest, LoadingStatusPosZeroNeverShowsTheWindow)
{
    root.Write("System/System.ini", "[ChildForms]\nLoadingStatusPos=0\n");
    ControllerScope controller;
    EXPECT_FALSE(controller->isVisible());
    EXPECT_EQ(controller->LabelStatus()->Text(), "Loading Status");
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
    EXPECT_FALSE(controller->isVisible());
}

TEST_F(ControllerTest, StatusCountdownHidesAndAsksWhileFramesAreSlow)
{
    plat::test::DrivenClock clock;
    ControllerScope controller;
    boxes.Clear();
    controller->ShowStatus("opening");
    ASSERT_TRUE(controller->isVisible());
    EXPECT_EQ(controller->StatusCountdown, 30);
    controller->SetProcessStatus(4); // frames are opening and never report
    boxes.AnswerNext({IDYES, IDNO});
    clock.Advance(30000, 1000);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(controller->StatusCountdown, 30); // Yes: asked again in 30 seconds
    clock.Advance(30000, 1000);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(controller->ProcessStatus(), 3);
}

TEST_F(ControllerTest, AuthorizationBitsShowTheTrayItems)
{
    struct Case {
        int bits;
        bool setup, multiView, tools;
    };
    for (const Case& c : {Case{0, false, false, false}, Case{5, true, false, true}, Case{2, false, true, false}}) {
        root.Write("System/System.ini", "[System]\nAuthorization=" + std::to_string(c.bits) + "\n");
        ControllerScope controller;
        EXPECT_EQ(controller->ViewSetup->isVisible(), c.setup) << c.bits;
        EXPECT_EQ(controller->GroupSetup->isVisible(), c.setup) << c.bits;
        EXPECT_EQ(controller->GroupDisplay->isVisible(), c.setup) << c.bits;
        EXPECT_EQ(controller->CreateMultiView->isVisible(), c.multiView) << c.bits;
        EXPECT_EQ(controller->Request->isVisible(), c.tools) << c.bits;
        EXPECT_EQ(controller->Debug->isVisible(), c.tools) << c.bits;
    }
}

// A colour count no file holds reads no colour a number: too many is refused and told, more
// than the keys reads the keys there are.
TEST_F(ControllerTest, GroupColourCountsKeepToTheFile)
{
    const struct {
        const char* count;
        std::size_t colours;
        bool told;
    } cases[] = {{"2000000000", 5, true}, {"200", 5, false}}; // the section's four keys, and the 0 before them
    for (const auto& c : cases) {
        root.Write("System/SystemColor.ini",
                   std::string("[ViewSelection]\nGroupCount=") + c.count +
                       "\nGroupItem00=1\nGroupItem01=2\nGroupItem02=3\n");
        TakeDamagedNotices();
        ControllerScope controller;
        EXPECT_EQ(GroupColours().size(), c.colours) << c.count;
        const std::vector<std::string> notices = TakeDamagedNotices();
        EXPECT_EQ(std::any_of(notices.begin(), notices.end(),
                              [](const std::string& n) {
                                  return n.find("的群組數 2000000000 超過上限 256") != std::string::npos;
                              }),
                  c.told)
            << c.count;
    }
}

TEST_F(ControllerTest, HostSettingsAndGroupColours)
{
    root.Write("System/System.ini", "[System]\nSpeedMode=7\n");
    root.Write("Config/DeskHost.ini",
               "[System]\nBlockErrorMessage=0\nStranger=1\n[RegistrySetup]\nLastUpdateVersion=12\n");
    root.Write("System/SystemColor.ini", "[ViewSelection]\nGroupCount=2\nGroupItem00=255\nGroupItem01=$FF00\n");
    {
        ControllerScope controller;
        EXPECT_EQ(controller->SpeedMode, 7); // from System.ini
        EXPECT_FALSE(controller->BlockErrorMessage);
        EXPECT_FALSE(controller->BlockErrorMsg->isChecked());
        EXPECT_EQ(controller->LastUpdateVersion, 12);
        EXPECT_EQ(GroupColours(), (std::vector<int>{0, 255, 0xFF00}));
        controller->SetProcessStatus(1); // the tray's commands answer once the start is complete
        controller->BlockErrorMsg->trigger();
        EXPECT_TRUE(controller->BlockErrorMessage);
    }
    TMemIniFile saved(root.Path() + "Config/DeskHost.ini");
    EXPECT_FALSE(saved.ValueExists("System", "Stranger"));
    EXPECT_EQ(saved.ReadInteger("System", "SpeedMode", 0), 7);
    EXPECT_TRUE(saved.ReadBool("System", "BlockErrorMessage", false));
    EXPECT_EQ(saved.ReadInteger("RegistrySetup", "LastUpdateVersion", 0), 12);
}

TEST_F(ControllerTest, TrayCommandsReachTheLinksAndTheLanguage)
{
    root.Write("System/AutoRun.ini", "[Library]\nRegulator=AutoRun/autorun_counter.so\n[Regulator]\nCL_EXETIME=1\n");
    root.InstallTestLibrary("autorun_counter.so", "AutoRun/autorun_counter.so");
    ControllerScope controller;
    LibraryControl quote = Quote();
    LibraryControl order(root.Path() + "CommonLib/BrokerLink.so");
    auto lastArg = quote.Get<std::int64_t (*)(const char*)>("StubQuoteLastArg");

    // The tray's commands answer once the start is complete.
    controller->SetProcessStatus(1);
    controller->LatestNews20->trigger();
    EXPECT_EQ(lastArg("RequestNewsHeaderByLots"), 20);
    controller->LatestNews->trigger();
    EXPECT_EQ(lastArg("RequestNewsHeader"), 1);
    controller->QuoteCommand->trigger();
    EXPECT_EQ(lastArg("SetLogView"), 1);
    controller->OrderCommand->trigger();
    EXPECT_TRUE(order.Get<bool (*)()>("StubOrderLogView")());

    // The central control toggles through the running "Regulator" item.
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
    controller->SetProcessStatus(1);
    LibraryControl counter(root.Path() + "AutoRun/autorun_counter.so");
    controller->ShowCentralControl->trigger();
    controller->ShowCentralControl->trigger();
    EXPECT_EQ(counter.Calls("CounterExecutes", "ShowCentralControl=1"), 1);
    EXPECT_EQ(counter.Calls("CounterExecutes", "ShowCentralControl=0"), 1);
    EXPECT_STREQ(counter.Get<const char* (*)()>("CounterLastLaunch")(), "(null)");

    // The language switch goes through the language library, whose notice renames the menu.
    const std::string before = LangText(33476);
    controller->LangENU->trigger();
    ASSERT_TRUE(PumpUntil([&] { return LangText(33476) != before; }));
    EXPECT_EQ(controller->LatestNews->text().toStdString(), LangText(33476));
    EXPECT_EQ(lastArg("SetLocaleIDs"), 1033);
    controller->LangCHT->trigger();
    EXPECT_EQ(LangText(33476), before);
}

TEST_F(ControllerTest, TrayMenuIsBuiltFromItsDefinitionAndClicksAreTraced)
{
    root.Write("System/TrayIconMenu.ini",
               "[System]\nFileHead=KVTR_MENUKIT\n[MainMenu]\n@01=開啟新視窗\n@02=結束程式\n[@02]\napfn=2\n");
    ControllerScope controller;
    const QList<QAction*> items = controller->PopupMenu1->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text().toStdString(), "開啟新視窗");
    plat::DebugCapture trace;
    items[1]->trigger();
    EXPECT_TRUE(trace.Contains("<DeskHost><Controller><MenuItemClick><Caption=結束程式>"));
}

TEST_F(ControllerTest, ABrokenTrayMenuLeavesTheEmptyItemAndTheHostStarts)
{
    root.Write("System/TrayIconMenu.ini", "[System]\nFileHead=KVTR_MENUKIT\n[MainMenu]\n@01=A\n[@01]\napfn=twelve\n");
    ControllerScope controller;
    EXPECT_TRUE(controller->StartError().empty());
    EXPECT_TRUE(boxes.Saw("TrayIconMenu.ini"));
    const QList<QAction*> items = controller->PopupMenu1->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "（空白）");
    EXPECT_NE(controller->ChildFormLib(), nullptr);
}

TEST_F(ControllerTest, CatalogueIsReadAtStartWithoutLoadingAnyModule)
{
    root.Write("ChildForms/ChildForms.ini", "[LibInfo.A]\nClassName=TA\nChildName=A\nFileName=module_initexec.so\n");
    root.InstallTestLibrary("module_initexec.so", "ChildForms/module_initexec.so");
    ControllerScope controller;
    ASSERT_EQ(ChildFormLib(), controller->ChildFormLib());
    ASSERT_EQ(ChildFormLib()->GetLibraryCount(), 1);
    EXPECT_EQ(ChildFormLib()->GetLibrary(0)->Handle, HMODULE(0));
    EXPECT_EQ(ChildFormLib()->FindLibrary("TA")->Available, 0x3u);
}

// The window system is not asked to append the program's name to every caption (it would, a
// second time where the caption already carries it): captions stand as the forms set them.
TEST_F(ControllerTest, CaptionsCarryTheProgramNameOnce)
{
    ControllerScope controller;
    Application->SetTitle(controller->SystemParam().Application.Title); // as the program does
    EXPECT_EQ(Application->Title(), "TestHost");
    EXPECT_NE(QGuiApplication::applicationDisplayName(), QString("TestHost"));
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_LE(window->windowTitle().count("TestHost"), 1) << window->windowTitle().toStdString();
    EXPECT_EQ(controller->windowTitle(), QString("TestHost v1.0.0.0"));
}

// ---- the close: one question, once; the exit item from the start; signals ----

constexpr const char* TrayMenuWithExit =
    "[System]\nFileHead=KVTR_MENUKIT\n[MainMenu]\n@01=開啟新視窗\n@02=結束程式\n[@01]\napfn=3\n[@02]\napfn=2\n";

QAction* TrayItem(TFormController* controller, const char* caption)
{
    for (QAction* item : controller->PopupMenu1->actions())
        if (item->text() == QString::fromUtf8(caption))
            return item;
    return nullptr;
}

// Runs the program's event loop until the close ends it; a loop still running at the deadline
// (which only a failure reaches) is ended with 99.
int RunLoopUntilTheClose()
{
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    return Application->Run();
}

// Shows a real box (no recorder answers it), saves its picture beside the test program and
// closes it; false when no box of that caption came up.
bool BoxPicture(const char* caption, const char* file, const std::function<void()>& show)
{
    const plat::MessageBoxAnswerer recorder = plat::SetMessageBoxAnswerer({});
    bool saved = false;
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return !plat::OpenMessageBoxes().empty(); });
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QString::fromUtf8(caption))
                saved = w->grab().save(QCoreApplication::applicationDirPath() + "/" + file);
        plat::CloseMessageBoxes(0, IDOK);
    });
    show();
    plat::SetMessageBoxAnswerer(recorder);
    return saved;
}

class ControllerCloseTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        root.Write("System/TrayIconMenu.ini", TrayMenuWithExit);
        // The layout an earlier run saved: a close before the frames opened must keep it.
        root.Write("MultiFrame/FrameInfo.ini", "[Vantoro]\nClassName=TVantoro\nLeft=7\n");
    }
    void TearDown() override { Application->ClearTerminated(); }

    int CloseQuestions() const
    {
        int n = 0;
        for (const plat::MessageBoxInfo& box : boxes.Shown())
            n += box.text == FillText(LangText(hosttext::CloseQuestion), {"TestHost"}) ? 1 : 0;
        return n;
    }
};

TEST_F(ControllerCloseTest, TheExitItemAsksOnceAndTheProgramEnds)
{
    ControllerScope controller;
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0); // waits for the quote link: state 2
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
    boxes.Clear();
    QAction* exit = TrayItem(controller.Get(), "結束程式");
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    boxes.AnswerNext({IDYES});
    // The real loop: what ends it must not close (and ask) once more on the way out.
    EXPECT_EQ(RunLoopUntilTheClose(), 0);
    EXPECT_EQ(CloseQuestions(), 1);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(controller->ShutdownStarted());
    // A further close (the window system's, or a second request) goes through without a word.
    controller->Close();
    ::SendMessage(controller->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(root.Read("MultiFrame/FrameInfo.ini"), "[Vantoro]\nClassName=TVantoro\nLeft=7\n");
}

// A file the close cannot write (here a folder stands where the host's settings go) is told in
// one box at the end, and the close still ends the program.
TEST_F(ControllerCloseTest, AFileTheCloseCannotSaveIsToldInOneBoxAndTheProgramStillEnds)
{
    ASSERT_TRUE(ForceDirectories(root.Path() + "Config/DeskHost.ini"));
    {
        ControllerScope controller;
        ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
        boxes.Clear();
        TrayItem(controller.Get(), "結束程式")->trigger();
        boxes.AnswerNext({IDYES, IDOK});
        EXPECT_EQ(RunLoopUntilTheClose(), 0);
    }
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().caption, "存檔失敗");
    EXPECT_EQ(boxes.Last().text.find("無法儲存 " + root.Path() + "Config/DeskHost.ini："), 0u) << boxes.Last().text;
    EXPECT_NE(boxes.Last().text.find("原有的檔案未被更動"), std::string::npos);
    EXPECT_TRUE(boxes.Last().flags & MB_TOPMOST);

    // The boxes as the user sees them, in pictures (build/tests/host-save-failed.png and
    // host-damaged-files.png).
    const std::string line = boxes.Last().text.substr(0, boxes.Last().text.find('\n'));
    EXPECT_TRUE(BoxPicture("存檔失敗", "host-save-failed.png", [&] { ShowSaveFailures({line}); }));
    EXPECT_TRUE(BoxPicture("設定檔損壞", "host-damaged-files.png", [&] {
        ShowDamagedNotices({"檔案 " + root.Path() +
                                "MultiFrame/Palvenor/0.ini 已損壞，檔案不完整，只開啟了讀得到的 "
                                "2 個視窗。損壞的檔案另存為 " +
                                root.Path() + "MultiFrame/Palvenor/0.ini.damaged。",
                            "檔案 " + root.Path() + "Config/Hotkey.ini 已損壞，改用預設的快速鍵。"});
    }));
}

TEST_F(ControllerCloseTest, NoBeforeTheCloseChangesNothing)
{
    ControllerScope controller;
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
    boxes.Clear();
    boxes.AnswerNext({IDNO});
    TrayItem(controller.Get(), "結束程式")->trigger();
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() == 1; }));
    plat::test::PumpEvents();
    EXPECT_FALSE(controller->Closing);
    EXPECT_FALSE(controller->ShutdownStarted());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(controller->ProcessStatus(), 2);
    EXPECT_TRUE(controller->Tray()->Shown());
    EXPECT_TRUE(TrayItem(controller.Get(), "結束程式")->isEnabled());
    // The program goes on: the next exit asks again, and Yes ends it.
    boxes.AnswerNext({IDYES});
    TrayItem(controller.Get(), "結束程式")->trigger();
    EXPECT_EQ(RunLoopUntilTheClose(), 0);
    EXPECT_EQ(CloseQuestions(), 2);
    // No frames were opened in this run: the saved layout stays for the next.
    EXPECT_EQ(root.Read("MultiFrame/FrameInfo.ini"), "[Vantoro]\nClassName=TVantoro\nLeft=7\n");
}

TEST_F(ControllerCloseTest, BeforeTheStartCompletesOnlyTheExitItemAnswers)
{
    ControllerScope controller;
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
    // The start-up window says what the program waits for.
    EXPECT_TRUE(controller->isVisible());
    EXPECT_EQ(controller->LabelStatus()->Text(), LangText(hosttext::WaitingForQuotes));
    EXPECT_FALSE(LangText(hosttext::WaitingForQuotes).empty());
    EXPECT_TRUE(controller->Tray()->Enabled());
    EXPECT_TRUE(TrayItem(controller.Get(), "結束程式")->isEnabled());
    EXPECT_FALSE(TrayItem(controller.Get(), "開啟新視窗")->isEnabled());
    for (QAction* item : controller->PopupMenu2->actions())
        EXPECT_FALSE(item->isEnabled() && !item->isSeparator()) << item->objectName().toStdString();

    controller->SetProcessStatus(1);
    EXPECT_TRUE(TrayItem(controller.Get(), "開啟新視窗")->isEnabled());
    EXPECT_TRUE(controller->LibView->isEnabled());
    EXPECT_TRUE(controller->BlockErrorMsg->isEnabled());
    EXPECT_TRUE(controller->MoveFiles->isEnabled());
    EXPECT_TRUE(controller->FileVersionInfo->isEnabled());

    // While the frames open, WM_CLOSE is dropped, but the exit item still asks and closes.
    controller->SetProcessStatus(4);
    ::SendMessage(controller->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(controller->Closing);
    boxes.Clear();
    boxes.AnswerNext({IDYES});
    TrayItem(controller.Get(), "結束程式")->trigger();
    EXPECT_EQ(RunLoopUntilTheClose(), 0);
    EXPECT_EQ(CloseQuestions(), 1);
    EXPECT_TRUE(controller->ShutdownStarted());
}

TEST_F(ControllerCloseTest, ASignalEndsTheOpenQuestionAndClosesWithoutAsking)
{
    ControllerScope controller;
    ::PostMessage(controller->Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return controller->ProcessStatus() == 2; }));
    boxes.Clear();
    // The question really shows; the signal arrives while it is open.
    boxes.AnswerNext({0});
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (plat::OpenMessageBoxes().empty())
            return;
        watch.stop();
        controller->SignalShutdown(SIGTERM);
    });
    watch.start(10);
    TrayItem(controller.Get(), "結束程式")->trigger();
    EXPECT_EQ(RunLoopUntilTheClose(), 0);
    EXPECT_EQ(CloseQuestions(), 1); // the one that was open; nothing asked after the signal
    EXPECT_TRUE(plat::OpenMessageBoxes().empty());
    EXPECT_TRUE(controller->ShutdownStarted());
    // A second signal does nothing more.
    controller->SignalShutdown(SIGINT);
    plat::test::PumpEvents();
    EXPECT_EQ(boxes.Count(), 1);
}

// A required link that is missing or incomplete is reported on standard error (offscreen no box
// is shown) and the program ends with code 2.
TEST(ControllerMissingLinks, ReportedInABoxAndTheProgramEnds)
{
    struct Case {
        const char* quoteStub; // null: no PriceLink at all
        const char* expected;
    };
    for (const Case& c : {Case{nullptr, "CommonLib/PriceLink.so"}, Case{"stub_hostquote_partial.so", "HasSymbols"}}) {
        HostRoot root;
        root.InstallLanguage();
        if (c.quoteStub)
            root.InstallLinks(c.quoteStub);
        plat::test::MessageBoxRecorder boxes;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunHost(nullptr), 2);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
        // Nobody sees a box offscreen: none waits for a click.
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(Controller(), nullptr);
    }
}

} // namespace

} // namespace controller_test
