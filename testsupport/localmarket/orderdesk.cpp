/*
 * Plays the order side of a trading server in memory: request bodies of tag=value pairs go in
 * through Handle, and the report bodies to send back come out. Answer sorts a request by category,
 * the order handlers change orders_ and holdings_ under mutex_, and KeepReports then records the
 * reports and appends the changed lines to the state file. Market trades reach resting orders
 * through OnTrade, which ends in KeepReports too. Methods named with Locked expect the caller to
 * hold mutex_. Until KeepStateIn has replayed and named a state file, changes stay in memory.
 */
#include "testsupport/localmarket/orderdesk.h"

#include "platform/core/textcodec.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace localmarket {

namespace {

using Pairs = plat::test::OrderServer::Pairs;
using plat::test::OrderServer;

// The first pair with the tag wins. A missing tag and an empty value look the same to the caller,
// which is why the handlers test for empty rather than for absent.
std::string Value(const Pairs& p, int tag)
{
    for (const auto& [t, v] : p)
        if (t == tag)
            return v;
    return {};
}

// For the one-character tags (side, kind, trade type). '\0' stands for missing or empty, so
// callers can use the result as a condition and put a default in its place.
char Letter(const Pairs& p, int tag)
{
    const std::string v = Value(p, tag);
    return v.empty() ? '\0' : v[0];
}

std::string Hhmmss(std::uint32_t time)
{
    char text[8];
    // The remainder keeps the number to six digits, so it fits the buffer with its terminator; a
    // time of 90000 comes out as "090000".
    std::snprintf(text, sizeof text, "%06u", time % 1000000);
    return text;
}

// A fill's exchange time goes out in hundredths of a second (hhmmsscc).
std::string Hhmmsscc(std::uint32_t time)
{
    return Hhmmss(time) + "00";
}

// The server's texts, in its code page.
const char* const kUnknownSymbol = "查無此商品";
const char* const kWrongAccount = "帳號錯誤";
const char* const kWrongQuantity = "委託數量錯誤";
const char* const kWrongPrice = "委託價格錯誤";
const char* const kOffTick = "委託價格不符合升降單位";
const char* const kOutsideLimits = "委託價格超出漲跌停範圍";
const char* const kUnknownOrder = "查無此委託";
const char* const kNothingLeft = "委託已無剩餘數量";
const char* const kNotLoggedIn = "尚未登入";
const char* const kBadSignature = "憑證簽章驗證失敗";
const char* const kConditionAccepted = "條件單設定成功";
const char* const kConditionClosed = "條件單設定完成";
const char* const kNoCondition = "查無條件單設定";
const char* const kBadCombination = "複式委託組合錯誤";

// The odd-lot sessions' product classes: intraday (L) and after hours (D).
bool OddLotClass(char productClass)
{
    return productClass == 'D' || productClass == 'L';
}

// Stocks trade in lots of a thousand shares; what a holding holds beyond whole lots is odd.
constexpr std::int64_t kSharesPerLot = 1000;

// The parts of a condition clause "*1#TXFC4*2#LAST" (or "*3#17850"), by their mark's number.
std::string ClausePart(const std::string& clause, char part)
{
    // In "*1#TXFC4*2#LAST" part '1' gives "TXFC4" and part '2' gives "LAST". For the last part
    // find returns npos, and npos - from is still a huge count, so substr runs to the end of the
    // clause.
    const std::string mark = std::string("*") + part + "#";
    const std::size_t at = clause.find(mark);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + mark.size();
    return clause.substr(from, clause.find('*', from) - from);
}

} // namespace

// own_ takes a copy of the accounts before accounts_ takes them over. Members are initialised in
// the order the class declares them, so own_ has to be declared ahead of accounts_.
OrderDesk::OrderDesk(Market& market, std::vector<Account> accounts, std::uint32_t tradeDate,
                     std::vector<Account> principals)
    : market_(market), own_(accounts), accounts_(std::move(accounts)), tradeDate_(tradeDate)
{
    // The principals go behind the own accounts. An index below own_.size() therefore means an own
    // account, which DayReports and PrincipalDayReports rely on; keep this order.
    accounts_.insert(accounts_.end(), principals.begin(), principals.end());
    // The stock account's holdings from earlier days.
    for (const MarketSettings::EarlierHolding& e : market_.Settings().holdings) {
        const std::optional<std::size_t> instrument = market_.Find(e.code);
        // A holding of a symbol the market does not have is passed over. Index 0, the first own
        // account, takes the rest, so there must be one.
        if (!instrument || accounts_.empty())
            continue;
        const Instrument in = market_.Get(*instrument);
        const std::optional<std::int64_t> price = ParsePrice(e.price, in.decimals);
        Holding& h = HoldingOf(0, *instrument, e.tradeType);
        h.earlier += e.shares;
        // The price is kept as money a share, not in the instrument's integer units: with two
        // decimals, 5250 units become 52.5. A price that cannot be read counts as 0.
        h.earlierPrice = price ? static_cast<double>(*price) * Multiplier(in) : 0;
    }
}

// The entry point for a client's request. Answer takes and releases mutex_ on its own, so the lock
// here is taken after it has returned, for KeepReports.
std::vector<std::string> OrderDesk::Handle(const std::string& body, bool loggedIn, bool signatureOk)
{
    std::vector<std::string> answers = Answer(body, loggedIn, signatureOk);
    std::lock_guard lock(mutex_);
    KeepReports(answers);
    return answers;
}

// Records what a change has produced; the caller holds mutex_ and has already changed the orders
// and holdings. Bodies other than order reports (1=1, 2=1) and fills (1=1, 2=2) are passed over,
// as are those of unknown accounts. Without a state file the reports are just remembered for the
// day.
void OrderDesk::KeepReports(const std::vector<std::string>& bodies)
{
    // The record of the change: the orders the reports name as they are now, the holdings their
    // fills moved, then the reports.
    std::vector<const Order*> orders;
    std::vector<const Holding*> holdings;
    std::string reports;
    for (const std::string& body : bodies) {
        // rfind with position 0 tests the beginning of the text alone, so this asks whether the
        // body starts with these two tags.
        const bool fill = body.rfind("1=1;2=2;", 0) == 0;
        if (!fill && body.rfind("1=1;2=1;", 0) != 0)
            continue;
        const Pairs p = OrderServer::Split(body);
        const std::size_t a = AccountOf(p);
        if (a >= accounts_.size())
            continue;
        reports_.emplace_back(a, body);
        if (stateFile_.empty())
            continue;
        reports += ReportLineLocked(a, body);
        if (const std::string no = Value(p, 9); !no.empty())
            for (auto o = orders_.rbegin(); o != orders_.rend(); ++o)
                if (o->orderNo == no && o->account == a) {
                    // One change can give several reports of the same order, such as an acceptance
                    // and two fills. The order is written once, as it stands after all of them, so
                    // the list must hold no duplicates.
                    if (std::find(orders.begin(), orders.end(), &*o) == orders.end())
                        orders.push_back(&*o);
                    break;
                }
        // Fills move holdings, plain reports do not. A combination's fills each carry their own
        // contract in tag 13, so both legs' holdings are found. All trade types of the instrument
        // are written, as a day trade moves two of them.
        if (const std::optional<std::size_t> instrument = fill ? market_.Find(Value(p, 13)) : std::nullopt)
            for (const Holding& h : holdings_)
                if (h.account == a && h.instrument == *instrument &&
                    std::find(holdings.begin(), holdings.end(), &h) == holdings.end())
                    holdings.push_back(&h);
    }
    if (reports.empty())
        return;
    std::string lines;
    for (const Order* o : orders)
        lines += OrderLinesLocked(*o);
    for (const Holding* h : holdings)
        lines += HoldingLineLocked(*h);
    // Orders and holdings go first and the reports last, all in one record, so that a replay takes
    // the whole change or none of it.
    AppendStateLocked(lines + reports);
}

// Sorts a request by its category (tag 1) and function (tag 2) and gives back the bodies to send;
// an empty list means no answer. Category 1 holds orders, 2 the account requests and 12 the
// conditions.
std::vector<std::string> OrderDesk::Answer(const std::string& body, bool loggedIn, bool signatureOk)
{
    const Pairs p = OrderServer::Split(body);
    const std::string function = Value(p, 2);
    // Has to come before mutex_ is taken, because Batch calls back into this method for each of
    // its orders and the lock is taken again there.
    if (Value(p, 1) == "1" && function == "7")
        return Batch(p, loggedIn, signatureOk);
    if (Value(p, 1) == "2") {
        // The account requests: reserves, amounts, and the reports (sent after the log-in
        // already) that a request marks as all received.
        if (!loggedIn)
            return {};
        std::lock_guard lock(mutex_);
        const int f = std::atoi(function.c_str());
        if (f == 6 || f == 34)
            return Reserves(p, f);
        if (f == 3)
            return Amounts(p);
        const std::size_t a = AccountOf(p);
        if (f == 8 && a < accounts_.size()) {
            // The account's reports asked for again: its day's reports in a transfer of its own,
            // then the mark that they are all in.
            std::vector<std::string> bodies{OrderServer::ReportBody(1, 1, accounts_[a], {{59, "-1"}})};
            for (const auto& [account, report] : reports_)
                if (account == a)
                    bodies.push_back(report);
            bodies.push_back(OrderServer::ReportBody(1, 1, accounts_[a], {{59, "1"}}));
            bodies.push_back(OrderServer::ReportBody(2, 8, accounts_[a], {}));
            return bodies;
        }
        if (f == 20 && a < accounts_.size())
            return {OrderServer::ReportBody(2, 20, accounts_[a], {{59, "-1"}})};
        return {};
    }
    if (Value(p, 1) == "12") {
        if (!loggedIn)
            return {};
        std::lock_guard lock(mutex_);
        return ConditionMessage(p, std::atoi(function.c_str()));
    }
    // Orders are category 1, function 1 (futures), 2 (signed) or 20 (stocks), with request
    // kind I (new), C (change) or D (delete).
    if (Value(p, 1) != "1" || (function != "1" && function != "2" && function != "20"))
        return {};
    const char kind = Letter(p, 6);
    std::lock_guard lock(mutex_);
    // Login is tested before the signature, so a client that has neither is told about the login.
    // Only the three known kinds are refused; another kind falls through to an empty answer.
    if (!loggedIn && (kind == 'I' || kind == 'C' || kind == 'D'))
        return {Refusal(p, kind, kNotLoggedIn)};
    if (!signatureOk && (kind == 'I' || kind == 'C' || kind == 'D'))
        return {Refusal(p, kind, kBadSignature)};
    if (kind == 'I')
        return NewOrder(p);
    if (kind == 'C' || kind == 'D')
        return ChangeOrDelete(p, kind);
    return {};
}

// Cuts the run of pairs into single orders and passes them to Answer one at a time. The answers
// come back in the order of the orders, and a refused order does not stop those after it.
std::vector<std::string> OrderDesk::Batch(const Pairs& p, bool loggedIn, bool signatureOk)
{
    // A batch is its head (1=1, 2=7, 60 the count) and the orders' bodies one after the other,
    // each without its tags 1 and 2 and ended by its routing tag 94: APQT for stocks (function
    // 20), else category 1 function 1. Each is answered as the single order it stands for, and
    // the batch's signature stands for every one of them.
    std::vector<std::string> answers;
    std::size_t at = 0;
    while (at < p.size() && (p[at].first == 1 || p[at].first == 2 || p[at].first == 60))
        ++at;
    const int count = std::atoi(Value(p, 60).c_str());
    int orders = 0;
    std::string order;
    // Stops at the announced count even if more pairs follow. Pairs at the end without a closing
    // tag 94 never become an order, and a missing count reads as 0, which gives no answers at all.
    for (; at < p.size() && orders < count; ++at) {
        order += std::to_string(p[at].first) + "=" + p[at].second + ";";
        if (p[at].first != 94)
            continue;
        const std::string function = p[at].second == "APQT" ? "20" : "1";
        // The orders in a batch lack tags 1 and 2, so they are put in front again to make the text
        // a complete single request.
        for (std::string& answer : Answer("1=1;2=" + function + ";" + order, loggedIn, signatureOk))
            answers.push_back(std::move(answer));
        order.clear();
        ++orders;
    }
    return answers;
}

// Answers a request that is not carried out. The account is taken from the request and not from
// accounts_, so that an unknown account can be refused as well, and the request's own tags are
// echoed for the client to match the refusal to its order. Tag 24 is "E" here and "Y" in the
// reports of accepted changes.
std::string OrderDesk::Refusal(const Pairs& p, char function, const std::string& utf8Text) const
{
    Account key;
    key.branch = Value(p, 4);
    key.account = Value(p, 5);
    const char type = Letter(p, 48);
    key.type = type ? type : 'T';
    Pairs pairs{{6, std::string(1, function)}, {24, "E"}};
    for (int tag : {9, 10, 11, 12, 13, 14, 15, 16, 17, 51, 52, 101, 181, 195})
        if (const std::string v = Value(p, tag); !v.empty())
            pairs.emplace_back(tag, v);
    pairs.emplace_back(19, std::to_string(tradeDate_));
    pairs.emplace_back(20, Hhmmss(market_.Clock()));
    pairs.emplace_back(26, plat::Utf8ToCp950(utf8Text));
    return OrderServer::ReportBody(1, 1, key, pairs);
}

// The pairs that identify an order, shared by Report and FillBody so that both name it alike. The
// optional tags 188, 102 and 103 are left out when empty. The contract is passed in separately
// because a combination's second leg reports another one than the order's own.
OrderDesk::Pairs OrderDesk::OrderPairs(const Order& o, const Instrument& in, char function) const
{
    Pairs pairs{{6, std::string(1, function)},
                {9, o.orderNo},
                {10, o.sheetNo},
                {11, std::string(1, o.tradeType)},
                {12, std::string(1, o.productClass)},
                {13, in.code},
                {17, std::string(1, o.side)},
                {51, std::to_string(in.exchange)},
                {195, o.clientKey}};
    if (!o.orderKind.empty())
        pairs.emplace_back(188, o.orderKind);
    // A combination's reports carry its contract code and second leg, as the order did.
    if (!o.compound.empty())
        pairs.emplace_back(102, o.compound);
    if (!o.secondLeg.empty())
        pairs.emplace_back(103, o.secondLeg);
    return pairs;
}

// Adds a fill to the account's holdings; amount is money for the whole quantity. A credit trade
// may first close shares of the opposite credit holding. Example: 3000 shares bought on margin at
// 100 today, then 2000 sold short at 105. The margin holding gets closed 2000 with 200000 bought
// and 210000 sold, and the short holding gets sold 2000 and offset 2000, so it holds nothing open.
void OrderDesk::Book(const Order& o, std::int64_t quantity, double amount)
{
    const Instrument in = market_.Get(o.instrument);
    // A cash day trade (現沖, '7') buys and sells cash shares: it counts with the cash holding,
    // as the server reports it.
    const char type = in.kind != 'S' ? '0' : o.tradeType == '7' ? '0' : o.tradeType;
    // A day trade: a short sale against today's margin purchase, or a margin purchase against
    // today's short sale, closes those shares first.
    const char against = type == '2' && o.side == 'S' ? '1' : type == '1' && o.side == 'B' ? '2' : 0;
    if (against) {
        Holding& other = HoldingOf(o.account, o.instrument, against);
        // What today's fills opened in the other holding, less what was closed already and less
        // what was itself a closing trade. Shares from earlier days do not count here.
        const std::int64_t open =
            (against == '1' ? other.bought - other.sold : other.sold - other.bought) - other.closed - other.offset;
        const std::int64_t closing = std::min(open, quantity);
        // The test also guards the divisions below: a positive open quantity means that shares
        // were bought (or sold) today, so the divisor is not zero.
        if (closing > 0) {
            const double price = amount / static_cast<double>(quantity);
            const double opening = against == '1' ? other.boughtAmount / static_cast<double>(other.bought)
                                                  : other.soldAmount / static_cast<double>(other.sold);
            other.closed += closing;
            (against == '1' ? other.closedBuyAmount : other.closedSellAmount) += opening * static_cast<double>(closing);
            (against == '1' ? other.closedSellAmount : other.closedBuyAmount) += price * static_cast<double>(closing);
            // The amount shrinks along with the quantity, so that what is left keeps the fill's
            // price. A sale of 5000 shares that closes 2000 goes on below as 3000 with three
            // fifths of the money.
            amount -= price * static_cast<double>(closing);
            quantity -= closing;
            // The closing shares are still the day's fills of this trade type.
            Holding& own = HoldingOf(o.account, o.instrument, type);
            (o.side == 'B' ? own.bought : own.sold) += closing;
            (o.side == 'B' ? own.boughtAmount : own.soldAmount) += price * static_cast<double>(closing);
            // offset marks these shares as having closed something, so they are counted in the
            // day's fills but not as an open position.
            own.offset += closing;
        }
        if (quantity == 0)
            return;
    }
    Holding& h = HoldingOf(o.account, o.instrument, type);
    (o.side == 'B' ? h.bought : h.sold) += quantity;
    (o.side == 'B' ? h.boughtAmount : h.soldAmount) += amount;
    // The odd-lot figures are a part of the totals just booked, not an addition to them; Reserves
    // subtracts them again to get the board-lot fills.
    if (in.kind == 'S' && OddLotClass(o.productClass)) {
        (o.side == 'B' ? h.oddBought : h.oddSold) += quantity;
        (o.side == 'B' ? h.oddBoughtAmount : h.oddSoldAmount) += amount;
    }
}

// Builds an order's report from its state at this moment, so it must be called after the change it
// tells of. quantity is what is still in force and cancelled what was taken away: of 10 ordered
// with 3 filled and 2 cancelled, tag 14 gives 10, 120 gives 8, 121 gives 2 and 38 gives 3.
std::string OrderDesk::Report(const Order& o, char function, const Pairs& extra) const
{
    const Instrument in = market_.Get(o.instrument);
    Pairs pairs = OrderPairs(o, in, function);
    const std::string time = Hhmmss(market_.Clock());
    pairs.insert(pairs.end(),
                 {{16, o.priceText},
                  {181, o.priceType},
                  {101, o.timeInForce},
                  {24, "Y"},
                  {19, std::to_string(tradeDate_)},
                  {20, time},
                  {21, std::to_string(tradeDate_)},
                  {23, time},
                  // Every report carries the whole order: the ordered quantity too, which the
                  // client's record takes from each report.
                  {14, std::to_string(o.quantity + o.cancelled)},
                  {120, std::to_string(o.quantity)},
                  {121, std::to_string(o.cancelled)},
                  {38, std::to_string(o.matched)}});
    // A value the report names itself (a delete's 14 is the quantity it took) replaces the
    // order's own, so no tag comes twice.
    for (const auto& item : extra) {
        const auto same =
            std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == item.first; });
        if (same != pairs.end())
            same->second = item.second;
        else
            pairs.push_back(item);
    }
    return OrderServer::ReportBody(1, 1, accounts_[o.account], pairs);
}

// Fills a single-leg order at the given price and returns the fill's body. A quantity of 0 or
// less, or one above what is left, fills all that is left. Counters and holdings are moved before
// the body is built, because the body carries the new fill number.
std::string OrderDesk::Fill(Order& o, std::int64_t price, std::uint32_t time, int quantity)
{
    const Instrument in = market_.Get(o.instrument);
    if (quantity <= 0 || quantity > o.quantity - o.matched)
        quantity = o.quantity - o.matched;
    o.matched += quantity;
    ++o.fills;
    // The price is an integer in the instrument's smallest decimal unit; Multiplier turns it into
    // money.
    Book(o, quantity, static_cast<double>(price) * quantity * Multiplier(in));
    return FillBody(o, in, o.side, price, quantity, time, 0);
}

// Builds a fill's body. Leg 0 is an ordinary order; legs 1 and 2 are those of a combination, which
// name the leg in tag 34. Tag 38 is the quantity of this fill here, while in Report it is the
// total matched so far.
std::string OrderDesk::FillBody(const Order& o, const Instrument& contract, char side, std::int64_t price, int quantity,
                                std::uint32_t time, int leg) const
{
    Pairs pairs = OrderPairs(o, contract, 'I');
    if (leg) {
        // A leg's fill is of its own contract and side; the second-leg text stays with the order.
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const auto& p) { return p.first == 103; }),
                    pairs.end());
        for (auto& [tag, value] : pairs)
            if (tag == 17)
                value = std::string(1, side);
        pairs.emplace_back(34, std::to_string(leg));
    }
    pairs.insert(pairs.end(),
                 {{16, "S" + PriceText(price, contract.decimals)},
                  {38, std::to_string(quantity)},
                  {36, std::to_string(o.fills)},
                  {24, "Y"},
                  {19, std::to_string(tradeDate_)},
                  {21, std::to_string(tradeDate_)},
                  {20, Hhmmss(time)},
                  {39, Hhmmsscc(time)}});
    return OrderServer::ReportBody(1, 2, accounts_[o.account], pairs);
}

// Fills a market order against the opposite side of the book, level by level, each level giving a
// fill of its own at its own price. A buy of 5000 shares against asks of 2 and 10 lots gives fills
// of 2000 and 3000. What the book cannot take stays open for OnTrade, unless the order is
// immediate.
std::vector<std::string> OrderDesk::MarketFills(Order& o, std::uint32_t time)
{
    const Instrument in = market_.Get(o.instrument);
    const Market::Book book = market_.BookOf(o.instrument);
    // The book shows stocks in lots of 1,000 shares; orders count stocks in shares.
    const std::int64_t unit = in.kind == 'S' ? 1000 : 1;
    std::vector<std::string> fills;
    for (const Market::Level& level : o.side == 'B' ? book.asks : book.bids) {
        const std::int64_t left = o.quantity - o.matched;
        if (left <= 0)
            break;
        // Both sides of the comparison have to be in the order's unit, so the level's lots are
        // turned into shares first. An empty level gives 0 and no fill.
        const std::int64_t take = std::min(left, level.size * unit);
        if (take > 0)
            fills.push_back(Fill(o, level.price, time, static_cast<int>(take)));
    }
    // What an immediate-or-cancel order could not take is cancelled at once.
    const int left = o.quantity - o.matched;
    if (left > 0 && (o.timeInForce == "IOC" || o.timeInForce == "FOK")) {
        o.cancelled += left;
        // Cancelled contracts leave quantity and enter cancelled, so that their sum stays the
        // ordered quantity and quantity - matched drops to 0.
        o.quantity -= left;
        fills.push_back(Report(o, 'D', {{15, std::to_string(left)}}));
    }
    return fills;
}

// What a new or re-priced order can take at once. A market order goes through the book, while a
// limit order that crosses the last price fills whole at that last price and not at its own limit.
std::vector<std::string> OrderDesk::FillsNow(Order& o, const Instrument& in)
{
    if (o.quantity - o.matched <= 0)
        return {};
    if (o.market)
        return MarketFills(o, market_.Clock());
    if (Crosses(o, in.last))
        return {Fill(o, in.last, market_.Clock())};
    return {};
}

// The net price of a combination. With opposite sides it is the second leg less the first: prices
// of 50 and 80 give 30. With equal sides it is the sum, 130. ComboPays tells whether that net is
// paid or received, so the two belong together.
std::int64_t OrderDesk::ComboNet(const Order& o, std::int64_t first, std::int64_t second)
{
    return o.side != o.legSide ? second - first : first + second;
}

// With opposite sides the net is the second leg less the first, so it is paid when the second leg
// is the one bought. With equal sides, buying both pays and selling both receives.
bool OrderDesk::ComboPays(const Order& o)
{
    return (o.side != o.legSide ? o.legSide : o.side) == 'B';
}

// Whether a combination can trade at the two last prices. A net that is paid must be at or below
// the order's price, one that is received at or above it: selling at 50 and buying at 80 pays 30
// and trades at a price of 30 or more.
bool OrderDesk::ComboCrosses(const Order& o) const
{
    if (o.quantity - o.matched <= 0)
        return false;
    if (o.market)
        return true;
    const std::int64_t net = ComboNet(o, market_.Get(o.instrument).last, market_.Get(o.legInstrument).last);
    return ComboPays(o) ? net <= o.price : net >= o.price;
}

// Fills all that is left of both legs together, at the two prices given. It counts as one fill of
// the order, so matched and fills move once, while the holdings are booked once for each contract.
std::vector<std::string> OrderDesk::ComboFill(Order& o, std::int64_t first, std::int64_t second, std::uint32_t time)
{
    const int quantity = o.quantity - o.matched;
    if (quantity <= 0)
        return {};
    o.matched += quantity;
    ++o.fills;
    const Instrument in = market_.Get(o.instrument);
    const Instrument leg = market_.Get(o.legInstrument);
    Book(o, quantity, static_cast<double>(first) * quantity * Multiplier(in));
    // Book reads the instrument and side from the order it gets, so the second leg is booked
    // through a copy that carries its own. The order itself must keep its first leg.
    Order legOrder = o;
    legOrder.instrument = o.legInstrument;
    legOrder.side = o.legSide;
    Book(legOrder, quantity, static_cast<double>(second) * quantity * Multiplier(leg));
    // Each leg as its own fill of the order, with its leg number and the fill number both share.
    return {FillBody(o, in, o.side, first, quantity, time, 1), FillBody(o, leg, o.legSide, second, quantity, time, 2)};
}

std::vector<std::string> OrderDesk::ComboFillsNow(Order& o)
{
    const int left = o.quantity - o.matched;
    if (left <= 0)
        return {};
    if (ComboCrosses(o))
        return ComboFill(o, market_.Get(o.instrument).last, market_.Get(o.legInstrument).last, market_.Clock());
    // Both legs or neither: what an immediate order cannot fill now is cancelled whole.
    if (o.timeInForce == "IOC" || o.timeInForce == "FOK") {
        o.cancelled += left;
        o.quantity -= left;
        return {Report(o, 'D', {{15, std::to_string(left)}})};
    }
    return {};
}

// Whether an order with something left would trade at this last price: a buy at its price or
// lower, a sell at its price or higher, a market order at whatever price. Touching the limit is
// enough.
bool OrderDesk::Crosses(const Order& o, std::int64_t last)
{
    if (o.quantity - o.matched <= 0)
        return false;
    return o.market || (o.side == 'B' ? last <= o.price : last >= o.price);
}

// Checks a new order step by step, and the first rule broken gives the refusal. Nothing is stored
// and no number is used up until the checks have passed. Then come the acceptance and the fills it
// can have at once, and the order joins orders_.
std::vector<std::string> OrderDesk::NewOrder(const Pairs& p)
{
    const std::optional<std::size_t> index = market_.Find(Value(p, 13));
    if (!index)
        return {Refusal(p, 'I', kUnknownSymbol)};
    const Instrument in = market_.Get(*index);

    // The stock account takes stocks, the futures account futures and options.
    const char wanted = in.kind == 'S' ? 'T' : 'F';
    // The size of the list stands for "not found", as in AccountOf. The account must match in
    // branch, number and the type that the instrument needs, so a stock order on a futures account
    // is refused.
    std::size_t account = accounts_.size();
    for (std::size_t i = 0; i < accounts_.size(); ++i)
        if (accounts_[i].branch == Value(p, 4) && accounts_[i].account == Value(p, 5) && accounts_[i].type == wanted)
            account = i;
    if (account == accounts_.size())
        return {Refusal(p, 'I', kWrongAccount)};

    const char side = Letter(p, 17);
    const std::string qtyText = Value(p, 14);
    const int quantity = std::atoi(qtyText.c_str());
    // atoi stops at the first character that is no digit and would take "5x" as 5, hence the
    // second test of the whole text. An empty text reads as 0 and is refused by the range.
    if ((side != 'B' && side != 'S') || quantity <= 0 || quantity > 999999 ||
        qtyText.find_first_not_of("0123456789") != std::string::npos)
        return {Refusal(p, 'I', kWrongQuantity)};

    Order o;
    o.instrument = *index;
    o.account = account;
    o.side = side;
    o.quantity = quantity;
    o.clientKey = Value(p, 195);
    // Missing letters get defaults: trade type '0', and a product class that follows the
    // instrument's kind. Book and Reserves compare these letters, so they must not stay '\0'.
    o.tradeType = Letter(p, 11) ? Letter(p, 11) : '0';
    o.productClass = Letter(p, 12) ? Letter(p, 12) : (in.kind == 'S' ? 'C' : in.kind == 'F' ? 'T' : 'O');
    o.priceText = Value(p, 16);
    o.priceType = Value(p, 181);
    o.timeInForce = Value(p, 101);
    o.orderKind = Value(p, 188);
    o.compound = Value(p, 102);
    o.secondLeg = Value(p, 103);
    if (in.kind == 'O' && !o.secondLeg.empty()) {
        // "O_code_side_quantity": the second leg, of as many contracts as the first.
        std::vector<std::string> parts;
        for (std::size_t from = 0;;) {
            const std::size_t bar = o.secondLeg.find('_', from);
            // The last part has no underscore after it; npos - from is then larger than the rest
            // of the text, and substr takes all of that rest.
            parts.push_back(o.secondLeg.substr(from, bar - from));
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        const std::optional<std::size_t> leg = parts.size() == 4 ? market_.Find(parts[1]) : std::nullopt;
        if (!leg)
            return {Refusal(p, 'I', parts.size() == 4 ? kUnknownSymbol : kBadCombination)};
        // The second leg must be another option than the first, on side B or S. Its quantity is
        // compared as text with tag 14, so "02" does not match "2". A valid one for two contracts
        // reads "O_<code>_B_2".
        if (parts[0] != "O" || market_.Get(*leg).kind != 'O' || *leg == *index || parts[2].size() != 1 ||
            (parts[2][0] != 'B' && parts[2][0] != 'S') || parts[3] != qtyText)
            return {Refusal(p, 'I', kBadCombination)};
        o.legInstrument = *leg;
        o.legSide = parts[2][0];
    }

    // The price text: a sign character (' ' written 'S', '+' written 'M', '-') and the
    // price; " 0" is the market price, "+0" the limit up, "-0" the limit down, "0" the
    // reference price.
    std::string text = o.priceText;
    char sign = text.empty() ? '\0' : text[0];
    // The sign is taken off the text but remembered, since "0" means four different prices
    // depending on it. A text without a sign sets it back to '\0', which keeps a plain "0" apart
    // from " 0".
    if (sign == 'S' || sign == ' ' || sign == 'M' || sign == '+' || sign == '-')
        text.erase(0, 1);
    else
        sign = '\0';
    // legInstrument is still kNoLeg for a single order; only the block above sets it. The same
    // test later chooses between the two ways of filling.
    if (o.legInstrument != kNoLeg) {
        // A combination's price is its legs' net: any number of the option's decimals, below
        // zero too, on no tick grid and within no limits.
        if (o.priceType == "MKT" || o.priceType == "MTL" || ((sign == 'S' || sign == ' ') && text == "0")) {
            o.market = true;
        } else {
            const std::optional<std::int64_t> price = ParsePrice(text, in.decimals);
            if (!price)
                return {Refusal(p, 'I', kWrongPrice)};
            o.price = sign == '-' ? -*price : *price;
        }
    } else if (o.priceType == "MKT" || o.priceType == "MTL" || ((sign == 'S' || sign == ' ') && text == "0")) {
        o.market = true;
    } else if ((sign == 'M' || sign == '+') && text == "0") {
        // The signed zeros take the limit or reference from the instrument, so they skip the range
        // and tick tests that a written price has to pass below.
        o.price = in.ceiling;
    } else if (sign == '-' && text == "0") {
        o.price = in.floor;
    } else if (sign == '\0' && text == "0") {
        o.price = in.reference;
    } else if (sign == '-') {
        return {Refusal(p, 'I', kWrongPrice)};
    } else {
        const std::optional<std::int64_t> price = ParsePrice(text, in.decimals);
        if (!price || *price <= 0)
            return {Refusal(p, 'I', kWrongPrice)};
        if (*price < in.floor || *price > in.ceiling)
            return {Refusal(p, 'I', kOutsideLimits)};
        if (!OnTick(*in.ticks, *price))
            return {Refusal(p, 'I', kOffTick)};
        o.price = *price;
    }
    if (o.priceType.empty())
        o.priceType = o.market ? "MKT" : "LMT";

    // The number is taken once nothing can be refused any more. Number 12345 gives order "012345"
    // and sheet "L2345"; sheet numbers repeat after ten thousand orders, order numbers do not.
    const int number = nextNumber_++;
    char no[16];
    std::snprintf(no, sizeof no, "%06d", number);
    o.orderNo = no;
    std::snprintf(no, sizeof no, "L%04d", number % 10000);
    o.sheetNo = no;

    // The acceptance is built before the fills run, so that it shows nothing matched yet. The
    // other way round it would already carry the fills' counters.
    std::vector<std::string> answers{Report(o, 'I')};
    for (std::string& fill : o.legInstrument != kNoLeg ? ComboFillsNow(o) : FillsNow(o, in))
        answers.push_back(std::move(fill));
    // o is moved away here, so this has to come after its last use. The order must be in orders_
    // by the time Handle calls KeepReports, which looks it up there by its number.
    orders_.push_back(std::move(o));
    return answers;
}

// Deletes what is left of the account's open orders that fit the request. An empty product class,
// an empty code or a side other than B and S means no limit on that point. One delete report goes
// out for each order, and a request that fits none gets an empty list.
std::vector<std::string> OrderDesk::BatchDelete(const Pairs& p)
{
    const std::string productClass = Value(p, 12);
    const std::string code = Value(p, 13);
    const char side = Letter(p, 17);
    std::vector<std::string> answers;
    for (Order& o : orders_) {
        const Account& a = accounts_[o.account];
        if (a.account != Value(p, 5) || a.branch != Value(p, 4) || o.quantity - o.matched <= 0)
            continue;
        if (!productClass.empty() && productClass[0] != o.productClass)
            continue;
        if (!code.empty() && market_.Get(o.instrument).code != code)
            continue;
        if ((side == 'B' || side == 'S') && side != o.side)
            continue;
        // Read before quantity is lowered, as it is needed both for the change and for tag 15 of
        // the report.
        const int remaining = o.quantity - o.matched;
        o.cancelled += remaining;
        o.quantity -= remaining;
        answers.push_back(Report(o, 'D', {{15, std::to_string(remaining)}}));
    }
    return answers;
}

// Changes or deletes what is left of one order. It is found by its order number, or by its sheet
// number if no order number is given. An order of another account is answered like an unknown one.
// Filled contracts are never touched: all three paths work on quantity - matched.
std::vector<std::string> OrderDesk::ChangeOrDelete(const Pairs& p, char function)
{
    const std::string orderNo = Value(p, 9);
    const std::string sheetNo = Value(p, 10);
    if (function == 'D' && Letter(p, 229) == 'Y' && orderNo.empty() && sheetNo.empty())
        return BatchDelete(p);
    auto it = std::find_if(orders_.begin(), orders_.end(), [&](const Order& o) {
        return (!orderNo.empty() && o.orderNo == orderNo) ||
            (orderNo.empty() && !sheetNo.empty() && o.sheetNo == sheetNo);
    });
    if (it == orders_.end() || accounts_[it->account].account != Value(p, 5) ||
        accounts_[it->account].branch != Value(p, 4))
        return {Refusal(p, function, kUnknownOrder)};
    Order& o = *it;
    const int remaining = o.quantity - o.matched;
    if (remaining <= 0)
        return {Refusal(p, function, kNothingLeft)};

    if (function == 'D') {
        o.cancelled += remaining;
        o.quantity -= remaining;
        // The delete's report carries the quantity it took, as its request did: the order link
        // counts what is left of the order from it.
        return {Report(o, 'D', {{14, std::to_string(remaining)}, {15, std::to_string(remaining)}})};
    }

    const Instrument in = market_.Get(o.instrument);
    // Tag 192 chooses the kind of change: 'Y' is a price change, anything else a quantity change.
    if (Letter(p, 192) == 'Y') {
        // A price change: the new price obeys the same rules as a new order's.
        std::string text = Value(p, 16);
        const char sign = text.empty() ? '\0' : text[0];
        if (sign == 'S' || sign == ' ' || sign == 'M' || sign == '+')
            text.erase(0, 1);
        const std::string priceType = Value(p, 181);
        std::int64_t price = 0;
        bool market = priceType == "MKT" || ((sign == 'S' || sign == ' ') && text == "0");
        if (!market) {
            if (o.legInstrument != kNoLeg) {
                // A combination's new net, as its price was taken.
                const bool below = sign == '-';
                // The minus was left on the text above, so it is cut off here and put back on the
                // parsed number; a combination's net may be below zero.
                const std::optional<std::int64_t> parsed = ParsePrice(below ? text.substr(1) : text, in.decimals);
                if (!parsed)
                    return {Refusal(p, function, kWrongPrice)};
                price = below ? -*parsed : *parsed;
            } else if ((sign == 'M' || sign == '+') && text == "0") {
                price = in.ceiling;
            } else {
                const std::optional<std::int64_t> parsed = ParsePrice(text, in.decimals);
                if (!parsed || *parsed <= 0)
                    return {Refusal(p, function, kWrongPrice)};
                if (*parsed < in.floor || *parsed > in.ceiling)
                    return {Refusal(p, function, kOutsideLimits)};
                if (!OnTick(*in.ticks, *parsed))
                    return {Refusal(p, function, kOffTick)};
                price = *parsed;
            }
        }
        // The order is written to only after the last possible refusal, so a refused change leaves
        // it as it was. A market order keeps price 0, which Crosses does not look at.
        o.market = market;
        o.price = price;
        o.priceText = Value(p, 16);
        if (!priceType.empty())
            o.priceType = priceType;
        // The report of the change comes first, since the new price may cross at once and the
        // fills then follow it.
        std::vector<std::string> answers{Report(o, 'C', {{192, "Y"}, {15, "0"}})};
        for (std::string& fill : o.legInstrument != kNoLeg ? ComboFillsNow(o) : FillsNow(o, in))
            answers.push_back(std::move(fill));
        return answers;
    }

    // A quantity change cancels part of what is left.
    const std::string cancelText = Value(p, 15);
    const int cancel = std::atoi(cancelText.c_str());
    if (cancel <= 0 || cancelText.find_first_not_of("0123456789") != std::string::npos)
        return {Refusal(p, function, kWrongQuantity)};
    // Asking for more than is left takes what is left: with 5 open, a cancel of 8 takes 5 and the
    // report says 5.
    const int taken = std::min(cancel, remaining);
    o.cancelled += taken;
    o.quantity -= taken;
    return {Report(o, 'C', {{192, "N"}, {15, std::to_string(taken)}})};
}

// All own accounts' reports of the day in one transfer: first a begin mark (59 is -1) for each
// account, then the reports in the order they were made, then an end mark (59 is 1) for each.
// Principals' reports are held back here.
std::vector<std::string> OrderDesk::DayReports()
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> bodies;
    for (const Account& a : own_)
        bodies.push_back(OrderServer::ReportBody(1, 1, a, {{59, "-1"}}));
    for (const auto& [account, body] : reports_)
        if (account < own_.size())
            bodies.push_back(body);
    for (const Account& a : own_)
        bodies.push_back(OrderServer::ReportBody(1, 1, a, {{59, "1"}}));
    return bodies;
}

// The same transfer for one principal's account. The search starts behind the own accounts, so an
// own account is not found this way and gives an empty list.
std::vector<std::string> OrderDesk::PrincipalDayReports(const std::string& branch, const std::string& account,
                                                        char type)
{
    std::lock_guard lock(mutex_);
    std::size_t a = own_.size();
    while (a < accounts_.size() &&
           (accounts_[a].branch != branch || accounts_[a].account != account || accounts_[a].type != type))
        ++a;
    if (a == accounts_.size())
        return {};
    std::vector<std::string> bodies{OrderServer::ReportBody(1, 1, accounts_[a], {{59, "-1"}})};
    for (const auto& [of, body] : reports_)
        if (of == a)
            bodies.push_back(body);
    bodies.push_back(OrderServer::ReportBody(1, 1, accounts_[a], {{59, "1"}}));
    return bodies;
}

// Lets resting orders trade against a market trade, in the order they were placed. A bound above 0
// is the quantity the limit orders may share: a bound of 5 over orders of 3 and 4 gives fills of 3
// and 2. A bound of 0 or less fills each crossing order whole.
std::vector<std::string> OrderDesk::OnTrade(const Trade& trade, int bound)
{
    std::vector<std::string> fills;
    std::lock_guard lock(mutex_);
    for (Order& o : orders_) {
        // Combinations are handled on their own and are not taken from bound. Their prices come
        // from the market's last prices of both legs, as the trade itself tells only one.
        if (o.legInstrument != kNoLeg) {
            // A working combination trades when either leg's trade brings its net to its price.
            if ((o.instrument == trade.instrument || o.legInstrument == trade.instrument) && ComboCrosses(o))
                for (std::string& fill :
                     ComboFill(o, market_.Get(o.instrument).last, market_.Get(o.legInstrument).last, trade.time))
                    fills.push_back(std::move(fill));
            continue;
        }
        if (o.instrument != trade.instrument || !Crosses(o, trade.price))
            continue;
        if (o.market) {
            // What the last book could not take meets the new one.
            for (std::string& fill : MarketFills(o, trade.time))
                fills.push_back(std::move(fill));
        } else if (bound <= 0) {
            fills.push_back(Fill(o, trade.price, trade.time));
        } else {
            // The trade's size goes to the resting orders in the order they were placed.
            const int quantity = std::min(bound, o.quantity - o.matched);
            bound -= quantity;
            fills.push_back(Fill(o, trade.price, trade.time, quantity));
            if (bound == 0)
                break;
        }
    }
    // Called with mutex_ still held, unlike in Handle, because the fills were made under this same
    // lock.
    KeepReports(fills);
    return fills;
}

// ---- positions and amounts ----------------------------------------------------------------------

double OrderDesk::Multiplier(const Instrument& in)
{
    // Money for one price unit and one share or contract. The loop turns the integer price into
    // points, and derivatives then count 200 a point for codes that begin with TXF and 50 for the
    // others. With no decimals, a TXF price of 17850 is 3,570,000 a contract.
    double unit = 1;
    for (int i = 0; i < in.decimals; ++i)
        unit /= 10;
    if (in.kind == 'S')
        return unit;
    return unit * (in.code.rfind("TXF", 0) == 0 ? 200 : 50);
}

// One readable line for a fill, for a log. A body that is not a fill gives an empty text, so a
// caller can pass all bodies through and drop the empty results.
std::string OrderDesk::FillLine(const std::string& body)
{
    const Pairs p = OrderServer::Split(body);
    if (Value(p, 1) != "1" || Value(p, 2) != "2")
        return {};
    std::string price = Value(p, 16);
    // Fill prices are written with a leading 'S' in FillBody, which is taken off for reading.
    if (!price.empty() && price[0] == 'S')
        price.erase(0, 1);
    const std::string kind = Value(p, 188);
    const std::string leg = Value(p, 34);
    return "filled: " + Value(p, 13) + " " + Value(p, 17) + " " + Value(p, 38) + " at " + price + ", account " +
        Value(p, 4) + "-" + Value(p, 5) + (kind.empty() ? "" : ", kind " + kind) + (leg.empty() ? "" : ", leg " + leg);
}

// The same for order reports: accepted, changed, deleted or refused. Begin and end marks carry no
// tag 24 and give an empty text, as fills do.
std::string OrderDesk::ReportLine(const std::string& body)
{
    const Pairs p = OrderServer::Split(body);
    const std::string status = Value(p, 24);
    if (Value(p, 1) != "1" || Value(p, 2) != "1" || (status != "Y" && status != "E"))
        return {};
    std::string price = Value(p, 16);
    if (!price.empty() && (price[0] == 'S' || price[0] == ' ' || price[0] == 'M' || price[0] == '+'))
        price.erase(0, 1);
    const std::string order = Value(p, 13) + " " + Value(p, 17);
    const std::string account = ", account " + Value(p, 4) + "-" + Value(p, 5);
    const std::string function = Value(p, 6);
    if (status == "E") {
        std::string line = function == "C" ? "refused change:" : function == "D" ? "refused delete:" : "refused:";
        // A refusal may concern a request that lacked some of these values, so just those present
        // are named, without stray spaces.
        for (const std::string& part : {Value(p, 13), Value(p, 17), Value(p, 14)})
            if (!part.empty())
                line += " " + part;
        if (!price.empty())
            line += " at " + price;
        if (const std::string no = Value(p, 9); !no.empty())
            line += ", order " + no;
        // The refusal's text travels in the server's code page and is turned into UTF-8 for the
        // line.
        return line + account + ": " + plat::Cp950ToUtf8(Value(p, 26));
    }
    if (function == "I") {
        // A combination's second leg, "O_code_side_quantity", by its code and side.
        std::string leg = Value(p, 103);
        if (const std::size_t bar = leg.find('_'); bar != std::string::npos && leg.size() > bar + 1) {
            leg.erase(0, bar + 1);
            const std::size_t side = leg.find('_');
            leg = ", leg " + leg.substr(0, side) + (side != std::string::npos ? " " + leg.substr(side + 1, 1) : "");
        } else {
            leg.clear();
        }
        return "accepted: " + order + " " + Value(p, 14) + " at " + price + account + leg;
    }
    if (function == "D")
        return "deleted: " + order + " " + Value(p, 15) + account;
    if (function == "C")
        return "changed: " + order + (Value(p, 192) == "Y" ? " price " + price : " " + Value(p, 15) + " fewer") +
            account;
    return {};
}

// Finds the holding of this account, instrument and trade type, or adds an empty one, so there is
// one entry for each such triple. As a call may add to holdings_, do not go on using a reference
// from an earlier call after it; Book keeps to that.
OrderDesk::Holding& OrderDesk::HoldingOf(std::size_t account, std::size_t instrument, char tradeType)
{
    for (Holding& h : holdings_)
        if (h.account == account && h.instrument == instrument && h.tradeType == tradeType)
            return h;
    Holding h;
    h.account = account;
    h.instrument = instrument;
    h.tradeType = tradeType;
    holdings_.push_back(h);
    return holdings_.back();
}

// Returns a copy taken under the lock, so the caller can read it while trading goes on.
std::vector<OrderDesk::Holding> OrderDesk::Holdings()
{
    std::lock_guard lock(mutex_);
    return holdings_;
}

// Renders an account's result of the day as an HTML page in UTF-8; an unknown account gives an
// empty text. Holdings are valued at the last price, each trade type in a row of its own.
std::string OrderDesk::EquityPage(const std::string& branch, const std::string& account)
{
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(accounts_.begin(), accounts_.end(),
                                    [&](const Account& a) { return a.branch == branch && a.account == account; });
    if (found == accounts_.end())
        return {};
    const std::size_t a = static_cast<std::size_t>(found - accounts_.begin());
    // Names come from settings and accounts, so the characters that HTML reads as markup are
    // replaced before they go into the page.
    auto escaped = [](const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '<' ? std::string("&lt;")
                : c == '>'  ? std::string("&gt;")
                : c == '&'  ? std::string("&amp;")
                            : std::string(1, c);
        return out;
    };
    // Rounds to hundredths, half away from zero: 12.348 becomes 1234.8, plus 0.5, cut to 1235. The
    // cast cuts towards zero, which is why a negative amount needs -0.5.
    auto money = [](double v) { return PriceText(static_cast<std::int64_t>(v * 100 + (v < 0 ? -0.5 : 0.5)), 2); };
    std::string rows;
    double bought = 0, sold = 0, total = 0;
    for (const Holding& h : holdings_) {
        if (h.account != a)
            continue;
        const Instrument in = market_.Get(h.instrument);
        const std::int64_t net = h.earlier + h.bought - h.sold;
        const double value = static_cast<double>(net) * static_cast<double>(in.last) * Multiplier(in);
        const double earlier = static_cast<double>(h.earlier) * h.earlierPrice; // money a share
        // What came in less what was paid, less the cost of the earlier shares, plus the worth of
        // what is held. 1000 earlier shares at 50 with a last price of 55 and no trades give
        // -50000 + 55000 = 5000.
        const double result = h.soldAmount - h.boughtAmount - earlier + value;
        bought += h.boughtAmount;
        sold += h.soldAmount;
        total += result;
        rows += "<tr><td>" + escaped(in.code) + " " + escaped(in.name) + "</td><td>" + std::to_string(net) +
            "</td><td>" + PriceText(in.last, in.decimals) + "</td><td>" + money(result) + "</td></tr>";
    }
    if (rows.empty())
        rows = "<tr><td colspan=\"4\">今日無成交與部位</td></tr>";
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>即時權益</title></head><body>"
           "<h2>即時權益</h2><p>帳號 " +
        escaped(found->branch + "-" + found->account) +
        (found->name.empty() ? "" : " " + escaped(plat::Cp950ToUtf8(found->name))) +
        "</p><table border=\"1\" cellpadding=\"4\"><tr><th>今日買進金額</th><th>今日賣出金額</th><th>損益合計</th></tr>"
        "<tr><td>" +
        money(bought) + "</td><td>" + money(sold) + "</td><td>" + money(total) +
        "</td></tr></table><p></p><table border=\"1\" cellpadding=\"4\"><tr><th>商品</th><th>淨部位</th><th>"
        "成交價</th><th>損益</th></tr>" +
        rows + "</table></body></html>";
}

// The day's holdings as text, one line each, in the form that AddHoldings reads.
std::string OrderDesk::HoldingsText()
{
    std::lock_guard lock(mutex_);
    return HoldingsTextLocked();
}

std::string OrderDesk::HoldingsTextLocked() const
{
    std::string text;
    for (const Holding& h : holdings_)
        text += HoldingLineLocked(h);
    return text;
}

// Writes one holding as account, code, bought, sold and the two amounts, then the trade type if it
// is not '0', then "odd" with four figures if there were odd-lot fills. TakeHoldingLocked reads
// this form, so the two must change together. Without fills today there is no line; earlier shares
// are not written, as the constructor sets them from the settings.
std::string OrderDesk::HoldingLineLocked(const Holding& h) const
{
    if (h.bought == 0 && h.sold == 0)
        return {};
    char line[256];
    // Seventeen significant digits are enough to read a double back exactly, so amounts do not
    // drift from one run to the next.
    std::snprintf(line, sizeof line, "%s %s %lld %lld %.17g %.17g", accounts_[h.account].account.c_str(),
                  market_.Get(h.instrument).code.c_str(), static_cast<long long>(h.bought),
                  static_cast<long long>(h.sold), h.boughtAmount, h.soldAmount);
    std::string text = line;
    if (h.tradeType != '0')
        text += std::string(" ") + h.tradeType;
    if (h.oddBought || h.oddSold) {
        std::snprintf(line, sizeof line, " odd %lld %lld %.17g %.17g", static_cast<long long>(h.oddBought),
                      static_cast<long long>(h.oddSold), h.oddBoughtAmount, h.oddSoldAmount);
        text += line;
    }
    return text + "\n";
}

// Adds the lines' figures to what is held already, so reading the same text twice counts it twice.
// Returns how many lines were taken; lines that do not parse are passed over.
int OrderDesk::AddHoldings(const std::string& text)
{
    std::lock_guard lock(mutex_);
    std::istringstream in(text);
    std::string line;
    int taken = 0;
    while (std::getline(in, line))
        taken += TakeHoldingLocked(line, false);
    return taken;
}

// Reads one line of HoldingLineLocked. With replace the line's figures take the place of the
// present ones, which suits the state file, where a later line of a holding is its new total;
// otherwise they are added. Nothing is changed, and no holding created, until the whole line has
// proved valid.
bool OrderDesk::TakeHoldingLocked(const std::string& line, bool replace)
{
    std::istringstream fields(line);
    std::string account, code, type, rest;
    long long bought = 0, sold = 0;
    double boughtAmount = 0, soldAmount = 0;
    if (!(fields >> account >> code >> bought >> sold >> boughtAmount >> soldAmount) || bought < 0 || sold < 0)
        return false;
    // A margin or short holding names its trade type next, one with odd-lot fills those last.
    long long oddBought = 0, oddSold = 0;
    double oddBoughtAmount = 0, oddSoldAmount = 0;
    // The word after the amounts is either the trade type or already "odd". After a trade type the
    // next word is read into rest again, and clearing it first leaves it empty if the line ends
    // there.
    if (fields >> rest && rest != "odd") {
        type = rest;
        if (type.size() != 1 || (type != "1" && type != "2"))
            return false;
        rest.clear();
        fields >> rest;
    }
    // The odd figures are part of the totals, so they may not exceed them; otherwise the
    // subtraction in Reserves would go below zero.
    if (rest == "odd" &&
        (!(fields >> oddBought >> oddSold >> oddBoughtAmount >> oddSoldAmount) || oddBought < 0 || oddSold < 0 ||
         oddBought > bought || oddSold > sold))
        return false;
    // Something other than "odd", or words left over at the end, refuses the line. This also keeps
    // the state file's other kinds of line from being taken as holdings.
    if ((!rest.empty() && rest != "odd") || (fields >> rest))
        return false;
    std::size_t a = 0;
    while (a < accounts_.size() && accounts_[a].account != account)
        ++a;
    const std::optional<std::size_t> instrument = market_.Find(code);
    if (a == accounts_.size() || !instrument)
        return false;
    Holding& h = HoldingOf(a, *instrument, type.empty() ? '0' : type[0]);
    if (replace) {
        h.bought = h.sold = h.oddBought = h.oddSold = 0;
        h.boughtAmount = h.soldAmount = h.oddBoughtAmount = h.oddSoldAmount = 0;
    }
    h.bought += bought;
    h.sold += sold;
    h.boughtAmount += boughtAmount;
    h.soldAmount += soldAmount;
    h.oddBought += oddBought;
    h.oddSold += oddSold;
    h.oddBoughtAmount += oddBoughtAmount;
    h.oddSoldAmount += oddSoldAmount;
    return true;
}

// The index of the account that a request or report names, or accounts_.size() if there is none;
// callers must test for that before using it. Without tag 48 the type is not compared, and the
// first account with the branch and number is taken.
std::size_t OrderDesk::AccountOf(const Pairs& p) const
{
    const char type = Letter(p, 48);
    for (std::size_t i = 0; i < accounts_.size(); ++i)
        if (accounts_[i].branch == Value(p, 4) && accounts_[i].account == Value(p, 5) &&
            (type == '\0' || accounts_[i].type == type))
            return i;
    return accounts_.size();
}

// Answers the request for positions: for each holding one or two messages of numbered items, then
// an end mark, then the symbols held by exchange with an end mark of their own. The caller holds
// mutex_. The function number of the request (6 or 34) is repeated in the answers.
std::vector<std::string> OrderDesk::Reserves(const Pairs& p, int function)
{
    const std::size_t a = AccountOf(p);
    if (a == accounts_.size()) {
        // An account of no one's: an empty transfer.
        Account unknown;
        unknown.branch = Value(p, 4);
        unknown.account = Value(p, 5);
        unknown.type = Letter(p, 48);
        return {OrderServer::ReportBody(2, function, unknown, {{59, "1"}})};
    }
    const Account& account = accounts_[a];
    std::vector<std::string> bodies;
    std::string held;
    for (const Holding& h : holdings_) {
        if (h.account != a || (h.bought == 0 && h.sold == 0 && h.earlier == 0))
            continue;
        const Instrument in = market_.Get(h.instrument);
        // Stocks count in shares, derivatives in contracts, as the orders did.
        Pairs details;
        // Counts the item groups in details; send writes it as tag 60. Whoever adds a group must
        // raise the count, which detailText does by itself.
        int count = 0;
        auto money = [](double v) { return PriceText(static_cast<std::int64_t>(v * 100 + 0.5), 2); };
        auto detailText = [&](int item, char side, const std::string& value, double amount) {
            details.insert(details.end(),
                           {{64, std::to_string(item)}, {17, std::string(1, side)}, {65, value}, {66, money(amount)}});
            ++count;
        };
        auto detail = [&](int item, char side, std::int64_t quantity, double amount) {
            detailText(item, side, std::to_string(quantity), amount);
        };
        // Margin ('1') and short ('2') holdings of a stock carry their earlier shares and price
        // (items 0 and 7), today's price (8), what is held now (4) and the day trades closed today
        // with their buy and sell prices (10).
        const bool credit = in.kind == 'S' && h.tradeType != '0';
        const bool cash = in.kind == 'S' && !credit;
        const char open = h.tradeType == '2' ? 'S' : 'B';
        // A stock's orders of the day in force, filled or not (item 1 per side): what the day's
        // fills are counted against; a cash holding's odd-lot sessions' orders apart.
        std::int64_t ordered[2] = {0, 0};
        std::int64_t oddOrdered[2] = {0, 0};
        // Derivatives loop over an empty list, so their ordered figures stay 0 and no item 1 is
        // sent for them.
        for (const Order& o : in.kind == 'S' ? orders_ : std::vector<Order>{}) {
            const char type = in.kind != 'S' || o.tradeType == '7' ? '0' : o.tradeType;
            // The comparison with 'S' serves as the index: 0 for buys, 1 for sells. Cancelled
            // shares are already gone from quantity, so these are the orders still in force with
            // their filled part.
            if (o.account == a && o.instrument == h.instrument && type == h.tradeType)
                (cash && OddLotClass(o.productClass) ? oddOrdered : ordered)[o.side == 'S'] += o.quantity;
        }
        if (ordered[0])
            detail(1, 'B', ordered[0], 0);
        if (ordered[1])
            detail(1, 'S', ordered[1], 0);
        if (credit && h.earlier) {
            detail(0, open, h.earlier, 0);
            detailText(7, open, money(h.earlierPrice), 0);
        }
        // The day's fills; a cash holding's odd-lot fills are told with its odd shares.
        const std::int64_t bought = cash ? h.bought - h.oddBought : h.bought;
        const std::int64_t sold = cash ? h.sold - h.oddSold : h.sold;
        if (bought)
            detail(2, 'B', bought, cash ? h.boughtAmount - h.oddBoughtAmount : h.boughtAmount);
        if (sold)
            detail(2, 'S', sold, cash ? h.soldAmount - h.oddSoldAmount : h.soldAmount);
        // Cash: the shares from earlier days (item 0), what is held now in whole lots (4) and the
        // average price it was bought at (5), the earlier shares at their price and today's at
        // theirs; the shares beyond whole lots go with the odd lots below, at the same price.
        std::int64_t oddHeld = 0;
        std::string average;
        // The earlier shares beyond whole lots are the odd lots' (market kind 3), as the held ones.
        const std::int64_t earlierOdd = cash ? h.earlier % kSharesPerLot : 0;
        if (cash) {
            if (h.earlier - earlierOdd)
                detail(0, 'B', h.earlier - earlierOdd, 0);
            const std::int64_t held = h.earlier + h.bought - h.sold;
            const std::int64_t everBought = h.earlier + h.bought;
            // The average runs over everything ever bought, not over what is still held, so
            // selling a part does not move it.
            if (held > 0 && everBought > 0)
                average = money((h.earlierPrice * static_cast<double>(h.earlier) + h.boughtAmount) /
                                static_cast<double>(everBought));
            if (held > 0) {
                oddHeld = held % kSharesPerLot;
                detail(4, 'B', held - oddHeld, 0);
                if (!average.empty())
                    detailText(5, 'B', average, 0);
            }
        }
        // A derivative's average price of the side held (item 5), in price units: the amounts
        // are money, a contract's multiplier a point.
        if (in.kind != 'S' && h.bought != h.sold) {
            const bool held = h.bought > h.sold;
            const double amount = held ? h.boughtAmount : h.soldAmount;
            const std::int64_t quantity = held ? h.bought : h.sold;
            // Two TXF contracts bought at 17850, with no decimals, make 7,140,000; divided by 2
            // and by 200 that is 17850 again. Rounding is needed because the division in floating
            // point may land just below the whole number.
            const auto average = static_cast<std::int64_t>(std::llround(amount / quantity / Multiplier(in)));
            details.insert(details.end(), {{64, "5"}, {17, held ? "B" : "S"}, {65, PriceText(average, in.decimals)}});
            ++count;
        }
        if (credit) {
            const std::int64_t held =
                h.earlier - h.closed - h.offset + (open == 'B' ? h.bought - h.sold : h.sold - h.bought);
            // Shares closed as day trades, on either side of the trade, are no longer held. Margin
            // of 2000 earlier and 3000 bought, with 2000 closed, leaves 3000.
            detail(4, open, std::max<std::int64_t>(held, 0), 0);
            const std::int64_t opened = open == 'B' ? h.bought : h.sold;
            if (opened)
                detailText(8, open, money((open == 'B' ? h.boughtAmount : h.soldAmount) / static_cast<double>(opened)),
                           0);
            if (h.closed) {
                detail(10, 'B', h.closed, h.closedBuyAmount / static_cast<double>(h.closed));
                detail(10, 'S', h.closed, h.closedSellAmount / static_cast<double>(h.closed));
            }
        }
        // Sends the items gathered so far as one message and empties them, so that the odd lots
        // can be gathered afresh for a second message of the same holding.
        const auto send = [&](const char* marketKind) {
            Pairs pairs{{51, std::to_string(in.exchange)}, {32, marketKind}, {13, in.code},
                        {11, std::string(1, h.tradeType)}, {79, "NTD"},      {60, std::to_string(count)}};
            pairs.insert(pairs.end(), details.begin(), details.end());
            bodies.push_back(OrderServer::ReportBody(2, function, account, pairs));
            details.clear();
            count = 0;
        };
        // The odd lots (market kind 3): their session's orders and fills of the day and the odd
        // shares held, told again as 0 once they are gone so that no earlier figure stays.
        const bool odd =
            cash && (oddHeld != 0 || earlierOdd != 0 || oddOrdered[0] || oddOrdered[1] || h.oddBought || h.oddSold);
        if (count == 0 && !odd)
            continue;
        if (count > 0)
            send(in.kind == 'S' ? "1" : in.kind == 'F' ? "7" : "8");
        if (odd) {
            if (earlierOdd)
                detail(0, 'B', earlierOdd, 0);
            if (oddOrdered[0])
                detail(1, 'B', oddOrdered[0], 0);
            if (oddOrdered[1])
                detail(1, 'S', oddOrdered[1], 0);
            if (h.oddBought)
                detail(2, 'B', h.oddBought, h.oddBoughtAmount);
            if (h.oddSold)
                detail(2, 'S', h.oddSold, h.oddSoldAmount);
            detail(4, 'B', oddHeld, 0);
            if (oddHeld > 0 && !average.empty())
                detailText(5, 'B', average, 0);
            send("3");
        }
        held += (held.empty() ? "" : ":") + in.code;
    }
    bodies.push_back(OrderServer::ReportBody(2, function, account, {{59, "1"}}));
    // The symbols the account holds, one exchange a message.
    for (int exchange : {1, 2}) {
        std::string codes;
        for (const Holding& h : holdings_) {
            const Instrument in = market_.Get(h.instrument);
            if (h.account == a && in.exchange == exchange &&
                (std::llabs(h.bought - h.sold) != h.offset || h.earlier != h.closed))
                codes += (codes.empty() ? "" : ":") + in.code;
        }
        if (!codes.empty())
            bodies.push_back(OrderServer::ReportBody(2, 17, account, {{51, std::to_string(exchange)}, {13, codes}}));
    }
    bodies.push_back(OrderServer::ReportBody(2, 17, account, {{59, "1"}}));
    return bodies;
}

// Sums the day's bought and sold money over the account's holdings of all trade types and sends it
// in one message, then a second with date, time and the end mark. An unknown account gets no
// answer. With 300 bought and 500 sold, tag 82 is 200.
std::vector<std::string> OrderDesk::Amounts(const Pairs& p)
{
    const std::size_t a = AccountOf(p);
    if (a == accounts_.size())
        return {};
    const Account& account = accounts_[a];
    double bought = 0, sold = 0;
    for (const Holding& h : holdings_)
        if (h.account == a) {
            bought += h.boughtAmount;
            sold += h.soldAmount;
        }
    auto money = [](double v) { return PriceText(static_cast<std::int64_t>(v * 100 + (v < 0 ? -0.5 : 0.5)), 2); };
    // 80 the day's bought amount, 81 the sold amount, 82 what the day's trades pay (negative)
    // or bring in.
    return {OrderServer::ReportBody(2, 3, account,
                                    {{79, "NTD"}, {80, money(bought)}, {81, money(sold)}, {82, money(sold - bought)}}),
            OrderServer::ReportBody(2, 3, account,
                                    {{62, std::to_string(tradeDate_) + Hhmmss(market_.Clock())}, {59, "1"}})};
}

} // namespace localmarket

namespace localmarket {

// Hands over the log lines gathered since the last call and leaves the log empty, so a line is
// given out once.
std::vector<std::string> OrderDesk::TakeConditionLog()
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.swap(conditionLog_);
    return out;
}

// Tells the client how a condition stands: 1 when it was accepted or closed, 9 when it was
// refused. It takes the index rather than the condition, so the entry must already be in
// conditions_.
std::string OrderDesk::ConditionStatus(std::size_t index, int status, const std::string& utf8Text) const
{
    const Condition& c = conditions_[index];
    return OrderServer::ReportBody(12, 1, c.key,
                                   {{19, std::to_string(tradeDate_)},
                                    {205, std::to_string(c.number)},
                                    {209, std::to_string(status)},
                                    {213, c.kinds},
                                    {20, Hhmmss(market_.Clock())},
                                    {26, plat::Utf8ToCp950(utf8Text)}});
}

// Handles a condition batch, which comes as several messages: 1 opens it, 2 brings the clause, 3
// the order under it and 9 closes it. The later ones carry on with the entry the first one made.
// Conditions are recorded and acknowledged here but not watched, and what happens is written to
// conditionLog_.
std::vector<std::string> OrderDesk::ConditionMessage(const Pairs& p, int function)
{
    const std::string who = Value(p, 4) + "-" + Value(p, 5);
    if (function == 1) {
        Condition c;
        c.key.branch = Value(p, 4);
        c.key.account = Value(p, 5);
        c.key.type = Letter(p, 48) ? Letter(p, 48) : 'F';
        c.kinds = Value(p, 213);
        c.account = accounts_.size();
        // Conditions watch futures and options: the futures account's.
        for (std::size_t i = 0; i < accounts_.size(); ++i)
            if (accounts_[i].branch == c.key.branch && accounts_[i].account == c.key.account &&
                accounts_[i].type == 'F' && c.key.type == 'F')
                c.account = i;
        // A refused batch is stored as well. Its flag then leaves the clause and the closing
        // unanswered and turns an order into a refusal, so the client hears the account error
        // once.
        c.refused = c.account == accounts_.size();
        // At most one batch is open at a time, over all accounts: opening a new one closes those
        // before it, and this has to happen before the new one is added.
        for (Condition& earlier : conditions_)
            earlier.open = false;
        conditions_.push_back(c);
        const std::size_t index = conditions_.size() - 1;
        if (c.refused) {
            conditionLog_.push_back("condition refused: unknown account " + who);
            return {ConditionStatus(index, 9, kWrongAccount)};
        }
        conditionLog_.push_back("condition opened for account " + who + " (" +
                                (c.kinds == "1:" ? "e-mail notice" : "conditional order") + ")");
        return {};
    }
    // The other messages belong to the batch opened last.
    std::size_t index = conditions_.size();
    for (std::size_t i = 0; i < conditions_.size(); ++i)
        if (conditions_[i].open)
            index = i;
    if (index == conditions_.size()) {
        conditionLog_.push_back("condition message 12-" + std::to_string(function) + " without an open condition");
        // An order is the one message here that gets a refusal, since the client waits to see what
        // became of it; the others are just logged.
        if (function == 3)
            return {OrderServer::ReportBody(12, 3, Account{},
                                            {{6, "I"}, {24, "E"}, {26, plat::Utf8ToCp950(kNoCondition)}})};
        return {};
    }
    Condition& c = conditions_[index];
    const std::string holder = c.key.branch + "-" + c.key.account;
    if (function == 2) {
        c.clause = Value(p, 202);
        c.comparison = Value(p, 203);
        c.value = Value(p, 204);
        const std::string symbol = ClausePart(c.clause, '1');
        const std::string text =
            symbol + " " + ClausePart(c.clause, '2') + " " + c.comparison + " " + ClausePart(c.value, '3');
        if (c.refused)
            return {};
        if (!market_.Find(symbol)) {
            c.refused = true;
            conditionLog_.push_back("condition refused: unknown symbol " + symbol + ", account " + holder);
            return {ConditionStatus(index, 9, kUnknownSymbol)};
        }
        // The number is given once the symbol is known to exist, so refused conditions use none
        // up. The reports and log lines that follow name the condition by it.
        c.number = nextCondition_++;
        conditionLog_.push_back("condition " + std::to_string(c.number) + " accepted: " + text + ", account " + holder);
        return {ConditionStatus(index, 1, kConditionAccepted),
                OrderServer::ReportBody(12, 2, c.key,
                                        {{19, std::to_string(tradeDate_)},
                                         {205, std::to_string(c.number)},
                                         {206, "0"},
                                         {202, c.clause},
                                         {203, c.comparison},
                                         {204, c.value}})};
    }
    if (function == 3) {
        Pairs pairs{{6, "I"}};
        for (int tag : {11, 12, 13, 14, 16, 17, 51, 52, 101, 181, 195})
            if (const std::string v = Value(p, tag); !v.empty())
                pairs.emplace_back(tag, v);
        pairs.emplace_back(19, std::to_string(tradeDate_));
        pairs.emplace_back(20, Hhmmss(market_.Clock()));
        pairs.emplace_back(205, std::to_string(c.number));
        const std::string order = Value(p, 13) + " " + Value(p, 17) + " " + Value(p, 14) + " at " + Value(p, 16);
        if (c.refused || !market_.Find(Value(p, 13))) {
            conditionLog_.push_back("conditional order refused: " + order + ", account " + holder);
            pairs.emplace_back(24, "E");
            pairs.emplace_back(26, plat::Utf8ToCp950(c.refused ? kNoCondition : kUnknownSymbol));
            return {OrderServer::ReportBody(12, 3, c.key, pairs)};
        }
        // The order is logged and answered with "Y", but it does not enter orders_, so it can
        // neither fill nor be changed later.
        conditionLog_.push_back("conditional order under condition " + std::to_string(c.number) + ": " + order);
        pairs.emplace_back(24, "Y");
        return {OrderServer::ReportBody(12, 3, c.key, pairs)};
    }
    if (function == 9) {
        c.open = false;
        if (c.refused)
            return {};
        conditionLog_.push_back("condition " + std::to_string(c.number) + " closed");
        return {ConditionStatus(index, 1, kConditionClosed)};
    }
    return {};
}

// ---- the day kept from one run to the next -----------------------------------------------------

namespace {

// A text as one word of a line: "%" for an empty text, else the text with "%", spaces and line
// ends written as "%" and two hexadecimal digits.
std::string Word(const std::string& text)
{
    // The reader splits lines at white space, where an empty field would vanish and shift those
    // after it. A lone "%" cannot be mistaken for a real one, as that is written "%25"; "a b"
    // becomes "a%20b".
    if (text.empty())
        return "%";
    std::string word;
    for (const char c : text) {
        if (c == '%' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            word += escaped;
        } else {
            word += c;
        }
    }
    return word;
}

// The reverse of Word. It gives nullopt when a "%" is not followed by two hexadecimal digits, so
// the caller can refuse the line instead of taking a mangled value. The lone "%" for an empty text
// is tested first, since it would fail that rule.
std::optional<std::string> Unword(const std::string& word)
{
    if (word == "%")
        return std::string();
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            text += word[i];
            continue;
        }
        if (i + 2 >= word.size())
            return std::nullopt;
        const std::string hex = word.substr(i + 1, 2);
        if (hex.size() != 2 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
            return std::nullopt;
        text += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
        i += 2;
    }
    return text;
}

} // namespace

namespace {

// The state file's first line; a file without it is of an earlier run, whose lines are taken as
// they stand. After it each record is its lines and an "end" line with their hash, so that a
// record cut off or damaged is known and skipped.
const char* const kStateHeader = "localmarket state 2\n";

// The 64-bit FNV-1a hash: each byte is mixed in by exclusive or, then the whole is multiplied, and
// the unsigned product wraps round as intended. The bytes are read as unsigned, because the code
// page's bytes above 127 would otherwise be widened with their sign and give another hash.
std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The line that closes a record of these lines, without its line end.
std::string EndLine(std::string_view lines)
{
    char end[32];
    std::snprintf(end, sizeof end, "end %016llx", static_cast<unsigned long long>(Fnv1a(lines)));
    return end;
}

// The hash covers the lines with their line ends, exactly as they are written; KeepStateIn cuts
// out the same bytes to compare.
std::string Record(const std::string& lines)
{
    return lines + EndLine(lines) + "\n";
}

// write may take only a part of the bytes or be interrupted by a signal, so this goes on until all
// are written. On false a part may already be in the file; the callers deal with that.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The folder to sync after a rename: "/a/b" gives "/a", "/b" gives "/", and a bare name gives the
// current folder.
std::string ParentFolder(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

} // namespace

// Only the descriptor is left to close, as each record was synced when it was appended.
OrderDesk::~OrderDesk()
{
    if (stateFd_ >= 0)
        ::close(stateFd_);
}

// The day's orders and reports as text, under its date, in the form that AddDay reads.
std::string OrderDesk::DayText()
{
    std::lock_guard lock(mutex_);
    return DayTextLocked();
}

// Tells of trouble with the state file through the log given to KeepStateIn, or on standard error
// if that is empty. It is called with mutex_ held, so the log function must not call back into the
// desk.
void OrderDesk::StateNote(const std::string& line) const
{
    if (stateLog_)
        stateLog_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// Reads the state an earlier run left, then keeps every later change in the same file. A missing
// file reads as an empty text and simply starts a new one. The result counts the lines taken, so a
// holding or order written several times counts several times. compactAbove sets how much may be
// appended before the file is written whole again.
OrderDesk::KeptState OrderDesk::KeepStateIn(const std::string& file, std::function<void(const std::string&)> log,
                                            std::size_t compactAbove)
{
    std::lock_guard lock(mutex_);
    stateLog_ = std::move(log);
    compactAbove_ = compactAbove;
    KeptState kept;
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Lives across all records: the day line stands in the first one, and the appended records
    // rely on it. If that record is skipped, or is of another day, the orders and reports after it
    // are not taken. Holdings do not depend on it.
    bool sameDay = false;
    const auto take = [&](const std::string& line) {
        // Trying the holding first is harmless: in the other kinds of line the third word is an
        // account's type letter, or is missing, where a holding has its bought count.
        if (TakeHoldingLocked(line, true))
            ++kept.holdings;
        else if (TakeDayLineLocked(line, sameDay))
            ++kept.day;
    };
    const std::string_view header = kStateHeader;
    if (text.rfind(header, 0) != 0) {
        // An earlier run's file: its lines as they stand.
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            take(line);
    } else {
        std::size_t record = header.size(); // where the record being read begins
        int recordLine = 2;
        int lineNo = 1;
        for (std::size_t at = header.size(); at < text.size();) {
            const std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                break; // cut off: told below
            ++lineNo;
            const std::string_view line(text.data() + at, end - at);
            at = end + 1;
            // Lines are just passed over until an "end" line closes the record; they are taken
            // only after its hash has matched, so a damaged record leaves no half of itself
            // behind.
            if (line.rfind("end ", 0) != 0)
                continue;
            const std::string_view lines(text.data() + record, line.data() - (text.data() + record));
            if (line == EndLine(lines)) {
                std::istringstream in{std::string(lines)};
                for (std::string l; std::getline(in, l);)
                    take(l);
            } else {
                StateNote("state file " + file + ": the record of lines " + std::to_string(recordLine) + " to " +
                          std::to_string(lineNo) + " is damaged: skipped");
            }
            // The next record begins here whether this one was good or not, so damage in one place
            // does not cost the records after it.
            record = at;
            recordLine = lineNo + 1;
        }
        // Whatever follows the last "end" line has no hash to vouch for it, even if its lines look
        // complete.
        if (record < text.size())
            StateNote("state file " + file + ": the last record (from line " + std::to_string(recordLine) + ", " +
                      std::to_string(text.size() - record) + " bytes) was cut off: skipped");
    }
    // Must be set before saving, because SaveStateLocked opens the file for appending only if it
    // is the state file. It is not set earlier, so a failed read cannot lead to writes.
    stateFile_ = file;
    // Written whole again at once: what follows is appended to a file that ends with a whole record.
    SaveStateLocked(file);
    return kept;
}

// Writes the whole state to a file of the caller's choice. For another file than the state file
// this is a plain copy, and the appending goes on where it was.
bool OrderDesk::SaveState(const std::string& file)
{
    std::lock_guard lock(mutex_);
    return SaveStateLocked(file);
}

// Writes holdings and day as one record and puts it in place of the file. For the state file it
// also opens the new file for appending and resets the size counters that AppendStateLocked
// depends on. Returns false if the name is empty or the file could not be replaced.
bool OrderDesk::SaveStateLocked(const std::string& file)
{
    if (file.empty())
        return false;
    // Written beside the file, synced and renamed over it, so that a run ended half-way through
    // the write keeps the last whole state.
    const std::string whole = kStateHeader + Record(HoldingsTextLocked() + DayTextLocked());
    const std::string temporary = file + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0 && WriteAll(fd, whole) && ::fsync(fd) == 0;
    // Kept at once, since close may change errno before it is reported.
    const int error = written ? 0 : errno;
    if (fd >= 0)
        ::close(fd);
    written = written && std::rename(temporary.c_str(), file.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        // Told once when the trouble starts; stateFailing_ keeps later failures quiet until a
        // write has worked again.
        if (file == stateFile_ && !stateFailing_)
            StateNote("state file " + file + ": cannot be written (" + std::strerror(error ? error : errno) +
                      "): the market's state is not kept until it can");
        if (file == stateFile_)
            stateFailing_ = true;
        return false;
    }
    // The rename itself is kept once the folder is synced.
    if (const int folder = ::open(ParentFolder(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    if (file != stateFile_)
        return true;
    if (stateFd_ >= 0)
        ::close(stateFd_);
    // The old descriptor still points to the file that the rename replaced, and anything appended
    // there would be lost, so the file has to be opened again by its name.
    stateFd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    stateWhole_ = whole.size();
    stateAppended_ = 0;
    if (stateFailing_ && stateFd_ >= 0)
        StateNote("state file " + file + ": written again");
    // If the file was replaced but cannot be opened, the state counts as failing, and the next
    // change tries the whole write again.
    stateFailing_ = stateFd_ < 0;
    return true;
}

// Appends one change as a record and syncs it before returning. The change must already be in
// memory, because in some cases the whole state is written instead and the lines themselves are
// not used.
void OrderDesk::AppendStateLocked(const std::string& lines)
{
    if (stateFile_.empty())
        return;
    // With a whole state of 4000 bytes and compactAbove_ at 1000, the file is rewritten once more
    // than 4000 bytes have been appended. Tying the limit to the state's size keeps a large state
    // from being rewritten too often.
    if (stateFd_ < 0 || stateAppended_ > std::max(compactAbove_, stateWhole_)) {
        // Nothing open to append to, or the appended records have outgrown the whole state.
        SaveStateLocked(stateFile_);
        return;
    }
    const std::string record = Record(lines);
    if (WriteAll(stateFd_, record) && ::fdatasync(stateFd_) == 0) {
        stateAppended_ += record.size();
        return;
    }
    // A record only partly written (a full disk) is cut away, and the state written whole at the
    // next change: no later record follows a broken one.
    const int error = errno;
    // The two counters give the file's length after its last good record. That is why
    // stateAppended_ grows only once a record is both written and synced.
    [[maybe_unused]] const int cut = ::ftruncate(stateFd_, static_cast<off_t>(stateWhole_ + stateAppended_));
    ::close(stateFd_);
    stateFd_ = -1;
    if (!stateFailing_)
        StateNote("state file " + stateFile_ + ": a record cannot be written (" + std::strerror(error) +
                  "): the state is written whole at the next change");
    stateFailing_ = true;
}

// Writes an order with all that is needed to carry on with it. TakeDayLineLocked reads the fields
// in this same order, so a new field must be added in both. Texts go through Word, as they may be
// empty or hold spaces; the single letters are written as they are.
std::string OrderDesk::OrderLinesLocked(const Order& o) const
{
    const Account& a = accounts_[o.account];
    std::ostringstream out;
    out << "order " << a.account << ' ' << a.type << ' ' << market_.Get(o.instrument).code << ' ' << Word(o.orderNo)
        << ' ' << Word(o.sheetNo) << ' ' << Word(o.clientKey) << ' ' << o.side << ' ' << o.tradeType << ' '
        << o.productClass << ' ' << (o.market ? 1 : 0) << ' ' << o.price << ' ' << Word(o.priceText) << ' '
        << Word(o.priceType) << ' ' << Word(o.timeInForce) << ' ' << Word(o.orderKind) << ' ' << o.quantity << ' '
        << o.matched << ' ' << o.cancelled << ' ' << o.fills << '\n';
    // A combination's second leg follows its order.
    if (o.legInstrument != kNoLeg)
        out << "leg " << a.account << ' ' << a.type << ' ' << Word(o.orderNo) << ' '
            << market_.Get(o.legInstrument).code << ' ' << o.legSide << ' ' << Word(o.compound) << ' '
            << Word(o.secondLeg) << '\n';
    return out.str();
}

// The body becomes a single word, so that spaces or line ends in it cannot break the line apart.
std::string OrderDesk::ReportLineLocked(std::size_t account, const std::string& body) const
{
    return "report " + accounts_[account].account + ' ' + accounts_[account].type + ' ' + Word(body) + '\n';
}

// The day line comes first, because the reader takes orders and reports only after it has seen the
// right date. Orders and reports keep the sequence in which they were made, which OnTrade and the
// report transfers go by.
std::string OrderDesk::DayTextLocked() const
{
    std::string text = "day " + std::to_string(tradeDate_) + '\n';
    for (const Order& o : orders_)
        text += OrderLinesLocked(o);
    for (const auto& [account, body] : reports_)
        text += ReportLineLocked(account, body);
    return text;
}

// Takes the orders and reports from a text made by DayText and returns how many lines were taken.
// Reports are added to those already there, while an order that is known already is brought up to
// date.
int OrderDesk::AddDay(const std::string& text)
{
    std::lock_guard lock(mutex_);
    std::istringstream in(text);
    std::string line;
    int taken = 0;
    // Only the orders and fills of a run of the same trade day are taken.
    bool sameDay = false;
    while (std::getline(in, line))
        taken += TakeDayLineLocked(line, sameDay);
    return taken;
}

// Reads one line of the day's text: day, order, leg, report or fill. It returns true if the line
// was taken; the day line returns false, as it only sets sameDay and is not counted. A line that
// is malformed, or names an unknown account or symbol, changes nothing.
bool OrderDesk::TakeDayLineLocked(const std::string& line, bool& sameDay)
{
    const auto accountOf = [this](const std::string& number, const std::string& type) {
        std::size_t a = 0;
        while (a < accounts_.size() &&
               (accounts_[a].account != number || type.size() != 1 || accounts_[a].type != type[0]))
            ++a;
        return a;
    };
    // Searches from the newest order back, as KeepReports does when it looks for the order a
    // report names.
    const auto orderOf = [this](std::size_t account, const std::string& number) -> Order* {
        for (auto o = orders_.rbegin(); o != orders_.rend(); ++o)
            if (o->account == account && o->orderNo == number)
                return &*o;
        return nullptr;
    };
    std::istringstream fields(line);
    std::string what, number, type, rest;
    if (line.rfind("day ", 0) == 0) {
        std::uint32_t date = 0;
        sameDay = (fields >> what >> date) && !(fields >> rest) && date == tradeDate_;
        return false;
    }
    if (!sameDay || !(fields >> what >> number >> type))
        return false;
    const std::size_t a = accountOf(number, type);
    if (a == accounts_.size())
        return false;
    if (what == "report" || what == "fill") {
        std::string word;
        std::optional<std::string> body;
        // A "fill" line may hold nothing but a fill, while a "report" line may hold a fill or an
        // order report. Other bodies are refused, so that reports_ has just the two kinds
        // KeepReports puts there.
        if (!(fields >> word) || (fields >> rest) || !(body = Unword(word)) ||
            (body->rfind("1=1;2=2;", 0) != 0 && (what == "fill" || body->rfind("1=1;2=1;", 0) != 0)))
            return false;
        reports_.emplace_back(a, *body);
        return true;
    }
    if (what == "leg") {
        std::string orderNo, code, compound, secondLeg;
        char side = 0;
        if (!(fields >> orderNo >> code >> side >> compound >> secondLeg) || (fields >> rest) ||
            (side != 'B' && side != 'S'))
            return false;
        const std::optional<std::size_t> leg = market_.Find(code);
        const auto no = Unword(orderNo), contract = Unword(compound), text = Unword(secondLeg);
        // The order has to be there already; a leg whose order was not taken is refused as well.
        Order* o = no ? orderOf(a, *no) : nullptr;
        if (!leg || !o || !contract || !text)
            return false;
        o->legInstrument = *leg;
        o->legSide = side;
        o->compound = *contract;
        o->secondLeg = *text;
        return true;
    }
    if (what != "order")
        return false;
    std::string code, orderNo, sheetNo, clientKey, priceText, priceType, timeInForce, orderKind;
    char side = 0, tradeType = 0, productClass = 0;
    int market = 0;
    long long price = 0;
    Order o;
    // Reading stops at the first field that does not fit, and a word left over refuses the line
    // too. The last tests keep the rules the desk works by: a real side, no negative counts, and
    // no more matched than in force.
    if (!(fields >> code >> orderNo >> sheetNo >> clientKey >> side >> tradeType >> productClass >> market >> price >>
          priceText >> priceType >> timeInForce >> orderKind >> o.quantity >> o.matched >> o.cancelled >> o.fills) ||
        (fields >> rest) || (side != 'B' && side != 'S') || o.quantity < 0 || o.matched < 0 || o.cancelled < 0 ||
        o.matched > o.quantity)
        return false;
    const std::optional<std::size_t> instrument = market_.Find(code);
    const auto no = Unword(orderNo), sheet = Unword(sheetNo), key = Unword(clientKey), shown = Unword(priceText),
               kind = Unword(priceType), force = Unword(timeInForce), tag = Unword(orderKind);
    if (!instrument || !no || !sheet || !key || !shown || !kind || !force || !tag)
        return false;
    o.instrument = *instrument;
    o.account = a;
    o.orderNo = *no;
    o.sheetNo = *sheet;
    o.clientKey = *key;
    o.side = side;
    o.tradeType = tradeType;
    o.productClass = productClass;
    o.market = market != 0;
    o.price = price;
    o.priceText = *shown;
    o.priceType = *kind;
    o.timeInForce = *force;
    o.orderKind = *tag;
    // New orders must not reuse a restored number: after "000042" the next one is at least 43. The
    // larger value is kept, so the sequence of the lines does not matter.
    nextNumber_ = std::max(nextNumber_, std::atoi(o.orderNo.c_str()) + 1);
    // A later line of an order already taken is the order as it is now (its second leg stays).
    if (Order* earlier = orderOf(a, o.orderNo); earlier && earlier->instrument == o.instrument) {
        // An order line says nothing of a second leg, so it is carried over from the known order
        // before that one is overwritten. The order keeps its place in orders_, and with it its
        // turn in OnTrade.
        o.legInstrument = earlier->legInstrument;
        o.legSide = earlier->legSide;
        o.compound = earlier->compound;
        o.secondLeg = earlier->secondLeg;
        *earlier = std::move(o);
    } else {
        orders_.push_back(std::move(o));
    }
    return true;
}

} // namespace localmarket
