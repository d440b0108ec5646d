// The real quote link of the windows' link tests: PriceLink bound from an application root's
// CommonLib as a window binds it, connected to the loopback test quote server and logged in
// (user01 / pw123 / SW01, which the server's default log-in script accepts). A second base of
// the test fixtures; the server's log-in script is set before OpenQuoteLink.
#pragma once

#include "common/bindings/quoteinterface.h"
#include "platform/core/messages.h"
#include "platform/core/namedlock.h"
#include "testsupport/quotelinklogin.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace plat::test {

class QuoteLink {
protected:
    // Call through ASSERT_NO_FATAL_FAILURE.
    void OpenQuoteLink(const std::string& appRoot, plat::test::QuoteServer& server)
    {
        quote = std::make_unique<TQuoteInterface>(appRoot + "/CommonLib");
        ASSERT_NE(pricelink::Execute, nullptr);
        main = QuoteLoginTarget(loggedIn);
        ASSERT_TRUE(ConnectQuoteLink(main, server));
        ASSERT_TRUE(SendQuoteLogin());
        ASSERT_TRUE(plat::test::PumpUntil([&] { return loggedIn > 0; }));
    }

    // What read() reads of the link's records, read as the windows read it: under the lock the
    // link's frame thread writes a record's fields under. read must not call into the link.
    template <typename Read>
    static auto UnderFieldsLock(Read&& read)
    {
        static const TNamedLock fields("KVRTQ_SymbolRecordFields");
        TLockGuard held(fields);
        return read();
    }

    void CloseQuoteLink()
    {
        if (quote) {
            pricelink::CloseAcctInfo(main);
            pricelink::Terminate();
            quote.reset();
        }
        DestroyWindow(main);
        main = 0;
    }

    std::unique_ptr<TQuoteInterface> quote;
    HWND main = 0;
    int loggedIn = 0;
};

} // namespace plat::test
