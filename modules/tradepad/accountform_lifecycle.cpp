// Creation and destruction of the order form's remaining objects.
#include "modules/tradepad/accountform.h"

#include "common/orders/favoraccount.h"
#include "common/orders/orderconfigcover.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/forms/synclist.h"
#include "common/bindings/bookkeepinterface.h"

void TTAccountForm::MDIChildCreate()
{
    if (!OrderConfig)
        OrderConfig = std::make_unique<TOrderConfigInterface>();
    if (!CfgCover)
        CfgCover = std::make_unique<COrderCfgTypeCover>(1);
    if (!LayoutCover)
        LayoutCover = std::make_unique<COrderLayoutCover>(0);
    if (!SetupCover)
        SetupCover = std::make_unique<COrderSetupCfgCover>(2);
    if (!FavorAccounts)
        FavorAccounts = std::make_unique<TFavorAccountList>();
    if (!SyncOut)
        SyncOut = std::make_unique<TSyncCtrl>(this);
    EnsureBookKeep();
    InitLayout();
    FocusMovesOn = true;
    // The panel of the first tab, whether or not the order link is up yet.
    ShowPagePanel(this);
}

void TTAccountForm::MDIChildDestroy()
{
    ReleaseResources();
}
