// The local market: the loopback quote and order test servers on fixed ports, serving one
// synthetic market to every client that connects (each connection with its own log-in and
// subscriptions; a client that stalls holds up no other). The quote side accepts the demonstration user's log-in, answers the
// reference-data and history requests from the market's data, answers each subscription with
// the symbol's whole quote or book and streams the walk's updates of the subscribed symbols at
// the given rate; the order side accepts the demonstration user's log-in (by identity or by either
// account), lists one stock and one futures account and hands orders to the order desk, whose
// fills of resting orders follow the walk.
#pragma once

#include "testsupport/localmarket/cloudlists.h"
#include "testsupport/localmarket/market.h"
#include "testsupport/localmarket/orderdesk.h"
#include "testsupport/localmarket/orderreference.h"
#include "testsupport/localmarket/quotefeed.h"
#include "testsupport/localmarket/quotereference.h"
#include "testsupport/orderserver.h"
#include "testsupport/quoteserver.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localmarket {

struct Options {
    int quotePort = 0; // 0 picks a free port
    int orderPort = 0;
    int cloudPort = 0; // the cloud watch-list service's
    double rate = 20; // updates a second
    std::uint64_t seed = 1;
    std::string data; // the market's data file
    std::uint32_t tradeDate = 0; // yyyymmdd; 0: today
    std::optional<std::uint32_t> startTime; // hhmmss of the market's clock; none: now
    int extraStocks = 0; // generated stocks beyond the data file's (WithExtraStocks)
    // The walk moves only the instruments whose quotes the client subscribed to (all while it
    // has none), so that the whole rate reaches the board being watched.
    bool watchedOnly = false;
    // Each update's trade size carries the time the update was due to leave instead (Stamp).
    bool stamp = false;
    // The updates due within this many microseconds leave in one write, as an exchange feed
    // packs a moment's trades into a packet (QuoteServer::SetUpdateBatchUs); 0: each at once.
    int batchUs = 1000;
    // The accounts must sign their orders (authority bit 0x40): an order whose signature is
    // missing or does not verify is refused.
    bool signing = false;
    // The signing library type the order side names after a log-in (9-17): 11 signs with the
    // user's certificate store, an even type with a certificate file per account.
    int signingType = 11;
    // The day's bulletin and board message follow each quote log-in (MarketMessages).
    bool messages = true;
    // The demonstration user acts for the data's principals (委任人); off: the user has only its
    // own accounts, and no appointed-accounts dialog follows its log-in.
    bool principals = true;
    // The stock account leads the group of both accounts (the log-in lists a leader), as the
    // order settings' favourite accounts page needs; off: no leader, as the order forms expect.
    bool groupLeader = false;
    // The accounts belong to the log-in's own group (no group id) instead of the group "G1", as
    // an order form hosted in the full order container needs to offer the favourite accounts.
    bool ownGroup = false;
    // One line for each event of the order side (a log-in, a fill); none: silent. Called on the
    // servers' threads.
    std::function<void(const std::string&)> log;
    // The file that keeps the accounts' holdings, and the day's orders and reports, from one run
    // to the next: read at start and written whole, then each order, change, delete and fill
    // appended to it as a record, synced (a market killed at any moment loses none of them, and a
    // record a kill cut off is skipped with a line to the log), written whole again when it has
    // grown and at the end; empty: nothing is kept.
    std::string state;
    // A file a test writes to move prices on demand: each line "price CODE VALUE" makes the next
    // update a trade of that instrument at that price (within the day's limits); "price CODE
    // VALUE SIZE" a trade that fills no more than SIZE of the resting orders it crosses. The
    // market reads the file once it is there and removes it; empty: none.
    std::string control;
};

// A send stamp as the trade size carries it: the steady clock (CLOCK_MONOTONIC) in tenths of a
// millisecond, modulo kStampModulus, so that a reader on the same machine can tell how long ago
// the update was due to leave.
inline constexpr std::uint32_t kStampModulus = 10000000;
inline std::uint32_t Stamp(std::int64_t steadyNs)
{
    return static_cast<std::uint32_t>(steadyNs / 100000 % kStampModulus);
}

class MarketMessages;

class LocalMarket {
public:
    // Loads the data and opens both ports; on failure Error() holds one line that says what
    // went wrong (for a port in use: the port and the option that changes it).
    explicit LocalMarket(const Options& options);
    ~LocalMarket();
    LocalMarket(const LocalMarket&) = delete;
    LocalMarket& operator=(const LocalMarket&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Starts the updates.
    void Start();
    // Writes the accounts' holdings and the day's orders and reports to the state file (also at
    // destruction).
    void SaveState();

    int QuotePort() const { return quote_ ? quote_->Port() : 0; }
    int OrderPort() const { return order_ ? order_->Port() : 0; }
    int CloudPort() const { return cloud_ ? cloud_->Port() : 0; }
    // The path of the equity page on the cloud port (query BranchNo and Account).
    static constexpr const char* kEquityPagePath = "/equity";
    Market& TheMarket() { return *market_; }
    plat::test::QuoteServer& Quotes() { return *quote_; }
    plat::test::OrderServer& Orders() { return *order_; }
    OrderDesk& Desk() { return *desk_; }
    CloudLists& Cloud() { return *cloud_; }

    // The accounts the user is appointed to act for, as the order side lists them.
    const std::vector<OrderDesk::Account>& Principals() const { return principals_; }

private:
    // The updates [from, to) that fall due together, each client's in one write (update thread).
    void Run(std::uint64_t from, std::uint64_t to);
    // One step of the walk: its frames; its fills go to the order side (update thread).
    std::string Step(std::uint64_t sequence, Trade& trade);
    // The order side's connections whose log-in was accepted.
    std::vector<int> OrderClients() const;
    // The steered trades the control file asks for, oldest first (update thread).
    void ReadControl();
    // The reference data, histories and subscriptions: every quote frame but the messages'.
    std::string AnswerQuoteFrame(const plat::test::QuoteClientFrame& frame);
    // "branch-account" of the principal a log-in body names; empty for any other body.
    std::string PrincipalLoggingIn(const std::string& body) const;

    Options options_;
    std::atomic<std::uint64_t> emergingTrades_{0};
    struct TSteered {
        std::size_t instrument = 0;
        std::int64_t price = 0;
        int bound = 0; // what resting orders fill at that trade; 0: all they cross
    };
    std::vector<TSteered> steered_; // update thread only
    mutable std::mutex orderClientsMutex_;
    std::set<int> orderClients_; // logged-in order connections
    std::string error_;
    std::unique_ptr<Market> market_;
    std::unique_ptr<OrderDesk> desk_;
    std::vector<OrderDesk::Account> principals_;
    std::unique_ptr<OrderReference> orderReference_;
    std::unique_ptr<QuoteReference> reference_;
    std::unique_ptr<MarketMessages> messages_;
    std::unique_ptr<QuoteFeed> feed_;
    std::unique_ptr<plat::test::QuoteServer> quote_;
    std::unique_ptr<plat::test::OrderServer> order_;
    std::unique_ptr<CloudLists> cloud_;
};

} // namespace localmarket
