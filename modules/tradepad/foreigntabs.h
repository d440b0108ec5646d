// The order form's foreign option tab as a product tab: it composes its orders through its shared
// panel and keeps its side. Its lists and handlers are the foreign option panel's; the foreign
// futures tab is the shared one (orderpanels::TForeignFuturesTab). What a linked window's prepared
// orders ask of it is in foreigntabs_links.cpp.
// What the order form's side buttons and condition bar ask of the tab: foreigntabs_sides.cpp.
// What the order form's symbol resolver and margin trial ask of the tab: foreigntabs_symbols.cpp.
// What the order form's accounts and product lists ask of the tab: foreigntabs_lists.cpp.
// What the order form's keys ask of the tab: foreigntabs_keys.cpp.
#pragma once

#include "common/forms/moduleroutines.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBITBTNCOLORHOOK;
class TBitBtn;
class TComboBox;
class TComponent;
class TEdit;
class TUpDown;

namespace orderpanels {
struct TPriceTableSource;
} // namespace orderpanels

namespace records {
struct SymbolRecord;
} // namespace records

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

    // The side buttons (buy call, buy put, sell call, sell put) the side buttons' hooks watch.
    TBitBtn* const& spbtnBC;
    TBitBtn* const& spbtnBP;
    TBitBtn* const& spbtnSC;
    TBitBtn* const& spbtnSP;

    // The product lists' open/close box of the complex panel.
    TComboBox* const& cbx702;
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

    // What the order form's links ask of the tab (foreigntabs_links.cpp).
    // A linked window's prepared order's close position (else the automatic one, else the first
    // row), quantity and price.
    void PutLinkedOrder(const std::string& quantity, const std::string& price);
    // The price edit emptied when asked, and given the focus when asked.
    void SettleLinkedPrice(bool empty, bool focus);

    // What the order form's side buttons ask of the tab.
    // A text into the price edit.
    void PutPriceText(const char* text);
    // The four side buttons watched by their colour hooks.
    void AttachSideButtonHooks(CBITBTNCOLORHOOK* const* hooks);

    // What the order form's symbol resolver asks of the tab.
    // The contract the lists chose (null for an item without one); false while the contract list
    // chooses no item.
    bool ChosenContract(records::SymbolRecord*& contract) const;
    // The price table's source: the contract chosen, the price edit and the market mode of the
    // order type chosen among the foreign futures tab's (null: none listed).
    void PriceTableSource(const TItemList* orderTypes, orderpanels::TPriceTableSource& source) const;

    // What the order form's product lists ask of the tab.
    // Both panels' open/close boxes shown or hidden and given the rows; then their first rows
    // chosen.
    void ListOpenCloseRows(bool shown, const std::vector<std::pair<std::string, void*>>& rows);
    void SelectFirstOpenCloseRows();

    // What the order form's keys ask of the tab.
    // Enter in the price sends the order.
    bool PanelKey(TComponent* sender, const orderpanels::TPanelKey& key) override;
    bool IsPriceEntry(const TComponent* control) const;

private:
    TForeignTabLinks form_;
};
