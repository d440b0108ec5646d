// A link that ends inside an envelope: the server sends part of an envelope (cut after every
// byte of it: header, body, checksum, and every byte of a compressed transfer) and drops the
// link. The next link's first envelopes (its log-in answers) must all arrive whole, and nothing
// of the cut envelope may reach a handler, joined to the new link's bytes or not.
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderkernel.h"

#include "common/net/connectmanager.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "testsupport/hostilewire.h"
#include "testsupport/orderkernelfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace cutateverybyte_test {

namespace {

namespace hostile = plat::test::hostile;
using plat::test::OrderServer;
using plat::test::PumpUntil;

OrderServer::Account ServerAccount(const char* number, char type, const char* userId)
{
    OrderServer::Account a;
    a.branch = "9A95";
    a.account = number;
    a.type = type;
    a.userId = userId;
    a.leaderBranch = "9A95";
    a.leaderAccount = "1111111";
    return a;
}

class CutAtEveryByte : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    void SetUp() override
    {
        OrderKernelFixture::SetUp();
        server_.AcceptLogin({'M',
                             "9A95",
                             "1111111",
                             "",
                             "pw",
                             {ServerAccount("1111111", 'M', "A123456789"), ServerAccount("2222222", 'S', "B987654321")},
                             0,
                             ""});
        ASSERT_NO_FATAL_FAILURE(StartConnected());
    }

    int Notices(int category, int function) const { return CountKind(NoticeKind(category, function)); }

    // Sends the first `cut` bytes of `bytes` behind a marker body and ends the link once the
    // marker is in (the cut bytes came in the same read or before the end); then connects again
    // and logs in. Call through ASSERT_NO_FATAL_FAILURE.
    void CutThenLogIn(const std::string& bytes, std::size_t cut)
    {
        const int markers = Notices(12, 4);
        const int downs = CountKind(NoticeKind(1001, 2));
        ASSERT_TRUE(server_.SendRaw(hostile::OrderEnvelope("1=12;2=4;") + bytes.substr(0, cut)));
        ASSERT_TRUE(PumpUntil([&] { return Notices(12, 4) > markers; })) << cut;
        server_.Drop();
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(1001, 2)) > downs; })) << cut;
        ASSERT_NO_FATAL_FAILURE(ConnectKernel());

        const int accounts = Notices(9, 1);
        const int ends = Count(NoticeKind(9, 1), -1);
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw");
        login.LoginKind = 'M';
        ASSERT_EQ(kernel_->LoginOrderServer(&login), 1) << cut;
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > ends; })) << cut;
        // The end of the list, told once, with both accounts whole.
        EXPECT_EQ(Notices(9, 1) - accounts, 1) << cut;
        const records::AccountRecord* a = FindAccount(kernel_->Lists(), "9A95", "1111111", 'M');
        const records::AccountRecord* b = FindAccount(kernel_->Lists(), "9A95", "2222222", 'S');
        ASSERT_TRUE(a && b) << cut;
        EXPECT_STREQ(a->UserId, "A123456789") << cut;
        EXPECT_STREQ(b->UserId, "B987654321") << cut;
    }
};

TEST_F(CutAtEveryByte, AnEnvelopeCutAndDroppedLeavesTheNextLinkWhole)
{
    // The cut message's notice must never come: neither cut nor joined to the next link's bytes.
    const std::string envelope = hostile::OrderEnvelope("1=2;2=30;13=1101;26=ABCDEFGHIJKLMNOP;");
    for (std::size_t cut = 1; cut < envelope.size(); ++cut) {
        ASSERT_NO_FATAL_FAILURE(CutThenLogIn(envelope, cut));
        ASSERT_EQ(Notices(2, 30), 0) << "cut after byte " << cut << " reached a handler";
        if (HasFailure())
            return;
    }
    // Whole, it is taken once.
    ASSERT_TRUE(server_.SendRaw(envelope + hostile::OrderEnvelope("1=12;2=4;")));
    ASSERT_TRUE(PumpUntil([&] { return Notices(2, 30) == 1; }));
}

TEST_F(CutAtEveryByte, ACompressedTransferCutAndDroppedLeavesNothingBehind)
{
    // A transfer of two bodies in chunks of 48 bytes, cut after every byte of its envelopes:
    // none of its content may be dispatched, and a whole transfer on the next link is taken once.
    const std::string content = hostile::OrderEnvelope("1=2;2=31;13=1101;") + hostile::OrderEnvelope("1=9;2=15;");
    const std::string transfer = hostile::OrderTransferOf(content, 48);
    for (std::size_t cut = 1; cut < transfer.size(); ++cut) {
        ASSERT_NO_FATAL_FAILURE(CutThenLogIn(transfer, cut));
        ASSERT_EQ(Notices(2, 31) + Notices(9, 15), 0) << "cut after byte " << cut << " reached a handler";
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(server_.SendRaw(transfer + hostile::OrderEnvelope("1=12;2=4;")));
    ASSERT_TRUE(PumpUntil([&] { return Notices(9, 15) == 1; }));
    EXPECT_EQ(Notices(2, 31), 1);
}

} // namespace

} // namespace cutateverybyte_test
