// Code-table rows in the dialog's combos: each item carries a pointer to its row.
#pragma once

#include "order/triggerlist/triggertables.h"

#include "platform/ui/combobox.h"
#include "common/records/codepagetext.h"

#include <cstring>
#include <span>
#include <string>

namespace triggerrows {

inline const TTriggerCodeRow* RowOf(const TComboBox* combo)
{
    return combo ? static_cast<const TTriggerCodeRow*>(combo->SelectedObject()) : nullptr;
}

inline std::string CodeOf(const TComboBox* combo)
{
    const TTriggerCodeRow* row = RowOf(combo);
    return row ? std::string(row->Code) : std::string();
}

inline void AddRow(TComboBox* combo, const TTriggerCodeRow& row)
{
    combo->AddItem(row.Name, const_cast<TTriggerCodeRow*>(&row));
}

// Selects the item whose row code is code; false (selection untouched) when none is.
inline bool SelectCode(TComboBox* combo, const std::string& code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TTriggerCodeRow*>(combo->ItemObject(i));
        if (row && code == row->Code) {
            combo->SetItemIndex(i);
            return true;
        }
    }
    return false;
}

} // namespace triggerrows
