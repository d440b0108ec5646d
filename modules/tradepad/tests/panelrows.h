// Code-row lists for the tests of the order windows' panels over bare controls.
#pragma once

#include "common/orders/orderconfigcover.h"
#include "platform/ui/combobox.h"

#include <QtWidgets/QWidget>

#include <cstddef>

namespace panelrows {

// A list under parent whose items point at rows, with selected chosen (-1: none).
template <std::size_t N>
TComboBox* CodeRowList(QWidget* parent, TOpenCloseRow (&rows)[N], int selected = 0)
{
    auto* combo = new TComboBox(nullptr, parent);
    for (TOpenCloseRow& row : rows)
        combo->AddItem(row.Name, &row);
    combo->SetItemIndex(selected);
    return combo;
}

} // namespace panelrows
