// The alert-order form's complex option tab: the order form's complex option panel and its
// first-item leg lists over this form's controls and lists, under this form's rules (a kind
// couples the legs from the first leg's side, a leg change refills the legs' lists, a product
// heading locks the legs' panel), with the tab's kinds, strategies and conditions. The form makes
// it with its option lists and binds the tab's handlers straight to it.
// Its members: alertcomplexpanel.cpp the legs and their lists; alertcomplexpanel_kinds.cpp the
// kinds, strategies and option conditions.
#pragma once

#include "modules/tradepad/shared/complexpanel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TOrderAlertForm;

namespace triggerpad {

class TAlertComplexPanel {
public:
    // Made with the form's option lists.
    explicit TAlertComplexPanel(TOrderAlertForm& form);
    ~TAlertComplexPanel();
    TAlertComplexPanel(const TAlertComplexPanel&) = delete;
    TAlertComplexPanel& operator=(const TAlertComplexPanel&) = delete;

    // The strategy names of the kinds the kind list holds.
    void FillStrategyNames();
    // The leg policies and leg items of a kind, as a kind chosen builds them (without the names).
    void BuildKindPolicies(std::int32_t kind);
    void SetupStrategyLegs(TComponent* sender);
    // The leg lists after a strategy change; answers true.
    bool ComboBox500ChangeEx2(TComponent* sender);

    // The leg policies of the last kind built (kind code to one policy per strategy of the kind).
    std::map<std::int32_t, std::vector<TAG_OPTPOLICY>> LegPolicies;

private:
    orderpanels::TComplexOptionLists Lists();

    TOrderAlertForm& form_;
    // The leg symbols the last sort of the option chain chose.
    void* LegSymbol1 = nullptr;
    void* LegSymbol2 = nullptr;
    // The panel's flag for the next leg change; this form's rules never raise it.
    bool typeChangePending_ = false;
    // What the panel needs of the form (its kind list, option conditions and colours).
    std::unique_ptr<orderpanels::TComplexOptionServices> services_;

public:
    // The shared panel and its leg lists, whose handlers the control table binds (made after the
    // members above, which they use).
    orderpanels::TFirstItemLegLists ComplexLegLists;
    orderpanels::TComplexOptionPanel ComplexPanel;
};

} // namespace triggerpad
