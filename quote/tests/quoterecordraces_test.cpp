// A window's readings of the records the frame thread rewrites: a relation record read through
// TRelInfo and a symbol's tick table read through TSymbol while another thread (the frame
// thread's part) sends the same relation and the tick tables' version again and again. Each
// reading sees the record whole (its underlying and members there), and under ThreadSanitizer
// no reading races the rewrite.
#include "quote/quotemanager.h"

#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/messages.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace quoterecordraces_test {

using records::TQuoteSymbolRecord;

namespace {

constexpr int kRounds = 300;

struct QuoteRecordRaces : ::testing::Test {
    plat::test::TempAppRoot root;
    TQuoteManager store{GetCurrentThreadId(), root.Path()};

    ~QuoteRecordRaces() override
    {
        MSG msg{};
        while (PeekMessage(&msg, static_cast<HWND>(-1), WM_QUOTEUPDATE, WM_QUOTEUPDATE, PM_REMOVE)) {
        }
    }

    int F9(int subtype, std::uint16_t exchange, const std::string& text)
    {
        const std::string body = std::string(1, '\x09') + static_cast<char>(subtype) + text;
        return store.ReferenceFormat(exchange, "", reinterpret_cast<const std::uint8_t*>(body.data()),
                                     static_cast<std::uint32_t>(body.size() - 1));
    }

    // Runs write kRounds times on a thread of its own while read runs here until it has ended.
    template <typename Write, typename Read>
    static void Beside(Write&& write, Read&& read)
    {
        std::atomic<bool> done{false};
        std::thread writer([&] {
            for (int i = 0; i < kRounds; ++i)
                write();
            done = true;
        });
        int readings = 0;
        while (!done || readings == 0) {
            read();
            ++readings;
        }
        writer.join();
    }
};

} // namespace

TEST_F(QuoteRecordRaces, ARelationRecordReadWhileTheServerSendsItAgain)
{
    TQuoteSymbolRecord* txf = store.CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXF");
    TQuoteSymbolRecord* call = store.CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXO17000C");
    TQuoteSymbolRecord* put = store.CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXO17000P");
    std::memcpy(call->comn, "TXO", 4);
    // The last frame of the relations (count 0): linked and resolved each time.
    const std::string relation = "2,-1,TXO,Options,1,2,4,20240301,2:65535:TXO17000C:17000;2:65535:TXO17000P:17000,3,0,"
                                 "udlystk=2:65535:TXF:17000,";
    ASSERT_EQ(F9(8, 2, relation), 1);
    auto* record = static_cast<records::TRelInfoRecord*>(TSymbol(call).GetRelationData());
    ASSERT_NE(record, nullptr);

    TRelInfo info;
    TSymbol option(call);
    Beside([&] { F9(8, 2, relation); },
           [&] {
               info.Attach(option.GetRelationData());
               ASSERT_EQ(info.GetUnderlyingRecord(), txf);
               ASSERT_EQ(info.GetMemberCount(), 2);
               ASSERT_EQ(info.GetMemberRecord(0), call);
               ASSERT_EQ(info.GetMemberRecord(1), put);
               ASSERT_EQ(info.GetKind(), 4);
           });
    EXPECT_EQ(TSymbol(call).GetRelationData(), record); // rewritten in place
}

TEST_F(QuoteRecordRaces, ATickTableReadWhileItsVersionRelinksTheExchange)
{
    TQuoteSymbolRecord* txf = store.CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXF");
    txf->prctp = 1;
    ASSERT_EQ(F9(12, 2, "exc=2,prctp=1,dp=1,sd=20050101,ed=99991231,fmtprc=0.0:100.0:0.1|100.0:99999999:0.5|,"), 1);
    ASSERT_EQ(F9(12, 2, "exc=2,xtime=20240301080000,"), 1);
    TSymbol symbol(txf);
    void* table = symbol.GetTickBeatEntry();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(static_cast<records::TTickBeatEntry*>(table)->DecimalPoint, 1);

    Beside([&] { F9(12, 2, "exc=2,xtime=20240301080000,"); }, [&] { ASSERT_EQ(symbol.GetTickBeatEntry(), table); });
}

} // namespace quoterecordraces_test
