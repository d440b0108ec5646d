// The alert-order form's small handlers and panel services: the complex option panel's product
// group, the stock panel's resize, and the refreshes the order link's notices ask for.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

// A resized stock panel takes its session's layout again; the price and quantity typed stay (a
// resize is no session change, so the session's defaults are not written over them).
void TOrderAlertForm::PanelStockResize(TComponent*)
{
    const bool clearing = ClearingItems;
    ClearingItems = true;
    FStockPanel->ComboBox002ChangeEx(nullptr);
    ClearingItems = clearing;
}

// A changed exchange record of the active tab: the current exchange information is looked up again.
void TOrderAlertForm::RebuildExchangeInfo()
{
    FTabPages->UpdateCurrentExchange();
}

void TOrderAlertForm::RefreshTab(int page)
{
    if (page >= 0 && page < PageControl1->PageCount())
        PageControl1->SetActivePageIndex(page);
    FTabPages->ShowPagePanel();
    FMessages->OwnerCaption.NotifyOwnerCaption(page);
}
