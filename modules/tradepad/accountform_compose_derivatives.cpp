// The futures and option tabs over their controls, and the order composition of the complex
// option tab (the futures and single-option orders are their panels').
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/composeslots.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/optionpanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"

#include "platform/core/sysutils.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cstring>
#include <string>

using namespace compose;
using records::FieldString;

orderpanels::TFuturesPanel TTAccountForm::FuturesPanel() const
{
    const bool layoutB = FutLayoutB();
    orderpanels::TFuturesControls controls;
    controls.Kind = layoutB ? ComboBox105B : ComboBox105;
    controls.Product = layoutB ? ComboBox102B : ComboBox102;
    controls.Condition = FutConditionBox;
    controls.Position = FutOpenCloseBox;
    controls.Quantity = FutQtyEdit;
    controls.Price = FutPriceEdit;
    return orderpanels::TFuturesPanel(controls);
}

orderpanels::TOptionPanel TTAccountForm::OptionPanel() const
{
    orderpanels::TOptionControls controls;
    controls.Product = ComboBox200;
    controls.Month = ComboBox212;
    controls.Position = ComboBox202;
    controls.Condition = ComboBox203;
    controls.Quantity = Edit201;
    controls.Price = Edit202;
    return orderpanels::TOptionPanel(controls);
}

orderpanels::TComplexOptionPanel TTAccountForm::ComplexOptionPanel() const
{
    orderpanels::TComplexOptionControls controls;
    controls.Product = ComboBox500;
    controls.Kind = ComboBox501;
    controls.Strategy = ComboBox504;
    controls.OpenClose = ComboBox502;
    controls.Condition = ComboBox503;
    controls.FirstLeg = {ComboBox512, ComboBox514, ComboBox513, ComboBox511};
    controls.SecondLeg = {ComboBox522, ComboBox524, ComboBox523, ComboBox521};
    controls.Session = ComboBox599;
    controls.Quantity = Edit501;
    controls.Price = Edit502;
    controls.QuantityStep = UpDown501;
    controls.ListButton = SpeedButton3;
    controls.LegPanel = PanelComplex;
    return orderpanels::TComplexOptionPanel(controls, ComplexLists, ComplexServices.get());
}

bool TTAccountForm::ComposeComplexOptionOrder(records::TOrderInfoRecord& r)
{
    const orderpanels::TComplexOptionPanel panel = ComplexOptionPanel();
    const orderpanels::TComplexOptionDraft entries = panel.Draft();
    if (!entries.HasProduct)
        return false;
    Put(*this, r.ProductClass, "O", kFieldMarket);
    std::string text;
    if (!GetComboSideCode(ComboBox511, text) || !Put(*this, r.Side, text, kFieldSide))
        return false;
    std::string code;
    if (!ComposeOptionLegSymbol(ComboBox500, ComboBox512, false, code, ComboBox514, ComboBox513) ||
        !Put(*this, r.SymbolCode, code, kFieldSymbol))
        return false;
    // The first leg's contract, kept before a second leg on the same month combo takes its Tag.
    auto* firstLeg = reinterpret_cast<records::SymbolRecord*>(ComboBox512->Tag());
    std::string quantity;
    if (!CheckDerivativeQuantity(Edit501, 'O', quantity) || !Put(*this, r.Quantity, quantity, kFieldQuantity))
        return false;
    orderpanels::TOrderPrice price;
    if (!panel.OrderPrice(entries, price) || !Put(*this, r.Price, price.Code, kFieldPrice) ||
        !Put(*this, r.PriceType, price.PriceType, kFieldPriceType))
        return false;

    const std::string& strategy = entries.Strategy;
    const std::string& openClose = entries.OpenClose;
    if (!Put(*this, r.TradeType, openClose, kFieldTradeType) ||
        !Put(*this, r.TimeInForce, entries.TimeInForce, kFieldTimeInForce))
        return false;
    Put(*this, r.OptionMark, "O", kFieldMarket);

    if (entries.OneLeg()) {
        r.SecondLeg[0] = '\0';
    } else {
        orderpanels::TComplexLegControls leg;
        if (!panel.SecondLegControls(strategy, leg))
            return false; // no such strategy
        std::string legSide;
        if (!GetComboSideCode(ComboBox521, legSide) || !Put(*this, r.LegSide, legSide, kFieldSide))
            return false;
        ComboBox522->SetTag(0);
        std::string legCode;
        if (!ComposeOptionLegSymbol(ComboBox500, leg.Month, false, legCode, leg.CallPut, leg.Strike) ||
            !Put(*this, r.LegSymbol, legCode, kFieldLegSymbol))
            return false;
        // A contract against itself is no combination (a time spread whose second month list
        // had no other month to offer, a spread on one strike): the trader chooses again.
        if (legCode == code) {
            ShowOrderBox(strategy == "2" ? "第二腳的月份與第一腳相同，請選擇另一個月份。"
                                         : "第二腳與第一腳為同一契約，請重新選擇第二腳。",
                         LanguageText(30194), MB_OK | MB_ICONWARNING, false);
            ComboBox512->SetTag(reinterpret_cast<std::intptr_t>(firstLeg));
            return false;
        }
        std::memcpy(r.CombinationCode, "01", 2);
        if (!Put(*this, r.SecondLeg, orderpanels::ComplexSecondLegText(legCode, legSide, quantity), kFieldSecondLeg))
            return false;
        r.SecondSymbol = reinterpret_cast<records::SymbolRecord*>(ComboBox522->Tag());
        if (r.Price[0] == '-' || r.Price[1] == '-')
            r.SpreadMark[0] = '2';
        // The month combo of a same-month second leg now holds that leg.
        ComboBox512->SetTag(reinterpret_cast<std::intptr_t>(firstLeg));
    }
    r.OrderSymbol = firstLeg;
    return Put(*this, r.Attribute,
               orderpanels::ComplexOrderAttribute(openClose, strategy, FieldString(r.CombinationCode),
                                                  FieldString(r.SpreadMark)),
               kFieldAttribute);
}
