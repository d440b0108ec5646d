// What the order form's product lists ask of the stock tab: its sessions listed.
#include "modules/tradepad/shared/stocktab.h"

#include "platform/ui/combobox.h"

#include <string>
#include <utility>
#include <vector>

namespace orderpanels {

void TStockTab::ListSessions(const std::vector<std::pair<std::string, void*>>& rows)
{
    TComboBox* sessions = Controls().Session;
    sessions->Clear();
    for (const auto& [text, row] : rows)
        sessions->AddItem(text, row);
    sessions->SetItemIndex(0);
    FillStockTradeTypes(nullptr);
}

} // namespace orderpanels
