// The market content objects over fixture boards and a stand-in quote library: the content-code
// table, category and sub-item listing with their index rules and matches, the board notices
// and the re-attach they cause, and the futures category-table boards' months, underlyings,
// table and paired boards.
#include "modules/tickerwall/shared/contentobj.h"

#include "common/contracts/quotenotices.h"
#include "modules/tickerwall/shared/boardtableitem.h"
#include "modules/tickerwall/shared/future2018.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace contentobj_test {

using boardtest::FakeQuoteLibrary;
using boardtest::InitSymbol;

namespace {

// Pairs of (kind, type) in arrival order. Global because the notice callback is a plain function;
// it outlives each test, so the fixture's constructor empties it.
std::vector<std::pair<int, int>> g_notices;

void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

// The list pointer must be a vector of strings. An entry with Number 0 and Name CME is stored as
// "0:CME", so one comparison checks both numbering and order.
void CollectDefine(tagQBDefineStruct* define, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(define->Number) + ":" + define->Name);
}

// Appends the record pointer itself, so the tests compare identity, not contents. It never clears
// the vector.
void CollectSymbol(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(symbol);
}

// Boards of the fixture: an index record and its contents each.
struct Boards {
    // Held through unique_ptr so that record addresses stay the same while the vectors grow; the
    // fake library and each board's Index keep raw pointers to them.
    std::vector<std::unique_ptr<records::TBoardIndexRecord>> indexes;
    std::vector<std::unique_ptr<records::TBoardContents>> boards;

    // k1 to k4 become exc, grptp, sgrp and grpid. Boards enter the fake library in the order of
    // the Add calls, and that position is the number seen in its recorded calls. The strings are
    // copied without a length check, so they must fit the record's fields.
    records::TBoardContents* Add(FakeQuoteLibrary& fake, int k1, int k2, int k3, int k4, const char* specSet,
                                 const char* name, int enabled = 1)
    {
        auto index = std::make_unique<records::TBoardIndexRecord>();
        // Zeroing leaves the text fields not set below, such as Target and RelCate, as empty
        // strings.
        std::memset(index.get(), 0, sizeof(records::TBoardIndexRecord));
        index->exc = k1;
        index->grptp = k2;
        index->sgrp = k3;
        index->grpid = k4;
        std::strcpy(index->SpecSet, specSet);
        std::strcpy(index->Name, name);
        index->Enabled = enabled;
        auto board = std::make_unique<records::TBoardContents>();
        board->Index = index.get();
        indexes.push_back(std::move(index));
        boards.push_back(std::move(board));
        fake.contents.push_back(boards.back().get());
        // The local pointer was moved from above, so the address is taken from the vector.
        return boards.back().get();
    }
};

// A test's local objects are destroyed before the fixture, so the library's entry points are still
// bound while content objects go away.
struct ContentObjFixture : ::testing::Test {
    FakeQuoteLibrary fake;
    Boards boards;
    ContentObjFixture() { g_notices.clear(); }
};

} // namespace

using ContentObjTables = ContentObjFixture;

// The code alone does not fix the result: NAT_FUT gives type 1 and kind 15 for the general object,
// but 19 and 38 for TIntFutureContent. A code missing from the table gives -1 for both, while SSEL
// has a type but no board kind.
TEST_F(ContentObjTables, ContentCodeTableRows)
{
    struct Case {
        std::unique_ptr<TContentObj> object;
        const char* code;
        int type, kind;
    };
    // A plain array, because each row owns a move-only object that a vector's initializer list
    // could not hand over.
    Case cases[] = {
        {std::make_unique<TContentObj>(nullptr, "NAT_FUT", RecordNotice), "NAT_FUT", 1, 15},
        {std::make_unique<TCMEContent>(nullptr, RecordNotice), "NAT_FUT", 1, 15},
        {std::make_unique<TIntFutureContent>(nullptr, RecordNotice), "NAT_FUT", 19, 38},
        {std::make_unique<TQRX_FUT_Q>(nullptr, RecordNotice), "QRX_FUT_Q", 14, 34},
        {std::make_unique<TQuorOption>(nullptr, RecordNotice), "QRX_OPT_Q", 12, 33},
        {std::make_unique<TContentObj>(nullptr, "SSEL", RecordNotice), "SSEL", 2, -1},
        {std::make_unique<TContentObj>(nullptr, "NOSUCH", RecordNotice), "NOSUCH", -1, -1},
        {std::make_unique<TContentObj>(nullptr, "MURZO_GRP", RecordNotice), "MURZO_GRP", 15, 4},
        {std::make_unique<TFuture2018>(nullptr, RecordNotice), "TWFX_QG_QFUT", 20, 42},
        {std::make_unique<TFutStk2018>(nullptr, RecordNotice), "TWFX_QG_SFUT", 21, 43},
        {std::make_unique<TOption2018>(nullptr, RecordNotice), "TWFX_QG_QOPT", 22, 44},
        {std::make_unique<TOptStk2018>(nullptr, RecordNotice), "TWFX_QG_SOPT", 23, 45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, c.object->GetContentCode());
        EXPECT_EQ(c.type, c.object->GetContentsType()) << c.code;
        EXPECT_EQ(c.kind, c.object->GetBoardKind()) << c.code;
    }
    // The international futures object's notices carry its own kind.
    SendMessage(cases[2].object->NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(10, 0));
    // Comparing the whole list also shows that the other objects, alive at the same time, recorded
    // nothing.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{38, 0}}), g_notices);
}

// Positions in the fake library follow the Add calls: CME is 0, EUREX 3, ES 4 and NQ 5. The
// recorded calls further down use these numbers, whereas the listings number their own results
// from 0.
TEST_F(ContentObjTables, CategoriesAndSubItemsWithTheirIndexRules)
{
    records::TBoardContents* cme = boards.Add(fake, 2, 5, 0, -1, "NAT_FUT|", "CME");
    boards.Add(fake, 2, 5, 0, -1, "NAT_FUTX|", "Not a category");
    boards.Add(fake, 2, 5, 0, -1, "NAT_FUT|", "Disabled", 0);
    boards.Add(fake, 2, 6, 0, -1, "NAT_FUT|", "EUREX");
    boards.Add(fake, 2, 5, 0, 3, "NAT_FUT|", "ES");
    boards.Add(fake, 2, 5, 0, 4, "OTHER", "NQ");
    boards.Add(fake, 2, 5, 1, 5, "NAT_FUT|", "Other third key");

    TContentObj content(nullptr, "NAT_FUT", RecordNotice);
    std::vector<std::string> seen;
    ASSERT_TRUE(content.ListCategories(CollectDefine, &seen));
    // "NAT_FUTX|" does not contain "NAT_FUT|" with its bar, so that board is no category even
    // though its fourth key is -1. ES contains the code but has fourth key 3.
    EXPECT_EQ((std::vector<std::string>{"0:CME", "1:EUREX"}), seen) << "only enabled top-level boards of the code";
    EXPECT_EQ(2, content.GetCategoryCount());

    seen.clear();
    EXPECT_TRUE(content.ListSubItems(CollectDefine, -5, false, &seen)) << "a negative index lists the first";
    // The keys shared with CME are 2, 5, 0. The disabled board and the one with third key 1 drop
    // out; NQ stays although its SpecSet is OTHER.
    EXPECT_EQ((std::vector<std::string>{"0:Not a category", "1:ES", "2:NQ"}), seen)
        << "same first three keys, enabled, not the category itself";
    seen.clear();
    EXPECT_FALSE(content.ListSubItems(CollectDefine, 2, false, &seen)) << "index = count lists nothing";
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(content.ListSubItems(CollectDefine, 1, false, &seen)) << "EUREX has no items";

    EXPECT_FALSE(content.ListSymbols(CollectSymbol, 3, &seen));
    std::vector<records::TQuoteSymbolRecord*> symbols;
    // CME's sub-items are listed once more so that index 1 below names ES, whatever the listings
    // that returned false left behind.
    content.ListSubItems(CollectDefine, 0, false, &seen);
    EXPECT_TRUE(content.ListSymbols(CollectSymbol, 1, &symbols));
    // ES is sub-item 1 but board 4 of the library, hence the 4. The failed listing at index 3 left
    // no call behind.
    EXPECT_EQ((std::vector<std::string>{"Close -1", "Open 4", "Request 4 0"}), fake.calls)
        << "the previous record is closed, none at first";
    EXPECT_NE(cme, content.GetAttached());

    // The library now refuses the enumeration. The count falls from 2 to 0, so categories of an
    // earlier listing do not survive a failed one.
    fake.failContents = true;
    EXPECT_FALSE(content.ListCategories(CollectDefine, &seen));
    EXPECT_EQ(0, content.GetCategoryCount());
}

// The objects' codes are prefixes of the boards' codes here: JN640_SEL is found inside
// "JN640_SELX|", but "JN640_SEL|" is not.
TEST_F(ContentObjTables, CategoryMatchNeedsTheBarAndTheFilterDoesNot)
{
    records::TBoardContents* natx = boards.Add(fake, 2, 5, 0, 1, "NAT_FUTX|", "x");
    records::TBoardContents* jnx = boards.Add(fake, 2, 5, 0, 1, "JN640_SELX|", "y");
    TContentObj nat(nullptr, "NAT_FUT", RecordNotice);
    EXPECT_FALSE(nat.MatchesCategory(natx));
    EXPECT_TRUE(nat.PassesFilter(natx)) << "type 1 takes every sub-item";
    TContentObj jn(nullptr, "JN640_SEL", RecordNotice);
    EXPECT_FALSE(jn.MatchesCategory(jnx));
    EXPECT_TRUE(jn.PassesFilter(jnx)) << "the filter looks for the code without the bar";
    TContentObj none(nullptr, "NOSUCH", RecordNotice);
    EXPECT_FALSE(none.PassesFilter(jnx)) << "an unknown type accepts nothing";
    TContentObj groups(nullptr, "TWTGRP", RecordNotice);
    // The object was made with TWTGRP while the board carries TWOGRP, so the match cannot come
    // from the object's own code.
    records::TBoardContents* otc = boards.Add(fake, 1, 5, 0, -1, "TWOGRP|", "z");
    EXPECT_TRUE(groups.MatchesCategory(otc)) << "type 5 takes either group code";
}

// First checks which quote messages become notices, then how a board-index message affects an
// object that already has a record attached.
TEST_F(ContentObjTables, NoticeTableAndTheReattachItCauses)
{
    boards.Add(fake, 2, 5, 0, -1, "NAT_FUT|", "CME");
    boards.Add(fake, 2, 5, 0, 3, "NAT_FUT|", "ES");
    TCMEContent content(nullptr, RecordNotice);
    struct Case {
        int format, subtype;
        // Matters in the 9/1 rows: 0x102 has the same low byte as 2 and gives the same notice,
        // while 3 gives none.
        WPARAM wParam;
        std::vector<std::pair<int, int>> notices;
    };
    // Format 9 with subtype 14 is the only row with two notices, and their order counts: type 1
    // comes before type 0. Format 12 with the same subtype gives type 0 alone.
    const Case cases[] = {
        {9, 1, 2, {{15, 0}}},   {9, 1, 0x102, {{15, 0}}}, {9, 1, 3, {}},         {9, 14, 0, {{15, 1}, {15, 0}}},
        {12, 14, 0, {{15, 0}}}, {10, 7, 0, {{15, 0}}},    {18, 1, 0, {{15, 0}}}, {18, 2, 0, {}},
        {19, 13, 0, {{15, 0}}}, {19, 1, 0, {}},           {1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        g_notices.clear();
        // The result is read right after this call without pumping messages, so the notice has to
        // be raised before SendMessage returns.
        SendMessage(content.NoticeWindow(), WM_QUOTEUPDATE, c.wParam, QuoteNotice(c.format, c.subtype));
        EXPECT_EQ(c.notices, g_notices) << c.format << "/" << c.subtype;
    }
    EXPECT_EQ(0, SendMessage(content.NoticeWindow(), WM_USER + 5, 1, 2)) << "other messages: default handling";

    std::vector<std::string> defines;
    std::vector<records::TQuoteSymbolRecord*> symbols;
    content.ListCategories(CollectDefine, &defines);
    content.ListSubItems(CollectDefine, 0, false, &defines);
    // The first listing of ES attaches its record. The calls are cleared afterwards so that the
    // second listing can be shown to make none.
    EXPECT_TRUE(content.ListSymbols(CollectSymbol, 0, &symbols));
    EXPECT_FALSE(content.IsReloadPending());
    fake.calls.clear();
    EXPECT_TRUE(content.ListSymbols(CollectSymbol, 0, &symbols));
    EXPECT_TRUE(fake.calls.empty());
    // The notice only marks the object; the next ListSymbols does the re-attaching and clears the
    // mark.
    SendMessage(content.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(9, 14));
    EXPECT_TRUE(content.IsReloadPending());
    EXPECT_TRUE(content.ListSymbols(CollectSymbol, 0, &symbols));
    EXPECT_FALSE(content.IsReloadPending());
    EXPECT_TRUE(fake.calls.empty()) << "the same record is re-attached without a request";
    content.ReloadContents();
    // ES is board 1 of this fixture. An explicit reload passes flag 1, where the first attach in
    // the earlier test passed 0.
    EXPECT_EQ((std::vector<std::string>{"Request 1 1"}), fake.calls);
}

namespace {

// Holds its record by value while boards and the fake library point into it, so a Contract must
// stay in place as long as they are used.
struct Contract {
    records::TQuoteSymbolRecord record;
    Contract(std::uint16_t exchange, const char* code, const char* month, std::uint32_t lastDate)
    {
        InitSymbol(record, exchange, code);
        std::strcpy(record.SetmText, month);
        // atoi stops at the first non-digit: "202605-W2" gives 202605, and the underlying's empty
        // month gives 0.
        record.setm = static_cast<std::uint32_t>(std::atoi(month));
        record.ldate = lastDate;
        // Day counts start here and include both ends: 10 March to 8 April is 30 days, to 13 May
        // 65.
        record.PDATE = 20260310;
        record.flag = 1; // listed normally
    }
};

} // namespace

using Future2018Boards = ContentObjFixture;

TEST_F(Future2018Boards, ContractMonthsAndTheSymbolsOfOneMonth)
{
    records::TBoardContents* board = boards.Add(fake, 2, 5, 0, 1, "TWFX_QG_QFUT|", "TX");
    std::strcpy(board->Index->Target, "2:0:TXF;3:0:X");
    Contract underlying(2, "TXF", "", 0);
    Contract april(2, "TXFD6", "202604", 20260408); // 30 days
    Contract aprilTwin(2, "TXFD6X", "202604", 20260408);
    Contract weekly(2, "TXFW2", "202605-W2", 20260513);
    Contract gone(2, "TXFC6", "202603", 20260308); // past its last day: not listed
    // The two April contracts are kept apart on purpose: they must still share one month entry.
    board->Symbols = {&april.record, &weekly.record, &aprilTwin.record, &gone.record};
    fake.symbols = {&underlying.record};

    TFuture2018 future(nullptr, RecordNotice);
    TStringList months;
    future.ListContractMonths(board, &months);
    ASSERT_EQ(3, months.Count());
    EXPECT_EQ("全部月份", months[0]);
    EXPECT_EQ(nullptr, months.Objects(0));
    EXPECT_EQ("2026/04 (30天)", months[1]);
    // The entry's object is the day count stored as a pointer value, not an address. It is the
    // number ListSymbolsOfMonth takes; the all-months entry carries 0.
    EXPECT_EQ(30, reinterpret_cast<std::intptr_t>(months.Objects(1)));
    EXPECT_EQ("2026/05 (65天)", months[2]);
    EXPECT_EQ(&underlying.record, future.Symbols().front()) << "the underlying comes first";

    std::vector<records::TQuoteSymbolRecord*> symbols;
    future.ListSymbolsOfMonth(30, &symbols);
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{&underlying.record, &april.record, &aprilTwin.record}),
              symbols);
    // Day count 0 selects all months. The vector still holds three symbols from the previous call,
    // so a size of 4 rather than 7 shows that it is refilled, not appended to.
    future.ListSymbolsOfMonth(0, &symbols);
    EXPECT_EQ(4u, symbols.size());

    TOption2018 option(nullptr, RecordNotice);
    option.ListContractMonths(board, &months);
    EXPECT_EQ(2, months.Count()) << "the option boards offer neither all months nor the underlying";
    EXPECT_EQ("2026/04 (30天)", months[0]);
}

// Target is tried first and RelCate second. The text before the semicolon must split into
// exchange, second key and code.
TEST_F(Future2018Boards, UnderlyingFromTheTargetOrTheRelationCategory)
{
    records::TBoardContents* board = boards.Add(fake, 2, 5, 0, 1, "TWFX_QG_QFUT|", "TX");
    Contract txf(2, "TXF", "", 0);
    fake.symbols = {&txf.record};
    TFuture2018 future(nullptr, RecordNotice);
    struct Case {
        const char* target;
        const char* relCate;
        const char* lookup; // the FindSymbol call, empty for none
        bool found;
    };
    // In the row with x and y, the parts that are not numbers reach the lookup as 65535, the
    // largest 16-bit value, so no symbol matches.
    const Case cases[] = {
        {"2:0:TXF;3:0:X", "", "Find 2 0 TXF", true},
        {"2:0:TXF", "2:0:TXF;3:0:Y", "Find 2 0 TXF", true}, // 7 characters: too short
        {"2:0:TXF", "2:0:TXF", "", false},
        {"x:y:TXF;3:0:ZZZ", "", "Find 65535 65535 TXF", false},
        {"2:0;3:0:ZZZZZZZZ", "", "", false}, // two parts before ";"
        {"2:0:ABCDEFGHIJKLMNOPQRST", "", "", false}, // a code the key cannot hold
    };
    for (const Case& c : cases) {
        std::strcpy(board->Index->Target, c.target);
        std::strcpy(board->Index->RelCate, c.relCate);
        fake.calls.clear();
        records::TQuoteSymbolRecord* found = future.FindUnderlying(board);
        EXPECT_EQ(c.found ? &txf.record : nullptr, found) << c.target;
        // An empty lookup expects no call at all: such texts are turned down before the library is
        // asked.
        EXPECT_EQ(c.lookup[0] ? std::vector<std::string>{c.lookup} : std::vector<std::string>{}, fake.calls)
            << c.target;
    }
    EXPECT_EQ(nullptr, future.FindUnderlying(nullptr));
}

// Markets 2 and 12 pair up when the other three keys agree: (2, 5, 0, 1) belongs with (12, 5, 0,
// 1).
TEST_F(Future2018Boards, TableOfCategoriesAndPairedMarkets)
{
    boards.Add(fake, 2, 5, 0, -1, "TWFX_QG_QFUT|", "Day");
    records::TBoardContents* day1 = boards.Add(fake, 2, 5, 0, 1, "TWFX_QG_QFUT|", "TX day");
    records::TBoardContents* day2 = boards.Add(fake, 2, 5, 0, 2, "TWFX_QG_QFUT|", "MTX day");
    boards.Add(fake, 12, 5, 0, -1, "TWFX_QG_QFUT|", "Night");
    records::TBoardContents* night1 = boards.Add(fake, 12, 5, 0, 1, "TWFX_QG_QFUT|", "TX night");
    records::TBoardContents* other = boards.Add(fake, 3, 5, 0, 1, "TWFX_QG_QFUT|", "Other");

    TFuture2018 future(nullptr, RecordNotice);
    future.BuildBoardTable();
    ASSERT_EQ(2u, future.CategoryTable().size());
    EXPECT_EQ("Day", future.CategoryTable()[0]->Caption);
    EXPECT_EQ(2, future.CategoryTable()[0]->GetChildCount());
    EXPECT_EQ("MTX day", future.CategoryTable()[0]->GetChild(1)->Caption);
    // Two day boards and one night board. The market 3 board has no category record, so it gets no
    // place in the table.
    EXPECT_EQ(3u, future.Links().size());

    TBoardTableItem* category = nullptr;
    TBoardTableItem* item = nullptr;
    EXPECT_EQ(night1, future.FindPairedContent(day1, &category, &item));
    EXPECT_EQ("Night", category->Caption);
    EXPECT_EQ("TX night", item->Caption);
    EXPECT_EQ(day1, future.FindPairedContent(night1, &category, &item));
    EXPECT_EQ(nullptr, future.FindPairedContent(day2, &category, &item)) << "no night board with key 4 = 2";
    EXPECT_EQ(nullptr, future.FindPairedContent(other, &category, &item)) << "market 3 has no pair";

    // Built once; a board-index notice makes the next build start again.
    const TBoardTableItem* first = future.CategoryTable()[0].get();
    // An unchanged item address shows that the second call kept the table. The old pointer is not
    // used after the rebuild below.
    future.BuildBoardTable();
    EXPECT_EQ(first, future.CategoryTable()[0].get());
    SendMessage(future.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(9, 14));
    EXPECT_TRUE(future.IsIndexChanged());
    future.BuildBoardTable();
    EXPECT_FALSE(future.IsIndexChanged());
    // Still 2 and not 4: the rebuild replaces the old categories instead of adding to them.
    EXPECT_EQ(2u, future.CategoryTable().size());
}

} // namespace contentobj_test
