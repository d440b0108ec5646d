// TOrderCfgSetup: the Apply steps of the one-switch pages (3 and 10), the order parameters, the
// account panel and the colours; the other pages keep theirs beside their editors.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "modules/ticketsetup/setuppages.h"

#include "order/bookkeep/shared/ordersetup.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/riskcontrol.h"
#include "platform/core/library.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"

#include <cstdint>

void TOrderCfgSetup::FillBatchPage()
{
    if (typeCover_)
        CheckBoxByAllAccount->SetChecked(typeCover_->GetBatchMultiAccount());
}

// ---- Apply steps ----

bool TOrderCfgSetup::ApplyOrderParams()
{
    TOrderSetup* setup = bookkeep::GetOrdSetupPtr ? bookkeep::GetOrdSetupPtr() : nullptr;
    if (!setup || !CheckListBox1)
        return false;
    StoreItemChecks();
    // Nothing is written unless every line may be saved.
    if (!ValidateOrderParams()) {
        Button3->SetEnabled(true);
        return false;
    }
    StoreBatchPos();
    StoreClearMasks();
    // A refused amount keeps the stored cap; the other items are still saved.
    StoreAmountCap();
    setup->Save();
    return true;
}

bool TOrderCfgSetup::ApplyBatch()
{
    if (typeCover_)
        typeCover_->SetBatchMultiAccount(CheckBoxByAllAccount->Checked());
    prefs_->SaveOrderConfig();
    return true;
}

bool TOrderCfgSetup::ApplyAccounts()
{
    // The account panel saves itself; Apply stays available.
    Button3->SetEnabled(true);
    return true;
}

bool TOrderCfgSetup::ApplyColors()
{
    if (bookkeep::vSaveSystemColor)
        bookkeep::vSaveSystemColor();
    return true;
}

bool TOrderCfgSetup::ApplyAlertOrders()
{
    if (typeCover_)
        typeCover_->SetShowAlertEntrustForm(CheckBoxByAlertEntrustForm->Checked());
    prefs_->SaveOrderConfig();
    return true;
}
