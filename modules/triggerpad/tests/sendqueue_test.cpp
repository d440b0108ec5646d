// TriggerListExecute against the real order link: what reaches the test order server with and
// without the confirmation ticket, for a cancelled ticket, a nested call, an unknown account and a
// link that is down; and the price words and exchange rule each order goes out with.
#include "modules/triggerpad/tests/triggerpadhost.h"

#include "modules/triggerpad/triggerpadlibrary.h"

#include "platform/ui/buttons.h"

#include <QtTest/QTest>

namespace sendqueue_test {

namespace {

using triggerpadtest::OpenTicket;
using triggerpadtest::StockOrder;

// Answers the ticket that shows next (besides the one given) with its confirm (BitBtn1) or
// cancel (BitBtn2) button.
void AnswerNextTicket(const char* button, TForm* besides = nullptr)
{
    QTimer::singleShot(0, [button, besides] {
        TForm* ticket = nullptr;
        ASSERT_TRUE(plat::test::PumpUntil([&] { return (ticket = OpenTicket(besides)) != nullptr; }));
        QTest::mouseClick(ticket->findChild<TBitBtn*>(button), Qt::LeftButton);
    });
}

TEST(TriggerPadPriceWords, TheLastMatchingRowWins)
{
    struct TCase {
        const char* word;
        const char* before;
        const char* after;
        int exchange;
        int subBefore;
        int subAfter;
    };
    const TCase cases[] = {
        {"跌停", "跌停", "-0", 1, 0, 0}, {"漲停", "x", "+0", 1, 0, 0},      {"市價", "市價", " 0", 1, 0, 0},
        {"範圍市價", "", "T0", 2, 0, 0}, {" 600", " 600", " 600", 1, 0, 0}, {"600", " 600", " 600", 16, 3, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.word);
        records::TOrderRecord order{};
        order.Exchange = static_cast<std::int16_t>(c.exchange);
        order.SubExchange = static_cast<std::int16_t>(c.subBefore);
        records::PutField(order.Price, c.before);
        triggerpad::PrepareForSending(c.word, order);
        EXPECT_EQ(c.after, records::FieldString(order.Price));
        EXPECT_EQ(c.subAfter, order.SubExchange);
    }
}

class TriggerPadSendQueue : public triggerpadtest::TriggerPadHost { };

// With confirmation on, a cancelled ticket drops only its own order.
TEST_F(TriggerPadSendQueue, CancelledTicketDropsOnlyItsOrder)
{
    records::AccountHeader header = StockHeader();
    records::TOrderRecord declined = StockOrder("2317", 1000, " 100");
    records::TOrderRecord confirmed = StockOrder("2330", 1000, plat::Utf8ToCp950("跌停").c_str());
    AnswerNextTicket("BitBtn2");
    EXPECT_TRUE(TriggerListExecute(&header, &declined));
    AnswerNextTicket("BitBtn1");
    EXPECT_TRUE(TriggerListExecute(&header, &confirmed));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return server_.NewOrders("2330").size() == 1; }));
    EXPECT_TRUE(server_.NewOrders("2317").empty());
    EXPECT_EQ("-0", server_.NewOrders("2330")[0].at(16));
}

// A call made while the first order's ticket is open sends its own order first; the first order
// follows when its ticket is confirmed, and each reaches the server once.
TEST_F(TriggerPadSendQueue, NestedCallSendsItsOwnOrderFirst)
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
        EXPECT_TRUE(plat::test::PumpUntil([&] { return server_.NewOrders("2317").size() == 1; }));
        EXPECT_TRUE(server_.NewOrders("2330").empty());
        QTest::mouseClick(first->findChild<TBitBtn*>("BitBtn1"), Qt::LeftButton);
    });
    EXPECT_TRUE(TriggerListExecute(&header, &outer));
    EXPECT_TRUE(innerAnswer);
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return server_.NewOrders("2330").size() == 1 && server_.NewOrders("2317").size() == 1; }));
    EXPECT_EQ("S600", server_.NewOrders("2330")[0].at(16));
}

TEST_F(TriggerPadSendQueue, UnknownAccountOrOffLineQueuesNothing)
{
    records::AccountHeader header = StockHeader();
    records::PutField(header.AccountNo, "7777777");
    records::TOrderRecord order = StockOrder("2330", 1000, " 600");
    EXPECT_FALSE(TriggerListExecute(&header, &order));
    EXPECT_FALSE(TriggerListExecute(nullptr, &order));
    plat::test::PumpEvents();
    EXPECT_EQ(nullptr, OpenTicket());

    // With the link down the caller keeps its order: nothing is queued or reported sent.
    header = StockHeader();
    server_.Drop();
    ASSERT_TRUE(plat::test::PumpUntil([] { return !brokerlink::OnLine(); }));
    EXPECT_FALSE(TriggerListExecute(&header, &order));
    plat::test::PumpEvents();
    EXPECT_EQ(nullptr, OpenTicket());
    EXPECT_TRUE(server_.NewOrders("2330").empty());
}

// Confirmation asked for and no ticket library: the order is not confirmed and never goes out
// unconfirmed.
class TriggerPadWithoutTicketKit : public triggerpadtest::TriggerPadHost {
protected:
    bool WithTicketKit() const override { return false; }
};

TEST_F(TriggerPadWithoutTicketKit, NothingGoesOutUnconfirmed)
{
    records::AccountHeader header = StockHeader();
    records::TOrderRecord order = StockOrder("2330", 1000, " 600");
    EXPECT_TRUE(TriggerListExecute(&header, &order));
    plat::test::PumpEvents();
    EXPECT_TRUE(server_.NewOrders("2330").empty());
}

// Set-up item 4 switches the ticket off: every order goes out at once, its price word coded.
class TriggerPadWithoutTicket : public triggerpadtest::TriggerPadHost {
protected:
    void WriteRootFiles() override
    {
        for (const char* file :
             {"CommonLib/OrderInitialSetup/OrdConfig_d.ini", "CommonLib/OrderInitialSetup/OrderSetupList_d.ini",
              "CommonLib/OrderInitialSetup/OrderSetupItem_d.ini"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(file)) << file;
        // The user's list is the shipped one (its order numbers the items) with the item on.
        std::string list = Root.Read("CommonLib/OrderInitialSetup/OrderSetupList_d.ini");
        const std::size_t section = list.find("[NoEntrustPrompt]");
        ASSERT_NE(std::string::npos, section);
        const std::size_t enabled = list.find("Enabled=0", section);
        ASSERT_NE(std::string::npos, enabled);
        list.replace(enabled, 9, "Enabled=1");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", list);
    }
};

TEST_F(TriggerPadWithoutTicket, EveryOrderGoesOutWithItsPriceCode)
{
    ASSERT_EQ(TSetupValue(true), HostBookKeep->GetOrderSetupData(4, 4));
    records::AccountHeader header = StockHeader();
    records::TOrderRecord market = StockOrder("2330", 2000, plat::Utf8ToCp950("市價").c_str());
    records::TOrderRecord limit = StockOrder("2317", 1000, " 100", 'S');
    // A ticket that shows after all is cancelled, so that the case fails rather than waits.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (TForm* ticket = OpenTicket())
            QTest::mouseClick(ticket->findChild<TBitBtn*>("BitBtn2"), Qt::LeftButton);
    });
    guard.start(50);
    EXPECT_TRUE(TriggerListExecute(&header, &market));
    EXPECT_TRUE(TriggerListExecute(&header, &limit));
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return server_.NewOrders("2330").size() == 1 && server_.NewOrders("2317").size() == 1; }));
    EXPECT_EQ(nullptr, OpenTicket());
    EXPECT_EQ("S0", server_.NewOrders("2330")[0].at(16));
    EXPECT_EQ("S100", server_.NewOrders("2317")[0].at(16));
}

// An order the order link refuses before it goes (a symbol it cannot write) is told in a box
// naming it and its code; the orders queued with it still go, and the call answers false.
TEST_F(TriggerPadWithoutTicket, ARefusedOrderIsToldInABox)
{
    plat::test::MessageBoxRecorder boxes;
    records::AccountHeader header = StockHeader();
    records::TOrderRecord refused = StockOrder("23;30", 1000, " 600");
    EXPECT_FALSE(TriggerListExecute(&header, &refused));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("下單訊息(M) - 無法下單", boxes.Last().caption);
    EXPECT_EQ(0u, boxes.Last().text.rfind("警示單 23;30 未送出（下單回應代碼 ", 0)) << boxes.Last().text;

    // While another module's order error box is up, the refusal shows nothing more.
    boxes.Clear();
    ASSERT_NO_FATAL_FAILURE(SetErrorShowing(true));
    EXPECT_FALSE(TriggerListExecute(&header, &refused));
    EXPECT_EQ(0, boxes.Count());
    ASSERT_NO_FATAL_FAILURE(SetErrorShowing(false));

    records::TOrderRecord good = StockOrder("2317", 1000, " 100");
    EXPECT_TRUE(TriggerListExecute(&header, &good));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return server_.NewOrders("2317").size() == 1; }));
    EXPECT_EQ(0, boxes.Count());
}

} // namespace

} // namespace sendqueue_test
