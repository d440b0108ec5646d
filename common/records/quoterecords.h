// Records of PriceLink's quote store that other libraries read in place: the 1000-byte symbol
// record with its relation block, the time-zone and exchange-class entries the relation block
// points to, and the relation-info record with its members; and the records and keys that
// callers of PriceLink's entry points fill in or read (log-in, account information, history
// request, look-up keys).
//
// The symbol record's byte image is also the record of the symbol files "Exchange%02d.dat";
// its one pointer (the relation block) is the record's last field and means nothing on disk.
// Texts are NUL-terminated code page 950. No-value marks of the value array (TTIME .. BT_PREV):
// NaN for doubles (all bits set; the store also writes the quiet NaN 0xFFF8000000000000),
// 0xFFFFFFFF for u32 and 0xFFFF for u16 fields. The comments give each field's quote field id
// of the symbol field dictionary where readers address it by one.
#pragma once

#include "common/records/recordtypes.h"

#include <cstdint>

namespace records {

// One level of an order book (and of the derived book).
struct TBookLevel {
    double Bid;
    double Ask;
    std::uint32_t BidSize;
    std::uint32_t AskSize;
};
static_assert(sizeof(TBookLevel) == 24);

struct TSymbolRelation;

// TQuoteSymbolRecord: one tradable symbol. Header fields start zeroed; the value array from
// TTIME to BT_PREV is filled with 0xFF bytes at creation (the no-value marks).
struct TQuoteSymbolRecord {
    TSymbolKey Key; // 0: exchange, sub-exchange, code (SYMBOL 331 reads the code)
    std::uint32_t UpdateCount; // 24: real-time updates so far; readers compare it to see changes
    char name[40]; // 28: display name, NAME 0; an odd-lot twin's is "%s(零股)"
    char comn[16]; // 68: commodity/class code, selects the exchange-class entry
    char ecomn[16]; // 84: second class name
    char esno[20]; // 100: the exchange's own symbol code
    std::uint32_t VDATE; // 120: valid date yyyymmdd, VDATE 62; never below PDATE
    std::uint32_t PDATE; // 124: trade date yyyymmdd, PDATE 37
    std::uint32_t ldate; // 128: last trading date yyyymmdd, LDATE 28; 0 = none
    std::uint32_t grp; // 132: symbol group (the product type code of TSymbol::GetTypeCode)
    std::int16_t PriceDecimals; // 136: decimal divisor index of the last real-time update
    std::uint32_t unit; // 140: shares or contracts per trade unit; 1 = traded per share
    char TradeUnitName[16]; // 144: TRADEUNITNAME 375
    char LeastUnitName[16]; // 160: LEASTUNITNAME 376
    char ccy[8]; // 176: currency code, "NTD" when the server sends none
    std::uint32_t setm; // 184: settlement month as a number, SETMON 333 (value)
    char SetmText[32]; // 188: settlement month text, SETMON 333 (text)
    char eprc[20]; // 220: exercise (strike) price text
    char poc[4]; // 240: put/call text ('C' call, 'P' put)
    char deri[8]; // 244: derivative kind text
    std::uint32_t prctp; // 252: price type; selects the tick-size and trade-time entries
    std::int16_t flag; // 256: symbol state: negative or 999 = withdrawn, 0 = normal
    double wght; // 264: weight, ASSET 49
    char tsts; // 272: trading-status letter, blank when none; 'T' = withdrawn
    char noqvol; // 273: first letter of the server's noqvol value
    char reserved274[38]; // 274: left as set at creation

    // The value array: 0xFF-filled at creation.
    std::uint32_t TTIME; // 312: exchange time of the last update hhmmss, TTIME 15
    std::uint32_t Value21; // 316: field id 21, a time with milliseconds
    double CEIL; // 320: 43
    double FLOOR; // 328: 44
    double OPEN; // 336: 1
    double HIGH; // 344: 2
    double LOW; // 352: 3
    double LAST; // 360: 4
    std::uint32_t SIZE; // 368: 10
    std::uint32_t VOLUME; // 372: 8
    std::uint32_t PSVOLUME; // 376: 22
    std::uint32_t ESVAL; // 380: 35
    std::uint32_t SvalLow; // 384: traded amount below 10^9 (SVAL 54 is computed)
    std::uint32_t SvalHigh; // 388: traded amount, whole multiples of 10^9
    double NET; // 392: 18
    double NETPCT; // 400: 19
    double AVGPRC; // 408: 29 (AVGPRC2 27 writes the same field)
    std::uint16_t WARN; // 416: 52
    std::uint16_t FUTTRDSTAT; // 418: 23
    std::uint32_t Value25; // 420: field id 25
    double PREV; // 424: 5
    double POPEN; // 432: 45
    double PHIGH; // 440: 46
    double PLOW; // 448: 47
    std::uint32_t PVOL; // 456: 48
    std::uint32_t reserved460; // 460
    std::uint32_t MATCHTYPE; // 464: 38; bit value 4 marks a trial-match update
    double BID; // 472: 6
    double ASK; // 480: 7
    std::uint32_t BIDSIZE; // 488: 11
    std::uint32_t ASKSIZE; // 492: 12
    std::uint32_t BIDVOLUME; // 496: 55
    std::uint32_t ASKVOLUME; // 500: 56
    std::uint32_t LOT; // 504: 30
    std::uint32_t BIDLOT; // 508: 31
    std::uint32_t ASKLOT; // 512: 32
    std::uint32_t BTL; // 516: 50
    std::uint32_t ATL; // 520: 51
    std::uint32_t BTRADE; // 524: 40
    std::uint32_t ATRADE; // 528: 41
    std::uint32_t reserved532; // 532
    std::uint32_t Value36; // 536: field id 36
    std::uint32_t reserved540; // 540
    std::uint32_t BIDASKTIME; // 544: 276; raised by one on every bid/ask update
    TBookLevel Book[10]; // 552: levels 1-10 (ids: BID1-5 256-260, BIDSIZE1-5 261-265,
        //      ASK1-5 266-270, ASKSIZE1-5 271-275, BID6-10 277-281,
        //      BIDSIZE6-10 282-286, ASK6-10 287-291, ASKSIZE6-10 292-296)
    double SETTP; // 792: 53
    std::uint32_t OPENINT; // 800: 9
    std::uint32_t POPENINT; // 804: 24
    std::uint8_t reserved808[8]; // 808
    TBookLevel DeriBook[5]; // 816: derived book levels 1-5 (ids {bid, ask, bid size, ask size}:
        //      1 = 306,308,307,309; 2 = 310,312,311,313; 3 = 314,316,315,317;
        //      4 = 298,300,299,301; 5 = 302,304,303,305)
    std::uint32_t BT_TIME; // 936: odd-lot trade time hhmmss, 321
    std::uint32_t BT_VOLUME; // 940: 328
    double BT_BID; // 944: 323
    double BT_ASK; // 952: 324
    double BT_LAST; // 960: 322
    double BT_CEIL; // 968: 325
    double BT_FLOOR; // 976: 326
    double BT_PREV; // 984: 327
    TSymbolRelation* Relation; // 992: the record's relation block; meaningless in the file image
};

// The first and last bytes of the value array (filled with 0xFF at creation and by ClearQuotes).
inline constexpr std::size_t kQuoteValuesBegin = 312;
inline constexpr std::size_t kQuoteValuesEnd = 992;

static_assert(sizeof(void*) <= 8);
static_assert(sizeof(TQuoteSymbolRecord) == 1000, "the symbol record and its file image are 1000 bytes");
static_assert(offsetof(TQuoteSymbolRecord, UpdateCount) == 24);
static_assert(offsetof(TQuoteSymbolRecord, name) == 28);
static_assert(offsetof(TQuoteSymbolRecord, comn) == 68);
static_assert(offsetof(TQuoteSymbolRecord, VDATE) == 120);
static_assert(offsetof(TQuoteSymbolRecord, PDATE) == 124);
static_assert(offsetof(TQuoteSymbolRecord, ldate) == 128);
static_assert(offsetof(TQuoteSymbolRecord, grp) == 132);
static_assert(offsetof(TQuoteSymbolRecord, unit) == 140);
static_assert(offsetof(TQuoteSymbolRecord, TradeUnitName) == 144);
static_assert(offsetof(TQuoteSymbolRecord, LeastUnitName) == 160);
static_assert(offsetof(TQuoteSymbolRecord, SetmText) == 188);
static_assert(offsetof(TQuoteSymbolRecord, eprc) == 220);
static_assert(offsetof(TQuoteSymbolRecord, poc) == 240);
static_assert(offsetof(TQuoteSymbolRecord, prctp) == 252);
static_assert(offsetof(TQuoteSymbolRecord, flag) == 256);
static_assert(offsetof(TQuoteSymbolRecord, wght) == 264);
static_assert(offsetof(TQuoteSymbolRecord, tsts) == 272);
static_assert(offsetof(TQuoteSymbolRecord, TTIME) == kQuoteValuesBegin);
static_assert(offsetof(TQuoteSymbolRecord, Value21) == 316);
static_assert(offsetof(TQuoteSymbolRecord, CEIL) == 320);
static_assert(offsetof(TQuoteSymbolRecord, LAST) == 360);
static_assert(offsetof(TQuoteSymbolRecord, SIZE) == 368);
static_assert(offsetof(TQuoteSymbolRecord, ESVAL) == 380);
static_assert(offsetof(TQuoteSymbolRecord, SvalLow) == 384);
static_assert(offsetof(TQuoteSymbolRecord, SvalHigh) == 388);
static_assert(offsetof(TQuoteSymbolRecord, NET) == 392);
static_assert(offsetof(TQuoteSymbolRecord, AVGPRC) == 408);
static_assert(offsetof(TQuoteSymbolRecord, WARN) == 416);
static_assert(offsetof(TQuoteSymbolRecord, FUTTRDSTAT) == 418);
static_assert(offsetof(TQuoteSymbolRecord, Value25) == 420);
static_assert(offsetof(TQuoteSymbolRecord, PREV) == 424);
static_assert(offsetof(TQuoteSymbolRecord, PLOW) == 448);
static_assert(offsetof(TQuoteSymbolRecord, PVOL) == 456);
static_assert(offsetof(TQuoteSymbolRecord, MATCHTYPE) == 464);
static_assert(offsetof(TQuoteSymbolRecord, BID) == 472);
static_assert(offsetof(TQuoteSymbolRecord, ASK) == 480);
static_assert(offsetof(TQuoteSymbolRecord, BIDSIZE) == 488);
static_assert(offsetof(TQuoteSymbolRecord, LOT) == 504);
static_assert(offsetof(TQuoteSymbolRecord, BTRADE) == 524);
static_assert(offsetof(TQuoteSymbolRecord, ATRADE) == 528);
static_assert(offsetof(TQuoteSymbolRecord, Value36) == 536);
static_assert(offsetof(TQuoteSymbolRecord, BIDASKTIME) == 544);
static_assert(offsetof(TQuoteSymbolRecord, Book) == 552);
static_assert(offsetof(TQuoteSymbolRecord, SETTP) == 792);
static_assert(offsetof(TQuoteSymbolRecord, OPENINT) == 800);
static_assert(offsetof(TQuoteSymbolRecord, POPENINT) == 804);
static_assert(offsetof(TQuoteSymbolRecord, DeriBook) == 816);
static_assert(offsetof(TQuoteSymbolRecord, BT_TIME) == 936);
static_assert(offsetof(TQuoteSymbolRecord, BT_VOLUME) == 940);
static_assert(offsetof(TQuoteSymbolRecord, BT_BID) == 944);
static_assert(offsetof(TQuoteSymbolRecord, BT_PREV) == 984);
static_assert(offsetof(TQuoteSymbolRecord, Relation) == kQuoteValuesEnd);

// TTimeZoneEntry: one section of ExchData.ini (the "exchange entry" of a relation block).
// Allocated zero-filled by the quote store.
struct TTimeZoneEntry {
    std::uint16_t Exchange; // 0: 0xFFFF when the section name's part is not a number
    std::uint16_t SubExchange; // 2: 0xFFFF serves every sub-exchange
    char ShortName[32]; // 4: key ShortName; EXCHNAME 332
    std::int32_t TimeZoneOffset; // 36: the exchange's offset from UTC in minutes
    std::int32_t LocalDifference; // 40: TimeZoneOffset minus the store's local offset, minutes
    char DaylightSaveTime[32]; // 44: two "%dM%dW%dD" rules separated by ':' (start:end)
    std::int32_t SerialNo; // 76: 999999 when absent
    std::int32_t Changed; // 80: 1 while a time-zone transfer made or changed the entry
};
static_assert(sizeof(TTimeZoneEntry) == 84);
static_assert(offsetof(TTimeZoneEntry, ShortName) == 4);
static_assert(offsetof(TTimeZoneEntry, TimeZoneOffset) == 36);
static_assert(offsetof(TTimeZoneEntry, LocalDifference) == 40);
static_assert(offsetof(TTimeZoneEntry, DaylightSaveTime) == 44);
static_assert(offsetof(TTimeZoneEntry, SerialNo) == 76);

// TExchClassEntry: one section of ExchInfo.ini; symbols point to it as their exchange-class entry.
struct TExchClassEntry {
    std::uint16_t Exchange; // 0
    std::uint16_t SubExchange; // 2
    char ClassText[8]; // 4: "-" marks the exchange's default entry
    std::uint32_t vdDate; // 12: last valid date yyyymmdd
    std::uint32_t dtDate; // 16: trade date yyyymmdd
    std::uint32_t pvDate; // 20: previous trade date yyyymmdd
    std::uint32_t opTime; // 24: trading time value
    std::uint8_t BestBA; // 28
    char DoClear; // 29: 'Y' = clear the exchange's quotes at a new day
    std::int32_t TimeZoneOffsetOfQuote; // 32: minutes
    std::int32_t QuoteTimeShift; // 36: TimeZoneOffsetOfQuote plus the local offset
    std::int32_t Flag; // 40: 0 read, 1 set by a handler, 999 set by the log-in result
    std::uint32_t exDate; // 44: date from which the previous day's data is void
};
static_assert(sizeof(TExchClassEntry) == 48);

// TSymbolRelation: the companion block of a symbol record, owned by the record. Entries may be
// null. On a 32-bit build the pointers sit at 0, 4, 8, ... (tick-size entry 0, trade-time entry 4,
// relation info 8, time-zone entry 20, twin 24) and the block is 72 bytes.
struct TSymbolRelation {
    void* TickSize; // TTickBeatEntry (tradeinforecords.h) for exchange, prctp, date
    void* TradeTime; // TTradeTimeEntry for exchange, prctp, date
    void* RelInfo; // TRelInfoRecord of the symbol
    TExchClassEntry* ExchClass; // exchange-class entry
    void* HistData; // tick-history record (the quote store's own)
    TTimeZoneEntry* TimeZone; // exchange entry: short name, offsets, daylight rule; may be null
    TQuoteSymbolRecord* Twin; // a board-lot record's odd-lot twin and the twin's board-lot record
    void* HistMatch; // tick-history record of the trial-match ticks
    std::uint32_t Reserved; // zero
    TSymbolKey Key; // copy of the record's key
    std::uint8_t QuoteSubscribed; // 1 while the quote list is non-empty and the server was asked
    std::uint8_t BidAskSubscribed; // the same for the bid/ask list
    void* QuoteList; // windows registered for quotes (the quote store's list object)
    void* BidAskList; // windows registered for bid/ask
};
VANTORO_RECORD_OFFSET(TSymbolRelation, TickSize, 0, 0);
VANTORO_RECORD_OFFSET(TSymbolRelation, TradeTime, 4, 8);
VANTORO_RECORD_OFFSET(TSymbolRelation, RelInfo, 8, 16);
VANTORO_RECORD_OFFSET(TSymbolRelation, ExchClass, 12, 24);
VANTORO_RECORD_OFFSET(TSymbolRelation, TimeZone, 20, 40);
VANTORO_RECORD_OFFSET(TSymbolRelation, Twin, 24, 48);
VANTORO_RECORD_OFFSET(TSymbolRelation, Reserved, 32, 64);
VANTORO_RECORD_OFFSET(TSymbolRelation, Key, 36, 68);
VANTORO_RECORD_OFFSET(TSymbolRelation, QuoteList, 64, 96);
VANTORO_RECORD_SIZE(TSymbolRelation, 72, 112);

// TRelInfoMember: one member of a relation, 40 bytes. Readers that see the relation as ids take
// the first four bytes as one int32 id (exchange low, sub-exchange high) and the price as two
// int32 halves.
struct TRelInfoMember {
    std::int16_t Exchange; // 0
    std::int16_t SubExchange; // 2
    char Code[20]; // 4
    double Price; // 24
    TQuoteSymbolRecord* Record; // 32: memory only: the member's symbol record
#if UINTPTR_MAX == 0xFFFFFFFFu
    std::uint32_t Padding; // 36
#endif
};
static_assert(sizeof(TRelInfoMember) == 40);
static_assert(offsetof(TRelInfoMember, Code) == 4);
static_assert(offsetof(TRelInfoMember, Price) == 24);
static_assert(offsetof(TRelInfoMember, Record) == 32);

// TRelInfoRecord: a relation (an underlying with its derivatives, or a list of related members),
// 128-byte head; the relation-info list of the store stays sorted by seq. The file image holds the
// member count where memory holds the list.
struct TRelInfoRecord {
    std::int16_t Exchange; // 0 (with SubExchange the int32 relation id)
    std::int16_t SubExchange; // 2
    char Code[20]; // 4: relation code
    char Name[20]; // 24: the code when the message gives none
    std::uint8_t K1; // 44: kind byte, message field 5
    std::uint8_t K2; // 45: kind byte, field 6: the relation's price decimals
    std::uint8_t K3; // 46: kind byte, field 10
    std::uint8_t K4; // 47: the relation's kind; 0 = not in use (dropped at save)
    std::uint8_t ContractType; // 48: message key "cnttp"
    std::int32_t bet; // 52
    std::int32_t seq; // 56: sort key
    char Currency[8]; // 60: message key "curr"
    std::int32_t cmr; // 68
    std::int32_t mcmr; // 72
    std::int32_t fmr; // 76
    std::uint32_t UnderlyingKey; // 80: exchange low half, sub-exchange high; 0xFFFFFFFF = none
    char UnderlyingCode[20]; // 84
    double UnderlyingPrice; // 104
    TQuoteSymbolRecord* Underlying; // 112: memory only: the underlying's symbol record
#if UINTPTR_MAX == 0xFFFFFFFFu
    std::uint32_t Padding116; // 116
#endif
    TRecordList* Members; // 120: list of TRelInfoMember*; the count in the file
#if UINTPTR_MAX == 0xFFFFFFFFu
    std::uint32_t Padding124; // 124
#endif
};
static_assert(sizeof(TRelInfoRecord) == 128);
static_assert(offsetof(TRelInfoRecord, Name) == 24);
static_assert(offsetof(TRelInfoRecord, K2) == 45);
static_assert(offsetof(TRelInfoRecord, K4) == 47);
static_assert(offsetof(TRelInfoRecord, bet) == 52);
static_assert(offsetof(TRelInfoRecord, seq) == 56);
static_assert(offsetof(TRelInfoRecord, UnderlyingKey) == 80);
static_assert(offsetof(TRelInfoRecord, UnderlyingPrice) == 104);
static_assert(offsetof(TRelInfoRecord, Underlying) == 112);
static_assert(offsetof(TRelInfoRecord, Members) == 120);

// ---- What callers of PriceLink's entry points fill in or read -------------------------------

// The log-in record the log-in module hands to LoginServer (164 bytes, NUL-terminated texts).
struct TQuoteLoginRecord {
    char UserId[96];
    char Password[24];
    char Software[8];
    char Version[16];
    char Company[10];
    char Branch[10];
};
static_assert(sizeof(TQuoteLoginRecord) == 164);
static_assert(offsetof(TQuoteLoginRecord, Password) == 96);
static_assert(offsetof(TQuoteLoginRecord, Company) == 144);
static_assert(offsetof(TQuoteLoginRecord, Branch) == 154);

// The account information: the log-in record LoginServer received (password cleared), then
// the tokens of the accepted log-in as the server sent them, and the user name.
struct TQuoteAccountInfo {
    TQuoteLoginRecord Login; // 0
    std::int32_t Value2; // 164: token 2
    std::int32_t Value5; // 168: token 5
    std::int32_t Value6; // 172: token 6
    std::int32_t Value7; // 176: token 7
    std::int32_t Value10; // 180: token 10
    std::int32_t Value11; // 184: token 11
    char Text8[16]; // 188: token 8
    char Text15[16]; // 204: token 15
    char Text16[16]; // 220: token 16
    std::int16_t Value17; // 236: token 17, 2 when absent or 0
    std::int32_t Upgrade; // 240: token 18 "upgrd=<n>", 0 otherwise
    char UserName[24]; // 244: format 17 "usrna"; emptied by an accepted log-in
};
static_assert(sizeof(TQuoteAccountInfo) == 268);
static_assert(offsetof(TQuoteAccountInfo, Value2) == 164);
static_assert(offsetof(TQuoteAccountInfo, Text8) == 188);
static_assert(offsetof(TQuoteAccountInfo, Value17) == 236);
static_assert(offsetof(TQuoteAccountInfo, Upgrade) == 240);
static_assert(offsetof(TQuoteAccountInfo, UserName) == 244);

// The history request a window hands to OpenHistData (32 bytes, little-endian).
struct THistRequest {
    TSymbolKey Key; // 0: exchange, sub-exchange, code
    std::uint8_t Kind; // 24: 0 ticks; 1, 5 bars counted back; 2-4, 6-8 periods of years
    std::uint8_t Reserved; // 25: 0
    std::uint16_t Period; // 26: bar period count (1 for ticks), sent as is
    std::uint32_t Flags; // 28: THistRequestFlags, count in bits 16-30
};
static_assert(sizeof(THistRequest) == 32);
static_assert(offsetof(THistRequest, Kind) == 24);
static_assert(offsetof(THistRequest, Period) == 26);
static_assert(offsetof(THistRequest, Flags) == 28);

// Bits of THistRequest::Flags.
enum THistRequestFlags : std::uint32_t {
    hrReload = 0x00000001, // forget what the store holds and ask again
    hrNoMinuteTick = 0x00000010, // no minute-tick argument for tick requests
    hrMargin = 0x00000100, // also fill the margin record ("rdkarg=2,")
    hrFromStart = 0x80000000, // kinds 1 and 5: from the beginning
};

inline constexpr std::uint32_t HistRequestCount(std::uint32_t flags)
{
    return (flags >> 16) & 0x7FFF;
}

// Bits of a history record's flags byte that the request reads and sets.
inline constexpr std::uint8_t HistRequested = 0x01;
inline constexpr std::uint8_t HistReleased = 0x10;

// Argument of ExchangeInfo: an exchange and a class text ("-" the exchange's default class;
// empty: any class).
struct TExchClassKey {
    std::int32_t Exchange;
    char ClassText[8];
};
static_assert(sizeof(TExchClassKey) == 12);

// Argument of OpenAboardData and OpenPriceTable.
struct TExchangeCodeKey {
    std::int32_t Exchange;
    char Code[20];
};
static_assert(sizeof(TExchangeCodeKey) == 24);

// Argument of FindBoardContent: exchange, board type and the two board numbers.
struct TBoardKey {
    std::int32_t Exchange;
    std::int32_t Type;
    std::int32_t Group;
    std::int32_t Id;
};
static_assert(sizeof(TBoardKey) == 16);

} // namespace records
