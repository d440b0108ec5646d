/*
 * Turns an account's reserve records into the position figures and texts of the ladder. The
 * reserves are first collected from the order link, the one matching the symbol is picked, and it
 * is summed into a stock or a futures summary depending on the exchange. Stock sums then become
 * closable quantities in lots, futures sums a floating profit with its grouped text and colour.
 * The functions keep no state between calls, so the caller holds the reserve list and both
 * summaries and has to refresh them in that order.
 */
#include "modules/ladderpro/shared/positionview.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/reservedata.h"
#include "common/quotes/msgsplitter.h"
#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ladder {

namespace {

// Division truncates toward zero, so 999 shares and -999 shares at a unit of 1000 both give 0 lots
// and read "--" in the labels.
std::int64_t Lots(std::int64_t shares, std::int32_t unit)
{
    return shares / (unit > 0 ? unit : 1);
}

// The format must take its precision from an argument ("%.*f"), because decimals is passed ahead
// of the value.
std::string Format(const char* format, double value, int decimals)
{
    // The first pass only measures. A negative result means a formatting error and ends as an
    // empty string.
    const int size = std::snprintf(nullptr, 0, format, decimals, value);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    // The size passed counts the terminator, which lands on the string's own closing null.
    std::snprintf(text.data(), text.size() + 1, format, decimals, value);
    return text;
}

// Callback for the order link. The untyped list must be the reserve vector that
// ListAccountReserves passes in, or the cast is invalid.
void CollectReserve(void* item, void* list)
{
    static_cast<std::vector<records::ReserveRecord*>*>(list)->push_back(static_cast<records::ReserveRecord*>(item));
}

// A null item is kept as an empty note, so it still takes up one of the three places
// StockNotesText shows.
void CollectNote(const char* item, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(item ? item : "");
}

} // namespace

std::vector<records::ReserveRecord*> ListAccountReserves(records::AccountRecord* account)
{
    std::vector<records::ReserveRecord*> reserves;
    if (account && brokerlink::ListHoldLedger)
        brokerlink::ListHoldLedger(&CollectReserve, account, &reserves);
    return reserves;
}

records::ReserveRecord* FindSymbolReserve(const std::vector<records::ReserveRecord*>& reserves, std::int32_t exchange,
                                          const std::string& symbol)
{
    // One wrapper is attached to each record in turn, and the raw record pointer is what gets
    // returned.
    TReserveData reserve;
    for (records::ReserveRecord* record : reserves) {
        if (!record)
            continue;
        reserve.Attach(record);
        if (ReserveMatchesSymbol(reserve.GetCategory(), reserve.GetSymbol().bytes, exchange, symbol))
            return record;
    }
    return nullptr;
}

records::ReserveRecord* SummarizeSymbolPositions(const std::vector<records::ReserveRecord*>& reserves,
                                                 bool hasOrderSymbol, std::int32_t exchange, const std::string& symbol,
                                                 TStockPositionSummary& stock, TFuturesPositionSummary& futures)
{
    // Zeroing comes before the early returns, so a symbol without a reserve cannot keep the
    // figures of the one shown before.
    stock = TStockPositionSummary{};
    futures = TFuturesPositionSummary{};
    if (!hasOrderSymbol || symbol.empty())
        return nullptr;
    records::ReserveRecord* reserve = FindSymbolReserve(reserves, exchange, symbol);
    if (!reserve)
        return nullptr;
    if (exchange == 1)
        SummarizeStockPosition(reserve, &stock);
    else
        SummarizeFuturesPosition(reserve, &futures);
    return reserve;
}

bool ReserveMatchesSymbol(std::int32_t category, const std::string& reserveSymbol, std::int32_t exchange,
                          const std::string& symbol)
{
    const bool sameExchange =
        category == exchange || (category == 12 && exchange == 2) || (category == 2 && exchange == 12);
    // An empty symbol matches nothing, not even a reserve whose own symbol text is empty.
    return sameExchange && !symbol.empty() && reserveSymbol == symbol;
}

TClosableQuantities ClosableQuantities(const TStockPositionSummary& s)
{
    TClosableQuantities q;
    // Widening the first operand makes the whole sum 64-bit. With 1000 held, none bought and 3000
    // sold the result is -2000, which is closed by buying.
    q.CashNet = std::int64_t{s.CashYesterday} + s.CashBoughtToday - s.CashSoldToday;
    q.MarginYesterday = std::int64_t{s.MarginYesterday} - s.MarginSoldToday;
    // This and ShortSold are the same difference with opposite signs, so at most one of them is
    // positive and shows a number.
    q.MarginBought = std::int64_t{s.MarginBoughtToday} - s.ShortSoldToday;
    q.ShortYesterday = std::int64_t{s.ShortYesterday} - s.ShortBoughtToday;
    q.ShortSold = std::int64_t{s.ShortSoldToday} - s.MarginBoughtToday;
    return q;
}

std::string CashNetText(std::int64_t shares, std::int32_t unit)
{
    const std::int64_t lots = Lots(shares, unit);
    return lots == 0 ? "--" : std::to_string(lots);
}

std::string ClosableText(std::int64_t shares, std::int32_t unit)
{
    const std::int64_t lots = Lots(shares, unit);
    return lots >= 1 ? std::to_string(lots) : "--";
}

std::string ClosableHint(const TStockPositionSummary& s, std::int32_t unit)
{
    // Each quantity is turned into lots on its own: 5000 shares at a unit of 1000 read 5.
    const auto n = [unit](std::int32_t shares) { return std::to_string(Lots(shares, unit)); };
    return "  可出清數量計算方式：\n\r\n\r  普買數量：(負數帶現股買進、正數帶現股賣出)\n\r      昨餘現股數量 + "
           "今買成的數量 - "
           "今賣成的數量 = " +
        n(s.CashYesterday) + " + " + n(s.CashBoughtToday) + " - " + n(s.CashSoldToday) +
        "  \n\r  資昨數量：\n\r      昨餘融資數量 - 資賣成的數量 = " + n(s.MarginYesterday) + " - " +
        n(s.MarginSoldToday) + "  \n\r  資買數量：\n\r      資買成的數量 - 券賣成的數量 = " + n(s.MarginBoughtToday) +
        " - " + n(s.ShortSoldToday) +
        "  \n\r  券昨數量：\n\r      昨餘融券數量 - 券買成的數量 = " + n(s.ShortYesterday) + " - " +
        n(s.ShortBoughtToday) + "  \n\r  券賣數量：\n\r      券賣成的數量 - 資買成的數量 = " + n(s.ShortSoldToday) +
        " - " + n(s.MarginBoughtToday) + "  \n\r\n\r  加註說明：  \n\r  出清按鈕未加減在途委託數量,請自行確認委託數量";
}

// Both net quantities are positive counts, and the direction lies in the order of the subtraction.
// Two long at 18000 with a reference of 18050 and a point value of 200 give 20000; one short at
// 18047.5 gives -500.
double FloatingProfit(std::uint32_t pointValue, double reference, const TFuturesPositionSummary& s)
{
    double total = 0;
    if (s.NetLong != 0)
        total += double(pointValue) * (reference - s.AvgLongPrice) * s.NetLong;
    if (s.NetShort != 0)
        total += double(pointValue) * (s.AvgShortPrice - reference) * s.NetShort;
    return total;
}

std::string GroupedWhole(double value)
{
    // A loss that rounds to nothing (a short's -0 at its own price) reads 0, not -0.
    std::string plain = Format("%.*f", value, 0);
    if (plain == "-0")
        plain = "0";
    // The sign is set aside so that it does not count as a digit when the groups are formed.
    const std::size_t first = !plain.empty() && (plain[0] == '-' || plain[0] == '+') ? 1 : 0;
    std::string out = plain.substr(0, first);
    const std::size_t digits = plain.size() - first;
    for (std::size_t i = 0; i < digits; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "20000" gets it
        // at i = 2, with three left. Excluding i = 0 keeps "500" from starting with one.
        if (i > 0 && (digits - i) % 3 == 0)
            out += ',';
        out += plain[first + i];
    }
    return out;
}

std::uint32_t ProfitColour(double value)
{
    // The bytes run blue, green, red, so 0x0000FF is red. NaN fails both comparisons and gets 0.
    return value > 0 ? 0x0000FFu : value < 0 ? 0x008000u : 0u;
}

std::string NetText(std::int32_t quantity)
{
    return quantity == 0 ? "--" : std::to_string(quantity);
}

std::string AverageText(double price, std::int32_t symbolDecimals)
{
    return price == 0 ? "--" : Format("%.*f", price, symbolDecimals + 1);
}

std::string SymbolNameText(const std::string* name)
{
    return name ? *name : "商品名稱";
}

std::string StockNotesText(const char* stockInfos)
{
    std::vector<std::string> items;
    if (stockInfos)
        TStockInfos(stockInfos).ForEachInfo(&CollectNote, &items);
    std::string text;
    // Items after the third are dropped, so "A:B:C:D" reads "A B C".
    for (std::size_t i = 0; i < items.size() && i < 3; ++i)
        text += (i ? " " : "") + items[i];
    return text.empty() ? "--" : text;
}

bool SymbolKeyOf(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code, records::TSymbolKey& key)
{
    // The key is reset before the length check, so a refused code leaves an empty one behind
    // rather than the previous symbol's.
    key = records::TSymbolKey{exchange, subExchange, {}};
    // Equality is refused too, since the last byte must stay zero to terminate the code.
    if (code.size() >= sizeof key.sno)
        return false;
    std::memcpy(key.sno, code.data(), code.size());
    return true;
}

std::string SymbolStockNotes(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    records::TSymbolKey key{};
    // The binding is tested first, and the link is asked only with a complete key.
    if (!pricelink::GetStockInfos || !SymbolKeyOf(exchange, subExchange, code, key))
        return "--";
    return StockNotesText(pricelink::GetStockInfos(&key));
}

double ProfitReference(double settlement, double last, double previous)
{
    // Only NaN counts as a missing price. A settlement price of 0 would be taken as it is.
    for (const double price : {settlement, last, previous})
        if (!std::isnan(price))
            return price;
    return std::nan("");
}

TProfitLabel FloatingProfitLabel(bool hasBothRecords, const TFuturesPositionSummary& s, std::uint32_t pointValue,
                                 double reference)
{
    TProfitLabel label;
    // NaN has to be caught here, because it would otherwise pass through the sum and be formatted
    // as the label's text.
    if (!hasBothRecords || (s.NetLong == 0 && s.NetShort == 0) || std::isnan(reference))
        return label;
    const double total = FloatingProfit(pointValue, reference, s);
    label.Text = GroupedWhole(total);
    label.Colour = ProfitColour(total);
    return label;
}

} // namespace ladder
