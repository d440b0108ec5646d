// Complex option strategies: the type and strategy changes of the two-leg panel, how one leg's
// side and call/put follow the other's, how the strategy is found again from the legs, and the
// panel's colours. The lists of the legs are in accountform_complexlists.cpp.
#include "modules/tradepad/accountform.h"

#include "common/bindings/orderinterface.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "components/controls/pages.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/updown.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The leg lists' words; the item object is the row, whose code the order reads.
const TCodeRow ComplexSideRows[] = {{"B", "買"}, {"S", "賣"}, {"", ""}};
const TCodeRow ComplexCallPutRows[] = {{"C", "CALL"}, {"P", "PUT"}, {"", ""}};

bool LinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

void AddOnce(TComboBox* box, const TCodeRow& row)
{
    if (box->IndexOf(row.Name) < 0)
        box->AddItem(row.Name, const_cast<TCodeRow*>(&row));
}

// The code letter of a combo's selected row, 0 without one.
char RowLetter(TComboBox* box)
{
    const auto* row = static_cast<const TCodeRow*>(box->SelectedObject());
    return row ? row->Code[0] : '\0';
}

std::int32_t CodeNumber(const void* object)
{
    const auto* row = static_cast<const TCodeRow*>(object);
    return row ? std::atoi(records::FieldString(row->Code).c_str()) : 0;
}

int OppositeIndex(int index)
{
    return index == 0 ? 1 : 0;
}

void SelectIndex(TComboBox* box, int index)
{
    if (index >= 0 && index < box->ItemCount())
        box->SetItemIndex(index);
}

} // namespace

bool TTAccountForm::ComplexGeneralMode() const { return ComplexOptionPanel().GeneralMode(); }

std::int32_t TTAccountForm::ComplexCategory() const { return ComplexOptionPanel().Category(); }

const TAG_OPTPOLICY* TTAccountForm::SelectedComplexRule() const
{
    const auto rules = OptionPolicies.find(ComplexCategory());
    if (rules == OptionPolicies.end() || rules->second.empty())
        return nullptr;
    if (ComplexGeneralMode())
        return &rules->second.front();
    const int index = ComboBox504->ItemIndex();
    if (index < 0 || index >= static_cast<int>(rules->second.size()))
        return nullptr;
    return &rules->second[static_cast<std::size_t>(index)];
}

void TTAccountForm::ComboBox501Change(TComponent* sender)
{
    if (!LinkOnLine())
        return;
    ComboBox504->Clear();
    if (ComboBox501->ItemCount() == 0)
        return;
    if (ComplexGeneralMode()) {
        FillStrategyNames(ComboBox504);
        if (ComboBox504->ItemCount() > 0) {
            ComboBox504->SetItemIndex(0);
            ComboBox504Change(sender);
            FillOptionConditions(sender);
        }
        return;
    }
    const std::int32_t category = CodeNumber(ComboBox501->SelectedObject());
    const auto types = StrategyTypes.find(category);
    if (types != StrategyTypes.end()) {
        OptionPolicies.clear();
        for (TComboBox* box : {ComboBox511, ComboBox521, ComboBox514, ComboBox524})
            box->Clear();
        TOptStrategy names(0);
        names.LoadNames();
        std::vector<TAG_OPTPOLICY> rules;
        for (const std::int32_t type : types->second) {
            ComboBox504->AddItem(names.GetName(type), reinterpret_cast<void*>(static_cast<std::intptr_t>(type)));
            TStrategyTemplate legs{};
            FillStrategyTemplate(static_cast<std::uint8_t>(type), &legs);
            const TCodeRow& side1 = ComplexSideRows[legs.Leg1Side == kLegBuy ? 0 : 1];
            const TCodeRow& side2 = ComplexSideRows[legs.Leg2Side == kLegBuy ? 0 : 1];
            const TCodeRow& kind1 = ComplexCallPutRows[legs.Leg1CallPut == kLegCall ? 0 : 1];
            const TCodeRow& kind2 = ComplexCallPutRows[legs.Leg2CallPut == kLegCall ? 0 : 1];
            AddOnce(ComboBox511, side1);
            AddOnce(ComboBox521, side1);
            AddOnce(ComboBox521, side2);
            AddOnce(ComboBox511, side2);
            AddOnce(ComboBox514, kind1);
            AddOnce(ComboBox524, kind1);
            AddOnce(ComboBox524, kind2);
            AddOnce(ComboBox514, kind2);
            rules.push_back(LegPolicyOf(static_cast<std::uint8_t>(type)));
        }
        OptionPolicies.emplace(category, std::move(rules));
        for (TComboBox* box : {ComboBox514, ComboBox524})
            FitLegBoxFont(box);
    }
    if (ComboBox504->ItemCount() > 0) {
        ComboBox504->SetItemIndex(0);
        ComboBox504Change(sender);
    }
    FillOptionConditions(sender);
    if (!sender) {
        ApplyLegChange(ComboBox511);
    } else {
        FTypeChangePending = true;
        ComboBox511Change(sender);
    }
    NotifyOwnerCaption(3);
}

// The sides and call/puts of a rule put on both legs (a strategy change, a general category).
void TTAccountForm::ApplyRuleToLegs(const TAG_OPTPOLICY& rule) { ComplexOptionPanel().ApplyRule(rule); }

void TTAccountForm::ComboBox504Change(TComponent* sender)
{
    if (!LinkOnLine())
        return;
    ComboBox504->SetHint(ComboBox504->ItemIndex() >= 0 ? ComboBox504->Text() : std::string());
    if (ComboBox501->ItemCount() == 0)
        return;
    if (ComplexGeneralMode()) {
        SetupStrategyLegs(sender);
        RefreshGeneralLegs(sender);
        ApplyLegChange(ComboBox511);
        return;
    }
    if (sender)
        ComboBox500ChangeEx1();
    if (const TAG_OPTPOLICY* rule = SelectedComplexRule()) {
        const TAG_OPTPOLICY copy = *rule;
        ApplyRuleToLegs(copy);
        CoupleLegsByCategory(ComboBox511);
        ComboBox522->SetVisible(true);
        ComboBox523->SetVisible(true);
        ComboBox511->SetEnabled(true);
        ComboBox514->SetEnabled(true);
    }
    switch (ComplexCategory()) {
    case 1:
    case 2:
        ComboBox511->SetEnabled(false);
        ComboBox521->SetEnabled(false);
        ComboBox514->SetEnabled(false);
        (ComplexCategory() == 1 ? ComboBox522 : ComboBox523)->SetVisible(false);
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
        ComboBox514->SetEnabled(false);
        ComboBox524->SetEnabled(false);
        break;
    default:
        break;
    }
    if (sender)
        ComboBox500ChangeEx2(sender);
}

bool TTAccountForm::ResetLegsForCategory(TComponent*)
{
    if (ComboBox501->ItemCount() == 0 || ComboBox504->ItemIndex() < 0)
        return false;
    const bool general = ComplexGeneralMode();
    if (general && CodeNumber(ComboBox504->SelectedObject()) == 0)
        return false;
    const std::int32_t category = ComplexCategory();
    if (general) {
        const auto rules = OptionPolicies.find(category);
        if (rules != OptionPolicies.end() && !rules->second.empty()) {
            for (TComboBox* box : {ComboBox511, ComboBox514, ComboBox521, ComboBox524})
                SelectIndex(box, 0);
            const TAG_OPTPOLICY rule = rules->second.front();
            ApplyRuleToLegs(rule);
        }
    }
    ComboBox522->SetVisible(true);
    ComboBox523->SetVisible(true);
    ComboBox511->SetEnabled(true);
    ComboBox521->SetEnabled(true);
    ComboBox514->SetEnabled(true);
    ComboBox524->SetVisible(true);
    switch (category) {
    case 1:
        ComboBox522->SetVisible(false);
        ComboBox524->SetVisible(false);
        if (!general) {
            ComboBox511->SetEnabled(false);
            ComboBox521->SetEnabled(false);
            ComboBox514->SetEnabled(false);
        }
        break;
    case 2:
        ComboBox523->SetVisible(false);
        ComboBox524->SetVisible(false);
        if (!general)
            ComboBox514->SetEnabled(false);
        break;
    case 3:
        ComboBox522->SetVisible(false);
        ComboBox523->SetVisible(false);
        if (!general)
            ComboBox521->SetEnabled(false);
        break;
    case 4:
        ComboBox522->SetVisible(false);
        if (!general) {
            ComboBox521->SetEnabled(false);
            ComboBox514->SetEnabled(false);
            ComboBox524->SetEnabled(false);
        }
        break;
    case 5:
        ComboBox522->SetVisible(false);
        ComboBox523->SetVisible(false);
        if (!general) {
            ComboBox514->SetEnabled(false);
            ComboBox524->SetEnabled(false);
        }
        break;
    default:
        break;
    }
    return true;
}

void TTAccountForm::RefreshGeneralLegs(TComponent* sender)
{
    if (LinkOnLine() && ResetLegsForCategory(sender) && sender)
        ComboBox500ChangeEx(this);
}

// A leg's side list holds the short words ("買", "賣") with their rows: the row's code decides the
// colour, so the longer side words of the other panels need not match them.
TColor TTAccountForm::LegSideColor(TComboBox* combo)
{
    switch (RowLetter(combo)) {
    case 'B':
        return GetSideColor(0, false);
    case 'S':
        return GetSideColor(1, false);
    default:
        return GetComboSideColor(combo);
    }
}

void TTAccountForm::PaintComplexLegColors()
{
    if (ActivePageNumber() != 3 || RadioButtonSimple->Checked())
        return;
    const TColor color = LegSideColor(ComboBox521);
    PanelOptComplex->SetColor(color);
    Panel3->SetColor(color);
    Panel4->SetColor(color);
    PanelButton->SetColor(color);
    if (CfgCover->GetTradePadUIStyle() != 1)
        Panel5->SetColor(color);
    PanelAccount->SetColor(Panel5->Color());
    PanelComplex->SetColor(LegSideColor(ComboBox511));
    PanelComplex->Repaint();
    PageControl1->repaint();
}

void TTAccountForm::ComboBox511Change(TComponent* sender)
{
    const bool applied = ApplyLegChange(sender);
    if (applied && ComplexGeneralMode())
        return;
    if (ComboBox511->ItemIndex() >= 0) {
        PanelComplex->SetColor(LegSideColor(ComboBox511));
        PanelComplex->Repaint();
    }
    if (applied)
        NotifyOwnerCaption(3);
}

bool TTAccountForm::ApplyLegChange(TComponent* sender)
{
    if (!LinkOnLine())
        return false;
    std::int32_t tag = sender ? static_cast<std::int32_t>(sender->Tag()) : 0;
    if (FTypeChangePending) {
        FTypeChangePending = false;
        tag = static_cast<std::int32_t>(ComboBox511->Tag());
    }
    if (ComplexGeneralMode()) {
        CoupleGeneralLegs(sender);
        PaintComplexLegColors();
        return true;
    }
    CoupleLegsByCategory(sender, tag);
    const auto selectStrategy = [this](std::intptr_t type) {
        const int index = ComboBox504->IndexOfObject(reinterpret_cast<void*>(type));
        if (index < 0)
            return;
        ComboBox504->SetItemIndex(index);
        ComboBox504Change(nullptr);
    };
    switch (ComplexCategory()) {
    case 1:
        MatchStrategyToLegs();
        ComboBox504Change(sender);
        break;
    case 2:
        SetOppositeLegSide(tag);
        MatchStrategyToLegs();
        ComboBox504Change(sender);
        break;
    case 3: {
        const char side = RowLetter(ComboBox511);
        const auto selected = reinterpret_cast<std::intptr_t>(ComboBox504->SelectedObject());
        if (side == 'B' && selected == 6)
            selectStrategy(5);
        else if (side == 'S' && selected == 5)
            selectStrategy(6);
        break;
    }
    case 4:
        selectStrategy(ComboBox511->ItemIndex() >= 0 && ComboBox511->Text() == "買" ? 5 : 6);
        break;
    case 5:
        SetOppositeLegSide(tag);
        MatchStrategyToLegs();
        SelectConversionStrategy(sender);
        break;
    default:
        break;
    }
    return true;
}

void TTAccountForm::CoupleLegsByCategory(TComponent* sender)
{
    CoupleLegsByCategory(sender, sender ? static_cast<std::int32_t>(sender->Tag()) : 0);
}

void TTAccountForm::CoupleLegsByCategory(TComponent* sender, std::int32_t tag)
{
    auto* box = dynamic_cast<TComboBox*>(sender);
    if (!box || (box->ItemIndex() < 0 && box->ItemCount() == 0))
        return;
    if (tag == 5 && ComboBox511->ItemCount() > 0 && ComboBox511->ItemIndex() < 0)
        ComboBox511->SetItemIndex(0);
    const std::int32_t category = ComplexCategory();
    const int index = box->ItemIndex();
    // Same is the sender's own index; opposite the other of the two items.
    const auto follow = [&](TComboBox* target, bool opposite) {
        SelectIndex(target, opposite ? OppositeIndex(index) : index);
    };
    const bool sidesOpposite = category == 1 || category == 2 || category == 5;
    const bool kindsOpposite = category >= 3 && category <= 5;
    switch (tag) {
    case 1:
        follow(ComboBox511, sidesOpposite);
        break;
    case 2:
        follow(ComboBox524, kindsOpposite);
        break;
    case 3:
        follow(ComboBox514, kindsOpposite);
        break;
    case 0:
        follow(ComboBox521, sidesOpposite);
        break;
    default:
        break;
    }
    PaintComplexLegColors();
}

void TTAccountForm::SetOppositeLegSide(std::int32_t tag) { ComplexOptionPanel().SetOppositeSide(tag == 5); }

void TTAccountForm::SetConversionLegSides(std::int32_t tag)
{
    SetOppositeLegSide(tag);
}

void TTAccountForm::SelectConversionStrategy(TComponent*)
{
    const std::intptr_t type = ComboBox511->ItemIndex() >= 0 && ComboBox511->Text() == "買" ? 11 : 12;
    const int index = ComboBox504->IndexOfObject(reinterpret_cast<void*>(type));
    if (index < 0)
        return;
    ComboBox504->SetItemIndex(index);
    ComboBox504Change(nullptr);
}

TAG_OPTPOLICY TTAccountForm::RuleOfLegControls() const
{
    TAG_OPTPOLICY rule;
    ComplexOptionPanel().RuleOfLegs(rule);
    return rule;
}

void TTAccountForm::MatchStrategyToLegs()
{
    if (ComboBox512->ItemCount() == 0 || ComboBox513->ItemCount() == 0)
        return;
    const TAG_OPTPOLICY p = RuleOfLegControls();
    const std::int32_t category = ComplexCategory();
    const auto rules = OptionPolicies.find(category);
    if (rules == OptionPolicies.end())
        return;
    for (std::size_t i = 0; i < rules->second.size(); ++i) {
        const TAG_OPTPOLICY& q = rules->second[i];
        if (category == 2 ? TAG_OPTPOLICY::MatchesOrdered(p, q) : TAG_OPTPOLICY::MatchesUnordered(p, q)) {
            if (static_cast<int>(i) < ComboBox504->ItemCount())
                ComboBox504->SetItemIndex(static_cast<int>(i));
            return;
        }
    }
}

void TTAccountForm::CoupleGeneralLegs(TComponent* sender)
{
    if (!LinkOnLine())
        return;
    const auto rules = OptionPolicies.find(ComplexCategory());
    const std::string name = sender ? sender->Name() : std::string();
    TComboBox* sideFrom = ComboBox511;
    TComboBox* sideTo = ComboBox521;
    TComboBox* kindFrom = ComboBox514;
    TComboBox* kindTo = ComboBox524;
    if (name == "ComboBox521") {
        sideFrom = ComboBox521;
        sideTo = ComboBox511;
    } else if (name != "ComboBox511") {
        kindFrom = dynamic_cast<TComboBox*>(sender);
        kindTo = name == "ComboBox514" ? ComboBox524 : ComboBox514;
    }
    if (rules != OptionPolicies.end() && !rules->second.empty()) {
        const TAG_OPTPOLICY rule = rules->second.front();
        if (rule.Leg1Side == rule.Leg2Side) {
            if (sideFrom->ItemIndex() >= 0) {
                const int index = sideTo->IndexOf(sideFrom->Text());
                SelectIndex(sideTo, index >= 0 ? index : 0);
            }
            ComboBox521->SetEnabled(false);
        } else {
            if (sideFrom->ItemIndex() < 0)
                return;
            const int index = sideTo->IndexOf(RowLetter(sideFrom) == 'B' ? "賣" : "買");
            SelectIndex(sideTo, index >= 0 ? index : 0);
            ComboBox521->SetEnabled(true);
        }
        if (kindFrom && kindTo) {
            if (rule.Leg1CallPut == rule.Leg2CallPut) {
                SelectIndex(kindTo, kindFrom->ItemIndex());
                ComboBox524->SetVisible(false);
            } else {
                SelectIndex(kindTo, OppositeIndex(kindFrom->ItemIndex()));
                ComboBox524->SetVisible(true);
            }
        }
    }
    ComboBox522->SetVisible(true);
    ComboBox523->SetVisible(true);
    ComboBox511->SetEnabled(true);
    ComboBox524->SetVisible(true);
    switch (ComplexCategory()) {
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
    if (ComboBox500->ItemIndex() >= 0 && !ComboBox500->SelectedObject()) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{ComboBox511, ComboBox512, ComboBox513, ComboBox514, Edit501, Edit502})
            control->setEnabled(false);
        UpDown501->SetEnabled(false);
        SpeedButton3->SetEnabled(false);
    }
}
