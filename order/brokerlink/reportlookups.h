// The look-ups of order reports and positions: the rules that tie an incoming report to its
// order entry and to the fill, request or error records inside it, the reserve look-ups, the
// copy of a report record, and TEntryIndex, which finds the entry a report belongs to without
// scanning every entry.
//
// All rules compare NUL-terminated fields byte for byte; all searches return the first record in
// list order that passes, or null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace records {
struct EntrustRecord;
struct ReportEntry;
struct ReserveRecord;
struct CompositeRecord;
struct ReserveDetailRecord;
struct ReserveSymbols;
struct ReserveSymbolEntry;
struct TRecordList;
} // namespace records

// ---- shared tests ----
// First character neither NUL nor a blank.
bool PresentText(const char* text);
// More than 10 characters (within the field's width).
bool LongTransactionNo(const records::EntrustRecord& r);
// Not empty, and its first character is not a digit or its decimal value is not 0.
bool ValidOrderNo(const char* text);
// r's 'T' or 'F' type must equal m's; branch and account number must be equal.
bool ReportAccountRule(const records::EntrustRecord& r, const records::EntrustRecord& m);
// Refused before reaching the exchange: no present sheet number and no exchange time.
bool RefusedBeforeExchange(const records::EntrustRecord& r);

// ---- rules of one record against another (r incoming, m stored) ----
bool EntryByReportPasses(const records::EntrustRecord& r, const records::EntrustRecord& m);
bool EntryByConditionPasses(const records::EntrustRecord& r, const records::EntrustRecord& m);
bool EntryByIdentifierPasses(const records::EntrustRecord& r, const records::EntrustRecord& m);
bool FillPasses(const records::EntrustRecord& r, const records::EntrustRecord& f);
bool RequestPasses(const records::EntrustRecord& r, const records::EntrustRecord& q);
bool RequestByTransactionPasses(const records::EntrustRecord& r, const records::EntrustRecord& q);
bool ErrorPasses(const records::EntrustRecord& r, const records::EntrustRecord& e);

// ---- searches within an entry's lists ----
records::EntrustRecord* FindFill(const records::ReportEntry& entry, const records::EntrustRecord& r);
records::EntrustRecord* FindRequest(const records::ReportEntry& entry, const records::EntrustRecord& r);
records::EntrustRecord* FindRequestByTransaction(const records::ReportEntry& entry, const records::EntrustRecord& r);
records::EntrustRecord* FindError(const records::ReportEntry& entry, const records::EntrustRecord& r);

// ---- searches of the order-entry list (a snapshot in list order) ----
// The literal scans: the first entry whose main record passes.
records::ReportEntry* ScanEntryByReport(const std::vector<void*>& entries, const records::EntrustRecord& r);
records::ReportEntry* ScanEntryByCondition(const std::vector<void*>& entries, const records::EntrustRecord& r);
records::ReportEntry* ScanEntryByIdentifier(const std::vector<void*>& entries, const records::EntrustRecord& r);

// A zero-filled report record (out of memory: "CreateEntrust"), a byte copy of from when given,
// owned by owner.
records::EntrustRecord* CopyEntrust(const records::EntrustRecord* from, records::ReportEntry* owner);

// ---- reserve look-ups ----
// Branch and number equal, the type unless the given one is 0, the symbol, the market unless the
// given one is below 4 or 13, and the combination id.
bool ReservePasses(const records::ReserveRecord& stored, const records::ReserveRecord& key);
bool CompositePasses(const records::CompositeRecord& stored, const char* branch, const char* accountNo, char type,
                     std::int32_t comboId);
bool ReserveDetailPasses(const records::ReserveDetailRecord& stored, const records::ReserveDetailRecord& key);
bool ReserveSymbolsPasses(const records::ReserveSymbols& stored, const char* branch, const char* accountNo, char type);
records::ReserveSymbolEntry* FindReserveSymbolEntry(const records::ReserveSymbols& symbols, std::int16_t exchange,
                                                    const char* code);

// The order entries by account and identifier. Every entry of the order-entry list is in the
// index with the keys its main record had when it was last indexed; an entry whose main record
// changes is indexed again. A report's candidates are the entries that share one of its
// identifiers, and the entries that might pass without a common identifier (status '#' or no
// valid order number); the literal rule then picks the earliest that passes, so the answer is
// the scan's.
//
// A key is a 64-bit hash of its kind, account and identifier, in flat tables (a look-up reads one
// or two cache lines, not a chain of nodes): two keys that share a hash only give a look-up one
// candidate more, which the rule then turns down.
class TEntryIndex {
public:
    // Adds or re-indexes an entry; a new entry goes after every indexed one, and moveToEnd puts
    // an indexed one there.
    void Index(records::ReportEntry* entry, bool moveToEnd = false);
    void Remove(records::ReportEntry* entry);
    void Clear();
    std::size_t Size() const { return indexed_; }

    // A report's account and identifiers as the index keys them.
    struct TReportKeys {
        std::uint64_t account = 0;
        std::uint64_t ids[4] = {}; // sheet, transaction, order number, client key (0 absent)
    };
    static TReportKeys KeysOfReport(const records::EntrustRecord& r);
    // Asks for the cache lines a look-up by these keys reads first.
    void Prefetch(const TReportKeys& keys) const;

    records::ReportEntry* FindByReport(const records::EntrustRecord& r) const;
    // The same, by r's keys as KeysOfReport gave them.
    records::ReportEntry* FindByReport(const records::EntrustRecord& r, const TReportKeys& keys) const;

private:
    // An entry with its place in list order, so that a look-up ranks its candidates without
    // reaching for their keys.
    struct TSlot {
        records::ReportEntry* entry = nullptr;
        std::uint64_t position = 0;
    };
    using TBucket = std::vector<TSlot>;
    struct TKeys {
        std::uint64_t position = 0;
        std::uint64_t account = 0;
        std::uint64_t ids[4] = {}; // sheet, transaction, order number, client key (0 absent)
        bool loose = false; // may pass without a common identifier
    };
    // The entries of one identifier key: the first in place, any others in a bucket of their own.
    struct TIdEntries {
        TSlot first;
        std::uint32_t more = 0; // 1 + the index of the others' bucket in more_, 0 none
    };

    // The room of a table: a large one in huge pages where the system gives them, so that a
    // look-up in it seldom misses the address translation caches as well as the data caches.
    template <typename T>
    struct TTableAllocator {
        using value_type = T;
        TTableAllocator() = default;
        template <typename U>
        TTableAllocator(const TTableAllocator<U>&)
        {
        }
        T* allocate(std::size_t n) { return static_cast<T*>(AllocateTable(n * sizeof(T), alignof(T))); }
        void deallocate(T* p, std::size_t n) { FreeTable(p, n * sizeof(T), alignof(T)); }
        template <typename U>
        bool operator==(const TTableAllocator<U>&) const
        {
            return true;
        }
    };
    static void* AllocateTable(std::size_t bytes, std::size_t align);
    static void FreeTable(void* p, std::size_t bytes, std::size_t align);

    // Open addressing with linear probing over keys that are never 0 (0 marks a free cell).
    template <typename V>
    class TFlatMap {
    public:
        V* Find(std::uint64_t key);
        const V* Find(std::uint64_t key) const;
        // Asks for the cache line where a search for key begins.
        void Prefetch(std::uint64_t key) const;
        // The key's value, made (value-initialised) if it was not there.
        V& Get(std::uint64_t key);
        void Erase(std::uint64_t key);
        void Clear();
        std::size_t Size() const { return size_; }

    private:
        // Aligned so that no cell straddles two cache lines.
        struct alignas(sizeof(std::uint64_t) + sizeof(V) > 32 ? 64 : 32) TCell {
            std::uint64_t key = 0;
            V value{};
        };
        std::size_t Home(std::uint64_t key) const;
        void Grow();

        std::vector<TCell, TTableAllocator<TCell>> cells_;
        std::size_t size_ = 0;
    };

    // The keys this index keeps in the entry's room, or false when it keeps none there (a new
    // entry, or one indexed before the last Clear).
    bool KnownKeys(const records::ReportEntry& entry, TKeys& keys) const;
    void KeepKeys(records::ReportEntry& entry, const TKeys& keys) const;
    static void ForgetKeys(records::ReportEntry& entry);
    static TKeys KeysOf(const records::EntrustRecord& m);
    TFlatMap<TIdEntries>& TableOf(const TKeys& keys);
    static bool SameKeys(const TKeys& a, const TKeys& b);
    static void Erase(TBucket& bucket, records::ReportEntry* entry);
    void Link(records::ReportEntry* entry, const TKeys& keys);
    void Unlink(records::ReportEntry* entry, const TKeys& keys);

    // Marks the keys this index wrote into entries since its last Clear (never 0, never another
    // index's).
    std::uint64_t stamp_ = NewStamp();
    static std::uint64_t NewStamp();
    std::size_t indexed_ = 0;
    // By the key of kind, account and identifier: every key of the entries with a sheet number,
    // and the keys of those without one apart.
    TFlatMap<TIdEntries> ids_;
    TFlatMap<TIdEntries> unsheeted_;
    std::vector<TBucket> more_; // the buckets of TIdEntries::more
    std::vector<std::uint32_t> freeMore_; // buckets of more_ not in use
    TFlatMap<TBucket> loose_; // by the account's key
    std::uint64_t nextPosition_ = 0;
};
