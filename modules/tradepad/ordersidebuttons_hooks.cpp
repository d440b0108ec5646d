// The side buttons' colour hooks.
#include "modules/tradepad/ordersidebuttons.h"

#include "modules/tradepad/coderow.h"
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
    TBitBtn* const buttons[12] = {form_.KVSpeedButton3, form_.KVSpeedButton4, form_.FutBuyButton,  form_.FutSellButton,
                                  form_.SpeedButton16,  form_.SpeedButton17,  form_.SpeedButton18, form_.SpeedButton19,
                                  form_.spbtnBC,        form_.spbtnBP,        form_.spbtnSC,       form_.spbtnSP};
    // Stock buy, futures buy, buy call and the foreign option's buy call to begin with.
    ordercolors::AttachSideButtonHooks(SideButtonHooks.data(), buttons, SideButtonHooks.size(), {0, 2, 4, 8});
}
