// The alert-order form's complex option tab: the order form's complex option panel and its
// first-item leg lists over this form's controls and lists, under this form's rules (a kind
// couples the legs from the first leg's side, a leg change refills the legs' lists, a product
// heading locks the legs' panel). The form makes it with its option lists and binds the tab's
// handlers straight to it.
#pragma once

#include "modules/tradepad/shared/complexpanel.h"

#include <memory>

class TOrderAlertForm;

namespace triggerpad {

class TAlertComplexPanel {
public:
    explicit TAlertComplexPanel(TOrderAlertForm& form);
    ~TAlertComplexPanel();
    TAlertComplexPanel(const TAlertComplexPanel&) = delete;
    TAlertComplexPanel& operator=(const TAlertComplexPanel&) = delete;

    orderpanels::TComplexOptionPanel& Panel() { return panel_; }
    orderpanels::TFirstItemLegLists& LegLists() { return legLists_; }

private:
    // What the panel needs of the form (its kind list, option conditions and colours).
    std::unique_ptr<orderpanels::TComplexOptionServices> services_;
    orderpanels::TFirstItemLegLists legLists_;
    orderpanels::TComplexOptionPanel panel_;
};

} // namespace triggerpad
