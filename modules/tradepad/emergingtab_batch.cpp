// What the order form's batch add asks of the emerging-stock tab: the focus on its symbol box.
#include "modules/tradepad/emergingtab.h"

#include "platform/ui/combobox.h"

void TEmergingTab::FocusSymbolEntry()
{
    form_.cbbName1->SetFocus();
}
