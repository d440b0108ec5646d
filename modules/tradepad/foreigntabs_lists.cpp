// What the order form's product lists ask of the foreign option tab: its open/close boxes listed.
#include "modules/tradepad/foreigntabs.h"

#include "platform/ui/combobox.h"

#include <string>
#include <utility>
#include <vector>

void TForeignOptionTab::ListOpenCloseRows(bool shown, const std::vector<std::pair<std::string, void*>>& rows)
{
    for (TComboBox* combo : {form_.cbx602, form_.cbx702}) {
        combo->SetVisible(shown);
        combo->Clear();
        for (const auto& [text, row] : rows)
            combo->AddItem(text, row);
    }
}

void TForeignOptionTab::SelectFirstOpenCloseRows()
{
    for (TComboBox* combo : {form_.cbx602, form_.cbx702})
        if (combo->ItemCount() > 0)
            combo->SetItemIndex(0);
}
