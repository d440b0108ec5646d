// The look-ups of order reports and positions: the rules that tie an incoming report to its
// order entry and to the fill, request or error records inside it, the reserve look-ups, the
// copy of a report record. TEntryIndex (entryindex.h) finds the entry a report belongs to
// without scanning every entry.
//
// All rules compare NUL-terminated fields byte for byte; all searches return the first record in
// list order that passes, or null.
#pragma once

#include <cstdint>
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
