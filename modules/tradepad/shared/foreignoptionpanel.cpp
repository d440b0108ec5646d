#include "modules/tradepad/shared/foreignoptionpanel.h"

#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace orderpanels {

namespace {

double StrikeValue(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && end != text.c_str() ? value : 0;
}

bool Chosen(const TComboBox* combo)
{
    return combo && combo->ItemIndex() >= 0;
}

} // namespace

TForeignOptionPanel::TForeignOptionPanel(const TForeignOptionControls& controls) : controls_(controls) { }

TForeignOptionDraft TForeignOptionPanel::Draft() const
{
    TForeignOptionDraft draft;
    if (controls_.Product) {
        draft.Product = static_cast<records::TExchCateData*>(controls_.Product->SelectedObject());
        draft.PriceSymbol = reinterpret_cast<records::SymbolRecord*>(controls_.Product->Tag());
    }
    if (controls_.Strike)
        draft.Contract = controls_.Strike->Tag()
            ? reinterpret_cast<records::SymbolRecord*>(controls_.Strike->Tag())
            : static_cast<records::SymbolRecord*>(controls_.Strike->SelectedObject());
    draft.MethodChosen = Chosen(controls_.Method);
    if (draft.MethodChosen) {
        const TOrderType orderType(static_cast<records::TOrderTypeData*>(controls_.Method->SelectedObject()));
        draft.Method = TFieldRef(orderType.GetFieldRef()).GetCode().bytes;
    }
    draft.ConditionChosen = Chosen(controls_.Condition);
    if (draft.ConditionChosen) {
        const TTrustType trustType(static_cast<records::TTrustTypeData*>(controls_.Condition->SelectedObject()));
        draft.Condition = TFieldRef(trustType.GetFieldRef()).GetCode().bytes;
    }
    return draft;
}

TForeignOptionSide TForeignOptionPanel::SideOf(int sideButton)
{
    if (sideButton == 0 || sideButton == 2)
        return TForeignOptionSide::Calls;
    if (sideButton == 1 || sideButton == 3)
        return TForeignOptionSide::Puts;
    return TForeignOptionSide::None;
}

void TForeignOptionPanel::OrderStrikes(std::vector<std::pair<std::string, void*>>& strikes)
{
    std::stable_sort(strikes.begin(), strikes.end(),
                     [](const auto& a, const auto& b) { return StrikeValue(a.first) < StrikeValue(b.first); });
}

} // namespace orderpanels
