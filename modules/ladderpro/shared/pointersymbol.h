// TPointerSymbol: the ladder's current symbol: its key, the quote store's and the order link's
// records with their wrappers, the change marks a quote notice is compared with, the price the
// ladder centres on and the account's positions in it. A holder without wrappers only carries key
// and records into Assign when the ladder switches symbol.
#pragma once

#include "common/orders/positionsummary.h"
#include "common/records/recordtypes.h"

#include <cstdint>
#include <memory>
#include <string>

class TSymbol;
class TOrdSym;
namespace records {
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

class TPointerSymbol {
public:
    // An empty holder without wrappers.
    TPointerSymbol();
    // With wrappers: a quote wrapper in text mode 1 and an order wrapper, both without record.
    explicit TPointerSymbol(bool withWrappers);
    ~TPointerSymbol();
    TPointerSymbol(const TPointerSymbol&) = delete;
    TPointerSymbol& operator=(const TPointerSymbol&) = delete;

    bool HasBothRecords() const { return OrderSymbolRecord && QuoteRecord; }
    // Takes key and records from a holder without wrappers; marks, centre, flags and positions
    // start afresh and the own wrappers attach to the new records.
    void Assign(const TPointerSymbol& source);
    // A quote notice of format 1: a new update counter and, while trading, a new traded volume.
    bool TradeChanged();
    // A quote notice of format 5: a new bid/ask time; for a stock it reads the market-order marks.
    bool BookChanged();

    TSymbol* QuoteWrapper() const { return quote_.get(); }
    TOrdSym* OrderWrapper() const { return order_.get(); }

    std::uint32_t QuoteCounter = 0;
    std::uint32_t LastVolume = 0;
    std::uint32_t LastBookTime = 0;
    records::TSymbolKey Key{};
    records::SymbolRecord* OrderSymbolRecord = nullptr;
    records::TQuoteSymbolRecord* QuoteRecord = nullptr;
    std::uint16_t Decimals = 0;
    // "--": centre on the last trade price.
    std::string CenterPrice = "--";
    bool StockQuote = false;
    bool BidHasMarketOrders = false;
    bool AskHasMarketOrders = false;
    TStockPositionSummary StockPosition{};
    TFuturesPositionSummary FuturesPosition{};

private:
    void Clear();

    std::unique_ptr<TSymbol> quote_;
    std::unique_ptr<TOrdSym> order_;
};
