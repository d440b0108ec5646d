#include "testsupport/localmarket/localmarket.h"

#include "testsupport/localmarket/marketmessages.h"

#include "testsupport/localmarket/emerging.h"
#include "testsupport/localmarket/indexsymbols.h"

#include "platform/core/textcodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace localmarket {

namespace {

// A user id as the services spell it: case does not matter.
bool SameUser(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

std::string ListenFailure(int port, int error, const char* what, const char* option)
{
    if (error == EADDRINUSE)
        return "port " + std::to_string(port) + " for the " + what + " is in use: choose another with " + option;
    return "cannot listen on 127.0.0.1:" + std::to_string(port) + " for the " + what + " (" + std::strerror(error) +
        "): choose another port with " + option;
}

// The refusal of a log-in whose user or password is wrong, as the server words it.
const char* const kWrongLogin = "帳號或密碼錯誤，請重新輸入。";

// Writes a line for each accepted order, change, delete and fill among the order side's answers.
void LogFills(const Options& options, const std::vector<std::string>& bodies)
{
    if (options.log)
        for (const std::string& body : bodies) {
            if (const std::string line = OrderDesk::ReportLine(body); !line.empty())
                options.log(line);
            if (const std::string line = OrderDesk::FillLine(body); !line.empty())
                options.log(line);
        }
}

// Writes a line for each new order the order side receives, as it came: its product class
// (the stock session), symbol, side, quantity, price, price type, time in force, order kind and
// second leg.
void LogNewOrder(const Options& options, const std::string& body)
{
    if (!options.log)
        return;
    const plat::test::OrderServer::Pairs pairs = plat::test::OrderServer::Split(body);
    const auto value = [&pairs](int tag) {
        for (const auto& [t, v] : pairs)
            if (t == tag)
                return v;
        return std::string();
    };
    const std::string function = value(2);
    if (value(1) != "1" || (function != "1" && function != "2" && function != "20") || value(6) != "I")
        return;
    options.log("received: class " + value(12) + " " + value(13) + " " + value(17) + " " + value(14) + " at [" +
                value(16) + "] " + value(181) + " " + value(101) + ", kind [" + value(188) + "], leg [" + value(103) +
                "]");
}

} // namespace

LocalMarket::LocalMarket(const Options& options) : options_(options)
{
    const std::tm now = LocalNow();
    if (options_.tradeDate == 0)
        options_.tradeDate =
            static_cast<std::uint32_t>((now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday);
    const std::uint32_t start =
        options_.startTime.value_or(static_cast<std::uint32_t>(now.tm_hour * 10000 + now.tm_min * 100 + now.tm_sec));
    std::optional<MarketData> data = LoadMarketData(options_.data, options_.tradeDate, error_, options_.extraStocks);
    if (!data)
        return;
    if (!options_.principals)
        data->settings.principals.clear();
    const std::string dataText = std::move(data->text);
    market_ = std::make_unique<Market>(std::move(*data), options_.seed, options_.rate, start);
    const MarketSettings& s = market_->Settings();

    OrderDesk::Account stock;
    stock.branch = s.branch;
    stock.account = s.stockAccount;
    stock.type = 'T'; // a securities account ('S' is a foreign one)
    stock.userId = s.user;
    stock.name = plat::Utf8ToCp950(s.holder);
    // Bit 13: the accounts may trade from the strategy ladder.
    stock.authority = 1 << 13;
    // 0x800: the holder has signed the risk consent that alert orders ask for.
    stock.authority |= 0x800;
    if (options_.signing)
        stock.authority |= 0x40;
    if (options_.groupLeader) {
        stock.leaderBranch = s.branch;
        stock.leaderAccount = s.stockAccount;
    }
    if (options_.ownGroup)
        stock.groupId.clear();
    OrderDesk::Account futures = stock;
    futures.account = s.futuresAccount;
    futures.type = 'F';
    for (const MarketSettings::Principal& p : s.principals) {
        OrderDesk::Account principal = stock;
        principal.account = p.account;
        principal.type = p.type;
        principal.name = plat::Utf8ToCp950(p.holder);
        principals_.push_back(principal);
    }
    // The principals' accounts are the desk's too: their orders are taken and filled, and what
    // they hold is kept from run to run as the user's is.
    desk_ = std::make_unique<OrderDesk>(*market_, std::vector<OrderDesk::Account>{stock, futures}, options_.tradeDate,
                                        principals_);
    if (!options_.state.empty()) {
        // The positions, and the day's orders and fills when the last run was of the same day.
        const OrderDesk::KeptState kept = desk_->KeepStateIn(options_.state, options_.log);
        if (kept.holdings > 0 && options_.log)
            options_.log("positions kept from the last run: " + std::to_string(kept.holdings));
        if (kept.day > 0 && options_.log)
            options_.log("orders and reports kept from the last run: " + std::to_string(kept.day));
    }
    orderReference_ = std::make_unique<OrderReference>(*market_, desk_->Accounts(), options_.tradeDate, principals_);

    quote_ = std::make_unique<plat::test::QuoteServer>(options_.quotePort, plat::test::Clients::Many);
    if (!quote_->Listening()) {
        error_ = ListenFailure(options_.quotePort, quote_->ListenError(), "quote server", "--quote-port");
        return;
    }
    order_ = std::make_unique<plat::test::OrderServer>(options_.orderPort, plat::test::Clients::Many);
    if (!order_->Listening()) {
        error_ = ListenFailure(options_.orderPort, order_->ListenError(), "order server", "--order-port");
        return;
    }
    cloud_ = std::make_unique<CloudLists>(options_.cloudPort, options_.log);
    if (!cloud_->Port()) {
        error_ = ListenFailure(options_.cloudPort, cloud_->ListenError(), "cloud watch-list service", "--cloud-port");
        return;
    }
    // The watch lists of the market's user change only while that user is logged in here.
    cloud_->SetLoggedIn([this](const std::string& user) {
        if (!SameUser(user, market_->Settings().user))
            return false;
        {
            std::lock_guard lock(orderClientsMutex_);
            if (!orderClients_.empty())
                return true;
        }
        const std::vector<int> open = quote_->OpenConnections();
        return std::any_of(open.begin(), open.end(), [this](int c) { return quote_->LoggedIn(c); });
    });

    // The broker's real-time equity page of an account, for the equity window; served while
    // someone is logged in at the market's order side (its queries carry no password).
    cloud_->SetPage(kEquityPagePath, [this](const std::map<std::string, std::string>& query) -> std::string {
        {
            std::lock_guard lock(orderClientsMutex_);
            if (orderClients_.empty())
                return {};
        }
        const auto branch = query.find("BranchNo");
        const auto account = query.find("Account");
        if (branch == query.end() || account == query.end())
            return {};
        std::string page = desk_->EquityPage(branch->second, account->second);
        if (options_.log)
            options_.log("equity page " + branch->second + "-" + account->second + (page.empty() ? ": none" : ""));
        return page;
    });

    plat::test::QuoteLoginScript script;
    script.user = s.user;
    script.password = s.password;
    script.software.clear(); // any terminal
    script.messages.clear(); // the terminal shows each as a notice of a log-in elsewhere
    script.exchanges = {1, 2};
    script.tradeDate = options_.tradeDate;
    // A wrong user or password is refused as a real server refuses it: result 5 (wrong account
    // or password) with its words in the server's code page.
    script.refusal = 5;
    script.refusalText = plat::Utf8ToCp950(kWrongLogin);
    quote_->ServeLogins(script);
    // Subscriptions go to the feed, every other request to the reference data and histories.
    reference_ = std::make_unique<QuoteReference>(*market_, ParseCategories(dataText), options_.tradeDate, dataText);
    feed_ = std::make_unique<QuoteFeed>(*market_);
    if (const std::optional<std::string> near = NearFuturesCode(*market_))
        feed_->Alias(kContinuousFutures, *near);
    messages_ = std::make_unique<MarketMessages>(options_.tradeDate);
    quote_->SetResponder([this](const plat::test::QuoteClientFrame& frame) -> std::string {
        // The day's messages come once a logged-in link has its symbols, ahead of an answer.
        const std::string pushed = options_.messages && quote_->LoggedIn(frame.connection)
            ? messages_->Due(frame, frame.connection)
            : std::string();
        if (!pushed.empty() && options_.log)
            options_.log("quote messages pushed");
        if (MarketMessages::IsBodyRequest(frame))
            return pushed + messages_->Answer(frame, frame.connection);
        return pushed + AnswerQuoteFrame(frame);
    });
    // What a connection had goes with it: a market serving client after client stays its size.
    quote_->SetConnectionClosed([this](int connection) {
        feed_->Forget(connection);
        messages_->Forget(connection);
    });

    // The demonstration user logs in by identity, or by either account with its password.
    plat::test::OrderServer::Login byIdentity;
    byIdentity.kind = ' ';
    byIdentity.identity = s.user;
    byIdentity.password = s.password;
    byIdentity.accounts = desk_->Accounts();
    order_->AcceptLogin(byIdentity);
    order_->SetWrongLoginText(plat::Utf8ToCp950(kWrongLogin));
    // The order log-in sends an identity in capitals, as identity numbers are written.
    plat::test::OrderServer::Login byCapitals = byIdentity;
    std::transform(byCapitals.identity.begin(), byCapitals.identity.end(), byCapitals.identity.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (byCapitals.identity != byIdentity.identity)
        order_->AcceptLogin(byCapitals);
    for (const OrderDesk::Account& a : desk_->Accounts()) {
        plat::test::OrderServer::Login byAccount = byIdentity;
        byAccount.kind = a.type;
        byAccount.company = a.branch;
        byAccount.account = a.account;
        order_->AcceptLogin(byAccount);
    }
    // A principal logs in by its own number and password; the answer is its account record.
    for (std::size_t i = 0; i < principals_.size(); ++i) {
        plat::test::OrderServer::Login byPrincipal;
        byPrincipal.kind = principals_[i].type;
        byPrincipal.company = principals_[i].branch;
        byPrincipal.account = principals_[i].account;
        byPrincipal.password = s.principals[i].password;
        byPrincipal.accounts = {principals_[i]};
        order_->AcceptLogin(byPrincipal);
    }
    // The log-in's answer is the account list; an accepted log-in is followed by the day's
    // reports and the exchange information. A principal's log-in on the user's link brings only
    // its account.
    order_->SetConnectionClosed([this](int connection) {
        std::lock_guard lock(orderClientsMutex_);
        orderClients_.erase(connection);
    });
    order_->SetResponder([this](const plat::test::OrderServer::Inbound& in) {
        if (in.loginAccepted) {
            if (const std::string principal = PrincipalLoggingIn(in.body); !principal.empty()) {
                if (options_.log)
                    options_.log("order log-in of principal " + principal);
                // Its day's orders and fills, as the user's come after the user's log-in.
                const plat::test::OrderServer::Pairs pairs = plat::test::OrderServer::Split(in.body);
                auto value = [&pairs](int tag) {
                    for (const auto& [t, v] : pairs)
                        if (t == tag)
                            return v;
                    return std::string();
                };
                const std::string type = value(48);
                return desk_->PrincipalDayReports(value(4), value(5), type.size() == 1 ? type[0] : '\0');
            }
            {
                std::lock_guard lock(orderClientsMutex_);
                orderClients_.insert(in.connection);
            }
            if (options_.log)
                options_.log("order log-in of " + market_->Settings().user);
            // The accounts the user acts for, with their holder's name (9-14), as a server
            // lists them after the log-in.
            std::vector<std::string> bodies = orderReference_->AccountItems();
            for (std::string& body : orderReference_->HolderUpdates())
                bodies.push_back(std::move(body));
            for (std::string& body : desk_->DayReports())
                bodies.push_back(std::move(body));
            for (std::string& body : orderReference_->AfterLogin())
                bodies.push_back(std::move(body));
            // Signing accounts sign with the library type of the options (the user's certificate
            // store, 11, unless a certificate file type is asked for).
            if (options_.signing)
                bodies.push_back("1=9;2=17;279=" + std::to_string(options_.signingType) + ";59=1;");
            return bodies;
        }
        // Orders and requests count only on a connection that logged in.
        bool loggedIn = false;
        {
            std::lock_guard lock(orderClientsMutex_);
            loggedIn = orderClients_.count(in.connection) != 0;
        }
        if (loggedIn)
            if (std::vector<std::string> answer = orderReference_->Answer(in.body); !answer.empty())
                return answer;
        const bool signatureOk = !options_.signing || (in.isSigned && in.signatureOk);
        if (options_.log && in.body.rfind("1=1;2=7;60=", 0) == 0)
            options_.log("batch of " + std::to_string(std::atoi(in.body.c_str() + 11)) + " orders");
        LogNewOrder(options_, in.body);
        std::vector<std::string> answer = desk_->Handle(in.body, loggedIn, signatureOk);
        if (options_.signing && !answer.empty() && options_.log)
            options_.log(signatureOk ? "order signature verified" : "order refused: its signature does not verify");
        LogFills(options_, answer);
        if (options_.log)
            for (const std::string& line : desk_->TakeConditionLog())
                options_.log(line);
        return answer;
    });
}

std::string LocalMarket::PrincipalLoggingIn(const std::string& body) const
{
    const plat::test::OrderServer::Pairs pairs = plat::test::OrderServer::Split(body);
    auto value = [&pairs](int tag) {
        for (const auto& [t, v] : pairs)
            if (t == tag)
                return v;
        return std::string();
    };
    if (value(1) != "9" || value(2) != "1")
        return std::string();
    for (const OrderDesk::Account& a : principals_)
        if (value(4) == a.branch && value(5) == a.account && value(48) == std::string(1, a.type))
            return a.branch + "-" + a.account;
    return std::string();
}

std::vector<int> LocalMarket::OrderClients() const
{
    std::lock_guard lock(orderClientsMutex_);
    return std::vector<int>(orderClients_.begin(), orderClients_.end());
}

std::string LocalMarket::AnswerQuoteFrame(const plat::test::QuoteClientFrame& frame)
{
    // The client drops a link that stays silent for thirty seconds: each of its heartbeats
    // (every five seconds) gets the market's clock.
    if (frame.kind == plat::test::QuoteClientFrame::Heartbeat)
        return plat::test::QuoteServer::ClockFrame(market_->Clock(), options_.tradeDate);
    if (const std::optional<plat::test::QuoteSubscription> sub = plat::test::ReadSubscription(frame)) {
        // The emerging market's summary is no instrument of the walk: its state is answered.
        if (sub->code == kEmergingIndex) {
            if (sub->kind != 1)
                return {};
            feed_->Note(*sub, frame.connection);
            return sub->action == 0 ? EmergingSummary(*market_, emergingTrades_.load()) : std::string();
        }
        // The weighted index is worked out from the stocks at every answer.
        if (sub->code == kWeightedIndex) {
            if (sub->kind != 1)
                return {};
            feed_->Note(*sub, frame.connection);
            return sub->action == 0 ? WeightedIndexQuote(*market_) : std::string();
        }
        // A window that lets a symbol go ends its quotes: logged, so that a run can tell.
        if (sub->action != 0 && sub->kind == 1 && options_.log)
            options_.log("quotes of " + sub->code + " unsubscribed");
        return feed_->Subscribe(*sub, frame.connection);
    }
    return reference_->Answer(frame);
}

LocalMarket::~LocalMarket()
{
    // The update thread reaches the order server with its fills: it stops first.
    if (quote_)
        quote_->StopUpdates();
    SaveState();
}

void LocalMarket::SaveState()
{
    if (!options_.state.empty() && desk_)
        desk_->SaveState(options_.state);
}

void LocalMarket::ReadControl()
{
    if (options_.control.empty())
        return;
    std::ifstream in(options_.control, std::ios::binary);
    if (!in)
        return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // A file caught while its writer is still at it (made but not yet written, or its last line
    // not yet ended) is left for a later update: taking it now would lose what is still to come.
    if (text.empty() || text.back() != '\n')
        return;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string verb, code, value;
        if (!(fields >> verb >> code >> value) || verb != "price")
            continue;
        // A size after the price bounds what the resting orders fill at that trade.
        int bound = 0;
        if (std::string size; fields >> size)
            bound = std::max(0, std::atoi(size.c_str()));
        const std::optional<std::size_t> index = market_->Find(code);
        if (!index)
            continue;
        const std::optional<std::int64_t> price = ParsePrice(value, market_->Get(*index).decimals);
        if (!price || *price <= 0)
            continue;
        steered_.push_back({*index, *price, bound});
        if (options_.log)
            options_.log("price of " + code + " moved to " + value + (bound ? " for " + std::to_string(bound) : ""));
    }
    std::remove(options_.control.c_str());
}

std::string LocalMarket::Step(std::uint64_t sequence, Trade& trade)
{
    WalkStep step;
    if (steered_.empty())
        ReadControl();
    int bound = 0;
    if (!steered_.empty()) {
        step.steer = std::make_pair(steered_.front().instrument, steered_.front().price);
        bound = steered_.front().bound;
        steered_.erase(steered_.begin());
    }
    std::shared_ptr<const std::vector<std::size_t>> watched;
    if (options_.watchedOnly) {
        watched = feed_->Watched();
        step.among = watched.get();
    }
    if (options_.stamp)
        step.sizeStamp = Stamp(quote_->SendTimeNs(sequence));
    std::string frames = market_->Next(sequence, &trade, step);
    const std::vector<std::string> fills = desk_->OnTrade(trade, bound);
    LogFills(options_, fills);
    if (!fills.empty())
        for (int client : OrderClients())
            for (const std::string& fill : fills)
                order_->SendBodyTo(client, fill);
    // The order client drops a link that has been silent for a minute: the server's time every
    // fifteen seconds of updates keeps it.
    const auto every = static_cast<std::uint64_t>(std::max(1.0, options_.rate * 15));
    if (sequence % every == every - 1 && order_->ClientConnected())
        order_->SendServerTime(options_.tradeDate, market_->Clock());
    return frames;
}

void LocalMarket::Run(std::uint64_t from, std::uint64_t to)
{
    const std::vector<int> clients = quote_->OpenConnections();
    std::vector<std::string> out(clients.size());
    for (std::uint64_t sequence = from; sequence < to; ++sequence) {
        Trade trade;
        const std::vector<std::string> frames = SplitFrames(Step(sequence, trade));
        // A stock's trade moves the weighted index; an emerging stock's trade moves its brokers'
        // quotes and the emerging market's summary: each made once for whoever watches it.
        const Instrument moved = market_->Get(trade.instrument);
        const bool movesIndex = moved.kind == 'S' && moved.subExchange == 0 && moved.underlying.empty();
        const bool emerging = moved.subExchange == 4;
        const std::uint64_t trades = emerging ? ++emergingTrades_ : 0;
        std::optional<std::string> weighted, brokers, summary;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const int client = clients[i];
            out[i] += feed_->Filter(frames, client);
            if (movesIndex && feed_->Watches(kWeightedIndex, client))
                out[i] += weighted ? *weighted : *(weighted = WeightedIndexQuote(*market_));
            if (emerging && feed_->Watches(moved.code, client))
                out[i] += brokers ? *brokers : *(brokers = BrokerQuotes(*market_, moved, sequence));
            if (emerging && feed_->Watches(kEmergingIndex, client))
                out[i] += summary ? *summary : *(summary = EmergingSummary(*market_, trades));
        }
    }
    for (std::size_t i = 0; i < clients.size(); ++i)
        if (!out[i].empty())
            quote_->SendTo(clients[i], out[i]);
}

void LocalMarket::Start()
{
    if (!Ok())
        return;
    quote_->SetUpdateBatchUs(options_.batchUs);
    quote_->StartUpdateRuns(options_.rate, [this](std::uint64_t from, std::uint64_t to) { Run(from, to); });
}

} // namespace localmarket
