#!/usr/bin/env python3
"""Where a build's time went, from its .ninja_log: compile and link seconds summed by kind of
target (product, tests, fuzz, benchmarks), the precompiled headers apart, and the slowest steps.

    tools/ninja-split.py build/.ninja_log [--top N] [--label NAME]
"""
import argparse
import re
import sys


def read_log(path):
    """The last record of each output (ninja appends a line each time it rebuilds one)."""
    steps = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 4:
                continue
            start, end, _mtime, out = int(parts[0]), int(parts[1]), parts[2], parts[3]
            steps[out] = (start, end)
    return steps


TARGET_DIR = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def kind_of(out):
    m = TARGET_DIR.search(out)
    target = m.group(1) if m else out.rsplit("/", 1)[-1]
    if out.endswith((".gch", ".pch")) or "cmake_pch" in out:
        return "pch"
    if not m:
        # A link (or a generated file): by where its output lands.
        name = out.rsplit("/", 1)[-1]
        if out.startswith("tests/"):
            return "tests link"
        if out.startswith("bench/"):
            return "bench link"
        if name.startswith("fuzz_"):
            return "fuzz link"
        return "link/other"
    if target.startswith("fuzz_"):
        return "fuzz"
    if target.startswith("bench_"):
        return "benchmarks"
    if (target.endswith("_tests") or target.startswith("vantoro_test") or target.endswith("StandIn")
            or "/tests/" in out):
        return "tests"
    return "product"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("log")
    ap.add_argument("--top", type=int, default=0, help="also list the N slowest steps")
    ap.add_argument("--label", default="build")
    args = ap.parse_args()
    steps = read_log(args.log)
    if not steps:
        print(f"{args.label}: no steps in {args.log}")
        return 0
    sums, counts = {}, {}
    for out, (s, e) in steps.items():
        k = kind_of(out)
        sums[k] = sums.get(k, 0) + (e - s)
        counts[k] = counts.get(k, 0) + 1
    wall = (max(e for _, e in steps.values()) - min(s for s, _ in steps.values())) / 1000
    total = sum(sums.values()) / 1000
    print(f"{args.label}: {len(steps)} steps, {total:.0f} s of step time over {wall:.0f} s wall")
    for k in sorted(sums, key=lambda k: -sums[k]):
        print(f"  {k:<11} {sums[k] / 1000:8.0f} s  {counts[k]:5d} steps  {100 * sums[k] / 1000 / total:5.1f} %")
    if args.top:
        print(f"  slowest {args.top}:")
        for out, (s, e) in sorted(steps.items(), key=lambda i: i[1][0] - i[1][1])[: args.top]:
            print(f"    {(e - s) / 1000:7.1f} s  {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
