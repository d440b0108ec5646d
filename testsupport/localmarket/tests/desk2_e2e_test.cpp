// Two frames, each with its own windows, end to end on a virtual display with the run command's
// start script: the frames carry their own captions; the split set-up of the second frame, with
// a board and an order form in its halves, is left with 確定 and written to the second frame's
// own view file only; after a restart both frames show what they held. Closing the second frame
// takes it away; closing the last one asks the program's close question, whose 否 answers the
// first click and keeps the program running. Pictures: build/tests/desk2-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace desk2_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using plat::test::PumpUntil;
using plat::test::XWindow;

class DeskTwoFramesEndToEnd : public e2e::SplitSetUpRun {
protected:
    const char* RootPrefix() const override { return "e2e-desk2"; }

    bool Shot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("desk2-" + std::to_string(step) + "-" + name + ".png"));
    }

    bool Shows(const std::string& component) { return Output().find("><" + component + ">") != std::string::npos; }

    // Two frames, one above the other, each with its band hidden and a view file of its own: the
    // first holds an order form, the second a board.
    void TwoFrameDesk()
    {
        fs::create_directories(root + "MultiFrame/Palvenor");
        std::ofstream(root + "MultiFrame/FrameInfo.ini")
            << "[Vantoro]\nClassName=TVantoro\nLeft=0\nTop=0\nWidth=1280\nHeight=470\n"
               "[Vantoro_1]\nClassName=TVantoro\nLeft=0\nTop=500\nWidth=1280\nHeight=470\n";
        std::ofstream(root + "MultiFrame/Vantoro_1.ini")
            << "[System]\nMultiView=Palvenor\nBandCount=1\n"
               "[BandItem00]\nName=CommandStrip\nBandItemName=BandItem00\nVisible=0\n";
        e2e::Desk{{"TTAccountForm", {0, 0, 1260, 300}}}.ClientSize(1280, 420).Write(root);
        // The second frame's view of the desk.
        e2e::Desk{{"TFormCateView", {0, 0, 1260, 380}}}.ClientSize(1280, 420).Write(root, "0_1.ini");
    }

    std::string FirstView() const { return root + "MultiFrame/Palvenor/0.ini"; }
    std::string SecondView() const { return root + "MultiFrame/Palvenor/0_1.ini"; }

    // The window classes a view file names, sorted.
    static std::vector<std::string> Classes(const std::string& file)
    {
        TMemIniFile view(file);
        TStringList sections;
        view.ReadSections(&sections);
        std::vector<std::string> classes;
        for (int i = 0; i < sections.Count(); ++i)
            if (const std::string c = view.ReadString(sections[i], "ClassName", ""); !c.empty())
                classes.push_back(c);
        std::sort(classes.begin(), classes.end());
        return classes;
    }

    // The frames on screen, top first.
    std::vector<XWindow> Frames()
    {
        std::vector<XWindow> frames;
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000 && w.height > 200)
                frames.push_back(w);
        std::sort(frames.begin(), frames.end(), [](const XWindow& a, const XWindow& b) { return a.y < b.y; });
        return frames;
    }

    // Started and logged in, up to both frames on screen.
    bool StartWithTwoFrames()
    {
        XWindow first;
        if (!StartAndLogIn(first))
            return false;
        return WaitFor([&] { return Frames().size() == 2; });
    }

    // The tray's left-button menu and its item of this number (1 the first) clicked.
    bool ClickTrayItem(int item)
    {
        TStringList entries;
        TMemIniFile(root + "System/TrayIconMenu.ini").ReadSectionValues("MainMenu", &entries);
        const int count = std::max(1, entries.Count());
        const XWindow icon = TrayIcon();
        if (icon.id == 0)
            return false;
        XWindow menu;
        auto menuShown = [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.Menu())
                    menu = w;
            return menu.id != 0;
        };
        if (!WaitFor([&] { return Click(icon.CentreX(), icon.CentreY()) == 0 && PumpUntil(menuShown, 3000); }))
            return false;
        return Click(menu.CentreX(), menu.y + menu.height * (2 * item - 1) / (2 * count)) == 0;
    }
};

TEST_F(DeskTwoFramesEndToEnd, EachFrameKeepsItsOwnWindowsThroughTheSetUpAndARestart)
{
    ASSERT_TRUE(desktop.Start(home, true));
    TwoFrameDesk();
    const std::map<std::string, e2e::Module> catalogue = e2e::Catalogue(root);
    ASSERT_EQ(catalogue.count("TradePad"), 1u);

    // 1. Both frames with their windows, each with a caption of its own.
    ASSERT_TRUE(StartWithTwoFrames()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Shows("TAccountForm") && Shows("FormCateView"); })) << Diagnostics();
    std::vector<XWindow> frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0].title, frames[1].title);
    EXPECT_TRUE(Shot(1, "two-frames"));

    // 2. The second frame's split set-up: split in two columns, the board (報價 ▸ 看盤) on the
    // left, the order form on the right; left with 確定.
    const XWindow second = frames[1];
    // Each step waits for a change where it acts only: the board, once placed, changes with
    // the market.
    const int top = second.y + 20;
    const int inside = second.height - 140;
    const QRect splitLine(second.x + second.width / 2 - 8, top, 16, inside);
    const QRect leftHalf(second.x, top, second.width / 2 - 8, inside);
    const QRect rightHalf(second.x + second.width / 2 + 8, top, second.width / 2 - 8, inside);
    ASSERT_TRUE(TrayViewSetupOf(1)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return SetUpBar().id != 0; })) << Diagnostics();
    const int middleY = second.y + second.height / 3;
    ASSERT_TRUE(Apply(second.x + second.width / 2, middleY, {"Down", "Down", "Down", "Down", "Return"}, splitLine))
        << Diagnostics();
    ASSERT_TRUE(Apply(second.x + second.width / 4, middleY,
                      {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "Return"}, leftHalf))
        << Diagnostics();
    ASSERT_TRUE(Apply(second.x + second.width * 3 / 4, middleY, e2e::ModuleKeys(catalogue.at("TradePad")), rightHalf))
        << Diagnostics();
    EXPECT_TRUE(Shot(2, "half-width-order-form"));
    ASSERT_TRUE(TrayViewSetupOf(1)) << Diagnostics();
    XWindow question;
    ASSERT_TRUE(WaitFor([&] { return (question = Dialog()).id != 0; })) << Diagnostics();
    ASSERT_EQ(Activate(question), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Dialog().id == 0 && SetUpBar().id == 0; })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "set-up-left"));

    // Only the second frame's view file holds the new layout.
    const std::vector<std::string> firstClasses = {"TTAccountForm"};
    const std::vector<std::string> secondClasses = {"TFormCateView", "TTAccountForm"};
    EXPECT_EQ(Classes(FirstView()), firstClasses) << ReadText(FirstView());
    EXPECT_EQ(Classes(SecondView()), secondClasses) << ReadText(SecondView());
    EXPECT_EQ(TMemIniFile(SecondView()).ReadInteger("Children.Property", "Pattern", 0), 1);
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    EXPECT_EQ(Classes(FirstView()), firstClasses) << ReadText(FirstView());
    EXPECT_EQ(Classes(SecondView()), secondClasses) << ReadText(SecondView());

    // 3. After a restart both frames are back with what they held.
    ASSERT_TRUE(StartWithTwoFrames()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Shows("TAccountForm") && Shows("FormCateView"); })) << Diagnostics();
    frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0].title, frames[1].title);
    EXPECT_TRUE(Shot(4, "restarted"));

    // 4. A dialog opened from the tray (選擇權參數設定) takes the first click: one click on its
    // first radio button checks it.
    ASSERT_TRUE(ClickTrayItem(10)) << Diagnostics();
    XWindow tune;
    ASSERT_TRUE(WaitForWindow("選擇權參數設定", tune)) << Diagnostics();
    const QRect tuneArea(tune.x, tune.y, tune.width, tune.height);
    QImage before;
    ASSERT_TRUE(WaitFor([&] {
        // Painted and still: two looks alike.
        const QImage first = Screen();
        before = Screen();
        return !first.isNull() && !e2e::Differs(first, before, tuneArea);
    })) << Diagnostics();
    ASSERT_EQ(Click(tune.x + 24, tune.y + 81), 0);
    EXPECT_TRUE(PumpUntil([&] { return e2e::Differs(before, Screen(), tuneArea); }, 10000)) << Diagnostics();
    EXPECT_TRUE(Shot(5, "dialog-first-click"));
    // Closed by its caption's close button.
    ASSERT_EQ(Click(tune.x + tune.width - 9, tune.y - 10), 0);
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.id == tune.id)
                return false;
        return true;
    })) << Diagnostics();

    // 5. The second frame closed by its caption's close button goes without a question; the
    // first one asks, and 否 answers the first click: the program goes on.
    const auto closeButton = [](const XWindow& w) { return std::pair{w.x + w.width - 9, w.y - 10}; };
    auto [x2, y2] = closeButton(frames[1]);
    ASSERT_EQ(Click(x2, y2), 0);
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 1; })) << Diagnostics();
    EXPECT_EQ(Dialog().id, 0u);
    auto [x1, y1] = closeButton(frames[0]);
    ASSERT_EQ(Click(x1, y1), 0);
    ASSERT_TRUE(WaitFor([&] { return (question = Dialog()).id != 0; })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "close-question"));
    // 否, the right one of the two buttons in the box's bottom row: one click.
    ASSERT_EQ(Click(question.x + question.width - 52, question.y + question.height - 24), 0);
    EXPECT_TRUE(PumpUntil([&] { return Dialog().id == 0; }, 10000)) << Diagnostics();
    EXPECT_EQ(terminal.state(), QProcess::Running);
    EXPECT_EQ(Frames().size(), 1u);
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

} // namespace desk2_e2e_test
