// TriggerListExecute against the real order link: what reaches the test order server, with and
// without the confirmation ticket, for a declined ticket, a nested call and a refused order.
#include "order/triggerlist/tests/triggerhost.h"

#include "platform/ui/buttons.h"

#include <QtTest/QTest>

namespace triggerexecute_test {

namespace {

using triggertest::OpenTicket;
using TriggerListExecuteOrders = triggertest::TriggerHost;

// A stored alert order: lots of code at price in the regular session, cash.
records::TOrderRecord StockOrder(const char* code, std::uint32_t shares, const char* price, char side = 'B')
{
    records::TOrderRecord o{};
    o.Exchange = 1;
    records::PutField(o.Symbol, code);
    o.Side = side;
    records::PutField(o.Price, price);
    o.OrderQty = shares;
    o.TradeType = '0';
    o.ProductClass = 'C';
    records::PutField(o.PriceType, "LMT");
    return o;
}

// Answers the ticket that shows next with its confirm (BitBtn1) or cancel (BitBtn2) button.
void AnswerNextTicket(const char* button, TForm* besides = nullptr)
{
    QTimer::singleShot(0, [button, besides] {
        TForm* ticket = nullptr;
        ASSERT_TRUE(plat::test::PumpUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("FormEntrustment") && w->isVisible() && w != besides)
                    ticket = static_cast<TForm*>(w);
            return ticket != nullptr;
        }));
        QTest::mouseClick(ticket->findChild<TBitBtn*>(button), Qt::LeftButton);
    });
}

TEST_F(TriggerListExecuteOrders, UnknownAccountQueuesNothing)
{
    records::AccountHeader header = StockHeader();
    records::PutField(header.AccountNo, "7777777");
    records::TOrderRecord order = StockOrder("2330", 1000, " 600");
    EXPECT_FALSE(TriggerListExecute(&header, &order));
    EXPECT_FALSE(TriggerListExecute(nullptr, &order));
    plat::test::PumpEvents();
    EXPECT_EQ(nullptr, OpenTicket());
    EXPECT_TRUE(server_.NewOrders("2330").empty());
}

TEST_F(TriggerListExecuteOrders, WithoutTicketEveryOrderGoesOut)
{
    Store("VenderProperty", "ShowAlertEntrustForm", "0");
    records::AccountHeader header = StockHeader();
    records::TOrderRecord first = StockOrder("2330", 2000, " 600");
    records::TOrderRecord second = StockOrder("2317", 1000, " 100", 'S');
    EXPECT_TRUE(TriggerListExecute(&header, &first));
    EXPECT_TRUE(TriggerListExecute(&header, &second));
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return server_.NewOrders("2330").size() == 1 && server_.NewOrders("2317").size() == 1; }));
    EXPECT_EQ(nullptr, OpenTicket());
}

// A declined ticket sends nothing; the order confirmed after it is the only one the server gets.
TEST_F(TriggerListExecuteOrders, DeclinedTicketSendsNothing)
{
    records::AccountHeader header = StockHeader();
    records::TOrderRecord declined = StockOrder("2317", 1000, " 100");
    records::TOrderRecord confirmed = StockOrder("2330", 1000, " 600");
    AnswerNextTicket("BitBtn2");
    EXPECT_TRUE(TriggerListExecute(&header, &declined));
    AnswerNextTicket("BitBtn1");
    EXPECT_TRUE(TriggerListExecute(&header, &confirmed));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return server_.NewOrders("2330").size() == 1; }));
    EXPECT_TRUE(server_.NewOrders("2317").empty());
}

// A call made while the first order's ticket is open sends its own order from its own drain; the
// first order follows when its ticket is confirmed. Each reaches the server once.
TEST_F(TriggerListExecuteOrders, NestedCallWhileTicketIsOpen)
{
    records::AccountHeader header = StockHeader();
    records::TOrderRecord outer = StockOrder("2330", 1000, " 600");
    records::TOrderRecord inner = StockOrder("2317", 1000, " 100");
    bool innerAnswer = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(plat::test::PumpUntil([] { return OpenTicket() != nullptr; }));
        TForm* first = OpenTicket();
        AnswerNextTicket("BitBtn1", first);
        innerAnswer = TriggerListExecute(&header, &inner);
        // The inner order is out before the outer ticket is answered.
        EXPECT_TRUE(plat::test::PumpUntil([&] { return server_.NewOrders("2317").size() == 1; }));
        EXPECT_TRUE(server_.NewOrders("2330").empty());
        QTest::mouseClick(first->findChild<TBitBtn*>("BitBtn1"), Qt::LeftButton);
    });
    EXPECT_TRUE(TriggerListExecute(&header, &outer));
    EXPECT_TRUE(innerAnswer);
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return server_.NewOrders("2330").size() == 1 && server_.NewOrders("2317").size() == 1; }));
}

// An order the order link refuses is named in a box and in the log, and its call answers false:
// here the logged-in account leads a group whose authority bars orders (BrokerLink's code 4).
class TriggerListRefusingLink : public TriggerListExecuteOrders {
protected:
    int LoginAuthority() const override { return 0x20; }
};

TEST_F(TriggerListRefusingLink, RefusedOrderAnswersFalse)
{
    Store("VenderProperty", "ShowAlertEntrustForm", "0");
    plat::test::MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    records::AccountHeader header = StockHeader();
    records::TOrderRecord order = StockOrder("2330", 1000, " 600");
    EXPECT_FALSE(TriggerListExecute(&header, &order));
    EXPECT_TRUE(boxes.Saw("2330"));
    EXPECT_TRUE(debug.Contains("<TriggerList.dll><OpenNewOrder refused 2330 : 4>"));
    EXPECT_TRUE(server_.NewOrders("2330").empty());
}

} // namespace

} // namespace triggerexecute_test
