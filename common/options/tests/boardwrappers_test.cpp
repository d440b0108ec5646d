// The quote board's readings of the quote store's records through the common wrappers, over
// small record fixtures: the board catalogue (board index and contents), the keyed-text splitter,
// the property and category headers, the symbol state and date accessors, the relation's
// multiplier and margins, the tick entry's fraction settings, the second account of a pair and
// the reserve and position wrappers without and with records.
#include "common/options/option.h"
#include "common/orders/orderacct.h"
#include "common/orders/reservedata.h"
#include "common/quotes/boardgroup.h"
#include "common/quotes/msgsplitter.h"
#include "common/quotes/propheader.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "common/quotes/tickbeat.h"
#include "common/records/boardrecords.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/storerecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace boardwrappers_test {

namespace {

// The walkers hand the context back untyped, so the list passed along must be exactly the vector
// type cast to here; another type compiles and is undefined behaviour.
void CollectSymbol(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(symbol);
}

void CollectText(const char* item, void* list)
{
    // Builds a std::string from the item, so the comparison afterwards does not depend on the
    // walker's buffer.
    static_cast<std::vector<std::string>*>(list)->push_back(item);
}

void CollectEntry(void* entry, void* list)
{
    // Keeps the address alone, so the entries must outlive the list that collects them.
    static_cast<std::vector<void*>*>(list)->push_back(entry);
}

// The fields not named here stay zero, so RelCate and Target are empty until a test fills them.
// The copies are unbounded: the texts must fit the record's arrays with their terminating zero.
records::TBoardIndexRecord IndexRecord(int k1, int k2, int k3, int k4, const char* specSet, const char* name)
{
    records::TBoardIndexRecord r{};
    r.exc = k1;
    r.grptp = k2;
    r.sgrp = k3;
    r.grpid = k4;
    std::strcpy(r.SpecSet, specSet);
    std::strcpy(r.Name, name);
    r.Enabled = 1;
    return r;
}

// A symbol record with the value array at its no-value marks.
struct SymbolFixture {
    records::TQuoteSymbolRecord record{};
    explicit SymbolFixture(const char* code = "2330")
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        // Only the value range gets 0xFF bytes, which a double reads as NaN and an unsigned field
        // as its maximum. The rest stays zero, so a test sets just the fields it is about.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = 1;
        std::strcpy(record.Key.sno, code);
        record.PDATE = 20260310;
    }
};

} // namespace

TEST(BoardGroupWrappers, ContentsAndTheirIndexWithoutAndWithRecords)
{
    TBoardContents none;
    // Without a record key 1 reads -1 while keys 2 to 4 read 0; code that looks for a missing
    // board has to test key 1.
    EXPECT_EQ(-1, none.Index().GetKey1());
    EXPECT_EQ(0, none.Index().GetKey2() + none.Index().GetKey3() + none.Index().GetKey4() + none.Index().GetEnabled());
    EXPECT_TRUE(none.Index().GetSpecSet().empty() && none.Index().GetName().empty() &&
                none.Index().GetRelCate().empty() && none.Index().GetTarget().empty());
    std::vector<records::TQuoteSymbolRecord*> seen;
    EXPECT_FALSE(none.ForEachItem(CollectSymbol, &seen));

    records::TBoardIndexRecord first = IndexRecord(2, 5, 9, -1, "NAT_FUT|", "Futures");
    std::strcpy(first.RelCate, "2:0:TXF;");
    std::strcpy(first.Target, "2:0:TXF;3:0:X");
    records::TBoardIndexRecord second = IndexRecord(12, 6, 1, 4, "OPT|", "Options");
    SymbolFixture a("TXFA6"), b("TXFB6");
    records::TBoardContents one;
    // The contents hold the address of the index record, so first and second must live as long as
    // the wrapper reads them.
    one.Index = &first;
    one.Symbols = {&a.record, &b.record};
    records::TBoardContents two;
    two.Index = &second;

    TBoardContents board(&one);
    EXPECT_EQ(2, board.Index().GetKey1());
    EXPECT_EQ(-1, board.Index().GetKey4());
    EXPECT_EQ("NAT_FUT|", board.Index().GetSpecSet());
    EXPECT_EQ("Futures", board.Index().GetName());
    EXPECT_EQ("2:0:TXF;", board.Index().GetRelCate());
    EXPECT_EQ("2:0:TXF;3:0:X", board.Index().GetTarget());
    EXPECT_TRUE(board.ForEachItem(CollectSymbol, &seen));
    // The walk follows the order of Symbols, not that of the codes or keys.
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{&a.record, &b.record}), seen);
    // Without a callback the walk reports false even though the board has symbols.
    EXPECT_FALSE(board.ForEachItem(nullptr, &seen));

    board.Attach(&two);
    EXPECT_EQ(12, board.Index().GetKey1());
    EXPECT_EQ("Options", board.Index().GetName()) << "the member follows the contents";
    seen.clear();
    // The result tells whether there were contents to walk, not whether a symbol was passed: true
    // here with an empty board, false above without contents.
    EXPECT_TRUE(board.ForEachItem(CollectSymbol, &seen)) << "an empty board walks nothing";
    EXPECT_TRUE(seen.empty());
    board.Attach(nullptr);
    EXPECT_EQ(-1, board.Index().GetKey1());
}

TEST(BoardGroupWrappers, NamesTakeTheSimplifiedConversion)
{
    records::TBoardIndexRecord r = IndexRecord(1, 0, 0, -1, "", "\xA5\x78\xAA\xD1"); // 台股 in code page 950
    TBoardIndex index(&r);
    // The conversion hook is shared by the wrappers, not held by this index. It is cleared before
    // the first expectation, so a failure cannot leave it set for later tests.
    SetQuoteConvertBig5ToGbProc([]() -> BYTE { return 1; });
    const std::string converted = index.GetName().bytes;
    SetQuoteConvertBig5ToGbProc(nullptr);
    EXPECT_EQ("\xCC\xA8\xB9\xC9", converted) << "台股 in GBK";
    // The same wrapper gives the original bytes again, which shows that the conversion happens on
    // reading and leaves the record's text alone.
    EXPECT_EQ("\xA5\x78\xAA\xD1", index.GetName()) << "unchanged while the link shows traditional Chinese";
}

// The key before '=' is exchange, optional sub-exchange and code, split at dots; a key of two
// parts reads sub-exchange -1. Items after it are split at colons and spaces, and quotes keep a
// space inside one item.
TEST(MsgSplitterParse, KeysAndItemsOfTheTextTable)
{
    struct Case {
        const char* text;
        int exchange, subExchange;
        const char* code;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"1.0.2330=A:B:C", 1, 0, "2330", {"A", "B", "C"}},
        {"1.2330=A", 1, -1, "2330", {"A"}},
        {"1.0.2330", 0, 0, "", {}}, // no '='
        {"12330=A", 0, 0, "", {}}, // no '.' in the key
        {"x.0.2330=A", -1, 0, "", {}}, // exchange not a number
        {"1.0.2330=A::B", 1, 0, "2330", {"A", "B"}}, // empty items skipped
        {"1.0.2330=x y:\"p q\"", 1, 0, "2330", {"x", "y", "p q"}},
        {"1.0.ABCDEFGHIJKLMNOPQRS=A", 1, 0, "ABCDEFGHIJKLMNOPQRS", {"A"}}, // 19 characters fit
        {"1.0.ABCDEFGHIJKLMNOPQRST=A", 0, 0, "", {}}, // 20 would be cut into another code
    };
    for (const Case& c : cases) {
        TStockInfos infos(c.text);
        EXPECT_EQ(c.exchange, infos.GetExchange()) << c.text;
        // The sub-exchange has no meaning without a usable exchange, so the value in the rows with
        // exchange 0 or -1 is a placeholder and is not compared.
        if (c.exchange != 0 && c.exchange != -1) {
            EXPECT_EQ(c.subExchange, infos.GetSubExchange()) << c.text;
        }
        EXPECT_STREQ(c.code, infos.GetKey().sno) << c.text;
        std::vector<std::string> items;
        // Unlike the board's walk, this one reports false when there are no items.
        EXPECT_EQ(!c.items.empty(), infos.ForEachInfo(CollectText, &items)) << c.text;
        EXPECT_EQ(c.items, items) << c.text;
    }
}

TEST(MsgSplitterParse, ASecondTextReplacesKeyAndItemsAndNoTextLeavesNothing)
{
    TCustomMsgSplitter splitter("1.0.2330=A:B");
    // Attach takes a non-const pointer, hence the cast. Passing a literal relies on the splitter
    // not writing into the text, since changing a literal is undefined.
    splitter.Attach(const_cast<char*>("2.3.TXF=Z"));
    std::vector<std::string> items;
    EXPECT_TRUE(splitter.ForEachItem(CollectText, &items));
    // A lone Z proves that A and B of the first text are gone and that the new item was not
    // appended to them.
    EXPECT_EQ(std::vector<std::string>{"Z"}, items);
    EXPECT_EQ(2, splitter.GetExchange());
    EXPECT_EQ(3, splitter.GetSubExchange());
    EXPECT_STREQ("TXF", splitter.GetKey().sno);
    splitter.Attach(nullptr);
    EXPECT_EQ(0, splitter.GetPartCount());
    EXPECT_EQ(0, splitter.GetKey().exc);
    EXPECT_FALSE(splitter.ForEachItem(CollectText, &items));
    // The text has an item, so the false comes from the missing callback alone.
    EXPECT_FALSE(TCustomMsgSplitter("1.0.1=A").ForEachItem(nullptr, &items));
}

TEST(HeaderWrappers, PropertyHeaderTextsAndCategoryId)
{
    TPropHeader none;
    EXPECT_EQ(0, none.GetGroupId());
    EXPECT_EQ(0, none.GetParentId());
    // The null context is deliberate: CollectText would write through it if the walk called back
    // without a record.
    EXPECT_FALSE(none.ForEachItem(CollectText, nullptr));

    TStringList members;
    members.Add("2330");
    // Longer than the 31 characters a member text may have when it is passed on, to reach the cut
    // expected below.
    members.Add(std::string(40, 'a'));
    records::TPropertyRecord r{};
    r.ValueA = 7;
    r.ValueB = -1;
    std::strcpy(r.Code, "G1");
    std::strcpy(r.Name, "Mine");
    r.Members = &members;
    TPropHeader header(&r);
    EXPECT_EQ(7, header.GetGroupId());
    EXPECT_EQ(-1, header.GetParentId());
    EXPECT_EQ("G1", header.GetCode());
    EXPECT_EQ("Mine", header.GetName());
    std::vector<std::string> items;
    EXPECT_FALSE(header.ForEachItem(nullptr, &items));
    EXPECT_TRUE(header.ForEachItem(CollectText, &items));
    EXPECT_EQ((std::vector<std::string>{"2330", std::string(31, 'a')}), items) << "texts are cut to 31 characters";

    records::TCategoryRecord category{};
    category.ValueA = 42;
    EXPECT_EQ(42, TCateHeader(&category).GetId());
    EXPECT_EQ(0, TCateHeader().GetId());
}

// The wrapper stays attached while the test rewrites the record, so each expectation also shows
// that the accessors read the record at the call and keep no copy.
TEST(SymbolBoardAccessors, StatesOfTheRecordsFields)
{
    TSymbol none;
    EXPECT_EQ(0u, none.GetUpdateCounter());
    EXPECT_FALSE(none.IsRecordUsable() || none.HasPriceLimits() || none.ShowsVolume() || none.IsHalted());
    EXPECT_EQ("--", none.GetDateText(28, 0));
    EXPECT_EQ("--", none.GetHaltTimeText(1));

    SymbolFixture f;
    TSymbol s(&f.record);
    f.record.UpdateCount = 17;
    EXPECT_EQ(17u, s.GetUpdateCounter());
    std::strcpy(f.record.deri, "OPTS");
    EXPECT_EQ("OPTS", s.GetClassCode());
    EXPECT_TRUE(s.IsRecordUsable());
    // One flag drives two answers: with '1' the record is neither usable nor does it show volume.
    f.record.noqvol = '1';
    EXPECT_FALSE(s.IsRecordUsable());
    EXPECT_FALSE(s.ShowsVolume());

    struct Limits {
        double ceil, floor;
        bool has;
    };
    // Equal limits mean no limits, as does a ceiling without number. The pair 20000/1000 is
    // refused although 9100/100, with a far larger ratio, is accepted, so the ratio alone does not
    // decide.
    for (const Limits& l : {Limits{10, 10, false}, Limits{20000, 1000, false}, Limits{110, 90, true},
                            Limits{9100, 100, true}, Limits{NAN, 90, false}}) {
        f.record.CEIL = l.ceil;
        f.record.FLOOR = l.floor;
        EXPECT_EQ(l.has, s.HasPriceLimits()) << l.ceil << " " << l.floor;
    }

    EXPECT_FALSE(s.BidHasMarketOrders() || s.AskHasMarketOrders()) << "no value";
    f.record.MATCHTYPE = 0x10;
    EXPECT_TRUE(s.BidHasMarketOrders());
    EXPECT_FALSE(s.AskHasMarketOrders());
    // 0x24 is 0x20 with 0x04; the bid side is not checked for this value.
    f.record.MATCHTYPE = 0x24;
    EXPECT_TRUE(s.AskHasMarketOrders());

    struct Halt {
        std::uint32_t value;
        int state;
        const char* halt;
        const char* resume;
    };
    // The value packs two HHMM times, halt * 10000 + resume: 9301015 is 0930 and 1015. A half of
    // 9999 stands for no time, and the state adds 1 for a halt time and 2 for a resume time, so
    // 99991015 gives 2. Zero and the all-ones mark give state 0 and dashes.
    for (const Halt& h :
         {Halt{0xFFFFFFFFu, 0, "--:--", "--:--"}, Halt{9309999, 1, "09:30", "99:99"},
          Halt{99991015, 2, "99:99", "10:15"}, Halt{9301015, 3, "09:30", "10:15"}, Halt{0, 0, "--:--", "--:--"}}) {
        f.record.Value25 = h.value;
        EXPECT_EQ(h.state, s.GetHaltState()) << h.value;
        EXPECT_EQ(h.state != 0, s.IsHalted()) << h.value;
        EXPECT_EQ(h.halt, s.GetHaltTimeText(1)) << h.value;
        EXPECT_EQ(h.resume, s.GetResumeTimeText(1)) << h.value;
    }
    EXPECT_EQ("--", FormatTimeText(93000, 3));

    struct Warn {
        std::uint16_t warn;
        int defer;
        bool warned;
    };
    // Bit 0x01 marks the warning independently of the defer state: 0x09 gives both. 0xFFFF has
    // that bit too but means no value, so it must be recognised before the bits are read.
    for (const Warn& w : {Warn{0xFFFF, 0, false}, Warn{0x01, 0, true}, Warn{0x10, 4, false}, Warn{0x06, 3, false},
                          Warn{0x0E, 0, false}, Warn{0x09, 4, true}}) {
        f.record.WARN = w.warn;
        EXPECT_EQ(w.defer, s.GetDeferState()) << w.warn;
        EXPECT_EQ(w.warned, s.IsWarned()) << w.warn;
    }
    for (std::uint16_t state : {2, 4, 8}) {
        f.record.FUTTRDSTAT = state;
        EXPECT_EQ(state, s.GetFuturesState());
    }
    // 3 is not one of the states passed through unchanged above and falls back to 1.
    f.record.FUTTRDSTAT = 3;
    EXPECT_EQ(1, s.GetFuturesState());

    s.SetTextMode(2);
    EXPECT_EQ(2, s.GetTextMode());
    // A mode that is not accepted resets to 0 instead of keeping the 2 set before.
    s.SetTextMode(5);
    EXPECT_EQ(0, s.GetTextMode());
}

TEST(SymbolBoardAccessors, DateTextsByFieldAndStyle)
{
    SymbolFixture f;
    TSymbol s(&f.record);
    f.record.ldate = 20260417;
    f.record.VDATE = 0;
    struct Case {
        int id, style;
        const char* text;
    };
    // Id 28 reads ldate, 37 PDATE and 62 VDATE. A zero date keeps the dashes in the layout of its
    // style, whereas the unknown style 3 gives a bare "--" even with a valid date. Id 4 is no date
    // field and reads like an empty one.
    for (const Case& c : {Case{28, 0, "2026/04/17"}, Case{28, 1, "26/04/17"}, Case{28, 2, "04/17"},
                          Case{37, 0, "2026/03/10"}, Case{62, 0, "----/--/--"}, Case{62, 1, "--/--/--"},
                          Case{62, 2, "--/--"}, Case{28, 3, "--"}, Case{4, 0, "----/--/--"}})
        EXPECT_EQ(c.text, s.GetDateText(c.id, c.style)) << c.id << "/" << c.style;
}

TEST(RelationAccessors, MultiplierAndMarginsWithAndWithoutRelation)
{
    TRelInfo none;
    // The multiplier defaults to 1, not 0, so a product with it keeps the plain value when there
    // is no relation; the margins default to 0.
    EXPECT_EQ(1, none.GetMultiplier());
    EXPECT_EQ(0, none.GetMarginA() + none.GetMarginB() + none.GetFutureMargin());
    records::TRelInfoRecord r{};
    r.bet = 50;
    r.cmr = 11000;
    r.mcmr = 3200;
    r.fmr = 84000;
    std::strcpy(r.Name, "TXO");
    TRelInfo relation(&r);
    EXPECT_EQ(50, relation.GetMultiplier());
    EXPECT_EQ(11000, relation.GetMarginA());
    EXPECT_EQ(3200, relation.GetMarginB());
    EXPECT_EQ(84000, relation.GetFutureMargin());
    EXPECT_EQ("TXO", relation.GetNameText());

    // An option without a record passes on the same defaults, which is what the strategy
    // calculations see for a leg bound to null.
    TOption option;
    EXPECT_EQ(1, option.GetContractMultiplier());
    EXPECT_EQ(0, option.GetRiskMarginA() + option.GetRiskMarginB() + option.GetFuturesClearingMargin());

    TTickBeat tick;
    EXPECT_EQ(0, tick.GetDenominator() + tick.GetNumeratorDP() + tick.GetDisplayShift());
    records::TTickBeatEntry entry{};
    entry.Denominator = 32;
    entry.DecimalPoint = 4; // an entry whose numerator has more places than its price is no entry
    entry.NumeratorDP = 2;
    entry.DisplayDP = 3;
    tick.Attach(&entry);
    EXPECT_EQ(32, tick.GetDenominator());
    EXPECT_EQ(2, tick.GetNumeratorDP());
    EXPECT_EQ(3, tick.GetDisplayShift());
}

TEST(ReserveWrappers, DefaultsSecondCategoryAndReattachedDetails)
{
    TReserveData none;
    EXPECT_EQ(-1, none.GetCategory());
    EXPECT_EQ(-1, none.GetSubCategory());
    EXPECT_EQ(0, none.GetMarket());
    EXPECT_TRUE(none.GetSymbol().empty());
    std::vector<void*> seen;
    EXPECT_FALSE(none.ForEachDetail(CollectEntry, &seen));
    TPosData noDetail;
    EXPECT_EQ(0, noDetail.GetExchange() + noDetail.GetItemCode() + noDetail.GetTradeMethod() + noDetail.GetSide());
    EXPECT_EQ(0.0, noDetail.GetValue() + noDetail.GetAmount() + noDetail.GetThirdValue());

    records::PositionDetail a{}, b{};
    a.Market = 3;
    a.ItemCode = 4;
    a.Value = 2;
    a.Value446 = 9;
    b.Market = 13;
    b.ItemCode = 7;
    b.Value = 5;
    records::TRecordList* details = records::NewRecordList();
    records::RecordListAppend(details, &a);
    records::RecordListAppend(details, &b);
    records::ReserveRecord r{};
    r.Exchange = 2;
    r.SubExchange = 3;
    r.Details = details;
    TReserveData reserve(&r);
    EXPECT_EQ(3, reserve.GetSubCategory());
    EXPECT_TRUE(reserve.ForEachDetail(CollectEntry, &seen));
    // The walk reports true because the record has a detail list, even though InUse is still 0 in
    // both entries and nothing was passed.
    EXPECT_TRUE(seen.empty()) << "details not in use are never passed";
    // Set after the entries were appended, and the next walk sees it, so the list refers to a and
    // b themselves and not to copies.
    a.InUse = b.InUse = 1;
    EXPECT_TRUE(reserve.ForEachDetail(CollectEntry, &seen));
    ASSERT_EQ(2u, seen.size());
    TPosData pos;
    std::vector<std::pair<int, double>> read;
    for (void* d : seen) {
        // One wrapper serves both entries in turn; a value left over from the first would show in
        // the second pair.
        pos.Attach(d);
        read.emplace_back(pos.GetExchange() * 100 + pos.GetItemCode(), pos.GetValue() + pos.GetThirdValue());
    }
    // 3 * 100 + 4 is 304 with 2 + 9 = 11, then 13 * 100 + 7 is 1307 with 5 + 0, in the order the
    // details were appended.
    EXPECT_EQ((std::vector<std::pair<int, double>>{{304, 11.0}, {1307, 5.0}}), read);
    records::FreeRecordList(details);

    TAcctPair pair;
    EXPECT_EQ(nullptr, pair.GetSecondAccount());
    records::AccountRecord second{};
    records::AccountPairRecord p{};
    p.SecondAccount = &second;
    pair.Attach(&p);
    EXPECT_EQ(&second, pair.GetSecondAccount());
}

} // namespace boardwrappers_test
