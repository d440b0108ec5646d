// The connect thread against a loopback listener: a connect reports connected or failed to the
// dialog's window, a cancel counted during the attempt reports nothing, and the driver's end
// cancels and waits for a connect still running.
#include "modules/pricegate/shared/connectdriver.h"

#include "common/net/connectmanager.h"
#include "components/workthread.h"
#include "platform/core/messages.h"
#include "testsupport/tcplistener.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace connectdriver_test {

namespace {

constexpr auto kDeadline = std::chrono::seconds(20);

template <typename Pred>
bool PumpUntil(Pred pred)
{
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        WaitProcessingMessages(5);
    }
    return true;
}

class ConnectDriverLoopback : public ::testing::Test {
protected:
    ConnectDriverLoopback()
    {
        const std::string folder = dir_.path().toStdString() + "/";
        manager_ = std::make_unique<TConnectManager>(folder, folder);
        target_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            posted_.push_back(msg);
            return 0;
        });
    }
    ~ConnectDriverLoopback() override { DestroyWindow(target_); }

    TConnectDriver::TRequest Typed(int port)
    {
        TConnectDriver::TRequest request;
        request.Kind = logingate::ckTyped;
        request.TypedHost = "127.0.0.1";
        request.TypedPort = std::uint16_t(port);
        return request;
    }

    QTemporaryDir dir_;
    std::unique_ptr<TConnectManager> manager_;
    HWND target_ = 0;
    std::vector<UINT> posted_;
};

} // namespace

TEST_F(ConnectDriverLoopback, ReportsConnectedAndFailed)
{
    plat::test::TcpListener listener;
    ASSERT_TRUE(listener.Listening());
    TConnectDriver driver;
    ASSERT_TRUE(driver.Start(manager_.get(), Typed(listener.Port()), target_));
    ASSERT_TRUE(PumpUntil([&] { return !posted_.empty() && !driver.Running(); }));
    EXPECT_EQ(posted_, std::vector<UINT>{WM_LINKCONNECTED});
    EXPECT_TRUE(manager_->Connected());
    manager_->Disconnect(1);

    // A port nobody listens on.
    const int closed = listener.Port();
    listener.Close();
    posted_.clear();
    ASSERT_TRUE(driver.Start(manager_.get(), Typed(closed), target_));
    ASSERT_TRUE(PumpUntil([&] { return !posted_.empty() && !driver.Running(); }));
    EXPECT_EQ(posted_, std::vector<UINT>{WM_LINKCONNECTFAILED});

    // No manager: nothing starts.
    EXPECT_FALSE(driver.Start(nullptr, Typed(closed), target_));
}

TEST_F(ConnectDriverLoopback, CancelledAttemptPostsNothing)
{
    plat::test::TcpListener listener;
    TConnectDriver driver;
    // The cancel arrives while the connect runs (the manager's event runs on the connect thread).
    manager_->OnConnected = [&](TConnectManager*) { driver.CountCancel(); };
    ASSERT_TRUE(driver.Start(manager_.get(), Typed(listener.Port()), target_));
    ASSERT_TRUE(PumpUntil([&] { return !driver.Running(); }));
    plat::PumpMessages(); // the thread has ended: anything it posted is queued
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(driver.CancelCount(), 1u);
}

TEST_F(ConnectDriverLoopback, DestructionCancelsAndWaitsForTheConnect)
{
    plat::test::TcpListener listener;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> connectReturned{false};
    {
        TConnectDriver driver;
        driver.OnCancel = [&] { cancelled = true; };
        // Holds the connect until the driver's end has run its cancel action.
        manager_->OnConnected = [&](TConnectManager*) {
            while (!cancelled)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            connectReturned = true;
        };
        ASSERT_TRUE(driver.Start(manager_.get(), Typed(listener.Port()), target_));
        ASSERT_TRUE(PumpUntil([&] { return manager_->Connected(); }));
    }
    EXPECT_TRUE(connectReturned);
    plat::PumpMessages(); // the thread has ended: anything it posted is queued
    EXPECT_TRUE(posted_.empty());
}

// A log-in right after a cancel: the cancelled attempt may still be ending; the new one waits for
// it instead of being dropped. An attempt that runs uncancelled is never replaced.
TEST_F(ConnectDriverLoopback, ALogInRightAfterACancelWaitsForTheCancelledAttempt)
{
    struct TSlowManager : TConnectManager {
        using TConnectManager::TConnectManager;
        std::atomic<bool> release{false};
        std::atomic<int> calls{0};
        void ConnectTo(const std::string&, std::uint16_t) override
        {
            ++calls;
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    const std::string folder = dir_.path().toStdString() + "/";
    TSlowManager slow(folder, folder);
    TConnectDriver driver;
    ASSERT_TRUE(driver.Start(&slow, Typed(1), target_));
    ASSERT_TRUE(PumpUntil([&] { return slow.calls.load() == 1; }));
    EXPECT_FALSE(driver.Start(&slow, Typed(1), target_));

    driver.CountCancel();
    // The cancelled attempt ends a little later, while the new start waits for it.
    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        slow.release = true;
    });
    EXPECT_TRUE(driver.Start(&slow, Typed(1), target_));
    ender.join();
    EXPECT_TRUE(PumpUntil([&] { return slow.calls.load() == 2 && !driver.Running(); }));
}

// The count-down a failed attempt opens, clicked at once: that attempt's thread has reported but
// may not have ended (a loaded machine runs it a moment later). The new attempt waits for it
// rather than the click being lost.
TEST_F(ConnectDriverLoopback, AConnectAskedForAsTheReportArrivesWaitsForThatAttemptsEnd)
{
    int closed = 0;
    {
        plat::test::TcpListener listener;
        closed = listener.Port();
        listener.Close();
    }
    TConnectDriver driver;
    std::atomic<bool> release{false};
    driver.AfterReport = [&] {
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(driver.Start(manager_.get(), Typed(closed), target_));
    ASSERT_TRUE(PumpUntil([&] { return !posted_.empty(); }));
    EXPECT_TRUE(driver.Running());
    EXPECT_FALSE(driver.Attempting());

    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    EXPECT_TRUE(driver.Start(manager_.get(), Typed(closed), target_));
    ender.join();
    EXPECT_TRUE(PumpUntil([&] { return posted_.size() == 2 && !driver.Running(); }));
    EXPECT_EQ(posted_, (std::vector<UINT>{WM_LINKCONNECTFAILED, WM_LINKCONNECTFAILED}));
}

} // namespace connectdriver_test
