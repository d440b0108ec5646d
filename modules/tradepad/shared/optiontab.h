// The option tab of the order windows, the single options with the complex strategies: the
// product and strike changes, the option price edits (the complex and foreign option price edits
// share them), the strikes' list, both option panels' product groups, their condition boxes, the
// simple/complex switch and the strategies' legs (optiontab_conditions.cpp). What the order form's
// keys ask of the tab is optiontab_keys.cpp.
// What the order form's links ask of the tab: optiontab_links.cpp.
// What the order form's side buttons and condition bar ask of the tab: optiontab_sides.cpp.
// What the order form's symbol resolver and margin trial ask of the tab: optiontab_margin.cpp, optiontab_symbols.cpp.
// What the order form's accounts and product lists ask of the tab: optiontab_accounts.cpp, optiontab_batch.cpp, optiontab_lists.cpp.
#pragma once

#include "common/forms/moduleroutines.h"
#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

class CBITBTNCOLORHOOK;
class COrderCfgTypeCover;
class TBitBtn;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TLabel;
struct TOpenCloseRow;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TTicketKitInterface;
class TUpDown;

namespace orderpanels {
struct TPriceTableSource;
} // namespace orderpanels

namespace records {
struct ProductRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

// The routines a clear of the option tab shares with the window's other tabs: the option default
// quantity put back, a box reset to its first item or to a row's name (keep spares the next default
// quantity), a box's choice run again and the middle entry of a strike box chosen.
struct TOptionClearKit {
    std::function<bool()> Clearing;
    std::function<void(TEdit* edit, TUpDown* upDown)> PutQuantity;
    std::function<void(TComboBox* combo, bool keep)> ResetToFirst;
    std::function<void(TComboBox* combo, const TOpenCloseRow* row, bool keep)> ResetToRow;
    std::function<void(TComboBox* combo)> Reselect;
    std::function<void(TComboBox* combo)> SelectMiddle;
};

// What the option tab reaches of its window, under the window's own names. The controls are the
// window's members, read when used (the window makes its controls before the tab); the window's
// other parts are reached through the steps below. A step only a style the window does not take
// would run may be left empty.
struct TOptionTabLinks {
    TForm* Window = nullptr; // the form, the sender of the changes the tab runs
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::function<bool(TEdit* edit, char market, std::string& text)> CheckDerivativeQuantity;
    // The shared panels over the tab's controls.
    std::function<orderpanels::TOptionPanel()> OptionPanel;
    std::function<orderpanels::TComplexOptionPanel()> ComplexOptionPanel;
    std::function<bool(records::SymbolRecord*& first, records::SymbolRecord*& second, std::string& code)>
        ComposeComplexLegs;
    std::function<bool(TComboBox* combo, std::string& text)> GetComboSideCode;
    // The panel of the active tab shown.
    std::function<void()> ShowPagePanel;
    // The product lists' option months and strikes, and the month change.
    std::function<void(records::ProductRecord* product, TComboBox* months, bool force)> FillOptionMonths;
    std::function<void(records::ProductRecord* product, std::int32_t month, TComboBox* strikes, TComboBox* months)>
        FillOptionStrikes;
    std::function<void(TComponent* sender)> ComboBox212Change;
    // The strategy table's row of that name, null when none has it.
    std::function<void*(const std::string& name)> StrategyRowNamed;
    // The option contract of a product, month, side and strike (or call/put and strike of a leg),
    // its code into code; quiet composes without a message.
    std::function<bool(TComboBox* product, TComboBox* month, bool quiet, std::string& code, std::int32_t side,
                       TComboBox* strike)>
        ComposeOptionSymbol;
    std::function<bool(TComboBox* product, TComboBox* month, bool quiet, std::string& code, TComboBox* callPut,
                       TComboBox* strike)>
        ComposeOptionLegSymbol;
    // The price table of a panel's kind (show, pick up).
    std::function<void(std::intptr_t kind, bool show, bool pickUp)> ShowPriceTable;
    // The market-price rule on a price edit and its condition box.
    std::function<void(TEdit* edit, TComboBox* condition)> ForceIocForMarketPrice;
    // The futures products the option groups are picked from (listed on first use).
    std::function<TItemList&()> AdvSymbols;
    // The default quantity: spared by the next clear, written into an edit, capped for the product.
    std::function<void()> KeepQuantityWhileClearing;
    std::function<void(TEdit* edit)> SetDefaultQuantity;
    std::function<void()> CapOptionQuantity;
    // The caption the window announces.
    std::function<void(std::int32_t kind)> NotifyOwnerCaption;
    // The symbol sync: how deep a linked symbol is being applied, and a chosen contract sent out.
    std::function<std::int32_t()> SyncDepth;
    std::function<void(const records::TSymbolKey& key)> BroadcastSymbol;
    // The price label's text of the complex or the simple panel, empty to keep the caption.
    std::function<std::string(bool complex)> PriceLabel;
    // The option side buttons' colour hooks (0 to 3, null for none), the panels painted in the
    // chosen side's colour, and the default order price of a symbol for a side letter.
    std::function<CBITBTNCOLORHOOK*(int index)> OptionSideHook;
    std::function<void()> PaintOptionSide;
    std::function<std::string(records::SymbolRecord* symbol, char side)> DefaultOrderPrice;
    // Whether the options tab is the active one, and the options tab made the active one.
    std::function<bool()> OptionsTabActive;
    std::function<void()> ShowOptionsTab;
    TOptionClearKit ClearKit;

    TComboBox* const& ComboBox200;
    TComboBox* const& ComboBox202;
    TComboBox* const& ComboBox203;
    TComboBox* const& ComboBox212;
    TComboBox* const& ComboBox213;
    TComboBox* const& ComboBox299;
    TComboBox* const& ComboBox500;
    TComboBox* const& ComboBox501;
    TComboBox* const& ComboBox502;
    TComboBox* const& ComboBox503;
    TComboBox* const& ComboBox504;
    TComboBox* const& ComboBox511;
    TComboBox* const& ComboBox512;
    TComboBox* const& ComboBox513;
    TComboBox* const& ComboBox514;
    TComboBox* const& ComboBox521;
    TComboBox* const& ComboBox522;
    TComboBox* const& ComboBox523;
    TComboBox* const& ComboBox524;
    TComboBox* const& ComboBox599;
    TEdit* const& Edit201;
    TEdit* const& Edit202;
    TEdit* const& Edit501;
    TEdit* const& Edit502;
    TLabel* const& Label18;
    TLabel* const& Label7;
    TPanel* const& Panel3;
    TPanel* const& PanelOptComplex;
    TPanel* const& PanelOption;
    TRadioButton* const& RadioButtonComplex;
    TRadioButton* const& RadioButtonSimple;
    TBitBtn* const& SpeedButton16;
    TBitBtn* const& SpeedButton17;
    TBitBtn* const& SpeedButton18;
    TBitBtn* const& SpeedButton19;
    TUpDown* const& UpDown201;
    TUpDown* const& UpDown501;
    TComboBox* const& cbx703; // the foreign option panel's, null in a window without it
    TEdit* const& edt702;
    TSpeedButton* const& SBtnRefPriceO;
};

// Where the two windows' option tabs differ.
struct TOptionTabStyle {
    // The complex panel's two-leg order is composed while it is chosen; without, the single
    // option order is composed from the simple panel whichever is shown.
    bool ComplexOrders = true;
    // A product change enables the product's controls by whether the chosen item holds a product
    // and does nothing more without one (or without a chosen item, or off line).
    bool ProductEnablesControls = false;
    // A product change during a clear takes the default month; without, the month stays where
    // the new product lists it, as at any other time.
    bool ClearTakesDefaultMonth = true;
    // A month the new product does not list falls back to the first month rather than the
    // default one, and the month change runs with the month box as its sender.
    bool MonthFallsBackToFirst = false;
    // A product change writes the default quantity.
    bool ProductWritesDefaultQuantity = true;
    // A strike change tells linked windows of the contract chosen and writes the default
    // quantity; without, it empties the price (unless a clear runs).
    bool StrikeChangeSyncsContract = true;
    // The market-price rule acts on the edit that changed and its own panel's condition box;
    // without, always on the simple panel's.
    bool PriceRuleOnOwnPanel = true;
    // The simple panel's conditions are refilled for a box as sender (or, for another sender or
    // none, while empty); without, for no sender (or, for a sender, while empty).
    bool SimpleConditionsForBox = true;
    // The strategy names' first item is chosen once they are filled.
    bool StrategyNamesChooseFirst = false;
    // The simple/complex switch carries the month and strike into the panel entered.
    bool SwitchCarriesSelection = true;
    // A strike box's font is fitted to its strikes.
    bool FitStrikeFont = true;
    // The side buttons' default price is the chosen contract's (the month's Tag); without, the
    // product's option symbol (the product's Tag).
    bool DefaultPriceOfContract = true;
};

class TOptionTab final : public orderpanels::TProductTab {
public:
    TOptionTab(TOptionTabLinks links, std::unique_ptr<orderpanels::TComplexOptionServices> services,
               TOptionTabStyle style = {});
    TOptionTab(const TOptionTab&) = delete;
    TOptionTab& operator=(const TOptionTab&) = delete;

    // The single-option order, or the complex panel's two-leg order while it is chosen (by the
    // window's style).
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;
    // The tab's lines of the form's saved state (orderpanels::TProductTab).
    bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol) override;

    // The product changed: its months (the month kept where the product lists it, else by the
    // window's style the default or the first month), then the default quantity and its cap.
    void ComboBox200Change(TComponent* sender);
    // The strike changed: the caption, and by the window's style linked windows told of the
    // contract the user chose with the default quantity, or the price emptied.
    void ComboBox213Change(TComponent* sender);
    // An option price edit changed (sender the simple, complex or foreign one): a new product's
    // reference prices, and a market word forces IOC on that edit's own condition box (or, by the
    // window's style, on the simple panel's).
    void Edit202Change(TComponent* sender);
    void Edit202Click(TComponent* sender);
    // The strikes of the chosen month, their box's font fitted, and the option conditions.
    void RefreshOptionStrikes(records::ProductRecord* product, bool flag);
    // A side button pressed (sender one of the four; none applies the stored side, buy call on a
    // fresh tab): the side, the buttons' and panels' colours, the price table and a default price
    // for an empty price edit. With refresh 1 the strikes, the conditions and the caption follow.
    void SpeedButton16Click(TComponent* sender);
    void RefreshOptionStrikes(TComponent* sender, int refresh);
    // The three other side buttons: the side and the strikes again.
    void SpeedButton17Click(TComponent* sender);
    // The side button of side 0 to 3 (buy call, buy put, sell call, sell put) pressed as its
    // click does; any other side presses none.
    void PressSideButton(std::int32_t side);
    // The simple and complex panels' products by their group boxes (index, stock, night), the
    // first of each chosen.
    void FillOptionProductGroups();
    // A strike or leg box's font, small enough for its every item to show whole.
    static void FitStrikeBoxFont(TComboBox* box);

    // ---- conditions, the simple/complex switch and the strategies' legs ----
    // The condition boxes of both option panels (the complex type box as sender refills only the
    // complex one; the simple box is refilled or filled while empty by the window's rule).
    void FillOptionConditions(TComponent* sender);
    // The simple (Tag 0) or complex (Tag 1) panel shown, the month and strike carried over where
    // the window's style says so.
    void RadioButtonSimpleClick(TComponent* sender);
    // The month and strike carried into the simple (0) or complex (1) panel; no change events.
    void RestoreOptionSelection(std::int32_t mode, const std::string& month, const std::string& strike);
    // The strategy names of a strategy box (its first chosen where the window's style says so).
    void FillStrategyNames(TComboBox* box);
    // The leg boxes and leg rules of the chosen strategy.
    void SetupStrategyLegs(TComponent* sender);

    // The options tab made the active one once after a linked window asked for it
    // (SwitchToOptionPending), when it is not already.
    void SwitchToOptionTab();

    records::ProductRecord* LastOptionProduct = nullptr;
    bool SwitchToOptionPending = false;
    // The alert-order form's option product and month kept over a list rebuild.
    std::string RememberedOptionProduct;
    bool SavedMonth = false;
    // The strategy type whose leg template was read last.
    std::int32_t StrategyCode = 0;
    TItemList OptionSortList;

    std::map<std::int32_t, std::vector<std::int32_t>> StrategyTypes;
    // The leg rules of the strategies of a kind, by kind (SetupStrategyLegs).
    std::map<std::int32_t, std::vector<TAG_OPTPOLICY>> OptionPolicies;
    // The chosen product's live option contracts (order-link records, never freed here), and
    // the legs' symbols as last resolved.
    TItemList FOptionChain;
    void* FLegSymbol1 = nullptr;
    void* FLegSymbol2 = nullptr;
    TItemList CallContracts;
    TItemList PutContracts;
    // Set by the type change just before it runs the leg logic, which reads and clears it.
    bool FTypeChangePending = false;
    // The complex option panel, made with the controls: the table binds its kind, strategy, leg
    // and list handlers to it (StrategyTypes holds each category's strategies, OptionPolicies the
    // rules of one category at a time).
    std::unique_ptr<orderpanels::TComplexOptionPanel> FComplexOptionPanel;
    // The window's own leg lists of the complex panel (the alert-order form's first-item lists),
    // null where the panel keeps its own.
    std::unique_ptr<orderpanels::TFirstItemLegLists> FComplexLegLists;
    // Set by the clear button; a strike change then marks the contract as chosen.
    bool ClearedFlag = false;
    bool ContractChosenFlag = false;
    // The lists the complex panel's handlers keep, and what they need of the window.
    orderpanels::TComplexOptionLists ComplexLists{&StrategyTypes, &OptionPolicies, &FOptionChain, &FLegSymbol1,
                                                  &FLegSymbol2,   &CallContracts,  &PutContracts, &FTypeChangePending};
    std::unique_ptr<orderpanels::TComplexOptionServices> ComplexServices;

    // What the order form's keys ask of the tab.
    // The walk over the side buttons, the simple/complex switch and the complex legs; from the
    // account box to the chosen panel's switch.
    bool WalkKey(QWidget* focused, const orderpanels::TKeyWalk& walk) override;
    void FocusSideEntry() override;
    // A price edit the price table opens from.
    bool IsPriceEntry(const TComponent* control) const;
    // M in a panel's entry (by its name): the market word into that panel's price, false for a
    // name of neither panel.
    bool PutMarketWordFor(const std::string& name);
    // Left out of the product: the simple panel's price takes the focus.
    void FocusSimplePrice();
    // The panels' own keys: Enter or Right in a price sends the order, Enter in a quantity steps
    // out of it and on the simple/complex switch takes it, Left out of the product.
    bool PanelKey(TComponent* sender, const orderpanels::TPanelKey& key) override;

    // What the order form's links ask of the tab (optiontab_links.cpp).
    // The simple panel shown (its radio button checked and clicked) unless it is already.
    void ShowSimplePanel();
    // A linked symbol's product chosen in the simple panel: listed (added, activate running first,
    // where no item holds it), or of a night symbol in the product groups of the night list (or
    // the day list) and never added; false when the night list holds none.
    void PutLinkedProduct(records::ProductRecord* product, const std::string& name,
                          const std::function<void()>& activate);
    bool PutNightProduct(bool nightList, const std::function<records::ProductRecord*()>& product);
    // The rest of a linked symbol from its chosen product on: the product's change, the side
    // button of its half and its call or put (unless quiet, a fill from an order symbol), the
    // month and strike (refuse says why one is missing unless quiet), the quote taken, the price
    // emptied; focusQuantity says the quantity edit may take the focus. False after a refusal.
    bool PutLinkedContract(bool quiet, bool put, const std::string& month, const std::string& strike,
                           const std::function<bool(int text, int caption)>& refuse,
                           const std::function<void()>& takeQuote, bool& focusQuantity);
    // The quantity edit takes the focus.
    void FocusQuantityEntry();
    // A linked window's prepared single option: side, simple panel, product (of the night list or
    // the day one), month, strike, close position, quantity and price; symbol may turn into its
    // day twin. False where the request ends.
    bool PutLinkedOrder(records::SymbolRecord*& symbol, bool nightSession, std::uint8_t side,
                        const std::string& quantity, const std::string& price,
                        const std::function<void(records::TQuoteSymbolRecord* quote)>& activate);
    // The price edit emptied when asked, and given the focus when asked.
    void SettleLinkedPrice(bool empty, bool focus);
    // A linked window's prepared strategy (a tagSyncOrderData) into the complex panel, shown first.
    void PutLinkedComplexOrder(const void* record);
    // The panel's symbol and price for the trace.
    std::string LinkedEntryTrace() const override;

    // What the order form's side buttons and condition bar ask of the tab.
    // A market word into the price edit of the panel chosen, its change run as typing it would;
    // false when that panel has no product.
    bool PutMarketWord(const char* word);
    // The price edit of the panel shown focused (with onlyWhenLive only while it shows and takes
    // input).
    void FocusPriceEntry(bool onlyWhenLive);
    // The four side buttons (buy call, buy put, sell call, sell put) watched by their colour hooks.
    void AttachSideButtonHooks(CBITBTNCOLORHOOK* const* hooks);
    // The simple panel chosen (else the complex one).
    bool SimplePanelChosen() const;
    // The simple panel's contract composed quietly for the tab's side; the contract is then the
    // month box's order symbol (null when none).
    bool ComposeChosenOption();
    records::SymbolRecord* ChosenMonthSymbol() const;
    // The code row of the complex panel's chosen strategy type (its category box's, else its
    // strategy box's), null when none is chosen.
    const void* ComplexTypeRow() const;

    // What the order form's margin trial asks of the tab.
    // The panel an order is entered on: 1 the simple one, 2 the complex one, 0 neither chosen.
    int MarginPanel() const;
    // The quantity and price texts of the simple or the complex panel.
    std::string MarginQuantityText(bool complex) const;
    std::string MarginPriceText(bool complex) const;
    // The simple panel's contract of the tab's side composed (the month box's Tag); null when it
    // does not compose.
    records::SymbolRecord* ComposeMarginContract();
    // The complex panel's strategy as the trial prices it: its type (1 to 5), both legs' contracts
    // and whether each leg sells.
    struct TMarginLegs {
        std::int16_t Type = 0;
        records::SymbolRecord* First = nullptr;
        records::SymbolRecord* Second = nullptr;
        bool FirstSells = false;
        bool SecondSells = false;
    };
    // The chosen two-leg strategy's legs composed quietly; false for none, a strategy the trial
    // does not price or a leg that does not compose.
    bool ComposeMarginLegs(TMarginLegs& legs);

    // What the order form's symbol resolver asks of the tab.
    // The price table's source of the panel chosen: the simple panel's contract of the tab's side,
    // or the complex strategy's first leg with a two-leg strategy's second looked up in the order
    // link; false when the panel composes none.
    bool PriceTableSource(orderpanels::TPriceTableSource& source);
    // The complex strategy box's chosen code kept as StrategyCode, and that code.
    std::int32_t TakeShownStrategy();
    // The ticket library's symbol list of the chosen option product beside the anchor.
    void OpenProductPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                           std::int32_t status);

    // What the order form's accounts ask of the tab.
    // The side button of a handed-over side pressed: letter the contract's call/put letter, side
    // 0 buy, 1 sell (or, with sideIndex, 0 to 3 of the four sides).
    void PressOptionSideButton(char letter, std::int32_t side, bool sideIndex);
    // The simple panel shown for a strategy: the stored side's button pressed again and the
    // product's change run.
    void RefreshSimplePanelSide();
    // A linked window's option strategy (a TLinkedOptionStrategy) put into the complex panel's
    // boxes or the simple panel's one leg; a box without the strategy's item ends with what was set
    // so far.
    void ApplyComplexStrategy(void* block);
    void ApplySimpleStrategy(void* block);

    // What the order form's batch add asks of the tab.
    // The shown panel's (complex or simple) product box has a product chosen.
    bool HasChosenProduct() const;

    // What the order form's product lists ask of the tab.
    // The complex panel's strategy kinds listed (leading, when given, inserted first without a
    // row), the first chosen; the kind's change run.
    void ListStrategyKinds(const std::vector<std::pair<std::string, void*>>& kinds, const std::string* leading);
    void StrategyKindChanged();
    // Both panels' open/close boxes shown or hidden and given the rows; then the rows of those
    // names chosen (else the first).
    void ListOpenCloseRows(bool shown, const std::vector<std::pair<std::string, void*>>& rows);
    void SelectOpenCloseRows(const char* simple, const char* complex);
    // A rebuild of the product lists: the products chosen before (simple, complex) with the boxes
    // emptied, the panels' product groups (simple, complex), the products listed, and the products
    // chosen before chosen again (the simple product's change always run, the complex one's for a
    // new choice).
    std::pair<void*, void*> StartProductRebuild();
    std::pair<int, int> ProductGroups() const;
    void ListRebuiltProducts(const TItemList& complex, const TItemList& simple, const std::string& separator);
    void SelectRebuiltProducts(void* simple, void* complex);
    // The strikes of the simple panel's product, and the complex product's change.
    void RefreshProductStrikes();
    void ComplexProductChanged();
    // After the month's change: the contract now shown composed quietly from the new month and
    // strike, returned when it differs from the one before (the strike's index or the month's
    // contract), else null; the month and strike texts; the default quantity.
    records::SymbolRecord* ComposeChangedContract(int rememberedIndex);
    std::string MonthAndStrikeText() const;
    void PutDefaultQuantity();

private:
    // The clear button's masks of the complex and the simple panel.
    void ClearComplex(int mask);
    void ClearSimple(int mask);
    TOptionTabLinks form_;
    TOptionTabStyle style_;
};
