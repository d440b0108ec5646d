// The side buttons' colour hooks.
#include "modules/tradepad/ordersidebuttons.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "platform/ui/form.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/bitbtncolorhook.h"
#include "modules/tradepad/shared/ordercolors.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

void TOrderSideButtons::AttachSideButtonHooks()
{
    // Each tab hands its side buttons to their hooks: stock, futures, options, foreign options.
    form_.FStockTab->AttachSideButtonHooks(SideButtonHooks[0].get(), SideButtonHooks[1].get());
    form_.FFuturesTab->AttachSideButtonHooks(SideButtonHooks[2].get(), SideButtonHooks[3].get());
    CBITBTNCOLORHOOK* const optionHooks[4] = {SideButtonHooks[4].get(), SideButtonHooks[5].get(),
                                              SideButtonHooks[6].get(), SideButtonHooks[7].get()};
    form_.FOptionTab->AttachSideButtonHooks(optionHooks);
    CBITBTNCOLORHOOK* const foreignHooks[4] = {SideButtonHooks[8].get(), SideButtonHooks[9].get(),
                                               SideButtonHooks[10].get(), SideButtonHooks[11].get()};
    form_.AttachForeignOptionHooks(foreignHooks);
    // Stock buy, futures buy, buy call and the foreign option's buy call to begin with.
    for (std::size_t i = 0; i < SideButtonHooks.size(); ++i) {
        const bool pressed = i == 0 || i == 2 || i == 4 || i == 8;
        SideButtonHooks[i]->SetColor(pressed ? ordercolors::SelectedSideFace : clBtnFace);
    }
}
