// The order symbol of the order form's panels: resolved from what a panel's entry names
// (ordersymbolresolver.cpp), picked from the order tickets library's symbol list
// (ordersymbolresolver_picker.cpp), typed into the stock symbol box (ordersymbolresolver_entry.cpp),
// and shown with its reference prices in the library's price table
// (ordersymbolresolver_pricetable.cpp).
#pragma once

#include "common/forms/moduleroutines.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/pricetable.h"
#include "modules/tradepad/shared/stockhints.h"
#include "modules/tradepad/shared/symbolcomposer.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class COrderCfgTypeCover;
class TBookKeepInterface;
class TFuturesTab;
class TOptionTab;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TOrderFormSync;
class TOrderFormTexts;
class TPageControles;
class TPanel;
class TSpeedButton;
class TTabSheetes;
class TTicketKitInterface;
struct TSyncOrderHint;

namespace orderpanels {
class TForeignFuturesTab;
class TStockTab;
} // namespace orderpanels

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

// What the resolver reaches of its form, under the form's own names. The controls and the data
// are the form's members, read when used (the form makes its controls after the resolver); what it
// asks of the form's other components goes through the function objects.
struct TOrderSymbolResolverLinks {
    TForm* Window = nullptr; // the owner of the pickers and tables, the sender of a change
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::unique_ptr<TTicketKitInterface>& TicketKitLink;
    std::function<void()> EnsureBookKeep;
    std::function<void()> EnsureTicketKit;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<int()> ActivePageNumber;
    std::function<records::ExchangeInfoRecord*(char letter, records::SymbolRecord* symbol)> ExchangeForLetter;
    std::function<void(TComponent* sender)> PageControl1Change;
    const std::int32_t& ChildStatus;
    records::TQuoteSymbolRecord*& CurrentQuoteSymbol;
    TTabSheetes*& PreviousSheet;
    TPanel* const& FutPanel;
    const std::unique_ptr<TOrderFormTexts>& FTexts;
    const std::unique_ptr<TOrderFormSync>& FSync;
    // A value of the order set-up (empty without BookKeep).
    std::function<std::string(BYTE item, const char* key)> OrderSetupValue;

    // The keyboard's walk to the next control.
    std::function<void(bool forward)> NextControl;
    // The linked windows' part: an exchange's account, a symbol into the panels.
    std::function<bool(std::int16_t exchange, int& index)> FindAccountForExchange;
    std::function<bool(records::TQuoteSymbolRecord* record, bool selectAccount, const TSyncOrderHint* block)>
        ApplyQuoteSymbol;
    std::function<void(records::SymbolRecord* record, std::int32_t mode)> FillPanelFromOrderSymbol;
    // The caption notice to the host (the side buttons').
    std::function<void(std::int32_t tab)> NotifyOwnerCaption;
    // The option tab's contract lists the option contracts are looked up in.
    std::function<TItemList&()> CallContracts;
    std::function<TItemList&()> PutContracts;
    // The foreign futures tab's order types, null before they are listed.
    std::function<TItemList*()> ForeignOrderTypes;

    TPageControles* const& PageControl1;
    TTabSheetes* const& TabSheet5;
    TPanel* const& PanelStock;
    TSpeedButton* const& SpeedButton601;
    // The shared price table as the form hands it its controls; the table's steps are the
    // resolver's to fill in.
    orderpanels::TPriceTableLinks PriceTable;

    // The product tabs: the shared ones asked directly, the form's own emerging and foreign option
    // tabs through their steps below.
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TFuturesTab>& FFuturesTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    // The emerging tab: its price table's source, and an emerging stock typed into the stock
    // entry taken over.
    std::function<bool(orderpanels::TPriceTableSource& source)> EmergingPriceSource;
    std::function<void(const records::TSymbolKey& key, const std::string& display)> TakeEmergingStock;
    // The foreign option tab: the contract its lists chose (false: no item chosen), and its price
    // table's source with the foreign futures tab's order types.
    std::function<bool(records::SymbolRecord*& contract)> ForeignOptionContract;
    std::function<void(const TItemList* orderTypes, orderpanels::TPriceTableSource& source)> ForeignOptionPriceSource;
    // The stock entry's change, as the form sets it up over the stock tab's entry.
    orderpanels::TStockEntryChangeLinks StockEntryLinks;
};

// The option contracts and the foreign contract are the shared composer's, over the order form's
// boxes and quote registration.
class TOrderSymbolResolver : public orderpanels::TSymbolComposer, public orderpanels::TPriceTable {
public:
    explicit TOrderSymbolResolver(TOrderSymbolResolverLinks links);
    TOrderSymbolResolver(const TOrderSymbolResolver&) = delete;
    TOrderSymbolResolver& operator=(const TOrderSymbolResolver&) = delete;

    // ---- resolving ----
    // Each resolver writes the order symbol code (at most 19 characters) into code, keeps the
    // order-server client's symbol record in the Tag of the combo it resolved and moves the
    // form's quote registration to the matching quote symbol.
    bool ResolveFuturesProduct(TComboBox* combo, std::string& code);
    bool ComposeSpreadSymbol(TComboBox* product, TComboBox* month, std::int32_t show, std::string& code);
    bool ResolveForeignOptionSymbol(std::string& code, bool show);

    // ---- the symbol picker ----
    // The order tickets library's symbol list beside an anchor, its list buttons, and the check
    // of a picked or sent price against the session trading now. The item is pointer-sized: the
    // option button hands the address of its product's key.
    void ShowSymbolPicker(TComponent* anchor, std::int32_t kind, std::intptr_t extra);
    void KVSpeedButton10Click(TComponent* sender);
    void KVSpeedButton9Click(TComponent* sender);
    void KVSpeedButton15Click(TComponent* sender);
    void KVSpeedButton20Click(TComponent* sender);
    bool ConfirmOffSessionPrice(records::TQuoteSymbolRecord* record);
    // The picker's choice: into the panels (and the linked windows), or into the condition bar
    // when the bar asked for it (false when it did not).
    void TakeQuoteSymbol(void* record);
    bool TakeConditionSymbol(void* record);

    // ---- the stock symbol box ----
    // The stock tab's entry left (orderpanels::TStockTab::ComboBox004Exit), this form's steps: an
    // emerging code asked about and sent to its tab, the linked windows told of a symbol taken.
    void TakeEmergingEntry(const records::TSymbolKey& key, const std::string& display);
    void SendEnteredSymbol(const records::TSymbolKey& key);
    // A recent list (20 items, newest first) and the price edit's click.
    void AddRecentSymbol(TComboBox* combo, const std::string& text);
    void Edit002Click(TComponent* sender);

    // ---- the price table ----
    // The table itself is the shared one (ShowPriceTable); this form's panels hand it their symbol
    // and edits by kind (0 stock, 1 futures, 2 and 5 options, 3 and 4 foreign futures, 7
    // emerging, 8 foreign options).
    // The "▼" buttons and the Down arrow (the sender's Tag is the kind).
    // The reference-price buttons and the option price edit's entering open the table.
    orderpanels::TPriceTableOpeners PriceTables;
    // The stock entry's change: the default quantity and the trading unit first.
    orderpanels::TStockEntryChange StockEntry;

    // Set by code that puts a symbol into the box by program: its next exit is not sent to the
    // linked windows through the Sync path.
    bool FSkipSymbolExit = false;

private:
    static orderpanels::TPriceTableLinks PriceTableLinks(TOrderSymbolResolver& self,
                                                         const TOrderSymbolResolverLinks& links);
    bool PanelPriceSource(std::intptr_t kind, orderpanels::TPriceTableSource& source);
    static orderpanels::TSymbolComposerLinks ComposerLinks(TOrderSymbolResolver& self,
                                                           const TOrderSymbolResolverLinks& links);

    TOrderSymbolResolverLinks form_;
    // The open picker was asked for by the condition bar.
    bool pickForConditionBar_ = false;
    // Non-zero while a tab change runs: no symbol is sent to the linked windows meanwhile.
    std::int32_t tabChangeDepth_ = 0;
};
