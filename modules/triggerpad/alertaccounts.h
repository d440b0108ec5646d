// The alert-order form's accounts: the leader, group and account lists of the account strip, the
// account search, the activated account and the product tabs it may trade, the order link's
// notices of accounts, reference data, exchange information and the connection, and the first
// futures layout's order kind (single futures or calendar spreads). It works on the form's
// controls and account lists, and keeps the tab it repaints next.
// Its members: alertaccounts.cpp the strip, the search and the notices; alertaccounts_lists.cpp
// the account lists; alertaccounts_tabs.cpp the tabs an account may trade.
#pragma once

#include "modules/tradepad/shared/accountsearchedit.h"
#include "modules/tradepad/shared/accounttabs.h"
#include "modules/tradepad/shared/orderaccounts.h"
#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct SymbolRecord;
} // namespace records

class TComboBox;
class TComponent;
class TOrderAlertForm;
class TTabSheetes;

namespace triggerpad {

class TAlertAccounts {
public:
    explicit TAlertAccounts(TOrderAlertForm& form);
    TAlertAccounts(const TAlertAccounts&) = delete;
    TAlertAccounts& operator=(const TAlertAccounts&) = delete;

    // The account strip's handlers: each list rebuilds the one below it.
    void ComboBoxLeaderChange(TComponent* sender);
    void ComboBoxGroupChange(TComponent* sender);
    void ComboBoxAccountChange(TComponent* sender);
    void ComboBoxAccountChangeEx(TComponent* sender);
    // Activates the selected account (its Tag and Hint) and moves to the tab that fits the order
    // symbol or, without one, the account; false without a selected account.
    bool ActivateSelectedAccount(records::SymbolRecord* orderSymbol, bool keepTab);
    // The first account that may trade the market (the option tab's strategy asks it too).
    bool FindAccountForExchange(std::int16_t market, int& index);
    void SelectRequestAccount();

    // The account lists and the order link's notices.
    void RefreshAccounts();
    // <0, 0, >0 as a's sort key ("%10s%7s%7s%c" of group, branch, account, type) orders before,
    // with or after b's.
    static int CompareAccountPairs(const records::AccountPairRecord* a, const records::AccountPairRecord* b);
    void OnReferenceNotice(WPARAM wParam, LPARAM lParam);
    // The order link's account and exchange notices (the steps in alertaccounts_lists.cpp).
    orderaccounts::TAccountNotices Notices;
    void OnConnectionNotice(WPARAM wParam, LPARAM lParam);

    // The tab marked and the account that trades on it (the option tab's strategy asks it too),
    // and the account search.
    void ActivateAccountTab(TTabSheetes* sheet);
    // The account search edit (leaving it focuses the account box) and the search it runs: the
    // first account whose number holds the text, of the chosen group first, else of its own group
    // chosen.
    orderaccounts::TAccountSearchEdit SearchEdit;
    // The account box and the tabs it drives: the tabs an account shows, the tab chosen for an
    // account or a symbol, the account for a tab or a market and the refresh after a reload
    // (alertaccounts_tabs.cpp names the steps).
    orderaccounts::TAccountTabs Tabs;

    // Set while the account lists are rebuilt.
    bool Reloading = false;

    // Account lists (order accounts, account pairs, groups, leaders).
    std::vector<void*> AccountList, PairList, GroupList, LeaderList;

private:
    void ApplyAccountChoice(records::SymbolRecord* orderSymbol, bool keepTab);
    // The shared tabs' links, the tab of an order symbol or an account kind (alertaccounts.cpp) and
    // the account entry that trades on a sheet (-1: the selection stays).
    orderaccounts::TAccountTabLinks AlertFormTabLinks(TOrderAlertForm& form);
    TTabSheetes* TabOfSymbolOrKind(records::AccountPairRecord* pair, records::SymbolRecord* orderSymbol);
    int AccountForSheet(records::AccountPairRecord* selected, TTabSheetes* sheet);
    // The account pair the search's text names (alertaccounts_tabs.cpp).
    void* PairOfSearch(const std::string& text);
    // The four lists read again, the pairs sorted with the batch log-in accounts first, the leader
    // list filled and the strip rebuilt from it.
    void FillAccountStrip();
    orderaccounts::TAccountNoticeSteps AlertFormNoticeSteps();
    void ClearAccountLists();
    void SortAccountPairs(std::vector<void*>& pairs);
    void RefreshAccountEntry(records::AccountRecord* account);

    TOrderAlertForm& form_;
    TTabSheetes* rememberedTab_ = nullptr;
    int visibleTabs_ = 0;
    int accountIndex_ = -1;
};

} // namespace triggerpad
