// The alert-order form's colours: the eight side-button colour hooks and the order windows'
// colour table, filled from BookKeep's named colours as the order form fills it.
#include "modules/triggerpad/alerthints.h"

#include "modules/triggerpad/orderalertform.h"

#include "modules/tradepad/shared/ordercolors.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/bitbtncolorhook.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

namespace triggerpad {

void TAlertHints::AttachColorHooks()
{
    TBitBtn* const buttons[8] = {form_.KVSpeedButton3, form_.KVSpeedButton4, form_.FutBuyButton,  form_.FutSellButton,
                                 form_.SpeedButton16,  form_.SpeedButton17,  form_.SpeedButton18, form_.SpeedButton19};
    // The pressed side is grey: stock buy, futures buy and buy call to begin with.
    ordercolors::AttachSideButtonHooks(SideButtonHooks.data(), buttons, SideButtonHooks.size(), {0, 2, 4});
}

void TAlertHints::LoadColors()
{
    ordercolors::LoadFormColors(&form_, form_.OrderConfig.get(), form_.BookKeepLink.get(),
                                {form_.FutQtyEdit,
                                 form_.FutPriceEdit,
                                 form_.Edit303,
                                 form_.Edit304,
                                 form_.Edit305,
                                 form_.Edit306,
                                 form_.Edit301,
                                 form_.Edit201,
                                 form_.Edit202,
                                 form_.Edit001,
                                 form_.Edit002,
                                 form_.Edit501,
                                 form_.Edit502,
                                 form_.RadioButtonSimple,
                                 form_.RadioButtonComplex,
                                 form_.PanelComplex,
                                 form_.PanelOrder,
                                 form_.PanelButton,
                                 form_.Panel5,
                                 form_.StopLostBefPanel,
                                 form_.PanelOptComplex,
                                 form_.PanelOption,
                                 form_.PanelIntFut,
                                 form_.PanelStock,
                                 form_.FutPanel,
                                 form_.Panel3,
                                 form_.PanelTop,
                                 form_.PageControl1,
                                 &form_});
}

} // namespace triggerpad
