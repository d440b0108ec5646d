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
#include <unordered_map>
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
class TEntryIndex {
public:
    // Adds or re-indexes an entry; a new entry goes after every indexed one, and moveToEnd puts
    // an indexed one there.
    void Index(records::ReportEntry* entry, bool moveToEnd = false);
    void Remove(records::ReportEntry* entry);
    void Clear();
    std::size_t Size() const { return entries_.size(); }

    records::ReportEntry* FindByReport(const records::EntrustRecord& r) const;

private:
    struct TKeys {
        std::uint64_t position = 0;
        std::string account;
        std::string ids[4]; // sheet, transaction, order number, client key ("" absent)
        bool loose = false; // may pass without a common identifier
    };
    // An entry with its place in list order, so that a look-up ranks its candidates without
    // reaching for their keys.
    struct TSlot {
        records::ReportEntry* entry;
        std::uint64_t position;
    };
    using TBucket = std::vector<TSlot>;
    struct TAccount {
        std::unordered_map<std::string, TBucket> ids[4];
        TBucket loose;
    };
    static TKeys KeysOf(const records::EntrustRecord& m);
    static bool SameKeys(const TKeys& a, const TKeys& b);
    static void Erase(TBucket& bucket, records::ReportEntry* entry);
    void Unlink(records::ReportEntry* entry, const TKeys& keys);

    std::unordered_map<records::ReportEntry*, TKeys> entries_;
    std::unordered_map<std::string, TAccount> accounts_;
    std::uint64_t nextPosition_ = 0;
};
