// Typing into a quote board, end to end on a virtual display: the first character opens the
// symbol search, and the symbol chosen there is shown by the board window, on the tab and in the
// category that list it. Pictures: build/tests/e2e-<n>-boardsearch-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace boardsearch_e2e_test {

namespace {

using plat::test::XWindow;

class BoardSearchEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-boardsearch"; }

    bool SearchShot(int step, const std::string& name) { return Shot(step, "boardsearch-" + name); }

    bool SearchGone()
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.rfind("輸入代號/名稱", 0) == 0)
                    return false;
            return true;
        });
    }
};

// The desk as shipped on a fresh root: its board opens on 期貨. 2330 typed into it and taken with
// Enter moves the board to 產業類股, on the group that holds 2330, with its row chosen.
TEST_F(BoardSearchEndToEnd, AStockTypedIntoTheFuturesBoardIsShownOnItsIndustryGroup)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_TRUE(WaitFor([&] { return HostLog().find("The start is complete.") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(SearchShot(1, "shipped"));
    ASSERT_EQ(Click(frame.x + 300, frame.y + 200), 0);
    ASSERT_EQ(Type("2"), 0);
    XWindow finder;
    ASSERT_TRUE(WaitForWindow("輸入代號/名稱", finder)) << Diagnostics();
    ASSERT_EQ(Type("330"), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("search 2330 (1 found): 2330") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(SearchShot(2, "typed"));
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(SearchGone()) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TFormCateData] 2330 shown on 產業類股") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(SearchShot(3, "shown"));

    // The group box picked with the mouse keeps the focus: a character typed there opens the
    // search too, and 2317 goes to its own group.
    // (Its list shows first and Escape closes it: a character typed while it shows picks a row.)
    ASSERT_EQ(Click(frame.x + 57, frame.y + 63), 0);
    ASSERT_TRUE(WaitFor([&] { return ListShown(); })) << Diagnostics();
    ASSERT_EQ(Key("Escape"), 0);
    ASSERT_TRUE(WaitFor([&] { return !ListShown(); })) << Diagnostics();
    ASSERT_EQ(Type("2"), 0);
    ASSERT_TRUE(WaitForWindow("輸入代號/名稱", finder)) << Diagnostics();
    ASSERT_EQ(Type("317"), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("search 2317 (1 found): 2317") != std::string::npos; }))
        << Diagnostics();
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(SearchGone()) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TFormCateData] 2317 shown on 產業類股") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(SearchShot(4, "from-the-group-box"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// Every tab of the shipped board: a click on its rows and a character typed there open the search
// (Escape closes it again).
TEST_F(BoardSearchEndToEnd, EveryTabOfTheBoardOpensTheSearchForATypedCharacter)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_TRUE(WaitFor([&] { return HostLog().find("The start is complete.") != std::string::npos; }))
        << Diagnostics();
    const struct {
        const char* caption;
        int x;
    } tabs[] = {{"期貨", 31},    {"選擇權", 85}, {"產業類股", 150}, {"庫存", 210}, {"自選一", 265},
                {"自選二", 324}, {"警示", 378},  {"選股", 427},     {"權證", 475}};
    int step = 1;
    for (const auto& tab : tabs) {
        ++step;
        SCOPED_TRACE(tab.caption);
        ASSERT_EQ(Click(frame.x + tab.x, frame.y + 40), 0);
        ASSERT_EQ(Click(frame.x + 400, frame.y + 300), 0);
        ASSERT_EQ(Type("2"), 0);
        XWindow finder;
        EXPECT_TRUE(WaitForWindow("輸入代號/名稱", finder)) << Diagnostics();
        EXPECT_TRUE(SearchShot(step, "tab-" + std::to_string(step)));
        if (finder.id == 0)
            continue;
        ASSERT_EQ(Key("Escape"), 0);
        ASSERT_TRUE(SearchGone()) << Diagnostics();
    }
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

} // namespace boardsearch_e2e_test
