// TEntryIndex: the order entries by account and identifier, so that a report finds the entry it
// belongs to without scanning every entry. Every entry of the order-entry list is in the index
// with the keys its main record had when it was last indexed; an entry whose main record changes
// is indexed again. A report's candidates are the entries that share one of its identifiers, and
// the entries that might pass without a common identifier (status '#' or no valid order number);
// the literal rule then picks the earliest that passes, so the answer is the scan's.
//
// The index's nodes come from memory the report record pool has populated, as the records do: a
// log-in's first replay indexes thousands of entries, and heap memory touched for the first time
// costs a page fault a page that a later replay, reusing freed memory, does not pay.
#pragma once

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace records {
struct EntrustRecord;
struct ReportEntry;
} // namespace records

class TEntryIndex {
public:
    TEntryIndex();
    ~TEntryIndex();
    TEntryIndex(const TEntryIndex&) = delete;
    TEntryIndex& operator=(const TEntryIndex&) = delete;

    // Adds or re-indexes an entry; a new entry goes after every indexed one, and moveToEnd puts
    // an indexed one there.
    void Index(records::ReportEntry* entry, bool moveToEnd = false);
    void Remove(records::ReportEntry* entry);
    void Clear();
    std::size_t Size() const { return entries_.size(); }

    records::ReportEntry* FindByReport(const records::EntrustRecord& r) const;

private:
    // A key's text kept in place (the widest field and the account's branch, NUL, number).
    struct TKeyText {
        std::uint8_t size = 0;
        char text[40] = {};
        std::string_view View() const { return {text, size}; }
        bool Empty() const { return size == 0; }
    };
    struct TKeys {
        std::uint64_t position = 0;
        TKeyText account;
        TKeyText ids[4]; // sheet, transaction, order number, client key (empty: absent)
        bool loose = false; // may pass without a common identifier
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using TBucket = std::pmr::vector<records::ReportEntry*>;
    using TBuckets = std::pmr::unordered_map<std::pmr::string, TBucket, TextHash, std::equal_to<>>;
    struct TAccount {
        using allocator_type = std::pmr::polymorphic_allocator<>;
        explicit TAccount(const allocator_type& memory)
            : ids{TBuckets(memory), TBuckets(memory), TBuckets(memory), TBuckets(memory)}, loose(memory)
        {
        }
        TBuckets ids[4];
        TBucket loose;
    };
    static TKeys KeysOf(const records::EntrustRecord& m);
    static bool SameKeys(const TKeys& a, const TKeys& b);
    static void Erase(TBucket& bucket, records::ReportEntry* entry);
    void Unlink(records::ReportEntry* entry, const TKeys& keys);

    // Declared first: the containers give their memory back to it before it goes.
    std::pmr::unsynchronized_pool_resource memory_;
    std::pmr::unordered_map<records::ReportEntry*, TKeys> entries_;
    std::pmr::unordered_map<std::pmr::string, TAccount, TextHash, std::equal_to<>> accounts_;
    std::uint64_t nextPosition_ = 0;
};
