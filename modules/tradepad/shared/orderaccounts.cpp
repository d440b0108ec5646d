/*
 * Reads the order link's records into plain pointer vectors, reorders and formats them for the
 * account lists, and turns the link's notices into calls on a window's own steps. The link's
 * functions are reached through pointers that may be unbound, so each is tested before its call
 * and its absence leaves a list empty or an action undone. Sorting and item texts come from the
 * order data store, whose texts pass through ItemText before they are shown. The notice class
 * keeps no account state: it asks the window's callbacks what is shown at the moment a notice
 * comes.
 */
#include "modules/tradepad/shared/orderaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderacct.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "components/controls/pages.h"

#include <QtGui/QFontMetrics>

#include <algorithm>

namespace orderaccounts {

// Null counts as empty text, and a text of blanks and tabs alone gives an empty string.
std::string ItemText(const char* text)
{
    std::string s = plat::Cp950ToUtf8(text ? text : "");
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

namespace {

constexpr LPARAM kNoRecord = -1;

// The link hands list back as an untyped pointer and the cast is unchecked, so whatever is passed
// along with this callback must be a std::vector<void*>.
void AppendRecord(void* record, void* list)
{
    if (list)
        static_cast<std::vector<void*>*>(list)->push_back(record);
}

} // namespace

void ReadAccountLists(std::vector<void*>& accounts, std::vector<void*>& pairs, std::vector<void*>& groups,
                      std::vector<void*>& leaders)
{
    accounts.clear();
    pairs.clear();
    groups.clear();
    leaders.clear();
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&AppendRecord, &accounts);
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(&AppendRecord, &pairs);
    if (brokerlink::ListAccountGroup)
        brokerlink::ListAccountGroup(&AppendRecord, &groups);
    if (brokerlink::ListAccountLeader)
        brokerlink::ListAccountLeader(&AppendRecord, &leaders);
}

void PutBatchLoginAccountsFirst(TBookKeepInterface& bookKeep, std::vector<void*>& pairs)
{
    TList batch;
    bookKeep.GetBatchLoginAcctList(&batch);
    // With no batch accounts the list stays wholly as it was; the first received account is not
    // moved up either.
    if (batch.Count() == 0)
        return;
    batch.Insert(0, brokerlink::OrderFirstRecvAccount ? brokerlink::OrderFirstRecvAccount() : nullptr);
    // Walks backwards because each hit goes to the very front. With batch R, A, B and pairs X, B,
    // R, A the list becomes B X R A, then A B X R, then R A B X. An account that occurs twice in
    // batch is simply moved again and ends at its earliest place.
    for (int i = batch.Count() - 1; i >= 0; --i) {
        void* account = batch.Items(i);
        if (!account)
            continue;
        const auto found = std::find_if(pairs.begin(), pairs.end(), [account](void* pair) {
            return TAcctPair(static_cast<records::AccountPairRecord*>(pair)).GetOrderAccountRecord() == account;
        });
        if (found == pairs.end())
            continue;
        // The pointer is saved first, since erase invalidates the iterator.
        void* pair = *found;
        pairs.erase(found);
        pairs.insert(pairs.begin(), pair);
    }
}

void SortBySetAccount(TBookKeepInterface& bookKeep, std::vector<void*>& pairs)
{
    // The store sorts a TList, so the pointers make a round trip through one; pairs ends up
    // holding exactly what the sort leaves in it.
    TList list;
    for (void* pair : pairs)
        list.Add(pair);
    bookKeep.SortBySetAccount(&list);
    pairs.clear();
    for (int i = 0; i < list.Count(); ++i)
        pairs.push_back(list.Items(i));
}

void RefreshAccountItemTexts(TComboBox* box, TBookKeepInterface& bookKeep, records::AccountRecord* record)
{
    if (!box || !record)
        return;
    const TOrderAcct account(record);
    const char accountType = account.GetAccountType();
    // Deleting and inserting items can shift the selection, so the index is kept here and set
    // again after the loop.
    const int selected = box->ItemIndex();
    for (int i = 0; i < box->ItemCount(); ++i) {
        auto* pairRecord = static_cast<records::AccountPairRecord*>(box->ItemObject(i));
        if (!pairRecord)
            continue;
        const TAcctPair pair(pairRecord);
        const char pairType = pair.GetAccountType();
        // Refuses only a pair of type 'M' whose account is none of 'M', 'T' and 'F'. For a pair of
        // another type the branch and account number alone decide.
        const bool typeMatches = accountType == pairType || pairType != 'M' || accountType == 'T' || accountType == 'F';
        if (typeMatches && pair.GetBranchCode() == account.GetBranchCode() &&
            pair.GetAccountNo() == account.GetAccountNo()) {
            char text[BookKeepTextCapacity] = {};
            bookKeep.AccountPairFormatString(pairRecord, text);
            // The new item goes back to the same index with the same record, so the count and the
            // loop's position stay valid.
            box->DeleteItem(i);
            box->InsertItem(i, ItemText(text), pairRecord);
        }
    }
    box->SetItemIndex(selected);
}

void FitTabWidths(const COrderCfgTypeCover* config, TPageControles* pages, QWidget* accounts)
{
    if (!config || config->GetTradePadUIStyle() != 1)
        return;
    const QFontMetrics metrics(pages->font());
    int total = 0;
    int last = 0;
    for (int i = 0; i < pages->PageCount(); ++i) {
        TCustomTabSheetes* sheet = pages->Pages(i);
        if (!sheet->TabVisible())
            continue;
        // Hidden tabs never reach this line, so last ends as the width of the last visible tab.
        // Captions of 40 and 60 pixels with "00" 14 wide give 54 + 74 = 128, and the strip becomes
        // 128 + 74 = 202.
        last = metrics.horizontalAdvance(QString::fromStdString(sheet->Caption())) + metrics.horizontalAdvance("00");
        total += last;
    }
    pages->resize(total + last, pages->height());
    accounts->move(pages->x() + pages->width(), accounts->y());
}

void ShowCertificateSetup(records::AccountPairRecord* pair, WPARAM wParam)
{
    if (!pair)
        return;
    const TAcctPair acctPair(pair);
    const records::AccountHeader& key = acctPair.GetAccountKey();
    records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&key) : nullptr;
    if (account && brokerlink::ShowCertFileSetup)
        brokerlink::ShowCertFileSetup(account, wParam != 0 ? 1 : 0);
}

// Only LoggedIn and AccountListed are tested before use. The other steps must be set, since
// calling an empty std::function throws.
TAccountNotices::TAccountNotices(TAccountNoticeSteps steps) : steps_(std::move(steps)) { }

void TAccountNotices::OnAccountNotice(WPARAM wParam, LPARAM lParam)
{
    switch (NoticeFunction(wParam)) {
    case 1:
        if (steps_.LoggedIn)
            steps_.LoggedIn();
        // The end mark -1 is sorted out before lParam is taken as a pointer. With 0 only LoggedIn
        // runs.
        if (lParam == kNoRecord)
            steps_.ListEnd();
        else if (lParam && steps_.AccountListed)
            steps_.AccountListed(reinterpret_cast<records::AccountRecord*>(lParam));
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
        // A failed log-in clears nothing while the window still has order accounts.
        if (lParam != 0 && !steps_.HasAccounts())
            steps_.ClearAccounts();
        break;
    case 11:
        steps_.AccountsChanged();
        break;
    default:
        break;
    }
}

void TAccountNotices::OnExchangeNotice(WPARAM wParam, LPARAM lParam)
{
    // Both 0 and -1 must be turned away here, because the record is dereferenced just below.
    if (NoticeFunction(wParam) != 1 || lParam == 0 || lParam == kNoRecord)
        return;
    auto* record = reinterpret_cast<records::ExchangeInfoRecord*>(lParam);
    const int kind = record->MarketKind;
    const int tab = steps_.ActiveTab();
    // Records are compared by address. A notice of kind 8 refreshes the window on tab 2 whichever
    // record it brings; on tab 3 it does so only if it is the record shown.
    if (record == steps_.CurrentExchange() || (kind == 7 && tab == 3) || (kind == 8 && tab == 2))
        steps_.ExchangeChanged();
}

} // namespace orderaccounts
