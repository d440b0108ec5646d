// The complex option panel: the handlers bound by name forward to the shared panel
// (orderpanels::TComplexOptionPanel) under this form's rules, and to its first-item leg lists
// (orderpanels::TFirstItemLegLists); what they need of this form (the kind list, the option
// conditions, the colours) is here.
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

#include <cstdlib>
#include <string>

namespace {

// The legs' words; an item's object is its row, whose code letter the rules read.
const TOpenCloseRow LegSideItems[] = {{"B", "買"}, {"S", "賣"}};
const TOpenCloseRow LegTypeItems[] = {{"C", "CALL"}, {"P", "PUT"}};
const TOpenCloseRow OptionConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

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

class TAlertComplexServices final : public orderpanels::TComplexOptionServices {
public:
    explicit TAlertComplexServices(TOrderAlertForm& form) : form_(form) { }

    bool OnLine() const override { return OrderLinkOnLine(); }
    // The form's kind list always fills the strategy list.
    void FillStrategyNames(TComboBox*) override { form_.FillStrategyNames(); }
    void FillConditions(TComponent* sender) override { form_.FillOptionConditions(sender); }
    void SetupStrategyLegs(TComponent* sender) override { form_.SetupStrategyLegs(sender); }
    void EntriesChanged() override { form_.NotifyOwnerCaption(3); }
    TColor SideColor(int side) override { return form_.GetSideColor(side, false); }
    TColor ListSideColor(TComboBox* combo) override { return form_.GetComboSideColor(combo); }
    bool LegColorsShown() override
    {
        return form_.PageControl1->ActivePageIndex() == 3 && !form_.RadioButtonSimple->Checked();
    }
    void PaintWindow(TColor secondLeg) override
    {
        form_.PanelOptComplex->SetColor(secondLeg);
        form_.PaintOrderPanels(secondLeg);
        form_.PageControl1->update();
    }
    // The legs' lists keep their font.
    void FitLegList(TComboBox*) override { }
    bool ComposeLegSymbol(TComboBox* month, TComboBox* callPut, TComboBox* strike, std::string& code) override
    {
        return form_.ComposeOptionLegSymbol(form_.ComboBox500, month, false, code, callPut, strike);
    }
    // The product's change is the form's own (ComboBox500Change): the panel's is not run here.
    void ProductQuantity() override { }
    void ProductTaken() override { }

private:
    TOrderAlertForm& form_;
};

orderpanels::TComplexOptionControls ComplexControls(const TOrderAlertForm& f)
{
    orderpanels::TComplexOptionControls controls;
    controls.Product = f.ComboBox500;
    controls.Kind = f.ComboBox501;
    controls.Strategy = f.ComboBox504;
    controls.OpenClose = f.ComboBox502;
    controls.Condition = f.ComboBox503;
    controls.FirstLeg = {f.ComboBox512, f.ComboBox514, f.ComboBox513, f.ComboBox511};
    controls.SecondLeg = {f.ComboBox522, f.ComboBox524, f.ComboBox523, f.ComboBox521};
    controls.Quantity = f.Edit501;
    controls.Price = f.Edit502;
    controls.QuantityStep = f.UpDown501;
    controls.ListButton = f.SpeedButton3;
    controls.LegPanel = f.PanelComplex;
    return controls;
}

orderpanels::TComplexOptionLists ComplexLists(TOrderAlertForm& f)
{
    orderpanels::TComplexOptionLists lists;
    lists.StrategyTypes = &f.LegRules;
    lists.Rules = &f.LegPolicies;
    lists.Chain = &f.OptionList;
    lists.LegSymbol1 = &f.LegSymbol1;
    lists.LegSymbol2 = &f.LegSymbol2;
    lists.Calls = f.CallList.get();
    lists.Puts = f.PutList.get();
    lists.TypeChangePending = &f.ComplexTypeChangePending;
    return lists;
}

// A kind chosen couples the legs from the first leg's side; a leg change in a kind refills the
// legs' lists, and the strategy it picks runs as a chosen one; a product heading locks the legs'
// panel too; the lists are the form's.
orderpanels::TComplexOptionRules AlertComplexRules(orderpanels::TComplexLegLists* legLists)
{
    orderpanels::TComplexOptionRules rules;
    rules.KindCouplesFromFirstSide = true;
    rules.LegChangeRefillsLists = true;
    rules.LegStrategyRunsAsChosen = true;
    rules.HeadingDisablesLegPanel = true;
    rules.LegLists = legLists;
    return rules;
}

// The panel and its leg lists over the form's controls with their services, for the length of
// one handler (each handler builds them where it runs).
struct TAlertComplexPanel {
    explicit TAlertComplexPanel(TOrderAlertForm& form)
        : services(form), legLists(ComplexControls(form), ComplexLists(form), &services),
          panel(ComplexControls(form), ComplexLists(form), &services, AlertComplexRules(&legLists))
    {
    }
    TAlertComplexPanel(const TAlertComplexPanel&) = delete;
    TAlertComplexPanel& operator=(const TAlertComplexPanel&) = delete;

    TAlertComplexServices services;
    orderpanels::TFirstItemLegLists legLists;
    orderpanels::TComplexOptionPanel panel;
};

} // namespace

void TOrderAlertForm::ComboBox501Change(TComponent* sender) { TAlertComplexPanel(*this).panel.KindChanged(sender); }

void TOrderAlertForm::ComboBox504Change(TComponent* sender) { TAlertComplexPanel(*this).panel.StrategyChanged(sender); }

void TOrderAlertForm::ComboBox511Change(TComponent* sender) { TAlertComplexPanel(*this).panel.LegChanged(sender); }

bool TOrderAlertForm::ApplyLegChange(TComponent* combo) { return TAlertComplexPanel(*this).panel.ApplyLegChange(combo); }

void TOrderAlertForm::MatchStrategyFromLegs() { TAlertComplexPanel(*this).panel.MatchStrategyToLegs(); }

void TOrderAlertForm::CoupleLegSides(TComponent* combo)
{
    TAlertComplexPanel(*this).panel.CoupleLegs(combo, combo ? static_cast<std::int32_t>(combo->Tag()) : 0);
}

void TOrderAlertForm::PaintComplexPanels() { TAlertComplexPanel(*this).panel.PaintLegColors(); }

void TOrderAlertForm::ComboBox500Exit(TComponent*) { TAlertComplexPanel(*this).panel.ProductTyped(); }

bool TOrderAlertForm::ComboBox500ChangeEx(TComponent* data) { return TAlertComplexPanel(*this).legLists.ProductListsBuilt(data); }

bool TOrderAlertForm::ComboBox500ChangeEx1() { return TAlertComplexPanel(*this).legLists.EnableByProduct(); }

bool TOrderAlertForm::ComboBox500ChangeEx2(TComponent* sender)
{
    TAlertComplexPanel(*this).legLists.StrategyLists(sender);
    return true;
}

void TOrderAlertForm::ComboBox512Change(TComponent* sender) { TAlertComplexPanel(*this).legLists.MonthChanged(sender); }

void TOrderAlertForm::ComboBox513Change(TComponent* sender) { TAlertComplexPanel(*this).legLists.StrikeChanged(sender); }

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

void TOrderAlertForm::FillStrategyNames()
{
    TOptStrategy names(0);
    for (int n = 1; n < TOptStrategy::kFamilyNameCount - 1; ++n) {
        const std::string name = names.GetSubName(n);
        // The kind rows are the ones the set-up gave the kind combo.
        for (int i = 0; i < ComboBox501->ItemCount(); ++i) {
            const auto* row = static_cast<const TOpenCloseRow*>(ComboBox501->ItemObject(i));
            if (row && !name.empty() && name == row->Name) {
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
    const auto rules = LegRules.find(kind);
    if (rules == LegRules.end())
        return;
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
    BuildKindPolicies(RowNumber(ComboBox504->SelectedObject(), -1));
}

void TOrderAlertForm::FillOptionConditions(TComponent* sender)
{
    const auto fill = [this](TComboBox* combo, bool complex) {
        combo->Clear();
        for (int i = 0; OptionConditionTable[i].Code[0] != '\0'; ++i) {
            const bool allowed = CfgCover && (complex ? CfgCover->TestOptComplexOrdCndMode(i)
                                                      : CfgCover->TestOptOrdConditionMode(i));
            if (allowed)
                combo->AddItem(OptionConditionTable[i].Name, const_cast<TOpenCloseRow*>(&OptionConditionTable[i]));
        }
        if (combo->ItemCount() > 0)
            combo->SetItemIndex(0);
    };
    fill(ComboBox503, true);
    if (auto* combo = dynamic_cast<TComboBox*>(sender); combo && combo->Tag() != 0) {
        Label7->SetCaption("差/和");
        Edit502->SetText(std::string());
        return;
    }
    if (!sender || ComboBox203->ItemCount() == 0)
        fill(ComboBox203, false);
    Label18->SetCaption("價位");
}
