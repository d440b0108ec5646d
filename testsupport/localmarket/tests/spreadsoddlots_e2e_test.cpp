// Spreads and odd lots end to end on a virtual display with the run command's start script, from
// the order form to the positions. A vertical spread, a straddle and a calendar spread typed on the
// complex option panel each fill at the local market on both legs (its log names both, each at its
// last price, their net the typed price or better); the order desk lists each with both contracts
// and sides, the order pop-up with both legs' names, and its 庫存 holds what both legs of the three
// made. Odd lots of 50 shares in the intraday session and 999 after hours (both sessions as the
// shipped settings offer them), then a sale of 500, show in the order desk's 庫存 and in the quote
// board's as the shares held, at the one cost of what was bought. Pictures:
// build/tests/e2e-<n>-spreads-<step>.png and e2e-<n>-oddlots-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace spreadsoddlots_e2e_test {

namespace {

using plat::test::PumpUntil;
using plat::test::XWindow;

// The words a window shows for a side.
std::string SideWord(char side)
{
    return side == 'B' ? "買" : "賣";
}

// The strike and call/put of an option code as its name writes them: TXO22800A7 is C22800, a
// month letter after L a put.
std::string StrikeText(const std::string& code)
{
    if (code.size() < 10)
        return code;
    return std::string(code[8] > 'L' ? "P" : "C") + code.substr(3, 5);
}

class SpreadsAndOddLotsEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-spreads"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The option panel's fixed layout and the futures panel's product lists, where the clicks
        // below are placed.
        AddOrderSettings("[Property]\nOptionFixed=1\n[VenderProperty]\nFutPanelShowMode=2\n");
    }

    void OrderLogIn()
    {
        XWindow orderLogin;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        XWindow appointed;
        if (WaitForWindow("委任帳號管理", appointed)) {
            ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
        }
        ASSERT_TRUE(StatusGone()) << Diagnostics();
    }

    // The market's first log line from the mark on that begins with the text, to its end.
    std::string LogLine(const std::string& begin, std::size_t mark)
    {
        const std::string log = MarketLog();
        const std::size_t at = log.find(begin, mark);
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    }
    // The price a fill line names ("filled: CODE S 1 at 238, ...").
    static double FillPriceOf(const std::string& line)
    {
        const std::size_t at = line.find(" at ");
        return at == std::string::npos ? std::nan("") : std::atof(line.c_str() + at + 4);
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
    void ActivateFrame()
    {
        for (const XWindow& w : desktop.Windows())
            if (w.id == frame.id) {
                ASSERT_EQ(Activate(w), 0);
            }
    }
};

TEST_F(SpreadsAndOddLotsEndToEnd, ThreeSpreadsFillOnBothLegsAndShowBothLegsToThePositions)
{
    SavedDesk({{"TTReportForm", {0, 0, 1260, 560}}, {"TTAccountForm", {0, 570, 1260, 300}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());

    // The futures account, which with OptionFixed shows its options tab at once; the complex
    // panel.
    const QRect panelArea(frame.x + 250, frame.y + 610, 750, 40);
    const std::size_t mark = Output().size();
    ASSERT_NO_FATAL_FAILURE(PickRow(AccountBox().center(), 1));
    const std::string chosen = AccountChange(mark, "期貨");
    ASSERT_NE(chosen.find(" on the tab 選擇權"), std::string::npos) << chosen << Diagnostics();
    QImage before = Screen();
    ASSERT_EQ(Click(frame.x + 258, frame.y + 648), 0);
    EXPECT_TRUE(Changes(before, panelArea)) << Diagnostics();
    const QPoint typeBox(frame.x + 340, frame.y + 623);
    const QPoint strategyBox(frame.x + 439, frame.y + 623);
    const QPoint lots(frame.x + 898, frame.y + 623);
    const QPoint priceBox(frame.x + 904, frame.y + 648);
    const QPoint orderButton(frame.x + 979, frame.y + 625);

    // Each spread one lot at a price its legs' net lies within at the market (a vertical spread
    // costs at most its strikes' distance, a straddle at most its calls and puts together, a
    // calendar spread the month's time value).
    struct Spread {
        const char* name;
        int type;
        int strategy;
        int price;
    };
    const Spread spreads[] = {{"vertical", 1, 0, 120}, {"straddle", 3, 0, 900}, {"calendar", 2, 0, 200}};
    std::map<std::string, int> held; // contracts of each code, bought less sold
    int step = 1;
    for (const Spread& spread : spreads) {
        SCOPED_TRACE(spread.name);
        ASSERT_NO_FATAL_FAILURE(PickRow(typeBox, spread.type));
        ASSERT_NO_FATAL_FAILURE(PickRow(strategyBox, spread.strategy));
        ASSERT_NO_FATAL_FAILURE(Retype(lots, "1"));
        ASSERT_NO_FATAL_FAILURE(Retype(priceBox, std::to_string(spread.price)));
        const std::size_t mark = MarketLog().size();
        ASSERT_EQ(Click(orderButton.x(), orderButton.y()), 0);
        const std::string received = SendTicket("委託確認", step, std::string("spreads-") + spread.name);
        ASSERT_NE(received.find(" leg [O_"), std::string::npos) << received;

        // The market's log: the order with its second leg, then both legs' fills.
        std::string accepted;
        ASSERT_TRUE(WaitFor([&] { return !(accepted = LogLine("accepted: ", mark)).empty(); })) << Diagnostics();
        char first[24] = "", second[24] = "";
        char firstSide = 0, secondSide = 0;
        const std::size_t legAt = accepted.find(", leg ");
        ASSERT_NE(legAt, std::string::npos) << accepted;
        ASSERT_EQ(std::sscanf(accepted.c_str(), "accepted: %23s %c", first, &firstSide), 2) << accepted;
        ASSERT_EQ(std::sscanf(accepted.c_str() + legAt, ", leg %23s %c", second, &secondSide), 2) << accepted;
        const std::string fill1 = std::string("filled: ") + first + " " + firstSide + " 1 at ";
        const std::string fill2 = std::string("filled: ") + second + " " + secondSide + " 1 at ";
        std::string line1, line2;
        ASSERT_TRUE(WaitFor([&] {
            line1 = LogLine(fill1, mark);
            line2 = LogLine(fill2, mark);
            return !line1.empty() && !line2.empty();
        })) << MarketLog().substr(mark)
            << Diagnostics();
        EXPECT_NE(line1.find(", leg 1"), std::string::npos) << line1;
        EXPECT_NE(line2.find(", leg 2"), std::string::npos) << line2;
        // The net: the second leg less the first when their sides differ, paid when the second
        // buys; both together when they agree, paid when they buy.
        const double p1 = FillPriceOf(line1), p2 = FillPriceOf(line2);
        const bool differ = firstSide != secondSide;
        const double net = differ ? p2 - p1 : p1 + p2;
        const bool pays = (differ ? secondSide : firstSide) == 'B';
        EXPECT_TRUE(pays ? net <= spread.price : net >= spread.price)
            << line1 << "\n"
            << line2 << "\nnet " << net << " against " << spread.price;
        held[first] += firstSide == 'B' ? 1 : -1;
        held[second] += secondSide == 'B' ? 1 : -1;

        // The desk lists the spread with both contracts and sides; the order pop-up names both
        // legs.
        const std::string legs =
            std::string(first) + " " + SideWord(firstSide) + " / " + second + " " + SideWord(secondSide);
        EXPECT_TRUE(WaitFor([&] { return LastLine("[TTReportForm] combinations").find(legs) != std::string::npos; }))
            << LastLine("[TTReportForm] combinations") << " wanted " << legs << Diagnostics();
        EXPECT_TRUE(WaitFor([&] {
            const std::string popup = LastLine("[BookKeep] order pop-up");
            return popup.find(StrikeText(first) + "/") != std::string::npos &&
                popup.find(StrikeText(second)) != std::string::npos;
        })) << LastLine("[BookKeep] order pop-up")
            << Diagnostics();
        EXPECT_TRUE(Shot(step, std::string("spreads-") + spread.name));
        ++step;
    }

    // The desk's 庫存: every contract the legs left held, long or short.
    QPoint fillsTab, positionsTab;
    ASSERT_TRUE(WaitFor([&] { return DeskTabs(fillsTab, positionsTab); })) << Diagnostics();
    ActivateFrame();
    const std::size_t shown = Output().size();
    ASSERT_EQ(Click(fillsTab.x(), fillsTab.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TTReportForm] tab 1", shown) != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(step++, "spreads-fills"));
    ActivateFrame();
    ASSERT_EQ(Click(positionsTab.x(), positionsTab.y()), 0);
    for (const auto& [code, contracts] : held) {
        if (contracts == 0)
            continue;
        const std::string row =
            " " + code + " 選擇權 " + (contracts > 0 ? "多 " : "空 ") + std::to_string(std::abs(contracts)) + " ";
        EXPECT_TRUE(WaitFor([&] { return LastLine("[TTReportForm] positions ").find(row) != std::string::npos; }))
            << LastLine("[TTReportForm] positions ") << " wanted" << row << Diagnostics();
    }
    EXPECT_TRUE(Shot(step++, "spreads-positions"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

TEST_F(SpreadsAndOddLotsEndToEnd, OddLotsInBothSessionsShowAsTheSharesHeldAtOneCost)
{
    // The quote board left, the order desk right, the order form below.
    SavedDesk({{"TFormCateView", {0, 0, 560, 560}},
               {"TTReportForm", {570, 0, 690, 560}},
               {"TTAccountForm", {0, 570, 1260, 300}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());

    // The board's 庫存 tab and the desk's: the stock account's positions.
    ASSERT_EQ(Click(frame.x + 198, frame.y + 40), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TickerWall] positions ") != std::string::npos; }))
        << Diagnostics();
    QPoint fillsTab, positionsTab;
    ASSERT_TRUE(WaitFor([&] { return DeskTabs(fillsTab, positionsTab); })) << Diagnostics();
    ActivateFrame();
    ASSERT_EQ(Click(positionsTab.x(), positionsTab.y()), 0);

    // 2330 on the stock tab, then the odd-lot tab: both sessions of today's market as shipped.
    const QRect panelArea(frame.x + 250, frame.y + 610, 750, 40);
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    QImage before = Screen();
    ASSERT_EQ(Click(frame.x + 145, frame.y + 626), 0);
    EXPECT_TRUE(Changes(before, panelArea)) << Diagnostics();
    const QPoint sessionBox(frame.x + 348, frame.y + 623);
    ASSERT_EQ(Click(sessionBox.x(), sessionBox.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return ListShown(); })) << Diagnostics();
    int step = 1;
    EXPECT_TRUE(Shot(step++, "oddlots-sessions"));
    ASSERT_EQ(Key("Escape"), 0);
    EXPECT_TRUE(WaitFor([&] { return !ListShown(); })) << Diagnostics();

    // The desk's and the board's rows of 2330 as they stand: the desk's holding, its cost, and the
    // board's rows with their costs.
    std::string desk, board;
    const auto deskShows = [&](const std::string& row) {
        return WaitFor([&] { return (desk = LastLine("[TTReportForm] positions ")).find(row) != std::string::npos; });
    };
    const auto boardShows = [&](const std::vector<std::string>& rows) {
        return WaitFor([&] {
            board = LastLine("[TickerWall] positions ");
            for (const std::string& row : rows)
                if (board.find(row) == std::string::npos)
                    return false;
            return true;
        });
    };
    const auto costAfter = [](const std::string& line, const std::string& row) {
        const std::size_t at = line.find(row);
        return at == std::string::npos ? std::nan("") : std::atof(line.c_str() + at + row.size());
    };

    // 50 shares in the intraday session and 999 after hours, each at 1100, above the market: each
    // fills at once at the last price. Then 500 sold in the intraday session below it.
    const QPoint buy(frame.x + 280, frame.y + 623);
    const QPoint sell(frame.x + 280, frame.y + 650);
    const QPoint quantity(frame.x + 726, frame.y + 623);
    const QPoint price(frame.x + 925, frame.y + 623);
    const QPoint orderButton(frame.x + 1074, frame.y + 624);
    struct Odd {
        int session; // 0 盤中零股, 1 盤後零股
        char side;
        int shares;
        const char* price;
        const char* cls;
    };
    double boughtMoney = 0;
    int bought = 0;
    for (const Odd& odd :
         {Odd{0, 'B', 50, "1100", "L"}, Odd{1, 'B', 999, "1100", "D"}, Odd{0, 'S', 500, "1000", "L"}}) {
        SCOPED_TRACE(std::to_string(odd.shares));
        ASSERT_NO_FATAL_FAILURE(PickRow(sessionBox, odd.session));
        const QPoint side = odd.side == 'B' ? buy : sell;
        ASSERT_EQ(Click(side.x(), side.y()), 0);
        ASSERT_NO_FATAL_FAILURE(Retype(quantity, std::to_string(odd.shares)));
        ASSERT_NO_FATAL_FAILURE(Retype(price, odd.price));
        const std::size_t mark = MarketLog().size();
        ASSERT_EQ(Click(orderButton.x(), orderButton.y()), 0);
        const std::string received = SendTicket("委託確認", step, "oddlots-" + std::to_string(odd.shares));
        EXPECT_NE(received.find(std::string("class ") + odd.cls + " 2330 " + odd.side + " " +
                                std::to_string(odd.shares) + " at [S" + odd.price + "]"),
                  std::string::npos)
            << received;
        const std::string filled = std::string("filled: 2330 ") + odd.side + " " + std::to_string(odd.shares) + " at ";
        std::string line;
        ASSERT_TRUE(WaitFor([&] { return !(line = LogLine(filled, mark)).empty(); }))
            << MarketLog().substr(mark) << Diagnostics();
        if (odd.side == 'B') {
            boughtMoney += odd.shares * FillPriceOf(line);
            bought += odd.shares;
        }
        ++step;
        if (odd.shares != 999)
            continue;
        // 1,049 shares held: a whole lot and 49 odd shares, the desk's one row in shares, the
        // board's two rows of lots and shares, all at the one cost (the average of the buys, which
        // the desk shows to three decimals and the board to one less).
        const double cost = boughtMoney / bought;
        EXPECT_TRUE(deskShows(" 2330 現股 多 1,049股 ")) << desk << Diagnostics();
        EXPECT_NEAR(cost, costAfter(desk, " 2330 現股 多 1,049股 "), 0.0006) << desk;
        EXPECT_TRUE(boardShows({"| 台積電 現餘買 1 張 ", "| 台積電 零股 49 股 "})) << board << Diagnostics();
        EXPECT_NEAR(cost, costAfter(board, "| 台積電 現餘買 1 張 "), 0.051) << board;
        EXPECT_NEAR(cost, costAfter(board, "| 台積電 零股 49 股 "), 0.051) << board;
        EXPECT_TRUE(Shot(step, "oddlots-mixed"));
    }

    // After the sale 549 shares are held, at the same cost (a sale leaves the average of what is
    // held as it was): no whole lot is left on the board.
    const double cost = boughtMoney / bought;
    EXPECT_TRUE(deskShows(" 2330 現股 多 549股 ")) << desk << Diagnostics();
    EXPECT_NEAR(cost, costAfter(desk, " 2330 現股 多 549股 "), 0.0006) << desk;
    EXPECT_TRUE(boardShows({"| 台積電 零股 549 股 "})) << board << Diagnostics();
    EXPECT_EQ(board.find("現餘買"), std::string::npos) << board;
    EXPECT_NEAR(cost, costAfter(board, "| 台積電 零股 549 股 "), 0.051) << board;
    EXPECT_TRUE(Shot(step++, "oddlots-positions"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace spreadsoddlots_e2e_test
