// The alert-order form's handlers and panel services whose work comes with later groups of the
// form (symbol resolution, account lists, composition, keyboard, the panels' own handlers). Each
// is called where the window's rules call it; until its group lands it answers as an empty panel
// would, and the controls that raise the handlers stay unbound (formbuilder::UnboundHandlers).
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

void TOrderAlertForm::BuySellCorrect(TComponent*) { }
void TOrderAlertForm::ComboBox002Change(TComponent*) { }
void TOrderAlertForm::ComboBox003Change(TComponent*) { }
void TOrderAlertForm::ComboBox004Exit(TComponent*) { }
void TOrderAlertForm::ComboBox005Change(TComponent*) { }
void TOrderAlertForm::ComboBox005DrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox200Change(TComponent*) { }
void TOrderAlertForm::ComboBox201Change(TComponent*) { }
void TOrderAlertForm::ComboBox213Change(TComponent*) { }
void TOrderAlertForm::ComboBox302Change(TComponent*) { }
void TOrderAlertForm::ComboBox304Change(TComponent*) { }
void TOrderAlertForm::ComboBox304KeyPress(TComponent*) { }
void TOrderAlertForm::ComboBox599Change(TComponent*) { }
void TOrderAlertForm::Edit002Click(TComponent*) { }
void TOrderAlertForm::Edit102Click(TComponent*) { }
void TOrderAlertForm::Edit202Change(TComponent*) { }
void TOrderAlertForm::Edit202Click(TComponent*) { }
void TOrderAlertForm::Edit202Enter(TComponent*) { }
void TOrderAlertForm::KVSpeedButton3Click(TComponent*) { }
void TOrderAlertForm::KVSpeedButton7Click(TComponent*) { }
void TOrderAlertForm::PageControl1Change(TComponent*) { }
void TOrderAlertForm::PanelStockResize(TComponent*) { }
void TOrderAlertForm::RadioButton9Click(TComponent*) { }

bool TOrderAlertForm::ApplySymbol(records::TQuoteSymbolRecord* symbol, int)
{
    // Until the symbol resolution lands every symbol the contract found is taken as it is.
    return symbol != nullptr;
}

void TOrderAlertForm::BroadcastSymbol() { }
void TOrderAlertForm::BroadcastAccount() { }
void TOrderAlertForm::RefreshRiskNotes() { }
void TOrderAlertForm::RebuildExchangeInfo() { }
void TOrderAlertForm::ApplyDefaultQuantities() { }

void TOrderAlertForm::RefreshTab(int page)
{
    if (page >= 0 && page < PageControl1->PageCount())
        PageControl1->SetActivePageIndex(page);
    ShowPagePanel(this);
    NotifyOwnerCaption(page);
}

void TOrderAlertForm::ShowSymbolPicker(TComponent* button, int kind, const void* data)
{
    orderpanels::OpenSymbolPicker(this, TicketKitLink, button, ChildStatus, kind, reinterpret_cast<std::intptr_t>(data));
}

void TOrderAlertForm::ShowPagePanel(TComponent*)
{
    // An account without a signed risk consent sees the notice instead of any panel.
    if (NeedsRiskConsent()) {
        ShowRiskConsentBlock();
        return;
    }
    PanelButton->SetVisible(true);
    LabelDisabledOrder->SetVisible(false);
    // Only the input panel of the active tab shows: stock and odd lot share the stock panel, the
    // options tab shows its simple or complex panel.
    TCustomTabSheetes* page = PageControl1->ActivePage();
    const std::intptr_t tag = page ? page->Tag() : 0;
    const bool complex = RadioButtonComplex->Visible() && RadioButtonComplex->Checked();
    PanelStock->SetVisible(tag == 0 || tag == 6);
    PanelFutureA->SetVisible(tag == 2 && FutPanel == PanelFutureA);
    PanelFutureB->SetVisible(tag == 2 && FutPanel == PanelFutureB);
    PanelOption->SetVisible(tag == 3 && !complex);
    PanelOptComplex->SetVisible(tag == 3 && complex);
    PanelIntFut->SetVisible(tag == 4);
}

// Services of the neighbouring groups the complex, option and foreign panels call.
TColor TOrderAlertForm::GetSideColor(int, bool)
{
    return clBtnFace;
}
TColor TOrderAlertForm::GetComboSideColor(TComboBox*)
{
    return clBtnFace;
}
void TOrderAlertForm::UpdateCurrentExchange() { }
std::string TOrderAlertForm::GetDefaultOrderPrice(records::SymbolRecord*, char)
{
    return std::string();
}
void TOrderAlertForm::SymbolChanged() { }
