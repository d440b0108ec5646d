#include "order/holdledger/reservesummary.h"

#include "common/orders/reservedata.h"
#include "common/records/orderrecords.h"

#include <cmath>
#include <vector>

namespace {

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

// A value added to a 32-bit total as a double, the sum truncated toward zero.
void Add(std::int32_t& total, double value)
{
    total = static_cast<std::int32_t>(std::trunc(static_cast<double>(total) + value));
}

std::int32_t Truncated(double value)
{
    return static_cast<std::int32_t>(std::trunc(value));
}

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
        if (exchange == 3 || exchange == 13) {
            if (item == 4)
                summary.Qty3And13 = Truncated(detail.GetValue());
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
            group->NetQty = Truncated(detail.GetValue());
            break;
        default:
            break;
        }
    }
    for (TAG_RSVGROUP* group : {&summary.Cash, &summary.Margin}) {
        if (group->NetQty < 0)
            group->NetQty = group->Item0 + group->Item2Buy - group->Item2Sell;
    }
    if (summary.Short.NetQty < 0)
        summary.Short.NetQty = summary.Short.Item0 + summary.Short.Item2Sell - summary.Short.Item2Buy;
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
            summary.OffsetQty = Truncated(value);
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
        if (amount != 0)
            (detail.GetSide() == 'B' ? summary.BuyAmount : summary.OtherAmount) += amount;
    }
    if (summary.OffsetQty < 0) {
        const std::int32_t buys = summary.Item0Buy + summary.Item2Buy;
        const std::int32_t sells = summary.Item0Sell + summary.Item2Sell;
        summary.LongQty = summary.ShortQty = 0;
        if (buys > sells) {
            summary.LongQty = buys - sells;
            summary.OffsetQty = sells;
        } else if (buys < sells) {
            summary.ShortQty = sells - buys;
            summary.OffsetQty = buys;
        } else {
            summary.OffsetQty = sells;
        }
    }
    return summary.LongQty > 0 || summary.ShortQty > 0;
}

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
