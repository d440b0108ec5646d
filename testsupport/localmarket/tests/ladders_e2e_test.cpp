// The three price ladders side by side on a saved desk, end to end on a virtual display with the
// run command's start script: the fast day-trade window in an 800 x 450 window, the option ladder
// and the expert ladder on the near TXF contract. Pictures: build/tests/ladders-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace ladders_e2e_test {

namespace {

namespace fs = std::filesystem;
using plat::test::XWindow;

class LaddersEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-ladders"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string txf = e2e::NearTxfCode();
        SavedDesk({{"TFormFastTrader", {0, 0, 800, 450}},
                   {"TPointForm", {810, 0, 460, 560}, 0, e2e::LadderState("TPointForm", 0x00020002, txf)},
                   {"TPointExpertForm", {0, 460, 800, 480}, 0, e2e::LadderState("TPointExpertForm", 0x00000002, txf)}});
    }

    bool LadderShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("ladders-" + std::to_string(step) + "-" + name + ".png"));
    }
};

// After both log-ins the expert ladder's note of the day shows its text; the fast day-trade window
// in an 800 x 450 window keeps the last price of 2330 on one of its few rows; the option ladder
// with 成交價置中 unticked keeps its rows while the market moves and its picture still changes
// (the mark and the sizes move); a click in the expert ladder's 委買, under the shipped settings,
// sends the buy at the row's price once the ticket is confirmed.
TEST_F(LaddersEndToEnd, TheLaddersFollowTheMarketAndTheExpertLadderOrdersFromARow)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    XWindow orderLogin;
    ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
    ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
    // 1. The expert ladder's note of the day, the first open today, shows the shipped page.
    XWindow note;
    ASSERT_TRUE(WaitForWindow("特別註記", note)) << Diagnostics();
    EXPECT_TRUE(LadderShot(1, "note-of-the-day"));
    EXPECT_EQ(Output().find("網頁無法在此顯示"), std::string::npos);
    const auto noteGone = [&] {
        for (const XWindow& w : desktop.Windows())
            if (w.id == note.id)
                return false;
        return true;
    };
    // 關閉, where the note rests once the window manager has placed it. The order log-in's own
    // windows (股市狀態, 委任帳號管理) come up about now and may take the click: the note is
    // activated and clicked again while it stays.
    for (int attempt = 0; attempt < 4 && !noteGone(); ++attempt) {
        if (!AtRest(note) || !Focus(note, 20000))
            continue;
        ASSERT_EQ(Click(note.x + note.width - 50, note.y + note.height - 20), 0);
        plat::test::PumpUntil(noteGone, 5000);
    }
    ASSERT_TRUE(WaitFor(noteGone)) << Diagnostics();
    // 股市狀態 shows for five seconds after the order log-in; while the note was open it may
    // already have come and gone (other cases check it).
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

    // 2. 2330 in the fast day-trade window: while the market moves, the last price stays on one
    // of the window's rows.
    ASSERT_EQ(Activate(frame), 0);
    ASSERT_EQ(Click(frame.x + 4 + 70, frame.y + 25 + 41), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return !LastLine("[TFormFastTrader] last row ").empty(); })) << Diagnostics();
    const std::size_t quickflipFrom = Output().size();
    std::set<std::string> prices;
    EXPECT_TRUE(WaitFor([&] {
        const std::string out = Output();
        for (std::size_t at = out.find("[TFormFastTrader] board 2330 last ", quickflipFrom); at != std::string::npos;
             at = out.find("[TFormFastTrader] board 2330 last ", at + 1))
            prices.insert(out.substr(at + 34, out.find(' ', at + 34) - at - 34));
        return prices.size() >= 3;
    })) << Diagnostics();
    EXPECT_EQ(Output().find("[TFormFastTrader] last row 0", quickflipFrom), std::string::npos)
        << "the last price left the rows\n"
        << Output().substr(quickflipFrom);
    EXPECT_NE(LastLine("[TFormFastTrader] last row "), "0");
    EXPECT_TRUE(LadderShot(2, "quickflip-small"));

    // 3. The option ladder's 成交價置中 unticked: its rows hold while the expert ladder, which
    // follows the same contract's last price, moves; the option ladder's picture still changes.
    const QRect padRows(frame.x + 810 + 8, frame.y + 25 + 230, 340, 230);
    // 成交價置中 where the ladder's trace puts it (a window narrower than its minimum scrolls,
    // and its scroll bar lifts the bottom row).
    {
        const std::string line = LastLine("[TPointForm] PointForm rows ");
        const std::size_t at = line.find(" centre-box ");
        ASSERT_NE(at, std::string::npos) << line;
        int bx = 0, by = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + at, " centre-box %d,%d", &bx, &by), 2) << line;
        ASSERT_EQ(Click(bx, by), 0);
    }
    const auto centreOf = [&](const std::string& marker) {
        const std::string line = LastLine(marker);
        const std::size_t at = line.find(" centre ");
        return at == std::string::npos ? std::string() : line.substr(at + 8, line.find(' ', at + 8) - at - 8);
    };
    // The rows it holds are the ones of the first move after the click: a quote already on its
    // way when the box was unticked may still have centred them once.
    std::string expert = centreOf("[TPointExpertForm] PointExpertForm rows ");
    EXPECT_TRUE(WaitFor([&] { return centreOf("[TPointExpertForm] PointExpertForm rows ") != expert; }))
        << Diagnostics();
    expert = centreOf("[TPointExpertForm] PointExpertForm rows ");
    const std::string held = centreOf("[TPointForm] PointForm rows ");
    ASSERT_FALSE(held.empty()) << Diagnostics();
    QImage before = Screen();
    int moves = 0;
    EXPECT_TRUE(WaitFor([&] {
        const std::string now = centreOf("[TPointExpertForm] PointExpertForm rows ");
        if (now != expert) {
            expert = now;
            ++moves;
        }
        return moves >= 2;
    })) << Diagnostics();
    EXPECT_EQ(held, centreOf("[TPointForm] PointForm rows ")) << "the rows hold";
    EXPECT_TRUE(WaitFor([&] { return e2e::Differs(before, Screen(), padRows); })) << Diagnostics();
    EXPECT_TRUE(LadderShot(3, "ladderpad-held"));

    // 4. The expert ladder: a click in 委買 two rows under the centre, F12 on the ticket; the
    // market receives the buy of one lot.
    int x = 0, y = 0, step = 0;
    {
        const std::string line = LastLine("[TPointExpertForm] PointExpertForm rows ");
        const std::size_t cell = line.find(" cell ");
        ASSERT_NE(cell, std::string::npos) << line;
        ASSERT_EQ(std::sscanf(line.c_str() + cell, " cell %d,%d step %d", &x, &y, &step), 3) << line;
    }
    ASSERT_EQ(Click(x, y + 2 * step), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForTicket(ticket)) << Diagnostics();
    EXPECT_TRUE(LadderShot(4, "ladderpro-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    const std::string accepted = "accepted: " + e2e::NearTxfCode() + " B 1 at ";
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find(accepted) != std::string::npos; })) << accepted << "\n"
                                                                                          << Diagnostics();
    EXPECT_TRUE(LadderShot(5, "ladderpro-sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace ladders_e2e_test
