// The day's book end to end on a virtual display against the local market the run command
// starts: the saved desk holds the order desk "委託成交回報" above an order form. A buy of three
// lots of 2330 resting under the market is cut by a lot and then deleted; a buy of five lots is
// filled two lots at a price the market is steered to, cut by a lot and the rest deleted. Each
// ends with nothing left: 剩餘量 0, not to be changed, the first 刪單成功 and the second 部分成交 (not
// 全部成交). The market is killed and started again: the desk keeps its rows through the outage
// and lists the same after the reconnect; then the terminal restarts and lists the same again.
// Through all of it the desk's 成交 lists the one fill, and its 庫存, the quote board's and QuickFlip
// hold the two lots it left, at their cost, QuickFlip with no working order. A second case trades
// round and odd lots and an option spread on two accounts through the same restarts. Pictures:
// build/tests/e2e-<n>-daybook-<step>.png.
#include "endtoendfixture.h"
#include "reportdesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace daybook_e2e_test {

using e2e::Occurrences;
using reportdesk::Cells;

// The strike and call/put of an option code as its name writes them: TXO22800A7 is C22800, a
// month letter after L a put.
std::string StrikeText(const std::string& code)
{
    if (code.size() < 10)
        return code;
    return std::string(code[8] > 'L' ? "P" : "C") + code.substr(3, 5);
}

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
        // The option panel's fixed layout and the futures panel's product lists, where the
        // spread's clicks are placed.
        AddOrderSettings("[Property]\nOptionFixed=1\n[VenderProperty]\nFutPanelShowMode=2\n");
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
    // The last line after the marker, if it was traced since the offset.
    std::string LineSince(const std::string& marker, std::size_t from)
    {
        const std::string out = Output();
        const std::size_t at = out.rfind(marker);
        return at == std::string::npos || at < from ? std::string() : LastLine(marker);
    }
    // The last trace under the stale heading since the offset reads as the last one under the live
    // heading before it (what the window showed when the link went; a tick may come between a
    // test's look and the kill).
    bool KeptAsShown(const std::string& live, const std::string& stale, std::size_t from)
    {
        const std::string out = Output();
        const std::size_t at = out.rfind(stale);
        if (at == std::string::npos || at < from)
            return false;
        const std::size_t shown = out.rfind(live, at);
        const auto rest = [&](std::size_t p, std::size_t n) { return out.substr(p + n, out.find('\n', p) - p - n); };
        return shown != std::string::npos && rest(at, stale.size()) == rest(shown, live.size());
    }
    // Through the outage QuickFlip keeps the position it showed and the board its rows, both
    // greyed.
    bool QuickFlipAndBoardKeep(const std::string& boardRow, std::size_t from)
    {
        return WaitFor([&] {
            return KeptAsShown("[TFormFastTrader] position ", "[TFormFastTrader] stale position ", from) &&
                LineSince("[TickerWall] stale positions ", from).find(boardRow) != std::string::npos;
        });
    }
    // The board's 庫存 and QuickFlip's position hold the same two lots: the board's row of 台積電
    // with its 2 張, QuickFlip's 2 lots filled (成交) at the 980 they cost (均價); QuickFlip's
    // ladder has no working order of either side (a phantom remainder would show there).
    bool BoardAndQuickFlipHoldTheFill()
    {
        return WaitFor([&] {
            const std::string board = LastLine("[TickerWall] positions ");
            return board.find("| 台積電 ") != std::string::npos && board.find(" 2 張 ") != std::string::npos &&
                LastLine("[TFormFastTrader] position ").find(" 2 980.000 ") != std::string::npos &&
                LastLine("[TFormFastTrader] orders ").rfind("0/0 ", 0) == 0;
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

    // A fill as the market logged it: "filled: CODE S N at P, account …".
    struct LoggedFill {
        std::string symbol;
        char side;
        int quantity;
        double price;
    };
    std::vector<LoggedFill> LoggedFillsSince(std::size_t mark)
    {
        std::vector<LoggedFill> fills;
        const std::string log = MarketLog();
        for (std::size_t at = log.find("filled: ", mark); at != std::string::npos; at = log.find("filled: ", at + 1)) {
            char symbol[32] = "";
            LoggedFill f{};
            if (std::sscanf(log.c_str() + at, "filled: %31s %c %d at %lf", symbol, &f.side, &f.quantity, &f.price) ==
                4) {
                f.symbol = symbol;
                fills.push_back(f);
            }
        }
        return fills;
    }
    // The 成交 tab as the desk last traced it ("fills " live, "stale fills " through an outage):
    // each fill's symbol, side, price and quantity, in the tab's order, and whether the times run
    // newest first. False without such a trace since the offset, or with a later trace of the
    // other kind.
    bool TracedFills(const std::string& heading, std::vector<std::string>& fills, bool& newestFirst,
                     std::size_t from = 0)
    {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TTReportForm] " + heading);
        if (at == std::string::npos || at < from)
            return false;
        for (const char* other : {"[TTReportForm] fills ", "[TTReportForm] stale fills "})
            if (const std::size_t later = out.rfind(other); later != std::string::npos && later > at)
                return false;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        fills.clear();
        newestFirst = true;
        std::string previous;
        std::stringstream split(line.substr(line.find(':') + 1));
        for (std::string row; std::getline(split, row, ';');) {
            const std::vector<std::string> c = Cells(row.size() > 1 ? row.substr(1) : std::string());
            if (c.size() < 7)
                continue;
            if (!previous.empty() && c[0] > previous)
                newestFirst = false;
            previous = c[0];
            fills.push_back(FillText(c[3],
                                     c[4] == "買"       ? 'B'
                                         : c[4] == "賣" ? 'S'
                                                        : '?',
                                     std::atoi(c[6].c_str()), std::atof(c[5].c_str())));
        }
        return true;
    }
    static std::string FillText(const std::string& symbol, char side, int quantity, double price)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%s %c %d at %.2f", symbol.c_str(), side, quantity, price);
        return text;
    }
    // The market's fills since the mark as the 成交 tab should list them, sorted.
    std::vector<std::string> WorkedFills(std::size_t mark)
    {
        std::vector<std::string> fills;
        for (const LoggedFill& f : LoggedFillsSince(mark))
            fills.push_back(FillText(f.symbol, f.side, f.quantity, f.price));
        std::sort(fills.begin(), fills.end());
        return fills;
    }
    // The 成交 tab lists the fills worked out, each with its own side, newest first (the market's
    // log starts again with the terminal: the fills are worked out while it runs).
    bool FillsAsWorked(const std::vector<std::string>& worked, std::vector<std::string>& shown,
                       const std::string& heading = "fills ", std::size_t from = 0)
    {
        return WaitFor([&] {
            bool newestFirst = false;
            if (!TracedFills(heading, shown, newestFirst, from) || !newestFirst)
                return false;
            std::vector<std::string> sorted = shown;
            std::sort(sorted.begin(), sorted.end());
            return sorted == worked;
        });
    }
    // The desk's tabs as its trace places them on the screen (fills, positions).
    bool DeskTabs(QPoint& fills, QPoint& positions)
    {
        const std::string line = LastLine("[TTReportForm] rows ");
        const std::size_t at = line.find(" tabs at ");
        int fx = 0, fy = 0, px = 0, py = 0;
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, " tabs at %d,%d %d,%d", &fx, &fy, &px, &py) != 4 || px <= 0)
            return false;
        fills = {fx, fy};
        positions = {px, py};
        return true;
    }
    // Pictures of the desk's three tabs (委託, 成交, 庫存), as a trader looks them over; back on 委託.
    void ShootTabs(int& step, const std::string& name)
    {
        QPoint fills, positions;
        ASSERT_TRUE(WaitFor([&] { return DeskTabs(fills, positions); })) << Diagnostics();
        const QPoint orders(fills.x() - (positions.x() - fills.x()), fills.y());
        const std::pair<QPoint, const char*> tabs[] = {{fills, "fills"}, {positions, "positions"}, {orders, "orders"}};
        EXPECT_TRUE(Shot(step++, name + "-orders"));
        for (int i = 0; i < 3; ++i) {
            const std::size_t mark = Output().size();
            ASSERT_NO_FATAL_FAILURE(ActivateFrame());
            ASSERT_EQ(Click(tabs[i].first.x(), tabs[i].first.y()), 0);
            const std::string wanted = "[TTReportForm] tab " + std::to_string(i == 2 ? 0 : i + 1);
            EXPECT_TRUE(WaitFor([&] { return Output().find(wanted, mark) != std::string::npos; }))
                << wanted << Diagnostics();
            if (i < 2) {
                EXPECT_TRUE(Shot(step++, name + "-" + tabs[i].second));
            }
        }
    }
    // The figures of a row of the desk's 庫存 after its text (account, symbol, kind, side,
    // quantity): cost, last price, unrealised and realised profit (NaN for "--").
    struct HoldingRow {
        double cost, last, unrealised, realised;
    };
    static bool HoldingAfter(const std::string& line, const std::string& text, HoldingRow& row)
    {
        const std::size_t at = line.find(text);
        if (at == std::string::npos)
            return false;
        std::string rest = line.substr(at + text.size());
        rest = rest.substr(0, rest.find(" |"));
        rest.erase(std::remove(rest.begin(), rest.end(), ','), rest.end());
        std::istringstream fields(rest);
        std::string f[4];
        if (!(fields >> f[0] >> f[1] >> f[2] >> f[3]))
            return false;
        double* out[] = {&row.cost, &row.last, &row.unrealised, &row.realised};
        for (int i = 0; i < 4; ++i)
            *out[i] = f[i] == "--" ? std::nan("") : std::atof(f[i].c_str());
        return true;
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
    const std::size_t day = MarketLog().size();
    std::size_t mark = day;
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
    // 成交: the one fill, 2,000 bought at 980.
    const std::vector<std::string> worked = WorkedFills(day);
    ASSERT_EQ(std::vector<std::string>{FillText("2330", 'B', 2000, 980)}, worked) << MarketLog().substr(day);
    std::vector<std::string> fills;
    EXPECT_TRUE(FillsAsWorked(worked, fills)) << ::testing::PrintToString(fills) << Diagnostics();
    EXPECT_TRUE(HoldsTheFill()) << Positions() << Diagnostics();
    EXPECT_TRUE(BoardAndQuickFlipHoldTheFill()) << LastLine("[TickerWall] positions ") << "\n"
                                                << LastLine("[TFormFastTrader] position ") << "\n"
                                                << LastLine("[TFormFastTrader] orders ") << Diagnostics();
    const std::vector<std::string> before = rows;
    EXPECT_TRUE(Shot(1, "daybook-day"));

    // The market killed: the desk keeps its rows; started again: the same rows from its replay.
    const int logIns = Occurrences(MarketLog(), "order log-in of ");
    const std::size_t killed = Output().size();
    ASSERT_NO_FATAL_FAILURE(market.End(SIGKILL));
    std::vector<std::string> kept;
    ASSERT_TRUE(WaitFor([&] { return Traced("stale list ", kept) && SameCells(kept, before); }))
        << ::testing::PrintToString(kept) << Diagnostics();
    EXPECT_TRUE(FillsAsWorked(worked, fills, "stale fills ")) << ::testing::PrintToString(fills) << Diagnostics();
    EXPECT_TRUE(QuickFlipAndBoardKeep(" 2 張 ", killed))
        << LastLine("[TFormFastTrader] stale position ") << "\nbefore: " << LastLine("[TFormFastTrader] position ")
        << "\n"
        << LastLine("[TickerWall] stale positions ") << Diagnostics();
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
    EXPECT_TRUE(FillsAsWorked(worked, fills, "fills ", dropped)) << ::testing::PrintToString(fills) << Diagnostics();
    EXPECT_TRUE(HoldsTheFill(dropped)) << Positions() << Diagnostics();
    EXPECT_TRUE(BoardAndQuickFlipHoldTheFill()) << LastLine("[TickerWall] positions ") << "\n"
                                                << LastLine("[TFormFastTrader] position ") << "\n"
                                                << LastLine("[TFormFastTrader] orders ") << Diagnostics();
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
    EXPECT_TRUE(FillsAsWorked(worked, fills, "fills ", started)) << ::testing::PrintToString(fills) << Diagnostics();
    EXPECT_TRUE(HoldsTheFill(started)) << Positions() << Diagnostics();
    EXPECT_TRUE(BoardAndQuickFlipHoldTheFill()) << LastLine("[TickerWall] positions ") << "\n"
                                                << LastLine("[TFormFastTrader] position ") << "\n"
                                                << LastLine("[TFormFastTrader] orders ") << Diagnostics();
    EXPECT_TRUE(Shot(4, "daybook-restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// A trader's day on two accounts, then the market killed and started again, then the terminal
// restarted. On the stock account a round lot of 2330 bought above the market, then on the
// odd-lot tab, the market steered higher, 500 shares sold below it and, the market steered lower,
// 49 bought above it: 549 shares held. On the futures account a vertical spread of options,
// filled on both legs. The figures are worked out here from the market's logged fills: every
// order ended filled with nothing left; every fill in 成交 with its own leg's side and price; 549
// shares at the moving cost of the shares still held (not the average of every share bought), the
// sale's profit against it realised and the rest at the last price unrealised, in the desk's
// 庫存, the board's and QuickFlip (whose 損益 is the day's cash and what is held at the last
// price); each leg a contract long or short at its fill, in the desk's 庫存 and on the board's of
// the futures account. Through the outage every list keeps what it showed, greyed; after each
// step every list shows the same.
TEST_F(DayBookEndToEnd, ADaysStocksOddLotsAndSpreadAddUpThroughARestartOfTheMarketAndTheTerminal)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn(true));
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    std::vector<std::string> rows;
    ASSERT_TRUE(WaitFor([&] { return Rows(rows); })) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(OpenBoardAndQuickFlip());

    const std::size_t start = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(StockOrder("1", "1100"));
    ASSERT_TRUE(WaitFor([&] { return SharesFilled(start, 'B') == 1000; })) << MarketLog().substr(start);

    // The odd-lot tab's intraday session: 500 sold at 1000 or better, then 49 bought. The form
    // shows the buy side's colour now (ChooseSide tells the sides apart by it).
    ASSERT_NO_FATAL_FAILURE(ActivateFrame());
    const QImage sideShown = Screen();
    ASSERT_FALSE(sideShown.isNull());
    buyColour = sideShown.pixel(frame.x + 600, frame.y + 700);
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
        // The market higher for the sale, so that it realises a profit, and lower for the buy, so
        // that the shares held then cost other than every share bought.
        const std::string price = odd.side == 'B' ? "1040" : "1090";
        const std::size_t steered = MarketLog().size();
        Steer("price 2330 " + price + "\n");
        ASSERT_TRUE(WaitFor([&] {
            return MarketLog().find("price of 2330 moved to " + price, steered) != std::string::npos;
        })) << Diagnostics();
        const int before = SharesFilled(start, odd.side);
        ASSERT_NO_FATAL_FAILURE(
            ChooseSide(QPoint(frame.x + 280, frame.y + (odd.side == 'B' ? 623 : 650)), odd.side == 'S'));
        ASSERT_NO_FATAL_FAILURE(Retype(QPoint(frame.x + 726, frame.y + 623), std::to_string(odd.shares)));
        ASSERT_NO_FATAL_FAILURE(Retype(QPoint(frame.x + 925, frame.y + 623), odd.price));
        ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0);
        SendTicket("委託確認", step++, "daybook-odd-" + std::to_string(odd.shares));
        ASSERT_TRUE(WaitFor([&] { return SharesFilled(start, odd.side) == before + odd.shares; }))
            << MarketLog().substr(start) << Diagnostics();
    }

    // The futures account's complex option panel (OptionFixed shows the options tab with the
    // account): a vertical spread, one lot at a net its strikes' distance bounds, filled on both
    // legs.
    const std::size_t accountMark = Output().size();
    ASSERT_NO_FATAL_FAILURE(PickRow(AccountBox().center(), 1));
    const std::string chosen = AccountChange(accountMark, "期貨");
    ASSERT_NE(chosen.find(" on the tab 選擇權"), std::string::npos) << chosen << Diagnostics();
    const QRect panelArea(frame.x + 250, frame.y + 610, 750, 40);
    QImage shown = Screen();
    ASSERT_EQ(Click(frame.x + 258, frame.y + 648), 0);
    EXPECT_TRUE(Changes(shown, panelArea)) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(PickRow(QPoint(frame.x + 340, frame.y + 623), 1));
    ASSERT_NO_FATAL_FAILURE(PickRow(QPoint(frame.x + 439, frame.y + 623), 0));
    ASSERT_NO_FATAL_FAILURE(Retype(QPoint(frame.x + 898, frame.y + 623), "1"));
    ASSERT_NO_FATAL_FAILURE(Retype(QPoint(frame.x + 904, frame.y + 648), "120"));
    const std::size_t spreadMark = MarketLog().size();
    ASSERT_EQ(Click(frame.x + 979, frame.y + 625), 0);
    const std::string received = SendTicket("委託確認", step++, "daybook-spread");
    ASSERT_NE(received.find(" leg [O_"), std::string::npos) << received;
    std::string accepted;
    ASSERT_TRUE(WaitFor([&] {
        const std::string log = MarketLog();
        const std::size_t at = log.find("accepted: ", spreadMark);
        accepted = at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
        return !accepted.empty();
    })) << Diagnostics();
    char firstCode[24] = "", secondCode[24] = "";
    char firstSide = 0, secondSide = 0;
    const std::size_t legAt = accepted.find(", leg ");
    ASSERT_NE(legAt, std::string::npos) << accepted;
    ASSERT_EQ(std::sscanf(accepted.c_str(), "accepted: %23s %c", firstCode, &firstSide), 2) << accepted;
    ASSERT_EQ(std::sscanf(accepted.c_str() + legAt, ", leg %23s %c", secondCode, &secondSide), 2) << accepted;
    ASSERT_NE(firstSide, secondSide) << "a vertical spread buys one leg and sells the other: " << accepted;
    ASSERT_TRUE(WaitFor([&] { return LoggedFillsSince(spreadMark).size() == 2; }))
        << MarketLog().substr(spreadMark) << Diagnostics();

    // The figures worked out from the market's fills, per symbol: what is held (contracts signed),
    // its moving cost (a buy moves it, a sale keeps it), what sales realised; and 2330's cash.
    struct Holding {
        double held = 0, cost = 0, realised = 0;
    };
    std::map<std::string, Holding> book;
    double cash = 0, bought = 0, boughtMoney = 0;
    for (const LoggedFill& f : LoggedFillsSince(start)) {
        Holding& h = book[f.symbol];
        const double q = f.side == 'B' ? f.quantity : -f.quantity;
        if (h.held == 0 || (h.held > 0) == (q > 0)) {
            h.cost = (h.cost * std::fabs(h.held) + f.price * std::fabs(q)) / (std::fabs(h.held) + std::fabs(q));
        } else {
            ASSERT_LE(std::fabs(q), std::fabs(h.held)) << "no fill of the day turns a holding round";
            h.realised += (f.price - h.cost) * std::fabs(q) * (h.held > 0 ? 1 : -1);
        }
        h.held += q;
        if (f.symbol == "2330") {
            cash -= q * f.price;
            if (q > 0) {
                bought += q;
                boughtMoney += q * f.price;
            }
        }
    }
    const std::vector<std::string> worked = WorkedFills(start);
    ASSERT_EQ(5u, worked.size()) << MarketLog().substr(start);
    const Holding stock = book["2330"];
    ASSERT_EQ(549, stock.held);
    ASSERT_GT(std::fabs(stock.realised), 1.0) << "the sale realised nothing: " << MarketLog().substr(start);
    ASSERT_GT(std::fabs(stock.cost - boughtMoney / bought), 0.01) << "the two rules give the same cost";
    const Holding first = book[firstCode], second = book[secondCode];
    ASSERT_EQ(first.held, firstSide == 'B' ? 1 : -1);
    ASSERT_EQ(second.held, secondSide == 'B' ? 1 : -1);
    const std::string spreadSymbol = std::string(firstCode) + "/" + secondCode;
    const std::string spreadSides =
        std::string(firstSide == 'B' ? "買" : "賣") + "/" + (secondSide == 'B' ? "買" : "賣");

    // Every list as worked out, from the traces since the offset.
    const auto expectTheBook = [&](const char* when, std::size_t from, const std::string& tag) {
        SCOPED_TRACE(when);
        // 委託: newest first, each filled whole with nothing left and not to be changed.
        // (The market logs a fill before the terminal has its report: waited for until each row
        // is the order's last state.)
        EXPECT_TRUE(WaitFor([&] {
            if (!Rows(rows, from) || rows.size() != 4)
                return false;
            for (const std::string& row : rows) {
                const std::vector<std::string> c = Cells(row);
                if (c.size() <= 11 || c[9].find("全部成交") == std::string::npos)
                    return false;
            }
            return true;
        })) << ::testing::PrintToString(rows)
            << Diagnostics();
        struct Order {
            std::string symbol, side, quantity;
        };
        const Order orders[] = {
            {spreadSymbol, spreadSides, "1"}, {"2330", "買", "49"}, {"2330", "賣", "500"}, {"2330", "買", "1000"}};
        for (std::size_t i = 0; i < rows.size() && i < std::size(orders); ++i) {
            const std::vector<std::string> c = Cells(rows[i]);
            ASSERT_GT(c.size(), 11u) << rows[i];
            // 時間 the order's own, newest first.
            if (i > 0) {
                EXPECT_LE(c[0], Cells(rows[i - 1])[0]) << rows[i - 1] << "\n" << rows[i];
            }
            EXPECT_EQ(orders[i].symbol, c[3]) << rows[i];
            EXPECT_EQ(orders[i].side, c[4]) << rows[i];
            EXPECT_EQ(orders[i].quantity, c[6]) << rows[i];
            EXPECT_EQ(orders[i].quantity, c[7]) << rows[i];
            EXPECT_EQ("0", c[8]) << rows[i];
            EXPECT_NE(std::string::npos, c[9].find("全部成交")) << rows[i];
            EXPECT_EQ("-", c.back()) << rows[i];
        }
        // 成交: every fill the market logged, each leg with its own side and price.
        std::vector<std::string> fills;
        EXPECT_TRUE(FillsAsWorked(worked, fills, "fills ", from))
            << "shown:\n"
            << ::testing::PrintToString(fills) << "\nworked out:\n"
            << ::testing::PrintToString(worked) << Diagnostics();

        // 庫存: 2330's shares at their moving cost, realised and unrealised against it; each leg a
        // contract at its fill (a TXO point is NT$50), nothing realised.
        std::string desk;
        HoldingRow shares{}, legs[2]{};
        const std::string legRows[2] = {
            std::string(" ") + firstCode + " 選擇權 " + (firstSide == 'B' ? "多" : "空") + " 1 ",
            std::string(" ") + secondCode + " 選擇權 " + (secondSide == 'B' ? "多" : "空") + " 1 "};
        EXPECT_TRUE(WaitFor([&] {
            desk = Positions(from);
            return HoldingAfter(desk, " 2330 現股 多 549股 ", shares) && HoldingAfter(desk, legRows[0], legs[0]) &&
                HoldingAfter(desk, legRows[1], legs[1]);
        })) << desk
            << Diagnostics();
        EXPECT_NEAR(stock.cost, shares.cost, 0.001) << desk << "\nevery buy averaged " << boughtMoney / bought;
        EXPECT_NEAR((shares.last - stock.cost) * 549, shares.unrealised, 1.0) << desk;
        EXPECT_NEAR(stock.realised, shares.realised, 1.0) << desk;
        const Holding* legBooks[2] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(legBooks[i]->cost, legs[i].cost, 0.001) << legRows[i] << "\n" << desk;
            EXPECT_NEAR((legs[i].last - legBooks[i]->cost) * legBooks[i]->held * 50, legs[i].unrealised, 1.0)
                << legRows[i] << "\n"
                << desk;
            EXPECT_TRUE(std::isnan(legs[i].realised) || legs[i].realised == 0) << legRows[i] << "\n" << desk;
        }

        // QuickFlip: 549 shares net at the same cost; its 損益 the day's cash and the shares at the
        // last price, which is the desk's realised and unrealised together (read when both
        // windows show the same last price).
        std::string quickflip, board;
        std::string net, earlier, today, filled, average, profit;
        HoldingRow now{};
        EXPECT_TRUE(WaitFor([&] {
            quickflip = LineSince("[TFormFastTrader] position ", from);
            std::istringstream fields(quickflip);
            if (!(fields >> net >> earlier >> today >> filled >> average >> profit) || net != "+549股")
                return false;
            profit.erase(std::remove(profit.begin(), profit.end(), ','), profit.end());
            return HoldingAfter(Positions(), " 2330 現股 多 549股 ", now) &&
                std::fabs(cash + 549 * now.last - std::atof(profit.c_str())) <= 1.0;
        })) << quickflip
            << "\nthe day's cash " << cash << ", the desk's last " << now.last << "\n"
            << Positions() << Diagnostics();
        EXPECT_NEAR(stock.cost, std::atof(average.c_str()), 0.001) << quickflip;
        EXPECT_NEAR(now.realised + now.unrealised, std::atof(profit.c_str()), 1.0) << quickflip << "\n" << Positions();

        // The board's 庫存: 549 odd shares at the same cost, no whole lot.
        EXPECT_TRUE(WaitFor([&] {
            board = LineSince("[TickerWall] positions ", from);
            return board.find("| 台積電 零股 549 股 ") != std::string::npos;
        })) << board
            << Diagnostics();
        EXPECT_NEAR(stock.cost, NumberAfter(board, "| 台積電 零股 549 股 "), 0.051) << board;
        EXPECT_EQ(std::string::npos, board.find("現餘買")) << "no whole lot is held: " << board;

        // The board's 庫存 of the futures account, chosen in its box: each leg one contract
        // bought (買) or sold (賣) at its fill; then the stock account again.
        const QPoint boardAccounts(frame.x + 112, frame.y + 61); // its drop-down button
        std::size_t picked = Output().size();
        ASSERT_NO_FATAL_FAILURE(PickRow(boardAccounts, 1));
        const auto legOnBoard = [](const std::string& line, const std::string& code, char side, double& cost) {
            std::stringstream rows(line);
            for (std::string row; std::getline(rows, row, '|');) {
                if (row.find(StrikeText(code)) == std::string::npos)
                    continue;
                std::istringstream fields(row);
                std::vector<std::string> words;
                for (std::string w; fields >> w;)
                    words.push_back(w);
                const auto at = std::find(words.begin(), words.end(), side == 'B' ? "買" : "賣");
                if (at == words.end() || words.end() - at < 4 || at[1] != "1")
                    continue;
                cost = std::atof(at[3].c_str());
                return true;
            }
            return false;
        };
        double legCosts[2] = {0, 0};
        EXPECT_TRUE(WaitFor([&] {
            board = LineSince("[TickerWall] positions ", picked);
            return legOnBoard(board, firstCode, firstSide, legCosts[0]) &&
                legOnBoard(board, secondCode, secondSide, legCosts[1]);
        })) << board
            << Diagnostics();
        EXPECT_NEAR(first.cost, legCosts[0], 0.051) << board;
        EXPECT_NEAR(second.cost, legCosts[1], 0.051) << board;
        EXPECT_TRUE(Shot(step++, "daybook-book-" + tag + "-board-futures"));
        picked = Output().size();
        ASSERT_NO_FATAL_FAILURE(PickRow(boardAccounts, 0));
        EXPECT_TRUE(WaitFor([&] {
            return LineSince("[TickerWall] positions ", picked).find("| 台積電 零股 549 股 ") != std::string::npos;
        })) << LastLine("[TickerWall] positions ")
            << Diagnostics();
    };
    expectTheBook("at the market", 0, "day");
    ASSERT_NO_FATAL_FAILURE(ShootTabs(step, "daybook-book"));
    std::vector<std::string> before, fillsBefore;
    ASSERT_TRUE(Rows(before));
    bool newestFirst = false;
    ASSERT_TRUE(TracedFills("fills ", fillsBefore, newestFirst));

    // The market killed: the desk keeps its rows, fills and holdings, greyed; started again: the
    // same from its replay.
    const int logIns = Occurrences(MarketLog(), "order log-in of ");
    const std::size_t killed = Output().size();
    ASSERT_NO_FATAL_FAILURE(market.End(SIGKILL));
    std::vector<std::string> kept, fillsKept;
    EXPECT_TRUE(WaitFor([&] {
        return Traced("stale list ", kept) && SameCells(kept, before) &&
            TracedFills("stale fills ", fillsKept, newestFirst) && fillsKept == fillsBefore &&
            KeptAsShown("[TTReportForm] positions ", "[TTReportForm] stale positions ", killed);
    })) << ::testing::PrintToString(kept)
        << "\n"
        << ::testing::PrintToString(fillsKept) << "\n"
        << LastLine("[TTReportForm] stale positions ") << "\nbefore: " << LastLine("[TTReportForm] positions ")
        << Diagnostics();
    EXPECT_TRUE(QuickFlipAndBoardKeep("| 台積電 零股 549 股 ", killed))
        << LastLine("[TFormFastTrader] stale position ") << "\nbefore: " << LastLine("[TFormFastTrader] position ")
        << "\n"
        << LastLine("[TickerWall] stale positions ") << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(ShootTabs(step, "daybook-book-market-down"));
    const std::size_t dropped = Output().size();
    ASSERT_TRUE(market.StartAgain([&](const std::function<bool()>& condition) { return WaitFor(condition); }))
        << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Occurrences(MarketLog(), "order log-in of ") > logIns; })) << Diagnostics();
    expectTheBook("after the market's restart", dropped, "reconnected");
    ASSERT_NO_FATAL_FAILURE(ShootTabs(step, "daybook-book-reconnected"));

    // The terminal restarted (its market with it, from the state it kept).
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    market.Stop();
    ASSERT_NO_FATAL_FAILURE(QuoteLogInAgain(true));
    const std::size_t started = Output().size();
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    expectTheBook("after the terminal's restart", started, "restarted");
    ASSERT_NO_FATAL_FAILURE(ShootTabs(step, "daybook-book-restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace daybook_e2e_test
