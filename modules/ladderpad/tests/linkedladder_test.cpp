// The ladder against the real order link: BrokerLink from the root's CommonLib, logged in to the
// loopback test order server by a futures account, with the near TXF contract downloaded. A click
// in 買量 sends a price-grab buy whose body at the server carries the ladder's code text (tag 102, in its wire form)
// and order kind (tag 188); "平倉" with long 3 and short 1 sends a market sell of 3 and a market
// buy of 1, both closing.
#include "modules/ladderpad/pointform.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/colorbutton.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/testkit.h"
#include "testsupport/ticktable.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace linkedladder_test {

namespace {

using plat::test::PumpUntil;

class LinkedLadder : public ::testing::Test, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(root_));
        ASSERT_NO_FATAL_FAILURE(LogInAccount('F', "1111111"));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "F"}, {32, "7"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}}));
        // The product with its point value (tag 72): 200 money a point.
        Pairs product = Product("2", "2", "TXF", "台指");
        product.emplace_back(72, "200");
        ASSERT_NO_FATAL_FAILURE(PushList(2, 4, {product}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 2, {Contract("TXFC6", "TXF", "202603", "20260318")}));
        records::TSymbolKey key{};
        key.exc = 2;
        key.sexc = 2;
        std::strcpy(key.sno, "TXFC6");
        orderSymbol_ = brokerlink::FindOrderSymbol(&key);
        ASSERT_NE(nullptr, orderSymbol_);
        // The quote record as the quote store lays one out, the last trade at 17000.
        auto* bytes = reinterpret_cast<unsigned char*>(&quote_);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        quote_.Key = key;
        relation_.TickSize = &ticks_.entry;
        quote_.Relation = &relation_;
        quote_.LAST = 17000;

        form_ = CreateForm<TPointForm>(Application);
        form_->show();
        form_->SetConfirmSwitches(false, false);
        form_->LoadAccounts();
        ASSERT_NE(nullptr, form_->Account());
        TPointerSymbol next;
        next.Key = key;
        next.OrderSymbolRecord = orderSymbol_;
        next.QuoteRecord = &quote_;
        form_->SwitchSymbol(next);
        form_->GridQuote->SetRowCount(7);
        form_->FillLadder();
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
        CloseOrderLink();
    }

    plat::test::TempAppRoot root_;
    TPointForm* form_ = nullptr;
    records::SymbolRecord* orderSymbol_ = nullptr;
    ticktest::TickTable ticks_{0, {{0, 1000000, 1}}};
    records::TSymbolRelation relation_{};
    records::TQuoteSymbolRecord quote_{};
};

TEST_F(LinkedLadder, AClickSendsAPriceGrabBuyAndCloseOutSendsBothSidesAtMarket)
{
    ASSERT_EQ("17001", form_->GridQuote->Cells(2, 2));
    const TRect r = form_->GridQuote->CellRect(1, 2);
    QTest::mouseClick(form_->GridQuote->viewport(), Qt::LeftButton, {},
                      form_->GridQuote->viewport()->mapFrom(form_->GridQuote,
                                                            QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("TXFC6").empty(); }));
    std::map<int, std::string> buy = server_.NewOrders("TXFC6")[0];
    EXPECT_EQ("B", buy[17]);
    // "IN0  9 001" as the wire writes it: blanks as 'S', the third character 'P'.
    EXPECT_EQ("INPSS9S001", buy[102]);
    EXPECT_EQ("H1", buy[188]);
    EXPECT_EQ("1", buy[14]);

    form_->Symbol()->FuturesPosition.NetLong = 3;
    form_->Symbol()->FuturesPosition.NetShort = 1;
    form_->ButtonClosePos->Click();
    ASSERT_TRUE(PumpUntil([&] { return server_.NewOrders("TXFC6").size() == 3; }));
    std::map<int, std::string> sell = server_.NewOrders("TXFC6")[1];
    std::map<int, std::string> cover = server_.NewOrders("TXFC6")[2];
    EXPECT_EQ("S", sell[17]);
    EXPECT_EQ("3", sell[14]);
    EXPECT_EQ("B", cover[17]);
    EXPECT_EQ("1", cover[14]);
    for (auto* order : {&sell, &cover}) {
        EXPECT_EQ("INPSS1S001", (*order)[102]);
        EXPECT_EQ("1", (*order)[11]);
        EXPECT_EQ("IOC", (*order)[101]);
    }
}

// Points the mouse at the middle of a cell of the ladder, in the viewport's coordinates.
QPoint PointAt(TAdvStringGrid* grid, int col, int row)
{
    const TRect r = grid->CellRect(col, row);
    const QPoint at = grid->viewport()->mapFrom(grid, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    QCursor::setPos(grid->viewport()->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    return at;
}

TEST_F(LinkedLadder, UnderThePointerTheRowsHoldStillAndAClickOrdersAtThePriceShown)
{
    TAdvStringGrid* grid = form_->GridQuote;
    ASSERT_EQ("17001", grid->Cells(2, 2));
    const QPoint at = PointAt(grid, 1, 2);
    ASSERT_TRUE(PumpUntil([&] { return form_->PointerOnPriceRows(); }));
    // The market moves while the pointer rests on 17001: the rows keep their prices.
    quote_.LAST = 17004;
    form_->FillLadder();
    EXPECT_EQ("17001", grid->Cells(2, 2));
    EXPECT_EQ("17000", grid->Cells(2, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("TXFC6").empty(); }));
    std::map<int, std::string> buy = server_.NewOrders("TXFC6")[0];
    EXPECT_EQ("B", buy[17]);
    EXPECT_EQ("S17001", buy[16]);

    // Off the price rows (on the header) the ladder centres on the last price again at once.
    PointAt(grid, 2, 0);
    EXPECT_TRUE(PumpUntil([&] { return grid->Cells(2, 3) == "17004"; })) << grid->Cells(2, 3);
}

// A long of one contract bought at 22802, as the order server's positions tell it (2-6), shows
// with its average price; at the last price 22803 the floating profit is one point of the
// product's point value, in the buy colour; the next trade at 22800 turns it into a loss.
TEST_F(LinkedLadder, ALongOfOneAt22802ShowsItsProfitAtTheLastPrice)
{
    quote_.LAST = 22803;
    ASSERT_TRUE(server_.PushPositions(6, AccountOf('F', "1111111"),
                                      {{{51, "2"},
                                        {32, "7"},
                                        {13, "TXFC6"},
                                        {11, "0"},
                                        {79, "NTD"},
                                        {60, "2"},
                                        {64, "2"},
                                        {17, "B"},
                                        {65, "1"},
                                        {66, "4560400"},
                                        {64, "5"},
                                        {17, "B"},
                                        {65, "22802"}}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->LabelLongPos->Caption() == "多 1"; })) << form_->LabelLongPos->Caption();
    EXPECT_EQ("22802.000", form_->LabelLongAvgPrice->Caption()); // the test contract has two decimals
    EXPECT_EQ("200", form_->LabelFloatProfit->Caption());
    EXPECT_EQ(form_->CBBtnMarketBuy->BackColor(), form_->LabelFloatProfit->FontColor());
    quote_.LAST = 22800;
    form_->ShowFloatingProfit();
    EXPECT_EQ("-400", form_->LabelFloatProfit->Caption());
}

} // namespace

} // namespace linkedladder_test
