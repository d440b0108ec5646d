/*
 * Checks the Black-Scholes premium, its Greeks and the implied volatility search in several
 * independent ways: textbook figures, identities such as put-call parity, numerical derivatives of
 * the premium, and exact bit comparison. Most tests keep their cases in a table of inputs and loop
 * over it, with tolerances derived from the error of the normal distribution approximation. The
 * premium function is itself the yardstick for the derivative and implied volatility tests, so a
 * failure there is best read after the premium tests. The last two tests require the single,
 * paired and chain entry points to agree to the last bit.
 */
#include "common/options/optionpricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace optionpricing_test {

namespace {

// Flag 1 selects a call. The value 2 is just the usual choice for a put, since a flag other than 1
// is priced as a put too.
constexpr unsigned char kCall = 1;
constexpr unsigned char kPut = 2;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One option to price. The tables fill it by position, so the field order must stay flag, S, K, T,
// r, q, sigma. T is in years (30 days is 30 / 365.0), and rates and volatility are fractions, so
// 0.30 means 30 %.
struct Inputs {
    unsigned char flag;
    double S, K, T, r, q, sigma;
};

double Price(const Inputs& x)
{
    return BlackScholesPrice(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma);
}

// The polynomial distribution is good to 7.5e-8, so a premium can be off by about
// (S + K) * 7.5e-8; published figures are rounded to four decimals on top of that.
double PublishedTolerance(const Inputs& x, double roundingUnit)
{
    // Half the rounding unit covers the printed figure, and 1e-7 sits slightly above the 7.5e-8
    // bound to leave some room. For S = 60, K = 65 and four decimals this gives 0.00005 + 125 *
    // 1e-7 = 0.0000625.
    return roundingUnit / 2 + (x.S + x.K) * 1e-7;
}

TEST(NormalDistribution, MatchesTheExactDistributionWithinTheApproximationError)
{
    // The step 0.125 is exact in binary, so the loop lands exactly on 0.0 and on 8.0 and visits
    // 129 points. A step such as 0.1 would drift and could miss both.
    for (double x = -8.0; x <= 8.0; x += 0.125) {
        // The complementary error function gives a reference that does not depend on the
        // polynomial and stays accurate far out in the left tail, where 1 - erf would lose its
        // digits.
        const double exact = 0.5 * std::erfc(-x / std::sqrt(2.0));
        EXPECT_NEAR(NormalCdf(x), exact, 7.5e-8) << "x=" << x;
        // At zero the symmetry would demand exactly 0.5, but the approximation is merely within
        // 7.5e-8 of it, so that point is checked separately after the loop.
        if (x != 0.0) {
            // Symmetry is held to 1e-15, far tighter than the approximation error. It therefore
            // needs one side to be derived from the other rather than approximated on its own.
            EXPECT_NEAR(NormalCdf(-x), 1.0 - NormalCdf(x), 1e-15) << "x=" << x;
        }
        EXPECT_NEAR(NormalPdf(x), std::exp(-x * x / 2) / std::sqrt(2 * M_PI), 1e-15) << "x=" << x;
    }
    EXPECT_NEAR(NormalCdf(0.0), 0.5, 7.5e-8);
    // NaN is turned into 0 instead of being passed on, so a caller cannot recognise undefined
    // input from this result.
    EXPECT_EQ(NormalCdf(kNaN), 0.0);
    EXPECT_TRUE(IsNoNumber(kNaN));
    EXPECT_FALSE(IsNoNumber(0.0));
    EXPECT_FALSE(IsNoNumber(std::numeric_limits<double>::infinity()));
}

// Published European values: Hull (Options, Futures and Other Derivatives) and Haug
// (The Complete Guide to Option Pricing Formulas). A futures option is priced with q = r.
TEST(BlackScholesPrice, AgreesWithPublishedValues)
{
    struct Row {
        const char* source;
        Inputs in;
        double premium;
    };
    // With q = r the forward equals the spot, so the two Black-76 rows at S = K = 19 must give the
    // same premium for call and put.
    const std::vector<Row> rows = {
        {"Haug, generalised call", {kCall, 60, 65, 0.25, 0.08, 0, 0.30}, 2.1334},
        {"Hull, call", {kCall, 42, 40, 0.5, 0.10, 0, 0.20}, 4.7594},
        {"Hull, put", {kPut, 42, 40, 0.5, 0.10, 0, 0.20}, 0.8086},
        {"Haug, index put", {kPut, 75, 70, 0.5, 0.10, 0.05, 0.35}, 4.0870},
        {"Haug, Merton put", {kPut, 100, 95, 0.5, 0.10, 0.05, 0.20}, 2.4648},
        {"Haug, Black-76 call", {kCall, 19, 19, 0.75, 0.10, 0.10, 0.28}, 1.7011},
        {"Haug, Black-76 put", {kPut, 19, 19, 0.75, 0.10, 0.10, 0.28}, 1.7011},
        {"Haug, currency call", {kCall, 1.56, 1.60, 0.5, 0.06, 0.08, 0.12}, 0.0291},
        {"Hull, Greeks example", {kCall, 49, 50, 20.0 / 52, 0.05, 0, 0.20}, 2.40},
    };
    for (const Row& row : rows) {
        // Comparing a double with == works here because both sides come from the same literal
        // 2.40. That row is printed to two decimals, so its tolerance is about 0.005 instead of
        // 0.00005; a new row with two decimals needs its own case here.
        const double unit = row.premium == 2.40 ? 0.01 : 0.0001;
        EXPECT_NEAR(Price(row.in), row.premium, PublishedTolerance(row.in, unit)) << row.source;
    }
}

TEST(BlackScholesPrice, AnyFlagButOnePricesAPut)
{
    // Values 0 and 255 are the ends of the flag's range. Exact equality shows that they take the
    // same path as kPut, not a similar one.
    EXPECT_EQ(BlackScholesPrice(0, 42, 40, 0.5, 0.1, 0, 0.2), BlackScholesPrice(kPut, 42, 40, 0.5, 0.1, 0, 0.2));
    EXPECT_EQ(BlackScholesPrice(255, 42, 40, 0.5, 0.1, 0, 0.2), BlackScholesPrice(kPut, 42, 40, 0.5, 0.1, 0, 0.2));
}

TEST(BlackScholesPrice, UnpriceableInputsGiveZero)
{
    // The zero is a marker for input that is not priced, not the option's worth: a put with S = 0,
    // K = 40 would by the formula be worth 40 * exp(-0.05), about 38.05. Both sides are tried so
    // that neither lets such a value through.
    for (unsigned char flag : {kCall, kPut}) {
        EXPECT_EQ(BlackScholesPrice(flag, 0, 40, 0.5, 0.1, 0, 0.2), 0.0);
        EXPECT_EQ(BlackScholesPrice(flag, -1, 40, 0.5, 0.1, 0, 0.2), 0.0);
        EXPECT_EQ(BlackScholesPrice(flag, 42, 40, 0, 0.1, 0, 0.2), 0.0);
        EXPECT_EQ(BlackScholesPrice(flag, 42, 40, -0.1, 0.1, 0, 0.2), 0.0);
        EXPECT_EQ(BlackScholesPrice(flag, kNaN, 40, 0.5, 0.1, 0, 0.2), 0.0);
        EXPECT_EQ(BlackScholesPrice(flag, 42, 40, kNaN, 0.1, 0, 0.2), 0.0);
    }
}

TEST(BlackScholesPrice, PutCallParityHolds)
{
    const Inputs rows[] = {{kCall, 17000, 16500, 30 / 365.0, 0.015, 0, 0.18},
                           {kCall, 95, 120, 2.0, 0.03, 0.04, 0.55},
                           {kCall, 100, 100, 0.01, 0.0, 0.0, 0.05}};
    for (const Inputs& c : rows) {
        Inputs p = c;
        p.flag = kPut;
        // Call minus put equals the discounted spot minus the discounted strike, whatever the
        // volatility. For the first row that is 17000 - 16500 * exp(-0.015 * 30 / 365), about
        // 520.33.
        const double forwardGap = c.S * std::exp(-c.q * c.T) - c.K * std::exp(-c.r * c.T);
        // Two premiums enter the difference, each with its own approximation error, so the
        // allowance is twice the 1e-7 used for a single premium.
        EXPECT_NEAR(Price(c) - Price(p), forwardGap, (c.S + c.K) * 2e-7);
    }
}

// Greeks in the terminal's units: theta per calendar day, vega and rho per point.
TEST(BlackScholesGreeks, AgreeWithPublishedValues)
{
    const double kDay = 1.0 / 365;
    struct Row {
        const char* source;
        Inputs in;
        char greek; // d delta, g gamma, t theta, v vega, r rho
        // The figure as printed: theta per year, vega and rho per change of 1.00 in volatility or
        // rate. The loop converts it to the units the functions return.
        double annualValue;
        double unit; // rounding of the published figure, in its own units
    };
    const std::vector<Row> rows = {
        {"Haug, delta call", {kCall, 105, 100, 0.5, 0.10, 0.10, 0.36}, 'd', 0.5946, 1e-4},
        {"Haug, delta put", {kPut, 105, 100, 0.5, 0.10, 0.10, 0.36}, 'd', -0.3566, 1e-4},
        {"Haug, gamma", {kCall, 55, 60, 0.75, 0.10, 0, 0.30}, 'g', 0.0278, 1e-4},
        {"Haug, vega", {kCall, 55, 60, 0.75, 0.10, 0, 0.30}, 'v', 18.9358, 1e-4},
        {"Haug, theta put", {kPut, 430, 405, 0.0833, 0.07, 0.05, 0.20}, 't', -31.1924, 1e-4},
        {"Haug, rho call", {kCall, 72, 75, 1.0, 0.09, 0, 0.19}, 'r', 38.7325, 1e-4},
        {"Hull, delta", {kCall, 49, 50, 20.0 / 52, 0.05, 0, 0.20}, 'd', 0.522, 1e-3},
        {"Hull, gamma", {kCall, 49, 50, 20.0 / 52, 0.05, 0, 0.20}, 'g', 0.066, 1e-3},
        {"Hull, theta", {kCall, 49, 50, 20.0 / 52, 0.05, 0, 0.20}, 't', -4.31, 1e-2},
        {"Hull, vega", {kCall, 49, 50, 20.0 / 52, 0.05, 0, 0.20}, 'v', 12.1, 1e-1},
        {"Hull, rho", {kCall, 49, 50, 20.0 / 52, 0.05, 0, 0.20}, 'r', 8.91, 1e-2},
    };
    for (const Row& row : rows) {
        const Inputs& x = row.in;
        // Delta and gamma keep scale 1, as they need no conversion. A letter without a case would
        // leave got at 0, and the row would then fail unless its expected value were near zero.
        double got = 0, scale = 1;
        switch (row.greek) {
        case 'd':
            got = BlackScholesDelta(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma);
            break;
        case 'g':
            got = BlackScholesGamma(x.S, x.K, x.T, x.r, x.q, x.sigma);
            break;
        case 't':
            got = BlackScholesTheta(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma);
            // A printed theta of -4.31 a year is expected as -4.31 / 365, about -0.0118 a day.
            scale = kDay;
            break;
        case 'v':
            got = BlackScholesVega(x.S, x.K, x.T, x.r, x.q, x.sigma);
            // A printed vega of 12.1 becomes 0.121 for one volatility point.
            scale = 0.01;
            break;
        case 'r':
            got = BlackScholesRho(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma);
            scale = 0.01;
            break;
        }
        // The tolerance is scaled together with the value, so each row is judged as strictly as it
        // would be in its printed units.
        EXPECT_NEAR(got, row.annualValue * scale, (row.unit / 2 + 1e-6) * scale) << row.source;
    }
}

// Each Greek is the derivative of the premium in the terminal's unit; checked by central
// differences so that a sign, a unit or a carry term out of place shows.
TEST(BlackScholesGreeks, AreTheDerivativesOfThePremium)
{
    const Inputs rows[] = {
        {kCall, 17000, 16800, 45 / 365.0, 0.015, 0.0, 0.22},
        {kPut, 17000, 16800, 45 / 365.0, 0.015, 0.0, 0.22},
        {kCall, 42, 40, 0.5, 0.10, 0.03, 0.20},
        {kPut, 42, 40, 0.5, 0.10, 0.03, 0.20},
        {kCall, 100, 150, 1.5, 0.02, 0.05, 0.40},
        {kPut, 100, 60, 1.5, 0.02, 0.05, 0.40},
    };
    for (const Inputs& x : rows) {
        // Reprices the current row with four of its inputs replaced, while flag, strike and q stay
        // fixed. Each difference below moves one input and passes the others unchanged.
        const auto at = [&](double S, double T, double r, double sigma) {
            return BlackScholesPrice(x.flag, S, x.K, T, r, x.q, sigma);
        };
        // The spot step is relative, 1.7 at 17000 and 0.0042 at 42, so that it suits either price
        // level. The others are absolute, and hT must stay below the row's T, because a time of
        // zero or less is priced as 0.
        const double hS = x.S * 1e-4, hT = 1e-5, hr = 1e-5, hv = 1e-5;
        const double delta = (at(x.S + hS, x.T, x.r, x.sigma) - at(x.S - hS, x.T, x.r, x.sigma)) / (2 * hS);
        // The second difference is divided by the square of a small step, which magnifies the
        // premium's noise; this is why gamma gets a looser bound than delta.
        const double gamma =
            (at(x.S + hS, x.T, x.r, x.sigma) - 2 * Price(x) + at(x.S - hS, x.T, x.r, x.sigma)) / (hS * hS);
        // T is the time remaining, so the passing of a day reduces it; hence the minus sign. The
        // division by 365 turns the yearly slope into a daily one.
        const double thetaDay = -(at(x.S, x.T + hT, x.r, x.sigma) - at(x.S, x.T - hT, x.r, x.sigma)) / (2 * hT) / 365;
        const double vegaPoint = (at(x.S, x.T, x.r, x.sigma + hv) - at(x.S, x.T, x.r, x.sigma - hv)) / (2 * hv) / 100;
        const double rhoPoint = (at(x.S, x.T, x.r + hr, x.sigma) - at(x.S, x.T, x.r - hr, x.sigma)) / (2 * hr) / 100;

        const double sc = x.S / 100; // the approximation's noise grows with the price level
        EXPECT_NEAR(BlackScholesDelta(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma), delta, 1e-4);
        // Gamma is a change per unit of price, so its noise shrinks as the level rises and the
        // bound is divided by sc. At 17000, sc is 170 and the bound about 2.2e-5; at 42, sc is
        // 0.42 and the bound about 4.8e-3.
        EXPECT_NEAR(BlackScholesGamma(x.S, x.K, x.T, x.r, x.q, x.sigma), gamma, 2e-3 / sc + 1e-5);
        EXPECT_NEAR(BlackScholesTheta(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma), thetaDay, 1e-4 * sc);
        EXPECT_NEAR(BlackScholesVega(x.S, x.K, x.T, x.r, x.q, x.sigma), vegaPoint, 1e-4 * sc);
        EXPECT_NEAR(BlackScholesRho(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma), rhoPoint, 1e-4 * sc);
    }
}

TEST(BlackScholesRho, EqualRatesDiscountThePremium)
{
    // Futures options: carry 0, so the rate only discounts the premium; a call's rho is negative.
    for (unsigned char flag : {kCall, kPut}) {
        const double price = BlackScholesPrice(flag, 19, 19, 0.75, 0.10, 0.10, 0.28);
        const double rho = BlackScholesRho(flag, 19, 19, 0.75, 0.10, 0.10, 0.28);
        // The expected value is minus T times the premium, per rate point: with a premium near
        // 1.7011 it is about -0.0128. The comparison allows a few units in the last place, since
        // the order of the multiplications may differ.
        EXPECT_DOUBLE_EQ(rho, -0.75 * price * 0.01);
        EXPECT_LT(rho, 0.0);
    }
    // Rates that are both zero count as equal rates too. Exact comparison is possible because
    // multiplying by 0.5 is exact in binary, which leaves a single rounding, that of the factor
    // 0.01.
    EXPECT_EQ(BlackScholesRho(kCall, 100, 100, 0.5, 0, 0, 0.2),
              -0.5 * BlackScholesPrice(kCall, 100, 100, 0.5, 0, 0, 0.2) * 0.01);
}

TEST(ImpliedVolatility, RoundTripsWithinTheStoppingTolerance)
{
    // Deep in and out of the money, short and long dated, index-sized and stock-sized.
    const Inputs rows[] = {
        {kCall, 17000, 17000, 30 / 365.0, 0.015, 0, 0.20},
        {kPut, 17000, 17000, 30 / 365.0, 0.015, 0, 0.20},
        {kCall, 17000, 14000, 60 / 365.0, 0.015, 0, 0.25},
        {kPut, 17000, 14000, 60 / 365.0, 0.015, 0, 0.25},
        {kCall, 17000, 20000, 60 / 365.0, 0.015, 0, 0.25},
        {kPut, 17000, 20000, 60 / 365.0, 0.015, 0, 0.25},
        {kCall, 100, 40, 1.0, 0.03, 0.01, 0.60},
        {kPut, 100, 250, 1.0, 0.03, 0.01, 0.60},
        {kCall, 100, 160, 2.0, 0.03, 0.00, 0.45},
        {kPut, 100, 60, 2.0, 0.03, 0.00, 0.45},
        {kCall, 42, 40, 0.5, 0.10, 0, 0.20},
        {kCall, 500, 500, 0.25, 0.03, 0.03, 3.5},
    };
    for (const Inputs& x : rows) {
        // The market price comes from a known volatility, so a solution certainly exists and a
        // result of 0 can only mean that the search failed.
        const double market = Price(x);
        const double iv = ImpliedVolatility(x.flag, x.S, x.K, x.T, x.r, x.q, market);
        // A failed search ends the whole test here, because pricing with volatility 0 below would
        // say nothing useful.
        ASSERT_GT(iv, 0.0) << "S=" << x.S << " K=" << x.K << " market=" << market;
        Inputs back = x;
        back.sigma = iv;
        EXPECT_LE(std::fabs(Price(back) - market), 0.1) << "S=" << x.S << " K=" << x.K;
        // Where vega is large the 0.1 tolerance pins the volatility down closely too.
        const double vegaPerUnit = BlackScholesVega(x.S, x.K, x.T, x.r, x.q, x.sigma) * 100;
        // The search stops within 0.1 of the premium, which is about 0.1 / vega in volatility. The
        // bound allows twice that for curvature. At 17000 with 30 days vega is about 1942, so the
        // volatility must match to about 0.0001; the 42/40 call has a vega near 8.8, where 0.1
        // corresponds to more than a volatility point, and is skipped.
        if (vegaPerUnit > 50) {
            EXPECT_NEAR(iv, x.sigma, 0.2 / vegaPerUnit) << "S=" << x.S << " K=" << x.K;
        }
    }
}

// A result of 0 stands for no solution. The call's lowest premium here is about 100 - 100 *
// exp(-0.01) = 0.995, so a positive price of 0.495 is still out of reach; the deep put cannot fall
// below 100 * exp(-0.02) - 50, about 48.02, so 45 fails as well.
TEST(ImpliedVolatility, GivesZeroWhereNoVolatilityFits)
{
    const double S = 100, K = 100, T = 0.5, r = 0.02, q = 0;
    // 0.0001 and 10.0 are the ends of the volatility range searched. The prices tried lie 0.5
    // outside them, well past the 0.1 stopping tolerance, which could otherwise accept an end
    // point.
    const double atFloor = BlackScholesPrice(kCall, S, K, T, r, q, 0.0001);
    const double atCeiling = BlackScholesPrice(kCall, S, K, T, r, q, 10.0);
    EXPECT_EQ(ImpliedVolatility(kCall, S, K, T, r, q, atCeiling + 0.5), 0.0);
    EXPECT_EQ(ImpliedVolatility(kCall, S, K, T, r, q, atFloor - 0.5), 0.0);
    EXPECT_EQ(ImpliedVolatility(kCall, S, K, T, r, q, -3.0), 0.0);
    EXPECT_EQ(ImpliedVolatility(kCall, S, K, T, r, q, kNaN), 0.0);
    // A deep put priced below its discounted intrinsic value has no volatility.
    EXPECT_EQ(ImpliedVolatility(kPut, 50, 100, 1.0, 0.02, 0, 45.0), 0.0);
    // Nothing to price: both bounds give 0, the guess is 0.
    EXPECT_EQ(ImpliedVolatility(kCall, 0, K, T, r, q, 5.0), 0.0);
    EXPECT_EQ(ImpliedVolatility(kCall, S, K, 0, r, q, 5.0), 0.0);
}

TEST(ImpliedVolatility, CheapOptionStopsAtTheFirstGuess)
{
    const double S = 17000, K = 19500, T = 10 / 365.0, r = 0.015, q = 0, m = 0.05;
    const double lo = BlackScholesPrice(kCall, S, K, T, r, q, 0.0001);
    const double hi = BlackScholesPrice(kCall, S, K, T, r, q, 10.0);
    // The first guess interpolates linearly between the premiums at the two bounds. Here hi is
    // about 9590, so the guess is about 0.00005; its premium is practically 0, within 0.1 of 0.05,
    // and it is returned although it lies below the 0.001 limit seen in the next test. Exact
    // equality ties this line to the order of the arithmetic in the search.
    EXPECT_EQ(ImpliedVolatility(kCall, S, K, T, r, q, m), (m - lo) * 10.0 / (hi - lo));
}

TEST(ImpliedVolatility, VolatilityBelowTheFloorGivesZero)
{
    // The premium fits only a volatility of 0.0005, which the search refuses below 0.001.
    const double S = 10000, K = 10000, T = 1.0;
    const double m = BlackScholesPrice(kCall, S, K, T, 0, 0, 0.0005);
    // Guards the setup. The premium is about 2.0 at volatility 0.0005 and 0.4 at 0.0001, so the
    // lower bound cannot pass as a match and the 0 below comes from the refusal.
    EXPECT_GT(std::fabs(m - BlackScholesPrice(kCall, S, K, T, 0, 0, 0.0001)), 0.1);
    EXPECT_EQ(ImpliedVolatility(kCall, S, K, T, 0, 0, m), 0.0);
}

TEST(ImpliedVolatility, EndsWhenPricesAreTooLargeForTheTolerance)
{
    // At this price level the premium's own rounding exceeds 0.1 point, so no volatility can
    // come within the tolerance; the search must still end.
    const double S = 1e15, K = 1e15, T = 1.0;
    const double m = BlackScholesPrice(kCall, S, K, T, 0.01, 0, 0.3) - 35.52;
    const double iv = ImpliedVolatility(kCall, S, K, T, 0.01, 0, m);
    EXPECT_EQ(iv, 0.0);
}

} // namespace

// Equality by representation, unlike ==: 0.0 and -0.0 differ, while two NaNs match whatever their
// payload. Without the NaN case the undefined rows could never pass.
bool SameBits(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// A chain is priced in one pass; its figures must be those a board gets field by field, to the
// last bit, and those the terminal has always shown (figures written down from the formulas as
// they stood before the pass was shared).
TEST(BlackScholesFigures, AreTheSingleFunctionsBitForBit)
{
    struct Row {
        Inputs in;
        // Hexadecimal floating literals name a double exactly, with no decimal rounding. The order
        // of the six figures must match the arrays built in the loop.
        double pinned[6]; // price, delta, gamma, theta, vega, rho; all zero: not pinned
    };
    // An empty second brace zero-fills the pinned figures, so such a row is compared between the
    // entry points alone.
    const std::vector<Row> rows = {
        {{kCall, 17000, 16500, 30 / 365.0, 0.015, 0, 0.3},
         {0x1.b3b8548f31a6p+9, 0x1.50695fa99f75ap-1, 0x1.07a3318246532p-12, -0x1.2c354df4a96a8p+3, 0x1.1eaa3ea40017ap+4,
          0x1.0edd324d3a798p+3}},
        {{kPut, 17000, 16500, 30 / 365.0, 0.015, 0, 0.3},
         {0x1.5f1c32c23f8bp+8, -0x1.5f2d40acc114cp-2, 0x1.07a3318246532p-12, -0x1.16894ca70b09ap+3,
          0x1.1eaa3ea40017ap+4, -0x1.4525cf864a2fdp+2}},
        {{kCall, 105, 100, 0.5, 0.1, 0.1, 0.36}, // equal rates: rho from the premium
         {0x1.8dd9c10a8b4c8p+3, 0x1.307328dd7a5c6p-1, 0x1.ba28d50c00ea6p-7, -0x1.78ea2601536b5p-6, 0x1.12353e0ad8168p-2,
          -0x1.fd3faf69a81p-5}},
        {{kPut, 430, 405, 0.0833, 0.07, 0.05, 0.2},
         {0x1.c189f7b392d6p+0, -0x1.16bd539fd4eaep-3, 0x1.1fdb4dffbb8cdp-7, -0x1.5e09c65322a87p-4, 0x1.1519e0093d695p-2,
          -0x1.9b598c5b698b2p-5}},
        {{0, 42, 40, 0.5, 0.1, 0, 0.2},
         {0x1.9e00d0f2de8cp-1, -0x1.c456c6d6e3c8cp-3, 0x1.994b506d41463p-5, -0x1.0ed33ef8eb9ebp-9, 0x1.68ff5ae787e88p-4,
          -0x1.9d15c1fb231p-5}},
        {{kCall, 17000, 21000, 7 / 365.0, 0.015, 0, 0.22}, // far out: every figure tiny
         {0x1.768df1c6ee1p-33, 0x1.5498p-39, 0x1.26e358de93ac3p-45, -0x1.59cc217a4a743p-31, 0x1.b6ed7c2dc9ef2p-32,
          0x1.14753a086c58cp-37}},
        {{kCall, 100, 100, 0.5, 0, 0, 0.2}, {}},
        {{kPut, 0, 40, 0.5, 0.1, 0, 0.2}, {}}, // unpriceable: premium 0, Greeks as computed
        {{kCall, 42, 40, 0, 0.1, 0.1, 0.2}, {}},
        {{kPut, 42, 40, -0.1, 0.1, 0, 0.2}, {}},
        {{kCall, kNaN, 40, 0.5, 0.1, 0, 0.2}, {}},
        {{kPut, 42, 40, 0.5, 0.1, 0, kNaN}, {}},
        {{kCall, 42, 40, kNaN, 0.1, 0.1, 0.2}, {}},
    };
    for (const Row& r : rows) {
        const Inputs& x = r.in;
        const TBlackScholesFigures f = BlackScholesFigures(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma);
        const double one[6] = {f.price, f.delta, f.gamma, f.theta, f.vega, f.rho};
        const TBlackScholesCallPut pair = BlackScholesCallPut(x.S, x.K, x.T, x.r, x.q, x.sigma);
        // Follows the same flag rule as the single functions: the row with flag 0 must read the
        // put side, or it would be compared with a call.
        const TBlackScholesFigures& side = x.flag == 1 ? pair.call : pair.put;
        const double row[6] = {side.price, side.delta, side.gamma, side.theta, side.vega, side.rho};
        // These separate calls are the reference for both shared paths. Gamma and vega take no
        // flag because they are equal for call and put.
        const double single[6] = {Price(x),
                                  BlackScholesDelta(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma),
                                  BlackScholesGamma(x.S, x.K, x.T, x.r, x.q, x.sigma),
                                  BlackScholesTheta(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma),
                                  BlackScholesVega(x.S, x.K, x.T, x.r, x.q, x.sigma),
                                  BlackScholesRho(x.flag, x.S, x.K, x.T, x.r, x.q, x.sigma)};
        // The premium alone decides whether a row is pinned, so a row whose premium is 0 cannot
        // have its Greeks pinned in this table.
        const bool pinned = r.pinned[0] != 0;
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(SameBits(one[i], single[i]))
                << "figure " << i << " S=" << x.S << " T=" << x.T << ": " << one[i] << " vs " << single[i];
            EXPECT_TRUE(SameBits(row[i], single[i])) << "call and put, figure " << i << " S=" << x.S;
            if (pinned) {
                // Checking one path is enough, since the two comparisons above tie the others to
                // it. A math library or floating-point setting that rounds differently can change
                // these last bits even if the formulas are untouched.
                EXPECT_TRUE(SameBits(one[i], r.pinned[i])) << "figure " << i << " S=" << x.S << " K=" << x.K;
            }
        }
    }
}

// A chain priced together gives each strike's figures bit for bit as it alone: blocks of strikes
// and their last part, expiries changing along it, and the unpriceable and undefined rows.
TEST(BlackScholesFigures, AChainPricedTogetherIsEachStrikeBitForBit)
{
    std::vector<TBlackScholesInputs> chain;
    // Gives 3 * 23 = 69 rows with strikes from 15000 to 19400. The 7-day expiry returns after the
    // 30-day one, so values kept from an earlier expiry must be renewed at each change. As 23 is
    // odd, no run of one expiry divides evenly into blocks of 2, 4 or 8.
    for (double T : {7 / 365.0, 30 / 365.0, 7 / 365.0})
        for (int i = 0; i < 23; ++i)
            chain.push_back({17000, 15000.0 + 200 * i, T, 0.015, 0, 0.3});
    // Seven special rows follow in the same call: equal rates, a zero spot, zero and negative
    // time, and NaN as spot, volatility and time. They must neither disturb the ordinary rows nor
    // be changed by them.
    for (const TBlackScholesInputs& odd : std::vector<TBlackScholesInputs>{{105, 100, 0.5, 0.1, 0.1, 0.36},
                                                                           {0, 40, 0.5, 0.1, 0, 0.2},
                                                                           {42, 40, 0, 0.1, 0.1, 0.2},
                                                                           {42, 40, -0.1, 0.1, 0, 0.2},
                                                                           {kNaN, 40, 0.5, 0.1, 0, 0.2},
                                                                           {42, 40, 0.5, 0.1, 0, kNaN},
                                                                           {42, 40, kNaN, 0.1, 0.1, 0.2}})
        chain.push_back(odd);
    // Sized in full before the addresses are taken; growing this vector afterwards could move its
    // elements and leave the pointers in the next list dangling.
    std::vector<TBlackScholesCallPut> together(chain.size());
    std::vector<TBlackScholesCallPut*> into;
    for (TBlackScholesCallPut& figures : together)
        into.push_back(&figures);
    // Input and output are matched by position: the figures for chain[i] are written through
    // into[i], so both arrays need at least as many entries as the count passed.
    BlackScholesCallPuts(chain.data(), into.data(), chain.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const TBlackScholesInputs& x = chain[i];
        const TBlackScholesCallPut alone = BlackScholesCallPut(x.S, x.K, x.T, x.r, x.q, x.sigma);
        // Pairs the lone and the chain result for each side by pointer, so no figures are copied.
        // Both objects outlive this loop.
        for (const auto& [a, b] :
             {std::pair(&alone.call, &together[i].call), std::pair(&alone.put, &together[i].put)}) {
            const double one[6] = {a->price, a->delta, a->gamma, a->theta, a->vega, a->rho};
            const double all[6] = {b->price, b->delta, b->gamma, b->theta, b->vega, b->rho};
            for (int f = 0; f < 6; ++f)
                EXPECT_TRUE(SameBits(one[f], all[f]))
                    << "strike " << i << " figure " << f << ": " << one[f] << " vs " << all[f];
        }
    }
}

} // namespace optionpricing_test
