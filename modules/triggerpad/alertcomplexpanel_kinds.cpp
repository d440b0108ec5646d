// The complex option tab's kinds and strategies: the strategy names of the kind list, and the leg
// policies and leg items of a kind.
#include "modules/triggerpad/alertcomplexpanel.h"

#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/orderinterface.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include <cstdlib>
#include <string>

namespace {

// The legs' words; an item's object is its row, whose code letter the rules read.
const TOpenCloseRow LegSideItems[] = {{"B", "買"}, {"S", "賣"}};
const TOpenCloseRow LegTypeItems[] = {{"C", "CALL"}, {"P", "PUT"}};

void Ensure(TComboBox* combo, const TOpenCloseRow& row)
{
    if (combo->IndexOf(row.Name) < 0)
        combo->AddItem(row.Name, const_cast<TOpenCloseRow*>(&row));
}

std::int32_t RowNumber(const void* object, std::int32_t fallback)
{
    const auto* row = static_cast<const TOpenCloseRow*>(object);
    if (!row)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(row->Code, &end, 10);
    return end != row->Code ? static_cast<std::int32_t>(value) : fallback;
}

} // namespace

namespace triggerpad {

bool TAlertComplexPanel::ComboBox500ChangeEx2(TComponent* sender)
{
    ComplexLegLists.StrategyLists(sender);
    return true;
}

void TAlertComplexPanel::FillStrategyNames()
{
    TOptStrategy names(0);
    for (int n = 1; n < TOptStrategy::kFamilyNameCount - 1; ++n) {
        const std::string name = names.GetSubName(n);
        // The kind rows are the ones the set-up gave the kind combo.
        for (int i = 0; i < form_.ComboBox501->ItemCount(); ++i) {
            const auto* row = static_cast<const TOpenCloseRow*>(form_.ComboBox501->ItemObject(i));
            if (row && !name.empty() && name == row->Name) {
                form_.ComboBox504->AddItem(name, const_cast<TOpenCloseRow*>(row));
                break;
            }
        }
    }
    if (form_.ComboBox504->ItemCount() > 0)
        form_.ComboBox504->SetItemIndex(0);
}

// The kind's policies and leg items, as a kind chosen builds them (without the strategy names).
void TAlertComplexPanel::BuildKindPolicies(std::int32_t kind)
{
    const auto rules = form_.FOptionPanel->LegRules.find(kind);
    if (rules == form_.FOptionPanel->LegRules.end())
        return;
    LegPolicies.clear();
    for (TComboBox* combo : {form_.ComboBox511, form_.ComboBox514, form_.ComboBox521, form_.ComboBox524})
        combo->Clear();
    std::vector<TAG_OPTPOLICY> policies;
    for (const std::int32_t number : rules->second) {
        const TAG_OPTPOLICY policy = LegPolicyOf(static_cast<std::uint8_t>(number));
        // Items keep the order in which the policies first ask for them.
        const TOpenCloseRow& side1 = LegSideItems[policy.Leg1Side == kLegBuy ? 0 : 1];
        const TOpenCloseRow& side2 = LegSideItems[policy.Leg2Side == kLegBuy ? 0 : 1];
        const TOpenCloseRow& type1 = LegTypeItems[policy.Leg1CallPut == kLegCall ? 0 : 1];
        const TOpenCloseRow& type2 = LegTypeItems[policy.Leg2CallPut == kLegCall ? 0 : 1];
        Ensure(form_.ComboBox511, side1);
        Ensure(form_.ComboBox521, side1);
        Ensure(form_.ComboBox521, side2);
        Ensure(form_.ComboBox511, side2);
        Ensure(form_.ComboBox514, type1);
        Ensure(form_.ComboBox524, type1);
        Ensure(form_.ComboBox524, type2);
        Ensure(form_.ComboBox514, type2);
        policies.push_back(policy);
    }
    LegPolicies.emplace(kind, std::move(policies));
}

void TAlertComplexPanel::SetupStrategyLegs(TComponent* sender)
{
    if (!sender || form_.ComboBox504->ItemIndex() < 0)
        return;
    BuildKindPolicies(RowNumber(form_.ComboBox504->SelectedObject(), -1));
}

} // namespace triggerpad
