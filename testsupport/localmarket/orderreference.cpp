/*
 * Builds the order side's reference messages, as bodies of tag and value pairs, from the market's
 * instruments and brokers and the accounts it was given. Answer splits a client's body, picks a
 * builder by category (tag 1) and function (tag 2), and returns the messages in sending order.
 * AfterLogin and HolderUpdates are not reached through Answer; their caller sends them unasked.
 * Nothing is cached: each call reads the market again, and the trade date fixes the stamps and
 * contract years. Symbols, products, categories and tick tables refer to each other by code and
 * id, so they share the small helpers that derive those.
 */
#include "testsupport/localmarket/orderreference.h"

#include "testsupport/localmarket/orderdesk.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace localmarket {

namespace {

using plat::test::OrderServer;
using Pairs = OrderServer::Pairs;

// The first pair with the tag wins. A missing tag and an empty value both come back as an empty
// string; Has tells them apart.
std::string Value(const Pairs& p, int tag)
{
    for (const auto& [t, v] : p)
        if (t == tag)
            return v;
    return {};
}

// Needed where a missing tag must differ from zero: atoi of an empty text is 0, which is also a
// real sub-exchange.
bool Has(const Pairs& p, int tag)
{
    for (const auto& [t, v] : p)
        if (t == tag)
            return true;
    return false;
}

// Texts shown to the user leave in code page 950, while the literals and the market's names are
// UTF-8.
std::string Big5(const char* utf8)
{
    return plat::Utf8ToCp950(utf8);
}

// The sub-exchange of an instrument on the order side: stocks 0 (emerging stocks 4, as on the
// quote side), index futures 2, index options 3 (the exchange information's classes C, T and O).
int SubExchangeOf(const Instrument& in)
{
    // Any kind other than 'S' and 'F' counts as an option here, and TickTableOf falls through the
    // same way.
    return in.kind == 'S' ? (in.subExchange == 4 ? 4 : 0) : in.kind == 'F' ? 2 : 3;
}

// The order side trades the stocks, the index futures and the index options; the stock
// futures are quoted only.
bool Traded(const Instrument& in)
{
    return in.kind == 'S' || in.underlying.empty();
}

int TickTableOf(const Instrument& in)
{
    // The ids must be those TickTables sends, since a symbol names its table only by this number
    // in tag 168.
    return in.kind == 'S' ? OrderReference::kStockTicks
        : in.kind == 'F'  ? OrderReference::kFuturesTicks
                          : OrderReference::kOptionTicks;
}

// The product code of a futures or option instrument: its letters before the month part.
std::string ProductOf(const Instrument& in)
{
    // Takes a fixed three characters: "TXFA7" and "TXO22800M7" give "TXF" and "TXO". A shorter
    // code comes back whole.
    return in.code.substr(0, 3);
}

// The band text of a tick table ("low:high:tick|" at the table's decimals), from the bands
// the walk uses.
std::string BandText(const TickBands& bands, int decimals, std::int64_t top)
{
    // The bands must ascend, because each one starts where the one before ended. Prices are
    // integers scaled by the decimals.
    std::string text;
    std::int64_t low = 0;
    for (const TickBand& b : bands) {
        const std::int64_t high = std::min(b.below, top);
        auto put = [decimals](std::int64_t v) {
            // A price text without a point gets its zeros back, so at two decimals "10" is written
            // "10.00".
            std::string t = PriceText(v, decimals);
            if (decimals > 0 && t.find('.') == std::string::npos)
                t += "." + std::string(static_cast<std::size_t>(decimals), '0');
            return t;
        };
        // The first band starts at its own tick, not at 0, so that zero is not offered as a price.
        text += put(low == 0 ? b.tick : low) + ":" + put(high) + ":" + put(b.tick) + "|";
        // The band that reaches the top is cut there and ends the text; a further one would start
        // at or above the top.
        if (high >= top)
            break;
        low = high;
    }
    return text;
}

} // namespace

ContractMonth ContractMonthOf(const std::string& code, std::uint32_t tradeDate)
{
    ContractMonth out;
    // Three product letters, the month letter and the year digit are the least a code can have.
    if (code.size() < 5)
        return out;
    const char letter = code[code.size() - 2];
    const char digit = code.back();
    if (letter < 'A' || letter > 'X' || digit < '0' || digit > '9')
        return out;
    // A to L and M to X both run from January to December: 'A' gives 0 % 12 + 1 = 1, and 'M' gives
    // 12 % 12 + 1 = 1 as well.
    const int month = (letter - 'A') % 12 + 1;
    int year = static_cast<int>(tradeDate / 10000);
    // The digit was checked above, so a match comes within nine steps. With trade date 20260105,
    // "TXO22800M7" moves from 2026 to 2027 and yields month 202701 and last day 20270120. A digit
    // equal to the trade year's stays in that year, even for a month already past.
    while (year % 10 != digit - '0')
        ++year;
    out.month = year * 100 + month;
    out.lastDay = year * 10000 + month * 100 + ThirdWednesday(year, month);
    return out;
}

// The market is held by reference and must outlive this object; the account lists are owned.
OrderReference::OrderReference(const Market& market, std::vector<Account> accounts, std::uint32_t tradeDate,
                               std::vector<Account> principals)
    : market_(market), accounts_(std::move(accounts)), principals_(std::move(principals)), tradeDate_(tradeDate)
{
}

// The time part is fixed, so all answers for one trade date carry the same stamp, such as
// "20260105083000" for 20260105.
std::string OrderReference::Stamp() const
{
    return std::to_string(tradeDate_) + "083000";
}

std::vector<std::string> OrderReference::AfterLogin() const
{
    // Each market as a server announces it: its name (110), the state's text (26) and its trading
    // hours (194). No price-limit text (167): its percentage would hold orders for the over-limit
    // question, which the market's own limits already bound.
    struct Session {
        const char* exchange;
        const char* productClass;
        const char* marketKind;
        const char* name;
        const char* hours;
    };
    // The rows are sent in this order, one message each; the tags not taken from a row are the
    // same for all sessions.
    static constexpr Session kSessions[] = {
        {"1", "C", "1", "證券", "09:00~13:30"},
        {"2", "T", "7", "期貨", "08:45~13:45"},
        {"2", "O", "8", "選擇權", "08:45~13:45"},
        // The odd-lot sessions: after hours (class D) and intraday (class L).
        {"1", "D", "3", "盤後零股", "13:40~14:30"},
        {"1", "L", "13", "盤中零股", "09:00~13:30"},
    };
    const std::string date = std::to_string(tradeDate_);
    std::vector<std::string> bodies;
    for (const Session& s : kSessions)
        bodies.push_back(OrderServer::Body({{1, "21"},
                                            {2, "1"},
                                            {51, s.exchange},
                                            {12, s.productClass},
                                            {32, s.marketKind},
                                            {42, "1"},
                                            {21, date},
                                            {110, Big5(s.name)},
                                            {26, Big5("交易中")},
                                            {194, s.hours}}));
    return bodies;
}

// An empty result means there is nothing to send. That differs from a known request with no data,
// which still goes through ListBodies with no records. Missing or non-numeric tags read as 0 and
// so match no function.
std::vector<std::string> OrderReference::Answer(const std::string& body) const
{
    const Pairs p = OrderServer::Split(body);
    const std::string category = Value(p, 1);
    const int function = std::atoi(Value(p, 2).c_str());
    // The one request outside category 2, so it has to be tested before the category check below
    // turns the others away.
    if (category == "9" && function == 14)
        return AccountItems();
    if (category != "2")
        return {};
    const int exchange = std::atoi(Value(p, 51).c_str());
    // -1 stands for a request without tag 52. Products and SymbolDownload give their full content
    // only for that case, so it must not collapse into sub-exchange 0.
    const int sub = Has(p, 52) ? std::atoi(Value(p, 52).c_str()) : -1;
    switch (function) {
    case 2:
        return SymbolQuery(p);
    case 4:
        // Products are asked for per sub-exchange of exchange 2; all of ours answer the
        // request without one.
        return exchange == 2 && sub == -1 ? Products()
                                          : OrderServer::ListBodies(2, 4, {}, {{58, std::to_string(tradeDate_)}});
    case 5:
        return SymbolDownload(exchange, sub);
    case 10:
        return Branches();
    case 14:
        return TickTables();
    case 18:
        return RiskTexts(Value(p, 500));
    case 25:
        return Categories();
    case 26:
        return FieldReferences();
    case 27:
        return RecommendedBrokers();
    // Function 28 is known but has no data here, so its list goes out with just the stamp.
    case 28:
        return OrderServer::ListBodies(2, 28, {}, {{62, Stamp()}});
    default:
        return {};
    }
}

// The risk-control texts of the list tag 500 names: list 1, the alarm terms, holds the two whose
// lot threshold the user sets (margin purchases 482, short sales 483) as "key@message|min:max:
// field:operator:X|name|hint"; the other lists are empty.
std::vector<std::string> OrderReference::RiskTexts(const std::string& list) const
{
    // The list asked for is echoed in tag 500 even when it has no records, so the answer can be
    // matched to its request.
    std::vector<Pairs> records;
    if (list == "1") {
        records.push_back(
            {{500, "1"},
             {488, Big5("482@融資委託超過設定張數|1:999:5:>=:X|融資張數警示|融資委託張數超過設定張數時提示")}});
        records.push_back(
            {{500, "1"},
             {488, Big5("483@融券委託超過設定張數|1:999:6:>=:X|融券張數警示|融券委託張數超過設定張數時提示")}});
    }
    return OrderServer::ListBodies(2, 18, records, {{500, list}, {62, Stamp()}});
}

// Every broker of the data file recommends every emerging stock: one line a broker and stock,
// offered (flag 1).
std::vector<std::string> OrderReference::RecommendedBrokers() const
{
    // The records are the product of both sets: 3 emerging stocks and 4 brokers give 12. Without
    // brokers or emerging stocks the list is sent empty.
    std::vector<OrderServer::Pairs> records;
    for (std::size_t i = 0; i < market_.Count(); ++i) {
        const Instrument in = market_.Get(i);
        if (in.kind != 'S' || in.subExchange != 4)
            continue;
        for (const Broker& b : market_.Brokers())
            records.push_back({{134, b.id},
                               {51, "1"},
                               {52, "4"},
                               {13, in.code},
                               {61, Big5(b.name.c_str())},
                               {135, Big5(b.contact.c_str())},
                               {136, b.phone},
                               {67, "1"}});
    }
    return OrderServer::ListBodies(2, 27, records, {{62, Stamp()}});
}

// Shared by the download and the single query so that both describe a symbol alike. Exchange and
// date are left out, and each caller supplies them in its own way.
OrderServer::Pairs OrderReference::SymbolPairs(const Instrument& in) const
{
    Pairs pairs{{52, std::to_string(SubExchangeOf(in))},
                {13, in.code},
                {53, Big5(in.name.c_str())},
                {43, PriceText(in.ceiling, in.decimals)},
                {44, PriceText(in.reference, in.decimals)},
                {45, PriceText(in.floor, in.decimals)},
                {168, std::to_string(TickTableOf(in))}};
    // Stocks carry a unit of 1000, its unit names and the day-trade flag; the others carry a unit
    // of 1 with their product and contract month.
    if (in.kind == 'S') {
        pairs.insert(pairs.end(), {{189, "1000"}, {191, Big5("張:股")}, {262, std::string(1, in.dayTrade)}});
    } else {
        // A code without a month letter and year digit gives 0 for both, which is sent as "0" in
        // tags 46 and 89.
        const ContractMonth m = ContractMonthOf(in.code, tradeDate_);
        pairs.insert(
            pairs.end(),
            {{109, ProductOf(in)}, {189, "1"}, {46, std::to_string(m.month)}, {89, std::to_string(m.lastDay)}});
    }
    return pairs;
}

std::vector<std::string> OrderReference::SymbolDownload(int exchange, int subExchange) const
{
    // Exchange 1 and exchange 2 are answered whole; their other sub-exchanges (odd lots,
    // spreads) hold nothing here.
    std::vector<Pairs> symbols;
    // The condition only decides whether symbols are collected. A request for another exchange or
    // sub-exchange is still answered, with an empty download.
    if (subExchange == -1 && (exchange == 1 || exchange == 2))
        for (std::size_t i = 0; i < market_.Count(); ++i) {
            const Instrument in = market_.Get(i);
            // Traded keeps the stock futures out, as Products and Categories do; otherwise symbols
            // would arrive whose product is never announced.
            if (in.exchange == exchange && Traded(in))
                symbols.push_back(SymbolPairs(in));
        }
    return OrderServer::SymbolDownloadBodies(exchange, subExchange, static_cast<int>(tradeDate_), symbols, 10, Stamp());
}

// Works in two passes: the contracts are first grouped by product code, in the order the market
// lists them, then each group is written out. The member count in tag 60 stands ahead of the
// members, so a group has to be complete before its message is built.
std::vector<std::string> OrderReference::Products() const
{
    // One product a message, its contracts as members "exchange:sub-exchange:code:ratio".
    struct Product {
        std::string code;
        std::string name;
        int sub = 2;
        std::vector<std::string> members;
        // The money one point of the product's price moves (tag 72): what a position's profit is
        // counted in.
        long point = 0;
    };
    std::vector<Product> products;
    for (std::size_t i = 0; i < market_.Count(); ++i) {
        const Instrument in = market_.Get(i);
        if (in.kind == 'S' || !Traded(in))
            continue;
        const std::string code = ProductOf(in);
        // Looked up afresh for each contract, because a push_back may move the vector's elements
        // and leave an older pointer dangling.
        Product* product = nullptr;
        for (Product& p : products)
            if (p.code == code)
                product = &p;
        if (!product) {
            // The product's name is the contract's without its month part.
            std::string name = in.name;
            // The name is cut at its first digit. Without a digit find_first_of gives npos, and
            // substr then keeps the whole name.
            const std::size_t digit = name.find_first_of("0123456789");
            // The multiplier belongs to the price as an integer, so each decimal makes a full
            // point worth ten times more: 5 at one decimal becomes 50. lround keeps a
            // floating-point remainder from cutting the result one too low.
            double point = OrderDesk::Multiplier(in);
            for (int d = 0; d < in.decimals; ++d)
                point *= 10;
            // Name, sub-exchange and point value come from the product's first contract; later
            // contracts only add a member.
            products.push_back({code, name.substr(0, digit), SubExchangeOf(in), {}, std::lround(point)});
            product = &products.back();
        }
        product->members.push_back("2:" + std::to_string(SubExchangeOf(in)) + ":" + in.code + ":1");
    }
    std::vector<std::string> bodies;
    int sequence = 0;
    for (const Product& p : products) {
        // The sequence in tag 90 starts at 1 and follows the order in which the products were
        // found.
        std::string body = OrderServer::Body({{1, "2"},
                                              {2, "4"},
                                              {51, "2"},
                                              {52, std::to_string(p.sub)},
                                              {13, p.code},
                                              {53, Big5(p.name.c_str())},
                                              {54, "0"},
                                              {55, "0"},
                                              {56, "1"},
                                              {72, std::to_string(p.point)},
                                              {58, std::to_string(tradeDate_)},
                                              {90, std::to_string(++sequence)},
                                              {60, std::to_string(p.members.size())}});
        // Tag 57 repeats once per member, appended as plain text behind the finished body, so each
        // piece has to close with its own semicolon.
        for (const std::string& m : p.members)
            body += "57=" + m + ";";
        bodies.push_back(body);
    }
    // The end mark (tag 59) goes out even when there are no products, so the client is not left
    // waiting for the list to finish.
    bodies.push_back("1=2;2=4;59=1;58=" + std::to_string(tradeDate_) + ";");
    return bodies;
}

// Tag 126 ties a sub-category to its top level: 1 stocks, 2 futures, 3 options. The product rows
// use the same code and cut name as Products, so a change to either derivation belongs in both.
std::vector<std::string> OrderReference::Categories() const
{
    // Top levels (sub-category -1) per kind with their order and time-in-force kinds, and one
    // sub-category per product.
    std::vector<Pairs> records{
        {{126, "1"},
         {127, "-1"},
         {51, "1"},
         {130, "STK"},
         {53, Big5("證券")},
         {128, "LMT|MKT"},
         {129, "ROD|IOC|FOK"},
         {67, "1"},
         {90, "1"}},
        {{126, "1"}, {127, "0"}, {51, "1"}, {52, "0"}, {130, "STK"}, {53, Big5("上市股票")}, {67, "1"}, {90, "2"}},
        {{126, "2"},
         {127, "-1"},
         {51, "2"},
         {130, "FUT"},
         {53, Big5("期貨")},
         {128, "LMT|MKT"},
         {129, "ROD|IOC|FOK"},
         {67, "1"},
         {90, "3"}},
        {{126, "3"},
         {127, "-1"},
         {51, "2"},
         {130, "OPT"},
         {53, Big5("選擇權")},
         {128, "LMT|MKT"},
         {129, "ROD|IOC|FOK"},
         {67, "1"},
         {90, "4"}}};
    // The four fixed rows above use sequences 1 to 4, so the first product gets 5. A further fixed
    // row has to raise this start value too.
    int sequence = 4;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < market_.Count(); ++i) {
        const Instrument in = market_.Get(i);
        if (in.kind == 'S' || !Traded(in))
            continue;
        const std::string code = ProductOf(in);
        bool known = false;
        // Many contracts share a product, and only the first one met adds a row.
        for (const std::string& s : seen)
            known = known || s == code;
        if (known)
            continue;
        seen.push_back(code);
        std::string name = in.name;
        name = name.substr(0, name.find_first_of("0123456789"));
        const bool option = in.kind == 'O';
        // The sub-category number is the count of products seen so far, this one included. It runs
        // on across futures and options: if the first product is a future and the second an
        // option, they get 1 under category 2 and 2 under category 3.
        records.push_back({{126, option ? "3" : "2"},
                           {127, std::to_string(static_cast<int>(seen.size()))},
                           {51, "2"},
                           {52, std::to_string(SubExchangeOf(in))},
                           {109, code},
                           {609, "|" + code + "|"},
                           {130, option ? "OPT" : "FUT"},
                           {53, Big5(name.c_str())},
                           {67, "1"},
                           {90, std::to_string(++sequence)}});
    }
    return OrderServer::ListBodies(2, 25, records, {{62, Stamp()}});
}

// Five rows for each of three product types make 15 records, numbered 1 to 15 without restarting
// per type. The codes are the ones Categories lists in tags 128 and 129, so a kind added there
// needs its row here.
std::vector<std::string> OrderReference::FieldReferences() const
{
    // Order kinds (field 11) and times in force (field 101) of each product type.
    std::vector<Pairs> records;
    int sequence = 0;
    for (const char* type : {"STK", "FUT", "OPT"}) {
        const std::pair<int, std::pair<const char*, const char*>> rows[] = {{11, {"LMT", "限價"}},
                                                                            {11, {"MKT", "市價"}},
                                                                            {101, {"ROD", "ROD"}},
                                                                            {101, {"IOC", "IOC"}},
                                                                            {101, {"FOK", "FOK"}}};
        for (const auto& [field, row] : rows)
            records.push_back({{131, std::to_string(field)},
                               {130, type},
                               {132, row.first},
                               {53, Big5(row.second)},
                               {67, "1"},
                               {90, std::to_string(++sequence)}});
    }
    return OrderServer::ListBodies(2, 26, records, {{62, Stamp()}});
}

std::vector<std::string> OrderReference::TickTables() const
{
    // One entry per tick table, valid all along; each exchange's entries end with its stamp.
    struct Table {
        int exchange;
        int id;
        int decimals;
        const TickBands* bands;
        // The highest price the text covers, as an integer at the table's decimals: 999999 at two
        // decimals is 9999.99, and 99999 at one is 9999.9.
        std::int64_t top;
        const char* comment;
    };
    // Rows of one exchange must stay next to each other, because the loop below closes an exchange
    // as soon as the next row names another.
    const Table tables[] = {{1, kStockTicks, 2, &StockTicks(), 999999, "股票"},
                            {2, kFuturesTicks, 0, &FuturesTicks(), 99999, "期貨"},
                            {2, kOptionTicks, 1, &OptionTicks(), 99999, "選擇權"}};
    std::vector<std::string> bodies;
    for (std::size_t i = 0; i < std::size(tables); ++i) {
        const Table& t = tables[i];
        bodies.push_back(OrderServer::Body({{1, "2"},
                                            {2, "14"},
                                            {51, std::to_string(t.exchange)},
                                            {168, std::to_string(t.id)},
                                            {169, std::to_string(t.decimals)},
                                            {170, "20000101"},
                                            {171, "99991231"},
                                            {172, BandText(*t.bands, t.decimals, t.top)},
                                            {26, Big5(t.comment)}}));
        // The size test comes first so that the row after the last is never read. With these three
        // rows an end follows the first and the third, which makes five messages.
        if (i + 1 == std::size(tables) || tables[i + 1].exchange != t.exchange)
            bodies.push_back(
                OrderServer::Body({{1, "2"}, {2, "14"}, {59, "1"}, {51, std::to_string(t.exchange)}, {62, Stamp()}}));
    }
    return bodies;
}

// One record per own account, not per distinct branch: two accounts at one branch give two
// records. The principals are not included.
std::vector<std::string> OrderReference::Branches() const
{
    std::vector<Pairs> records;
    int sequence = 0;
    for (const Account& a : accounts_)
        records.push_back({{69, "LOCAL"},
                           {48, std::string(1, a.type)},
                           {4, a.branch},
                           {61, Big5("本地市場")},
                           {67, "1"},
                           {90, std::to_string(++sequence)}});
    return OrderServer::ListBodies(2, 10, records, {{62, Stamp()}});
}

std::vector<std::string> OrderReference::SymbolQuery(const Pairs& request) const
{
    const std::optional<std::size_t> index = market_.Find(Value(request, 13));
    // An unknown code gets no message at all, not even an empty list.
    if (!index)
        return {};
    const Instrument in = market_.Get(*index);
    Pairs pairs{{1, "2"}, {2, "2"}, {51, std::to_string(in.exchange)}, {21, std::to_string(tradeDate_)}};
    for (const auto& pair : SymbolPairs(in))
        pairs.push_back(pair);
    // SymbolPairs sets tag 262 only for stocks; the single query adds "0" for the others, so its
    // answer has the tag for every kind.
    if (in.kind != 'S')
        pairs.emplace_back(262, "0");
    return {OrderServer::Body(pairs)};
}

std::vector<std::string> OrderReference::AccountItems() const
{
    // A copy, so the principals can be appended without changing the member list.
    std::vector<Account> all = accounts_;
    all.insert(all.end(), principals_.begin(), principals_.end());
    std::vector<std::string> bodies;
    for (const Account& a : all)
        bodies.push_back(OrderServer::Body({{1, "9"},
                                            {2, "14"},
                                            {4, a.branch},
                                            {5, a.account},
                                            {48, std::string(1, a.type)},
                                            {28, a.userId},
                                            {29, a.name}}));
    // Sent even when there are no accounts, unlike the end in HolderUpdates.
    bodies.push_back("1=9;2=14;59=1;");
    return bodies;
}

// Accounts without a name are skipped. If none has one, the result is empty and the end mark is
// left out too, so nothing is pushed.
std::vector<std::string> OrderReference::HolderUpdates() const
{
    std::vector<std::string> bodies;
    for (const Account& a : accounts_)
        if (!a.name.empty())
            bodies.push_back(OrderServer::Body(
                {{1, "2"}, {2, "1"}, {4, a.branch}, {5, a.account}, {48, std::string(1, a.type)}, {29, a.name}}));
    if (!bodies.empty())
        bodies.push_back("1=2;2=1;59=1;");
    return bodies;
}

} // namespace localmarket
