// Module windows through the split set-up, end to end on a virtual display with the run
// command's start script: groups of three module windows from the split panel's menu (the first
// group the one that once crashed the set-up when it was left) are each placed in three panels
// and left with 確定; each entry shows the layout on show (the shipped board and order form at the
// first), which is emptied and replaced by the next group. The view file names each group after its set-up, the last layout comes back at the next
// start, and the terminal ends with 0. Pictures: build/tests/setupmode-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace setupmode_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using plat::test::PumpUntil;
using plat::test::XWindow;

using e2e::Catalogue;
using e2e::Module;
using e2e::ModuleKeys;

class SetUpModeEndToEnd : public e2e::SplitSetUpRun {
protected:
    const char* RootPrefix() const override { return "e2e-setupmode"; }

    bool StepShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("setupmode-" + std::to_string(step) + "-" + name + ".png"));
    }

    TMemIniFile View() const { return TMemIniFile(root + "MultiFrame/Palvenor/0.ini"); }

    // The window classes the view file names, in its order.
    std::vector<std::string> ViewClasses() const
    {
        TMemIniFile view = View();
        TStringList sections;
        view.ReadSections(&sections);
        std::vector<std::string> classes;
        for (int i = 0; i < sections.Count(); ++i) {
            const std::string c = view.ReadString(sections[i], "ClassName", "");
            if (!c.empty())
                classes.push_back(c);
        }
        std::sort(classes.begin(), classes.end());
        return classes;
    }

    // Right click at (x, y), then the keys given, once the pop-up menu is there. A notice of a
    // window placed before may come up only now (a slower build takes longer to open it): it
    // holds the frame's input, so it is answered and the click given again.
    bool ChooseFromMenu(int x, int y, const std::vector<std::string>& keys)
    {
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            if (!AnswerNotice())
                return false;
            if (desktop.Run({"mousemove", QString::number(x), QString::number(y), "click", "3"}) != 0)
                return false;
            shown = WaitFor([&] { return MenuShown() || Dialog().id != 0; }) && MenuShown();
        }
        if (!shown)
            return false;
        const auto menus = [&] {
            int n = 0;
            for (const XWindow& w : desktop.Windows())
                n += w.Menu() ? 1 : 0;
            return n;
        };
        for (const std::string& key : keys) {
            // A sub-menu takes the keys after it only once it is on screen: a slow build opens
            // it later than the next key arrives, which would move the menu below it instead.
            const int open = key == "Right" ? menus() : 0;
            if (Key(key) != 0)
                return false;
            if (key == "Right" && !WaitFor([&] { return menus() > open; }))
                return false;
        }
        return WaitFor([&] { return !MenuShown(); });
    }

    // The panel's operation at (x, y), chosen from its menu, then applied there by a click.
    bool Apply(int x, int y, const std::vector<std::string>& keys)
    {
        if (!ChooseFromMenu(x, y, keys))
            return false;
        const QImage before = Screen();
        if (Click(x, y) != 0)
            return false;
        return WaitFor([&] { return e2e::Differs(before, Screen(), client); });
    }

    // How often the host's trace says it placed a window of the class in a panel, or could not
    // ("Placed" or "NotPlaced").
    std::size_t Traced(const std::string& what, const std::string& className)
    {
        const std::string text = Output();
        const std::string line = "<SplitPanel><" + what + "><" + className + ">";
        std::size_t n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
            ++n;
        return n;
    }

    // The module chosen from the menu of the panel at (x, y) and placed there by a click. The
    // screen alone cannot tell: choosing a module hides the windows placed before, which a slow
    // build may do only after the picture before the click. The host's word that it placed the
    // window can.
    bool PlaceModule(int x, int y, const Module& m, std::string& why)
    {
        const std::size_t placed = Traced("Placed", m.className);
        const std::size_t failed = Traced("NotPlaced", m.className);
        if (!ChooseFromMenu(x, y, ModuleKeys(m)) || Click(x, y) != 0) {
            why = "the menu";
            return false;
        }
        if (!WaitFor(
                [&] { return Traced("Placed", m.className) > placed || Traced("NotPlaced", m.className) > failed; })) {
            why = "no placing";
            return false;
        }
        why = "not placed";
        return Traced("Placed", m.className) > placed;
    }

    // A module's notice on screen (one asks for an issuer when it opens without one) is
    // answered with its 確定.
    bool AnswerNotice()
    {
        const XWindow notice = Dialog();
        if (notice.id == 0)
            return true;
        return Activate(notice) == 0 && Key("Return") == 0 && WaitFor([&] { return Dialog().id == 0; });
    }

    // Enters the set-up, which shows the layout left last time; empties it with the tool bar's
    // 清除區塊 (its second button) when it holds one, splits the client into three columns and
    // places the group's modules left to right, and leaves with 確定.
    void PlaceGroup(int step, const XWindow& frame, const std::vector<Module>& group, bool clear)
    {
        ASSERT_TRUE(TrayViewSetup()) << Diagnostics();
        ASSERT_TRUE(WaitFor([&] { return SetUpBar().id != 0; })) << Diagnostics();
        EXPECT_TRUE(StepShot(step, "entered"));
        if (clear) {
            const XWindow bar = SetUpBar();
            const QImage before = Screen();
            ASSERT_EQ(Click(bar.x + 170, bar.y + bar.height / 2), 0);
            ASSERT_TRUE(WaitFor([&] { return e2e::Differs(before, Screen(), client); })) << Diagnostics();
        }
        const int middleY = frame.y + frame.height / 2;
        const std::vector<std::string> vertical = {"Down", "Down", "Down", "Down", "Return"};
        ASSERT_TRUE(Apply(frame.x + frame.width / 2, middleY, vertical)) << Diagnostics();
        ASSERT_TRUE(Apply(frame.x + frame.width * 3 / 4, middleY, vertical)) << Diagnostics();
        const int columns[] = {frame.width / 4, frame.width * 5 / 8, frame.width * 7 / 8};
        for (std::size_t i = 0; i < group.size(); ++i) {
            std::string why;
            ASSERT_TRUE(PlaceModule(frame.x + columns[i], middleY, group[i], why))
                << group[i].name << ": " << why << "\n"
                << Diagnostics();
            ASSERT_TRUE(AnswerNotice()) << Diagnostics();
        }
        EXPECT_TRUE(StepShot(step, "placed"));
        ASSERT_TRUE(AnswerNotice()) << Diagnostics();
        ASSERT_TRUE(LeaveSetUp()) << Diagnostics();
        ASSERT_TRUE(WaitFor([&] { return SetUpBar().id == 0; })) << Diagnostics();
        EXPECT_TRUE(StepShot(step, "left"));
    }

    QRect client;
};

// The module groups, the first the one that once crashed the set-up, again at the end.
const std::vector<std::vector<std::string>> Groups = {
    {"QuickFlip", "LadderPro", "BulkTicket"},      {"StrikeGuide", "StrikeGrid", "TwinStrike"},
    {"LivePledge", "Calculator", "CounterDetail"}, {"TradePad", "FillWatch", "TickerWall"},
    {"LadderPad", "WholeTicket", "BrokerPick"},    {"QuickFlip", "LadderPro", "BulkTicket"},
};

TEST_F(SetUpModeEndToEnd, EveryWindowThroughSetUpModeInGroupsAndBackAfterARestart)
{
    ASSERT_TRUE(desktop.Start(home, true));
    const std::map<std::string, Module> catalogue = Catalogue(root);
    XWindow frame;
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();
    client = QRect(frame.x, frame.y + 40, frame.width, frame.height - 80);
    ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; })) << Diagnostics();

    int step = 0;
    std::vector<std::string> lastClasses;
    for (const std::vector<std::string>& names : Groups) {
        std::vector<Module> group;
        for (const std::string& name : names) {
            ASSERT_TRUE(catalogue.count(name)) << name;
            group.push_back(catalogue.at(name));
        }
        // The set-up shows the layout on show, the shipped board and order form at the first
        // entry, each group placed before at the others': it is emptied first.
        if (step == 0) {
            const std::size_t board = Traced("Placed", "TFormCateView");
            const std::size_t orderForm = Traced("Placed", "TTAccountForm");
            PlaceGroup(++step, frame, group, true);
            EXPECT_GT(Traced("Placed", "TFormCateView"), board) << "the shipped board in the first entry";
            EXPECT_GT(Traced("Placed", "TTAccountForm"), orderForm) << "the shipped order form too";
        } else {
            PlaceGroup(++step, frame, group, true);
        }
        if (HasFatalFailure())
            return;
        // The view file holds the group and nothing of the group before: the host writes it
        // before the tool bar goes.
        std::vector<std::string> expected;
        for (const Module& m : group)
            expected.push_back(m.className);
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> classes;
        EXPECT_TRUE(WaitFor([&] { return (classes = ViewClasses()) == expected; }))
            << ReadText(root + "MultiFrame/Palvenor/0.ini");
        EXPECT_EQ(classes, expected);
        lastClasses = expected;
        ASSERT_EQ(terminal.state(), QProcess::Running) << Diagnostics();
    }
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    EXPECT_EQ(ViewClasses(), lastClasses);

    // The next start shows the last group's layout: each window of the view file (named as its
    // section, without the number the view gives it) is shown.
    std::vector<std::string> names;
    {
        TMemIniFile view = View();
        TStringList sections;
        view.ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i)
            if (!view.ReadString(sections[i], "ClassName", "").empty())
                names.push_back(sections[i].substr(0, sections[i].rfind('_')));
    }
    ASSERT_EQ(names.size(), lastClasses.size());
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();
    // The view switch's report names each window that took a measurable time of its own (one
    // that took none, or a time another took first, is left out); a window's own traces name it
    // too.
    for (const std::string& name : names)
        EXPECT_TRUE(WaitFor([&] {
            const std::string out = Output();
            return out.find("><" + name + ">") != std::string::npos || out.find("] " + name + " ") != std::string::npos;
        })) << name
            << "\n"
            << Diagnostics();
    EXPECT_TRUE(StepShot(++step, "restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

} // namespace setupmode_e2e_test
