// Reports, positions and their requests over the link to the loopback test order server: an
// order's reports and fills as the windows are told of them, the day's report transfer, the
// report, reserve, merge and offset requests as the server reads them, and a back-server answer.
#include "order/brokerlink/orderkernel.h"

#include "common/net/connectmanager.h"
#include "common/records/backserver.h"
#include "common/records/orderrecords.h"
#include "testsupport/orderkernelfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace reportlink_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

// Both accounts share one branch, one user id and the leader account 1111111, which is also the
// number SetUp logs in with. They differ only in number and type.
OrderServer::Account ServerAccount(const char* number, char type)
{
    OrderServer::Account a;
    a.branch = "9A95";
    a.account = number;
    a.type = type;
    a.userId = "A123456789";
    a.leaderBranch = "9A95";
    a.leaderAccount = "1111111";
    return a;
}

// Every test starts from a kernel connected to the loopback server and logged in with one futures
// and one stock account. Requests are checked by the bodies the server recorded, answers by the
// notices the window received and the kernel's records. Both arrive asynchronously, so a test has
// to wait with PumpUntil or Flush before it asserts on them.
class OrderReportsOnLink : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    void SetUp() override
    {
        OrderKernelFixture::SetUp();
        // A fatal assertion only leaves the function it stands in. Without the wrapper SetUp would
        // run on and look for accounts on a kernel that never logged in.
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_NO_FATAL_FAILURE(LogInKernel('M', "1111111", "pw", {f_, s_}));
        futures_ = Find("1111111", 'F');
        stocks_ = Find("2222222", 'S');
        ASSERT_NE(futures_, nullptr);
        ASSERT_NE(stocks_, nullptr);
    }

    // Returns the kernel's own record, not a copy, so the pointer can be compared with the LPARAM
    // of a notice. Number and type must both match; null when no account does.
    records::AccountRecord* Find(const char* number, char type)
    {
        for (void* p : kernel_->Lists().Snapshot(TOrderListKind::OrderAccounts)) {
            auto* a = static_cast<records::AccountRecord*>(p);
            if (std::strcmp(a->AccountNo, number) == 0 && a->AccountType == type)
                return a;
        }
        return nullptr;
    }
    using OrderKernelFixture::Count;
    // This overload would hide the fixture's two-argument Count; the using line above keeps both
    // callable.
    int Count(WPARAM kind) const { return CountKind(kind); }
    // The bodies the server read that contain every one of the texts.
    std::vector<std::string> Bodies(const std::vector<std::string>& texts) const
    {
        std::vector<std::string> out;
        for (const OrderServer::Inbound& in : server_.Received()) {
            // The match is by plain substring: "2=8;" is found inside "52=8;" as well, so callers
            // add texts such as the account to narrow it. An empty list of texts matches every
            // body.
            bool all = true;
            for (const std::string& t : texts)
                all = all && in.body.find(t) != std::string::npos;
            if (all)
                out.push_back(in.body);
        }
        return out;
    }
    // Every command queued so far has reached the server.
    void Flush()
    {
        const std::size_t before = server_.ReceivedCount();
        ASSERT_TRUE(kernel_->SendCommand("1=8;2=9;"));
        // The count alone is not enough, since a command queued earlier can raise it first. The
        // marker's own text shows that the queue has drained up to it.
        ASSERT_TRUE(PumpUntil([&] { return server_.ReceivedCount() > before && server_.CountContaining("2=9;") > 0; }));
    }

    OrderServer::Account f_ = ServerAccount("1111111", 'F');
    OrderServer::Account s_ = ServerAccount("2222222", 'S');
    // Borrowed from the kernel's account list in SetUp; nothing here frees them.
    records::AccountRecord* futures_ = nullptr;
    records::AccountRecord* stocks_ = nullptr;
};

TEST_F(OrderReportsOnLink, AnOrdersReportsAndFills)
{
    const OrderServer::Pairs order{{13, "TXFA4"}, {12, "F"}, {9, "A0001"}, {14, "2"}, {19, "20240102"}};
    // Works on a copy, so the common pairs stay the same for each message and the extra ones
    // follow them.
    auto with = [&](OrderServer::Pairs extra) {
        OrderServer::Pairs p = order;
        p.insert(p.end(), extra.begin(), extra.end());
        return p;
    };
    std::string bytes;
    // The waiting report (24=W) has no sheet number yet; the accepted one (24=Y) brings S1. Order
    // number A0001 and client key K1 are in both, so they must end in a single entry.
    bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 1, f_, with({{6, "I"}, {24, "W"}, {195, "K1"}})));
    bytes += OrderServer::Envelope(
        OrderServer::ReportBody(1, 1, f_, with({{6, "I"}, {24, "Y"}, {10, "S1"}, {195, "K1"}, {23, "90001.5"}})));
    bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 2, f_, with({{10, "S1"}, {36, "F1"}, {38, "1"}})));
    bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 2, f_, with({{10, "S1"}, {36, "F2"}, {38, "1"}})));
    // F2 comes a second time and must not count again: the matched quantity is 1 + 1 = 2, not 3,
    // and two fills are kept.
    bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 2, f_, with({{10, "S1"}, {36, "F2"}, {38, "1"}})));
    bytes += OrderServer::Envelope("1=12;2=4;"); // after it, every notice of the order has arrived
    // The piece sizes ignore where one envelope ends and the next begins, so the link has to join
    // messages from partial reads.
    ASSERT_TRUE(server_.SendChunked(bytes, {7, 100, 3}));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(12, 4)) == 1; }));
    const std::vector<void*> entries = kernel_->Lists().Snapshot(TOrderListKind::OrderEntries);
    ASSERT_EQ(entries.size(), 1u);
    auto* e = static_cast<records::ReportEntry*>(entries[0]);
    const auto lp = reinterpret_cast<LPARAM>(e);
    EXPECT_EQ(e->Main->MatchedQty, 2);
    EXPECT_EQ(e->Main->Status, 'Y');
    // Tag 23 came as 90001.5 and is held as an integer with three decimals: 90001.5 x 1000 =
    // 90001500.
    EXPECT_EQ(e->Main->ExchangeTime, 90001500);
    EXPECT_EQ(records::RecordListCount(e->Fills), 2);
    EXPECT_EQ(Count(NoticeKind(1, 101)), 2); // a copy of each report
    EXPECT_EQ(Count(NoticeKind(1, 1), lp), 2);
    EXPECT_EQ(Count(NoticeKind(1, 2), lp), 2); // the repeated fill posts nothing
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::NoticeCopies), 4u);
}

TEST_F(OrderReportsOnLink, TheDaysTransferOneNoticePerAccount)
{
    const OrderServer::Pairs a{{13, "TXFA4"}, {12, "F"}, {6, "I"}, {24, "Y"}, {9, "A1"}, {10, "S1"}, {14, "1"}};
    const OrderServer::Pairs b{{13, "2330"}, {12, "S"}, {6, "I"}, {24, "Y"}, {9, "B1"}, {10, "T1"}, {14, "1"}};
    ASSERT_TRUE(server_.PushReportTransfer({{f_, {a}}, {s_, {b}}}));
    // The stock account is last in the transfer, so its notice means the futures account's has
    // come too and the check for no (1,1) notices is not made too early.
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1, 109), reinterpret_cast<LPARAM>(stocks_)) == 1; }));
    EXPECT_EQ(Count(NoticeKind(1, 109), reinterpret_cast<LPARAM>(futures_)), 1);
    EXPECT_EQ(Count(NoticeKind(1, 1)), 0);
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::OrderEntries), 2u);
    EXPECT_EQ(futures_->ReportsReceived, 1);
    EXPECT_EQ(stocks_->ReportsReceived, 1);
}

TEST_F(OrderReportsOnLink, ReportReserveMergeAndOffsetRequests)
{
    // The flags true, false come out as 67=Y, and false, true as 67=N with 14=1. For each account
    // both a 2=8 and a 2=20 body are expected below.
    ASSERT_TRUE(kernel_->RequestReport(futures_, true, false));
    ASSERT_TRUE(kernel_->RequestReport(stocks_, false, true));
    EXPECT_FALSE(kernel_->RequestReport(nullptr, true, false));
    // An arriving report sets this to 1. At 0 a plain reserve request is refused, while a second
    // argument of true asks all the same.
    futures_->HasReports = 0;
    EXPECT_FALSE(kernel_->RequestReserve(futures_, false)); // nothing new: nothing asked
    ASSERT_TRUE(kernel_->RequestReserve(futures_, true));
    ASSERT_TRUE(kernel_->RequestReserve(stocks_, true));
    ASSERT_TRUE(kernel_->RequestReserveSymbol(stocks_, false));

    records::ReserveDetailRecord detail{};
    std::strcpy(detail.BranchCode, "9A95");
    std::strcpy(detail.AccountNo, "1111111");
    records::PositionLine line{};
    std::strcpy(line.Symbol, "TXFA4");
    std::strcpy(line.Text10, "L1");
    line.Date19 = 20240102;
    line.Market = 7;
    // Operation 12 is refused here, although the summary offsets below go out as 173=12. The same
    // detail and line serve as both sides, which is why 174 and 175 later carry the same text.
    EXPECT_FALSE(kernel_->MergeOrTakeApartOne(12, &detail, &line, &detail, &line, 1));
    EXPECT_TRUE(kernel_->MergeOrTakeApartOne(3, &detail, &line, &detail, &line, 2));
    // An accepted request also marks the caller's own detail record.
    EXPECT_EQ(detail.Flag417, 'M');

    records::AccountHeader key{};
    std::strcpy(key.BranchCode, "9A95");
    std::strcpy(key.AccountNo, "1111111");
    key.AccountType = 'F';
    // With 0xFFFF in both exchange numbers the body leaves out 51=, whereas 2 and 2 are written as
    // 51=2;52=2;.
    records::TSymbolKey noExchange{0xFFFF, 0xFFFF, "TXFA4"};
    records::TSymbolKey exchange{2, 2, "MXFA4"};
    // The result is 0 when the request is taken, 1 without an account key, 2 without a symbol key
    // and 3 for a quantity of 0.
    EXPECT_EQ(kernel_->SummaryOffset(&key, &noExchange, 3), 0);
    EXPECT_EQ(kernel_->SummaryOffset(&key, &exchange, 1), 0);
    EXPECT_EQ(kernel_->SummaryOffset(nullptr, &exchange, 1), 1);
    EXPECT_EQ(kernel_->SummaryOffset(&key, nullptr, 1), 2);
    EXPECT_EQ(kernel_->SummaryOffset(&key, &exchange, 0), 3);
    // A semicolon ends a field, so this text would put a second account tag, 5=1, into the body;
    // the call refuses it.
    EXPECT_FALSE(kernel_->RequestMargin(futures_, "NTD;5=1"));
    EXPECT_TRUE(kernel_->RequestMassDetail(futures_, &exchange, true));
    EXPECT_FALSE(kernel_->RequestMassDetail(futures_, nullptr, false));
    EXPECT_TRUE(kernel_->RequestConditionOrder(futures_));
    EXPECT_TRUE(kernel_->CheckBirthday(stocks_, 5));
    // The requests are only queued until now. Without the wait, the checks that expect no body
    // could pass before anything had arrived.
    Flush();
    EXPECT_EQ(Bodies({"1=2;2=21;4=9A95;5=1111111;48=F;51=2;52=2;13=MXFA4;"}).size(), 1u);
    EXPECT_EQ(Bodies({"1=12;2=6;4=9A95;5=1111111;94=HCND;"}).size(), 1u);
    EXPECT_EQ(Bodies({"1=2;2=41;", "5=2222222;", "233=1;234=5;"}).size(), 1u);

    EXPECT_EQ(Bodies({"2=8;", "5=1111111;", "67=Y;"}).size(), 1u);
    EXPECT_EQ(Bodies({"2=20;", "5=1111111;", "67=Y;"}).size(), 1u);
    EXPECT_EQ(Bodies({"2=8;", "5=2222222;", "67=N;", "14=1;"}).size(), 1u);
    EXPECT_EQ(Bodies({"2=20;", "5=2222222;", "67=N;", "14=1;"}).size(), 1u);
    EXPECT_EQ(Bodies({"1=2;2=6;", "5=1111111;"}).size(), 1u);
    EXPECT_EQ(Bodies({"1=2;2=34;", "5=2222222;"}).size(), 2u);
    EXPECT_EQ(Bodies({"1=2;2=34;", "405=PosStock;"}).size(), 1u);
    EXPECT_EQ(Bodies({"PosProfit"}).size(), 0u);
    const std::vector<std::string> merges = Bodies({"2=15;", "173="});
    ASSERT_EQ(merges.size(), 3u); // operation 3 and the two offsets; operation 12 sent nothing
    // Operation 3 with quantity 2 gives 173=3;14=2, the line's Market 7 gives 32=7, Date19 gives
    // tag 19, and its Text10 "L1" fills both 174 and 175.
    EXPECT_NE(merges[0].find("173=3;14=2;32=7;19=20240102;174=L1;175=L1;"), std::string::npos);
    EXPECT_NE(merges[1].find("173=12;14=3;13=TXFA4;"), std::string::npos);
    EXPECT_EQ(merges[1].find("51="), std::string::npos);
    EXPECT_NE(merges[2].find("51=2;52=2;13=MXFA4;"), std::string::npos);
    EXPECT_EQ(Bodies({"2=3;"}).size(), 0u);
}

TEST_F(OrderReportsOnLink, BackServerRequestAndAnswer)
{
    records::TBackServer* channel = kernel_->MakeBackServerData(futures_, "Quota");
    ASSERT_NE(channel, nullptr);
    // The request itself contains '=' and ';', so its length goes ahead of it: 7 bytes, sent as
    // 261=7 before 26=.
    const std::string request = "q=1;x=2";
    channel->Outgoing.Write(request.data(), static_cast<int>(request.size()));
    EXPECT_EQ(kernel_->RequestBackServerData(channel), 0);
    Flush();
    EXPECT_EQ(Bodies({"1=2;2=29;", "405=Quota;406=TextPlain;261=7;26=q=1;x=2;"}).size(), 1u);

    // The cuts leave separators inside the pieces, which must join by length: 4 + 3 + 1 = 8 bytes.
    ASSERT_TRUE(server_.PushBackServerAnswer(f_, "Quota", {"ab;c", "=de", "f"}));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 29), reinterpret_cast<LPARAM>(channel)) == 1; }));
    // The answer is put together on another thread, so Count and Received are read under the
    // channel's lock, taken only once the wait is over.
    TLockGuard lock(*channel->Lock);
    ASSERT_EQ(channel->Count, 1);
    // A stored item starts with a 4-byte length; the text follows it.
    EXPECT_EQ(std::string(static_cast<const char*>(channel->Received.Memory()) + 4, 8), "ab;c=def");
}

TEST_F(OrderReportsOnLink, ReservesFromTheServer)
{
    // A start other than 0 tells the two steps apart: the arriving record is stamped with 3, and
    // the end of the transfer moves the account on to 4.
    futures_->ReserveGeneration = 3;
    ASSERT_TRUE(server_.PushPositions(
        6, f_, {{{13, "TXFA4"}, {32, "7"}, {11, "0"}, {60, "1"}, {64, "1"}, {17, "B"}, {65, "4"}}}));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 106), reinterpret_cast<LPARAM>(futures_)) == 1; }));
    EXPECT_EQ(futures_->ReserveGeneration, 4);
    ASSERT_EQ(kernel_->Lists().Count(TOrderListKind::Reserves), 1u);
    auto* r = static_cast<records::ReserveRecord*>(kernel_->Lists().Snapshot(TOrderListKind::Reserves)[0]);
    EXPECT_EQ(r->Generation, 3);
    EXPECT_EQ(records::RecordListCount(r->Details), 1);
}

} // namespace

} // namespace reportlink_test
