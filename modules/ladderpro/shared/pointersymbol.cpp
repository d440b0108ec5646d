/*
 * Keeps a ladder's current symbol and tells whether a quote notice brought anything new. Assign
 * takes over key and records and attaches the wrappers; TradeChanged and BookChanged then compare
 * the wrappers' values with the stored marks and store the new ones, so a change is reported once.
 * Without a quote wrapper both return false.
 */
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"

#include <cmath>

namespace {

std::uint32_t WholeValue(TSymbol& symbol, int id)
{
    const double v = symbol.GetValue(id);
    // Converting NaN to an integer is undefined, so a missing value gets a fixed mark that can be
    // compared like any other.
    return std::isnan(v) ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

} // namespace

TPointerSymbol::TPointerSymbol()
{
    Clear();
}

TPointerSymbol::TPointerSymbol(bool withWrappers)
{
    Clear();
    if (withWrappers) {
        quote_ = std::make_unique<TSymbol>();
        quote_->SetTextMode(1);
        order_ = std::make_unique<TOrdSym>();
    }
}

TPointerSymbol::~TPointerSymbol() = default;

// Also drops the wrappers, so the constructor must create them after this call.
void TPointerSymbol::Clear()
{
    QuoteCounter = 0;
    LastVolume = 0;
    LastBookTime = 0;
    quote_.reset();
    order_.reset();
    Key = {};
    OrderSymbolRecord = nullptr;
    QuoteRecord = nullptr;
    Decimals = 0;
    CenterPrice = "--";
    StockQuote = false;
    BidHasMarketOrders = false;
    AskHasMarketOrders = false;
    StockPosition = {};
    FuturesPosition = {};
}

void TPointerSymbol::Assign(const TPointerSymbol& source)
{
    QuoteCounter = 0;
    LastVolume = 0;
    LastBookTime = 0;
    Key = source.Key;
    OrderSymbolRecord = source.OrderSymbolRecord;
    QuoteRecord = source.QuoteRecord;
    // A temporary wrapper reads the decimals, so this works for a holder without wrappers too.
    Decimals = TSymbol(QuoteRecord).GetDecimalPoint();
    CenterPrice = "--";
    StockQuote = false;
    BidHasMarketOrders = false;
    AskHasMarketOrders = false;
    StockPosition = {};
    FuturesPosition = {};
    if (quote_) {
        quote_->Attach(QuoteRecord);
        StockQuote = quote_->GetKey().exc == 1;
    }
    if (order_)
        order_->Attach(OrderSymbolRecord);
}

bool TPointerSymbol::TradeChanged()
{
    if (!quote_)
        return false;
    const std::uint32_t counter = quote_->GetUpdateCounter();
    if (counter == QuoteCounter)
        return false;
    QuoteCounter = counter;
    // In state 1 a new counter alone is not enough: with the volume still 500 the result is false,
    // at 501 true. In other states any new counter counts.
    if (quote_->GetFuturesState() != 1)
        return true;
    const std::uint32_t volume = WholeValue(*quote_, fields::VOLUME);
    if (volume == LastVolume)
        return false;
    LastVolume = volume;
    return true;
}

bool TPointerSymbol::BookChanged()
{
    if (!quote_)
        return false;
    const std::uint32_t time = WholeValue(*quote_, fields::BIDASKTIME);
    if (time == LastBookTime)
        return false;
    LastBookTime = time;
    if (StockQuote) {
        BidHasMarketOrders = quote_->BidHasMarketOrders();
        AskHasMarketOrders = quote_->AskHasMarketOrders();
    }
    return true;
}
