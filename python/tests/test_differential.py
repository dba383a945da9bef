"""digitext against Python's own int on random values of every size up to
32,767 digits: the same values, written by the library's rules (Add and
Multiply keep the width their operands give; the value routines give
canonical texts), and the length errors exactly where the results would not
fit."""

import math
import random
import sys

import pytest

import digitext
from digitext import TextError

MAX = digitext.MAX_TEXT_LENGTH

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

CASES = 60  # a routine


def length(rng, most=MAX):
    """Lengths spread evenly over their logarithm, the longest included."""
    if rng.random() < 0.05:
        return most
    return min(most, int(2 ** rng.uniform(0, math.log2(most + 1))))


def number(rng, n, zeros=False):
    """A text of n digits; with zeros, some of its front may be zeros."""
    if n == 0:
        return ""
    text = str(rng.randint(1, 9)) + "".join(rng.choices("0123456789", k=n - 1))
    if zeros and rng.random() < 0.5:
        z = rng.randint(1, n)
        text = "0" * z + text[z:]
    return text


def value(t):
    return int(t) if t else 0


def pairs(seed, most_a=MAX, most_b=MAX, zeros=True):
    rng = random.Random(seed)
    for _ in range(CASES):
        a = number(rng, length(rng, most_a), zeros)
        b = number(rng, length(rng, most_b), zeros)
        if rng.random() < 0.3:  # operands of one length, near the same value
            b = number(rng, len(a), zeros)
        yield a, b


def test_add():
    for a, b in pairs(1, MAX - 1, MAX - 1):
        s = value(a) + value(b)
        assert digitext.add(a, b) == (str(s).rjust(max(len(a), len(b)), "0") if s else "0")


def test_subtract():
    for a, b in pairs(2, MAX - 1):
        assert digitext.subtract(a, b) == str(max(value(a) - value(b), 0))


def test_multiply():
    for a, b in pairs(3):
        p = value(a) * value(b)
        want = str(p).rjust(len(a) + len(b) - 1, "0") if p else "0"
        if len(want) > MAX:
            with pytest.raises(TextError) as e:
                digitext.multiply(a, b)
            assert e.value.kind == "too_long"
        else:
            assert digitext.multiply(a, b) == want


@pytest.mark.parametrize("routine", ["divide", "small_quotient"])
def test_quotients(routine):
    for a, b in pairs(4, MAX - 1):
        if value(b) == 0:
            continue
        assert getattr(digitext, routine)(a, b) == str(value(a) // value(b))


def test_remainder():
    for a, b in pairs(5, MAX - 1):
        want = str(value(a) % value(b)) if value(b) else str(value(a))
        assert digitext.remainder(a, b) == want


def test_power():
    rng = random.Random(6)
    for _ in range(CASES):
        a = number(rng, length(rng, 2000))
        if a in ("", "0", "1"):
            a = "7"
        # An exponent that gives a result of up to about 20,000 digits.
        digits = len(a)
        e = rng.randint(2, max(2, 20000 // digits))
        want = str(int(a) ** e)
        if len(want) <= MAX:
            assert digitext.power(a, str(e)) == want
        else:
            with pytest.raises(TextError) as raised:
                digitext.power(a, str(e))
            assert raised.value.kind == "too_long"


def test_scaling():
    rng = random.Random(7)
    for _ in range(CASES):
        a = number(rng, length(rng))
        n = rng.randint(0, MAX)
        up = str(value(a) * 10**n) if len(a) + n <= MAX or value(a) == 0 else None
        if up is None:
            with pytest.raises(TextError):
                digitext.scale_up(a, n)
        else:
            assert digitext.scale_up(a, n) == (up if value(a) == 0 else a + "0" * n)
        assert value(digitext.scale_down(a, n)) == value(a) // 10**n


def test_bytes_give_what_str_gives():
    for a, b in pairs(8, 5000, 5000):
        assert digitext.multiply(a.encode(), bytearray(b.encode())) == digitext.multiply(a, b)
