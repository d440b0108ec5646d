// The account box and the product tabs it drives, as both order windows run them: the tabs an
// account (or the accounts of the list) may trade, the tab chosen for an account or a symbol with
// the tab colours, the account that suits a tab, the first account that suits a market and the tab
// refresh after a reload, and the account and tab the hosting window chooses. Each window names its tabs, its steps and its rules (the links and the
// style); the order form's account list also keeps the odd-lot tab and admits foreign markets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class TBookKeepInterface;
struct TOrderFormAccountChoice;
class TComboBox;
class TPageControles;
class TTabSheetes;

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct SymbolRecord;
} // namespace records

namespace orderaccounts {

// The account-kind letter of an account-pair record ('\0' without one).
char PairKind(const void* pair);
// The order account of a pair (by its branch, number and kind), null without one.
records::AccountRecord* OrderAccountOfPair(records::AccountPairRecord* pair);

// The window's controls, read when used, and its steps.
struct TAccountTabLinks {
    TComboBox* const& Accounts;
    TPageControles* const& Pages;
    // The tab that was active when an account was last applied; it is painted back to the face
    // once another is marked.
    TTabSheetes*& Remembered;
    // The visible tabs counted by the refresh.
    std::int32_t& VisibleTabs;
    std::function<TBookKeepInterface*()> BookKeep; // made when missing
    // Shows the tabs of one account kind (list: for the account list); false for a kind that
    // trades on none.
    std::function<bool(char kind, bool list)> ShowTabsOfKind;
    std::function<void()> FitTabWidths;
    // A securities account's tabs were shown: the stock hint lines follow the set-up.
    std::function<void()> SecuritiesTabsShown;
    std::function<void()> ShowPagePanel;
    std::function<void()> NotifyOwnerCaption;
    // Before the tab choice: the order form goes back to the tab of the account change.
    std::function<void()> BeforeTabChoice;
    // The tab for a pair's account or a symbol (or the set-up's letter); null keeps the active tab.
    std::function<TTabSheetes*(records::AccountPairRecord* pair, records::SymbolRecord* symbol, char letter)> ChooseTab;
    // After the tab choice (the order form runs its tab change).
    std::function<void()> TabChosen;
    // The entry of the account box that suits the sheet, the selected pair given; -1 keeps the
    // selection and its hint as they are.
    std::function<int(records::AccountPairRecord* selected, TTabSheetes* sheet)> AccountForTab;
    // Whether the foreign markets are admitted for every futures or mixed account (null: never).
    std::function<bool()> AdmitForeign;
    // The refresh's tab visibility: the embedded window's rule by mode, the other's the account
    // list's; false stops the refresh.
    std::function<bool(std::int32_t mode)> RefreshTabsShown;
    // The refresh's end: the tab strip entered, the panels' defaults, the widths and the sync.
    std::function<void()> TabsRefreshed;
    // An account and tab chosen by the hosting window: the account box's change; the walk over
    // the window's groups that runs select until it finds the pair (null: select once); the page
    // index of the choice's tab (-1: no tab change) and the page change.
    std::function<void()> AccountChosen;
    std::function<void(const std::function<bool()>& select)> WalkGroups;
    std::function<int(int tab)> PageOfChoice;
    std::function<void()> PageChanged;
};

// Where the windows differ.
struct TAccountTabStyle {
    // The tab choice of the shown tabs keeps the active tab as the remembered one (the alert-order
    // form); the order form keeps the remembered tab of the account change.
    bool RememberShownTab = false;
    // An account suits a market only when the order data store answers 1 (the alert-order form);
    // the order form takes any answer but 0.
    bool SuitsOnlyAtOne = false;
    // The hosting window's choice of a tab keeps the tab left as the remembered one (the order
    // form).
    bool RememberTabOfChoice = false;
    // The account list never hides this tab (the order form's odd-lot tab); null: none.
    TTabSheetes* const* ListKeepsTab = nullptr;
};

class TAccountTabs {
public:
    TAccountTabs(TAccountTabLinks links, TAccountTabStyle style);

    // The tabs the selected account may trade: false without a selected account, for a kind
    // that trades on no tab or with an empty box. select chooses the tab for the symbol and shows
    // its panel; notify tells the hosting window the tab.
    bool ShowTabsOfAccount(records::SymbolRecord* symbol, bool notify, bool select);
    // The tabs any account of the box may trade, then the tab of the selected one.
    bool ShowTabsOfAccountList();
    // The tab of the symbol's market, the set-up letter's or the account kind's, marked grey;
    // remember keeps the active tab as the one painted back next time. Nothing without a pair.
    void SelectTabForSymbol(records::AccountPairRecord* pair, records::SymbolRecord* symbol, bool remember,
                            char letter = 0);
    // The sheet marked as the active tab and, when the selected account does not trade on it, the
    // account that does selected with its hint.
    void ActivateAccountTab(TTabSheetes* sheet);
    // The same for the active tab.
    void ActivateAccountTab();
    // The first account of the box that may trade the market (its index); the order form also
    // admits a foreign market for a futures or mixed account. False leaves index as it was.
    bool FindAccountForExchange(std::int16_t market, int& index);
    // The tabs after the account lists were reloaded (mode: the embedded order form's choice of
    // the account's tabs).
    void RefreshAccountTabs(std::int32_t mode);
    // The account and tab the hosting window chose: a pair the box lists (another window's
    // record), then the tab.
    void SelectAccountFromMessage(const TOrderFormAccountChoice* choice);
    // The account box's Tag (the pair) and Hint (its authority text) for the selected entry.
    void ShowSelectedAccount();

private:
    void HideTabs(bool list);

    TAccountTabLinks links_;
    TAccountTabStyle style_;
};

} // namespace orderaccounts
