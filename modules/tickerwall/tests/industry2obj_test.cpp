// The industry board over fixture boards, fixture property headers and a stand-in quote
// library: the joined category selector of the server's groups and the self-edited groups, the
// part each index chooses, and the self-edited part's notices under kind 4.
#include "modules/tickerwall/shared/industry2obj.h"

#include "common/contracts/quotenotices.h"
#include "common/records/storerecords.h"
#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace industry2obj_test {

using boardtest::FakeQuoteLibrary;
using boardtest::InitSymbol;

namespace {

// Checks TIndustry2Obj, which joins a group part fed by the quote library's boards with a
// self-edited part fed by property headers. The fixture builds both sources in memory: Board fills
// FakeQuoteLibrary with contents, and Header fills g_headers, which the replaced GetPropertyHeader
// hands out. One test lists categories, sub-items and symbols through the collecting callbacks;
// the other sends quote messages to the notice windows and compares what RecordNotice gathered.
// Records refer to each other by raw pointer, so the fixture's vectors own them for the length of
// a test.
std::vector<std::pair<int, int>> g_notices;
// Borrowed pointers in the order they are handed out; the fixture's headers vector owns the
// records. Global because the capture-less lambda behind GetPropertyHeader cannot reach a fixture
// object.
std::vector<records::TPropertyRecord*> g_headers;

void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

void CollectDefine(tagQBDefineStruct* define, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(define->Number) + ":" + define->Name);
}

void CollectCode(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(symbol->Key.sno);
}

struct IndustryFixture : ::testing::Test {
    FakeQuoteLibrary fake;
    records::TQuoteSymbolRecord stocks[4];
    // Each record sits behind its own unique_ptr, so its address stays fixed while the vectors
    // grow. That matters because contents keep the index's address and the fake library keeps the
    // contents'.
    std::vector<std::unique_ptr<records::TBoardIndexRecord>> indexes;
    std::vector<std::unique_ptr<records::TBoardContents>> boards;
    std::vector<std::unique_ptr<records::TPropertyRecord>> headers;
    std::vector<std::unique_ptr<TStringList>> members;

    IndustryFixture()
    {
        g_notices.clear();
        g_headers.clear();
        const char* codes[] = {"2330", "2317", "1101", "2303"};
        for (int i = 0; i < 4; ++i) {
            InitSymbol(stocks[i], 1, codes[i]);
            fake.symbols.push_back(&stocks[i]);
        }
        pricelink::GetPropertyHeader = [](TItemCallback callback, void* data) -> BYTE {
            for (records::TPropertyRecord* h : g_headers)
                callback(h, data);
            return 1;
        };
        // Three industry categories of the server, the second with three items.
        for (int c = 0; c < 3; ++c) {
            // Key -1 makes the row of the category itself, while 0 to 2 make its items. Item i of
            // G1 holds just stocks[i], so item 2 lists 1101.
            Board(c, -1, ("G" + std::to_string(c)).c_str(), {});
            if (c == 1)
                for (int i = 0; i < 3; ++i)
                    Board(c, i, ("G1-" + std::to_string(i)).c_str(), {&stocks[i]});
        }
        // Two self-edited groups; the first a header with item texts of its own.
        Header(10, -1, "S0", {"2330"});
        // The 20-character text begins with 2303, a stock the fixture has, so a shortened copy
        // would show up as a second code in the listing.
        Header(10, 1, "S0-a", {"1101", "NOSUCH", "23030000000000000000"});
        Header(10, 2, "S0-b", {"2317"});
        Header(20, -1, "S1", {});
        Header(20, 1, "S1-a", {"2303"});
    }
    // Takes the global pointer back to null, since g_headers still holds addresses of records that
    // die with this fixture.
    ~IndustryFixture() override { pricelink::GetPropertyHeader = nullptr; }

    void Board(int category, int key4, const char* name, std::vector<records::TQuoteSymbolRecord*> symbols)
    {
        auto index = std::make_unique<records::TBoardIndexRecord>();
        std::memset(index.get(), 0, sizeof(records::TBoardIndexRecord));
        index->exc = 1;
        index->grptp = category;
        index->grpid = key4;
        std::strcpy(index->SpecSet, "TWTGRP|");
        std::strcpy(index->Name, name);
        index->Enabled = 1;
        auto board = std::make_unique<records::TBoardContents>();
        board->Index = index.get();
        board->Symbols = std::move(symbols);
        indexes.push_back(std::move(index));
        boards.push_back(std::move(board));
        // The local unique_ptr was emptied by the move, so the address has to be taken from the
        // vector.
        fake.contents.push_back(boards.back().get());
    }
    void Header(int group, int parent, const char* name, std::vector<const char*> items)
    {
        auto header = std::make_unique<records::TPropertyRecord>();
        std::memset(header.get(), 0, sizeof(records::TPropertyRecord));
        header->ValueA = group;
        header->ValueB = parent;
        std::strcpy(header->Name, name);
        auto list = std::make_unique<TStringList>();
        for (const char* item : items)
            list->Add(item);
        // The record only borrows the list; members takes ownership on the next line and keeps it
        // alive.
        header->Members = list.get();
        members.push_back(std::move(list));
        g_headers.push_back(header.get());
        headers.push_back(std::move(header));
    }
};

} // namespace

using IndustryBoard = IndustryFixture;

TEST_F(IndustryBoard, JoinedCategoriesAndThePartEachIndexChooses)
{
    TIndustry2Obj board(nullptr, RecordNotice);
    std::vector<std::string> seen;
    // Positions run through both parts: 0 to 2 are G0 to G2, then 3 and 4 are S0 and S1, although
    // the printed numbers restart. The calls below pass such joined positions.
    EXPECT_TRUE(board.ListCategories(CollectDefine, &seen));
    EXPECT_EQ((std::vector<std::string>{"0:G0", "1:G1", "2:G2", "0:S0", "1:S1"}), seen)
        << "each part numbers its own from 0; a parent -1 header with items is only a category";

    seen.clear();
    EXPECT_TRUE(board.ListSubItems(CollectDefine, 3, &seen));
    EXPECT_EQ((std::vector<std::string>{"0:S0-a", "1:S0-b"}), seen) << "index 3: the first self-edited group";
    std::vector<std::string> codes;
    EXPECT_TRUE(board.ListSymbols(CollectCode, 3, &codes, 0));
    EXPECT_EQ(std::vector<std::string>{"1101"}, codes) << "an unknown code and a 20-byte text are skipped";

    seen.clear();
    EXPECT_TRUE(board.ListSubItems(CollectDefine, 1, &seen));
    EXPECT_EQ((std::vector<std::string>{"0:G1-0", "1:G1-1", "2:G1-2"}), seen);
    codes.clear();
    EXPECT_TRUE(board.ListSymbols(CollectCode, 1, &codes, 2));
    EXPECT_EQ(std::vector<std::string>{"1101"}, codes) << "the group part's third item";

    EXPECT_FALSE(board.ListSubItems(CollectDefine, -1, &seen));
    EXPECT_FALSE(board.ListSymbols(CollectCode, -1, &codes, 0));

    // The self-edited part alone: a negative index lists the first group's items.
    TStockEditObj stock(nullptr, RecordNotice);
    // Runs with neither callback nor list, so nothing is collected; the call is made for its
    // effect on the object before sub-items are asked for.
    stock.ListCategories(nullptr, nullptr);
    seen.clear();
    EXPECT_TRUE(stock.ListSubItems(CollectDefine, -4, &seen));
    EXPECT_EQ((std::vector<std::string>{"0:S0-a", "1:S0-b"}), seen);
}

TEST_F(IndustryBoard, TheSelfEditedPartReportsUnderKindFour)
{
    TIndustry2Obj board(nullptr, RecordNotice);
    // Four messages go to the self-edited part and one to the joined object, yet three notices are
    // expected. They are compared right after the sends, without pumping, so the order of the
    // sends is the order of the record.
    SendMessage(board.StockPart().NoticeWindow(), WM_QUOTEUPDATE, 1, QuoteNotice(9, 7));
    SendMessage(board.StockPart().NoticeWindow(), WM_QUOTEUPDATE, 2, QuoteNotice(9, 7));
    SendMessage(board.StockPart().NoticeWindow(), WM_QUOTEUPDATE, 1, QuoteNotice(9, 1));
    SendMessage(board.StockPart().NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(19, 13));
    SendMessage(board.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(10, 0));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 1}, {4, 0}, {4, 0}}), g_notices)
        << "the industry object drops its own quote notices";
    g_notices.clear();
    // The same message that the joined object's own window ignored above comes out of the group
    // part as kind 20.
    SendMessage(board.GroupPart().NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(10, 0));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{20, 0}}), g_notices);
}

} // namespace industry2obj_test
