// The desk as it ships, end to end on a virtual display with the run command's start script:
// the first view's board and order form are linked, so a double click on the ask of the near
// TXF on the board's 期貨 tab brings the contract, the sell side and the ask into the order form,
// whose 下單 and F12 on the ticket send it to the local market, and so does one on a call's ask
// on the T board of the 選擇權 tab; the futures tab's symbol picker
// lists the futures and its choice fills the form, which then orders it; and the order report's
// pop-up covers none of the order form's controls nor the report list's orders, nor takes a click
// meant for the form below it. Pictures:
// build/tests/shippeddesk-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace shippeddesk_e2e_test {

namespace {

using e2e::Differs;
using plat::test::PumpUntil;
using plat::test::XWindow;

class ShippedDeskEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-shippeddesk"; }

    bool StepShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("shippeddesk-" + std::to_string(step) + "-" + name + ".png"));
    }

    // A double click on the board's cell (the near TXF's ask on the first row of its 期貨 tab);
    // the order form's trace of the symbol it took.
    std::string DoubleClickTheBoard(const QPoint& cell)
    {
        const std::string applied = "[TTAccountForm] linked symbol 2/";
        EXPECT_EQ(desktop.Run({"mousemove", QString::number(cell.x()), QString::number(cell.y()), "click", "--repeat",
                               "2", "--delay", "80", "1"}),
                  0);
        if (!WaitFor([&] { return Output().find(applied) != std::string::npos; }))
            return std::string();
        const std::string out = Output();
        const std::size_t line = out.find(applied);
        return out.substr(line, out.find_first_of("\r\n", line) - line);
    }

    // One lot typed where the focus is, the panel's 下單 there, and F12 on its ticket (the
    // futures' or the options' 委託確認).
    void SendOneLot(const QPoint& send)
    {
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type("1"), 0);
        ASSERT_EQ(Click(send.x(), send.y()), 0);
        XWindow ticket;
        ASSERT_TRUE(WaitForTicket(ticket)) << Diagnostics();
        EXPECT_TRUE(StepShot(0, "ticket"));
        ASSERT_EQ(Activate(ticket), 0);
        ASSERT_EQ(Key("F12"), 0);
    }
};

TEST_F(ShippedDeskEndToEnd, ADoubleClickOnTheAskOfTheNearFutureSellsItInTheLinkedOrderForm)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInAndCloseAppointed());
    EXPECT_TRUE(StepShot(1, "desk"));

    // The board opens on its 期貨 tab, the near TXF on the first row: a double click on its ask
    // (賣出, the sixth column) puts the contract, the sell side and the ask into the order form.
    const std::string code = e2e::NearTxfCode();
    const std::string trace = DoubleClickTheBoard(QPoint(frame.x + 340, frame.y + 107));
    ASSERT_FALSE(trace.empty()) << Diagnostics();
    EXPECT_NE(trace.find(" " + code + " applied side 2 symbol " + code + " "), std::string::npos) << trace;
    const std::size_t at = trace.find(" price ");
    ASSERT_NE(at, std::string::npos) << trace;
    const std::string price = trace.substr(at + 7);
    char* end = nullptr;
    const long value = std::strtol(price.c_str(), &end, 10);
    ASSERT_TRUE(end && *end == '\0' && value > 20000 && value < 26000) << trace;
    EXPECT_TRUE(StepShot(2, "linked-order-form"));

    // One lot, 下單 and F12 on the ticket: the market takes the sell.
    ASSERT_NO_FATAL_FAILURE(SendOneLot(QPoint(frame.x + 799, frame.y + 687)));
    const std::string accepted = "accepted: " + code + " S 1 at " + price;
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find(accepted) != std::string::npos; })) << accepted << "\n"
                                                                                          << Diagnostics();
    EXPECT_TRUE(StepShot(4, "sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The board's 選擇權 tab opens its T board on 台指選擇權: a double click on a call's ask puts the
// option, the sell side and the price into the order form's option panel, which sends it.
TEST_F(ShippedDeskEndToEnd, ADoubleClickOnACallsAskOnTheTBoardSellsItInTheLinkedOrderForm)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInAndCloseAppointed());
    const QRect chain(frame.x + 200, frame.y + 100, 850, 240);
    QImage before = Screen();
    ASSERT_EQ(Click(frame.x + 84, frame.y + 40), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), chain); })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "t-board"));

    // The first strike row's call, its ask (賣出, left of 買進 beside the strike column).
    const std::string trace = DoubleClickTheBoard(QPoint(frame.x + 539, frame.y + 105));
    ASSERT_FALSE(trace.empty()) << Diagnostics();
    EXPECT_NE(trace.find("[TTAccountForm] linked symbol 2/3 TXO"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" applied side 2 symbol 台指選擇權 price "), std::string::npos) << trace;
    const std::size_t code = trace.find("2/3 ") + 4;
    const std::string option = trace.substr(code, trace.find(' ', code) - code);
    ASSERT_EQ(option.size(), 10u) << trace; // TXO, five strike digits, month letter and year
    EXPECT_LT(option[8], 'M') << "a call";
    EXPECT_TRUE(StepShot(2, "option-order-form"));

    ASSERT_NO_FATAL_FAILURE(SendOneLot(QPoint(frame.x + 944, frame.y + 687)));
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("accepted: " + option + " S 1 at ") != std::string::npos; }))
        << option << "\n"
        << Diagnostics();
    EXPECT_TRUE(StepShot(3, "option-sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

TEST_F(ShippedDeskEndToEnd, TheFuturesPickerListsTheFuturesAndItsChoiceFillsTheOrderForm)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInAndCloseAppointed());
    // The order form's 期貨 tab, then the list button beside its 商品 box.
    ASSERT_EQ(Click(frame.x + 60, frame.y + 688), 0);
    const QRect symbolBox(frame.x + 459, frame.y + 678, 130, 18);
    QImage before = Screen();
    ASSERT_EQ(Click(frame.x + 629, frame.y + 686), 0);
    XWindow picker;
    ASSERT_TRUE(WaitForWindow("商品選擇", picker)) << Diagnostics();
    const QRect list(picker.x + 4, picker.y + 30, picker.width - 8, picker.height - 40);
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "futures-picker"));

    // The near TXF typed into its search box and taken with Enter: the form's 商品 shows it.
    const std::string code = e2e::NearTxfCode();
    ASSERT_TRUE(Focus(picker)) << Diagnostics();
    ASSERT_EQ(Type(code), 0);
    before = Screen();
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.id == picker.id)
                return false;
        return true;
    })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), symbolBox); })) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "picked"));

    // One lot at 22800, 下單 and F12: the market takes the buy of the contract picked.
    ASSERT_EQ(Click(frame.x + 700, frame.y + 686), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(frame.x + 700, frame.y + 711), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("22800"), 0);
    ASSERT_EQ(Click(frame.x + 799, frame.y + 687), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("期貨委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    const std::string accepted = "accepted: " + code + " B 1 at 22800";
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find(accepted) != std::string::npos; })) << accepted << "\n"
                                                                                          << Diagnostics();
    EXPECT_TRUE(StepShot(3, "picked-sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// A desk of the user's whose order form lies along the bottom of the frame, where the order
// report's pop-up has its corner: while the trader works in the form, the pop-up stands over
// none of its controls (it waits); once he clicks into the board it comes up in its corner; a
// click on the form's title sends it away, and the form's 買進 then lands in the form.
class PopUpEndToEnd : public ShippedDeskEndToEnd {
protected:
    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk({{"TFormCateView", {0, 0, 1280, 820}, 1}, {"TTAccountForm", {0, 820, 1280, 140}, 1}});
    }

    // A report pop-up shown over that part of the screen.
    bool PopUpOver(const QRect& part)
    {
        for (const XWindow& w : desktop.Windows())
            if ((w.title.rfind("委託回報", 0) == 0 || w.title.rfind("成交回報", 0) == 0) &&
                QRect(w.x, w.y, w.width, w.height).intersects(part))
                return true;
        return false;
    }
    // What the order pop-up first did with the order's report, as traced: "waits", "placed" or
    // "over others".
    std::string FirstPlace()
    {
        const std::string out = Output();
        const std::string heading = "[BookKeep] place of the order pop-up: ";
        for (std::size_t at = out.find(heading); at != std::string::npos; at = out.find(heading, at + 1)) {
            const std::string rest = out.substr(at + heading.size(), 11);
            for (const char* what : {"waits", "placed", "over others"})
                if (rest.rfind(what, 0) == 0)
                    return what;
        }
        return std::string();
    }
};

TEST_F(PopUpEndToEnd, TheOrderReportHidesNoControlOfTheOrderFormNorTakesItsClick)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInAndCloseAppointed());
    EXPECT_TRUE(StepShot(1, "low-order-form"));

    // The near TXF's ask double clicked on the board, one lot and 下單 with F12: the order goes,
    // and its report comes with the trader back in the order form: the pop-up waits.
    ASSERT_FALSE(DoubleClickTheBoard(QPoint(frame.x + 340, frame.y + 107)).empty()) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(SendOneLot(QPoint(frame.x + 799, frame.y + 880)));
    ASSERT_TRUE(WaitFor([&] {
        return MarketLog().find("accepted: " + e2e::NearTxfCode() + " S 1") != std::string::npos;
    })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return !FirstPlace().empty(); })) << Diagnostics();
    EXPECT_EQ("waits", FirstPlace()) << Diagnostics();
    const QRect controls(frame.x, frame.y + 860, frame.width, 80);
    EXPECT_FALSE(PopUpOver(controls)) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "report-waits"));

    // Into the board's empty part below its rows: the pop-up comes up in its corner.
    ASSERT_EQ(Click(frame.x + 640, frame.y + 600), 0);
    XWindow report;
    ASSERT_TRUE(WaitForWindow("委託回報", report)) << Diagnostics();
    ASSERT_TRUE(AtRest(report)) << Diagnostics();
    EXPECT_LE(report.x, frame.x + 4);
    EXPECT_GE(report.y + report.height, frame.y + frame.height - 30) << report.y << " " << report.height;
    EXPECT_TRUE(StepShot(3, "report-in-its-corner"));

    // A click on the form's title: back in the form, no pop-up stands over its controls, and its
    // 買進 turns it to the buy side (its colour): the click went to the form.
    ASSERT_EQ(Click(frame.x + 640, frame.y + 830), 0);
    EXPECT_TRUE(WaitFor([&] { return !PopUpOver(controls); })) << Diagnostics();
    const QRect ground(frame.x + 1000, frame.y + 875, 200, 20);
    const QImage selling = Screen();
    ASSERT_EQ(Click(frame.x + 273, frame.y + 880), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(selling, Screen(), ground); })) << Diagnostics();
    EXPECT_FALSE(PopUpOver(controls)) << Diagnostics();
    EXPECT_TRUE(StepShot(4, "bought-beside-report"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// A desk with the order desk (委託成交回報) along the bottom, below the order form: the order
// report's pop-up stands in its corner over none of the order form's controls and none of the
// orders the report list shows, beside the list's rows.
class PopUpBesideTheReportListEndToEnd : public ShippedDeskEndToEnd {
protected:
    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk({{"TFormCateView", {0, 0, 1280, 420}, 1},
                   {"TTAccountForm", {0, 420, 1280, 140}, 1},
                   {"TTReportForm", {0, 560, 1280, 400}}});
    }
};

TEST_F(PopUpBesideTheReportListEndToEnd, TheOrderReportStandsBesideTheListsOrdersAndTheFormsControls)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInAndCloseAppointed());
    ASSERT_FALSE(DoubleClickTheBoard(QPoint(frame.x + 340, frame.y + 107)).empty()) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(SendOneLot(QPoint(frame.x + 799, frame.y + 480)));
    ASSERT_TRUE(WaitFor([&] {
        return MarketLog().find("accepted: " + e2e::NearTxfCode() + " S 1") != std::string::npos;
    })) << Diagnostics();
    XWindow report;
    ASSERT_TRUE(WaitForWindow("委託回報", report)) << Diagnostics();
    ASSERT_TRUE(AtRest(report)) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "report-beside-list"));
    const QRect popUp(report.x, report.y, report.width, report.height);
    // In its corner, inside the screen, clear of the order form's controls and of the report
    // list's heading and first rows.
    EXPECT_GE(popUp.top(), 0);
    EXPECT_LE(popUp.bottom(), 1023);
    EXPECT_LE(report.x, frame.x + 4);
    EXPECT_GE(popUp.bottom(), frame.y + frame.height - 30) << report.y << "\n" << Diagnostics();
    EXPECT_FALSE(popUp.intersects(QRect(frame.x, frame.y + 440, frame.width, 60))) << report.y;
    EXPECT_FALSE(popUp.intersects(QRect(frame.x, frame.y + 590, frame.width, 90))) << report.y;
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace shippeddesk_e2e_test
