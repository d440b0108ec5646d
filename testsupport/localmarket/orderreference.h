// The local market's order-side reference data: what the order client asks for after its
// log-in (exchange categories, field references, the trade group, products, tick tables, the
// branch table, symbol downloads, recommended brokers, risk texts, one symbol's query and the
// appointed accounts), answered from the market's instruments: their names, reference prices
// and the day's limits, their exchange's tick bands, and the contract months of the futures
// and options. After an accepted log-in the exchange information of both exchanges is pushed,
// which makes the client ask for their symbols.
#pragma once

#include "testsupport/localmarket/market.h"
#include "testsupport/orderserver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace localmarket {

class OrderReference {
public:
    using Account = plat::test::OrderServer::Account;

    // accounts: the user's own; principals: the accounts the user is appointed to act for.
    OrderReference(const Market& market, std::vector<Account> accounts, std::uint32_t tradeDate,
                   std::vector<Account> principals = {});

    // The exchange information pushed after an accepted log-in (stocks, index futures, index
    // options and both odd-lot sessions, all trading).
    std::vector<std::string> AfterLogin() const;
    // The answer to one body the client sent; nothing when it is no reference request.
    std::vector<std::string> Answer(const std::string& body) const;
    // The accounts the user acts for (9-14, one a message, then the end): the user's own, which
    // bring their holder's name, then the principals.
    std::vector<std::string> AccountItems() const;
    // The holder's name of each of the user's own accounts (tag 29) in account updates (2-1, one a
    // message, then the end), as a server sends them after the log-in: its list carries no names.
    std::vector<std::string> HolderUpdates() const;

    // The tick-table ids the symbols carry (tag 168) and the tick tables name.
    static constexpr int kStockTicks = 1;
    static constexpr int kFuturesTicks = 2;
    static constexpr int kOptionTicks = 3;

private:
    using Pairs = plat::test::OrderServer::Pairs;

    std::string Stamp() const;
    std::vector<std::string> RecommendedBrokers() const;
    std::vector<std::string> RiskTexts(const std::string& list) const;
    Pairs SymbolPairs(const Instrument& in) const;
    std::vector<std::string> SymbolDownload(int exchange, int subExchange) const;
    std::vector<std::string> Products() const;
    std::vector<std::string> Categories() const;
    std::vector<std::string> FieldReferences() const;
    std::vector<std::string> TickTables() const;
    std::vector<std::string> Branches() const;
    std::vector<std::string> SymbolQuery(const Pairs& request) const;

    const Market& market_;
    std::vector<Account> accounts_;
    std::vector<Account> principals_;
    std::uint32_t tradeDate_;
};

// The contract month (yyyymm) and the last trading day (yyyymmdd, the month's third
// Wednesday) of a futures or option code of the market ("TXFA7", "TXO22800M7"); 0 and 0 for
// a code without a month letter and year digit. The year is the first one from the trade
// date's year whose last digit is the code's.
struct ContractMonth {
    int month = 0; // yyyymm
    int lastDay = 0; // yyyymmdd
};
ContractMonth ContractMonthOf(const std::string& code, std::uint32_t tradeDate);

} // namespace localmarket
