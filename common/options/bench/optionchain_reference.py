#!/usr/bin/env python3
"""The option chain of bench_common_optionchain (BM_ChainPricesAndGreeks) priced with numpy and
scipy: the same 1000 options (5 months x 100 strikes x call and put, S 17000, r 0.015, q 0,
sigma 0.3), the premium and the five Greeks in the terminal's units, written as an array
programmer would: every shared term computed once for the whole chain, and once for the call and
the put of a strike, as ours shares them; scipy's ndtr for the normal distribution. Prints options/s; with --json FILE also writes a Google Benchmark style
record, so that scripts/run-benchmarks.sh reads it beside ours; --seconds S times at least S
seconds (half a second unless told).

Exits 3 when numpy or scipy is missing."""
import json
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


def main():
    out = None
    seconds = 0.5
    args = sys.argv[1:]
    while len(args) >= 2 and args[0] in ("--json", "--seconds"):
        if args[0] == "--json":
            out = args[1]
        else:
            seconds = float(args[1])
        args = args[2:]
    S, r, q, sigma = 17000.0, 0.015, 0.0, 0.3
    K, T = make_chain(S)
    for _ in range(50):  # warm up
        chain_figures(S, K, T, r, q, sigma)
    # As Google Benchmark does: repeat for at least the given time (half a second), report the mean.
    iterations, spent = 0, 0.0
    batch = 100
    while spent < seconds:
        t0 = time.perf_counter()
        for _ in range(batch):
            chain_figures(S, K, T, r, q, sigma)
        spent += time.perf_counter() - t0
        iterations += batch
    per_chain_ns = spent / iterations * 1e9
    options_per_sec = 2 * len(K) * iterations / spent
    print("numpy/scipy option chain: %.1f us a chain, %.3g options/s (numpy %s)" %
          (per_chain_ns / 1000, options_per_sec, np.__version__))
    if out:
        with open(out, "w") as f:
            json.dump({"benchmarks": [{"name": "NumpyChainPricesAndGreeks", "run_type": "iteration",
                                       "iterations": iterations, "real_time": per_chain_ns, "time_unit": "ns",
                                       "options/s": options_per_sec}]}, f)


if __name__ == "__main__":
    main()
