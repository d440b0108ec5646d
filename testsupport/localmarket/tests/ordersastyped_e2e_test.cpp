// Orders as typed, end to end on a virtual display with the run command's start script: each
// order kind the order form offers is typed through the real form (stock round lots, limit and
// market; odd lots in the intraday and the after-hours session; futures picked from the product
// list; a single option; the complex strategies), confirmed on its ticket, and the local market's
// log of what it received (product class, symbol, side, quantity, price, price type, order kind,
// second leg) must say what was typed. Pictures: build/tests/e2e-<n>-astyped-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ordersastyped_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using plat::test::PumpUntil;
using plat::test::XWindow;

class OrdersAsTypedEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-astyped"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk(e2e::BoardAboveOrderForm());
        // Both odd-lot sessions; the futures products and months listed; the option panel's
        // fixed layout.
        AddOrderSettings("\n[Property]\nStkTradeMode=1\nOptionFixed=1\n[VenderProperty]\nFutPanelShowMode=2\n");
    }

    bool AstypedShot(int step, const std::string& name) { return Shot(step, "astyped-" + name); }

    void OrderLogIn() { ASSERT_NO_FATAL_FAILURE(OrderLogInTillTheAccountShows()); }

    // Sends the order on the ticket of this title and answers the line the market logged for it.
    std::string Send(const std::string& title, int step, const std::string& name)
    {
        return SendTicket(title, step, "astyped-" + name);
    }

    // Drops the list of the combo at this point for a picture, then closes it.
    void ShowList(const QPoint& box, int step, const std::string& name)
    {
        ASSERT_EQ(Click(box.x(), box.y()), 0);
        EXPECT_TRUE(WaitFor([&] { return ListShown(); })) << Diagnostics();
        AstypedShot(step, name);
        ASSERT_EQ(Key("Escape"), 0);
        EXPECT_TRUE(WaitFor([&] { return !ListShown(); })) << Diagnostics();
    }
};

TEST_F(OrdersAsTypedEndToEnd, EveryOrderKindReachesTheMarketAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    EXPECT_TRUE(AstypedShot(1, "form"));

    // The near month's option codes: strike, month letter (calls A to L, puts M to X), year.
    const std::string near = e2e::NearTxfCode();
    const auto call = [&](int strike) { return "TXO" + std::to_string(strike) + near.substr(3); };
    const auto put = [&](int strike) {
        return "TXO" + std::to_string(strike) + static_cast<char>(near[3] + 12) + near.substr(4);
    };
    // The month after's: January follows December with the next year's digit.
    const bool december = near[3] == 'L';
    const std::string nextYear = december ? std::to_string((near[4] - '0' + 1) % 10) : near.substr(4);
    const auto farCall = [&](int strike) {
        return "TXO" + std::to_string(strike) + static_cast<char>(december ? 'A' : near[3] + 1) + nextYear;
    };
    const auto farPut = [&](int strike) {
        return "TXO" + std::to_string(strike) + static_cast<char>(december ? 'M' : near[3] + 13) + nextYear;
    };
    const QPoint oddLotTab(frame.x + 145, frame.y + 626);
    const QPoint sessionBox(frame.x + 348, frame.y + 623);
    const QRect panelArea(frame.x + 250, frame.y + 610, 750, 40);

    // 1. A round-lot buy, walked with Enter: 1 lot of 2330 at 1100 goes out as 1000 shares.
    ASSERT_NO_FATAL_FAILURE(WalkRoundLot("2330", "1", "1100"));
    std::string line = Send("委託確認", 2, "stock-buy");
    EXPECT_NE(line.find("class C 2330 B 1000 at [S1100] LMT"), std::string::npos) << line;

    // 2. A round-lot sell at the market: 市 writes the market word, one lot goes out.
    const QPoint stockBuy(frame.x + 280, frame.y + 623);
    const QPoint stockSell(frame.x + 280, frame.y + 650);
    const QPoint orderButton(frame.x + 1074, frame.y + 624);
    QImage before = Screen();
    ASSERT_FALSE(before.isNull());
    buyColour = before.pixel(frame.x + 600, frame.y + 700);
    ASSERT_NO_FATAL_FAILURE(ChooseSide(stockSell, true));
    ASSERT_EQ(Click(frame.x + 810, frame.y + 623), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    before = Screen();
    ASSERT_EQ(Click(frame.x + 920, frame.y + 623), 0); // 市
    EXPECT_TRUE(Changes(before, QRect(frame.x + 935, frame.y + 613, 90, 20))) << Diagnostics();
    AstypedShot(3, "stock-market-sell");
    ASSERT_EQ(Click(orderButton.x(), orderButton.y()), 0);
    line = Send("委託確認", 3, "stock-market-sell");
    EXPECT_NE(line.find("class C 2330 S 1000 at [S0] MKT ROD"), std::string::npos) << line;

    // 3. The odd-lot tab: its sessions, the share unit; 50 shares in the intraday session.
    before = Screen();
    ASSERT_EQ(Click(oddLotTab.x(), oddLotTab.y()), 0);
    EXPECT_TRUE(Changes(before, panelArea)) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(ShowList(sessionBox, 4, "oddlot-sessions"));
    ASSERT_NO_FATAL_FAILURE(PickRow(sessionBox, 0));
    ASSERT_NO_FATAL_FAILURE(ChooseSide(stockBuy, false));
    const QPoint oddQuantity(frame.x + 726, frame.y + 623);
    const QPoint oddPrice(frame.x + 925, frame.y + 623);
    ASSERT_EQ(Click(oddQuantity.x(), oddQuantity.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("50"), 0);
    ASSERT_EQ(Click(oddPrice.x(), oddPrice.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1100"), 0);
    AstypedShot(4, "oddlot-intraday");
    ASSERT_EQ(Click(orderButton.x(), orderButton.y()), 0);
    line = Send("委託確認", 4, "oddlot-intraday");
    EXPECT_NE(line.find("class L 2330 B 50 at [S1100] LMT ROD"), std::string::npos) << line;

    // 4. 盤後零股: 7 shares sold after hours.
    ASSERT_NO_FATAL_FAILURE(PickRow(sessionBox, 1));
    ASSERT_NO_FATAL_FAILURE(ChooseSide(stockSell, true));
    ASSERT_EQ(Click(oddQuantity.x(), oddQuantity.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("7"), 0);
    ASSERT_EQ(Click(oddPrice.x(), oddPrice.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1100"), 0);
    AstypedShot(5, "oddlot-afterhours");
    ASSERT_EQ(Click(orderButton.x(), orderButton.y()), 0);
    line = Send("委託確認", 5, "oddlot-afterhours");
    EXPECT_NE(line.find("class D 2330 S 7 at [S1100] LMT ROD"), std::string::npos) << line;

    // 5. The futures account and the futures tab: the products of the order link and their
    // months listed.
    before = Screen();
    ASSERT_NO_FATAL_FAILURE(PickRow(AccountBox().center(), 1));
    EXPECT_TRUE(Changes(before, panelArea)) << Diagnostics();
    before = Screen();
    ASSERT_EQ(Click(frame.x + 60, frame.y + 626), 0);
    Changes(before, panelArea);
    const QPoint product(frame.x + 564, frame.y + 623);
    const QPoint lots(frame.x + 836, frame.y + 623);
    const QPoint futuresPrice(frame.x + 836, frame.y + 646);
    const QPoint futuresBuy(frame.x + 274, frame.y + 626);
    const QPoint futuresSell(frame.x + 274, frame.y + 650);
    const QPoint futuresOrder(frame.x + 920, frame.y + 625);
    const QPoint futuresMarket(frame.x + 956, frame.y + 650);
    ASSERT_NO_FATAL_FAILURE(ShowList(product, 6, "futures-products"));
    ASSERT_NO_FATAL_FAILURE(PickRow(product, 0));

    // 6. 台股期貨, its near month: one lot bought at 22800.
    ASSERT_NO_FATAL_FAILURE(ChooseSide(futuresBuy, false));
    ASSERT_EQ(Click(lots.x(), lots.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(futuresPrice.x(), futuresPrice.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("22800"), 0);
    ASSERT_EQ(Click(futuresOrder.x(), futuresOrder.y()), 0);
    line = Send("期貨委託確認", 6, "futures-buy");
    EXPECT_NE(line.find("class T " + near + " B 1 at [S22800] LMT ROD"), std::string::npos) << line;

    // 7. The next product of the list: two lots sold at the market.
    ASSERT_NO_FATAL_FAILURE(PickRow(product, 1));
    ASSERT_NO_FATAL_FAILURE(ChooseSide(futuresSell, true));
    ASSERT_EQ(Click(lots.x(), lots.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("2"), 0);
    AstypedShot(7, "futures-sell");
    ASSERT_EQ(Click(futuresMarket.x(), futuresMarket.y()), 0);
    line = Send("期貨委託確認", 7, "futures-sell");
    EXPECT_NE(line.find("class T MXF" + near.substr(3) + " S 2 at [S0] MKT IOC"), std::string::npos) << line;

    // 8. The options tab: a call bought.
    before = Screen();
    ASSERT_EQ(Click(frame.x + 102, frame.y + 626), 0);
    EXPECT_TRUE(Changes(before, panelArea)) << Diagnostics();
    AstypedShot(8, "option-tab");
    ASSERT_EQ(Click(frame.x + 330, frame.y + 622), 0); // 買進Call
    ASSERT_EQ(Click(frame.x + 864, frame.y + 621), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(frame.x + 866, frame.y + 646), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("400"), 0);
    ASSERT_EQ(Click(frame.x + 943, frame.y + 622), 0);
    line = Send("選擇權委託確認", 8, "option-call");
    EXPECT_NE(line.find("class O " + call(22800) + " B 1 at [S400] LMT ROD"), std::string::npos) << line;

    // 9. 複式: every strategy of every type the panel offers, with the legs the panel sets up,
    // one lot at 40.
    before = Screen();
    ASSERT_EQ(Click(frame.x + 258, frame.y + 648), 0);
    EXPECT_TRUE(Changes(before, panelArea)) << Diagnostics();
    const QPoint typeBox(frame.x + 340, frame.y + 623);
    const QPoint strategyBox(frame.x + 439, frame.y + 623);
    const QPoint complexLots(frame.x + 898, frame.y + 623);
    const QPoint complexPrice(frame.x + 904, frame.y + 648);
    const QPoint complexOrder(frame.x + 979, frame.y + 625);
    const auto sent = [](const std::string& first, char side, const std::string& leg, char legSide) {
        return "class O " + first + " " + side + " 1 at [S40] LMT IOC, kind [], leg [O_" + leg + "_" + legSide + "_1]";
    };
    // Each strategy as the panel sets its legs up after the one before (the legs the ticket
    // shows, in the order the order link sends them); the time spreads take the month after for
    // their second leg.
    struct ComplexRow {
        int type;
        int strategy;
        std::string expected;
    };
    const ComplexRow complexRows[] = {
        {1, 0, sent(call(22900), 'S', call(22800), 'B')}, // 買權多頭價差
        {1, 1, sent(put(22800), 'B', put(22900), 'S')}, // 賣權多頭價差
        {1, 2, sent(call(23100), 'B', call(22900), 'S')}, // 買權空頭價差
        {1, 3, sent(put(23100), 'B', put(23200), 'S')}, // 賣權空頭價差
        {2, 0, sent(call(23100), 'S', farCall(23100), 'B')}, // 買權時間價差
        {2, 1, sent(put(23100), 'S', farPut(23100), 'B')}, // 賣權時間價差
        {2, 2, sent(call(23100), 'B', farCall(23100), 'S')}, // 賣出時間價差 買權
        {2, 3, sent(put(23100), 'B', farPut(23100), 'S')}, // 賣出時間價差 賣權
        {3, 0, sent(call(23100), 'B', put(23100), 'B')}, // 買進跨式
        {3, 1, sent(call(23100), 'S', put(23100), 'S')}, // 賣出跨式
        {4, 0, sent(call(23100), 'B', put(22300), 'B')}, // 買進勒式
        {4, 1, sent(call(23100), 'S', put(22300), 'S')}, // 賣出勒式
        {5, 0, sent(call(23100), 'B', put(23100), 'S')}, // 轉換
        {5, 1, sent(call(23100), 'S', put(23100), 'B')}, // 逆轉
    };
    int step = 10;
    for (const ComplexRow& row : complexRows) {
        const std::string name = "complex-" + std::to_string(row.type) + "-" + std::to_string(row.strategy);
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(PickRow(typeBox, row.type));
        ASSERT_NO_FATAL_FAILURE(PickRow(strategyBox, row.strategy));
        ASSERT_EQ(Click(complexLots.x(), complexLots.y()), 0);
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type("1"), 0);
        ASSERT_EQ(Click(complexPrice.x(), complexPrice.y()), 0);
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type("40"), 0);
        AstypedShot(step, name);
        ASSERT_EQ(Click(complexOrder.x(), complexOrder.y()), 0);
        line = Send("委託確認", step, name);
        EXPECT_NE(line.find(row.expected), std::string::npos) << line << "\nexpected " << row.expected;
        ++step;
    }

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace ordersastyped_e2e_test
