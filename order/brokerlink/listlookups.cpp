#include "order/brokerlink/listlookups.h"

#include "common/records/orderrecords.h"

#include <atomic>
#include <cstring>

namespace {

using namespace records;

// A fixed field against a key text: up to the field's first NUL or its whole width.
template <std::size_t N>
bool FieldIs(const char (&field)[N], const char* text)
{
    const char* t = text ? text : "";
    const std::size_t n = strnlen(field, N);
    return std::strlen(t) == n && std::memcmp(field, t, n) == 0;
}

template <std::size_t N, std::size_t M>
bool SameField(const char (&a)[N], const char (&b)[M])
{
    const std::size_t na = strnlen(a, N);
    const std::size_t nb = strnlen(b, M);
    return na == nb && std::memcmp(a, b, na) == 0;
}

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
        return SameField(p->GroupId, key.GroupId) && SameField(p->BranchCode, key.BranchCode) &&
            SameField(p->AccountNo, key.AccountNo) && p->AccountType == key.AccountType &&
            SameField(p->PairKey, key.PairKey);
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
