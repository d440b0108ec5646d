/*
 * Keeps lists of raw record pointers by kind and delays their freeing so that a walk in progress
 * never reads a record these lists have freed. A record normally passes from current_ to retired_,
 * then to pending_, and is freed from there once walkers_ is zero. ForEach raises that count, and
 * the last walk to end does the frees that piled up meanwhile. One mutex guards all of this state,
 * and methods ending in Locked expect the caller to hold it. The free functions at the top encode
 * which nested data each kind owns.
 */
#include "order/brokerlink/orderlists.h"

#include "order/brokerlink/entrustpool.h"

#include "common/records/orderrecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using namespace records;

// Frees the list's items, its pointer array and its header. Null lists, null arrays and null slots
// are accepted, so partly filled records can be released too.
void FreeList(TRecordList* list, void (*item)(void*))
{
    if (!list)
        return;
    for (std::int32_t i = 0; i < list->Count; ++i)
        if (list->Items && list->Items[i])
            item(list->Items[i]);
    std::free(list->Items);
    std::free(list);
}

void FreePlain(void* p)
{
    std::free(p);
}

void FreeEntrust(void* p)
{
    auto* e = static_cast<EntrustRecord*>(p);
    if (!e)
        return;
    // The message is a separate heap block, while the record itself goes back to the pool instead
    // of to free, so the message has to go first.
    std::free(e->Message);
    TEntrustPool::Instance().Release(e);
}

void FreeReportEntry(void* p)
{
    auto* r = static_cast<ReportEntry*>(p);
    if (!r)
        return;
    FreeEntrust(r->Main);
    FreeList(r->Fills, FreeEntrust);
    FreeList(r->Requests, FreeEntrust); // PendingRequest and AcceptedNew point in here
    FreeList(r->Errors, FreeEntrust);
    // ConditionStatus belongs to the condition-status list, which frees it.
    std::free(r);
}

void FreeReserve(void* p)
{
    auto* r = static_cast<ReserveRecord*>(p);
    if (!r)
        return;
    FreeList(r->Details, FreePlain);
    std::free(r);
}

void FreeComposite(void* p)
{
    auto* c = static_cast<CompositeRecord*>(p);
    if (!c)
        return;
    // The no-op callback frees the array and header but leaves the legs alone; they are released
    // under CompositeData, and freeing them here as well would free them twice.
    FreeList(c->Legs, [](void*) {}); // the legs belong to their own list
    std::free(c);
}

void FreePositionLine(void* p)
{
    auto* l = static_cast<PositionLine*>(p);
    if (!l)
        return;
    std::free(l->Message);
    std::free(l);
}

void FreeReserveDetail(void* p)
{
    auto* d = static_cast<ReserveDetailRecord*>(p);
    if (!d)
        return;
    FreeList(d->Lines, FreePositionLine);
    std::free(d);
}

void FreeReserveSymbols(void* p)
{
    auto* s = static_cast<ReserveSymbols*>(p);
    if (!s)
        return;
    FreeList(s->Symbols, FreePlain);
    std::free(s);
}

void FreeExchangeInfo(void* p)
{
    auto* e = static_cast<ExchangeInfoRecord*>(p);
    if (!e)
        return;
    std::free(e->StatusText);
    std::free(e->SectionText);
    std::free(e);
}

void FreeNothing(void*) { }

// An account's log-in and certificate passwords do not outlive it in freed memory.
void FreeAccount(void* p)
{
    auto* a = static_cast<AccountRecord*>(p);
    if (!a)
        return;
    // A plain memset just before free may be dropped by the optimiser as a dead store;
    // explicit_bzero is not.
    explicit_bzero(a->LoginSecret, sizeof a->LoginSecret);
    explicit_bzero(a->CertPassword, sizeof a->CertPassword);
    std::free(a);
}

TOrderLists::TRelease DefaultRelease(TOrderListKind kind)
{
    switch (kind) {
    case TOrderListKind::AccountLeaders:
        return FreeNothing;
    case TOrderListKind::OrderAccounts:
    case TOrderListKind::ErrorAccounts:
        return FreeAccount;
    case TOrderListKind::NoticeCopies:
        return FreeEntrust;
    case TOrderListKind::OrderEntries:
        return FreeReportEntry;
    case TOrderListKind::Reserves:
    case TOrderListKind::CompositeData: // the composites' legs are reserve records
        return FreeReserve;
    case TOrderListKind::CompositePositions:
        return FreeComposite;
    case TOrderListKind::ReserveDetails:
        return FreeReserveDetail;
    case TOrderListKind::SymbolsInReserve:
        return FreeReserveSymbols;
    case TOrderListKind::ExchangeInfo:
        return FreeExchangeInfo;
    // Suits only flat records from malloc. A kind whose records own further allocations needs its
    // own case, or those leak.
    default:
        return FreePlain;
    }
}

int Index(TOrderListKind kind)
{
    return static_cast<int>(kind);
}

} // namespace

TOrderLists::TOrderLists()
{
    for (int k = 0; k < OrderListKinds; ++k)
        release_[k] = DefaultRelease(static_cast<TOrderListKind>(k));
}

TOrderLists::~TOrderLists()
{
    FreeAll();
    // Nothing walks any more once the owner is destroyed.
    std::lock_guard lock(mutex_);
    // FreeAll leaves everything in pending_ if the walker count is above zero, so the count is
    // forced to zero and the collection repeated.
    walkers_ = 0;
    CollectLocked();
}

void TOrderLists::ReleaseRecord(TOrderListKind kind, void* record)
{
    // Uses the built-in release for the kind, even where SetRelease has installed another.
    DefaultRelease(kind)(record);
}

void TOrderLists::SetRelease(TOrderListKind kind, TRelease release)
{
    std::lock_guard lock(mutex_);
    // The release is looked up when a record is freed, not when it is retired, so a change also
    // applies to records already waiting. Null restores the default.
    release_[Index(kind)] = release ? release : DefaultRelease(kind);
}

void TOrderLists::Append(TOrderListKind kind, void* record)
{
    if (!record)
        return;
    std::lock_guard lock(mutex_);
    current_[Index(kind)].push_back(record);
}

void TOrderLists::Prepend(TOrderListKind kind, void* record)
{
    if (!record)
        return;
    std::lock_guard lock(mutex_);
    auto& cur = current_[Index(kind)];
    cur.insert(cur.begin(), record);
}

void TOrderLists::Sort(TOrderListKind kind, const std::function<bool(const void*, const void*)>& less)
{
    std::lock_guard lock(mutex_);
    auto& cur = current_[Index(kind)];
    std::stable_sort(cur.begin(), cur.end(), less);
}

void TOrderLists::RetireRecord(TOrderListKind kind, void* record)
{
    if (!record)
        return;
    std::lock_guard lock(mutex_);
    auto& cur = current_[Index(kind)];
    // Drops every occurrence of the pointer from the current list. A record that was never listed
    // is still put in retired_, and so is freed later.
    cur.erase(std::remove(cur.begin(), cur.end(), record), cur.end());
    retired_[Index(kind)].push_back(record);
}

bool TOrderLists::Remove(TOrderListKind kind, void* record)
{
    std::lock_guard lock(mutex_);
    auto& cur = current_[Index(kind)];
    const auto it = std::find(cur.begin(), cur.end(), record);
    if (it == cur.end())
        return false;
    // Takes out the first occurrence only and frees nothing; the record is then the caller's to
    // release.
    cur.erase(it);
    return true;
}

std::size_t TOrderLists::Count(TOrderListKind kind) const
{
    std::lock_guard lock(mutex_);
    return current_[Index(kind)].size();
}

void* TOrderLists::Find(TOrderListKind kind, const std::function<bool(void*)>& match) const
{
    std::lock_guard lock(mutex_);
    for (void* r : current_[Index(kind)])
        if (match(r))
            return r;
    return nullptr;
}

std::vector<void*> TOrderLists::Snapshot(TOrderListKind kind) const
{
    std::lock_guard lock(mutex_);
    // Copies the pointers, not the records, and does not count as a walk, so later retirements can
    // free what they point to.
    return current_[Index(kind)];
}

void TOrderLists::ForEach(TOrderListKind kind, const std::function<bool(void*)>& visit)
{
    std::vector<void*> items;
    {
        std::lock_guard lock(mutex_);
        items = current_[Index(kind)];
        // Copying and counting share one lock; otherwise a retirement in between could free
        // records already in the copy.
        ++walkers_;
    }
    // Runs on normal end, early break or exception, so the count always drops again.
    struct Leave {
        TOrderLists* self;
        ~Leave()
        {
            std::lock_guard lock(self->mutex_);
            --self->walkers_;
            self->CollectLocked();
        }
    } leave{this};
    // The lock is not held here, so visit may call back into the lists. It sees the records as
    // they stood at the start, including any retired since.
    for (void* r : items)
        if (!visit(r))
            break;
}

void TOrderLists::FreeLocked(std::vector<Garbage>& garbage)
{
    for (Garbage& g : garbage)
        pending_.push_back(g);
    garbage.clear();
    CollectLocked();
}

void TOrderLists::CollectLocked()
{
    // With walkers still active the garbage simply stays queued; the last one to leave calls this
    // again.
    if (walkers_ > 0)
        return;
    for (const Garbage& g : pending_)
        release_[Index(g.kind)](g.record);
    pending_.clear();
}

std::size_t TOrderLists::RetireWhere(TOrderListKind kind, const std::function<bool(void*)>& match)
{
    std::lock_guard lock(mutex_);
    auto& cur = current_[Index(kind)];
    auto& old = retired_[Index(kind)];
    std::vector<void*> taken;
    for (auto it = cur.begin(); it != cur.end();) {
        if (match(*it)) {
            taken.push_back(*it);
            it = cur.erase(it);
        } else {
            ++it;
        }
    }
    // With no current match, earlier retired matches are kept as they are.
    if (taken.empty())
        return 0;
    std::vector<Garbage> garbage;
    for (auto it = old.begin(); it != old.end();) {
        if (match(*it)) {
            garbage.push_back({kind, *it});
            it = old.erase(it);
        } else {
            ++it;
        }
    }
    // Added only after the old matches are purged, since these match too and would be freed at
    // once. With current {A1, B1}, retired {A0} and a match on A, A0 goes to garbage, A1 becomes
    // retired and 1 is returned.
    old.insert(old.end(), taken.begin(), taken.end());
    FreeLocked(garbage);
    return taken.size();
}

void TOrderLists::Retire()
{
    std::lock_guard lock(mutex_);
    std::vector<Garbage> garbage;
    for (int k = 0; k < OrderListKinds; ++k) {
        for (void* r : retired_[k])
            garbage.push_back({static_cast<TOrderListKind>(k), r});
        // A record thus outlives one Retire and becomes garbage at the second.
        retired_[k] = std::move(current_[k]);
        current_[k].clear();
    }
    FreeLocked(garbage);
}

void TOrderLists::FreeAll()
{
    std::lock_guard lock(mutex_);
    std::vector<Garbage> garbage;
    for (int k = 0; k < OrderListKinds; ++k) {
        for (void* r : retired_[k])
            garbage.push_back({static_cast<TOrderListKind>(k), r});
        for (void* r : current_[k])
            garbage.push_back({static_cast<TOrderListKind>(k), r});
        retired_[k].clear();
        current_[k].clear();
    }
    FreeLocked(garbage);
}

std::size_t TOrderLists::PendingFrees() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}
