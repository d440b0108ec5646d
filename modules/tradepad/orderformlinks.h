// TOrderFormLinks: what the order form takes from its linked windows. A symbol another window
// hands over is checked, its account found, its tab shown and its panel filled, then the side and
// price of the request applied (orderformlinks_symbol.cpp, orderformlinks_fill.cpp,
// orderformlinks_side.cpp); a prepared order fills its panel without being sent
// (orderformlinks_orders.cpp); link items and the link's notices are taken in
// (orderformlinks_notices.cpp).
#pragma once

#include "modules/tradepad/shared/linkedsideprice.h"
#include "modules/tradepad/shared/linknotices.h"

#include "common/forms/moduleroutines.h"
#include "common/records/recordtypes.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class TComboBox;
class TOrderFormLinks;
class COrderCfgTypeCover;
class TBookKeepInterface;
class TComponent;
class TForm;
class TFuturesTab;
class TOptionTab;
class TOrderFormLinksForm;
class TOrderFormSync;
class TOrderFormTexts;
struct TOrderSetupFlags;
class TPageControles;
class TPanel;
namespace orderpanels {
class TStockTab;
} // namespace orderpanels
class TTabSheetes;
struct TSyncItem;
struct TSyncOrderHint;

namespace orderpanels {
class TForeignFuturesTab;
class TForeignOptionPanel;
} // namespace orderpanels

namespace orderaccounts {
class TAccountTabs;
} // namespace orderaccounts

namespace records {
struct AccountPairRecord;
struct ProductRecord;
struct SymbolRecord;
struct TExchCateData;
struct TQuoteSymbolRecord;
} // namespace records

// A symbol received from a linked window, as the link hands it over.
#pragma pack(push, 1)
struct TLinkedSymbol {
    std::uint8_t Valid;
    records::TSymbolKey Key;
    std::uint8_t Detail[16];
    char Text[20];
};
#pragma pack(pop)
static_assert(sizeof(TLinkedSymbol) == 61);

// What the links reach of their form, under the form's own names. The controls and the data are
// the form's members, read when used (the form makes its controls after the links); the form's
// components are below them.
struct TOrderFormLinksForm {
    TForm* Window = nullptr; // the form, shown or not
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::function<void()> EnsureBookKeep;
    std::function<bool()> FutLayoutB;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<int()> ActivePageNumber;
    const std::int32_t& ChildStatus;
    const TOrderSetupFlags& OrderSetup;
    records::TQuoteSymbolRecord*& CurrentQuoteSymbol;
    std::function<void()> UpdateCurrentExchange;
    std::function<void(TComponent* sender)> PageControl1Change;
    std::function<void(TComponent* sender)> PageControl1ChangeEx;
    // The panel of the active tab shown, and the panels' defaults (full or not).
    std::function<void()> ShowPagePanel;
    std::function<void(bool full)> ApplyPanelDefaults;
    std::function<int(records::AccountPairRecord* pair, std::int16_t category)> SelectAccountForCategory;
    records::TExchCateData* (*FindTopCategoryOfSymbol)(records::SymbolRecord* symbol,
                                                       const TItemList& categories) = nullptr;
    // The shared foreign option panel over the form's controls.
    std::function<orderpanels::TForeignOptionPanel&()> ForeignOptionPanel;
    // The futures panel of the chosen layout.
    TPanel* const& FutPanel;
    const std::unique_ptr<TOrderFormLinks>& FLinks; // the links themselves, for the fill routes
    // The account lists: their flag that a futures symbol was just filled in, the tabs an account
    // shows, the chosen account applied and an option strategy a linked window handed over.
    std::function<bool&()> FutureSymbolApplied;
    std::function<orderaccounts::TAccountTabs&()> AccountTabs;
    std::function<bool(records::SymbolRecord* symbol, bool quiet, char letter)> ApplySelectedAccount;
    std::function<void(void* strategy)> ApplyOptionStrategy;
    // The emerging-stock tab: its side, its recommending brokers, and the tab itself for a linked
    // side.
    std::function<std::int32_t&()> EmergingSide;
    std::function<void()> LoadRecommendedBrokers;
    std::function<bool(const std::string& brokerCode, const records::TSymbolKey& key)> SelectRecommendedBroker;
    std::function<orderpanels::TProductTab*()> EmergingTab;
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    // The foreign option tab, for a linked side.
    std::function<orderpanels::TProductTab*()> ForeignOptionTab;
    const std::unique_ptr<TFuturesTab>& FFuturesTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    // The product lists: a product's contract months filled into a tab's month box.
    std::function<void(records::ProductRecord* product, TComboBox* months, bool flag)> FillContractMonths;
    // The owner window's caption told which tab's symbol changed.
    std::function<void(std::int32_t tab)> NotifyOwnerCaption;
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    // The symbol entry: the skip of the next symbol-exit check, and the stock symbol's change.
    std::function<bool&()> SkipSymbolExit;
    std::function<void()> StockSymbolChanged;
    const std::unique_ptr<TOrderFormSync>& FSync;
    const std::unique_ptr<TOrderFormTexts>& FTexts;
    // What a linked symbol and a prepared order ask of the emerging-stock tab (TEmergingTab's
    // methods of the same names).
    std::function<void()> EmergingClearSymbolText;
    std::function<void(records::SymbolRecord* order, const std::string& text, const std::function<void()>& activate,
                       const std::function<void()>& taken)>
        EmergingPutLinkedSymbol;
    std::function<void()> EmergingFocusQuantityEntry;
    std::function<void(bool second)> EmergingPresetLinkedShare;
    std::function<void()> EmergingPresetLinkedSide;
    std::function<void(records::SymbolRecord* symbol, const std::string& text, const std::function<void()>& activate)>
        EmergingAppendLinkedSymbol;
    std::function<void(const std::string& quantity)> EmergingPutLinkedQuantity;
    std::function<void(const std::string& price)> EmergingPutLinkedPrice;
    // What a prepared order asks of the foreign option tab (TForeignOptionTab's methods).
    std::function<void(const std::string& quantity, const std::string& price)> ForeignOptionPutLinkedOrder;
    std::function<void(bool empty, bool focus)> ForeignOptionSettleLinkedPrice;

    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox602;
    TPageControles* const& PageControl1;
    TPanel* const& PanelIntFut;
    TPanel* const& PanelNtcStk;
    TPanel* const& PanelOption;
    TPanel* const& PanelStock;
    TTabSheetes*& PreviousSheet;
    TTabSheetes* const& TabSheet1;
    TTabSheetes* const& TabSheet2;
    TTabSheetes* const& TabSheet3;
    TTabSheetes* const& TabSheet4;
    TTabSheetes* const& TabSheet5;
    TTabSheetes* const& TabSheet6;
    TTabSheetes* const& TabSheet7;
    TPanel* const& pnlINTOPT;
};

class TOrderFormLinks {
public:
    explicit TOrderFormLinks(TOrderFormLinksForm links);
    TOrderFormLinks(const TOrderFormLinks&) = delete;
    TOrderFormLinks& operator=(const TOrderFormLinks&) = delete;

    // A symbol put into the panel of its product tab (from a quote symbol, or from an order
    // symbol: mode 1 into the conditional-order bar).
    bool FillPanelFromQuote(records::TQuoteSymbolRecord* record, std::int32_t flag, const TSyncOrderHint* block);
    void FillPanelFromOrderSymbol(records::SymbolRecord* record, std::int32_t mode);
    // A symbol from another window checked, its account found (and chosen when asked), its tab
    // shown and its panel filled.
    bool ApplyQuoteSymbol(records::TQuoteSymbolRecord* record, bool selectAccount, const TSyncOrderHint* block);
    bool ApplyOrderSymbol(records::SymbolRecord* record, bool selectAccount);
    // A linked window's symbol with its side-and-price block.
    void ApplyLinkedRequest(const TLinkedSymbol& linked);
    // The side and price of a request, pressed and written into the panel its symbol went to.
    orderpanels::TLinkedSidePrice SideAndPrice;
    // A link item from a linked window: symbol parts, prepared orders and option strategies.
    void ReceiveSyncItem(TSyncItem* item);
    // The link's notice (VNTR_SYNCLINK) and the order form's symbol message.
    orderpanels::TLinkNotices Notices;
    // A decimal text read as the C library's atol reads it.
    static long ParseLong(const char* text);

    // The symbol the link received last.
    TLinkedSymbol LinkedSymbol{};

    // A symbol from a linked window moves the focus to the panel's next entry (off while the
    // account lists reload).
    bool FocusMovesOn = false;

private:
    orderpanels::TLinkedSidePriceLinks SidePriceLinks();
    bool PutRequestSymbol(const records::TSymbolKey& key, records::TQuoteSymbolRecord* quote, TSyncOrderHint& block,
                          std::string_view text);
    void ReportLinkedRequest(const records::TSymbolKey& key, records::TQuoteSymbolRecord* quote, bool applied,
                             const TSyncOrderHint& block);
    orderpanels::TProductTab::TLinkedPriceEntry TakeLinkedSide(records::TQuoteSymbolRecord* record, std::int16_t side,
                                                               char session);
    // A linked window's symbol the link's notice brought.
    void TakeLinkedSymbol();
    void ClearSymbolEntry(records::SymbolRecord* record);
    // The account for a symbol of that exchange: the candidate (at position in the account box)
    // when it may trade there, else the first that may; refused with a message when none may.
    // Then the symbol's entry cleared, the account chosen when asked, applied and its panel shown.
    bool TakeAccountFor(records::SymbolRecord* symbol, records::AccountPairRecord* candidate, int position,
                        std::int16_t exchange, bool selectAccount, char letter);
    void ApplyLinkedStockOrder(std::int32_t value, records::AccountPairRecord* pair, const char* text196,
                               const char* text20, records::SymbolRecord* symbol);
    void ApplyLinkedDerivativeOrder(records::SymbolRecord* symbol, const std::uint8_t* data148, const char* text196,
                                    std::uint8_t byte212);
    void ApplyLinkedEmergingOrder(std::int32_t value, records::AccountPairRecord* pair, const char* text196,
                                  const char* text20, records::SymbolRecord* symbol);
    // The complex panel shown and a prepared strategy put into it.
    void ApplyLinkedComplexOrder(const void* record);

    TOrderFormLinksForm form_;
    // The quote symbol the form had when a symbol from another window began to apply.
    records::TQuoteSymbolRecord* prevQuoteRecord_ = nullptr;
};
