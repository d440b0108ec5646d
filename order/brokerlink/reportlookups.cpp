
#include "order/brokerlink/entrustpool.h"
#include "order/brokerlink/fieldcompare.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/reportlookups.h"
#include "order/brokerlink/utilitykit.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using records::EntrustRecord;
using records::ReportEntry;

using fieldcompare::FieldIs;
using fieldcompare::SameText;

namespace {

using records::FieldString;

template <std::size_t N>
bool ValidNumber(const char (&field)[N])
{
    char copy[N + 1];
    std::memcpy(copy, field, N);
    copy[N] = '\0';
    return ValidOrderNo(copy);
}

EntrustRecord* At(const records::TRecordList* list, std::int32_t i)
{
    return static_cast<EntrustRecord*>(records::RecordListItem(list, i));
}

template <typename Rule>
EntrustRecord* FindIn(const records::TRecordList* list, const EntrustRecord& r, Rule rule)
{
    for (std::int32_t i = 0; i < records::RecordListCount(list); ++i)
        if (EntrustRecord* q = At(list, i); q && rule(r, *q))
            return q;
    return nullptr;
}

template <typename Rule>
ReportEntry* Scan(const std::vector<void*>& entries, const EntrustRecord& r, Rule rule)
{
    for (void* p : entries) {
        auto* e = static_cast<ReportEntry*>(p);
        if (e && e->Main && rule(r, *e->Main))
            return e;
    }
    return nullptr;
}

} // namespace

bool PresentText(const char* text)
{
    return text && text[0] != '\0' && text[0] != ' ';
}

bool LongTransactionNo(const EntrustRecord& r)
{
    return strnlen(r.TransactionNo, sizeof r.TransactionNo) > 10;
}

bool ValidOrderNo(const char* text)
{
    if (!text || !*text)
        return false;
    if (text[0] < '0' || text[0] > '9')
        return true;
    return std::strtol(text, nullptr, 10) != 0;
}

bool ReportAccountRule(const EntrustRecord& r, const EntrustRecord& m)
{
    if ((r.AccountType == 'T' || r.AccountType == 'F') && r.AccountType != m.AccountType)
        return false;
    return SameText(r.BranchCode, m.BranchCode) && SameText(r.AccountNo, m.AccountNo);
}

bool RefusedBeforeExchange(const EntrustRecord& r)
{
    return !PresentText(r.SheetNo) && r.ExchangeTime == 0;
}

bool EntryByReportPasses(const EntrustRecord& r, const EntrustRecord& m)
{
    if (!ReportAccountRule(r, m))
        return false;
    if (PresentText(r.SheetNo) && PresentText(m.SheetNo)) {
        if (!SameText(r.SheetNo, m.SheetNo))
            return false;
    } else if (LongTransactionNo(r) && LongTransactionNo(m)) {
        if (!SameText(r.TransactionNo, m.TransactionNo))
            return false;
    } else if (ValidNumber(r.OrderNo) && ValidNumber(m.OrderNo)) {
        if (!SameText(r.OrderNo, m.OrderNo))
            return false;
    } else if (r.ClientKey[0] && m.ClientKey[0]) {
        if (!SameText(r.ClientKey, m.ClientKey))
            return false;
    } else if (r.RouteValue != 0 && m.RouteValue != 0 && m.Status == '#') {
        if (r.SourceCode[0] == 'H' && m.SourceCode[0] == 'H' && r.RouteValue != m.RouteValue)
            return false;
    } else {
        if (ValidNumber(m.OrderNo))
            return false;
        if (!(r.Value207 != 0 && m.Value207 != 0 && r.Value207 == m.Value207))
            return false;
    }
    if (r.Value108 != 0 && m.Value108 != 0)
        return r.Value108 == m.Value108;
    return r.TradeDate == m.TradeDate || r.TradeDate == 0 || m.TradeDate == 0;
}

bool EntryByConditionPasses(const EntrustRecord& r, const EntrustRecord& m)
{
    if (FieldIs(m.OrderNo, "!!"))
        return r.OrderDate == m.OrderDate && r.ConditionNo == m.ConditionNo;
    return ReportAccountRule(r, m) && SameText(r.BatchCode, m.BatchCode) && r.OrderDate == m.OrderDate &&
        r.Value207 == m.Value207;
}

bool EntryByIdentifierPasses(const EntrustRecord& r, const EntrustRecord& m)
{
    if (!ReportAccountRule(r, m))
        return false;
    if (PresentText(r.SheetNo) && PresentText(m.SheetNo))
        return SameText(r.SheetNo, m.SheetNo);
    if (LongTransactionNo(r) && LongTransactionNo(m))
        return SameText(r.TransactionNo, m.TransactionNo);
    return SameText(r.OrderNo, m.OrderNo);
}

bool FillPasses(const EntrustRecord& r, const EntrustRecord& f)
{
    return ReportAccountRule(r, f) && SameText(r.SheetNo, f.SheetNo) && SameText(r.Text36, f.Text36) &&
        SameText(r.Symbol, f.Symbol);
}

bool RequestPasses(const EntrustRecord& r, const EntrustRecord& q)
{
    if (r.ClientKey[0] && q.ClientKey[0])
        return SameText(r.ClientKey, q.ClientKey);
    if (r.RouteValue != 0 && q.RouteValue != 0)
        return r.RouteValue == q.RouteValue;
    if (RequestDateRuleHolds(r) && (r.OrderDate != q.OrderDate || r.OrderTime != q.OrderTime))
        return false;
    if (!ReportAccountRule(r, q))
        return false;
    if (!ValidNumber(q.OrderNo))
        return true;
    return SameText(r.OrderNo, q.OrderNo);
}

bool RequestByTransactionPasses(const EntrustRecord& r, const EntrustRecord& q)
{
    return r.OrderDate == q.OrderDate && r.RouteValue == q.RouteValue && SameText(r.TransactionNo, q.TransactionNo);
}

bool ErrorPasses(const EntrustRecord& r, const EntrustRecord& e)
{
    return ReportAccountRule(r, e) && SameText(r.OrderNo, e.OrderNo) && r.OrderDate == e.OrderDate &&
        r.OrderTime == e.OrderTime;
}

EntrustRecord* FindFill(const ReportEntry& entry, const EntrustRecord& r)
{
    return FindIn(entry.Fills, r, FillPasses);
}

EntrustRecord* FindRequest(const ReportEntry& entry, const EntrustRecord& r)
{
    return FindIn(entry.Requests, r, RequestPasses);
}

EntrustRecord* FindRequestByTransaction(const ReportEntry& entry, const EntrustRecord& r)
{
    return FindIn(entry.Requests, r, RequestByTransactionPasses);
}

EntrustRecord* FindError(const ReportEntry& entry, const EntrustRecord& r)
{
    return FindIn(entry.Errors, r, ErrorPasses);
}

ReportEntry* ScanEntryByReport(const std::vector<void*>& entries, const EntrustRecord& r)
{
    return Scan(entries, r, EntryByReportPasses);
}

ReportEntry* ScanEntryByCondition(const std::vector<void*>& entries, const EntrustRecord& r)
{
    return Scan(entries, r, EntryByConditionPasses);
}

ReportEntry* ScanEntryByIdentifier(const std::vector<void*>& entries, const EntrustRecord& r)
{
    return Scan(entries, r, EntryByIdentifierPasses);
}

EntrustRecord* CopyEntrust(const EntrustRecord* from, ReportEntry* owner)
{
    EntrustRecord* copy = TEntrustPool::Instance().Allocate();
    if (!copy)
        throw EOutOfMemory("CreateEntrust");
    if (from)
        std::memcpy(copy, from, sizeof *copy);
    copy->Owner = owner;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Reserve look-ups

bool ReservePasses(const records::ReserveRecord& stored, const records::ReserveRecord& key)
{
    return SameText(stored.BranchCode, key.BranchCode) && SameText(stored.AccountNo, key.AccountNo) &&
        (key.AccountType == 0 || stored.AccountType == key.AccountType) && SameText(stored.Symbol, key.Symbol) &&
        (key.Market < 4 || key.Market == 13 || stored.Market == key.Market) && stored.ComboId == key.ComboId;
}

bool CompositePasses(const records::CompositeRecord& stored, const char* branch, const char* accountNo, char type,
                     std::int32_t comboId)
{
    return comboId != 0 && stored.ComboId == comboId && FieldIs(stored.BranchCode, branch) &&
        FieldIs(stored.AccountNo, accountNo) && (type == 0 || stored.AccountType == type);
}

bool ReserveDetailPasses(const records::ReserveDetailRecord& stored, const records::ReserveDetailRecord& key)
{
    return stored.DetailKey == key.DetailKey && SameText(stored.BranchCode, key.BranchCode) &&
        SameText(stored.AccountNo, key.AccountNo) && (key.AccountType == 0 || stored.AccountType == key.AccountType);
}

bool ReserveSymbolsPasses(const records::ReserveSymbols& stored, const char* branch, const char* accountNo, char type)
{
    return FieldIs(stored.BranchCode, branch) && FieldIs(stored.AccountNo, accountNo) &&
        (type == 0 || stored.AccountType == type);
}

records::ReserveSymbolEntry* FindReserveSymbolEntry(const records::ReserveSymbols& symbols, std::int16_t exchange,
                                                    const char* code)
{
    for (std::int32_t i = 0; i < records::RecordListCount(symbols.Symbols); ++i) {
        auto* e = static_cast<records::ReserveSymbolEntry*>(records::RecordListItem(symbols.Symbols, i));
        if (e && e->Exchange == exchange && FieldIs(e->Code, code))
            return e;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TEntryIndex

TEntryIndex::TKeys TEntryIndex::KeysOf(const EntrustRecord& m)
{
    TKeys k;
    k.account = FieldString(m.BranchCode);
    k.account.push_back('\0');
    k.account += FieldString(m.AccountNo);
    if (PresentText(m.SheetNo))
        k.ids[0] = FieldString(m.SheetNo);
    if (LongTransactionNo(m))
        k.ids[1] = FieldString(m.TransactionNo);
    if (ValidNumber(m.OrderNo))
        k.ids[2] = FieldString(m.OrderNo);
    if (m.ClientKey[0])
        k.ids[3] = FieldString(m.ClientKey);
    // The two ways to pass without a common identifier.
    k.loose = (m.Status == '#' && m.RouteValue != 0) || (k.ids[2].empty() && m.Value207 != 0);
    return k;
}

bool TEntryIndex::SameKeys(const TKeys& a, const TKeys& b)
{
    return a.loose == b.loose && a.account == b.account && a.ids[0] == b.ids[0] && a.ids[1] == b.ids[1] &&
        a.ids[2] == b.ids[2] && a.ids[3] == b.ids[3];
}

void TEntryIndex::Erase(TBucket& bucket, ReportEntry* entry)
{
    const auto it = std::find_if(bucket.begin(), bucket.end(), [entry](const TSlot& s) { return s.entry == entry; });
    if (it != bucket.end())
        bucket.erase(it);
}

void TEntryIndex::Unlink(ReportEntry* entry, const TKeys& keys)
{
    const auto a = accounts_.find(keys.account);
    if (a == accounts_.end())
        return;
    for (int i = 0; i < 4; ++i) {
        if (keys.ids[i].empty())
            continue;
        const auto b = a->second.ids[i].find(keys.ids[i]);
        if (b == a->second.ids[i].end())
            continue;
        Erase(b->second, entry);
        if (b->second.empty())
            a->second.ids[i].erase(b);
    }
    if (keys.loose)
        Erase(a->second.loose, entry);
}

void TEntryIndex::Index(ReportEntry* entry, bool moveToEnd)
{
    if (!entry || !entry->Main)
        return;
    TKeys keys = KeysOf(*entry->Main);
    const auto it = entries_.find(entry);
    if (it != entries_.end()) {
        // Most reports leave an entry's keys as they were: nothing to move then.
        if (!moveToEnd && SameKeys(it->second, keys))
            return;
        Unlink(entry, it->second);
        keys.position = moveToEnd ? nextPosition_++ : it->second.position;
        it->second = keys;
    } else {
        keys.position = nextPosition_++;
        entries_.emplace(entry, keys);
    }
    TAccount& account = accounts_[keys.account];
    for (int i = 0; i < 4; ++i)
        if (!keys.ids[i].empty())
            account.ids[i][keys.ids[i]].push_back(TSlot{entry, keys.position});
    if (keys.loose)
        account.loose.push_back(TSlot{entry, keys.position});
}

void TEntryIndex::Remove(ReportEntry* entry)
{
    const auto it = entries_.find(entry);
    if (it == entries_.end())
        return;
    Unlink(entry, it->second);
    entries_.erase(it);
}

void TEntryIndex::Clear()
{
    entries_.clear();
    accounts_.clear();
}

ReportEntry* TEntryIndex::FindByReport(const EntrustRecord& r) const
{
    std::string account = FieldString(r.BranchCode);
    account.push_back('\0');
    account += FieldString(r.AccountNo);
    const auto a = accounts_.find(account);
    if (a == accounts_.end())
        return nullptr;
    std::string ids[4];
    if (PresentText(r.SheetNo))
        ids[0] = FieldString(r.SheetNo);
    if (LongTransactionNo(r))
        ids[1] = FieldString(r.TransactionNo);
    if (ValidNumber(r.OrderNo))
        ids[2] = FieldString(r.OrderNo);
    if (r.ClientKey[0])
        ids[3] = FieldString(r.ClientKey);
    ReportEntry* best = nullptr;
    std::uint64_t bestPosition = 0;
    auto consider = [&](const TSlot& s) {
        if (best && s.position >= bestPosition)
            return;
        if (EntryByReportPasses(r, *s.entry->Main)) {
            best = s.entry;
            bestPosition = s.position;
        }
    };
    for (int i = 0; i < 4; ++i) {
        if (ids[i].empty())
            continue;
        const auto b = a->second.ids[i].find(ids[i]);
        if (b != a->second.ids[i].end())
            for (const TSlot& s : b->second)
                consider(s);
    }
    for (const TSlot& s : a->second.loose)
        consider(s);
    return best;
}
