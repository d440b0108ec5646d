// The real PriceLink of the boards' benchmarks: bound from the build's application root (or the
// one the environment names), connected to the loopback test quote server and logged in, closed
// at the end of the run.
#pragma once

#include "common/bindings/quoteinterface.h"
#include "platform/core/messages.h"
#include "testsupport/quotelinklogin.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace benchquotelink {

// The application root the build lays out (where PriceLink is), unless the environment names one.
inline std::string AppRoot()
{
    if (const char* root = std::getenv("VANTORO_APP_ROOT"); root && *root)
        return root;
#ifdef VANTORO_BUILD_APP_ROOT
    return VANTORO_BUILD_APP_ROOT;
#else
    return "app";
#endif
}

class LoggedInQuoteLink {
public:
    // PriceLink bound from the root's CommonLib.
    explicit LoggedInQuoteLink(const std::string& appRoot) : appRoot_(appRoot), quote_(appRoot + "/CommonLib") { }
    LoggedInQuoteLink(const LoggedInQuoteLink&) = delete;
    LoggedInQuoteLink& operator=(const LoggedInQuoteLink&) = delete;

    // Whether PriceLink was found (said on standard error when not).
    bool Found() const
    {
        if (pricelink::Execute)
            return true;
        std::fprintf(stderr, "PriceLink not found under %s/CommonLib\n", appRoot_.c_str());
        return false;
    }
    // The server told to accept the log-in and push the exchanges' class information of the
    // trade date, the link connected to it and logged in; a wait that runs out leaves the run to
    // find the figures missing.
    void LogIn(plat::test::QuoteServer& server, std::vector<int> exchanges, std::uint32_t tradeDate)
    {
        plat::test::QuoteLoginScript script;
        script.exchanges = std::move(exchanges);
        script.tradeDate = tradeDate;
        server.ServeLogins(script);
        main_ = plat::test::QuoteLoginTarget(loggedIn_);
        plat::test::ConnectQuoteLink(main_, server);
        plat::test::SendQuoteLogin();
        plat::test::PumpUntil([&] { return loggedIn_ > 0; });
    }
    void Close()
    {
        pricelink::CloseAcctInfo(main_);
        pricelink::Terminate();
        DestroyWindow(main_);
    }

private:
    std::string appRoot_;
    TQuoteInterface quote_;
    HWND main_ = 0;
    int loggedIn_ = 0;
};

} // namespace benchquotelink
