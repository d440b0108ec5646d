// Batch add and the batch option set-up.
#include "modules/tradepad/accountform.h"

#include "common/orders/orderconfigcover.h"

bool TTAccountForm::BatchOptionAllowed() const
{
    if (ChildStatus != 4)
        return false;
    const int tab = ActivePageNumber();
    return CfgCover->GetShowBatchOptionType() == 0 || (tab != 2 && tab != 3 && tab != 4);
}
