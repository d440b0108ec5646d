#include "common/options/optionpricing.h"

#include <cmath>
#include <cstring>

namespace {

// The theta's day divisor is kept in extended precision, as the boards always computed it.
constexpr long double kOneDay = 1.0L / 365.0L;

// N(x), N(-x) and the density n(x), from the one density the polynomial needs, so that a
// figure is the same bit for bit whichever way it was asked for.
struct NormalTerms {
    double up;
    double down;
    double density;
};

NormalTerms NormalTermsOf(double x)
{
    const double density = NormalPdf(x);
    if (IsNoNumber(x))
        return {0.0, 0.0, density};
    const double ax = std::fabs(x);
    const double k = 1.0 / (1.0 + 0.2316419 * ax);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double k4 = k3 * k;
    const double k5 = k4 * k;
    const double p = 0.31938153 * k - 0.356563782 * k2 + 1.781477937 * k3 - 1.821255978 * k4 + 1.330274429 * k5;
    // n(|x|) is n(x): the square drops the sign.
    const double v = 1.0 - density * p;
    return {x >= 0.0 ? v : 1.0 - v, -x >= 0.0 ? v : 1.0 - v, density};
}

// What every figure needs: d1 and the carry side.
struct CarryTerms {
    double rootT;
    double d1;
    double d2;
    double dividend; // e^(-qT)
    double carry; // S e^(-qT)
    NormalTerms n1;
};

// What the premium, theta and rho add: the strike's side.
struct RateTerms {
    double discount; // e^(-rT)
    double discounted; // K e^(-rT)
    NormalTerms n2;
};

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The terms of one expiry at one rate and yield: a chain holds a few expiries and many strikes,
// and a board prices it expiry by expiry, so the last ones of this thread are kept. The same
// inputs give the same bits, computed or kept.
struct ExpiryTerms {
    bool valid;
    double T, r, q;
    double rootT;
    double dividend; // e^(-qT)
    double discount; // e^(-rT)
};

const ExpiryTerms& ExpiryTermsOf(double T, double r, double q)
{
    thread_local ExpiryTerms last{};
    if (!last.valid || !SameBits(last.T, T) || !SameBits(last.r, r) || !SameBits(last.q, q))
        last = ExpiryTerms{true, T, r, q, std::sqrt(T), std::exp(-q * T), std::exp(-r * T)};
    return last;
}

// The carry terms but n1, from logMoneyness = log(S / K).
CarryTerms CarryTermsFrom(double logMoneyness, double S, double T, double r, double q, double sigma)
{
    const ExpiryTerms& e = ExpiryTermsOf(T, r, q);
    CarryTerms t;
    t.rootT = e.rootT;
    const double volRootT = sigma * t.rootT;
    t.d1 = (logMoneyness + (r - q + sigma * sigma / 2.0) * T) / volRootT;
    t.d2 = t.d1 - volRootT;
    t.dividend = e.dividend;
    t.carry = S * t.dividend;
    return t;
}

CarryTerms CarryTermsOf(double S, double K, double T, double r, double q, double sigma)
{
    CarryTerms t = CarryTermsFrom(std::log(S / K), S, T, r, q, sigma);
    t.n1 = NormalTermsOf(t.d1);
    return t;
}

RateTerms RateTermsOf(const CarryTerms& c, double K, double T, double r, double q)
{
    RateTerms t;
    t.discount = ExpiryTermsOf(T, r, q).discount;
    t.discounted = K * t.discount;
    t.n2 = NormalTermsOf(c.d2);
    return t;
}

bool Priceable(double S, double T)
{
    return S > 0.0 && T > 0.0;
}

double PriceOf(unsigned char callFlag, const CarryTerms& c, const RateTerms& k)
{
    if (callFlag == 1)
        return c.carry * c.n1.up - k.discounted * k.n2.up;
    return k.discounted * k.n2.down - c.carry * c.n1.down;
}

double DeltaOf(unsigned char callFlag, const CarryTerms& c)
{
    if (callFlag == 1)
        return c.dividend * c.n1.up;
    return c.dividend * (c.n1.up - 1.0);
}

double GammaOf(const CarryTerms& c, double S, double sigma)
{
    return c.dividend * c.n1.density / (S * sigma * c.rootT);
}

double ThetaOf(unsigned char callFlag, const CarryTerms& c, const RateTerms& k, double r, double q, double sigma)
{
    const double decay = -c.carry * c.n1.density * sigma / (2.0 * c.rootT);
    double annual;
    if (callFlag == 1)
        annual = decay + q * c.carry * c.n1.up - r * k.discounted * k.n2.up;
    else
        annual = decay - q * c.carry * c.n1.down + r * k.discounted * k.n2.down;
    return static_cast<double>(annual * kOneDay);
}

double VegaOf(const CarryTerms& c)
{
    return c.carry * c.n1.density * c.rootT * 0.01;
}

// price: the premium as BlackScholesPrice gives it (0 when unpriceable).
double RhoOf(unsigned char callFlag, const RateTerms& k, double K, double T, double r, double q, double price)
{
    if (r - q == 0.0)
        return -T * price * 0.01;
    const double discounted = K * T * k.discount;
    if (callFlag == 1)
        return discounted * k.n2.up * 0.01;
    return -discounted * k.n2.down * 0.01;
}

TBlackScholesFigures FiguresOf(unsigned char callFlag, const CarryTerms& c, const RateTerms& k, double S, double K,
                               double T, double r, double q, double sigma)
{
    TBlackScholesFigures f;
    f.price = Priceable(S, T) ? PriceOf(callFlag, c, k) : 0.0;
    f.delta = DeltaOf(callFlag, c);
    f.gamma = GammaOf(c, S, sigma);
    f.theta = ThetaOf(callFlag, c, k, r, q, sigma);
    f.vega = VegaOf(c);
    f.rho = RhoOf(callFlag, k, K, T, r, q, f.price);
    return f;
}

} // namespace

double NormalPdf(double x)
{
    return std::exp(-x * x * 0.5) * optionpricing_detail::kInvSqrt2Pi;
}

double NormalCdf(double x)
{
    return NormalTermsOf(x).up;
}

double BlackScholesPrice(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma)
{
    if (!Priceable(S, T))
        return 0.0;
    const CarryTerms c = CarryTermsOf(S, K, T, r, q, sigma);
    return PriceOf(callFlag, c, RateTermsOf(c, K, T, r, q));
}

double BlackScholesDelta(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma)
{
    return DeltaOf(callFlag, CarryTermsOf(S, K, T, r, q, sigma));
}

double BlackScholesGamma(double S, double K, double T, double r, double q, double sigma)
{
    return GammaOf(CarryTermsOf(S, K, T, r, q, sigma), S, sigma);
}

double BlackScholesTheta(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma)
{
    const CarryTerms c = CarryTermsOf(S, K, T, r, q, sigma);
    return ThetaOf(callFlag, c, RateTermsOf(c, K, T, r, q), r, q, sigma);
}

double BlackScholesVega(double S, double K, double T, double r, double q, double sigma)
{
    return VegaOf(CarryTermsOf(S, K, T, r, q, sigma));
}

double BlackScholesRho(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma)
{
    if (r - q == 0.0)
        return RhoOf(callFlag, RateTerms{}, K, T, r, q, BlackScholesPrice(callFlag, S, K, T, r, q, sigma));
    const CarryTerms c = CarryTermsOf(S, K, T, r, q, sigma);
    return RhoOf(callFlag, RateTermsOf(c, K, T, r, q), K, T, r, q, 0.0);
}

TBlackScholesFigures BlackScholesFigures(unsigned char callFlag, double S, double K, double T, double r, double q,
                                         double sigma)
{
    const CarryTerms c = CarryTermsOf(S, K, T, r, q, sigma);
    return FiguresOf(callFlag, c, RateTermsOf(c, K, T, r, q), S, K, T, r, q, sigma);
}

TBlackScholesCallPut BlackScholesCallPut(double S, double K, double T, double r, double q, double sigma)
{
    const CarryTerms c = CarryTermsOf(S, K, T, r, q, sigma);
    const RateTerms k = RateTermsOf(c, K, T, r, q);
    return {FiguresOf(1, c, k, S, K, T, r, q, sigma), FiguresOf(2, c, k, S, K, T, r, q, sigma)};
}

// Every helper of its steps inlined (flatten), so that each step is one loop the compiler
// schedules across strikes.
__attribute__((flatten)) void BlackScholesCallPuts(const TBlackScholesInputs* inputs, TBlackScholesCallPut* const* out,
                                                   std::size_t count)
{
    // A block of strikes a step at a time: each step's calls and divisions of one strike do not
    // wait for those of the strike before.
    constexpr std::size_t kBlock = 16;
    double logs[kBlock];
    CarryTerms carry[kBlock];
    RateTerms rate[kBlock];
    for (std::size_t start = 0; start < count; start += kBlock) {
        const TBlackScholesInputs* in = inputs + start;
        const std::size_t n = count - start < kBlock ? count - start : kBlock;
        for (std::size_t i = 0; i < n; ++i)
            logs[i] = std::log(in[i].S / in[i].K);
        for (std::size_t i = 0; i < n; ++i)
            carry[i] = CarryTermsFrom(logs[i], in[i].S, in[i].T, in[i].r, in[i].q, in[i].sigma);
        for (std::size_t i = 0; i < n; ++i)
            carry[i].n1 = NormalTermsOf(carry[i].d1);
        for (std::size_t i = 0; i < n; ++i)
            rate[i] = RateTermsOf(carry[i], in[i].K, in[i].T, in[i].r, in[i].q);
        for (std::size_t i = 0; i < n; ++i) {
            const TBlackScholesInputs& x = in[i];
            *out[start + i] = {FiguresOf(1, carry[i], rate[i], x.S, x.K, x.T, x.r, x.q, x.sigma),
                               FiguresOf(2, carry[i], rate[i], x.S, x.K, x.T, x.r, x.q, x.sigma)};
        }
    }
}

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
    if (priceHi != priceLo)
        sigma = (marketPrice - priceLo) * (hi - lo) / (priceHi - priceLo) + lo;
    if (!(sigma > 0.0) || !(sigma < kCeiling))
        return 0.0;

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
