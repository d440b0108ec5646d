// The tests that run a local market in their own process and drive the real BrokerLink against
// it: the root's settings for the market's broker, the market's trading day, and the order link
// (and, for tests of quotes, the quote link) opened, connected and logged in as the
// demonstration user, then stopped again.
#pragma once

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/net/connectmanager.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "testsupport/localmarket/localmarket.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat::test {

// The root's order settings: the local market's broker and symbols from the order server; the
// user's settings under the root.
inline void WriteLocalMarketSettings(TempAppRoot& root)
{
    root.Write("Order/Config/System.ini", "[System]\nBrokerName=LOCAL\n[Property]\nUseOrderSymbols=1\n");
    setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
}

// The market on its data file, on the tests' trading day 2026-12-17 from 09:30.
inline localmarket::Options LocalMarketDay(const char* data)
{
    localmarket::Options o;
    o.data = data;
    o.tradeDate = 20261217;
    o.startTime = 93000;
    return o;
}

// BrokerLink bound from the root's CommonLib into order, its notices sent to window, connected to
// the market's order port and logged in as the demonstration user; call through
// ASSERT_NO_FATAL_FAILURE.
inline void LogInLocalOrders(TempAppRoot& root, localmarket::LocalMarket& market, HWND window,
                             std::unique_ptr<TOrderInterface>& order)
{
    order = std::make_unique<TOrderInterface>(root.Path() + "CommonLib");
    ASSERT_TRUE(brokerlink::OpenOrderReport && brokerlink::Execute && brokerlink::Connecter);
    brokerlink::OpenOrderReport(window);
    brokerlink::Execute();
    brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(market.OrderPort()));
    ASSERT_TRUE(PumpUntil([&] { return market.Orders().Connections() == 1; }));
    records::TOrderLoginRecord login{};
    login.LoginKind = ' ';
    std::strcpy(login.IdentityNo, "demo");
    std::strcpy(login.Password, "demo1234");
    ASSERT_EQ(1, brokerlink::LoginOrderServer(&login));
}

// Stops the link that LogInLocalOrders opened, if it did.
inline void CloseLocalOrders(HWND window, std::unique_ptr<TOrderInterface>& order)
{
    if (order) {
        brokerlink::CloseOrderReport(window);
        brokerlink::Terminate();
    }
    order.reset();
}

// PriceLink bound from the root's CommonLib into quote, its notices sent to window, connected to
// the market's quote port and logged in as the demonstration user. connected and accepted tell
// whether window has had the connection's notice (format 90, subtype 1) and the accepted log-in's
// (format 14, subtype 25). Call through ASSERT_NO_FATAL_FAILURE; CloseLocalQuotes stops it.
inline void LogInLocalQuotes(TempAppRoot& root, localmarket::LocalMarket& market, HWND window,
                             std::unique_ptr<TQuoteInterface>& quote, const std::function<bool()>& connected,
                             const std::function<bool()>& accepted)
{
    quote = std::make_unique<TQuoteInterface>(root.Path() + "CommonLib");
    ASSERT_TRUE(pricelink::SetParentHandle && pricelink::Execute && pricelink::Connecter && pricelink::LoginServer);
    pricelink::SetParentHandle(window);
    pricelink::OpenUtilityStatus(window);
    pricelink::OpenAcctInfo(window);
    pricelink::Execute();
    pricelink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(market.QuotePort()));
    ASSERT_TRUE(market.Quotes().WaitForClient(1));
    ASSERT_TRUE(PumpUntil(connected));
    records::TQuoteLoginRecord login{};
    std::strcpy(login.UserId, "demo");
    std::strcpy(login.Password, "demo1234");
    std::strcpy(login.Software, "VANTORO");
    pricelink::LoginServer(&login);
    ASSERT_TRUE(PumpUntil(accepted));
}

// Stops the link that LogInLocalQuotes opened, if it did.
inline void CloseLocalQuotes(std::unique_ptr<TQuoteInterface>& quote)
{
    if (quote)
        pricelink::Terminate();
    quote.reset();
}

// How many of the collected order notices are of that kind with that parameter.
inline int CountNotices(const std::vector<std::pair<WPARAM, LPARAM>>& notices, WPARAM kind, LPARAM l)
{
    int n = 0;
    for (const auto& [w, got] : notices)
        n += w == kind && got == l;
    return n;
}

} // namespace plat::test
