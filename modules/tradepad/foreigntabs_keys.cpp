// The foreign option tab at the order form's keys: Enter in the price sends the order; Down there
// opens the reference price.
#include "modules/tradepad/foreigntabs.h"
#include "modules/tradepad/shared/keywalk.h"

#include "platform/ui/edit.h"

bool TForeignOptionTab::PanelKey(TComponent* sender, const orderpanels::TPanelKey& key)
{
    if (!key.Enter() || sender != form_.edt602)
        return false;
    key.Order(sender);
    return true;
}

bool TForeignOptionTab::IsPriceEntry(const TComponent* control) const
{
    return control == form_.edt602;
}
