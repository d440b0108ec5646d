// The test host of an order window or an order library driven as a window drives it: the order
// root (DeskApi registered to a host window of the test, TicketPrefs held loaded) and the real
// order link connected to the loopback test order server. A fixture of a folder's tests derives
// from it, names the libraries its window binds when not all of them, and adds its window.
#pragma once

#include "testsupport/orderlinkfixture.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat::test {

class OrderWindowHost : public OrderRootFixture, protected OrderLinkFixture {
protected:
    // Every library an order window binds, and the language texts.
    static std::vector<std::string> OrderWindowLibraries()
    {
        return {
            "CommonLib/DeskApi.so",   "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so",  "CommonLib/BrokerLink.so",
            "CommonLib/PriceLink.so", "CommonLib/TongueBox.so",   "CommonLib/TicketKit.so", "Language"};
    }

    // The order settings, the parts copied from the build's root (DeskApi and TicketPrefs among
    // them), WriteRootFiles(), DeskApi registered, RootReady(), TicketPrefs loaded, and BrokerLink
    // connected to the test order server; call through ASSERT_NO_FATAL_FAILURE.
    void OpenOrderWindowRoot(const std::vector<std::string>& parts = OrderWindowLibraries())
    {
        WriteOrderSettings(Root);
        for (const std::string& part : parts)
            ASSERT_TRUE(Root.CopyFromBuildRoot(part.c_str())) << part;
        WriteRootFiles();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(OpenDeskHost({}));
        RootReady();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        ASSERT_NO_FATAL_FAILURE(ConnectOrderLink(Root));
    }

    // The same root before the log-in: the parts and the order initial set-up copied, DeskApi
    // registered, TicketPrefs loaded and BrokerLink bound as the modules bind it, its link not
    // opened; call through ASSERT_NO_FATAL_FAILURE.
    void OpenOrderWindowRootBeforeLogIn(std::vector<std::string> parts = OrderWindowLibraries())
    {
        WriteOrderSettings(Root);
        parts.push_back("CommonLib/OrderInitialSetup");
        for (const std::string& part : parts)
            ASSERT_TRUE(Root.CopyFromBuildRoot(part.c_str())) << part;
        ASSERT_NO_FATAL_FAILURE(OpenDeskHost({}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        order_ = std::make_unique<TOrderInterface>(Root.Path() + "CommonLib");
        ASSERT_TRUE(brokerlink::OnLine);
        ASSERT_FALSE(brokerlink::OnLine());
    }

    // Logs in by the account (see LogInAccount) and waits until the link has listed the accounts.
    void LogInAndWait(char kind, const char* number, int authority = 0)
    {
        ASSERT_NO_FATAL_FAILURE(LogInAccount(kind, number, authority));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
    }

    // The link stopped, then the libraries and the host window let go; the window under test
    // goes before this.
    void CloseOrderWindowRoot()
    {
        CloseOrderLink();
        CloseDeskHost();
    }

    // Files a case needs in the root before the libraries load: it may change the order settings
    // and the copied parts.
    virtual void WriteRootFiles() { }
    // Called once DeskApi answers, before the link opens: a module test attaches its frame here.
    virtual void RootReady() { }
};

} // namespace plat::test
