// The day's book end to end on a virtual display against the local market the run command
// starts: the saved desk holds the order desk "委託成交回報" above an order form. A buy of three
// lots of 2330 resting under the market is cut by a lot and then deleted; a buy of five lots is
// filled two lots at a price the market is steered to, cut by a lot and the rest deleted. Each
// ends with nothing left: 剩餘量 0, not to be changed, the first 刪單成功 and the second 部分成交 (not
// 全部成交). The market is killed and started again: the desk keeps its rows through the outage
// and lists the same after the reconnect; then the terminal restarts and lists the same again.
// Through all of it the desk's 庫存, the quote board's and QuickFlip hold the two lots the second
// buy left, at their cost. Pictures: build/tests/e2e-<n>-daybook-<step>.png.
#include "endtoendfixture.h"
#include "reportdesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace daybook_e2e_test {

using e2e::Occurrences;
using reportdesk::Cells;

class DayBookEndToEnd : public reportdesk::ReportDeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-daybook"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The quote board above the order desk, QuickFlip beside them, an order form below.
        SavedDesk({{"TFormCateView", {0, 0, 880, 250}},
                   {"TTReportForm", {0, 255, 880, 305}},
                   {"TFormFastTrader", {890, 0, 370, 560}},
                   {"TTAccountForm", {0, 570, 1260, 300}}});
        LadderOpenedToday();
    }
    bool Rows(std::vector<std::string>& rows, std::size_t from = 0) { return Traced("list ", rows, from); }
    // The top row once it reads as wanted.
    bool TopRow(const std::function<bool(const std::vector<std::string>&)>& wanted, std::vector<std::string>& rows)
    {
        return WaitFor([&] { return Rows(rows) && !rows.empty() && wanted(Cells(rows[0])); });
    }
    // Cut by a lot, then the rest (lots left) deleted, both from the desk on its top row.
    void CutThenDelete(const std::string& lotsLeft, const std::string& cutLog, const std::string& deleteLog)
    {
        const std::size_t mark = MarketLog().size();
        ASSERT_NO_FATAL_FAILURE(ClickRow(0));
        ASSERT_NO_FATAL_FAILURE(ClickButton(1));
        ASSERT_NO_FATAL_FAILURE(InDialog("改  單", {"1"}));
        ASSERT_TRUE(LogHas(cutLog, mark)) << MarketLog().substr(mark) << Diagnostics();
        std::vector<std::string> rows;
        const std::string left = std::to_string(std::stoi(lotsLeft) * 1000);
        ASSERT_TRUE(TopRow([&](const std::vector<std::string>& c) { return c.size() > 11 && c[8] == left; }, rows))
            << Diagnostics();
        ASSERT_NO_FATAL_FAILURE(ClickRow(0));
        ASSERT_EQ(Key("Delete"), 0);
        ASSERT_NO_FATAL_FAILURE(InDialog("刪  單", {}));
        ASSERT_TRUE(LogHas(deleteLog, mark)) << MarketLog().substr(mark) << Diagnostics();
    }
    // Both orders ended as worked out: nothing left, not to be changed, their statuses.
    static void ExpectTheDay(const std::vector<std::string>& rows, const char* when)
    {
        SCOPED_TRACE(when);
        ASSERT_EQ(2u, rows.size()) << ::testing::PrintToString(rows);
        const std::vector<std::string> filled = Cells(rows[0]), deleted = Cells(rows[1]);
        ASSERT_GT(filled.size(), 11u);
        ASSERT_GT(deleted.size(), 11u);
        // 5,000 ordered at 980, 2,000 filled, 1,000 cut, 2,000 deleted.
        EXPECT_EQ("980", filled[5]);
        EXPECT_EQ("2000", filled[7]);
        EXPECT_EQ("0", filled[8]);
        EXPECT_NE(std::string::npos, filled[9].find("部分")) << filled[9];
        EXPECT_EQ(std::string::npos, filled[9].find("全部")) << filled[9];
        EXPECT_EQ("-", filled.back());
        // 3,000 ordered at 960, 1,000 cut, 2,000 deleted.
        EXPECT_EQ("960", deleted[5]);
        EXPECT_EQ("0", deleted[7]);
        EXPECT_EQ("0", deleted[8]);
        EXPECT_NE(std::string::npos, deleted[9].find("刪單")) << deleted[9];
        EXPECT_EQ("-", deleted.back());
    }
    // The desk's 庫存 as it last traced it.
    std::string Positions(std::size_t from = 0)
    {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TTReportForm] positions ");
        if (at == std::string::npos || at < from)
            return {};
        return out.substr(at, out.find('\n', at) - at);
    }
    // The two lots the partly filled buy left, held at the 980 they cost, and still held after the
    // next quote tick (a later transfer of the other account's positions must not drop them).
    bool HoldsTheFill(std::size_t from = 0)
    {
        const auto held = [&] { return Positions(from).find(" 2330 現股 多 2 980") != std::string::npos; };
        if (!WaitFor(held))
            return false;
        const std::size_t seen = Output().size();
        return WaitFor([&] {
                   const std::size_t tick = Output().find("[TFormFastTrader] board ", seen);
                   return tick != std::string::npos &&
                       Output().find("[TFormFastTrader] board ", tick + 1) != std::string::npos;
               }) &&
            held();
    }
    // The board's 庫存 and QuickFlip's position hold the same two lots: the board's row of 台積電
    // with its 2 張, QuickFlip's 2 lots filled (成交) at the 980 they cost (均價).
    bool BoardAndQuickFlipHoldTheFill()
    {
        return WaitFor([&] {
            const std::string board = LastLine("[TickerWall] positions ");
            return board.find("| 台積電 ") != std::string::npos && board.find(" 2 張 ") != std::string::npos &&
                LastLine("[TFormFastTrader] position ").find(" 2 980.000 ") != std::string::npos;
        });
    }
    // 2330 in QuickFlip; the board on its 庫存 tab.
    void OpenBoardAndQuickFlip()
    {
        ASSERT_EQ(Activate(frame), 0);
        ASSERT_EQ(Click(frame.x + 890 + 4 + 70, frame.y + 25 + 41), 0);
        ASSERT_EQ(Type("2330"), 0);
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_TRUE(WaitFor([&] { return Output().find("[TFormFastTrader] accounts 1 chosen") != std::string::npos; }))
            << Diagnostics();
        ASSERT_EQ(Click(frame.x + 198, frame.y + 40), 0);
        ASSERT_TRUE(WaitFor([&] { return Output().find("[TickerWall] positions ") != std::string::npos; }))
            << Diagnostics();
    }
    struct MarketFill {
        char side;
        int shares;
        double price;
    };
    // The market's fills of 2330 logged since the mark, in order.
    std::vector<MarketFill> FillsSince(std::size_t mark)
    {
        std::vector<MarketFill> fills;
        const std::string log = MarketLog();
        for (std::size_t at = log.find("filled: 2330 ", mark); at != std::string::npos;
             at = log.find("filled: 2330 ", at + 1)) {
            MarketFill f{};
            if (std::sscanf(log.c_str() + at, "filled: 2330 %c %d at %lf", &f.side, &f.shares, &f.price) == 3)
                fills.push_back(f);
        }
        return fills;
    }
    int SharesFilled(std::size_t mark, char side)
    {
        int n = 0;
        for (const MarketFill& f : FillsSince(mark))
            n += f.side == side ? f.shares : 0;
        return n;
    }
    // The number after a text in a trace line (NaN without it).
    static double NumberAfter(const std::string& line, const std::string& text)
    {
        const std::size_t at = line.find(text);
        if (at == std::string::npos)
            return std::nan("");
        std::string rest = line.substr(at + text.size());
        rest.erase(std::remove(rest.begin(), rest.end(), ','), rest.end());
        return std::atof(rest.c_str());
    }
};

TEST_F(DayBookEndToEnd, CutAndDeletedOrdersKeepNothingLeftThroughARestartOfTheMarketAndTheTerminal)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn(true));
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    std::vector<std::string> rows;
    ASSERT_TRUE(WaitFor([&] { return Rows(rows); })) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(OpenBoardAndQuickFlip());

    // Three lots resting at 960: cut by one, then the two left deleted.
    std::size_t mark = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(StockOrder("3", "960"));
    ASSERT_TRUE(LogHas("accepted: 2330 B 3000 at 960", mark)) << Diagnostics();
    ASSERT_TRUE(TopRow([](const std::vector<std::string>& c) { return c.size() > 11 && c[8] == "3000"; }, rows))
        << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(CutThenDelete("2", "changed: 2330 B 1000 fewer", "deleted: 2330 B 2000"));

    // Five lots at 980, two filled there, cut by a lot, the rest deleted.
    mark = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(StockOrder("5", "980"));
    ASSERT_TRUE(LogHas("accepted: 2330 B 5000 at 980", mark)) << Diagnostics();
    Steer("price 2330 980 2000\nprice 2330 1060\n");
    ASSERT_TRUE(LogHas("filled: 2330 B 2000 at 980", mark)) << Diagnostics();
    ASSERT_TRUE(TopRow([](const std::vector<std::string>& c) { return c.size() > 11 && c[8] == "3000"; }, rows))
        << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(CutThenDelete("2", "changed: 2330 B 1000 fewer", "deleted: 2330 B 2000"));
    ASSERT_TRUE(WaitFor([&] {
        return Rows(rows) && rows.size() == 2 && Cells(rows[0]).size() > 11 && Cells(rows[0])[8] == "0";
    })) << Diagnostics();
    ExpectTheDay(rows, "at the market");
    EXPECT_TRUE(HoldsTheFill()) << Positions() << Diagnostics();
    EXPECT_TRUE(BoardAndQuickFlipHoldTheFill()) << LastLine("[TickerWall] positions ") << "\n"
                                                << LastLine("[TFormFastTrader] position ") << Diagnostics();
    const std::vector<std::string> before = rows;
    EXPECT_TRUE(Shot(1, "daybook-day"));

    // The market killed: the desk keeps its rows; started again: the same rows from its replay.
    const int logIns = Occurrences(MarketLog(), "order log-in of ");
    ASSERT_NO_FATAL_FAILURE(market.End(SIGKILL));
    std::vector<std::string> kept;
    ASSERT_TRUE(WaitFor([&] { return Traced("stale list ", kept) && SameCells(kept, before); }))
        << ::testing::PrintToString(kept) << Diagnostics();
    EXPECT_TRUE(Shot(2, "daybook-market-down"));
    const std::size_t dropped = Output().size();
    ASSERT_TRUE(market.StartAgain([&](const std::function<bool()>& condition) { return WaitFor(condition); }))
        << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Occurrences(MarketLog(), "order log-in of ") > logIns; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Rows(rows, dropped) && rows == before; }))
        << "before:\n"
        << ::testing::PrintToString(before) << "\nafter:\n"
        << ::testing::PrintToString(rows);
    ExpectTheDay(rows, "after the market's restart");
    EXPECT_TRUE(HoldsTheFill(dropped)) << Positions() << Diagnostics();
    EXPECT_TRUE(BoardAndQuickFlipHoldTheFill()) << LastLine("[TickerWall] positions ") << "\n"
                                                << LastLine("[TFormFastTrader] position ") << Diagnostics();
    EXPECT_TRUE(Shot(3, "daybook-reconnected"));

    // The terminal restarted (its market with it, from the state it kept): the same rows again.
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    market.Stop();
    ASSERT_NO_FATAL_FAILURE(QuoteLogInAgain(true));
    const std::size_t started = Output().size();
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    EXPECT_TRUE(WaitFor([&] { return Rows(rows, started) && rows == before; }))
        << "before:\n"
        << ::testing::PrintToString(before) << "\nafter:\n"
        << ::testing::PrintToString(rows);
    ExpectTheDay(rows, "after the terminal's restart");
    EXPECT_TRUE(HoldsTheFill(started)) << Positions() << Diagnostics();
    EXPECT_TRUE(BoardAndQuickFlipHoldTheFill()) << LastLine("[TickerWall] positions ") << "\n"
                                                << LastLine("[TFormFastTrader] position ") << Diagnostics();
    EXPECT_TRUE(Shot(4, "daybook-restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// A round lot bought above the market, then on the odd-lot tab 500 shares sold below it and, the
// market steered lower, 49 bought above it, each filled at the market's prices: 549 shares held. Their cost by the moving
// average, worked out here from the market's logged fills, is what the desk's 庫存, the board's and
// QuickFlip show (not the average of every share bought), and the desk's 已實現 is the sale's
// profit against it; the same after the terminal restarts.
TEST_F(DayBookEndToEnd, RoundAndOddLotBuysWithAPartialSaleCostTheSharesStillHeld)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn(true));
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    std::vector<std::string> rows;
    ASSERT_TRUE(WaitFor([&] { return Rows(rows); })) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(OpenBoardAndQuickFlip());

    const std::size_t start = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(StockOrder("1", "1100"));
    ASSERT_TRUE(WaitFor([&] { return SharesFilled(start, 'B') == 1000; })) << MarketLog().substr(start);

    // The odd-lot tab's intraday session: 500 sold at 1000 or better, then 49 bought.
    ASSERT_NO_FATAL_FAILURE(ActivateFrame());
    ASSERT_EQ(Click(frame.x + 145, frame.y + 626), 0);
    const QPoint sessionBox(frame.x + 348, frame.y + 623);
    ASSERT_NO_FATAL_FAILURE(PickRow(sessionBox, 0));
    struct Odd {
        char side;
        int shares;
        const char* price;
    };
    int step = 1;
    for (const Odd& odd : {Odd{'S', 500, "1000"}, Odd{'B', 49, "1100"}}) {
        SCOPED_TRACE(odd.shares);
        if (odd.side == 'B') {
            // The market lower for the buy: the shares held then cost other than every share bought.
            const std::size_t steered = MarketLog().size();
            Steer("price 2330 1040\n");
            ASSERT_TRUE(WaitFor([&] {
                return MarketLog().find("price of 2330 moved to 1040", steered) != std::string::npos;
            })) << Diagnostics();
        }
        const int before = SharesFilled(start, odd.side);
        ASSERT_EQ(Click(frame.x + 280, frame.y + (odd.side == 'B' ? 623 : 650)), 0);
        ASSERT_NO_FATAL_FAILURE(Retype(QPoint(frame.x + 726, frame.y + 623), std::to_string(odd.shares)));
        ASSERT_NO_FATAL_FAILURE(Retype(QPoint(frame.x + 925, frame.y + 623), odd.price));
        ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0);
        SendTicket("委託確認", step++, "daybook-odd-" + std::to_string(odd.shares));
        ASSERT_TRUE(WaitFor([&] { return SharesFilled(start, odd.side) == before + odd.shares; }))
            << MarketLog().substr(start) << Diagnostics();
    }

    // The figures worked out from the market's fills: a sale keeps the cost, a buy moves it.
    double held = 0, cost = 0, realised = 0, bought = 0, boughtMoney = 0;
    for (const MarketFill& f : FillsSince(start)) {
        if (f.side == 'B') {
            cost = (cost * held + f.price * f.shares) / (held + f.shares);
            held += f.shares;
            bought += f.shares;
            boughtMoney += f.price * f.shares;
        } else {
            realised += (f.price - cost) * f.shares;
            held -= f.shares;
        }
    }
    ASSERT_EQ(549, held);
    ASSERT_GT(std::fabs(cost - boughtMoney / bought), 0.01) << "the two rules give the same cost";
    const auto expectFigures = [&](const char* when) {
        SCOPED_TRACE(when);
        std::string desk, board, quickflip;
        EXPECT_TRUE(WaitFor([&] {
            desk = LastLine("[TTReportForm] positions ");
            board = LastLine("[TickerWall] positions ");
            quickflip = LastLine("[TFormFastTrader] position ");
            return desk.find(" 2330 現股 多 549股 ") != std::string::npos &&
                board.find("| 台積電 零股 549 股 ") != std::string::npos &&
                quickflip.find(" +549股 ") != std::string::npos;
        })) << desk
            << "\n"
            << board << "\n"
            << quickflip << Diagnostics();
        EXPECT_NEAR(cost, NumberAfter(desk, " 2330 現股 多 549股 "), 0.001)
            << desk << " every buy averaged " << boughtMoney / bought;
        EXPECT_NEAR(cost, NumberAfter(board, "| 台積電 零股 549 股 "), 0.051) << board;
        EXPECT_EQ(std::string::npos, board.find("現餘買")) << "no whole lot is held: " << board;
        // QuickFlip: the day's net, earlier shares, today's, the shares filled, then the cost.
        std::istringstream fields(quickflip);
        std::string net, earlier, today, filled, average;
        fields >> net >> earlier >> today >> filled >> average;
        EXPECT_NEAR(cost, std::atof(average.c_str()), 0.001) << quickflip;
        // The desk's 已實現: the row's last figure.
        const std::string row = desk.substr(desk.find(" 2330 現股 多 549股 "));
        std::string last = row.substr(row.find_last_of(' ') + 1);
        last.erase(std::remove(last.begin(), last.end(), ','), last.end());
        EXPECT_NEAR(realised, std::atof(last.c_str()), 1.0) << desk;
    };
    expectFigures("at the market");
    EXPECT_TRUE(Shot(step++, "daybook-costs"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    market.Stop();
    ASSERT_NO_FATAL_FAILURE(QuoteLogInAgain(true));
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    expectFigures("after the terminal's restart");
    EXPECT_TRUE(Shot(step++, "daybook-costs-restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace daybook_e2e_test
