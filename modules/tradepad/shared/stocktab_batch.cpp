// What the order form's batch add asks of the stock tab: the entries' texts, the session's code
// and the symbol box given a batch order's symbol.
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

namespace orderpanels {

std::string TStockTab::SymbolEntryText() const
{
    return Controls().Symbol->Text();
}

std::string TStockTab::PriceEntryText() const
{
    return Controls().Price->Text();
}

std::string TStockTab::SessionRowCode() const
{
    return SelectedListCode(Controls().Session, false);
}

bool TStockTab::ResolveSymbolText(const std::string& text, char session)
{
    TComboBox* box = Controls().Symbol;
    box->SetText(text);
    std::string code;
    if (ResolveStockSymbol(box, session, code))
        return true;
    box->SetText(std::string());
    return false;
}

void TStockTab::EmptySymbolText()
{
    Controls().Symbol->SetText(std::string());
}

} // namespace orderpanels
