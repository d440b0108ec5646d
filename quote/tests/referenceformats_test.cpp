// The reference and calendar formats of the quote store: format 9's reference subtypes, the
// trade-time message of the trade-information tables, formats 10, 11, 16, 18 and 19/13.
#include "quote/quotemanager.h"

#include "common/quotes/format009.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace referenceformats_test {

using records::TExchClassEntry;
using records::TQuoteSymbolRecord;

namespace {

// One WM_QUOTEUPDATE message cut down to its two parameters, so that a whole expected sequence of
// notices can be compared with a single ==.
struct Notice {
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Notice&) const = default;
};

// GoogleTest prints both sides of a failed comparison through this operator. std::hex stays set on
// a stream, so std::dec must follow or later numbers would print in hexadecimal as well.
std::ostream& operator<<(std::ostream& out, const Notice& n)
{
    return out << "{" << n.wParam << ", 0x" << std::hex << n.lParam << std::dec << "}";
}

// The store is given the test's own thread id and Notices() reads that thread's message queue, so
// the frames must be sent and the notices read on the same thread. root stands before store
// because store's initializer uses its path; it is also destroyed after the store.
struct ReferenceFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    TQuoteManager store{GetCurrentThreadId(), root.Path()};

    // Tests run one after another on the same thread and share its message queue. Notices a test
    // leaves unread are removed here, or the next test would find them in its first expected list.
    ~ReferenceFixture() override { Notices(); }

    // Empties the queue and returns the notices in the order they were taken out. An expected list
    // therefore covers everything since the previous call, and an empty result means that no frame
    // in between announced anything.
    std::vector<Notice> Notices()
    {
        std::vector<Notice> out;
        MSG msg{};
        // A window handle of -1 limits PeekMessage to messages posted to the thread itself, and
        // the equal lower and upper bounds let through this one message number.
        while (PeekMessage(&msg, static_cast<HWND>(-1), WM_QUOTEUPDATE, WM_QUOTEUPDATE, PM_REMOVE))
            out.push_back({msg.wParam, msg.lParam});
        return out;
    }

    // A frame body: format, subtype, then the text (no terminating NUL).
    static std::string Body(int format, int subtype, const std::string& text)
    {
        return std::string(1, static_cast<char>(format)) + static_cast<char>(subtype) + text;
    }
    // The pointer leads into the string's own buffer. The helpers keep the body in a named local
    // so that it lives until the store's call has returned.
    static const std::uint8_t* Bytes(const std::string& body)
    {
        return reinterpret_cast<const std::uint8_t*>(body.data());
    }
    // The length handed to the store is one less than the number of bytes, which makes it the
    // index of the last byte: Body(9, 2, "abc") has 5 bytes and gives 4. The body must not be
    // empty, or the subtraction would wrap around.
    static std::uint32_t N(const std::string& body) { return static_cast<std::uint32_t>(body.size() - 1); }

    // Subtypes 2, 6 and 7 take their record's code from the code argument. The tests of the other
    // subtypes pass an empty code and name the record inside the text.
    int F9(int subtype, std::uint16_t exchange, const char* code, const std::string& text)
    {
        const std::string body = Body(9, subtype, text);
        return store.ReferenceFormat(exchange, code, Bytes(body), N(body));
    }
    // Formats whose text starts at byte 6 (10 and 18): four unused bytes first.
    int F10(int subtype, std::uint16_t exchange, const std::string& text)
    {
        const std::string body = Body(10, subtype, "    " + text);
        return store.NewTradingDay(exchange, "", Bytes(body), N(body));
    }
    int F11(int subtype, std::uint16_t exchange, const std::string& text)
    {
        const std::string body = Body(11, subtype, text);
        return store.ExchangeClassInfo(exchange, "", Bytes(body), N(body));
    }
    int F18(int subtype, std::uint16_t exchange, const std::string& text)
    {
        const std::string body = Body(18, subtype, "    " + text);
        return store.ExchangeClassKeyed(exchange, "", Bytes(body), N(body));
    }
    // This format has no subtype byte, so Body() does not fit: the text begins at byte 1. Its
    // notices show 255 in the place of the subtype.
    int F16(const std::string& text)
    {
        const std::string body = std::string(1, 16) + text;
        return store.ServerClock(0, "", Bytes(body), N(body));
    }

    // Looks a symbol up under one exact exchange and sub-exchange pair. 0xFFFF stands for no
    // sub-exchange, so a symbol stored under sub-exchange 4 has to be asked for with 4.
    TQuoteSymbolRecord* Symbol(int exchange, const char* code, int sub = 0xFFFF)
    {
        return store.LookupSymbol(
            TQuoteManager::MakeKey(static_cast<std::uint16_t>(exchange), static_cast<std::uint16_t>(sub)), code);
    }
    // Matches on the exchange alone and returns the first entry found. The null result lets the
    // tests show that a refused frame has stored nothing.
    const TExchClassEntry* ClassEntry(int exchange)
    {
        for (const TExchClassEntry* e : store.ExchangeClasses())
            if (e->Exchange == exchange)
                return e;
        return nullptr;
    }
};

// Collects the first value of each item, which is the number after the skipped token: "x,30,1,..."
// gives 30. The list's order is kept, so comparing the result checks sorting as well as content. r
// must not be null.
std::vector<std::int32_t> Ids(const records::TDividendRecord* r)
{
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < records::RecordListCount(r->Items); ++i)
        out.push_back(static_cast<const records::TDividendItem*>(r->Items->Items[i])->Values[0]);
    return out;
}

} // namespace

using QuoteReferenceFormats = ReferenceFixture;

TEST_F(QuoteReferenceFormats, DividendsAddReplaceDeleteAndSortAtTheLastFrame)
{
    EXPECT_EQ(F9(2, 1, "11", "x,1,0,0,0,0,0,"), 0); // a two-character code is ignored
    EXPECT_TRUE(store.Dividends().empty());
    EXPECT_EQ(F9(2, 1, "2330", "x,30,1,1,1,1,1"), 1);
    EXPECT_EQ(F9(2, 1, "2330", "x,10,2,2,2,2,2"), 1);
    EXPECT_EQ(F9(2, 1, "1101", "x,20,3,3,3,3,3"), 1);
    EXPECT_EQ(F9(2, 1, "2330", "x,10,9,9,9,9,9"), 1); // the same id replaces
    EXPECT_TRUE(Notices().empty());
    records::TDividendRecord* r = store.FindDividend("2330");
    ASSERT_NE(r, nullptr);
    // Until the last frame the items stay in order of arrival. The second frame with id 10
    // overwrote the values where they stood, so 10 still follows 30.
    EXPECT_EQ(Ids(r), (std::vector<std::int32_t>{30, 10}));
    EXPECT_EQ(static_cast<records::TDividendItem*>(r->Items->Items[1])->Values[1], 9);
    // The list is sorted by code; the last frame sorts the items and announces the exchange.
    EXPECT_STREQ(store.Dividends()[0]->Code, "1101");
    // The eighth field, a date, marks the last frame and also becomes the version of the dividend
    // table. The record's address does not change, so r can still be used below.
    EXPECT_EQ(F9(2, 1, "2330", "x,40,4,4,4,4,4,20240301"), 1);
    EXPECT_EQ(Ids(r), (std::vector<std::int32_t>{10, 30, 40}));
    EXPECT_EQ(store.RelationVersion(TQuoteManager::rkDividend), 20240301);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{1, QuoteNotice(9, 2)}}));
    // del 1 removes the one item and nothing else.
    EXPECT_EQ(F9(2, 1, "2330", "x,30,0,0,0,0,0,0,del=1"), 1);
    EXPECT_EQ(Ids(r), (std::vector<std::int32_t>{10, 40}));
    // Item 20 belongs to another code and must survive both the sort and the deletion.
    EXPECT_EQ(Ids(store.FindDividend("1101")), std::vector<std::int32_t>{20});
}

TEST_F(QuoteReferenceFormats, CategoriesSplitWithStrtok)
{
    // Tokens: skipped, A, version, name, mark, order, sub-exchange, skipped, text B.
    EXPECT_EQ(F9(6, 1, "M01", "x,11,0,Cement,1,5,2,y,B"), 1);
    EXPECT_EQ(F9(6, 1, "M02", "x,12,0,Food,1,3,2,y,C"), 1);
    // An empty name: strtok skips it and every later token moves up one place.
    EXPECT_EQ(F9(6, 1, "M03", "x,13,0,,1,2,2,y,D"), 1);
    // strtok turns "x,13,0,,1,2,2,y,D" into x, 13, 0, 1, 2, 2, y, D. That makes 1 the name, 2 the
    // mark, 2 the order and y the sub-exchange, while D lands on the skipped place. The categories
    // are still in order of arrival, so M03 has index 2.
    const auto list = store.Categories();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list[2]->Name, "1"); // the mark took the name's place
    EXPECT_EQ(list[2]->VersionMark, 2);
    EXPECT_EQ(list[2]->OrderValue, 2);
    EXPECT_EQ(list[2]->SubExchange, 0); // "y" read as a number
    EXPECT_STREQ(list[2]->TextB, "0"); // no ninth token
    EXPECT_STREQ(list[0]->TextB, "B");
    EXPECT_EQ(list[0]->SubExchange, 2);
    EXPECT_TRUE(Notices().empty());
    // The last frame sorts by order value and announces.
    EXPECT_EQ(F9(6, 1, "M04", "x,1,77,Last"), 1);
    std::vector<std::string> names;
    for (const auto* c : store.Categories())
        names.push_back(c->Name);
    // The order values are 1 for Last, 2 for the shifted M03, 3 for Food and 5 for Cement.
    EXPECT_EQ(names, (std::vector<std::string>{"Last", "1", "Food", "Cement"}));
    EXPECT_EQ(store.Categories()[0]->OrderValue, 1); // no order value: value A
    EXPECT_STREQ(store.Categories()[0]->TextB, "0");
    EXPECT_EQ(store.RelationVersion(TQuoteManager::rkCategory), 77);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{1, QuoteNotice(9, 6)}}));
}

TEST_F(QuoteReferenceFormats, PropertyMembersAddUpOverFrames)
{
    TQuoteSymbolRecord* tsmc = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    // The return value 0 tells that a frame was ignored, and 1 that it was accepted.
    EXPECT_EQ(F9(7, 1, "", "0,0,0"), 0); // no values and no name: ignored
    EXPECT_EQ(F9(7, 1, "P1", "5,6,0,Semis,2330,2454"), 1);
    EXPECT_EQ(F9(7, 1, "P1", "5,6,0,Semis,2454,3008,abc"), 1); // a code of 3 characters is not one
    EXPECT_EQ(F9(7, 1, "P2", "7,8,0,Other,1101,-1,seq=4,sexc=3"), 1);
    EXPECT_EQ(F9(7, 1, "P1", "5,6,0,Semis,2303"), 1); // another property came between: a new list
    const auto list = store.Properties();
    ASSERT_EQ(list.size(), 2u);
    // Frames add to a member list only while they follow one another for the same property. The P2
    // frame broke the run, so the next P1 frame dropped 2330 and 2454 and began again with 2303.
    EXPECT_EQ(list[0]->Members->Text(), "2303\r\n");
    EXPECT_EQ(list[1]->Sequence, 4);
    EXPECT_EQ(list[1]->SubExchange, 3);
    EXPECT_EQ(list[1]->HasMembers, 1);
    EXPECT_EQ(F9(7, 1, "P1", "5,6,0,Semis,2330"), 1);
    EXPECT_EQ(F9(7, 1, "P1", "5,6,0,Semis,2454,2330,2330"), 1);
    EXPECT_EQ(F9(7, 1, "P1", "5,6,9,Semis,3008"), 1);
    // These frames follow the 2303 frame without another property in between, so all of them add
    // to one list. 2330 is sent three times and is kept once.
    EXPECT_EQ(list[0]->Members->Text(), "2303\r\n2330\r\n2454\r\n3008\r\n");
    EXPECT_EQ(list[0]->Members->Objects(1), tsmc); // resolved among exchange 1's symbols
    // No symbol was created for 2454. Its code stays in the list with a null object, so the
    // objects need a null check before use.
    EXPECT_EQ(list[0]->Members->Objects(2), nullptr);
    // The frames with 0 as their third value announce nothing. The single notice comes from the
    // frame that carries 9 there.
    EXPECT_EQ(Notices(), (std::vector<Notice>{{1, QuoteNotice(9, 7)}}));
}

TEST_F(QuoteReferenceFormats, RelationsWithMembersAndTheirLastFrame)
{
    TQuoteSymbolRecord* txf = store.CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXF");
    TQuoteSymbolRecord* call = store.CreateSymbol(TQuoteManager::MakeKey(2, 3), "TXO17000C");
    TQuoteSymbolRecord* other = store.CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXO18000C");
    // Copies four bytes so that the terminating NUL comes along. The text must be set before the
    // last relation frame, which is when the symbols are linked to their relations.
    std::memcpy(other->comn, "TXO", 4);
    EXPECT_EQ(F9(8, 2, "", "2"), 0); // no sub-exchange: ignored
    // Without the count token the frame is not the last.
    EXPECT_EQ(F9(8, 2, "", "2,-1,TXO,Options,1,2,4,20240301,2:3:TXO17000C:17000;2:-1:X:1;2:3:TXO17000P:17000"), 1);
    EXPECT_TRUE(Notices().empty());
    // Empty fields count here, unlike in the category format: the two commas after MXO give an
    // empty name and the later fields keep their places. The underlying is written as exchange,
    // sub-exchange, code and price, and 65535 is the 0xFFFF under which TXF was created.
    EXPECT_EQ(F9(8, 2, "", "2,-1,MXO,,0,3,1,20240201,,3,0,seq=1,bet=50,curr=NTD,udlystk=2:65535:TXF:17000.5,cnttp=7"),
              1);
    const auto list = store.Relations();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0]->Code, "TXO"); // sorted by seq: TXO 0, MXO 1
    EXPECT_EQ(list[0]->K4, 4);
    EXPECT_EQ(list[0]->K3, 3);
    // Three entries were sent and one was left out. The last one names TXO17000P, for which this
    // test creates no symbol, and it counts as a member all the same.
    ASSERT_EQ(records::RecordListCount(list[0]->Members), 2); // the entry with -1 is no member
    EXPECT_EQ(static_cast<records::TRelInfoMember*>(list[0]->Members->Items[0])->Record, call);
    // Without a udlystk part the underlying key has all bits set.
    EXPECT_EQ(list[0]->UnderlyingKey, 0xFFFFFFFFu);
    EXPECT_STREQ(list[1]->Name, ""); // present and empty
    EXPECT_EQ(list[1]->bet, 50);
    EXPECT_STREQ(list[1]->Currency, "NTD");
    EXPECT_EQ(list[1]->ContractType, 7);
    EXPECT_EQ(list[1]->Underlying, txf);
    EXPECT_DOUBLE_EQ(list[1]->UnderlyingPrice, 17000.5);
    // The last frame carries the smaller date, 20240201, so the version is not simply taken from
    // the frame that ends the transfer.
    EXPECT_EQ(store.RelationVersion(TQuoteManager::rkRelation), 20240301); // the largest date
    EXPECT_EQ(other->Relation->RelInfo, list[0]); // comn names the relation
    EXPECT_EQ(call->Relation->RelInfo, nullptr); // "TXO170" under sub-exchange 3: none
    // The first parameter is -1 here and not the exchange number, as it is in the dividend,
    // category and property notices.
    EXPECT_EQ(Notices(), (std::vector<Notice>{{static_cast<WPARAM>(-1), QuoteNotice(9, 8)}}));
    // A repeated relation is replaced with its member list emptied.
    EXPECT_EQ(F9(8, 2, "", "2,-1,TXO,Options,1,2,4"), 1);
    // The frame has no member field. The relation object itself is kept, which matters because
    // symbols such as other hold a pointer to it.
    EXPECT_EQ(records::RecordListCount(list[0]->Members), 0);
}

TEST_F(QuoteReferenceFormats, RelationInfoKeysOfSymbols)
{
    // A real comn wins, while "-" counts as none. Group 243 drops the first two characters, so
    // AB1234 gives 1234. A code of ten characters gives its first three. The other codes lose
    // their last two: TXO17000C gives TXO1700 and 2330 gives 23.
    struct Case {
        const char* code;
        const char* comn;
        std::uint32_t grp;
        const char* key;
    } cases[] = {
        {"TXO17000C", "TXO", 0, "TXO"}, {"TXO17000C", "-", 0, "TXO1700"},
        {"AB1234", "", 243, "1234"},    {"ABCDEFGHIJ", "", 0, "ABC"},
        {"2330", "", 0, "23"},
    };
    for (const Case& c : cases) {
        TQuoteSymbolRecord r{};
        std::strcpy(r.Key.sno, c.code);
        std::strcpy(r.comn, c.comn);
        r.grp = c.grp;
        EXPECT_EQ(TQuoteManager::RelInfoKeyOf(r), c.key) << c.code << " " << c.comn;
    }
}

TEST_F(QuoteReferenceFormats, TradeTimeMessagesAndPeriods)
{
    TFormat009& tables = store.TradeInfo();
    struct Case {
        const char* text;
        std::vector<std::vector<int>> periods; // start, end, minutes, T1
    } cases[] = {
        {"0845:1345:T1|1500:2400:X", {{845, 1345, 301, 1}, {1500, 2359, 540, 0}}},
        {"0:0:T1", {}},
        {"0900:1200", {}},
        {"0900:1200:|", {{900, 1200, 181, 0}}},
    };
    // Both ends of a period count as minutes: 0845 to 1345 is 825 - 525 + 1 = 301. An end of 2400
    // is stored as 2359, so the period from 1500 has 1439 - 900 + 1 = 540. A period of 0:0 is
    // dropped, and so is one with nothing after its end time, though a bare "|" is enough to keep
    // it. Parsing still succeeds when no period remains.
    for (const Case& c : cases) {
        records::TRecordList* list = records::NewRecordList();
        ASSERT_TRUE(TFormat009::ParseTradePeriods(c.text, list)) << c.text;
        std::vector<std::vector<int>> got;
        for (std::int32_t i = 0; i < list->Count; ++i) {
            const auto* p = static_cast<const records::TTradeSession*>(list->Items[i]);
            got.push_back({p->Start, p->End, p->Minutes, p->NextDay});
            // The list holds plain pointers. Each item is released after its values have been
            // copied out and before the list that leads to it is freed.
            std::free(list->Items[i]);
        }
        records::FreeRecordList(list);
        EXPECT_EQ(got, c.periods) << c.text;
    }
    EXPECT_FALSE(TFormat009::ParseTradePeriods(nullptr, nullptr));

    TQuoteSymbolRecord* sym = store.CreateSymbol(TQuoteManager::MakeKey(3, 0xFFFF), "XYZ");
    sym->prctp = 7;
    EXPECT_EQ(F9(11, 3, "", "exc=3,prctp=7,sd=20240101,ed=20241231,cmt=Day,trdtm=0845:1345:X"), 1);
    records::TTradeTimeEntry* found = tables.FindTradeTime(3, 7, 20240601);
    // FindTradeTime answers the default entry when nothing matches, so a test for null would prove
    // nothing here.
    ASSERT_NE(found, tables.GetDefaultTrade());
    EXPECT_EQ(found->TTLMins, 301);
    EXPECT_TRUE(Notices().empty()); // no relinking before the table's version comes
    // The same exchange, price type and a start date inside the entry replace it in place.
    EXPECT_EQ(F9(11, 3, "", "exc=3,prctp=7,sd=20240301,ed=20241231,trdtm=0900:1000:X"), 1);
    EXPECT_EQ(tables.FindTradeTime(3, 7, 20240601), found);
    // 0900 to 1000 with both ends counted makes 61 minutes, which shows that the new periods took
    // the place of the old ones.
    EXPECT_EQ(found->TTLMins, 61);
    EXPECT_EQ(found->StartDate, 20240301);
    // The exact search returns null for price type 8 and does not fall back to the default entry.
    EXPECT_EQ(tables.FindExactTradeTime(3, 8, 20240601), nullptr);
    // The version frame changes no entry, relinks the exchange and announces it.
    EXPECT_EQ(F9(11, 3, "", "xtime=20240115083000"), 1);
    EXPECT_EQ(tables.GetTradeTimeVersion(3), "20240115083000");
    // Linked again for its own date (20050101 without an exchange-class entry): the default.
    EXPECT_EQ(sym->Relation->TradeTime, tables.GetDefaultTrade());
    EXPECT_EQ(Notices(), (std::vector<Notice>{{3, QuoteNotice(9, 11)}}));
    EXPECT_NE(root.Read("Quote/Relation/TradeInfo.ini").find("20240115083000"), std::string::npos);
    // A stale exchange answers the default entry until new entries come.
    tables.SetTradeTimeStale(3, 1);
    EXPECT_EQ(tables.FindTradeTime(3, 7, 20240601), tables.GetDefaultTrade());
}

TEST_F(QuoteReferenceFormats, SymbolInformationCreatesAndDescribesSymbols)
{
    // flag -1 creates nothing.
    EXPECT_EQ(F9(16, 1, "", "cnt=1,exc=1,sno=2330,flag=-1"), 1);
    EXPECT_EQ(Symbol(1, "2330"), nullptr);
    EXPECT_EQ(F9(16, 1, "", "cnt=1,sno=2330,flag=0"), 0); // no exchange
    EXPECT_EQ(F9(16, 1, "",
                 "cnt=1,exc=1,sno=2330,flag=0,setm=202403-202406,setm2=W2,trdunt=Lot:Sh:1000,grp=3,"
                 "tsts=,ecomn=ABCDEFGHIJKLMNOPQRS,rsts=Halted"),
              1);
    TQuoteSymbolRecord* r = Symbol(1, "2330");
    ASSERT_NE(r, nullptr);
    // The frame had no name, currency or comn, so the symbol got its code, NTD and "-".
    // RelInfoKeyOf treats that "-" as no comn at all.
    EXPECT_STREQ(r->name, "2330"); // named by its code
    EXPECT_STREQ(r->ccy, "NTD");
    EXPECT_STREQ(r->comn, "-");
    // The range is packed into one number, the first month in full and the second without its
    // century: 202403 and 2406 give 2024032406. This still fits into 32 unsigned bits.
    EXPECT_EQ(r->setm, 2024032406u);
    EXPECT_STREQ(r->SetmText, "202403-202406-W2");
    EXPECT_STREQ(r->TradeUnitName, "Lot");
    EXPECT_STREQ(r->LeastUnitName, "Sh");
    EXPECT_EQ(r->unit, 1000u);
    EXPECT_EQ(r->tsts, ' ');
    EXPECT_STREQ(r->ecomn, "ABCDEFGHIJKLMNO"); // cut to 15
    // The state text is kept as a keyed line apart from the symbol record. The line's name is the
    // exchange padded to three digits, the sub-exchange and the code.
    EXPECT_EQ(store.KeyedText(1, 0xFFFF, "2330", TQuoteManager::klStockState), "001.65535.2330=Halted");
    // A known symbol keeps its dates and decimals; its update count starts again.
    r->VDATE = 20240102;
    r->PDATE = 20240101;
    r->PriceDecimals = 2;
    r->UpdateCount = 9;
    EXPECT_EQ(F9(16, 1, "", "cnt=1,exc=1,sno=2330,flag=0,name=TSMC,ccy=USD,setm=2024031"), 1);
    EXPECT_EQ(r->VDATE, 20240102u);
    EXPECT_EQ(r->PDATE, 20240101u);
    EXPECT_EQ(r->PriceDecimals, 2);
    EXPECT_EQ(r->UpdateCount, 0u);
    EXPECT_STREQ(r->name, "TSMC");
    EXPECT_STREQ(r->ccy, "USD");
    // Of a single settlement value the first six digits are kept, so 2024031 becomes 202403.
    EXPECT_EQ(r->setm, 202403u);
    EXPECT_TRUE(Notices().empty()); // no notice for a single symbol
    // A code known only under another sub-exchange has moved.
    EXPECT_EQ(F9(16, 1, "", "cnt=1,exc=1,sexc=4,sno=2330,flag=0"), 1);
    EXPECT_EQ(Symbol(1, "2330", 4), r);
    EXPECT_EQ(store.FindSymbolUnlocked(TQuoteManager::MakeKey(1, 4), "2330"), r);
    // A move is announced for the symbol itself: the first parameter is the record's address. That
    // address is the same as before the move, so pointers held elsewhere stay usable.
    EXPECT_EQ(Notices(), (std::vector<Notice>{{reinterpret_cast<WPARAM>(r), QuoteNotice(9, 16, 1)}}));
    // The end of the transfer records the version and announces the exchange.
    EXPECT_EQ(F9(16, 1, "", "cnt=-1,xtime=20240115083000"), 1);
    EXPECT_EQ(store.SymbolInfoVersion(1, -1), "20240115083000");
    // The exchange is given as a full key with sub-exchange 0xFFFF, not as the bare number used by
    // the formats above.
    EXPECT_EQ(Notices(), (std::vector<Notice>{{TQuoteManager::MakeKey(1, 0xFFFF), QuoteNotice(9, 16)}}));
}

TEST_F(QuoteReferenceFormats, AdvancedSymbolInformationMergesKeyedTexts)
{
    // Only the warrant line is skipped when its parts are empty. The sinf text of the same frame
    // is stored, as the joined "abcdef" below shows.
    EXPECT_EQ(F9(17, 1, "", "cnt=1,exc=1,sno=03001P,issue=,eprc=,eratio=,sinf=abc"), 1);
    EXPECT_EQ(store.KeyedText(1, 0xFFFF, "03001P", TQuoteManager::klWarrantInfo), ""); // empty parts: nothing
    EXPECT_EQ(F9(17, 1, "", "cnt=1,exc=1,sno=03001P,issue=A,eprc=50,eratio=1"), 1);
    EXPECT_EQ(store.KeyedText(1, 0xFFFF, "03001P", TQuoteManager::klWarrantInfo), "001.65535.03001P=A:50:1:");
    EXPECT_EQ(F9(17, 1, "", "cnt=1,exc=1,sno=03001P,sinf=def"), 1); // appended to the line
    EXPECT_EQ(store.KeyedText(1, 0xFFFF, "03001P", TQuoteManager::klStockInfos), "001.65535.03001P=abcdef");
    EXPECT_EQ(F9(17, 1, "", "cnt=-1,xtime=20240115"), 1);
    EXPECT_EQ(store.AdvSymInfoVersion(1, -1), "20240115");
    // Keyed lines stay sorted by name.
    store.PutKeyedText(1, 0xFFFF, "0001", "first", TQuoteManager::klWarrants);
    store.PutKeyedText(1, 0xFFFF, "9999", "last", TQuoteManager::klWarrants);
    store.PutKeyedText(1, 0xFFFF, "5000", "mid", TQuoteManager::klWarrants);
    store.PutKeyedText(1, 0xFFFF, "9999", "no", TQuoteManager::klWarrants); // too short: deleted
    EXPECT_EQ(store.KeyedText(1, 0xFFFF, "9999", TQuoteManager::klWarrants), "");
    // This line was added after 0001 and 9999 and belongs between them. Its three characters are
    // enough to be kept, while the two of "no" removed the line for 9999.
    EXPECT_EQ(store.KeyedText(1, 0xFFFF, "5000", TQuoteManager::klWarrants), "001.65535.5000=mid");
}

TEST_F(QuoteReferenceFormats, TimeZonesLinkWhenTheirTransferEnds)
{
    TQuoteSymbolRecord* sym = store.CreateSymbol(TQuoteManager::MakeKey(5, 2), "ABC");
    EXPECT_EQ(F9(15, 0, "", "cnt=0,exc=5"), 1);
    EXPECT_TRUE(store.TimeZones().empty());
    EXPECT_EQ(F9(15, 0, "", "cnt=1,exc=5,sexc=2,name=NYSE,tmzone=-5,dst=3M2W0D:11M1W0D"), 1);
    ASSERT_EQ(store.TimeZones().size(), 1u);
    records::TTimeZoneEntry* zone = store.TimeZones()[0];
    // The offset is kept in minutes with the sign as sent: -5 * 60 = -300. The tz part of format
    // 18 is stored with the opposite sign.
    EXPECT_EQ(zone->TimeZoneOffset, -300);
    EXPECT_EQ(zone->SerialNo, 999999);
    EXPECT_EQ(zone->Changed, 1);
    // The zone exists but is still marked as changed. Symbols receive their pointer to it only
    // with the frame cnt=-1, which also clears the mark.
    EXPECT_EQ(sym->Relation->TimeZone, nullptr);
    EXPECT_EQ(F9(15, 0, "", "cnt=-1,xtime=20240115083000"), 1);
    EXPECT_EQ(zone->Changed, 0);
    EXPECT_EQ(sym->Relation->TimeZone, zone);
    EXPECT_EQ(store.ExchangeDataVersion(), "20240115083000");
    EXPECT_EQ(Notices(), (std::vector<Notice>{{0, QuoteNotice(9, 15)}}));
}

TEST_F(QuoteReferenceFormats, ClassInformationDecidesTheNewDay)
{
    TQuoteSymbolRecord* one = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    TQuoteSymbolRecord* three = store.CreateSymbol(TQuoteManager::MakeKey(3, 0xFFFF), "XYZ");
    for (TQuoteSymbolRecord* r : {one, three}) {
        r->PREV = 50;
        r->LAST = 52.3;
    }
    EXPECT_EQ(F11(1, 1, "20240115,20240112,1"), 1);
    EXPECT_EQ(F11(1, 3, "20240115,20240112,1"), 1);
    // Discards the notices of the first two frames, so that the list checked below belongs to the
    // repeated frames alone.
    Notices();
    EXPECT_DOUBLE_EQ(one->PREV, 52.3); // the first class information of each was a new day
    // A new day moves LAST into PREV and sets LAST to NaN. NaN is not equal even to itself, hence
    // std::isnan.
    EXPECT_TRUE(std::isnan(one->LAST));
    for (TQuoteSymbolRecord* r : {one, three})
        r->LAST = 53;
    // Unchanged dates: no new day for exchange 1, whatever DoClear says; exchange 3 clears.
    EXPECT_EQ(F11(1, 1, "20240115,20240112,1,clr=Y"), 1);
    EXPECT_EQ(F11(1, 3, "20240115,20240112,1"), 1);
    EXPECT_DOUBLE_EQ(one->LAST, 53);
    EXPECT_DOUBLE_EQ(three->PREV, 53);
    EXPECT_TRUE(std::isnan(three->LAST));
    // The format 10 notice is the sign of a new day, and it comes before the notice of the class
    // information. Exchange 1 had no new day and sends only its format 11 notice.
    EXPECT_EQ(Notices(),
              (std::vector<Notice>{{1, QuoteNotice(11, 1)}, {3, QuoteNotice(10, 1)}, {3, QuoteNotice(11, 1)}}));
    const TExchClassEntry* entry = ClassEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dtDate, 20240115u);
    EXPECT_EQ(entry->pvDate, 20240112u);
    EXPECT_EQ(entry->Flag, 1);
    // The symbol takes its PDATE from the class entry's current date and is linked to that entry.
    EXPECT_EQ(one->PDATE, 20240115u);
    EXPECT_EQ(one->Relation->ExchClass, entry);
    EXPECT_EQ(F11(3, 1, "20240116"), 0);
}

TEST_F(QuoteReferenceFormats, NewTradingDayAndTheKeyedClassFormat)
{
    TQuoteSymbolRecord* r = store.CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXF");
    r->PREV = 50;
    r->LAST = 52.3;
    EXPECT_EQ(F10(3, 2, "20240115,20240112"), 0); // another subtype changes nothing
    EXPECT_EQ(F10(1, 2, "20240115"), 0); // the previous date is required
    EXPECT_EQ(ClassEntry(2), nullptr);
    EXPECT_DOUBLE_EQ(r->LAST, 52.3);
    EXPECT_EQ(F10(1, 2, "20240115,20240112,rdate=20240114"), 1);
    EXPECT_DOUBLE_EQ(r->PREV, 52.3);
    EXPECT_TRUE(std::isnan(r->LAST));
    const TExchClassEntry* entry = ClassEntry(2);
    ASSERT_NE(entry, nullptr);
    // The rdate part sets exDate in place of the frame's own date, 20240115.
    EXPECT_EQ(entry->exDate, 20240114u);
    EXPECT_EQ(entry->pvDate, 20240112u);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{2, QuoteNotice(10, 1)}}));
    // Without its LAST, PREV stays.
    EXPECT_EQ(F10(2, 2, "20240116,84500"), 1);
    // LAST has been NaN since the first new day, so copying it again would have wiped out 52.3.
    EXPECT_DOUBLE_EQ(r->PREV, 52.3);
    // Subtype 2 sends an opening time where subtype 1 has the previous date. The previous date is
    // then the day that was current until now, 20240115.
    EXPECT_EQ(entry->pvDate, 20240115u);
    EXPECT_EQ(entry->opTime, 84500u);
    Notices();

    EXPECT_EQ(F18(1, 4, "clr=Y,pvdate=20240112"), 0); // no tdate: nothing stored
    EXPECT_EQ(ClassEntry(4), nullptr);
    EXPECT_EQ(F18(1, 4, "tdate=20240115,clr=Y,sexc=2,tz=8,comn=ABC"), 1);
    ASSERT_NE(ClassEntry(4), nullptr);
    EXPECT_EQ(ClassEntry(4)->SubExchange, 2);
    // The hours become minutes with the sign reversed: 8 gives -480.
    EXPECT_EQ(ClassEntry(4)->TimeZoneOffsetOfQuote, -480);
    // The queue was last emptied before both format 18 calls, so the list covers the two of them
    // together.
    EXPECT_EQ(Notices(), (std::vector<Notice>{{4, QuoteNotice(18, 1)}, {4, QuoteNotice(18, 1)}}));
}

TEST_F(QuoteReferenceFormats, ServerClockAndTradingStatus)
{
    EXPECT_EQ(F16("093000"), 0);
    EXPECT_EQ(F16("093000,20240115"), 1);
    EXPECT_EQ(store.ServerDate(), 20240115u);
    // The time is a fraction of a day: 09:30:00 is 34200 of 86400 seconds.
    EXPECT_DOUBLE_EQ(store.ServerTime(), (9 * 3600 + 30 * 60) / 86400.0);
    // An older date still sets the time.
    EXPECT_EQ(F16("120000,20240101"), 1);
    EXPECT_EQ(store.ServerDate(), 20240115u);
    EXPECT_DOUBLE_EQ(store.ServerTime(), 0.5);
    // The first parameter is the time read as a decimal number, so the leading zero of 093000 is
    // gone. The refused frame without a date has announced nothing.
    EXPECT_EQ(Notices(), (std::vector<Notice>{{93000, QuoteNotice(16, 255)}, {120000, QuoteNotice(16, 255)}}));

    TQuoteSymbolRecord* a = store.CreateSymbol(TQuoteManager::MakeKey(2, 3), "TXF");
    TQuoteSymbolRecord* b = store.CreateSymbol(TQuoteManager::MakeKey(2, 4), "MXF");
    // The handle only has to make the list of followers non-empty. TXF then gets a notice of its
    // own, ahead of the one for the exchange, while MXF, which nobody follows, gets none.
    TQuoteManager::QuoteList(a)->push_back(HWND{7}); // a window follows TXF
    const std::string body = ReferenceFixture::Body(19, 13, "exc=2,sts=5,tm6=93000");
    EXPECT_EQ(store.TradingStatus(2, "", Bytes(body), N(body)), 1);
    EXPECT_EQ(a->FUTTRDSTAT, 5);
    // Without a sexc part the status reaches the symbols of both sub-exchanges; the next frame
    // names sub-exchange 4 and changes MXF alone.
    EXPECT_EQ(b->FUTTRDSTAT, 5);
    EXPECT_EQ(a->TTIME, 93000u);
    EXPECT_EQ(Notices(),
              (std::vector<Notice>{{reinterpret_cast<WPARAM>(a), QuoteNotice(90, 13)}, {2, QuoteNotice(19, 13)}}));
    const std::string only = ReferenceFixture::Body(19, 13, "exc=2,sts=6,sexc=4");
    EXPECT_EQ(store.TradingStatus(2, "", Bytes(only), N(only)), 1);
    EXPECT_EQ(a->FUTTRDSTAT, 5);
    EXPECT_EQ(b->FUTTRDSTAT, 6);
    // The exchange must stand in the text. The 2 passed as an argument does not make up for the
    // missing exc part.
    const std::string none = ReferenceFixture::Body(19, 13, "sts=6");
    EXPECT_EQ(store.TradingStatus(2, "", Bytes(none), N(none)), 0);
    // Takes the invented handle out again before the fixture destroys the store.
    TQuoteManager::QuoteList(a)->clear();
}

} // namespace referenceformats_test
