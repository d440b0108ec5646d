// What the order form's symbol resolver asks of the emerging tab: the price table's source, and
// an emerging stock typed into the stock tab's entry taken over.
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/pricetable.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/ui/combobox.h"

#include <string>

namespace {

records::SymbolRecord* EmergingTagSymbol(const TComboBox* combo)
{
    // A tag of zero reads as no symbol, the same as a missing box.
    return combo ? reinterpret_cast<records::SymbolRecord*>(combo->Tag()) : nullptr;
}

} // namespace

bool TEmergingTab::PriceTableSource(orderpanels::TPriceTableSource& source)
{
    // Side, letter and price edit are filled before the symbol is resolved, so they are set even
    // when false is returned. Only a Side of 1 gives 'S'.
    source.Side = Side == 1 ? 'S' : 'B';
    source.Letter = 'E';
    source.PriceEdit = form_.edtPrice1;
    std::string code;
    if (!ResolveEmergingSymbol(form_.cbbName1, source.Letter, code))
        return false;
    // The tag is read only after the resolver has accepted the entry. Symbol is filled even if the
    // test below then refuses it, so callers must go by the result.
    records::SymbolRecord* symbol = EmergingTagSymbol(form_.cbbName1);
    source.Symbol = symbol;
    return symbol && (symbol->Key.sexc == 4 || orderpanels::EmergingTwin(symbol));
}

void TEmergingTab::TakeStockEntry(const records::TSymbolKey& key, const std::string& display)
{
    form_.cbbName1->SetText(display);
    // Either lookup may be unbound, which counts as not found.
    records::TQuoteSymbolRecord* emergingQuote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    records::SymbolRecord* emerging = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    int index = -1;
    for (int i = 0; i < form_.cbbName1->ItemCount(); ++i)
        if (form_.cbbName1->ItemObject(i) == emerging)
            index = i;
    // A new row needs the quote symbol, not just the order symbol; it goes in at the top, hence
    // index 0. Without one the typed text stays with no row chosen.
    if (index < 0 && emergingQuote) {
        form_.cbbName1->InsertItem(0, display, emerging);
        index = 0;
    }
    if (index >= 0)
        form_.cbbName1->SetItemIndex(index);
    // The tag is set even when no row was chosen, and before the exit handler runs, so the handler
    // meets the new text and tag together.
    form_.cbbName1->SetTag(reinterpret_cast<std::intptr_t>(emerging));
    cbbName1Exit(form_.cbbName1);
    LoadRecommendedBrokers();
    if (form_.CfgCover->GetNTCMode() == 1)
        form_.cbbShare1->SetFocus();
    else
        form_.cbbBS1->SetFocus();
}
