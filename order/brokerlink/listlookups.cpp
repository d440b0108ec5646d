#include "order/brokerlink/fieldcompare.h"
#include "order/brokerlink/listlookups.h"

#include "common/records/orderrecords.h"

#include <atomic>
#include <cstring>

using fieldcompare::FieldIs;
using fieldcompare::SameText;

namespace {

using namespace records;

bool Empty(const char* text)
{
    return !text || !*text;
}

std::atomic<bool> g_vellonMode{false};

} // namespace

void SetVellonMode(bool on)
{
    g_vellonMode = on;
}

bool VellonMode()
{
    return g_vellonMode.load();
}

bool RequestDateRuleHolds(const EntrustRecord& report)
{
    return !g_vellonMode.load() || report.ProductClass == 'T' || report.ProductClass == 'O' ||
        report.FunctionCode != 'I';
}

bool AccountTypeMatches(char asked, char recordType)
{
    return asked == 0 || asked == recordType || ((asked == 'T' || asked == 'F') && recordType == 'M');
}

AccountRecord* FindAccountIn(TOrderLists& lists, TOrderListKind kind, const char* branch, const char* accountNo,
                             char type)
{
    if (Empty(branch) || Empty(accountNo))
        return nullptr;
    return static_cast<AccountRecord*>(lists.Find(kind, [&](void* r) {
        const auto* a = static_cast<const AccountRecord*>(r);
        return FieldIs(a->BranchCode, branch) && FieldIs(a->AccountNo, accountNo) &&
            AccountTypeMatches(type, a->AccountType);
    }));
}

AccountRecord* FindAccount(TOrderLists& lists, const char* branch, const char* accountNo, char type)
{
    for (TOrderListKind kind :
         {TOrderListKind::OrderAccounts, TOrderListKind::ErrorAccounts, TOrderListKind::AccountLeaders})
        if (AccountRecord* a = FindAccountIn(lists, kind, branch, accountNo, type))
            return a;
    return nullptr;
}

AccountItemRecord* FindAccountItem(TOrderLists& lists, const char* branch, const char* accountNo, char type)
{
    return static_cast<AccountItemRecord*>(lists.Find(TOrderListKind::AccountItems, [&](void* r) {
        const auto* i = static_cast<const AccountItemRecord*>(r);
        return FieldIs(i->Item.BranchCode, branch) && FieldIs(i->Item.AccountNo, accountNo) &&
            AccountTypeMatches(i->Item.AccountType, type);
    }));
}

AccountPairRecord* FindPairByAccount(TOrderLists& lists, const char* branch, const char* accountNo, char type)
{
    return static_cast<AccountPairRecord*>(lists.Find(TOrderListKind::AccountPairs, [&](void* r) {
        const auto* p = static_cast<const AccountPairRecord*>(r);
        return FieldIs(p->BranchCode, branch) && FieldIs(p->AccountNo, accountNo) && p->AccountType == type;
    }));
}

AccountPairRecord* FindPair(TOrderLists& lists, const AccountPairRecord& key)
{
    return static_cast<AccountPairRecord*>(lists.Find(TOrderListKind::AccountPairs, [&](void* r) {
        const auto* p = static_cast<const AccountPairRecord*>(r);
        return SameText(p->GroupId, key.GroupId) && SameText(p->BranchCode, key.BranchCode) &&
            SameText(p->AccountNo, key.AccountNo) && p->AccountType == key.AccountType &&
            SameText(p->PairKey, key.PairKey);
    }));
}

AccountPairRecord* FindPairByGroup(TOrderLists& lists, const char* groupId)
{
    return static_cast<AccountPairRecord*>(lists.Find(TOrderListKind::AccountPairs, [&](void* r) {
        return FieldIs(static_cast<const AccountPairRecord*>(r)->GroupId, groupId);
    }));
}

AccountGroupRecord* FindGroup(TOrderLists& lists, const char* groupId)
{
    return static_cast<AccountGroupRecord*>(lists.Find(TOrderListKind::AccountGroups, [&](void* r) {
        return FieldIs(static_cast<const AccountGroupRecord*>(r)->GroupId, groupId);
    }));
}

AmountRecord* FindAmounts(TOrderLists& lists, const char* branch, const char* accountNo, char type)
{
    return static_cast<AmountRecord*>(lists.Find(TOrderListKind::AmountEntries, [&](void* r) {
        const auto* a = static_cast<const AmountRecord*>(r);
        return FieldIs(a->BranchCode, branch) && FieldIs(a->AccountNo, accountNo) &&
            (type == 0 || a->AccountType == type);
    }));
}
