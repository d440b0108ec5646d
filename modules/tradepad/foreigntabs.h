// The order form's foreign product tabs as product tabs: the foreign futures tab and the foreign
// option tab compose their orders through their shared panels and keep their sides. Their lists
// and handlers are TForeignOrderLists' and the foreign option panel's.
#pragma once

#include "common/forms/moduleroutines.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class TComboBox;
class TEdit;
class TOrderSideButtons;
class TOrderSymbolResolver;
class TPanelClear;
class TRadioButton;
class TUpDown;

namespace orderpanels {
class TForeignFuturesPanel;
} // namespace orderpanels

// What the foreign tabs reach of their form, under the form's own names. The controls are the
// form's members, read when used (the form makes its controls after the tabs); the shared panels
// over them and the quantity check are the form's.
struct TForeignTabLinks {
    const std::unique_ptr<TPanelClear>& FPanelClear;
    const std::unique_ptr<TOrderSideButtons>& FSideButtons;
    const std::unique_ptr<TOrderSymbolResolver>& FSymbolResolver;
    std::function<bool(TEdit* edit, char market, std::string& text)> CheckDerivativeQuantity;
    // The shared panels over the tabs' controls.
    std::function<orderpanels::TForeignFuturesPanel()> ForeignFuturesPanel;
    std::function<orderpanels::TForeignOptionPanel&()> ForeignOptionPanel;

    TComboBox* const& ComboBox300;
    TComboBox* const& ComboBox302;
    TComboBox* const& ComboBox303;
    TComboBox* const& ComboBox304;
    TComboBox* const& ComboBox305;
    TComboBox* const& ComboBox306;
    TEdit* const& Edit301;
    TEdit* const& Edit303;
    TEdit* const& Edit304;
    TEdit* const& Edit305;
    TEdit* const& Edit306;
    TRadioButton* const& RadioButton10;
    TRadioButton* const& RadioButton9;
    TUpDown* const& UpDown301;
    TUpDown* const& UpDown601;
    TComboBox* const& cbx600;
    TComboBox* const& cbx602;
    TComboBox* const& cbx603;
    TComboBox* const& cbx612;
    TComboBox* const& cbx613;
    TEdit* const& edt601;
    TEdit* const& edt602;
};

class TForeignFuturesTab final : public orderpanels::TProductTab {
public:
    explicit TForeignFuturesTab(TForeignTabLinks links) : form_(std::move(links)) { }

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
    TForeignTabLinks form_;
};

class TForeignOptionTab final : public orderpanels::TProductTab {
public:
    TForeignOptionTab(TForeignTabLinks links, std::unique_ptr<orderpanels::TForeignOptionServices> services);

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
    TForeignTabLinks form_;
};
