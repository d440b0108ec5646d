// The quantity picker and the symbol-list buttons.
#include "modules/tradepad/accountform.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/volumnselect.h"
#include "common/orders/orderconfigcover.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"

bool TTAccountForm::VolumnEditClick(TEdit* edit)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine() || !edit)
        return false;
    // The picker frees itself when it closes; a chosen cell writes its number into the edit.
    auto* picker = CreateForm<TVolumnSelect>(this);
    const QPoint corner = edit->mapToGlobal(QPoint(0, 0));
    picker->ShowFor(edit, TPoint{corner.x(), corner.y()});
    return true;
}

void TTAccountForm::ApplySymbolListButtons()
{
    KVSpeedButton10->SetVisible(CfgCover->TestShowSymbolListMode(0));
    KVSpeedButton9->SetVisible(CfgCover->TestShowSymbolListMode(1));
    KVSpeedButton20->SetVisible(CfgCover->TestShowSymbolListMode(2));
}
