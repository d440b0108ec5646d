// The order windows' account lists: the four lists read from the order link, the batch log-in
// accounts put first, the item texts of the account pairs as the order data store formats them,
// and the order link's account and exchange notices dispatched to each window's steps.
#pragma once

#include "platform/core/wintypes.h"

#include <functional>
#include <string>
#include <vector>

class COrderCfgTypeCover;
class TBookKeepInterface;
class TComboBox;
class TPageControles;
class QWidget;

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct ExchangeInfoRecord;
} // namespace records

namespace orderaccounts {

// A text of the order data store (in the order link's code page) as a trimmed list item.
std::string ItemText(const char* text);

// The order link's order accounts, account pairs, groups and log-in users (records of the link,
// never freed here), each list emptied and read again.
void ReadAccountLists(std::vector<void*>& accounts, std::vector<void*>& pairs, std::vector<void*>& groups,
                      std::vector<void*>& leaders);

// The pairs of the batch log-in accounts lead the list in the order the order data store gives
// them, the first received account first; the other pairs keep their order.
void PutBatchLoginAccountsFirst(TBookKeepInterface& bookKeep, std::vector<void*>& pairs);

// Puts the account pairs in the order of the account set-up (the order data store's sort).
void SortBySetAccount(TBookKeepInterface& bookKeep, std::vector<void*>& pairs);

// Rewrites the text of every pair in box that belongs to record's account (same branch and
// account number, and a type that can pair with it), keeping each item's place and the selection.
void RefreshAccountItemTexts(TComboBox* box, TBookKeepInterface& bookKeep, records::AccountRecord* record);

// In the compact style (TradePadUIStyle 1) only: the tab strip as wide as its visible tabs'
// captions, each with the room of "00", and the last one's room once more; accounts moves to the
// strip's right edge.
void FitTabWidths(const COrderCfgTypeCover* config, TPageControles* pages, QWidget* accounts);

// Opens the order link's certificate set-up for the order account of pair (all accounts offered
// when wParam is not 0); nothing without a pair or an order account for it.
void ShowCertificateSetup(records::AccountPairRecord* pair, WPARAM wParam);

// What a window does on the order link's account and exchange notices.
struct TAccountNoticeSteps {
    // Any log-in notice, before the rest (may be empty).
    std::function<void()> LoggedIn;
    // The account list's end: the lists rebuilt.
    std::function<void()> ListEnd;
    // One account of the log-in listed (may be empty).
    std::function<void(records::AccountRecord* account)> AccountListed;
    // The window's order accounts, which a failed log-in leaves in place.
    std::function<bool()> HasAccounts;
    std::function<void()> ClearAccounts;
    // The account pairs changed (function 11).
    std::function<void()> AccountsChanged;
    // The exchange whose record the window shows, and the active tab.
    std::function<records::ExchangeInfoRecord*()> CurrentExchange;
    std::function<int()> ActiveTab;
    // The window's exchange information shown again.
    std::function<void()> ExchangeChanged;
};

class TAccountNotices {
public:
    explicit TAccountNotices(TAccountNoticeSteps steps);

    // Function 1 a log-in (record -1 the list's end, another an account listed); 2 to 5 and 9 a
    // failed log-in, which clears only a window without order accounts; 11 the pairs changed.
    void OnAccountNotice(WPARAM wParam, LPARAM lParam);
    // Function 1 with a record: the window's exchange, or the option (kind 7) or futures (kind 8)
    // market's while its tab is active, is shown again.
    void OnExchangeNotice(WPARAM wParam, LPARAM lParam);

private:
    TAccountNoticeSteps steps_;
};

} // namespace orderaccounts
