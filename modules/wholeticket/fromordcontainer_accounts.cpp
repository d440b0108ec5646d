// The container's account selector (HKAPMode): the visible account pairs, sorted or limited to
// the appointed accounts of the user's file, the selection passed to the hosted forms as an
// account-link record, and the pair and page a launch preselects.
#include "modules/wholeticket/fromordcontainer.h"

#include "modules/wholeticket/containeraccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <algorithm>
#include <cstring>

namespace {

// Fills the combo box with account pairs and turns a choice into a link record, which the book
// keeper wraps in a sync item and the container sends to its own window. FillAccounts builds
// pairs_ and the rows together and leaves the first row chosen, but sends no link. SelectAccount
// must come next and SelectionDone last, the order cbbAcctChange also uses. Rows and pairs_ share
// raw pointers to records handed out by the broker link. A reserved pair from a launch value takes
// its own path and leaves the selector as it is.
constexpr UINT kOrderStoreAccount = WM_USER + 7; // 1031

// The second argument must be the address of a vector of pair pointers, since the void pointer
// hides a wrong type from the compiler. Null items are dropped here, so the loops over pairs_ can
// read a record without testing it.
void CollectPair(void* item, void* list)
{
    if (item)
        static_cast<std::vector<records::AccountPairRecord*>*>(list)->push_back(
            static_cast<records::AccountPairRecord*>(item));
}

void CollectGroup(void* item, void* list)
{
    if (item)
        static_cast<std::vector<records::AccountGroupRecord*>*>(list)->push_back(
            static_cast<records::AccountGroupRecord*>(item));
}

// The order form's tab for an account of this kind: futures for 'F', foreign futures for 'S',
// stocks for the others (the classes the account link gives them).
std::uint8_t OrderTabOfKind(char kind)
{
    // The result becomes TabIndex of the account choice. Kinds 'T' and 'M' both reach the default
    // and give 0, as does a kind not known here.
    switch (kind) {
    case 'F':
        return 2;
    case 'S':
        return 4;
    default:
        return 0;
    }
}

// Trims both ends despite its name: spaces and zero characters at the back, but spaces alone at
// the front.
std::string TrimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    return text;
}

} // namespace

void TFromOrdContainer::FillAccounts()
{
    cbbAcct->Clear();
    pairs_.clear();
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(&CollectPair, &pairs_);
    // Without a cover the value is 0, which keeps the order in which the link lists the pairs.
    const int sorting = cover_ ? cover_->GetAccountSortingType() : 0;
    if (sorting == 1) {
        // The stable sort keeps the link's order among pairs that compare equal, so refilling does
        // not shuffle them.
        std::stable_sort(
            pairs_.begin(), pairs_.end(),
            [](records::AccountPairRecord* a, records::AccountPairRecord* b) { return CompareAcctPair(a, b) < 0; });
    } else if (sorting == 2) {
        // The appointed accounts replace the list when the user's file names them.
        std::string name;
        if (brokerlink::OrderFirstAccount)
            if (const records::TOrderLoginRecord* first = brokerlink::OrderFirstAccount())
                name = AppointedFileName(*first);
        const std::string folder = PlatformFolder(12);
        // The path stays empty when either the login's file name or the folder is missing, and the
        // full list is then kept.
        const std::string path = name.empty() || folder.empty() ? std::string() : folder + "/OrderInitialSetup/" + name;
        if (!path.empty() && FileExists(path)) {
            // Cleared only once the file is known to exist. From here the rows come from its lines
            // alone, group by group and in line order.
            pairs_.clear();
            TMemIniFile file(path);
            std::vector<records::AccountGroupRecord*> groups;
            if (brokerlink::ListAccountGroup)
                brokerlink::ListAccountGroup(&CollectGroup, &groups);
            for (records::AccountGroupRecord* group : groups) {
                std::string section = records::FieldString(group->GroupId);
                if (section.empty())
                    section = "00000000000";
                TStringList lines;
                file.ReadSectionValues(section, &lines);
                for (int i = 0; i < lines.Count(); ++i) {
                    const std::optional<records::AccountHeader> key = AppointedAccountKey(lines.Names(i));
                    if (!key)
                        continue;
                    // A value that is not a number reads as 0 and so hides the account, just like
                    // "=0".
                    const bool appointed = std::atoi(lines.ValueFromIndex(i).c_str()) != 0;
                    records::AccountRecord* account =
                        brokerlink::OrderAccount ? brokerlink::OrderAccount(&*key) : nullptr;
                    // Visibility is set in both directions, so a line with 1 also shows an account
                    // that an earlier read hid. Accounts without a line keep their state.
                    if (account && brokerlink::SetAccountVisible)
                        brokerlink::SetAccountVisible(account, appointed);
                    if (!appointed || !brokerlink::OrderAcctPair)
                        continue;
                    if (records::AccountPairRecord* pair =
                            brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&*key)))
                        pairs_.push_back(pair);
                }
            }
        }
        // The flag is set before the call because the notice can lead back to a refill of this
        // container, which would otherwise notify again. The notice goes out in this mode even
        // when no file was found.
        if (!accountsChanged_ && brokerlink::NotifyPartyOfAccountsChanged) {
            accountsChanged_ = true;
            brokerlink::NotifyPartyOfAccountsChanged();
        }
    }
    for (records::AccountPairRecord* pair : pairs_) {
        char buffer[256] = {};
        std::string text;
        // The formatted text arrives in code page 950 and is converted for the combo box. If
        // formatting fails, the row shows the branch code and account number joined by a hyphen.
        if (bookKeep_ && bookKeep_->AccountPairFormatString(pair, buffer))
            text = plat::Cp950ToUtf8(records::FieldString(buffer));
        else
            text = records::FieldString(pair->BranchCode) + "-" + records::FieldString(pair->AccountNo);
        // The record pointer travels with the row, and SelectAccount reads it back from there.
        cbbAcct->AddItem(TrimRight(text), pair);
    }
    if (cbbAcct->ItemCount() > 0)
        cbbAcct->SetItemIndex(0);
    if (plat::DebugOutputEnabled()) {
        std::string line = "[TFromOrdContainer] accounts " + std::to_string(cbbAcct->ItemCount()) + ":";
        for (int i = 0; i < cbbAcct->ItemCount(); ++i)
            line += " " + cbbAcct->ItemText(i);
        ::OutputDebugString(line.c_str());
    }
}

void TFromOrdContainer::SelectAccount()
{
    if (cbbAcct->ItemIndex() < 0)
        return;
    auto* pair = static_cast<records::AccountPairRecord*>(cbbAcct->SelectedObject());
    if (plat::DebugOutputEnabled())
        ::OutputDebugString(("[TFromOrdContainer] selected " + cbbAcct->Text()).c_str());
    tagSyncOrderData link = MakeAccountLink(AccountLinkSelected, pair);
    TSyncItem item{};
    // SendMessage returns only after the message is handled, so the item may live on this stack
    // frame. A posted message would outlive it.
    if (bookKeep_ && bookKeep_->AddSyncData(&item, VNTR_SYNCACCOUNTRECORD, sizeof link, &link))
        ::SendMessage(Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&item));
    if (bookKeep_)
        if (const HWND store = bookKeep_->GetHandle())
            ::PostMessage(store, kOrderStoreAccount, 0, 0);
    // The order form reads no account link of its own kind: it follows a choice made here only
    // through its account choice, on the tab of the pair's market, so that its account (and the
    // caption it gives the container) is the one the selector shows.
    if (pair) {
        TOrderFormAccountChoice choice{};
        choice.TabIndex = OrderTabOfKind(pair->AccountType);
        choice.Pair = pair;
        SendToNamed("AccountForm", WM_ORDERFORMSELECTACCOUNT, 0, reinterpret_cast<LPARAM>(&choice));
    }
}

void TFromOrdContainer::SelectionDone()
{
    if (cbbAcct->ItemIndex() < 0)
        return;
    // This link carries no pair; it marks the end of the choice that SelectAccount announced.
    tagSyncOrderData link = MakeAccountLink(AccountLinkDone, nullptr);
    TSyncItem item{};
    if (bookKeep_ && bookKeep_->AddSyncData(&item, VNTR_SYNCACCOUNTRECORD, sizeof link, &link))
        ::SendMessage(Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&item));
}

void TFromOrdContainer::cbbAcctChange(TComponent*)
{
    SelectAccount();
    SelectionDone();
}

void TFromOrdContainer::ApplyReservedPair(const std::string& value)
{
    const std::optional<TReservedPair> reserved = ParseReservedPair(value);
    if (!reserved || !brokerlink::OrderAcctPair)
        return;
    // For "9A95_1111111_F_2" the first three parts form the key and 2 is the page. A key the link
    // does not know ends here without a message.
    records::AccountPairRecord* pair = brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&reserved->Key));
    if (!pair)
        return;
    // The page comes from the launch value, not from the account's kind, and the message goes to
    // the container's own window instead of to one named form.
    TOrderFormAccountChoice choice{};
    choice.TabIndex = static_cast<std::uint8_t>(reserved->Page);
    choice.Pair = pair;
    ::SendMessage(Handle(), WM_ORDERFORMSELECTACCOUNT, 0, reinterpret_cast<LPARAM>(&choice));
}
