// The quantity picker and the symbol-list buttons.
#include "modules/tradepad/quantityedits.h"

#include "modules/tradepad/accountform.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"

bool TQuantityEdits::VolumnEditClick(TEdit* edit)
{
    return orderpanels::OpenQuantityPicker(&form_, edit);
}

void TQuantityEdits::ApplySymbolListButtons()
{
    form_.KVSpeedButton10->SetVisible(form_.CfgCover->TestShowSymbolListMode(0));
    form_.KVSpeedButton9->SetVisible(form_.CfgCover->TestShowSymbolListMode(1));
    form_.KVSpeedButton20->SetVisible(form_.CfgCover->TestShowSymbolListMode(2));
}
