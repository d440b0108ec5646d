// Working orders through drops and restarts, end to end on a virtual display against the local
// market: the saved desk holds the order desk "委託成交回報" above an order form; both log-ins; a
// stock buy and a call rest, a third buy is deleted on the desk, a fourth is part-filled. The
// market is killed and started again: meanwhile the desk keeps its rows, none of them to be
// changed; once both links are back by themselves the desk lists the same orders with the same
// statuses, quantities and times, newest first, and the working stock order's price is changed
// and the call cancelled at the market. Then the terminal is restarted: the desk lists the day's
// orders as they stood. Last, an order confirmed while the market is frozen and then killed: not
// yet confirmed on the desk, and after the reconnect told as not received by the server, in
// Chinese, on the desk, in the order pop-up and in the order log, and never sent again.
// Pictures: build/tests/e2e-<n>-workingorders-<step>.png.
#include "endtoendfixture.h"
#include "reportdesk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace workingorders_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::Occurrences;
using plat::test::PumpUntil;
using plat::test::XWindow;
using reportdesk::Cells;

class WorkingOrdersEndToEnd : public reportdesk::ReportDeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-workingorders"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The order form goes to its options tab for the futures account. The run command's order
        // settings number the orders, so that an order on its way at a drop is known by its key
        // afterwards.
        AddOrderSettings("[Property]\nOptionFixed=1\n");
        SavedDesk({{"TTReportForm", {0, 0, 1260, 560}}, {"TTAccountForm", {0, 570, 1260, 300}}});
    }

    // The desk's rows as it last traced them (since the output's offset from), live ones even
    // when a stale list came after them.
    bool Rows(std::vector<std::string>& rows, std::size_t from = 0) { return Traced("list ", rows, from, false); }
    // The rows the desk keeps, greyed, while the link is down, as it last traced them.
    bool StaleRows(std::vector<std::string>& rows) { return Traced("stale list ", rows); }
    // The row whose cells hold the text (the symbol, the price), or -1.
    static int RowOf(const std::vector<std::string>& rows, const std::string& symbol, const std::string& price)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::vector<std::string> c = Cells(rows[i]);
            if (c.size() > 5 && c[3] == symbol && c[5] == price)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The account box's account of that place in its list (0 the stock account, 1 the futures
    // account), clicked in the list it opens; tried again until the box shows another account (a
    // click while the form still settles after an order opens no list).
    void ChooseAccount(int item)
    {
        bool chosen = false;
        for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
            ASSERT_NO_FATAL_FAILURE(ActivateFrame());
            const QImage before = Screen();
            ASSERT_EQ(Click(AccountBox().center().x(), AccountBox().center().y()), 0);
            XWindow list;
            if (!PumpUntil(
                    [&] {
                        for (const XWindow& w : desktop.Windows())
                            if (w.popup && w.height > 20)
                                list = w;
                        return list.id != 0;
                    },
                    5000))
                continue;
            ASSERT_EQ(Click(list.CentreX(), list.y + list.height * (2 * item + 1) / 4), 0);
            chosen = PumpUntil([&] { return e2e::Differs(before, Screen(), AccountBox()); }, 10000);
        }
        ASSERT_TRUE(chosen) << Diagnostics();
    }
    // A call of the near month at the money bought on the options tab: one lot at the price.
    void CallOrder(const std::string& price)
    {
        ASSERT_NO_FATAL_FAILURE(ActivateFrame());
        ASSERT_EQ(Click(frame.x + 330, frame.y + 622), 0); // 買進Call
        ASSERT_NO_FATAL_FAILURE(TypeAt(864, 621, "1"));
        ASSERT_NO_FATAL_FAILURE(TypeAt(866, 646, price));
        ASSERT_EQ(Click(frame.x + 943, frame.y + 622), 0);
        XWindow ticket;
        ASSERT_TRUE(WaitForWindow("選擇權委託確認", ticket)) << Diagnostics();
        ASSERT_EQ(Activate(ticket), 0);
        ASSERT_EQ(Key("F12"), 0);
    }
    // The market this run uses, ended with the signal; started again with its command line.
    void KillMarket(int signal) { ASSERT_NO_FATAL_FAILURE(market.End(signal)); }
    void StartMarketAgain()
    {
        ASSERT_TRUE(market.StartAgain([&](const std::function<bool()>& condition) { return WaitFor(condition); }))
            << Diagnostics();
    }
    // The link comes back by itself: the market logs the log-in again and the desk lists rows.
    void WaitForReconnect(int logIns, std::size_t dropped, std::vector<std::string>& rows)
    {
        ASSERT_TRUE(WaitFor([&] { return Occurrences(MarketLog(), "order log-in of ") > logIns; })) << Diagnostics();
        ASSERT_TRUE(WaitFor([&] { return Rows(rows, dropped) && !rows.empty(); })) << Diagnostics();
    }

    // No link counts down to its reconnect any longer (the quote link comes back a little after
    // the order link).
    bool BothLinksBack()
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.find("連線錯誤") != std::string::npos)
                    return false;
            return true;
        });
    }

    std::string OrderLog() const
    {
        std::string text;
        std::error_code error;
        for (const fs::directory_entry& e : fs::directory_iterator(root + "Order/Log/Execption", error))
            text += e2e::ReadText(e.path());
        return text;
    }
};

} // namespace

TEST_F(WorkingOrdersEndToEnd, WorkingOrdersSurviveDropsOfTheMarketAndARestartOfTheTerminal)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn(true));
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    std::vector<std::string> rows;
    ASSERT_TRUE(WaitFor([&] { return Rows(rows); })) << Diagnostics();

    // A stock buy that rests, a call that rests, a stock buy deleted on the desk, a stock buy
    // part-filled at a price the market is steered to (and back from).
    const std::string call = "TXO22800" + e2e::NearTxfCode().substr(3);
    std::size_t mark = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(StockOrder("2", "960"));
    ASSERT_TRUE(LogHas("accepted: 2330 B 2000 at 960", mark)) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(ChooseAccount(1));
    mark = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(CallOrder("10"));
    ASSERT_TRUE(LogHas("accepted: " + call + " B 1 at 10", mark)) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(ChooseAccount(0));
    mark = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(StockOrder("1", "961"));
    ASSERT_TRUE(LogHas("accepted: 2330 B 1000 at 961", mark)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        return Rows(rows) && rows.size() == 3 && Cells(rows[0]).size() > 9 && Cells(rows[0])[5] == "961" &&
            !Cells(rows[0])[1].empty();
    })) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(ClickRow(0));
    ASSERT_EQ(Key("Delete"), 0);
    ASSERT_NO_FATAL_FAILURE(InDialog("刪  單", {}));
    ASSERT_TRUE(LogHas("deleted: 2330 B 1000", mark)) << Diagnostics();
    mark = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(StockOrder("2", "980"));
    ASSERT_TRUE(LogHas("accepted: 2330 B 2000 at 980", mark)) << Diagnostics();
    Steer("price 2330 980 1000\nprice 2330 1060\n");
    ASSERT_TRUE(LogHas("filled: 2330 B 1000 at 980", mark)) << Diagnostics();
    // The desk: the part-filled buy on top, then the deleted one, the call and the first buy.
    ASSERT_TRUE(WaitFor([&] {
        if (!Rows(rows) || rows.size() != 4)
            return false;
        const std::vector<std::string> top = Cells(rows[0]);
        return top.size() > 11 && top[5] == "980" && top[7] == "1000" && top[8] == "1000";
    })) << Diagnostics();
    const std::vector<std::string> before = rows;
    EXPECT_EQ(0, RowOf(before, "2330", "980"));
    EXPECT_EQ(1, RowOf(before, "2330", "961"));
    EXPECT_EQ(2, RowOf(before, call, "10"));
    EXPECT_EQ(3, RowOf(before, "2330", "960"));
    for (int i : {0, 2, 3})
        EXPECT_EQ("可刪改", Cells(before[static_cast<std::size_t>(i)]).back()) << before[static_cast<std::size_t>(i)];
    EXPECT_EQ("-", Cells(before[1]).back()) << before[1];
    EXPECT_EQ("0", Cells(before[1])[8]) << before[1];
    EXPECT_TRUE(Shot(1, "workingorders-before"));

    // The market is killed and started again: both links come back by themselves, and the desk
    // lists the same orders as they were.
    const int logIns = Occurrences(MarketLog(), "order log-in of ");
    ASSERT_NO_FATAL_FAILURE(KillMarket(SIGKILL));
    std::vector<std::string> kept;
    ASSERT_TRUE(WaitFor([&] { return StaleRows(kept) && SameCells(kept, before); }))
        << "the desk keeps its rows while the link is down" << ::testing::PrintToString(kept) << Diagnostics();
    for (const std::string& row : kept)
        EXPECT_EQ("-", Cells(row).back()) << row;
    EXPECT_TRUE(Shot(2, "workingorders-link-down"));
    const std::size_t dropped = Output().size();
    ASSERT_NO_FATAL_FAILURE(StartMarketAgain());
    ASSERT_NO_FATAL_FAILURE(WaitForReconnect(logIns, dropped, rows));
    EXPECT_TRUE(WaitFor([&] { return Rows(rows) && rows == before; }))
        << "before:\n"
        << ::testing::PrintToString(before) << "\nafter:\n"
        << ::testing::PrintToString(rows);
    EXPECT_TRUE(BothLinksBack()) << Diagnostics();
    EXPECT_TRUE(Rows(rows) && rows == before);
    EXPECT_TRUE(Shot(3, "workingorders-reconnected"));

    // The working stock order's price changed, the call cancelled: the market takes both.
    mark = MarketLog().size();
    ASSERT_NO_FATAL_FAILURE(ClickRow(RowOf(rows, "2330", "960")));
    ASSERT_NO_FATAL_FAILURE(Layout());
    ASSERT_EQ(Click(buttonsX + 32, buttonsY + 13), 0); // 改價
    ASSERT_NO_FATAL_FAILURE(InDialog("改  單", {"965"}));
    ASSERT_TRUE(LogHas("changed: 2330 B price 965", mark)) << MarketLog().substr(mark) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Rows(rows) && RowOf(rows, "2330", "965") >= 0; })) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(ClickRow(RowOf(rows, call, "10")));
    ASSERT_EQ(Key("Delete"), 0);
    ASSERT_NO_FATAL_FAILURE(InDialog("刪  單", {}));
    ASSERT_TRUE(LogHas("deleted: " + call + " B 1", mark)) << MarketLog().substr(mark) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        const int at = Rows(rows) ? RowOf(rows, call, "10") : -1;
        return at >= 0 && Cells(rows[static_cast<std::size_t>(at)])[8] == "0";
    })) << Diagnostics();
    EXPECT_EQ(1, Occurrences(MarketLog().substr(mark), "changed: ")) << MarketLog().substr(mark);
    EXPECT_EQ(1, Occurrences(MarketLog().substr(mark), "deleted: ")) << MarketLog().substr(mark);
    const std::vector<std::string> changed = rows;

    // The terminal restarts (its market with it, from the state it kept): the desk lists the day's
    // orders as they stood.
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    market.Stop();
    ASSERT_NO_FATAL_FAILURE(QuoteLogInAgain(true));
    const std::size_t started = Output().size();
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    EXPECT_TRUE(WaitFor([&] { return Rows(rows, started) && rows == changed; }))
        << "before:\n"
        << ::testing::PrintToString(changed) << "\nafter:\n"
        << ::testing::PrintToString(rows);
    EXPECT_TRUE(Shot(4, "workingorders-restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

TEST_F(WorkingOrdersEndToEnd, WorkingOrdersSurviveDropsWithAnOrderOnItsWay)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn(true));
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    std::vector<std::string> rows;
    ASSERT_TRUE(WaitFor([&] { return Rows(rows); })) << Diagnostics();

    // The market freezes; a buy confirmed then goes out and waits, not yet confirmed on the desk.
    const pid_t frozen = market.Pid();
    ASSERT_GT(frozen, 0);
    ASSERT_EQ(::kill(frozen, SIGSTOP), 0);
    ASSERT_NO_FATAL_FAILURE(StockOrder("1", "970"));
    ASSERT_TRUE(WaitFor([&] {
        if (!Rows(rows) || rows.size() != 1)
            return false;
        const std::vector<std::string> c = Cells(rows[0]);
        return c.size() > 9 && c[1].empty() && c[5] == "970" && c[6] == "1000";
    })) << Diagnostics();
    const std::string waiting = Cells(rows[0])[9];
    EXPECT_TRUE(Shot(1, "workingorders-on-its-way"));

    // Killed while frozen: it never read the order. The link comes back to the new market.
    const int logIns = Occurrences(MarketLog(), "order log-in of ");
    ASSERT_NO_FATAL_FAILURE(KillMarket(SIGKILL));
    std::vector<std::string> kept;
    ASSERT_TRUE(WaitFor([&] { return StaleRows(kept) && kept.size() == 1; })) << Diagnostics();
    const std::size_t dropped = Output().size();
    ASSERT_NO_FATAL_FAILURE(StartMarketAgain());
    ASSERT_NO_FATAL_FAILURE(WaitForReconnect(logIns, dropped, rows));
    const std::string notReceived = "主機未收到此筆委託(連線中斷)，委託未成立，請確認後重新下單";
    ASSERT_TRUE(WaitFor([&] {
        if (!Rows(rows, dropped) || rows.size() != 1)
            return false;
        const std::vector<std::string> c = Cells(rows[0]);
        return c.size() > 11 && c[5] == "970" && c[10] == notReceived;
    })) << Diagnostics();
    // The order pop-up tells it too (looked for at once: it closes by itself after its wait,
    // and the quote link may take longer than that to come back), and the order log.
    XWindow popup;
    EXPECT_TRUE(WaitForWindow("委託回報", popup)) << Diagnostics();
    EXPECT_TRUE(Shot(2, "workingorders-not-received"));
    EXPECT_NE(waiting, Cells(rows[0])[9]) << "no longer waiting";
    EXPECT_EQ("0", Cells(rows[0])[8]);
    EXPECT_EQ("-", Cells(rows[0]).back());
    EXPECT_TRUE(BothLinksBack()) << Diagnostics();
    EXPECT_NE(OrderLog().find("主機未收到此筆委託"), std::string::npos) << OrderLog();
    // Nothing was sent twice: the market never had the order.
    EXPECT_EQ(std::string::npos, MarketLog().find("2330 B 1000 at")) << MarketLog();
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace workingorders_e2e_test
