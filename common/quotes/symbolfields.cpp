/*
 * Builds the quote field dictionary once from a literal table and answers look-ups by field id.
 * The rows of kFields are copied into fixed-size records, with captions converted from UTF-8 to
 * code page 950, and closed by an end entry. TSymbolFields then walks those records up to the end
 * entry and stores a pointer to each under its id, so that a look-up is a single array access. The
 * records and the shared index are function-local statics made on first use, the index pulling in
 * the records, so callers need no set-up call. The pointers handed out refer to the one shared
 * table and are not to be freed.
 */
#include "common/quotes/symbolfields.h"

#include "platform/core/textcodec.h"

#include <cstring>
#include <string>

namespace {

// One row as written in the source, with plain string pointers. Table turns it into the fixed
// 56-byte TSymbolFieldDef that the rest of the program sees.
struct FieldSource {
    // Rows need not be sorted by id: DERIBID1 (306) stands before DERIBID4 (298). The index built
    // by TSymbolFields makes the order irrelevant to look-ups, but Definitions() exposes it.
    std::int32_t id;
    std::uint16_t key;
    const char* name;
    const char* caption; // UTF-8 here; held in code page 950 in the definitions
    std::int32_t group;
    // A sum of the kFieldFormat bits: 5 is price and decimal, 7 adds signed, 3 is signed and
    // decimal, and 0 sets none.
    std::int32_t format;
};

// The dictionary in table order. Order-book ids 256-296 have key id + 301, the derived book
// keys 598-617 run in table order, ESVAL shares SVAL's key 354, and WARR_THETA, WARR_VEGA,
// WARR_RHO take 674, 672, 673; every other key is id + 300.
const FieldSource kFields[] = {
    {0, 300, "NAME", "商品", 1, 0},
    {1, 301, "OPEN", "開盤", 1, 5},
    {2, 302, "HIGH", "最高", 1, 5},
    {3, 303, "LOW", "最低", 1, 5},
    {4, 304, "LAST", "成交", 1, 5},
    {5, 305, "PREV", "昨收", 1, 5},
    {6, 306, "BID", "買進", 1, 5},
    {7, 307, "ASK", "賣出", 1, 5},
    {8, 308, "VOLUME", "總量", 1, 0},
    {9, 309, "OPENINT", "未平倉", 1, 0},
    {10, 310, "SIZE", "單量", 1, 0},
    {11, 311, "BIDSIZE", "買量", 1, 0},
    {12, 312, "ASKSIZE", "賣量", 1, 0},
    {13, 313, "BIDEXCH", "BIDEXCH", 0, 0},
    {14, 314, "ASKEXCH", "ASKEXCH", 0, 0},
    {15, 315, "TTIME", "成交時間", 1, 0},
    {16, 316, "YEARHIGH", "今年最高", 0, 5},
    {17, 317, "YEARLOW", "今年最低", 0, 5},
    {18, 318, "NET", "漲跌", 1, 7},
    {19, 319, "NETPCT", "漲跌%", 1, 3},
    {22, 322, "PSVOLUME", "盤前量", 1, 5},
    {23, 323, "FUTTRDSTAT", "狀態", 1, 0},
    {24, 324, "POPENINT", "前未平倉", 1, 0},
    {27, 327, "AVGPRC2", "均價S", 1, 5},
    {28, 328, "LDATE", "最後交易日", 1, 0},
    {29, 329, "AVGPRC", "均價", 1, 5},
    {30, 330, "LOT", "成交總筆數", 0, 0},
    {31, 331, "BIDLOT", "總買筆數", 0, 0},
    {32, 332, "ASKLOT", "總賣筆數", 0, 0},
    {33, 333, "TERMHIGH", "歷史最高", 0, 5},
    {34, 334, "TERMLOW", "歷史最低", 0, 5},
    {35, 354, "ESVAL", "預估成交量", 1, 5},
    {37, 337, "PDATE", "交易日期", 1, 0},
    {38, 338, "MATCHTYPE", "成交盤別", 0, 0},
    {39, 339, "UVALUE", "UVALUE", 0, 0},
    {40, 340, "BTRADE", "內盤", 1, 0},
    {41, 341, "ATRADE", "外盤", 1, 0},
    {42, 342, "NTRADE", "NTRADE", 0, 0},
    {43, 343, "CEIL", "漲停", 1, 5},
    {44, 344, "FLOOR", "跌停", 1, 5},
    {45, 345, "POPEN", "昨開", 1, 5},
    {46, 346, "PHIGH", "昨高", 1, 5},
    {47, 347, "PLOW", "昨低", 1, 5},
    {48, 348, "PVOL", "昨量", 1, 0},
    {49, 349, "ASSET", "ASSET", 0, 1},
    {50, 350, "BTL", "總買成筆", 0, 0},
    {51, 351, "ATL", "總賣成筆", 0, 0},
    {52, 352, "WARN", "警示股", 0, 0},
    {53, 353, "SETTP", "結算價", 1, 5},
    {54, 354, "SVAL", "金額", 1, 0},
    {55, 355, "BIDVOLUME", "總買量", 1, 0},
    {56, 356, "ASKVOLUME", "總賣量", 1, 0},
    {57, 357, "SERIAL", "SERIAL", 0, 0},
    {58, 358, "SEXCH", "SEXCH", 0, 0},
    {59, 359, "DATAEND", "DATAEND", 0, 0},
    {60, 360, "SECDIFF", "SECDIFF", 0, 0},
    {61, 361, "VOLDIFF", "VOLDIFF", 0, 0},
    {62, 362, "VDATE", "有效日", 1, 0},
    {71, 371, "K_TMB", "融資買進", 0, 0},
    {72, 372, "K_TMA", "融資賣出", 0, 0},
    {73, 373, "K_TML", "融資餘額", 0, 0},
    {74, 374, "K_TSA", "融券賣出", 0, 0},
    {75, 375, "K_TSB", "融券買進", 0, 0},
    {76, 376, "K_TSL", "融券餘額", 0, 0},
    {77, 377, "K_TCL", "融資限額", 0, 0},
    {78, 378, "K_TMC", "資券當沖", 0, 0},
    {81, 381, "K_SBVOL", "自營買進", 0, 0},
    {82, 382, "K_SSVOL", "自營賣出", 0, 0},
    {83, 383, "K_CBVOL", "投信買進", 0, 0},
    {84, 384, "K_CSVOL", "投信賣出", 0, 0},
    {85, 385, "K_FBVOL", "法人買進", 0, 0},
    {86, 386, "K_FSVOL", "法人賣出", 0, 0},
    {90, 390, "K_IQTY", "發行股數", 0, 0},
    {91, 391, "K_BQTY", "可投資股數", 0, 0},
    {92, 392, "K_HQTY", "持有持數", 0, 0},
    {256, 557, "BID1", "委買價1", 2, 5},
    {257, 558, "BID2", "委買價2", 2, 5},
    {258, 559, "BID3", "委買價3", 2, 5},
    {259, 560, "BID4", "委買價4", 2, 5},
    {260, 561, "BID5", "委買價5", 2, 5},
    {261, 562, "BIDSIZE1", "委買量1", 2, 0},
    {262, 563, "BIDSIZE2", "委買量2", 2, 0},
    {263, 564, "BIDSIZE3", "委買量3", 2, 0},
    {264, 565, "BIDSIZE4", "委買量4", 2, 0},
    {265, 566, "BIDSIZE5", "委買量5", 2, 0},
    {266, 567, "ASK1", "委賣價1", 2, 5},
    {267, 568, "ASK2", "委賣價2", 2, 5},
    {268, 569, "ASK3", "委賣價3", 2, 5},
    {269, 570, "ASK4", "委賣價4", 2, 5},
    {270, 571, "ASK5", "委賣價5", 2, 5},
    {271, 572, "ASKSIZE1", "委賣量1", 2, 0},
    {272, 573, "ASKSIZE2", "委賣量2", 2, 0},
    {273, 574, "ASKSIZE3", "委賣量3", 2, 0},
    {274, 575, "ASKSIZE4", "委賣量4", 2, 0},
    {275, 576, "ASKSIZE5", "委賣量5", 2, 0},
    {276, 577, "BIDASKTIME", "委買賣時間", 2, 0},
    {277, 578, "BID6", "委買價6", 2, 5},
    {278, 579, "BID7", "委買價7", 2, 5},
    {279, 580, "BID8", "委買價8", 2, 5},
    {280, 581, "BID9", "委買價9", 2, 5},
    {281, 582, "BID10", "委買價10", 2, 5},
    {282, 583, "BIDSIZE6", "委買量6", 2, 0},
    {283, 584, "BIDSIZE7", "委買量7", 2, 0},
    {284, 585, "BIDSIZE8", "委買量8", 2, 0},
    {285, 586, "BIDSIZE9", "委買量9", 2, 0},
    {286, 587, "BIDSIZE10", "委買量10", 2, 0},
    {287, 588, "ASK6", "委賣價6", 2, 5},
    {288, 589, "ASK7", "委賣價7", 2, 5},
    {289, 590, "ASK8", "委賣價8", 2, 5},
    {290, 591, "ASK9", "委賣價9", 2, 5},
    {291, 592, "ASK10", "委賣價10", 2, 5},
    {292, 593, "ASKSIZE6", "委賣量6", 2, 0},
    {293, 594, "ASKSIZE7", "委賣量7", 2, 0},
    {294, 595, "ASKSIZE8", "委賣量8", 2, 0},
    {295, 596, "ASKSIZE9", "委賣量9", 2, 0},
    {296, 597, "ASKSIZE10", "委賣量10", 2, 0},
    {306, 598, "DERIBID1", "衍生買價一", 2, 5},
    {310, 599, "DERIBID2", "衍生買價二", 2, 5},
    {314, 600, "DERIBID3", "衍生買價三", 2, 5},
    {298, 601, "DERIBID4", "衍生買價四", 2, 5},
    {302, 602, "DERIBID5", "衍生買價五", 2, 5},
    {307, 603, "DERIBIDSIZE1", "衍生買量一", 2, 0},
    {311, 604, "DERIBIDSIZE2", "衍生買量二", 2, 0},
    {315, 605, "DERIBIDSIZE3", "衍生買量三", 2, 0},
    {299, 606, "DERIBIDSIZE4", "衍生買量四", 2, 0},
    {303, 607, "DERIBIDSIZE5", "衍生買量五", 2, 0},
    {308, 608, "DERIASK1", "衍生賣價一", 2, 5},
    {312, 609, "DERIASK2", "衍生賣價二", 2, 5},
    {316, 610, "DERIASK3", "衍生賣價三", 2, 5},
    {300, 611, "DERIASK4", "衍生賣價四", 2, 5},
    {304, 612, "DERIASK5", "衍生賣價五", 2, 5},
    {309, 613, "DERIASKSIZE1", "衍生賣量一", 2, 0},
    {313, 614, "DERIASKSIZE2", "衍生賣量二", 2, 0},
    {317, 615, "DERIASKSIZE3", "衍生賣量三", 2, 0},
    {301, 616, "DERIASKSIZE4", "衍生賣量四", 2, 0},
    {305, 617, "DERIASKSIZE5", "衍生賣量五", 2, 0},
    {321, 621, "BT_TIME", "零股時間", 2, 0},
    {322, 622, "BT_LAST", "零股成交", 2, 5},
    {323, 623, "BT_BID", "零股買價", 2, 5},
    {324, 624, "BT_ASK", "零股賣價", 2, 5},
    {325, 625, "BT_CEIL", "零股漲停", 2, 5},
    {326, 626, "BT_FLOOR", "零股跌停", 2, 5},
    {327, 627, "BT_PREV", "零股昨收", 2, 0},
    {328, 628, "BT_VOLUME", "零股成交量", 1, 0},
    {331, 631, "SYMBOL", "代碼", 1, 0},
    {332, 632, "EXCHNAME", "交易所", 1, 0},
    {333, 633, "SETMON", "結算年月", 1, 0},
    {334, 634, "AMPLITUDE", "振幅%", 1, 1},
    {335, 635, "PREVVOLRATIO", "昨量比", 1, 1},
    {336, 636, "MARTVOLRATIO", "內外盤比", 1, 1},
    {337, 637, "BESTBIDVOLUME", "最佳買量和", 2, 0},
    {338, 638, "BESTASKVOLUME", "最佳賣量和", 2, 0},
    {339, 639, "GMT_LDATE", "GMT最後交易日", 1, 0},
    {340, 640, "GMT_PDATE", "GMT日期", 1, 0},
    {341, 641, "GMT_VDATE", "GMT有效日", 1, 0},
    {342, 642, "GMT_TTIME", "GMT成交時間", 1, 0},
    {343, 643, "GMT_BIDASKTIME", "GMT委買賣時間", 1, 0},
    {344, 644, "GMT_BT_TTIME", "GMT零股時間", 1, 0},
    {345, 645, "OST_LDATE", "本地最後交易日", 1, 0},
    {346, 646, "OST_PDATE", "本地日期", 1, 0},
    {347, 647, "OST_VDATE", "本地有效日", 1, 0},
    {348, 648, "OST_TTIME", "本地時間", 1, 0},
    {349, 649, "OST_BIDASKTIME", "本地委買賣時間", 1, 0},
    {350, 650, "OST_BT_TTIME", "本地零股時間", 1, 0},
    {351, 651, "WARR_ISSUE", "發行張數", 1, 0},
    {352, 652, "WARR_EXEPRC", "履約價", 1, 1},
    {353, 653, "WARR_EXERAT", "行使比", 1, 4},
    {354, 654, "WARR_PRCRATIO", "價內外%", 1, 5},
    {355, 655, "WARR_LEVERAGE", "成本槓桿", 1, 1},
    {356, 656, "WARR_GEARING", "實質槓桿", 1, 1},
    {357, 657, "WARR_PREMIUMRATIO", "權利金比例", 1, 1},
    {358, 658, "WARR_TARGETNAME", "標的", 1, 0},
    {359, 659, "WARR_TARGETSYMBOL", "標的代碼", 1, 0},
    {360, 660, "WARR_TARGETNET", "標的漲跌", 1, 3},
    {361, 661, "WARR_TARGETNETPCT", "標的漲跌幅", 1, 3},
    {362, 662, "WARR_TARGETLAST", "標的成交", 1, 5},
    {363, 663, "WARR_DELTA", "Delta", 1, 1},
    {364, 664, "WARR_GAMMA", "Gamma", 1, 1},
    {365, 665, "WARR_IV", "隱含波動率", 1, 1},
    {366, 666, "WARR_INTRINSICVAL", "內含價值", 1, 1},
    {367, 667, "WARR_TIMEVALUE", "時間價值", 1, 1},
    {368, 668, "WARR_SV", "歷史波動率", 1, 1},
    {369, 669, "WARR_SV30", "歷史波動率30", 1, 1},
    {370, 670, "WARR_SV60", "歷史波動率60", 1, 1},
    {371, 671, "WARR_SV90", "歷史波動率90", 1, 1},
    {373, 672, "WARR_VEGA", "Vega", 1, 1},
    {374, 673, "WARR_RHO", "Rho", 1, 1},
    {372, 674, "WARR_THETA", "Theta", 1, 1},
    {375, 675, "TRADEUNITNAME", "交易單位", 2, 0},
    {376, 676, "LEASTUNITNAME", "最小單位", 2, 0},
    {377, 677, "POSITION_KIND", "庫存種類", 1, 0},
    {378, 678, "POSITION_QTY", "庫存數量", 1, 0},
    {379, 679, "POSITION_COST", "試算成本", 1, 0},
    {380, 680, "POSITION_PROFIT", "試算損益", 1, 0},
    {381, 681, "RTBT_VOLUME", "零股總量", 1, 0},
    {481, 781, "BLACKSCHOLES", "理論價", 4, 5},
    {482, 782, "DELTA", "Delta", 4, 1},
    {483, 783, "GAMMA", "Gamma", 4, 1},
    {484, 784, "THETA", "Theta", 4, 1},
    {485, 785, "VEGA", "Vega", 4, 1},
    {486, 786, "RHO", "Rho", 4, 1},
    {487, 787, "IV", "隱含波動率", 4, 1},
    {488, 788, "INTRINSICVAL", "內含價值", 4, 1},
    {489, 789, "TIMEVALUE", "時間價值", 4, 1},
    {490, 790, "TURNOVER", "損益平衡點", 4, 1},
    {491, 791, "PROBABILITY", "獲利機率", 4, 1},
    {492, 792, "REMAINDAYS", "剩餘天數", 4, 1},
    {493, 793, "IIRATE", "無風險利率", 4, 1},
    {494, 794, "SIRATE", "股息殖利率", 4, 1},
    {495, 795, "SV", "歷史波動率", 4, 1},
    {496, 796, "DUEDATE", "到期日", 4, 1},
    {497, 797, "TURNOVERSELL", "賣方損益平衡點", 4, 1},
    {551, 851, "TRADEINFO", "資訊", 1, 0},
};
// Adding or removing a row means changing kSymbolFieldCount too. The copy loop and the size of
// defs both depend on it, so a mismatch must stop the build.
static_assert(std::size(kFields) == kSymbolFieldCount);

struct Table {
    // One slot more than there are rows, for the end entry that stops a walk through the table.
    records::TSymbolFieldDef defs[kSymbolFieldCount + 1];
    Table()
    {
        // Zeroing first supplies the terminators: the copies below write at most size minus one
        // bytes, so the last byte of Name and Caption stays 0 even when a text is cut.
        std::memset(defs, 0, sizeof defs);
        for (std::size_t i = 0; i < kSymbolFieldCount; ++i) {
            auto& d = defs[i];
            d.Id = kFields[i].id;
            d.Key = kFields[i].key;
            // Up to 19 characters fit. The longest names now, such as WARR_TARGETSYMBOL, have 17.
            std::strncpy(d.Name, kFields[i].name, sizeof d.Name - 1);
            // The limit counts code page 950 bytes, not characters. A Chinese character takes two,
            // so ten fit in the 21 usable bytes; 本地最後交易日 needs 14. A longer caption could be cut
            // in the middle of a character.
            const std::string caption = plat::Utf8ToCp950(kFields[i].caption);
            std::strncpy(d.Caption, caption.c_str(), sizeof d.Caption - 1);
            d.Group = kFields[i].group;
            d.Format = kFields[i].format;
        }
        // The end entry: building stops at the first id that is not below 552.
        defs[kSymbolFieldCount].Id = kSymbolFieldSlots;
        // Key, Caption, Group and Format of the end entry stay zero. It is a stop mark and gets no
        // slot in the index.
        std::strcpy(defs[kSymbolFieldCount].Name, "LastField");
    }
};

// A local static is built at the first call, and the language makes that first call thread-safe.
// It also works when another file's static initialiser asks for a field before main. The table
// never moves, so pointers into it stay valid.
const Table& TheTable()
{
    static const Table table;
    return table;
}

} // namespace

TSymbolFields::TSymbolFields()
{
    if (FIndex[0])
        return;
    FIndex.fill(nullptr);
    // Only the end entry bounds this walk, so its id must remain the first one not below
    // kSymbolFieldSlots. TRADEINFO with 551 is still indexed; 552 ends the loop. If two rows had
    // the same id, the later one would replace the earlier in the index.
    for (const auto* d = TheTable().defs; d->Id < kSymbolFieldSlots; ++d)
        if (d->Id >= 0)
            FIndex[std::size_t(d->Id)] = d;
}

const records::TSymbolFieldDef* TSymbolFields::GetField(int id) const
{
    // The test must come before the conversion to size_t, where a negative id would turn into a
    // huge index. Ids inside the range but without a row, such as 20 or 255, pass it and return
    // the null left in their slot.
    if (id < 0 || id >= kSymbolFieldSlots)
        return nullptr;
    return FIndex[std::size_t(id)];
}

// Gives the rows in the order of kFields, not by id. A caller walks until Id reaches
// kSymbolFieldSlots or counts kSymbolFieldCount entries.
const records::TSymbolFieldDef* TSymbolFields::Definitions()
{
    return TheTable().defs;
}

// Built at the first call and shared from then on. It is const, so readers need no lock among
// themselves.
const TSymbolFields& SymbolFields()
{
    static const TSymbolFields fields;
    return fields;
}

bool IsPriceField(int id)
{
    const auto* d = SymbolFields().GetField(id);
    // Tests the one bit rather than the whole format, so 4, 5 and 7 all count: WARR_EXERAT, OPEN
    // and NET are price fields, NETPCT with 3 is not. An id without a definition gives false.
    return d && (d->Format & kFieldFormatPrice) != 0;
}
