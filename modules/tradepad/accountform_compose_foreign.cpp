// The foreign futures and foreign option tabs over their controls, and the order composition of
// the foreign option tab (the foreign futures order is its panel's).
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/composeslots.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderexch.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

using namespace compose;

orderpanels::TForeignFuturesPanel TTAccountForm::ForeignFuturesPanel() const
{
    orderpanels::TForeignFuturesControls controls;
    controls.OrderType = ComboBox304;
    controls.Method = ComboBox306;
    controls.Contract = ComboBox303;
    controls.StopType = ComboBox305;
    controls.Price = Edit303;
    controls.PriceNumerator = Edit305;
    controls.StopPrice = Edit304;
    controls.StopNumerator = Edit306;
    return orderpanels::TForeignFuturesPanel(controls);
}

orderpanels::TForeignOptionPanel& TTAccountForm::ForeignOptionPanel()
{
    if (FForeignOptionPanel)
        return *FForeignOptionPanel;
    orderpanels::TForeignOptionControls controls;
    controls.Product = cbx600;
    controls.Strike = cbx613;
    controls.Method = cbx602;
    controls.Condition = cbx603;
    controls.Exchange = cbx620;
    controls.Month = cbx612;
    controls.Quantity = edt601;
    controls.Price = edt602;
    FForeignOptionPanel =
        std::make_unique<orderpanels::TForeignOptionPanel>(controls, ForeignOptionLists, ForeignOptionServices.get());
    return *FForeignOptionPanel;
}

bool TTAccountForm::ComposeForeignOptionOrder(records::TOrderInfoRecord& r)
{
    const orderpanels::TForeignOptionPanel& panel = ForeignOptionPanel();
    const orderpanels::TForeignOptionDraft entries = panel.Draft();
    if (!entries.Product)
        return false;
    Put(*this, r.ProductClass, "S", kFieldMarket);
    std::string text;
    if (!GetOptionSideCode(ForeignOptionSideIndex, text) || !Put(*this, r.Side, text, kFieldSide))
        return false;
    std::string code;
    if (!ResolveForeignOptionSymbol(code, true) || !Put(*this, r.SymbolCode, code, kFieldSymbol))
        return false;
    std::string quantity;
    if (!CheckDerivativeQuantity(edt601, 'S', quantity) || !Put(*this, r.Quantity, quantity, kFieldQuantity))
        return false;
    orderpanels::TOrderPrice price;
    if (!panel.OrderPrice(entries, price) || !Put(*this, r.Price, price.Code, kFieldPrice) ||
        !Put(*this, r.PriceType, price.PriceType, kFieldPriceType))
        return false;
    if (!entries.MethodAndConditionChosen())
        return false;
    if (!Put(*this, r.TradeType, entries.Method, kFieldTradeType) ||
        !Put(*this, r.TimeInForce, entries.Condition, kFieldTimeInForce) ||
        !Put(*this, r.QuantityCopy, quantity, kFieldQuantity))
        return false;
    Put(*this, r.OptionMark, "O", kFieldMarket);
    r.SecondLeg[0] = '\0';
    r.Attribute[0] = '\0';
    r.OrderSymbol = entries.Contract;
    return true;
}
