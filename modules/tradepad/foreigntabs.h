// The order form's foreign product tabs as product tabs: the foreign futures tab and the foreign
// option tab compose their orders through their shared panels and keep their sides. Their lists
// and handlers are TForeignOrderLists' and the foreign option panel's.
#pragma once

#include "modules/tradepad/shared/producttab.h"

class TTAccountForm;

class TForeignFuturesTab final : public orderpanels::TProductTab {
public:
    explicit TForeignFuturesTab(TTAccountForm& form) : form_(form) { }

    // The foreign futures order; nothing until the tab's lists have chosen an exchange and an
    // order type.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;

private:
    TTAccountForm& form_;
};

class TForeignOptionTab final : public orderpanels::TProductTab {
public:
    explicit TForeignOptionTab(TTAccountForm& form) : form_(form) { }

    // The foreign option order of the contract the tab's lists resolve.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;

private:
    TTAccountForm& form_;
};
