// The foreign futures tab of both order windows: what it keeps (its side, the exchange and product
// chosen, the exchange categories, the products and order types of its boxes), its lists from the
// order link's categories with their handlers, its side buttons, its fraction price edits and
// contract box, its order, its clear, its saved-state lines and a linked window's side. Each
// window hands it its controls and its own steps (TForeignFuturesTabLinks) and names where it
// differs (TForeignFuturesTabStyle). What the order form's keys ask of the tab is
// foreignfuturestab_keys.cpp.
// What the order form's links ask of the tab: foreignfuturestab_links.cpp.
// What the order form's side buttons and condition bar ask of the tab: foreignfuturestab_sides.cpp.
// What the order form's symbol resolver and margin trial ask of the tab: foreignfuturestab_symbols.cpp.
// What the order form's accounts and product lists ask of the tab: foreignfuturestab_lists.cpp.
#pragma once

#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TComboBox;
class TComponent;
class TEdit;
class TLabel;
class TRadioButton;
class TSpeedButton;
class TUpDown;
struct TOpenCloseRow;

namespace records {
struct SymbolRecord;
struct TExchCateData;
} // namespace records

namespace orderpanels {

struct TPriceTableSource;

// Where the two windows' foreign futures tabs differ.
struct TForeignFuturesTabStyle {
    TForeignFuturesPanelStyle Panel;
    // A side handler checks whichever side button it runs for; else only the buy button.
    bool ChecksEverySideButton = false;
    // A product is offered only with its relative information (the order link's product record),
    // which is its item's object; else every product category is, its item's object the category.
    bool ProductsNeedRelativeInfo = false;
    // A product's change runs the contract box's change for the contract it chooses; else it only
    // tags the contract.
    bool ProductRunsContractChange = true;
    // A reload of the exchanges empties the exchange, product and contract boxes too and chooses
    // the exchange (the first when its text is gone, its change run), the product and the contract
    // again by their texts; else it chooses the exchange again only when its category is listed
    // again, and the boxes keep their items when the order link lists no categories.
    bool ReloadKeepsChoicesByText = false;
};

// The alert-order form's style: its panel's (AlertFormForeignFuturesStyle), every side button
// checked by the side handler, products with their relative information, a product's change that
// only tags its contract, and a reload that keeps the choices by their texts.
TForeignFuturesTabStyle AlertFormForeignFuturesTabStyle();

// What the tab reaches of its window: the window's control members (read when used, the window
// makes its controls after the tab) and the window's own steps.
struct TForeignFuturesTabLinks {
    TComboBox* const& ComboBox300; // exchange
    TComboBox* const& ComboBox302; // product
    TComboBox* const& ComboBox303; // contract; its Tag the chosen contract (records::SymbolRecord*)
    TComboBox* const& ComboBox304; // order type
    TComboBox* const& ComboBox305; // a stop-limit order's stop kind
    TComboBox* const& ComboBox306; // order method
    TEdit* const& Edit301; // quantity
    TEdit* const& Edit303; // price, its numerator Edit305
    TEdit* const& Edit304; // stop price, its numerator Edit306
    TEdit* const& Edit305;
    TEdit* const& Edit306;
    TUpDown* const& UpDown301;
    TRadioButton* const& RadioButton9; // buy
    TRadioButton* const& RadioButton10; // sell
    TLabel* const& Label15; // the stop price's caption
    TLabel* const& LabelDenominator1;
    TLabel* const& LabelDenominator2;
    TSpeedButton* const& SBtnRefPriceI301; // the price table's button; its Tag the table's kind

    // The contract of a contract box's text by the window's rule.
    std::function<bool(TComboBox* combo, const std::string& text, std::string& code)> ResolveComboSymbol;
    // The quantity edit's order quantity, checked by the window's rule (its message shown).
    std::function<bool(TEdit* edit, std::string& quantity)> CheckQuantity;
    // The clear's steps: a box back to its first item, or to the item of a text; the default quantity.
    std::function<void(TComboBox* combo)> ResetToFirst;
    std::function<void(TComboBox* combo, const std::string& text)> ResetToText;
    std::function<void(TEdit* edit, TUpDown* upDown)> PutDefaultQuantity;
    // The window's follow-up of a contract chosen in the contract box.
    std::function<void(records::SymbolRecord* contract)> ContractChosen;
    // The window's panels in the colour of side.
    std::function<void(std::int32_t side)> PaintSide;
    // The price table's contract of kind composed (into the contract box's Tag) without showing it.
    std::function<void(std::intptr_t kind)> ComposePriceTableSymbol;
    // The default order price text of a contract for side letter 'B' or 'S'; empty for none.
    std::function<std::string(records::SymbolRecord* contract, char side)> DefaultOrderPrice;
    std::function<void()> EnsureBookKeep;
    // The contract box filled with a product's contracts (the product item's object).
    std::function<void(void* product, TComboBox* contracts)> FillContractMonths;
    // Whether a product's change chooses its first contract rather than the one chosen before (the
    // alert-order form's set-up; none in the order form).
    std::function<bool()> ChoosesFirstContract;
    // The window's follow-up of a product chosen and its lists filled.
    std::function<void()> ProductChosen;
    // The symbol change announced (an exchange without products whose contract stays chosen).
    std::function<void()> SymbolChanged;
    // The window's follow-up of an exchange chosen (none in the alert-order form).
    std::function<void()> ExchangeChosen;
    // The exchange box's index of a contract's exchange (market its quote's), -1 none.
    std::function<int(std::int32_t market, records::SymbolRecord* contract)> ExchangeIndexOf;
    // The window's message that a handed-over symbol's contract is not listed.
    std::function<void()> ReportNoContract;
    // The window's follow-up of the exchanges loaded (none in the alert-order form).
    std::function<void()> ExchangesLoaded;
    // The market-order button shown by the chosen order type, the order form's own step (none
    // in the alert-order form).
    std::function<void(bool shown)> ShowMarketButton;
};

class TForeignFuturesTab final : public TProductTab {
public:
    TForeignFuturesTab(TForeignFuturesTabLinks links, TForeignFuturesTabStyle style = {});
    ~TForeignFuturesTab() override;
    TForeignFuturesTab(const TForeignFuturesTab&) = delete;
    TForeignFuturesTab& operator=(const TForeignFuturesTab&) = delete;

    // The foreign futures order; nothing until the tab's lists have chosen an exchange and an
    // order type.
    bool Compose(TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names: 1 the contract's boxes (the method kept), 2 the
    // quantity, 4 the prices, 8 the method, 16 the order type.
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side (1 buy, 2 sell) pressed; its price goes to the price edits.
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;
    // The tab's lines of the window's saved state; false without a resolved contract.
    bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol) override;

    // The side buttons' handler (RadioButton9 buy, RadioButton10 sell): the side of the button's
    // Tag, the window painted in its colour, and an empty price given the contract's default price
    // as its whole part and fraction.
    void RadioButton9Click(TComponent* sender);
    // The order type chosen: the stop kind shown for a stop-limit order, the stop price for a type
    // that needs one (its fraction edits with it), the price table off for market-to-limit.
    void ComboBox304Change(TComponent* sender);

    // The exchange categories asked of the order link again and every box refilled from them, the
    // user's choices kept by the style's rule (ReloadKeepsChoicesByText).
    void LoadForeignExchanges();
    // A handed-over contract chosen in the tab: its exchange (ComboBox300, the first without one)
    // with its change, its product among products' items with its change, its month among
    // contracts' texts; false after the window's message when no product or month lists it.
    bool SelectForeignContract(std::int32_t market, records::SymbolRecord* record, TComboBox* contracts,
                               TComboBox* products);
    // The exchange box's item of a market's exchange (compared as 16 bits), -1 none.
    int FindForeignExchangeIndex(std::int32_t market) const;
    // The product box (ComboBox302) and ForeignProducts of an exchange's product categories
    // (records::TExchCateData*) among categories; false without categories.
    bool FillForeignProducts(std::int32_t exchange, const std::vector<void*>* categories);
    // The exchange chosen: its products listed, the product, contract and method chosen before
    // kept when listed again (the product's change run), then the product of
    // LastForeignProductText (else the first) chosen without its change.
    void ComboBox300Change(TComponent* sender);
    // The product chosen: its contracts listed (the one chosen before kept when listed), the
    // contract resolved, its methods and order types listed, and the window's follow-up.
    void ComboBox302Change(TComponent* sender);
    // The order method box (ComboBox306) of a product category's enabled order types, the
    // automatic method ("9") chosen, else the first; nothing without a category.
    void FillForeignOrderMethods(records::TExchCateData* product);
    // The order-type box (ComboBox304) and ForeignOrderTypes of a product category's enabled trust
    // types, the type chosen before kept by its code, else the first, and its change run; a type
    // whose reference links a field lists that field's entries in the stop-kind box (the last such
    // type's). Nothing without a category.
    void FillForeignOrderTypes(records::TExchCateData* product);
    // The entries of a field (its references) into combo, the first chosen.
    void FillLinkedFieldEntries(TComboBox* combo, std::int32_t fieldId);
    // The method, order-type and stop-kind boxes emptied, with their rows and ForeignOrderTypes.
    void ClearOrderLists();

    // The tab's entries as a foreign futures panel by the window's style.
    TForeignFuturesPanel Panel() const;

    // The exchange categories of the order link (records::TExchCateData*), once loaded.
    std::unique_ptr<std::vector<void*>> ExchangeCategories;
    // The product categories in ComboBox302's order (records::TExchCateData*) and the chosen one
    // (-1 none); the trust types of ComboBox304's items, when loaded; the exchange chosen (-1 none);
    // the product text a reload chooses again.
    std::vector<void*> ForeignProducts;
    std::int32_t ForeignProductIndex = -1;
    std::unique_ptr<std::vector<void*>> ForeignOrderTypes;
    std::int32_t ForeignExchangeIndex = -1;
    std::string LastForeignProductText;
    // The numerator edits and the denominator labels of a fraction-priced contract.
    TFractionEdits Fractions;
    // The contract box (its change handler), followed by the window's own step.
    TForeignContractBox ContractBox;

    // What the order form's keys ask of the tab.
    // The walk over the side buttons; from the account box to the exchange box.
    bool WalkKey(QWidget* focused, const TKeyWalk& walk) override;
    void FocusSideEntry() override;
    // A price edit the price table opens from.
    bool IsPriceEntry(const TComponent* control) const;
    // From the side buttons on to the exchange box.
    void FocusExchange();
    // The price is entered as a whole part and a fraction.
    bool PriceHasFraction() const;
    // Left out of the exchange: the price's fraction, else the price, takes the focus; false when
    // neither shows.
    bool FocusFractionOrPrice();
    // The range-market word into the price, and into the stop price when it shows.
    void PutRangeMarketWord();
    // A side key (F1 buy, F7 sell): the side buttons checked, the side taken as its button's
    // click takes it when the tab is the active one, else only kept.
    void TakeSideKey(bool buy, bool active);
    // The panels' own keys: Enter or Right in the price (on to its fraction first) and its
    // fraction, Enter on a side button, Left out of the exchange.
    bool PanelKey(TComponent* sender, const TPanelKey& key) override;

    // What the order form's links ask of the tab (foreignfuturestab_links.cpp).
    // A linked symbol's contract chosen: its exchange (of the top category, else the first) with
    // its change, then the contract listed or found through its product; false when none lists it.
    bool SelectLinkedContract(records::TExchCateData* top, records::SymbolRecord* order, std::int32_t market);
    // The entries a contract that was not found leaves: the quantity, the prices emptied.
    void ResetLinkedEntry(const std::string& quantity);
    // The exchange and contract boxes' Tag back to the symbol the window stays on.
    void KeepLinkedContract(records::SymbolRecord* previous);
    // The contract found taken: its box's Tag, the stop price emptied.
    void TakeLinkedContract(records::SymbolRecord* order);
    // The price edit takes the focus.
    void FocusPriceEdit();
    // A linked window's prepared order's contract, listed or found through its product, into the
    // contract box's Tag; without one the quantity 1 and no prices, and false.
    bool SelectLinkedOrderContract(records::SymbolRecord* symbol);
    // A prepared order's side (0 buy, 1 sell, else none), quantity, price and close position.
    void PutLinkedOrder(std::uint8_t side, const std::string& quantity, const std::string& price);
    // The price edit emptied when asked, and given the focus when asked.
    void SettleLinkedPrice(bool empty, bool focus);
    // The contract and price for the trace.
    std::string LinkedEntryTrace() const override;

    // What the order form's side buttons and condition bar ask of the tab.
    // The market word of the chosen order type: the range-market word for a market-to-limit type
    // ("T0"), else marketWord; null while no listed type is chosen.
    const char* MarketWordOfOrderType(const char* marketWord) const;
    // A text into the price edit, and the price (or the stop price) edit focused (with
    // onlyWhenLive only while it shows and takes input).
    void PutPriceText(const char* text);
    void FocusPriceEntry(bool onlyWhenLive);
    void FocusStopPriceEntry();
    // The exchange's and the contract box's texts, the contract box's text resolved into its Tag,
    // and the contract there (null when none).
    std::string ExchangeText() const;
    std::string ContractText() const;
    bool ResolveContractText(const std::string& text);
    records::SymbolRecord* ChosenContract() const;

    // What the order form's symbol resolver asks of the tab.
    // The price table's source of the price (kind 3) or the touch price (kind 4): the contract
    // chosen, resolved by the resolver's resolve over the contract box, the edit with its numerator
    // edit and the market mode of the first order type; false for no contract or one that does not
    // resolve.
    bool PriceTableSource(std::intptr_t kind,
                          const std::function<bool(TComboBox* contract, std::string& code)>& resolve,
                          TPriceTableSource& source);

    // What the order form's product lists ask of the tab.
    // The product shown kept (LastForeignProductText) before the lists are rebuilt; after, the
    // chosen (else first) exchange's products listed again and the kept product chosen (else the
    // first, its change run).
    void KeepProductText();
    void RelistProducts();

private:
    TForeignFuturesTabLinks form_;
    TForeignFuturesTabStyle style_;
    // The code rows of the method, order-type and linked-entry boxes, alive with their items.
    std::vector<std::unique_ptr<TOpenCloseRow>> methodRows_;
    std::vector<std::unique_ptr<TOpenCloseRow>> typeRows_;
    std::vector<std::unique_ptr<TOpenCloseRow>> linkedRows_;
};

} // namespace orderpanels
