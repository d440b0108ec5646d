// The order form's foreign option tab as a product tab: it composes its orders through its shared
// panel and keeps its side. Its lists and handlers are the foreign option panel's; the foreign
// futures tab is the shared one (orderpanels::TForeignFuturesTab). What the order form's keys ask
// of the tab is foreigntabs_keys.cpp.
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
class TComponent;
class TEdit;
class TUpDown;

// What the foreign option tab reaches of its form, under the form's own names. The controls are the
// form's members, read when used (the form makes its controls after the tabs); the shared panels
// over them and the quantity check are the form's.
struct TForeignTabLinks {
    // The clears' routines: the default quantity of a lot class put back, a box reset to its
    // first item or to a text (keep spares the next default quantity), a box's choice run again,
    // the middle entry of a strike box chosen.
    std::function<void(TEdit* edit, TUpDown* upDown, const char* lotKey)> PutClearQuantity;
    std::function<void(TComboBox* combo, bool keep)> ResetComboToFirst;
    std::function<void(TComboBox* combo, const char* text, bool keep)> ResetComboToText;
    std::function<void(TComboBox* combo)> ReselectCombo;
    std::function<void(TComboBox* combo)> SelectMiddleEntry;
    // The foreign option contract of the tab's lists as an order symbol code (the symbol
    // resolver's); show tells the failure.
    std::function<bool(std::string& code, bool show)> ResolveForeignOptionSymbol;
    std::function<bool(TEdit* edit, char market, std::string& text)> CheckDerivativeQuantity;
    // The shared panel over the tab's controls.
    std::function<orderpanels::TForeignOptionPanel&()> ForeignOptionPanel;

    TUpDown* const& UpDown601;
    TComboBox* const& cbx600;
    TComboBox* const& cbx602;
    TComboBox* const& cbx603;
    TComboBox* const& cbx612;
    TComboBox* const& cbx613;
    TEdit* const& edt601;
    TEdit* const& edt602;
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

    // What the order form's keys ask of the tab.
    // Enter in the price sends the order.
    bool PanelKey(TComponent* sender, const orderpanels::TPanelKey& key) override;
    bool IsPriceEntry(const TComponent* control) const;

private:
    TForeignTabLinks form_;
};
