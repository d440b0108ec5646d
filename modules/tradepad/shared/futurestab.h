// The futures tab of both order windows: its handlers and its product and contract lists, panel A
// (kind, a typed or picked contract) and panel B (kind, group, product and contract month), the
// side buttons, the position box's day-trade item and the price labels, composing, clearing and
// the tab's saved-state lines. Each window hands it its controls, what it asks of the window's
// other parts as function objects, and where the windows differ, a style. What the order form's
// keys ask of the tab is futurestab_keys.cpp.
// What the order form's links ask of the tab: futurestab_links.cpp.
// What the order form's side buttons and condition bar ask of the tab: futurestab_sides.cpp.
// What the order form's symbol resolver and margin trial ask of the tab: futurestab_margin.cpp, futurestab_symbols.cpp.
// What the order form's accounts and product lists ask of the tab: futurestab_accounts.cpp, futurestab_lists.cpp.
#pragma once

#include "common/forms/moduleroutines.h"
#include "modules/tradepad/shared/producttab.h"
#include "modules/tradepad/shared/quantitycaps.h"

#include "platform/core/wintypes.h"
#include "platform/ui/messagebox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBITBTNCOLORHOOK;
class COrderCfgTypeCover;
class TBitBtn;
class TComboBox;
class TComponent;
class TEdit;
class TLabel;
class TPanel;
class TUpDown;
struct TOpenCloseRow;

namespace records {
struct ProductRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

namespace orderpanels {
class TFuturesPanel;
struct TPriceTableSource;
} // namespace orderpanels

// A control the window leaves out of the futures tab's links.
template <class T>
inline T* const kNoFuturesTabControl = nullptr;

// What the futures tab reaches of its window. The controls are the window's members, read when
// used (the window makes its controls after the tab).
struct TFuturesTabLinks {
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    // Makes the order set-up's covers when the window has none yet (none: they are there).
    std::function<void()> EnsureCovers;
    std::function<bool()> FutLayoutB;
    std::function<std::string(std::int32_t number)> LanguageText;
    // The window's order box (the box a typed contract that names none asks).
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<bool(TEdit* edit, char market, std::string& text)> CheckDerivativeQuantity;
    // The shared panel over the controls of the layout shown.
    std::function<orderpanels::TFuturesPanel()> FuturesPanel;
    // Layout A's typed contract resolved; layout B's time spread resolved from its month box.
    std::function<bool(std::string& code)> ResolveContractA;
    std::function<bool(std::string& code)> ResolveSpreadB;
    // Layout B's composing: the order link's data at hand, the month that is none told, a weekly
    // month whose week is no number refused (none: it is read as a number), and a composed code
    // the order link does not list asked about (true: go on without a contract; the window gives
    // the product box the focus back otherwise).
    std::function<void()> EnsureBookKeep;
    std::function<void()> ReportMonthError;
    std::function<void(const std::string& month)> RefuseWeek;
    std::function<bool(TComboBox* product)> GoOnWithoutContract;
    // A spread or a single contract composed (the window marks what it sends).
    std::function<void(bool spread)> Composed;
    // The product lists' contracts of a product and its contract months.
    std::function<std::vector<records::SymbolRecord*>(records::ProductRecord* product)> ProductContracts;
    // Layout B's contract months of a product picked, as the window lists them.
    std::function<void(records::ProductRecord* product)> FillContractMonths;
    // The quantity caps, and the default quantity written into a quantity edit.
    std::function<orderpanels::TQuantityCaps&()> Caps;
    std::function<void(TEdit* edit)> DefaultQuantity;
    // The quote record of a contract typed into layout A, followed for quote notices.
    std::function<void(records::TQuoteSymbolRecord* quote)> FollowQuote;
    // After layout A's typed contract was taken (or kept unknown).
    std::function<void()> ContractTaken;
    // Layout B's month picked: its contract (none: the window does nothing more).
    std::function<void(records::SymbolRecord* contract)> ContractPicked;
    // Layout B's contract controls turned on or off by the product chosen.
    std::function<void(bool enabled)> EnableContractControls;
    // Layout B's first month chosen for a new product (else the month shown before, when listed).
    std::function<bool()> FirstMonthFirst;
    std::function<void(int tab)> NotifyOwnerCaption;
    std::function<void()> SymbolChanged;
    // Layout B's chosen contract sent to linked windows, when the window links them.
    std::function<void(records::SymbolRecord* contract)> SendContract;
    // The side buttons: the pressed button's faces, the side's colours, layout B's contract
    // composed quietly (so that its default price is that of the boxes), the default price.
    std::function<void(TBitBtn* button)> MarkSideButtons;
    std::function<void(std::int32_t side)> PaintSide;
    std::function<void()> ComposeQuietly;
    std::function<std::string(records::SymbolRecord* symbol, char side)> DefaultPrice;
    // The clears' routines: a default quantity, a combo back to its first item or to an item's
    // text (keep: spare the next default quantity).
    std::function<void(TEdit* edit, TUpDown* upDown)> PutClearQuantity;
    std::function<void(TComboBox* combo, bool keep)> ResetComboToFirst;
    std::function<void(TComboBox* combo, const TOpenCloseRow* row, bool keep)> ResetComboToRow;
    // After the clear button, the product box of the layout shown (none: the focus stays).
    std::function<void(TComboBox* product)> FocusAfterClear;

    // The futures panel of the chosen layout.
    TBitBtn* const& FutBuyButton;
    TBitBtn* const& FutSellButton;
    TComboBox* const& FutConditionBox;
    TComboBox* const& FutOpenCloseBox;
    TEdit* const& FutPriceEdit;
    TEdit* const& FutQtyEdit;
    TUpDown* const& FutQtyUpDown;

    TComboBox* const& ComboBox102;
    TComboBox* const& ComboBox102B;
    TComboBox* const& ComboBox103;
    TComboBox* const& ComboBox105;
    TComboBox* const& ComboBox105B;
    TComboBox* const& ComboBox107B;
    TEdit* const& Edit101A;
    TEdit* const& Edit101B;
    TEdit* const& Edit102A;
    TEdit* const& Edit102B;
    TLabel* const& Label1;
    TLabel* const& Label21;

    // What the order form's keys ask of the tab: each layout's condition box, side buttons and
    // panel (null where the window leaves them out).
    TComboBox* const& ComboBox101A = kNoFuturesTabControl<TComboBox>;
    TComboBox* const& ComboBox101B = kNoFuturesTabControl<TComboBox>;
    TBitBtn* const& KVSpeedButton7A = kNoFuturesTabControl<TBitBtn>;
    TBitBtn* const& KVSpeedButton7B = kNoFuturesTabControl<TBitBtn>;
    TBitBtn* const& KVSpeedButton8A = kNoFuturesTabControl<TBitBtn>;
    TBitBtn* const& KVSpeedButton8B = kNoFuturesTabControl<TBitBtn>;
    TPanel* const& PanelFutureA = kNoFuturesTabControl<TPanel>;
    TPanel* const& PanelFutureB = kNoFuturesTabControl<TPanel>;
};

// Where the two windows' futures tabs differ.
struct TFuturesTabStyle {
    // The box for a typed text that names no contract: without a text of its own, the window's
    // language texts, and for a product code the contracts to type instead.
    std::string UnknownContractText;
    std::string UnknownContractCaption;
    UINT UnknownContractFlags = MB_OKCANCEL | MB_ICONQUESTION;
    // A typed contract the box already lists is chosen again (else the box stays as it is).
    bool SelectListedContract = true;
    // The box takes the focus back after the question only while it can.
    bool FocusWhenShown = true;
    // The clear button's bit 0x04 puts layout B's product group back.
    bool ClearResetsGroup = true;
    // Layout B's month item that carries a served contract is that contract (else the code is
    // composed from the month's text).
    bool ServedMonths = true;
    // A weekly month's week is the one character after its "W" (else all the digits there).
    bool OneCharacterWeek = false;
    // A contract picked (layout A's contract, layout B's month) is kept in the boxes' Tags, writes
    // the default quantity and tells the owner's caption and linked windows.
    bool PickedContractTellsWindow = true;
    // Layout B's separator item (no product) turns the contract's controls off until a product
    // is chosen again (else it picks nothing).
    bool SeparatorDisablesContract = false;
    // The price labels' captions for single contracts and spreads (empty: the language texts).
    std::string PriceLabel;
    std::string SpreadPriceLabel;
};

// The alert-order form's style: its own box for an unknown contract, a listed contract left as
// it stands, no group reset, a picked contract that changes nothing else, fixed price captions.
TFuturesTabStyle AlertFormFuturesTabStyle();

class TFuturesTab final : public orderpanels::TProductTab {
public:
    explicit TFuturesTab(TFuturesTabLinks links, TFuturesTabStyle style = {});

    // The futures order of the layout shown, a spread's second leg with it.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // Layout B's contract (ComboBox102B, ComboBox103 and the kind of ComboBox105B) into code, kept
    // in the product box's Tag; report 1 tells what fails, else an unknown contract is none.
    bool ComposeFuturesSymbol(int report, std::string& code);
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;
    // The tab's lines of the form's saved state (orderpanels::TProductTab).
    bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol) override;

    // The lookup code of a typed contract (CP950): up to the first blank, ASCII letters in upper
    // case, the two bytes of a double-byte character as they stand.
    static std::string FuturesLookupCode(const std::string& cp950);
    // A contract as its combo lists it: the name alone for a settlement month "0", else code and
    // name (from the quote record when there is one).
    static std::string ContractDisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* contract);

    // The side buttons of both layouts: the pressed one the sender; the side's colour and,
    // without a price, the side's default price.
    void KVSpeedButton7Click(TComponent* sender);

    // The price typed: a market price trades at once or not at all (the condition's IOC item).
    void Edit102Change(TComponent* sender);

    // ---- panel A ----
    // The kind changed (single contracts or spreads): the contracts of that kind, the day-trade
    // item and the price label.
    void ComboBox105Change(TComponent* sender);
    // The contract list again after the product lists were rebuilt: the single contracts, or with
    // spreads chosen the spreads and the day-trade item turned over.
    void SwitchFuturesProductGroup();
    // The contracts the box shows kept as the single contracts' or the spreads' list.
    void KeepShownContracts(bool spread);
    // The typed contract resolved and listed; a product code is answered with its contracts.
    void ComboBox102Exit(TComponent* sender);
    // ---- panel B ----
    void ComboBox105BChange(TComponent* sender);
    // The products of the kind chosen (single or spread), the remembered one chosen again.
    void ComboBox105BChangeEx();
    // The products again from the order link, by group.
    void ReloadAdvancedSymbols();
    void FillFuturesProductsByGroup();
    void ComboBox107BChange(TComponent* sender);
    void ComboBox102BChange(TComponent* sender);
    // A typed underlying stock code lists the stock futures on it.
    void ComboBox102BExit(TComponent* sender);
    void ComboBox103Change(TComponent* sender);

    // Panel A's contract items of the kind not shown (single contracts, spreads).
    std::vector<std::pair<std::string, void*>> FFutSingleItems;
    std::vector<std::pair<std::string, void*>> FFutSpreadItems;
    records::ProductRecord* LastFuturesProduct = nullptr;

    TItemList AdvSymbols;

    // Layout A's contract box: the default quantity first, linked windows told after.
    orderpanels::TFuturesContractBox ContractBox;

    // What the order form's keys ask of the tab.
    // The walk over the side buttons and the kind boxes; from the account box to the side button
    // of the tab's side.
    bool WalkKey(QWidget* focused, const orderpanels::TKeyWalk& walk) override;
    void FocusSideEntry() override;
    // Which of the tab's entries a control is: a price edit the price table opens from, a
    // contract box.
    bool IsPriceEntry(const TComponent* control) const;
    bool IsSymbolEntry(const TComponent* control) const;
    // Down in layout A's empty contract box: its first contract chosen.
    void PickFirstContractOnDown(const TComponent* sender);
    // M in a layout's entry (by its name): the market word into that layout's price, false for a
    // name of neither layout; once the entry is read-only, the price's change run.
    bool PutMarketWordFor(const std::string& name);
    void MarketWordTyped(const std::string& name);
    // The buy or the sell button of the layout shown pressed.
    void PressSideButton(bool buy);
    // The panels' own keys: Enter or Right in a price sends the order, Enter in a quantity steps
    // out of it.
    bool PanelKey(TComponent* sender, const orderpanels::TPanelKey& key) override;

    // What the order form's links ask of the tab (futurestab_links.cpp).
    // How a linked symbol goes into the tab: layout A's single contracts or spreads, layout B's,
    // or the night session's spreads or single contracts (always layout B).
    enum class TLinkedRoute { SingleA, SpreadA, SingleB, SpreadB, NightSpread, NightSingle };
    // A linked symbol and the window's steps its take runs: the quote registered and made the
    // window's, a refusal with the window's texts (answers false), a product's months filled into
    // a month box, and the window's own steps once the contract is chosen.
    struct TLinkedContract {
        records::TQuoteSymbolRecord* Quote = nullptr;
        records::SymbolRecord* Order = nullptr; // a night symbol's may turn into its day twin
        const records::TSymbolKey* Key = nullptr; // as it came
        const records::TSymbolKey* OrderKey = nullptr; // its sub-exchange "any"
        bool Quiet = false; // from an order symbol: no group chosen, no contract Tag
        std::function<void()> Activate;
        std::function<bool(int text, int caption)> Refuse;
        std::function<void(records::ProductRecord* product, TComboBox* months)> FillMonths;
        std::function<void()> Taken;
    };
    // The linked symbol chosen by its route and the price emptied; false when it is not listed.
    bool PutLinkedContract(TLinkedRoute route, TLinkedContract& c);
    // The quantity edit takes the focus.
    void FocusQuantityEntry();
    // Layout A's typed contract emptied.
    void ClearContractText();
    // A linked window's prepared futures order (night ones through layout B): kind, group,
    // product, contract, side, quantity, price and close position; symbol may turn into its day
    // twin. False where the request ends.
    bool PutLinkedOrder(records::SymbolRecord*& symbol, bool nightSession, std::uint8_t side,
                        const std::string& quantity, const std::string& price,
                        const std::function<void(records::TQuoteSymbolRecord* quote)>& activate);
    // The price edit emptied when asked, and given the focus when asked.
    void SettleLinkedPrice(bool empty, bool focus);
    // The layout's contract and price for the trace.
    std::string LinkedEntryTrace() const override;

    // What the order form's side buttons and condition bar ask of the tab.
    // A market word into the price edit of the layout shown, its change run as typing it would.
    void PutMarketWord(const char* word);
    // The price edit focused (with onlyWhenLive only while it shows and takes input).
    void FocusPriceEntry(bool onlyWhenLive);
    // The buy and sell buttons of the layout shown watched by their colour hooks.
    void AttachSideButtonHooks(CBITBTNCOLORHOOK* buy, CBITBTNCOLORHOOK* sell);
    // The order symbol of the layout's contract box (layout B's month box); false without one.
    bool EntryOrderSymbol(records::SymbolRecord*& symbol) const;

    // What the order form's margin trial asks of the tab.
    // The quantity text of the layout on screen (layout B's while the window names none).
    std::string MarginQuantityText() const;
    // The contract the trial prices: layout B's chosen month's, else layout A's resolved contract
    // (its box's Tag); null for none.
    records::SymbolRecord* MarginContract() const;

    // What the order form's symbol resolver asks of the tab.
    // The price table's source of the layout the set-up shows: the contract resolved (the first
    // listed one chosen while none is), the price edit and the spread mark; false when the
    // contract does not resolve.
    bool PriceTableSource(orderpanels::TPriceTableSource& source);
    // Whether the kind box of the layout the set-up shows lists a row of that code.
    bool ListsKindRow(const char* code) const;

    // What the order form's accounts ask of the tab.
    // The contracts the boxes of both layouts resolved to (their Tags) forgotten with the order
    // link's records.
    void ForgetContractRecords();

    // What the order form's product lists ask of the tab.
    // A rebuild of the product lists starts: the order kind's name and the group of the layout
    // shown and layout B's product chosen; layout A's box keeps only its contracts, the chosen
    // one (its Tag) chosen again.
    struct TProductRebuildStart {
        std::string OrderKind;
        int Group = -1;
        records::ProductRecord* Previous = nullptr;
    };
    TProductRebuildStart StartProductRebuild(bool layoutB);
    // Layout B's products emptied, its month record (the Tag) with them.
    void ClearRebuiltProducts();
    // Layout B's products listed, and the one chosen before chosen again, else the first (its
    // change run).
    void ListRebuiltProducts(const std::vector<void*>& products, const std::string& separator);
    void SelectRebuiltProduct(records::ProductRecord* previous);

private:
    // The futures panel's symbol, quantity, prices, open/close and condition rows (bits 1 to 16).
    void ClearRows(int rows);
    // The contract codes to type for a futures product code, or empty when it is none.
    std::string ContractsOfProductCode(const std::string& code, bool spread);
    // The day-trade row ("Y") of the position combo, its item's index (-1 absent), shown or not.
    const TOpenCloseRow* FuturesDayTradeRow();
    int DayTradeItemIndex();
    void ShowDayTradeItem(bool shown);
    // Selects the position item DefaultFutStoreType names, else item 0.
    void SelectDefaultPosition();
    void SetPriceLabel(TLabel* label, bool spread);

    TFuturesTabLinks form_;
    TFuturesTabStyle style_;
    // The position combo's day-trade row, once found.
    const TOpenCloseRow* dayTradeRow_ = nullptr;
};
