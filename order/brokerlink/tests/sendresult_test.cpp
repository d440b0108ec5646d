#include "order/brokerlink/sendresult.h"

#include <gtest/gtest.h>

namespace sendresult_test {

using ordersend::TOrderSendResult;

// The numbers the exports answer are the callers' contract: each outcome keeps its number.
TEST(OrderSendResult, EachOutcomeKeepsTheNumberItsExportAnswers)
{
    const struct {
        TOrderSendResult result;
        int newOrder;
        int recover;
    } cases[] = {
        {TOrderSendResult::Queued, 0, 0},
        {TOrderSendResult::NoAccountKey, 1, 107},
        {TOrderSendResult::NoTicket, 2, 107},
        {TOrderSendResult::UnknownAccount, 3, 107},
        {TOrderSendResult::NoEntry, 5, 101},
        {TOrderSendResult::NoRequest, 5, 102},
        {TOrderSendResult::BadFunction, 5, 103},
        {TOrderSendResult::NoEntryAccount, 5, 104},
        {TOrderSendResult::NoEntryRecord, 5, 105},
        {TOrderSendResult::AccountBarred, 4, 106},
        {TOrderSendResult::TicketRefused, 5, 107},
        {TOrderSendResult::NoSigningTexts, 6, 108},
        {TOrderSendResult::SignedRefused, 7, 109},
        {TOrderSendResult::SigningFailed, 8, 110},
        {TOrderSendResult::UnsignedRefused, 9, 111},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ordersend::NewOrderCode(c.result), c.newOrder) << static_cast<int>(c.result);
        EXPECT_EQ(ordersend::RecoverOrderCode(c.result), c.recover) << static_cast<int>(c.result);
    }
}

} // namespace sendresult_test
