// The quantity picker and the symbol-list buttons.
#include "modules/tradepad/accountform.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"

bool TTAccountForm::VolumnEditClick(TEdit* edit)
{
    return orderpanels::OpenQuantityPicker(this, edit);
}

void TTAccountForm::ApplySymbolListButtons()
{
    KVSpeedButton10->SetVisible(CfgCover->TestShowSymbolListMode(0));
    KVSpeedButton9->SetVisible(CfgCover->TestShowSymbolListMode(1));
    KVSpeedButton20->SetVisible(CfgCover->TestShowSymbolListMode(2));
}
