// The quote field dictionary: every quote field a module can show, sort, export or link has a
// fixed id; TSymbolFields holds for each its upper-case name (the key layouts and links use), a
// key number, the column caption, a display group and format flags. The ids are also the ids of
// TSymbol::GetValue and TSymbol::GetText.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace records {

// One field definition, 56 bytes.
struct TSymbolFieldDef {
    // The end entry of the table carries 552 here, one above the highest real id.
    std::int32_t Id; // 0: 0-551
    // Not unique: ESVAL and SVAL both have 354, so a key alone does not identify a field. Nor can
    // it be computed from the id by one rule, which is why it is stored.
    std::uint16_t Key; // 4: key number
    // Holds 19 characters and the terminator.
    char Name[20]; // 6: upper-case name
    // Holds 21 bytes and the terminator, which is ten Chinese characters at two bytes each. The
    // text must be converted from code page 950 before it is used as UTF-8.
    char Caption[22]; // 26: column caption, code page 950
    std::int32_t Group; // 48: 0 not offered in column lists, 1 main quote fields,
        //     2 order book, odd-lot and unit fields, 4 option model fields
    std::int32_t Format; // 52: format flags (below)
};
// These checks pin the byte layout. The parts add up without padding: 4 + 2 + 20 + 22 = 48 puts
// Group on a four-byte boundary, and two more integers make 56. Resizing Name or Caption moves
// everything behind it and stops the build.
static_assert(sizeof(TSymbolFieldDef) == 56);
static_assert(offsetof(TSymbolFieldDef, Key) == 4);
static_assert(offsetof(TSymbolFieldDef, Name) == 6);
static_assert(offsetof(TSymbolFieldDef, Caption) == 26);
static_assert(offsetof(TSymbolFieldDef, Group) == 48);
static_assert(offsetof(TSymbolFieldDef, Format) == 52);

} // namespace records

// Format flag bits.
inline constexpr std::int32_t kFieldFormatDecimal = 1; // shown as a decimal number
// In the table this bit comes together with the decimal bit: 3 for NETPCT, 7 for NET.
inline constexpr std::int32_t kFieldFormatSigned = 2; // signed change
// The bit IsPriceField tests. It usually comes with the decimal bit, as 5, but WARR_EXERAT has it
// alone.
inline constexpr std::int32_t kFieldFormatPrice = 4; // price: scaled by the display shift

// Ids are 0..551; 552 ends the table.
inline constexpr int kSymbolFieldSlots = 552;
// Counts definitions, not ids: with 213 of the 552 slots in use, 339 ids have no definition. It
// must equal the number of rows in symbolfields.cpp, where a static_assert compares the two.
inline constexpr std::size_t kSymbolFieldCount = 213;

// An index from field id to definition. It owns no definitions: the pointers lead into one table
// shared by all instances, so copying an instance copies pointers only.
class TSymbolFields {
public:
    // Fills the index once; a second construction of the same instance changes nothing.
    TSymbolFields();
    // The definition of an id, or null for an id without one (and outside 0..551).
    const records::TSymbolFieldDef* GetField(int id) const;
    // The definitions in table order.
    static const records::TSymbolFieldDef* Definitions();

private:
    // The position is the id itself. The braces set every slot to null, which is what GetField
    // returns for ids without a row.
    std::array<const records::TSymbolFieldDef*, kSymbolFieldSlots> FIndex{};
};

// The module's shared dictionary.
const TSymbolFields& SymbolFields();

// True when the id's format has the price bit.
bool IsPriceField(int id);

// The field ids by name.
namespace fields {
// Each constant here must equal the id of the row with the same name in kFields, because callers
// pass these numbers to GetField, which uses them as positions.
inline constexpr int NAME = 0;
inline constexpr int OPEN = 1;
inline constexpr int HIGH = 2;
inline constexpr int LOW = 3;
inline constexpr int LAST = 4;
inline constexpr int PREV = 5;
inline constexpr int BID = 6;
inline constexpr int ASK = 7;
inline constexpr int VOLUME = 8;
inline constexpr int OPENINT = 9;
inline constexpr int SIZE = 10;
inline constexpr int BIDSIZE = 11;
inline constexpr int ASKSIZE = 12;
inline constexpr int BIDEXCH = 13;
inline constexpr int ASKEXCH = 14;
inline constexpr int TTIME = 15;
inline constexpr int YEARHIGH = 16;
inline constexpr int YEARLOW = 17;
inline constexpr int NET = 18;
inline constexpr int NETPCT = 19;
inline constexpr int PSVOLUME = 22;
inline constexpr int FUTTRDSTAT = 23;
inline constexpr int POPENINT = 24;
inline constexpr int AVGPRC2 = 27;
inline constexpr int LDATE = 28;
inline constexpr int AVGPRC = 29;
inline constexpr int LOT = 30;
inline constexpr int BIDLOT = 31;
inline constexpr int ASKLOT = 32;
inline constexpr int TERMHIGH = 33;
inline constexpr int TERMLOW = 34;
// Has the key number of SVAL, 354, but its own id and caption.
inline constexpr int ESVAL = 35;
inline constexpr int PDATE = 37;
inline constexpr int MATCHTYPE = 38;
inline constexpr int UVALUE = 39;
inline constexpr int BTRADE = 40;
inline constexpr int ATRADE = 41;
inline constexpr int NTRADE = 42;
inline constexpr int CEIL = 43;
inline constexpr int FLOOR = 44;
inline constexpr int POPEN = 45;
inline constexpr int PHIGH = 46;
inline constexpr int PLOW = 47;
inline constexpr int PVOL = 48;
inline constexpr int ASSET = 49;
inline constexpr int BTL = 50;
inline constexpr int ATL = 51;
inline constexpr int WARN = 52;
inline constexpr int SETTP = 53;
inline constexpr int SVAL = 54;
inline constexpr int BIDVOLUME = 55;
inline constexpr int ASKVOLUME = 56;
inline constexpr int SERIAL = 57;
inline constexpr int SEXCH = 58;
inline constexpr int DATAEND = 59;
inline constexpr int SECDIFF = 60;
inline constexpr int VOLDIFF = 61;
inline constexpr int VDATE = 62;
inline constexpr int K_TMB = 71;
inline constexpr int K_TMA = 72;
inline constexpr int K_TML = 73;
inline constexpr int K_TSA = 74;
inline constexpr int K_TSB = 75;
inline constexpr int K_TSL = 76;
inline constexpr int K_TCL = 77;
inline constexpr int K_TMC = 78;
inline constexpr int K_SBVOL = 81;
inline constexpr int K_SSVOL = 82;
inline constexpr int K_CBVOL = 83;
inline constexpr int K_CSVOL = 84;
inline constexpr int K_FBVOL = 85;
inline constexpr int K_FSVOL = 86;
inline constexpr int K_IQTY = 90;
inline constexpr int K_BQTY = 91;
inline constexpr int K_HQTY = 92;
// Levels 1 to 5 lie in runs of five: bid prices, bid sizes, ask prices, ask sizes. BID1 + n is
// valid for n from 0 to 4 only; BID1 + 5 is 261, which is BIDSIZE1 and not BID6.
inline constexpr int BID1 = 256;
inline constexpr int BID2 = 257;
inline constexpr int BID3 = 258;
inline constexpr int BID4 = 259;
inline constexpr int BID5 = 260;
inline constexpr int BIDSIZE1 = 261;
inline constexpr int BIDSIZE2 = 262;
inline constexpr int BIDSIZE3 = 263;
inline constexpr int BIDSIZE4 = 264;
inline constexpr int BIDSIZE5 = 265;
inline constexpr int ASK1 = 266;
inline constexpr int ASK2 = 267;
inline constexpr int ASK3 = 268;
inline constexpr int ASK4 = 269;
inline constexpr int ASK5 = 270;
inline constexpr int ASKSIZE1 = 271;
inline constexpr int ASKSIZE2 = 272;
inline constexpr int ASKSIZE3 = 273;
inline constexpr int ASKSIZE4 = 274;
inline constexpr int ASKSIZE5 = 275;
inline constexpr int BIDASKTIME = 276;
// Levels 6 to 10 repeat the pattern of the first five, 21 ids higher: BID6 is 256 + 21 = 277 and
// ASK6 is 266 + 21 = 287. BIDASKTIME sits between the two blocks.
inline constexpr int BID6 = 277;
inline constexpr int BID7 = 278;
inline constexpr int BID8 = 279;
inline constexpr int BID9 = 280;
inline constexpr int BID10 = 281;
inline constexpr int BIDSIZE6 = 282;
inline constexpr int BIDSIZE7 = 283;
inline constexpr int BIDSIZE8 = 284;
inline constexpr int BIDSIZE9 = 285;
inline constexpr int BIDSIZE10 = 286;
inline constexpr int ASK6 = 287;
inline constexpr int ASK7 = 288;
inline constexpr int ASK8 = 289;
inline constexpr int ASK9 = 290;
inline constexpr int ASK10 = 291;
inline constexpr int ASKSIZE6 = 292;
inline constexpr int ASKSIZE7 = 293;
inline constexpr int ASKSIZE8 = 294;
inline constexpr int ASKSIZE9 = 295;
inline constexpr int ASKSIZE10 = 296;
// The derived book is grouped by level instead: price and size of the bid, then of the ask, take
// four successive ids, 306 to 309 for level 1. Levels 2 and 3 follow in steps of four, but levels
// 4 and 5 lie lower, at 298 and 302, so a level's id cannot be computed by one step.
inline constexpr int DERIBID1 = 306;
inline constexpr int DERIBID2 = 310;
inline constexpr int DERIBID3 = 314;
inline constexpr int DERIBID4 = 298;
inline constexpr int DERIBID5 = 302;
inline constexpr int DERIBIDSIZE1 = 307;
inline constexpr int DERIBIDSIZE2 = 311;
inline constexpr int DERIBIDSIZE3 = 315;
inline constexpr int DERIBIDSIZE4 = 299;
inline constexpr int DERIBIDSIZE5 = 303;
inline constexpr int DERIASK1 = 308;
inline constexpr int DERIASK2 = 312;
inline constexpr int DERIASK3 = 316;
inline constexpr int DERIASK4 = 300;
inline constexpr int DERIASK5 = 304;
inline constexpr int DERIASKSIZE1 = 309;
inline constexpr int DERIASKSIZE2 = 313;
inline constexpr int DERIASKSIZE3 = 317;
inline constexpr int DERIASKSIZE4 = 301;
inline constexpr int DERIASKSIZE5 = 305;
inline constexpr int BT_TIME = 321;
inline constexpr int BT_LAST = 322;
inline constexpr int BT_BID = 323;
inline constexpr int BT_ASK = 324;
inline constexpr int BT_CEIL = 325;
inline constexpr int BT_FLOOR = 326;
inline constexpr int BT_PREV = 327;
inline constexpr int BT_VOLUME = 328;
inline constexpr int SYMBOL = 331;
inline constexpr int EXCHNAME = 332;
inline constexpr int SETMON = 333;
inline constexpr int AMPLITUDE = 334;
inline constexpr int PREVVOLRATIO = 335;
inline constexpr int MARTVOLRATIO = 336;
inline constexpr int BESTBIDVOLUME = 337;
inline constexpr int BESTASKVOLUME = 338;
// The GMT and OST ids run in the same order, six apart: 339 and 345 are both the LDATE field.
// TSymbol::GetDateText tests the ranges 339 to 341 and 345 to 347, so the three dates of each
// group must stay adjacent.
inline constexpr int GMT_LDATE = 339;
inline constexpr int GMT_PDATE = 340;
inline constexpr int GMT_VDATE = 341;
inline constexpr int GMT_TTIME = 342;
inline constexpr int GMT_BIDASKTIME = 343;
inline constexpr int GMT_BT_TTIME = 344;
inline constexpr int OST_LDATE = 345;
inline constexpr int OST_PDATE = 346;
inline constexpr int OST_VDATE = 347;
inline constexpr int OST_TTIME = 348;
inline constexpr int OST_BIDASKTIME = 349;
inline constexpr int OST_BT_TTIME = 350;
inline constexpr int WARR_ISSUE = 351;
inline constexpr int WARR_EXEPRC = 352;
inline constexpr int WARR_EXERAT = 353;
inline constexpr int WARR_PRCRATIO = 354;
inline constexpr int WARR_LEVERAGE = 355;
inline constexpr int WARR_GEARING = 356;
inline constexpr int WARR_PREMIUMRATIO = 357;
inline constexpr int WARR_TARGETNAME = 358;
inline constexpr int WARR_TARGETSYMBOL = 359;
inline constexpr int WARR_TARGETNET = 360;
inline constexpr int WARR_TARGETNETPCT = 361;
inline constexpr int WARR_TARGETLAST = 362;
inline constexpr int WARR_DELTA = 363;
inline constexpr int WARR_GAMMA = 364;
inline constexpr int WARR_IV = 365;
inline constexpr int WARR_INTRINSICVAL = 366;
inline constexpr int WARR_TIMEVALUE = 367;
inline constexpr int WARR_SV = 368;
inline constexpr int WARR_SV30 = 369;
inline constexpr int WARR_SV60 = 370;
inline constexpr int WARR_SV90 = 371;
inline constexpr int WARR_VEGA = 373;
inline constexpr int WARR_RHO = 374;
// Its id is below those of WARR_VEGA and WARR_RHO, but its key, 674, is above theirs.
inline constexpr int WARR_THETA = 372;
inline constexpr int TRADEUNITNAME = 375;
inline constexpr int LEASTUNITNAME = 376;
inline constexpr int POSITION_KIND = 377;
inline constexpr int POSITION_QTY = 378;
inline constexpr int POSITION_COST = 379;
inline constexpr int POSITION_PROFIT = 380;
inline constexpr int RTBT_VOLUME = 381;
// Some captions in this block repeat those of the WARR_ fields, for example Delta for both DELTA
// and WARR_DELTA. Tell the fields apart by id or name, not by caption.
inline constexpr int BLACKSCHOLES = 481;
inline constexpr int DELTA = 482;
inline constexpr int GAMMA = 483;
inline constexpr int THETA = 484;
inline constexpr int VEGA = 485;
inline constexpr int RHO = 486;
inline constexpr int IV = 487;
inline constexpr int INTRINSICVAL = 488;
inline constexpr int TIMEVALUE = 489;
inline constexpr int TURNOVER = 490;
inline constexpr int PROBABILITY = 491;
inline constexpr int REMAINDAYS = 492;
inline constexpr int IIRATE = 493;
inline constexpr int SIRATE = 494;
inline constexpr int SV = 495;
inline constexpr int DUEDATE = 496;
inline constexpr int TURNOVERSELL = 497;
// The highest id the index can hold. A larger one needs a larger kSymbolFieldSlots, which also
// moves the end mark of the table.
inline constexpr int TRADEINFO = 551;
// Ids the symbol record holds without a dictionary entry.
inline constexpr int VALUE21 = 21;
// GetField returns null for this id, as it does for VALUE21 and VALUE36, so a caller that looks up
// the definition must expect that.
inline constexpr int VALUE25 = 25;
inline constexpr int VALUE36 = 36;
} // namespace fields
