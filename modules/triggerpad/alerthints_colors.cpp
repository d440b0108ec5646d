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

std::vector<QWidget*> TAlertHints::ColorControls(TOrderAlertForm& form)
{
    return {form.FutQtyEdit,
            form.FutPriceEdit,
            form.Edit303,
            form.Edit304,
            form.Edit305,
            form.Edit306,
            form.Edit301,
            form.Edit201,
            form.Edit202,
            form.Edit001,
            form.Edit002,
            form.Edit501,
            form.Edit502,
            form.RadioButtonSimple,
            form.RadioButtonComplex,
            form.PanelComplex,
            form.PanelOrder,
            form.PanelButton,
            form.Panel5,
            form.StopLostBefPanel,
            form.PanelOptComplex,
            form.PanelOption,
            form.PanelIntFut,
            form.PanelStock,
            form.FutPanel,
            form.Panel3,
            form.PanelTop,
            form.PageControl1,
            &form};
}

} // namespace triggerpad
