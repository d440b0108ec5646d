// The alert-order form's futures tab: the handlers of its controls that are more than the order
// form's (the sides, the product typed into the first layout). The form holds it and binds them straight to
// it; it reaches the tab's controls through the form.
#pragma once

#include "modules/tradepad/shared/producttab.h"

#include <memory>
#include <string>
#include <vector>

class TComponent;
class TOrderAlertForm;

namespace triggerpad {

class TAlertFuturesPanel final : public orderpanels::TProductTab {
public:
    explicit TAlertFuturesPanel(TOrderAlertForm& form) : form_(form) { }

    // The futures order of the layout shown, composed by the order form's futures panel.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear button's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int bits) override;
    TAlertFuturesPanel(const TAlertFuturesPanel&) = delete;
    TAlertFuturesPanel& operator=(const TAlertFuturesPanel&) = delete;

    // A typed product code: a known contract joins the product list and is chosen; an unknown
    // one is asked about (keep it or change it).
    void ComboBox102Exit(TComponent* sender);
    // The side buttons' handler: the buy and sell buttons of both layouts share it, the pressed
    // one the sender; the side's colour and, without a price, the side's default price.
    void KVSpeedButton7Click(TComponent* sender);

    // The first futures layout's single-futures and spread products, each kept while the other
    // list shows in ComboBox102.
    struct TComboItem {
        std::string Text;
        void* Object = nullptr;
    };
    std::unique_ptr<std::vector<triggerpad::TAlertFuturesPanel::TComboItem>> FutProducts, FutSpreadProducts;

private:
    TOrderAlertForm& form_;
};

} // namespace triggerpad
