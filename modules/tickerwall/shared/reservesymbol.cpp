/*
 * Turns the account's position totals into display rows and lets a quote symbol answer for them.
 * The two figure functions copy a summary into plain figures; BuildReserveRow finds the reserve's
 * quote record, works out what one row kind still has to trade and fills the row. A TReserveSymbol
 * made from that record and row keeps its own copy and serves the position fields from it, passing
 * other field ids on to TSymbol. The profit is computed at each read from the current prices, so a
 * price change needs no new row.
 */
#include "modules/tickerwall/shared/reservesymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderexch.h"
#include "common/orders/positionsummary.h"
#include "common/orders/reservedata.h"
#include "common/quotes/symbolfields.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Means "no figure". NaN compares unequal to everything, itself included, so tests for it must use
// std::isnan.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct TKindText {
    std::int32_t Kind;
    const char* Label;
    const char* Hint;
};

// A kind missing here gets no row, because BuildReserveRow gives up when KindText finds no entry.
// The texts are UTF-8 and become code page 950 when the row is filled.
constexpr TKindText kKindTexts[] = {
    {reservekind::CashLong, "現餘買", "點兩下帶現賣(委託數量 = 現餘買 - (現委賣-現賣成))"},
    {reservekind::DayTradeSell, "沖賣", "點兩下帶現買(委託數量 = 沖賣 - (現委買-現買成))"},
    {reservekind::Margin, "資昨餘", "點兩下帶資賣(委託數量 = 資昨餘 - 資委賣)"},
    {reservekind::MarginBought, "資買成", "點兩下帶券賣(委託數量 = 資買成 - 券委賣)"},
    {reservekind::Short, "券昨餘", "點兩下帶券買(委託數量 = 券昨餘 - 券委買)"},
    {reservekind::ShortSold, "券賣成", "點兩下帶資買(委託數量 = 券賣成 - 資委買)"},
    {reservekind::OddLot, "零股", "點兩下帶委賣"},
    {reservekind::FuturesLong, "買", "點兩下帶賣"},
    {reservekind::FuturesShort, "賣", "點兩下帶買"},
};

const TKindText* KindText(std::int32_t kind)
{
    for (const TKindText& entry : kKindTexts)
        if (entry.Kind == kind)
            return &entry;
    return nullptr;
}

// A code page 950 text into a fixed field, cut at a character boundary.
template <std::size_t N>
void PutCp950(char (&field)[N], const std::string& cp950)
{
    records::PutField(field, cp950);
}

records::TSymbolKey ReserveKey(const records::ReserveRecord* reserve)
{
    TReserveData data(const_cast<records::ReserveRecord*>(reserve));
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(data.GetCategory());
    key.sexc = static_cast<std::uint16_t>(data.GetSubCategory());
    records::PutField(key.sno, data.GetSymbol().bytes);
    return key;
}

// Tries the exact key, then the same key with sexc 0xFFFF, and only when neither gives an order
// symbol the product under a shortened sno. Without a product the factor is 1, which leaves a
// profit unscaled.
double UnitFactorOf(records::TSymbolKey key)
{
    records::ProductRecord* product = nullptr;
    records::SymbolRecord* symbol = nullptr;
    if (brokerlink::FindOrderSymbol) {
        symbol = brokerlink::FindOrderSymbol(&key);
        if (!symbol) {
            records::TSymbolKey any = key;
            any.sexc = 0xFFFF;
            symbol = brokerlink::FindOrderSymbol(&any);
        }
    }
    if (symbol) {
        product = TOrdSym(symbol).GetAdvSymInfoRecord();
    } else if (brokerlink::FindRelativeInfo) {
        records::TSymbolKey cut = key;
        // Drops the last two characters of the copy: a six-character sno keeps four, one of two or
        // fewer becomes empty. strnlen stays inside the field even when it has no terminator.
        const std::size_t length = strnlen(cut.sno, sizeof cut.sno);
        std::memset(cut.sno + (length >= 2 ? length - 2 : 0), 0, sizeof cut.sno - (length >= 2 ? length - 2 : 0));
        product = brokerlink::FindRelativeInfo(&cut);
    }
    if (!product)
        return 1;
    return static_cast<double>(TAdvSymInfo(product).GetUnitFactor());
}

} // namespace

TReserveFigures ReserveFiguresOf(const TStockPositionSummary& s)
{
    TReserveFigures f;
    f.OddLotShares = s.CurrentQty3And13;
    f.OddLotCost = s.Item5Of3And13;
    // The remaining long is what the account holds now, today's fills in: the current balance
    // (item 4) when the reserve tells it, else the earlier balance with today's buys and sells.
    // The earlier balance alone would leave today's purchases off the board.
    // A holding the reserve tells by its odd shares' current balance has no whole lot besides what
    // its own balance says: a lot bought and then sold in odd shares is no lot held.
    const bool oddSharesTold = s.Cash3And13CurrentBuy > 0 || s.Cash3And13CurrentSell > 0;
    // With neither balance told, 3000 held before, 2000 bought and 1000 sold today give 4000; more
    // sold than held gives 0, not a negative holding.
    f.CashLong = s.CashCurrentBuy > 0 ? s.CashCurrentBuy
        : oddSharesTold               ? 0
                        : std::max<std::int32_t>(0, s.CashYesterday + s.CashBoughtToday - s.CashSoldToday);
    f.DayTradeSell = s.Item14;
    f.CashBuyOrdered = s.CashItem1Buy;
    f.CashSellOrdered = s.CashItem1Sell;
    f.CashBought = s.CashBoughtToday;
    f.CashSold = s.CashSoldToday;
    f.CashLongCost = s.Item5BuyOther;
    f.DayTradeSellCost = s.Item5SellOther;
    // A long holding's whole lots and odd shares cost what the holding costs, the one figure the
    // other windows show for it.
    if (const TCashHolding cash = CashHoldingOf(s); cash.Shares > 0 && !std::isnan(cash.Cost)) {
        // Replaces both costs copied above; those stay when the holding has no shares or its cost
        // is NaN.
        f.CashLongCost = cash.Cost;
        f.OddLotCost = cash.Cost;
    }
    f.MarginBalance = s.MarginYesterday;
    f.MarginBuyOrdered = s.MarginItem1Buy;
    f.MarginSellOrdered = s.MarginItem1Sell;
    f.MarginBought = s.MarginBoughtToday;
    f.MarginCost = s.Item7CashMargin;
    f.ShortBalance = s.ShortYesterday;
    f.ShortBuyOrdered = s.ShortItem1Buy;
    f.ShortSellOrdered = s.ShortItem1Sell;
    f.ShortSold = s.ShortSoldToday;
    f.ShortCost = s.Item7Short;
    return f;
}

TFuturesFigures FuturesFiguresOf(const TFuturesPositionSummary& s)
{
    return TFuturesFigures{s.NetLong, s.NetShort, s.AvgLongPrice, s.AvgShortPrice};
}

// Each refusal returns before the row is written, so a caller must test the result and not read
// the row after null. Stock kinds need figures and futures kinds need futures; the other pointer
// may be null.
records::TQuoteSymbolRecord* BuildReserveRow(const records::ReserveRecord* reserve, std::int32_t kind,
                                             const TReserveFigures* figures, TReserveRow* row,
                                             const TFuturesFigures* futures)
{
    if (!reserve || !row)
        return nullptr;
    records::TSymbolKey key = ReserveKey(reserve);
    records::TQuoteSymbolRecord* record = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    if (!record && pricelink::FindSymbol) {
        records::TSymbolKey any = key;
        any.sexc = 0xFFFF;
        record = pricelink::FindSymbol(&any);
    }
    if (!record)
        return nullptr;
    TSymbol symbol(record);
    std::int64_t unit = symbol.GetTradeUnit();
    std::string unitName = symbol.GetText(fields::TRADEUNITNAME).bytes;

    const TKindText* texts = KindText(kind);
    const bool futuresKind = kind == reservekind::FuturesLong || kind == reservekind::FuturesShort;
    if (!texts || (futuresKind ? !futures : !figures))
        return nullptr;
    std::int64_t shares = 0;
    double cost = kNoValue;
    std::int64_t base = 0;
    const TReserveFigures empty;
    const TReserveFigures& f = figures ? *figures : empty;
    switch (kind) {
    case reservekind::CashLong:
        // Open sell orders are those ordered less those filled. With 4000 held, 3000 ordered and
        // 1000 of them filled, 4000 + 1000 - 3000 leaves 2000 to sell. Starting in 64 bits keeps
        // the sum from overflowing.
        shares = std::int64_t{f.CashLong} + f.CashSold - f.CashSellOrdered;
        cost = f.CashLongCost;
        base = f.CashLong;
        break;
    case reservekind::DayTradeSell:
        shares = std::int64_t{f.DayTradeSell} + f.CashBought - f.CashBuyOrdered;
        cost = f.DayTradeSellCost;
        base = f.DayTradeSell;
        break;
    case reservekind::Margin:
        shares = std::int64_t{f.MarginBalance} - f.MarginSellOrdered;
        cost = f.MarginCost;
        base = f.MarginBalance;
        break;
    case reservekind::MarginBought:
        // Taken down by the short sell orders, the order that this row's hint offers. The cost
        // stays NaN, so the row shows neither cost nor profit.
        shares = std::int64_t{f.MarginBought} - f.ShortSellOrdered;
        base = f.MarginBought;
        break;
    case reservekind::Short:
        shares = std::int64_t{f.ShortBalance} - f.ShortBuyOrdered;
        cost = f.ShortCost;
        base = f.ShortBalance;
        break;
    case reservekind::ShortSold:
        shares = std::int64_t{f.ShortSold} - f.MarginBuyOrdered;
        base = f.ShortSold;
        break;
    case reservekind::OddLot:
        shares = f.OddLotShares;
        cost = f.OddLotCost;
        base = f.OddLotShares;
        // Odd lots count in single shares under the least unit's name, so the division below must
        // not use the trade unit.
        unit = 1;
        unitName = symbol.GetText(fields::LEASTUNITNAME).bytes;
        break;
    case reservekind::FuturesLong:
        shares = futures->LongQty;
        cost = futures->LongPrice;
        base = futures->LongQty;
        break;
    case reservekind::FuturesShort:
        shares = futures->ShortQty;
        cost = futures->ShortPrice;
        base = futures->ShortQty;
        break;
    default:
        return nullptr;
    }
    // No row when orders use up the holding: 3000 held with 3000 in unfilled sell orders leaves 0,
    // although base is still 3000.
    if (shares <= 0)
        return nullptr;
    if (unit <= 0)
        unit = 1;
    // Also clears the padding, which GetReserveData copies along with the fields, and must come
    // before the fields are set.
    std::memset(row, 0, sizeof *row);
    row->Kind = kind;
    PutCp950(row->Label, plat::Utf8ToCp950(texts->Label));
    PutCp950(row->Hint, plat::Utf8ToCp950(texts->Hint));
    PutCp950(row->UnitName, unitName);
    // Whole units only: 2500 shares at a unit of 1000 give 2.
    row->Quantity = static_cast<std::int32_t>(shares / unit);
    row->OrderQty = row->Quantity;
    row->CostPrice = cost;
    // The position before open orders are taken off. GetValue multiplies the price difference by
    // it, so placing an order does not change the profit.
    row->BaseQty = static_cast<std::int32_t>(base);
    row->UnitFactor = UnitFactorOf(key);
    return record;
}

TReserveSymbol::TReserveSymbol(records::TQuoteSymbolRecord* record, const TReserveRow& row) : TSymbol(record), FRow(row)
{
}

void TReserveSymbol::Reattach(records::TQuoteSymbolRecord* record, const TReserveRow& row)
{
    Attach(record);
    FRow = row;
}

void TReserveSymbol::GetReserveData(TReserveRow* buffer) const
{
    if (buffer)
        std::memcpy(buffer, &FRow, sizeof FRow);
}

double TReserveSymbol::GetValue(int id)
{
    switch (id) {
    case fields::POSITION_QTY:
        return FRow.Quantity;
    case fields::POSITION_COST:
        return FRow.CostPrice;
    case fields::POSITION_PROFIT: {
        const double cost = FRow.CostPrice;
        if (std::isnan(cost) || cost == 0)
            return kNoValue;
        // The first of SETTP, LAST and PREV that has a value is the price. The TSymbol:: prefix
        // reads the quote's own value without coming back through this override.
        double current = TSymbol::GetValue(fields::SETTP);
        if (std::isnan(current))
            current = TSymbol::GetValue(fields::LAST);
        if (std::isnan(current))
            current = TSymbol::GetValue(fields::PREV);
        if (std::isnan(current))
            return kNoValue;
        double difference = 0;
        // Long kinds gain when the price rises, the second group when it falls. Cost 50, price 52,
        // BaseQty 2000 and factor 1 give 4000 for a long kind and -4000 for a short one.
        switch (FRow.Kind) {
        case reservekind::CashLong:
        case reservekind::Margin:
        case reservekind::OddLot:
        case reservekind::FuturesLong:
            difference = current - cost;
            break;
        case reservekind::DayTradeSell:
        case reservekind::Short:
        case reservekind::FuturesShort:
            difference = cost - current;
            break;
        default:
            break;
        }
        // Reached by kinds without a case above and also when price equals cost, so a break-even
        // row reports no value rather than 0.
        if (difference == 0)
            return kNoValue;
        return difference * FRow.BaseQty * FRow.UnitFactor;
    }
    default:
        return TSymbol::GetValue(id);
    }
}

records::CodePageText TReserveSymbol::GetText(int id)
{
    switch (id) {
    case fields::TRADEUNITNAME:
        // The row's own unit name, because an odd-lot row does not count in the quote's trade
        // unit.
        return records::FieldText(FRow.UnitName);
    case fields::POSITION_KIND:
        return records::FieldText(FRow.Label);
    case fields::POSITION_QTY:
        return records::CodePageText(std::to_string(FRow.Quantity));
    case fields::POSITION_COST:
    case fields::POSITION_PROFIT: {
        double value = GetValue(id);
        if (std::isnan(value))
            return records::CodePageText(EmptyText);
        // The cost has one decimal more than GetDecimalPoint, the profit none. Under a display
        // shift of 2, a cost of 12.345 at precision 3 becomes 1234.5 at precision 1, so the same
        // digits are shown.
        int precision = id == fields::POSITION_COST ? GetDecimalPoint() + 1 : 0;
        if (IsDisplayScalingActive()) {
            const int digits = GetDisplayShift();
            value *= std::pow(10.0, digits);
            precision = precision > digits ? precision - digits : 0;
        }
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
        std::string text = buffer;
        // The search for a point protects whole numbers: 12.500 becomes 12.5 and 12.000 becomes
        // 12, but 1200 must keep its zeros.
        if (FTrimZeros && text.find('.') != std::string::npos) {
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == '.')
                text.pop_back();
        }
        return records::CodePageText(text);
    }
    default:
        return TSymbol::GetText(id);
    }
}

void FreeReserveSymbols(TReserveSymbolList& list)
{
    while (!list.empty())
        list.erase(list.begin());
}

std::vector<records::TQuoteSymbolRecord*> ReserveSymbolRecords(const TReserveSymbolList& list)
{
    std::vector<records::TQuoteSymbolRecord*> records;
    records.reserve(list.size());
    // An empty slot gives a null entry, so index i here still matches row symbol i.
    for (const auto& symbol : list)
        records.push_back(symbol ? symbol->GetRecord() : nullptr);
    return records;
}
