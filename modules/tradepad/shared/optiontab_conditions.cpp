// The option panels' order conditions, the switch between the simple and the complex panel, the
// strategy names of a strategy box and the legs of the chosen strategy.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace {

// The order conditions an option order may carry, row i admitted by bit i of the panel's filter.
const TOpenCloseRow OptionConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};
// The legs' side and call/put words.
const TOpenCloseRow LegSideTable[] = {{"B", "買"}, {"S", "賣"}, {"", ""}};
const TOpenCloseRow LegCallPutTable[] = {{"C", "CALL"}, {"P", "PUT"}, {"", ""}};

void* RowObject(const TOpenCloseRow* row)
{
    return const_cast<TOpenCloseRow*>(row);
}

// The box refilled with the table's rows the filter admits, each row the object of its item.
void FillFromTable(TComboBox* box, const TOpenCloseRow* table, const std::function<bool(int row)>& filter)
{
    box->Clear();
    for (int i = 0; table[i].Code[0] != '\0'; ++i)
        if (filter(i))
            box->AddItem(table[i].Name, RowObject(&table[i]));
}

// Adds a table row's word to the box unless the box lists it already.
void AddWordOnce(TComboBox* box, const TOpenCloseRow& row)
{
    if (box->IndexOf(row.Name) < 0)
        box->AddItem(row.Name, RowObject(&row));
}

// A template's leg byte as a rule field: the no-leg mark widens to -1.
std::int32_t LegValue(std::uint8_t value)
{
    return value == kNoLeg ? -1 : value;
}

// The selected item's text, empty without a selection.
std::string SelectedText(const TComboBox* box)
{
    return box->ItemIndex() >= 0 ? box->Text() : std::string();
}

// Selects the item of that text; a text the box does not list leaves the box as it is.
bool SelectText(TComboBox* box, const std::string& text)
{
    const int index = text.empty() ? -1 : box->IndexOf(text);
    if (index < 0)
        return false;
    box->SetItemIndex(index);
    return true;
}

// A label takes the language's text; without one it keeps the caption it has.
void SetLabelText(TLabel* label, const std::string& text)
{
    if (!text.empty())
        label->SetCaption(text);
}

// The switch's radio button takes the focus where the user can see it.
void FocusSwitch(const TOptionTabLinks& f, TComponent* sender)
{
    auto* button = dynamic_cast<TRadioButton*>(sender);
    if (button && f.Panel3->Visible() && button->Visible() && f.Window->isVisible())
        button->SetFocus();
}

} // namespace

void TOptionTab::FillOptionConditions(TComponent* sender)
{
    TOptionTabLinks& f = form_;
    f.ComboBox503->Clear();
    FillFromTable(f.ComboBox503, OptionConditionTable,
                  [&f](int row) { return f.CfgCover && f.CfgCover->TestOptComplexOrdCndMode(row); });
    if (f.ComboBox503->ItemCount() > 0)
        f.ComboBox503->SetItemIndex(0);
    auto* box = dynamic_cast<TComboBox*>(sender);
    // The complex type box asks for the complex panel alone.
    if (box && box->Tag() != 0) {
        SetLabelText(f.Label7, f.PriceLabel(true));
        f.Edit502->Clear();
        return;
    }
    // By the window's rule, a box (or no sender) refills the simple box; any other sender fills it
    // only while it is empty.
    const bool refill = style_.SimpleConditionsForBox ? box != nullptr : sender == nullptr;
    if (refill || f.ComboBox203->ItemCount() == 0) {
        FillFromTable(f.ComboBox203, OptionConditionTable,
                      [&f](int row) { return f.CfgCover && f.CfgCover->TestOptOrdConditionMode(row); });
        if (f.ComboBox203->ItemCount() > 0)
            f.ComboBox203->SetItemIndex(0);
    }
    SetLabelText(f.Label18, f.PriceLabel(false));
}

void TOptionTab::RadioButtonSimpleClick(TComponent* sender)
{
    TOptionTabLinks& f = form_;
    if (!sender)
        return;
    const bool complex = sender->Tag() != 0;
    // What the panel being left shows; a box without a choice carries no text.
    const std::string month = complex ? SelectedText(f.ComboBox212) : SelectedText(f.ComboBox512);
    const std::string strike = complex ? SelectedText(f.ComboBox213) : SelectedText(f.ComboBox513);
    TPanel* target = complex ? f.PanelOptComplex : f.PanelOption;
    if (!target->Visible())
        f.ShowPagePanel();
    if (!style_.SwitchCarriesSelection) {
        FocusSwitch(f, sender);
        return;
    }
    // The month and strike go into the panel shown now; its month handler refills the strikes.
    if (complex) {
        if (SelectText(f.ComboBox512, month))
            FComplexOptionPanel->MonthChanged(f.ComboBox512);
    } else {
        if (SelectText(f.ComboBox212, month))
            f.ComboBox212Change(f.Window);
    }
    RestoreOptionSelection(complex ? 1 : 0, month, strike);
    FocusSwitch(f, sender);
}

void TOptionTab::RestoreOptionSelection(std::int32_t mode, const std::string& month, const std::string& strike)
{
    TOptionTabLinks& f = form_;
    if (mode == 0) {
        SelectText(f.ComboBox212, month);
        SelectText(f.ComboBox213, strike);
        return;
    }
    SelectText(f.ComboBox512, month);
    SelectText(f.ComboBox513, strike);
    // Leg 2's strike by the strategy type: a spread one strike further, a strangle the middle.
    const std::string type = orderpanels::SelectedListCode(f.ComboBox501, false);
    const int count = f.ComboBox523->ItemCount();
    if (count == 0)
        return;
    if (type.empty() || type == " " || type == "1") {
        const int index = strike.empty() ? -1 : f.ComboBox523->IndexOf(strike);
        f.ComboBox523->SetItemIndex(index < 0 ? count / 2 : std::min(index + 1, count - 1));
    } else if (type == "4") {
        f.ComboBox523->SetItemIndex(count / 2);
    }
}

void TOptionTab::FillStrategyNames(TComboBox* box)
{
    TOptionTabLinks& f = form_;
    if (!box)
        return;
    TOptStrategy strategy(0);
    // Sub-names 1 to 5: the first and the last (the general item) never name a strategy here.
    for (int index = 1; index <= TOptStrategy::kFamilyNameCount - 2; ++index) {
        const std::string name = strategy.GetSubName(index);
        if (void* row = f.StrategyRowNamed(name))
            box->AddItem(name, row);
    }
    if (style_.StrategyNamesChooseFirst && box->ItemCount() > 0)
        box->SetItemIndex(0);
}

void TOptionTab::SetupStrategyLegs(TComponent* sender)
{
    TOptionTabLinks& f = form_;
    if (!sender)
        return;
    const auto* row = static_cast<const TOpenCloseRow*>(f.ComboBox504->SelectedObject());
    if (!row)
        return;
    const std::int32_t id = std::atoi(records::FieldString(row->Code).c_str());
    const auto types = StrategyTypes.find(id);
    if (types == StrategyTypes.end())
        return;
    for (TComboBox* box : {f.ComboBox511, f.ComboBox514, f.ComboBox521, f.ComboBox524})
        box->Clear();
    OptionPolicies.clear();
    std::vector<TAG_OPTPOLICY> rules;
    for (const std::int32_t type : types->second) {
        StrategyCode = type;
        TStrategyTemplate legs{};
        FillStrategyTemplate(static_cast<std::uint8_t>(type), &legs);
        const TOpenCloseRow& side1 = legs.Leg1Side == kLegBuy ? LegSideTable[0] : LegSideTable[1];
        const TOpenCloseRow& side2 = legs.Leg2Side == kLegBuy ? LegSideTable[0] : LegSideTable[1];
        const TOpenCloseRow& kind1 = legs.Leg1CallPut == kLegCall ? LegCallPutTable[0] : LegCallPutTable[1];
        const TOpenCloseRow& kind2 = legs.Leg2CallPut == kLegCall ? LegCallPutTable[0] : LegCallPutTable[1];
        // Both legs may take either leg's words: leg 1's first, then leg 2's.
        for (TComboBox* box : {f.ComboBox511, f.ComboBox521}) {
            AddWordOnce(box, side1);
            AddWordOnce(box, side2);
        }
        for (TComboBox* box : {f.ComboBox514, f.ComboBox524}) {
            AddWordOnce(box, kind1);
            AddWordOnce(box, kind2);
        }
        TAG_OPTPOLICY rule;
        std::memset(&rule, 0xFF, sizeof rule);
        rule.LegCount = legs.LegCount;
        rule.Relation = legs.Relation;
        rule.Leg1CallPut = LegValue(legs.Leg1CallPut);
        rule.Leg2CallPut = LegValue(legs.Leg2CallPut);
        rule.Leg1Side = LegValue(legs.Leg1Side);
        rule.Leg2Side = LegValue(legs.Leg2Side);
        rules.push_back(rule);
    }
    OptionPolicies.emplace(id, std::move(rules));
}
