// The fast day-trade window against both loopback test servers, with the real BrokerLink,
// PriceLink, BookKeep and TicketKit of a fixture application root: entering 2330 shows its board
// and a ladder centred on the last price; a click on a market row sends a market order and one on
// a price row a limit order, in lots of the stock's unit, after the confirmation ticket when the
// set-up asks for it (cancelled: nothing goes out; no ticket library: nothing goes out either);
// bad quantities are refused; the own orders show in lots on their rows; a row's buy deletes go
// one by one, and the space bar deletes all; a batch delete that finds nothing says so.
#include "modules/quickflip/formfasttrader.h"

#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/moduleframe.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/quotelink.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quickfliplink_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::OrderServer;
using plat::test::PumpUntil;
using plat::test::QuoteServer;

class QuickFlipLink : public plat::test::OrderWindowHost, protected plat::test::QuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot());
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "1111111"));
        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}});
        // The stock tick table, then the stock on it (unit 1000, day-trade code 3).
        ASSERT_TRUE(server_.SendBodies(
            {OrderServer::Body({{1, "2"},
                                {2, "14"},
                                {51, "1"},
                                {168, "1"},
                                {169, "2"},
                                {170, "20000101"},
                                {171, "99991231"},
                                {172, "0.01:10.00:0.01|10.00:50.00:0.05|50.00:100.00:0.10|100.00:9999.00:0.50|"}}),
             OrderServer::Body({{1, "2"}, {2, "14"}, {59, "1"}, {51, "1"}, {62, "20240102080000"}})}));
        Download(1, 0, {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {168, "1"}, {262, "3"}}});
        // An emerging stock.
        Download(1, 4, {{{13, "5483"}, {53, plat::Utf8ToCp950("中美晶")}, {189, "1000"}, {168, "1"}}});
        Download(2, 2, {Contract("TXFH4", "TXF", "202403", "20240320")});
        ASSERT_TRUE(PumpUntil([&] { return OrderSymbol("2330") && OrderSymbol("2330")->TickBeat; }));

        quoteServer_.ServeLogins({});
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(Root.Path(), quoteServer_));
        ASSERT_TRUE(quoteServer_.Send(
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=" + plat::Utf8ToCp950("台積電") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=4,sno=5483,flag=1,name=X,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20240102080000,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=2,sno=TXFH4,flag=1,name=TXF03,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20240102080000,")));
        ASSERT_TRUE(PumpUntil([&] { return Quote("2330") && Quote("5483"); }));
        SendQuote(1050, 1000);

        form_ = CreateForm<TFormFastTrader>(nullptr);
        form_->resize(370, 640);
        form_->show();
        ASSERT_TRUE(PumpUntil([&] { return form_->isVisible() && form_->GridQuote->RowCount() > 12; }));
        form_->GridQuote->SetRowCount(12);
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
        form_ = nullptr;
        CloseQuoteLink();
        CloseOrderWindowRoot();
    }
    // The module frame's bindings, as the window's library makes them when loaded.
    void RootReady() override { moduleframe::Attach(); }

    // A trade of 2330: last price in cents, total volume; limits 11.55 and 9.45, previous 10.45.
    void SendQuote(std::uint32_t last, std::uint32_t volume)
    {
        ASSERT_TRUE(quoteServer_.Send(QuoteServer::RealTimeFrame(
            1, "2330", 2,
            QuoteServer::Field(4, last, 4) + QuoteServer::Field(5, 1045, 4) + QuoteServer::Field(43, 1155, 4) +
                QuoteServer::Field(44, 945, 4) + QuoteServer::Field(8, volume, 4))));
        const double want = last / 100.0;
        ASSERT_TRUE(PumpUntil([&] {
            records::TQuoteSymbolRecord* tsmc = Quote("2330");
            return tsmc && UnderFieldsLock([&] { return tsmc->LAST == want; });
        }));
    }
    static records::SymbolRecord* OrderSymbol(const char* code)
    {
        records::TSymbolKey key{1, 0xFFFF, {}};
        std::strcpy(key.sno, code);
        return brokerlink::FindOrderSymbol(&key);
    }
    static records::TQuoteSymbolRecord* Quote(const char* code)
    {
        records::TSymbolKey key{1, 0xFFFF, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    void Enter(const std::string& text)
    {
        form_->EditSymbol->SetText(text);
        QTest::keyClick(form_->EditSymbol, Qt::Key_Return);
    }
    void Click(int col, int row)
    {
        const TRect r = form_->GridQuote->CellRect(col, row);
        form_->GridQuoteMouseDown(mbLeft, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Runs act on the confirmation ticket once it is up.
    void OnTicket(std::function<void(QWidget*)> act)
    {
        ticketShown_ = false;
        QTimer::singleShot(0, [this, act] {
            ASSERT_TRUE(PumpUntil([] { return QApplication::activeModalWidget() != nullptr; }));
            ticketShown_ = true;
            QWidget* ticket = QApplication::activeModalWidget();
            act(ticket->focusWidget() ? ticket->focusWidget() : ticket);
        });
    }
    // An order report of the account as the server words it.
    void PushOrder(const char* number, char side, int quantity, const char* price)
    {
        const int before = Count(NoticeKind(1, 1), 0) + CountKind(NoticeKind(1, 1));
        ASSERT_TRUE(server_.SendBodies({OrderServer::ReportBody(1, 1, AccountOf('T', "1111111"),
                                                                {{6, "I"},
                                                                 {9, number},
                                                                 {10, std::string("L") + number},
                                                                 {11, "0"},
                                                                 {12, "C"},
                                                                 {13, "2330"},
                                                                 {17, std::string(1, side)},
                                                                 {51, "1"},
                                                                 {16, std::string(" ") + price},
                                                                 {181, "LMT"},
                                                                 {101, "ROD"},
                                                                 {24, "Y"},
                                                                 {19, "20240102"},
                                                                 {20, "090000"},
                                                                 {21, "20240102"},
                                                                 {23, "090000"},
                                                                 {14, std::to_string(quantity)},
                                                                 {120, std::to_string(quantity)},
                                                                 {121, "0"},
                                                                 {38, "0"}})}));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1, 1), 0) + CountKind(NoticeKind(1, 1)) > before; }));
    }
    std::int32_t LeftOfSell() const
    {
        std::vector<void*> all;
        brokerlink::ListOrderReport(
            [](void* item, void* list) { static_cast<std::vector<void*>*>(list)->push_back(item); }, &all);
        std::string text;
        std::int32_t left = -1;
        for (void* item : all) {
            auto* entry = static_cast<records::ReportEntry*>(item);
            if (entry->Main && entry->Main->Side == 'S')
                left = brokerlink::GetLeftQuantity(entry);
        }
        return left;
    }
    int Deletes() const
    {
        int n = 0;
        for (const auto& in : server_.Received())
            n += in.body.find(";6=D;") != std::string::npos || in.body.rfind("6=D;", 0) == 0;
        return n;
    }

    QuoteServer quoteServer_;
    TFormFastTrader* form_ = nullptr;
    bool ticketShown_ = false;
};

TEST_F(QuickFlipLink, TwoThreeThreeZeroShowsItsBoardAndALadderOnTheLastPrice)
{
    // Before a symbol is entered the stock account is offered all the same.
    form_->LoadAccounts();
    ASSERT_EQ(1, form_->ComboBoxAccount->ItemCount());
    EXPECT_EQ("(證券)9A95-1111111", form_->ComboBoxAccount->ItemText(0));
    EXPECT_NE(nullptr, form_->Account());
    Enter("2330");
    ASSERT_TRUE(form_->Symbol()->HasBothRecords());
    EXPECT_EQ("", form_->EditSymbol->Text());
    EXPECT_EQ("10.50", form_->GridBoard->Cells(0, 1));
    EXPECT_EQ("1000", form_->GridBoard->Cells(3, 1));
    EXPECT_EQ("可現股當沖", form_->LabelDayTradeStock->Caption());
    EXPECT_EQ("2330 台積電", form_->LabelStock->Caption());
    EXPECT_EQ("(證券)9A95-1111111", form_->ComboBoxAccount->ItemText(0));
    ASSERT_NE(nullptr, form_->Account());
    EXPECT_EQ("10.50", form_->GridQuote->Cells(2, 6));
    EXPECT_EQ("市價", form_->GridQuote->Cells(2, 1));
    // The ladder follows the market: anchored, a new trade moves the mark.
    SendQuote(1055, 1200);
    ASSERT_TRUE(PumpUntil([&] { return form_->GridBoard->Cells(0, 1) == "10.55"; }));
    EXPECT_EQ(4, form_->LastPriceRow());

    // Asleep the window lets go of the stock's quotes and book; awake it asks for them again.
    const auto subscriptions = [&](int action) {
        int n = 0;
        for (const auto& sub : quoteServer_.Subscriptions())
            n += sub.code == "2330" && sub.action == action;
        return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return subscriptions(0) >= 2; }));
    const int subscribed = subscriptions(0);
    form_->GoSleep();
    ASSERT_TRUE(PumpUntil([&] { return subscriptions(-1) >= 2; }));
    form_->WakeUp();
    ASSERT_TRUE(PumpUntil([&] { return subscriptions(0) >= subscribed + 2; }));

    // The position cells count lots while they are whole lots, else shares: 2,500 shares bought
    // today of a 1,000-share unit are +2,500股.
    ASSERT_TRUE(server_.PushPositions(6, AccountOf('T', "1111111"),
                                      {{{51, "1"},
                                        {32, "1"},
                                        {13, "2330"},
                                        {11, "0"},
                                        {79, "NTD"},
                                        {60, "2"},
                                        {64, "2"},
                                        {17, "B"},
                                        {65, "2500"},
                                        {66, "26300.00"},
                                        {64, "4"},
                                        {17, "B"},
                                        {65, "2500"},
                                        {66, "0"}}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->GridPosition->Cells(3, 0) == "+2,500股"; }))
        << form_->GridPosition->Cells(3, 0);
    EXPECT_EQ("0", form_->GridPosition->Cells(1, 3));
    EXPECT_EQ("+2,500股", form_->GridPosition->Cells(3, 3));
    // The day's trading: 2,500 shares filled (成交), 26,300 bought (買萬 2.63), nothing sold,
    // the open shares' average price (均價) and the profit at the last price 10.55 (損益:
    // 2,500 × 10.55 − 26,300).
    EXPECT_EQ("2,500股", form_->GridPosition->Cells(1, 0));
    EXPECT_EQ("2.63", form_->GridPosition->Cells(1, 1));
    EXPECT_EQ("0.00", form_->GridPosition->Cells(3, 1));
    EXPECT_EQ("10.520", form_->GridPosition->Cells(3, 2));
    EXPECT_EQ("75", form_->GridPosition->Cells(1, 2));
    // The profit follows the market; a day trade closed by the sale of the shares shows what it
    // made, nothing open, whatever the price.
    SendQuote(1060, 1300);
    EXPECT_TRUE(PumpUntil([&] { return form_->GridPosition->Cells(1, 2) == "200"; }))
        << form_->GridPosition->Cells(1, 2);
    ASSERT_TRUE(server_.PushPositions(6, AccountOf('T', "1111111"),
                                      {{{51, "1"},
                                        {32, "1"},
                                        {13, "2330"},
                                        {11, "0"},
                                        {79, "NTD"},
                                        {60, "2"},
                                        {64, "2"},
                                        {17, "B"},
                                        {65, "2500"},
                                        {66, "26300.00"},
                                        {64, "2"},
                                        {17, "S"},
                                        {65, "2500"},
                                        {66, "26000.00"}}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->GridPosition->Cells(1, 0) == "5"; })) << form_->GridPosition->Cells(1, 0);
    EXPECT_EQ("2.60", form_->GridPosition->Cells(3, 1));
    EXPECT_EQ("--", form_->GridPosition->Cells(3, 2));
    EXPECT_EQ("-300", form_->GridPosition->Cells(1, 2));

    // Unknown and emerging symbols keep the current one.
    MessageBoxRecorder boxes;
    Enter("9999");
    Enter("5483");
    ASSERT_EQ(2, boxes.Count()) << boxes.Last().text << " " << form_->Symbol()->Key.sno;
    EXPECT_EQ("商品不存在。(9999)", boxes.Shown()[0].text);
    EXPECT_EQ("不支援興櫃商品。(5483)", boxes.Shown()[1].text);
    EXPECT_STREQ("2330", form_->Symbol()->Key.sno);
    // A code no key holds is not found, never cut.
    Enter(std::string(24, '2'));
    EXPECT_EQ("商品不存在。(" + std::string(24, '2') + ")", boxes.Last().text);

    // "2:" names the exchange: a futures contract has no day-trade account, so nothing can be
    // ordered or deleted for it; a prefix that is no number means exchange 1.
    boxes.Clear();
    Enter("2:txfh4");
    ASSERT_EQ(0, boxes.Count()) << boxes.Last().text;
    EXPECT_EQ(2, form_->Symbol()->Key.exc);
    EXPECT_STREQ("TXFH4", form_->Symbol()->Key.sno);
    ASSERT_EQ(1, form_->ComboBoxAccount->ItemCount());
    EXPECT_EQ(TFormFastTrader::kNoAccount, form_->ComboBoxAccount->ItemText(0));
    EXPECT_EQ(nullptr, form_->Account());
    Enter("x:2330");
    EXPECT_EQ(1, form_->Symbol()->Key.exc);
    EXPECT_NE(nullptr, form_->Account());
}

// Through an order link's outage the position keeps what it showed, greyed, rather than reading
// flat; the link's positions replace it once it is back.
TEST_F(QuickFlipLink, ThePositionStaysGreyedThroughAnOutageUntilThePositionsAreBack)
{
    Enter("2330");
    ASSERT_NE(nullptr, form_->Account());
    const auto pushBought = [&](const char* shares, const char* amount) {
        ASSERT_TRUE(server_.PushPositions(6, AccountOf('T', "1111111"),
                                          {{{51, "1"},
                                            {32, "1"},
                                            {13, "2330"},
                                            {11, "0"},
                                            {79, "NTD"},
                                            {60, "2"},
                                            {64, "2"},
                                            {17, "B"},
                                            {65, shares},
                                            {66, amount},
                                            {64, "4"},
                                            {17, "B"},
                                            {65, shares},
                                            {66, "0"}}}));
    };
    ASSERT_NO_FATAL_FAILURE(pushBought("2500", "26300.00"));
    ASSERT_TRUE(PumpUntil([&] { return form_->GridPosition->Cells(3, 0) == "+2,500股"; }));
    const auto cells = [&] {
        return std::vector<std::string>{form_->GridPosition->Cells(3, 0), form_->GridPosition->Cells(3, 3),
                                        form_->GridPosition->Cells(1, 0), form_->GridPosition->Cells(3, 2),
                                        form_->GridPosition->Cells(1, 2)};
    };
    const std::vector<std::string> shown = cells();
    EXPECT_EQ("-50", shown[4]) << "2,500 × 10.50 − 26,300";
    const auto grey = [&](int col, int row) {
        TCellBrush brush;
        TCellFont font;
        form_->GridPosition->CellColors(col, row, 0, brush, font);
        return font.Color == clGray;
    };
    EXPECT_FALSE(grey(3, 0));

    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return !brokerlink::OnLine() && form_->Account() == nullptr; }));
    // A trade meanwhile moves nothing kept.
    SendQuote(1060, 1300);
    EXPECT_EQ(shown, cells()) << "the position read flat while the link was down";
    EXPECT_TRUE(grey(3, 0));
    EXPECT_TRUE(grey(1, 2));
    EXPECT_FALSE(grey(0, 0)) << "the labels stay as they are";

    // Back and logged in: the link's positions replace what was kept.
    const int announced = Count(NoticeKind(1001, 1), 0);
    brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > announced && server_.ClientConnected(); }));
    ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "1111111"));
    ASSERT_TRUE(PumpUntil([&] { return form_->Account() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(pushBought("3000", "31560.00"));
    ASSERT_TRUE(PumpUntil([&] { return form_->GridPosition->Cells(3, 0) == "+3"; }))
        << form_->GridPosition->Cells(3, 0);
    EXPECT_FALSE(grey(3, 0));
    EXPECT_EQ("240", form_->GridPosition->Cells(1, 2)) << "3,000 × 10.60 − 31,560";
}

TEST_F(QuickFlipLink, ClicksSendMarketAndLimitOrdersInLotsOfTheUnit)
{
    Enter("2330");
    form_->SetConfirmOrders(false);
    form_->EditOrderQty->SetText("3");
    Click(1, 1);
    Click(3, 5);
    ASSERT_TRUE(PumpUntil([&] { return server_.NewOrders("2330").size() == 2; }));
    std::vector<std::map<int, std::string>> orders = server_.NewOrders("2330");
    EXPECT_EQ("B", orders[0][17]);
    EXPECT_EQ("S0", orders[0][16]);
    EXPECT_EQ("MKT", orders[0][181]);
    EXPECT_EQ("HD", orders[0][188]);
    EXPECT_EQ("3000", orders[0][14]);
    EXPECT_EQ("ROD", orders[0][101]);
    EXPECT_EQ("0", orders[0][11]);
    EXPECT_EQ("S", orders[1][17]);
    EXPECT_EQ("S10.55", orders[1][16]) << "the link writes the limit flag as S";
    EXPECT_EQ("LMT", orders[1][181]);

    // Quantities the box does not take are refused, with the edit selected.
    MessageBoxRecorder boxes;
    for (const char* typed : {"", "0", "-2", "500", "x"}) {
        form_->EditOrderQty->SetText(typed);
        Click(1, 3);
    }
    ASSERT_EQ(5, boxes.Count());
    EXPECT_EQ("請填入下單數量！", boxes.Shown()[0].text);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ("請填入正確數值格式！", boxes.Shown()[std::size_t(i)].text) << i;
    EXPECT_EQ(2u, server_.NewOrders("2330").size());
}

TEST_F(QuickFlipLink, UnderThePointerTheRowsHoldStillAndAClickOrdersAtThePriceShown)
{
    Enter("2330");
    form_->SetConfirmOrders(false);
    form_->EditOrderQty->SetText("1");
    // "成交價置中" on (a saved state may turn it on): each trade centres the ladder on its price.
    form_->CheckBoxLastPriceInView->SetChecked(true);
    form_->CheckBoxLastPriceInViewClick(nullptr);
    TAdvStringGrid* grid = form_->GridQuote;
    ASSERT_EQ("10.55", grid->Cells(2, 5));
    const auto pointAt = [&](int col, int row) {
        const TRect r = grid->CellRect(col, row);
        const QPoint at = grid->viewport()->mapFrom(grid, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        QCursor::setPos(grid->viewport()->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(grid->viewport(), &move);
        return at;
    };
    const QPoint at = pointAt(1, 5);
    ASSERT_TRUE(PumpUntil([&] { return form_->PointerOnPriceRows(); }));
    // A trade at 10.60 while the pointer rests on 10.55: the mark moves, the rows do not.
    const int markBefore = form_->LastPriceRow();
    SendQuote(1060, 1100);
    ASSERT_TRUE(PumpUntil([&] { return form_->LastPriceRow() != markBefore; })) << form_->LastPriceRow();
    EXPECT_EQ("10.55", grid->Cells(2, 5));
    EXPECT_EQ("10.50", grid->Cells(2, 6));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(PumpUntil([&] { return server_.NewOrders("2330").size() == 1; }));
    std::map<int, std::string> buy = server_.NewOrders("2330")[0];
    EXPECT_EQ("B", buy[17]);
    EXPECT_EQ("S10.55", buy[16]);

    // Off the price rows (on the header) the ladder centres on the last price at once, and on
    // each trade after.
    pointAt(2, 0);
    EXPECT_TRUE(PumpUntil([&] { return grid->Cells(2, 6) == "10.60"; })) << grid->Cells(2, 6);
    SendQuote(1065, 1200);
    ASSERT_TRUE(PumpUntil([&] { return grid->Cells(2, 6) == "10.65"; })) << grid->Cells(2, 6);
}

TEST_F(QuickFlipLink, TheConfirmationTicketGoesFirstWhenTheSetUpAsksForIt)
{
    Enter("2330");
    EXPECT_TRUE(form_->ConfirmOrders()) << "BookKeep answers the set-up item empty: the ticket shows";
    OnTicket([](QWidget* ticket) { QTest::keyClick(ticket, Qt::Key_Escape); });
    Click(1, 3);
    EXPECT_TRUE(ticketShown_);
    OnTicket([](QWidget* ticket) { QTest::keyClick(ticket, Qt::Key_F12); });
    Click(3, 4);
    EXPECT_TRUE(ticketShown_);
    ASSERT_TRUE(PumpUntil([&] { return server_.NewOrders("2330").size() == 1; }));
    EXPECT_EQ("S10.60", server_.NewOrders("2330")[0][16]) << "only the confirmed one";

    // Without the ticket library no order leaves unconfirmed.
    form_->DropTicketKit();
    MessageBoxRecorder boxes;
    Click(1, 3);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Last().text.find("委託確認"));
    EXPECT_EQ(1u, server_.NewOrders("2330").size());
}

TEST_F(QuickFlipLink, OwnOrdersShowInLotsAndDeletesGoByRowSideOrAll)
{
    Enter("2330");
    form_->SetConfirmDeletes(false);
    {
        MessageBoxRecorder boxes;
        form_->BatchDeleteSide('B');
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("整批刪單發生錯誤！(2)", boxes.Last().text);
    }
    PushOrder("000001", 'B', 1000, "10.45");
    PushOrder("000002", 'B', 1000, "10.45");
    PushOrder("000003", 'B', 500, "10.45");
    PushOrder("000004", 'B', 1000, "10.40");
    PushOrder("000005", 'B', 1000, "10.40");
    PushOrder("000006", 'S', 1000, "10.40");
    // 10.45 is row 7: (1000 + 1000 + 500) / 1000 lots; 10.40 row 8.
    ASSERT_TRUE(PumpUntil([&] { return form_->GridQuote->Cells(4, 8) == "1"; }));
    EXPECT_EQ("2", form_->GridQuote->Cells(0, 7));
    EXPECT_EQ("2", form_->GridQuote->Cells(0, 8));
    EXPECT_EQ("4(--)", form_->GridQuote->Cells(0, 11));
    EXPECT_EQ("1(--)", form_->GridQuote->Cells(4, 11));
    form_->CheckBoxShowMatchQty->SetChecked(false);
    form_->CheckBoxShowMatchQtyClick(nullptr);
    EXPECT_EQ("4", form_->GridQuote->Cells(0, 11));

    // The market's report of a delete takes the order off its row.
    {
        const int reports = CountKind(NoticeKind(1, 1));
        ASSERT_TRUE(server_.SendBodies({OrderServer::ReportBody(
            1, 1, AccountOf('T', "1111111"),
            {{6, "D"},         {9, "000006"},  {10, "L000006"},  {11, "0"},      {12, "C"},    {13, "2330"},
             {17, "S"},        {51, "1"},      {16, " 10.40"},   {181, "LMT"},   {101, "ROD"}, {24, "Y"},
             {19, "20240102"}, {20, "090100"}, {21, "20240102"}, {23, "090100"}, {14, "1000"}, {15, "1000"},
             {120, "0"},       {121, "1000"},  {38, "0"}})}));
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(1, 1)) > reports; }));
        ASSERT_TRUE(PumpUntil([&] { return form_->GridQuote->Cells(4, 8).empty(); }))
            << form_->GridQuote->Cells(4, 8) << " left " << LeftOfSell();
    }
    const int before = Deletes();
    Click(0, 8);
    ASSERT_TRUE(PumpUntil([&] { return Deletes() == before + 2; })) << "the two buys, not the sell";
    QTest::keyClick(form_->GridQuote, Qt::Key_Space);
    ASSERT_TRUE(PumpUntil([&] { return Deletes() > before + 3; })) << "the space bar deletes all";
}

// The header and the 市價 rows through real presses of the mouse, as the trader clicks them: 刪賣出
// deletes the working sells, 全刪 every working order of the symbol, and a 市價 row orders at
// market on either side.
TEST_F(QuickFlipLink, RealClicksOnTheDeleteHeadersAndTheMarketRowsAct)
{
    Enter("2330");
    form_->SetConfirmOrders(false);
    form_->SetConfirmDeletes(false);
    form_->EditOrderQty->SetText("2");
    TAdvStringGrid* grid = form_->GridQuote;
    ASSERT_EQ("市價", grid->Cells(2, 1));
    const int bottom = grid->RowCount() - 2;
    ASSERT_EQ("市價", grid->Cells(2, bottom));
    const auto press = [&](int col, int row) {
        const TRect r = grid->CellRect(col, row);
        const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QWidget* target = row == 0 ? grid->horizontalHeader()->viewport() : grid->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, centre));
    };
    press(1, 1);
    press(3, bottom);
    ASSERT_TRUE(PumpUntil([&] { return server_.NewOrders("2330").size() == 2; }));
    std::vector<std::map<int, std::string>> orders = server_.NewOrders("2330");
    EXPECT_EQ("B", orders[0][17]);
    EXPECT_EQ("S0", orders[0][16]);
    EXPECT_EQ("MKT", orders[0][181]);
    EXPECT_EQ("S", orders[1][17]);
    EXPECT_EQ("S0", orders[1][16]);
    EXPECT_EQ("MKT", orders[1][181]);

    PushOrder("000001", 'B', 1000, "10.45");
    PushOrder("000002", 'S', 1000, "10.60");
    ASSERT_TRUE(PumpUntil([&] { return grid->Cells(0, grid->RowCount() - 1).rfind("1", 0) == 0; }));
    // 刪賣出 deletes the sell only; 全刪 then the rest.
    const int before = Deletes();
    press(4, 0);
    ASSERT_TRUE(PumpUntil([&] { return Deletes() == before + 1; })) << "刪賣出 sent nothing";
    const auto deleted = [&](const char* number) {
        int n = 0;
        for (const auto& in : server_.Received())
            n += in.body.find("6=D;") != std::string::npos &&
                in.body.find(std::string("9=") + number + ";") != std::string::npos;
        return n;
    };
    EXPECT_EQ(1, deleted("000002"));
    EXPECT_EQ(0, deleted("000001"));
    press(2, 0);
    ASSERT_TRUE(PumpUntil([&] { return deleted("000001") == 1; })) << "全刪 sent nothing";
}

} // namespace

} // namespace quickfliplink_test
