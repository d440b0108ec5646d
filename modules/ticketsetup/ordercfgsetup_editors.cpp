// TOrderCfgSetup: the calls into the pages' editors, for loading a page and for its Apply step.
// The report column, order parameter, report prompt, colour, group, account, risk, untradable
// and favourite editors are not written yet: their members here do nothing but what the frame
// itself needs (the stores are still saved, so that an Apply keeps what they hold).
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

void TOrderCfgSetup::FillGroupPage() { }

void TOrderCfgSetup::FillAccountPage() { }

void TOrderCfgSetup::FillColorList() { }

void TOrderCfgSetup::FillRiskList() { }

void TOrderCfgSetup::RefreshFavorites() { }

void TOrderCfgSetup::PrepareUntradablePage() { }

void TOrderCfgSetup::ComboBox2Change(TComponent*) { }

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

bool TOrderCfgSetup::ApplyHotKeyLibraries()
{
    using TFormCall = void (*)(TForm * form);
    if (chordBook_)
        if (auto exportParam = reinterpret_cast<TFormCall>(::GetProcAddress(chordBook_, "ExportParam")))
            exportParam(this);
    if (chordDeal_)
        if (auto setupParam = reinterpret_cast<TFormCall>(::GetProcAddress(chordDeal_, "SetupParam")))
            setupParam(this);
    return true;
}

bool TOrderCfgSetup::ApplyAlertOrders()
{
    if (typeCover_)
        typeCover_->SetShowAlertEntrustForm(CheckBoxByAlertEntrustForm->Checked());
    prefs_->SaveOrderConfig();
    return true;
}

bool TOrderCfgSetup::ApplyRiskControl()
{
    if (bookKeep_)
        if (TRiskCtrlSetup* risk = bookKeep_->GetRiskCtrlPtr())
            risk->Save(riskOption_.get());
    return true;
}

bool TOrderCfgSetup::ApplyUntradable()
{
    prefs_->SaveOrderConfig();
    return true;
}

bool TOrderCfgSetup::ApplyFavorites()
{
    // Only a page that lists leader accounts has favourites to write.
    return ComboBoxFavorLeader->ItemCount() > 0;
}
