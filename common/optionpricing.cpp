/*
 * Prices European options in closed form under Black-Scholes with a continuous dividend yield,
 * derives their sensitivities, and searches for the volatility that reproduces a market price. The
 * formulas share d1 and d2, recomputed on every call, so no state is kept between calls. T is in
 * years; r, q and sigma are fractions, so 0.2 means 20 percent. A callFlag of 1 selects the call
 * and any other value the put.
 */
#include "common/optionpricing.h"

#include <cmath>

namespace {

// The theta's day divisor is kept in extended precision, as the boards always computed it.
constexpr long double kOneDay = 1.0L / 365.0L;

struct DTerms {
    double d1;
    double d2;
};

// Needs sigma and T above zero, because volRootT is the divisor, and a positive S / K for the
// logarithm.
DTerms ComputeD(double S, double K, double T, double r, double q, double sigma)
{
    const double volRootT = sigma * std::sqrt(T);
    const double d1 = (std::log(S / K) + (r - q + sigma * sigma / 2.0) * T) / volRootT;
    return {d1, d1 - volRootT};
}

} // namespace

bool IsNoNumber(double x)
{
    return std::isnan(x);
}

double NormalPdf(double x)
{
    return std::exp(-x * x * 0.5) * optionpricing_detail::kInvSqrt2Pi;
}

// The polynomial in k approximates the upper tail for non-negative x only, so it is evaluated at
// |x| and mirrored for negatives: 1 gives about 0.8413, -1 about 0.1587. NaN yields 0.
double NormalCdf(double x)
{
    if (IsNoNumber(x))
        return 0.0;
    const double ax = std::fabs(x);
    const double k = 1.0 / (1.0 + 0.2316419 * ax);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double k4 = k3 * k;
    const double k5 = k4 * k;
    const double p = 0.31938153 * k - 0.356563782 * k2 + 1.781477937 * k3 - 1.821255978 * k4 + 1.330274429 * k5;
    const double v = 1.0 - NormalPdf(ax) * p;
    return x >= 0.0 ? v : 1.0 - v;
}

double BlackScholesPrice(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma)
{
    // The negated comparisons also catch NaN, which S <= 0.0 would let through.
    if (!(S > 0.0) || !(T > 0.0))
        return 0.0;
    const DTerms d = ComputeD(S, K, T, r, q, sigma);
    const double carry = S * std::exp(-q * T);
    const double discounted = K * std::exp(-r * T);
    if (callFlag == 1)
        return carry * NormalCdf(d.d1) - discounted * NormalCdf(d.d2);
    return discounted * NormalCdf(-d.d2) - carry * NormalCdf(-d.d1);
}

double BlackScholesDelta(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma)
{
    const DTerms d = ComputeD(S, K, T, r, q, sigma);
    const double dividend = std::exp(-q * T);
    if (callFlag == 1)
        return dividend * NormalCdf(d.d1);
    return dividend * (NormalCdf(d.d1) - 1.0);
}

double BlackScholesGamma(double S, double K, double T, double r, double q, double sigma)
{
    const DTerms d = ComputeD(S, K, T, r, q, sigma);
    return std::exp(-q * T) * NormalPdf(d.d1) / (S * sigma * std::sqrt(T));
}

double BlackScholesTheta(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma)
{
    const DTerms d = ComputeD(S, K, T, r, q, sigma);
    const double carry = S * std::exp(-q * T);
    const double discounted = K * std::exp(-r * T);
    const double decay = -carry * NormalPdf(d.d1) * sigma / (2.0 * std::sqrt(T));
    double annual;
    if (callFlag == 1)
        annual = decay + q * carry * NormalCdf(d.d1) - r * discounted * NormalCdf(d.d2);
    else
        annual = decay - q * carry * NormalCdf(-d.d1) + r * discounted * NormalCdf(-d.d2);
    // Turns the yearly figure into one calendar day's: -365 a year becomes -1.
    return static_cast<double>(annual * kOneDay);
}

double BlackScholesVega(double S, double K, double T, double r, double q, double sigma)
{
    const DTerms d = ComputeD(S, K, T, r, q, sigma);
    // The 0.01 scales the result to one percentage point of volatility, such as 0.20 to 0.21.
    return S * std::exp(-q * T) * NormalPdf(d.d1) * std::sqrt(T) * 0.01;
}

double BlackScholesRho(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma)
{
    // With zero carry the rate enters the price only through exp(-r * T), so the derivative is -T
    // times the price.
    if (r - q == 0.0)
        return -T * BlackScholesPrice(callFlag, S, K, T, r, q, sigma) * 0.01;
    const DTerms d = ComputeD(S, K, T, r, q, sigma);
    const double discounted = K * T * std::exp(-r * T);
    if (callFlag == 1)
        return discounted * NormalCdf(d.d2) * 0.01;
    return -discounted * NormalCdf(-d.d2) * 0.01;
}

// Returns a fraction whose price lies within kTolerance of marketPrice, or 0 when the search finds
// none.
double ImpliedVolatility(unsigned char callFlag, double S, double K, double T, double r, double q, double marketPrice)
{
    constexpr double kFloor = 0.0001;
    constexpr double kCeiling = 10.0;
    constexpr double kTolerance = 0.1;
    constexpr double kSmallest = 0.001;

    const double priceLo = BlackScholesPrice(callFlag, S, K, T, r, q, kFloor);
    const double priceHi = BlackScholesPrice(callFlag, S, K, T, r, q, kCeiling);
    double lo = 0.0;
    double hi = kCeiling;

    double sigma = 0.0;
    // The first guess interpolates linearly between the end prices. Equal ones, as when T is not
    // positive, leave sigma at 0 and end the search below.
    if (priceHi != priceLo)
        sigma = (marketPrice - priceLo) * (hi - lo) / (priceHi - priceLo) + lo;
    if (!(sigma > 0.0) || !(sigma < kCeiling))
        return 0.0;

    // Bisection relies on the price rising with sigma: a guess of 2 priced too high makes hi 2 and
    // tries 1; too low there, it tries 1.5.
    for (;;) {
        const double price = BlackScholesPrice(callFlag, S, K, T, r, q, sigma);
        if (std::fabs(marketPrice - price) <= kTolerance)
            return sigma;
        if (price >= marketPrice)
            hi = sigma;
        else
            lo = sigma;
        const double next = (lo + hi) / 2.0;
        if (next < kSmallest || !(next < kCeiling))
            return 0.0;
        // Once the bounds are neighbouring doubles the midpoint repeats; with prices so large
        // that their rounding exceeds the tolerance the search would otherwise never end.
        if (next == sigma)
            return 0.0;
        sigma = next;
    }
}
