// Records of BrokerLink's order kernel that other libraries read in place, and the 192-byte
// order record that modules hand to its order entry points.
//
// Accounts: AccountRecord, AccountPairRecord, AccountGroupRecord, AccountItemRecord, AmountRecord.
// Orders: EntrustRecord (one report, request, fill or merged main record), ReportEntry (one order
// with its lists), ConditionStatusRecord, and TOrderRecord (a flattened ticket).
// Positions: ReserveRecord with PositionDetail, CompositeRecord, ReserveDetailRecord with
// PositionLine, ReserveSymbols.
// Reference data: class records with texts held by pointer (TExchCateData, TOrderTypeData,
// TTrustTypeData, TFieldRefData, TTradeGroup, TTradeItemData) and flat records whose byte image is
// a file format (SymbolRecord, ProductRecord, ProductMember, RiskHintRecord,
// TradeGroupMember, BranchRecord, CertFileRecord), and ExchangeInfoRecord.
//
// Texts in fixed fields are NUL-terminated code page 950 and zero-filled. "Tag n" names the order
// server's report tag that fills a field. A record holding a pointer is asserted at its 32-bit
// offsets (the published layout) and at its 64-bit ones; see recordtypes.h.
#pragma once

#include "common/records/recordtypes.h"

#include <cstdint>

namespace records {

struct TTickBeatEntry;
struct ExchangeInfoRecord;
struct SymbolRecord;
struct ProductRecord;

// ---------------------------------------------------------------------------------------------
// TOrderRecord: a complete ticket as the order entry points of the order-server client, the order
// tickets library and the alert-order libraries take it. 192 bytes, zero-filled before writing;
// every text must fit its field with its terminator (TOrderForm::ToOrderRecord refuses one that
// does not).
struct TOrderRecord {
    std::int16_t Exchange; // 0
    std::int16_t SubExchange; // 2
    char Symbol[20]; // 4
    char Side; // 24: 'B' or 'S'
    std::uint8_t Pad25[3]; // 25
    char Price[16]; // 28
    std::uint32_t OrderQty; // 44
    std::uint32_t SecondQty; // 48
    std::int16_t TradeType; // 52: the trade-type character's code
    char ProductClass; // 54
    char TimeInForce[8]; // 55: "ROD", "IOC", "FOK"
    char CompoundCode[21]; // 63
    char SecondLegSymbol[20]; // 84: second '_' field of the ticket's second leg
    char SecondLegSide; // 104: first character of its third '_' field, 0 when missing
    std::uint8_t Pad105[3]; // 105
    char PriceType[8]; // 108: "LMT", "MKT", "MTL"
    char TradeTypeMark; // 116
    std::uint8_t Pad117; // 117
    std::int16_t StopType; // 118
    char StopPrice[16]; // 120
    char BatchCode[16]; // 136
    char OrderKind[4]; // 152: the two order-kind characters ("%c%c")
    char Tag54Flag; // 156
    char SpareText[15]; // 157
    std::int16_t SpareNumber; // 172
    char ChasePrice[16]; // 174
    char FurtherFlag; // 190
    std::uint8_t Zero191; // 191
};
static_assert(sizeof(TOrderRecord) == 192);
static_assert(offsetof(TOrderRecord, Symbol) == 4);
static_assert(offsetof(TOrderRecord, Side) == 24);
static_assert(offsetof(TOrderRecord, Price) == 28);
static_assert(offsetof(TOrderRecord, OrderQty) == 44);
static_assert(offsetof(TOrderRecord, SecondQty) == 48);
static_assert(offsetof(TOrderRecord, TradeType) == 52);
static_assert(offsetof(TOrderRecord, ProductClass) == 54);
static_assert(offsetof(TOrderRecord, TimeInForce) == 55);
static_assert(offsetof(TOrderRecord, CompoundCode) == 63);
static_assert(offsetof(TOrderRecord, SecondLegSymbol) == 84);
static_assert(offsetof(TOrderRecord, SecondLegSide) == 104);
static_assert(offsetof(TOrderRecord, PriceType) == 108);
static_assert(offsetof(TOrderRecord, TradeTypeMark) == 116);
static_assert(offsetof(TOrderRecord, StopType) == 118);
static_assert(offsetof(TOrderRecord, StopPrice) == 120);
static_assert(offsetof(TOrderRecord, BatchCode) == 136);
static_assert(offsetof(TOrderRecord, OrderKind) == 152);
static_assert(offsetof(TOrderRecord, Tag54Flag) == 156);
static_assert(offsetof(TOrderRecord, SpareText) == 157);
static_assert(offsetof(TOrderRecord, SpareNumber) == 172);
static_assert(offsetof(TOrderRecord, ChasePrice) == 174);
static_assert(offsetof(TOrderRecord, FurtherFlag) == 190);

// ---------------------------------------------------------------------------------------------
// Accounts.

// TOrderLoginRecord: the 81-byte order log-in record that the log-in module fills and hands to
// LoginOrderServer (and gets back from TradeGateAccount and OrderFirstAccount). Texts are
// NUL-terminated when shorter than their field. LoginKind is a blank for a log-in by identity
// number, otherwise the account kind letter of a log-in by account.
struct TOrderLoginRecord {
    char CompanyCode[16]; // 0: tag 4
    char AccountNo[16]; // 16: tag 5 (log-in by account)
    char Password[32]; // 32: tag 47, required
    char IdentityNo[16]; // 64: tag 28 (log-in by identity)
    char LoginKind; // 80: tag 48
};
static_assert(sizeof(TOrderLoginRecord) == 81);
static_assert(offsetof(TOrderLoginRecord, AccountNo) == 16);
static_assert(offsetof(TOrderLoginRecord, Password) == 32);
static_assert(offsetof(TOrderLoginRecord, IdentityNo) == 64);
static_assert(offsetof(TOrderLoginRecord, LoginKind) == 80);

// AccountHeader: the 33-byte key of an account as look-ups take it and the account wrappers
// cache it: branch (company) code, account number, account type letter ('S', 'F', 'T', 'M').
struct AccountHeader {
    char BranchCode[16];
    char AccountNo[16];
    char AccountType;
};
static_assert(sizeof(AccountHeader) == 33);
static_assert(offsetof(AccountHeader, AccountNo) == 16);
static_assert(offsetof(AccountHeader, AccountType) == 32);

// AccountRecord: one account of the log-in (zero-filled when created). No pointers: 560 bytes.
struct AccountRecord {
    char BranchCode[10]; // 0: tag 4
    char AccountNo[15]; // 10: tag 5
    char LoginSecret[50]; // 25: the log-in password when this account logged in
    char AccountType; // 75: tag 48: 'S' securities, 'F' futures, 'T', 'M'
    char Flag33; // 76: tag 33
    std::int32_t Authority; // 80: tag 31: bit 1 other accounts and the whole branch, bit 3
        //     group leader allowed, bit 15 day-trade check, bit 16
        //     starred account, bit 18 whole company
    char UserId[15]; // 84: tag 28
    char Text29[50]; // 99
    char Text40[12]; // 149
    char Text41[6]; // 161
    char Text61[20]; // 167
    char Text86[54]; // 187
    char Text193[9]; // 241
    char LastStatus; // 250: tag 24 of the last account status change
    std::uint32_t LoginWord; // 252: LoginResult (bits 0-7) and LoginMark (bits 8-23), read and
        //      written as one word in places; 0x00FFFF00 on creation
    char CertFile[128]; // 256
    char CertPassword[20]; // 384
    char CertSubject[128]; // 404
    char CertKind[4]; // 532: the certificate's kind tag ("KM", "EC"), written by the signing component
    std::int32_t MessageIndex; // 536: tag 26: index in the echo-message list, -1 none
    std::uint8_t Hidden; // 540: 1 while the user has hidden the account
    char QueryLetter; // 541: 'Y'/'N', sent as tag 67 by report and reserve requests
    std::uint8_t InitByte; // 542
    std::uint8_t ReportRequest; // 543: selecting the account asks for its reports
    std::uint8_t ReportsReceived; // 544
    std::uint8_t HasReports; // 545
    std::int32_t ReserveGeneration; // 548
    std::uint32_t OrderWatchCount; // 552
    std::uint32_t MatchWatchCount; // 556
};
static_assert(sizeof(AccountRecord) == 560);
static_assert(offsetof(AccountRecord, AccountNo) == 10);
static_assert(offsetof(AccountRecord, AccountType) == 75);
static_assert(offsetof(AccountRecord, Authority) == 80);
static_assert(offsetof(AccountRecord, UserId) == 84);
static_assert(offsetof(AccountRecord, Text193) == 241);
static_assert(offsetof(AccountRecord, LastStatus) == 250);
static_assert(offsetof(AccountRecord, LoginWord) == 252);
static_assert(offsetof(AccountRecord, CertFile) == 256);
static_assert(offsetof(AccountRecord, MessageIndex) == 536);
static_assert(offsetof(AccountRecord, Hidden) == 540);
static_assert(offsetof(AccountRecord, ReportRequest) == 543);
static_assert(offsetof(AccountRecord, ReserveGeneration) == 548);

// The word is changed on a listed account by the link's threads (a log-in result, a withdrawal,
// a certificate check) while the windows read it: it is read and written whole (LoadShared).
inline std::uint32_t AccountLoginWord(const AccountRecord& a)
{
    return LoadShared(a.LoginWord);
}
inline void SetAccountLoginWord(AccountRecord& a, std::uint32_t word)
{
    StoreShared(a.LoginWord, word);
}
inline std::uint8_t AccountLoginResult(const AccountRecord& a)
{
    return static_cast<std::uint8_t>(AccountLoginWord(a) & 0xFF);
}
inline std::int16_t AccountLoginMark(const AccountRecord& a)
{
    return static_cast<std::int16_t>((AccountLoginWord(a) >> 8) & 0xFFFF);
}
// Changes the bits of mask to those of bits, leaving the others.
inline void ChangeAccountLoginWord(AccountRecord& a, std::uint32_t mask, std::uint32_t bits)
{
    std::atomic_ref<std::uint32_t> word(a.LoginWord);
    std::uint32_t old = word.load(std::memory_order_relaxed);
    while (!word.compare_exchange_weak(old, (old & ~mask) | (bits & mask), std::memory_order_acq_rel))
        ;
}
inline void SetAccountLoginResult(AccountRecord& a, std::uint8_t result)
{
    ChangeAccountLoginWord(a, 0x000000FFu, result);
}
inline void SetAccountLoginMark(AccountRecord& a, std::int16_t mark)
{
    ChangeAccountLoginWord(a, 0xFFFFFF00u, static_cast<std::uint32_t>(static_cast<std::uint16_t>(mark)) << 8);
}

// AccountPairRecord: an account linked to a second (company-level) account.
struct AccountPairRecord {
    char GroupId[10]; // 0: tag 77; "-1" for pairs made by InsertAccount
    char BranchCode[10]; // 10: tag 4
    char AccountNo[15]; // 20: tag 5
    char AccountType; // 35: tag 48
    char PairKey[20]; // 36: tag 68: "branch_account_type" of the second account
    std::uint8_t Withdrawn; // 56: 0 while the server lists the pair
    AccountRecord* OwnAccount; // 60: set by the link step after the list has arrived
    AccountRecord* SecondAccount; // 64
};
static_assert(offsetof(AccountPairRecord, BranchCode) == 10);
static_assert(offsetof(AccountPairRecord, AccountNo) == 20);
static_assert(offsetof(AccountPairRecord, AccountType) == 35);
static_assert(offsetof(AccountPairRecord, PairKey) == 36);
static_assert(offsetof(AccountPairRecord, Withdrawn) == 56);
VANTORO_RECORD_OFFSET(AccountPairRecord, OwnAccount, 60, 64);
VANTORO_RECORD_OFFSET(AccountPairRecord, SecondAccount, 64, 72);
VANTORO_RECORD_SIZE(AccountPairRecord, 68, 80);

// AccountGroupRecord: a group of accounts with its leader.
struct AccountGroupRecord {
    char GroupId[10]; // 0: tag 77
    char GroupName[20]; // 10: tag 78
    char LeaderBranch[10]; // 30: tag 75
    char LeaderAccount[15]; // 40: tag 76
    char LeaderType; // 55: always 0, matching any type
};
static_assert(sizeof(AccountGroupRecord) == 56);
static_assert(offsetof(AccountGroupRecord, LeaderBranch) == 30);
static_assert(offsetof(AccountGroupRecord, LeaderAccount) == 40);
static_assert(offsetof(AccountGroupRecord, LeaderType) == 55);

// AccountItemRecord: an account the user acts for; Item has only branch, number, type, UserId
// and Text29 filled.
struct AccountItemRecord {
    std::uint8_t Seen; // 0: 0 each time the account is listed
    AccountRecord Item; // 4
    AccountRecord* Account; // 564: the account record with the same key, or null
};
static_assert(offsetof(AccountItemRecord, Item) == 4);
VANTORO_RECORD_OFFSET(AccountItemRecord, Account, 564, 568);
VANTORO_RECORD_SIZE(AccountItemRecord, 568, 576);

// AmountRecord: the money figures of one account.
struct AmountRecord {
    char BranchCode[10]; // 0
    char AccountNo[15]; // 10
    char AccountType; // 25
    char Currency[6]; // 26: tag 79
    double Amounts[24]; // 32: tags 80-85, 150-164, 426-428 in this order
    std::int32_t AsOfDate; // 224: yyyymmdd of the list
    std::int32_t AsOfTime; // 228: hhmmss of the list
};
static_assert(sizeof(AmountRecord) == 232);
static_assert(offsetof(AmountRecord, Amounts) == 32);

// ---------------------------------------------------------------------------------------------
// Orders.

// EntrustRecord: one order report, request, fill or the merged main record of an order; wrapped
// by TEntrust. Texts zero-filled; the four price texts have had the server's sign letters fixed.
struct EntrustRecord {
    void* Owner; // 0: the ReportEntry the record belongs to
    char BranchCode[16]; // 4: tag 4
    char AccountNo[16]; // 20: tag 5
    char AccountType; // 36: tag 48
    char Reserved37[32]; // 37: a text no report tag of this client fills
    char Status; // 69: tag 24: '#', '@', 'C', 'E', 'I', 'M', 'T', 'U', 'W', 'X', 'Y'
    std::int32_t Flags7; // 72: tag 7; 1 on a main record made from a match
    char SourceCode[8]; // 76: tag 8; a leading 'H' marks orders with a route code
    char Text881[32]; // 84
    char ClientKey[24]; // 116: tag 195 (at most 23 stored)
    char StatusName[16]; // 140: tag 239
    char OrderNo[16]; // 156: tag 9
    char SheetNo[16]; // 172: tag 10
    char Text165[32]; // 188
    char Text36[16]; // 220: part of the fill key
    char TransactionNo[24]; // 236: tag 104
    std::int32_t RouteValue; // 260: tag 166
    std::int32_t ConditionNo; // 264: tag 205
    std::int32_t Value206; // 268
    std::int32_t Value207; // 272
    char BatchCode[16]; // 276: tag 208; a single blank is stored as empty
    char OrderKindCode[4]; // 292: tag 188: empty regular, 'H' price-grab, 'T' alert
    char Text227[16]; // 296
    char Text226[16]; // 312
    char Text281[16]; // 328
    std::int16_t Exchange; // 344: tag 51; -1 until given
    std::int16_t SubExchange; // 346: tag 52; -1 until given
    char Symbol[20]; // 348: tag 13; a record without it is not an order report
    char TradeType; // 368: tag 11
    char ProductClass; // 369: tag 12: 'C', 'D', 'E', 'F', 'L', 'O', 'S', 'T'
    char FunctionCode; // 370: tag 6: 'I' new, 'C' change, 'D' delete
    char Side; // 371: tag 17: 'B' or 'S'
    char Price[16]; // 372: tag 16
    char Price113[32]; // 388
    char StopPrice[16]; // 420: tag 216
    char ChasePrice[16]; // 436: tag 217
    std::int32_t OrderQty; // 452: tag 14
    std::int32_t CancelQty; // 456: tag 15
    std::int32_t EffectiveQty; // 460: tag 120
    std::int32_t CancelledQty; // 464: tag 121
    std::int32_t MatchedQty; // 468: tag 38
    std::int32_t RemainingQty; // 472: tag 112
    std::int32_t Value105; // 476
    std::int32_t SecondQty; // 480: tag 106
    char Flag122; // 484
    std::uint8_t Decp; // 485: tag 54
    char Text43[16]; // 486
    char Text45[16]; // 502
    std::int32_t OrderDate; // 520: tag 19, yyyymmdd
    std::int32_t OrderTime; // 524: tag 20 or 230, hhmmss with milliseconds
    std::int32_t TradeDate; // 528: tag 21
    std::int32_t Time2; // 532
    std::int32_t ExchangeTime; // 536: tag 23 or 231; 0 until the exchange accepted the order
    std::int32_t Time4; // 540
    std::int32_t Value108; // 544
    std::int32_t LegNo; // 548: tag 34
    char Flag37; // 552
    char Flag100; // 553
    char TimeInForce[8]; // 554: tag 101: "ROD", "IOC", "FOK"
    char CompoundCode[16]; // 562: tag 102
    char SecondLeg[26]; // 578: tag 103: fields separated by '_'
    std::int32_t StopType; // 604: tag 214
    char PriceType[8]; // 608: tag 181: "LMT", "MKT", "MTL"
    char TradeTypeMark; // 616: tag 111
    char PriceChange; // 617: tag 192: 'Y' when a change changed the price
    char FurtherFlag; // 618: kept with the order; no report tag of this client fills it
    double Amount1; // 624: tag 70, summed over the fills into the main record
    double Amount2; // 632: tag 71
    double Value81; // 640
    double Value82; // 648
    char Text25[16]; // 656
    char* Message; // 672: tag 26: the server's message text, or null
};
VANTORO_RECORD_OFFSET(EntrustRecord, BranchCode, 4, 8);
VANTORO_RECORD_OFFSET(EntrustRecord, AccountNo, 20, 24);
VANTORO_RECORD_OFFSET(EntrustRecord, AccountType, 36, 40);
VANTORO_RECORD_OFFSET(EntrustRecord, Status, 69, 73);
VANTORO_RECORD_OFFSET(EntrustRecord, Flags7, 72, 76);
VANTORO_RECORD_OFFSET(EntrustRecord, SourceCode, 76, 80);
VANTORO_RECORD_OFFSET(EntrustRecord, ClientKey, 116, 120);
VANTORO_RECORD_OFFSET(EntrustRecord, OrderNo, 156, 160);
VANTORO_RECORD_OFFSET(EntrustRecord, SheetNo, 172, 176);
VANTORO_RECORD_OFFSET(EntrustRecord, Text165, 188, 192);
VANTORO_RECORD_OFFSET(EntrustRecord, TransactionNo, 236, 240);
VANTORO_RECORD_OFFSET(EntrustRecord, RouteValue, 260, 264);
VANTORO_RECORD_OFFSET(EntrustRecord, BatchCode, 276, 280);
VANTORO_RECORD_OFFSET(EntrustRecord, OrderKindCode, 292, 296);
VANTORO_RECORD_OFFSET(EntrustRecord, Exchange, 344, 348);
VANTORO_RECORD_OFFSET(EntrustRecord, SubExchange, 346, 350);
VANTORO_RECORD_OFFSET(EntrustRecord, Symbol, 348, 352);
VANTORO_RECORD_OFFSET(EntrustRecord, TradeType, 368, 372);
VANTORO_RECORD_OFFSET(EntrustRecord, FunctionCode, 370, 374);
VANTORO_RECORD_OFFSET(EntrustRecord, Price, 372, 376);
VANTORO_RECORD_OFFSET(EntrustRecord, StopPrice, 420, 424);
VANTORO_RECORD_OFFSET(EntrustRecord, ChasePrice, 436, 440);
VANTORO_RECORD_OFFSET(EntrustRecord, OrderQty, 452, 456);
VANTORO_RECORD_OFFSET(EntrustRecord, CancelQty, 456, 460);
VANTORO_RECORD_OFFSET(EntrustRecord, SecondQty, 480, 484);
VANTORO_RECORD_OFFSET(EntrustRecord, Decp, 485, 489);
VANTORO_RECORD_OFFSET(EntrustRecord, OrderDate, 520, 524);
VANTORO_RECORD_OFFSET(EntrustRecord, Flag100, 553, 557);
VANTORO_RECORD_OFFSET(EntrustRecord, TimeInForce, 554, 558);
VANTORO_RECORD_OFFSET(EntrustRecord, CompoundCode, 562, 566);
VANTORO_RECORD_OFFSET(EntrustRecord, SecondLeg, 578, 582);
VANTORO_RECORD_OFFSET(EntrustRecord, StopType, 604, 608);
VANTORO_RECORD_OFFSET(EntrustRecord, PriceType, 608, 612);
VANTORO_RECORD_OFFSET(EntrustRecord, TradeTypeMark, 616, 620);
VANTORO_RECORD_OFFSET(EntrustRecord, PriceChange, 617, 621);
VANTORO_RECORD_OFFSET(EntrustRecord, FurtherFlag, 618, 622);
VANTORO_RECORD_OFFSET(EntrustRecord, Amount1, 624, 624);
VANTORO_RECORD_OFFSET(EntrustRecord, Text25, 656, 656);
VANTORO_RECORD_OFFSET(EntrustRecord, Message, 672, 672);
VANTORO_RECORD_SIZE(EntrustRecord, 680, 680);

struct ConditionStatusRecord;

// ReportEntry: one order with its merged main record and the reports behind it. All lists and
// records are owned by the kernel; PendingRequest and AcceptedNew point into Requests.
struct ReportEntry {
    EntrustRecord* Main;
    AccountRecord* Account;
    ConditionStatusRecord* ConditionStatus;
    TRecordList* Fills; // EntrustRecord*
    TRecordList* Requests; // EntrustRecord*
    TRecordList* Errors; // EntrustRecord*
    ExchangeInfoRecord* ExchangeInfo;
    ExchangeInfoRecord* SecondExchangeInfo;
    records::SymbolRecord* SymbolRecord;
    records::SymbolRecord* SecondSymbolRecord;
    ProductRecord* ProductInfo;
    EntrustRecord* PendingRequest;
    EntrustRecord* AcceptedNew;
    // Readers that hide cancelled ('X') requests set it; 0 (show them) as the kernel makes the
    // entry.
    std::int32_t SkipCancelled;
    // The order kernel's entry index keeps the entry's keys here, beside the entry it reads
    // anyway, rather than in a table of its own; nobody else reads or writes it. Zero: not
    // indexed.
    std::uint64_t IndexRoom[8];
};

// ConditionStatusRecord: status of a condition order; key (Date, ConditionNo).
struct ConditionStatusRecord {
    std::int32_t Date; // 0: tag 19
    std::int32_t ConditionNo; // 4: tag 205
    std::int32_t Value209; // 8
    std::int32_t Value206; // 12
    char Text213[64]; // 16
    char Text202[26]; // 80
    char Text204[26]; // 106
    char Text203[10]; // 132
    char StatusText[64]; // 142: the message text, at most 63 characters
};
static_assert(sizeof(ConditionStatusRecord) == 208);

// ---------------------------------------------------------------------------------------------
// Positions.

// PositionDetail: one figure of a reserve; readers skip details with InUse 0.
struct PositionDetail {
    std::int32_t Market; // 0: the header's tag 32
    char TradeType; // 4: the header's tag 11
    char Side; // 5: tag 17
    std::int32_t ItemCode; // 8: tag 64, which figure (0-8)
    double Value; // 16: tag 65
    double Amount; // 24: tag 66
    double Value446; // 32
    std::uint8_t InUse; // 40
};
static_assert(sizeof(PositionDetail) == 48);

// ReserveRecord: one reserve of an account in one symbol; 104 bytes on a 32-bit build, the byte
// image of the reserve file (its last field meaningless on disk).
struct ReserveRecord {
    std::int32_t Generation; // 0: the account's ReserveGeneration, -1 without account
    char BranchCode[10]; // 4
    char AccountNo[15]; // 14
    char AccountType; // 29
    std::int32_t Exchange; // 32: tag 51; 65535 missing
    std::int32_t SubExchange; // 36: tag 52; 65535 missing
    std::int32_t Market; // 40: tag 32
    std::int32_t LegNo; // 44: tag 34
    char Symbol[20]; // 48
    char Currency[10]; // 68: "NTD" when absent
    char Text125[18]; // 78
    std::int32_t ComboId; // 96: tag 166; 0 for none
    TRecordList* Details; // 100: PositionDetail*
};
static_assert(offsetof(ReserveRecord, Exchange) == 32);
static_assert(offsetof(ReserveRecord, Symbol) == 48);
static_assert(offsetof(ReserveRecord, ComboId) == 96);
VANTORO_RECORD_OFFSET(ReserveRecord, Details, 100, 104);
VANTORO_RECORD_SIZE(ReserveRecord, 104, 112);

// CompositeRecord: one composite (multi-leg) position; wrapped by TCompositePos.
struct CompositeRecord {
    char BranchCode[10]; // 0
    char AccountNo[15]; // 10
    char AccountType; // 25
    std::int32_t Exchange; // 28
    std::int32_t Market; // 32
    char Symbol[20]; // 36
    char Currency[12]; // 56
    std::int32_t ComboType; // 68: tag 408; 1 to 5 select the complex-order strategy
    std::int32_t ComboId; // 72
    TRecordList* Legs; // 76: ReserveRecord* of its legs (owned by the composite leg list)
};
static_assert(offsetof(CompositeRecord, ComboType) == 68);
VANTORO_RECORD_OFFSET(CompositeRecord, Legs, 76, 80);
VANTORO_RECORD_SIZE(CompositeRecord, 80, 88);

// PositionLine: one detailed position line.
struct PositionLine {
    std::int32_t LegNo; // 0: tag 34
    char Symbol[20]; // 4
    char Text10[32]; // 24
    char Side; // 56
    char Price[18]; // 57
    std::int32_t Market; // 76
    std::int32_t Quantity65; // 80
    std::int32_t Date19; // 84
    std::int32_t Time20; // 88
    char Flag111; // 92
    double Value410; // 96
    std::uint8_t InUse; // 104
    char* Message; // 108: tag 26 copy of the message text, or null
};
VANTORO_RECORD_OFFSET(PositionLine, Value410, 96, 96);
VANTORO_RECORD_OFFSET(PositionLine, Message, 108, 112);
VANTORO_RECORD_SIZE(PositionLine, 112, 120);

// ReserveDetailRecord: the detailed position lines of an account.
struct ReserveDetailRecord {
    std::int32_t Generation; // 0
    char BranchCode[10]; // 4
    char AccountNo[16]; // 14
    char AccountType; // 30
    char Flag417; // 31
    std::int32_t DetailKey; // 32: tag 166 plus the account number as a number
    std::int32_t Exchange; // 36
    std::int32_t Market; // 40
    std::int32_t ComboType; // 44: 999 when absent
    char Currency[8]; // 48
    TRecordList* Lines; // 56: PositionLine*
};
VANTORO_RECORD_OFFSET(ReserveDetailRecord, Lines, 56, 56);
VANTORO_RECORD_SIZE(ReserveDetailRecord, 60, 64);

// One symbol an account holds (24 bytes).
struct ReserveSymbolEntry {
    std::int16_t Exchange; // tag 51
    std::int16_t SubExchange; // always -1
    char Code[20];
};
static_assert(sizeof(ReserveSymbolEntry) == 24);

// ReserveSymbols: the symbols one account holds.
struct ReserveSymbols {
    char BranchCode[10]; // 0
    char AccountNo[15]; // 10
    char AccountType; // 25
    TRecordList* Symbols; // 28: ReserveSymbolEntry*
};
VANTORO_RECORD_OFFSET(ReserveSymbols, Symbols, 28, 32);

// ---------------------------------------------------------------------------------------------
// Reference data: class records. Texts are RecordText (owned, malloc'd); lists are owned.

struct TFieldRefData;

// TOrderTypeData: an order type allowed in a category.
struct TOrderTypeData {
    std::uint8_t Enabled; // 0: 1 at creation; 0 once no longer named
    RecordText Code; // 4
    TFieldRefData* FieldRef; // 8: gives the code's display name; not owned
};
VANTORO_RECORD_OFFSET(TOrderTypeData, Code, 4, 8);
VANTORO_RECORD_OFFSET(TOrderTypeData, FieldRef, 8, 16);

// TTrustTypeData: a trust type (order condition, time in force) allowed in a category.
struct TTrustTypeData {
    std::uint8_t Enabled; // 0
    RecordText Code; // 4
    RecordText MktFlag; // 8: "mkt": "N" hides the market-price choice
    RecordText LmtFlag; // 12: "lmt", "Y" when absent
    RecordText StpFlag; // 16: "stp": "Y" when the order needs a stop price
    RecordText StcFlag; // 20: "stc"
    TFieldRefData* FieldRef; // 24: not owned
};
VANTORO_RECORD_OFFSET(TTrustTypeData, MktFlag, 8, 16);
VANTORO_RECORD_OFFSET(TTrustTypeData, StpFlag, 16, 32);
VANTORO_RECORD_OFFSET(TTrustTypeData, FieldRef, 24, 48);

// TFieldRefData: one entry of a code table; key (FieldId, ProductType, Code).
struct TFieldRefData {
    std::int32_t FieldId; // 0: 11 = order type, 101 = trust type
    std::int32_t LinkedFieldId; // 4: "subtag", -1 none
    RecordText ProductType; // 8: empty = all
    RecordText Code; // 12
    RecordText Name; // 16: display text
    std::int32_t Sequence; // 20
    std::uint8_t Enabled; // 24
};
VANTORO_RECORD_OFFSET(TFieldRefData, Code, 12, 16);
VANTORO_RECORD_OFFSET(TFieldRefData, Name, 16, 24);
VANTORO_RECORD_OFFSET(TFieldRefData, Sequence, 20, 32);

// TExchCateData: an exchange category; key (CategoryId, SubCategoryId, CommodityCode).
struct TExchCateData {
    std::int32_t CategoryId; // 0
    std::int32_t SubCategoryId; // 4: -1 top level
    std::int16_t Exchange; // 8: "mexc"
    std::int16_t SubExchange; // 10: "sexc", -1 none
    RecordText CommodityCode; // 12: "comn"
    RecordText MemberCodes; // 16: "comn1"
    RecordText ProductType; // 20: "clsn"; "OPT" marks options
    RecordText ClassText; // 24: "sset"
    RecordText Name; // 28: "name"
    RecordText OrderTypeText; // 32: "otype"
    RecordText TrustTypeText; // 36: "fordt"
    std::int32_t Sequence; // 40: "seq"
    RecordText Serial; // 44: ExchCateSN under which the entry was last confirmed
    std::uint8_t Enabled; // 48: 1 while the server lists the category
    std::uint8_t Received; // 49
    TRecordList* OrderTypes; // 52: TOrderTypeData*, owned
    TRecordList* TrustTypes; // 56: TTrustTypeData*, owned
};
VANTORO_RECORD_OFFSET(TExchCateData, CommodityCode, 12, 16);
VANTORO_RECORD_OFFSET(TExchCateData, MemberCodes, 16, 24);
VANTORO_RECORD_OFFSET(TExchCateData, ProductType, 20, 32);
VANTORO_RECORD_OFFSET(TExchCateData, ClassText, 24, 40);
VANTORO_RECORD_OFFSET(TExchCateData, Name, 28, 48);
VANTORO_RECORD_OFFSET(TExchCateData, Sequence, 40, 72);
VANTORO_RECORD_OFFSET(TExchCateData, Enabled, 48, 88);
VANTORO_RECORD_OFFSET(TExchCateData, OrderTypes, 52, 96);
VANTORO_RECORD_OFFSET(TExchCateData, TrustTypes, 56, 104);

// A member of a trade item (24 bytes; the record of "TradeGroup_%03d_%03d.dat").
struct TradeGroupMember {
    std::int16_t Exchange;
    std::int16_t SubExchange;
    char Code[20];
};
static_assert(sizeof(TradeGroupMember) == 24);

// TTradeItemData: one trade item; key (GroupId, ItemId).
struct TTradeItemData {
    std::int32_t GroupId;
    std::int32_t ItemId;
    RecordText Name;
    RecordText ClassText;
    std::int32_t Complete; // 1 when received whole
    TRecordList* Members; // TradeGroupMember*, owned
};

// TTradeGroup: the broker's trade groups.
struct TTradeGroup {
    TRecordList* Items; // TTradeItemData*, owned
    RecordText Folder; // folder of its files
    RecordText UpdateTime; // 14 digits, "00000000000000" until known
};

// ---------------------------------------------------------------------------------------------
// Reference data: flat records (zero-filled heap blocks; their files are written field by field).

// SymbolRecord: one order symbol; 264 bytes on a 32-bit build ("Exchange%02d.dat").
struct SymbolRecord {
    TSymbolKey Key; // 0: exchange (below 32), sub-exchange (0xFFFF none), code
    std::int32_t PriceDate; // 24: yyyymmdd
    std::int32_t LastTradeDate; // 28: yyyymmdd, 0 = none
    std::int32_t TickTableId; // 32
    std::int32_t TradeUnit; // 36: shares or contracts per lot
    char Name[40]; // 40
    char CommodityCode[14]; // 80
    std::int16_t Number94; // 94
    double LastPrice; // 96
    double LimitUp; // 104
    double LimitDown; // 112
    double ReferencePrice; // 120
    double Price128; // 128
    double Price136; // 136
    double Price144; // 144
    char ContractMonth[32]; // 152: first six characters year and month
    char KindText[4]; // 184: one character; the option month code, its letter the side
    char Currency[8]; // 188
    std::uint8_t Unused196[4]; // 196
    char SecondShortText[8]; // 200: the option strike text
    char LotUnitText[10]; // 208: "張", "口"
    char ShareUnitText[10]; // 218: "股", "口"
    char ServerCode[20]; // 228
    std::uint8_t Disposition; // 248
    std::uint8_t Abnormal; // 249
    std::uint8_t AbnormalRecommended; // 250
    char StatusChar; // 251: '0' by default
    ProductRecord* ProductInfo; // 252: meaningless on disk
    TTickBeatEntry* TickBeat; // 256: meaningless on disk
    std::uint32_t QueryMinute; // 260: server hhmm + 1 of the last symbol query (0 none); unused on disk
};
static_assert(offsetof(SymbolRecord, PriceDate) == 24);
static_assert(offsetof(SymbolRecord, TradeUnit) == 36);
static_assert(offsetof(SymbolRecord, Name) == 40);
static_assert(offsetof(SymbolRecord, CommodityCode) == 80);
static_assert(offsetof(SymbolRecord, LastPrice) == 96);
static_assert(offsetof(SymbolRecord, ReferencePrice) == 120);
static_assert(offsetof(SymbolRecord, ContractMonth) == 152);
static_assert(offsetof(SymbolRecord, KindText) == 184);
static_assert(offsetof(SymbolRecord, SecondShortText) == 200);
static_assert(offsetof(SymbolRecord, ShareUnitText) == 218);
static_assert(offsetof(SymbolRecord, ServerCode) == 228);
static_assert(offsetof(SymbolRecord, Disposition) == 248);
static_assert(offsetof(SymbolRecord, StatusChar) == 251);
VANTORO_RECORD_OFFSET(SymbolRecord, ProductInfo, 252, 256);
VANTORO_RECORD_OFFSET(SymbolRecord, TickBeat, 256, 264);
VANTORO_RECORD_SIZE(SymbolRecord, 264, 280);

// ProductMember: a member of a product record (32 bytes).
struct ProductMember {
    std::int16_t Exchange;
    std::int16_t SubExchange;
    char Code[20];
    double Value;
};
static_assert(sizeof(ProductMember) == 32);

// ProductRecord: product information, 112 bytes on a 32-bit build ("Relation.dat", followed
// there by its members); wrapped by TAdvSymInfo.
struct ProductRecord {
    TSymbolKey Key; // 0: exchange, sub-exchange (0xFFFF none), product code
    char Name[20]; // 24
    std::int16_t DecimalNumber; // 44: 10 is stored as 0
    std::uint8_t PriceDecimals; // 46
    std::uint8_t Flag47; // 47
    std::uint8_t Flag48; // 48
    std::int32_t Variant; // 52: 0 = unusable
    std::int32_t Number56; // 56
    std::int32_t TableDate; // 60: yyyymmdd; 0 = unusable
    char Text64[20]; // 64
    char Currency[20]; // 84
    std::int32_t Sequence; // 104
    TRecordList* Members; // 108: ProductMember*; in the file the member count
};
static_assert(offsetof(ProductRecord, Name) == 24);
static_assert(offsetof(ProductRecord, PriceDecimals) == 46);
static_assert(offsetof(ProductRecord, Variant) == 52);
static_assert(offsetof(ProductRecord, TableDate) == 60);
static_assert(offsetof(ProductRecord, Sequence) == 104);
VANTORO_RECORD_OFFSET(ProductRecord, Members, 108, 112);
VANTORO_RECORD_SIZE(ProductRecord, 112, 120);

// RiskHintRecord: risk-control hints of one symbol (936 bytes).
struct RiskHintRecord {
    std::int32_t Exchange; // 0: only exchange 1 has hints
    char Code[20]; // 4
    char Title[101]; // 24
    char CashHint1[101]; // 125: trade types '0', '7'
    char CashHint2[101]; // 226
    char CashHint3[101]; // 327
    char MarginHint1[101]; // 428: trade types '1', '3'
    char ShortHint1[101]; // 529: trade types '2', '4'
    char MarginHint2[101]; // 630
    char ShortHint2[101]; // 731
    char ShortHint3[101]; // 832
    std::uint8_t Padding[3]; // 933
};
static_assert(sizeof(RiskHintRecord) == 936);
static_assert(offsetof(RiskHintRecord, ShortHint3) == 832);

// BranchRecord: one broker branch (56 bytes); wrapped by TOrderBranch.
struct BranchRecord {
    char BrokerName[20]; // 0
    char AccountType; // 20: the account type the branch serves
    char BranchCode[10]; // 21
    char BranchName[20]; // 31
    char Valid; // 51: '1' = valid
    std::int32_t Number; // 52
};
static_assert(sizeof(BranchRecord) == 56);
static_assert(offsetof(BranchRecord, BranchCode) == 21);
static_assert(offsetof(BranchRecord, BranchName) == 31);
static_assert(offsetof(BranchRecord, Number) == 52);

// CertFileRecord: the certificate file of one account (320 bytes; "CertFileInfo.dat"). The
// password is kept in protected form on disk.
struct CertFileRecord {
    char BranchCode[16]; // 0
    char AccountNo[15]; // 16
    char AccountType; // 31
    char CertFile[256]; // 32
    char CertPassword[32]; // 288
};
static_assert(sizeof(CertFileRecord) == 320);

// RiskSymbolRecord: a risk symbol entry as FindRiskSymbol hands it out: the entry's whole line
// "Exchange:SubExchange:Code=fieldId:value|...", NUL-terminated code page 950, and its length.
// The kernel keeps it readable until it stops, also after the server replaced the entry.
struct RiskSymbolRecord {
    const char* Line;
    std::int32_t Length;
};

// ExchangeInfoRecord: one exchange, market and trade section; wrapped by TOrderExch.
struct ExchangeInfoRecord {
    std::int16_t Exchange; // 0: tag 51
    std::int16_t SubExchange; // 2: tag 52 when 4, else -1
    std::uint8_t MarketKind; // 4: tag 32
    char ProductClass; // 5: tag 12 (the exchange code of TOrderExch)
    std::uint8_t SessionState; // 6: tag 42: 1 continuous trading; 3 and 9 closed
    std::uint8_t PreviousState; // 7
    std::int32_t TradeDate; // 8: tag 21
    char Text167[16]; // 12
    char Text110[24]; // 28
    char TradeSection[32]; // 52: "ALL" when empty or "-"
    char* StatusText; // 84: tag 26 copy, or null
    char* SectionText; // 88: tag 194 copy, or null
    std::int32_t Value252; // 92
    std::int32_t Value253; // 96
    std::int32_t Value250; // 100
    std::int32_t Value251; // 104
    std::int32_t Value254; // 108
};
static_assert(offsetof(ExchangeInfoRecord, MarketKind) == 4);
static_assert(offsetof(ExchangeInfoRecord, SessionState) == 6);
static_assert(offsetof(ExchangeInfoRecord, TradeDate) == 8);
static_assert(offsetof(ExchangeInfoRecord, TradeSection) == 52);
VANTORO_RECORD_OFFSET(ExchangeInfoRecord, StatusText, 84, 88);
VANTORO_RECORD_OFFSET(ExchangeInfoRecord, SectionText, 88, 96);
VANTORO_RECORD_OFFSET(ExchangeInfoRecord, Value254, 108, 120);
VANTORO_RECORD_SIZE(ExchangeInfoRecord, 112, 128);

// ExchangeInfoKey: what OrderExchangeInfo looks an exchange record up by: the exchange, the
// sub-exchange, the market kind (the product code of a class) and the trade section or
// commodity code (empty for the exchange's first record). 24 bytes, zero-filled.
struct ExchangeInfoKey {
    std::uint16_t Exchange; // 0
    std::uint16_t SubExchange; // 2
    std::uint8_t MarketKind; // 4
    char Code[19]; // 5: up to 18 characters and the NUL
};
static_assert(sizeof(ExchangeInfoKey) == 24);
static_assert(offsetof(ExchangeInfoKey, MarketKind) == 4);
static_assert(offsetof(ExchangeInfoKey, Code) == 5);

} // namespace records
