/*
 * Turns a linked window's request into a symbol, side and price in the order form. A symbol
 * message is unpacked into a key and a hint, the quote symbol is looked up and offered to the
 * window through TakeSymbol, and on acceptance the hint goes through ApplySideAndPrice. That step
 * checks the symbol and account, may reverse the side, and writes to the edits TakeSide answers
 * with. The window is reached through the callbacks in links_, so Symbol must already answer the
 * new symbol when TakeSymbol returns.
 */
#include "modules/tradepad/shared/linkedsideprice.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "platform/ui/edit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace orderpanels {

namespace {

// The quote fields a request may take its price from.
bool IsQuotePriceField(std::int32_t id)
{
    return id == fields::LAST || id == fields::BID || id == fields::ASK || (id >= 256 && id <= 260) ||
        (id >= 266 && id <= 270);
}

// The whole text must be a finite number: "12.5" passes, "12.5x" and "1,250" do not, and "inf" or
// "nan", which strtod accepts, are turned down by isfinite.
bool ReadsAsNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0 && std::isfinite(value);
}

} // namespace

TLinkedSidePrice::TLinkedSidePrice(TLinkedSidePriceLinks links, TLinkedSidePriceStyle style)
    : links_(std::move(links)), style_(style)
{
}

void TLinkedSidePrice::ApplySideAndPrice(const std::uint8_t (&block)[16])
{
    // Works on a copy, so a reversed side does not reach the caller's block.
    TSyncOrderHint hint;
    std::memcpy(&hint, block, sizeof hint);
    ApplySideAndPrice(&hint);
}

bool TLinkedSidePrice::ApplySymbolFromMessage(const TOrderFormSymbolMessage& record)
{
    records::TSymbolKey key{};
    static_assert(sizeof key == sizeof record.Key);
    std::memcpy(&key, record.Key, sizeof key);
    return ApplySymbolFromMessage(key, record.Detail, records::FieldView(record.Text));
}

bool TLinkedSidePrice::ApplySymbolFromMessage(records::TSymbolKey symbolKey, const std::uint8_t (&block)[16],
                                              std::string_view text)
{
    symbolKey.sno[sizeof symbolKey.sno - 1] = '\0';
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&symbolKey) : nullptr;
    TSyncOrderHint hint;
    static_assert(sizeof hint == sizeof block);
    std::memcpy(&hint, block, sizeof hint);
    bool applied = false;
    if (quote && links_.TakeSymbol(symbolKey, quote, hint, text)) {
        applied = true;
        ApplySideAndPrice(&hint);
        if (links_.Applied)
            links_.Applied(quote);
    }
    // Reports refused and unknown symbols too, with a null quote for the latter. After an accepted
    // request the hint carries the side as reversed.
    if (links_.Report)
        links_.Report(symbolKey, quote, applied, hint);
    return applied;
}

void TLinkedSidePrice::ApplySideAndPrice(TSyncOrderHint* block)
{
    records::TQuoteSymbolRecord* symbol = links_.Symbol();
    if (!block || !symbol)
        return;
    TBookKeepInterface* bookKeep = links_.BookKeep();
    if (bookKeep->bIsIndexSymbol(symbol, 1))
        return;
    if (!links_.AccountChosen())
        return;
    if (links_.ReverseSide()) {
        if (style_.ReverseKeepsOtherSides) {
            // With the style on, 1 and 2 swap and a side of 3 stays 3; in the branch below 3
            // becomes 1, and 0 stays 0.
            if (block->Side == 1 || block->Side == 2)
                block->Side = block->Side == 1 ? 2 : 1;
        } else if (block->Side != 0) {
            block->Side = block->Side == 1 ? 2 : 1;
        }
    }
    const char session = static_cast<char>(block->Reserved & 0xFF);
    // The side is taken before the price is looked at, so it stands even when the price ends up
    // blank.
    const TProductTab::TLinkedPriceEntry entry = links_.TakeSide(symbol, block->Side, session);
    TEdit* price = entry.Price;
    TEdit* fraction = entry.Fraction;
    if (!price)
        return;

    const std::int32_t field = block->PriceKind;
    if (field == -1) {
        // The sender's text, no further than its field.
        price->SetText(plat::Cp950ToUtf8(records::FieldString(block->Price, sizeof block->Price)));
        return;
    }
    if (!IsQuotePriceField(field)) {
        price->SetText(std::string());
        return;
    }
    TSymbol quote(symbol);
    const std::string text = plat::Cp950ToUtf8(quote.GetText(field).bytes);
    const bool asText = style_.TextWhenDecimalPlaces ? quote.GetDecimalPoint() != 0
                                                     : quote.GetDenominator() == 0 && text != quote.EmptyText;
    if (asText) {
        price->SetText(text);
        return;
    }
    double value = 0;
    std::string whole;
    std::string part;
    // The number test comes first, so TransformQuoteFraction never gets an unparsed value. If
    // either fails both edits are cleared, leaving no old fraction beside an empty price.
    if (!ReadsAsNumber(text, value) || !bookKeep->TransformQuoteFraction(symbol, value, &whole, &part)) {
        price->SetText(std::string());
        if (fraction)
            fraction->SetText(std::string());
        return;
    }
    price->SetText(entry.PriceWord && links_.PriceWord ? links_.PriceWord() : whole);
    if (fraction)
        fraction->SetText(part);
}

} // namespace orderpanels
