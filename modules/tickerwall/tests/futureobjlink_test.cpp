// The futures board end to end: the real PriceLink logged in to the loopback test quote server.
// Until the server's index names the board's content code the board is built from the listed
// futures (a contract served with state code 0 left out); then the contents of the code are
// asked for and listed, and switching to the after-hours code moves the registration.
#include "modules/tickerwall/shared/futureobj.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace futureobjlink_test {

using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

// Drives one TFutureObj against a loopback QuoteServer and checks each stage by what the board
// lists and by the request frames the server recorded. SetUp logs the link in, feeds futures of
// exchange 2 as text frames and then clears the recorded frames, so the requests seen afterwards
// date from the test itself. The test passes through three stages that build on one another:
// listed futures, the contents of the regular code, then the after-hours code. PumpUntil waits for
// changes on the client side, while server.WaitUntil waits for a request to reach the server.
const std::string g_linkAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

std::vector<std::pair<int, int>> g_notices;

void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

// The untyped pointer given to ListSymbols comes back here and must be a vector of strings. Codes
// are only appended, so a caller that lists again has to clear the vector first.
void CollectCode(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(symbol->Key.sno);
}

struct FuturesLinkFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    QuoteServer server;

    void SetUp() override
    {
        g_notices.clear();
        ASSERT_FALSE(g_linkAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        root.Write("ChildForms/TickerWall/QuoteSet.ini",
                   "[FUTURE_USE]\nHaveCate=1\nYmExch000=2\nYsExch000=2\n"
                   "YCate000=0\nCount000=2\n");
        QuoteLoginScript script;
        script.exchanges = {2};
        script.tradeDate = 20260310;
        // The login answers have to be in place before OpenQuoteLink connects, which is why the
        // script is handed over first.
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_linkAppRoot, server));
        std::string frames;
        // Sent as May, March, April, June, so the expected TXFD6 before TXFE6 can't come from
        // arrival order.
        for (const char* text : {"cnt=1,exc=2,sexc=2,sno=TXFE6,flag=1,setm=202605,ldate=20260520,",
                                 "cnt=1,exc=2,sexc=2,sno=TXFC6,flag=0,setm=202603,ldate=20260318,",
                                 "cnt=1,exc=2,sexc=2,sno=TXFD6,flag=1,setm=202604,ldate=20260415,",
                                 "cnt=1,exc=2,sexc=2,sno=TXFF6,flag=1,setm=202606,ldate=20260617,"})
            frames += QuoteServer::TextFrame(2, "0", 9, 16, text);
        frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        // TXFF6 is the last contract in the run, so finding it is taken as the sign that the ones
        // before it were handled too.
        ASSERT_TRUE(PumpUntil([&] { return Symbol("TXFF6") != nullptr; }));
        server.ClearFrames();
    }
    void TearDown() override
    {
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static records::TQuoteSymbolRecord* Symbol(const char* code)
    {
        // The code array starts zeroed and strcpy does not check its length, so the code must fit
        // the field. FindSymbol gives null until the symbol is known, which SetUp's wait relies
        // on.
        records::TSymbolKey key{2, 0xFFFF, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    static std::string IndexRecord(int grpid, const std::string& sset)
    {
        return QuoteServer::TextFrame(2, "0", 9, 14,
                                      "cnt=1,exc=2,grptp=2,sgrp=3,grpid=" + std::to_string(grpid) +
                                          ",qtetp=1,seq=" + std::to_string(grpid + 10) + ",sset=" + sset + ",cn=F,");
    }
    static bool Noticed(int kind, int type)
    {
        return std::find(g_notices.begin(), g_notices.end(), std::make_pair(kind, type)) != g_notices.end();
    }
    static bool Registered(const records::TBoardContents* board, HWND window)
    {
        return std::find(board->Registrations.begin(), board->Registrations.end(), window) !=
            board->Registrations.end();
    }
    bool Requested(const std::string& text) const
    {
        const std::vector<std::string> requests = ContentsRequests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    // Picks format 12, subtype 14 out of the recorded requests, the same pair the test uses to
    // send contents back. Repeated requests stay in the result, in recorded order.
    std::vector<std::string> ContentsRequests() const
    {
        std::vector<std::string> texts;
        for (const QuoteClientFrame& f : server.Frames())
            if (f.kind == QuoteClientFrame::Request && f.format == 12 && f.subtype == 14)
                texts.push_back(f.text);
        return texts;
    }
};

} // namespace

using FuturesBoardLink = FuturesLinkFixture;

TEST_F(FuturesBoardLink, FromTheListedFuturesThenFromTheCodesContents)
{
    TFutureObj board(nullptr, RecordNotice);
    std::vector<std::string> codes;
    board.ListSymbols(CollectCode, &codes);
    EXPECT_EQ((std::vector<std::string>{"TXFD6", "TXFE6"}), codes)
        << "two of the category's months, nearest first; TXFC6 came with state code 0";

    ASSERT_TRUE(server.Send(IndexRecord(1, "JN640_TWFX|") + IndexRecord(2, "JN640_TWFXT1|") +
                            QuoteServer::TextFrame(2, "0", 9, 14, "cnt=-1,xtime=20260310,")));
    // The board hears of no new index: a listing builds the board and looks for the code, which
    // it finds once the index is in the store.
    ASSERT_TRUE(PumpUntil([&] {
        // Each pass lists afresh; without the clear, codes of earlier passes would pile up and the
        // comparison after the wait would fail.
        codes.clear();
        board.ListSymbols(CollectCode, &codes);
        return board.GetLoadedContents() != nullptr;
    }));
    EXPECT_EQ((std::vector<std::string>{"TXFD6", "TXFE6"}), codes) << "that listing is still the built board";
    // The two expected request texts differ in grpid alone, which ties each to one of the index
    // records sent above: 1 for the regular code, 2 for after hours.
    const std::string regular = "grptp=2,sgrp=3,grpid=1,cpos=0,xtime=0,";
    const std::string afterHours = "grptp=2,sgrp=3,grpid=2,cpos=0,xtime=0,";
    ASSERT_TRUE(server.WaitUntil([&] { return Requested(regular); }));
    records::TBoardContents* day = board.GetLoadedContents();
    // TXFF6 comes before TXFD6 here, against month order, so the result can't be mistaken for the
    // board built from the listed futures.
    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(
        2, "0", 12, 14, "cnt=1,grptp=2,sgrp=3,grpid=1,sno=2:2:TXFF6|2:2:TXFD6,xtime=20260310090000,")));
    ASSERT_TRUE(PumpUntil([&] {
        codes.clear();
        board.ListSymbols(CollectCode, &codes);
        // The built board also has two codes, so the size alone would pass at once; the (0, 0)
        // notice is needed beside it.
        return codes.size() == 2 && Noticed(0, 0);
    }));
    EXPECT_EQ((std::vector<std::string>{"TXFF6", "TXFD6"}), codes) << "the contents in board order";
    EXPECT_TRUE(Registered(day, board.NoticeWindow()));

    // After hours: the other board is opened and asked for, the day board let go.
    board.SetContentCode("JN640_TWFXT1");
    ASSERT_TRUE(server.WaitUntil([&] { return Requested(afterHours); }));
    // Fetched after the request was seen, so it is the newly opened board. The earlier pointer is
    // kept to check that the window has moved from one registration list to the other.
    records::TBoardContents* night = board.GetLoadedContents();
    ASSERT_NE(night, day);
    EXPECT_TRUE(Registered(night, board.NoticeWindow()));
    EXPECT_FALSE(Registered(day, board.NoticeWindow()));
    ASSERT_TRUE(server.Send(
        QuoteServer::TextFrame(2, "0", 12, 14, "cnt=1,grptp=2,sgrp=3,grpid=2,sno=2:2:TXFE6,xtime=20260310091000,")));
    EXPECT_TRUE(PumpUntil([&] {
        codes.clear();
        board.ListSymbols(CollectCode, &codes);
        return codes == std::vector<std::string>{"TXFE6"};
    }));
}

} // namespace futureobjlink_test
