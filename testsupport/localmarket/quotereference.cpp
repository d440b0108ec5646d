#include "testsupport/localmarket/quotereference.h"

#include "testsupport/localmarket/emerging.h"
#include "testsupport/localmarket/indexsymbols.h"

#include "platform/core/textcodec.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

namespace localmarket {

using plat::test::QuoteClientFrame;
using plat::test::QuoteHistoryRequest;
using plat::test::QuoteServer;

namespace {

constexpr std::size_t kMaxFrame = 255; // the frame's length is one byte
constexpr const char* kSinceEver = "20050101";
constexpr const char* kForEver = "99991231";

std::string Trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The lines key=value of one section of the data file's text.
std::vector<std::pair<std::string, std::string>> SectionLines(const std::string& text, const std::string& wanted)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::stringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (section == wanted && eq != std::string::npos)
            out.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return out;
}

// A name as the wire carries it: code page 950, cut to the width of the record's field.
std::string WireName(const std::string& utf8, std::size_t width)
{
    return plat::Cp950CutToWidth(plat::Utf8ToCp950(utf8), width);
}

// Text frames of format 9 (or the given one); a frame the one-byte length cannot hold is left
// out rather than sent broken (a data file with an overlong entry loses that entry only).
void Add(std::string& out, std::uint8_t exchange, const std::string& code, int subtype, const std::string& text,
         std::uint8_t format = 9)
{
    std::string frame = QuoteServer::TextFrame(exchange, code, format, subtype, text);
    if (frame.size() <= kMaxFrame)
        out += frame;
}

// A contract month's last trading day: its third Wednesday.
std::uint32_t LastTradingDay(int year, int month)
{
    return static_cast<std::uint32_t>(year * 10000 + month * 100 + ThirdWednesday(year, month));
}

// The contract month of a futures or option code: the month letter (calls and futures A to L,
// puts M to X) and the year's last digit before it ends the code; the year is the first one
// from the trade date's on with that digit.
bool ContractMonth(const std::string& code, std::uint32_t tradeDate, int& year, int& month)
{
    if (code.size() < 3)
        return false;
    const char letter = code[code.size() - 2];
    const char digit = code.back();
    if (letter < 'A' || letter > 'X' || digit < '0' || digit > '9')
        return false;
    month = (letter - 'A') % 12 + 1;
    year = static_cast<int>(tradeDate / 10000);
    while (year % 10 != digit - '0')
        ++year;
    return true;
}

std::vector<std::string> SplitCommas(const std::string& s)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(Trim(item));
    return out;
}

} // namespace

std::vector<Category> ParseCategories(const std::string& text)
{
    std::vector<Category> out;
    for (const auto& [key, value] : SectionLines(text, "Categories")) {
        const std::size_t comma = value.find(',');
        const int number = std::atoi(key.c_str());
        if (number <= 0 || comma == std::string::npos)
            continue;
        Category c;
        c.number = number;
        c.name = Trim(value.substr(0, comma));
        std::stringstream codes(value.substr(comma + 1));
        std::string code;
        while (codes >> code)
            c.codes.push_back(code);
        out.push_back(std::move(c));
    }
    return out;
}

QuoteReference::QuoteReference(const Market& market, std::vector<Category> categories, std::uint32_t tradeDate,
                               const std::string& dataText)
    : market_(market),
      categories_(std::move(categories)),
      tradeDate_(tradeDate),
      stamp_(std::to_string(tradeDate) + "080000")
{
    // The products, for the relations: their names and multipliers as the data file gives them.
    for (const char* section : {"Futures", "Options"})
        for (const auto& [key, value] : SectionLines(dataText, section)) {
            const std::vector<std::string> v = SplitCommas(value);
            Product p;
            p.code = key;
            p.name = v.empty() ? key : v[0];
            p.kind = section[0] == 'F' ? 'F' : 'O';
            const std::size_t at = p.kind == 'F' ? 2 : 4;
            if (v.size() > at)
                p.multiplier = v[at];
            products_.push_back(std::move(p));
        }
    // The stock futures after the index products: code prefix=name,underlying,multiplier.
    for (const auto& [key, value] : SectionLines(dataText, "StockFutures")) {
        const std::vector<std::string> v = SplitCommas(value);
        if (v.size() < 2)
            continue;
        products_.push_back(Product{key, v[0], 'F', v.size() > 2 ? v[2] : std::string(), v[1]});
    }
    // code.kind=text; the walk has refused a file whose texts would not ride a frame.
    for (const auto& [key, value] : SectionLines(dataText, "StockTexts")) {
        const std::size_t dot = key.find('.');
        if (dot == std::string::npos)
            continue;
        StockTexts& texts = stockTexts_[key.substr(0, dot)];
        const std::string kind = key.substr(dot + 1);
        (kind == "sinf" ? texts.information : kind == "scgp" ? texts.properties : texts.state) = value;
    }
    // code=name,underlying,issuer,C or P,strike,ratio,issue size,reference price; the walk has
    // refused a file whose warrants do not parse, so only listed ones are kept.
    for (const auto& [key, value] : SectionLines(dataText, "Warrants")) {
        const std::vector<std::string> v = SplitCommas(value);
        if (v.size() < 8 || !market_.Find(key))
            continue;
        warrants_.push_back(Warrant{key, v[1], v[2], v[3] == "P", v[4], v[5], v[6]});
    }
}

int QuoteReference::PriceType(const Instrument& in)
{
    // The stock futures move on the stocks' ticks, unlike the index futures: a type of their own.
    return in.kind == 'O' ? 2 : in.kind == 'F' && !in.underlying.empty() ? 3 : 1;
}

std::optional<int> QuoteReference::CategoryOf(const std::string& code) const
{
    for (const Category& c : categories_)
        if (std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end())
            return c.number;
    return std::nullopt;
}

std::vector<Instrument> QuoteReference::Instruments(int exchange) const
{
    std::vector<Instrument> out;
    for (std::size_t i = 0; i < market_.Count(); ++i) {
        Instrument in = market_.Get(i);
        if (in.exchange == exchange)
            out.push_back(std::move(in));
    }
    return out;
}

// ---- symbol information ----------------------------------------------------------------------------

std::string QuoteReference::SymbolInfo(int exchange, int subExchange) const
{
    const std::string e = std::to_string(exchange);
    const auto x = static_cast<std::uint8_t>(exchange);
    std::string out;
    int count = 0;
    for (const Instrument& in : Instruments(exchange)) {
        // The exchange's own list carries the options too, each naming its sub-exchange; the
        // emerging stocks come only in the list of theirs that the client asks for apart.
        if (subExchange == 0 ? in.subExchange == 4 : in.subExchange != subExchange)
            continue;
        std::string text = "cnt=" + std::to_string(++count) + ",exc=" + e + ",sno=" + in.code +
            (in.subExchange != 0 ? ",sexc=" + std::to_string(in.subExchange) : std::string()) +
            ",flag=1,name=" + WireName(in.name, 39) + ",prctp=" + std::to_string(PriceType(in)) + ",";
        const auto warrant =
            std::find_if(warrants_.begin(), warrants_.end(), [&](const Warrant& w) { return w.code == in.code; });
        if (in.kind == 'S' && warrant != warrants_.end()) {
            // A warrant is of the option class, with its strike and side.
            text += "deri=OPTS,eprc=" + warrant->strike + ",poc=" + (warrant->put ? "P" : "C") + ",";
            text += "trdunt=" + WireName("張", 15) + ":" + WireName("股", 15) + ":1000,";
        } else if (in.kind == 'S') {
            if (const std::optional<int> group = CategoryOf(in.code))
                text += "grp=" + std::to_string(*group) + ",";
            text += "trdunt=" + WireName("張", 15) + ":" + WireName("股", 15) + ":1000,";
            if (const auto texts = stockTexts_.find(in.code);
                texts != stockTexts_.end() && !texts->second.state.empty())
                text += "rsts=" + plat::Utf8ToCp950(texts->second.state) + ",";
        } else {
            text += "unit=1,";
            // The product's commodity code: the futures code without its month letter and year
            // digit, the option code without its strike and month as well.
            const std::size_t tail = in.kind == 'O' ? 7 : 2;
            if (in.code.size() > tail)
                text += "comn=" + in.code.substr(0, in.code.size() - tail) + ",";
            int year = 0, month = 0;
            if (ContractMonth(in.code, tradeDate_, year, month)) {
                const std::string setm = std::to_string(year * 100 + month);
                text += "ldate=" + std::to_string(LastTradingDay(year, month)) + ",setm=" + setm + ",";
            }
            if (in.kind == 'O' && in.code.size() >= 10) {
                // The strike is the five digits before the month letter.
                text += "eprc=" + std::to_string(std::atoi(in.code.substr(in.code.size() - 7, 5).c_str())) +
                    ",poc=" + (in.code[in.code.size() - 2] >= 'M' ? "P" : "C") + ",";
                // A type code: the option boards take only typed series into a chain.
                text += "grp=2,";
            }
        }
        Add(out, x, "0", 16, text);
    }
    // The weighted index and the continuous futures code are symbols of their own.
    if (exchange == 1 && subExchange == 0 && HasListedStocks(market_))
        Add(out, x, "0", 16,
            "cnt=" + std::to_string(++count) + ",exc=1,sno=" + kWeightedIndex +
                ",flag=1,name=" + WireName("加權指數", 39) + ",prctp=1,");
    if (exchange == 2 && subExchange == 0 && NearFuturesCode(market_))
        Add(out, x, "0", 16,
            "cnt=" + std::to_string(++count) + ",exc=2,sno=" + kContinuousFutures +
                ",flag=1,name=" + WireName("台指期近", 39) + ",prctp=1,unit=1,");
    // The emerging market's summary is a symbol of its own.
    if (exchange == 1 && subExchange == 0 && HasEmerging(market_))
        Add(out, x, "0", 16,
            "cnt=" + std::to_string(++count) + ",exc=1,sno=" + kEmergingIndex +
                ",flag=1,name=" + WireName("興櫃指數", 39) + ",prctp=1,");
    Add(out, x, "0", 16,
        "cnt=-1,exc=" + e + "," + (subExchange != 0 ? "sexc=" + std::to_string(subExchange) + "," : std::string()) +
            "xtime=" + stamp_ + ",");
    return out;
}

// ---- trade times and tick sizes ------------------------------------------------------------------

std::string QuoteReference::TradeTimes(int exchange) const
{
    const std::string e = std::to_string(exchange);
    const auto x = static_cast<std::uint8_t>(exchange);
    std::string out;
    // Stocks trade from 09:00 to 13:30; futures and options from 08:45 to 13:45.
    std::map<int, std::string> sessions;
    for (const Instrument& in : Instruments(exchange))
        sessions[PriceType(in)] = in.kind == 'S' ? "0900:1330:T1" : "0845:1345:T1";
    for (const auto& [type, periods] : sessions)
        Add(out, x, "0", 11,
            "exc=" + e + ",prctp=" + std::to_string(type) + ",sd=" + kSinceEver + ",ed=" + kForEver +
                ",cmt=day,trdtm=" + periods + ",");
    Add(out, x, "0", 11, "exc=" + e + ",xtime=" + stamp_ + ",");
    return out;
}

std::string QuoteReference::TickSizes(int exchange) const
{
    const std::string e = std::to_string(exchange);
    const auto x = static_cast<std::uint8_t>(exchange);
    std::string out;
    std::map<int, const Instrument*> byType;
    const std::vector<Instrument> instruments = Instruments(exchange);
    for (const Instrument& in : instruments)
        byType.emplace(PriceType(in), &in);
    for (const auto& [type, in] : byType) {
        // The walk's own bands: from each band's floor to the next, by its tick.
        std::string bands;
        std::int64_t low = 0;
        for (const TickBand& b : *in->ticks) {
            const bool last = b.below == INT64_MAX;
            bands += PriceText(low, in->decimals) + ":" +
                (last ? std::string("99999999") : PriceText(b.below, in->decimals)) + ":" +
                PriceText(b.tick, in->decimals) + "|";
            if (last)
                break;
            low = b.below;
        }
        Add(out, x, "0", 12,
            "exc=" + e + ",prctp=" + std::to_string(type) + ",dp=" + std::to_string(in->decimals) +
                ",sd=" + kSinceEver + ",ed=" + kForEver + ",fmtprc=" + bands +
                ",cmt=" + (in->kind == 'S' || !in->underlying.empty() ? "stock" : "index") + ",");
    }
    Add(out, x, "0", 12, "exc=" + e + ",xtime=" + stamp_ + ",");
    return out;
}

// ---- relations, categories, dividends ----------------------------------------------------------------

std::string QuoteReference::Relations() const
{
    // One relation a product: its contract months as members (futures), its underlying the
    // near month of the first futures product (options). The option windows list the relations
    // of kinds 1 and 2 as option products: options are of kind 2, futures of kind 3.
    const std::vector<Instrument> listed = Instruments(2);
    std::string nearFutures;
    std::int64_t nearReference = 0;
    std::vector<std::pair<std::string, std::string>> frames; // the text up to the count, and after it
    int seq = 0;
    for (const Product& p : products_) {
        const bool futures = p.kind == 'F';
        std::string members;
        for (const Instrument& i : listed) {
            if (i.code.rfind(p.code, 0) != 0 || i.kind != p.kind)
                continue;
            if (futures) {
                members += "2:65535:" + i.code + ":0;";
                if (nearFutures.empty() && p.underlying.empty()) {
                    nearFutures = i.code;
                    nearReference = i.reference;
                }
            }
        }
        // exchange, sub-exchange, code, name, K1, decimals of the strike in the code (K2), kind
        // (K4), date, members, K3; then the count and the keyed items.
        // A product is related under the sub-exchange its contracts are keyed under: options 3,
        // index futures 2, stock futures 6.
        const char* sub = !futures ? "2,3," : p.underlying.empty() ? "2,2," : "2,6,";
        std::string text = std::string(sub) + p.code + "," + WireName(p.name, 19) + ",0,0," + (futures ? "3" : "2") +
            "," + std::to_string(tradeDate_) + "," + members + ",3,";
        std::string items = "seq=" + std::to_string(++seq) + ",";
        if (!p.multiplier.empty())
            items += "bet=" + p.multiplier + ",";
        if (!futures && !nearFutures.empty())
            items += "udlystk=2:65535:" + nearFutures + ":" + std::to_string(nearReference) + ",";
        // A stock future's relation names its stock with the stock's reference price.
        if (!p.underlying.empty())
            if (const std::optional<std::size_t> stock = market_.Find(p.underlying)) {
                const Instrument s = market_.Get(*stock);
                items += "udlystk=1:65535:" + s.code + ":" + PriceText(s.reference, s.decimals) + ",";
            }
        frames.emplace_back(std::move(text), std::move(items));
    }
    std::string out;
    for (std::size_t i = 0; i < frames.size(); ++i) // the count of relations still to come: 0 closes
        Add(out, 2, "0", 8, frames[i].first + std::to_string(frames.size() - 1 - i) + "," + frames[i].second);
    if (frames.empty()) // nothing related: a closing relation of no kind, dropped by the client
        Add(out, 2, "0", 8, "2,65535,-,-,0,0,0," + std::to_string(tradeDate_) + ",,3,0,");
    return out;
}

std::string QuoteReference::Categories(int exchange) const
{
    std::string out;
    if (exchange != 1)
        return out;
    const std::string version = std::to_string(tradeDate_);
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        const Category& c = categories_[i];
        const std::string n = std::to_string(c.number);
        const bool last = i + 1 == categories_.size();
        // skipped, value A, version (on the last), name, version mark, order, sub-exchange,
        // skipped, text B.
        Add(out, 1, n, 6,
            "0," + n + "," + (last ? version : "0") + "," + WireName(c.name, 63) + "," + version + "," + n +
                ",-1,0,0,");
    }
    return out;
}

std::string QuoteReference::Properties(int exchange) const
{
    std::string out;
    if (exchange != 1)
        return out;
    const std::string version = std::to_string(tradeDate_);
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        const Category& c = categories_[i];
        const std::string n = std::to_string(c.number);
        std::string text =
            "1," + n + "," + (i + 1 == categories_.size() ? version : "0") + "," + WireName(c.name, 47) + ",";
        for (const std::string& code : c.codes)
            text += code + ",";
        Add(out, 1, n, 7, text + "-1,seq=" + n + ",");
    }
    return out;
}

std::string QuoteReference::Dividends() const
{
    // The market pays no dividends: the transfer's end alone, which deletes an item that does
    // not exist from the first stock's list.
    std::string code = "0000";
    for (const Instrument& in : Instruments(1)) {
        code = in.code;
        break;
    }
    std::string out;
    if (code.size() >= 4)
        Add(out, 1, code, 2, "0,0,0,0,0,0,0," + std::to_string(tradeDate_) + ",del=1,");
    return out;
}

std::string QuoteReference::AdvancedInfo() const
{
    // Each warrant's issue size, strike and exercise ratio (shares of the underlying per 1000
    // warrants), and the underlying it is written on; under the key the warrant's own symbol
    // information gives it (its market, no sub-exchange), where the client looks terms and
    // underlying up.
    std::string out;
    int count = 0;
    for (const Warrant& w : warrants_)
        Add(out, 1, "0", 17,
            "cnt=" + std::to_string(++count) + ",exc=1,sno=" + w.code + ",issue=" + w.issued + ",eprc=" + w.strike +
                ",eratio=" + w.ratio + ",rsno=" + w.underlying + ",");
    // The stocks' information and property texts, under the key the stocks' own symbol
    // information gives them (no sub-exchange). "##:" makes each text replace the one the client
    // holds from an earlier day rather than add to it.
    for (const auto& [code, texts] : stockTexts_) {
        if (texts.information.empty() && texts.properties.empty())
            continue;
        std::string text = "cnt=" + std::to_string(++count) + ",exc=1,sno=" + code + ",";
        if (!texts.information.empty())
            text += "sinf=##:" + plat::Utf8ToCp950(texts.information) + ",";
        if (!texts.properties.empty())
            text += "scgp=##:" + plat::Utf8ToCp950(texts.properties) + ",";
        Add(out, 1, "0", 17, text);
    }
    Add(out, 1, "0", 17, "cnt=-1,exc=1,xtime=" + stamp_ + ",");
    return out;
}

// ---- boards ----------------------------------------------------------------------------------------

std::vector<QuoteReference::Board> QuoteReference::Boards(int exchange) const
{
    // Exchange 1: the listed stocks by category under one heading; exchange 2: the futures by
    // product under another.
    std::vector<Board> boards;
    if (exchange == 1 && !categories_.empty()) {
        // Both the listed-groups board and the industry board list these.
        const char* set = "TWTGRP|MURZO_GRP|";
        boards.push_back(Board{1, 1, 1, -1, "上市類股", set, {}, {}, {}});
        for (const Category& c : categories_) {
            Board b{1, 1, 1, c.number, c.name, set, {}, {}, {}};
            // Only what the market lists: a code the client cannot find would leave the board
            // incomplete for ever.
            for (const std::string& code : c.codes)
                if (market_.Find(code))
                    b.codes.push_back(code);
            boards.push_back(std::move(b));
        }
    }
    if (exchange == 1) {
        // The warrants: a board for each underlying, naming it, and one for each issuer, in the
        // order the file first names them.
        std::vector<Board> byUnderlying, byIssuer;
        for (const Warrant& w : warrants_) {
            auto u = std::find_if(byUnderlying.begin(), byUnderlying.end(),
                                  [&](const Board& b) { return b.target == ":" + w.underlying + ":"; });
            if (u == byUnderlying.end()) {
                const std::optional<std::size_t> stock = market_.Find(w.underlying);
                byUnderlying.push_back(Board{1,
                                             1,
                                             8,
                                             static_cast<int>(byUnderlying.size()) + 1,
                                             stock ? market_.Get(*stock).name : w.underlying,
                                             "TWSOPT_BYSTK|",
                                             {},
                                             ":" + w.underlying + ":",
                                             {}});
                u = byUnderlying.end() - 1;
            }
            u->codes.push_back(w.code);
            auto i = std::find_if(byIssuer.begin(), byIssuer.end(), [&](const Board& b) { return b.name == w.issuer; });
            if (i == byIssuer.end()) {
                byIssuer.push_back(
                    Board{1, 1, 9, static_cast<int>(byIssuer.size()) + 1, w.issuer, "TWSOPT_BYAPLY|", {}, {}, {}});
                i = byIssuer.end() - 1;
            }
            i->codes.push_back(w.code);
        }
        // The issuers stand under one heading of their own, the warrant window's category.
        if (!byIssuer.empty()) {
            Board heading{1, 1, 9, -1, "權證發行商", "TWSOPT_BYAPLY|", {}, {}, {}};
            for (const Warrant& w : warrants_)
                heading.codes.push_back(w.code);
            byIssuer.insert(byIssuer.begin(), std::move(heading));
        }
        for (std::vector<Board>* list : {&byUnderlying, &byIssuer})
            for (Board& b : *list)
                boards.push_back(std::move(b));
    } else if (exchange == 2) {
        // The futures boards carry the futures set the symbol selector filters on beside the one
        // the quote board reads; the option chains come after them under a heading of their own.
        const std::vector<Instrument> listed = Instruments(2);
        for (const char kind : {'F', 'O'}) {
            const int sgrp = kind == 'F' ? 1 : 2;
            const char* set = kind == 'F' ? "TAIFEX_FUT|TWFX_FUT|" : "TWFX_OPT|";
            bool heading = false;
            int id = 0;
            for (const Product& p : products_) {
                if (p.kind != kind || !p.underlying.empty())
                    continue;
                if (!heading)
                    boards.push_back(Board{2, 2, sgrp, -1, kind == 'F' ? "期貨" : "選擇權", set, {}, {}, {}});
                heading = true;
                Board b{2, 2, sgrp, ++id, p.name, set, {}, {}, {}};
                for (const Instrument& i : listed)
                    if (i.kind == kind && i.code.rfind(p.code, 0) == 0)
                        b.codes.push_back(i.code);
                boards.push_back(std::move(b));
            }
        }
        // The quote board's futures board reads one board of every listed future, products in
        // order and each one's months nearest first, under the code it looks for by default.
        Board all{2, 2, 3, 1, "期貨", "JN640_TWFX|", {}, {}, {}};
        for (const Instrument& i : listed)
            if (i.kind == 'F' && i.underlying.empty())
                all.codes.push_back(i.code);
        if (!all.codes.empty())
            boards.push_back(std::move(all));
        // The stock futures: under a heading of their own, a board for each underlying, which
        // names the stock and lists its contracts nearest first.
        std::vector<Board> byStock;
        for (const Instrument& i : listed) {
            if (i.kind != 'F' || i.underlying.empty())
                continue;
            const std::string related = "1:65535:" + i.underlying;
            auto b = std::find_if(byStock.begin(), byStock.end(), [&](const Board& x) { return x.related == related; });
            if (b == byStock.end()) {
                const std::optional<std::size_t> stock = market_.Find(i.underlying);
                byStock.push_back(Board{2,
                                        2,
                                        4,
                                        static_cast<int>(byStock.size()) + 1,
                                        stock ? market_.Get(*stock).name : i.underlying,
                                        "TWFX_SHFUT|",
                                        {},
                                        {},
                                        related});
                b = byStock.end() - 1;
            }
            b->codes.push_back(i.code);
        }
        if (!byStock.empty()) {
            boards.push_back(Board{2, 2, 4, -1, "個股期貨", "TWFX_SHFUT|", {}, {}, {}});
            for (Board& b : byStock)
                boards.push_back(std::move(b));
        }
    }
    return boards;
}

std::string QuoteReference::BoardIndex(int exchange) const
{
    const auto x = static_cast<std::uint8_t>(exchange);
    std::string out;
    int seq = 0;
    for (const Board& b : Boards(exchange)) {
        ++seq;
        Add(out, x, "0", 14,
            "cnt=" + std::to_string(seq) + ",exc=" + std::to_string(b.exchange) + ",grptp=" + std::to_string(b.grptp) +
                ",sgrp=" + std::to_string(b.sgrp) + ",grpid=" + std::to_string(b.grpid) +
                ",qtetp=1,seq=" + std::to_string(seq) + ",sset=" + b.set + ",cn=" + WireName(b.name, 63) + "," +
                (b.target.empty() ? std::string() : "udlystk=" + b.target + ",") +
                (b.related.empty() ? std::string() : "rsno=" + b.related + ","));
    }
    Add(out, x, "0", 14, "cnt=-1,exc=" + std::to_string(exchange) + ",xtime=" + stamp_ + ",");
    return out;
}

std::string QuoteReference::BoardContents(int exchange, const std::string& request) const
{
    auto number = [&](const char* key) {
        const std::string k = std::string(key) + "=";
        const std::size_t at = request.rfind(k, 0) == 0 ? 0 : request.find("," + k);
        if (at == std::string::npos)
            return std::optional<int>();
        return std::optional<int>(std::atoi(request.c_str() + at + (at == 0 ? 0 : 1) + k.size()));
    };
    const std::optional<int> grptp = number("grptp"), sgrp = number("sgrp"), grpid = number("grpid");
    if (!grptp || !sgrp || !grpid)
        return {};
    const std::vector<Board> boards = Boards(exchange);
    const auto board = std::find_if(boards.begin(), boards.end(), [&](const Board& b) {
        return b.grptp == *grptp && b.sgrp == *sgrp && b.grpid == *grpid;
    });
    const std::vector<std::string> none;
    const std::vector<std::string>& codes = board == boards.end() ? none : board->codes;
    // The first message names the board, the others carry on its list; the last closes it. Each
    // symbol is exchange:sub-exchange:code, the items joined by "|".
    const auto x = static_cast<std::uint8_t>(exchange);
    const std::string e = std::to_string(exchange);
    std::string out;
    std::string head = "cnt=1,grptp=" + std::to_string(*grptp) + ",sgrp=" + std::to_string(*sgrp) +
        ",grpid=" + std::to_string(*grpid) + ",";
    int count = 1;
    std::string items;
    const std::string close = "xtime=" + stamp_ + ",";
    for (const std::string& code : codes) {
        // An option under its sub-exchange, anything else under none.
        const std::optional<std::size_t> listed = market_.Find(code);
        const int sub = listed ? market_.Get(*listed).subExchange : 0;
        const std::string item = e + ":" + (sub == 3 ? std::string("3") : std::string("65535")) + ":" + code;
        if (head.size() + 5 + items.size() + item.size() + close.size() > 200) {
            Add(out, x, "0", 14, head + "sno=" + items + ",", 12);
            head = "cnt=" + std::to_string(++count) + ",";
            items.clear();
        }
        items += (items.empty() ? "" : "|") + item;
    }
    Add(out, x, "0", 14, head + (items.empty() ? std::string() : "sno=" + items + ",") + close, 12);
    return out;
}

// ---- histories -----------------------------------------------------------------------------------

namespace {

// A past of daily closes for an instrument: kPastDays trading days (weekdays) before the trade
// date, a seeded walk that ends at the reference price, the same for every run.
constexpr int kPastDays = 300;

struct PastDay {
    std::uint32_t date;
    std::int64_t open, high, low, close, volume;
};

std::vector<PastDay> PastDays(const std::string& code, std::int64_t reference, std::uint32_t tradeDate)
{
    std::vector<PastDay> days;
    if (reference <= 0)
        return days;
    using namespace std::chrono;
    sys_days day = sys_days{year{static_cast<int>(tradeDate / 10000)} / month{tradeDate / 100 % 100} /
                            std::chrono::day{tradeDate % 100}};
    std::seed_seq seed(code.begin(), code.end());
    std::mt19937 random(seed);
    std::normal_distribution<double> move(0.0, 0.012);
    double close = static_cast<double>(reference);
    days.resize(kPastDays);
    for (int i = kPastDays - 1; i >= 0; --i) {
        do
            day -= std::chrono::days{1};
        while (weekday{day} == Saturday || weekday{day} == Sunday);
        const year_month_day ymd{day};
        const double previous = close / std::exp(move(random));
        const double spread = std::abs(close - previous) + close * 0.003;
        PastDay& d = days[static_cast<std::size_t>(i)];
        d.date =
            static_cast<std::uint32_t>(static_cast<int>(ymd.year()) * 10000 + static_cast<unsigned>(ymd.month()) * 100 +
                                       static_cast<unsigned>(ymd.day()));
        d.open = std::llround(previous);
        d.close = std::llround(close);
        d.high = std::llround(std::max(previous, close) + spread * 0.5);
        d.low = std::max<std::int64_t>(1, std::llround(std::min(previous, close) - spread * 0.5));
        d.volume = 1000 + static_cast<std::int64_t>(random() % 5000);
        close = previous;
    }
    return days;
}

} // namespace

std::string QuoteReference::History(const QuoteHistoryRequest& request) const
{
    // The code goes back in the frames' headers, where only a short printable code fits.
    if (request.code.size() >= 20 ||
        !std::all_of(request.code.begin(), request.code.end(), [](char c) { return c > 0x20 && c < 0x7F && c != ','; }))
        return {};
    const auto x = static_cast<std::uint8_t>(request.exchange);
    const int sub = request.subExchange == 0xFFFF ? 255 : request.subExchange & 0xFF;
    std::string out = QuoteServer::HistoryStart(x, request.code, sub, tradeDate_, request.kind, request.period);
    // A start, the day's data that falls in the request, and the two ends that finish it.
    const std::string end = QuoteServer::HistoryEnd(x, request.code) + QuoteServer::HistoryEnd(x, request.code);
    const std::optional<std::size_t> index = market_.Find(request.code);
    if (!index)
        return out + end;
    const Instrument in = market_.Get(*index);
    if (in.exchange != request.exchange)
        return out + end;
    const std::vector<DayTick> ticks = market_.DayTicks(*index);
    auto field = [](int id, std::int64_t v) { return QuoteServer::Field(id, static_cast<std::uint32_t>(v)); };
    const auto today = static_cast<std::int32_t>(tradeDate_);
    if (request.kind == 0) {
        if (request.startDate > today)
            return out + end;
        for (const DayTick& t : ticks) {
            if (request.startDate == today && static_cast<std::int32_t>(t.time) < request.startTime)
                continue;
            out += QuoteServer::HistoryData(x, in.code, in.decimals,
                                            field(15, t.time) + field(4, t.price) + field(10, t.size) +
                                                field(8, t.volume));
        }
    } else if (request.kind == 1) {
        // Bars of `period` minutes, each stamped with the minute it starts at.
        const int period = std::max(1, request.period);
        struct Bar {
            std::uint32_t start = 0;
            std::int64_t open = 0, high = 0, low = 0, close = 0, volume = 0;
        };
        std::vector<Bar> bars;
        int current = -1;
        for (const DayTick& t : ticks) {
            const int minute = static_cast<int>(t.time / 10000 * 60 + t.time / 100 % 100);
            const int bucket = minute / period;
            if (bucket != current || bars.empty()) {
                current = bucket;
                const int m = bucket * period;
                bars.push_back(Bar{static_cast<std::uint32_t>(m / 60 * 10000 + m % 60 * 100), t.price, t.price, t.price,
                                   t.price, 0});
            }
            Bar& b = bars.back();
            b.high = std::max(b.high, t.price);
            b.low = std::min(b.low, t.price);
            b.close = t.price;
            b.volume += t.size;
        }
        for (const Bar& b : bars)
            out += QuoteServer::HistoryData(x, in.code, in.decimals,
                                            field(15, b.start) + field(1, b.open) + field(2, b.high) + field(3, b.low) +
                                                field(4, b.close) + field(8, b.volume));
    } else if (request.kind == 2 || request.kind == 6) {
        // Daily bars: the seeded past, then the day so far as today's bar.
        for (const PastDay& d : PastDays(in.code, in.reference, tradeDate_))
            out += QuoteServer::HistoryData(x, in.code, in.decimals,
                                            field(37, d.date) + field(1, d.open) + field(2, d.high) + field(3, d.low) +
                                                field(4, d.close) + field(8, d.volume));
        if (in.open != 0)
            out += QuoteServer::HistoryData(x, in.code, in.decimals,
                                            field(37, tradeDate_) + field(1, in.open) + field(2, in.high) +
                                                field(3, in.low) + field(4, in.last) + field(5, in.reference) +
                                                field(43, in.ceiling) + field(44, in.floor) + field(8, in.volume));
    }
    return out + end;
}

// ---- the requests ----------------------------------------------------------------------------------

std::string QuoteReference::Answer(const QuoteClientFrame& frame) const
{
    if (frame.kind != QuoteClientFrame::Request)
        return {};
    if (frame.format == 2) {
        const std::optional<QuoteHistoryRequest> request = plat::test::ReadHistoryRequest(frame);
        return request ? History(*request) : std::string();
    }
    if (frame.format == 12 && frame.subtype == 14)
        return BoardContents(frame.group, frame.text);
    if (frame.format != 9)
        return {};
    const int exchange = frame.group;
    const auto x = static_cast<std::uint8_t>(exchange);
    const std::string e = std::to_string(exchange);
    // The lists of a sub-exchange (asked for with "sexc=") hold nothing here: their ends only.
    const std::size_t sexc = frame.text.find("sexc=");
    const std::string sub = sexc == std::string::npos
        ? std::string()
        : "sexc=" + std::to_string(std::atoi(frame.text.c_str() + sexc + 5)) + ",";
    std::string out;
    switch (frame.subtype) {
    case 16:
        if (sub.empty())
            return SymbolInfo(exchange);
        if (exchange == 1 && sub == "sexc=4,")
            return SymbolInfo(exchange, 4);
        Add(out, x, "0", 16, "cnt=-1,exc=" + e + "," + sub + "xtime=" + stamp_ + ",");
        return out;
    case 17:
        if (exchange == 1 && sub.empty())
            return AdvancedInfo();
        Add(out, x, "0", 17, "cnt=-1,exc=" + e + "," + sub + "xtime=" + stamp_ + ",");
        return out;
    case 18:
        return Recommendations(market_, stamp_);
    case 11:
        return TradeTimes(exchange);
    case 12:
        return TickSizes(exchange);
    case 13: // no group heads: the version alone
        Add(out, x, "0", 13, "xtime=" + stamp_ + ",");
        return out;
    case 14:
        return BoardIndex(exchange);
    case 15: // no time zones beyond the exchanges' own: the end with the version
        Add(out, x, "0", 15, "cnt=-1,xtime=" + stamp_ + ",");
        return out;
    case 6:
        return Categories(exchange);
    case 7:
        return Properties(exchange);
    case 2:
        return Dividends();
    case 8:
        return Relations();
    case 9: // the current date (the client reads nothing of it)
        Add(out, x, "0", 9, std::to_string(tradeDate_) + ",0,");
        return out;
    default:
        return {};
    }
}

} // namespace localmarket
