// The market content objects end to end: the real PriceLink, loaded from the application root's
// CommonLib as a module loads it, logged in to the loopback test quote server, which sends the
// symbols, the board index and a board's contents as the wire carries them. The objects list
// categories and sub-items from the index, ask the server for a board's contents, hear its
// arrival through their notice window and list its symbols; the futures category-table object
// builds its table, pairs the day and night boards and lists the contract months of a board.
#include "modules/tickerwall/shared/contentobj.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "modules/tickerwall/shared/boardtableitem.h"
#include "modules/tickerwall/shared/future2018.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace contentobjlink_test {

using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

// The build's application root, read before the fixture puts a temporary root in its place.
const std::string g_linkAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

std::vector<std::pair<int, int>> g_linkNotices;

void RecordLinkNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_linkNotices.emplace_back(kind, type);
}

void CollectLinkDefine(tagQBDefineStruct* define, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(define->Number) + ":" + define->Name);
}

void CollectLinkSymbol(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(symbol);
}

bool Noticed(int kind, int type)
{
    return std::find(g_linkNotices.begin(), g_linkNotices.end(), std::make_pair(kind, type)) != g_linkNotices.end();
}

// PriceLink logged in to the test quote server, whose trading day for exchanges 2 and 12 is
// 2026-03-10; the futures symbols of exchange 2 are in the store.
struct ContentObjLinkFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    QuoteServer server;

    void SetUp() override
    {
        g_linkNotices.clear();
        ASSERT_FALSE(g_linkAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        QuoteLoginScript script;
        script.exchanges = {2, 12};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_linkAppRoot, server));

        // The underlying, two listed months (one a weekly series) and a contract past its last day.
        const char* const symbols[] = {
            "cnt=1,exc=2,sexc=0,sno=TXF,flag=1,name=TX index,",
            "cnt=1,exc=2,sexc=0,sno=TXFD6,flag=1,setm=202604,ldate=20260408,",
            "cnt=1,exc=2,sexc=0,sno=TXFW2,flag=1,setm=202605,setm2=W2,ldate=20260513,",
            "cnt=1,exc=2,sexc=0,sno=TXFC6,flag=1,setm=202603,ldate=20260308,",
        };
        std::string frames;
        for (const char* text : symbols)
            frames += QuoteServer::TextFrame(2, "0", 9, 16, text);
        frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] { return Symbol("TXFC6") != nullptr; }));
        server.ClearFrames();
    }
    void TearDown() override
    {
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static records::TQuoteSymbolRecord* Symbol(const char* code)
    {
        records::TSymbolKey key{2, 0, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    // One board index record of the frame's exchange, and the index's end that announces it.
    static std::string IndexRecord(int exchange, int grptp, int grpid, const std::string& sset, const std::string& name,
                                   const std::string& more = {})
    {
        return QuoteServer::TextFrame(static_cast<std::uint8_t>(exchange), "0", 9, 14,
                                      "cnt=1,exc=" + std::to_string(exchange) + ",grptp=" + std::to_string(grptp) +
                                          ",sgrp=0,grpid=" + std::to_string(grpid) + ",qtetp=1,seq=" +
                                          std::to_string(grpid + 10) + ",sset=" + sset + ",cn=" + name + "," + more);
    }
    static std::string IndexEnd(int exchange)
    {
        return QuoteServer::TextFrame(static_cast<std::uint8_t>(exchange), "0", 9, 14, "cnt=-1,xtime=20260310,");
    }
    std::vector<std::string> ContentsRequests() const
    {
        std::vector<std::string> texts;
        for (const QuoteClientFrame& f : server.Frames())
            if (f.kind == QuoteClientFrame::Request && f.format == 12 && f.subtype == 14)
                texts.push_back(f.text);
        return texts;
    }
    // Sends a board's contents and pumps until the object heard of them.
    void SendContents(TContentObj& object, int exchange, int grpid, const std::string& codes)
    {
        g_linkNotices.clear();
        ASSERT_TRUE(server.Send(QuoteServer::TextFrame(static_cast<std::uint8_t>(exchange), "0", 12, 14,
                                                       "cnt=1,grptp=5,sgrp=0,grpid=" + std::to_string(grpid) +
                                                           ",sno=" + codes + ",xtime=20260310090000,")));
        ASSERT_TRUE(PumpUntil([&] { return object.IsReloadPending(); }));
        EXPECT_EQ((std::vector<std::pair<int, int>>{{object.GetBoardKind(), 0}}), g_linkNotices);
    }
};

} // namespace

using ContentObjLink = ContentObjLinkFixture;

TEST_F(ContentObjLink, CategoriesSubItemsAndSymbolsFromTheServer)
{
    TCMEContent content(nullptr, RecordLinkNotice);
    ASSERT_TRUE(server.Send(IndexRecord(2, 5, -1, "NAT_FUT|", "CME") + IndexRecord(2, 5, 3, "NAT_FUT|", "ES") +
                            IndexRecord(2, 5, 4, "NAT_FUTX|", "NQ") + IndexRecord(2, 6, -1, "OTHER|", "EUREX") +
                            IndexEnd(2)));
    ASSERT_TRUE(PumpUntil([&] { return Noticed(15, 1); })) << "the new index reaches the object";
    EXPECT_TRUE(Noticed(15, 0));

    std::vector<std::string> seen;
    ASSERT_TRUE(content.ListCategories(CollectLinkDefine, &seen));
    EXPECT_EQ(std::vector<std::string>{"0:CME"}, seen);
    seen.clear();
    ASSERT_TRUE(content.ListSubItems(CollectLinkDefine, -5, true, &seen));
    EXPECT_EQ((std::vector<std::string>{"0:ES", "1:NQ"}), seen) << "\"NAT_FUTX|\" passes the filter";
    EXPECT_FALSE(content.ListSubItems(CollectLinkDefine, 1, true, &seen));

    // The first listing opens the board and asks for its contents, which the store lacks.
    std::vector<records::TQuoteSymbolRecord*> symbols;
    EXPECT_TRUE(content.ListSymbols(CollectLinkSymbol, 0, &symbols));
    EXPECT_TRUE(symbols.empty());
    ASSERT_TRUE(server.WaitUntil([&] { return ContentsRequests().size() == 1; }));
    EXPECT_EQ("grptp=5,sgrp=0,grpid=3,cpos=0,xtime=0,", ContentsRequests()[0]);

    SendContents(content, 2, 3, "2:0:TXFD6|2:0:NOSUCH|2:0:TXF");
    EXPECT_TRUE(content.ListSymbols(CollectLinkSymbol, 0, &symbols));
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{Symbol("TXFD6"), Symbol("TXF")}), symbols)
        << "an unknown code is left out";
    EXPECT_FALSE(content.IsReloadPending());

    // The re-listing asked for nothing: the reload and the update that follow are the only requests.
    content.ReloadContents();
    content.RequestContents();
    ASSERT_TRUE(server.WaitUntil([&] { return ContentsRequests().size() == 3; }));
    EXPECT_EQ("grptp=5,sgrp=0,grpid=3,cpos=0,xtime=0,", ContentsRequests()[1]);
    EXPECT_EQ("grptp=5,sgrp=0,grpid=3,cpos=0,xtime=20000101000000,", ContentsRequests()[2])
        << "contents that named an unknown symbol are asked for again from the start";
}

TEST_F(ContentObjLink, FuturesTableMonthsAndUnderlyingFromTheServer)
{
    TFuture2018 future(nullptr, RecordLinkNotice);
    ASSERT_TRUE(server.Send(IndexRecord(2, 5, -1, "TWFX_QG_QFUT|", "Day") +
                            IndexRecord(2, 5, 1, "TWFX_QG_QFUT|", "TX day", "udlystk=2:0:TXF;3:0:X,") +
                            IndexRecord(2, 5, 2, "TWFX_QG_QFUT|", "MTX day") + IndexEnd(2) +
                            IndexRecord(12, 5, -1, "TWFX_QG_QFUT|", "Night") +
                            IndexRecord(12, 5, 1, "TWFX_QG_QFUT|", "TX night") + IndexEnd(12)));
    ASSERT_TRUE(
        PumpUntil([&] { return std::count(g_linkNotices.begin(), g_linkNotices.end(), std::make_pair(42, 1)) == 2; }));
    EXPECT_TRUE(future.IsIndexChanged());

    future.BuildBoardTable();
    EXPECT_FALSE(future.IsIndexChanged());
    ASSERT_EQ(2u, future.CategoryTable().size());
    EXPECT_EQ("Day", future.CategoryTable()[0]->Caption);
    ASSERT_EQ(2, future.CategoryTable()[0]->GetChildCount());
    EXPECT_EQ("Night", future.CategoryTable()[1]->Caption);
    auto* dayTx = static_cast<records::TBoardContents*>(future.CategoryTable()[0]->GetChild(0)->Record);
    auto* dayMtx = static_cast<records::TBoardContents*>(future.CategoryTable()[0]->GetChild(1)->Record);
    auto* nightTx = static_cast<records::TBoardContents*>(future.CategoryTable()[1]->GetChild(0)->Record);
    TBoardTableItem* category = nullptr;
    TBoardTableItem* item = nullptr;
    EXPECT_EQ(nightTx, future.FindPairedContent(dayTx, &category, &item));
    EXPECT_EQ("TX night", item->Caption);
    EXPECT_EQ(dayTx, future.FindPairedContent(nightTx, &category, &item));
    EXPECT_EQ(nullptr, future.FindPairedContent(dayMtx, &category, &item));
    EXPECT_EQ(Symbol("TXF"), future.FindUnderlying(dayTx)) << "the 13-character Target";
    EXPECT_EQ(nullptr, future.FindUnderlying(nightTx));

    // Before its contents arrive the board offers all months and its underlying only.
    TStringList months;
    future.ListContractMonths(dayTx, &months);
    ASSERT_EQ(1, months.Count());
    EXPECT_EQ("全部月份", months[0]);
    ASSERT_TRUE(server.WaitUntil([&] { return ContentsRequests().size() == 1; }));
    EXPECT_EQ("grptp=5,sgrp=0,grpid=1,cpos=0,xtime=0,", ContentsRequests()[0]);

    SendContents(future, 2, 1, "2:0:TXFD6|2:0:TXFW2|2:0:TXFC6");
    future.ListContractMonths(dayTx, &months);
    ASSERT_EQ(3, months.Count());
    EXPECT_EQ("全部月份", months[0]);
    EXPECT_EQ("2026/04 (30天)", months[1]);
    EXPECT_EQ(30, reinterpret_cast<std::intptr_t>(months.Objects(1)));
    EXPECT_EQ("2026/05 (65天)", months[2]) << "the weekly series' month without its \"-W2\"";
    std::vector<records::TQuoteSymbolRecord*> symbols;
    future.ListSymbolsOfMonth(30, &symbols);
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{Symbol("TXF"), Symbol("TXFD6")}), symbols);
    future.ListSymbolsOfMonth(0, &symbols);
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{Symbol("TXF"), Symbol("TXFD6"), Symbol("TXFW2")}), symbols)
        << "the contract past its last day is not listed";

    // Whole contents: an update asks from their time.
    future.RequestContents();
    ASSERT_TRUE(server.WaitUntil([&] { return ContentsRequests().size() == 2; }));
    EXPECT_EQ("grptp=5,sgrp=0,grpid=1,cpos=0,xtime=20260310090000,", ContentsRequests()[1]);
}

} // namespace contentobjlink_test
