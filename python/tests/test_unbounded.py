"""The rules of digitext.unbounded where they differ from the bounded
routines': lengths past 32,767, the sizes of magnitude and of counts, the
limit of MAX_LENGTH characters, MemoryError; and the module itself, its
imports and its documentation."""

import doctest
import os
import subprocess
import sys
import textwrap

import pytest

import digitext
import digitext.unbounded as u
from digitext import TextError

B = digitext.MAX_TEXT_LENGTH
SIZE_MAX = 2 * sys.maxsize + 1  # the largest C size_t

# (routine, operands, result): each row something the bounded routines
# refuse ("negative_count" or "too_long" there).
RESULTS = [
    ("add", ("9" * B, "1"), "1" + "0" * B),
    ("add", ("0" * B, "1"), "0" * (B - 1) + "1"),
    ("subtract", ("9" * B, "1"), "9" * (B - 1) + "8"),
    ("subtract", ("1" + "0" * 40000, "1"), "9" * 40000),
    ("remainder", ("9" * B, "10"), "9"),
    ("small_quotient", ("9" * B, "9"), "1" * B),
    ("divide", ("1" + "0" * 40000, "1" + "0" * 39999), "10"),
    ("multiply", ("9" * 16384, "9" * 16384), "9" * 16383 + "8" + "0" * 16383 + "1"),
    ("multiply", ("0" * 30000, "0" * 30000), "0"),
    ("power", ("1", "9" * B), "1"),
    ("power", ("0", "9" * B), "0"),
    ("power", ("10", "40000"), "1" + "0" * 40000),
    ("scale_up", ("12", 40000), "12" + "0" * 40000),
    ("scale_up", ("000", SIZE_MAX), "0"),
    ("scale_up", ("", SIZE_MAX), "0"),
    ("scale_down", ("12", SIZE_MAX), "0"),
    ("scale_down", ("1" * 40000, 39999), "1"),
    ("magnitude", ("7" * 40000,), 39999),
    ("is_equal", ("5" * 40000, "5" * 40000), True),
    ("is_zero", ("0" * 40000,), True),
    ("is_greater", ("1" + "0" * 40000, "9" * 40000), True),
    ("is_less", ("0" * 40000 + "1", "0" * 40000 + "2"), True),
    ("is_even", ("1" * 40000 + "4",), True),
]


@pytest.mark.parametrize("name, operands, want", RESULTS,
                         ids=[f"{row[0]}-{i}" for i, row in enumerate(RESULTS)])
def test_results_past_the_bounded_limits(name, operands, want):
    got = getattr(u, name)(*operands)
    assert got == want
    assert type(got) is type(want)


# (routine, operands, kind, start of the message): errors without long texts.
ERRORS = [
    ("power", ("2", "9" * B), "too_long", "Power: the result needs at least 10^32765 characters"),
    ("power", ("2", "400000000"), "too_long", "Power: the result needs at least 120,411,999"),
    ("scale_up", ("1", u.MAX_LENGTH), "too_long",
     "ScaleUp: 1 characters and 100,000,000 zeros would make 100,000,001"),
    ("scale_up", ("12", SIZE_MAX), "too_long", "ScaleUp: 2 characters and"),
    ("multiply", ("12", "1x3"), "not_a_digit",
     "Multiply: operand b: character 'x' at position 2 is not a digit"),
    ("is_odd", ("1-",), "not_a_digit", "IsOdd: operand a: character '-'"),
]


@pytest.mark.parametrize("name, operands, kind, message", ERRORS)
def test_errors(name, operands, kind, message):
    with pytest.raises(TextError) as raised:
        getattr(u, name)(*operands)
    assert raised.value.kind == kind
    assert str(raised.value).startswith(message)


def test_the_limit_of_max_length_characters():
    # One text of MAX_LENGTH + 1 characters (100 MB), and a view of it one
    # shorter.
    over = b"9" * (u.MAX_LENGTH + 1)
    at = memoryview(over)[1:]
    assert u.MAX_LENGTH == 100_000_000
    assert u.magnitude(at) == u.MAX_LENGTH - 1
    assert u.is_zero(at) is False

    def kind_and_message(f, *args):
        with pytest.raises(TextError) as raised:
            f(*args)
        return raised.value.kind, str(raised.value)

    assert kind_and_message(u.magnitude, over) == (
        "too_long", "Magnitude: operand a is 100,000,001 characters; the longest text is 100,000,000")
    # Length first, a before b, then digits, then the result's length.
    assert kind_and_message(u.divide, over, "x")[1].startswith("Divide: dividend is 100,000,001")
    assert kind_and_message(u.divide, "x", over)[1].startswith("Divide: divisor is 100,000,001")
    assert kind_and_message(u.add, at, "1") == (
        "too_long", "Add: the sum needs 100,000,001 characters; the longest text is 100,000,000")
    assert kind_and_message(u.add, at, "x")[0] == "not_a_digit"
    half = at[: u.MAX_LENGTH // 2 + 1]
    assert kind_and_message(u.multiply, half, half)[1].startswith(
        "Multiply: the product needs at least 100,000,001 characters")


# ---- Counts -------------------------------------------------------------------


@pytest.mark.parametrize("n, error", [
    (-1, ValueError), (-(2**70), ValueError), (-(10**5000), ValueError),
    (SIZE_MAX + 1, OverflowError), (10**5000, OverflowError),
], ids=["-1", "-2**70", "-10**5000", "SIZE_MAX+1", "10**5000"])
def test_counts_outside_size_t(n, error):
    for routine in (u.scale_up, u.scale_down):
        for a in ("12", "0"):  # even where a zero a would not look at n
            with pytest.raises(error, match=r"argument 'n' is .*; a count lies in 0\.\.") as e:
                routine(a, n)
            assert not isinstance(e.value, TextError)


def test_very_long_counts_are_not_shown_in_full():
    # int's own conversion refuses to write such a count out.
    for routine in (u.scale_up, digitext.scale_up):
        with pytest.raises((ValueError, OverflowError), match="integer of 16610 bits"):
            routine("1", -(10**5000))


def test_counts_take_any_integer():
    class Index:
        def __index__(self):
            return 40000

    assert u.scale_up("1", Index()) == "1" + "0" * 40000
    assert u.scale_down("123", True) == "12"
    with pytest.raises(TypeError, match="argument 'n'"):
        u.scale_up("1", 2.0)


# ---- The text rules, shared with the bounded routines -------------------------


def test_texts_as_str_and_bytes():
    long = "3" * 40000
    assert u.add(long.encode(), bytearray(b"1")) == "3" * 39999 + "4"
    assert u.scale_down(memoryview(b"\xe912!")[:-1], 0) == "\xe912"
    with pytest.raises(ValueError, match=r"argument 'b'.* index 1 is not latin-1"):
        u.add("1", "1\u20ac")
    with pytest.raises(TypeError, match="argument 'e'"):
        u.power("2", 10)


# ---- Memory -------------------------------------------------------------------


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="needs Linux's /proc")
def test_out_of_memory_is_memory_error():
    # In a child whose address space may grow by 16 MB: a power of about
    # 9 * 10^7 digits fails at its start, and the child goes on working.
    script = textwrap.dedent("""
        import resource
        import digitext.unbounded as u

        with open("/proc/self/statm") as f:
            in_use = int(f.read().split()[0]) * resource.getpagesize()
        _, hard = resource.getrlimit(resource.RLIMIT_AS)
        resource.setrlimit(resource.RLIMIT_AS, (in_use + (16 << 20), hard))
        try:
            u.power("7", "106000000")
            print("result")
        except MemoryError as e:
            print("MemoryError:", e)
        print(u.multiply("12", "102"))
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          timeout=60)
    assert done.stdout.split("\n")[:2] == ["MemoryError: power(): out of memory", "1224"], done


# ---- The module ---------------------------------------------------------------


def test_imports():
    # A fresh interpreter: both ways of reaching the module.
    script = ("import digitext; print(digitext.unbounded.add('9' * 40000, '1')[:2]); "
              "import digitext.unbounded as u; print(u is digitext.unbounded)")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          timeout=60)
    assert done.stdout.split() == ["10", "True"], done
    assert "unbounded" in digitext.__all__


def test_same_names_as_the_package():
    routines = set(digitext.__all__) - {"MAX_TEXT_LENGTH", "__version__", "unbounded"}
    assert set(u.__all__) == routines | {"MAX_LENGTH"}
    assert set(u.__all__) <= set(dir(u))
    assert u.TextError is digitext.TextError
    for name in routines - {"TextError"}:
        assert getattr(u, name) is not getattr(digitext, name)
        assert getattr(u, name).__module__ == "digitext.unbounded"
        assert getattr(u, name).__text_signature__ == getattr(digitext, name).__text_signature__


def test_docstring_examples_hold():
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner()
    tests = finder.find(u, globs={"digitext": digitext})
    routines = {t.name.rsplit(".", 1)[-1] for t in tests if t.examples}
    assert set(u.__all__) - {"MAX_LENGTH", "TextError"} <= routines
    for test in tests:
        runner.run(test)
    assert runner.failures == 0 and runner.tries >= 35
    assert '>>> digitext.unbounded.divide("100", "07")' in u.divide.__doc__
