// TOrderFormAccounts: the order window's accounts. It keeps the order link's account lists (records
// of the order-server client, never freed here) and fills the log-in user, group and account combos
// from them; applies the chosen account (its reports asked for once, the product tabs it may trade,
// the tab that suits it or a symbol); runs the account search, the refresh and single-account
// buttons and the account, exchange and link notices (what was typed survives a drop of the link);
// and applies the requests of other windows that choose an account: an account and tab, and an
// option strategy.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TComponent;
class TFavorAccountList;
class TFormSingleAcct;
class TTAccountForm;

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct ExchangeInfoRecord;
struct SymbolRecord;
struct TOrderLoginRecord;
struct TQuoteSymbolRecord;
} // namespace records

class TOrderFormAccounts {
public:
    explicit TOrderFormAccounts(TTAccountForm& form);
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
    // The account search edit.
    void Edit1KeyDown(TComponent* sender, WORD& key, TShiftState shift);
    void Edit1Exit(TComponent* sender);
    void CloseAccountSearch();
    void SearchAccount(const std::string& text);
    // The active tab's colour and the account entry that suits it.
    void ActivateAccountTab();
    // The refresh and single-account buttons and the dialog's result.
    void BtnRefreshClick(TComponent* sender);
    void Button99Click(TComponent* sender);
    void SingleAccountDone(TFormSingleAcct* dialog, int result);
    // The account and tab chosen by the hosting window.
    void SelectAccountFromMessage(WPARAM wParam, LPARAM lParam);
    // The options tab asked for by a linked window once the lists are loaded.
    void SwitchToOptionTab();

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
    void SelectNextTab();
    // The side button of an applied option, the price edits emptied for a symbol and a strategy's
    // legs.
    void PressOptionSideButton(char letter, std::int32_t side, bool sideIndex);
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

    TTAccountForm& form_;
    std::unique_ptr<TKeptEntries> keptEntries_;
    // The first log-in account of the order link (its record), kept by the account notice.
    records::TOrderLoginRecord* firstLoginAccount_ = nullptr;
};
