// The ladder's order sending over fixture records with BrokerLink's entry points answered here:
// the quantity, trade-type and price checks with their texts, the ticket by market (day-trade
// codes, range-market prices, the futures, option and spread compound codes, a spread's second
// leg), the stop inputs (ranges, warnings near the limits, a market trigger on a stock without
// limits), the trigger offset, a stop order's report tied to its stop, a cancelled confirmation
// ticket, a link that is down or drops while a box is open, a refused send that keeps no stop
// and no pending count, an over-long code, and SplitQuantity.
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/tests/ladderfixture.h"
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/splitquantity.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "testsupport/testkit.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace laddersend_test {

namespace {

struct Sent {
    records::AccountHeader account;
    records::TOrderRecord order;
};
std::vector<Sent> sent;
bool online = true;
std::int32_t answer = 0;
std::vector<records::AccountRecord*> accounts;
int ticketAnswer = 1;
int ticketsShown = 0;

bool OnLineStub()
{
    return online;
}
// The report node the link answers a new order with (none unless a case sets one).
records::ReportEntry* newReport = nullptr;
std::int32_t OpenStub(const records::AccountHeader* account, records::TOrderRecord* order, records::ReportEntry** entry)
{
    sent.push_back({*account, *order});
    if (entry)
        *entry = newReport;
    return answer;
}
bool ListAccountsStub(TItemCallback callback, void* data)
{
    for (records::AccountRecord* a : accounts)
        callback(a, data);
    return true;
}
std::int32_t TicketStub(TComponent*, TOrderForm*)
{
    ++ticketsShown;
    return ticketAnswer;
}

class LadderSend : public laddertest::LadderForm {
protected:
    void SetUp() override
    {
        sent.clear();
        online = true;
        answer = 0;
        newReport = nullptr;
        ticketAnswer = 1;
        ticketsShown = 0;
        brokerlink::OnLine = OnLineStub;
        brokerlink::OpenNewOrder = OpenStub;
        brokerlink::ListOrderAccount = ListAccountsStub;
        ticketkit::CreateGenEntrustForm = TicketStub;
        ASSERT_NO_FATAL_FAILURE(OpenForm());
    }
    void TearDown() override
    {
        CloseForm();
        brokerlink::OnLine = nullptr;
        brokerlink::OpenNewOrder = nullptr;
        brokerlink::ListOrderAccount = nullptr;
        ticketkit::CreateGenEntrustForm = nullptr;
        accounts.clear();
    }

    // A symbol of the market (1 stock "2330", 2 futures "TXFA7") priced 100 between 90 and 110,
    // with an account of the kind that trades it.
    void Hold(std::uint16_t market, std::uint16_t subMarket = 2, const char* code = nullptr)
    {
        EmptyQuoteValues();
        quote_.Key.exc = market;
        quote_.Key.sexc = market == 1 ? 0 : subMarket;
        std::strcpy(quote_.Key.sno, code ? code : market == 1 ? "2330" : "TXFA7");
        quote_.LAST = 100;
        quote_.CEIL = 110;
        quote_.FLOOR = 90;
        TradeIn(market == 1 ? 1000 : 1);
        HoldRecords();
        MakeAccount(market == 1 ? 'T' : 'F');
        accounts = {&account_};
        form_->FillAccounts();
        ASSERT_EQ(&account_, form_->Account());
        form_->TradingOverride = 1;
        // Every order choice open in the quick-order mode.
        form_->SetFreeStyle(true);
    }
};

TEST_F(LadderSend, QuantityAndTradeTypeChecksSendNothing)
{
    Hold(1);
    plat::test::MessageBoxRecorder boxes(IDOK);
    const struct {
        const char* quantity;
        int stockType;
        char side;
        const char* text;
    } cases[] = {
        {"", 0, 'B', "請填入下單數量！"},
        {"abc", 0, 'B', "請填入正確數值格式！"},
        {"0", 0, 'B', "請填入正確數值格式！"},
        {"1", 3, 'B', "無法執行委託買進，因為目前交易種類為 - 現沖賣。"},
    };
    for (const auto& c : cases) {
        form_->EditOrderQty->SetText(c.quantity);
        form_->SetStockOrderType(c.stockType);
        EXPECT_FALSE(form_->SendLadderOrder(0, c.side, true, 0, 0, "100", 0)) << c.quantity;
        EXPECT_EQ(c.text, boxes.Last().text) << c.quantity;
        EXPECT_EQ("策略搶價", boxes.Last().caption);
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(0, form_->PendingCount());
}

TEST_F(LadderSend, TicketsByMarket)
{
    const struct {
        std::uint16_t market, subMarket;
        int stockType, futuresType, priceType;
        char side;
        const char *price, *priceCode, *compound;
        char tradeType, dayTrade, productClass;
        const char* term;
    } cases[] = {
        // "現沖賣" sells as '7' with the day-trade mark.
        {1, 0, 3, 0, 0, 'S', " 100", "LMT", "", '7', 'Y', 'C', "ROD"},
        {1, 0, 0, 0, 0, 'B', " 100", "LMT", "", '0', 'N', 'C', "ROD"},
        // A range-market sell on a stock: "-0" without a price type.
        {1, 0, 0, 0, 2, 'S', "-0", "", "", '0', 'N', 'C', "ROD"},
        // Futures "當沖": '0' with the day-trade mark; "自動" is '9'.
        {2, 2, 0, 3, 0, 'B', " 100", "LMT", "IY0  0 001", '0', 'Y', 'T', "ROD"},
        {2, 2, 0, 0, 0, 'S', " 100", "LMT", "IN0  9 001", '9', 'N', 'T', "ROD"},
        {2, 2, 0, 1, 2, 'S', "T0", "MTL", "IN0  0 001", '0', 'N', 'T', "IOC"},
        {2, 2, 0, 1, 1, 'B', "S0", "MKT", "IN0  0 001", '0', 'N', 'T', "IOC"},
        // Options: their own class and compound code.
        {2, 3, 0, 1, 0, 'B', " 100", "LMT", "IN0  0 001", '0', 'N', 'O', "ROD"},
        // Spreads: the second leg on the other side, the sign of a negative price.
        {2, 5, 0, 1, 0, 'B', " 100", "LMT", "IN0  02011", '0', 'N', 'T', "ROD"},
        {2, 7, 0, 2, 0, 'S', " -5", "LMT", "IN0  12012", '1', 'N', 'T', "ROD"},
        {2, 5, 0, 1, 1, 'S', "S0", "MKT", "IN0  02011", '0', 'N', 'T', "IOC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " " + c.side + " " + std::to_string(c.market));
        Hold(c.market, c.subMarket);
        form_->EditOrderQty->SetText("2");
        form_->SetStockOrderType(c.stockType);
        form_->SetFuturesOrderType(c.futuresType);
        sent.clear();
        const std::string price = std::string(c.price).find("-5") != std::string::npos ? "-5" : "100";
        ASSERT_TRUE(form_->SendLadderOrder(0, c.side, true, 0, 0, price, c.priceType));
        ASSERT_EQ(1u, sent.size());
        const records::TOrderRecord& o = sent[0].order;
        const bool spread = c.market == 2 && (c.subMarket == 5 || c.subMarket == 7);
        EXPECT_EQ(spread ? (c.side == 'B' ? 'S' : 'B') : '\0', o.SecondLegSide);
        EXPECT_EQ(c.subMarket, o.SubExchange);
        EXPECT_STREQ(c.price, o.Price);
        EXPECT_STREQ(c.priceCode, o.PriceType);
        EXPECT_STREQ(c.compound, o.CompoundCode);
        EXPECT_EQ(c.tradeType, o.TradeType);
        EXPECT_EQ(c.dayTrade, o.TradeTypeMark);
        EXPECT_EQ(c.productClass, o.ProductClass);
        EXPECT_STREQ(c.term, o.TimeInForce);
        EXPECT_EQ(c.side, o.Side);
        EXPECT_EQ(c.market == 1 ? 2000u : 2u, o.OrderQty);
        EXPECT_STREQ("HS", o.OrderKind);
        EXPECT_STREQ("1234567", sent[0].account.AccountNo);
        EXPECT_EQ(1, form_->PendingCount()) << "the account switch of Hold starts the count afresh";
    }
}

TEST_F(LadderSend, UnderThePointerTheRowsHoldStillAndAClickOrdersAtThePriceShown)
{
    Hold(2);
    form_->EditOrderQty->SetText("1");
    form_->FillLadder();
    TAdvColumnGrid* grid = form_->GridQuote;
    const int centre = (grid->RowCount() - 2) / 2 + 1;
    ASSERT_GT(centre, 2);
    ASSERT_EQ("100", grid->Cells(5, centre));
    const std::string shown = grid->Cells(5, 2);
    const auto pointAt = [&](int col, int row) {
        const TRect r = grid->CellRect(col, row);
        const QPoint at = grid->viewport()->mapFrom(grid, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        QCursor::setPos(grid->viewport()->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(grid->viewport(), &move);
        return at;
    };
    // The day's first open shows the annotation page over the ladder: the pointer over the page
    // is not over the rows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != form_ && w->isVisible() && w->objectName() == "FormBrowser")
            w->hide();
    // The buy column of the row two below the header.
    const QPoint at = pointAt(3, 2);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form_->PointerOnPriceRows(); }));
    // A trade at 103 while the pointer rests there: the rows keep their prices.
    quote_.LAST = 103;
    form_->FillLadder();
    EXPECT_EQ(shown, grid->Cells(5, 2));
    EXPECT_EQ("100", grid->Cells(5, centre));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ('B', sent[0].order.Side);
    EXPECT_EQ(" " + shown, std::string(sent[0].order.Price));

    // Off the price rows (on the header) the ladder centres on the last price again at once.
    pointAt(5, 0);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return grid->Cells(5, centre) == "103"; })) << grid->Cells(5, centre);
}

TEST_F(LadderSend, AStopNearTheLimitDownAsksAndOkSendsWithTheStop)
{
    Hold(1);
    form_->EditOrderQty->SetText("1");
    form_->EditStopLoss->SetText("5");
    form_->EditStopProfit->SetText("2");
    form_->SetPriceType(1, true);
    {
        plat::test::MessageBoxRecorder boxes(IDCANCEL);
        EXPECT_FALSE(form_->SendLadderOrder(3, 'B', true, 0, 0, "91", 0));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(
            "停損檔數超過跌停價，請重新設定停損檔數。(跌停價 : 90)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。",
            boxes.Last().text);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(form_->Engine()->StopOrders().empty());
    }
    plat::test::MessageBoxRecorder boxes(IDOK);
    EXPECT_TRUE(form_->SendLadderOrder(3, 'B', true, 0, 0, "91", 0));
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(1u, sent.size());
    EXPECT_EQ(1u, form_->Engine()->StopOrders().size());
    EXPECT_EQ(1, form_->PendingCount());
}

// The stop inputs of a stop-loss/take-profit (3) or moving-stop (4) order: the ticks' range, the
// warnings near the limits, the trigger's price type on a stock without limits, and the offset of
// a limit trigger; a refusal sends nothing and arms nothing.
TEST_F(LadderSend, StopInputsAreCheckedBeforeAnythingGoesOut)
{
    const std::string range = "請重新設定停損檔數。\r\n\r\n輸入數量必須介於 1 ~ 9999！";
    const std::string lossBelow =
        "停損檔數超過跌停價，請重新設定停損檔數。(跌停價 : 90)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。";
    const std::string lossAbove =
        "停損檔數超過漲停價，請重新設定停損檔數。(漲停價 : 110)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。";
    const std::string profitAbove =
        "停利檔數超過漲停價，請重新設定停利檔數。(漲停價 : 110)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。";
    const std::string noLimits = "【台積電】沒有漲跌停限制！！！\n\r\n\r當策略條件觸發後委託送單只限使用 - 【限價】！";
    struct TCase {
        const char* name;
        bool limits; // the symbol has daily limits
        int mode;
        char side;
        const char* price;
        const char *stopLoss, *takeProfit, *movingStop, *offsetTicks;
        int triggerType; // 0 limit, 1 market
        int answer;
        std::vector<std::string> boxes;
        bool sent;
    };
    const TCase cases[] = {
        {"moving stop of no ticks", true, 4, 'B', "100", "5", "5", "0", "0", 1, IDOK, {range}, false},
        {"moving stop of too many", true, 4, 'B', "100", "5", "5", "10000", "0", 1, IDOK, {range}, false},
        {"below the floor, cancel", true, 4, 'B', "91", "5", "5", "5", "0", 1, IDCANCEL, {lossBelow}, false},
        {"moving stop below the floor, OK", true, 4, 'B', "91", "5", "5", "5", "0", 1, IDOK, {lossBelow}, true},
        {"a sell above the ceiling", true, 4, 'S', "108", "5", "5", "5", "0", 1, IDOK, {lossAbove}, true},
        {"moving stop inside the limits", true, 4, 'S', "100", "5", "5", "5", "0", 1, IDOK, {}, true},
        {"take profit above the ceiling", true, 3, 'B', "109", "5", "3", "5", "0", 1, IDCANCEL, {profitAbove}, false},
        {"market trigger without limits", false, 3, 'B', "100", "5", "5", "5", "0", 1, IDOK, {noLimits}, false},
        {"limit trigger without limits", false, 3, 'B', "100", "5", "5", "5", "2", 0, IDOK, {}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(1);
        records::PutField(quote_.name, plat::Utf8ToCp950("台積電").c_str());
        if (!c.limits)
            quote_.CEIL = quote_.FLOOR = 0;
        form_->ShowPositions();
        form_->EditOrderQty->SetText("1");
        form_->EditStopLoss->SetText(c.stopLoss);
        form_->EditStopProfit->SetText(c.takeProfit);
        form_->EditMoveStopLoss->SetText(c.movingStop);
        form_->EditOffsetTicks->SetText(c.offsetTicks);
        form_->SetPriceType(c.triggerType, true);
        sent.clear();
        plat::test::MessageBoxRecorder boxes(c.answer);
        const bool ok = form_->SendLadderOrder(c.mode, c.side, true, 0, 0, c.price, 0);
        std::vector<std::string> shown;
        for (const auto& box : boxes.Shown())
            shown.push_back(box.text);
        EXPECT_EQ(c.boxes, shown);
        EXPECT_EQ(c.sent, ok);
        EXPECT_EQ(c.sent ? 1u : 0u, sent.size());
        if (!c.sent) {
            EXPECT_TRUE(form_->Engine()->StopOrders().empty()) << "nothing armed";
        }
        if (c.sent) {
            ASSERT_EQ(1u, sent.size());
            EXPECT_EQ(" " + std::string(c.price), sent[0].order.Price);
            EXPECT_EQ(c.side, sent[0].order.Side);
            EXPECT_FALSE(form_->Engine()->StopOrders().empty()) << "the stop is armed for the order";
        }
        form_->Engine()->ClearStopOrders();
    }
}

// The offset of a limit trigger: a number within the up-down's range; anything else is refused with
// the request to set it; no offset without the limit radio.
TEST_F(LadderSend, TheTriggerOffsetIsANumberInItsRange)
{
    Hold(2);
    const std::string ask = "請先指定\"策略條件觸發後委託送單價格\"再使用策略搶價。";
    const struct {
        const char* text;
        int ticks;
        std::string box;
    } cases[] = {
        {"3", 3, ""},  {"0", 0, ""},    {"abc", -1, ask},
        {"", -1, ask}, {"-2", -1, ask}, {"10000", -1, ask + "\n數值超出範圍 (0 ~ 9999)"},
    };
    form_->SetPriceType(0, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        plat::test::MessageBoxRecorder boxes(IDOK);
        form_->EditOffsetTicks->SetText(c.text);
        EXPECT_EQ(c.ticks, form_->GetOffsetTicks());
        EXPECT_EQ(c.box, boxes.Last().text);
    }
    form_->SetPriceType(1, true);
    form_->EditOffsetTicks->SetText("abc");
    EXPECT_EQ(0, form_->GetOffsetTicks());
}

// The link's report of an order sent with a stop is tied to that stop, so its fills make the stop's
// settings; an order without a stop ties nothing.
TEST_F(LadderSend, TheReportOfAStopOrderIsTiedToItsStop)
{
    Hold(2);
    form_->EditOrderQty->SetText("1");
    form_->EditStopLoss->SetText("3");
    form_->EditStopProfit->SetText("3");
    form_->SetPriceType(1, true);
    records::ReportEntry report{};
    newReport = &report;
    ASSERT_TRUE(form_->SendLadderOrder(3, 'B', true, 0, 0, "100", 0));
    ASSERT_EQ(1u, form_->Engine()->StopOrders().size());
    EXPECT_TRUE(form_->Engine()->StopOrders()[0]->HasOrder(&report));
    EXPECT_EQ(1u, form_->Engine()->StopOrders()[0]->Orders.size()) << "once";
    records::ReportEntry plain{};
    newReport = &plain;
    ASSERT_TRUE(form_->SendLadderOrder(0, 'B', true, 0, 0, "100", 0));
    EXPECT_FALSE(form_->Engine()->StopOrders()[0]->HasOrder(&plain));
    form_->Engine()->ClearStopOrders();
    newReport = nullptr;
}

TEST_F(LadderSend, NothingGoesOutWithoutTheLinkOrWhenTheLinkRefuses)
{
    Hold(2);
    form_->EditOrderQty->SetText("1");
    form_->EditStopLoss->SetText("3");
    form_->EditStopProfit->SetText("3");
    form_->SetPriceType(1, true);

    online = false;
    EXPECT_FALSE(form_->SendLadderOrder(3, 'B', true, 0, 0, "100", 0));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(form_->Engine()->StopOrders().empty()) << "nothing armed";
    EXPECT_EQ(0, form_->PendingCount());

    // The link refuses: the stop registered for it goes again and the count stays.
    online = true;
    answer = 4;
    EXPECT_FALSE(form_->SendLadderOrder(3, 'B', true, 0, 0, "100", 0));
    EXPECT_EQ(1u, sent.size());
    EXPECT_TRUE(form_->Engine()->StopOrders().empty());
    EXPECT_EQ(0, form_->PendingCount());

    // A code longer than the order record's field sends nothing rather than a cut code.
    answer = 0;
    sent.clear();
    Hold(2, 2, "TXFA7TXFA7TXFA7TXFA7");
    EXPECT_FALSE(form_->SendLadderOrder(0, 'B', true, 0, 0, "100", 0));
    EXPECT_TRUE(sent.empty());
}

TEST_F(LadderSend, ACancelledTicketOrALinkLostUnderTheTicketSendsNothing)
{
    Hold(2);
    form_->EditOrderQty->SetText("1");
    form_->EditStopLoss->SetText("3");
    form_->EditStopProfit->SetText("3");
    form_->SetPriceType(1, true);
    form_->SetOrderPrompts(true, false);
    ticketAnswer = 2;
    EXPECT_FALSE(form_->SendLadderOrder(3, 'S', true, 0, 0, "100", 0));
    EXPECT_EQ(1, ticketsShown);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(form_->Engine()->StopOrders().empty());
    EXPECT_EQ(0, form_->PendingCount());

    // Confirmed, but the link went down while the ticket was open.
    ticketAnswer = 1;
    ticketkit::CreateGenEntrustForm = [](TComponent*, TOrderForm*) {
        online = false;
        return 1;
    };
    EXPECT_FALSE(form_->SendLadderOrder(0, 'S', true, 0, 0, "100", 0));
    EXPECT_TRUE(sent.empty());
}

TEST_F(LadderSend, AReachedSettingGoesOutInOrdersOf499Lots)
{
    Hold(1);
    TFlushSetting setting;
    setting.State = 1;
    setting.Cond1.Side = 'S';
    setting.Quantity = 1200;
    setting.TradeType = '0';
    setting.ProductClass = 'C';
    setting.PriceKind = pkLimit;
    setting.OrderPriceText = "101";
    ASSERT_TRUE(form_->Engine()->OnTrigger);
    EXPECT_TRUE(form_->Engine()->OnTrigger(setting));
    ASSERT_EQ(3u, sent.size());
    const std::uint32_t shares[] = {499000, 499000, 202000};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shares[i], sent[i].order.OrderQty);
        EXPECT_EQ('S', sent[i].order.Side);
        EXPECT_STREQ(" 101", sent[i].order.Price);
        EXPECT_STREQ("ROD", sent[i].order.TimeInForce);
    }
    // The link refuses: the setting's hand-over fails.
    answer = 7;
    EXPECT_FALSE(form_->Engine()->OnTrigger(setting));
}

TEST(SplitQuantity, SecuritiesOrdersHoldAtMost499Lots)
{
    EXPECT_EQ((std::vector<std::int32_t>{499, 499, 202}), SplitQuantity(1200, true));
    EXPECT_EQ((std::vector<std::int32_t>{499, 1}), SplitQuantity(500, true));
    EXPECT_EQ((std::vector<std::int32_t>{499}), SplitQuantity(499, true));
    EXPECT_EQ((std::vector<std::int32_t>{1200}), SplitQuantity(1200, false));
    EXPECT_TRUE(SplitQuantity(0, true).empty());
}

} // namespace

} // namespace laddersend_test
