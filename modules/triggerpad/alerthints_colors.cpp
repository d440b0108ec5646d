// The alert-order form's eight side-button colour hooks and the controls its colour loading
// repaints.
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

ordercolors::TColorControls TAlertHints::RepaintedControls(TOrderAlertForm& form)
{
    return ordercolors::TColorControls{.FutQtyEdit = form.FutQtyEdit,
                                       .FutPriceEdit = form.FutPriceEdit,
                                       .Edit303 = form.Edit303,
                                       .Edit304 = form.Edit304,
                                       .Edit305 = form.Edit305,
                                       .Edit306 = form.Edit306,
                                       .Edit301 = form.Edit301,
                                       .Edit201 = form.Edit201,
                                       .Edit202 = form.Edit202,
                                       .Edit001 = form.Edit001,
                                       .Edit002 = form.Edit002,
                                       .Edit501 = form.Edit501,
                                       .Edit502 = form.Edit502,
                                       .RadioButtonSimple = form.RadioButtonSimple,
                                       .RadioButtonComplex = form.RadioButtonComplex,
                                       .PanelComplex = form.PanelComplex,
                                       .OrderPanel = form.PanelOrder,
                                       .PanelButton = form.PanelButton,
                                       .Panel5 = form.Panel5,
                                       .StopLostBefPanel = form.StopLostBefPanel,
                                       .PanelOptComplex = form.PanelOptComplex,
                                       .PanelOption = form.PanelOption,
                                       .PanelIntFut = form.PanelIntFut,
                                       .PanelStock = form.PanelStock,
                                       .FutPanel = form.FutPanel,
                                       .Panel3 = form.Panel3,
                                       .TopPanel = form.PanelTop,
                                       .PageControl1 = form.PageControl1,
                                       .Form = &form};
}

} // namespace triggerpad
