// The complex option tab: the form holds its panel (triggerpad::TAlertComplexPanel, made with the
// option lists), whose handlers its control table binds; what the panel needs of this form (the
// kind list, the option conditions, the colours) is here.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertcomplexpanel.h"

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

#include <cstdlib>
#include <string>

namespace {

// The legs' words; an item's object is its row, whose code letter the rules read.
const TOpenCloseRow LegSideItems[] = {{"B", "買"}, {"S", "賣"}};
// The order counts: BuildKindPolicies takes row 0 for a call and row 1 for a put.
const TOpenCloseRow LegTypeItems[] = {{"C", "CALL"}, {"P", "PUT"}};
// A row's position is the mode number that FillOptionConditions passes to the order set-up, so
// reordering would change which conditions are allowed. The blank code ends the loop there.
const TOpenCloseRow OptionConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};

// The name decides whether the item is already there, so asking repeatedly adds it once and keeps
// its first position. The row must outlive the combo's item, which holds its address.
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
    // The pointer moves only if digits were read: "12A" gives 12, while a code without a leading
    // number gives the fallback.
    return end != row->Code ? static_cast<std::int32_t>(value) : fallback;
}

} // namespace

bool TOrderAlertForm::ApplyLegChange(TComponent* combo) { return ComplexPanel && ComplexPanel->ApplyLegChange(combo); }

// This and the other forwarding methods do nothing while the complex tab does not exist, before
// MakeComplexTab or after ReleaseComplexTab.
void TOrderAlertForm::MatchStrategyFromLegs()
{
    if (ComplexPanel)
        ComplexPanel->MatchStrategyToLegs();
}

void TOrderAlertForm::CoupleLegSides(TComponent* combo)
{
    // The combo's tag goes along as the number telling the panel which combo changed; a null combo
    // sends 0.
    if (ComplexPanel)
        ComplexPanel->CoupleLegs(combo, combo ? static_cast<std::int32_t>(combo->Tag()) : 0);
}

void TOrderAlertForm::PaintComplexPanels()
{
    if (ComplexPanel)
        ComplexPanel->PaintLegColors();
}

bool TOrderAlertForm::ComboBox500ChangeEx(TComponent* data)
{
    return ComplexLegLists && ComplexLegLists->ProductListsBuilt(data);
}

bool TOrderAlertForm::ComboBox500ChangeEx1() { return ComplexLegLists && ComplexLegLists->EnableByProduct(); }

// Returns true even when there are no leg lists, unlike the two methods above.
bool TOrderAlertForm::ComboBox500ChangeEx2(TComponent* sender)
{
    if (ComplexLegLists)
        ComplexLegLists->StrategyLists(sender);
    return true;
}

// ComplexTab owns the panel and the leg lists; the two plain pointers only borrow them.
void TOrderAlertForm::MakeComplexTab()
{
    ComplexTab = std::make_unique<triggerpad::TAlertComplexPanel>(*this);
    ComplexPanel = &ComplexTab->Panel();
    ComplexLegLists = &ComplexTab->LegLists();
}

void TOrderAlertForm::ReleaseComplexTab()
{
    // The borrowed pointers are cleared before the tab is destroyed, so a handler called during
    // the destruction finds null and does nothing.
    ComplexPanel = nullptr;
    ComplexLegLists = nullptr;
    ComplexTab.reset();
}

void TOrderAlertForm::PaintOrderPanels(TColor color)
{
    Panel3->SetColor(color);
    PanelOrder->SetColor(color);
    PanelAccountGroup->SetColor(PanelOrder->Color());
    // The compact style keeps its tab strip's own colour.
    if (!CfgCover || CfgCover->GetTradePadUIStyle() != 1)
        Panel5->SetColor(color);
    PanelButton->SetColor(color);
}

// Adds the family names that the kind combo also offers, in the order of the family numbers and
// not of that combo. ComboBox504 is appended to, not cleared.
void TOrderAlertForm::FillStrategyNames()
{
    TOptStrategy names(0);
    for (int n = 1; n < TOptStrategy::kFamilyNameCount - 1; ++n) {
        const std::string name = names.GetSubName(n);
        // The kind rows are the ones the set-up gave the kind combo.
        for (int i = 0; i < ComboBox501->ItemCount(); ++i) {
            const auto* row = static_cast<const TOpenCloseRow*>(ComboBox501->ItemObject(i));
            if (row && !name.empty() && name == row->Name) {
                // Both combos share the same row, so the number SetupStrategyLegs reads from
                // ComboBox504 is the kind's own code.
                ComboBox504->AddItem(name, const_cast<TOpenCloseRow*>(row));
                break;
            }
        }
    }
    if (ComboBox504->ItemCount() > 0)
        ComboBox504->SetItemIndex(0);
}

// The kind's policies and leg items, as a kind chosen builds them (without the strategy names).
void TOrderAlertForm::BuildKindPolicies(std::int32_t kind)
{
    // An unknown kind returns before anything is cleared, so the former policies and leg items
    // stay.
    const auto rules = LegRules.find(kind);
    if (rules == LegRules.end())
        return;
    // Clearing the map first means that it holds the policies of one kind at a time.
    LegPolicies.clear();
    for (TComboBox* combo : {ComboBox511, ComboBox514, ComboBox521, ComboBox524})
        combo->Clear();
    std::vector<TAG_OPTPOLICY> policies;
    for (const std::int32_t number : rules->second) {
        const TAG_OPTPOLICY policy = LegPolicyOf(static_cast<std::uint8_t>(number));
        // Items keep the order in which the policies first ask for them.
        const TOpenCloseRow& side1 = LegSideItems[policy.Leg1Side == kLegBuy ? 0 : 1];
        const TOpenCloseRow& side2 = LegSideItems[policy.Leg2Side == kLegBuy ? 0 : 1];
        const TOpenCloseRow& type1 = LegTypeItems[policy.Leg1CallPut == kLegCall ? 0 : 1];
        const TOpenCloseRow& type2 = LegTypeItems[policy.Leg2CallPut == kLegCall ? 0 : 1];
        // Both legs' combos are offered the values of both legs. A first policy that sells leg 1
        // and buys leg 2 gives "賣" and then "買" in ComboBox511 and ComboBox521 alike; later
        // policies add only what is still absent.
        Ensure(ComboBox511, side1);
        Ensure(ComboBox521, side1);
        Ensure(ComboBox521, side2);
        Ensure(ComboBox511, side2);
        Ensure(ComboBox514, type1);
        Ensure(ComboBox524, type1);
        Ensure(ComboBox524, type2);
        Ensure(ComboBox514, type2);
        policies.push_back(policy);
    }
    LegPolicies.emplace(kind, std::move(policies));
}

void TOrderAlertForm::SetupStrategyLegs(TComponent* sender)
{
    if (!sender || ComboBox504->ItemIndex() < 0)
        return;
    // The sender is only tested for null; the kind is read from ComboBox504, with -1 standing for
    // a row without a number.
    BuildKindPolicies(RowNumber(ComboBox504->SelectedObject(), -1));
}

// Refills the complex tab's conditions on each call, then either prepares that tab's price for a
// tagged combo or sees to the single option tab.
void TOrderAlertForm::FillOptionConditions(TComponent* sender)
{
    const auto fill = [this](TComboBox* combo, bool complex) {
        combo->Clear();
        for (int i = 0; OptionConditionTable[i].Code[0] != '\0'; ++i) {
            // Without the order set-up no condition is allowed, and the filled combo ends up
            // empty.
            const bool allowed = CfgCover && (complex ? CfgCover->TestOptComplexOrdCndMode(i)
                                                      : CfgCover->TestOptOrdConditionMode(i));
            if (allowed)
                combo->AddItem(OptionConditionTable[i].Name, const_cast<TOpenCloseRow*>(&OptionConditionTable[i]));
        }
        if (combo->ItemCount() > 0)
            combo->SetItemIndex(0);
    };
    fill(ComboBox503, true);
    // A sending combo with a non-zero tag gets the spread caption and a blank price, and the
    // single option tab is left as it is.
    if (auto* combo = dynamic_cast<TComboBox*>(sender); combo && combo->Tag() != 0) {
        Label7->SetCaption("差/和");
        Edit502->SetText(std::string());
        return;
    }
    // A list that already has items is refilled only when there is no sender, so a condition
    // chosen there survives calls made by a control.
    if (!sender || ComboBox203->ItemCount() == 0)
        fill(ComboBox203, false);
    Label18->SetCaption("價位");
}
