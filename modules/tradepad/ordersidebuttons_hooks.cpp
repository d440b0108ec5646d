// The order windows' shared colour record, filled here from the order data library's named
// colours, and the side buttons' colour hooks.
#include "modules/tradepad/ordersidebuttons.h"

#include "modules/tradepad/accountform.h"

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

namespace {

void RepaintWindow(QWidget* widget)
{
    if (widget)
        widget->repaint();
}

} // namespace

void TOrderSideButtons::AttachSideButtonHooks()
{
    TBitBtn* const buttons[12] = {form_.KVSpeedButton3, form_.KVSpeedButton4, form_.FutBuyButton,  form_.FutSellButton,
                                  form_.SpeedButton16,  form_.SpeedButton17,  form_.SpeedButton18, form_.SpeedButton19,
                                  form_.spbtnBC,        form_.spbtnBP,        form_.spbtnSC,       form_.spbtnSP};
    // Stock buy, futures buy, buy call and the foreign option's buy call to begin with.
    ordercolors::AttachSideButtonHooks(SideButtonHooks.data(), buttons, SideButtonHooks.size(), {0, 2, 4, 8});
}

void TOrderSideButtons::LoadColors()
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
                                 form_.Panel4,
                                 form_.PanelButton,
                                 form_.Panel5,
                                 form_.StopLostBefPanel,
                                 form_.PanelCndOrder,
                                 form_.PanelOptComplex,
                                 form_.PanelOption,
                                 form_.PanelIntFut,
                                 form_.PanelStock,
                                 form_.PanelNtcStk,
                                 form_.FutPanel,
                                 form_.Panel3,
                                 form_.PanelAccount,
                                 form_.PageControl1,
                                 &form_});
    if (form_.Edit1->Visible())
        RepaintWindow(form_.Edit1);
}
