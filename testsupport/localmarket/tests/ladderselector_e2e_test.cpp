// The expert ladder's shortcut symbols chosen in its 商品設定 window, end to end on a virtual
// display: the ladder on the near TXF contract alone on a saved desk, the user types the symbols
// into the window's search box, adds them, reorders them and applies. Pictures:
// build/tests/ladderselector-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace ladderselector_e2e_test {

namespace {

namespace fs = std::filesystem;
using plat::test::XWindow;

class LadderSelectorEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-ladderselector"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk({{"TPointExpertForm",
                    {0, 0, 800, 560},
                    0,
                    e2e::LadderState("TPointExpertForm", 0x00000002, e2e::NearTxfCode())}});
    }

    bool LadderShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("ladderselector-" + std::to_string(step) + "-" + name + ".png"));
    }
};

// 商品設定 opens the window; the near TXF contract and 2330 are typed into its search box, picked
// from its list and added; 2330 is moved up and 套用 puts the list on the ladder's buttons in that
// order; the first button then turns the ladder to 2330.
TEST_F(LadderSelectorEndToEnd, TheSelectorsListGoesOnTheButtonsInItsOrderAndTheFirstButtonSwitches)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    XWindow orderLogin;
    ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
    ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
    XWindow note;
    ASSERT_TRUE(WaitForWindow("特別註記", note)) << Diagnostics();
    const auto gone = [&](const XWindow& window) {
        return [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == window.id)
                    return false;
            return true;
        };
    };
    // 關閉; the order log-in's own windows may take the click, so it is clicked again while it stays.
    for (int attempt = 0; attempt < 4 && !gone(note)(); ++attempt) {
        ASSERT_EQ(Activate(note), 0);
        ASSERT_EQ(Click(note.x + note.width - 50, note.y + note.height - 20), 0);
        plat::test::PumpUntil(gone(note), 5000);
    }
    ASSERT_TRUE(WaitFor(gone(note))) << Diagnostics();
    plat::test::PumpUntil(
        [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.rfind("股市狀態", 0) == 0)
                    return true;
            return false;
        },
        5000);
    XWindow appointed;
    if (WaitForWindow("委任帳號管理", appointed)) {
        ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
    }
    ASSERT_TRUE(StatusGone()) << Diagnostics();

    // 1. 商品設定: on the ladder's left, 198 pixels left of and 46 above 洗價紀錄, which the
    // ladder's rows trace places.
    const std::string marker = "[TPointExpertForm] PointExpertForm symbol buttons";
    const std::string rows = "[TPointExpertForm] PointExpertForm rows ";
    ASSERT_TRUE(WaitFor([&] { return LastLine(rows).find(" log ") != std::string::npos; })) << Diagnostics();
    int sx = 0, sy = 0;
    {
        const std::string line = LastLine(rows);
        ASSERT_EQ(std::sscanf(line.c_str() + line.find(" log "), " log %d,%d", &sx, &sy), 2) << line;
        sx -= 198;
        sy -= 46;
    }
    ASSERT_EQ(Activate(frame), 0);
    ASSERT_EQ(Click(sx, sy), 0);
    XWindow selector;
    ASSERT_TRUE(WaitForWindow("商品設定", selector)) << Diagnostics();
    ASSERT_EQ(Activate(selector), 0);
    EXPECT_TRUE(LadderShot(1, "selector-open"));

    // The window's controls at their places in its 700 x 540 layout.
    const int left = selector.x, top = selector.y;
    const QRect found(left + 284, top + 90, 139, 60);
    const auto addTyped = [&](const std::string& code) {
        ASSERT_EQ(Click(left + 353, top + 71), 0);
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Key("BackSpace"), 0);
        const QImage empty = Screen();
        ASSERT_EQ(Type(code), 0);
        ASSERT_TRUE(WaitFor([&] { return e2e::Differs(empty, Screen(), found); })) << code << "\n" << Diagnostics();
        ASSERT_EQ(Click(left + 353, top + 100), 0);
        ASSERT_EQ(Click(left + 459, top + 273), 0);
    };
    const std::string txf = e2e::NearTxfCode();
    ASSERT_NO_FATAL_FAILURE(addTyped(txf));
    EXPECT_TRUE(LadderShot(2, "selector-txf-added"));
    const QRect chosen(left + 487, top + 34, 205, 120);
    QImage before = Screen();
    ASSERT_NO_FATAL_FAILURE(addTyped("2330"));
    ASSERT_TRUE(WaitFor([&] { return e2e::Differs(before, Screen(), chosen); })) << Diagnostics();
    EXPECT_TRUE(LadderShot(3, "selector-both-added"));

    // 2. ︽ moves the row just added, 2330, above the contract.
    before = Screen();
    ASSERT_EQ(Click(left + 562, top + 512), 0);
    ASSERT_TRUE(WaitFor([&] { return e2e::Differs(before, Screen(), chosen); })) << Diagnostics();
    EXPECT_TRUE(LadderShot(4, "selector-reordered"));

    // 3. 套用: the window closes and the ladder's first two buttons name 2330 and the contract.
    const std::size_t from = Output().size();
    ASSERT_EQ(Click(left + 668, top + 512), 0);
    ASSERT_TRUE(WaitFor(gone(selector))) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Output().find(marker, from) != std::string::npos; })) << Diagnostics();
    const std::string buttons = LastLine(marker);
    const std::size_t first = buttons.find(" 2330@");
    const std::size_t second = buttons.find(" " + txf + "@");
    ASSERT_NE(first, std::string::npos) << buttons;
    ASSERT_NE(second, std::string::npos) << buttons;
    EXPECT_LT(first, second) << buttons;
    EXPECT_TRUE(LadderShot(5, "ladder-buttons"));

    // 4. The first button turns the ladder to 2330: its rows leave the contract's prices.
    int bx = 0, by = 0;
    ASSERT_EQ(std::sscanf(buttons.c_str() + first, " 2330@%d,%d", &bx, &by), 2) << buttons;
    const std::string txfRows = LastLine(rows);
    const std::size_t clicked = Output().size();
    ASSERT_EQ(Click(bx, by), 0);
    // The stock's prices are some twenty times under the contract's.
    const auto centre = [&](const std::string& line) {
        const std::size_t at = line.find(" centre ");
        return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + 8);
    };
    const double contract = centre(txfRows);
    ASSERT_GT(contract, 0.0) << txfRows;
    EXPECT_TRUE(WaitFor([&] {
        const std::size_t at = Output().find(rows, clicked);
        if (at == std::string::npos)
            return false;
        const double now = centre(LastLine(rows));
        return now > 0.0 && now < contract / 5;
    })) << txfRows
        << "\n"
        << Diagnostics();
    EXPECT_TRUE(LadderShot(6, "ladder-on-2330"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace ladderselector_e2e_test
