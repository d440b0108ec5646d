// The alert-order form's colours: the eight side-button colour hooks and the order windows'
// colour table, filled from BookKeep's named colours as the order form fills it.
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

void TOrderAlertForm::AttachColorHooks()
{
    TBitBtn* const buttons[8] = {KVSpeedButton3, KVSpeedButton4, FutBuyButton,  FutSellButton,
                                 SpeedButton16,  SpeedButton17,  SpeedButton18, SpeedButton19};
    for (std::size_t i = 0; i < SideButtonHooks.size(); ++i)
        SideButtonHooks[i]->Attach(buttons[i]);
    // The pressed side is grey: stock buy, futures buy and buy call to begin with.
    for (std::size_t i = 0; i < SideButtonHooks.size(); ++i) {
        const bool pressed = i == 0 || i == 2 || i == 4;
        SideButtonHooks[i]->SetColor(pressed ? ordercolors::SelectedSideFace : clBtnFace);
    }
}

void TOrderAlertForm::LoadColors()
{
    KMWCOLOR* record = OrderConfig ? OrderConfig->GetKMWCOLORPtr() : nullptr;
    // Without the order configuration library the form still paints from colours of its own.
    static KMWCOLOR fallback{};
    if (!record)
        record = &fallback;
    ordercolors::FillColorRecord(*record, BookKeepLink.get());
    const TColor* colors = record->Slots;
    plat::ApplyControlColors(this, colors[0], clDefault, true);
    ordercolors::ApplyEntryColors(this, colors);
    QWidget* const repainted[] = {FutQtyEdit,       FutPriceEdit,       Edit303,         Edit304,     Edit305,
                                  Edit306,          Edit301,            Edit201,         Edit202,     Edit001,
                                  Edit002,          Edit501,            Edit502,         RadioButtonSimple,
                                  RadioButtonComplex, PanelComplex,     PanelOrder,      PanelButton, Panel5,
                                  StopLostBefPanel, PanelOptComplex,    PanelOption,     PanelIntFut, PanelStock,
                                  FutPanel,         Panel3,             PanelTop,        PageControl1, this};
    for (QWidget* widget : repainted)
        if (widget)
            widget->repaint();
}
