#include "modules/triggerpad/alertcomplexpanel.h"
#include "modules/triggerpad/alertmessages.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

namespace triggerpad {

namespace {

class TAlertComplexServices final : public orderpanels::TComplexOptionServices {
public:
    TAlertComplexServices(TOrderAlertForm& form, TAlertComplexPanel& tab) : form_(form), tab_(tab) { }

    bool OnLine() const override { return OrderLinkOnLine(); }
    // The form's kind list always fills the strategy list.
    void FillStrategyNames(TComboBox*) override { tab_.FillStrategyNames(); }
    void FillConditions(TComponent* sender) override { form_.FOptionPanel->FillOptionConditions(sender); }
    void SetupStrategyLegs(TComponent* sender) override { tab_.SetupStrategyLegs(sender); }
    void EntriesChanged() override { form_.FMessages->NotifyOwnerCaption(3); }
    TColor SideColor(int side) override { return form_.FSides->GetSideColor(side, false); }
    TColor ListSideColor(TComboBox* combo) override { return form_.FSides->GetComboSideColor(combo); }
    bool LegColorsShown() override
    {
        return form_.PageControl1->ActivePageIndex() == 3 && !form_.RadioButtonSimple->Checked();
    }
    void PaintWindow(TColor secondLeg) override
    {
        form_.PanelOptComplex->SetColor(secondLeg);
        form_.FSides->PaintOrderPanels(secondLeg);
        form_.PageControl1->update();
    }
    // The legs' lists keep their font.
    void FitLegList(TComboBox*) override { }
    bool ComposeLegSymbol(TComboBox* month, TComboBox* callPut, TComboBox* strike, std::string& code) override
    {
        return form_.FPrices->ComposeOptionLegSymbol(form_.ComboBox500, month, false, code, callPut, strike);
    }
    // The product's change is the form's own (ComboBox500Change): the panel's is not run here.
    void ProductQuantity() override { }
    void ProductTaken() override { }

private:
    TOrderAlertForm& form_;
    TAlertComplexPanel& tab_;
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
    : form_(form),
      services_(std::make_unique<TAlertComplexServices>(form, *this)),
      ComplexLegLists(ComplexControls(form), Lists(), services_.get()),
      ComplexPanel(ComplexControls(form), Lists(), services_.get(), AlertComplexRules(&ComplexLegLists))
{
    // The control table binds the tab's handlers to these two.
}

TAlertComplexPanel::~TAlertComplexPanel() { }

orderpanels::TComplexOptionLists TAlertComplexPanel::Lists()
{
    orderpanels::TComplexOptionLists lists;
    lists.StrategyTypes = &form_.FOptionPanel->LegRules;
    lists.Rules = &LegPolicies;
    lists.Chain = &form_.FOptionPanel->OptionList;
    lists.LegSymbol1 = &LegSymbol1;
    lists.LegSymbol2 = &LegSymbol2;
    lists.Calls = form_.FOptionPanel->CallList.get();
    lists.Puts = form_.FOptionPanel->PutList.get();
    lists.TypeChangePending = &typeChangePending_;
    return lists;
}

} // namespace triggerpad
