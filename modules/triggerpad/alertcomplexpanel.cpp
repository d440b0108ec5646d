#include "modules/triggerpad/alertcomplexpanel.h"
#include "modules/triggerpad/alertmessages.h"

#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/orderinterface.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

namespace triggerpad {

namespace {

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

class TAlertComplexServices final : public orderpanels::TComplexOptionServices {
public:
    explicit TAlertComplexServices(TOrderAlertForm& form) : form_(form) { }

    bool OnLine() const override { return OrderLinkOnLine(); }
    // The form's kind list always fills the strategy list.
    void FillStrategyNames(TComboBox*) override { form_.FillStrategyNames(); }
    void FillConditions(TComponent* sender) override { form_.FillOptionConditions(sender); }
    void SetupStrategyLegs(TComponent* sender) override { form_.SetupStrategyLegs(sender); }
    void EntriesChanged() override { form_.FMessages->NotifyOwnerCaption(3); }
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

} // namespace

TAlertComplexPanel::TAlertComplexPanel(TOrderAlertForm& form)
    : services_(std::make_unique<TAlertComplexServices>(form)),
      legLists_(ComplexControls(form), ComplexLists(form), services_.get()),
      panel_(ComplexControls(form), ComplexLists(form), services_.get(), AlertComplexRules(&legLists_))
{
}

TAlertComplexPanel::~TAlertComplexPanel() = default;

} // namespace triggerpad
