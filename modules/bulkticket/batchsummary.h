// The batch window's sums: the eleven order counters by product class and side, the quantities
// of the VKN mode by trade type, and the amount of a box, with the texts they are shown in.
// Plain helpers over the rows' tickets, shared by the batch form and its confirmation list.
#pragma once

#include <cstdint>
#include <string>

class TList;
class TOrderForm;

namespace batchsummary {

// The counters, in the order the batch form keeps them.
enum TCounter {
    StockBuy,
    StockSell,
    OddLotBuy,
    OddLotSell,
    FutureBuy,
    FutureSell,
    OptionBuy,
    OptionSell,
    Compound,
    ForeignBuy,
    ForeignSell,
    CounterCount
};
using TCounters = std::int32_t[CounterCount];

// An option order of two legs: its contract code has other than "00" at the eighth and ninth
// characters and its second-leg text is longer than eight characters.
bool IsCompoundOption(const TOrderForm& ticket);
// Adds the ticket's order quantity to the counter of its product class and side; other classes
// count nowhere.
void CountTicket(const TOrderForm& ticket, TCounters& counters);
// The ticket's price text as a number; false when it is none.
bool PriceOf(const TOrderForm& ticket, double& price);
// Stock classes (C, D, F, L) whose trade type is cash, margin or short: the rows that the VKN
// quantities and the amounts take.
bool IsStockTicket(const TOrderForm& ticket);

// The VKN quantities: cash, margin and short, each buy and sell.
struct TTradeTypeSums {
    std::int32_t Buy[3] = {};
    std::int32_t Sell[3] = {};
};
// Adds a stock ticket with a price to its trade type's sum; nothing for any other.
void SumTradeType(const TOrderForm& ticket, TTradeTypeSums& sums);
// Order quantity times price over the rows of a box (TAG_BULKTICKETDATA items) whose ticket is a
// stock ticket with a price, times the multiplier; in double precision, so that large totals keep
// their last digits.
double BoxAmount(const TList* rows, bool stockOnly, std::int32_t multiplier = 1);

// A quantity as the order data store words it: "--" for 0, else the number with a comma between
// groups of three digits (BookKeep's FormatQty when it is bound).
std::string QuantityText(std::int32_t value);
// An amount in the layout of BookKeep's FormatFloat ("--" for 0, two decimals, commas from 1,000
// up) cut before its decimal point: 1,234,567.89 gives "1,234,567".
std::string AmountText(double amount);

} // namespace batchsummary
