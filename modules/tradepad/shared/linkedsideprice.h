// A linked window's order request as both order windows take it: the window puts the symbol into
// its panel, then the side and price go to the tab of the symbol's market. The request is checked,
// its side reversed when the set-up asks, the window's own tab takes the side and answers where
// the price goes, then the price is written there from the request's text or the symbol's quote.
#pragma once

#include "modules/tradepad/shared/producttab.h"

#include "common/records/recordtypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TBookKeepInterface;
struct TOrderFormSymbolMessage;
struct TSyncOrderHint;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

namespace orderpanels {

struct TLinkedSidePriceStyle {
    // The reverse-side set-up swaps buy and sell only and leaves any other side as it is; off, any
    // side but none becomes a buy unless it was one.
    bool ReverseKeepsOtherSides = false;
    // A quote price goes in as its text when the symbol has decimal places; off, when its tick
    // entry marks it fraction-free (and the text is no empty quote).
    bool TextWhenDecimalPlaces = false;
};

struct TLinkedSidePriceLinks {
    std::function<records::TQuoteSymbolRecord*()> Symbol; // the request's quote symbol, none: nothing applied
    std::function<TBookKeepInterface*()> BookKeep; // made on first use
    std::function<bool()> AccountChosen; // the account box lists accounts and one is chosen
    std::function<bool()> ReverseSide; // the set-up's reverse-side option
    // The window's tab of the symbol's market takes the side (1 buy, 2 sell, 0 none) and the
    // session letter, and answers where the price goes.
    std::function<TProductTab::TLinkedPriceEntry(records::TQuoteSymbolRecord*, std::int16_t side, char session)>
        TakeSide;
    std::function<std::string()> PriceWord; // the fixed-price session's price word

    // A whole request (a symbol with its side and price): the window puts the symbol into its
    // panel, text the request's text alongside (false refuses the request); Applied runs after the
    // side and price (none: nothing more); Report hears how the request ended (none: nobody).
    std::function<bool(const records::TSymbolKey& key, records::TQuoteSymbolRecord* quote, TSyncOrderHint& block,
                       std::string_view text)>
        TakeSymbol;
    std::function<void(records::TQuoteSymbolRecord* quote)> Applied;
    std::function<void(const records::TSymbolKey& key, records::TQuoteSymbolRecord* quote, bool applied,
                       const TSyncOrderHint& block)>
        Report;
};

class TLinkedSidePrice {
public:
    TLinkedSidePrice(TLinkedSidePriceLinks links, TLinkedSidePriceStyle style);
    TLinkedSidePrice(const TLinkedSidePrice&) = delete;
    TLinkedSidePrice& operator=(const TLinkedSidePrice&) = delete;

    // The side reversal writes the block's side in place.
    void ApplySideAndPrice(TSyncOrderHint* block);
    // The 16-byte block of a symbol message, left as it is.
    void ApplySideAndPrice(const std::uint8_t (&block)[16]);
    // A linked window's request: the quote symbol of its key (its code read no further than its
    // field) into the window's panel, then the side and price of its 16-byte block. False when the
    // symbol is unknown or refused.
    bool ApplySymbolFromMessage(records::TSymbolKey key, const std::uint8_t (&block)[16], std::string_view text);
    // The request of a symbol message.
    bool ApplySymbolFromMessage(const TOrderFormSymbolMessage& record);

private:
    TLinkedSidePriceLinks links_;
    TLinkedSidePriceStyle style_;
};

} // namespace orderpanels
