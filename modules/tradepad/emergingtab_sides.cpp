// What the order form's side buttons ask of the emerging-stock tab: the side cover's place and
// choice, and the symbol its caption names.
#include "modules/tradepad/emergingtab.h"

#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

#include <QtCore/QRect>

QRect TEmergingTab::SideCoverBounds() const
{
    const TComboBox* side = form_.cbbBS1;
    return {side->Left() - 1, side->Top() - 1, side->Width() + 2, form_.PanelNtcStk->Height() - 2 * side->Top()};
}

void TEmergingTab::EnableSideBox(bool enabled)
{
    form_.cbbBS1->SetEnabled(enabled);
}

void TEmergingTab::ChooseCoveredSide(std::int32_t side)
{
    TComboBox* sides = form_.cbbBS1;
    sides->SetEnabled(true);
    if (sides->ItemCount() > side)
        sides->SetItemIndex(side);
    cbbBS1Change(sides);
    form_.cbbName1->SetFocus();
}

bool TEmergingTab::EntryOrderSymbol(records::SymbolRecord*& symbol) const
{
    const TComboBox* box = form_.cbbName1;
    if (!box)
        return false;
    symbol = reinterpret_cast<records::SymbolRecord*>(box->Tag());
    return true;
}
