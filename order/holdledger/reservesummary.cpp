/*
 * Folds a reserve's position details into a stock or futures summary and decides whether the
 * reserve still holds a position. Each Check function runs its Summarize function first and hands
 * the result to Store only when that returns true. Net and offset quantities start at -1, meaning
 * not supplied; a detail may set them directly, and whatever is still negative after the loop is
 * computed from the summed items. Totals and computed quantities pass through helpers that hold
 * them within 32 bits.
 */
#include "order/holdledger/reservesummary.h"

#include "common/orders/reservedata.h"
#include "common/records/orderrecords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The callback has no captures, so the vector travels through the void pointer. The result holds
// borrowed pointers to the details, not copies.
std::vector<records::PositionDetail*> DetailsInUse(const records::ReserveRecord* reserve)
{
    std::vector<records::PositionDetail*> details;
    TReserveData wrapper(const_cast<records::ReserveRecord*>(reserve));
    wrapper.ForEachDetail(
        [](void* entry, void* list) {
            static_cast<std::vector<records::PositionDetail*>*>(list)->push_back(
                static_cast<records::PositionDetail*>(entry));
        },
        &details);
    return details;
}

// Server values reach a 32-bit field truncated toward zero. A value past the field's range is held
// at its end and a NaN adds nothing: converted as they stand, both became INT_MIN, which counted
// as a held position.
std::int32_t Truncated(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined. For example, 3e9 gives 2147483647, while -3.7 passes and gives -3.
    if (t >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (t <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

// A value added to a 32-bit total as a double, the sum truncated toward zero.
void Add(std::int32_t& total, double value)
{
    // The sum is formed in double, so it cannot overflow before it is clamped. Fractions are lost
    // at each step: adding 1.6 twice to 0 gives 1, then 2, not 3.
    if (!std::isnan(value))
        total = Truncated(static_cast<double>(total) + value);
}

// A field set from a detail; a NaN leaves it as it was.
void Set(std::int32_t& field, double value)
{
    // Because a NaN changes nothing, a quantity still at its -1 start goes on to be computed from
    // the sums.
    if (!std::isnan(value))
        field = Truncated(value);
}

// Sums of two or three fields, held in range in the same way.
std::int32_t Clamped(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Mode 1 with a null array still returns true and stores nothing. Mode 2 returns false for a null
// array or an index outside it; the negative test must precede the unsigned cast. Other modes
// leave the array alone.
template <typename Summary>
bool Store(const Summary& summary, std::vector<Summary>* array, std::uint8_t mode, std::int32_t index)
{
    switch (mode) {
    case 1:
        if (array)
            array->push_back(summary);
        return true;
    case 2:
        if (!array || index < 0 || static_cast<std::size_t>(index) >= array->size())
            return false;
        (*array)[static_cast<std::size_t>(index)] = summary;
        return true;
    default:
        return true;
    }
}

} // namespace

bool SummarizeStockReserve(const records::ReserveRecord* reserve, TAG_RSVSTOCK& summary)
{
    summary = TAG_RSVSTOCK{};
    summary.Cash.NetQty = summary.Margin.NetQty = summary.Short.NetQty = -1;
    for (records::PositionDetail* record : DetailsInUse(reserve)) {
        TPosData detail(record);
        const std::int16_t exchange = detail.GetExchange();
        const std::int16_t item = detail.GetItemCode();
        // Exchanges 3 and 13 feed only Qty3And13, and only through item 4. The continue keeps them
        // out of the three groups.
        if (exchange == 3 || exchange == 13) {
            if (item == 4)
                Set(summary.Qty3And13, detail.GetValue());
            continue;
        }
        TAG_RSVGROUP* group = nullptr;
        switch (detail.GetTradeMethod()) {
        case '0':
            group = &summary.Cash;
            break;
        case '1':
        case '3':
            group = &summary.Margin;
            break;
        case '2':
        case '4':
            group = &summary.Short;
            break;
        default:
            // This continues the loop over details, so a detail with another trade method is
            // dropped whole.
            continue;
        }
        const bool sell = detail.GetSide() == 'S';
        switch (item) {
        case 0:
            Add(group->Item0, detail.GetValue());
            break;
        case 1:
            Add(sell ? group->Item1Sell : group->Item1Buy, detail.GetValue());
            break;
        case 2:
            Add(sell ? group->Item2Sell : group->Item2Buy, detail.GetValue());
            break;
        case 4:
            // Set replaces rather than adds, so the last item 4 detail of a group wins.
            Set(group->NetQty, detail.GetValue());
            break;
        default:
            break;
        }
    }
    // With Item0 5, Item2Buy 2 and Item2Sell 3 the net is 5 + 2 - 3 = 4.
    for (TAG_RSVGROUP* group : {&summary.Cash, &summary.Margin}) {
        if (group->NetQty < 0)
            group->NetQty = Clamped(std::int64_t{group->Item0} + group->Item2Buy - group->Item2Sell);
    }
    // For the short group sells open and buys close, so the signs are reversed: Item0 5, sells 2
    // and buys 3 also give 4.
    if (summary.Short.NetQty < 0)
        summary.Short.NetQty =
            Clamped(std::int64_t{summary.Short.Item0} + summary.Short.Item2Sell - summary.Short.Item2Buy);
    return !(summary.Qty3And13 == 0 && summary.Cash.NetQty == 0 && summary.Margin.NetQty == 0 &&
             summary.Short.NetQty == 0);
}

bool SummarizeFutureReserve(const records::ReserveRecord* reserve, TAG_RSVFUTURE& summary)
{
    summary = TAG_RSVFUTURE{};
    summary.OffsetQty = -1;
    for (records::PositionDetail* record : DetailsInUse(reserve)) {
        TPosData detail(record);
        const bool sell = detail.GetSide() == 'S';
        const double value = detail.GetValue();
        switch (detail.GetItemCode()) {
        case 0:
            Add(sell ? summary.Item0Sell : summary.Item0Buy, value);
            break;
        case 1:
            Add(sell ? summary.Item1Sell : summary.Item1Buy, value);
            break;
        case 2:
            Add(sell ? summary.Item2Sell : summary.Item2Buy, value);
            break;
        case 3:
            // A non-negative value here makes the LongQty and ShortQty summed from item 4 final;
            // otherwise the block after the loop discards them.
            Set(summary.OffsetQty, value);
            break;
        case 4:
            Add(sell ? summary.ShortQty : summary.LongQty, value);
            break;
        case 5:
            (sell ? summary.Item5Sell : summary.Item5Other) = value;
            break;
        default:
            break;
        }
        const double amount = detail.GetAmount();
        // Amounts are summed whatever the item code, and a side other than 'B' goes to
        // OtherAmount.
        if (amount != 0)
            (detail.GetSide() == 'B' ? summary.BuyAmount : summary.OtherAmount) += amount;
    }
    // The smaller side is the offset part and the excess is the open position: buys 5 and sells 3
    // give LongQty 2 and OffsetQty 3. Buys and sells of 4 each give OffsetQty 4 and nothing open.
    if (summary.OffsetQty < 0) {
        const std::int64_t buys = std::int64_t{summary.Item0Buy} + summary.Item2Buy;
        const std::int64_t sells = std::int64_t{summary.Item0Sell} + summary.Item2Sell;
        summary.LongQty = summary.ShortQty = 0;
        if (buys > sells) {
            summary.LongQty = Clamped(buys - sells);
            summary.OffsetQty = Clamped(sells);
        } else if (buys < sells) {
            summary.ShortQty = Clamped(sells - buys);
            summary.OffsetQty = Clamped(buys);
        } else {
            summary.OffsetQty = Clamped(sells);
        }
    }
    // OffsetQty does not count, so a fully offset reserve returns false.
    return summary.LongQty > 0 || summary.ShortQty > 0;
}

// False means either that nothing is held or that mode 2 could not store; the array is unchanged
// in both cases.
bool CheckStockReserve(const records::ReserveRecord* reserve, TRsvStockArray* array, std::uint8_t mode,
                       std::int32_t index)
{
    TAG_RSVSTOCK summary;
    if (!SummarizeStockReserve(reserve, summary))
        return false;
    return Store(summary, array, mode, index);
}

bool CheckFutureReserve(const records::ReserveRecord* reserve, TRsvFutureArray* array, std::uint8_t mode,
                        std::int32_t index)
{
    TAG_RSVFUTURE summary;
    if (!SummarizeFutureReserve(reserve, summary))
        return false;
    return Store(summary, array, mode, index);
}
