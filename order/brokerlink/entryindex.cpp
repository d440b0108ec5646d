/*
 * Finds the order entry a report belongs to through hash maps instead of a scan. Index derives an
 * entry's keys from its main record and files the entry under its account, once for each
 * identifier present and once more in a loose list when it may match without one. entries_ keeps
 * the keys as filed, so Unlink can undo them after the record has changed. FindByReport builds the
 * report's keys in the same way, tests candidates with EntryByReportPasses and returns the passing
 * one with the lowest position.
 */
#include "order/brokerlink/entryindex.h"

#include "order/brokerlink/entrustpool.h"
#include "order/brokerlink/reportlookups.h"

#include "common/records/orderrecords.h"

#include <algorithm>
#include <cstring>

using records::EntrustRecord;
using records::ReportEntry;

namespace {

// Appends a NUL-bounded field to a key's text.
template <typename Key, std::size_t N>
void Append(Key& key, const char (&field)[N])
{
    // A field that fills its array has no NUL, so the length is bounded by N.
    const std::size_t n = strnlen(field, N);
    std::memcpy(key.text + key.size, field, n);
    key.size = static_cast<std::uint8_t>(key.size + n);
}

template <typename Key>
void AccountKey(Key& key, const EntrustRecord& r)
{
    static_assert(sizeof r.BranchCode + 1 + sizeof r.AccountNo <= sizeof key.text);
    Append(key, r.BranchCode);
    // The NUL keeps branch and number apart: "12" with "345" and "123" with "45" would otherwise
    // give the same key.
    key.text[key.size++] = '\0';
    Append(key, r.AccountNo);
}

// The identifiers a report or an entry's main record is found by, in the rule's order.
template <typename Key>
void IdKeys(Key (&ids)[4], const EntrustRecord& r)
{
    if (PresentText(r.SheetNo))
        Append(ids[0], r.SheetNo);
    if (LongTransactionNo(r))
        Append(ids[1], r.TransactionNo);
    // ValidOrderNo gets a copy with a NUL added, since the field itself may be filled to its last
    // byte.
    char orderNo[sizeof r.OrderNo + 1] = {};
    std::memcpy(orderNo, r.OrderNo, sizeof r.OrderNo);
    if (ValidOrderNo(orderNo))
        Append(ids[2], r.OrderNo);
    if (r.ClientKey[0])
        Append(ids[3], r.ClientKey);
}

} // namespace

TEntryIndex::TEntryIndex()
    : memory_(TEntrustPool::Instance().IndexMemory()), entries_(&memory_), accounts_(&memory_)
{
}

TEntryIndex::~TEntryIndex() = default;

TEntryIndex::TKeys TEntryIndex::KeysOf(const EntrustRecord& m)
{
    TKeys k;
    AccountKey(k.account, m);
    IdKeys(k.ids, m);
    // The two ways to pass without a common identifier.
    k.loose = (m.Status == '#' && m.RouteValue != 0) || (k.ids[2].Empty() && m.Value207 != 0);
    return k;
}

// Position is left out, as it is not part of what an entry is filed under.
bool TEntryIndex::SameKeys(const TKeys& a, const TKeys& b)
{
    if (a.loose != b.loose || a.account.View() != b.account.View())
        return false;
    for (int i = 0; i < 4; ++i)
        if (a.ids[i].View() != b.ids[i].View())
            return false;
    return true;
}

void TEntryIndex::Erase(TBucket& bucket, ReportEntry* entry)
{
    const auto it = std::find(bucket.begin(), bucket.end(), entry);
    if (it != bucket.end())
        bucket.erase(it);
}

// Needs the keys as filed, not fresh ones: a changed record would lead to other buckets and leave
// a stale pointer in the old ones. Emptied identifier buckets are erased; the account stays.
void TEntryIndex::Unlink(ReportEntry* entry, const TKeys& keys)
{
    const auto a = accounts_.find(keys.account.View());
    if (a == accounts_.end())
        return;
    for (int i = 0; i < 4; ++i) {
        if (keys.ids[i].Empty())
            continue;
        const auto b = a->second.ids[i].find(keys.ids[i].View());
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
        // An entry with changed keys goes to the end of its new buckets but keeps its position, so
        // bucket order says nothing about rank and FindByReport has to compare positions.
        keys.position = moveToEnd ? nextPosition_++ : it->second.position;
        it->second = keys;
    } else {
        keys.position = nextPosition_++;
        entries_.emplace(entry, keys);
    }
    auto account = accounts_.find(keys.account.View());
    if (account == accounts_.end())
        account = accounts_.try_emplace(std::pmr::string(keys.account.View(), &memory_)).first;
    for (int i = 0; i < 4; ++i) {
        if (keys.ids[i].Empty())
            continue;
        TBuckets& buckets = account->second.ids[i];
        auto bucket = buckets.find(keys.ids[i].View());
        if (bucket == buckets.end())
            bucket = buckets.try_emplace(std::pmr::string(keys.ids[i].View(), &memory_)).first;
        bucket->second.push_back(entry);
    }
    if (keys.loose)
        account->second.loose.push_back(entry);
}

void TEntryIndex::Remove(ReportEntry* entry)
{
    const auto it = entries_.find(entry);
    if (it == entries_.end())
        return;
    // Works from the stored keys; the entry itself is not read.
    Unlink(entry, it->second);
    entries_.erase(it);
}

void TEntryIndex::Clear()
{
    // nextPosition_ runs on, since only the order of positions matters.
    entries_.clear();
    accounts_.clear();
}

ReportEntry* TEntryIndex::FindByReport(const EntrustRecord& r) const
{
    TKeyText account;
    AccountKey(account, r);
    const auto a = accounts_.find(account.View());
    if (a == accounts_.end())
        return nullptr;
    TKeyText ids[4];
    IdKeys(ids, r);
    ReportEntry* best = nullptr;
    std::uint64_t bestPosition = 0;
    auto consider = [&](ReportEntry* e) {
        const auto k = entries_.find(e);
        // An entry behind the best cannot win, so the rule is not run for it; this also keeps the
        // best from being tested again under another identifier.
        if (k == entries_.end() || (best && k->second.position >= bestPosition))
            return;
        if (EntryByReportPasses(r, *e->Main)) {
            best = e;
            bestPosition = k->second.position;
        }
    };
    for (int i = 0; i < 4; ++i) {
        if (ids[i].Empty())
            continue;
        const auto b = a->second.ids[i].find(ids[i].View());
        if (b != a->second.ids[i].end())
            for (ReportEntry* e : b->second)
                consider(e);
    }
    // Tried even when an identifier has matched already, because a loose entry with a lower
    // position still wins.
    for (ReportEntry* e : a->second.loose)
        consider(e);
    return best;
}
