// The complex option panel's handlers, bound by name: each forwards to the panel
// (orderpanels::TComplexOptionPanel), which keeps the strategies, the legs' coupling and colours
// and the legs' lists; what it needs of this form is in accountform_panelservices.cpp.
#include "modules/tradepad/accountform.h"

void TTAccountForm::ComboBox501Change(TComponent* sender) { ComplexOptionPanel().KindChanged(sender); }

void TTAccountForm::ApplyRuleToLegs(const TAG_OPTPOLICY& rule) { ComplexOptionPanel().ApplyRule(rule); }

void TTAccountForm::ComboBox504Change(TComponent* sender) { ComplexOptionPanel().StrategyChanged(sender); }

// The sender is dropped, as the reset does not depend on which control asked. The result matters:
// ComboBox500Change stops when it is false.
bool TTAccountForm::ResetLegsForCategory(TComponent*) { return ComplexOptionPanel().ResetLegs(); }

void TTAccountForm::RefreshGeneralLegs(TComponent* sender) { ComplexOptionPanel().RefreshGeneralLegs(sender); }

TColor TTAccountForm::LegSideColor(TComboBox* combo) { return ComplexOptionPanel().LegSideColor(combo); }

void TTAccountForm::PaintComplexLegColors() { ComplexOptionPanel().PaintLegColors(); }

void TTAccountForm::ComboBox511Change(TComponent* sender) { ComplexOptionPanel().LegChanged(sender); }

bool TTAccountForm::ApplyLegChange(TComponent* sender) { return ComplexOptionPanel().ApplyLegChange(sender); }

// A null sender is allowed and counts as tag 0; otherwise the control's tag tells the panel which
// leg control started the coupling.
void TTAccountForm::CoupleLegsByCategory(TComponent* sender)
{
    ComplexOptionPanel().CoupleLegs(sender, sender ? static_cast<std::int32_t>(sender->Tag()) : 0);
}

// Only tag 5 gives true; every other tag gives false, so 0 and 6 act alike.
void TTAccountForm::SetOppositeLegSide(std::int32_t tag) { ComplexOptionPanel().SetOppositeSide(tag == 5); }

// Has no rule of its own: it follows SetOppositeLegSide, so a change there changes both.
void TTAccountForm::SetConversionLegSides(std::int32_t tag) { SetOppositeLegSide(tag); }

void TTAccountForm::SelectConversionStrategy(TComponent*) { ComplexOptionPanel().SelectConversionStrategy(); }

// The panel fills a local record through a reference, and the caller gets that record by value
// instead of a pointer into the panel.
TAG_OPTPOLICY TTAccountForm::RuleOfLegControls() const
{
    TAG_OPTPOLICY rule;
    ComplexOptionPanel().RuleOfLegs(rule);
    return rule;
}

void TTAccountForm::MatchStrategyToLegs() { ComplexOptionPanel().MatchStrategyToLegs(); }

void TTAccountForm::CoupleGeneralLegs(TComponent* sender) { ComplexOptionPanel().CoupleGeneralLegs(sender); }

// Passes on the panel's answer, unlike ComboBox500ChangeEx2.
bool TTAccountForm::ComboBox500ChangeEx1() { return ComplexOptionPanel().EnableLegsByProduct(); }

void TTAccountForm::ComboBox500ChangeEx(TComponent* sender) { ComplexOptionPanel().ProductListsChanged(sender); }

// The result is 1 whatever the panel did, so callers cannot read success from it.
int TTAccountForm::ComboBox500ChangeEx2(TComponent* sender)
{
    ComplexOptionPanel().StrategyListsChanged(sender);
    return 1;
}

void TTAccountForm::ComboBox500Change(TComponent* sender) { ComplexOptionPanel().ProductChanged(sender); }

void TTAccountForm::ComboBox500Exit(TComponent*) { ComplexOptionPanel().ProductTyped(); }

// The sender is passed along unchanged, which lets one handler serve more than one control.
void TTAccountForm::ComboBox512Change(TComponent* sender) { ComplexOptionPanel().MonthChanged(sender); }

void TTAccountForm::ComboBox513Change(TComponent* sender) { ComplexOptionPanel().StrikeChanged(sender); }
