// The alert-order form's simple option tab: the handlers of its side buttons, product, strike,
// quantity and price, and an option strategy another window sends. The form holds it and binds
// the tab's handlers straight to it; it reaches the tab's controls through the form.
#pragma once

#include "modules/tradepad/shared/producttab.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TComponent;
class TOrderAlertForm;
struct TLinkedOptionStrategy;

namespace triggerpad {

class TAlertOptionPanel final : public orderpanels::TProductTab {
public:
    explicit TAlertOptionPanel(TOrderAlertForm& form) : form_(form) { }

    // The single-option order, its price against the chosen contract.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear button's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int bits) override;
    TAlertOptionPanel(const TAlertOptionPanel&) = delete;
    TAlertOptionPanel& operator=(const TAlertOptionPanel&) = delete;

    // The side buttons: the first applies a side button (or, without one, the stored side); the
    // other three (SpeedButton17Click) refill the strikes of the chosen product and month too.
    void SpeedButton16Click(TComponent* sender);
    void SpeedButton17Click(TComponent* sender);
    // Applies a side button and, with refresh 1, refills the strikes of the chosen product and
    // month, the option conditions and the owner caption.
    void RefreshOptionStrikes(TComponent* sender, int refresh);
    // The complex tab's conditions the set-up allows; a leg list as the sender empties the price,
    // else the simple tab's conditions too (when empty or without a sender).
    void FillOptionConditions(TComponent* sender);
    void ComboBox200Change(TComponent* sender);
    void ComboBox213Change(TComponent* sender);
    // The price edits' handlers (the complex tab's price edit shares them).
    void Edit202Change(TComponent* sender);

    // A strategy of a linked window (a TLinkedOptionStrategy): one leg on this tab, two on the
    // complex tab; numbers outside the tables change nothing.
    void ApplyOptionStrategy(void* strategy);

    std::vector<void*> OptionList;
    // Complex option leg rules: kind code to strategy numbers.
    std::map<std::int32_t, std::vector<std::int32_t>> LegRules;
    // The option product and month kept over a list rebuild.
    std::string RememberedOptionProduct;
    bool SavedMonth = false;

    // The calls and puts of the chosen option month.
    std::unique_ptr<std::vector<void*>> CallList, PutList;

private:
    // The complex panel's items (its mode bit back to the simple panel, whose items follow) and the
    // simple panel's (its mode bit too when withMode).
    void ClearComplex(int bits);
    void ClearSimple(int bits, bool withMode);
    void ApplySingleLegStrategy(const TLinkedOptionStrategy& request);
    void ApplyComplexStrategy(const TLinkedOptionStrategy& request);

    TOrderAlertForm& form_;
};

} // namespace triggerpad
