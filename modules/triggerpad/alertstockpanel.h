// The alert-order form's stock tab: the order form's stock panel under this form's rules, with
// the price buttons' handlers the form's control table binds to it.
#pragma once

#include "modules/tradepad/shared/stockpanel.h"

namespace triggerpad {

class TAlertStockPanel final : public orderpanels::TStockPanel {
public:
    explicit TAlertStockPanel(const orderpanels::TStockControls& controls);

    // The limit-up and limit-down buttons put their words.
    void PutLimitUp();
    void PutLimitDown();
};

} // namespace triggerpad
