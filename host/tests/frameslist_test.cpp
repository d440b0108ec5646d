// The host's frames list with the real controller (stand-in server links) and the sample
// modules: frames opened from FrameInfo.ini (scaled to the work area), the name prompt for a
// new frame, reloading, writing the file back, the tray menu's frame items, and the close
// requests of frames.
#include "host/tests/hosttestkit.h"

#include "host/base/hostmessages.h"
#include "host/base/systemparam.h"
#include "host/controller/shutdown.h"
#include "host/frames/framehost.h"
#include "host/frames/frameslist.h"
#include "host/frames/vantoro.h"
#include "host/frames/viewgroups.h"
#include "host/services/launchrunner.h"
#include "host/services/messageinterface.h"
#include "host/services/popupviews.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"

#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

#include <deque>

namespace frameslist_test {

using hosttest::ControllerScope;
using hosttest::HostRoot;
using plat::test::PumpUntil;

namespace {

class FramesListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.InstallLinks();
        root.InstallLanguage();
        for (const char* lib : {"framesamplea.so", "framesampleb.so"})
            root.InstallTestLibrary(lib, std::string("ChildForms/") + lib);
        root.Write("ChildForms/ChildForms.ini",
                   "[LibInfo.A]\nClassName=TFormSampleA\nChildName=Sample A\nFileName=framesamplea.so\n");
        controller = std::make_unique<ControllerScope>();
        ASSERT_TRUE((*controller)->StartError().empty()) << (*controller)->StartError();
        boxes.Clear(); // the stand-in root has no tray menu file
        frames = dynamic_cast<TFramesList*>((*controller)->Frames());
        ASSERT_NE(frames, nullptr);
        (*controller)->SystemParam().WorkArea = Rect(0, 0, 1280, 984);
    }
    void TearDown() override { controller.reset(); }

    TFormController* Controller() const { return controller->Get(); }
    std::string FrameInfo() const { return root.Path() + "MultiFrame/FrameInfo.ini"; }
    // A frame asks the controller to close, as its close query does.
    void RequestClose(TForm* frame) const
    {
        ::SendMessage(Controller()->Handle(), HM_FRAMECLOSE, reinterpret_cast<WPARAM>(frame), 0);
    }

    HostRoot root;
    plat::test::MessageBoxRecorder boxes{IDOK};
    std::unique_ptr<ControllerScope> controller;
    TFramesList* frames = nullptr;
};

TEST_F(FramesListTest, WithoutFrameInfoOneDefaultFrameOpensAndReports)
{
    frames->LoadFrames(false);
    ASSERT_EQ(frames->Count(), 1);
    EXPECT_EQ(Controller()->PendingFrames, 1);
    TVantoro* frame = frames->FrameAt(0);
    EXPECT_EQ(frame->Name(), "Vantoro");
    EXPECT_EQ(frame->FrameName(), "Vantoro");
    // The frame reports back; the controller finishes its start.
    ASSERT_TRUE(PumpUntil([&] { return Controller()->PendingFrames == 0 && Controller()->ProcessStatus() == 1; }));
    // One item per frame in the tray menu's three frame sub-menus.
    for (QAction* parent : {Controller()->ViewSetup, Controller()->GroupSetup, Controller()->GroupDisplay})
        EXPECT_EQ(parent->menu()->actions().size(), 1);
}

TEST_F(FramesListTest, FramesFromFrameInfoScaledToTheWorkArea)
{
    root.Write("MultiFrame/FrameInfo.ini",
               "[Common]\nWorkAreaWidth=1920\nWorkAreaHeight=1040\n"
               "[Vantoro]\nClassName=TVantoro\nLeft=960\nTop=520\nWidth=1440\nHeight=1000\nShowBand=0\n"
               "[Other]\nClassName=TSomething\nLeft=1\n"
               "[Vantoro_1]\nClassName=TVantoro\nLeft=0\nTop=0\nWidth=960\nHeight=1040\nMultiViewName=Vantoro_Night\n");
    frames->LoadFrames(false);
    ASSERT_EQ(frames->Count(), 2);
    EXPECT_EQ(Controller()->PendingFrames, 2);
    TVantoro* first = frames->FrameAt(0);
    // 1000 * 984 / 1040, cut; a frame that would reach past the work area is moved into it.
    EXPECT_EQ(first->BoundsRect(), Bounds(320, 38, 960, 946));
    EXPECT_FALSE(first->ShowBand());
    EXPECT_EQ(frames->ViewSetName(first), "Vantoro"); // the section's name
    EXPECT_EQ(frames->ViewSetName(frames->FrameAt(1)), "Vantoro_Night");
    EXPECT_EQ(frames->FrameAt(1)->DefaultGroupName(), "Night");
}

// A frame saved on a larger screen (its stored work area the same, so nothing scales it) comes
// back cut to the work area, its caption buttons on the screen.
TEST_F(FramesListTest, AFrameSavedLargerThanTheWorkAreaIsFittedToIt)
{
    root.Write("MultiFrame/FrameInfo.ini",
               "[Common]\nWorkAreaWidth=1280\nWorkAreaHeight=984\n"
               "[Vantoro]\nClassName=TVantoro\nLeft=100\nTop=50\nWidth=1500\nHeight=900\n");
    frames->LoadFrames(false);
    ASSERT_EQ(frames->Count(), 1);
    EXPECT_EQ(frames->FrameAt(0)->BoundsRect(), Bounds(0, 50, 1280, 900));
}

TEST_F(FramesListTest, SaveFramesWritesEveryFrame)
{
    TVantoroCreateInfo plain;
    plain.Bounds = Bounds(10, 20, 900, 700);
    frames->OpenFrame(plain);
    TVantoroCreateInfo night;
    night.MultiViewName = "Vantoro_Night";
    night.ShowCaption = false;
    frames->OpenFrame(night);
    frames->SaveFrames();
    TMemIniFile ini(FrameInfo());
    EXPECT_EQ(ini.ReadInteger("Common", "WorkAreaWidth", 0), 1280);
    EXPECT_EQ(ini.ReadString("Vantoro", "ClassName", ""), "TVantoro");
    EXPECT_EQ(ini.ReadInteger("Vantoro", "Left", 0), 10);
    EXPECT_EQ(ini.ReadInteger("Vantoro", "Width", 0), 900);
    EXPECT_FALSE(ini.ValueExists("Vantoro", "MultiViewName"));
    EXPECT_EQ(ini.ReadString("Vantoro_1", "MultiViewName", ""), "Vantoro_Night");
    EXPECT_FALSE(ini.ReadBool("Vantoro_1", "ShowCaption", true));
    EXPECT_TRUE(ini.ReadBool("Vantoro_1", "ShowBand", false));
}

// Saved and opened again three times, a frame the window manager framed (the offscreen
// platform gives windows a frame too) comes back where it stood, whatever state it was saved in.
TEST_F(FramesListTest, AFrameComesBackWhereItStoodAfterThreeRestarts)
{
    enum class Saved { Shown, Hidden, Minimized };
    for (const Saved state : {Saved::Shown, Saved::Hidden, Saved::Minimized}) {
        SCOPED_TRACE(static_cast<int>(state));
        root.Write("MultiFrame/FrameInfo.ini",
                   "[Common]\nWorkAreaWidth=1280\nWorkAreaHeight=984\n"
                   "[Vantoro]\nClassName=TVantoro\nLeft=60\nTop=100\nWidth=900\n"
                   "Height=700\n");
        QRect first;
        for (int start = 0; start < 4; ++start) {
            frames->LoadFrames(false);
            ASSERT_EQ(frames->Count(), 1);
            TVantoro* frame = frames->FrameAt(0);
            frame->Show();
            ASSERT_TRUE(PumpUntil([&] { return frame->isVisible(); }));
            plat::test::PumpEvents();
            if (start == 0)
                first = frame->frameGeometry();
            EXPECT_EQ(frame->frameGeometry(), first) << "start " << start;
            if (state == Saved::Hidden)
                frame->hide();
            else if (state == Saved::Minimized)
                frame->showMinimized();
            plat::test::PumpEvents();
            frames->SaveFrames();
            frames->DeleteFrame(frame);
            plat::test::PumpEvents();
        }
    }
}

// The list of frames another program replaced while the host ran (a settings package imported)
// is kept for the next start; read again, it is saved as usual.
TEST_F(FramesListTest, SaveFramesKeepsAFileReplacedWhileTheHostRan)
{
    TVantoroCreateInfo plain;
    plain.Bounds = Bounds(10, 20, 900, 700);
    frames->OpenFrame(plain);
    frames->SaveFrames();
    ASSERT_EQ(TMemIniFile(FrameInfo()).ReadInteger("Vantoro", "Width", 0), 900);
    const std::string imported = "[Common]\nWorkAreaWidth=1280\n[Vantoro]\nClassName=TVantoro\nLeft=0\nTop=0\n"
                                 "Width=1111\nHeight=600\n";
    root.Write("MultiFrame/FrameInfo.ini", imported);
    frames->SaveFrames();
    EXPECT_EQ(root.Read("MultiFrame/FrameInfo.ini"), imported);
    frames->ReloadFrames();
    frames->SaveFrames();
    EXPECT_NE(root.Read("MultiFrame/FrameInfo.ini"), imported);
    EXPECT_EQ(TMemIniFile(FrameInfo()).ReadString("Vantoro", "ClassName", ""), "TVantoro");
}

TEST_F(FramesListTest, NamePromptRefusesNumbersAndKeywords)
{
    std::deque<std::string> answers = {"12", "createnewone", "PALVENOR", "-1"};
    frames->AskFrameName = [&](std::string& name) {
        name = answers.front();
        answers.pop_front();
        return true;
    };
    TVantoroCreateInfo info;
    info.MultiViewName = CreateNewFrameName;
    info.TargetName = "Night desk";
    TVantoro* frame = frames->OpenFrame(info);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Shown()[0].text, "MultiFrame name can't be a number.");
    EXPECT_EQ(boxes.Shown()[1].text, "MultiFrame name can't be the keyword : \"CreateNewOne\".");
    EXPECT_EQ(boxes.Shown()[2].text, "MultiFrame name can't be the keyword : \"Palvenor\".");
    EXPECT_EQ(frame->FrameName(), "Vantoro_-1");
    const TMultiViewData* group = frames->ViewsGroup()->Find("-1");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Caption, "Night desk");
    // The folder it keeps after a restart.
    EXPECT_EQ(group->ViewPath, root.Path() + "MultiFrame/-1");
    EXPECT_EQ(frame->MultiView->Group(), group);
}

TEST_F(FramesListTest, EmptyNameOpensTheDefaultOrNothing)
{
    frames->AskFrameName = [](std::string& name) {
        name.clear();
        return false;
    };
    boxes.AnswerNext({IDCANCEL});
    frames->CreateMultiViewClick();
    EXPECT_EQ(frames->Count(), 0);
    boxes.AnswerNext({IDOK});
    frames->CreateMultiViewClick();
    ASSERT_EQ(frames->Count(), 1);
    EXPECT_EQ(frames->FrameAt(0)->FrameName(), "Vantoro");
    EXPECT_EQ(Controller()->PendingFrames, 0); // not a start-up frame
}

TEST_F(FramesListTest, ReloadKeepsListedFramesAndDropsTheRest)
{
    for (const char* name : {"Vantoro_Keep", "Vantoro_Drop"}) {
        TVantoroCreateInfo info;
        info.MultiViewName = name;
        frames->OpenFrame(info);
    }
    QPointer<TVantoro> kept = frames->FrameAt(0);
    QPointer<TVantoro> dropped = frames->FrameAt(1);
    root.Write("MultiFrame/FrameInfo.ini",
               "[Vantoro]\nClassName=TVantoro\nMultiViewName=Vantoro_Keep\n"
               "[Vantoro_9]\nClassName=TVantoro\nMultiViewName=Vantoro_New\n");
    ::SendMessage(Controller()->Handle(), 0x8414, 0, 0); // as the host's reload request does
    frames->ReloadFrames();
    plat::test::PumpEvents();
    ASSERT_EQ(frames->Count(), 2);
    EXPECT_EQ(frames->FrameAt(0), kept.data());
    EXPECT_TRUE(dropped.isNull());
    EXPECT_EQ(frames->ViewSetName(frames->FrameAt(1)), "Vantoro_New");
    EXPECT_EQ(Controller()->ViewSetup->menu()->actions().size(), 2);
}

TEST_F(FramesListTest, ClosingOneOfTwoFramesAsksNothingAndTheLastAsks)
{
    TVantoroCreateInfo a;
    TVantoroCreateInfo b;
    b.MultiViewName = "Vantoro_Second";
    frames->OpenFrame(a);
    QPointer<TVantoro> second = frames->OpenFrame(b);
    frames->FrameAt(0)->Close();
    ASSERT_TRUE(PumpUntil([&] { return frames->Count() == 1; }));
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_EQ(frames->FrameAt(0), second.data());

    boxes.AnswerNext({IDNO});
    second->Close();
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() == 1; }));
    plat::test::PumpEvents();
    EXPECT_EQ(frames->Count(), 1);
    EXPECT_FALSE(second->CloseRequested()); // refused: the frame was told

    boxes.AnswerNext({IDYES});
    second->Close();
    ASSERT_TRUE(PumpUntil([&] { return frames->Count() == 0; }));
    EXPECT_EQ(boxes.Count(), 2); // no second question from the controller
    EXPECT_TRUE(Controller()->Closing);
    EXPECT_TRUE(Application->Terminated());
    TMemIniFile ini(FrameInfo());
    EXPECT_EQ(ini.ReadString("Vantoro_1", "MultiViewName", ""), "Vantoro_Second");
    // The last frame the user closed with yes keeps its frame file.
    EXPECT_TRUE(FileExists(root.Path() + "MultiFrame/Vantoro_Second.ini"));
}

TEST_F(FramesListTest, AnOpenDialogRefusesTheCloseAndComesForward)
{
    frames->OpenFrame(*std::make_unique<TVantoroCreateInfo>());
    QDialog dialog;
    dialog.show();
    RequestClose(frames->FrameAt(0));
    EXPECT_EQ(boxes.Count(), 1); // the warning, no question
    EXPECT_EQ(frames->Count(), 1);
    EXPECT_FALSE(frames->FrameAt(0)->CloseRequested());
    EXPECT_FALSE(Controller()->Closing);
}

TEST_F(FramesListTest, ExitWhenAnyFrameClosesAsksTheProgramQuestion)
{
    TVantoroCreateInfo a;
    TVantoroCreateInfo b;
    b.MultiViewName = "Vantoro_Second";
    frames->OpenFrame(a);
    frames->OpenFrame(b);
    Controller()->SystemParam().ExitWhenAnyMDIFormClose = 1;
    // The controller closes only in its running states.
    Controller()->SetProcessStatus(1);
    boxes.AnswerNext({IDYES});
    RequestClose(frames->FrameAt(1));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(frames->Count(), 0);
    EXPECT_TRUE(Controller()->Closing);
    TMemIniFile ini(FrameInfo());
    EXPECT_TRUE(ini.SectionExists("Vantoro"));
    EXPECT_TRUE(ini.SectionExists("Vantoro_1"));
}

TEST_F(FramesListTest, PopupViewsAreSavedAndOpenedAgain)
{
    // The host's services own the pop-up windows and the menu libraries.
    ASSERT_NE(Controller()->Services(), nullptr);
    TLaunchRunner* runner = Controller()->Services()->Runner();
    const std::string file = root.Path() + "MultiFrame/PopupViews.ini";
    hosttest::LibraryControl sample(root.Path() + "ChildForms/framesamplea.so");
    auto run = [&](const char* text) {
        TStringList lines;
        lines.SetText(text);
        ASSERT_TRUE(runner->RunLibrary(nullptr, &lines));
    };
    run("CL_FILE=ChildForms/framesamplea.so");
    run("CL_FILE=ChildForms/framesamplea.so\nCL_PRODUCTID=77"); // launched for a product: not kept
    TComponentWatch* owner = runner->PopupOwner();
    ASSERT_EQ(owner->ComponentCount(), 2);
    auto* popup = dynamic_cast<TForm*>(owner->Components(0));
    ASSERT_NE(popup, nullptr);
    sample.Get<void (*)(TForm*, const char*)>("SampleSetState")(popup, "kept");
    // Shown, so that it has a frame around its inside.
    popup->show();
    popup->setGeometry(30, 40, 350, 250);
    const std::string section = popup->Name();

    SavePopupViews(*runner, file, Controller());
    TMemIniFile ini(file);
    TStringList sections;
    ini.ReadSections(&sections);
    ASSERT_EQ(sections.Count(), 1);
    EXPECT_EQ(ini.ReadString(section, "ClassName", ""), "TFormSampleA");
    EXPECT_EQ(ini.ReadString(section, "FileName", ""), "ChildForms/framesamplea.so");
    EXPECT_EQ(ini.ReadInteger(section, "Width", 0), 350);
    EXPECT_EQ(ini.ReadString(section, "Param", ""), "6B657074");

    while (owner->ComponentCount() > 0)
        owner->Components(0)->Free();
    root.Write("MultiFrame/PopupViews.ini",
               root.Read("MultiFrame/PopupViews.ini") + "[Narrow]\nFileName=ChildForms/framesamplea.so\nLeft=5\n");
    OpenPopupViews(*runner, file, Controller());
    ASSERT_EQ(owner->ComponentCount(), 2);
    auto* again = dynamic_cast<TForm*>(owner->Components(0));
    EXPECT_EQ(std::string(sample.Get<const char* (*)(TForm*)>("SampleState")(again)), "kept");
    EXPECT_EQ(again->geometry(), QRect(30, 40, 350, 250));
    EXPECT_EQ(dynamic_cast<TForm*>(owner->Components(1))->Width(), 300); // no Width: 300

    // Saved and opened again and again, the window stays where it is (it crept by its frame).
    while (owner->ComponentCount() > 1)
        owner->Components(1)->Free();
    for (int round = 0; round < 2; ++round) {
        SavePopupViews(*runner, file, Controller());
        const TMemIniFile saved(file);
        TStringList kept;
        saved.ReadSections(&kept);
        ASSERT_EQ(kept.Count(), 1);
        EXPECT_EQ(saved.ReadInteger(kept[0], "Left", 0), 30) << round;
        EXPECT_EQ(saved.ReadInteger(kept[0], "Top", 0), 40) << round;
        while (owner->ComponentCount() > 0)
            owner->Components(0)->Free();
        OpenPopupViews(*runner, file, Controller());
        ASSERT_EQ(owner->ComponentCount(), 1);
        EXPECT_EQ(dynamic_cast<TForm*>(owner->Components(0))->geometry(), QRect(30, 40, 350, 250)) << round;
    }
}

} // namespace

namespace {

TEST_F(FramesListTest, TheTrayMenusFrameItemsReachTheirFrame)
{
    TVantoroCreateInfo info;
    TVantoro* frame = frames->OpenFrame(info);
    ASSERT_NE(frame, nullptr);
    QAction* display = Controller()->GroupDisplay->menu()->actions().value(0);
    QAction* setup = Controller()->ViewSetup->menu()->actions().value(0);
    ASSERT_TRUE(display && setup);
    display->trigger();
    EXPECT_TRUE(frame->GroupDisplay());
    display->trigger();
    EXPECT_FALSE(frame->GroupDisplay());
    setup->trigger();
    EXPECT_EQ(frame->Mode(), 1);
    frames->PopupMenu2Popup();
    EXPECT_TRUE(setup->isChecked());
    setup->trigger(); // asks to leave: answered OK
    EXPECT_EQ(frame->Mode(), 0);
    frames->PopupMenu2Popup();
    EXPECT_FALSE(setup->isChecked());
}

} // namespace

namespace {

std::string ViewOf(int i)
{
    return i == 0 ? std::string("0.ini") : "0_" + std::to_string(i) + ".ini";
}

} // namespace

// Ten frames, one closed by the window manager's close (no question: others stay), the close of
// the program, a restart: every frame comes back with its own windows, the list of frames and the
// view files naming the same frames; then a layout imported while the program runs survives the
// exit it asks for and comes up at the next start.
TEST_F(FramesListTest, TenFramesOneClosedARestartAndAnImportKeepEachFramesWindows)
{
    // The views' group as a start reads it.
    controller.reset();
    root.Write("MultiFrame/ViewsGroup.ini", "[Palvenor]\nCaption=Desk\nViewPath=Palvenor\n");
    controller = std::make_unique<ControllerScope>();
    frames = dynamic_cast<TFramesList*>((*controller)->Frames());
    ASSERT_NE(frames, nullptr);
    (*controller)->SystemParam().WorkArea = Rect(0, 0, 1280, 984);
    boxes.Clear(); // the stand-in root has no tray menu file
    auto frameName = [](int i) { return i == 0 ? std::string("Vantoro") : "Vantoro_" + std::to_string(i); };
    auto writeView = [&](int i, const std::string& state) {
        root.Write("MultiFrame/Palvenor/" + ViewOf(i),
                   "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=1024\n"
                   "[Children.Property]\nBorderStyle=2\n[FormSampleA_1]\nClassName=TFormSampleA\nLeft=20\nTop=20\n"
                   "Width=420\nHeight=260\nParam=" +
                       hosttest::Hex(state) + "\n");
    };
    auto frameInfo = [&](const std::vector<int>& numbers) {
        std::string text = "[Common]\nWorkAreaWidth=1280\nWorkAreaHeight=984\n";
        for (int i : numbers)
            text += "[" + frameName(i) + "]\nClassName=TVantoro\nLeft=" + std::to_string(10 * i) +
                "\nTop=10\nWidth=600\nHeight=400\n";
        return text;
    };
    auto viewState = [&](int i) {
        return TMemIniFile(root.Path() + "MultiFrame/Palvenor/" + ViewOf(i)).ReadString("FormSampleA_1", "Param", "");
    };
    // Each frame's number and the state its view file holds, as the list of frames names them.
    auto listed = [&] {
        std::vector<std::pair<std::string, std::string>> frames;
        TMemIniFile ini(FrameInfo());
        TStringList sections;
        ini.ReadSections(&sections);
        for (int s = 0; s < sections.Count(); ++s) {
            if (sections[s] == "Common")
                continue;
            const std::string name = ini.ReadString(sections[s], "MultiViewName", sections[s]);
            const std::size_t bar = name.find('_');
            const int number = bar == std::string::npos ? 0 : std::stoi(name.substr(bar + 1));
            frames.emplace_back(name, viewState(number));
        }
        return frames;
    };
    std::vector<int> all;
    for (int i = 0; i < 10; ++i) {
        all.push_back(i);
        writeView(i, "f" + std::to_string(i));
    }
    root.Write("MultiFrame/FrameInfo.ini", frameInfo(all));
    frames->LoadFrames(false);
    ASSERT_TRUE(PumpUntil([&] { return frames->Count() == 10; }));
    frames->FrameAt(3)->Close();
    ASSERT_TRUE(PumpUntil([&] { return frames->Count() == 9; }));
    EXPECT_EQ(boxes.Count(), 0);
    SaveAndCloseFrames(*Controller(), *frames, true, false);

    std::vector<std::pair<std::string, std::string>> expected;
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8, 9})
        expected.emplace_back(frameName(i), hosttest::Hex("f" + std::to_string(i)));
    EXPECT_EQ(listed(), expected);
    // The restart: nine frames, each with its own view, and the same again at its close.
    frames->LoadFrames(false);
    ASSERT_TRUE(PumpUntil([&] { return frames->Count() == 9; }));
    for (int i = 0; i < frames->Count(); ++i)
        EXPECT_EQ(frames->FrameAt(i)->FrameName(), expected[static_cast<std::size_t>(i)].first);
    SaveAndCloseFrames(*Controller(), *frames, true, false);
    EXPECT_EQ(listed(), expected);

    // A layout of two frames imported while nine run, then the exit the import asks for.
    frames->LoadFrames(false);
    ASSERT_TRUE(PumpUntil([&] { return frames->Count() == 9; }));
    const std::string imported = frameInfo({0, 1});
    root.Write("MultiFrame/FrameInfo.ini", imported);
    writeView(0, "imported0");
    writeView(1, "imported1");
    SaveAndCloseFrames(*Controller(), *frames, true, false);
    EXPECT_EQ(root.Read("MultiFrame/FrameInfo.ini"), imported);
    EXPECT_EQ(viewState(0), hosttest::Hex("imported0"));
    EXPECT_EQ(viewState(1), hosttest::Hex("imported1"));
    frames->LoadFrames(false);
    ASSERT_TRUE(PumpUntil([&] { return frames->Count() == 2; }));
    SaveAndCloseFrames(*Controller(), *frames, true, false);
    EXPECT_EQ(listed(),
              (std::vector<std::pair<std::string, std::string>>{{"Vantoro", hosttest::Hex("imported0")},
                                                                {"Vantoro_1", hosttest::Hex("imported1")}}));
}
} // namespace frameslist_test
