// TOrderFormAccounts: the order window's accounts. It keeps the order link's account lists (records
// of the order-server client, never freed here) and fills the log-in user, group and account combos
// from them; applies the chosen account (its reports asked for once, the product tabs it may trade,
// the tab that suits it or a symbol); runs the account search, the refresh and single-account
// buttons and the account, exchange and link notices (what was typed survives a drop of the link);
// and applies the requests of other windows that choose an account: an account and tab, and an
// option strategy.
#pragma once

#include "modules/tradepad/shared/accountsearchedit.h"
#include "modules/tradepad/shared/accounttabs.h"
#include "modules/tradepad/shared/orderaccounts.h"
#include "modules/tradepad/shared/tabwalk.h"
#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <functional>

class TComponent;
class TFavorAccountList;
class TFormSingleAcct;
class TFuturesTab;
class COrderCfgTypeCover;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TEdit;
class TForm;
class TLabel;
class TOptionTab;
class TOrderFormSync;
class TOrderFormTexts;
class TPageControles;
class TPanel;
class TRadioButton;
class TScaleOrderBar;
namespace orderpanels {
class TStockTab;
} // namespace orderpanels
class TTabSheetes;

namespace orderpanels {
class TForeignFuturesTab;
} // namespace orderpanels

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct ExchangeInfoRecord;
struct SymbolRecord;
struct TOrderLoginRecord;
} // namespace records

// What the account lists reach of their form, under the form's own names. The controls and the
// data are the form's members, read when used (the form makes its controls after the lists); the
// product tabs and what the lists use of the other components are below the lists, but for the
// keyboard and the links.
struct TOrderFormAccountLinks {
    TForm* Window = nullptr; // the form: its size, owner and focus, the owner of the account dialogs
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::function<void()> EnsureBookKeep;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<int()> ActivePageNumber;
    const std::int32_t& ChildStatus;
    std::function<void(TComponent* sender)> PageControl1Change;
    // The panel of the active tab shown, and the panels' defaults (full or not).
    std::function<void()> ShowPagePanel;
    std::function<void(bool full)> ApplyPanelDefaults;
    std::function<int(records::AccountPairRecord* pair)> FindAccountForActiveTab;
    std::function<void()> RestoreTradeContents;
    std::function<void()> UpdateCurrentExchange;
    // The form's callback that appends a listed record to a list, and the quote set-up window raised.
    void (*AppendToListCallback)(void* record, void* list) = nullptr;
    std::function<bool()> BringSetupWindowToFront;
    TPanel* const& FutPanel;
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    const std::unique_ptr<TFuturesTab>& FFuturesTab;
    const std::unique_ptr<TScaleOrderBar>& FScaleOrderBar;
    // The side buttons: placed again, the form's colours loaded, the tab the owner window's
    // caption last named, the caption told which tab's symbol changed, a side's colour and the
    // option side painted.
    std::function<void()> PlaceSideButtons;
    std::function<void()> LoadColors;
    std::function<std::int32_t&()> OwnerCaptionTab;
    std::function<void(std::int32_t tab)> NotifyOwnerCaption;
    std::function<TColor(std::int32_t side, bool fourWay)> GetSideColor;
    std::function<void()> PaintOptionSide;
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TOrderFormSync>& FSync;
    const std::unique_ptr<TOrderFormTexts>& FTexts;
    // The emerging tab's order symbol record (0 for none).
    std::function<std::intptr_t()> EmergingSymbolRecord;
    // The keyboard's tab-control entry and the links' focus walk, which hold account lists above them.
    std::function<void(TComponent* sender)> PageControl1Enter;
    std::function<bool&()> FocusMovesOn;

    TPanel*& ActivePanel;
    TBitBtn* const& BtnOrderFast;
    TBitBtn* const& Button99;
    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox2;
    TComboBox* const& ComboBox3;
    records::ExchangeInfoRecord* const& CurrentExchange;
    TEdit* const& Edit1;
    TPageControles* const& PageControl1;
    TPanel* const& Panel3;
    TPanel* const& Panel4;
    TPanel* const& Panel5;
    TPanel* const& PanelAccount;
    TPanel* const& PanelButton;
    TPanel* const& PanelFutureA;
    TPanel* const& PanelFutureB;
    TPanel* const& PanelIntFut;
    TPanel* const& PanelNtcStk;
    TPanel* const& PanelOptComplex;
    TPanel* const& PanelOption;
    TPanel* const& PanelStock;
    TTabSheetes*& PreviousSheet;
    TRadioButton* const& RadioButtonComplex;
    TRadioButton* const& RadioButtonSimple;
    TLabel* const& RiskLabel;
    TTabSheetes* const& TabSheet1;
    TTabSheetes* const& TabSheet2;
    TTabSheetes* const& TabSheet3;
    TTabSheetes* const& TabSheet4;
    TTabSheetes* const& TabSheet5;
    TTabSheetes* const& TabSheet6;
    TTabSheetes* const& TabSheet7;
    TPanel* const& pnlINTOPT;
    TPanel* const& pnlINTOPTComplex;
};

class TOrderFormAccounts {
public:
    explicit TOrderFormAccounts(TOrderFormAccountLinks links);
    ~TOrderFormAccounts();
    TOrderFormAccounts(const TOrderFormAccounts&) = delete;
    TOrderFormAccounts& operator=(const TOrderFormAccounts&) = delete;

    // ---- the account combo and the tab of an account (orderformaccounts.cpp) ----
    // The account change: the account applied, its reports asked for once, the product tab that
    // suits the account or a symbol, marked in grey.
    void ComboBox1Change(TComponent* sender);
    void ComboBox1ChangeEx(TComponent* sender);
    void AccountChanged(records::SymbolRecord* symbol, bool quiet);
    bool ApplySelectedAccount(records::SymbolRecord* symbol, bool quiet, char letter);
    // The tab strip's width in UI style 1.
    void FitTabWidths();
    // Re-applies the chosen account after the account lists were rebuilt (the tabs' refresh with
    // the flag as mode); the product panels take input only with an account.
    void ApplySelectedAccount(bool flag);
    // The log-in user and group combos of the account panel.
    void ComboBox2Change(TComponent* sender);
    void ComboBox3Change(TComponent* sender);
    // The account search edit and the search it runs: of the accounts whose number holds the
    // trimmed text, the one that trades on the active tab (an account hidden in the set-up never),
    // its group chosen.
    orderaccounts::TAccountSearchEdit SearchEdit;
    // The next visible tab by page index, and the tab left behind by a tab change.
    orderpanels::TTabWalk TabWalk;
    // The account box and the tabs it drives: the tabs an account shows, the tab chosen for an
    // account or a symbol (its tab table in orderformaccounts.cpp), the account for a tab or a
    // market, the refresh after a reload and the account and tab the hosting window chose
    // (orderformaccounts_tabs.cpp names the steps).
    orderaccounts::TAccountTabs Tabs;
    // The refresh and single-account buttons and the dialog's result.
    void BtnRefreshClick(TComponent* sender);
    void Button99Click(TComponent* sender);
    void SingleAccountDone(TFormSingleAcct* dialog, int result);

    // ---- the account lists and the notices (orderformaccounts_lists.cpp) ----
    // Refills the four account lists from the order link and re-applies the chosen account.
    void ReloadAccountLists();
    // The order link's account and exchange notices (the steps below); the link's drop keeps
    // what was typed and clears the lists.
    orderaccounts::TAccountNotices Notices;
    void OnLinkNotice(WPARAM wParam, LPARAM lParam);
    void FillAccountCombos(std::int32_t unused);
    void ClearAccountState();
    void RefreshAccountItemTexts(records::AccountRecord* record);

    // ---- the tabs an account shows and the requests that choose one (orderformaccounts_tabs.cpp) ----
    // A linked window's option strategy applied on the option tab with an account that trades
    // options.
    void ApplyOptionStrategy(void* strategy);
    // The first account-combo item that may trade futures and options (kind F or M), else -1.
    int FuturesAccountIndex() const;
    // A strategy's account: one for futures and options chosen, else its message; false stops.
    bool ChooseStrategyAccount();

    // Records of the order-server client (never freed here).
    std::vector<void*> OrderAccounts;
    std::vector<void*> AccountPairs;
    std::vector<void*> AccountGroups;
    std::vector<void*> AccountLeaders;
    std::unique_ptr<TFavorAccountList> FavorAccounts;
    // The active tab when the account last changed; the star mark of the current account; the
    // order-account record whose reports were last asked for (a BrokerLink record, forgotten
    // whenever the account lists are rebuilt or cleared); a futures symbol was just filled in.
    std::int32_t FAccountTabIndex = -1;
    bool FStarAccount = false;
    records::AccountRecord* FReportAccount = nullptr;
    bool FFutureSymbolApplied = false;

    // The visible tabs counted on applying an account.
    std::int32_t VisibleTabCount = 0;
    // Set while the account notice or the reload rebuilds the account lists.
    bool AccountsReloading = false;
    // The hosted form applies a single account (sent with the account record).
    bool SingleAcctApplying = false;

private:
    // The shared tabs' links (orderformaccounts_tabs.cpp), the tab of an account, a symbol or a
    // set-up letter, and the refresh's tabs by the embedded window's mode (orderformaccounts.cpp).
    orderaccounts::TAccountTabLinks OrderFormTabLinks(TOrderFormAccountLinks& links);
    TTabSheetes* TabForAccountOrSymbol(records::AccountPairRecord* pair, records::SymbolRecord* symbol, char letter);
    bool ShowRefreshedTabs(std::int32_t mode);
    // The account pair the search's text names (orderformaccounts.cpp).
    void* FindSearchedPair(const std::string& typed);
    // The stock hint lines a securities account's tabs show, by the set-up's HintType.
    void ShowStockHintsOfSetup();

    // The notices' steps: the log-in list's end, one account listed, the pairs changed.
    orderaccounts::TAccountNoticeSteps OrderFormNoticeSteps(TOrderFormAccountLinks& links);
    void AccountListEnded();
    void AccountListed(records::AccountRecord* record);
    void AccountPairsChanged();
    // The four lists read again from the order link.
    void ReadAccountLists();
    // What the trader had chosen and typed when the order link dropped (the account, its tab
    // and the edits' texts), put back by the account reload of the log-in that follows; a
    // principal's account, listed only once the principal has logged in again after the user,
    // by the reload that lists it (then only the account and its tab). Another account chosen
    // in the meantime replaces it.
    struct TKeptEntries;
    void KeepEntries();
    void PutBackKeptEntries();
    void ForgetReplacedKeptEntries();

    TOrderFormAccountLinks form_;
    std::unique_ptr<TKeptEntries> keptEntries_;
    // The first log-in account of the order link (its record), kept by the account notice.
    records::TOrderLoginRecord* firstLoginAccount_ = nullptr;
};
