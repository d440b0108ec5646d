// Compressed transfers (category 13) as a broken or hostile order server sends them, through the
// kernel's own threads: chunks whose raw length lies, transfers inside transfers, a transfer that
// holds a larger one, cut transfers and bombs. The first three read outside their buffers or
// overflowed the stack before; a sanitizer build shows it.
#include "order/brokerlink/orderkernel.h"

#include "common/net/connectmanager.h"
#include "testsupport/hostilewire.h"
#include "testsupport/orderkernelfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace compressedtransfer_test {

namespace {

namespace hostile = plat::test::hostile;
using plat::test::OrderServer;
using plat::test::PumpUntil;

class CompressedTransfers : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    void SetUp() override
    {
        OrderKernelFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartConnected());
    }

    void Connect() { ConnectKernel(); }

    int Count(int category, int function) const { return CountKind(NoticeKind(category, function)); }

    // Sends the bytes and then a marker body; the kernel handles bodies in order, so once the
    // marker's notice is in, everything before it has been dealt with.
    void SendAndSettle(const std::string& bytes)
    {
        const int markers = Count(12, 4);
        ASSERT_TRUE(server_.SendRaw(bytes + hostile::OrderEnvelope("1=12;2=4;")));
        ASSERT_TRUE(PumpUntil([&] { return Count(12, 4) > markers; }, 30000));
    }

    std::string ExceptionLog() const
    {
        std::string all;
        for (const char* day : {"001_SAT", "002_SUN", "003_MON", "004_TUE", "005_WED", "006_THU", "007_FRI"}) {
            std::ifstream in(kernel_->OrderFolder(8) + "/" + day + ".log", std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            all += s.str();
        }
        return all;
    }
};

// A transfer of one progress body (2-9), its chunks broken as the case says.
hostile::OrderTransfer ProgressTransfer()
{
    hostile::OrderTransfer t;
    t.compressed = hostile::Gzip(hostile::OrderEnvelope("1=2;2=9;"));
    t.chunkSize = 16;
    return t;
}

TEST_F(CompressedTransfers, ARawLengthThatLiesDropsTheTransfer)
{
    struct Case {
        const char* chunk; // put among the honest chunks of a transfer of one progress body
        // Else the body parser refuses the chunk itself: it adds nothing, and the transfer
        // around it is whole.
        bool reachesKernel;
    } cases[] = {
        {"1=13;2=2;26=ABCDEFGH;261=4000;", true}, // the count behind the data claims more
        {"1=13;2=2;26=ABCDEFGH;261=5;", true}, // or less
        {"1=13;2=2;261=8;26=ABCDEFGH;261=4000;", true}, // a second count behind the first
        {"1=13;2=2;261=3;", true}, // a count without data
        {"1=13;2=2;261=4000;26=ABCDEFGH;", false}, // a count before the data claims more
    };
    auto dropped = [&] {
        const std::string log = ExceptionLog();
        int n = 0;
        for (std::size_t at = log.find("<ZipChunk : Transfer Dropped><"); at != std::string::npos;
             at = log.find("<ZipChunk : Transfer Dropped><", at + 1))
            ++n;
        return n;
    };
    for (const Case& c : cases) {
        std::vector<std::string> bodies = hostile::OrderTransferBodies(ProgressTransfer());
        bodies.insert(bodies.begin() + 2, c.chunk);
        const int before = dropped();
        const int dispatched = Count(2, 9);
        SendAndSettle(hostile::OrderEnvelopes(bodies));
        EXPECT_EQ(Count(2, 9) - dispatched, c.reachesKernel ? 0 : 1) << c.chunk;
        EXPECT_EQ(dropped() - before, c.reachesKernel ? 1 : 0) << c.chunk;
    }
    // The link goes on: an honest transfer after them is dispatched.
    SendAndSettle(hostile::OrderTransferEnvelopes(ProgressTransfer()));
    EXPECT_EQ(Count(2, 9), 2);
    EXPECT_TRUE(kernel_->OnLine());
}

TEST_F(CompressedTransfers, TransfersInsideATransferAreDropped)
{
    // A content that carries another transfer's end (which would inflate the outer chunks again,
    // and again), a whole inner transfer, and bodies of its own around them.
    const std::string content = hostile::OrderEnvelope("1=2;2=9;") + hostile::OrderEnvelope("1=13;2=3;") +
        hostile::OrderTransferOf(hostile::OrderEnvelope("1=2;2=30;")) + hostile::OrderEnvelope("1=9;2=15;");
    SendAndSettle(hostile::OrderTransferOf(content));
    EXPECT_EQ(Count(2, 9), 1);
    EXPECT_EQ(Count(9, 15), 1);
    EXPECT_EQ(Count(2, 30), 0);
    EXPECT_NE(ExceptionLog().find("<ZipEnd : Inner Transfer Dropped><Bodies="), std::string::npos);

    // Forty levels deep: only the outermost is opened.
    SendAndSettle(hostile::OrderNestedTransfers(hostile::OrderEnvelope("1=2;2=31;"), 40));
    EXPECT_EQ(Count(2, 31), 0);
    EXPECT_TRUE(kernel_->OnLine());
}

TEST_F(CompressedTransfers, ATransferHoldingALargerOneLeavesItsParserAlone)
{
    // The inner transfer's content is many times the outer one's: inflating it where the outer
    // content is being read would free that under its reader.
    std::string large;
    for (int i = 0; i < 2000; ++i)
        large += hostile::OrderEnvelope("1=2;2=32;13=" + std::to_string(100000 + i) + ";");
    const std::string content = hostile::OrderTransferOf(large) + hostile::OrderEnvelope("1=9;2=15;");
    SendAndSettle(hostile::OrderTransferOf(content));
    EXPECT_EQ(Count(2, 32), 0);
    EXPECT_EQ(Count(9, 15), 1);
    // Sent on its own, the large content is dispatched whole.
    SendAndSettle(hostile::OrderTransferOf(large));
    EXPECT_EQ(Count(2, 32), 2000);
}

TEST_F(CompressedTransfers, CutTransfersLeaveNothingBehind)
{
    // A content that ends inside an envelope: the next transfer's first body is whole.
    std::string cut = hostile::OrderEnvelope("1=2;2=9;");
    cut += hostile::OrderEnvelope("1=2;2=30;").substr(0, 40);
    SendAndSettle(hostile::OrderTransferOf(cut));
    SendAndSettle(hostile::OrderTransferOf(hostile::OrderEnvelope("1=9;2=15;")));
    EXPECT_EQ(Count(2, 9), 1);
    EXPECT_EQ(Count(2, 30), 0);
    EXPECT_EQ(Count(9, 15), 1);

    // A transfer without its end is forgotten by the next start.
    hostile::OrderTransfer first = ProgressTransfer();
    first.end = false;
    SendAndSettle(hostile::OrderTransferEnvelopes(first));
    SendAndSettle(hostile::OrderTransferOf(hostile::OrderEnvelope("1=2;2=31;")));
    EXPECT_EQ(Count(2, 9), 1);
    EXPECT_EQ(Count(2, 31), 1);

    // A transfer cut by the link's end does not continue on the next link.
    hostile::OrderTransfer head = ProgressTransfer();
    head.end = false;
    head.chunks = 2;
    SendAndSettle(hostile::OrderTransferEnvelopes(head));
    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return Count(1001, 2) == 1; }));
    Connect();
    hostile::OrderTransfer tail = ProgressTransfer();
    const std::vector<std::string> all = hostile::OrderTransferBodies(tail);
    SendAndSettle(hostile::OrderEnvelopes(std::vector<std::string>(all.begin() + 3, all.end())));
    EXPECT_EQ(Count(2, 9), 1);
}

TEST_F(CompressedTransfers, BombsStopAtTheirBound)
{
    // Just beyond the bound of inflated content: dropped without a notice.
    hostile::OrderTransfer bomb;
    bomb.compressed = hostile::GzipRepeated(std::string(1024, 'A'), TOrderKernel::MaxInflatedTransfer / 1024 + 1);
    bomb.chunkSize = 2048;
    SendAndSettle(hostile::OrderTransferEnvelopes(bomb));
    EXPECT_NE(ExceptionLog().find("<ZipEnd : Transfer Dropped><Inflated Beyond="), std::string::npos);

    // Many envelopes in a small transfer, within the bound: every one is dispatched.
    SendAndSettle(hostile::OrderTransferOf(hostile::OrderEnvelopes(std::vector<std::string>(5000, "1=2;2=33;"))));
    EXPECT_EQ(Count(2, 33), 5000);
    EXPECT_TRUE(kernel_->OnLine());
}

} // namespace

} // namespace compressedtransfer_test
