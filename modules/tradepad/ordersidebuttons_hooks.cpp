// The order windows' shared colour record, filled here from the order data library's named
// colours, and the side buttons' colour hooks.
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

void TTAccountForm::AttachSideButtonHooks()
{
    TBitBtn* const buttons[12] = {KVSpeedButton3, KVSpeedButton4, FutBuyButton,  FutSellButton,
                                  SpeedButton16,  SpeedButton17,  SpeedButton18, SpeedButton19,
                                  spbtnBC,        spbtnBP,        spbtnSC,       spbtnSP};
    for (std::size_t i = 0; i < SideButtonHooks.size(); ++i)
        SideButtonHooks[i]->Attach(buttons[i]);
    for (std::size_t i = 0; i < SideButtonHooks.size(); ++i) {
        const bool selected = i == 0 || i == 2 || i == 4 || i == 8;
        SideButtonHooks[i]->SetColor(selected ? ordercolors::SelectedSideFace : clBtnFace);
    }
}

void TTAccountForm::LoadColors()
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
    QWidget* const repainted[] = {FutQtyEdit,
                                  FutPriceEdit,
                                  Edit303,
                                  Edit304,
                                  Edit305,
                                  Edit306,
                                  Edit301,
                                  Edit201,
                                  Edit202,
                                  Edit001,
                                  Edit002,
                                  Edit501,
                                  Edit502,
                                  RadioButtonSimple,
                                  RadioButtonComplex,
                                  PanelComplex,
                                  Panel4,
                                  PanelButton,
                                  Panel5,
                                  StopLostBefPanel,
                                  PanelCndOrder,
                                  PanelOptComplex,
                                  PanelOption,
                                  PanelIntFut,
                                  PanelStock,
                                  PanelNtcStk,
                                  FutPanel,
                                  Panel3,
                                  PanelAccount,
                                  PageControl1,
                                  this};
    for (QWidget* widget : repainted)
        RepaintWindow(widget);
    if (Edit1->Visible())
        RepaintWindow(Edit1);
}
