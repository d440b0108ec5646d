// The batch order files: one file per key of the batch clip, a headerless run of fixed-size
// little-endian records, one per entry. The current record is 240 bytes; an older 228-byte form
// is still read. The files are written and read only by BookKeep, yet they sit in the user's
// folder, so reading treats them as outside input: every text is taken from inside its field
// only, a trailing partial record is ignored and a current record of an unknown kind is dropped.
#pragma once

#include "common/records/batchclip.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TOrderForm;

#pragma pack(push, 1)
// The current record (texts zero-terminated inside their fields).
struct TBatchFileRecord {
    std::uint8_t Kind; // 0
    std::uint8_t Flag; // 1
    char Text[20]; // 2: at most 19 characters
    char BranchCode[8]; // 22: 7
    char AccountNo[10]; // 30: 9
    char AccountType; // 40
    char FunctionCode; // 41
    char OrderNo[9]; // 42: 8
    char SheetNo[7]; // 51: 6
    char TradeType; // 58
    char ProductClass; // 59
    std::int16_t Exchange; // 60
    std::int16_t SubExchange; // 62
    char Symbol[20]; // 64: 19
    std::int32_t OrderQty; // 84
    std::int16_t CancelQty; // 88
    char Price[10]; // 90: 9
    char Side; // 100
    char SpareText[20]; // 101: 19
    std::uint8_t Tag100Flag; // 121
    char TimeInForce[4]; // 122: 3
    char CompoundCode[11]; // 126: 10
    char SecondLeg[21]; // 137: 20
    char BatchCode[9]; // 158: 8
    char Status; // 167
    char Tag165Text[12]; // 168: 10
    std::int32_t Tag166Value; // 180
    char SourceCode[4]; // 184: 2
    std::int32_t OrderDate; // 188
    char TransactionNo[18]; // 192: 16
    std::int16_t SecondQty; // 210
    std::int16_t StopType; // 212
    char StopPrice[11]; // 214: 10
    char PriceType[13]; // 225: 12
    std::int16_t SpareNumber; // 238
};

// The older record: the same up to offset 83, then narrower quantities, no price type and no
// order-record value.
struct TBatchFileRecordOld {
    std::uint8_t Kind; // 0
    std::uint8_t Flag; // 1
    char Text[20]; // 2
    char BranchCode[8]; // 22
    char AccountNo[10]; // 30
    char AccountType; // 40
    char FunctionCode; // 41
    char OrderNo[9]; // 42
    char SheetNo[7]; // 51
    char TradeType; // 58
    char ProductClass; // 59
    std::int16_t Exchange; // 60
    std::int16_t SubExchange; // 62
    char Symbol[20]; // 64
    std::uint16_t OrderQty; // 84
    std::uint16_t CancelQty; // 86
    char Price[10]; // 88
    char Side; // 98
    char SpareText[20]; // 99
    std::uint8_t Tag100Flag; // 119
    char TimeInForce[4]; // 120
    char CompoundCode[11]; // 124
    char SecondLeg[21]; // 135
    char BatchCode[9]; // 156
    char Status; // 165
    char Tag165Text[14]; // 166
    std::int32_t Tag166Value; // 180
    char SourceCode[4]; // 184
    std::int32_t OrderDate; // 188
    char TransactionNo[18]; // 192
    std::uint16_t SecondQty; // 210
    std::uint16_t StopType; // 212
    char StopPrice[14]; // 214
};
#pragma pack(pop)

static_assert(sizeof(TBatchFileRecord) == 240);
static_assert(offsetof(TBatchFileRecord, Flag) == 1);
static_assert(offsetof(TBatchFileRecord, Text) == 2);
static_assert(offsetof(TBatchFileRecord, BranchCode) == 22);
static_assert(offsetof(TBatchFileRecord, AccountNo) == 30);
static_assert(offsetof(TBatchFileRecord, AccountType) == 40);
static_assert(offsetof(TBatchFileRecord, FunctionCode) == 41);
static_assert(offsetof(TBatchFileRecord, OrderNo) == 42);
static_assert(offsetof(TBatchFileRecord, SheetNo) == 51);
static_assert(offsetof(TBatchFileRecord, TradeType) == 58);
static_assert(offsetof(TBatchFileRecord, ProductClass) == 59);
static_assert(offsetof(TBatchFileRecord, Exchange) == 60);
static_assert(offsetof(TBatchFileRecord, SubExchange) == 62);
static_assert(offsetof(TBatchFileRecord, Symbol) == 64);
static_assert(offsetof(TBatchFileRecord, OrderQty) == 84);
static_assert(offsetof(TBatchFileRecord, CancelQty) == 88);
static_assert(offsetof(TBatchFileRecord, Price) == 90);
static_assert(offsetof(TBatchFileRecord, Side) == 100);
static_assert(offsetof(TBatchFileRecord, SpareText) == 101);
static_assert(offsetof(TBatchFileRecord, Tag100Flag) == 121);
static_assert(offsetof(TBatchFileRecord, TimeInForce) == 122);
static_assert(offsetof(TBatchFileRecord, CompoundCode) == 126);
static_assert(offsetof(TBatchFileRecord, SecondLeg) == 137);
static_assert(offsetof(TBatchFileRecord, BatchCode) == 158);
static_assert(offsetof(TBatchFileRecord, Status) == 167);
static_assert(offsetof(TBatchFileRecord, Tag165Text) == 168);
static_assert(offsetof(TBatchFileRecord, Tag166Value) == 180);
static_assert(offsetof(TBatchFileRecord, SourceCode) == 184);
static_assert(offsetof(TBatchFileRecord, OrderDate) == 188);
static_assert(offsetof(TBatchFileRecord, TransactionNo) == 192);
static_assert(offsetof(TBatchFileRecord, SecondQty) == 210);
static_assert(offsetof(TBatchFileRecord, StopType) == 212);
static_assert(offsetof(TBatchFileRecord, StopPrice) == 214);
static_assert(offsetof(TBatchFileRecord, PriceType) == 225);
static_assert(offsetof(TBatchFileRecord, SpareNumber) == 238);

static_assert(sizeof(TBatchFileRecordOld) == 228);
static_assert(offsetof(TBatchFileRecordOld, Flag) == 1);
static_assert(offsetof(TBatchFileRecordOld, Text) == 2);
static_assert(offsetof(TBatchFileRecordOld, BranchCode) == 22);
static_assert(offsetof(TBatchFileRecordOld, AccountNo) == 30);
static_assert(offsetof(TBatchFileRecordOld, AccountType) == 40);
static_assert(offsetof(TBatchFileRecordOld, FunctionCode) == 41);
static_assert(offsetof(TBatchFileRecordOld, OrderNo) == 42);
static_assert(offsetof(TBatchFileRecordOld, SheetNo) == 51);
static_assert(offsetof(TBatchFileRecordOld, TradeType) == 58);
static_assert(offsetof(TBatchFileRecordOld, ProductClass) == 59);
static_assert(offsetof(TBatchFileRecordOld, Exchange) == 60);
static_assert(offsetof(TBatchFileRecordOld, SubExchange) == 62);
static_assert(offsetof(TBatchFileRecordOld, Symbol) == 64);
static_assert(offsetof(TBatchFileRecordOld, OrderQty) == 84);
static_assert(offsetof(TBatchFileRecordOld, CancelQty) == 86);
static_assert(offsetof(TBatchFileRecordOld, Price) == 88);
static_assert(offsetof(TBatchFileRecordOld, Side) == 98);
static_assert(offsetof(TBatchFileRecordOld, SpareText) == 99);
static_assert(offsetof(TBatchFileRecordOld, Tag100Flag) == 119);
static_assert(offsetof(TBatchFileRecordOld, TimeInForce) == 120);
static_assert(offsetof(TBatchFileRecordOld, CompoundCode) == 124);
static_assert(offsetof(TBatchFileRecordOld, SecondLeg) == 135);
static_assert(offsetof(TBatchFileRecordOld, BatchCode) == 156);
static_assert(offsetof(TBatchFileRecordOld, Status) == 165);
static_assert(offsetof(TBatchFileRecordOld, Tag165Text) == 166);
static_assert(offsetof(TBatchFileRecordOld, Tag166Value) == 180);
static_assert(offsetof(TBatchFileRecordOld, SourceCode) == 184);
static_assert(offsetof(TBatchFileRecordOld, OrderDate) == 188);
static_assert(offsetof(TBatchFileRecordOld, TransactionNo) == 192);
static_assert(offsetof(TBatchFileRecordOld, SecondQty) == 210);
static_assert(offsetof(TBatchFileRecordOld, StopType) == 212);
static_assert(offsetof(TBatchFileRecordOld, StopPrice) == 214);

// The batch folder below the common library folder, ending with "/".
std::string BatchFolder(const std::string& commonLibFolder);
// The file of a key in the folder: "BatchFile_RECOVERY.dat" (17), "BatchFile_RESERVES.dat" (18),
// else "BatchFile_" with the key's low byte as one character. Empty when that byte is not a
// digit or an ASCII letter: '.', '/' or 0 would make a hidden file or leave the folder.
std::string BatchFileName(const std::string& folder, std::int32_t key);

// The current record of an entry; an entry without ticket is stored with an empty one.
void EncodeBatchRecord(const records::TAG_BULKTICKETDATA& entry, TBatchFileRecord& record);
// The file image of a list (its null items skipped).
std::string EncodeBatchFile(const TList& list);

// Whether the file holds the older records: its length is a multiple of 228 and not of 240. A
// length that is a multiple of both reads as current records, the only form ever written.
bool IsOldBatchFile(std::size_t length);

// Decides whether a record's entry is kept; it may set the entry's report. Called for kinds 0 to
// 2 of either form, and for the other kinds of old records.
using TBatchEntryFilter = std::function<bool(records::TAG_BULKTICKETDATA& entry)>;
// Reads the records of a file image in order, each into a new entry with a new ticket, and
// appends those the filter keeps to list (the list's owner then owns them). Current records of
// another kind than 0 to 2 are dropped. Answers the count appended.
int AppendBatchEntries(std::string_view bytes, TList& list, const TBatchEntryFilter& keep);

// Frees an entry made by AppendBatchEntries (or by the batch module) with its ticket.
void FreeBatchEntry(records::TAG_BULKTICKETDATA* entry);
