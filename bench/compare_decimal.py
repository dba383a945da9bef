#!/usr/bin/python3
"""digitext's routines of any length beside Python's decimal, text in to text out.

    bench/compare_decimal.py COMPARE_UNBOUNDED [DIGITS [ROUNDS]]

COMPARE_UNBOUNDED is the compare_unbounded binary (bench/run builds it); DIGITS
the size n (default 1,000,000), ROUNDS the interleaved rounds (default 5).

The operands are compare_unbounded's own (--emit writes them, with digitext's
results, to a temporary folder), so both sides get the same texts. Each
decimal call starts from the digit texts and ends with the result's text:
Decimal(a) op Decimal(b), then str() (format 'f' for ScaleUp, whose result
keeps an exponent). The context has the largest precision and exponent range
(MAX_PREC, MAX_EMAX, MIN_EMIN) and traps Inexact and Rounded, so that a
result that decimal would have to round stops the run instead. Before any
timing each result is checked equal to digitext's.

Rounds interleave the two sides: in each, decimal calls timed with timeit in
this process (as many as take 0.2 s, at least one), then digitext's timed in a
process of compare_unbounded (--time: batches of at least 20 ms after a
warm-up, the operands built before the clock starts). The table shows the
medians of the time a call; markdown on stdout.
"""

import decimal
import os
import statistics
import subprocess
import sys
import tempfile
import timeit

D = decimal.Decimal


def decimal_call(routine, a, b, count):
    """The decimal call of routine on the texts a, b (and the count)."""
    if routine == "Multiply":
        return lambda: str(D(a) * D(b))
    if routine == "Divide":
        return lambda: str(D(a) // D(b))
    if routine == "Remainder":
        return lambda: str(D(a) % D(b))
    if routine == "Power":
        return lambda: str(D(a) ** D(b))
    if routine == "Add":
        return lambda: str(D(a) + D(b))
    if routine == "Subtract":
        return lambda: str(D(a) - D(b))
    if routine == "IsGreater":
        return lambda: "-1" if D(a) > D(b) else "0"
    if routine == "ScaleUp":
        return lambda: format(D(a).scaleb(count), "f")
    if routine == "ScaleDown":
        return lambda: str(D(a).scaleb(-count).to_integral_value(rounding=decimal.ROUND_DOWN))
    raise ValueError("no decimal call for " + routine)


ROUTINES = ["Multiply", "Divide", "Remainder", "Power", "Add", "Subtract", "IsGreater",
            "ScaleUp", "ScaleDown"]
SHAPES = {"Multiply": "n x n", "Divide": "2n / n", "Remainder": "2n / n",
          "Power": '"7" ^ e, n digits', "Add": "n + n", "Subtract": "n - n",
          "IsGreater": "n vs n, last digit", "ScaleUp": "n by n", "ScaleDown": "2n by n"}


def show(seconds):
    """1.23 ms, 45.6 µs: three significant digits and a unit."""
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if seconds >= scale or unit == "ns":
            v = seconds / scale
            return ("%.2f" if v < 10 else "%.1f" if v < 100 else "%.0f") % v + " " + unit
    return str(seconds)


def ratio(r):
    if r >= 1:
        return "%.2f" % r
    decimals = 2
    while r * 10 ** decimals < 100 and decimals < 12:
        decimals += 1
    return "%.*f" % (decimals, r)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    binary = sys.argv[1]
    digits = int(float(sys.argv[2])) if len(sys.argv) > 2 else 1000000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    decimal.setcontext(decimal.Context(
        prec=decimal.MAX_PREC, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN,
        traps=[decimal.InvalidOperation, decimal.DivisionByZero, decimal.Overflow,
               decimal.Inexact, decimal.Rounded]))

    print("## digitext and Python's decimal at %s digits\n" % format(digits, ","))
    print("Python %s, decimal %s (libmpdec %s). Median of %d interleaved rounds; ratio ="
          % (sys.version.split()[0], decimal.__version__, decimal.__libmpdec_version__, rounds))
    print("digitext / decimal. Both sides text in to text out, every result checked equal.\n")
    print("| routine | operands | digitext | decimal | ratio |")
    print("|---|---|---:|---:|---:|")
    sys.stdout.flush()
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([binary, "--emit=" + folder, "--digits=%d" % digits], check=True)
        for routine in ROUTINES:
            print("  %s ..." % routine, file=sys.stderr)

            def read(suffix):
                with open(os.path.join(folder, routine + "." + suffix), encoding="ascii") as f:
                    return f.read()

            a, b, expected = read("a"), read("b"), read("result")
            call = decimal_call(routine, a, b, int(read("count")))
            got = call()
            if got != expected:
                print("compare_decimal: MISMATCH: %s: decimal gives %s..., digitext %s..."
                      % (routine, got[:20], expected[:20]), file=sys.stderr)
                return 1
            timer = timeit.Timer(call)
            number = timer.autorange()[0]  # calls that take at least 0.2 s
            ours, theirs = [], []
            for _ in range(rounds):
                theirs.append(timer.timeit(number=number) / number)
                out = subprocess.run(
                    [binary, "--time=" + routine, "--digits=%d" % digits, "--rounds=1"],
                    check=True, capture_output=True, text=True).stdout
                ours.append(float(out.split()[0]) * 1e-9)
            mine, peer = statistics.median(ours), statistics.median(theirs)
            print("| %s | %s | %s | %s | %s |" % (routine, SHAPES[routine], show(mine),
                                                 show(peer), ratio(mine / peer)))
            sys.stdout.flush()
    print("\n(n = %s.)" % format(digits, ","))
    return 0


if __name__ == "__main__":
    sys.exit(main())
