// The local market's order desk: reads the order bodies the order server receives (new
// orders, changes and deletes), checks them against the market (known symbol, the right
// account for its kind, a price on the tick grid within the day's limits, a quantity), and
// answers each with its order report (1-1: 'Y' accepted, 'E' refused with the server's text).
// Market orders fill at once at the last price, limit orders when the last price reaches
// them (at once when it already has), each fill a match report (1-2) after the order's report.
#pragma once

#include "testsupport/localmarket/market.h"
#include "testsupport/orderserver.h"

#include <mutex>
#include <string>
#include <vector>

namespace localmarket {

class OrderDesk {
public:
    using Account = plat::test::OrderServer::Account;

    // accounts: the stock account (type 'S') and the futures account (type 'F').
    OrderDesk(Market& market, std::vector<Account> accounts, std::uint32_t tradeDate);

    const std::vector<Account>& Accounts() const { return accounts_; }

    // The bodies that answer one received body (none for a body that is not an order). An
    // order on a link that has not logged in is refused.
    std::vector<std::string> Handle(const std::string& body, bool loggedIn = true);
    // The day's reports after a log-in: for each account 1-1 with 59=-1, the current report of
    // each of its orders, then 1-1 with 59=1.
    std::vector<std::string> DayReports();
    // The fills a trade of the walk brings about.
    std::vector<std::string> OnTrade(const Trade& trade);

private:
    struct Order {
        std::size_t instrument = 0;
        std::size_t account = 0;
        std::string orderNo;
        std::string sheetNo;
        std::string clientKey;
        char side = 'B';
        char tradeType = '0';
        char productClass = 'C';
        bool market = false;
        std::int64_t price = 0;
        std::string priceText; // as the client sent it
        std::string priceType;
        std::string timeInForce;
        int quantity = 0; // in force (ordered less cancelled)
        int matched = 0;
        int cancelled = 0;
        int fills = 0;
    };
    using Pairs = plat::test::OrderServer::Pairs;

    std::vector<std::string> NewOrder(const Pairs& p);
    std::vector<std::string> ChangeOrDelete(const Pairs& p, char function);
    std::string Refusal(const Pairs& p, char function, const std::string& utf8Text) const;
    Pairs OrderPairs(const Order& o, const Instrument& in, char function) const;
    std::string Report(const Order& o, char function, const Pairs& extra) const;
    std::string Fill(Order& o, std::int64_t price, std::uint32_t time);
    // Whether a resting order trades at that last price.
    static bool Crosses(const Order& o, std::int64_t last);

    Market& market_;
    std::vector<Account> accounts_;
    std::uint32_t tradeDate_;
    std::mutex mutex_;
    std::vector<Order> orders_;
    int nextNumber_ = 1;
};

} // namespace localmarket
