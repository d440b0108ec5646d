// What the order form's emerging tab asks of the stock tab: a listed stock taken over.
#include "modules/tradepad/shared/stocktab.h"

#include "platform/ui/combobox.h"

#include <cstdint>

namespace orderpanels {

void TStockTab::TakeOverEntry(const std::string& display, records::SymbolRecord* symbol)
{
    TComboBox* entry = Controls().Symbol;
    entry->SetText(display);
    entry->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    ComboBox004Exit(entry);
    Controls().Session->SetFocus();
}

} // namespace orderpanels
