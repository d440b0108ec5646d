// Board notices as the TileBank stand-in logged them (section|source|kind|board|flag|list
// section|keys), their sort orders, and the object's modes driven by BrokerLink's order notices.
#include "order/holdledger/tests/holdledgerfixture.h"

#include "common/contracts/ordernotices.h"
#include "common/records/boardnotice.h"

#include "platform/core/fileutils.h"
#include "platform/core/messages.h"

#include <filesystem>
#include <fstream>

namespace reservenotice_test {

using holdledgertest::HoldLedgerWorld;
using holdledgertest::World;

namespace {

class ReserveNotices : public HoldLedgerWorld {
protected:
    records::AccountPairRecord* Pair(records::AccountRecord* own, records::AccountRecord* second, char type)
    {
        pair_ = {};
        std::snprintf(pair_.BranchCode, sizeof pair_.BranchCode, "%s", own ? own->BranchCode : "");
        std::snprintf(pair_.AccountNo, sizeof pair_.AccountNo, "%s", own ? own->AccountNo : "");
        pair_.AccountType = type;
        pair_.OwnAccount = own;
        pair_.SecondAccount = second;
        return &pair_;
    }
    void Notice(int kind, int subtype, LPARAM lParam = -1)
    {
        SendMessage(Object().Handle(), WM_ORDERNOTICE, NoticeKind(kind, subtype), lParam);
    }
    records::AccountPairRecord pair_{};
};

TEST_F(ReserveNotices, ReserveListFilteredAndSorted)
{
    AddQuote(1, 0, "2330");
    AddQuote(1, 5, "1101");
    AddQuote(2, 0, "TXF");
    AddQuote(16, 3, "2TXO");
    auto* own = AddAccount("9A95", "0011223", 'F');
    auto* second = AddAccount("9A95", "0099887", 'F');
    AddReserve(own, 1, 0, "2330");
    AddReserve(own, 2, 0, "TXF");
    AddReserve(second, 2, 0, "TXF"); // the same symbol on the second account: listed once
    AddReserve(second, 1, 0, "1101");
    AddReserve(second, 16, 8, "TXO"); // exchange 16: "2" + code in the quote store, market 8 -> sub-exchange 3
    Object();
    EXPECT_EQ(Object().NowActPairReserveSymbol(Pair(own, second, 'M')), true);
    EXPECT_EQ(TakeNotices(),
              std::vector<std::string>{"RESERVE_1|Ass|ONERESERVE|1|1|RESLIST_1|1,5,1101;1,0,2330;2,0,TXF;16,3,2TXO"});

    // The current pair's type filters: 'F' keeps category 2 only.
    EXPECT_TRUE(Object().RequestReservebyApairViaCalc(Pair(own, second, 'F'), 0));
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"RESERVE_1|Ass|ONERESERVE|1|1|RESLIST_1|2,0,TXF"});
    EXPECT_EQ(World().requests.back(), "reserve:0011223:0");
}

TEST_F(ReserveNotices, EmptyListsAndClearing)
{
    auto* own = AddAccount("9A95", "0011223", 'S');
    Object();
    // No pair given and none current: true, nothing sent.
    EXPECT_TRUE(Object().RequestReservebyApair(nullptr, 0));
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_TRUE(World().requests.empty());
    EXPECT_EQ(Object().NowActPairReserve(), 0);

    EXPECT_TRUE(Object().RequestReservebyApairViaCalc(Pair(own, nullptr, 'S'), 0));
    TakeNotices();
    EXPECT_EQ(Object().NowActPairReserve(), 1);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"|Ass|ONERESERVE|1|1|NULL|"});
    EXPECT_TRUE(Object().ClearNowhAcct());
    EXPECT_EQ(Object().NowActPairReserve(), 0);
    EXPECT_TRUE(TakeNotices().empty());

    // Clearing: nothing without a board file; with one, the file is emptied and kind 5 sent.
    Object().ClearReserves(1);
    EXPECT_TRUE(TakeNotices().empty());
    std::ofstream(BoardPath() + "9A950011223.ini") << "[Head]\ncCount=1\n";
    Object().ClearReserves(1);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"|Ass||1|1||"});
    EXPECT_EQ(FileSize(BoardPath() + "9A950011223.ini"), 0);
}

TEST_F(ReserveNotices, CompareOrders)
{
    auto* a = AddQuote(1, 9, "2330");
    auto* b = AddQuote(1, 0, "2331");
    EXPECT_LT(CompareBoardSymbols(a, b, {}), 0); // exchange 1: by code only
    auto* c = AddQuote(3, 2, "AAA");
    auto* d = AddQuote(3, 1, "ZZZ");
    EXPECT_GT(CompareBoardSymbols(c, d, {}), 0); // exchange 3: sub-exchange first
    EXPECT_LT(CompareBoardSymbols(a, c, {}), 0);
    auto* e = AddQuote(2, 0, "B");
    auto* f = AddQuote(2, 0, "A");
    EXPECT_GT(CompareBoardSymbols(e, f, {}), 0); // no relations: every position -1, codes decide

    EXPECT_EQ(ReserveSubExchange(8), 3);
    EXPECT_EQ(ReserveSubExchange(0), -1);
    auto* r1 = AddReserve(nullptr, 1, 0, "2330");
    auto* r2 = AddReserve(nullptr, 1, 8, "9999");
    auto* r3 = AddReserve(nullptr, 2, 8, "0001");
    EXPECT_GT(CompareReserves(r1, r2), 0); // market 8 first within a category
    EXPECT_LT(CompareReserves(r2, r3), 0);
    EXPECT_EQ(CompareReserves(r1, r1), 0);
}

TEST_F(ReserveNotices, ModesFollowNotices)
{
    AddQuote(1, 0, "2330");
    auto* own = AddAccount("9A95", "0011223", 'S');
    AddAccount("9A95", "0022334", 'S');
    AddReserve(own, 1, 0, "2330");
    Object();

    // Query mode: a second start registers nothing twice; unregistering undoes all at once.
    EXPECT_TRUE(Object().OldReservesNotify(0));
    EXPECT_TRUE(Object().OldReservesNotify(0));
    EXPECT_EQ(World().requests, (std::vector<std::string>{"match:0011223:1", "match:0022334:1"}));
    World().requests.clear();
    EXPECT_TRUE(Object().UnregisterReservesNotify());
    EXPECT_EQ(World().requests, (std::vector<std::string>{"match:0011223:0", "match:0022334:0"}));
    TakeNotices();

    // Subtype 17 belongs to symbol mode: ignored now; 6 rebuilds the board and the log.
    Notice(2, 17);
    EXPECT_TRUE(TakeNotices().empty());
    Notice(2, 6);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"RESERVE_1|Ass|POSITION|1|1|RESLIST_1|1,0,2330"});
    EXPECT_TRUE(FileExists(LogFolder() + "9A950011223.log"));
    EXPECT_TRUE(FileExists(LogFolder() + "9A950011223.ini"));

    // Symbol mode: 6 is ignored, 17 rebuilds from the reserve symbols (none here).
    World().requests.clear();
    EXPECT_TRUE(Object().ReservesNotify(1));
    EXPECT_EQ(World().requests, (std::vector<std::string>{"symbol:0011223:1", "symbol:0022334:1"}));
    TakeNotices();
    Notice(2, 6);
    EXPECT_TRUE(TakeNotices().empty());
    Notice(2, 17);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"|Ass|POSITION|1|1|NULL|"});

    // An account notice of subtype 3 empties the list, erases the board file, sends kind 5.
    Notice(9, 3, 0);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"|Ass||1|1||"});
    EXPECT_EQ(FileSize(BoardPath() + "9A950011223.ini"), 0);
}

TEST_F(ReserveNotices, WithoutTileBankOneBox)
{
    std::filesystem::remove(World().root + "CommonLib/TileBank.so");
    AddQuote(1, 0, "2330");
    auto* own = AddAccount("9A95", "0011223", 'S');
    AddReserve(own, 1, 0, "2330");
    boxes_->Clear();
    Object().WriteStartupBoard();
    EXPECT_EQ(boxes_->Count(), 1);
    EXPECT_EQ(boxes_->Last().text, "TileBank.dll no exists!!");
    EXPECT_EQ(boxes_->Last().caption, "ERROR");
    // Notices are built but not sent; the board file is still written.
    Object().OldReservesNotify(0);
    SendMessage(Object().Handle(), WM_ORDERNOTICE, NoticeKind(2, 6), -1);
    EXPECT_TRUE(FileExists(BoardPath() + "9A950011223.ini"));
    EXPECT_EQ(boxes_->Count(), 1);
}

TEST_F(ReserveNotices, OrderReportKeepsHeldReserves)
{
    AddQuote(1, 0, "2330");
    AddQuote(1, 0, "2317");
    AddQuote(2, 0, "TXF");
    auto* own = AddAccount("9A95", "0011223", 'S');
    AddDetail(AddReserve(own, 1, 0, "2330"), 0, '0', 'B', 0, 1000);
    AddReserve(own, 1, 0, "2317"); // nothing held
    AddDetail(AddReserve(own, 2, 0, "TXF"), 0, '0', 'B', 0, 3);
    records::ReportEntry report{};
    report.Account = own;
    records::EntrustRecord order{};
    order.Owner = &report;
    Object().ReservesbyReport(&order);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"RESERVE_1|Ass|ONERESERVE|1|1|RESLIST_1|1,0,2330;2,0,TXF"});
    EXPECT_TRUE(World().requests.empty()); // flag 0 and the account's query byte not set

    // A board file already on disk is announced (kind 4) when the symbol-mode board starts.
    std::ofstream(BoardPath() + "9A950011223.ini") << "[RESLIST_1]\nItem_000=1,0,2317\nsCount=1\n";
    Object().ReservesNotify(0);
    const auto notices = TakeNotices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), "RESERVE_1|Ass|POSITION|1|1||1,0,2317");
}

static_assert(sizeof(TBoardNotice) == 360 || sizeof(void*) == 4);

} // namespace

} // namespace reservenotice_test
