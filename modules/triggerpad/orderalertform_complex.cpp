// The complex option panel's kinds, strategies and leg policies: a kind chosen presets and locks
// the leg controls, a strategy chosen sets both legs' sides and call/put, and a leg's change keeps
// the other leg and the strategy choice consistent. The legs' lists are in
// orderalertform_complexlists.cpp.
#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/orderinterface.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The legs' words; an item's object is its row, whose code letter the rules read.
const TOpenCloseRow LegSideItems[] = {{"B", "買"}, {"S", "賣"}};
const TOpenCloseRow LegTypeItems[] = {{"C", "CALL"}, {"P", "PUT"}};
const TOpenCloseRow OptionConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};

bool OnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

void Ensure(TComboBox* combo, const TOpenCloseRow& row)
{
    if (combo->IndexOf(row.Name) < 0)
        combo->AddItem(row.Name, const_cast<TOpenCloseRow*>(&row));
}

char RowLetter(TComboBox* combo)
{
    const auto* row = combo->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(combo->SelectedObject()) : nullptr;
    return row ? row->Code[0] : '\0';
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

void SelectAt(TComboBox* combo, int index)
{
    if (index >= 0 && index < combo->ItemCount())
        combo->SetItemIndex(index);
}

// 1 when the combo holds more than one item, else 0.
int CountIndex(TComboBox* combo)
{
    return combo->ItemCount() > 1 ? 1 : 0;
}

bool Shows(TComboBox* combo, const char* text)
{
    return combo->ItemIndex() >= 0 && combo->Text() == text;
}

// Selects the strategy of that number by object; an absent one deselects.
void SelectStrategy(TComboBox* strategies, std::intptr_t number)
{
    strategies->SetItemIndex(strategies->IndexOfObject(reinterpret_cast<void*>(number)));
}

} // namespace

bool TOrderAlertForm::ComplexGeneralMode() const
{
    return ComboBox501->ItemIndex() < 0 || ComboBox501->SelectedObject() == nullptr;
}

std::int32_t TOrderAlertForm::ComplexKindCode() const
{
    if (!ComplexGeneralMode())
        return RowNumber(ComboBox501->SelectedObject(), -1);
    return ComboBox504->ItemIndex() >= 0 ? RowNumber(ComboBox504->SelectedObject(), -1) : -1;
}

const TAG_OPTPOLICY* TOrderAlertForm::ChosenLegPolicy() const
{
    const auto found = LegPolicies.find(ComplexKindCode());
    if (found == LegPolicies.end() || found->second.empty())
        return nullptr;
    if (ComplexGeneralMode())
        return &found->second.front();
    // A strategy index past the kind's policies is a checked miss, never read.
    const int index = ComboBox504->ItemIndex();
    if (index < 0 || index >= static_cast<int>(found->second.size()))
        return nullptr;
    return &found->second[static_cast<std::size_t>(index)];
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

void TOrderAlertForm::BuildKindPolicies(std::int32_t kind, bool addNames)
{
    const auto rules = LegRules.find(kind);
    if (rules == LegRules.end())
        return;
    LegPolicies.clear();
    for (TComboBox* combo : {ComboBox511, ComboBox514, ComboBox521, ComboBox524})
        combo->Clear();
    TOptStrategy names(0);
    std::vector<TAG_OPTPOLICY> policies;
    for (const std::int32_t number : rules->second) {
        CurrentStrategy = number;
        if (addNames)
            ComboBox504->AddItem(names.GetName(number), reinterpret_cast<void*>(static_cast<std::intptr_t>(number)));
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

void TOrderAlertForm::ComboBox501Change(TComponent* sender)
{
    if (!OnLine())
        return;
    ComboBox504->Clear();
    if (ComboBox501->ItemCount() == 0)
        return;
    if (ComplexGeneralMode()) {
        FillStrategyNames();
        if (ComboBox504->ItemCount() == 0)
            return;
        ComboBox504->SetItemIndex(0);
        ComboBox504Change(sender);
        FillOptionConditions(sender);
        return;
    }
    BuildKindPolicies(ComplexKindCode(), true);
    if (ComboBox504->ItemCount() > 0) {
        ComboBox504->SetItemIndex(0);
        ComboBox504Change(sender);
    }
    FillOptionConditions(sender);
    if (sender)
        ComboBox511Change(ComboBox511);
    else
        ApplyLegChange(ComboBox511);
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::PresetLegs(const TAG_OPTPOLICY& policy)
{
    if (policy.Leg1Side == policy.Leg2Side) {
        const bool buy = policy.Leg1Side == kLegBuy;
        SelectAt(ComboBox511, buy ? 0 : CountIndex(ComboBox511));
        SelectAt(ComboBox521, buy ? 0 : CountIndex(ComboBox521));
        ComboBox521->SetEnabled(false);
    } else {
        if (policy.Leg1Side == kLegBuy) {
            SelectAt(ComboBox511, ComboBox511->IndexOf("買"));
            const int sell = ComboBox511->IndexOf("賣");
            SelectAt(ComboBox521, sell >= 0 ? sell : 0);
        } else {
            const int sell = ComboBox511->IndexOf("賣");
            SelectAt(ComboBox511, sell >= 0 ? sell : 0);
            const int buy = ComboBox521->IndexOf("買");
            SelectAt(ComboBox521, buy >= 0 ? buy : 0);
        }
        ComboBox521->SetEnabled(true);
    }
    if (policy.Leg1CallPut == policy.Leg2CallPut) {
        const bool call = policy.Leg1CallPut == kLegCall;
        SelectAt(ComboBox514, call ? 0 : CountIndex(ComboBox514));
        SelectAt(ComboBox524, call ? 0 : CountIndex(ComboBox524));
        ComboBox524->SetVisible(false);
    } else {
        const bool call = policy.Leg1CallPut == kLegCall;
        SelectAt(ComboBox514, call ? 0 : CountIndex(ComboBox514));
        SelectAt(ComboBox524, call ? CountIndex(ComboBox524) : 0);
        ComboBox524->SetVisible(true);
    }
}

void TOrderAlertForm::ComboBox504Change(TComponent* sender)
{
    if (!OnLine())
        return;
    ComboBox504->SetHint(ComboBox504->ItemIndex() >= 0 ? ComboBox504->Text() : std::string());
    if (ComboBox501->ItemCount() == 0)
        return;
    if (ComplexGeneralMode()) {
        SetupStrategyLegs(sender);
        RefreshLegsForKind(sender);
        ApplyLegChange(ComboBox511);
        return;
    }
    if (sender)
        ComboBox500ChangeEx1();
    if (const TAG_OPTPOLICY* chosen = ChosenLegPolicy()) {
        const TAG_OPTPOLICY policy = *chosen;
        PresetLegs(policy);
    }
    CoupleLegSides(ComboBox511);
    ComboBox522->SetVisible(true);
    ComboBox523->SetVisible(true);
    ComboBox511->SetEnabled(true);
    ComboBox514->SetEnabled(true);
    switch (ComplexKindCode()) {
    case 1:
    case 2:
        ComboBox511->SetEnabled(false);
        ComboBox521->SetEnabled(false);
        ComboBox514->SetEnabled(false);
        (ComplexKindCode() == 1 ? ComboBox522 : ComboBox523)->SetVisible(false);
        break;
    case 3:
        ComboBox522->SetVisible(false);
        ComboBox523->SetVisible(false);
        break;
    case 4:
        ComboBox522->SetVisible(false);
        ComboBox514->SetEnabled(false);
        ComboBox524->SetEnabled(false);
        break;
    case 5:
        ComboBox522->SetVisible(false);
        ComboBox523->SetVisible(false);
        ComboBox524->SetEnabled(false);
        ComboBox514->SetEnabled(false);
        break;
    default:
        break;
    }
    if (sender)
        ComboBox500ChangeEx2(this);
}

void TOrderAlertForm::SetupStrategyLegs(TComponent* sender)
{
    if (!sender || ComboBox504->ItemIndex() < 0)
        return;
    BuildKindPolicies(RowNumber(ComboBox504->SelectedObject(), -1), false);
}

void TOrderAlertForm::RefreshLegsForKind(TComponent* sender)
{
    if (OnLine() && ApplyLegPolicy() && sender)
        ComboBox500ChangeEx(this);
}

bool TOrderAlertForm::ApplyLegPolicy()
{
    if (ComboBox501->ItemCount() == 0 || ComboBox504->ItemIndex() < 0)
        return false;
    const bool general = ComplexGeneralMode();
    std::int32_t key = -1;
    std::int32_t kind = -1;
    if (general) {
        key = kind = RowNumber(ComboBox504->SelectedObject(), -1);
    } else {
        key = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(ComboBox504->SelectedObject()));
        kind = RowNumber(ComboBox501->SelectedObject(), -1);
    }
    if (key == -1)
        return false;
    const auto found = LegPolicies.find(key);
    if (found != LegPolicies.end() && !found->second.empty()) {
        for (TComboBox* combo : {ComboBox511, ComboBox521, ComboBox514, ComboBox524})
            SelectAt(combo, 0);
        const TAG_OPTPOLICY policy = found->second.front();
        PresetLegs(policy);
    }
    for (TComboBox* combo : {ComboBox522, ComboBox523, ComboBox524})
        combo->SetVisible(true);
    for (TComboBox* combo : {ComboBox511, ComboBox521, ComboBox514})
        combo->SetEnabled(true);
    switch (kind) {
    case 1:
        if (!general)
            for (TComboBox* combo : {ComboBox511, ComboBox521, ComboBox514})
                combo->SetEnabled(false);
        ComboBox522->SetVisible(false);
        ComboBox524->SetVisible(false);
        break;
    case 2:
        if (!general)
            ComboBox514->SetEnabled(false);
        ComboBox523->SetVisible(false);
        ComboBox524->SetVisible(false);
        break;
    case 3:
        if (!general)
            ComboBox521->SetEnabled(false);
        ComboBox522->SetVisible(false);
        ComboBox523->SetVisible(false);
        break;
    case 4:
        if (!general)
            for (TComboBox* combo : {ComboBox521, ComboBox514, ComboBox524})
                combo->SetEnabled(false);
        ComboBox522->SetVisible(false);
        break;
    case 5:
        ComboBox522->SetVisible(false);
        ComboBox523->SetVisible(false);
        if (!general) {
            ComboBox524->SetEnabled(false);
            ComboBox514->SetEnabled(false);
        }
        break;
    default:
        break;
    }
    return true;
}

void TOrderAlertForm::ComboBox511Change(TComponent* sender)
{
    const bool applied = ApplyLegChange(sender);
    if (!applied) {
        PanelComplex->SetColor(GetComboSideColor(ComboBox511));
        PanelComplex->Repaint();
        return;
    }
    if (ComplexGeneralMode())
        return;
    ComboBox500ChangeEx2(this);
    PanelComplex->SetColor(GetComboSideColor(ComboBox511));
    PanelComplex->Repaint();
    NotifyOwnerCaption(3);
}

bool TOrderAlertForm::ApplyLegChange(TComponent* combo)
{
    if (!OnLine())
        return false;
    if (ComplexGeneralMode()) {
        ApplyGeneralLegChange(combo);
        PaintComplexPanels();
        return true;
    }
    CoupleLegSides(combo);
    const std::intptr_t tag = combo ? combo->Tag() : 0;
    switch (ComplexKindCode()) {
    case 2:
        SetOppositeLegSide(tag);
        [[fallthrough]];
    case 1:
        MatchStrategyFromLegs();
        ComboBox504Change(this);
        break;
    case 3: {
        const char side = RowLetter(ComboBox511);
        const auto strategy = reinterpret_cast<std::intptr_t>(ComboBox504->SelectedObject());
        if ((side == 'B' && strategy == 6) || (side == 'S' && strategy == 5)) {
            SelectStrategy(ComboBox504, side == 'B' ? 5 : 6);
            ComboBox504Change(this);
        }
        break;
    }
    case 4:
        SelectStrategy(ComboBox504, Shows(ComboBox511, "買") ? 5 : 6);
        ComboBox504Change(this);
        break;
    case 5:
        SetOppositeLegSide(tag);
        MatchStrategyFromLegs();
        SelectConversionStrategy();
        break;
    default:
        break;
    }
    return true;
}

void TOrderAlertForm::SetOppositeLegSide(std::intptr_t legTag)
{
    TComboBox* changed = legTag == 5 ? ComboBox511 : ComboBox521;
    TComboBox* other = legTag == 5 ? ComboBox521 : ComboBox511;
    const int index = other->IndexOf(Shows(changed, "買") ? "賣" : "買");
    if (index >= 0)
        other->SetItemIndex(index);
}

void TOrderAlertForm::SelectConversionStrategy()
{
    const int index =
        ComboBox504->IndexOfObject(reinterpret_cast<void*>(static_cast<std::intptr_t>(Shows(ComboBox511, "買") ? 11 : 12)));
    if (index >= 0)
        ComboBox504->SetItemIndex(index);
    ComboBox504Change(this);
}

void TOrderAlertForm::MatchStrategyFromLegs()
{
    if (ComboBox512->ItemCount() == 0 || ComboBox513->ItemCount() == 0)
        return;
    TAG_OPTPOLICY p;
    std::memset(&p, 0xFF, sizeof p);
    p.LegCount = 0;
    p.Leg1CallPut = RowLetter(ComboBox514) == 'C' ? 1 : 2;
    p.Leg2CallPut = ComboBox524->Visible() ? (RowLetter(ComboBox524) == 'C' ? 1 : 2) : p.Leg1CallPut;
    p.Leg1Side = RowLetter(ComboBox511) == 'B' ? 1 : 2;
    p.Leg2Side = ComboBox521->isEnabled() || !ComboBox511->isEnabled() ? (RowLetter(ComboBox521) == 'B' ? 1 : 2)
                                                                       : p.Leg1Side;
    // The time spread's legs differ in month (its policies' relation); the kind list starts with
    // the general item, so the kind code, not the item's place, tells the time spread.
    if (ComplexKindCode() == 2) {
        p.Relation = 101;
    } else if (ComboBox523->Visible()) {
        const double first = std::atof(ComboBox513->Text().c_str());
        const double second = std::atof(ComboBox523->Text().c_str());
        p.Relation = second < first ? 3 : 4;
    } else {
        p.Relation = 1;
    }
    const std::int32_t kind = ComplexKindCode();
    const auto found = LegPolicies.find(kind);
    if (found == LegPolicies.end())
        return;
    for (std::size_t i = 0; i < found->second.size(); ++i) {
        const TAG_OPTPOLICY& q = found->second[i];
        const bool match = kind == 2 ? TAG_OPTPOLICY::MatchesOrdered(p, q) : TAG_OPTPOLICY::MatchesUnordered(p, q);
        if (match) {
            SelectAt(ComboBox504, static_cast<int>(i));
            return;
        }
    }
}

void TOrderAlertForm::ApplyGeneralLegChange(TComponent* combo)
{
    if (!OnLine())
        return;
    const std::int32_t kind = ComboBox504->ItemIndex() >= 0 ? RowNumber(ComboBox504->SelectedObject(), -1) : -1;
    const std::string name = combo ? combo->Name() : std::string();
    TComboBox* sideFrom = ComboBox511;
    TComboBox* sideTo = ComboBox521;
    TComboBox* typeFrom = ComboBox514;
    TComboBox* typeTo = ComboBox524;
    if (name == "ComboBox521") {
        sideFrom = ComboBox521;
        sideTo = ComboBox511;
    } else if (name != "ComboBox511" && name != "ComboBox514") {
        auto* changed = dynamic_cast<TComboBox*>(combo);
        typeFrom = changed ? changed : ComboBox524;
        typeTo = ComboBox514;
    }
    const auto found = LegPolicies.find(kind);
    if (found != LegPolicies.end() && !found->second.empty()) {
        const TAG_OPTPOLICY policy = found->second.front();
        if (policy.Leg1Side == policy.Leg2Side) {
            const int index = sideFrom->ItemIndex() >= 0 ? sideTo->IndexOf(sideFrom->Text()) : -1;
            SelectAt(sideTo, index >= 0 ? index : 0);
            ComboBox521->SetEnabled(false);
        } else {
            if (sideFrom->ItemIndex() < 0)
                return;
            const int index = sideTo->IndexOf(RowLetter(sideFrom) == 'B' ? "賣" : "買");
            SelectAt(sideTo, index >= 0 ? index : 0);
            ComboBox521->SetEnabled(true);
        }
        if (policy.Leg1CallPut == policy.Leg2CallPut)
            SelectAt(typeTo, typeFrom->ItemIndex());
        else
            SelectAt(typeTo, typeFrom->ItemIndex() == 0 ? 1 : 0);
    }
    for (TComboBox* shown : {ComboBox522, ComboBox523, ComboBox524})
        shown->SetVisible(true);
    ComboBox511->SetEnabled(true);
    switch (kind) {
    case 1:
        ComboBox522->SetVisible(false);
        ComboBox524->SetVisible(false);
        break;
    case 2:
        ComboBox523->SetVisible(false);
        ComboBox524->SetVisible(false);
        break;
    case 3:
    case 5:
        ComboBox522->SetVisible(false);
        ComboBox523->SetVisible(false);
        break;
    case 4:
        ComboBox522->SetVisible(false);
        break;
    default:
        break;
    }
    if (!ComplexGeneralMode()) {
        ComboBox500ChangeEx(this);
    } else if (ComboBox500->ItemIndex() >= 0 && !ComboBox500->SelectedObject()) {
        // A product item without a product: leg 1's strip and the price inputs are locked.
        for (QWidget* control : std::initializer_list<QWidget*>{ComboBox511, ComboBox512, ComboBox513, ComboBox514,
                                                                PanelComplex, Edit501, Edit502})
            control->setEnabled(false);
        UpDown501->SetEnabled(false);
        SpeedButton3->SetEnabled(false);
    }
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
