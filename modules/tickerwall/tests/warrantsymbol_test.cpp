// The warrant symbol and its historical volatility: the volatility's closes and its formula
// (edge cases worked by hand), its history registration and reload on the history notice; the
// warrant fields against closed forms from Python's scipy (delta, gamma, theta, vega, rho, the
// implied volatility's price), moneyness, intrinsic and time value, the kind rules, the own-price
// fallbacks, a warrant without underlying and the missing PriceLink exports.
#include "modules/tickerwall/shared/histvola.h"
#include "modules/tickerwall/shared/warrantsymbol.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "common/records/storerecords.h"
#include "common/records/tradeinforecords.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "platform/core/exceptions.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace warrantsymbol_test {

namespace {

// NaN stands for a price that is not there. It never equals itself, so the tests below ask
// std::isnan instead of comparing with it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A daily history with the given closes, oldest first.
struct History {
    // Entries gets the addresses of elements of bars. The vector gets its full size in the
    // constructor's initialiser and is not resized later, so those addresses hold while the
    // History lives; the destructor gives back the list itself.
    records::THistRecord record{};
    std::vector<records::TBarEntry> bars;
    explicit History(const std::vector<double>& closes) : bars(closes.size())
    {
        record.Entries = records::NewRecordList();
        for (std::size_t i = 0; i < closes.size(); ++i) {
            std::memset(&bars[i], 0, sizeof bars[i]);
            bars[i].Close = closes[i];
            records::RecordListAppend(record.Entries, &bars[i]);
        }
    }
    ~History() { records::FreeRecordList(record.Entries); }
};

// The quote library's warrant look-ups and history registrations over fixture records.
struct FakeWarrantLibrary : boardtest::FakeQuoteLibrary {
    std::string sheet; // GetDerivSheet's text; empty: none
    std::string warrants; // GetWarrants' text; empty: none
    records::THistRecord* history = nullptr;
    std::vector<std::string> historyCalls;
    records::THistRequest lastRequest{};

    // The downcast holds only while the current library really is a FakeWarrantLibrary; a test
    // that installs the plain base class must not call these lambdas.
    static FakeWarrantLibrary* Me() { return static_cast<FakeWarrantLibrary*>(Current()); }

    FakeWarrantLibrary()
    {
        // The returned text lives in the member string, so a pointer from an earlier call no
        // longer holds once a test assigns a new sheet.
        pricelink::GetDerivSheet = [](const records::TSymbolKey*) -> const char* {
            return Me()->sheet.empty() ? nullptr : Me()->sheet.c_str();
        };
        pricelink::GetWarrants = [](const records::TSymbolKey*) -> const char* {
            return Me()->warrants.empty() ? nullptr : Me()->warrants.c_str();
        };
        // The request is copied because the caller's structure need not outlive the call. The log
        // keeps opens and closes in one list, which lets a test check their order as well as their
        // number.
        pricelink::OpenHistData = [](HWND, const records::THistRequest* request) -> records::THistRecord* {
            Me()->lastRequest = *request;
            Me()->historyCalls.push_back(std::string("Open ") + request->Key.sno);
            return Me()->history;
        };
        pricelink::CloseHistData = [](HWND, records::THistRecord*) { Me()->historyCalls.push_back("Close"); };
    }
    ~FakeWarrantLibrary()
    {
        // The pointers are global and would outlast this object. Clearing them keeps a later test
        // from reaching Me() when no such library is current.
        pricelink::GetDerivSheet = nullptr;
        pricelink::GetWarrants = nullptr;
        pricelink::OpenHistData = nullptr;
        pricelink::CloseHistData = nullptr;
    }
};

// A record with two price decimals (its tick-size entry) and the given prices.
struct Quote {
    records::TQuoteSymbolRecord record{};
    records::TSymbolRelation relation{};
    records::TTickBeatEntry tick{};
    Quote(std::uint16_t exchange, const char* code, double last, double prev = kNaN)
    {
        boardtest::InitSymbol(record, exchange, code);
        tick.DecimalPoint = 2;
        relation.TickSize = &tick;
        record.Relation = &relation;
        record.LAST = last;
        record.PREV = prev;
        // Both end days count: March 10 to 31 gives 22 days and April 1 to 8 gives 8, together the
        // 30 that GetRemainDays is expected to return. Change one date and the year fraction in
        // the scipy test changes too.
        record.PDATE = 20260310;
        record.ldate = 20260408; // 30 days to go
        record.flag = 1;
    }
    // strncpy fills the rest of the field with zeros, so a shorter class fully replaces a longer
    // one. The last byte is left alone as the terminator.
    void SetClass(const char* deri) { std::strncpy(record.deri, deri, sizeof record.deri - 1); }
};

// Symbol texts come as code page 950 bytes. They are turned into UTF-8 here so that they can be
// compared with this file's literals, such as the Chinese marks before the moneyness.
std::string Text(TSymbol& symbol, int id)
{
    return plat::Cp950ToUtf8(symbol.GetText(id).bytes);
}

// Python with scipy: Debian's, whose python3-scipy scripts/install-deps.sh brings.
std::vector<double> RunScipy(const std::string& script, const std::vector<double>& args)
{
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    char name[] = "/tmp/vantoro_scipy_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return {};
    const ssize_t written = write(fd, script.data(), script.size());
    close(fd);
    if (written != static_cast<ssize_t>(script.size()))
        return {};
    std::string command = std::string(python) + " " + name;
    for (double a : args) {
        char number[64];
        // Seventeen significant digits carry a double through text unchanged, so Python works with
        // exactly the values the test holds.
        std::snprintf(number, sizeof number, " %.17g", a);
        command += number;
    }
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append(chunk, got);
        pclose(pipe);
    }
    unlink(name);
    std::vector<double> values;
    std::istringstream lines(output);
    // Reading stops at the first word that is not a number. Python's error messages go to the
    // error stream, which the pipe does not carry, so they cannot be mistaken for results.
    for (double v; lines >> v;)
        values.push_back(v);
    return values;
}

// Closes that wander: 300 days of a damped walk.
std::vector<double> WanderingCloses()
{
    std::vector<double> closes;
    double price = 100;
    for (int i = 0; i < 300; ++i) {
        price *= 1 + 0.012 * std::sin(i * 1.7) + 0.004 * std::cos(i * 0.3);
        closes.push_back(price);
    }
    return closes;
}

} // namespace

// ---- THistVola ----

TEST(HistVolaData, GetCountsBackFromTheNewestAndClampsAtBothEnds)
{
    THistVolaData data;
    EXPECT_EQ(0.0f, data.Get(0)); // no capacity
    data.Reset(3);
    data.Push(1);
    data.Push(2);
    data.Push(3);
    data.Push(4); // beyond the capacity: dropped
    EXPECT_EQ(3, data.Count());
    // Index 0 is the newest value kept, here 3 because the 4 was dropped. An index past the oldest
    // gives the oldest, 1, and a negative one gives the newest.
    struct Case {
        int i;
        float value;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 1}, {50, 1}, {-1, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, data.Get(c.i)) << c.i;
    data.Reset(5);
    data.Push(7);
    // Trim lowers the capacity from 5 to the one value held, without losing that value.
    data.Trim();
    EXPECT_EQ(1, data.Capacity());
    EXPECT_EQ(7.0f, data.Get(0));
}

TEST(HistVolaCalculate, ReturnsOfTheNewestClosesAnnualised)
{
    // Locals are destroyed in reverse order, so the library declared first is still in place when
    // the volatility object goes.
    FakeWarrantLibrary library;
    THistVola vola;
    EXPECT_EQ(0, vola.Calculate(20, 252)); // no closes
    // Reset takes the capacity first, since pushes beyond it are dropped. Closes go in from oldest
    // to newest.
    auto load = [&](std::vector<float> closes) {
        vola.Closes().Reset(static_cast<int>(closes.size()));
        for (float c : closes)
            vola.Closes().Push(c);
    };
    load({100, 110});
    const float x = std::log(110.0f / 100.0f);
    // One return: V = x^2 (no mean term), annualised with 250 days for 0.
    EXPECT_NEAR(std::fabs(x) * std::sqrt(250.0), vola.Calculate(1, 0), 1e-5);
    // The same figure in plain numbers: ln(1.1) = 0.09531, times the square root of 250, 15.811,
    // gives 1.507.
    EXPECT_NEAR(1.507, vola.Calculate(1, 0), 1e-3);
    // A span of no returns gives 0 instead of a division by zero.
    EXPECT_EQ(0, vola.Calculate(0, 252));
    // Two returns asked of two closes: the oldest repeats and its return 0 dilutes the figure,
    // here to nothing (x^2/2 - x^2/2).
    EXPECT_EQ(0, vola.Calculate(2, 252));
    load({100, 110, 121});
    // Three returns asked of three closes are x, x and the 0 of the repeated oldest close. The
    // squares give 2x^2/3 and the squared sum gives 4x^2/6, which are equal, so the expected
    // figure is 0 here too.
    const double expected3 = std::sqrt((2 * x * x) / 3 - (2 * x) * (2 * x) / 6) * std::sqrt(252.0);
    EXPECT_NEAR(expected3, vola.Calculate(3, 252), 1e-5);
    // A close of 0 makes the return that divides by it 0.
    load({0, 110, 121});
    // The newest return, 110 to 121, is x and the one from the close of 0 counts as 0, so the two
    // terms cancel as they did for two closes.
    const double onlyOne = std::sqrt(x * x / 2 - x * x / 2) * std::sqrt(252.0);
    EXPECT_NEAR(onlyOne, vola.Calculate(2, 252), 1e-6);
}

TEST(HistVolaRegistration, OpensTheDailyHistoryAndReloadsOnItsNotice)
{
    FakeWarrantLibrary library;
    History history({100, 110});
    library.history = &history.record;
    Quote first(1, "2330", 500);
    Quote second(1, "2317", 100);
    THistVola vola(&first.record);
    // Passing a record to the constructor is enough to register; no separate SetSymbol call is
    // needed.
    EXPECT_EQ((std::vector<std::string>{"Open 2330"}), library.historyCalls);
    EXPECT_EQ(6, library.lastRequest.Kind);
    EXPECT_EQ(5, library.lastRequest.Period);
    EXPECT_EQ(0u, library.lastRequest.Flags);
    EXPECT_EQ(2, vola.Closes().Count());
    EXPECT_NEAR(1.507, vola.Calculate(1, 0), 1e-3);

    // More bars arrive; the history notice for another registration changes nothing.
    records::TBarEntry more{};
    more.Close = 121;
    records::RecordListAppend(history.record.Entries, &more);
    records::THistRecord other{};
    // A reload needs both the registered record's address in the first parameter and 7 in the
    // second. This notice has the right number but another record, the next has the right record
    // but another number, and only the third has both. The count of 2 also shows that the appended
    // bar is not picked up before the notice.
    SendMessage(vola.NoticeWindow(), WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(&other), 7);
    EXPECT_EQ(2, vola.Closes().Count());
    SendMessage(vola.NoticeWindow(), WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(&history.record), 1);
    EXPECT_EQ(2, vola.Closes().Count());
    SendMessage(vola.NoticeWindow(), WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(&history.record), 7);
    EXPECT_EQ(3, vola.Closes().Count());

    // Another symbol closes the registration first; none only closes and leaves no figure.
    vola.SetSymbol(&second.record);
    // The order of the log matters: the old registration is closed before the new one is opened,
    // so the two never overlap.
    EXPECT_EQ((std::vector<std::string>{"Open 2330", "Close", "Open 2317"}), library.historyCalls);
    vola.SetSymbol(nullptr);
    EXPECT_EQ("Close", library.historyCalls.back());
    EXPECT_EQ(0, vola.Calculate(1, 0));
    // Takes the extra bar out again. It is a local declared after history and so dies first, while
    // history's destructor still has the list to free.
    records::RecordListDelete(history.record.Entries, 2);
}

// ---- TWarrantSymbol ----

namespace {

// A put on 2330 with an own price of 5. The tests change the records and the sheet, then build or
// attach a symbol.
struct WarrantSymbol : ::testing::Test {
    FakeWarrantLibrary library;
    Quote underlying{1, "2330", 110, 108};
    Quote warrant{1, "03001P", 5, 4.8};
    std::unique_ptr<History> history;

    void SetUp() override
    {
        std::strncpy(underlying.record.name, "TSMC", sizeof underlying.record.name - 1);
        underlying.record.NET = 2;
        library.symbols = {&underlying.record, &warrant.record};
        warrant.SetClass("OPTS");
        // After the equals sign come the issue, the strike and the exercise ratio in thousandths:
        // 5000, 100 and 0.5. The code in front stays 03001P even where a test renames the warrant.
        library.sheet = "1.0.03001P=5000:100:500";
        library.warrants = "1.0.03001P=2330";
        history = std::make_unique<History>(WanderingCloses());
        library.history = &history->record;
    }
    // Runs before the members are destroyed, so the library drops its pointer while the history
    // record still exists.
    void TearDown() override { library.history = nullptr; }
};

} // namespace

TEST_F(WarrantSymbol, GreeksAndImpliedVolatilityMatchScipy)
{
    struct Case {
        const char* code;
        double underlyingPrice;
        double own;
        int kind;
    } cases[] = {
        {"03001C", 110, 12, 1}, // a call in the money
        {"03002C", 95, 2.5, 1}, // a call out of the money
        {"03001P", 110, 1.5, 2}, // a put out of the money
        {"03002P", 92, 10, 2}, // a put in the money
    };
    // The script takes delta at the 20-day volatility and gamma, theta, vega and rho at the
    // 252-day one. Theta is per calendar day, vega and rho per percentage point. Its last figure
    // prices the option at the symbol's own implied volatility, which arrives in percent and is
    // divided by 100.
    const std::string script = R"(import sys
from math import exp, log, sqrt
from scipy.stats import norm
S, K, T, r, q, v20, v252, kind, iv = (float(a) for a in sys.argv[1:])
def d12(v):
    d1 = (log(S / K) + (r - q + v * v / 2) * T) / (v * sqrt(T))
    return d1, d1 - v * sqrt(T)
def price(v):
    d1, d2 = d12(v)
    if kind == 1:
        return S * exp(-q * T) * norm.cdf(d1) - K * exp(-r * T) * norm.cdf(d2)
    return K * exp(-r * T) * norm.cdf(-d2) - S * exp(-q * T) * norm.cdf(-d1)
d1, d2 = d12(v20)
delta = exp(-q * T) * (norm.cdf(d1) if kind == 1 else norm.cdf(d1) - 1)
d1, d2 = d12(v252)
gamma = exp(-q * T) * norm.pdf(d1) / (S * v252 * sqrt(T))
if kind == 1:
    theta = (-S * exp(-q * T) * norm.pdf(d1) * v252 / (2 * sqrt(T)) - r * K * exp(-r * T) * norm.cdf(d2)
             + q * S * exp(-q * T) * norm.cdf(d1)) / 365
    rho = K * T * exp(-r * T) * norm.cdf(d2) / 100
else:
    theta = (-S * exp(-q * T) * norm.pdf(d1) * v252 / (2 * sqrt(T)) + r * K * exp(-r * T) * norm.cdf(-d2)
             - q * S * exp(-q * T) * norm.cdf(-d1)) / 365
    rho = -K * T * exp(-r * T) * norm.cdf(-d2) / 100
vega = S * exp(-q * T) * norm.pdf(d1) * sqrt(T) / 100
for value in (delta, gamma, theta, vega, rho, price(iv / 100)):
    print(repr(value))
)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::strncpy(warrant.record.Key.sno, c.code, sizeof warrant.record.Key.sno - 1);
        warrant.record.LAST = c.own;
        underlying.record.LAST = c.underlyingPrice;
        TWarrantSymbol symbol(&warrant.record);
        ASSERT_EQ(c.kind, symbol.GetKind());
        ASSERT_EQ(&underlying.record, symbol.GetUnderlyingRecord());
        const double vol20 = symbol.Volatility().Calculate(20, 252);
        const double vol252 = symbol.Volatility().Calculate(252, 252);
        ASSERT_GT(vol20, 0);
        ASSERT_GT(vol252, 0);
        // The factor is 1/365, so 30 days make about 0.0822 years.
        const double years = 30 * 0.002739726027397260274;
        EXPECT_DOUBLE_EQ(30, symbol.GetRemainDays());
        const double iv = symbol.GetValue(fields::WARR_IV);
        ASSERT_TRUE(std::isfinite(iv));
        const std::vector<double> reference = RunScipy(
            script,
            {c.underlyingPrice, 100, years, TWarrantSymbol::kRisklessRate, 0, vol20, vol252, double(c.kind), iv});
        // Stops the case before the indexing below when Python or scipy gave no complete answer.
        ASSERT_EQ(6u, reference.size()) << "python3 with scipy (scripts/install-deps.sh)";
        // The common library's normal distribution is a polynomial good to about 1e-7.
        EXPECT_NEAR(reference[0], symbol.GetValue(fields::WARR_DELTA), 1e-6);
        EXPECT_NEAR(reference[1], symbol.GetValue(fields::WARR_GAMMA), 1e-6);
        EXPECT_NEAR(reference[2], symbol.GetValue(fields::WARR_THETA), 1e-6);
        EXPECT_NEAR(reference[3], symbol.GetValue(fields::WARR_VEGA), 1e-6);
        EXPECT_NEAR(reference[4], symbol.GetValue(fields::WARR_RHO), 1e-6);
        EXPECT_DOUBLE_EQ(vol252, symbol.GetCurrentVolatility()); // each Greek takes the 252-day one
        // The implied volatility prices the option within the search's 0.1 of its own price.
        EXPECT_NEAR(c.own, reference[5], 0.1);
        // Texts with four decimals.
        char delta[32];
        std::snprintf(delta, sizeof delta, "%.4f", symbol.GetValue(fields::WARR_DELTA));
        EXPECT_EQ(delta, Text(symbol, fields::WARR_DELTA));
    }
}

TEST_F(WarrantSymbol, MoneynessIntrinsicAndTimeValue)
{
    // Moneyness is underlying less strike for a call and the reverse for a put. Intrinsic value is
    // that times the ratio, not below 0, and time value is the own price of 5 less intrinsic
    // value. For the put at 90 with ratio 1 that gives 10, 10 and -5. The moneyness text shows the
    // amount without its sign and lets the mark in front tell the side.
    struct Case {
        const char* code;
        double underlyingPrice;
        const char* ratio;
        double value354;
        const char* text354;
        double value366;
        const char* text366;
        const char* text367;
    } cases[] = {
        {"03001C", 110, "500", 10, "內 10.00", 5, "5.00", "--"}, // own 5 - 5 = 0: no time value shown
        {"03001C", 90, "500", -10, "外 10.00", 0, "0", "5.00"},
        {"03001C", 100, "500", kNaN, "0", kNaN, "--", "5.00"},
        {"03001P", 90, "1000", 10, "內 10.00", 10, "10.00", "-5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.underlyingPrice));
        std::strncpy(warrant.record.Key.sno, c.code, sizeof warrant.record.Key.sno - 1);
        library.sheet = std::string("1.0.03001P=5000:100:") + c.ratio;
        underlying.record.LAST = c.underlyingPrice;
        TWarrantSymbol symbol(&warrant.record);
        const double v354 = symbol.GetValue(fields::WARR_PRCRATIO);
        // NaN in the table is a mark for the case at the money, not an expected result: both
        // values are 0 there. The texts differ, though: the intrinsic value shows dashes, while
        // out of the money it shows 0.
        if (std::isnan(c.value354))
            EXPECT_EQ(0, v354); // exactly at the money
        else
            EXPECT_DOUBLE_EQ(c.value354, v354);
        EXPECT_EQ(c.text354, Text(symbol, fields::WARR_PRCRATIO));
        if (std::isnan(c.value366))
            EXPECT_EQ(0, symbol.GetValue(fields::WARR_INTRINSICVAL));
        else
            EXPECT_DOUBLE_EQ(c.value366, symbol.GetValue(fields::WARR_INTRINSICVAL));
        EXPECT_EQ(c.text366, Text(symbol, fields::WARR_INTRINSICVAL));
        EXPECT_EQ(c.text367, Text(symbol, fields::WARR_TIMEVALUE));
    }
    // A call at 90 on 100 with ratio 0.5: no intrinsic value, the time value is the own price.
    std::strncpy(warrant.record.Key.sno, "03001C", sizeof warrant.record.Key.sno - 1);
    library.sheet = "1.0.03001C=5000:100:500";
    underlying.record.LAST = 90;
    TWarrantSymbol call(&warrant.record);
    EXPECT_EQ(0, call.GetValue(fields::WARR_INTRINSICVAL));
    EXPECT_EQ("0", Text(call, fields::WARR_INTRINSICVAL));
    EXPECT_DOUBLE_EQ(5, call.GetValue(fields::WARR_TIMEVALUE));
    EXPECT_EQ("5.00", Text(call, fields::WARR_TIMEVALUE));
    EXPECT_EQ("5000", Text(call, fields::WARR_ISSUE));
    EXPECT_EQ("100", Text(call, fields::WARR_EXEPRC));
    EXPECT_EQ("0.500", Text(call, fields::WARR_EXERAT));
}

TEST_F(WarrantSymbol, ANonNumericStrikeGivesNoPricedField)
{
    library.sheet = "1.0.03001P=5000:abc:500";
    TWarrantSymbol symbol(&warrant.record);
    EXPECT_TRUE(std::isnan(symbol.GetValue(fields::WARR_EXEPRC)));
    // The fields that depend on the strike. The time value, 367, may also come out as 0; the
    // others must be NaN.
    for (int id : {354, 364, 365, 366, 367, 372, 373, 374}) {
        SCOPED_TRACE(id);
        const double v = symbol.GetValue(id);
        EXPECT_TRUE(std::isnan(v) || (id == 367 && v == 0)) << v;
    }
    // The strike's text is shown as the sheet gives it, even when it cannot be read as a number.
    EXPECT_EQ("abc", Text(symbol, fields::WARR_EXEPRC));
    EXPECT_EQ("--", Text(symbol, fields::WARR_INTRINSICVAL));
}

TEST_F(WarrantSymbol, KindByClassAndCode)
{
    // Within class OPTS a P in the code, large or small, makes a put (2), whether it ends the code
    // or starts it as in P3. Without one the kind is a call (1). Another class gives 0 even when
    // the code ends in P.
    struct Case {
        const char* deri;
        const char* code;
        int kind; // after attaching to a call first
    } cases[] = {
        {"OPTS", "03001P", 2}, {"OPTS", "0300p", 2}, {"OPTS", "03001", 1},
        {"OPTS", "0300", 1},   {"OPTS", "P3", 2},    {"STK", "03001P", 0},
    };
    TWarrantSymbol symbol;
    Quote call(1, "03009C", 5);
    call.SetClass("OPTS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starting from a call each time shows that Attach sets the kind anew: the STK case must
        // fall to 0 and not keep the 1.
        symbol.Attach(&call.record);
        ASSERT_EQ(1, symbol.GetKind());
        Quote other(1, c.code, 5);
        other.SetClass(c.deri);
        symbol.Attach(&other.record);
        EXPECT_EQ(c.kind, symbol.GetKind());
    }
}

TEST_F(WarrantSymbol, OwnPriceFallsBackFromLastToTheQuotesToThePreviousClose)
{
    struct Case {
        double last, bid, ask, prev, own;
    } cases[] = {
        {5, 4, 6, 3, 5}, {kNaN, 4, 6, 3, 5}, {0, 4, kNaN, 3, 4}, {kNaN, kNaN, 6, 3, 6}, {kNaN, kNaN, kNaN, 3, 3},
    };
    for (const Case& c : cases) {
        warrant.record.LAST = c.last;
        warrant.record.BID = c.bid;
        warrant.record.ASK = c.ask;
        warrant.record.PREV = c.prev;
        TWarrantSymbol symbol(&warrant.record);
        EXPECT_DOUBLE_EQ(c.own, symbol.GetOwnPrice()) << c.last << " " << c.bid << " " << c.ask;
    }
    // The underlying's previous close stands in for a missing last.
    underlying.record.LAST = kNaN;
    TWarrantSymbol symbol(&warrant.record);
    EXPECT_DOUBLE_EQ(108, symbol.GetUnderlyingPrice());
}

TEST_F(WarrantSymbol, WithoutUnderlyingOnlyTheTermsShow)
{
    library.warrants.clear();
    TWarrantSymbol symbol(&warrant.record);
    EXPECT_EQ(nullptr, symbol.GetUnderlyingRecord());
    for (int id = 354; id <= 371; ++id) {
        // That leaves 354 to 362 and 369 to 371 to be checked.
        if (id >= 363 && id <= 368)
            continue; // these need no underlying record, only its price
        SCOPED_TRACE(id);
        EXPECT_TRUE(std::isnan(symbol.GetValue(id)));
        EXPECT_EQ("--", Text(symbol, id));
    }
    EXPECT_EQ("5000", Text(symbol, fields::WARR_ISSUE));
    EXPECT_EQ(5000, symbol.GetValue(fields::WARR_ISSUE));
    EXPECT_EQ("100", Text(symbol, fields::WARR_EXEPRC));
    EXPECT_EQ("0.500", Text(symbol, fields::WARR_EXERAT));
    // No warrant information at all: dashes and no values.
    library.sheet.clear();
    // The terms are taken from the sheet when a record is attached, so the emptied sheet needs a
    // new Attach to show.
    symbol.Attach(&warrant.record);
    EXPECT_EQ("--", Text(symbol, fields::WARR_ISSUE));
    // A missing issue is -1, while a missing strike is NaN; callers have to test for each in its
    // own way.
    EXPECT_EQ(-1, symbol.GetValue(fields::WARR_ISSUE));
    EXPECT_TRUE(std::isnan(symbol.GetValue(fields::WARR_EXEPRC)));
}

TEST_F(WarrantSymbol, TheUnderlyingsQuoteFields)
{
    TWarrantSymbol symbol(&warrant.record);
    EXPECT_EQ("TSMC", Text(symbol, fields::WARR_TARGETNAME));
    EXPECT_EQ("2330", Text(symbol, fields::WARR_TARGETSYMBOL));
    EXPECT_EQ("110.00", Text(symbol, fields::WARR_TARGETLAST));
    EXPECT_DOUBLE_EQ(110, symbol.GetValue(fields::WARR_TARGETLAST));
    EXPECT_DOUBLE_EQ(2, symbol.GetValue(fields::WARR_TARGETNET));
    EXPECT_EQ("+2.00", Text(symbol, fields::WARR_TARGETNET));
    // The underlying's record is read at each call, so the change shows without attaching again.
    underlying.record.NET = 0;
    EXPECT_EQ("--", Text(symbol, fields::WARR_TARGETNET)) << "no change is no price";
    // Value and text differ here: the value is 110 / 5 = 22, while the text also takes the ratio,
    // 22 * 0.5 = 11.00.
    EXPECT_DOUBLE_EQ(110.0 / 5, symbol.GetValue(fields::WARR_LEVERAGE));
    EXPECT_EQ("11.00", Text(symbol, fields::WARR_LEVERAGE)); // times the ratio 0.5
    // The own price is first brought to one whole share, 5 / 0.5 = 10, then divided by the
    // underlying's 110, about 0.0909.
    EXPECT_DOUBLE_EQ(5 / 0.5 / 110, symbol.GetValue(fields::WARR_PREMIUMRATIO));
}

TEST(WarrantSymbolExports, MissingExportsAbortWithTheirTexts)
{
    // The plain base library is used because the test sets the two warrant look-ups itself.
    boardtest::FakeQuoteLibrary library;
    pricelink::GetDerivSheet = nullptr;
    pricelink::GetWarrants = nullptr;
    // With both look-ups absent the text names GetDerivSheet, so that one is checked first. The
    // second try supplies it, which brings the check for GetWarrants to light.
    try {
        TWarrantSymbol symbol;
        ADD_FAILURE() << "constructed";
    } catch (const EAbort& e) {
        EXPECT_STREQ(TWarrantSymbol::kNoDerivSheetText, e.what());
    }
    pricelink::GetDerivSheet = [](const records::TSymbolKey*) -> const char* { return nullptr; };
    try {
        TWarrantSymbol symbol;
        ADD_FAILURE() << "constructed";
    } catch (const EAbort& e) {
        EXPECT_STREQ(TWarrantSymbol::kNoWarrantsText, e.what());
    }
    // The pointer is global, so it is cleared again for the tests that follow.
    pricelink::GetDerivSheet = nullptr;
}

} // namespace warrantsymbol_test
