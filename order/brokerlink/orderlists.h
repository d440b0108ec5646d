// The kernel's sixteen lists of accounts, reports and positions, each with its retired twin.
// The process thread appends while exports on the GUI thread walk them, so every access takes
// the lists' lock. Records handed out stay valid until the second disconnection after they were
// listed: a disconnection moves the current lists to the retired set and frees what was retired
// before, and never while a walk is running (those records wait until the last walk ends).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

enum class TOrderListKind : int {
    AccountLeaders, // references to order accounts, no records of their own
    OrderAccounts, // records::AccountRecord
    AccountPairs, // records::AccountPairRecord
    AccountGroups, // records::AccountGroupRecord
    AccountItems, // records::AccountItemRecord
    ErrorAccounts, // records::AccountRecord
    NoticeCopies, // records::EntrustRecord
    OrderEntries, // records::ReportEntry
    Reserves, // records::ReserveRecord
    CompositeData, // records::ReserveRecord: the legs of the composites
    CompositePositions, // records::CompositeRecord
    ReserveDetails, // records::ReserveDetailRecord
    AmountEntries, // records::AmountRecord
    SymbolsInReserve, // records::ReserveSymbols
    ConditionStates, // records::ConditionStatusRecord
    ExchangeInfo, // records::ExchangeInfoRecord
};
inline constexpr int OrderListKinds = 16;

class TOrderLists {
public:
    using TRelease = void (*)(void* record);

    TOrderLists();
    ~TOrderLists();
    TOrderLists(const TOrderLists&) = delete;
    TOrderLists& operator=(const TOrderLists&) = delete;

    void Append(TOrderListKind kind, void* record);
    // Puts a record at the front of the current list.
    void Prepend(TOrderListKind kind, void* record);
    // Orders the current list (a stable sort by less, under the lock: less must not call back
    // into the lists).
    void Sort(TOrderListKind kind, const std::function<bool(const void*, const void*)>& less);
    // Puts a record that leaves the current list (withdrawn or replaced) with the retired ones.
    void RetireRecord(TOrderListKind kind, void* record);
    // Takes the record out of the current list without freeing it; false when it was not there.
    bool Remove(TOrderListKind kind, void* record);
    std::size_t Count(TOrderListKind kind) const;
    // The first current record for which match is true, or null (under the lock: match must not
    // call back into the lists).
    void* Find(TOrderListKind kind, const std::function<bool(void*)>& match) const;
    // A copy of the current list.
    std::vector<void*> Snapshot(TOrderListKind kind) const;
    // Calls visit for each current record in order, outside the lock; records listed when the
    // walk began stay alive until it ends. visit returns false to stop.
    void ForEach(TOrderListKind kind, const std::function<bool(void*)>& visit);

    // Moves the current records that match into the retired set, after freeing the retired
    // records that match; nothing changes when no current record matches. Returns the count moved.
    std::size_t RetireWhere(TOrderListKind kind, const std::function<bool(void*)>& match);

    // At a disconnection: frees the retired records, then the current lists become the retired
    // set and start empty.
    void Retire();
    // At stop: frees both sets.
    void FreeAll();

    // How a record of a kind is freed (a kind's owner may replace the default).
    void SetRelease(TOrderListKind kind, TRelease release);
    static void ReleaseRecord(TOrderListKind kind, void* record);

    // Records waiting for running walks to end before they are freed.
    std::size_t PendingFrees() const;

private:
    struct Garbage {
        TOrderListKind kind;
        void* record;
    };
    void FreeLocked(std::vector<Garbage>& garbage);
    void CollectLocked();

    mutable std::mutex mutex_;
    std::vector<void*> current_[OrderListKinds];
    std::vector<void*> retired_[OrderListKinds];
    TRelease release_[OrderListKinds];
    std::vector<Garbage> pending_;
    int walkers_ = 0;
};
