// The stock-futures board end to end: the real PriceLink, loaded from the application root's
// CommonLib, logged in to the loopback test quote server, which sends the underlying stocks, the
// stock futures and options, the board index naming the stock-futures groups and a group's
// contents as the wire carries them. The board selects underlyings by text or record, lists the
// contract months and the contracts of a month, and reloads on a new board index.
#include "modules/tickerwall/shared/twfutdsuseobj.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace twfutdsuseobj_test {

using plat::test::PumpUntil;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

const std::string g_linkAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

std::vector<std::pair<int, int>> g_notices;

void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

void CollectCode(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(symbol ? symbol->Key.sno : "null");
}

struct StockFuturesFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    QuoteServer server;

    void SetUp() override
    {
        g_notices.clear();
        ASSERT_FALSE(g_linkAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        QuoteLoginScript script;
        script.exchanges = {1, 2};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_linkAppRoot, server));
        std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=" + plat::Utf8ToCp950("甲股") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=2317,flag=1,name=B,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,");
        // Two months of a stock future, one contract withdrawn, an option, and a future that no
        // board holds; a listed contract carries a positive state code.
        for (const char* text : {"cnt=1,exc=2,sexc=6,sno=CDFC6,flag=1,setm=202603,ldate=20260318,",
                                 "cnt=1,exc=2,sexc=6,sno=CDFD6,flag=1,setm=202604,ldate=20260415,",
                                 "cnt=1,exc=2,sexc=6,sno=CDFE6,flag=1,setm=202603,ldate=20260318,",
                                 "cnt=1,exc=2,sexc=6,sno=CDFX6,flag=0,setm=202605,ldate=20260520,",
                                 "cnt=1,exc=2,sexc=7,sno=CDO600C6,flag=1,setm=2026030600,ldate=20260318,",
                                 "cnt=1,exc=2,sexc=6,sno=DHFC6,flag=1,setm=202603,ldate=20260318,"})
            frames += QuoteServer::TextFrame(2, "0", 9, 16, text);
        frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] { return Symbol(2, "DHFC6") && Symbol(1, "2317"); }));
    }
    void TearDown() override
    {
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static records::TQuoteSymbolRecord* Symbol(int exchange, const char* code)
    {
        records::TSymbolKey key{static_cast<std::uint16_t>(exchange), 0xFFFF, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    static std::string IndexRecord(int grpid, const std::string& sset, const std::string& relation)
    {
        return QuoteServer::TextFrame(2, "0", 9, 14,
                                      "cnt=1,exc=2,grptp=5,sgrp=0,grpid=" + std::to_string(grpid) +
                                          ",qtetp=1,seq=" + std::to_string(grpid + 10) + ",sset=" + sset + ",cn=G" +
                                          std::to_string(grpid) + ",rsno=" + relation + ",");
    }
    // The index of the two underlyings' groups (2317 first, so that the load sorts them), a
    // top-level group and a group of another content set; pumped until the board heard it.
    void SendIndex(TTwFutdsUseObj& board)
    {
        g_notices.clear();
        ASSERT_TRUE(server.Send(IndexRecord(-1, "TWFX_SHFUT|", "1:0:2330") + IndexRecord(2, "TWFX_SHFUT|", "1:0:2317") +
                                IndexRecord(1, "TWFX_SHFUT|", "1:0:2330") + IndexRecord(3, "OTHER|", "1:0:2330") +
                                IndexRecord(4, "TWFX_SHFUT|", "") +
                                QuoteServer::TextFrame(2, "0", 9, 14, "cnt=-1,xtime=20260310,")));
        // The reload asks for the categories, then the contents (other notices may come before).
        const auto reloaded = [] {
            const auto at = std::find(g_notices.begin(), g_notices.end(), std::make_pair(35, 1));
            return at != g_notices.end() && at + 1 != g_notices.end() && at[1] == std::make_pair(35, 0);
        };
        ASSERT_TRUE(PumpUntil([&] { return board.Underlyings().size() == 3 && reloaded(); }));
    }
    void SendContents(TTwFutdsUseObj& board, int grpid, const std::string& codes)
    {
        g_notices.clear();
        ASSERT_TRUE(server.Send(QuoteServer::TextFrame(2, "0", 12, 14,
                                                       "cnt=1,grptp=5,sgrp=0,grpid=" + std::to_string(grpid) +
                                                           ",sno=" + codes + ",xtime=20260310090000,")));
        // Other notices may come first: wait for the contents themselves and their notice.
        ASSERT_FALSE(board.Selection().empty());
        const records::TBoardContents* contents = board.Selection()[0]->Contents;
        ASSERT_TRUE(PumpUntil([&] {
            // The list under its own lock, which the link's frame thread fills it under.
            std::unique_lock symbols(contents->SymbolsLock);
            const bool filled = !contents->Symbols.empty();
            symbols.unlock();
            return filled && std::find(g_notices.begin(), g_notices.end(), std::make_pair(35, 0)) != g_notices.end();
        }));
    }
};

} // namespace

using StockFuturesBoard = StockFuturesFixture;

TEST_F(StockFuturesBoard, SelectionMonthsAndContractsFromTheServer)
{
    TTwFutdsUseObj board(nullptr, RecordNotice);
    ASSERT_NO_FATAL_FAILURE(SendIndex(board));
    ASSERT_EQ("", board.Underlyings()[0]->Code) << "a group without relation has no underlying, and sorts first";
    EXPECT_EQ("2317", board.Underlyings()[1]->Code);
    EXPECT_EQ("2330", board.Underlyings()[2]->Code);
    EXPECT_EQ("甲股", board.Underlyings()[2]->Name);
    std::vector<std::string> codes;
    board.ListUnderlyings(CollectCode, &codes);
    EXPECT_EQ((std::vector<std::string>{"2317", "2330"}), codes);

    for (const char* text : {"2330 甲股 ", "2330", "甲股"}) {
        EXPECT_TRUE(board.SelectUnderlying(text, nullptr, false)) << text;
        ASSERT_EQ(1u, board.Selection().size()) << text;
        EXPECT_EQ(Symbol(1, "2330"), board.SelectedUnderlying());
        EXPECT_EQ("2330 甲股 ", board.FilterText());
    }
    EXPECT_FALSE(board.SelectUnderlying("233", nullptr, false));

    // Opened, the group's contents are asked for and arrive.
    ASSERT_TRUE(board.SelectUnderlying("2330", nullptr, true));
    ASSERT_NO_FATAL_FAILURE(SendContents(board, 1, "2:6:CDFC6|2:6:CDFD6|2:6:CDFE6|2:6:CDFX6|2:7:CDO600C6"));
    TStringList months;
    board.ListContractMonths(&months);
    ASSERT_EQ(3, months.Count()) << months.Text();
    EXPECT_EQ("全部月份", months[0]);
    EXPECT_EQ(" 2026 / 03 ", months[1]) << "once however many contracts; options add no month";
    EXPECT_EQ(202603, reinterpret_cast<std::intptr_t>(months.Objects(1)));
    EXPECT_EQ(" 2026 / 04 ", months[2]) << "the withdrawn contract (state code 0) adds no month";

    codes.clear();
    board.ListSymbols(CollectCode, 202603, &codes);
    EXPECT_EQ((std::vector<std::string>{"2330", "CDFC6", "CDFE6", "CDO600C6"}), codes)
        << "the underlying first; the option's month is its field divided by 10000";
    codes.clear();
    board.ListSymbols(CollectCode, 0, &codes);
    EXPECT_EQ(6u, codes.size());

    // A refresh empties the selection: only the underlying until the next selection.
    board.RefreshContents();
    codes.clear();
    board.ListSymbols(CollectCode, 0, &codes);
    EXPECT_EQ(std::vector<std::string>{"2330"}, codes);

    // A contract that no group holds gets an entry of its own.
    EXPECT_TRUE(board.SelectUnderlying("", Symbol(2, "DHFC6"), false));
    EXPECT_EQ("", board.FilterText());
    codes.clear();
    board.ListSymbols(CollectCode, 0, &codes);
    EXPECT_EQ(std::vector<std::string>{"DHFC6"}, codes) << "no relation record here, so no member follows";

    // The default underlying, and a new board index reloads the underlyings.
    board.SelectDefaultUnderlying();
    EXPECT_EQ("2330 甲股 ", board.FilterText());
    ASSERT_NO_FATAL_FAILURE(SendIndex(board));
    EXPECT_TRUE(board.Selection().empty());
}

} // namespace twfutdsuseobj_test
