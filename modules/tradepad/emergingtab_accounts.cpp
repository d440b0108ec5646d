// What the order form's accounts ask of the emerging-stock tab: the order symbol its symbol box
// resolved to.
#include "modules/tradepad/emergingtab.h"

#include "platform/ui/combobox.h"

std::intptr_t TEmergingTab::ChosenSymbolRecord() const
{
    return form_.cbbName1->Tag();
}
