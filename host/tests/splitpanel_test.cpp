// The split panel window with its owner panels and splitters, the layout files of its views,
// and the view set-up window.
#include "framefixture.h"

#include "common/bindings/tongueboxinterface.h"
#include "components/resourcecontrol.h"
#include "host/frames/loadsetup.h"
#include "common/base/multiview.h"
#include "host/frames/ownerpanel.h"
#include "host/frames/splitpanel.h"
#include "platform/core/clock.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMdiSubWindow>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace splitpanel_test {

using namespace deskapi;

namespace {

using frametest::Child;
using frametest::FrameTest;
using frametest::ViewFile;

std::string ReadText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

void Click(QWidget* w, QPoint at = QPoint(-1, -1))
{
    if (at.x() < 0)
        at = QPoint(w->width() / 2, w->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

QWidget* setupToolBar(TVantoro* frame)
{
    return frame->TBSplit;
}

std::vector<QWidget*> Controls(QWidget* w)
{
    std::vector<QWidget*> out;
    for (QObject* c : w->children())
        if (dynamic_cast<TOwnerPanel*>(c) || dynamic_cast<TSplitter*>(c))
            out.push_back(static_cast<QWidget*>(c));
    return out;
}

class SplitPanelTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        root.Write("MultiFrame/Palvenor/MultiView.ini", "[View1]\nCaption=Market\n[View2]\n");
        // Free windows that overlap: no split layout comes of them.
        root.Write("MultiFrame/Palvenor/View1.ini",
                   ViewFile(1,
                            Child("A1", "TFormSampleA", "a1", 0, 0, 400, 300) +
                                Child("B1", "TFormSampleB", "b1", 200, 100, 400, 300)));
        previous = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            boxes.push_back(box.caption);
            return IDOK;
        });
        frame = OpenFrame();
        frame->SelectViewByName("View1");
        frame->SplitPanelClick();
        panel = dynamic_cast<TFormSplitPanel*>(frame->SplitPanelWindow());
        ASSERT_NE(panel, nullptr);
        plat::test::PumpEvents();
    }
    void TearDown() override
    {
        plat::SetMessageBoxAnswerer(previous);
        FrameTest::TearDown();
    }

    // The operation chosen as the tool bar and the menus choose it.
    void Operation(int mode, TLibInfo* library = nullptr)
    {
        ::SendMessage(panel->Handle(), FM_SPLITPLACE, reinterpret_cast<WPARAM>(library), mode);
        plat::test::PumpEvents();
    }
    void Apply(QWidget* target)
    {
        Click(target);
        plat::test::PumpEvents();
    }
    TOwnerPanel* Root() const { return panel->RootPanel(); }
    // The set-up entered again on View2, written as given.
    void EnterOnView2(const std::string& children)
    {
        root.Write("MultiFrame/Palvenor/View2.ini", ViewFile(1, children));
        std::remove((Group() + "View2.tcr").c_str()); // a layout saved before
        boxes.clear();
        frame->ExitViewSetupClick();
        frame->SelectViewByName("View2");
        frame->SplitPanelClick();
        panel = dynamic_cast<TFormSplitPanel*>(frame->SplitPanelWindow());
        ASSERT_NE(panel, nullptr);
        plat::test::PumpEvents();
    }

    plat::MessageBoxAnswerer previous;
    std::vector<std::string> boxes;
    TVantoro* frame = nullptr;
    TFormSplitPanel* panel = nullptr;
};

// A view without layout file of one window: the window fills the root panel. A horizontal split
// keeps the window in the part above the new one. View1's windows overlap: the missing-layout
// notice, an empty root, and the operations reach the frame.
TEST_F(SplitPanelTest, AViewWithoutLayoutFileShowsItsWindowAndASplitKeepsIt)
{
    EXPECT_EQ(boxes.size(), 1u); // no layout for View1, none to be made of its windows
    EXPECT_TRUE(Controls(Root()).empty());
    EXPECT_EQ(Root()->HostedForm(), nullptr);
    EXPECT_EQ(panel->ChildFormList()->Count(), 2); // the view file is read all the same

    ASSERT_NO_FATAL_FAILURE(EnterOnView2(Child("A2", "TFormSampleA", "a2", 0, 0, 800, 600)));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Controls(Root()).empty());
    EXPECT_EQ(Root()->ChildClassName, "TFormSampleA");
    QWidget* window = Root()->HostedForm();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(State("TFormSampleA", static_cast<TForm*>(window)), "a2");
    Operation(2);
    plat::test::PumpUntil([&] { return frame->PressedTool() == 2; });
    EXPECT_TRUE(frame->BtnSplitHorizontal->isChecked());
    EXPECT_TRUE(panel->HorizontalSplit->isChecked());
    Apply(Root());
    const std::vector<QWidget*> controls = Controls(Root());
    ASSERT_EQ(controls.size(), 3u);
    auto* first = dynamic_cast<TOwnerPanel*>(controls[0]);
    auto* splitter = dynamic_cast<TSplitter*>(controls[1]);
    auto* rest = dynamic_cast<TOwnerPanel*>(controls[2]);
    ASSERT_TRUE(first && splitter && rest);
    EXPECT_EQ(first->Align(), alBottom);
    EXPECT_EQ(first->height(), Root()->height() / 2);
    EXPECT_EQ(splitter->Align(), alBottom);
    EXPECT_EQ(Root()->HookedSplitter(), splitter);
    EXPECT_EQ(rest->Align(), alClient);
    EXPECT_EQ(first->HostedForm(), nullptr);
    EXPECT_EQ(rest->HostedForm(), window) << "the same window, not one made again";
    EXPECT_EQ(rest->ChildClassName, "TFormSampleA");
    EXPECT_EQ(window->parentWidget(), rest);
    EXPECT_TRUE(Root()->ChildClassName.empty());
    EXPECT_EQ(Count("TFormSampleA", "RemoveNotice"), 0);
    Operation(0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), rest->size());

    // Saving before any view was loaded opens the button's menu with "另存新檔...".
    TVantoro* other = OpenFrame();
    other->SplitPanelClick();
    other->SaveViewToFileClick();
    EXPECT_TRUE(other->MenuHistLoad->isVisible());
    EXPECT_EQ(other->ViewSaveAs->text().toStdString(), "另存新檔...");
    other->MenuHistLoad->hide();
}

// A view without layout file whose windows tile the client is laid out as they lie, each panel
// holding its window with its state; windows that overlap give the missing-layout notice and an
// empty root.
TEST_F(SplitPanelTest, AViewWithoutLayoutFileIsLaidOutAsItsWindowsTile)
{
    const std::string linked = "GroupIndex=1\nActionType=3\n";
    ASSERT_NO_FATAL_FAILURE(EnterOnView2(Child("Board", "TFormSampleA", "board", 0, 0, 800, 400) + linked +
                                         Child("Pad", "TFormSampleB", "pad", 0, 400, 800, 200) + linked));
    EXPECT_TRUE(boxes.empty());
    const std::vector<QWidget*> controls = Controls(Root());
    ASSERT_EQ(controls.size(), 3u);
    auto* top = dynamic_cast<TOwnerPanel*>(controls[0]);
    auto* bottom = dynamic_cast<TOwnerPanel*>(controls[2]);
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->Align(), alTop);
    EXPECT_EQ(top->ChildClassName, "TFormSampleA");
    EXPECT_EQ(bottom->ChildClassName, "TFormSampleB");
    ASSERT_TRUE(top->HostedForm() && bottom->HostedForm());
    EXPECT_EQ(State("TFormSampleA", static_cast<TForm*>(top->HostedForm())), "board");
    EXPECT_EQ(State("TFormSampleB", static_cast<TForm*>(bottom->HostedForm())), "pad");
    // Two thirds of the height above, as the board had of the view's client.
    EXPECT_NEAR(top->height(), Root()->height() * 2 / 3, 2);
    // Saved, the two windows keep their link group.
    frame->SaveViewToFileClick();
    const TMemIniFile saved(Group() + "View2.ini");
    for (const char* section : {"Board", "Pad"}) {
        EXPECT_EQ(saved.ReadInteger(section, "GroupIndex", 0), 1) << section;
        EXPECT_EQ(saved.ReadInteger(section, "ActionType", 0), 3) << section;
    }

    // Side by side, then one of the two halves stacked: nested panels.
    ASSERT_NO_FATAL_FAILURE(EnterOnView2(Child("L", "TFormSampleA", "l", 0, 0, 200, 600) +
                                         Child("RT", "TFormSampleB", "rt", 200, 0, 600, 300) +
                                         Child("RB", "TFormSampleA", "rb", 200, 300, 600, 300)));
    EXPECT_TRUE(boxes.empty());
    std::vector<std::string> states;
    for (TOwnerPanel* leaf : TFormSplitPanel::CollectLeafPanels(Root()))
        states.push_back(leaf->HostedForm()
                             ? State(leaf->ChildClassName.c_str(), static_cast<TForm*>(leaf->HostedForm()))
                             : "<empty>");
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<std::string>{"l", "rb", "rt"}));
}

TEST_F(SplitPanelTest, DeleteOnTheRootOnlyReleasesItsWindowAndLeavesTheMode)
{
    Operation(4, Entry("TFormSampleA"));
    Apply(Root());
    ASSERT_NE(Root()->HostedForm(), nullptr);
    EXPECT_EQ(Root()->ChildClassName, "TFormSampleA");
    EXPECT_EQ(panel->HostedWindows().size(), 1u);
    Operation(0);
    EXPECT_TRUE(Root()->HostedForm()->isVisible());

    // While an operation is chosen the window stays painted, and a click over it reaches the
    // panel (nothing of the window lies under the pointer for the mouse).
    Operation(1);
    TForm* hosted = panel->HostedWindows().front();
    EXPECT_TRUE(hosted->isVisible());
    EXPECT_TRUE(hosted->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(Root()->OperationShown());
    const QPoint middle = Root()->rect().center();
    QWidget* under = Root()->childAt(middle);
    EXPECT_TRUE(under == nullptr || under == Root()) << (under ? under->metaObject()->className() : "");
    Operation(0);
    EXPECT_FALSE(hosted->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(Root()->childAt(middle) != nullptr, true); // the window takes the mouse again
    Operation(1);
    Apply(Root());
    EXPECT_EQ(Root()->HostedForm(), nullptr);
    EXPECT_TRUE(panel->HostedWindows().empty());
    EXPECT_EQ(Count("TFormSampleA", "RemoveNotice"), 1);
    plat::test::PumpUntil([&] { return panel->Mode() == 0; });
    EXPECT_EQ(panel->Mode(), 0);
    // The menu's delete item leaves the mode while the root is empty.
    panel->DeleteSplitClick();
    plat::test::PumpEvents();
    EXPECT_EQ(panel->Mode(), 0);
}

TEST_F(SplitPanelTest, DeletingOneHalfBesideAnEmptySiblingLeavesAnEmptyLeaf)
{
    Operation(3);
    Apply(Root());
    ASSERT_EQ(Controls(Root()).size(), 3u);
    plat::DebugCapture trace;
    Operation(1);
    Apply(Controls(Root())[0]);
    EXPECT_TRUE(Controls(Root()).empty());
    EXPECT_TRUE(trace.Contains("<SplitPanel><RemovePanel><ParentControl.ChildCount=0>"));
    EXPECT_EQ(TFormSplitPanel::CollectLeafPanels(Root()), std::vector<TOwnerPanel*>{Root()});
}

TEST_F(SplitPanelTest, SavingWritesTheViewAndItsLayoutAndLoadingBringsBothBack)
{
    // Split vertically; a window in the right half, the left half empty.
    Operation(3);
    Apply(Root());
    auto* right = dynamic_cast<TOwnerPanel*>(Controls(Root())[0]);
    auto* left = dynamic_cast<TOwnerPanel*>(Controls(Root())[2]);
    Operation(4, Entry("TFormSampleA"));
    Apply(right);
    Operation(0);
    SetState("TFormSampleA", static_cast<TForm*>(right->HostedForm()), "kept");

    frame->SaveViewToFileClick();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes.back(), "另存版面");
    EXPECT_TRUE(frame->PanelViewSaved());
    const std::string group = Group();
    TMemIniFile view(group + "View1.ini");
    EXPECT_EQ(view.ReadInteger("Children.Property", "Pattern", 0), 1);
    EXPECT_NE(view.ReadInteger("Common", "Version", 0), 0); // a version 0 file reads as no view
    const std::string tcr = ReadText(group + "View1.tcr");
    EXPECT_NE(tcr.find("object"), std::string::npos);
    EXPECT_NE(tcr.find("TSplitter"), std::string::npos);
    EXPECT_NE(tcr.find("ChildClassName = 'TFormSampleA'"), std::string::npos);
    // The empty leaf is written as a blank window; the window with its state.
    TStringList sections;
    view.ReadSections(&sections);
    int blanks = 0;
    std::string windowSection;
    for (int i = 0; i < sections.Count(); ++i) {
        if (view.ReadString(sections[i], "ClassName", "") == "TMDIChild")
            ++blanks;
        if (view.ReadString(sections[i], "ClassName", "") == "TFormSampleA")
            windowSection = sections[i];
    }
    EXPECT_EQ(blanks, 1);
    EXPECT_EQ(view.ReadString(windowSection, "Param", ""), "6B657074"); // "kept"
    EXPECT_EQ(left->width() + right->width() + 3, Root()->width());
    for (QWidget* c : Controls(Root())) {
        if (auto* s = dynamic_cast<TSplitter*>(c)) {
            EXPECT_EQ(s->width(), 3); // every splitter is 3 thick after a save
        }
    }

    // Loading the view again: the same layout with the window made anew from its record.
    panel->LoadView(frame->GetCurrentViewRecord());
    ASSERT_EQ(Controls(Root()).size(), 3u);
    right = dynamic_cast<TOwnerPanel*>(Controls(Root())[0]);
    ASSERT_NE(right->HostedForm(), nullptr);
    EXPECT_EQ(State("TFormSampleA", static_cast<TForm*>(right->HostedForm())), "kept");
    // Saving what was loaded gives the same layout file.
    panel->SaveView(frame->GetCurrentViewRecord(), 0, 0);
    EXPECT_EQ(ReadText(group + "View1.tcr"), tcr);
    // Deleting the empty half: the hosted sibling's window moves up into the root, made anew
    // from its record after its module heard RemoveNotice.
    panel->LoadView(frame->GetCurrentViewRecord());
    const int notices = Count("TFormSampleA", "RemoveNotice");
    const int made = Count("TFormSampleA", "ChildCreate");
    Operation(1);
    Apply(Controls(Root())[2]);
    EXPECT_TRUE(Controls(Root()).empty());
    ASSERT_NE(Root()->HostedForm(), nullptr);
    EXPECT_EQ(Count("TFormSampleA", "RemoveNotice"), notices + 1);
    EXPECT_EQ(Count("TFormSampleA", "ChildCreate"), made + 1);
    EXPECT_EQ(State("TFormSampleA", static_cast<TForm*>(Root()->HostedForm())), "kept");
}

// A window chosen from the frame's list waits for the click that places it while two panels are
// empty, and they say so; placed, it ends the operation and the other panels' windows show again.
// With one empty panel left the next chosen window goes straight into it. The trace names each
// window placed, which the whole-terminal set-up case waits on.
TEST_F(SplitPanelTest, AChosenWindowGoesIntoTheOneEmptyPanelOrWaitsForTheClickThePanelsAskFor)
{
    plat::DebugCapture trace;
    Operation(2);
    Apply(Root());
    auto* lower = dynamic_cast<TOwnerPanel*>(Controls(Root())[0]);
    auto* upper = dynamic_cast<TOwnerPanel*>(Controls(Root())[2]);
    const std::string empty = upper->Caption();
    Operation(4, Entry("TFormSampleA"));
    EXPECT_EQ(panel->Mode(), 4);
    const std::string hint = "點選此區塊放入「" + Entry("TFormSampleA")->ChildName + "」";
    EXPECT_EQ(upper->Caption(), hint);
    EXPECT_EQ(lower->Caption(), hint);
    Apply(upper);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return panel->Mode() == 0; }));
    ASSERT_NE(upper->HostedForm(), nullptr);
    EXPECT_EQ(lower->Caption(), empty);

    Operation(4, Entry("TFormSampleB"));
    EXPECT_EQ(panel->Mode(), 0);
    ASSERT_NE(lower->HostedForm(), nullptr);
    EXPECT_EQ(lower->ChildClassName, "TFormSampleB");
    EXPECT_TRUE(upper->HostedForm()->isVisible());
    EXPECT_TRUE(lower->HostedForm()->isVisible());
    EXPECT_EQ(frame->PressedTool(), 0);
    EXPECT_TRUE(panel->Modified());
    auto* placed = dynamic_cast<TForm*>(upper->HostedForm());
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(trace.Contains("<SplitPanel><Placed><TFormSampleA><" + placed->Name() + ">"));
    EXPECT_TRUE(trace.Contains("<SplitPanel><Placed><TFormSampleB><"));
}

// A right click over a placed window opens the panel's menu, not the window's own; a module
// chosen there waits for the click on the panel it is to replace the window of, however many
// panels are empty.
TEST_F(SplitPanelTest, ARightClickOverAPlacedWindowOpensThePanelsMenu)
{
    Operation(4, Entry("TFormSampleA"));
    auto* window = Root()->HostedForm();
    ASSERT_NE(window, nullptr);
    QWidget* inside = new QWidget(window);
    inside->setGeometry(0, 0, 50, 50);
    inside->setContextMenuPolicy(Qt::CustomContextMenu);
    int ownMenus = 0;
    QObject::connect(inside, &QWidget::customContextMenuRequested, [&] { ++ownMenus; });
    inside->show();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), inside->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(inside, &menu);
    EXPECT_TRUE(panel->PopupMenu1->isVisible());
    EXPECT_EQ(ownMenus, 0);
    EXPECT_EQ(panel->PopupMenu1->property("PopupPanel").value<quintptr>(), reinterpret_cast<quintptr>(Root()));
    QAction* sampleB = nullptr;
    for (QAction* item : panel->PopupMenu1->findChildren<QAction*>())
        if (item->data().value<quintptr>() == reinterpret_cast<quintptr>(Entry("TFormSampleB")))
            sampleB = item;
    ASSERT_NE(sampleB, nullptr);
    panel->PopupMenu1->hide();
    sampleB->trigger();
    plat::test::PumpUntil([&] { return panel->Mode() == 4; });
    EXPECT_EQ(Root()->ChildClassName, "TFormSampleA") << "not before the click";
    EXPECT_EQ(Root()->Caption(), "點選此區塊改放「" + Entry("TFormSampleB")->ChildName + "」");
    Apply(Root());
    EXPECT_EQ(Root()->ChildClassName, "TFormSampleB");
}

// Leaving the set-up keeps what was built in the view on show; a set-up left untouched leaves
// the view as it was.
TEST_F(SplitPanelTest, LeavingTheSetUpStoresTheLayoutBuiltOnlyWhenOneWasBuilt)
{
    const std::string before = root.Read("MultiFrame/Palvenor/View1.ini");
    frame->ExitViewSetupClick();
    EXPECT_EQ(root.Read("MultiFrame/Palvenor/View1.ini"), before);
    EXPECT_NE(WindowOf(frame, "A1"), nullptr);

    frame->SplitPanelClick();
    panel = dynamic_cast<TFormSplitPanel*>(frame->SplitPanelWindow());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->Modified());
    Operation(3);
    Apply(Root());
    Operation(4, Entry("TFormSampleB"));
    Apply(Controls(Root())[0]);
    frame->ExitViewSetupClick();
    EXPECT_EQ(frame->Mode(), 0);
    TMemIniFile view(Group() + "View1.ini");
    EXPECT_EQ(view.ReadInteger("Children.Property", "Pattern", 0), 1);
    EXPECT_TRUE(FileExists(Group() + "View1.tcr"));
    // The frame shows the view as built: a window of B, none of A.
    ASSERT_EQ(frame->LiveChildren().size(), 1u);
    EXPECT_EQ(WindowClassName(frame->LiveChildren().front()), "TFormSampleB");

    // Without a view of the group the layout is the frame's own view ("0.ini").
    TVantoro* other = OpenFrame();
    other->SplitPanelClick();
    auto* otherPanel = dynamic_cast<TFormSplitPanel*>(other->SplitPanelWindow());
    ASSERT_NE(otherPanel, nullptr);
    ::SendMessage(otherPanel->Handle(), FM_SPLITPLACE, reinterpret_cast<WPARAM>(Entry("TFormSampleA")), 4);
    plat::test::PumpEvents();
    ASSERT_NE(otherPanel->RootPanel()->HostedForm(), nullptr) << "the one empty panel takes it";
    other->ExitViewSetupClick();
    EXPECT_EQ(TMemIniFile(Group() + "0.ini").ReadInteger("Children.Property", "Pattern", 0), 1);
    EXPECT_TRUE(FileExists(Group() + "0.tcr"));
}

TEST_F(SplitPanelTest, LayoutFilesStayInTheViewFolderAndReadOnlyPanelsAndSplitters)
{
    EXPECT_EQ(panel->LayoutFile("../../escape"), "");
    EXPECT_EQ(panel->LayoutFile("View1"), Group() + "View1.tcr");
    root.Write("MultiFrame/Palvenor/View2.ini", ViewFile(1, ""));
    root.Write("MultiFrame/Palvenor/View2.tcr",
               "object RootPanel: TOwnerPanel\n  Align = alClient\n"
               "  object Intruder: TFormSplitPanel\n  end\n"
               "  object P1: TOwnerPanel\n    Align = alLeft\n    Width = 100\n  end\n"
               "  object S1: TSplitter\n    Align = alLeft\n    Width = 3\n  end\n"
               "  object P2: TOwnerPanel\n    Align = alClient\n  end\nend\n");
    plat::DebugCapture trace;
    panel->LoadView(frame->MultiView->FindItem("View2"));
    // The reader stopped at the class it refused; nothing of that class was made.
    for (QWidget* c : Controls(Root()))
        EXPECT_TRUE(dynamic_cast<TOwnerPanel*>(c) || dynamic_cast<TSplitter*>(c));
    int splitPanels = 0;
    for (TForm* form : plat::LiveForms())
        splitPanels += dynamic_cast<TFormSplitPanel*>(form) ? 1 : 0;
    EXPECT_EQ(splitPanels, 1);

    // A layout read and written again is the same file.
    root.Write("MultiFrame/Palvenor/View2.tcr", ReadText(Group() + "View1.tcr"));
    Operation(3);
    Apply(Root());
    Operation(2);
    Apply(Controls(Root())[0]);
    panel->SaveView(frame->MultiView->FindItem("View2"), 0, 0);
    const std::string written = ReadText(Group() + "View2.tcr");
    panel->LoadView(frame->MultiView->FindItem("View2"));
    EXPECT_EQ(Controls(Root()).size(), 3u);
    panel->SaveView(frame->MultiView->FindItem("View2"), 0, 0);
    EXPECT_EQ(ReadText(Group() + "View2.tcr"), written);
}

// The language library as the split panel and the set-up window meet it: texts (one of them a
// pattern with a printf conversion that must stay text), and registrations that must be
// cancelled when the window goes.
struct TFakeLanguage {
    static inline std::vector<void*> opened;
    static inline std::vector<void*> closed;
    static inline std::vector<std::pair<TLanguageNotice, void*>> notices;
    static BOOL Open(void* owner, TLanguageNotice callback, void* data)
    {
        opened.push_back(owner);
        notices.emplace_back(callback, data);
        return TRUE;
    }
    static BOOL Close(void* owner)
    {
        closed.push_back(owner);
        return TRUE;
    }
    static const char* Text(std::int32_t id, std::int32_t)
    {
        switch (id) {
        case 20359:
            return "%s %n%d: save the split layout?";
        case 32875:
            return "Delete split";
        case 33533:
            return "View set-up";
        default:
            return "";
        }
    }
};

TEST_F(SplitPanelTest, LanguageTextsAndRegistrationsEndWithTheirWindows)
{
    const auto savedOpen = tonguebox::OpenTongueBoxEx;
    const auto savedClose = tonguebox::CloseTongueBoxEx;
    const auto savedText = tonguebox::GetString;
    tonguebox::OpenTongueBoxEx = &TFakeLanguage::Open;
    tonguebox::CloseTongueBoxEx = &TFakeLanguage::Close;
    tonguebox::GetString = &TFakeLanguage::Text;
    TFakeLanguage::opened.clear();
    TFakeLanguage::closed.clear();
    TFakeLanguage::notices.clear();
    std::vector<std::string> texts;
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& box) {
        texts.push_back(box.text);
        return IDCANCEL;
    });

    frame->AutoAlignClick();
    frame->SplitPanelClick();
    QPointer<TForm> split = frame->SplitPanelWindow();
    ASSERT_TRUE(split);
    auto* splitPanel = dynamic_cast<TFormSplitPanel*>(split.data());
    EXPECT_EQ(splitPanel->DeleteSplit->text().toStdString(), "Delete split");
    // Text 20359 is a pattern for the view's name only: other conversions stay as written.
    frame->SaveViewToFileClick();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Market (View1) %n%d: save the split layout?");

    TFormLoadSetup* setup = TFormLoadSetup::Instance();
    EXPECT_EQ(setup->windowTitle().toStdString(), "View set-up");
    QPointer<TForm> setupGuard = setup;
    ASSERT_EQ(TFakeLanguage::opened.size(), 2u);
    // A language switch reaches both.
    for (auto& [callback, data] : TFakeLanguage::notices)
        callback(data);

    frame->FreeStyleClick();
    plat::test::PumpUntil([&] { return split.isNull(); });
    ASSERT_TRUE(split.isNull());
    setup->Free();
    EXPECT_EQ(TFakeLanguage::closed, TFakeLanguage::opened);

    tonguebox::OpenTongueBoxEx = savedOpen;
    tonguebox::CloseTongueBoxEx = savedClose;
    tonguebox::GetString = savedText;
}

TEST_F(SplitPanelTest, ScreenshotOfASplitLayout)
{
    Operation(3);
    Apply(Root());
    auto* right = dynamic_cast<TOwnerPanel*>(Controls(Root())[0]);
    auto* left = dynamic_cast<TOwnerPanel*>(Controls(Root())[2]);
    Operation(2);
    Apply(left);
    Operation(4, Entry("TFormSampleA"));
    Apply(right);
    Operation(4, Entry("TFormSampleB"));
    Apply(dynamic_cast<TOwnerPanel*>(Controls(left)[0]));
    Operation(0);
    SetState("TFormSampleA", panel->HostedWindows()[0], "2330 TSMC  1,085.00  +15.00");
    SetState("TFormSampleB", panel->HostedWindows()[1], "2454 MediaTek  1,320.00  -5.00");
    for (TOwnerPanel* leaf : TFormSplitPanel::CollectLeafPanels(Root())) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(leaf, &leave);
    }
    plat::test::PumpEvents();
    EXPECT_EQ(panel->HostedWindows().size(), 2u);
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("host-split-layout.png"))));
    EXPECT_TRUE(setupToolBar(frame)->grab().save(QString::fromStdString(ShotPath("host-split-toolbar.png"))));
}

// ---- owner panels --------------------------------------------------------------------------

// A window hosted in a panel smaller than its minimum size keeps that size, and the panel's
// scroll bars reach what lies outside; a panel large enough fills with the window and shows
// no bar.
TEST(OwnerPanelScrolling, AWindowKeepsItsMinimumSizeAndThePanelScrollsToIt)
{
    TForm host;
    host.resize(400, 300);
    auto* panel = new TOwnerPanel(&host);
    panel->setParent(&host);
    panel->setGeometry(0, 0, 400, 300);
    auto* window = new QWidget(panel);
    window->setMinimumSize(900, 200);
    TOwnerPanel::SetHostedForm(panel, window);
    panel->FitHostedForm();
    host.show();
    ASSERT_NE(panel->HorizontalScrollBar(), nullptr);
    QScrollBar* across = panel->HorizontalScrollBar();
    EXPECT_TRUE(across->isVisible());
    EXPECT_TRUE(panel->VerticalScrollBar() == nullptr || !panel->VerticalScrollBar()->isVisible());
    EXPECT_EQ(window->width(), 900);
    EXPECT_EQ(window->height(), 300 - across->height());
    EXPECT_EQ(across->maximum(), 500);
    // A page to the right, as a click on the bar's trough: the window moves under the panel.
    across->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(window->x(), -500);
    EXPECT_EQ(window->geometry().right(), 399);

    // Too short as well: both bars, each beside the other.
    window->setMinimumSize(900, 500);
    ASSERT_TRUE(
        plat::test::PumpUntil([&] { return panel->VerticalScrollBar() && panel->VerticalScrollBar()->isVisible(); }));
    QScrollBar* down = panel->VerticalScrollBar();
    EXPECT_EQ(window->height(), 500);
    EXPECT_EQ(down->maximum(), 500 - (300 - across->height()));
    EXPECT_EQ(across->width(), 400 - down->width());

    // The panel grown past the minimum: no bars, the window fills it from its corner.
    panel->setGeometry(0, 0, 1000, 600);
    panel->FitHostedForm();
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_EQ(window->geometry(), QRect(0, 0, 1000, 600));

    // A window that sets its own size inside the panel is laid over it again.
    window->resize(300, 100);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return window->size() == QSize(1000, 600); }));
}

// A window that insists on a size of its own each time it is resized is laid over the panel a
// few times, then left at its size: the panel and the window never resize each other for ever.
TEST(OwnerPanelScrolling, AWindowThatInsistsOnItsSizeEndsTheRefits)
{
    class Insisting : public QWidget {
    public:
        using QWidget::QWidget;
        int resizes = 0;

    protected:
        void resizeEvent(QResizeEvent*) override
        {
            ++resizes;
            if (size() != QSize(250, 150))
                resize(250, 150);
        }
    };
    TForm host;
    host.resize(400, 300);
    auto* panel = new TOwnerPanel(&host);
    panel->setParent(&host);
    panel->setGeometry(0, 0, 400, 300);
    auto* window = new Insisting(panel);
    TOwnerPanel::SetHostedForm(panel, window);
    host.show();
    panel->FitHostedForm();
    int seen = -1;
    // Settled: nothing changes over a whole round of events.
    EXPECT_TRUE(plat::test::PumpUntil([&] {
        const bool still = seen == window->resizes;
        seen = window->resizes;
        return still;
    }));
    EXPECT_LT(window->resizes, 20);
    EXPECT_EQ(window->size(), QSize(250, 150));
}

TEST(OwnerPanelScaling, APanelKeepsItsProportionsAndAClientPanelNeverScales)
{
    TOwnerPanel::RegisterClasses();
    plat::test::TempAppRoot folder;
    const std::string file = folder.Path() + "layout.tcr";
    {
        TForm host;
        host.resize(800, 600);
        auto* root = new TOwnerPanel(&host);
        root->setParent(&host);
        root->SetAlign(alClient);
        host.show();
        AlignControls(&host);
        TOwnerPanel::SplitOwnerPanel(&host, root, nullptr, alLeft);
        auto* first = dynamic_cast<TOwnerPanel*>(Controls(root)[0]);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->width(), 400);
        TResourceControl writer(&host);
        ASSERT_TRUE(writer.SaveToFile(root, &host, file, sofText));
        EXPECT_EQ(first->FrameWidth, 400);
        EXPECT_EQ(first->HostClientWidth, 800);
    }
    TForm host;
    host.resize(1000, 600);
    auto* root = new TOwnerPanel(&host);
    root->setParent(&host);
    root->SetAlign(alClient);
    host.show();
    TResourceControl reader(&host);
    reader.OnCreateComponent = [&host](TReader*, const TComponentClass* cls, TComponent*& c) {
        if (cls->name == "TOwnerPanel")
            c = new TOwnerPanel(&host);
        else if (cls->name == "TSplitter")
            c = new TSplitter(&host);
    };
    ASSERT_NE(reader.LoadFromFile(root, &host, file, sofText), nullptr);
    AlignControls(&host);
    TOwnerPanel::ScaleTree(root);
    AlignControls(root);
    auto* first = dynamic_cast<TOwnerPanel*>(Controls(root)[0]);
    auto* rest = dynamic_cast<TOwnerPanel*>(Controls(root)[2]);
    ASSERT_TRUE(first && rest);
    EXPECT_EQ(first->width(), 500);
    EXPECT_EQ(rest->Align(), alClient);
    EXPECT_EQ(rest->width(), 1000 - 500 - Controls(root)[1]->width());

    // A host back at its stored size, or a panel without stored sizes, does not move.
    first->HostClientWidth = 1000;
    first->resize(321, first->height());
    TOwnerPanel::ScaleToHost(first, first);
    EXPECT_EQ(first->width(), 321);
    first->HostClientWidth = 0;
    TOwnerPanel::ScaleToHost(first, first);
    EXPECT_EQ(first->width(), 321);

    // Dragging the splitter stores the dragged size in pixels of the stored host size.
    first->HostClientWidth = 500;
    first->HostClientHeight = 300;
    auto* splitter = dynamic_cast<TSplitter*>(Controls(root)[1]);
    splitter->DragBy(50, 0);
    EXPECT_FALSE(root->SplitterDragging());
    EXPECT_EQ(first->width(), 371);
    EXPECT_EQ(first->FrameWidth, static_cast<int>(371 / 2.0 + 0.5));
}

// ---- the view set-up window ----------------------------------------------------------------

class LoadSetupTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        FrameHost().GroupColours = &colours;
        root.Write("MultiFrame/Palvenor/MultiView.ini", "[View1]\nCaption=Market\n[View2]\nCaption=Orders\n[View3]\n");
        root.Write("MultiFrame/Palvenor/View1.ini",
                   ViewFile(1,
                            Child("A1", "TFormSampleA", "a1", 0, 0, 400, 300) +
                                Child("B1", "TFormSampleB", "b1", 400, 0, 400, 300) +
                                Child("A2", "TFormSampleA", "a2", 0, 300, 800, 300) + "GroupIndex=1\nActionType=3\n" +
                                "[Blank]\nClassName=TMDIChild\nLeft=400\nTop=300\nWidth=400\nHeight=300\n"));
        root.Write("MultiFrame/Palvenor/View2.ini", ViewFile(1, Child("B2", "TFormSampleB", "b2", 0, 0, 800, 600)));
        frame = OpenFrame();
        frame->SelectViewByName("View1");
        setup = TFormLoadSetup::Instance();
    }
    void TearDown() override
    {
        if (TFormLoadSetup* s = TFormLoadSetup::Existing())
            s->Free();
        FrameTest::TearDown();
    }

    void Open(int mode)
    {
        tagViewOption option;
        option.Frame = frame;
        option.RootFolder = root.Path();
        option.GroupCaption = frame->MultiView->GetCaption();
        option.Group = frame->MultiView->Group();
        option.Mode = mode;
        setup->Setup(option);
        setup->show();
        plat::test::PumpEvents();
    }
    // The middle of window w of a cell.
    QPoint At(int cell, int w) const
    {
        const TRect r = setup->WindowRect(cell, w);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    std::vector<int> colours = {0, 0x0000FF, 0x00C000, 0xFF0000, 0x0080FF};
    TVantoro* frame = nullptr;
    TFormLoadSetup* setup = nullptr;
};

TEST(LoadSetupGrid, ComputeAndHitTest)
{
    tagSetupGrid grid;
    EXPECT_FALSE(ComputeGrid(grid));
    grid.AreaWidth = 400;
    grid.AreaHeight = 300;
    grid.RefWidth = 800;
    grid.RefHeight = 600;
    grid.Columns = 2;
    grid.Rows = 2;
    ASSERT_TRUE(ComputeGrid(grid));
    EXPECT_EQ(grid.FrameRect, Rect(10, 10, 390, 290));
    EXPECT_DOUBLE_EQ(grid.CellWidth, 175);
    EXPECT_DOUBLE_EQ(grid.CellHeight, 125);
    EXPECT_DOUBLE_EQ(grid.ScaleX, 175.0 / 800);
    struct Case {
        int x, y;
        bool hit;
        int cell;
    };
    for (const Case& c : {Case{30, 30, true, 0}, Case{220, 30, true, 1}, Case{30, 170, true, 2},
                          Case{220, 170, true, 3}, Case{-1, 30, false, -1}, Case{381, 30, false, -1}}) {
        tagSetupGrid g = grid;
        EXPECT_EQ(HitTest(c.x, c.y, g), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(g.CellIndex, c.cell);
        }
    }
    EXPECT_EQ(CellOrigin(grid, 1, 1).X, 205);
}

TEST_F(LoadSetupTest, FourCellsForThreeViewsTheEmptyOneIgnoresChoosingAndTakesAStoredLayout)
{
    Open(1);
    ASSERT_EQ(setup->ThumbnailCount(), 4);
    EXPECT_NE(setup->Thumbnail(0)->Item, nullptr);
    EXPECT_EQ(setup->Thumbnail(3)->Item, nullptr);
    EXPECT_EQ(setup->Thumbnail(3)->View->Count(), 0);
    EXPECT_EQ(setup->windowTitle().toStdString(), "畫面設定選取 - " + frame->MultiView->GetCaption());
    EXPECT_FALSE(setup->GroupSelect->isVisible());
    const int before = host->Count(VNTR_CHANGEVIEW);
    const TPoint cell4 = CellOrigin(setup->Grid(), 1, 1);
    setup->DrawAreaMouseUp(cell4.X + 20, cell4.Y + 20);
    EXPECT_EQ(host->Count(VNTR_CHANGEVIEW), before);
    // Storing into an empty cell makes a new view of the group there for the layout.
    Open(2);
    setup->DrawAreaMouseUp(cell4.X + 20, cell4.Y + 20);
    ASSERT_EQ(host->Count(FM_STOREVIEW), 1);
    ASSERT_NE(setup->Thumbnail(3)->Item, nullptr);
    EXPECT_EQ(setup->Thumbnail(3)->Item->Name, "View4");
    EXPECT_EQ(host->Messages.back().LParam, reinterpret_cast<LPARAM>(setup->Thumbnail(3)->Item));
    EXPECT_TRUE(TMemIniFile(Group() + "MultiView.ini").SectionExists("View4"));
    // A view's cell asks the host to switch the frame.
    Open(1);
    setup->DrawAreaMouseUp(At(1, 0).x(), At(1, 0).y());
    ASSERT_EQ(host->Count(VNTR_CHANGEVIEW), before + 1);
    EXPECT_EQ(host->Messages.back().LParam, reinterpret_cast<LPARAM>(setup->Thumbnail(1)->Item));
    EXPECT_EQ(host->Messages.back().WParam, reinterpret_cast<WPARAM>(static_cast<TComponent*>(frame)));
}

TEST_F(LoadSetupTest, SaveAsStoresTheLayoutInTheCellClickedOrNowhere)
{
    // Two views: cells 3 and 4 are empty. A new view takes the group's next place, cell 3, so a
    // click on cell 4 stores nothing; a click on cell 3 stores the layout there.
    root.Write("MultiFrame/Palvenor/MultiView.ini", "[View1]\nCaption=Market\n[View2]\nCaption=Orders\n");
    Open(2);
    ASSERT_EQ(setup->ThumbnailCount(), 4);
    ASSERT_EQ(setup->Thumbnail(2)->Item, nullptr);
    const TPoint cell3 = CellOrigin(setup->Grid(), 0, 1);
    const TPoint cell4 = CellOrigin(setup->Grid(), 1, 1);
    setup->DrawAreaMouseUp(cell4.X + 20, cell4.Y + 20);
    EXPECT_EQ(host->Count(FM_STOREVIEW), 0);
    EXPECT_EQ(setup->Thumbnail(3)->Item, nullptr);
    EXPECT_FALSE(TMemIniFile(Group() + "MultiView.ini").SectionExists("View3"));
    setup->DrawAreaMouseUp(cell3.X + 20, cell3.Y + 20);
    ASSERT_EQ(host->Count(FM_STOREVIEW), 1);
    ASSERT_NE(setup->Thumbnail(2)->Item, nullptr);
    EXPECT_EQ(host->Messages.back().LParam, reinterpret_cast<LPARAM>(setup->Thumbnail(2)->Item));
    EXPECT_EQ(setup->Thumbnail(3)->Item, nullptr);
}

TEST_F(LoadSetupTest, LinkGroupToolsAddClearAndCountTheHighestGroup)
{
    Open(3);
    EXPECT_TRUE(setup->GroupSelect->isVisible());
    TChildForms* view = setup->Thumbnail(0)->View.get();
    TChildForm* a1 = view->Get(0);
    const QPoint a1At = At(0, 0);

    setup->GroupIndexClick(setup->Group02);
    EXPECT_EQ(setup->Pen(), 2);
    setup->DrawAreaMouseUp(a1At.x(), a1At.y());
    EXPECT_EQ(a1->GroupIndex, 2u);
    EXPECT_EQ(a1->ActionType, 3);
    EXPECT_EQ(view->GroupCount, 2);
    EXPECT_TRUE(setup->PanelChildInfo->isVisible());
    EXPECT_EQ(setup->ComboBoxGroup->count(), 1);
    EXPECT_EQ(setup->ComboBoxAction->currentIndex(), 2);
    // The frame shows this view: it takes the links.
    EXPECT_EQ(frame->CurrentView->Get(0)->GroupIndex, 2u);
    setup->DrawAreaMouseUp(a1At.x(), a1At.y());
    EXPECT_EQ(a1->GroupIndex, 2u);

    // Groups 1 and 3: the frame must serve group 3, so the count is 3.
    setup->GroupIndexClick(setup->Group03);
    const QPoint b1At = At(0, 1);
    setup->DrawAreaMouseUp(b1At.x(), b1At.y());
    setup->GroupIndexClick(setup->GroupClear);
    setup->DrawAreaMouseUp(a1At.x(), a1At.y());
    EXPECT_EQ(a1->GroupIndex, 0u);
    EXPECT_EQ(a1->ActionType, 0);
    EXPECT_FALSE(setup->PanelChildInfo->isVisible());
    EXPECT_EQ(view->GroupCount, 3);
    EXPECT_EQ(frame->CurrentView->GroupCount, 3);

    // The select tool shows a window's groups without changing them; the blank is never hit.
    setup->GroupIndexClick(setup->GroupSelect);
    setup->DrawAreaMouseUp(b1At.x(), b1At.y());
    EXPECT_EQ(view->Get(1)->GroupIndex, 4u);
    EXPECT_EQ(setup->ComboBoxGroup->itemText(0).toStdString(), "Group 03");
    const QPoint blankAt = At(0, 3);
    setup->GroupIndexClick(setup->Group01);
    setup->DrawAreaMouseUp(blankAt.x(), blankAt.y());
    EXPECT_EQ(view->Get(3)->GroupIndex, 0u);

    setup->DrawAreaMouseMove(a1At.x(), a1At.y());
    EXPECT_NE(setup->LabelChildHint->text().toStdString().find("Market - Sample A"), std::string::npos);
    EXPECT_TRUE(setup->grab().save(QString::fromStdString(ShotPath("host-view-setup.png"))));
}

TEST_F(LoadSetupTest, TheNumbersBlinkOnTheTimerUntilTheMouseComesIn)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    Open(1);
    ASSERT_TRUE(setup->TimerEnabled());
    const int start = setup->BlinkCounter();
    clock.Advance(1000);
    plat::test::PumpUntil([&] { return setup->BlinkCounter() != start; });
    EXPECT_EQ(setup->BlinkCounter(), start + 1);
    setup->DrawAreaEnter();
    EXPECT_FALSE(setup->TimerEnabled());
    clock.Advance(3000);
    plat::test::PumpEvents();
    EXPECT_EQ(setup->BlinkCounter(), start + 1);
    setup->DrawAreaLeave();
    EXPECT_TRUE(setup->TimerEnabled());
}

TEST_F(LoadSetupTest, OpenedFromTheFrameAsAModalWindow)
{
    QPointer<TFormLoadSetup> shown;
    QTimer::singleShot(0, [&] {
        shown = TFormLoadSetup::Existing();
        if (shown) {
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(shown->Mode(), 3);
            shown->Button1->click();
        }
    });
    frame->SetupGroupClick();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown, setup); // one for the process
}

} // namespace

} // namespace splitpanel_test
