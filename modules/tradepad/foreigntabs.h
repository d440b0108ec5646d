// The order form's foreign product tabs as product tabs: the foreign futures tab and the foreign
// option tab compose their orders through their shared panels and keep their sides. Their lists
// and handlers are TForeignOrderLists' and the foreign option panel's.
#pragma once

#include "common/forms/moduleroutines.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include <cstdint>
#include <memory>
#include <string>

class TTAccountForm;

class TForeignFuturesTab final : public orderpanels::TProductTab {
public:
    explicit TForeignFuturesTab(TTAccountForm& form) : form_(form) { }

    // The foreign futures order; nothing until the tab's lists have chosen an exchange and an
    // order type.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;
    // The tab's lines of the form's saved state (orderpanels::TProductTab).
    bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol) override;

    // The foreign products in ComboBox302's order (exchange categories), the chosen one (-1 none)
    // and the foreign futures order types in ComboBox304's order (trust types), when loaded.
    TItemList ForeignProducts;
    std::int32_t ForeignProductIndex = -1;
    std::unique_ptr<TItemList> ForeignOrderTypes;
    std::int32_t ForeignExchangeIndex = -1;
    std::string LastForeignProductText;

private:
    TTAccountForm& form_;
};

class TForeignOptionTab final : public orderpanels::TProductTab {
public:
    explicit TForeignOptionTab(TTAccountForm& form);

    // The foreign option order of the contract the tab's lists resolve.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;

    // The chosen foreign option category's contracts, and of its chosen month the calls and puts.
    TItemList ForeignOptionContracts;
    TItemList ForeignOptionCalls;
    TItemList ForeignOptionPuts;
    // The lists the foreign option panel's handlers keep (the tab's side with them), and what
    // they need of the form; the panel's handlers are bound to FForeignOptionPanel.
    orderpanels::TForeignOptionLists ForeignOptionLists{&ForeignOptionContracts, &ForeignOptionCalls,
                                                        &ForeignOptionPuts, &Side};
    std::unique_ptr<orderpanels::TForeignOptionServices> ForeignOptionServices;

    std::unique_ptr<orderpanels::TForeignOptionPanel> FForeignOptionPanel;

private:
    TTAccountForm& form_;
};
