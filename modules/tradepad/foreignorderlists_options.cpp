// The foreign option panels' lists: the condition lists at set-up and the hidden complex panel's
// type and strategy boxes (the single panel's exchange, product, month and strike chain, its four
// side buttons and its product's order methods and conditions are its panel's,
// orderpanels::TForeignOptionPanel).
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/shared/optiontab.h"

#include "common/orders/orderconfigcover.h"
#include "platform/ui/combobox.h"

namespace {

// The order conditions of the complex panel at set-up, row i admitted by bit i of its filter.
const TCodeRow IntOptConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};

} // namespace

void TForeignOrderLists::FillForeignOptionConditions()
{
    form_.ForeignOptionPanel().FillConditions();
    FillIntComplexConditions();
}

void TForeignOrderLists::FillIntComplexConditions()
{
    form_.cbx703->Clear();
    for (int bit = 0; IntOptConditionTable[bit].Code[0] != '\0'; ++bit)
        if (form_.CfgCover->TestOptComplexOrdCndMode(bit))
            form_.cbx703->AddItem(IntOptConditionTable[bit].Name, const_cast<TCodeRow*>(&IntOptConditionTable[bit]));
    if (form_.cbx703->ItemCount() > 0)
        form_.cbx703->SetItemIndex(0);
}

// The foreign option's order method and order condition are read when the order is built;
// choosing one changes nothing else on the panel.
void TForeignOrderLists::cbx602Change(TComponent*) { }

void TForeignOrderLists::cbx603Change(TComponent*) { }

void TForeignOrderLists::cbx701Change(TComponent*)
{
    // No action shows this panel; its type box lists no categories, so a type change keeps the
    // panel consistent with the strategy names and its own condition list.
    if (form_.cbx701->ItemIndex() >= 0 && form_.cbx701->SelectedObject())
        return;
    form_.cbx704->Clear();
    form_.FOptionTab->FillStrategyNames(form_.cbx704);
    if (form_.cbx704->ItemCount() > 0)
        form_.cbx704->SetItemIndex(0);
    FillIntComplexConditions();
}

// As on the single panel: the complex panel's condition and order method are read when the
// order is built, nothing follows a choice.
void TForeignOrderLists::cbx703Change(TComponent*) { }

void TForeignOrderLists::cbx704Change(TComponent*) { }
