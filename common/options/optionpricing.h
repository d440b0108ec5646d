#pragma once

// European option pricing on the generalised Black-Scholes model with a continuous
// dividend yield (carry) term, its Greeks and the implied volatility.
//
// Every pricing function takes (call flag, S, K, T, r, q, sigma): a call flag of 1 prices a
// call, any other value a put; T in years, r, q and sigma as fractions per year. Gamma and
// vega take no call flag. Pure functions: any thread may call them.

#include <cstddef>

namespace optionpricing_detail {
// Written with the 15 digits the quote boards have always used, so figures match theirs.
inline constexpr double kInvSqrt2Pi = 0.398942280401432;
} // namespace optionpricing_detail

// True when x carries the quote model's no-value mark (NaN). Inline: a board asks it for every
// figure of every option.
inline bool IsNoNumber(double x)
{
    return __builtin_isnan(x);
}

// Standard normal density.
double NormalPdf(double x);

// Standard normal distribution by the Abramowitz-Stegun polynomial (26.2.17); NaN gives 0.
double NormalCdf(double x);

// Premium; 0 when S or T is not greater than 0 (NaN included).
double BlackScholesPrice(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma);

// The Greeks expect S, K, T and sigma greater than 0 and do not check them.
double BlackScholesDelta(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma);
double BlackScholesGamma(double S, double K, double T, double r, double q, double sigma);
// Per calendar day: the annual theta over 365.
double BlackScholesTheta(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma);
// Per volatility point (one percent).
double BlackScholesVega(double S, double K, double T, double r, double q, double sigma);
// Per rate point; with r == q (futures options) the derivative of the discounted price,
// -T * price * 0.01, for calls and puts alike.
double BlackScholesRho(unsigned char callFlag, double S, double K, double T, double r, double q, double sigma);

// The premium and the five Greeks of one option in one pass over their shared terms, each
// figure exactly as the function of its own name gives it.
struct TBlackScholesFigures {
    double price;
    double delta;
    double gamma;
    double theta;
    double vega;
    double rho;
};
TBlackScholesFigures BlackScholesFigures(unsigned char callFlag, double S, double K, double T, double r, double q,
                                         double sigma);
// The call and the put on one strike and expiry: one pass over the terms they share.
struct TBlackScholesCallPut {
    TBlackScholesFigures call;
    TBlackScholesFigures put;
};
TBlackScholesCallPut BlackScholesCallPut(double S, double K, double T, double r, double q, double sigma);
// BlackScholesCallPut of each of count strikes, bit for bit as it gives it, *out[i] of inputs[i]:
// a chain priced a step at a time over many strikes (their logarithms, then their distributions,
// and so on), so that the processor works on several strikes at once.
struct TBlackScholesInputs {
    double S, K, T, r, q, sigma;
};
void BlackScholesCallPuts(const TBlackScholesInputs* inputs, TBlackScholesCallPut* const* out, std::size_t count);

// Volatility (fraction) at which the model price comes within 0.1 price point of the market
// price, found by bisection over (0, 10); 0 when no volatility fits.
double ImpliedVolatility(unsigned char callFlag, double S, double K, double T, double r, double q, double marketPrice);
