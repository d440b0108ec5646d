// The alert-order form's copies of the order link's account lists (order accounts, account
// pairs, groups, log-in users): loading them in the form's fixed order, clearing them, refreshing
// one account's entries, and the order link's notices of reference data, accounts, exchange
// information and the connection.
#include "modules/triggerpad/alertaccounts.h"

#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/orderaccounts.h"
#include "modules/tradepad/shared/productlists.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "components/controls/pages.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "modules/triggerpad/alertmessages.h"

#include <QtCore/QString>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

namespace triggerpad {

namespace {

// The lists hold untyped pointers to the order link's records, and the strip's boxes carry the
// same pointers. A reload runs from RefreshAccounts through FillAccountStrip into
// ComboBoxLeaderChange, which rebuilds the rest of the strip; the tabs follow, and the broadcasts
// come last. Reference and connection notices carry their code in the high word of wParam, while
// account notices arrive through the steps given to Notices.
constexpr LPARAM kNoRecord = -1;

std::string SortKey(const records::AccountPairRecord* pair)
{
    char key[64];
    // The widths pad on the left, so fields line up: group "A1", branch "001", account "1234567"
    // and type F make a key of 25 characters. A longer field is not cut and shifts those after it.
    // A zero type becomes a space, as it would otherwise end the text early.
    std::snprintf(key, sizeof key, "%10s%7s%7s%c", records::FieldString(pair->GroupId).c_str(),
                  records::FieldString(pair->BranchCode).c_str(), records::FieldString(pair->AccountNo).c_str(),
                  pair->AccountType ? pair->AccountType : ' ');
    return key;
}

} // namespace

int TAlertAccounts::CompareAccountPairs(const records::AccountPairRecord* a, const records::AccountPairRecord* b)
{
    // fromLatin1 turns each byte into one character, so code page text is compared undecoded, by
    // the rules of the current locale.
    return QString::localeAwareCompare(QString::fromLatin1(SortKey(a).c_str()),
                                       QString::fromLatin1(SortKey(b).c_str()));
}

void TAlertAccounts::SortAccountPairs(std::vector<void*>& pairs)
{
    // Pairs with equal keys keep the order they were read in. No entry may be null, since SortKey
    // reads the fields through the pointer.
    std::stable_sort(pairs.begin(), pairs.end(), [](void* a, void* b) {
        return CompareAccountPairs(static_cast<records::AccountPairRecord*>(a),
                                   static_cast<records::AccountPairRecord*>(b)) < 0;
    });
}

void TAlertAccounts::RefreshAccounts()
{
    // The flag covers the refill, during which the strip's handlers already run and broadcast. It
    // is dropped before the closing broadcasts, which go out once the lists and tabs are settled.
    Reloading = true;
    FillAccountStrip();
    Tabs.RefreshAccountTabs(0);
    form_.FForeignFuturesTab->LoadForeignExchanges();
    Reloading = false;
    form_.FOptionPanel->SwitchToOptionTab();
    form_.BroadcastAccountSync(false);
    form_.BroadcastTabChange();
}

void TAlertAccounts::FillAccountStrip()
{
    orderaccounts::ReadAccountLists(AccountList, PairList, GroupList, LeaderList);
    form_.PanelAccountGroup->SetVisible(!LeaderList.empty());
    // Sorting comes before the batch log-in accounts are moved to the front; the other way round
    // it would mix them in again.
    SortAccountPairs(PairList);
    form_.EnsureBookKeep();
    orderaccounts::PutBatchLoginAccountsFirst(*form_.BookKeepLink, PairList);

    form_.ComboBoxLeader->Clear();
    if (!LeaderList.empty()) {
        char text[BookKeepTextCapacity] = {};
        // Only the first leader is offered, so the box has one entry at most.
        form_.BookKeepLink->AccountFormatString(static_cast<records::AccountRecord*>(LeaderList.front()), text);
        form_.ComboBoxLeader->AddItem(plat::Cp950ToUtf8(text), LeaderList.front());
        form_.ComboBoxLeader->SetItemIndex(0);
    }
    // Called without a leader too, since the group and account boxes are filled from here.
    ComboBoxLeaderChange(form_.ComboBoxLeader);
}

void TAlertAccounts::ClearAccountLists()
{
    // The box and its Tag hold addresses of pairs, so both are emptied along with the lists.
    form_.ComboBoxAccount->Clear();
    form_.ComboBoxAccount->SetTag(0);
    accountIndex_ = 0;
    form_.EnsureBookKeep();
    form_.BookKeepLink->OrderListClear();
    form_.BookKeepLink->MatchListClear();
    AccountList.clear();
    PairList.clear();
    GroupList.clear();
    LeaderList.clear();
    if (form_.Edit1->Visible())
        form_.Edit1->SetVisible(false);
    form_.FMessages->ReportedTab = -1;
    // ShowTabsOfKind brings this tab back for an account of kind 'S'.
    form_.TabSheet4->SetTabVisible(false);
    form_.BookKeepLink->RemoveMsgBox(0);
}

void TAlertAccounts::RefreshAccountEntry(records::AccountRecord* record)
{
    form_.EnsureBookKeep();
    orderaccounts::RefreshAccountItemTexts(form_.ComboBoxAccount, *form_.BookKeepLink, record);
}

void TAlertAccounts::OnReferenceNotice(WPARAM wParam, LPARAM lParam)
{
    // The code is the high word: a wParam of 0x00050000 is notice 5. Codes not listed are ignored.
    switch (static_cast<int>(wParam >> 16 & 0xFFFF)) {
    case 1:
        // For this notice lParam is a record's address, with -1 for none; notice 5 takes a number
        // from its low word instead.
        if (lParam != kNoRecord)
            RefreshAccountEntry(reinterpret_cast<records::AccountRecord*>(lParam));
        break;
    case 2:
        if (form_.CfgCover && form_.CfgCover->GetHintType() == 4)
            form_.FHints->StockHints.ShowStockRiskNotes();
        break;
    case 4:
        form_.ReloadProductLists();
        break;
    case 5:
        form_.FProductLists->RefreshMonthLists(static_cast<std::int32_t>(lParam & 0xFFFF));
        break;
    case 25:
    case 26:
        form_.FForeignFuturesTab->LoadForeignExchanges();
        break;
    default:
        break;
    }
}

orderaccounts::TAccountNoticeSteps TAlertAccounts::AlertFormNoticeSteps()
{
    // Notices is built from these steps before form_ is bound, so form_ may be used only inside
    // the callbacks, never while this list is put together.
    return {
        .LoggedIn = {},
        .ListEnd =
            [this] {
                RefreshAccounts();
                // The quote set-up window, when there is one, comes to the front.
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->objectName() == QLatin1String("QSetupForm") && window->isVisible())
                        window->raise();
            },
        .AccountListed = {},
        .HasAccounts = [this] { return !AccountList.empty(); },
        .ClearAccounts = [this] { ClearAccountLists(); },
        .AccountsChanged = [this] { RefreshAccounts(); },
        .CurrentExchange = [this] { return static_cast<records::ExchangeInfoRecord*>(form_.CurrentExchange); },
        .ActiveTab = [this] { return form_.PageControl1->ActivePageIndex(); },
        .ExchangeChanged = [this] { form_.RebuildExchangeInfo(); },
    };
}

void TAlertAccounts::OnConnectionNotice(WPARAM wParam, LPARAM)
{
    // Code 2 alone empties the lists; they are filled again when an account notice leads to
    // RefreshAccounts.
    if ((wParam >> 16 & 0xFFFF) == 2)
        ClearAccountLists();
}

} // namespace triggerpad
