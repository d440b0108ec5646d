// The lists of the alert-order form's foreign futures tab: its exchange, product, contract, order
// type, condition and method lists from the order link's categories, and its side choice. The form
// binds the tab's handlers straight to it; it reaches the tab's controls through the form and keeps
// what it chooses in the form's shared tab (orderpanels::TForeignFuturesTab).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TComboBox;
class TComponent;
class TOrderAlertForm;

namespace records {
struct SymbolRecord;
}

namespace triggerpad {

class TAlertForeignPanel final {
public:
    explicit TAlertForeignPanel(TOrderAlertForm& form);

    TAlertForeignPanel(const TAlertForeignPanel&) = delete;
    TAlertForeignPanel& operator=(const TAlertForeignPanel&) = delete;

    // The exchanges again from the order link, each list keeping its choice where it can.
    void LoadForeignExchanges();

private:
    TOrderAlertForm& form_;
    // The product text a reload chooses again.
    std::string savedProduct_;
};

} // namespace triggerpad
