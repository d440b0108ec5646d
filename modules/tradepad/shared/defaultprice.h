// The default order price of a side, as both order windows give it: the order set-up's price
// source for the side letter (last, bid or ask) read from the symbol's quote or, without one, the
// order symbol's last price, formatted with the quote's or the tick table's decimals. Each window
// names how it finds a symbol's quote and whether a price must be above 0 (a style).
#pragma once

#include <functional>
#include <string>

class TBookKeepInterface;

namespace records {
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

namespace orderpanels {

// Where the windows differ.
struct TDefaultPriceStyle {
    // Only a price above 0 is a default (the alert-order form); the order form takes any value.
    bool PositiveOnly = false;
};

class TDefaultOrderPrice {
public:
    using TBookKeep = std::function<TBookKeepInterface*()>; // made when missing; null without one
    // The quote record of an order symbol by the window's look-up (null: none); false when the
    // symbol can have no default price at all.
    using TQuoteLookup = std::function<bool(const records::SymbolRecord& symbol, records::TQuoteSymbolRecord*& quote)>;

    TDefaultOrderPrice(TBookKeep bookKeep, TQuoteLookup findQuote, TDefaultPriceStyle style);

    // The default price text of an order symbol for side letter 'B' or 'S'; empty for none.
    std::string GetDefaultOrderPrice(records::SymbolRecord* symbol, char side);

private:
    TBookKeep bookKeep_;
    TQuoteLookup findQuote_;
    TDefaultPriceStyle style_;
};

} // namespace orderpanels
