"""digitext.unbounded against Python's own int on random values of up to
200,000 digits, and against the bounded routines on their inputs: the same
text wherever they answer, and the true result where their 16-bit counts
fail."""

import functools
import math
import random
import sys

import pytest

import digitext
import digitext.unbounded as u
from digitext import TextError

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

LONGEST = 200_000
CASES = 16


@functools.lru_cache(maxsize=None)
def pow10(n):
    return 10**n


def value(text):
    """int(text), "" as 0. int()'s own conversion is quadratic; converting
    the halves and joining them with one multiplication is not, which keeps
    the long cases fast."""
    if len(text) <= 3000:
        return int(text) if text else 0
    half = len(text) // 2
    return value(text[:-half]) * pow10(half) + value(text[-half:])


def assert_written(got, want, width=1):
    """got is want in digits, filled with "0" on the left to width characters
    ("0" for zero): str(want).rjust(width, "0") without the quadratic str()."""
    if want == 0:
        assert got == "0"
        return
    assert got.isascii() and got.isdigit()
    assert len(got) >= width and (len(got) == width or got[0] != "0")
    assert value(got) == want


def length(rng, most):
    """Lengths spread evenly over their logarithm, the longest among them."""
    if rng.random() < 0.1:
        return most
    return min(most, int(2 ** rng.uniform(0, math.log2(most + 1))))


def number(rng, n, zeros=False):
    """A text of n digits; with zeros, some of its front may be zeros."""
    if n == 0:
        return ""
    text = str(rng.randint(1, 9)) + "".join(rng.choices("0123456789", k=n - 1))
    if zeros and rng.random() < 0.3:
        z = rng.randint(1, n)
        text = "0" * z + text[z:]
    return text


@pytest.fixture(scope="module")
def pairs():
    """(a, b, value of a, value of b), converted once for every routine."""
    rng = random.Random(11)
    out = []
    for i in range(CASES):
        a = number(rng, LONGEST if i == 0 else length(rng, LONGEST), zeros=True)
        b = number(rng, len(a) if i % 4 == 1 else length(rng, LONGEST), zeros=True)
        out.append((a, b, value(a), value(b)))
    return out


def test_add_and_subtract(pairs):
    for a, b, x, y in pairs:
        assert_written(u.add(a, b), x + y, max(len(a), len(b)))
        if a or b:  # two empty texts give ""
            assert_written(u.subtract(a, b), max(x - y, 0))


def test_multiply(pairs):
    for a, b, x, y in pairs:
        assert_written(u.multiply(a, b), x * y, len(a) + len(b) - 1)


def test_division(pairs):
    # The quotient is checked by q * b <= a < (q + 1) * b, which needs only
    # multiplications: int's division is quadratic.
    for a, b, x, y in pairs:
        q = u.divide(a, b)
        if y == 0:
            assert q == "0"
            assert_written(u.remainder(a, b), x)
            continue
        qv = value(q)
        assert_written(q, qv)
        assert qv * y <= x < (qv + 1) * y
        assert u.small_quotient(a, b) == ("1" if a == b else q)
        assert_written(u.remainder(a, b), x - qv * y)


def test_power():
    rng = random.Random(12)
    for _ in range(CASES):
        a = number(rng, length(rng, 3000))
        if a in ("", "0", "1"):
            a = "7"
        # An exponent that gives up to about LONGEST digits.
        e = rng.randint(2, max(2, LONGEST // len(a)))
        assert_written(u.power(a, str(e)), value(a) ** e, e * (len(a) - 1) + 1)


def test_comparisons_and_tests(pairs):
    for a, b, x, y in pairs:
        a, b = a.lstrip("0") or "0", b.lstrip("0") or "0"  # numeric order needs no zeros in front
        assert u.is_greater(a, b) is (x > y)
        assert u.is_less(a, b) is (x < y)
        assert u.is_equal(a, b) is (x == y)
        assert u.is_zero(a) is (x == 0)
        assert u.is_even(a) is (x % 2 == 0)
        assert u.is_odd(a) is (x % 2 == 1)
        assert u.magnitude(a) == len(a) - 1


def test_scaling(pairs):
    rng = random.Random(13)
    for a, _, x, _ in pairs:
        n = rng.randint(0, LONGEST)
        assert u.scale_up(a, n) == ("0" if x == 0 else a + "0" * n)
        assert u.scale_down(a, n) == ("0" if len(a) <= n else a[:len(a) - n])


# ---- The bounded routines' inputs ---------------------------------------------

MAX = digitext.MAX_TEXT_LENGTH
TEXTS = ("add", "subtract", "multiply", "divide", "small_quotient", "remainder")
BOUNDED_PAIRS = 150


def outcome(f, *args):
    try:
        return f(*args)
    except TextError as e:
        return (e.kind, str(e))


def bounded_operands(rng):
    """Two texts of up to 32,767 characters, with zeros in front, equal
    texts, the longest lengths, and now and then a character that is not a
    digit."""
    def text():
        n = rng.choice((MAX, MAX - 1, 16384)) if rng.random() < 0.2 else length(rng, MAX)
        t = number(rng, n, zeros=True)
        if t and rng.random() < 0.1:
            i = rng.randrange(len(t))
            t = t[:i] + rng.choice("x -/:") + t[i + 1:]
        return t

    a = text()
    b = a if rng.random() < 0.1 else text()
    return a, b


def test_same_text_as_the_bounded_routines():
    rng = random.Random(14)
    for _ in range(BOUNDED_PAIRS):
        a, b = bounded_operands(rng)
        for name in TEXTS:
            want = outcome(getattr(digitext, name), a, b)
            got = outcome(getattr(u, name), a, b)
            if isinstance(want, str) or want[0] == "not_a_digit":
                assert got == want, (name, a[:20], len(a), b[:20], len(b))
                continue
            # Where the bounded counts fail ("negative_count") or the result
            # passes 32,767 characters ("too_long"), the true result.
            assert isinstance(got, str), (name, len(a), len(b), got)
            x, y = value(a), value(b)
            if name == "add":
                assert_written(got, x + y, max(len(a), len(b)))
            elif name == "multiply":
                assert_written(got, x * y, len(a) + len(b) - 1)
            elif name == "subtract":
                assert_written(got, max(x - y, 0))
            elif name == "remainder":
                assert_written(got, x % y if y else x)
            else:  # divide, small_quotient
                assert_written(got, x // y if y else 0)
        for name in ("is_equal", "is_greater", "is_less"):
            assert outcome(getattr(u, name), a, b) == outcome(getattr(digitext, name), a, b)
        for name in ("is_zero", "is_even", "is_odd", "magnitude"):
            assert outcome(getattr(u, name), a) == outcome(getattr(digitext, name), a)
        n = rng.randint(0, MAX)
        assert u.scale_down(a, n) == digitext.scale_down(a, n)
        want = outcome(digitext.scale_up, a, n)
        assert u.scale_up(a, n) == (want if isinstance(want, str) else a + "0" * n)


@pytest.mark.parametrize("a, e", [
    ("2", "10"), ("05", "2"), ("05", "3"), ("7", "01"), ("05", "01"), ("0", "0"), ("123", ""),
    ("", "5"), ("00", "3"), ("1", "9" * 200), ("10", "32766"), ("3", "20000"), ("7", "1x"),
    ("9" * 100, "327"), ("1", "9" * MAX), ("2", "9" * MAX), ("0", "9" * MAX), ("2", "200000"),
])
def test_power_as_the_bounded_routine(a, e):
    want = outcome(digitext.power, a, e)
    got = outcome(u.power, a, e)
    if isinstance(want, str) or want[0] == "not_a_digit":
        assert got == want
    elif isinstance(got, str):  # the bounded counts failed: the true power
        assert value(got) == value(a) ** value(e)
    else:  # or too long here too
        assert got[0] == "too_long" and len(e) > 1000
