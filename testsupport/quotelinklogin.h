// The steps that bring the real PriceLink up against the loopback test quote server, shared by
// the windows' link tests (quotelink.h) and the boards' benchmarks: a window for the link's
// notices, the link started and connected, the log-in (user01 / pw123 / SW01, which the server's
// default log-in script accepts) sent. No gtest here: each step says whether it held.
#pragma once

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <cstdint>
#include <cstring>

namespace plat::test {

// A window for the link's notices that counts in loggedIn the log-ins they tell of.
inline HWND QuoteLoginTarget(int& loggedIn)
{
    return plat::CreateMessageTarget([&loggedIn](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m == WM_QUOTEUPDATE && l == QuoteNotice(14, 25))
            ++loggedIn;
        return 0;
    });
}

// The link given its notices' window, started and connected to the server on loopback; whether
// the server holds the client.
inline bool ConnectQuoteLink(HWND main, QuoteServer& server)
{
    pricelink::SetParentHandle(main);
    pricelink::OpenAcctInfo(main);
    pricelink::Execute();
    pricelink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    return server.WaitForClient(1);
}

// The log-in sent until the link takes it; whether it did in time.
inline bool SendQuoteLogin()
{
    records::TQuoteLoginRecord login{};
    std::strcpy(login.UserId, "user01");
    std::strcpy(login.Password, "pw123");
    std::strcpy(login.Software, "SW01");
    return PumpUntil([&] { return pricelink::LoginServer(&login) == 0; });
}

} // namespace plat::test
