// Order reports, fills, the further report messages, reserves and the back-server channel as the
// kernel's process thread handles them: bodies are parsed here in the thread's place and the
// notices arrive at a registered window.
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/referencedata.h"

#include "common/records/backserver.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "testsupport/orderkernelfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <atomic>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace reports_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;
using records::EntrustRecord;
using records::ReportEntry;

using records::FieldString;

EntrustRecord* Item(const records::TRecordList* list, int i)
{
    return static_cast<EntrustRecord*>(records::RecordListItem(list, i));
}

// The kernel without a connection, its reports parsed as the link would hand them over.
class ReportFixture : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    void SetUp() override
    {
        OrderKernelFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartKernel());
        futures_ = Account("9A95", "1111111", 'F');
        stocks_ = Account("9A95", "2222222", 'S');
    }

    records::AccountRecord* Account(const char* branch, const char* number, char type)
    {
        auto* a = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
        std::strcpy(a->BranchCode, branch);
        std::strcpy(a->AccountNo, number);
        a->AccountType = type;
        kernel_->Lists().Append(TOrderListKind::OrderAccounts, a);
        return a;
    }

    void Parse(std::string body) { kernel_->ParseData(body.data(), static_cast<int>(body.size())); }
    // A report of the futures account: "1=c;2=f;4=9A95;5=1111111;48=F;" and the pairs.
    void Send(int category, int function, const std::string& pairs, const char* account = "1111111", char type = 'F')
    {
        Parse("1=" + std::to_string(category) + ";2=" + std::to_string(function) + ";4=9A95;5=" + account +
              ";48=" + std::string(1, type) + ";" + pairs);
    }
    // Waits until every notice posted so far has arrived.
    void Settle()
    {
        Parse("1=12;2=4;59=1;");
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(12, 4)) > settled_; }));
        ++settled_;
    }
    int CountMessages(WPARAM kind, UINT message) const
    {
        int n = 0;
        for (const plat::test::KernelNotice& x : notices_)
            n += x.kind == kind && x.message == message;
        return n;
    }
    using OrderKernelFixture::Count;
    int Count(WPARAM kind) const { return CountMessages(kind, WM_ORDERNOTICE); }
    std::vector<ReportEntry*> Entries()
    {
        std::vector<ReportEntry*> out;
        for (void* p : kernel_->Lists().Snapshot(TOrderListKind::OrderEntries))
            out.push_back(static_cast<ReportEntry*>(p));
        return out;
    }

    records::AccountRecord* futures_ = nullptr;
    records::AccountRecord* stocks_ = nullptr;
    int settled_ = 0;
};

// ---------------------------------------------------------------------------------------------

class OrderReportMerge : public ReportFixture { };

TEST_F(OrderReportMerge, NewOrderAnswersAndChanges)
{
    Send(1, 1, "59=1;"); // the day's reports are in: notices go out
    // An accepted new order whose quantity came in tag 15.
    Send(1, 1, "13=TXFA4;12=F;6=I;24=Y;9=A0001;10=S1;14=0;15=5;16=S100;21=20240102;");
    std::vector<ReportEntry*> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    ReportEntry* e = entries[0];
    EXPECT_EQ(e->Main->OrderQty, 5);
    EXPECT_EQ(e->Main->CancelQty, 0);
    ASSERT_NE(e->AcceptedNew, nullptr);
    EXPECT_EQ(e->AcceptedNew->OrderQty, 5);
    EXPECT_EQ(e->AcceptedNew->CancelQty, 0);
    EXPECT_EQ(FieldString(e->Main->Price), " 100"); // the sign letter fixed
    EXPECT_EQ(e->Account, futures_);
    EXPECT_EQ(futures_->HasReports, 1);

    // A price change to the market price.
    Send(1, 1, "13=TXFA4;12=F;6=C;24=Y;9=A0001;10=S1;192=Y;181=MKT;16=105;195=C1;");
    EXPECT_EQ(FieldString(e->Main->Price), " 0");
    EXPECT_EQ(FieldString(e->Main->PriceType), "MKT");
    EXPECT_EQ(Entries().size(), 1u);

    // A change answer that comes back twice adds its quantity to the waiting request once.
    Send(1, 1, "13=TXFB4;12=F;6=I;24=W;9=A0002;10=S2;14=10;195=N2;");
    ReportEntry* w = Entries().back();
    ASSERT_NE(w->PendingRequest, nullptr);
    Send(1, 1, "13=TXFB4;12=F;6=C;24=W;9=A0002;10=S2;15=3;195=C2;");
    Send(1, 1, "13=TXFB4;12=F;6=C;24=W;9=A0002;10=S2;15=3;195=C2;");
    EXPECT_EQ(w->PendingRequest->CancelQty, 3);
    EXPECT_EQ(records::RecordListCount(w->Requests), 2);

    // Notices while live: a copy (1,101) and the entry (1,1) for each report.
    Settle();
    EXPECT_EQ(Count(NoticeKind(1, 101)), 5);
    EXPECT_EQ(Count(NoticeKind(1, 1), reinterpret_cast<LPARAM>(e)), 2);
}

TEST_F(OrderReportMerge, FillsAndTheirEntries)
{
    // A fill before any report makes an entry "--"; its report replaces the main record, keeps the
    // matched quantity and moves the entry to the end.
    Send(1, 2, "13=TXFA4;12=F;10=S9;36=F1;38=2;70=100.5;");
    Send(1, 1, "13=TXFC4;12=F;6=I;24=Y;9=A0003;10=S3;14=1;");
    ASSERT_EQ(Entries().size(), 2u);
    ReportEntry* made = Entries()[0];
    EXPECT_EQ(FieldString(made->Main->OrderNo), "--");
    EXPECT_EQ(made->Main->Flags7, 1);
    Send(1, 1, "13=TXFA4;12=F;6=I;24=Y;9=A0009;10=S9;14=10;");
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1], made);
    EXPECT_EQ(FieldString(made->Main->OrderNo), "A0009");
    EXPECT_EQ(made->Main->MatchedQty, 2);

    // Two fills sum their amounts; a repeat of the first posts nothing.
    Send(1, 2, "13=TXFA4;12=F;10=S9;36=F2;38=3;70=50.5;");
    EXPECT_EQ(made->Main->MatchedQty, 5);
    EXPECT_DOUBLE_EQ(made->Main->Amount1, 151.0); // both fills, the report's replacement kept the first
    Settle();
    const int before = Count(NoticeKind(1, 2), reinterpret_cast<LPARAM>(made));
    Send(1, 2, "13=TXFA4;12=F;10=S9;36=F2;38=3;70=50.5;");
    Settle();
    EXPECT_EQ(Count(NoticeKind(1, 2), reinterpret_cast<LPARAM>(made)), before);
    EXPECT_EQ(records::RecordListCount(made->Fills), 2);

    // Matched 0: the exchange cancelled the rest, 10 ordered and 5 matched.
    Send(1, 2, "13=TXFA4;12=F;10=S9;36=F3;38=0;195=Z9;");
    ASSERT_EQ(records::RecordListCount(made->Requests), 2);
    EntrustRecord* del = Item(made->Requests, 1);
    EXPECT_EQ(del->FunctionCode, 'D');
    EXPECT_EQ(del->Status, 'Y');
    EXPECT_EQ(del->OrderQty, 5);
    EXPECT_EQ(del->CancelQty, 5);
    EXPECT_EQ(made->Main->FunctionCode, 'D');
}

TEST_F(OrderReportMerge, TheDaysTransferAndRefusedChanges)
{
    // The day's reports: no notices between 59=-1 and 59=1, then one (1,109) for the account.
    Send(1, 1, "59=-1;");
    EXPECT_FALSE(kernel_->ReportsLive());
    Send(1, 1, "13=TXFA4;12=F;6=I;24=Y;9=A0001;10=S1;14=1;");
    Send(1, 1, "13=TXFB4;12=F;6=I;24=Y;9=A0002;10=S2;14=1;");
    Send(1, 1, "59=1;");
    EXPECT_TRUE(kernel_->ReportsLive());
    EXPECT_EQ(futures_->ReportsReceived, 1);
    Send(1, 1, "59=1;"); // already live: nothing more
    Settle();
    EXPECT_EQ(Count(NoticeKind(1, 1)), 0);
    EXPECT_EQ(Count(NoticeKind(1, 109), reinterpret_cast<LPARAM>(futures_)), 1);

    // A change refused before the exchange shows a message and changes nothing.
    ReportEntry* e = Entries()[0];
    Send(1, 1, "13=TXFA4;12=F;6=C;24=E;9=A0001;15=1;");
    Settle();
    EXPECT_EQ(CountMessages(NoticeKind(1, 1), WM_ORDERMESSAGE), 1);
    EXPECT_EQ(e->Main->Status, 'Y');
    EXPECT_EQ(records::RecordListCount(e->Errors), 0);
    EXPECT_FALSE(kernel_->GetEchoMessage(0).empty());
}

// An order's reports as the market sends them: each names the whole order (14 ordered, 120 in
// force, 121 cancelled so far, 38 filled) under the order's own client key, a delete's 14 and 15
// the quantity it took. Rebuilt live, from the day's transfer and from a second transfer over the
// entries (a reconnect), the order ends as its last report says.
struct ReplayCase {
    const char* name;
    std::vector<std::string> bodies; // 1-1 order reports and 1-2 fills, in the market's order
    int open;
    int deleted;
    bool allMatched;
    char function; // the main record's function and status at the end
    char status;
};

void PrintTo(const ReplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderReplay : public ReportFixture, public ::testing::WithParamInterface<ReplayCase> {
protected:
    void Play(const std::vector<std::string>& bodies)
    {
        for (const std::string& b : bodies)
            Parse(b);
    }
    void Transfer(const std::vector<std::string>& bodies)
    {
        Send(1, 1, "59=-1;", "2222222", 'S');
        Play(bodies);
        Send(1, 1, "59=1;", "2222222", 'S');
    }
    void Check(const char* when)
    {
        SCOPED_TRACE(when);
        const ReplayCase& c = GetParam();
        std::vector<ReportEntry*> entries = Entries();
        ASSERT_EQ(entries.size(), 1u);
        ReportEntry* e = entries[0];
        EXPECT_EQ(OpenQuantity(e), c.open);
        EXPECT_EQ(LeftQuantity(e), c.open);
        EXPECT_EQ(DeletedQuantity(e), c.deleted);
        EXPECT_EQ(AllMatched(e), c.allMatched);
        EXPECT_EQ(e->Main->FunctionCode, c.function);
        EXPECT_EQ(e->Main->Status, c.status);
        ASSERT_NE(e->AcceptedNew, nullptr);
        EXPECT_EQ(e->AcceptedNew->FunctionCode, 'I'); // a change's answer is not the new order's
    }
};

std::string StockReport(const std::string& pairs)
{
    return "1=1;2=1;4=9A95;5=2222222;48=S;9=B0008;10=T8;11=0;12=C;13=2330;17=B;51=1;195=K8;24=Y;21=20240102;"
           "19=20240102;" +
        pairs;
}
std::string StockFill(const std::string& pairs)
{
    return "1=1;2=2;4=9A95;5=2222222;48=S;9=B0008;10=T8;11=0;12=C;13=2330;17=B;51=1;195=K8;21=20240102;" + pairs;
}

TEST_P(OrderReplay, EndsAsTheLastReport)
{
    Send(1, 1, "59=1;", "2222222", 'S');
    Play(GetParam().bodies);
    Check("live");
    Transfer(GetParam().bodies);
    Check("the day's reports again over the entries");
}

TEST_P(OrderReplay, RebuiltFromTheDaysReports)
{
    Transfer(GetParam().bodies);
    Check("the day's reports");
    Transfer(GetParam().bodies);
    Check("and again");
}

INSTANTIATE_TEST_SUITE_P(
    MarketReports, OrderReplay,
    ::testing::Values(ReplayCase{"CutThenDeleted",
                                 {StockReport("6=I;20=090000;14=3000;120=3000;121=0;38=0;"),
                                  StockReport("6=C;20=090100;192=N;14=3000;15=1000;120=2000;121=1000;38=0;"),
                                  StockReport("6=D;20=090200;14=2000;15=2000;120=0;121=3000;38=0;")},
                                 0,
                                 3000,
                                 false,
                                 'D',
                                 'Y'},
                      ReplayCase{"CutOnly",
                                 {StockReport("6=I;20=090000;14=3000;120=3000;121=0;38=0;"),
                                  StockReport("6=C;20=090100;192=N;14=3000;15=1000;120=2000;121=1000;38=0;")},
                                 2000,
                                 1000,
                                 false,
                                 'C',
                                 'Y'},
                      ReplayCase{"FilledCutThenDeleted",
                                 {StockReport("6=I;20=090000;14=5000;120=5000;121=0;38=0;"),
                                  StockFill("6=I;36=F1;20=090030;38=2000;70=2000000;16=1000;"),
                                  StockReport("6=C;20=090100;192=N;14=5000;15=1000;120=4000;121=1000;38=2000;"),
                                  StockReport("6=D;20=090200;14=2000;15=2000;120=2000;121=3000;38=2000;")},
                                 0,
                                 3000,
                                 false,
                                 'I',
                                 'Y'},
                      ReplayCase{"CutThenFilled",
                                 {StockReport("6=I;20=090000;14=3000;120=3000;121=0;38=0;"),
                                  StockReport("6=C;20=090100;192=N;14=3000;15=1000;120=2000;121=1000;38=0;"),
                                  StockFill("6=I;36=F1;20=090130;38=2000;70=2000000;16=1000;")},
                                 0,
                                 1000,
                                 true,
                                 'I',
                                 'Y'},
                      ReplayCase{"FilledWhole",
                                 {StockReport("6=I;20=090000;14=3000;120=3000;121=0;38=0;"),
                                  StockFill("6=I;36=F1;20=090030;38=1000;70=1000000;16=1000;"),
                                  StockFill("6=I;36=F2;20=090031;38=2000;70=2000000;16=1000;")},
                                 0,
                                 0,
                                 true,
                                 'I',
                                 'Y'}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

// A calendar spread as the market fills it: each leg's fill of its own contract and side.
TEST_F(OrderReportMerge, EachLegsFillKeepsItsOwnSide)
{
    Send(1, 1, "59=1;");
    const std::string order = "9=C0003;10=U3;11=0;12=O;51=2;195=K3;102=TXO22800A7;21=20240102;19=20240102;";
    Send(1, 1, order + "6=I;13=TXO22800A7;17=S;103=O_TXO22800B7_B_1;16=S200;181=LMT;101=IOC;24=Y;20=090000;14=1;");
    Send(1, 2, order + "6=I;13=TXO22800A7;17=S;34=1;16=S258;38=1;36=1;24=Y;20=090001;39=09000100;");
    Send(1, 2, order + "6=I;13=TXO22800B7;17=B;34=2;16=S384;38=1;36=1;24=Y;20=090001;39=09000100;");
    std::vector<ReportEntry*> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(records::RecordListCount(entries[0]->Fills), 2);
    EXPECT_EQ(FieldString(Item(entries[0]->Fills, 0)->Symbol), "TXO22800A7");
    EXPECT_EQ(Item(entries[0]->Fills, 0)->Side, 'S');
    EXPECT_EQ(FieldString(Item(entries[0]->Fills, 1)->Symbol), "TXO22800B7");
    EXPECT_EQ(Item(entries[0]->Fills, 1)->Side, 'B');
}

TEST_F(OrderReportMerge, FurtherReportMessages)
{
    // 1-21 for an unknown order makes the entry from the fill and posts a copy with (1,102).
    Send(1, 21, "13=TXFA4;12=F;9=A0001;10=S1;36=F1;38=1;");
    ASSERT_EQ(Entries().size(), 1u);
    ReportEntry* e = Entries()[0];
    EXPECT_EQ(e->Main->Flag122, 'N');
    // 1-20 keeps the main record's letter when the report has none.
    e->Main->Flag122 = 'Y';
    Send(1, 20, "13=TXFA4;12=F;9=A0001;10=S1;24=Y;");
    EXPECT_EQ(e->Main->Flag122, 'Y');
    // 2-19 and 2-21 without a symbol at the end of their lists.
    Parse("1=2;2=19;59=-1;");
    Parse("1=2;2=21;59=-1;");
    // 12-1 twice: one status record and one "!!" entry.
    Parse("1=12;2=1;4=9A95;5=1111111;48=F;19=20240102;205=7;209=1;93=waiting;");
    Parse("1=12;2=1;4=9A95;5=1111111;48=F;19=20240102;205=7;209=2;93=sent;");
    Parse("1=12;2=2;19=20240102;205=7;206=3;202=abc;");
    ASSERT_EQ(Entries().size(), 2u);
    ReportEntry* c = Entries()[1];
    EXPECT_EQ(FieldString(c->Main->OrderNo), "!!");
    ASSERT_NE(c->ConditionStatus, nullptr);
    EXPECT_EQ(c->ConditionStatus->Value209, 2);
    EXPECT_EQ(c->ConditionStatus->Value206, 3);
    EXPECT_EQ(FieldString(c->ConditionStatus->StatusText), "sent");
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::ConditionStates), 1u);

    // 8-7 for a change request's client key: the request becomes an error with the text marked.
    Send(1, 1, "13=2330;12=S;6=I;24=W;9=B0001;10=T1;14=2;195=K7;", "2222222", 'S');
    ReportEntry* s = Entries().back();
    Send(1, 1, "13=2330;12=S;6=C;24=W;9=B0001;10=T1;15=1;195=K8;", "2222222", 'S');
    ASSERT_EQ(records::RecordListCount(s->Requests), 2);
    EntrustRecord* change = Item(s->Requests, 1);
    Parse("1=8;2=7;195=K8;261=4;26=full;");
    ASSERT_EQ(records::RecordListCount(s->Requests), 1);
    ASSERT_EQ(records::RecordListCount(s->Errors), 1);
    EXPECT_EQ(Item(s->Errors, 0), change);
    EXPECT_STREQ(change->Message, "full (From Fmt8-7)");
    EXPECT_EQ(change->Status, 'E');
    EXPECT_EQ(s->Main->Status, 'E');
    EXPECT_EQ(s->Main->FunctionCode, 'C');
    Parse("1=8;2=7;195=K9;261=4;26=gone;"); // no such order: shown as a message
    Parse("1=8;2=7;195=K7;"); // no raw text: nothing

    // 8-10: a request of the first entry holds the key, the main record of a later one too.
    Send(1, 1, "13=TXFA4;12=F;6=C;24=W;9=A0001;10=S1;15=1;195=R1;");
    Send(1, 1, "13=TXFB4;12=F;6=I;24=Y;9=A0002;10=S2;14=1;195=R1;");
    ReportEntry* last = Entries().back();
    ASSERT_NE(last, e);
    EntrustRecord* request = Item(e->Requests, 0);
    ASSERT_NE(request, nullptr);
    Parse("1=8;2=10;196=1;8=HX;166=42;195=R1;");
    EXPECT_EQ(request->RouteValue, 42);
    EXPECT_EQ(last->Main->RouteValue, 42);
    EXPECT_EQ(FieldString(last->Main->SourceCode), "HX");

    Settle();
    EXPECT_EQ(Count(NoticeKind(1, 102)), 1);
    EXPECT_EQ(Count(NoticeKind(1, 21), reinterpret_cast<LPARAM>(e)), 1);
    EXPECT_EQ(Count(NoticeKind(2, 19), -1), 1);
    EXPECT_EQ(Count(NoticeKind(2, 21), -1), 1);
    EXPECT_EQ(Count(NoticeKind(2, 21)), 1);
    EXPECT_EQ(Count(NoticeKind(1, 20), reinterpret_cast<LPARAM>(s)), 1); // product class 'S'
    EXPECT_EQ(CountMessages(NoticeKind(8, 7), WM_ORDERMESSAGE), 1);
}

TEST_F(OrderReportMerge, StateTestsTakeTheEntriesLock)
{
    // The GUI's tests and walks run while the process thread merges reports.
    std::atomic<bool> done{false};
    std::thread reader([&] {
        std::size_t seen = 0;
        while (!done.load()) {
            for (void* p : kernel_->Lists().Snapshot(TOrderListKind::OrderEntries)) {
                auto* e = static_cast<ReportEntry*>(p);
                (void)LeftQuantity(e);
                (void)DeletingQuantity(e);
                (void)ModifiableOrder(e);
                (void)AllMatched(e);
            }
            // A list walk as the list export makes it: under the entries lock.
            std::lock_guard lock(EntriesLock());
            kernel_->Lists().ForEach(TOrderListKind::OrderEntries, [&](void* p) {
                auto* e = static_cast<ReportEntry*>(p);
                seen += strnlen(e->Main->OrderNo, sizeof e->Main->OrderNo) +
                    static_cast<std::size_t>(records::RecordListCount(e->Fills));
                return true;
            });
        }
        EXPECT_GT(seen + 1, 0u);
    });
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        Send(1, 1, "13=TXFA4;12=F;6=I;24=Y;9=A" + n + ";10=S" + n + ";14=5;");
        Send(1, 2, "13=TXFA4;12=F;10=S" + n + ";36=F;38=2;");
        Send(1, 1, "13=TXFA4;12=F;6=D;24=Y;9=A" + n + ";10=S" + n + ";15=3;");
    }
    done = true;
    reader.join();
    EXPECT_EQ(Entries().size(), 300u);
}

// ---------------------------------------------------------------------------------------------

class ReservePositions : public ReportFixture { };

TEST_F(ReservePositions, ReserveTransfers)
{
    futures_->ReserveGeneration = 3;
    Send(2, 6, "13=TXFA4;32=7;11=0;60=2;64=1;17=B;65=5;64=2;17=B;65=7;");
    std::vector<void*> reserves = kernel_->Lists().Snapshot(TOrderListKind::Reserves);
    ASSERT_EQ(reserves.size(), 1u);
    auto* r = static_cast<records::ReserveRecord*>(reserves[0]);
    EXPECT_EQ(FieldString(r->Currency), "NTD");
    EXPECT_EQ(r->Exchange, 2); // from the market kind
    EXPECT_EQ(r->SubExchange, 2);
    EXPECT_EQ(r->Generation, 3);
    ASSERT_EQ(records::RecordListCount(r->Details), 2);
    // The transfer ends: the account's generation goes to 4 and one notice names it.
    Send(2, 6, "59=1;");
    EXPECT_EQ(futures_->ReserveGeneration, 4);
    // The next transfer leaves out item 2: it stays, unused; the records carry generation 4.
    Send(2, 6, "13=TXFA4;32=7;11=0;79=USD;60=1;64=1;17=B;65=6;");
    auto* d1 = static_cast<records::PositionDetail*>(records::RecordListItem(r->Details, 0));
    auto* d2 = static_cast<records::PositionDetail*>(records::RecordListItem(r->Details, 1));
    EXPECT_EQ(d1->InUse, 1);
    EXPECT_DOUBLE_EQ(d1->Value, 6.0);
    EXPECT_EQ(d2->InUse, 0);
    EXPECT_EQ(r->Generation, 4);
    // A detail of market kind 13 replaces one of kind 3.
    Send(2, 6, "13=2330;32=3;11=0;60=1;64=0;17=B;65=1;", "2222222", 'S');
    Send(2, 6, "13=2330;32=13;11=0;60=1;64=0;17=B;65=9;", "2222222", 'S');
    auto* stock = static_cast<records::ReserveRecord*>(kernel_->Lists().Snapshot(TOrderListKind::Reserves)[0]);
    ASSERT_EQ(records::RecordListCount(stock->Details), 1);
    EXPECT_DOUBLE_EQ(static_cast<records::PositionDetail*>(records::RecordListItem(stock->Details, 0))->Value, 9.0);
    // A group with a tag without a value stores the header but no details.
    Send(2, 6, "13=2317;32=1;11=0;60=1;64=0;17=;", "2222222", 'S');
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::Reserves), 3u);
    Settle();
    EXPECT_EQ(Count(NoticeKind(2, 106), reinterpret_cast<LPARAM>(futures_)), 1);
}

// The stock account's positions, then the futures account's transfer with no positions at all:
// its end names its own account, and the stock account's positions stay current.
TEST_F(ReservePositions, AnEmptyTransferOfAnotherAccountLeavesThePositions)
{
    Send(2, 6, "13=2330;32=1;11=0;60=1;64=4;17=B;65=2000;", "2222222", 'S');
    Send(2, 6, "59=1;", "2222222", 'S');
    Send(2, 6, "59=1;"); // the futures account's: nothing held
    std::vector<void*> listed = kernel_->Lists().Snapshot(TOrderListKind::Reserves);
    ASSERT_EQ(listed.size(), 1u);
    auto* r = static_cast<records::ReserveRecord*>(listed[0]);
    EXPECT_TRUE(ReserveOfAccount(r, stocks_));
    EXPECT_EQ(stocks_->ReserveGeneration, 1);
    EXPECT_EQ(futures_->ReserveGeneration, 1);
}

TEST_F(ReservePositions, OrderSymbolsTakeTheReservesFigures)
{
    records::SymbolRecord* stock = kernel_->Reference().FindOrCreateSymbol(1, -1, "2330", 0);
    ASSERT_NE(stock, nullptr);
    std::strcpy(stock->SecondShortText, "K");
    Send(2, 34, "13=2330;32=1;11=0;16=580.5;189=1000;262=3;", "2222222", 'S');
    EXPECT_DOUBLE_EQ(stock->LastPrice, 580.5);
    EXPECT_EQ(stock->TradeUnit, 1000);
    EXPECT_EQ(stock->StatusChar, '3');
    EXPECT_EQ(FieldString(stock->Currency), "NTD");
    // Market kinds 3 and 13 leave the symbol's texts as they were.
    Send(2, 34, "13=2330;32=3;11=0;16=99;", "2222222", 'S');
    EXPECT_EQ(FieldString(stock->SecondShortText), "K");
    EXPECT_DOUBLE_EQ(stock->LastPrice, 580.5);
}

TEST_F(ReservePositions, CompositesDetailsAndSymbols)
{
    // A leg without a combination id and leg number 2 joins the last first leg's composite.
    Send(2, 11, "13=TXO1;32=8;34=1;408=2;");
    Send(2, 11, "13=TXO2;32=8;34=2;");
    ASSERT_EQ(kernel_->Lists().Count(TOrderListKind::CompositePositions), 1u);
    auto* c = static_cast<records::CompositeRecord*>(kernel_->Lists().Snapshot(TOrderListKind::CompositePositions)[0]);
    EXPECT_EQ(records::RecordListCount(c->Legs), 2);
    EXPECT_EQ(c->ComboType, 2);
    Send(2, 11, "59=1;");
    // The next transfer replaces the legs without an id instead of piling them up.
    Send(2, 11, "13=TXO1;32=8;34=1;408=2;");
    Send(2, 11, "13=TXO2;32=8;34=2;");
    Send(2, 11, "59=1;");
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::CompositePositions), 1u);
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::CompositeData), 2u);
    // Legs with an id are found again (a third transfer, which retires the legs without one).
    Send(2, 11, "13=TXO3;32=8;34=1;166=9;408=1;");
    Send(2, 11, "13=TXO3;32=8;34=1;166=9;408=1;");
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::CompositeData), 1u);
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::CompositePositions), 1u);

    // Reserve details: 999 without tag 408; lines reused by the next message.
    Send(2, 13, "166=5;32=7;60=2;34=1;13=TXFA4;65=2;34=2;13=TXFB4;65=3;");
    auto* d = static_cast<records::ReserveDetailRecord*>(kernel_->Lists().Snapshot(TOrderListKind::ReserveDetails)[0]);
    EXPECT_EQ(d->ComboType, 999);
    EXPECT_EQ(d->DetailKey, 5 + 1111111);
    ASSERT_EQ(records::RecordListCount(d->Lines), 2);
    Send(2, 13, "166=5;32=7;408=4;60=1;34=1;13=TXFC4;65=1;");
    EXPECT_EQ(d->ComboType, 4);
    auto* l1 = static_cast<records::PositionLine*>(records::RecordListItem(d->Lines, 0));
    auto* l2 = static_cast<records::PositionLine*>(records::RecordListItem(d->Lines, 1));
    EXPECT_EQ(FieldString(l1->Symbol), "TXFC4");
    EXPECT_EQ(l1->InUse, 1);
    EXPECT_EQ(l2->InUse, 0);

    // Symbols in reserve: codes split at ':' and listed once.
    Send(2, 17, "51=1;13=2330:2317:2330;", "2222222", 'S');
    records::ReserveSymbols* held = kernel_->FindReserveSymbol(stocks_);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(records::RecordListCount(held->Symbols), 2);
    EXPECT_EQ(kernel_->FindReserveSymbol(futures_), nullptr);
}

// ---------------------------------------------------------------------------------------------

class BackServerChannel : public ReportFixture { };

TEST_F(BackServerChannel, AnswersInPieces)
{
    records::TBackServer* channel = kernel_->MakeBackServerData(futures_, "Margin");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(kernel_->MakeBackServerData(futures_, "Margin"), channel);
    EXPECT_EQ(kernel_->FindBackServerData(futures_, "Margin"), channel);
    EXPECT_EQ(kernel_->MakeBackServerData(nullptr, "Margin"), nullptr);
    EXPECT_EQ(kernel_->MakeBackServerData(futures_, ""), nullptr);
    EXPECT_EQ(kernel_->FindBackServerData(futures_, "Other"), nullptr);

    EXPECT_EQ(kernel_->RequestBackServerData(nullptr), 1);
    EXPECT_EQ(kernel_->RequestBackServerData(channel), 2); // nothing to send
    channel->Outgoing.Write("a\0b", 3);
    EXPECT_EQ(kernel_->RequestBackServerData(channel), 2); // a NUL would cut the text

    auto piece = [&](int p, const std::string& bytes) {
        Send(2, 29,
             "405=Margin;406=Json;143=" + std::to_string(p) + ";261=" + std::to_string(bytes.size()) + ";26=" + bytes +
                 ";");
    };
    piece(1, "ab;");
    piece(2, "cd");
    piece(-3, "ef");
    ASSERT_EQ(channel->Count, 1);
    ASSERT_EQ(channel->Received.Size(), 4 + 7);
    std::int32_t length = 0;
    std::memcpy(&length, channel->Received.Memory(), 4);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(std::string(static_cast<const char*>(channel->Received.Memory()) + 4, 7), "ab;cdef");
    EXPECT_EQ(channel->ContentType, "Json");
    piece(0, "zz");
    EXPECT_EQ(channel->Count, 1);
    EXPECT_EQ(channel->Received.Size(), 4 + 2);

    // The end posts the channel; an end for a channel that does not exist posts nothing.
    Send(2, 29, "405=Margin;59=1;");
    Send(2, 29, "405=Nobody;59=1;");
    Settle();
    EXPECT_EQ(Count(NoticeKind(2, 29), reinterpret_cast<LPARAM>(channel)), 1);
    EXPECT_EQ(Count(NoticeKind(2, 29)), 1);
}

TEST_F(BackServerChannel, AnswersAreBounded)
{
    records::TBackServer* channel = kernel_->MakeBackServerData(futures_, "Big");
    const std::string chunk(4000, 'x');
    const std::size_t pieces = TOrderKernel::MaxBackServerItem / chunk.size() + 2;
    for (std::size_t i = 1; i <= pieces; ++i) {
        const int p = i == pieces ? -static_cast<int>(i) : static_cast<int>(i);
        Send(2, 29, "405=Big;143=" + std::to_string(p) + ";261=4000;26=" + chunk + ";");
    }
    EXPECT_EQ(channel->Count, 0); // the item passed its bound and was dropped
    EXPECT_EQ(channel->Assembly.Size(), 0);
    Send(2, 29, "405=Big;143=0;261=2;26=ok;");
    EXPECT_EQ(channel->Count, 1);
}

} // namespace

} // namespace reports_test
