// A link that ends inside a frame: the server sends part of a frame (cut after every byte of
// it) and drops the link. The next link's first frames (its log-in answers) must all arrive
// whole, and nothing of the cut frame may reach a window, joined to the new link's bytes or not.
#include "quote/quotekernel.h"

#include "platform/core/messages.h"
#include "platform/core/namedlock.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace cutateverybyte_test {

namespace {

using plat::test::PumpUntil;
using plat::test::QuoteServer;
using records::TQuoteSymbolRecord;

// A window that counts the quote notices of each kind it gets.
class Probe {
public:
    Probe()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE)
                ++counts_[l & 0xFFFF];
            return 0;
        });
    }
    ~Probe() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    int Count(int format, int subtype) const
    {
        const auto it = counts_.find(format | subtype << 8);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    HWND hwnd_ = 0;
    std::map<LPARAM, int> counts_;
};

class CutAtEveryByte : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (root_.Path() + "userconfig").c_str(), 1);
        kernel_ = std::make_unique<TQuoteKernel>(0, root_.Path());
        kernel_->Execute();
        kernel_->RegisterWindow(TQuoteKernel::wkUtility, utility_.Handle());
        kernel_->RegisterWindow(TQuoteKernel::wkAcctInfo, account_.Handle());
        server_.SetResponder([](const plat::test::QuoteClientFrame& f) {
            return f.kind == plat::test::QuoteClientFrame::Login
                ? QuoteServer::LoginResult(11, "Welcome") + QuoteServer::LoginResult(25)
                : std::string();
        });
        marker_ = kernel_->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2317");
        cut_ = kernel_->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
        ASSERT_TRUE(marker_ && cut_);
        kernel_->RegisterSymbol(markerWindow_.Handle(), marker_);
        kernel_->RegisterSymbol(cutWindow_.Handle(), cut_);
        ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
    }
    void TearDown() override
    {
        kernel_->UnregisterSymbol(markerWindow_.Handle(), marker_);
        kernel_->UnregisterSymbol(cutWindow_.Handle(), cut_);
        kernel_.reset();
        unsetenv("XDG_CONFIG_HOME");
    }

    // Connects, logs in and checks both answers came whole. Call through ASSERT_NO_FATAL_FAILURE.
    void ConnectAndLogIn()
    {
        const int ups = utility_.Count(90, 1);
        kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(kernel_->OnLine());
        ASSERT_TRUE(server_.WaitForClient(++connections_));
        ASSERT_TRUE(PumpUntil([&] { return utility_.Count(90, 1) > ups; }));
        const int echoes = account_.Count(14, 11);
        const int ends = account_.Count(14, 25);
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "user01");
        std::strcpy(login.Password, "pw123");
        std::strcpy(login.Software, "SW01");
        ASSERT_EQ(kernel_->LoginServer(&login), 0);
        ASSERT_TRUE(PumpUntil([&] { return account_.Count(14, 25) > ends; }));
        EXPECT_EQ(account_.Count(14, 11), echoes + 1);
        EXPECT_EQ(account_.Count(14, 25), ends + 1);
    }

    plat::test::TempAppRoot root_;
    QuoteServer server_;
    Probe utility_;
    Probe account_;
    Probe markerWindow_;
    Probe cutWindow_;
    std::unique_ptr<TQuoteKernel> kernel_;
    TQuoteSymbolRecord* marker_ = nullptr;
    TQuoteSymbolRecord* cut_ = nullptr;
    int connections_ = 0;
};

TEST_F(CutAtEveryByte, AFrameCutAndDroppedLeavesTheNextLinkWhole)
{
    const std::string frame =
        QuoteServer::RealTimeFrame(1, "2330", 2, std::string(QuoteServer::Field(4, 10000)) + QuoteServer::Field(8, 1));
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
        // A marker frame ahead of the cut bytes: once its notice is in, so are they.
        const int markers = markerWindow_.Count(1, 2);
        ASSERT_TRUE(
            server_.Send(QuoteServer::RealTimeFrame(1, "2317", 2, QuoteServer::Field(4, 5000)) + frame.substr(0, cut)));
        ASSERT_TRUE(PumpUntil([&] { return markerWindow_.Count(1, 2) > markers; })) << cut;
        const int downs = utility_.Count(90, 2);
        server_.Drop();
        ASSERT_TRUE(PumpUntil([&] { return utility_.Count(90, 2) > downs; })) << cut;
        ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn()) << "cut after byte " << cut;
        ASSERT_EQ(cutWindow_.Count(1, 2), 0) << "cut after byte " << cut << " reached a window";
        if (HasFailure())
            return;
    }
    // Whole, it is taken once.
    ASSERT_TRUE(server_.Send(frame));
    ASSERT_TRUE(PumpUntil([&] { return cutWindow_.Count(1, 2) == 1; }));
    const TNamedLock fieldsLock("KVRTQ_SymbolRecordFields");
    TLockGuard held(fieldsLock);
    EXPECT_DOUBLE_EQ(cut_->LAST, 100.0);
}

} // namespace

} // namespace cutateverybyte_test
