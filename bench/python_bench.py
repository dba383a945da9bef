#!/usr/bin/env python3
"""The Python package, text in to text out, beside Python's own int and
decimal on the same operands: every arithmetic routine at 1,000 digits and
at its largest operands, the cost of one small call, and Multiply of two
16,383-digit texts beside the C++ routine (from c_interface_benchmark, run
in turns with the Python timings); and digitext.unbounded at 10^6 digits.
Medians of interleaved repetitions.

    python3 bench/python_bench.py [--cpp-benchmark build/bench/bench/c_interface_benchmark]

Prints a markdown table. Pin it to one core (taskset -c N) on a busy machine.
"""

import argparse
import decimal
import json
import random
import statistics
import subprocess
import sys
import timeit

import digitext
import digitext.unbounded

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

REPEATS = 9
TARGET = 0.02  # seconds a timing


def digits(n, seed, first="123456789"):
    rng = random.Random(seed)
    return rng.choice(first) + "".join(rng.choices("0123456789", k=n - 1))


def per_call(f, number):
    return timeit.timeit(f, number=number) / number


def loops_for(f):
    """Calls enough for one timing to last about TARGET seconds."""
    number = 1
    while True:
        t = timeit.timeit(f, number=number)
        if t >= TARGET / 4 or number >= 1 << 20:
            return max(1, int(number * TARGET / max(t, 1e-9)))
        number *= 4


def race(candidates):
    """Median time of a call of each candidate, timed in turns."""
    loops = [loops_for(f) for f in candidates]
    times = [[] for _ in candidates]
    for _ in range(REPEATS):
        for i, f in enumerate(candidates):
            times[i].append(per_call(f, loops[i]))
    return [statistics.median(t) for t in times]


D = decimal.Decimal
CONTEXT = decimal.Context(prec=decimal.MAX_PREC, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)


def decimal_text(d):
    return format(d, "f")


def cases():
    """(routine, size, operands, digitext call, int call, decimal call)."""
    rows = []

    def add_rows(size, a, b):
        rows.append(("add", size, f"{len(a):,} + {len(b):,}",
                     lambda: digitext.add(a, b),
                     lambda: str(int(a) + int(b)),
                     lambda: decimal_text(CONTEXT.add(D(a), D(b)))))
        rows.append(("subtract", size, f"{len(a):,} - {len(b):,}",
                     lambda: digitext.subtract(a, b),
                     lambda: str(max(int(a) - int(b), 0)),
                     lambda: decimal_text(max(CONTEXT.subtract(D(a), D(b)), D(0)))))

    def product_rows(size, a, b):
        rows.append(("multiply", size, f"{len(a):,} x {len(b):,}",
                     lambda: digitext.multiply(a, b),
                     lambda: str(int(a) * int(b)),
                     lambda: decimal_text(CONTEXT.multiply(D(a), D(b)))))

    def division_rows(size, a, b):
        label = f"{len(a):,} / {len(b):,}"
        for name in ("divide", "small_quotient"):
            f = getattr(digitext, name)
            rows.append((name, size, label, lambda f=f: f(a, b),
                         lambda: str(int(a) // int(b)),
                         lambda: decimal_text(CONTEXT.divide_int(D(a), D(b)))))
        rows.append(("remainder", size, label, lambda: digitext.remainder(a, b),
                     lambda: str(int(a) % int(b)),
                     lambda: decimal_text(CONTEXT.remainder(D(a), D(b)))))

    def scale_rows(size, a, n, b, m):
        rows.append(("scale_up", size, f"{len(a):,} by {n:,}", lambda: digitext.scale_up(a, n),
                     lambda: str(int(a) * 10**n),
                     lambda: decimal_text(CONTEXT.scaleb(D(a), n))))
        rows.append(("scale_down", size, f"{len(b):,} by {m:,}",
                     lambda: digitext.scale_down(b, m),
                     lambda: str(int(b) // 10**m),
                     lambda: decimal_text(CONTEXT.divide_int(D(b), CONTEXT.power(10, m)))))

    def power_rows(size, base, e):
        result = len(str(int(base) ** int(e)))
        rows.append(("power", size, f'"{base}" ^ "{e}" ({result:,} digits)',
                     lambda: digitext.power(base, e),
                     lambda: str(int(base) ** int(e)),
                     lambda: decimal_text(CONTEXT.power(D(base), int(e)))))

    add_rows("1,000", digits(1000, 1, "56789"), digits(1000, 2, "1234"))
    product_rows("1,000", digits(1000, 3), digits(1000, 4))
    division_rows("1,000", digits(1000, 5), digits(500, 6))
    scale_rows("1,000", digits(500, 7), 500, digits(1000, 8), 500)
    power_rows("1,000", "7", "1183")
    add_rows("max", digits(32766, 1, "56789"), digits(32766, 2, "1234"))
    product_rows("max", digits(16383, 3), digits(16383, 4))
    division_rows("max", digits(32766, 5), digits(16383, 6))
    scale_rows("max", digits(16383, 7), 16383, digits(32766, 8), 16383)
    power_rows("max", "7", "35499")
    return rows


def unbounded_cases():
    """(routine, operands, digitext.unbounded call, int call or None, decimal
    call) at 10^6 digits. int's text conversions are quadratic (int() of
    10^6 digits takes seconds, str() longer), so int is timed on values
    converted beforehand, and not for division, which is quadratic too."""
    u = digitext.unbounded
    a, b = digits(1_000_000, 21), digits(1_000_000, 22)
    ia, ib = int(a), int(b)
    wide = a + b
    return [
        ("add", "1,000,000 + 1,000,000", lambda: u.add(a, b), lambda: ia + ib,
         lambda: decimal_text(CONTEXT.add(D(a), D(b)))),
        ("multiply", "1,000,000 x 1,000,000", lambda: u.multiply(a, b), lambda: ia * ib,
         lambda: decimal_text(CONTEXT.multiply(D(a), D(b)))),
        ("divide", "2,000,000 / 1,000,000", lambda: u.divide(wide, b), None,
         lambda: decimal_text(CONTEXT.divide_int(D(wide), D(b)))),
        ("power", '"7" ^ "1183000" (999,751 digits)', lambda: u.power("7", "1183000"),
         lambda: 7**1183000, lambda: decimal_text(CONTEXT.power(D(7), 1183000))),
    ]


def fmt(t):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if t >= scale:
            return f"{t / scale:.3g} {unit}"
    return f"{t / 1e-9:.3g} ns"


def cpp_multiply(benchmark):
    """The C++ Multiply of two 16,383-digit texts: median of one short run."""
    out = subprocess.run([benchmark, "--benchmark_filter=BM_CppMultiply/16383$",
                          "--benchmark_repetitions=5", "--benchmark_min_time=0.05",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True)
    runs = [b["real_time"] for b in json.loads(out.stdout)["benchmarks"]
            if b.get("run_type") == "iteration"]
    return statistics.median(runs) * 1e-9


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cpp-benchmark", help="path of c_interface_benchmark")
    args = parser.parse_args()

    print(f"digitext {digitext.__version__}, Python {sys.version.split()[0]}, "
          f"decimal {decimal.__libmpdec_version__ if hasattr(decimal, '__libmpdec_version__') else ''}")
    print()
    print("| routine | size | operands (digits) | digitext | int | decimal | digitext / int "
          "| digitext / decimal |")
    print("|---|---|---|---:|---:|---:|---:|---:|")
    for name, size, label, ours, theirs_int, theirs_dec in cases():
        assert ours() == theirs_int() == theirs_dec(), (name, size)
        t, ti, td = race([ours, theirs_int, theirs_dec])
        print(f"| {name} | {size} | {label} | {fmt(t)} | {fmt(ti)} | {fmt(td)} "
              f"| {t / ti:.3g} | {t / td:.3g} |")

    print()
    print("| routine | operands (digits) | digitext.unbounded | int (values only) | decimal "
          "| digitext / decimal |")
    print("|---|---|---:|---:|---:|---:|")
    for name, label, ours, theirs_int, theirs_dec in unbounded_cases():
        assert ours() == theirs_dec(), name
        t, td, *ti = race([ours, theirs_dec] + ([theirs_int] if theirs_int else []))
        shown_int = fmt(ti[0]) if ti else "-"
        print(f"| {name} | {label} | {fmt(t)} | {shown_int} | {fmt(td)} | {t / td:.3g} |")

    print()
    small = race([lambda: digitext.add("1", "2")])[0]
    print(f'digitext.add("1", "2"): {small * 1e9:.0f} ns a call (target: at most 250 ns)')
    if args.cpp_benchmark:
        a, b = digits(16383, 3), digits(16383, 4)
        py_times, cpp_times = [], []
        for _ in range(3):  # in turns
            py_times.append(race([lambda: digitext.multiply(a, b)])[0])
            cpp_times.append(cpp_multiply(args.cpp_benchmark))
        py, cpp = statistics.median(py_times), statistics.median(cpp_times)
        print(f"multiply, 16,383 x 16,383 digits: Python {fmt(py)}, C++ {fmt(cpp)}, "
              f"ratio {py / cpp:.3f} (target: at most 1.2)")


if __name__ == "__main__":
    main()
