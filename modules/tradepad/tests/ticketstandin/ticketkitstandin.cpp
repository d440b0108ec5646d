// A stand-in for the order tickets library TicketKit, for the order form's tests: its
// confirmation ticket shows nothing and answers what the test set, optionally writing a price
// text into the ticket first as a user's edit on the ticket would. The test copies it into the
// application root's CommonLib folder under the library's own name.
#include "common/orders/orderform.h"

#include <cstdint>
#include <string>

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

class TComponent;

namespace {

std::int32_t g_answer = 1;
std::int32_t g_calls = 0;
std::string g_price;
bool g_writePrice = false;
std::string g_lastSymbol;

} // namespace

STANDIN_EXPORT std::int32_t CreateGenEntrustForm(TComponent*, TOrderForm* ticket)
{
    ++g_calls;
    if (ticket) {
        g_lastSymbol = ticket->Symbol.bytes;
        if (g_writePrice)
            ticket->Price = records::CodePageText(g_price);
    }
    return g_answer;
}

// Test control: the answer of the next tickets, and a price the ticket writes (none when null).
STANDIN_EXPORT void TicketStandInSet(std::int32_t answer, const char* price)
{
    g_answer = answer;
    g_writePrice = price != nullptr;
    g_price = price ? price : "";
    g_calls = 0;
}

// How many tickets were shown since the last TicketStandInSet, and the last ticket's symbol.
STANDIN_EXPORT std::int32_t TicketStandInCalls()
{
    return g_calls;
}

STANDIN_EXPORT const char* TicketStandInLastSymbol()
{
    return g_lastSymbol.c_str();
}
