// The alert-order form's handlers and panel services whose work comes with later groups of the
// form (symbol resolution, account lists, composition, keyboard, the panels' own handlers). Each
// is called where the window's rules call it; until its group lands it answers as an empty panel
// would, and the controls that raise the handlers stay unbound (formbuilder::UnboundHandlers).
#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

void TOrderAlertForm::BtnClearClick(TComponent*) { }
void TOrderAlertForm::ComboBox003DrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox004KeyUp(TComponent*) { }
void TOrderAlertForm::ComboBox004Select(TComponent*) { }
void TOrderAlertForm::ComboBox101ADrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox101BDrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox102BChange(TComponent*) { }
void TOrderAlertForm::ComboBox102BDrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox102Change(TComponent*) { }
void TOrderAlertForm::ComboBox102Exit(TComponent*) { }
void TOrderAlertForm::ComboBox103Change(TComponent*) { }
void TOrderAlertForm::ComboBox105BChange(TComponent*) { }
void TOrderAlertForm::ComboBox105Change(TComponent*) { }
void TOrderAlertForm::ComboBox107BChange(TComponent*) { }
void TOrderAlertForm::ComboBox200DrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox203DrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox212Change(TComponent*) { }
void TOrderAlertForm::ComboBox300Change(TComponent*) { }
void TOrderAlertForm::ComboBox303Change(TComponent*) { }
void TOrderAlertForm::ComboBox500Change(TComponent*) { }
void TOrderAlertForm::ComboBox500DrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox500Exit(TComponent*) { }
void TOrderAlertForm::ComboBox501Change(TComponent*) { }
void TOrderAlertForm::ComboBox503DrawItem(TComponent*) { }
void TOrderAlertForm::ComboBox504Change(TComponent*) { }
void TOrderAlertForm::ComboBox511Change(TComponent*) { }
void TOrderAlertForm::ComboBox512Change(TComponent*) { }
void TOrderAlertForm::ComboBox513Change(TComponent*) { }
void TOrderAlertForm::ComboBox599Change(TComponent*) { }
void TOrderAlertForm::Edit001Exit(TComponent*) { }
void TOrderAlertForm::Edit001MouseUp(TComponent*) { }
void TOrderAlertForm::Edit101AChange(TComponent*) { }
void TOrderAlertForm::Edit101AExit(TComponent*) { }
void TOrderAlertForm::Edit101AMouseUp(TComponent*) { }
void TOrderAlertForm::Edit101BChange(TComponent*) { }
void TOrderAlertForm::Edit101BExit(TComponent*) { }
void TOrderAlertForm::Edit101BMouseUp(TComponent*) { }
void TOrderAlertForm::Edit102Change(TComponent*) { }
void TOrderAlertForm::Edit1Exit(TComponent*) { }
void TOrderAlertForm::Edit1KeyDown(TComponent*) { }
void TOrderAlertForm::Edit201Change(TComponent*) { }
void TOrderAlertForm::Edit201Exit(TComponent*) { }
void TOrderAlertForm::Edit201MouseUp(TComponent*) { }
void TOrderAlertForm::Edit301DblClick(TComponent*) { }
void TOrderAlertForm::Edit301Exit(TComponent*) { }
void TOrderAlertForm::Edit301MouseUp(TComponent*) { }
void TOrderAlertForm::Edit501Change(TComponent*) { }
void TOrderAlertForm::Edit501Exit(TComponent*) { }
void TOrderAlertForm::Edit501MouseUp(TComponent*) { }
void TOrderAlertForm::PageControl1Changing(TComponent*) { }
void TOrderAlertForm::PanelStockResize(TComponent*) { }
void TOrderAlertForm::RadioButton10Exit(TComponent*) { }
void TOrderAlertForm::RadioButton9Exit(TComponent*) { }
void TOrderAlertForm::SBtnRefPriceClick(TComponent*) { }
void TOrderAlertForm::SpeedButton16Click(TComponent*) { }
void TOrderAlertForm::SpeedButton17Click(TComponent*) { }
void TOrderAlertForm::SpeedButton18Click(TComponent*) { }
void TOrderAlertForm::SpeedButton19Click(TComponent*) { }
void TOrderAlertForm::SpeedButton1Click(TComponent*) { }
void TOrderAlertForm::SpeedButton4Click(TComponent*) { }
void TOrderAlertForm::SpeedButton5Click(TComponent*) { }
void TOrderAlertForm::SpeedButton6Click(TComponent*) { }
void TOrderAlertForm::TopPanelKeyDown(TComponent*) { }
void TOrderAlertForm::PageControl1Exit(TComponent*) { }


void TOrderAlertForm::ApplyRequestOrder(int) { }
void TOrderAlertForm::RefreshStockHint() { }
void TOrderAlertForm::RefreshRiskLine(bool) { }
void TOrderAlertForm::RefreshQuoteLine() { }
void TOrderAlertForm::ApplyOptionStrategy(void*) { }
void TOrderAlertForm::ApplyLinkedSideAndPrice(const TOrderFormSymbolMessage&) { }
void TOrderAlertForm::ApplyContainerOrder(const void*, std::int32_t) { }
void TOrderAlertForm::ShowCertificateSetup(WPARAM) { }
void TOrderAlertForm::SelectNamedAccount(LPARAM) { }
void TOrderAlertForm::RefreshAccountTabs() { }
void TOrderAlertForm::ReloadForeignLists() { }
void TOrderAlertForm::RefreshRiskNotes() { }
void TOrderAlertForm::ReloadProductLists() { }
void TOrderAlertForm::RefreshMonthLists() { }
void TOrderAlertForm::RebuildExchangeInfo() { }
void TOrderAlertForm::DrawStockButtonsEx() { }
void TOrderAlertForm::FillOptionProducts() { }

bool TOrderAlertForm::ClearStockHints(bool)
{
    return false;
}

void TOrderAlertForm::RefreshTab(int page)
{
    if (page >= 0 && page < PageControl1->PageCount())
        PageControl1->SetActivePageIndex(page);
    ShowPagePanel(this);
}

void TOrderAlertForm::ShowPriceTable(int, bool, bool) { }
void TOrderAlertForm::NotifyOwnerCaption(int) { }
void TOrderAlertForm::ActivateAccountTab(TTabSheetes*) { }
bool TOrderAlertForm::ShowTabsOfAccount(records::SymbolRecord*, bool, bool)
{
    return true;
}
void TOrderAlertForm::SelectDefaultMonth(TComboBox*) { }
void TOrderAlertForm::FillContractMonths(records::ProductRecord*, TComboBox*, bool) { }
void TOrderAlertForm::FillOptionMonths(records::ProductRecord*, TComboBox*) { }
void TOrderAlertForm::SetupFractionEdits(records::SymbolRecord*, bool) { }
void TOrderAlertForm::PressOptionSideButton(char, int, bool) { }
void TOrderAlertForm::SymbolChanged() { }
void TOrderAlertForm::SwitchFuturesProductGroup() { }
void TOrderAlertForm::ComboBox105BChangeEx(TComponent*) { }
int TOrderAlertForm::FindForeignExchangeIndex(int)
{
    return -1;
}
bool TOrderAlertForm::SelectForeignContract(int, records::SymbolRecord*, TComboBox*, TComboBox*)
{
    return false;
}
void TOrderAlertForm::FillForeignOrderMethods(void*) { }
void TOrderAlertForm::FillForeignOrderTypes(void*) { }
