// What the order form's symbol resolver asks of the stock tab: the price table's source, and the
// symbol entry and quantity edit it works when a symbol comes from elsewhere.
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/pricetable.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

namespace orderpanels {

bool TStockTab::PriceTableSource(TPriceTableSource& source)
{
    const TStockControls& c = Controls();
    source.Side = Side == 0 ? 'B' : Side == 1 ? 'S' : 0;
    const std::string session = SelectedListCode(c.Session, false);
    const char letter = session.empty() ? 0 : session[0];
    source.Letter = letter;
    // The fixed-price session has no table of prices.
    if (letter != 'C' && letter != 'D' && letter != 'L')
        return false;
    source.PriceEdit = c.Price;
    std::string code;
    if (!ResolveStockSymbol(c.Symbol, letter, code))
        return false;
    source.Symbol = c.Symbol ? reinterpret_cast<records::SymbolRecord*>(c.Symbol->Tag()) : nullptr;
    // A code that also trades as an emerging stock is priced on the emerging tab.
    return !EmergingTwin(source.Symbol);
}

void TStockTab::EmptySymbolEntry()
{
    Controls().Symbol->SetText(std::string());
    Controls().Symbol->SetTag(0);
}

void TStockTab::FocusSymbolEntry()
{
    Controls().Symbol->SetFocus();
}

void TStockTab::FocusQuantitySelected()
{
    TEdit* quantity = Controls().Quantity;
    quantity->SetFocus();
    quantity->SelectAll();
    QuantitySelectionLength = static_cast<std::int32_t>(quantity->selectedText().size());
}

} // namespace orderpanels
