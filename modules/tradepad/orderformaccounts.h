// TOrderFormAccounts: the order window's accounts. It keeps the order link's account lists (records
// of the order-server client, never freed here) and fills the log-in user, group and account combos
// from them; applies the chosen account (its reports asked for once, the product tabs it may trade,
// the tab that suits it or a symbol); runs the account search, the refresh and single-account
// buttons and the account, exchange and link notices (what was typed survives a drop of the link);
// and applies the requests of other windows that choose an account: an account and tab, and an
// option strategy.
#pragma once

#include "modules/tradepad/shared/accountsearchedit.h"
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/tabwalk.h"
#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <functional>

class TComponent;
class TFavorAccountList;
class TFormSingleAcct;
class COrderCfgTypeCover;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TEdit;
class TForeignOrderLists;
class TForm;
class TLabel;
class TOptionTab;
class TOrderFormSync;
class TOrderFormTexts;
class TOrderProductLists;
class TOrderSideButtons;
class TOrderSymbolResolver;
class TPageControles;
class TPanel;
class TRadioButton;
class TScaleOrderBar;
class TStockTab;
class TTabSheetes;

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct ExchangeInfoRecord;
struct SymbolRecord;
struct TOrderLoginRecord;
struct TQuoteSymbolRecord;
} // namespace records

// What the account lists reach of their form, under the form's own names. The controls and the
// data are the form's members, read when used (the form makes its controls after the lists); the
// product tabs and the other components are below the lists, but for the keyboard and the links.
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
    TEdit* const& FutPriceEdit;
    const std::unique_ptr<TForeignOrderLists>& FForeignLists;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    const std::unique_ptr<TOrderProductLists>& FProductLists;
    const std::unique_ptr<TScaleOrderBar>& FScaleOrderBar;
    const std::unique_ptr<TOrderSideButtons>& FSideButtons;
    const std::unique_ptr<TStockTab>& FStockTab;
    const std::unique_ptr<TOrderSymbolResolver>& FSymbolResolver;
    const std::unique_ptr<TOrderFormSync>& FSync;
    const std::unique_ptr<TOrderFormTexts>& FTexts;
    // The keyboard's tab-control entry and the links' focus walk, which hold account lists above them.
    std::function<void(TComponent* sender)> PageControl1Enter;
    std::function<bool&()> FocusMovesOn;

    TPanel*& ActivePanel;
    TBitBtn* const& BtnOrderFast;
    TBitBtn* const& Button99;
    TComboBox* const& ComboBox004;
    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox102;
    TComboBox* const& ComboBox102B;
    TComboBox* const& ComboBox2;
    TComboBox* const& ComboBox200;
    TComboBox* const& ComboBox212;
    TComboBox* const& ComboBox213;
    TComboBox* const& ComboBox3;
    TComboBox* const& ComboBox500;
    TComboBox* const& ComboBox501;
    TComboBox* const& ComboBox504;
    TComboBox* const& ComboBox511;
    TComboBox* const& ComboBox512;
    TComboBox* const& ComboBox513;
    TComboBox* const& ComboBox514;
    TComboBox* const& ComboBox521;
    TComboBox* const& ComboBox522;
    TComboBox* const& ComboBox523;
    TComboBox* const& ComboBox524;
    records::ExchangeInfoRecord* const& CurrentExchange;
    TEdit* const& Edit002;
    TEdit* const& Edit1;
    TEdit* const& Edit202;
    TEdit* const& Edit303;
    TEdit* const& Edit304;
    TEdit* const& Edit305;
    TEdit* const& Edit306;
    TEdit* const& Edit502;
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
    TBitBtn* const& SpeedButton16;
    TBitBtn* const& SpeedButton17;
    TBitBtn* const& SpeedButton18;
    TBitBtn* const& SpeedButton19;
    TTabSheetes* const& TabSheet1;
    TTabSheetes* const& TabSheet2;
    TTabSheetes* const& TabSheet3;
    TTabSheetes* const& TabSheet4;
    TTabSheetes* const& TabSheet5;
    TTabSheetes* const& TabSheet6;
    TTabSheetes* const& TabSheet7;
    TComboBox* const& cbbName1;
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
    void SelectTabForSymbol(records::AccountPairRecord* pair, records::SymbolRecord* symbol, char letter,
                            bool remember);
    // The tabs after a reload, and the tab strip's width in UI style 1.
    void RefreshAccountTabs(std::int32_t mode);
    void FitTabWidths();
    // Re-applies the chosen account after the account lists were rebuilt (RefreshAccountTabs with
    // the flag as mode); the product panels take input only with an account.
    void ApplySelectedAccount(bool flag);
    // The log-in user and group combos of the account panel.
    void ComboBox2Change(TComponent* sender);
    void ComboBox3Change(TComponent* sender);
    // The account search edit and the search it runs.
    orderaccounts::TAccountSearchEdit SearchEdit;
    // The next visible tab by page index, and the tab left behind by a tab change.
    orderpanels::TTabWalk TabWalk;
    // The option side buttons pressed for a handed-over side; the side buttons' click presses them.
    orderpanels::TOptionSideButtons OptionSides;
    void SearchAccount(const std::string& text);
    // The active tab's colour and the account entry that suits it.
    void ActivateAccountTab();
    // The refresh and single-account buttons and the dialog's result.
    void BtnRefreshClick(TComponent* sender);
    void Button99Click(TComponent* sender);
    void SingleAccountDone(TFormSingleAcct* dialog, int result);
    // The account and tab chosen by the hosting window.
    void SelectAccountFromMessage(WPARAM wParam, LPARAM lParam);

    // ---- the account lists and the notices (orderformaccounts_lists.cpp) ----
    // Refills the four account lists from the order link and re-applies the chosen account.
    void ReloadAccountLists();
    void OnAccountNotice(WPARAM wParam, LPARAM lParam);
    void OnExchangeNotice(WPARAM wParam, LPARAM lParam);
    void OnLinkNotice(WPARAM wParam, LPARAM lParam);
    void ExchangeInfoChanged(records::ExchangeInfoRecord* record);
    void FillAccountCombos(std::int32_t unused);
    void ClearAccountState();
    void RefreshAccountItemTexts(records::AccountRecord* record);

    // ---- the tabs an account shows and the requests that choose one (orderformaccounts_tabs.cpp) ----
    // The tabs the selected account, or any listed account, may trade.
    bool ShowTabsOfAccount(records::SymbolRecord* symbol, bool refresh, bool select);
    bool ShowTabsOfAccountList();
    // Makes the next visible product tab active.
    // The side button of an applied option, the price edits emptied for a symbol and a strategy's
    // legs.
    void ClearPriceForSymbol(records::TQuoteSymbolRecord* quote);
    void ApplyOptionStrategy(void* strategy);
    void ApplyComplexStrategyLegs(void* block);
    void ApplySimpleStrategyLeg(void* block);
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
