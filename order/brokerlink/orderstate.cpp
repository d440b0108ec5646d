/*
 * Answers how much of an order is open, being deleted or deleted and what may still be done with
 * it, from the entry's main record and its lists of requests, errors and fills. The public tests
 * check their pointers, take the entries lock and pass the work to the "Locked" helpers, which
 * expect the lock held and a main record present. Quantities reported in the main record win over
 * sums worked out from the requests. The rest are lock-free look-ups on single records or a sorted
 * list: exchange numbers, account label, reserve matching and the keyed search.
 */
#include "order/brokerlink/fieldcompare.h"
#include "order/brokerlink/orderstate.h"

#include "common/records/orderrecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using records::EntrustRecord;
using records::ReportEntry;

using fieldcompare::FieldIs;
using fieldcompare::SameText;

namespace {

bool Refused(char status)
{
    return status == 'E' || status == 'M';
}

bool ImmediateOrder(const EntrustRecord& r)
{
    return FieldIs(r.TimeInForce, "IOC") || FieldIs(r.TimeInForce, "FOK");
}

EntrustRecord* At(const records::TRecordList* list, std::int32_t i)
{
    return static_cast<EntrustRecord*>(records::RecordListItem(list, i));
}

// An error record of the entry answers the request.
bool Answered(const ReportEntry& entry, const EntrustRecord& request)
{
    for (std::int32_t i = 0; i < records::RecordListCount(entry.Errors); ++i) {
        const EntrustRecord* e = At(entry.Errors, i);
        if (!e || e->FunctionCode == 'I')
            continue;
        const bool keyA = e->ClientKey[0] != '\0';
        const bool keyB = request.ClientKey[0] != '\0';
        // When both records carry a key, the keys alone decide: different keys are no match even
        // if the route agrees. The route is compared only when a key is missing, and a RouteValue
        // of 0 never matches, since otherwise records without one would pair up.
        if (keyA && keyB) {
            if (SameText(e->ClientKey, request.ClientKey))
                return true;
        } else if (e->ProductClass == request.ProductClass && e->RouteValue != 0 &&
                   e->RouteValue == request.RouteValue) {
            return true;
        }
    }
    return false;
}

// Quantity of requests still under way, for a caller holding the entries lock. A reported
// CancelledQty replaces the sum.
std::int32_t DeletingLocked(const ReportEntry& entry)
{
    const EntrustRecord& m = *entry.Main;
    if (static_cast<unsigned char>(m.ProductClass) == 16)
        return 0;
    if (m.CancelledQty != 0)
        return m.CancelledQty;
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < records::RecordListCount(entry.Requests); ++i) {
        const EntrustRecord* r = At(entry.Requests, i);
        if (!r || r->FunctionCode == 'I')
            continue;
        const char s = r->Status;
        if (s != 'U' && s != 'I' && s != 'X' && s != 'Y' && s != '#')
            continue;
        // Once the entry has AcceptedNew set, requests in status 'X' no longer count.
        if (s == 'X' && entry.AcceptedNew)
            continue;
        // A request that an error record answers has failed, so its quantity must not reduce what
        // is open.
        if (Answered(entry, *r))
            continue;
        sum += r->OrderQty;
    }
    // Several requests may ask for the same lots: two of 6 on an order of 10 add up to 12 and
    // count as 10. The sum is 64-bit so that it cannot overflow before this cap.
    if (sum > m.OrderQty)
        sum = m.OrderQty;
    return static_cast<std::int32_t>(sum);
}

// The order of the tests is the rule: a reported remaining quantity comes first, then the
// effective quantity less fills, and only without both is the figure derived. A zero in these
// fields counts as not reported and falls through to the next test.
std::int32_t OpenLocked(const ReportEntry& entry)
{
    const EntrustRecord& m = *entry.Main;
    if (m.RemainingQty != 0)
        return m.RemainingQty;
    if (m.EffectiveQty != 0)
        return m.EffectiveQty - m.MatchedQty;
    if (m.Status == '@')
        return 0;
    if (m.CancelledQty != 0)
        return m.OrderQty - m.MatchedQty - m.CancelledQty;
    if (m.FunctionCode == 'I' && Refused(m.Status) && m.MatchedQty == 0)
        return 0;
    // With 10 ordered, 3 matched and 4 being deleted, 3 are open. Fills may overtake a pending
    // delete: 8 matched and 4 being deleted give -2, returned as 0.
    const std::int32_t open = m.OrderQty - m.MatchedQty - DeletingLocked(entry);
    return open < 0 ? 0 : open;
}

bool Valid(const ReportEntry* entry)
{
    return entry && entry->Main;
}

} // namespace

std::recursive_mutex& EntriesLock()
{
    // Built on the first call, which the language makes thread-safe, so it does not depend on the
    // order in which static objects start.
    static std::recursive_mutex lock;
    return lock;
}

std::int32_t OpenQuantity(const ReportEntry* entry)
{
    if (!Valid(entry))
        return 0;
    std::lock_guard lock(EntriesLock());
    return OpenLocked(*entry);
}

std::int32_t LeftQuantity(const ReportEntry* entry)
{
    if (!Valid(entry))
        return 0;
    std::lock_guard lock(EntriesLock());
    const EntrustRecord& m = *entry->Main;
    if (m.Flag122 == 'N')
        return 0;
    const std::int32_t open = OpenLocked(*entry);
    if (open == 0 || entry->SecondSymbolRecord)
        return open;
    // The rest of an IOC or FOK order does not stay open, except in session state 3; without
    // exchange info the state counts as not 3.
    if (ImmediateOrder(m) && (!entry->ExchangeInfo || entry->ExchangeInfo->SessionState != 3)) {
        // OpenLocked has already given 0 for a refused 'I' record with no reported quantity and no
        // fill, so what arrives here has one of them and keeps its figure.
        if (m.FunctionCode == 'I' && Refused(m.Status))
            return open;
        return 0;
    }
    return open;
}

std::int32_t DeletingQuantity(const ReportEntry* entry)
{
    if (!Valid(entry))
        return 0;
    std::lock_guard lock(EntriesLock());
    return DeletingLocked(*entry);
}

std::int32_t DeletedQuantity(const ReportEntry* entry)
{
    if (!Valid(entry))
        return 0;
    std::lock_guard lock(EntriesLock());
    const EntrustRecord& m = *entry->Main;
    if (m.CancelledQty != 0)
        return m.CancelledQty;
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < records::RecordListCount(entry->Requests); ++i) {
        const EntrustRecord* r = At(entry->Requests, i);
        // Unlike the deleting sum, this adds CancelQty, not OrderQty, and takes only requests in
        // status 'Y' or 'X'.
        if (r && r->FunctionCode != 'I' && (r->Status == 'Y' || r->Status == 'X'))
            sum += r->CancelQty;
    }
    if (sum > m.OrderQty)
        sum = m.OrderQty;
    return static_cast<std::int32_t>(sum);
}

bool ModifiableOrder(const ReportEntry* entry)
{
    if (!Valid(entry))
        return false;
    std::lock_guard lock(EntriesLock());
    const EntrustRecord& m = *entry->Main;
    // Flag122 overrides everything below: 'N' forbids and 'Y' allows, without a look at session,
    // date or open quantity.
    if (m.Flag122 == 'N')
        return false;
    if (m.Flag122 == 'Y')
        return true;
    const records::ExchangeInfoRecord* info = entry->ExchangeInfo;
    if (!info)
        return false;
    // Status 'W' lifts the trade date condition only; session state 9 still forbids the change.
    if (!(m.Status == 'W' || m.TradeDate >= info->TradeDate) || info->SessionState == 9)
        return false;
    if (entry->SecondSymbolRecord || OpenLocked(*entry) <= 0)
        return false;
    if (Refused(m.Status) && m.FunctionCode == 'I')
        return false;
    if (ImmediateOrder(m))
        return info->SessionState == 3;
    return true;
}

bool AllMatched(const ReportEntry* entry)
{
    if (!Valid(entry))
        return false;
    std::lock_guard lock(EntriesLock());
    // Nothing left is not proof enough, as LeftQuantity is also 0 for Flag122 'N' or a deleted
    // rest, hence the fill test here and the request scan below. LeftQuantity takes the lock
    // again, which works only because it is recursive.
    if (entry->Main->MatchedQty <= 0 || LeftQuantity(entry) != 0)
        return false;
    for (std::int32_t i = 0; i < records::RecordListCount(entry->Requests); ++i) {
        const EntrustRecord* r = At(entry->Requests, i);
        if (r && (r->FunctionCode == 'C' || r->FunctionCode == 'D') && r->Status == 'Y' && FieldIs(r->SourceCode, "ZO"))
            return false;
        // A rest deleted after a part was filled: the order ended, not filled whole.
        if (r && r->FunctionCode == 'D' && r->Status == 'Y')
            return false;
    }
    return entry->Main->FunctionCode != 'D';
}

bool IsTwoLegRecord(const EntrustRecord* record)
{
    if (!record)
        return false;
    // The length is bounded by the field, so a code that fills it without a closing NUL is not
    // read past its end.
    const std::size_t n = strnlen(record->CompoundCode, sizeof record->CompoundCode);
    // A 10-character code decides alone and SecondLeg is not looked at: "ABCDEFG00X" is single,
    // "ABCDEFG12X" has two legs.
    if (n == 10)
        return !(record->CompoundCode[7] == '0' && record->CompoundCode[8] == '0');
    return record->SecondLeg[0] != '\0';
}

std::int32_t FillSum(const ReportEntry* entry, bool firstLegOnly)
{
    if (!entry)
        return 0;
    std::lock_guard lock(EntriesLock());
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < records::RecordListCount(entry->Fills); ++i) {
        const EntrustRecord* f = At(entry->Fills, i);
        if (f && (!firstLegOnly || f->LegNo == 1))
            sum += f->MatchedQty;
    }
    return static_cast<std::int32_t>(sum);
}

TExchangePair DefaultExchangeOfClass(char productClass)
{
    switch (productClass) {
    case 'O':
        return {2, 3};
    case 'S':
        return {16, -1};
    case 'T':
        return {2, 2};
    default: // C, D, F, L and any other letter
        return {1, -1};
    }
}

TExchangePair ExchangeOfReport(const EntrustRecord* record)
{
    if (!record)
        return {1, -1};
    // The class gives the defaults and each number is replaced on its own: class 'O' with Exchange
    // 5 and SubExchange -1 gives {5, 3}.
    TExchangePair p = DefaultExchangeOfClass(record->ProductClass);
    if (record->Exchange != -1)
        p.exchange = record->Exchange;
    if (record->SubExchange != -1)
        p.subExchange = record->SubExchange;
    return p;
}

TExchangePair ExchangeOfKind(std::int32_t kind)
{
    switch (kind) {
    case 7:
        return {2, 2};
    case 8:
        return {2, 3};
    case 16:
        return {16, 65535};
    default: // 1, 2, 3, 13 and any other kind
        return {1, 65535};
    }
}

std::int32_t PermissionBits(const records::AccountRecord* account)
{
    return account ? account->Authority & (AuthorityReadsAccounts | AuthorityNoOrders | AuthoritySigned) : 0;
}

std::string AccountLabel(const records::AccountRecord* account, const std::function<std::string(int)>& text)
{
    if (!account)
        return {};
    int number = 0;
    switch (account->AccountType) {
    case 'T':
        number = 3843;
        break;
    case 'F':
        number = 30252;
        break;
    case 'M':
        number = 3845;
        break;
    case 'S':
        number = 30254;
        break;
    default:
        break;
    }
    // An unlisted account type, or a missing text function, shows as " -- ".
    const std::string type = number && text ? text(number) : std::string(" -- ");
    const std::string branch(account->BranchCode, strnlen(account->BranchCode, sizeof account->BranchCode));
    const std::string accountNo(account->AccountNo, strnlen(account->AccountNo, sizeof account->AccountNo));
    const std::string name(account->Text29, strnlen(account->Text29, sizeof account->Text29));
    char digits[32];
    // The number is padded to seven digits, "12345" becoming "0012345"; an account number that
    // does not start with digits shows as 0000000.
    std::snprintf(digits, sizeof digits, "%07ld", std::strtol(accountNo.c_str(), nullptr, 10));
    return "(" + type + ")" + branch + "-" + digits + " " + name;
}

namespace {

bool TypeOfAccount(char recordType, char accountType)
{
    return recordType == accountType || ((recordType == 'T' || recordType == 'F') && accountType == 'M');
}

template <typename Record>
bool OfAccount(const Record& r, const records::AccountRecord& a)
{
    // The type rule runs one way: a 'T' record fits an 'M' account, but an 'M' record does not fit
    // a 'T' account. With the account at generation 5, records of 4 and later pass and 3 fails;
    // widening to 64 bits keeps the +1 from overflowing.
    return SameText(r.BranchCode, a.BranchCode) && SameText(r.AccountNo, a.AccountNo) &&
        TypeOfAccount(r.AccountType, a.AccountType) &&
        static_cast<std::int64_t>(records::LoadShared(r.Generation)) + 1 >= records::LoadShared(a.ReserveGeneration);
}

} // namespace

bool ReserveOfAccount(const records::ReserveRecord* reserve, const records::AccountRecord* account)
{
    return reserve && account && OfAccount(*reserve, *account);
}

bool ReserveDetailOfAccount(const records::ReserveDetailRecord* detail, const records::AccountRecord* account)
{
    return detail && account && OfAccount(*detail, *account);
}

// A halving search with a 1-based position p and step s. The list must be sorted by the text key,
// not by number: 1000 gives "1000", which sorts before "200". On a hit insertAt stays -1.
void* KeyedSearch(std::int32_t number, const char* text, const records::TRecordList* list, std::int32_t& insertAt)
{
    insertAt = -1;
    const std::int32_t count = records::RecordListCount(list);
    if (count <= 0)
        return nullptr;
    auto key = [](std::int32_t n, const char* t) {
        char buffer[24];
        // 7 with "AB" gives "007AB". Longer keys are cut to the buffer on both sides, so texts
        // that differ only after the cut count as equal.
        std::snprintf(buffer, sizeof buffer, "%03d%s", static_cast<int>(n), t ? t : "");
        return std::string(buffer);
    };
    auto itemKey = [&](std::int32_t index) {
        const auto* bytes = static_cast<const char*>(list->Items[index]);
        std::int32_t n = 0;
        // Copied bytewise, so the item needs no alignment for a 32-bit read.
        std::memcpy(&n, bytes, sizeof n);
        return key(n, bytes + sizeof n);
    };
    const std::string wanted = key(number, text);
    std::int32_t s = count / 2;
    std::int32_t p = s + 1;
    int last = 0;
    for (;;) {
        last = itemKey(p - 1).compare(wanted);
        if (last == 0)
            return list->Items[p - 1];
        if (s == 0)
            break;
        s /= 2;
        // With 4 items the first probe is 3, then 1 or 5, which is clamped to 4, and from 1 the
        // last step reaches 2. The clamps below keep the probe inside the list.
        p += last < 0 ? s + 1 : -(s + 1);
        if (p < 1)
            p = 1;
        if (p > count)
            p = count;
    }
    // The last probe is next to the gap: if its item is greater, the key belongs at that item's
    // 0-based index p - 1, otherwise just after it at p, which may equal the count.
    insertAt = last > 0 ? p - 1 : p;
    return nullptr;
}
