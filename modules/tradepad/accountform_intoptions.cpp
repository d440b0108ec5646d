// The international options panel's handlers, bound by name: the single panel's forward to its
// panel (orderpanels::TForeignOptionPanel), which keeps the exchange, product, month and strike
// chain, the four side buttons and the product's order methods and conditions; what it needs of
// this form is in accountform_panelservices.cpp. The complex panel's type, condition and
// strategy lists are here.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/optiontab.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "platform/ui/combobox.h"

namespace {

// The order conditions of the complex panel at set-up, row i admitted by bit i of its filter.
const TCodeRow IntOptConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};

} // namespace

void TTAccountForm::FillForeignOptionConditions()
{
    ForeignOptionPanel().FillConditions();
    FillIntComplexConditions();
}

void TTAccountForm::FillIntComplexConditions()
{
    cbx703->Clear();
    for (int bit = 0; IntOptConditionTable[bit].Code[0] != '\0'; ++bit)
        if (CfgCover->TestOptComplexOrdCndMode(bit))
            cbx703->AddItem(IntOptConditionTable[bit].Name, const_cast<TCodeRow*>(&IntOptConditionTable[bit]));
    if (cbx703->ItemCount() > 0)
        cbx703->SetItemIndex(0);
}

// The foreign option's order method and order condition are read when the order is built;
// choosing one changes nothing else on the panel.
void TTAccountForm::cbx602Change(TComponent*) { }

void TTAccountForm::cbx603Change(TComponent*) { }

void TTAccountForm::cbx701Change(TComponent*)
{
    // No action shows this panel; its type box lists no categories, so a type change keeps the
    // panel consistent with the strategy names and its own condition list.
    if (cbx701->ItemIndex() >= 0 && cbx701->SelectedObject())
        return;
    cbx704->Clear();
    FOptionTab->FillStrategyNames(cbx704);
    if (cbx704->ItemCount() > 0)
        cbx704->SetItemIndex(0);
    FillIntComplexConditions();
}

// As on the single panel: the complex panel's condition and order method are read when the
// order is built, nothing follows a choice.
void TTAccountForm::cbx703Change(TComponent*) { }

void TTAccountForm::cbx704Change(TComponent*) { }

