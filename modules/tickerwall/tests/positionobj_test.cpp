// The position boards against the real BrokerLink, logged in to the loopback test order server:
// the reserve board reads the file that a test HoldLedger names only while the order link is on
// line, starts and stops the reserve notices and queries, and a log-out empties it; the new
// position board rebuilds its account pairs. A name that would leave the AllBoard folder reads
// nothing. The reserve board's account box moves the reserve queries to the account chosen, and
// the server is asked for that account's reserves.
#include "modules/tickerwall/shared/positionobj.h"

#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/shared/holdledgerinterface.h"
#include "modules/tickerwall/shared/reservesymbol.h"
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/ordernotices.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace positionobj_test {

using plat::test::OrderServer;
using plat::test::PumpUntil;

namespace {

std::vector<std::pair<int, int>> g_notices;
std::vector<std::string> g_calls;
std::string g_reserveName;
using TQueryProc = void (*)(std::int32_t, records::AccountRecord*, bool);
TQueryProc g_realOrderQuery = nullptr;
TQueryProc g_realMatchQuery = nullptr;

void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

bool Noticed(int kind, int type)
{
    return std::find(g_notices.begin(), g_notices.end(), std::make_pair(kind, type)) != g_notices.end();
}

void CollectCode(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(symbol ? symbol->Key.sno : "null");
}

struct PositionBoardFixture : ::testing::Test, plat::test::OrderLinkFixture {
    plat::test::TempAppRoot root;
    records::TQuoteSymbolRecord stock{};

    void SetUp() override
    {
        g_notices.clear();
        g_calls.clear();
        g_reserveName = "9A95A123456";
        std::strcpy(stock.Key.sno, "2330");
        stock.Key.exc = 1;
        stock.flag = 1;
        pricelink::FindSymbol = [](const records::TSymbolKey*) -> records::TQuoteSymbolRecord* { return nullptr; };
        root.Write("ChildForms/TickerWall/AllBoard/9A95A123456.ini",
                   "[Head]\ncCount=1\ncName_0=RESERVE_1\n[RESERVE_1]\nbTag=1\ncList=RESLIST_1\n"
                   "[RESLIST_1]\nItem_000=1,0,2330\n");
        root.Write("x.ini", "[Head]\ncCount=1\ncName_0=R\n[R]\nbTag=1\n");
        // A test HoldLedger: the reserve file's name and the notice calls.
        holdledger::GetReserveFileName = [](char* buffer) -> bool {
            std::strcpy(buffer, g_reserveName.c_str());
            return !g_reserveName.empty();
        };
        holdledger::ReservesNotify = [](BYTE) -> bool { return g_calls.push_back("ReservesNotify"), true; };
        holdledger::OldReservesNotify = [](BYTE) -> bool { return g_calls.push_back("OldReservesNotify"), true; };
        holdledger::UnregisterReservesNotify = []() -> bool { return g_calls.push_back("Unregister"), true; };
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(root));
        // Every reserve query goes on to BrokerLink and is noted.
        g_realOrderQuery = brokerlink::QueryReserveWhenRecvOrder;
        g_realMatchQuery = brokerlink::QueryReserveWhenRecvMatch;
        brokerlink::QueryReserveWhenRecvOrder = [](std::int32_t w, records::AccountRecord* a, bool on) {
            g_calls.push_back(std::string("order ") + (on ? "on" : "off"));
            g_realOrderQuery(w, a, on);
        };
        brokerlink::QueryReserveWhenRecvMatch = [](std::int32_t w, records::AccountRecord* a, bool on) {
            g_calls.push_back(std::string("match ") + (on ? "on" : "off"));
            g_realMatchQuery(w, a, on);
        };
    }
    void TearDown() override
    {
        CloseOrderLink();
        holdledger::GetReserveFileName = nullptr;
        holdledger::ReservesNotify = nullptr;
        holdledger::OldReservesNotify = nullptr;
        holdledger::UnregisterReservesNotify = nullptr;
        pricelink::FindSymbol = nullptr;
        unsetenv("XDG_CONFIG_HOME");
    }
    void LogIn()
    {
        ASSERT_NO_FATAL_FAILURE(LogInAccount('T', "A123456"));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
    }
};

} // namespace

using PositionBoards = PositionBoardFixture;

TEST_F(PositionBoards, LogInLogOutAndOffLine)
{
    TPostionObj position(nullptr, RecordNotice);
    TNewPositionObj pairs(nullptr, RecordNotice);
    std::vector<std::string> codes;
    EXPECT_FALSE(position.ListSymbols(CollectCode, 0, &codes)) << "inactive until shown or logged in";

    // A log-in notice that carries a record is not the completed log-in.
    SendMessage(position.NoticeWindow(), WM_ORDERNOTICE, NoticeKind(9, 1), 0);
    SendMessage(pairs.NoticeWindow(), WM_ORDERNOTICE, NoticeKind(9, 1), 0);
    EXPECT_FALSE(position.IsActive());
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(g_notices.empty());

    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_TRUE(PumpUntil([&] { return position.IsActive() && Noticed(39, 3); }));
    EXPECT_EQ("9A95A123456.ini", position.GetFileName());
    EXPECT_FALSE(pairs.GetList().empty());
    EXPECT_TRUE(position.ListSymbols(CollectCode, 0, &codes)) << "the file is read while on line";
    EXPECT_TRUE(codes.empty()) << "2330 is not in this quote store";
    ASSERT_EQ(1u, position.Entries().size());
    EXPECT_EQ((std::vector<std::string>{"ReservesNotify", "order on", "match on"}), g_calls);

    // The file removed: nothing listed, although the entries stay in memory.
    ASSERT_TRUE(std::filesystem::remove(root.Path() + "ChildForms/TickerWall/AllBoard/9A95A123456.ini"));
    EXPECT_FALSE(position.ListSymbols(CollectCode, 0, &codes));
    EXPECT_EQ(1u, position.Entries().size());

    g_calls.clear();
    position.StopReserveNotice();
    EXPECT_EQ((std::vector<std::string>{"order off", "match off", "Unregister"}), g_calls)
        << "both queries off for the one listed account";

    // The order connection closes: inactive, no file, and both owners told.
    g_notices.clear();
    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return Noticed(3, 0) && Noticed(39, 3); }));
    EXPECT_FALSE(position.IsActive());
    EXPECT_TRUE(position.GetFileName().empty());
    EXPECT_TRUE(position.Entries().empty());
    EXPECT_FALSE(position.ListSymbols(CollectCode, 0, &codes));

    // Built off line: no file, and showing it leaves it inactive.
    g_calls.clear();
    TPostionObj offline(nullptr, RecordNotice);
    EXPECT_TRUE(offline.GetFileName().empty());
    offline.StartReserveNotice();
    EXPECT_FALSE(offline.IsActive());
    EXPECT_FALSE(offline.ListSymbols(CollectCode, 0, &codes));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(PositionBoards, OldFormatAndNamesOutsideTheFolder)
{
    root.Write("System/QuoteUseOrderSet.ini", "[Order]\nOldOrderFunction=1\n");
    ASSERT_NO_FATAL_FAILURE(LogIn());
    struct Case {
        const char* name;
        bool reads;
    };
    const std::string longest(59, 'n');
    const std::string tooLong(60, 'n');
    const Case cases[] = {{"9A95A123456", true},    {"../../x", false},      {"..", false},
                          {"a/b", false},           {"a\\b", false},         {"a\tb", false},
                          {tooLong.c_str(), false}, {longest.c_str(), true}, {"", false}};
    root.Write("ChildForms/TickerWall/AllBoard/" + longest + ".ini", "[Head]\ncCount=1\ncName_0=R\n[R]\nbTag=1\n");
    root.Write("ChildForms/TickerWall/AllBoard/" + tooLong + ".ini", "[Head]\ncCount=1\ncName_0=R\n[R]\nbTag=1\n");
    for (const Case& c : cases) {
        g_reserveName = c.name;
        g_calls.clear();
        TPostionObj position(nullptr, RecordNotice);
        EXPECT_TRUE(position.IsOldFormat());
        EXPECT_EQ(c.reads, !position.GetFileName().empty()) << c.name;
        EXPECT_EQ(c.reads ? 1u : 0u, position.Entries().size()) << c.name;
        position.StartReserveNotice();
        EXPECT_TRUE(position.IsActive());
        EXPECT_EQ("OldReservesNotify", g_calls.at(0));
    }
}

TEST_F(PositionBoards, ChoosingAnotherAccountMovesTheReserveQueriesToIt)
{
    OrderServer::Account first = AccountOf('S', "1234567");
    OrderServer::Account second = AccountOf('S', "7654321");
    second.groupId = "G2";
    ASSERT_NO_FATAL_FAILURE(LogInAccount('S', "1234567", {first, second}));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
    TNewPositionObj pairs(nullptr, RecordNotice);
    ASSERT_EQ(2u, pairs.GetList().size());
    // The reserve requests (2-34 for a stock account) the server got for an account.
    auto requests = [&](const char* account) {
        int n = 0;
        for (const OrderServer::Inbound& in : server_.Received())
            n += in.body.rfind("1=2;2=34;", 0) == 0 &&
                in.body.find(std::string(";5=") + account + ";") != std::string::npos;
        return n;
    };

    boardgrid::GridForm grid;
    TFormCateData* form = grid.Create(600, 300);
    form->BoardKind = boardkind::NEWPOSITION;
    for (records::AccountPairRecord* pair : pairs.GetList())
        form->cmbAccount->AddItem(std::string(pair->AccountNo), pair);
    ASSERT_EQ("1234567", form->cmbAccount->ItemText(0));
    form->cmbAccount->SetItemIndex(0);
    form->RefreshReserveBoard();
    ASSERT_TRUE(PumpUntil([&] { return requests("1234567") == 1; }));
    EXPECT_EQ(0, requests("7654321"));

    g_calls.clear();
    form->cmbAccount->Show();
    form->cmbAccount->setFocus();
    QTest::keyClick(form->cmbAccount, Qt::Key_Down);
    ASSERT_EQ(1, form->cmbAccount->ItemIndex());
    EXPECT_EQ((std::vector<std::string>{"order off", "match off", "order on", "match on"}), g_calls);
    EXPECT_TRUE(PumpUntil([&] { return requests("7654321") == 1; }));
    EXPECT_EQ(1, requests("1234567")) << "the first account is not asked again";
    records::AccountRecord* left = pairs.GetList()[0]->OwnAccount;
    records::AccountRecord* chosen = pairs.GetList()[1]->OwnAccount;
    ASSERT_TRUE(left && chosen);
    EXPECT_EQ(0u, left->OrderWatchCount + left->MatchWatchCount);
    EXPECT_EQ(1u, chosen->OrderWatchCount);
    EXPECT_EQ(1u, chosen->MatchWatchCount);
}

// The stock board's 庫存 kind (the new position board) for the account chosen: a cash purchase of
// today shows as its 現餘買 row with the lots held and their average cost, and the profit at the
// last price; the next reserve transfer, as the order library announces it, rebuilds the rows.
TEST_F(PositionBoards, TheNewPositionBoardShowsTodaysFillsWithQuantityCostAndProfit)
{
    static records::TQuoteSymbolRecord* known = nullptr;
    known = &stock;
    stock.unit = 1000;
    stock.LAST = 1065;
    stock.SETTP = std::numeric_limits<double>::quiet_NaN(); // no settlement during the session
    std::strcpy(stock.TradeUnitName, "\xb1\x69"); // 張
    pricelink::FindSymbol = [](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
        return key && key->exc == 1 && std::strcmp(key->sno, "2330") == 0 ? known : nullptr;
    };
    OrderServer::Account account = AccountOf('S', "1234567");
    ASSERT_NO_FATAL_FAILURE(LogInAccount('S', "1234567", {account}));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
    TNewPositionObj pairs(nullptr, RecordNotice);
    ASSERT_FALSE(pairs.GetList().empty());

    // The board as the user opens its 庫存 tab: the shipped columns, the account box filled from
    // the order link.
    ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/FieldDefine.ini"));
    boardgrid::GridForm grid;
    TFormCateData* form = grid.Create(600, 300);
    grid.Build(grid.AddTitle("NEWPOSITION", "NEWPOSITION", boardkind::NEWPOSITION));
    ASSERT_EQ(boardkind::NEWPOSITION, form->BoardKind);
    ASSERT_GT(form->cmbAccount->ItemCount(), 0);
    EXPECT_TRUE(form->ReserveRows.empty());
    TAdvColumnGrid* board = form->AdvColumnGrid1;
    const QImage empty = board->grab().toImage();

    // Two lots ordered (item 1) and bought today at 1,060 (item 2), held now (item 4) at that
    // average price (item 5).
    const auto push = [&](int bought, const char* amount, const char* average) {
        return server_.PushPositions(34, account,
                                     {{{51, "1"},
                                       {32, "1"},
                                       {13, "2330"},
                                       {11, "0"},
                                       {79, "NTD"},
                                       {60, "4"},
                                       {64, "1"},
                                       {17, "B"},
                                       {65, std::to_string(bought)},
                                       {66, "0"},
                                       {64, "2"},
                                       {17, "B"},
                                       {65, std::to_string(bought)},
                                       {66, amount},
                                       {64, "4"},
                                       {17, "B"},
                                       {65, std::to_string(bought)},
                                       {66, "0"},
                                       {64, "5"},
                                       {17, "B"},
                                       {65, average},
                                       {66, "0"}}});
    };
    ASSERT_TRUE(push(2000, "2120000", "1060"));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 34), -1) > 0; }));
    // The order library's relay of the finished transfer, as the order data store passes it on.
    const auto relay = [&] { form->WndProc(WM_USER + 1, 2 | (34 << 16), -1); };
    relay();
    ASSERT_EQ(1u, form->ReserveRows.size());
    TReserveSymbol* row = form->ReserveRows[0];
    EXPECT_EQ("現餘買", plat::Cp950ToUtf8(row->GetText(377).bytes));
    EXPECT_EQ("2", plat::Cp950ToUtf8(row->GetText(378).bytes));
    EXPECT_EQ(1060, row->GetValue(379));
    // (1,065 − 1,060) × 2,000 shares.
    EXPECT_EQ(10000, row->GetValue(380));
    // The grid paints the row: its first row's cells differ from the empty board's.
    ASSERT_GE(board->RowCount(), 2);
    const TRect first = board->CellRect(0, 1);
    const QImage shown = board->grab().toImage();
    const QRect area =
        QRect(first.Left, first.Top, shown.width() - first.Left, first.Height()).intersected(shown.rect());
    ASSERT_FALSE(area.isEmpty());
    EXPECT_NE(empty.copy(area), shown.copy(area));
    EXPECT_TRUE(shown.save(QString::fromStdString((boardgrid::TestsFolder() / "board-position-row.png").string())));

    // A third lot bought: the next transfer gives the row its new quantity and average.
    ASSERT_TRUE(push(3000, "3185000", "1061.67"));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 34), -1) > 1; }));
    relay();
    ASSERT_EQ(1u, form->ReserveRows.size());
    EXPECT_EQ("3", plat::Cp950ToUtf8(form->ReserveRows[0]->GetText(378).bytes));
    EXPECT_DOUBLE_EQ(1061.67, form->ReserveRows[0]->GetValue(379));
}

} // namespace positionobj_test
