// The side and price of a linked window's request, pressed and written into the panel its symbol
// went to.
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/optiontab.h"
#include "modules/tradepad/emergingtab.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/foreigntabs.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/shared/futurestab.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The quote fields a request may take its price from.
bool IsQuotePriceField(std::int32_t id)
{
    return id == fields::LAST || id == fields::BID || id == fields::ASK || (id >= 256 && id <= 260) ||
        (id >= 266 && id <= 270);
}

bool ReadsAsNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0 && std::isfinite(value);
}

} // namespace

void TOrderFormLinks::ApplySideAndPrice(TSyncOrderHint* block)
{
    if (!block || !form_.CurrentQuoteSymbol)
        return;
    form_.EnsureBookKeep();
    if (form_.BookKeepLink->bIsIndexSymbol(form_.CurrentQuoteSymbol, 1))
        return;
    if (form_.ComboBox1->ItemCount() == 0 || form_.ComboBox1->ItemIndex() < 0)
        return;
    TOptSym symbol(form_.CurrentQuoteSymbol);
    const records::TSymbolKey key = symbol.GetKey();
    if (form_.OrderSetup.BSConvertSwap && block->Side != 0)
        block->Side = block->Side == 1 ? 2 : 1;
    const std::int16_t side = block->Side;
    const char letter = static_cast<char>(block->Reserved & 0xFF);

    // The tab of the symbol's market takes the side and says where the price goes.
    const std::uint16_t sub = key.sexc;
    const std::string strike = symbol.GetStrikeText().bytes;
    orderpanels::TProductTab* tab = nullptr;
    if (key.exc == 1 && sub == 4)
        tab = form_.FEmergingTab.get();
    else if (key.exc == 1)
        tab = form_.FStockTab.get();
    else if ((key.exc == 2 || key.exc == 12) && sub == 3)
        tab = form_.FOptionTab.get();
    else if ((key.exc == 2 && (sub == 2 || sub == 5 || sub == 6 || sub == 7)) || key.exc == 12)
        tab = form_.FFuturesTab.get();
    else if (key.exc != 0 && key.exc != 2)
        tab = strike.empty() ? static_cast<orderpanels::TProductTab*>(form_.FForeignFuturesTab.get())
                             : form_.FForeignOptionTab.get();
    if (!tab)
        return;
    const orderpanels::TProductTab::TLinkedPriceEntry entry = tab->ApplyLinkedSide(side, letter, key, strike);
    TEdit* price = entry.Price;
    TEdit* fraction = entry.Fraction;
    if (!price)
        return;

    const std::int32_t field = block->PriceKind;
    if (field == -1) {
        // The sender's text, no further than its field.
        const char* text = block->Price;
        price->SetText(plat::Cp950ToUtf8(records::FieldString(text, sizeof block->Price)));
        return;
    }
    if (!IsQuotePriceField(field)) {
        price->SetText(std::string());
        return;
    }
    TSymbol quote(form_.CurrentQuoteSymbol);
    const std::string text = plat::Cp950ToUtf8(quote.GetText(field).bytes);
    if (quote.GetDenominator() == 0 && text != quote.EmptyText) {
        price->SetText(text);
        return;
    }
    double value = 0;
    std::string whole;
    std::string part;
    if (!ReadsAsNumber(text, value) ||
        !form_.BookKeepLink->TransformQuoteFraction(form_.CurrentQuoteSymbol, value, &whole, &part)) {
        price->SetText(std::string());
        if (fraction)
            fraction->SetText(std::string());
        return;
    }
    price->SetText(entry.PriceWord ? form_.LanguageText(3373) : whole);
    if (fraction)
        fraction->SetText(part);
}
