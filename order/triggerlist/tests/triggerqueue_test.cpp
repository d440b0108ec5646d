// The pending alert-order queue on its own: what a drain sends, drops and reports, in which order,
// and what the call answers, with the order link's steps replaced by recorders.
#include "order/triggerlist/triggerqueue.h"

#include "common/bindings/orderinterface.h"
#include "common/records/codepagetext.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace triggerqueue_test {

namespace {

records::TOrderRecord Order(const char* symbol, std::int16_t exchange = 1, std::int16_t second = 0)
{
    records::TOrderRecord order{};
    order.Exchange = exchange;
    order.SubExchange = second;
    records::PutField(order.Symbol, symbol);
    return order;
}

records::AccountHeader Header(char kind = 'T')
{
    records::AccountHeader header{};
    records::PutField(header.BranchCode, "9A95");
    records::PutField(header.AccountNo, "2222222");
    header.AccountType = kind;
    return header;
}

struct TRecorder;
TRecorder* g_recorder = nullptr;

// Records what the drain does; every step answers as told. Sending runs the library's own send
// step, with BrokerLink's OpenNewOrder replaced by a stub that records the order as handed over.
struct TRecorder {
    TRecorder()
    {
        g_recorder = this;
        previous_ = brokerlink::OpenNewOrder;
        brokerlink::OpenNewOrder = [](const records::AccountHeader*, records::TOrderRecord* order,
                                      records::ReportEntry**) -> std::int32_t { return g_recorder->Received(*order); };
    }
    ~TRecorder()
    {
        brokerlink::OpenNewOrder = previous_;
        g_recorder = nullptr;
    }
    std::int32_t Received(const records::TOrderRecord& order)
    {
        sent.push_back(records::FieldString(order.Symbol) + "/" + std::to_string(order.SubExchange));
        return code(*sending_);
    }

    std::vector<std::string> sent;
    std::vector<std::pair<std::string, std::int32_t>> refused;
    std::vector<std::string> confirmed;
    std::function<bool(TTriggerOrderItem&)> confirm = [](TTriggerOrderItem&) { return true; };
    std::function<std::int32_t(TTriggerOrderItem&)> code = [](TTriggerOrderItem&) { return 0; };

    TTriggerOrderSteps Steps()
    {
        TTriggerOrderSteps s;
        s.KnownAccount = [](const records::AccountHeader& h) { return h.AccountType == 'T'; };
        s.Confirm = [this](TTriggerOrderItem& item) {
            confirmed.push_back(records::FieldString(item.Order.Symbol));
            return confirm(item);
        };
        s.Send = [this](TTriggerOrderItem& item) {
            TTriggerOrderItem* outer = sending_;
            sending_ = &item;
            const std::int32_t result = SendTriggerOrder(item);
            sending_ = outer;
            return result;
        };
        s.Refused = [this](const TTriggerOrderItem& item, std::int32_t c) {
            refused.emplace_back(records::FieldString(item.Order.Symbol), c);
        };
        return s;
    }

private:
    decltype(brokerlink::OpenNewOrder) previous_ = nullptr;
    TTriggerOrderItem* sending_ = nullptr;
};

TEST(TriggerOrderQueue, SendsQueuedOrderAndSetsNoSecondExchangeForExchange16)
{
    TTriggerOrderQueue queue;
    TRecorder r;
    EXPECT_TRUE(queue.Execute(Header(), Order("2330", 1, 0), r.Steps()));
    EXPECT_TRUE(queue.Execute(Header(), Order("ESH4", 16, 3), r.Steps()));
    EXPECT_TRUE(queue.Execute(Header(), Order("TXFC4", 2, 3), r.Steps()));
    EXPECT_EQ((std::vector<std::string>{"2330/0", "ESH4/-1", "TXFC4/3"}), r.sent);
    EXPECT_EQ(0u, queue.PendingCount());
}

TEST(TriggerOrderQueue, UnknownAccountQueuesNothing)
{
    TTriggerOrderQueue queue;
    TRecorder r;
    EXPECT_FALSE(queue.Execute(Header('X'), Order("2330"), r.Steps()));
    EXPECT_TRUE(r.confirmed.empty());
    EXPECT_TRUE(r.sent.empty());
}

// A declined ticket drops its order and the call still answers true; a refused order is reported
// and makes its own call answer false.
TEST(TriggerOrderQueue, DeclinedDroppedRefusedReported)
{
    TTriggerOrderQueue queue;
    TRecorder r;
    r.confirm = [](TTriggerOrderItem& item) { return records::FieldString(item.Order.Symbol) != "2317"; };
    r.code = [](TTriggerOrderItem& item) { return records::FieldString(item.Order.Symbol) == "6666" ? 5 : 0; };
    EXPECT_TRUE(queue.Execute(Header(), Order("2317"), r.Steps()));
    EXPECT_FALSE(queue.Execute(Header(), Order("6666"), r.Steps()));
    EXPECT_TRUE(queue.Execute(Header(), Order("2330"), r.Steps()));
    EXPECT_EQ((std::vector<std::string>{"6666/0", "2330/0"}), r.sent);
    ASSERT_EQ(1u, r.refused.size());
    EXPECT_EQ("6666", r.refused[0].first);
    EXPECT_EQ(5, r.refused[0].second);
}

// A call made while the first call's ticket is open (the ticket runs the message loop) queues and
// drains on its own: the lock is not held meanwhile, and each order goes out once.
TEST(TriggerOrderQueue, NestedCallDuringTicketSendsBothOnce)
{
    TTriggerOrderQueue queue;
    TRecorder r;
    bool nested = false;
    r.confirm = [&](TTriggerOrderItem& item) {
        if (records::FieldString(item.Order.Symbol) == "2330" && !nested) {
            nested = true;
            EXPECT_TRUE(queue.Execute(Header(), Order("2317"), r.Steps()));
        }
        return true;
    };
    EXPECT_TRUE(queue.Execute(Header(), Order("2330"), r.Steps()));
    EXPECT_EQ((std::vector<std::string>{"2317/0", "2330/0"}), r.sent);
    EXPECT_EQ(0u, queue.PendingCount());
}

TEST(TriggerOrderQueue, LockHeldElsewhereRefusesQueuingAndUnloadKeepsItems)
{
    plat::test::DebugCapture debug;
    TTriggerOrderQueue queue(std::chrono::milliseconds(20));
    TRecorder r;
    ASSERT_TRUE(queue.Lock());
    EXPECT_FALSE(queue.Execute(Header(), Order("2330"), r.Steps()));
    bool locked = true;
    EXPECT_TRUE(queue.TakeAll(locked).empty());
    EXPECT_FALSE(locked);
    queue.Unlock();
    EXPECT_TRUE(r.sent.empty());
    bool seen = false;
    for (const std::string& line : debug.Lines())
        seen = seen || line == "<TriggerList.dll><Create Order TimeOut : 3 sec.>";
    EXPECT_TRUE(seen);
}

} // namespace

} // namespace triggerqueue_test
