#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "common/records/optpolicy.h"
#include "platform/ui/combobox.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orderpanels {

namespace {

// The code letter of a list's selected row, 0 without one.
char RowLetter(const TComboBox* box)
{
    const auto* row = box ? static_cast<const TOpenCloseRow*>(box->SelectedObject()) : nullptr;
    return row ? row->Code[0] : '\0';
}

std::int32_t CodeNumber(const void* object)
{
    const auto* row = static_cast<const TOpenCloseRow*>(object);
    return row ? std::atoi(records::FieldString(row->Code).c_str()) : 0;
}

void SelectIndex(TComboBox* box, int index)
{
    if (index >= 0 && index < box->ItemCount())
        box->SetItemIndex(index);
}

bool SelectName(TComboBox* box, const char* name)
{
    const int index = box->IndexOf(name);
    if (index >= 0)
        box->SetItemIndex(index);
    return index >= 0;
}

} // namespace

TComplexOptionPanel::TComplexOptionPanel(const TComplexOptionControls& controls) : controls_(controls) { }

TComplexOptionDraft TComplexOptionPanel::Draft() const
{
    TComplexOptionDraft draft;
    if (controls_.Product) {
        draft.HasProduct = controls_.Product->SelectedObject() != nullptr;
        draft.PriceSymbol = reinterpret_cast<records::SymbolRecord*>(controls_.Product->Tag());
    }
    const bool familyChosen = controls_.Kind && controls_.Kind->SelectedObject();
    draft.Strategy = SelectedListCode(familyChosen ? controls_.Kind : controls_.Strategy, false);
    draft.OpenClose = SelectedListCode(controls_.OpenClose, true);
    draft.TimeInForce = SelectedListCode(controls_.Condition, true);
    return draft;
}

bool TComplexOptionPanel::GeneralMode() const
{
    return controls_.Kind->ItemIndex() < 0 || controls_.Kind->SelectedObject() == nullptr;
}

std::int32_t TComplexOptionPanel::Category() const
{
    if (controls_.Kind->ItemCount() == 0)
        return 0;
    if (!GeneralMode())
        return CodeNumber(controls_.Kind->SelectedObject());
    return CodeNumber(controls_.Strategy->SelectedObject());
}

void TComplexOptionPanel::RuleOfLegs(TAG_OPTPOLICY& p) const
{
    const TComplexLegControls& first = controls_.FirstLeg;
    const TComplexLegControls& second = controls_.SecondLeg;
    std::memset(&p, 0xFF, sizeof p);
    p.LegCount = -1;
    p.Leg1CallPut = RowLetter(first.CallPut) == 'C' ? 1 : 2;
    p.Leg2CallPut = second.CallPut->Visible() ? (RowLetter(second.CallPut) == 'C' ? 1 : 2) : p.Leg1CallPut;
    p.Leg1Side = RowLetter(first.Side) == 'B' ? 1 : 2;
    p.Leg2Side = !second.Side->Enabled() && first.Side->Enabled() ? p.Leg1Side : (RowLetter(second.Side) == 'B' ? 1 : 2);
    if (Category() == 2) {
        p.Relation = 101;
    } else if (second.Strike->Visible()) {
        const double k1 = std::atof(first.Strike->Text().c_str());
        const double k2 = std::atof(second.Strike->Text().c_str());
        p.Relation = k1 > k2 ? 3 : 4;
    } else {
        p.Relation = 1;
    }
}

void TComplexOptionPanel::ApplyRule(const TAG_OPTPOLICY& rule) const
{
    TComboBox* side1 = controls_.FirstLeg.Side;
    TComboBox* side2 = controls_.SecondLeg.Side;
    TComboBox* callPut1 = controls_.FirstLeg.CallPut;
    TComboBox* callPut2 = controls_.SecondLeg.CallPut;
    if (rule.Leg1Side == rule.Leg2Side) {
        SelectIndex(side1, 0);
        SelectIndex(side2, 0);
        if (rule.Leg1Side != kLegBuy)
            for (TComboBox* box : {side1, side2})
                if (box->ItemCount() > 1)
                    box->SetItemIndex(1);
        side2->SetEnabled(false);
    } else {
        const char* own = rule.Leg1Side == kLegBuy ? "買" : "賣";
        const char* other = rule.Leg1Side == kLegBuy ? "賣" : "買";
        SelectName(side1, own);
        const int index = side1->IndexOf(other);
        side2->SetItemIndex(index >= 0 && index < side2->ItemCount() ? index
                            : side2->ItemCount() > 0                  ? 0
                                                                      : -1);
        side2->SetEnabled(true);
    }
    if (rule.Leg1CallPut == rule.Leg2CallPut) {
        SelectIndex(callPut1, 0);
        SelectIndex(callPut2, 0);
        if (rule.Leg1CallPut != kLegCall)
            for (TComboBox* box : {callPut1, callPut2})
                if (box->ItemCount() > 1)
                    box->SetItemIndex(1);
        callPut2->SetVisible(false);
    } else {
        if (rule.Leg1CallPut == kLegCall) {
            SelectIndex(callPut1, 0);
            SelectIndex(callPut2, callPut2->ItemCount() > 1 ? 1 : 0);
        } else {
            SelectIndex(callPut1, callPut1->ItemCount() > 1 ? 1 : 0);
            SelectIndex(callPut2, 0);
        }
        callPut2->SetVisible(true);
    }
}

void TComplexOptionPanel::SetOppositeSide(bool fromFirst) const
{
    TComboBox* from = fromFirst ? controls_.FirstLeg.Side : controls_.SecondLeg.Side;
    TComboBox* to = fromFirst ? controls_.SecondLeg.Side : controls_.FirstLeg.Side;
    const bool buys = from->ItemIndex() >= 0 && from->Text() == "買";
    SelectName(to, buys ? "賣" : "買");
}

bool TComplexOptionPanel::SecondLegControls(const std::string& strategy, TComplexLegControls& leg) const
{
    const TComplexLegControls& first = controls_.FirstLeg;
    const TComplexLegControls& second = controls_.SecondLeg;
    if (strategy == "1")
        leg = {first.Month, first.CallPut, second.Strike, second.Side};
    else if (strategy == "2")
        leg = {second.Month, first.CallPut, first.Strike, second.Side};
    else if (strategy == "3" || strategy == "5")
        leg = {first.Month, second.CallPut, first.Strike, second.Side};
    else if (strategy == "4")
        leg = {first.Month, second.CallPut, second.Strike, second.Side};
    else
        return false;
    return true;
}

std::string ComplexSecondLegText(const std::string& legCode, const std::string& legSide, const std::string& quantity)
{
    return "O_" + legCode + "_" + legSide + "_" + quantity;
}

std::string ComplexOrderAttribute(const std::string& openClose, const std::string& strategy,
                                  const std::string& combination, const std::string& spreadMark)
{
    return "IN0  " + openClose + strategy + combination + spreadMark;
}

} // namespace orderpanels
