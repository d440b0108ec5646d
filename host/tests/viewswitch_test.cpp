// View switching in a real frame with the two sample module libraries: which window serves
// which record, what is created, put to sleep and woken, the state each window gets, saving the
// view on show, failing modules, and the timing report.
#include "framefixture.h"

#include "host/catalogue/libinfo.h"
#include "host/frames/childforms.h"
#include "host/frames/switchreport.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"

#include <QtGui/QWindow>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>

namespace viewswitch_test {

namespace {

using frametest::Child;
using frametest::FrameTest;
using frametest::ViewFile;

class ViewSwitchTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        root.Write("MultiFrame/Palvenor/MultiView.ini", "[View1]\nCaption=One\n[View2]\n[View3]\n[ViewB]\n[ViewAA]\n");
        root.Write("MultiFrame/Palvenor/View1.ini",
                   ViewFile(1,
                            Child("A1", "TFormSampleA", "a1", 0, 0, 400, 300) +
                                Child("B1", "TFormSampleB", "b1", 400, 0, 400, 300)));
        root.Write("MultiFrame/Palvenor/View2.ini", ViewFile(1, Child("A2", "TFormSampleA", "a2")));
        root.Write("MultiFrame/Palvenor/View3.ini",
                   ViewFile(1, Child("X", "TFormNone", "x") + Child("A3", "TFormSampleA", "a3")));
        root.Write("MultiFrame/Palvenor/ViewB.ini", ViewFile(1, Child("B2", "TFormSampleB", "b2")));
        root.Write("MultiFrame/Palvenor/ViewAA.ini",
                   ViewFile(1, Child("P", "TFormSampleA", "p") + Child("Q", "TFormSampleA", "q", 300, 0)));
        frame = OpenFrame();
    }

    TVantoro* frame = nullptr;
};

TEST_F(ViewSwitchTest, FirstViewCreatesItsWindowsInTheClientWithTheirState)
{
    frame->SelectViewByName("View1");
    TForm* a = WindowOf(frame, "A1");
    TForm* b = WindowOf(frame, "B1");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 1);
    EXPECT_EQ(Count("TFormSampleB", "ChildCreate"), 1);
    EXPECT_EQ(State("TFormSampleA", a), "a1");
    EXPECT_EQ(State("TFormSampleB", b), "b1");
    EXPECT_EQ(frame->LiveChildren().size(), 2u);
    // Both live in the frame's MDI client, shown.
    auto* sub = qobject_cast<QMdiSubWindow*>(a->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frame->MDIClient());
    EXPECT_TRUE(ChildWindowVisible(a));
    EXPECT_EQ(WindowClassName(b), "TFormSampleB");
    // Placed inside their rectangles by the border width (2), the client being the saved size.
    EXPECT_EQ(frame->ClientArea(), Bounds(0, 0, 800, 600));
    EXPECT_EQ(ChildWindowBounds(b), Bounds(402, 2, 396, 296));
}

TEST_F(ViewSwitchTest, OpenWindowsServeTheNextViewAndTheRestSleep)
{
    frame->SelectViewByName("View1");
    TForm* a = WindowOf(frame, "A1");
    TForm* b = WindowOf(frame, "B1");
    frame->SelectViewByName("View2");
    EXPECT_EQ(WindowOf(frame, "A2"), a); // same class from the previous view
    EXPECT_EQ(State("TFormSampleA", a), "a2");
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 1);
    ASSERT_EQ(frame->SleepingChildren().size(), 1u);
    EXPECT_EQ(frame->SleepingChildren()[0]->Form, b);
    EXPECT_FALSE(ChildWindowVisible(b));
    EXPECT_EQ(WindowCount("TFormSampleB", b, "GoSleep"), 1);
    // Leaving View1 saved it with the windows' state.
    EXPECT_EQ(TMemIniFile(Group() + "View1.ini").ReadString("B1", "Param", ""), "6231");

    frame->SelectViewByName("View1");
    EXPECT_EQ(WindowOf(frame, "B1"), b); // woken, same state: no ImportParam
    EXPECT_EQ(WindowCount("TFormSampleB", b, "WakeUp"), 1);
    EXPECT_EQ(WindowCount("TFormSampleB", b, "ImportParam"), 1);
    EXPECT_TRUE(ChildWindowVisible(b));
    EXPECT_EQ(WindowOf(frame, "A1"), a);
    EXPECT_EQ(State("TFormSampleA", a), "a1");
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 1);
    EXPECT_EQ(Count("TFormSampleB", "ChildCreate"), 1);
    EXPECT_TRUE(frame->SleepingChildren().empty());
}

TEST_F(ViewSwitchTest, ChangedStateIsImportedIntoTheWokenWindow)
{
    frame->SelectViewByName("View1");
    TForm* b = WindowOf(frame, "B1");
    frame->SelectViewByName("View2");
    // The view file changed while B slept: its digest no longer matches.
    root.Write("MultiFrame/Palvenor/View1.ini",
               ViewFile(1, Child("A1", "TFormSampleA", "a1") + Child("B1", "TFormSampleB", "edited")));
    frame->SelectViewByName("View1");
    EXPECT_EQ(WindowOf(frame, "B1"), b); // pass 3: a sleeper of the class
    EXPECT_EQ(State("TFormSampleB", b), "edited");
    EXPECT_EQ(WindowCount("TFormSampleB", b, "WakeUp"), 1);
}

TEST_F(ViewSwitchTest, OnlyWhatIsMissingIsCreated)
{
    frame->SelectViewByName("View2"); // one A
    TForm* a = WindowOf(frame, "A2");
    frame->SelectViewByName("ViewB"); // A sleeps
    frame->SelectViewByName("ViewAA"); // two A records: the sleeper and one new window
    TForm* p = WindowOf(frame, "P");
    TForm* q = WindowOf(frame, "Q");
    EXPECT_EQ(p, a);
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, a);
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 2);
    EXPECT_EQ(State("TFormSampleA", p), "p");
    EXPECT_EQ(State("TFormSampleA", q), "q");
    EXPECT_EQ(frame->SleepingChildren().size(), 1u); // the B window
}

TEST_F(ViewSwitchTest, AClassOutsideTheCatalogueGetsNoWindow)
{
    frame->SelectViewByName("View3");
    EXPECT_EQ(WindowOf(frame, "X"), nullptr);
    EXPECT_NE(WindowOf(frame, "A3"), nullptr);
    EXPECT_EQ(frame->LiveChildren().size(), 1u);
}

TEST_F(ViewSwitchTest, ImportParamThatThrowsLeavesCrashRecordAndModuleError)
{
    plat::SetFixedNow(EncodeDateTime(2024, 5, 6, 7, 8, 9, 0));
    Fail("TFormSampleA", "ImportParam", "bad state");
    std::string message;
    try {
        frame->SelectViewByName("View2");
    } catch (const EModuleError& e) {
        message = e.Message();
    }
    plat::ClearFixedNow();
    EXPECT_EQ(message, "When calling ImportParam of framesamplea.so, it threw error message : bad state");
    TMemIniFile record(root.Path() + "MultiFrame/View2.ini.20240506070809");
    EXPECT_EQ(record.ReadString("Exception", "Function", ""), crashstep::ImportParam);
    EXPECT_EQ(record.ReadInteger("Exception", "ErrorIndex", -1), 0);
    EXPECT_EQ(record.ReadString("Exception", "ClassName", ""), "TFormSampleA");
    EXPECT_EQ(record.ReadString("Exception", "FileName", ""), "framesamplea.so");
    EXPECT_TRUE(record.ReadBool("Exception", "ImportParam", false));
    EXPECT_EQ(record.ReadString("A2", "Param", ""), "6132"); // the view's own file was copied
    EXPECT_TRUE(frame->MDIClient()->updatesEnabled());

    // The frame goes on.
    Fail("TFormSampleA", "ImportParam", nullptr);
    frame->SelectViewByName("View1");
    EXPECT_EQ(State("TFormSampleA", WindowOf(frame, "A1")), "a1");
    EXPECT_EQ(State("TFormSampleB", WindowOf(frame, "B1")), "b1");
}

TEST_F(ViewSwitchTest, ChildCreateThatThrowsLeavesTheRecordWithoutWindow)
{
    Fail("TFormSampleB", "ChildCreate", "no window");
    frame->SelectViewByName("View1");
    EXPECT_EQ(WindowOf(frame, "B1"), nullptr);
    EXPECT_NE(WindowOf(frame, "A1"), nullptr);
    bool found = false;
    for (const std::string& name : plat::ListFiles(root.Path() + "MultiFrame", "View1.ini.*")) {
        TMemIniFile record(root.Path() + "MultiFrame/" + name);
        found = record.ReadString("Exception", "Function", "") == crashstep::ChildCreate &&
            record.ReadInteger("Exception", "ErrorIndex", -1) == 1;
    }
    EXPECT_TRUE(found);
}

TEST_F(ViewSwitchTest, ExportParamThatThrowsStopsTheSaveAndKeepsTheFile)
{
    frame->SelectViewByName("View1");
    SetState("TFormSampleA", WindowOf(frame, "A1"), "changed");
    Fail("TFormSampleA", "ExportParam", "cannot export");
    const std::string before = root.Read("MultiFrame/Palvenor/View1.ini");
    EXPECT_THROW(frame->SaveCurrentView(nullptr), EModuleError);
    EXPECT_EQ(root.Read("MultiFrame/Palvenor/View1.ini"), before);
    Fail("TFormSampleA", "ExportParam", nullptr);
    frame->SaveCurrentView(nullptr);
    EXPECT_EQ(TMemIniFile(Group() + "View1.ini").ReadString("A1", "Param", ""), "6368616E676564");
    EXPECT_EQ(frame->CurrentView->Get(0)->Param.Position(), 0);
}

TEST_F(ViewSwitchTest, AWindowClosedByTheUserLeavesTheView)
{
    frame->SelectViewByName("View1");
    TForm* b = WindowOf(frame, "B1");
    ASSERT_NE(b, nullptr);
    frame->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
    frame->TrackActiveChild();
    ASSERT_EQ(frame->ActiveChild(), b);
    ::SendMessage(b->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return frame->LiveChildren().size() == 1; }));
    EXPECT_EQ(WindowOf(frame, "B1"), nullptr);
    EXPECT_EQ(frame->ActiveChild(), nullptr);

    plat::SetFixedNow(EncodeDateTime(2024, 1, 2, 3, 4, 5, 0));
    frame->SaveCurrentView(nullptr);
    plat::ClearFixedNow();
    TMemIniFile record(root.Path() + "MultiFrame/View1.ini.20240102030405");
    EXPECT_EQ(record.ReadString("Exception", "Function", ""), crashstep::NoWindow);
    EXPECT_EQ(record.ReadInteger("Exception", "ErrorIndex", -1), 1);
    // The closed window's record keeps its last state.
    EXPECT_EQ(TMemIniFile(Group() + "View1.ini").ReadString("B1", "Param", ""), "6231");
}

TEST_F(ViewSwitchTest, CaptionSwitchDestroysThroughTheModulesAndRebuilds)
{
    frame->SelectViewByName("View1");
    frame->SelectViewByName("View2"); // B sleeps
    frame->SetShowCaption(false);
    EXPECT_EQ(Count("TFormSampleA", "ChildDestroy"), 1);
    EXPECT_EQ(Count("TFormSampleB", "ChildDestroy"), 1);
    EXPECT_TRUE(frame->SleepingChildren().empty());
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 2); // the view on show is made again
    EXPECT_EQ(State("TFormSampleA", WindowOf(frame, "A2")), "a2");
}

// Without its caption the frame takes the whole monitor; with it again, the place it had.
TEST_F(ViewSwitchTest, TheBorderModeToggledBackGivesTheFrameItsPlace)
{
    frame->setGeometry(60, 70, 500, 400);
    const QRect before = frame->geometry();
    frame->SetShowCaption(false);
    EXPECT_NE(frame->geometry(), before);
    frame->SetShowCaption(true);
    EXPECT_EQ(frame->geometry(), before);
}

// The window system puts the frame whose border came back 20 px higher as it shows it (a late
// window manager framing the window again where its old title bar puts it): the frame goes back
// where it was, and then keeps the place the user gives it.
TEST_F(ViewSwitchTest, TheFrameWithItsBorderBackPutElsewhereByTheWindowSystemGoesBackWhereItWas)
{
    frame->setGeometry(60, 70, 500, 400);
    const QRect before = frame->geometry();
    frame->SetShowCaption(false);
    QWindow* window = frame->windowHandle();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return window->isExposed() && frame->isFullScreen(); }));

    frame->SetShowCaption(true);
    window->setPosition(before.topLeft() + QPoint(0, -20));
    plat::test::PumpEvents();
    EXPECT_TRUE(plat::test::PumpUntil([&] { return window->isExposed() && frame->geometry() == before; }))
        << frame->geometry().y();
    window->setPosition(before.topLeft() + QPoint(30, 40));
    plat::test::PumpEvents();
    EXPECT_EQ(frame->geometry().topLeft(), before.topLeft() + QPoint(30, 40));
}

TEST_F(ViewSwitchTest, ChoosingTheViewOnShowReloadsItWithoutSaving)
{
    frame->SelectViewByName("View2");
    SetState("TFormSampleA", WindowOf(frame, "A2"), "unsaved");
    frame->SelectViewByName("View2");
    EXPECT_EQ(State("TFormSampleA", WindowOf(frame, "A2")), "a2");
}

TEST_F(ViewSwitchTest, PopupCopiesOfTheActiveWindowStepDownAndRight)
{
    frame->SelectViewByName("View1");
    TForm* a = WindowOf(frame, "A1");
    frame->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    frame->TrackActiveChild();
    SetState("TFormSampleA", a, "now");
    TVantoro::PopupColumn = 0;
    TVantoro::PopupRow = 0;
    std::vector<TForm*> copies;
    for (int i = 0; i < 2; ++i) {
        ::SendMessage(frame->Handle(), deskapi::VNTR_POPUPCHILD, 0, 0);
        for (TForm* form : plat::LiveForms())
            if (WindowClassName(form) == "TFormSampleA" && form->isWindow() &&
                std::find(copies.begin(), copies.end(), form) == copies.end())
                copies.push_back(form);
    }
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 3);
    EXPECT_EQ(State("TFormSampleA", copies[0]), "now"); // exported from the active window
    EXPECT_EQ(copies[1]->Left() - copies[0]->Left(), 25);
    EXPECT_EQ(copies[1]->Top() - copies[0]->Top(), 25);
    EXPECT_EQ(copies[0]->Width(), 400);
    EXPECT_EQ(TVantoro::PopupColumn, 2);
    // The copies are not part of the view.
    EXPECT_EQ(frame->LiveChildren().size(), 2u);
    for (TForm* copy : copies)
        copy->Free();
}

TEST(ViewSwitchReportTest, Lines)
{
    struct Case {
        const char* name;
        std::vector<TChildTiming> children;
        std::vector<std::string> expected;
    };
    const std::string t = "<Catch The Last Turtle>";
    const Case cases[] = {
        {"rabbits only",
         {{3, "W1"}, {0, "W0"}, {5, "W2"}},
         {t + "<Begin><G-V.ini><TotalTimeConsuming=20 ms.>", t + "<0003 ms.><W1>", t + "<0005 ms.><W2>",
          t + "<No Turtles.><All are Rabbits!>", t + "<End><TimeConsuming Of Children=8 ms., Parent=12 ms.>"}},
        {"one child, no turtle",
         {{7, "W1"}},
         {t + "<Begin><G-V.ini><TotalTimeConsuming=20 ms.>", t + "<0007 ms.><W1>", t + "<No Turtles.>",
          t + "<End><TimeConsuming Of Children=7 ms., Parent=13 ms.>"}},
        {"the slowest is caught; equal times give one line; text order",
         {{9999, "W1"}, {10000, "W2"}, {40, "W3"}, {40, "W4"}},
         {t + "<Begin><G-V.ini><TotalTimeConsuming=20 ms.>", t + "<0040 ms.><W3>", t + "<10000 ms.><W2><Gotcha !!!>",
          t + "<9999 ms.><W1>", t + "<End><TimeConsuming Of Children=20079 ms., Parent=-20059 ms.>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ViewSwitchReport("G", "V.ini", 20, c.children), c.expected);
    }
}

} // namespace

namespace {

// In normal mode the user may move or size a window by its caption; the client keeping its size,
// the view still keeps where the window is now (a close by signal saves nothing else).
TEST_F(ViewSwitchTest, AWindowMovedInNormalModeIsSavedWhereItIsNow)
{
    frame->SelectViewByName("View1");
    TForm* b = WindowOf(frame, "B1");
    ASSERT_EQ(frame->ClientArea(), Bounds(0, 0, 800, 600)); // the saved size: nothing is scaled
    SetChildWindowBounds(b, Bounds(302, 102, 396, 296));
    frame->SaveCurrentView(nullptr);
    TMemIniFile view(Group() + "View1.ini");
    EXPECT_EQ(view.ReadInteger("B1", "Left", -1), 300);
    EXPECT_EQ(view.ReadInteger("B1", "Top", -1), 100);
    EXPECT_EQ(view.ReadInteger("A1", "Left", -1), 0); // untouched: where it was
    EXPECT_EQ(view.ReadInteger("A1", "Width", -1), 400);

    // A maximised window keeps its normal place and is saved maximised.
    SetChildWindowState(b, 2);
    frame->SaveCurrentView(nullptr);
    TMemIniFile again(Group() + "View1.ini");
    EXPECT_EQ(again.ReadInteger("B1", "Left", -1), 300);
    EXPECT_EQ(again.ReadInteger("B1", "WindowState", -1), 2);

    // Also when the client changed size meanwhile: the normal place, in the new proportions, so
    // that the window restored stands beside its neighbour again rather than over it.
    frame->resize(frame->width() / 2, frame->height());
    plat::test::PumpEvents();
    ASSERT_NE(frame->ClientArea().Width(), 800);
    frame->SaveCurrentView(nullptr);
    TMemIniFile resized(Group() + "View1.ini");
    const int width = resized.ReadInteger("Common", "ClientWidth", 0);
    EXPECT_NEAR(resized.ReadInteger("B1", "Left", -1), 300 * width / 800, 1);
    EXPECT_LT(resized.ReadInteger("B1", "Width", -1), width);
    EXPECT_EQ(resized.ReadInteger("B1", "WindowState", -1), 2);
}

// A window saved larger than the client, or reaching past its right or bottom edge, is fitted in
// so that its caption and its buttons can be reached; the view file keeps what it had.
TEST_F(ViewSwitchTest, AWindowLargerThanTheClientIsFittedIntoIt)
{
    root.Write("MultiFrame/Palvenor/View2.ini",
               ViewFile(1, Child("A2", "TFormSampleA", "a2", 200, 100, 1500, 300), 800, 600));
    frame->SelectViewByName("View2");
    const TRect a = ChildWindowBounds(WindowOf(frame, "A2"));
    EXPECT_EQ(a, Bounds(2, 102, 796, 296));
    EXPECT_EQ(TMemIniFile(Group() + "View2.ini").ReadInteger("A2", "Width", -1), 1500);

    const struct {
        TRect bounds, area, fitted;
    } cases[] = {
        {Bounds(10, 10, 100, 100), Bounds(0, 0, 800, 600), Bounds(10, 10, 100, 100)}, // inside: as it is
        {Bounds(750, 0, 100, 100), Bounds(0, 0, 800, 600), Bounds(700, 0, 100, 100)}, // past the right
        {Bounds(-50, 580, 100, 100), Bounds(0, 0, 800, 600), Bounds(0, 500, 100, 100)}, // left and bottom
        {Bounds(100, 50, 1500, 900), Bounds(0, 0, 1280, 1000), Bounds(0, 50, 1280, 900)}, // wider
        {Bounds(0, 0, 1500, 1100), Bounds(100, 24, 1280, 1000), Bounds(100, 24, 1280, 1000)}, // both
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitBoundsInto(c.bounds, c.area), c.fitted) << c.bounds.Left << "," << c.bounds.Top;
}

} // namespace

} // namespace viewswitch_test
