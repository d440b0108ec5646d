// The figures the ladder's commodity page shows for the account's position in its symbol: which
// reserve belongs to the symbol, the closable stock quantities with their texts and help hint,
// and the floating profit of a futures position. Sums are 64-bit: a day's quantities summed or
// multiplied by a point value can pass what 32 bits hold.
#pragma once

#include "common/orders/positionsummary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace records {
struct AccountRecord;
struct ReserveRecord;
struct TSymbolKey;
} // namespace records

namespace ladder {

// What the ladder's position methods do, apart from its labels: RefreshReserves lists the
// account's reserves (ListAccountReserves), RefreshPositions sums the symbol's one
// (SummarizeSymbolPositions), ShowPositions writes the texts below and ShowFloatingProfit the
// profit's (FloatingProfitLabel).

// Every reserve of the account, in BrokerLink's order; empty without account or binding. The
// records stay BrokerLink's and are read in place.
std::vector<records::ReserveRecord*> ListAccountReserves(records::AccountRecord* account);
// The first reserve of the symbol (ReserveMatchesSymbol over category and symbol text), or none.
records::ReserveRecord* FindSymbolReserve(const std::vector<records::ReserveRecord*>& reserves, std::int32_t exchange,
                                          const std::string& symbol);
// Both summaries zeroed, then the symbol's reserve summed into the stock one for exchange 1 and
// into the futures one otherwise. Without an order symbol (or with an empty symbol text) they stay
// zero. The reserve summed, or none.
records::ReserveRecord* SummarizeSymbolPositions(const std::vector<records::ReserveRecord*>& reserves,
                                                 bool hasOrderSymbol, std::int32_t exchange, const std::string& symbol,
                                                 TStockPositionSummary& stock, TFuturesPositionSummary& futures);

// A reserve belongs to the symbol when its category is the symbol's exchange (12 and 2 counting
// as one) and its symbol text is the symbol's.
bool ReserveMatchesSymbol(std::int32_t category, const std::string& reserveSymbol, std::int32_t exchange,
                          const std::string& symbol);

// Quantities that can be closed, per trade method (shares, before dividing by the trade unit).
struct TClosableQuantities {
    std::int64_t CashNet = 0; // "普買": negative closes by buying
    std::int64_t MarginYesterday = 0; // "資昨"
    std::int64_t MarginBought = 0; // "資買"
    std::int64_t ShortYesterday = 0; // "券昨"
    std::int64_t ShortSold = 0; // "券賣"
};
TClosableQuantities ClosableQuantities(const TStockPositionSummary& s);

// The label texts in lots: "普買" shows any value but 0, the others only 1 and more; "--" else.
// A trade unit below 1 counts as 1.
std::string CashNetText(std::int64_t shares, std::int32_t unit);
std::string ClosableText(std::int64_t shares, std::int32_t unit);
// The "?" button's hint: how each closable quantity is worked out, in lots.
std::string ClosableHint(const TStockPositionSummary& s, std::int32_t unit);

// Point value × (reference − average long) × net long + point value × (average short −
// reference) × net short, each side only when it holds contracts.
double FloatingProfit(std::uint32_t pointValue, double reference, const TFuturesPositionSummary& s);
// "%.0f" of the value with a "," before every group of three digits, never after a leading sign.
std::string GroupedWhole(double value);
// The profit's colour: red above 0, green below, the window text colour (0 here) at 0.
std::uint32_t ProfitColour(double value);
// A net quantity as "%d", "--" for 0; an average price with one decimal more than the symbol's.
std::string NetText(std::int32_t quantity);
std::string AverageText(double price, std::int32_t symbolDecimals);

// The 24-byte key of a symbol; false for a code of more than 19 bytes, which no key holds (it is
// never cut into another symbol's code).
bool SymbolKeyOf(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code, records::TSymbolKey& key);
// The stock notes of the symbol through the quote link's GetStockInfos; "--" without binding,
// text or key.
std::string SymbolStockNotes(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code);

// The symbol label: the quote record's name, "商品名稱" without one.
std::string SymbolNameText(const std::string* name);
// The stock notes: the first three items of the symbol's stock information text joined by " ",
// "--" without text or items. The text is the quote store's (code page 950), and so is the result.
std::string StockNotesText(const char* stockInfos);

// The price the floating profit is reckoned at: the settlement price when it has a value, else
// the last, else the previous close; NaN when none has.
double ProfitReference(double settlement, double last, double previous);
// The floating-profit label: "--" in the window text colour unless the symbol has both its records,
// holds contracts and has a reference price; else the grouped total in its colour.
struct TProfitLabel {
    std::string Text = "--";
    std::uint32_t Colour = 0; // ProfitColour's: 0 is the window text colour
};
TProfitLabel FloatingProfitLabel(bool hasBothRecords, const TFuturesPositionSummary& s, std::uint32_t pointValue,
                                 double reference);

} // namespace ladder
