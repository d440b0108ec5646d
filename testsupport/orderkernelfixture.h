// The fixture of the tests that drive BrokerLink's order kernel itself (not the library) against
// the loopback test order server: an application root, a report window of the test that
// collects the order notices and messages, the kernel started with that window registered,
// connected and logged in. Kernel is the kernel's class; the fixture names only the members it
// calls, so the test kit does not depend on the order libraries.
#pragma once

#include "common/contracts/ordernotices.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace plat::test {

// An order notice or message as the report window received it.
struct KernelNotice {
    UINT message;
    WPARAM kind;
    LPARAM lParam;
    bool operator==(const KernelNotice&) const = default;
};

template <class Kernel>
class OrderKernelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE || msg == WM_ORDERMESSAGE)
                notices_.push_back({msg, w, l});
            return 0;
        });
    }
    void TearDown() override
    {
        kernel_.reset();
        if (window_)
            DestroyWindow(window_);
        window_ = 0;
    }

    // Makes the kernel (unless a test made it already), starts it and registers the report
    // window; call through ASSERT_NO_FATAL_FAILURE.
    void StartKernel()
    {
        if (!kernel_)
            kernel_ = std::make_unique<Kernel>();
        kernel_->StartKernel();
        ASSERT_EQ(kernel_->RegisterReportWindow(window_, true), 1);
    }

    // Connects to the test server. The link announces the connection when its connect returns,
    // before the server may have taken it, so this waits for both; call through
    // ASSERT_NO_FATAL_FAILURE.
    void ConnectKernel()
    {
        const int connections = server_.Connections();
        const int announced = Count(NoticeKind(1001, 1), 0);
        kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(kernel_->OnLine());
        ASSERT_TRUE(PumpUntil([&] {
            return server_.Connections() > connections && server_.ClientConnected() &&
                Count(NoticeKind(1001, 1), 0) > announced;
        }));
    }

    // The kernel started and connected; call through ASSERT_NO_FATAL_FAILURE.
    void StartConnected()
    {
        ASSERT_NO_FATAL_FAILURE(StartKernel());
        ASSERT_NO_FATAL_FAILURE(ConnectKernel());
    }

    // Logs in by account at branch 9A95, the server accepting with the accounts given, and waits
    // for the end of the account list; call through ASSERT_NO_FATAL_FAILURE.
    void LogInKernel(char kind, const char* account, const char* password, std::vector<OrderServer::Account> accounts)
    {
        server_.AcceptLogin({kind, "9A95", account, "", password, std::move(accounts), 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, account);
        std::strcpy(login.Password, password);
        login.LoginKind = kind;
        const int ends = Count(NoticeKind(9, 1), -1);
        ASSERT_EQ(kernel_->LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > ends; }));
    }

    // The notices and messages of that kind and lParam (of that kind alone), whichever message
    // carried them.
    int Count(WPARAM kind, LPARAM lParam) const
    {
        int n = 0;
        for (const KernelNotice& x : notices_)
            n += x.kind == kind && x.lParam == lParam;
        return n;
    }
    int CountKind(WPARAM kind) const
    {
        int n = 0;
        for (const KernelNotice& x : notices_)
            n += x.kind == kind;
        return n;
    }
    bool Has(const KernelNotice& notice) const
    {
        for (const KernelNotice& x : notices_)
            if (x == notice)
                return true;
        return false;
    }

    TempAppRoot root_;
    OrderServer server_;
    std::unique_ptr<Kernel> kernel_;
    HWND window_ = 0;
    std::vector<KernelNotice> notices_;
};

} // namespace plat::test
