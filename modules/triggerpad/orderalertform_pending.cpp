// The alert-order form's handlers and panel services whose work comes with later groups of the
// form (symbol resolution, account lists, composition, keyboard, the panels' own handlers). Each
// is called where the window's rules call it; until its group lands it answers as an empty panel
// would, and the controls that raise the handlers stay unbound (formbuilder::UnboundHandlers).
#include "modules/triggerpad/orderalertform.h"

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

void TOrderAlertForm::ComboBox599Change(TComponent*) { }
void TOrderAlertForm::PanelStockResize(TComponent*) { }

void TOrderAlertForm::RefreshRiskNotes() { }
void TOrderAlertForm::RebuildExchangeInfo() { }

void TOrderAlertForm::RefreshTab(int page)
{
    if (page >= 0 && page < PageControl1->PageCount())
        PageControl1->SetActivePageIndex(page);
    ShowPagePanel(this);
    NotifyOwnerCaption(page);
}



