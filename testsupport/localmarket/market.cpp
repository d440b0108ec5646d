/*
 * Turns a sectioned text file into a list of instruments with tick grids, daily limits and
 * contract codes, then moves their prices in a repeatable random walk and encodes each move as
 * quote frames. LoadMarketData reads the file, adds generated stocks and passes the text to
 * ParseMarketData, whose result a Market takes over. Each call of Next moves one instrument and
 * returns its update, while Snapshot gives an instrument's whole present state. Prices are
 * integers scaled by the instrument's decimals (123.45 with two decimals is 12345), so tick
 * arithmetic is exact. One mutex guards what Next changes, so a reader sees a finished step.
 */
#include "testsupport/localmarket/market.h"

#include "testsupport/quoteserver.h"

#include "platform/core/textcodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace localmarket {

namespace {

// Closes each band table, so that the last band takes in whatever lies above the others.
constexpr std::int64_t kNoLimit = INT64_MAX;

// Carriage returns count as blanks, so a file with Windows line ends parses the same. Text of
// blanks alone gives an empty string.
std::string Trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// An empty item between commas is kept and a trailing comma adds none: "a,,b" gives three values,
// "a," gives one, and empty text gives none. The size checks in ParseMarketData count on this.
std::vector<std::string> SplitCommas(const std::string& s)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(Trim(item));
    return out;
}

// The contract month letters: 'A' January to 'L' December; options' puts 'M' to 'X'.
char MonthLetter(int month, bool put = false)
{
    // March gives 'C' for a call or a future and 'O' for a put. The month must lie between 1 and
    // 12, or the letters of calls and puts would run into each other.
    return static_cast<char>((put ? 'M' : 'A') + month - 1);
}

// The leading zero matters in the cents of a price: without it 10.05 would be written 10.5.
std::string TwoDigits(int v)
{
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// Wraps at midnight, so a market left running goes on from 000000. 3661 seconds give 10101, which
// is 01:01:01.
std::uint32_t SecondsToHhmmss(std::uint64_t seconds)
{
    seconds %= 86400;
    return static_cast<std::uint32_t>(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);
}

// Integer powers keep the price scaling exact; zero or a negative n gives 1.
std::int64_t Pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

// ---- ticks ------------------------------------------------------------------------------------

std::int64_t TickAbove(const TickBands& bands, std::int64_t price)
{
    // Bands stand in rising order and their upper edge is exclusive, so a price on an edge takes
    // the tick of the band above. A stock at 1000 (10.00) is not below 1000 and gets 5 from the
    // next band.
    for (const TickBand& b : bands)
        if (price < b.below)
            return b.tick;
    return bands.back().tick;
}

// The step down from a price belongs to the band just under it. From 1000 a stock falls by 1 to
// 999; with TickAbove it would fall by 5 and skip four valid prices.
std::int64_t TickBelow(const TickBands& bands, std::int64_t price)
{
    return TickAbove(bands, price - 1);
}

// Zero and negative prices are on no grid.
bool OnTick(const TickBands& bands, std::int64_t price)
{
    return price > 0 && price % TickAbove(bands, price) == 0;
}

std::int64_t RoundDownToTick(const TickBands& bands, std::int64_t price)
{
    return price - price % TickAbove(bands, price);
}

// 9998 has a tick of 10 and goes up by 2 to 10000. The outer remainder leaves a price alone that
// is already on the grid, where t - price % t would add a whole tick.
std::int64_t RoundUpToTick(const TickBands& bands, std::int64_t price)
{
    const std::int64_t t = TickAbove(bands, price);
    // Band edges are multiples of their own tick, so a price rounded up into the next band
    // lands on its edge, which is on that band's grid.
    return price + (t - price % t) % t;
}

// In hundredths: 0.01 below 10.00, 0.05 below 50.00, and so on up to 5.00 from 1000.00.
// Instruments keep a pointer to the table, so it has to be static; the same holds for the two
// tables below.
const TickBands& StockTicks()
{
    static const TickBands bands{{1000, 1}, {5000, 5}, {10000, 10}, {50000, 50}, {100000, 100}, {kNoLimit, 500}};
    return bands;
}

const TickBands& FuturesTicks()
{
    static const TickBands bands{{kNoLimit, 1}};
    return bands;
}

// In tenths of a point, as options have one decimal: 0.1 below 10 points, 0.5 below 50, 1 below
// 500, 5 below 1000 and 10 from there on.
const TickBands& OptionTicks()
{
    static const TickBands bands{{100, 1}, {500, 5}, {5000, 10}, {10000, 50}, {kNoLimit, 100}};
    return bands;
}

// ---- prices as text ----------------------------------------------------------------------------

std::string PriceText(std::int64_t price, int decimals)
{
    const std::int64_t unit = Pow10(decimals);
    // The sign is taken off first, because the remainder of a negative number is negative and
    // would spoil the fraction's digits.
    const bool negative = price < 0;
    const std::int64_t v = negative ? -price : price;
    std::string text = std::to_string(v / unit);
    if (decimals > 0 && v % unit != 0) {
        std::string frac = std::to_string(v % unit);
        // Restores the zeros lost in the conversion: 105 with two decimals leaves 5, which becomes
        // "05" and gives "1.05". Zeros at the end are dropped next, so 12350 reads "123.5".
        frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
        while (!frac.empty() && frac.back() == '0')
            frac.pop_back();
        text += "." + frac;
    }
    return negative ? "-" + text : text;
}

// The reverse of PriceText for prices that are not negative. A sign, a blank, ".5" and "5." are
// refused, and so are more decimals than the instrument has, since rounding would hide a mistake
// in the file. At most nine whole digits keep the scaled value well within 64 bits.
std::optional<std::int64_t> ParsePrice(const std::string& text, int decimals)
{
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    if (whole.empty() || whole.size() > 9 || frac.size() > static_cast<std::size_t>(decimals) ||
        (dot != std::string::npos && frac.empty()))
        return std::nullopt;
    auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(whole) || !digits(frac))
        return std::nullopt;
    std::int64_t v = std::atoll(whole.c_str()) * Pow10(decimals);
    // The fraction is scaled by the digits it lacks: "12.5" with two decimals is 1200 plus 5 times
    // 10, which makes 1250.
    if (!frac.empty())
        v += std::atoll(frac.c_str()) * Pow10(decimals - static_cast<int>(frac.size()));
    return v;
}

// ---- the data file -------------------------------------------------------------------------------

std::string WithExtraStocks(const std::string& text, int count)
{
    if (count <= 0)
        return text;
    // Sections may come again: the parsers add each one's lines to those read before.
    std::string stocks = "\n[Stocks]\n";
    // Each text begins with a line break, so that its section header stands on a line of its own
    // even if the file's last line has no end.
    std::string categories = "\n[Categories]\n";
    for (int first = 0; first < count; first += kStocksPerExtraCategory) {
        // The last category may be short: it ends at count.
        const int last = std::min(count, first + kStocksPerExtraCategory);
        categories += std::to_string(90 + first / kStocksPerExtraCategory) + "=模擬股" +
            std::to_string(first / kStocksPerExtraCategory + 1) + ",";
        for (int i = first; i < last; ++i) {
            const std::string code = std::to_string(80001 + i);
            // References spread over the tick bands from 10 to 600, on the grid of each.
            const int cents = 1000 + (i * 7919) % 59000;
            stocks += code + "=模擬" + code + "," + std::to_string(cents / 100) + "." + TwoDigits(cents % 100) + "\n";
            categories += (i == first ? "" : " ") + code;
        }
        categories += "\n";
    }
    return text + stocks + categories;
}

std::optional<MarketData> LoadMarketData(const std::string& path, std::uint32_t tradeDate, std::string& error,
                                         int extraStocks)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the market data file " + path;
        return std::nullopt;
    }
    std::stringstream read;
    read << in.rdbuf();
    // The generated stocks are added as text before the parse, so they go through the same checks
    // as the file's own. The text kept in the result includes them, for readers of the sections
    // that are passed over here.
    const std::string text = WithExtraStocks(read.str(), extraStocks);
    std::optional<MarketData> data = ParseMarketData(text, tradeDate, error);
    if (!data)
        error = path + ": " + error;
    else
        data->text = text;
    return data;
}

// Works in two passes: the first sorts the lines by section, the second builds the instruments.
// The sections may therefore stand in any order in the file, although warrants, stock futures and
// stock texts need the stocks to be built first. Unknown sections, and unknown keys in [Market],
// are passed over. On failure the result is empty and error says why.
std::optional<MarketData> ParseMarketData(const std::string& text, std::uint32_t tradeDate, std::string& error)
{
    MarketData data;
    std::string section;
    std::stringstream in(text);
    std::string line;
    int number = 0;
    struct Row {
        int line;
        std::string key;
        std::vector<std::string> values;
    };
    // The rows keep their line numbers, so the second pass can still name the line at fault.
    std::vector<Row> stocks, emerging, warrants, futures, stockFutures, options, stockTexts;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // The first '=' divides the line, so a value may contain more of them.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(number) + ": expected key=value";
            return std::nullopt;
        }
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (section == "Market") {
            MarketSettings& s = data.settings;
            if (key == "User")
                s.user = value;
            else if (key == "Password")
                s.password = value;
            else if (key == "Branch")
                s.branch = value;
            else if (key == "StockAccount")
                s.stockAccount = value;
            else if (key == "FuturesAccount")
                s.futuresAccount = value;
            else if (key == "Holder")
                s.holder = value;
            else if (key == "LimitPercent")
                s.limitPercent = std::atoi(value.c_str());
        } else if (section == "Principals") {
            // account=type,holder,password
            const std::vector<std::string> v = SplitCommas(value);
            if (v.size() != 3 || v[0].size() != 1 || v[2].empty()) {
                error = "line " + std::to_string(number) + ": a principal needs a type letter, a holder and a password";
                return std::nullopt;
            }
            data.settings.principals.push_back({key, v[0][0], v[1], v[2]});
        } else if (section == "Holdings") {
            // code=trade type,shares,price
            const std::vector<std::string> v = SplitCommas(value);
            // atoll gives 0 for text that is no number, which the test for positive shares then
            // refuses. The price is kept as text and is not parsed here.
            const long long shares = v.size() == 3 ? std::atoll(v[1].c_str()) : 0;
            if (v.size() != 3 || v[0].size() != 1 || std::string("012").find(v[0][0]) == std::string::npos ||
                shares <= 0 || v[2].empty()) {
                error = "line " + std::to_string(number) +
                    ": a holding needs a trade type 0, 1 or 2, a number of shares and a price";
                return std::nullopt;
            }
            data.settings.holdings.push_back({key, v[0][0], shares, v[2]});
        } else if (section == "Stocks") {
            stocks.push_back({number, key, SplitCommas(value)});
        } else if (section == "Emerging") {
            emerging.push_back({number, key, SplitCommas(value)});
        } else if (section == "Warrants") {
            warrants.push_back({number, key, SplitCommas(value)});
        } else if (section == "Brokers") {
            const std::vector<std::string> v = SplitCommas(value);
            if (key.empty() || key.size() > 7 || v.empty()) {
                error = "line " + std::to_string(number) + ": a broker needs an id of at most 7 letters and a name";
                return std::nullopt;
            }
            data.brokers.push_back({key, v[0], v.size() > 1 ? v[1] : "", v.size() > 2 ? v[2] : ""});
        } else if (section == "Futures") {
            futures.push_back({number, key, SplitCommas(value)});
        } else if (section == "Options") {
            options.push_back({number, key, SplitCommas(value)});
        } else if (section == "StockFutures") {
            stockFutures.push_back({number, key, SplitCommas(value)});
        } else if (section == "StockTexts") {
            // The value is kept whole, because the check in the second pass has to see a comma in
            // order to refuse it.
            stockTexts.push_back({number, key, {value}});
        }
    }
    const MarketSettings& s = data.settings;
    if (s.user.empty() || s.password.empty() || s.branch.empty() || s.stockAccount.empty() ||
        s.futuresAccount.empty()) {
        error = "[Market] needs User, Password, Branch, StockAccount and FuturesAccount";
        return std::nullopt;
    }
    // A percentage that was no number has become 0 and is caught here too. At 100 the floor would
    // fall to zero, which is no price.
    if (s.limitPercent <= 0 || s.limitPercent >= 100) {
        error = "[Market] LimitPercent must lie between 1 and 99";
        return std::nullopt;
    }
    const std::int64_t pct = s.limitPercent;
    // Sets error and returns nullopt, so that "return bad(...)" both reports the row and ends the
    // parse.
    auto bad = [&](const Row& r, const std::string& what) {
        error = "line " + std::to_string(r.line) + ": " + what;
        return std::nullopt;
    };
    // Sets the limits around the reference and starts the price there. The ceiling is rounded down
    // and the floor up, so that rounding never widens the range, and the floor is at least one
    // tick. The base is separate from the reference because an option's range is measured on its
    // underlying.
    auto limits = [&](Instrument& in, std::int64_t base) {
        in.ceiling = RoundDownToTick(*in.ticks, in.reference + base * pct / 100);
        in.floor =
            std::max<std::int64_t>(TickAbove(*in.ticks, 1), RoundUpToTick(*in.ticks, in.reference - base * pct / 100));
        in.last = in.reference;
    };

    // Stocks: code=name,reference price; the emerging stocks the same, in sub-exchange 4.
    for (const Row& e : emerging)
        stocks.push_back({-e.line, e.key, e.values});
    // The row is copied because its line number is changed: the emerging rows were added with a
    // negative one as their mark. Lines count from 1, so the sign is free for this, and it is
    // taken off before an error can print it.
    for (Row r : stocks) {
        const bool isEmerging = r.line < 0;
        r.line = std::abs(r.line);
        if (r.values.size() < 2)
            return bad(r, "a stock needs a name and a reference price");
        Instrument in;
        in.code = r.key;
        in.name = r.values[0];
        in.kind = 'S';
        in.exchange = 1;
        in.subExchange = isEmerging ? 4 : 0;
        in.decimals = 2;
        in.ticks = &StockTicks();
        const std::optional<std::int64_t> ref = ParsePrice(r.values[1], 2);
        if (!ref || *ref <= 0)
            return bad(r, "bad reference price \"" + r.values[1] + "\"");
        // Cannot become zero, as the lowest band's tick is 1.
        in.reference = RoundDownToTick(*in.ticks, *ref);
        // An optional third column: the day-trade code.
        if (r.values.size() > 2) {
            const std::string& code = r.values[2];
            if (code.size() != 1 || code[0] < '0' || code[0] > '3')
                return bad(r, "bad day-trade code \"" + code + "\" (0 to 3)");
            in.dayTrade = code[0];
        }
        limits(in, in.reference);
        // The limit prices of a stock are the reference moved by the percentage, each taken
        // on the tick grid of the band it falls in.
        in.ceiling = RoundDownToTick(*in.ticks, in.reference * (100 + pct) / 100);
        // Adding 99 before the division rounds a part of a cent up. A reference of 1005 at 10
        // percent gives 904.5, which becomes 905.
        in.floor = RoundUpToTick(*in.ticks, (in.reference * (100 - pct) + 99) / 100);
        data.instruments.push_back(std::move(in));
    }

    // Warrants: code=name,underlying,issuer,C or P,strike,ratio,issue size,reference price, on a
    // stock listed above; they trade on the stocks' tick bands and limits. The quote side reads
    // their terms from the file itself.
    for (const Row& r : warrants) {
        if (r.values.size() < 8)
            return bad(r, "a warrant needs a name, underlying, issuer, C or P, strike, ratio, issue size and price");
        if (r.key.empty() || r.key.size() > 6)
            return bad(r, "a warrant's code has at most 6 characters");
        // A listed stock has sub-exchange 0 and no underlying. The second test keeps out the
        // warrants this loop has already added, so a warrant cannot stand on another warrant.
        const auto listed = std::find_if(data.instruments.begin(), data.instruments.end(), [&](const Instrument& i) {
            return i.code == r.values[1] && i.subExchange == 0 && i.underlying.empty();
        });
        if (listed == data.instruments.end())
            return bad(r, "the warrant's underlying \"" + r.values[1] + "\" is no listed stock");
        Instrument in;
        in.code = r.key;
        in.name = r.values[0];
        in.kind = 'S';
        in.exchange = 1;
        in.underlying = r.values[1];
        in.decimals = 2;
        in.ticks = &StockTicks();
        const std::optional<std::int64_t> ref = ParsePrice(r.values[7], 2);
        if (!ref || *ref <= 0)
            return bad(r, "bad reference price \"" + r.values[7] + "\"");
        in.reference = RoundDownToTick(*in.ticks, *ref);
        in.ceiling = RoundDownToTick(*in.ticks, in.reference * (100 + pct) / 100);
        in.floor = std::max<std::int64_t>(TickAbove(*in.ticks, 1),
                                          RoundUpToTick(*in.ticks, (in.reference * (100 - pct) + 99) / 100));
        in.last = in.reference;
        data.instruments.push_back(std::move(in));
    }

    // The near month and the one after: a contract month ends on its third Wednesday.
    const int year = static_cast<int>(tradeDate / 10000);
    const int month = static_cast<int>(tradeDate / 100 % 100);
    const int day = static_cast<int>(tradeDate % 100);
    // Keeps the month letters and the calendar sums below within their ranges; it does not check
    // the length of each month.
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        error = "trade date " + std::to_string(tradeDate) + " is not a date";
        return std::nullopt;
    }
    std::vector<std::pair<int, int>> months; // (year, month)
    {
        // The third Wednesday itself still belongs to the ending contract; the day after, the next
        // month is the near one. m % 12 + 1 turns December into January, and y += m == 1 then
        // moves the year on.
        int y = year, m = month;
        if (day > ThirdWednesday(y, m)) {
            m = m % 12 + 1;
            y += m == 1;
        }
        months.emplace_back(y, m);
        m = m % 12 + 1;
        y += m == 1;
        months.emplace_back(y, m);
    }

    // Futures: code prefix=name,reference points; one contract a month.
    for (const Row& r : futures) {
        if (r.values.size() < 2)
            return bad(r, "a futures product needs a name and a reference price");
        const std::optional<std::int64_t> ref = ParsePrice(r.values[1], 0);
        if (!ref || *ref <= 0)
            return bad(r, "bad reference price \"" + r.values[1] + "\"");
        for (const auto& [y, m] : months) {
            Instrument in;
            // The prefix, the month's letter and the last digit of the year: "ABC" for March of a
            // year ending in 5 gives "ABCC5".
            in.code = r.key + MonthLetter(m) + std::to_string(y % 10);
            in.name = r.values[0] + TwoDigits(m);
            in.kind = 'F';
            in.exchange = 2;
            in.subExchange = 2; // index futures, as the exchange numbers them
            in.decimals = 0;
            in.ticks = &FuturesTicks();
            in.reference = *ref;
            limits(in, in.reference);
            data.instruments.push_back(std::move(in));
        }
    }

    // Stock futures: code prefix=name,underlying,multiplier; the index futures' months, priced as
    // their underlying is.
    for (const Row& r : stockFutures) {
        if (r.values.size() < 2 || r.key.empty() || r.key.size() > 4)
            return bad(r, "a stock future needs a code prefix of at most 4 letters, a name and an underlying");
        const auto listed = std::find_if(data.instruments.begin(), data.instruments.end(), [&](const Instrument& i) {
            return i.kind == 'S' && i.code == r.values[1] && i.subExchange == 0 && i.underlying.empty();
        });
        if (listed == data.instruments.end())
            return bad(r, "the stock future's underlying \"" + r.values[1] + "\" is no listed stock");
        // A copy, because the push_back below may move the instruments to new memory and leave the
        // iterator dangling.
        const Instrument stock = *listed;
        for (const auto& [y, m] : months) {
            Instrument in;
            in.code = r.key + MonthLetter(m) + std::to_string(y % 10);
            in.name = r.values[0] + TwoDigits(m);
            in.kind = 'F';
            in.exchange = 2;
            in.subExchange = 6; // stock futures
            in.underlying = stock.code;
            in.decimals = 2;
            in.ticks = &StockTicks();
            // The reference and limits are the stock's own, already on the same tick table, so
            // they need no rounding. The two prices still walk apart, as each instrument moves by
            // itself.
            in.reference = stock.reference;
            in.ceiling = stock.ceiling;
            in.floor = stock.floor;
            in.last = in.reference;
            data.instruments.push_back(std::move(in));
        }
    }

    // Stock texts: code.kind=items, kinds sinf, scgp and rsts, on a listed stock. They ride in a
    // frame's comma-separated text and are split into items at ':' and blanks.
    for (const Row& r : stockTexts) {
        // Without a dot the kind is empty and the next test refuses the row. This loop checks the
        // texts and adds nothing to the data.
        const std::size_t dot = r.key.find('.');
        const std::string code = r.key.substr(0, dot);
        const std::string kind = dot == std::string::npos ? std::string() : r.key.substr(dot + 1);
        if (kind != "sinf" && kind != "scgp" && kind != "rsts")
            return bad(r, "a stock text is code.sinf, code.scgp or code.rsts");
        const bool stock = std::any_of(data.instruments.begin(), data.instruments.end(), [&](const Instrument& i) {
            return i.kind == 'S' && i.code == code && i.subExchange == 0 && i.underlying.empty();
        });
        if (!stock)
            return bad(r, "the stock text's code \"" + code + "\" is no listed stock");
        const std::string& text = r.values[0];
        // The length is measured in the CP950 encoding, where a Chinese character takes two bytes
        // and not the three of UTF-8.
        if (text.empty() || text.find_first_of(", \t") != std::string::npos || plat::Utf8ToCp950(text).size() > 120)
            return bad(r, "a stock text holds no comma or blank and at most 120 bytes");
    }

    // Options: product=name,underlying reference,strike step,strikes each side; calls and puts
    // of the near month and the month after (for the time spreads). The reference premium is the intrinsic value and a time value that
    // fades away from the money; the limits move by the percentage of the underlying.
    for (const Row& r : options) {
        if (r.values.size() < 4)
            return bad(r, "an option product needs a name, the underlying's reference, a strike step and a count");
        const std::optional<std::int64_t> underlying = ParsePrice(r.values[1], 0);
        const std::optional<std::int64_t> step = ParsePrice(r.values[2], 0);
        const int each = std::atoi(r.values[3].c_str());
        if (!underlying || !step || *step <= 0 || each < 0 || each > 20)
            return bad(r, "bad option chain \"" + r.values[1] + "," + r.values[2] + "," + r.values[3] + "\"");
        // The middle strike is the underlying rounded down to the step: 20130 with a step of 100
        // gives 20100. A count of 2 then lists 19900 to 20300.
        const std::int64_t atm = *underlying / *step * *step;
        for (std::size_t month = 0; month < months.size(); ++month) {
            const auto [y, m] = months[month];
            for (int i = -each; i <= each; ++i) {
                const std::int64_t strike = atm + i * *step;
                // The code has room for five digits. A longer strike would also make 5 - k.size()
                // below wrap round to a huge count.
                if (strike <= 0 || strike > 99999)
                    continue;
                for (bool put : {false, true}) {
                    Instrument in;
                    std::string k = std::to_string(strike);
                    k.insert(0, 5 - k.size(), '0');
                    // Strike 900 of product "ABC", a March put in a year ending in 5, gives
                    // "ABC00900O5".
                    in.code = r.key + k + MonthLetter(m, put) + std::to_string(y % 10);
                    in.name = r.values[0] + TwoDigits(m) + (put ? "P" : "C") + std::to_string(strike);
                    in.kind = 'O';
                    in.exchange = 2;
                    in.subExchange = 3;
                    in.decimals = 1;
                    in.ticks = &OptionTicks();
                    // With the underlying at 20130, the near 20100 call is worth 30 by itself and
                    // has 260 - 10 = 250 of time value: 280 points, stored as 2800. The put at
                    // that strike has the time value alone, 2500. From a distance of 735 on, the
                    // near month's time value stays at its least, 15.
                    const std::int64_t distance = std::abs(*underlying - strike);
                    const std::int64_t intrinsic =
                        std::max<std::int64_t>(0, put ? strike - *underlying : *underlying - strike);
                    // The month after holds a month more of time value.
                    const std::int64_t timeValue =
                        std::max<std::int64_t>(15, 260 - distance / 3) + static_cast<std::int64_t>(month) * 120;
                    in.reference = RoundDownToTick(*in.ticks, (intrinsic + timeValue) * 10);
                    // With the underlying at 20130 and 10 percent, the range is 2013 points each
                    // way. A premium of 280 would get a floor below zero, which limits raises to
                    // one tick.
                    limits(in, *underlying * 10);
                    data.instruments.push_back(std::move(in));
                }
            }
        }
    }
    // Market relies on this: Next takes remainders by the number of instruments.
    if (data.instruments.empty()) {
        error = "the market lists no instrument";
        return std::nullopt;
    }
    return data;
}

// ---- the walk ------------------------------------------------------------------------------------

Market::Market(MarketData data, std::uint64_t seed, double perSecond, std::uint32_t startTime)
    : settings_(std::move(data.settings)),
      brokers_(std::move(data.brokers)),
      instruments_(std::move(data.instruments)),
      state_(seed),
      perSecond_(perSecond > 0 ? perSecond : 1),
      startSeconds_(startTime / 10000 * 3600 + startTime / 100 % 100 * 60 + startTime % 100)
{
    // An instrument's index is its identity from here on: bookSizes_ and dayTicks_ run parallel to
    // instruments_, and Trade reports the same index.
    for (std::size_t i = 0; i < instruments_.size(); ++i)
        byCode_.emplace(instruments_[i].code, i);
    bookSizes_.resize(instruments_.size());
    dayTicks_.resize(instruments_.size());
    // Ten sizes of 1 to 50 for each instrument: 0 to 4 for the bids and 5 to 9 for the asks, best
    // level first. They are drawn here so that a book asked for before the first update has sizes
    // to show.
    for (std::vector<std::int64_t>& sizes : bookSizes_) {
        sizes.resize(10);
        for (std::int64_t& v : sizes)
            v = 1 + static_cast<std::int64_t>(Random() % 50);
    }
}

// The constructor and Next draw from this one state, so the order of the draws is part of the
// walk. One draw more or less changes what follows for the same seed. Next calls it with mutex_
// held.
std::uint64_t Market::Random()
{
    // splitmix64: the same numbers on every machine and library.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Takes no lock, because the code here fills byCode_ in the constructor and afterwards just reads
// it.
std::optional<std::size_t> Market::Find(const std::string& code) const
{
    const auto it = byCode_.find(code);
    if (it == byCode_.end())
        return std::nullopt;
    return it->second;
}

// Returns a copy, which stays consistent while the walk goes on. An index out of range throws.
Instrument Market::Get(std::size_t index) const
{
    std::lock_guard lock(mutex_);
    return instruments_.at(index);
}

// The market's time follows the count of updates and not the real clock. At 20 updates a second
// from 090000, update 50 is 2.5 seconds in and reads 90002. It takes no lock itself: Clock, Next
// and Snapshot call it with mutex_ held.
std::uint32_t Market::ClockAt(std::uint64_t sequence) const
{
    return SecondsToHhmmss(startSeconds_ + static_cast<std::uint64_t>(static_cast<double>(sequence) / perSecond_));
}

std::uint32_t Market::Clock() const
{
    std::lock_guard lock(mutex_);
    return ClockAt(sequence_);
}

// Derives five levels a side from the last price, so no book prices are stored that could disagree
// with it. The best bid is the last price and the best ask one tick above: a stock at 1000 has
// bids 1000, 999, 998 and asks 1005, 1010, 1015, as the tick changes there.
Market::Book Market::BookLevels(const Instrument& in, const std::vector<std::int64_t>& sizes)
{
    Book book;
    std::int64_t bid = in.last;
    std::int64_t ask = in.last + TickAbove(*in.ticks, in.last);
    for (std::size_t level = 0; level < 5; ++level) {
        // Levels beyond the day's limits are left out, so a side may be short. At the ceiling
        // there are no asks, and at the floor there is one bid.
        if (bid >= in.floor) {
            book.bids.push_back(Level{bid, sizes[level]});
            bid -= TickBelow(*in.ticks, bid);
        }
        if (ask <= in.ceiling) {
            book.asks.push_back(Level{ask, sizes[5 + level]});
            ask += TickAbove(*in.ticks, ask);
        }
    }
    return book;
}

// Built by the same function as BookFrame's levels, so a caller sees the book that the clients are
// sent.
Market::Book Market::BookOf(std::size_t index) const
{
    std::lock_guard lock(mutex_);
    return BookLevels(instruments_.at(index), bookSizes_.at(index));
}

// Called by Next and Snapshot with mutex_ held, which is why it uses BookLevels and not BookOf,
// which would lock again.
std::string Market::BookFrame(const Instrument& in, std::vector<std::int64_t> sizes) const
{
    using plat::test::QuoteServer;
    // Bid prices take fields 1 to 5, their sizes 6 to 10, ask prices 11 to 15 and their sizes 16
    // to 20. The four strings collect them in one loop a side and still put them in the order of
    // their numbers. A level the book lacks has no field.
    std::string bids, bidSizes, asks, askSizes;
    const Book book = BookLevels(in, sizes);
    for (std::size_t level = 0; level < book.bids.size(); ++level) {
        const int at = static_cast<int>(level);
        bids += QuoteServer::Field(1 + at, static_cast<std::uint32_t>(book.bids[level].price));
        bidSizes += QuoteServer::Field(6 + at, static_cast<std::uint32_t>(book.bids[level].size));
    }
    for (std::size_t level = 0; level < book.asks.size(); ++level) {
        const int at = static_cast<int>(level);
        asks += QuoteServer::Field(11 + at, static_cast<std::uint32_t>(book.asks[level].price));
        askSizes += QuoteServer::Field(16 + at, static_cast<std::uint32_t>(book.asks[level].size));
    }
    return QuoteServer::BookFrame(static_cast<std::uint8_t>(in.exchange), in.code, in.decimals,
                                  bids + bidSizes + asks + askSizes);
}

// Makes one trade: picks an instrument, moves its price, updates the day's totals and ticks, draws
// new book sizes and returns the frames. The lock is held throughout, so Snapshot cannot catch a
// new price with old sizes.
std::string Market::Next(std::uint64_t sequence, Trade* trade, const WalkStep& step)
{
    using plat::test::QuoteServer;
    std::lock_guard lock(mutex_);
    // Set first, so that Clock and Snapshot give the time of this update afterwards.
    sequence_ = sequence;
    std::size_t index = 0;
    // A steered trade goes before the watched instruments, and those before the whole list. A
    // steered index out of range falls through to the other two.
    if (step.steer && step.steer->first < instruments_.size())
        index = step.steer->first;
    else if (step.among && !step.among->empty())
        index = (*step.among)[static_cast<std::size_t>(Random() % step.among->size())];
    else
        index = static_cast<std::size_t>(Random() % instruments_.size());
    if (index >= instruments_.size())
        index = 0;
    Instrument& in = instruments_[index];
    // A steered price is held within the day's limits, and the random step below is skipped so
    // that the trade happens at just that price.
    if (step.steer && step.steer->first == index)
        in.last = std::clamp(step.steer->second, in.floor, in.ceiling);

    // Stay one time in five; otherwise step up or down, leaning back towards the reference
    // the further the price has gone.
    const std::int64_t r = static_cast<std::int64_t>(Random() % 100);
    const std::int64_t r2 = static_cast<std::int64_t>(Random() % 100);
    if (r >= 20 && !step.steer) {
        const std::int64_t off = in.last - in.reference;
        // The room on the side where the price now stands; at least 1, because it is a divisor and
        // a limit may equal the reference.
        const std::int64_t span =
            std::max<std::int64_t>(1, off >= 0 ? in.ceiling - in.reference : in.reference - in.floor);
        // 50 percent at the reference, 30 halfway to the ceiling, 10 at the ceiling and 90 at the
        // floor.
        const std::int64_t upChance = 50 - 40 * off / span;
        std::int64_t next = in.last;
        if (r2 < upChance)
            next += TickAbove(*in.ticks, in.last);
        else
            next -= TickBelow(*in.ticks, in.last);
        // A step beyond a limit is dropped. The trade still takes place, at the unchanged price.
        if (next >= in.floor && next <= in.ceiling)
            in.last = next;
    }
    const std::int64_t size = 1 + static_cast<std::int64_t>(Random() % 10);
    // An open of 0 means no trade yet, which works because the limits keep prices above zero. High
    // and low must start at the first price, or the low would stay at 0.
    const bool opened = in.open == 0;
    if (opened)
        in.open = in.high = in.low = in.last;
    in.high = std::max(in.high, in.last);
    in.low = std::min(in.low, in.last);
    in.volume += size;
    // The money traded, for stocks alone, with a size counting lots of 1000 shares: 3 lots at
    // 123.50 add 370500. Field 54 then carries the running total divided by ten.
    if (in.kind == 'S')
        in.amount += double(in.last) / std::pow(10.0, in.decimals) * double(size) * 1000.0;
    std::vector<std::int64_t>& sizes = bookSizes_[index];
    for (std::int64_t& v : sizes)
        v = 1 + static_cast<std::int64_t>(Random() % 50);

    const std::uint32_t time = ClockAt(sequence);
    std::vector<DayTick>& day = dayTicks_[index];
    // Drops the oldest tenth in one go. Erasing at the front shifts all that follow, which would
    // be slow if a full day did it at each trade.
    if (day.size() >= kMaxDayTicks)
        day.erase(day.begin(), day.begin() + static_cast<std::ptrdiff_t>(kMaxDayTicks / 10));
    day.push_back(DayTick{time, in.last, size, in.volume});
    auto field = [](int id, std::int64_t v) { return QuoteServer::Field(id, static_cast<std::uint32_t>(v)); };
    std::string fields = field(15, time);
    if (opened)
        fields += field(1, in.open);
    // The stamp replaces the size in the frame alone. The volume, the amount and the day's ticks
    // keep the size that was drawn.
    fields += field(4, in.last) + field(2, in.high) + field(3, in.low) +
        field(10, step.sizeStamp ? std::int64_t(*step.sizeStamp) : size) + field(8, in.volume);
    if (in.kind == 'S') // the value field counts tens of dollars
        fields += field(54, static_cast<std::int64_t>(in.amount / 10));
    // The best bid and ask repeat the first level of the book frame, with sizes 0 and 5 of the
    // same list, so the two frames agree. At the ceiling there is no ask, and its fields are left
    // out.
    fields += field(6, in.last) + field(11, sizes[0]);
    const std::int64_t ask = in.last + TickAbove(*in.ticks, in.last);
    if (ask <= in.ceiling)
        fields += field(7, ask) + field(12, sizes[5]);
    // The caller may pass null if it does not need the trade.
    if (trade)
        *trade = Trade{index, in.last, time};
    return QuoteServer::RealTimeFrame(static_cast<std::uint8_t>(in.exchange), in.code, in.decimals, fields) +
        BookFrame(in, sizes);
}

std::vector<DayTick> Market::DayTicks(std::size_t index) const
{
    std::lock_guard lock(mutex_);
    return dayTicks_.at(index);
}

// The whole state at this moment, for a client that has seen no earlier update. It adds the
// reference and both limits (fields 5, 43 and 44), which Next does not send, and leaves out the
// trade size, as no trade takes place.
std::string Market::Snapshot(std::size_t index) const
{
    using plat::test::QuoteServer;
    std::lock_guard lock(mutex_);
    const Instrument& in = instruments_.at(index);
    auto field = [](int id, std::int64_t v) { return QuoteServer::Field(id, static_cast<std::uint32_t>(v)); };
    std::string fields = field(15, ClockAt(sequence_)) + field(5, in.reference) + field(43, in.ceiling) +
        field(44, in.floor) + field(4, in.last) + field(8, in.volume);
    if (in.kind == 'S' && in.amount > 0)
        fields += field(54, static_cast<std::int64_t>(in.amount / 10));
    // Before the first trade these three are still 0 and would look like prices.
    if (in.open)
        fields += field(1, in.open) + field(2, in.high) + field(3, in.low);
    const std::vector<std::int64_t>& sizes = bookSizes_[index];
    fields += field(6, in.last) + field(11, sizes[0]);
    const std::int64_t ask = in.last + TickAbove(*in.ticks, in.last);
    if (ask <= in.ceiling)
        fields += field(7, ask) + field(12, sizes[5]);
    return QuoteServer::RealTimeFrame(static_cast<std::uint8_t>(in.exchange), in.code, in.decimals, fields) +
        BookFrame(in, sizes);
}

// Days since 1970-01-01 in the Gregorian calendar. The year is counted from March, so that a leap
// day comes last and needs no special case; January and February therefore belong to the year
// before.
int DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    // A whole 400-year cycle has 146097 days. Taking off 399 first makes the division round down
    // for negative years as well.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The result lies between 15 and 21. A month that starts on a Wednesday gives 15, one that starts
// on a Thursday gives 21.
int ThirdWednesday(int y, int m)
{
    // Sunday counts as 0 and Wednesday as 3, so day 0, a Thursday, needs the 4 added.
    const int weekday = (DaysFromCivil(y, m, 1) + 4) % 7; // 1970-01-01 was a Thursday
    // The 7 added keeps the remainder from going negative when the month starts after a Wednesday.
    const int firstWednesday = 1 + (3 - weekday + 7) % 7;
    return firstWednesday + 14;
}

} // namespace localmarket
