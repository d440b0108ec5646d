// The futures and futures-spread boards over fixture boards and a stand-in quote library: the
// content code and category table of their settings files, the board built from the listed
// futures while no contents match, the registration that follows the content code (and is
// closed when no contents match any more), and their quote notices.
#include "modules/tickerwall/shared/futureobj.h"

#include "common/contracts/quotenotices.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "platform/core/messages.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace futureobj_test {

using boardtest::FakeQuoteLibrary;
using boardtest::InitSymbol;

namespace {

// Lives outside the fixture because RecordNotice is a free function that ignores its data pointer.
// The fixture's constructor empties it, so within one test it grows from the board's construction
// onwards.
std::vector<std::pair<int, int>> g_notices;

void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

// The data pointer must be a std::vector<std::string>*, since the cast is unchecked. Codes are
// appended and the list is not emptied first, so a list reused over several calls holds the sum of
// them.
void CollectCode(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(symbol->Key.sno);
}

// Gives the body of a category section; the caller writes the section's header before it. Only
// entry 0 takes the type asked for, the rest get 900 + i. Categories(2, 5, 3) thus gives
// YCate000=5 and YCate001=901, both with a count of 3.
std::string Categories(int count, int type, int limit)
{
    std::string text = "HaveCate=" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
        // snprintf would cut a longer text silently. The longest entry used here, i = 149 with its
        // four-digit category 1049, takes about 50 characters.
        char line[96];
        std::snprintf(line, sizeof line, "YmExch%03d=2\nYsExch%03d=2\nYCate%03d=%d\nCount%03d=%d\n", i, i, i,
                      i == 0 ? type : 900 + i, i, limit);
        text += line;
    }
    return text;
}

struct FuturesFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    FakeQuoteLibrary fake;
    std::vector<std::unique_ptr<records::TQuoteSymbolRecord>> futures;
    std::vector<std::unique_ptr<records::TBoardIndexRecord>> indexes;
    std::vector<std::unique_ptr<records::TBoardContents>> boards;

    FuturesFixture()
    {
        g_notices.clear();
        pricelink::CodeFinder = [](TItemCallback callback, std::int32_t market, void* data) -> BYTE {
            for (records::TQuoteSymbolRecord* s : FakeQuoteLibrary::Current()->symbols)
                if (s->Key.exc == market)
                    callback(s, data);
            return 1;
        };
    }
    ~FuturesFixture() override { pricelink::CodeFinder = nullptr; }

    // Adds a symbol of market 2. The defaults make one that the board lists under category 5; a
    // test changes one argument to have it left out. The returned pointer is valid as long as the
    // fixture.
    records::TQuoteSymbolRecord* Future(const char* code, int month, int type = 5, int state = 1, int sexc = 2)
    {
        auto record = std::make_unique<records::TQuoteSymbolRecord>();
        InitSymbol(*record, 2, code);
        record->Key.sexc = static_cast<std::uint16_t>(sexc);
        record->flag = static_cast<std::int16_t>(state);
        record->grp = static_cast<std::uint32_t>(type);
        record->setm = static_cast<std::uint32_t>(month);
        std::snprintf(record->SetmText, sizeof record->SetmText, "%d", month);
        // The bare pointer is taken before the move, which empties the local unique_ptr but leaves
        // the record where it is.
        fake.symbols.push_back(record.get());
        futures.push_back(std::move(record));
        return futures.back().get();
    }
    records::TBoardContents* Board(const char* specSet, records::TQuoteSymbolRecord* symbol, int key4 = 1)
    {
        auto index = std::make_unique<records::TBoardIndexRecord>();
        std::memset(index.get(), 0, sizeof(records::TBoardIndexRecord));
        index->exc = 2;
        index->grpid = key4;
        std::strcpy(index->SpecSet, specSet);
        index->Enabled = 1;
        auto board = std::make_unique<records::TBoardContents>();
        // The contents only point at their index record, so that record is kept in its own list
        // for as long as the contents.
        board->Index = index.get();
        if (symbol)
            board->Symbols.push_back(symbol);
        indexes.push_back(std::move(index));
        boards.push_back(std::move(board));
        fake.contents.push_back(boards.back().get());
        return boards.back().get();
    }
    // Listing is expected to succeed even when it yields no symbol, so an empty result here means
    // nothing was listed, not that the call failed.
    std::vector<std::string> Listed(TFutureObj& board)
    {
        std::vector<std::string> codes;
        EXPECT_TRUE(board.ListSymbols(CollectCode, &codes));
        return codes;
    }
};

} // namespace

using FuturesBoard = FuturesFixture;

TEST_F(FuturesBoard, SettingsFilesGiveTheCodeAndTheCategories)
{
    // This file names no content code, so the codes expected below are the ones the boards hold by
    // themselves.
    root.Write("ChildForms/TickerWall/QuoteSet.ini",
               "[FUTURE_USE]\n" + Categories(2, 5, 3) + "[FSPREAD_USE]\n" + Categories(1, 5, 1));
    {
        TFutureObj board(nullptr, RecordNotice);
        EXPECT_EQ("JN640_TWFX", board.GetContentCode());
        EXPECT_EQ(2u, board.Categories().size());
        TFSpreadObj spread(nullptr, RecordNotice);
        EXPECT_EQ("JN640_TWFX_TS", spread.GetContentCode());
        EXPECT_EQ(1u, spread.Categories().size());
    }
    // The earlier file is still there with two categories under the same section name. The 100
    // expected below therefore also shows that this file goes before it.
    root.Write("System/FutureSetFile.ini", "[FUTURE]\nFUTURE TAG=JN640_TWFXT1\n[FUTURE_USE]\n" + Categories(150, 5, 1));
    TFutureObj board(nullptr, RecordNotice);
    EXPECT_EQ("JN640_TWFXT1", board.GetContentCode());
    EXPECT_EQ(100u, board.Categories().size()) << "HaveCate over 100 reads 100";
}

TEST_F(FuturesBoard, BuiltFromTheListedFuturesByCategory)
{
    root.Write("ChildForms/TickerWall/QuoteSet.ini", "[FUTURE_USE]\n" + Categories(1, 5, 3));
    // Added out of month order, so the expected list shows sorting by month: with a count of 3,
    // 202603, 202604 and 202605 stay while 202606 and 202609 drop out.
    for (const auto& [code, month] : std::vector<std::pair<const char*, int>>{
             {"TXFE6", 202605}, {"TXFC6", 202603}, {"TXFF6", 202606}, {"TXFD6", 202604}, {"TXFI6", 202609}})
        Future(code, month);
    // The months of these three are chosen to show a failing filter: 202602 and 202601 would head
    // the list, and 202603 ties with its first entry.
    Future("TXFB6", 202602, 5, 0); // state code 0: not listed
    Future("MXFC6", 202603, 6); // another product
    Future("TXFA6", 202601, 5, 1, 0); // not the second market number the board takes
    TFutureObj board(nullptr, RecordNotice);
    EXPECT_EQ((std::vector<std::string>{"TXFC6", "TXFD6", "TXFE6"}), Listed(board))
        << "the three smallest months of five";
    // The new count is checked on a board built after the file was rewritten.
    root.Write("ChildForms/TickerWall/QuoteSet.ini", "[FUTURE_USE]\n" + Categories(1, 5, 0));
    TFutureObj none(nullptr, RecordNotice);
    EXPECT_TRUE(Listed(none).empty()) << "a count of 0 lists nothing";
}

TEST_F(FuturesBoard, TheRegistrationFollowsTheContentCode)
{
    records::TQuoteSymbolRecord* near = Future("TXFC6", 202603);
    records::TQuoteSymbolRecord* night = Future("TXFD6", 202604);
    Board("JN640_TWFX|", near, -1); // a top-level group is never the board
    // The code stands second in this set, so it is found as one of the entries ended by "|", not
    // just at the start.
    Board("X|JN640_TWFX|", near);
    Board("JN640_TWFXT1|", night);
    TFutureObj board(nullptr, RecordNotice);
    EXPECT_EQ((std::vector<std::string>{"Open 1", "Request 1 1"}), fake.calls);
    EXPECT_EQ(std::vector<std::string>{"TXFC6"}, Listed(board));

    fake.calls.clear();
    board.SetContentCode("JN640_TWFXT1");
    // The first number ties the calls of one registration together: 1 is closed before 2 is
    // opened, so the two do not overlap.
    EXPECT_EQ((std::vector<std::string>{"Close 1", "Open 2", "Request 2 1"}), fake.calls);
    EXPECT_EQ(std::vector<std::string>{"TXFD6"}, Listed(board));

    // A reload of the futures market asks for the loaded contents again; 9/1 of a futures
    // market asks the owner to list again.
    fake.calls.clear();
    SendMessage(board.NoticeWindow(), WM_QUOTEUPDATE, 2, QuoteNotice(9, 16));
    // Market 1 brings no request; the single one expected comes from the message for market 2 and
    // goes to the current registration.
    SendMessage(board.NoticeWindow(), WM_QUOTEUPDATE, 1, QuoteNotice(9, 16));
    EXPECT_EQ(std::vector<std::string>{"Request 2 1"}, fake.calls);
    for (const WPARAM market : {1, 2, 11, 16})
        SendMessage(board.NoticeWindow(), WM_QUOTEUPDATE, market, QuoteNotice(9, 1));
    SendMessage(board.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(12, 14));
    // The list was not emptied since the board was built, so these four are the total for the
    // whole test so far, the reload messages included.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}, {0, 0}}), g_notices);

    // No contents carry the code any more: the old registration is closed, not left open.
    fake.calls.clear();
    board.SetContentCode("NOSUCH");
    EXPECT_EQ(std::vector<std::string>{"Close 2"}, fake.calls);
    EXPECT_EQ(nullptr, board.GetLoadedContents());
    fake.calls.clear();
}

TEST_F(FuturesBoard, SpreadsLookedForAgainUntilTheyCome)
{
    // Built before any contents exist, so its first search finds nothing, and listing still
    // returns true.
    TFSpreadObj spread(nullptr, RecordNotice);
    std::vector<std::string> codes;
    EXPECT_TRUE(spread.ListSymbols(CollectCode, &codes));
    EXPECT_TRUE(codes.empty());
    Board("JN640_TWFX_TS|", Future("TXFC6/D6", 202603));
    // The call that finds the contents adds no symbol itself; the next one lists them. An owner
    // has to list once more to see the spreads.
    EXPECT_TRUE(spread.ListSymbols(CollectCode, &codes)) << "this listing finds the contents";
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(spread.ListSymbols(CollectCode, &codes));
    // The same list went through all three calls, so a single entry also shows that the first two
    // added nothing.
    EXPECT_EQ(std::vector<std::string>{"TXFC6/D6"}, codes);
    SendMessage(spread.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(10, 0));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{9, 0}}), g_notices);
}

} // namespace futureobj_test
