#!/usr/bin/env python3
"""The option chain of bench_common_optionchain (BM_ChainPricesAndGreeks) priced with numpy and
scipy: the same 1000 options (5 months x 100 strikes x call and put, S 17000, r 0.015, q 0,
sigma 0.3), the premium and the five Greeks in the terminal's units, written as an array
programmer would: every shared term computed once for the whole chain, and once for the call and
the put of a strike, as ours shares them; scipy's ndtr for the normal distribution.

Prints options/s; --seconds S times at least S seconds (half a second unless told). With --serve
it warms up once and then reads a number of seconds a line from standard input and answers each
with the options/s of a turn of that length, until the input ends: bench_common_options_optionchain
(BM_ChainBesideNumpy) runs it so, its own turns and these in alternation.

Exits 3 when numpy or scipy is missing."""
import sys
import time

try:
    import numpy as np
    from scipy.special import ndtr
except ImportError as e:
    print("numpy/scipy missing: %s" % e, file=sys.stderr)
    sys.exit(3)


def make_chain(S):
    """Strike and expiry of each row (a call and a put each)."""
    K, T = [], []
    for d in (7, 30, 60, 90, 180):
        for i in range(100):
            K.append(S - 5000 + 100 * i)
            T.append(d / 365.0)
    return np.array(K, dtype=float), np.array(T, dtype=float)


INV_SQRT_2PI = 0.398942280401432


def chain_figures(S, K, T, r, q, sigma):
    """(price, delta, gamma, theta, vega, rho) of the calls, then of the puts."""
    rootT = np.sqrt(T)
    vol_root_t = sigma * rootT
    d1 = (np.log(S / K) + (r - q + sigma * sigma / 2.0) * T) / vol_root_t
    d2 = d1 - vol_root_t
    dividend = np.exp(-q * T)
    carry = S * dividend
    discounted = K * np.exp(-r * T)
    n1 = np.exp(-0.5 * d1 * d1) * INV_SQRT_2PI
    N1 = ndtr(d1)
    N2 = ndtr(d2)
    Nm1 = 1.0 - N1
    Nm2 = 1.0 - N2
    gamma = dividend * n1 / (S * vol_root_t)
    decay = -carry * n1 * sigma / (2.0 * rootT)
    vega = carry * n1 * rootT * 0.01
    rate_part = discounted * T * 0.01
    call = (carry * N1 - discounted * N2, dividend * N1, gamma,
            (decay + q * carry * N1 - r * discounted * N2) / 365.0, vega, rate_part * N2)
    put = (discounted * Nm2 - carry * Nm1, dividend * (N1 - 1.0), gamma,
           (decay - q * carry * Nm1 + r * discounted * Nm2) / 365.0, vega, -rate_part * Nm2)
    return call, put


def turn(S, K, T, r, q, sigma, seconds):
    """Options/s of chains priced for at least the given time, timed as Google Benchmark does."""
    iterations, spent = 0, 0.0
    batch = 10
    while spent < seconds:
        t0 = time.perf_counter()
        for _ in range(batch):
            chain_figures(S, K, T, r, q, sigma)
        spent += time.perf_counter() - t0
        iterations += batch
    return 2 * len(K) * iterations / spent


def main():
    seconds = 0.5
    serve = False
    args = sys.argv[1:]
    while args and args[0] in ("--seconds", "--serve"):
        if args[0] == "--serve":
            serve = True
            args = args[1:]
        elif len(args) >= 2:
            seconds = float(args[1])
            args = args[2:]
        else:
            break
    S, r, q, sigma = 17000.0, 0.015, 0.0, 0.3
    K, T = make_chain(S)
    for _ in range(50):  # warm up
        chain_figures(S, K, T, r, q, sigma)
    if serve:
        for line in sys.stdin:
            print("%.6g" % turn(S, K, T, r, q, sigma, float(line)), flush=True)
        return
    options_per_sec = turn(S, K, T, r, q, sigma, seconds)
    print("numpy/scipy option chain: %.1f us a chain, %.3g options/s (numpy %s)" %
          (2 * len(K) / options_per_sec * 1e6, options_per_sec, np.__version__))


if __name__ == "__main__":
    main()
