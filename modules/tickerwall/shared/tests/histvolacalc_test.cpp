// The estimator's volatility against numpy evaluating the same expression in float32 on seeded
// walks, trends, constants and zero closes: sum(x^2)/n - sum(x)^2/(n(n-1)), square root,
// times the square root of the trade days (250 for 0 or less); shorter histories pad with zero
// returns that still count in n.
#include "modules/tickerwall/shared/histvola.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace histvolacalc_test {

namespace {

// Takes count, days and the closes, oldest first. get(0) is the newest close, and an index past
// the history returns the oldest, so a padding return is log(1) = 0. The f() calls round
// intermediate results to single precision. The count must be 1 or more, since 0 would divide by
// zero.
const char* const kScript =
    "import sys\n"
    "import numpy as np\n"
    "f=np.float32\n"
    "args=sys.argv[1:]\n"
    "count=int(args[0]); days=int(args[1]); closes=[f(a) for a in args[2:]]\n"
    "def get(k):\n"
    "  if not closes: return f(0)\n"
    "  if k<0: return closes[-1]\n"
    "  if k>=len(closes): return closes[0]\n"
    "  return closes[len(closes)-1-k]\n"
    "s=f(0); q=f(0)\n"
    "for i in range(count):\n"
    "  p=get(i+1); x=f(0)\n"
    "  if p!=0:\n"
    "    r=f(get(i)/p)\n"
    "    x=f(np.log(r)) if r>0 else f(0)\n"
    "  s=f(s+x); q=f(q+f(x*x))\n"
    "n=float(count)\n"
    "d=f(0) if count<2 else f(float(s)*float(s)/(n*(n-1)))\n"
    "v=f(f(float(q)/n)-d)\n"
    "sd=f(np.sqrt(v)) if v>0 else f(0)\n"
    "xs=[float(np.log(get(i)/get(i+1))) if get(i+1)!=0 and get(i)/get(i+1)>0 else 0.0 for i in range(count)]\n"
    "std=float(np.std(xs,ddof=1)) if count>1 else 0.0\n"
    "print(repr(float(sd)*np.sqrt(days if days>0 else 250)), repr(std*np.sqrt(days if days>0 else 250)))\n";

// The expression and numpy.std(ddof=1), both annualised.
std::pair<double, double> Numpy(int count, int days, const std::vector<float>& closes)
{
    // mkstemp writes the real name over the X characters, so this must be a writable array and not
    // a pointer to a literal.
    char name[] = "/tmp/vantoro_hv_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return {-1, -1};
    const std::string script(kScript);
    const bool ok = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(fd);
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::string command = std::string(python) + " " + name + " " + std::to_string(count) + " " + std::to_string(days);
    for (float c : closes) {
        char text[32];
        // Nine significant digits bring a float back exactly, so both sides work on the same
        // closes.
        std::snprintf(text, sizeof text, " %.9g", c);
        command += text;
    }
    // The -1 pair marks a failure, be it a short write or a missing numpy. A volatility is not
    // negative, so the test can tell the two apart.
    std::pair<double, double> out{-1, -1};
    if (FILE* pipe = ok ? popen(command.c_str(), "r") : nullptr) {
        if (std::fscanf(pipe, "%lf %lf", &out.first, &out.second) != 2)
            out = {-1, -1};
        pclose(pipe);
    }
    unlink(name);
    return out;
}

double Ours(int count, int days, const std::vector<float>& closes)
{
    THistVola vola(nullptr);
    vola.Closes().Reset(static_cast<std::int32_t>(closes.size()));
    // Pushed oldest first, the order in which the script gets them too.
    for (float c : closes)
        vola.Closes().Push(c);
    vola.Closes().Trim();
    return static_cast<double>(vola.Calculate(count, days));
}

std::vector<float> Walk(unsigned seed, int n)
{
    // The fixed seed repeats the walk on each run. p stays in double and only the stored close is
    // rounded, so rounding does not build up along the walk.
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0, 0.015);
    std::vector<float> closes;
    double p = 17000;
    for (int i = 0; i < n; ++i) {
        p *= std::exp(step(random));
        closes.push_back(static_cast<float>(p));
    }
    return closes;
}

} // namespace

TEST(HistVolaFormula, AgreesWithNumpyOnTheExpression)
{
    std::vector<float> trend;
    for (int i = 0; i < 40; ++i)
        trend.push_back(100.0f * std::pow(1.01f, static_cast<float>(i)));
    std::vector<float> zeros = Walk(5, 40);
    // Each zero touches two of the 30 returns: for index 25, the pair 26/25 has a zero divisor and
    // 25/24 a zero ratio, and both count as a return of 0.
    zeros[10] = 0;
    zeros[25] = 0;
    struct Case {
        const char* name;
        std::vector<float> closes;
        int count, days;
    };
    const Case cases[] = {
        {"walk 1", Walk(1, 300), 30, 250},
        {"walk 2", Walk(2, 300), 20, 245},
        {"walk 3", Walk(3, 300), 250, 252},
        {"trend", trend, 30, 250},
        {"constant", std::vector<float>(50, 22800.0f), 30, 250},
        {"zero closes", zeros, 30, 250},
        {"trade days 0", Walk(4, 100), 30, 0},
        {"padded", Walk(6, 12), 30, 250},
        {"none", {}, 30, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [expected, sample] = Numpy(c.count, c.days, c.closes);
        ASSERT_GE(expected, 0) << "python3 with numpy";
        const double ours = Ours(c.count, c.days, c.closes);
        // The tolerance is 1e-5 absolute for values up to 1 and relative above that.
        EXPECT_NEAR(expected, ours, 1e-5 * std::max(1.0, std::abs(expected)));
        if (std::string(c.name) == "walk 1") {
            // The sample deviation divides the sum of squares by n - 1 where the expression uses
            // n, so a clear gap on a walk shows which of the two is computed.
            EXPECT_GT(std::abs(sample - ours), 1e-4) << "not numpy.std(ddof=1)";
        }
    }
}

TEST(HistVolaFormula, TheEdgeCasesOfTheFormula)
{
    const std::vector<float> closes = {100, 110, 121};
    // Both returns are L = ln 1.1. The squares average L^2, the second term is (2L)^2 / (2 * 1) =
    // 2L^2, so the variance comes to -L^2 and the result is 0.
    EXPECT_EQ(0.0, Ours(2, 250, closes)) << "a negative variance gives 0";
    EXPECT_NEAR(std::log(1.1) * std::sqrt(250.0), Ours(1, 250, closes), 1e-5) << "count 1: |x0| sqrt(T)";
    EXPECT_NEAR(Ours(1, 250, closes), Ours(1, -3, closes), 1e-12) << "trade days 0 or less use 250";
    EXPECT_EQ(0.0, Ours(0, 250, closes));
}

} // namespace histvolacalc_test
