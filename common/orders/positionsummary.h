// The stock position summary of one reserve: its position details summed by trade method, market,
// item code and side into a 264-byte record whose fields the order windows read by number (the
// 32-bit fields counted from 0). Trade methods: '0' cash, '1' and '3' margin purchase, '2' and '4'
// short sale; side 'S' sell, anything else buy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace records {
struct AccountRecord;
struct ReportEntry;
struct ReserveRecord;
} // namespace records

struct TStockPositionSummary {
    std::int32_t CurrentQty3And13; // 0: item 4 of markets 3 and 13, any trade method
    std::int32_t Item12; // 1
    std::int32_t Cash3And13Yesterday; // 2: item 0, summed
    std::int32_t Cash3And13CurrentBuy; // 3: item 4
    std::int32_t Cash3And13CurrentSell; // 4
    std::int32_t Cash3And13Item1Buy; // 5: summed
    std::int32_t Cash3And13Item1Sell; // 6: summed
    std::int32_t Cash3And13BoughtToday; // 7: item 2, summed
    std::int32_t Cash3And13SoldToday; // 8: item 2, summed
    std::int32_t Item13; // 9
    std::int32_t CashYesterday; // 10: item 0 of other markets, summed
    std::int32_t CashCurrentBuy; // 11
    std::int32_t CashCurrentSell; // 12
    std::int32_t CashItem1Buy; // 13: summed
    std::int32_t CashItem1Sell; // 14: summed
    std::int32_t CashBoughtToday; // 15: summed
    std::int32_t CashSoldToday; // 16: summed
    std::int32_t Item14; // 17: sell side only
    std::int32_t Item15; // 18: sell side only
    std::int32_t MarginYesterday; // 19: summed
    std::int32_t MarginCurrent; // 20: both sides; computed when never seen
    std::int32_t MarginItem1Buy; // 21: summed
    std::int32_t MarginItem1Sell; // 22: summed
    std::int32_t MarginBoughtToday; // 23: summed
    std::int32_t MarginSoldToday; // 24: summed
    std::int32_t ShortYesterday; // 25: summed
    std::int32_t ShortCurrent; // 26: both sides; computed when never seen
    std::int32_t ShortItem1Buy; // 27: summed
    std::int32_t ShortItem1Sell; // 28: summed
    std::int32_t ShortBoughtToday; // 29: summed
    std::int32_t ShortSoldToday; // 30: summed
    double Item5Of3And13; // 128
    double Item5BuyOf3And13;
    double Item5SellOf3And13;
    double Item5BuyOther;
    double Item5SellOther;
    double Item7CashMargin;
    double Item8CashMargin;
    double Item7Short;
    double Item8Short;
    std::int32_t Item9Margin; // 200
    std::int32_t Item10Margin;
    std::int32_t Item9Short;
    std::int32_t Item10Short;
    double Item9AmountMarginBuy; // 216
    double Item9AmountMarginSell;
    double Item10AmountBuy;
    double Item9AmountShortBuy;
    double Item9AmountShortSell;
    double Item10AmountSell;
};
static_assert(sizeof(TStockPositionSummary) == 264, "the summary is 264 bytes");
static_assert(offsetof(TStockPositionSummary, CashYesterday) == 10 * 4);
static_assert(offsetof(TStockPositionSummary, CashItem1Sell) == 14 * 4);
static_assert(offsetof(TStockPositionSummary, ShortSoldToday) == 30 * 4);
static_assert(offsetof(TStockPositionSummary, Item5Of3And13) == 128);
static_assert(offsetof(TStockPositionSummary, Item9Margin) == 200);
static_assert(offsetof(TStockPositionSummary, Item9AmountMarginBuy) == 216);

// Zeroes the summary and sums the reserve's details in use into it; false (summary zeroed)
// without a reserve or summary.
bool SummarizeStockPosition(const records::ReserveRecord* reserve, TStockPositionSummary* summary);

// The first closable quantity of a reserve: the other markets' cash of yesterday less their
// item-1 sells (fields 10 and 14).
std::int32_t ReserveCashFreeQty(const TStockPositionSummary& summary);

// The cash shares a stock reserve holds, whole lots (item 4 of the other markets) and odd shares
// (item 4 of markets 3 and 13) together, and what a share of them cost: the server's average
// prices of the two parts (item 5), weighted by their shares; a part without a price takes the
// other's. Below 0 the shares were sold ahead, at the sell side's prices. Every window that shows
// a stock holding's cost takes it from here, so they all show the one figure. Cost is NaN when
// the server told no price.
struct TCashHolding {
    std::int64_t Shares = 0;
    double Cost = 0;
};
TCashHolding CashHoldingOf(const TStockPositionSummary& summary);

// A holding as a trader counts it: whole lots of unit shares by their number ("2"), anything else
// in shares with a "," every three digits and the share word ("1,049股"); a unit below 1 counts as
// 1, so contracts show their number. A sign is kept.
std::string HoldingQuantityText(std::int64_t shares, std::int32_t unit);

// The futures position summary of one reserve of markets 7, 8 and 16, 80 bytes.
struct TFuturesPositionSummary {
    std::int32_t OffsetQty; // 0: item 3, else computed from the day's figures
    std::int32_t YesterdayBuy; // 4: item 0, summed per side
    std::int32_t YesterdaySell;
    std::int32_t Item1Buy; // 12: summed per side
    std::int32_t Item1Sell;
    std::int32_t FilledBuy; // 20: item 2, summed per side
    std::int32_t FilledSell;
    std::int32_t NetLong; // 28: item 4, summed per side; computed without item 3
    std::int32_t NetShort;
    double AvgLongPrice; // 40: item 5 per side, last value
    double AvgShortPrice;
    double BuyAmount; // 56: every non-zero amount, summed per side
    double SellAmount;
    double Item3Third; // 72: the item-3 detail's third value
};
static_assert(sizeof(TFuturesPositionSummary) == 80, "the summary is 80 bytes");
static_assert(offsetof(TFuturesPositionSummary, AvgLongPrice) == 40);
static_assert(offsetof(TFuturesPositionSummary, Item3Third) == 72);

// Zeroes the summary; fills it from a reserve of market 7, 8 or 16 only.
void SummarizeFuturesPosition(const records::ReserveRecord* reserve, TFuturesPositionSummary* summary);

// The one cost rule of a holding, which every window that shows a holding's cost or profit uses:
// the moving average. A signed quantity (bought above 0, sold below) is held at its average cost;
// a fill on the other side closes what it can at that cost and realises (price - cost) x quantity
// x the point value (1 for shares) without moving the cost; a fill on the same side, or beyond
// what was held, opens at its price and moves the average. So the cost is that of the shares
// still held, and what was realised and what is unrealised add up to the day's cash flow and the
// holding's worth at the last price. Fills are taken in the order they are added.
class TMovingCost {
public:
    // What was held before the day's fills.
    void Open(double quantity, double cost);
    void Add(double quantity, double price, double pointValue = 1);

    double Quantity() const { return quantity_; }
    // NaN when nothing is held.
    double Cost() const;
    double Realised() const { return realised_; }
    // Whether a fill closed anything (what realised may be 0).
    bool Closed() const { return closed_; }
    // The profit of what is held at the last price; NaN without a price or a holding.
    double Unrealised(double last, double pointValue = 1) const;

private:
    double quantity_ = 0;
    double cost_ = 0;
    double realised_ = 0;
    bool closed_ = false;
};

// The day's fills of one stock reserve (item 2 of the details in use): shares and money per side,
// of every trade method or of cash alone.
struct TDayFills {
    std::int64_t Bought = 0;
    std::int64_t Sold = 0;
    double BoughtAmount = 0;
    double SoldAmount = 0;
};
TDayFills DayFillsOf(const records::ReserveRecord* reserve, bool cashOnly = false);

// The cost of the shares held from earlier days, from a server's cost of the whole holding that
// averages every share bought (the earlier ones and today's, item 5 of a cash holding): today's
// buys taken out again. The server's cost as it stands when nothing was bought today or the
// figures do not allow it.
double EarlierCostOf(double earlierShares, double holdingCost, double boughtToday, double boughtAmountToday);

// The price of a fill's text: a leading price mark (S, M, + or blank) and trailing blanks go;
// false for a text that holds no number.
bool FillPrice(const std::string& text, double& price);

// A cash holding of an account's stock by the cost rule: the shares held from earlier days at
// their cost, then the day's cash fills of the code among the order link's entries in time order.
TMovingCost CashBookOf(const std::vector<records::ReportEntry*>& entries, const records::AccountRecord* account,
                       const std::string& code, double earlierShares, double earlierCost);
