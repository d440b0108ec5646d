// The foreign option panels' lists: the condition lists at set-up, the complex panel's type and
// strategy boxes, and a linked window's contract chosen through the single panel's chain
// (orderpanels::TForeignOptionPanel keeps the exchange, product, month and strike chain, the four
// side buttons and the product's order methods and conditions).
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/accountform.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"

#include <string>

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
    form_.FillStrategyNames(form_.cbx704);
    if (form_.cbx704->ItemCount() > 0)
        form_.cbx704->SetItemIndex(0);
    FillIntComplexConditions();
}

// As on the single panel: the complex panel's condition and order method are read when the
// order is built, nothing follows a choice.
void TForeignOrderLists::cbx703Change(TComponent*) { }

void TForeignOrderLists::cbx704Change(TComponent*) { }

void TForeignOrderLists::SelectForeignOption(records::SymbolRecord* symbol, std::int32_t side)
{
    if (!symbol || !form_.ExchangeCategories)
        return;
    const TOrdSym ordSym(symbol);
    const std::string wanted = "|" + ordSym.GetCommodityCode().bytes + "|";
    records::TExchCateData* productCategory = nullptr;
    for (void* item : *form_.ExchangeCategories) {
        const TExchCate cate(static_cast<records::TExchCateData*>(item));
        if (cate.GetKind() != 0 && !cate.IsTopLevel() && cate.GetProductType() == "OPT" &&
            cate.GetExchange() == static_cast<std::int16_t>(symbol->Key.exc) &&
            cate.GetMemberKey().bytes.find(wanted) != std::string::npos) {
            productCategory = static_cast<records::TExchCateData*>(item);
            break;
        }
    }
    if (!productCategory)
        return;
    const std::int32_t id = TExchCate(productCategory).GetId();
    records::TExchCateData* exchangeCategory = nullptr;
    for (void* item : *form_.ExchangeCategories) {
        const TExchCate cate(static_cast<records::TExchCateData*>(item));
        if (cate.GetKind() != 0 && cate.IsTopLevel() && cate.GetId() == id) {
            exchangeCategory = static_cast<records::TExchCateData*>(item);
            break;
        }
    }
    if (!exchangeCategory)
        return;
    int index = form_.cbx620->IndexOfObject(exchangeCategory);
    if (index < 0)
        return;
    form_.cbx620->SetItemIndex(index);
    form_.ForeignOptionPanel().ExchangeChanged(form_.cbx620);
    index = form_.cbx600->IndexOfObject(productCategory);
    if (index < 0)
        return;
    form_.cbx600->SetItemIndex(index);
    form_.ForeignOptionPanel().ProductChanged(form_.cbx600);
    index = form_.cbx612->IndexOf(plat::Cp950ToUtf8(records::FieldText(symbol->ContractMonth).bytes));
    if (index < 0)
        return;
    form_.cbx612->SetItemIndex(index);
    form_.ForeignOptionPanel().MonthChanged(form_.cbx612);
    if (form_.BSConvertSwap && (side == 0 || side == 1))
        side = 1 - side;
    const bool call = ordSym.GetSide() == 1;
    TBitBtn* button = nullptr;
    if (side == 0)
        button = call ? form_.spbtnBC : form_.spbtnBP;
    else if (side == 1)
        button = call ? form_.spbtnSC : form_.spbtnSP;
    else if (form_.ForeignOptionSideIndex == 0 || form_.ForeignOptionSideIndex == 1)
        button = call ? form_.spbtnBC : form_.spbtnBP;
    else if (form_.ForeignOptionSideIndex == 2 || form_.ForeignOptionSideIndex == 3)
        button = call ? form_.spbtnSC : form_.spbtnSP;
    if (!button)
        return;
    form_.ForeignOptionPanel().SideClicked(button);
    index = form_.cbx613->IndexOf(plat::Cp950ToUtf8(ordSym.GetStrikeText().bytes));
    if (index >= 0) {
        form_.cbx613->SetItemIndex(index);
        form_.ForeignOptionPanel().StrikeChanged(form_.cbx613);
    }
}
