// The frame's set-up modes (split panel, auto align, free style) with the split tool bar and
// auto align's snapping and clamping; the frame's band items made by band libraries; link
// groups between the windows of a view, through the host's relay; group display.
#include "framefixture.h"

#include "common/forms/synclist.h"
#include "host/frames/hotkeys.h"
#include "host/frames/ownerpanel.h"
#include "host/frames/splitpanel.h"
#include "host/services/messageinterface.h"
#include "host/services/notices.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <filesystem>
#include <functional>
#include <map>

namespace framesetup_test {

using namespace deskapi;

namespace {

using frametest::Child;
using frametest::FrameTest;
using frametest::ViewFile;

const std::vector<int> Colours = {0, 0x0000FF, 0x00C000, 0xFF0000, 0x0080FF};

class FrameSetupTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        FrameHost().GroupColours = &Colours;
        root.Write("MultiFrame/Palvenor/MultiView.ini", "[View1]\nCaption=Market\n[View2]\n");
        root.Write("MultiFrame/Palvenor/View1.ini",
                   ViewFile(1,
                            Child("A1", "TFormSampleA", "a1", 0, 0, 400, 300) +
                                Child("B1", "TFormSampleB", "b1", 400, 0, 400, 300)));
        root.Write("MultiFrame/Palvenor/View2.ini", ViewFile(1, Child("A2", "TFormSampleA", "a2")));
    }

    // The place-a-window operation with a sample's module, applied to the split panel's root.
    void PlaceInRoot(TFormSplitPanel* panel, const char* cls)
    {
        ::SendMessage(panel->Handle(), WM_USER + 21, reinterpret_cast<WPARAM>(Entry(cls)), 4);
        ::SendMessage(panel->Handle(), WM_USER + 18, reinterpret_cast<WPARAM>(panel->RootPanel()), 0);
        ASSERT_NE(panel->RootPanel()->HostedForm(), nullptr);
        ASSERT_TRUE(panel->Modified());
    }

    // The module menu's item of a sample.
    static QAction* ModuleItem(TVantoro* frame, const char* caption)
    {
        for (QAction* item : frame->MenuNewWindow->actions()) {
            if (item->text() == caption)
                return item;
            if (item->menu())
                for (QAction* sub : item->menu()->actions())
                    if (sub->text() == caption)
                        return sub;
        }
        return nullptr;
    }

    static QMdiSubWindow* Sub(TForm* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }

    static void Activate(TVantoro* frame, TForm* child)
    {
        frame->MDIClient()->setActiveSubWindow(Sub(child));
        frame->TrackActiveChild();
    }

    // A drag or resize of the child's subwindow ends.
    static void ReleaseMouse(TForm* child)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(Sub(child), &release);
    }
};

// ---- auto align ----------------------------------------------------------------------------

TEST_F(FrameSetupTest, AutoAlignSnapsToTheClientEdgesAndToNeighbours)
{
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    frame->AutoAlignClick();
    ASSERT_EQ(frame->Mode(), 2);
    EXPECT_TRUE(frame->CurrentView->AutoAlign);
    EXPECT_EQ(frame->CurrentView->Pattern, 2);
    ModuleItem(frame, "Sample A")->trigger();
    ModuleItem(frame, "Sample B")->trigger();
    ASSERT_EQ(frame->LiveChildren().size(), 2u);
    TForm* a = frame->LiveChildren()[0];
    TForm* b = frame->LiveChildren()[1];
    const int w = frame->MDIClient()->viewport()->width();
    const int h = frame->MDIClient()->viewport()->height();
    ASSERT_GT(w, 500);

    struct Case {
        TRect before;
        TRect neighbour;
        TRect after;
    };
    const Case cases[] = {
        {Bounds(15, 100, 200, 150), Bounds(w - 100, h - 100, 50, 50), Bounds(0, 100, 200, 150)}, // client edge
        {Bounds(25, 100, 200, 150), Bounds(w - 100, h - 100, 50, 50), Bounds(25, 100, 200, 150)}, // too far
        {Bounds(300, 100, 200, 150), Bounds(0, 100, 290, 150), Bounds(290, 100, 200, 150)}, // beside it
        {Bounds(300, 100, 200, 150), Bounds(0, 100, 280, 150), Bounds(300, 100, 200, 150)}, // exactly 20
        // Right edge first takes it to w - (w - 190) = 190, then beside the neighbour at 200 it
        // must shrink to end at the client's edge.
        {Bounds(212, 100, w - 190, 150), Bounds(0, 300, 200, 100), Bounds(200, 100, w - 200, 150)},
    };
    for (const Case& c : cases) {
        SetChildWindowBounds(b, c.neighbour);
        SetChildWindowBounds(a, c.before);
        Activate(frame, a);
        ReleaseMouse(a);
        EXPECT_EQ(ChildWindowBounds(a), c.after) << c.before.Left << "," << c.before.Width();
    }
}

TEST_F(FrameSetupTest, AutoAlignHoldsAMovingWindowInsideTheClient)
{
    TVantoro* frame = OpenFrame();
    frame->AutoAlignClick();
    ModuleItem(frame, "Sample A")->trigger();
    TForm* a = frame->LiveChildren().at(0);
    Activate(frame, a);
    const QPoint origin = frame->MDIClient()->viewport()->mapToGlobal(QPoint(0, 0));

    TRect r = Bounds(origin.x() - 30, origin.y() + 40, 200, 150);
    EXPECT_TRUE(frame->ClampMovingChild(r));
    EXPECT_EQ(r, Bounds(origin.x(), origin.y() + 40, 200, 150)); // held at the edge, size kept
    TRect inside = Bounds(origin.x() + 10, origin.y() + 10, 200, 150);
    EXPECT_FALSE(frame->ClampMovingChild(inside));

    // A drag past the left edge: the window stops at the edge with its size.
    Sub(a)->setGeometry(50, 60, 200, 150);
    Sub(a)->move(-40, 60);
    EXPECT_EQ(ChildWindowBounds(a), Bounds(0, 60, 200, 150));

    // Free style neither snaps nor clamps.
    frame->FreeStyleClick();
    EXPECT_FALSE(frame->CurrentView->AutoAlign);
    EXPECT_TRUE(frame->CurrentView->TabSheets);
    EXPECT_FALSE(frame->ClampMovingChild(r = Bounds(origin.x() - 30, origin.y(), 10, 10)));
}

TEST_F(FrameSetupTest, LeavingAutoAlignKeepsTheWindowsAddedAsTheView)
{
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 1);
    frame->AutoAlignClick();
    plat::test::PumpEvents();
    EXPECT_TRUE(frame->LiveChildren().empty());
    EXPECT_TRUE(frame->MDIClient()->subWindowList().isEmpty());
    ModuleItem(frame, "Sample A")->trigger();
    ModuleItem(frame, "Sample B")->trigger();
    ModuleItem(frame, "Sample A")->trigger();
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 3);

    frame->ExitViewSetupClick();
    EXPECT_EQ(frame->Mode(), 0);
    // What was built is the view now, shown by the same windows: nothing new was made.
    EXPECT_EQ(frame->CurrentView->Count(), 3);
    EXPECT_EQ(frame->LiveChildren().size(), 3u);
    EXPECT_EQ(WindowOf(frame, "A1"), nullptr);
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), 3);
    EXPECT_EQ(Count("TFormSampleB", "ChildCreate"), 2);
    TMemIniFile view(root.Path() + "MultiFrame/Palvenor/View1.ini");
    EXPECT_EQ(view.ReadInteger("Children.Property", "Pattern", 0), 2);

    // Entered and left without a window added, the view stays as it is.
    const std::string kept = root.Read("MultiFrame/Palvenor/View1.ini");
    frame->FreeStyleClick();
    frame->ExitViewSetupClick();
    EXPECT_EQ(root.Read("MultiFrame/Palvenor/View1.ini"), kept);
    EXPECT_EQ(frame->LiveChildren().size(), 3u);
}

TEST_F(FrameSetupTest, SplitSetupFromTheMenuAndItsFloatingToolBar)
{
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    frame->SetupViewClick();
    ASSERT_EQ(frame->Mode(), 1);
    auto* panel = dynamic_cast<TFormSplitPanel*>(frame->SplitPanelWindow());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(frame->LiveChildren().empty());
    EXPECT_TRUE(frame->TBSplit->isVisible());
    EXPECT_TRUE(frame->TBSplit->isWindow());
    // Clear of the tab rows and title strips at the top of the client.
    const QWidget* viewport = frame->MDIClient()->viewport();
    const QRect clientTop(viewport->mapToGlobal(QPoint(0, 0)), QSize(viewport->width(), 60));
    EXPECT_FALSE(frame->TBSplit->frameGeometry().intersects(clientTop)) << frame->TBSplit->pos().y();
    EXPECT_EQ(frame->CurrentView->Pattern, 1);
    EXPECT_EQ(frame->CurrentView->BorderStyle, 0);
    EXPECT_EQ(panel->CurrentViewRecord(), frame->GetCurrentViewRecord());

    // A tool button posts the operation to the split panel, which answers by pressing it.
    frame->BtnSplitVertical->click();
    plat::test::PumpUntil([&] { return frame->PressedTool() == 3; });
    EXPECT_EQ(panel->Mode(), 3);
    EXPECT_EQ(frame->SplitTool(), 3);
    EXPECT_TRUE(frame->BtnSplitVertical->isChecked());
    EXPECT_FALSE(frame->BtnUnSelect->isChecked());

    // Leaving asks once; two requests while the question is open ask once.
    int asked = 0;
    auto previous = plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& box) {
        ++asked;
        if (asked == 1)
            frame->SetupViewClick(); // the guard: no second question
        return IDCANCEL;
    });
    frame->SetupViewClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(frame->Mode(), 1);
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo&) { return IDOK; });
    frame->SetupViewClick();
    plat::SetMessageBoxAnswerer(previous);
    plat::test::PumpEvents();
    EXPECT_EQ(frame->Mode(), 0);
    EXPECT_EQ(frame->SplitPanelWindow(), nullptr);
    EXPECT_FALSE(frame->TBSplit->isVisible());
    EXPECT_NE(WindowOf(frame, "A1"), nullptr);
}

TEST_F(FrameSetupTest, AutoAlignFromSplitSetupClosesTheSplitPanel)
{
    TVantoro* frame = OpenFrame();
    frame->SelectViewByName("View1");
    frame->SplitPanelClick();
    QPointer<TForm> panel = frame->SplitPanelWindow();
    ASSERT_TRUE(panel);
    frame->AutoAlignClick();
    plat::test::PumpUntil([&] { return panel.isNull(); });
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(frame->SplitPanelWindow(), nullptr);
    EXPECT_TRUE(frame->LiveChildren().empty());
    EXPECT_TRUE(frame->MDIClient()->subWindowList().isEmpty());
    // Clearing in auto align empties the client again; the tool buttons need no split panel.
    ModuleItem(frame, "Sample B")->trigger();
    frame->ClearPanelClick();
    EXPECT_TRUE(frame->LiveChildren().empty());
    frame->BtnDeletePanel->click();
    frame->SaveViewToFileClick();
    EXPECT_EQ(frame->Mode(), 2);
}

TEST_F(FrameSetupTest, StoringWithoutACurrentViewSavesTheSplitLayoutToAFileTheUserPicks)
{
    TVantoro* frame = OpenFrame();
    frame->SplitPanelClick();
    ASSERT_EQ(frame->Mode(), 1);
    ASSERT_EQ(frame->GetCurrentViewRecord(), nullptr);
    plat::test::TempAppRoot folder;
    int asked = 0;
    std::string answer;
    TVantoro::PickLayoutFile = [&](TVantoro*) {
        ++asked;
        return answer;
    };
    // Cancelled: nothing written.
    EXPECT_EQ(::SendMessage(frame->Handle(), FM_STOREVIEW, 0, 0), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(FileExists(folder.Path() + "Picked.tcr"));
    // Chosen: the layout and its view file go there under the chosen name.
    answer = folder.Path() + "Picked.ini";
    ::SendMessage(frame->Handle(), FM_STOREVIEW, 0, 0);
    TVantoro::PickLayoutFile = nullptr;
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(FileExists(folder.Path() + "Picked.tcr"));
    EXPECT_TRUE(FileExists(folder.Path() + "Picked.ini"));
    // With a current view nothing is asked and nothing stored by a request without a record.
    frame->SelectViewByName("View1");
    TVantoro::PickLayoutFile = [&](TVantoro*) {
        ++asked;
        return answer;
    };
    ::SendMessage(frame->Handle(), FM_STOREVIEW, 0, 0);
    TVantoro::PickLayoutFile = nullptr;
    EXPECT_EQ(asked, 2);
}

// The frame's own view (no view of its group current) built in the split set-up: entering the
// set-up again shows that layout with its windows to edit, and leaving untouched keeps it.
TEST_F(FrameSetupTest, SplitSetupShowsTheFramesOwnSplitLayoutAgain)
{
    TVantoro* frame = OpenFrame();
    frame->SwitchView(frame->ViewItem.get());
    ASSERT_EQ(frame->GetCurrentViewRecord(), nullptr);
    frame->SetupViewClick();
    auto* panel = dynamic_cast<TFormSplitPanel*>(frame->SplitPanelWindow());
    ASSERT_NE(panel, nullptr);
    PlaceInRoot(panel, "TFormSampleB");
    frame->TBSplit->hide();
    frame->ExitViewSetupClick();
    plat::test::PumpEvents();
    ASSERT_EQ(frame->CurrentView->Pattern, 1);
    ASSERT_EQ(frame->CurrentView->Count(), 1);
    EXPECT_EQ(frame->CurrentView->Get(0)->ClassName, "TFormSampleB");

    frame->SetupViewClick();
    panel = dynamic_cast<TFormSplitPanel*>(frame->SplitPanelWindow());
    ASSERT_NE(panel, nullptr);
    auto* hosted = dynamic_cast<TForm*>(panel->RootPanel()->HostedForm());
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(WindowClassName(hosted), "TFormSampleB");
    EXPECT_FALSE(panel->Modified());
    frame->TBSplit->hide();
    frame->ExitViewSetupClick();
    plat::test::PumpEvents();
    ASSERT_EQ(frame->CurrentView->Count(), 1);
    EXPECT_EQ(frame->CurrentView->Get(0)->ClassName, "TFormSampleB");
}

// Leaving the split set-up with its question answered: the layout is in the view file by the
// time the floating tool bar goes, so nothing that happens between the two can lose it.
TEST_F(FrameSetupTest, LeavingTheSplitSetUpSavesTheLayoutBeforeTheToolBarGoes)
{
    TVantoro* frame = OpenFrame();
    frame->SwitchView(frame->ViewItem.get());
    frame->SetupViewClick();
    auto* panel = dynamic_cast<TFormSplitPanel*>(frame->SplitPanelWindow());
    ASSERT_NE(panel, nullptr);
    PlaceInRoot(panel, "TFormSampleB");
    ASSERT_TRUE(frame->TBSplit->isVisible());
    const std::string file = Group() + frame->CurrentView->FileName();

    const auto savedSampleB = [&file] {
        if (!FileExists(file))
            return false;
        TMemIniFile ini(file);
        TStringList sections;
        ini.ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i)
            if (ini.ReadString(sections[i], "ClassName", "") == "TFormSampleB")
                return true;
        return false;
    };
    struct HideWatch : QObject {
        std::function<bool()> saved;
        int hides = 0;
        bool savedAtHide = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide && hides++ == 0)
                savedAtHide = saved();
            return false;
        }
    } watch;
    watch.saved = savedSampleB;
    frame->TBSplit->installEventFilter(&watch);
    auto previous = plat::SetMessageBoxAnswerer([](const plat::MessageBoxInfo&) { return IDOK; });
    frame->SetupViewClick();
    plat::SetMessageBoxAnswerer(previous);
    frame->TBSplit->removeEventFilter(&watch);
    plat::test::PumpEvents();

    EXPECT_EQ(frame->Mode(), 0);
    EXPECT_FALSE(frame->TBSplit->isVisible());
    EXPECT_GE(watch.hides, 1);
    EXPECT_TRUE(watch.savedAtHide);
    EXPECT_TRUE(savedSampleB());
}

// A view file another program replaces while the frame shows it (a settings package imported
// from the tray) is not written over, by a save or by the frame's close: the next start shows
// the replacement, and from then on the frame saves that file as usual.
TEST_F(FrameSetupTest, AViewFileReplacedWhileTheFrameRunsIsKeptForTheNextStart)
{
    root.Write("MultiFrame/Palvenor/0.ini", ViewFile(1, Child("A1", "TFormSampleA", "a1", 0, 0, 400, 300)));
    TVantoro* frame = OpenFrame();
    frame->SwitchView(frame->ViewItem.get());
    ASSERT_EQ(frame->CurrentView->FileName(), "0.ini");
    ASSERT_EQ(frame->CurrentView->Count(), 1);
    const std::string file = Group() + "0.ini";
    frame->SaveCurrentView(nullptr); // the frame's own file: written
    EXPECT_EQ(TMemIniFile(file).ReadString("A1", "ClassName", ""), "TFormSampleA");

    const std::string imported = ViewFile(1, Child("B9", "TFormSampleB", "b9", 0, 0, 500, 300));
    root.Write("MultiFrame/Palvenor/0.ini", imported);
    frame->SaveCurrentView(nullptr);
    EXPECT_EQ(root.Read("MultiFrame/Palvenor/0.ini"), imported);
    frame->Free();
    plat::test::PumpEvents();
    EXPECT_EQ(root.Read("MultiFrame/Palvenor/0.ini"), imported);

    TVantoro* next = OpenFrame();
    next->SwitchView(next->ViewItem.get());
    ASSERT_EQ(next->CurrentView->Count(), 1);
    EXPECT_EQ(next->CurrentView->Get(0)->ClassName, "TFormSampleB");
    next->CurrentView->Get(0)->Bounds = Bounds(0, 0, 300, 200);
    next->SaveCurrentView(nullptr);
    TMemIniFile saved(file);
    EXPECT_EQ(saved.ReadString("Common", "FileHeader", ""), "KVTR_MDI_FRAMEWORK");
    EXPECT_EQ(saved.ReadString("B9", "ClassName", ""), "TFormSampleB");
}

// Two frames of one view group, each without a view of the group current: each keeps its own
// view file, so leaving the split set-up in the second leaves the first's windows alone; their
// captions (shown in the host's menus too) tell them apart.
TEST_F(FrameSetupTest, TwoFramesKeepTheirOwnViewFilesAndCaptions)
{
    root.Write("MultiFrame/Palvenor/0.ini", ViewFile(1, Child("A1", "TFormSampleA", "a1", 0, 0, 400, 300)));
    TVantoro* first = OpenFrame();
    first->SwitchView(first->ViewItem.get());
    TVantoro* second = OpenFrame();
    second->SwitchView(second->ViewItem.get());
    EXPECT_EQ(first->CurrentView->FileName(), "0.ini");
    EXPECT_EQ(second->CurrentView->FileName(), "0_1.ini");
    EXPECT_EQ(first->CurrentView->Count(), 1);
    EXPECT_EQ(second->CurrentView->Count(), 0);
    EXPECT_EQ(first->Caption(), Application->Title());
    EXPECT_EQ(second->Caption(), Application->Title() + " - 1");

    second->SetupViewClick();
    auto* panel = dynamic_cast<TFormSplitPanel*>(second->SplitPanelWindow());
    ASSERT_NE(panel, nullptr);
    PlaceInRoot(panel, "TFormSampleB");
    second->TBSplit->hide();
    second->ExitViewSetupClick();
    plat::test::PumpEvents();

    TMemIniFile firstFile(Group() + "0.ini");
    EXPECT_EQ(firstFile.ReadString("A1", "ClassName", ""), "TFormSampleA");
    TMemIniFile secondFile(Group() + "0_1.ini");
    TStringList sections;
    secondFile.ReadSections(&sections);
    bool sampleB = false;
    for (int i = 0; i < sections.Count(); ++i)
        sampleB = sampleB || secondFile.ReadString(sections[i], "ClassName", "") == "TFormSampleB";
    EXPECT_TRUE(sampleB) << sections.Text();
    EXPECT_NE(WindowOf(first, "A1"), nullptr);
}

// ---- bands ---------------------------------------------------------------------------------

class FrameBandTest : public FrameSetupTest {
protected:
    void SetUp() override
    {
        FrameSetupTest::SetUp();
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::copy_file(fs::path(frametest::TestLibs()) / "frameband.so", fs::path(root.Path()) / "MDIBand/frameband.so",
                      fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << ec.message();
        root.Write("MDIBand/MDIBand.ini", "[Menu]\nFileName=frameband.dll\n[Clock]\nFileName=frameband.so\n");
    }
};

TEST_F(FrameBandTest, TwoLibrariesWithoutBandSectionsGiveTwoVisibleBands)
{
    TVantoro* frame = OpenFrame();
    ASSERT_EQ(frame->BandCount(), 2);
    EXPECT_EQ(frame->BandAt(0)->Name, "Menu");
    EXPECT_EQ(frame->BandAt(1)->Name, "Clock");
    EXPECT_EQ(frame->BandAt(2), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(frame->BandAt(i)->IsCreated());
        EXPECT_TRUE(frame->BandAt(i)->IsVisible());
        EXPECT_EQ(frame->BandAt(i)->GetFlags(), 255u);
        EXPECT_TRUE(frame->BandAt(i)->BandForm->isVisible());
    }

    // Hot key 3 hides every band, then shows them again.
    FrameHost().HotkeyFunction = [](WORD key, TShiftState) { return key == 'B' ? 3 : -1; };
    TWMKey key = MakeKeyMessage(WM_KEYDOWN, 'B', TShiftState());
    EXPECT_TRUE(frame->HandleFrameHotkey(&key));
    EXPECT_FALSE(frame->BandAt(0)->IsVisible() || frame->BandAt(1)->IsVisible());
    EXPECT_FALSE(frame->BandAt(0)->BandForm->isVisible());
    frame->SaveFrameFile();
    EXPECT_FALSE(TMemIniFile(root.Path() + "MultiFrame/Vantoro.ini").ReadBool("BandItem00", "Visible", true));
    EXPECT_TRUE(frame->HandleFrameHotkey(&key));
    EXPECT_TRUE(frame->BandAt(0)->IsVisible() && frame->BandAt(1)->IsVisible());
    EXPECT_TRUE(frame->BandAt(1)->BandForm->isVisible());

    // Items of one name follow together.
    frame->BandAt(0)->BandItemName = "Shared";
    frame->BandAt(1)->BandItemName = "Shared";
    frame->ShowBandItem("Shared", false);
    EXPECT_FALSE(frame->BandAt(0)->IsVisible() || frame->BandAt(1)->IsVisible());
}

TEST_F(FrameBandTest, BandStateGoesToTheFrameFileAndOnlyBandsWithWindowsHaveSections)
{
    root.Write("MultiFrame/Vantoro.ini",
               "[System]\nMultiView=Palvenor\nBandCount=2\n"
               "[BandItem00]\nName=Menu\nBandItemName=Main\nParams=6D656E75\n"
               "[BandItem01]\nName=Nowhere\nParams=FF\n");
    TVantoro* frame = OpenFrame();
    ASSERT_EQ(frame->BandCount(), 2);
    ASSERT_TRUE(frame->BandAt(0)->IsCreated());
    EXPECT_FALSE(frame->BandAt(1)->IsCreated()); // no library of that name
    frame->SaveFrameFile();
    TMemIniFile ini(root.Path() + "MultiFrame/Vantoro.ini");
    EXPECT_EQ(ini.ReadInteger("System", "BandCount", 0), 2);
    EXPECT_EQ(ini.ReadString("BandItem00", "Params", ""), "6D656E75"); // "menu", back from the band
    EXPECT_EQ(ini.ReadString("BandItem00", "BandItemName", ""), "Main");
    EXPECT_FALSE(ini.SectionExists("BandItem01"));

    // A reload takes the bands away and makes them again.
    QPointer<TForm> before = frame->BandAt(0)->BandForm.data();
    frame->ReloadFrameFile();
    plat::test::PumpEvents();
    EXPECT_TRUE(before.isNull());
    EXPECT_TRUE(frame->BandAt(0)->IsCreated());
}

// ---- link groups ---------------------------------------------------------------------------

class FrameLinkTest : public FrameSetupTest {
protected:
    struct TNoticeSeen {
        TForm* Sender;
        TSyncNotice Notice;
    };

    void SetUp() override
    {
        FrameSetupTest::SetUp();
        std::string view =
            ViewFile(1,
                     Child("S", "TFormSampleA", "s", 0, 0, 300, 200) + "GroupIndex=3\nActionType=3\n" +
                         Child("R", "TFormSampleB", "r", 300, 0, 300, 200) + "GroupIndex=3\nActionType=1\n" +
                         Child("T", "TFormSampleA", "t", 0, 200, 300, 200) + "GroupIndex=1\nActionType=2\n");
        view.replace(view.find("BorderStyle=2\n"), 14, "BorderStyle=2\nGroupCount=2\n");
        root.Write("MultiFrame/Palvenor/View1.ini", view);
        frame = OpenFrame();
        frame->SelectViewByName("View1");
        for (const char* name : {"S", "R", "T"}) {
            TForm* w = WindowOf(frame, name);
            ASSERT_NE(w, nullptr) << name;
            w->HookWindowProc([this, w](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
                if (msg == VNTR_SYNCLINK && lParam)
                    seen[w].push_back({reinterpret_cast<TForm*>(wParam), *reinterpret_cast<TSyncNotice*>(lParam)});
                return false;
            });
        }
    }

    static void Symbol(TSyncList& list, const std::string& code)
    {
        list.SetMask(1);
        list.AppendCopy(TSyncItem{1, static_cast<std::int32_t>(code.size()), const_cast<char*>(code.data())});
    }

    TVantoro* frame = nullptr;
    std::map<TForm*, std::vector<TNoticeSeen>> seen;
};

TEST_F(FrameLinkTest, ASenderFillsItsGroupsAndEachReceiverHearsOnce)
{
    ASSERT_EQ(frame->CurrentView->GroupCount, 2);
    TForm* s = WindowOf(frame, "S");
    TForm* r = WindowOf(frame, "R");
    TForm* t = WindowOf(frame, "T");
    TSyncList list;
    Symbol(list, "2330");
    TSyncLinkRecord record{s, frame, s, &list};
    ::SendMessage(frame->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&record));

    ASSERT_EQ(seen[r].size(), 1u); // one notice, for the lowest group both share
    EXPECT_EQ(seen[r][0].Notice.Key, 0);
    EXPECT_EQ(seen[r][0].Notice.Window, frame->Handle());
    EXPECT_EQ(seen[r][0].Notice.Mask, 1u);
    EXPECT_EQ(seen[r][0].Sender, s);
    EXPECT_TRUE(seen[s].empty()); // never itself
    EXPECT_TRUE(seen[t].empty()); // sends only
    for (int group = 0; group < 2; ++group) {
        ASSERT_EQ(frame->LinkMailbox(group).Count(), 1);
        const TSyncItem* item = frame->LinkMailbox(group).GetItem(0);
        EXPECT_EQ(std::string(static_cast<const char*>(item->Data), item->Size), "2330");
    }
    // Pulls: the count and the items of a group, nothing outside groups 0-3.
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_SYNCPULL, VNTR_SYNCCOUNT, 1), 1);
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_SYNCPULL, VNTR_SYNCITEM, (0 << 16) | 1),
              reinterpret_cast<LRESULT>(frame->LinkMailbox(1).GetItem(0)));
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_SYNCPULL, VNTR_SYNCITEM, (1 << 16) | 1), 0);
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_SYNCPULL, VNTR_SYNCCOUNT, 4), 0);
    EXPECT_EQ(::SendMessage(frame->Handle(), VNTR_SYNCPULL, 3, 0), 0);
    EXPECT_EQ(frame->LinkMailbox(2).Count(), 0);
}

TEST_F(FrameLinkTest, ASenderWithoutTheSendBitOrOutsideTheViewFillsNothing)
{
    TForm* r = WindowOf(frame, "R");
    TSyncList list;
    Symbol(list, "1101");
    TSyncLinkRecord record{r, frame, r, &list}; // R only receives
    ::SendMessage(frame->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&record));
    TForm stranger;
    TSyncLinkRecord outside{&stranger, frame, &stranger, &list};
    ::SendMessage(frame->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&outside));
    ::SendMessage(frame->Handle(), VNTR_SYNCLINK, 0, 0);
    for (int group = 0; group < 4; ++group)
        EXPECT_EQ(frame->LinkMailbox(group).Count(), 0);
    for (auto& [window, notices] : seen)
        EXPECT_TRUE(notices.empty());
}

TEST_F(FrameLinkTest, TwoWindowsExchangeASymbolThroughTheHostsRelay)
{
    TForm* s = WindowOf(frame, "S");
    TForm* r = WindowOf(frame, "R");
    // The host's side: where a window lives, and the relay.
    THostNotices notices(host->Handle());
    host->HookWindowProc([&](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (msg == VNTR_GETMDIFORM)
            result = reinterpret_cast<LRESULT>(FindOwnerFrame(reinterpret_cast<TComponent*>(wParam)));
        else if (msg == VNTR_GETMDICHILD)
            result = reinterpret_cast<LRESULT>(FindOwnerChild(reinterpret_cast<TComponent*>(wParam)));
        else if (msg == VNTR_SYNCLINK)
            notices.Relay(reinterpret_cast<const TSyncLinkRecord*>(lParam));
        else
            return false;
        return true;
    });
    TSyncCtrl receiver(r);
    std::vector<std::string> received;
    receiver.OnSyncData = [&](TSyncItem* item) {
        received.emplace_back(static_cast<const char*>(item->Data), item->Size);
    };
    r->HookWindowProc([&](UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        if (msg == VNTR_SYNCLINK)
            receiver.ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return false;
    });
    TSyncCtrl sender(s);
    const std::string code = "2454";
    sender.AddData(1, static_cast<std::int32_t>(code.size()), code.data());
    EXPECT_TRUE(sender.Broadcast());
    EXPECT_EQ(sender.MDIForm(), frame);
    EXPECT_EQ(received, std::vector<std::string>{"2454"});
}

// ---- group display -------------------------------------------------------------------------

TEST_F(FrameLinkTest, GroupDisplayShowsBlanksAndBringsTheWindowsBackAsTheyWere)
{
    TForm* s = WindowOf(frame, "S");
    SetState("TFormSampleA", s, "changed since the last save");
    QPointer<TForm> sGuard = s;
    frame->GroupDispClick();
    ASSERT_TRUE(frame->GroupDisplay());
    plat::test::PumpEvents();
    EXPECT_TRUE(sGuard.isNull()); // the module windows went
    ASSERT_EQ(frame->LiveChildren().size(), 3u);
    for (int i = 0; i < frame->CurrentView->Count(); ++i) {
        TChildForm* record = frame->CurrentView->Get(i);
        ASSERT_TRUE(record->Form);
        EXPECT_EQ(WindowClassName(record->Form), "TMDIChild");
        EXPECT_EQ(record->Form->Tag(), reinterpret_cast<std::intptr_t>(record));
    }
    // A blank sits inside its window's place by the border width (2).
    EXPECT_EQ(ChildWindowBounds(WindowOf(frame, "R")), Bounds(304, 4, 292, 192));

    // Blank of a window in groups 1 and 2: the group colours nest from the top-left.
    TForm* blank = WindowOf(frame, "S");
    const QImage picture = blank->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() - 3), plat::ToQColor(Colours[2]));
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, 2), plat::ToQColor(Colours[1]));
    EXPECT_TRUE(frame->MDIClient()->grab().save(
        QString::fromStdString(QCoreApplication::applicationDirPath().toStdString() + "/host-group-display.png")));

    frame->GroupDispClick();
    EXPECT_FALSE(frame->GroupDisplay());
    TForm* back = WindowOf(frame, "S");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WindowClassName(back), "TFormSampleA");
    EXPECT_EQ(State("TFormSampleA", back), "changed since the last save");
    EXPECT_EQ(frame->LiveChildren().size(), 3u);
}

} // namespace

} // namespace framesetup_test
