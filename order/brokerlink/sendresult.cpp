/*
 * Translates the link's inner send result into the numbers callers get, with one table for new
 * orders and one for changes and cancels. Refusals common to both have a different number in each:
 * AccountBarred is 4 for a new order and 106 for a change.
 */
#include "order/brokerlink/sendresult.h"

namespace ordersend {

std::int32_t NewOrderCode(TOrderSendResult result)
{
    // There is no default branch, so a compiler that checks enum switches can point out a result
    // added later without a number.
    switch (result) {
    case TOrderSendResult::Queued:
        return 0;
    case TOrderSendResult::NoAccountKey:
        return 1;
    case TOrderSendResult::NoTicket:
        return 2;
    case TOrderSendResult::UnknownAccount:
        return 3;
    case TOrderSendResult::AccountBarred:
        return 4;
    case TOrderSendResult::TicketRefused:
        return 5;
    case TOrderSendResult::NoSigningTexts:
        return 6;
    case TOrderSendResult::SignedRefused:
        return 7;
    case TOrderSendResult::SigningFailed:
        return 8;
    case TOrderSendResult::UnsignedRefused:
        return 9;
    // A change's refusals never come from a new order; a ticket that cannot go is the nearest.
    case TOrderSendResult::NoEntry:
    case TOrderSendResult::NoRequest:
    case TOrderSendResult::BadFunction:
    case TOrderSendResult::NoEntryAccount:
    case TOrderSendResult::NoEntryRecord:
        return 5;
    }
    // Reached only by a value outside the enum; it answers like TicketRefused.
    return 5;
}

// Queued is 0 here too, so callers can test success alike for both kinds of order.
std::int32_t RecoverOrderCode(TOrderSendResult result)
{
    switch (result) {
    case TOrderSendResult::Queued:
        return 0;
    case TOrderSendResult::NoEntry:
        return 101;
    case TOrderSendResult::NoRequest:
        return 102;
    case TOrderSendResult::BadFunction:
        return 103;
    case TOrderSendResult::NoEntryAccount:
        return 104;
    case TOrderSendResult::NoEntryRecord:
        return 105;
    case TOrderSendResult::AccountBarred:
        return 106;
    case TOrderSendResult::TicketRefused:
        return 107;
    case TOrderSendResult::NoSigningTexts:
        return 108;
    case TOrderSendResult::SignedRefused:
        return 109;
    case TOrderSendResult::SigningFailed:
        return 110;
    case TOrderSendResult::UnsignedRefused:
        return 111;
    // A new order's refusals never come from a change; a request that cannot go is the nearest.
    case TOrderSendResult::NoAccountKey:
    case TOrderSendResult::NoTicket:
    case TOrderSendResult::UnknownAccount:
        return 107;
    }
    // As above, a value outside the enum answers like a refused ticket.
    return 107;
}

} // namespace ordersend
