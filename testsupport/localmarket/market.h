// The synthetic market behind the local market program: instruments read from a small data
// file (stocks, index futures of the near months, an option chain around the money), each
// with its reference price, the day's limits and its exchange's tick bands, and a seeded
// random walk on those ticks that yields the quote server's frames. Prices are whole numbers
// of the instrument's smallest unit (10^-decimals), so tick arithmetic is exact.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace localmarket {

// A tick band table: a price below `below` moves by `tick` (both in price units).
struct TickBand {
    std::int64_t below;
    std::int64_t tick;
};
using TickBands = std::vector<TickBand>;

// The tick of the band that holds price (the step up from it).
std::int64_t TickAbove(const TickBands& bands, std::int64_t price);
// The tick of the band that holds the price just below (the step down from it).
std::int64_t TickBelow(const TickBands& bands, std::int64_t price);
bool OnTick(const TickBands& bands, std::int64_t price);
std::int64_t RoundDownToTick(const TickBands& bands, std::int64_t price);
std::int64_t RoundUpToTick(const TickBands& bands, std::int64_t price);

// Taiwan stocks (2 decimals): below 10 by 0.01, below 50 by 0.05, below 100 by 0.1, below 500
// by 0.5, below 1000 by 1, else by 5. Index futures (0 decimals) by 1. Index options
// (1 decimal): below 10 by 0.1, below 50 by 0.5, below 500 by 1, below 1000 by 5, else by 10.
const TickBands& StockTicks();
const TickBands& FuturesTicks();
const TickBands& OptionTicks();

struct Instrument {
    std::string code;
    std::string name; // UTF-8
    char kind = 'S'; // 'S' stock, 'F' futures, 'O' option
    int exchange = 1;
    // As the exchange numbers them, and the quote feed keys them: 4 an emerging stock (traded
    // through its recommending brokers), 2 an index future, 6 a stock future, 3 an option.
    int subExchange = 0;
    // The underlying stock of a warrant (which trades as a stock does) or of a stock future;
    // empty for anything else.
    std::string underlying;

    // A stock's day-trade code as the order server sends it (tag 262): '1' sell first, '2' buy
    // first, '3' both, '0' none.
    char dayTrade = '0';
    int decimals = 2;
    const TickBands* ticks = nullptr;
    std::int64_t reference = 0;
    std::int64_t ceiling = 0;
    std::int64_t floor = 0;
    // The day so far.
    std::int64_t last = 0;
    std::int64_t open = 0; // 0 until the first trade
    std::int64_t high = 0;
    std::int64_t low = 0;
    std::int64_t volume = 0;
    double amount = 0; // a stock's traded value so far, in NT$ (shares x price)
};

// The data file's [Market] section.
struct MarketSettings {
    std::string user;
    std::string password;
    std::string branch;
    std::string stockAccount;
    std::string futuresAccount;
    std::string holder; // the accounts' holder (UTF-8), sent with them; empty for none
    int limitPercent = 10;
    // The stock account's holdings from earlier days ([Holdings]: code=trade type,shares,price):
    // trade type '0' cash, '1' margin purchase, '2' short sale.
    struct EarlierHolding {
        std::string code;
        char tradeType = '0';
        std::int64_t shares = 0;
        std::string price; // as written
    };
    std::vector<EarlierHolding> holdings;
    // The accounts the user is appointed to act for, on the user's branch: each logs in by its
    // own number and password.
    struct Principal {
        std::string account;
        char type = 'T';
        std::string holder; // UTF-8
        std::string password;
    };
    std::vector<Principal> principals;
};

// A broker that recommends and quotes every emerging stock, from the data file's [Brokers]
// section: id=name,contact,telephone (UTF-8).
struct Broker {
    std::string id;
    std::string name;
    std::string contact;
    std::string phone;
};

struct MarketData {
    MarketSettings settings;
    std::vector<Instrument> instruments;
    std::vector<Broker> brokers;
    std::string text; // the file as read, for the sections the reference data takes from it
};

// Reads the data file. tradeDate (yyyymmdd) picks the futures' near months: a month's
// contract expires on its third Wednesday, after which the next month is the near one.
// On failure returns nothing and sets error to a line naming the file and the fault.
// extraStocks adds that many generated stocks (WithExtraStocks).
std::optional<MarketData> LoadMarketData(const std::string& path, std::uint32_t tradeDate, std::string& error,
                                         int extraStocks = 0);
std::optional<MarketData> ParseMarketData(const std::string& text, std::uint32_t tradeDate, std::string& error);

// The data file's text with count generated stocks added (codes from 80001, names "模擬<code>",
// reference prices spread from 10 to 600), in new categories from number 90 of at most
// kStocksPerExtraCategory stocks each, so that a board of thousands of symbols can be opened (a
// category holds as many as may be generated: one board shows them all, as the terminal
// benchmark's board of 8,000 rows does).
std::string WithExtraStocks(const std::string& text, int count);
inline constexpr int kMaxExtraStocks = 10000;
inline constexpr int kStocksPerExtraCategory = 10000;

// Days since 1970-01-01 of a civil date; the day of the month of a month's third Wednesday,
// when its contracts expire.
int DaysFromCivil(int y, int m, int d);
int ThirdWednesday(int y, int m);

// A price in units as the wire's decimal text without trailing zeros ("1050", "10.55").
std::string PriceText(std::int64_t price, int decimals);
// Reads a decimal text into units; nothing for a malformed text or more decimals than the
// instrument has.
std::optional<std::int64_t> ParsePrice(const std::string& text, int decimals);

// One trade of the walk, for whoever fills orders.
struct Trade {
    std::size_t instrument = 0;
    std::int64_t price = 0;
    std::uint32_t time = 0; // hhmmss
};

// One trade of an instrument's day, as the walk made it.
struct DayTick {
    std::uint32_t time = 0; // hhmmss
    std::int64_t price = 0;
    std::int64_t size = 0;
    std::int64_t volume = 0; // the day's volume after it
};

// How an update of the walk is made beyond the walk's own rules.
struct WalkStep {
    // When not empty, the instrument moved is one of these (indexes).
    const std::vector<std::size_t>* among = nullptr;
    // When set, the trade's size field carries this value instead of the size (the volume still
    // adds the real size).
    std::optional<std::uint32_t> sizeStamp;
    // When set, this update trades this instrument (index) at this price (units, taken to the
    // day's limits): a test moving a price on demand.
    std::optional<std::pair<std::size_t, std::int64_t>> steer;
};

// The walk. Update n moves one instrument by at most one tick (mean-reverting towards the
// reference price, never beyond the limits), adds a trade of a few lots, and is served as a
// real-time frame (time, last, high, low, size, volume, best bid and ask with sizes) followed
// by a book frame of five bid and five ask levels. Its clock runs from the start time at the
// update rate, so the bytes depend only on the data, the seed, the rate and the start time.
// Thread-safe.
class Market {
public:
    Market(MarketData data, std::uint64_t seed, double perSecond, std::uint32_t startTime);

    const MarketSettings& Settings() const { return settings_; }
    const std::vector<Broker>& Brokers() const { return brokers_; }
    std::size_t Count() const { return instruments_.size(); }
    std::optional<std::size_t> Find(const std::string& code) const;
    Instrument Get(std::size_t index) const;
    // hhmmss of the market's clock.
    std::uint32_t Clock() const;

    // Advances the walk by update `sequence` (sequences are taken in order) and returns its
    // frames; the trade goes to *trade when given.
    std::string Next(std::uint64_t sequence, Trade* trade = nullptr, const WalkStep& step = WalkStep());
    // Every field the market knows of an instrument (reference, limits, the day so far) and
    // its book: what a subscription is answered with.
    std::string Snapshot(std::size_t index) const;
    // The instrument's trades of the day so far, oldest first (the latest kMaxDayTicks), which
    // its histories are answered from.
    std::vector<DayTick> DayTicks(std::size_t index) const;
    static constexpr std::size_t kMaxDayTicks = 20000;

    // One price of the book and the size there (lots, as the book frame shows it).
    struct Level {
        std::int64_t price = 0;
        std::int64_t size = 0;
    };
    // The book as the last book frame showed it: up to five bids from the best (the last price)
    // down and up to five asks from the best (a tick above it) up, none beyond the day's limits.
    struct Book {
        std::vector<Level> bids;
        std::vector<Level> asks;
    };
    Book BookOf(std::size_t index) const;

private:
    std::uint64_t Random();
    std::string BookFrame(const Instrument& in, std::vector<std::int64_t> sizes) const;
    static Book BookLevels(const Instrument& in, const std::vector<std::int64_t>& sizes);
    std::uint32_t ClockAt(std::uint64_t sequence) const;

    mutable std::mutex mutex_;
    MarketSettings settings_;
    std::vector<Broker> brokers_;
    std::vector<Instrument> instruments_;
    std::unordered_map<std::string, std::size_t> byCode_; // the first instrument of each code
    std::uint64_t state_;
    double perSecond_;
    std::uint32_t startSeconds_;
    std::uint64_t sequence_ = 0;
    std::vector<std::vector<std::int64_t>> bookSizes_;
    std::vector<std::vector<DayTick>> dayTicks_;
};

} // namespace localmarket
