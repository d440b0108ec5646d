// PriceLink from the build's application root logged in to a local market in the test's process,
// as the terminal's run command serves it: its stocks, warrants, futures and option chain trade
// once Start is called. A base of the quote windows' tests, which follow its symbols; the
// window tests' base (LocalMarketWindowTest) needs LOCALMARKET_DATA, the market's data file.
#pragma once

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "testsupport/localmarket/localmarket.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace plat::test {

// The build's application root, taken as the program starts: a test's own root (TempAppRoot)
// names itself in VANTORO_APP_ROOT while it lives, but PriceLink is loaded from the build's.
inline const std::string kBuildAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

class LocalMarketQuotes {
protected:
    // Call through ASSERT_NO_FATAL_FAILURE; dataFile is the market's data (localmarket.ini). With
    // trading the market's updates start once its reference data is filed.
    void OpenMarketQuotes(const std::string& dataFile, double rate = 40, bool trading = true)
    {
        ASSERT_FALSE(kBuildAppRoot.empty());
        localmarket::Options o;
        o.data = dataFile;
        o.tradeDate = 20261217;
        o.startTime = 93000;
        o.rate = rate;
        o.messages = false;
        market = std::make_unique<localmarket::LocalMarket>(o);
        ASSERT_TRUE(market->Ok()) << market->Error();
        quote = std::make_unique<TQuoteInterface>(kBuildAppRoot + "/CommonLib");
        main = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE && (l & 0xFFFF) == QuoteNotice(14, 25))
                ++accepted;
            return 0;
        });
        pricelink::SetParentHandle(main);
        pricelink::OpenAcctInfo(main);
        pricelink::Execute();
        pricelink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(market->QuotePort()));
        ASSERT_TRUE(market->Quotes().WaitForClient(1));
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "demo");
        std::strcpy(login.Password, "demo1234");
        std::strcpy(login.Software, "VANTORO");
        ASSERT_TRUE(PumpUntil([&] { return pricelink::LoginServer(&login) == 0; }));
        ASSERT_TRUE(PumpUntil([&] { return accepted > 0; }));
        // The reference data: the stocks and the option chain are filed.
        if (!trading)
            return;
        ASSERT_TRUE(PumpUntil([&] { return Symbol(1, "2330") && Symbol(2, "TXO22800A7", 3); }, 30000));
        market->Start();
    }

    void CloseMarketQuotes()
    {
        if (quote) {
            pricelink::CloseAcctInfo(main);
            pricelink::Terminate();
            quote.reset();
        }
        if (main)
            DestroyWindow(main);
        main = 0;
        market.reset();
    }

    // The filed record of a code (under any sub-exchange unless one is named), or none.
    static records::TQuoteSymbolRecord* Symbol(int exchange, const std::string& code, int subExchange = 0xFFFF)
    {
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(exchange);
        key.sexc = static_cast<std::uint16_t>(subExchange);
        std::strncpy(key.sno, code.c_str(), sizeof key.sno - 1);
        records::TQuoteSymbolRecord* record = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
        if (!record && subExchange == 0xFFFF) {
            key.sexc = 0;
            record = pricelink::FindSymbol(&key);
        }
        return record;
    }

    std::unique_ptr<localmarket::LocalMarket> market;
    std::unique_ptr<TQuoteInterface> quote;
    HWND main = 0;
    int accepted = 0;
};

// The base of a quote window's test: the trading local market.
class LocalMarketWindowTest : public ::testing::Test, protected LocalMarketQuotes {
protected:
    explicit LocalMarketWindowTest(double rate = 40) : rate_(rate) { }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMarketQuotes(LOCALMARKET_DATA, rate_)); }
    void TearDown() override { CloseMarketQuotes(); }

private:
    double rate_;
};

} // namespace plat::test
