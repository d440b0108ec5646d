/*
 * Turns order tickets into summary figures: quantities by product and side, quantities by trade
 * type, a money total, and the texts that display them. CountTicket and SumTradeType add to what
 * the caller passes in, so a fresh count needs zeroed totals. SumTradeType and BoxAmount skip
 * tickets whose price PriceOf cannot read, while CountTicket counts them regardless of price.
 */
#include "modules/bulkticket/batchsummary.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "platform/core/list.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace batchsummary {

namespace {

// Commas between groups of three digits of a text of digits, with or without a sign.
std::string Grouped(const std::string& digits)
{
    std::string out;
    // The sign is kept out of the digit count, otherwise -123456 would become "-,123,456". With
    // 1234567, commas fall where 6 and 3 digits remain: "1,234,567".
    std::size_t start = (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) ? 1 : 0;
    out = digits.substr(0, start);
    const std::size_t n = digits.size() - start;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[start + i];
    }
    return out;
}

// Any side other than 'B' ends up in the sell figures.
bool IsBuy(const TOrderForm& ticket)
{
    return ticket.Side == 'B';
}

} // namespace

bool IsCompoundOption(const TOrderForm& ticket)
{
    const std::string& code = ticket.CompoundCode.bytes;
    // The length test comes first because compare throws when the text is shorter than 7
    // characters. "ABCDEFG12" passes with a second leg of 9 or more characters; "ABCDEFG00" does
    // not.
    return code.size() >= 9 && code.compare(7, 2, "00") != 0 && ticket.SecondLeg.bytes.size() > 8;
}

void CountTicket(const TOrderForm& ticket, TCounters& counters)
{
    const std::int32_t q = ticket.OrderQty;
    const bool buy = IsBuy(ticket);
    switch (ticket.ProductClass) {
    case 'C':
    case 'F':
        counters[buy ? StockBuy : StockSell] += q;
        break;
    case 'D':
    case 'L':
        counters[buy ? OddLotBuy : OddLotSell] += q;
        break;
    case 'T':
        counters[buy ? FutureBuy : FutureSell] += q;
        break;
    case 'O':
        if (IsCompoundOption(ticket))
            counters[Compound] += q;
        else
            counters[buy ? OptionBuy : OptionSell] += q;
        break;
    case 'S':
        counters[buy ? ForeignBuy : ForeignSell] += q;
        break;
    default:
        break;
    }
}

// Accepts one finite number with optional spaces around it: " 25.5 " gives 25.5, while a blank
// text, "12a" and "inf" return false and leave price untouched.
bool PriceOf(const TOrderForm& ticket, double& price)
{
    const std::string& text = ticket.Price.bytes;
    const char* begin = text.c_str();
    while (*begin == ' ')
        ++begin;
    if (!*begin)
        return false;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    while (end && *end == ' ')
        ++end;
    if (!end || *end || !std::isfinite(value))
        return false;
    price = value;
    return true;
}

bool IsStockTicket(const TOrderForm& ticket)
{
    const char c = ticket.ProductClass;
    const char t = ticket.TradeType;
    return (c == 'C' || c == 'D' || c == 'F' || c == 'L') && (t == '0' || t == '1' || t == '2');
}

void SumTradeType(const TOrderForm& ticket, TTradeTypeSums& sums)
{
    double price = 0;
    // The price serves purely as a filter here. IsStockTicket also limits the trade type to '0' to
    // '2', which keeps the index below within 0 to 2.
    if (!IsStockTicket(ticket) || !PriceOf(ticket, price))
        return;
    const int type = ticket.TradeType - '0';
    (IsBuy(ticket) ? sums.Buy : sums.Sell)[type] += ticket.OrderQty;
}

double BoxAmount(const TList* rows, bool stockOnly, std::int32_t multiplier)
{
    double total = 0;
    if (!rows)
        return total;
    for (void* item : rows->Items()) {
        const auto* row = static_cast<const records::TAG_BULKTICKETDATA*>(item);
        if (!row || !row->Ticket)
            continue;
        double price = 0;
        if ((stockOnly && !IsStockTicket(*row->Ticket)) || !PriceOf(*row->Ticket, price))
            continue;
        // Converting the quantity to double first avoids 32-bit overflow. A quantity of 3 at 25.5
        // with multiplier 1000 adds 76500.
        total += static_cast<double>(row->Ticket->OrderQty) * price * multiplier;
    }
    return total;
}

std::string QuantityText(std::int32_t value)
{
    if (bookkeep::FormatQty) {
        char buffer[32] = {};
        // The result is copied into the returned string, so it may point into the local buffer. A
        // null result falls through to the plain format below.
        if (const char* text = bookkeep::FormatQty(value, buffer, nullptr))
            return text;
    }
    if (value == 0)
        return "--";
    return Grouped(std::to_string(value));
}

std::string AmountText(double amount)
{
    if (amount == 0)
        return "--";
    char text[64];
    // Tested on the absolute value, so negative totals are grouped too: -76500 becomes "-76,500".
    if (std::fabs(amount) >= 1000) {
        std::snprintf(text, sizeof text, "%.2f", amount);
        std::string s(text);
        const std::size_t dot = s.find('.');
        return Grouped(s.substr(0, dot));
    }
    std::snprintf(text, sizeof text, "%.2f", amount - 0.005);
    std::string s(text);
    const std::size_t dot = s.find('.');
    return s.substr(0, dot);
}

} // namespace batchsummary
