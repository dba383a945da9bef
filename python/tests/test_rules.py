"""The rules of the routines as Python sees them: zeros in front, empty
texts, zero divisors, every error kind, texts as str and bytes, wrong types
and counts, and the documentation."""

import array
import doctest
import pickle

import pytest

import digitext
from digitext import TextError

MAX = digitext.MAX_TEXT_LENGTH

# (routine, operands, result): one row a rule.
RESULTS = [
    # Zeros in front: Add and Multiply keep them, the value routines drop them.
    ("add", ("195", "7"), "202"),
    ("add", ("007", "1"), "008"),
    ("add", ("", ""), "0"),
    ("add", ("000", "0"), "0"),
    ("subtract", ("100", "99"), "1"),
    ("subtract", ("5", "003"), "2"),
    ("subtract", ("5", "7"), "0"),
    ("subtract", ("", ""), ""),
    ("multiply", ("12", "102"), "1224"),
    ("multiply", ("1", "001"), "001"),
    ("multiply", ("", "5"), "0"),
    ("divide", ("100", "7"), "14"),
    ("divide", ("100", "07"), "14"),
    ("small_quotient", ("7", "3"), "2"),
    ("small_quotient", ("06", "3"), "2"),
    ("remainder", ("100", "7"), "2"),
    ("remainder", ("7", "07"), "0"),
    ("power", ("2", "10"), "1024"),
    ("power", ("05", "2"), "025"),
    ("power", ("05", "1"), "05"),
    ("power", ("7", "01"), "7"),
    ("scale_up", ("12", 3), "12000"),
    ("scale_up", ("012", 2), "01200"),
    ("scale_up", ("000", -5), "0"),
    ("scale_down", ("12345", 2), "123"),
    ("scale_down", ("0012", 1), "001"),
    ("scale_down", ("12", 32767), "0"),
    # Zero is never an error.
    ("divide", ("5", "0"), "0"),
    ("divide", ("5", ""), "0"),
    ("small_quotient", ("5", "0"), "0"),
    ("small_quotient", ("0", "0"), "1"),
    ("remainder", ("007", "0"), "7"),
    ("remainder", ("", "0"), "0"),
    ("power", ("0", "0"), "1"),
    ("power", ("123", ""), "1"),
    # Tests and comparisons read texts, not values.
    ("magnitude", ("12345",), 4),
    ("magnitude", ("",), -1),
    ("magnitude", ("7" * MAX,), MAX - 1),
    ("is_even", ("010",), True),
    ("is_even", ("",), False),
    ("is_odd", ("0001",), True),
    ("is_odd", ("",), False),
    ("is_zero", ("",), True),
    ("is_zero", ("000",), True),
    ("is_zero", (" 0",), False),
    ("is_equal", ("05", "5"), False),
    ("is_equal", ("", ""), True),
    ("is_greater", ("10", "9"), True),
    ("is_greater", ("05", "7"), True),
    ("is_greater", ("09", "10"), False),
    ("is_less", ("9", "10"), True),
    ("is_less", ("7", "05"), True),
]


@pytest.mark.parametrize("name, operands, want", RESULTS)
def test_results(name, operands, want):
    got = getattr(digitext, name)(*operands)
    assert got == want
    assert type(got) is type(want)


# (routine, operands, kind, start of the message)
ERRORS = [
    ("multiply", ("12", "1x3"), "not_a_digit",
     "Multiply: operand b: character 'x' at position 2 is not a digit"),
    ("add", ("1\x00", "1"), "not_a_digit",
     "Add: operand a: character '\\x00' at position 2 is not a digit"),
    ("power", ("2", "1 "), "not_a_digit", "Power: exponent: character ' '"),
    ("is_odd", ("1-",), "not_a_digit", "IsOdd: operand a: character '-'"),
    ("is_greater", ("12a", "12b"), "not_a_digit", "IsGreater: operand a: character 'a'"),
    ("divide", ("1", "1" * (MAX + 1)), "too_long", "Divide: divisor is 32,768 characters"),
    ("is_zero", ("0" * (MAX + 1),), "too_long", "IsZero: operand a is 32,768 characters"),
    ("multiply", ("9" * 16384, "9" * 16384), "too_long", "Multiply: the product needs"),
    ("power", ("2", "200000"), "too_long", "Power: the result needs at least 60,206 characters"),
    ("scale_up", ("12", 32766), "too_long", "ScaleUp: 2 characters and 32,766 zeros"),
    ("add", ("9" * MAX, "1"), "negative_count", "Add: operand a is 32,767 characters"),
    ("subtract", ("9" * MAX, "1"), "negative_count", "Subtract: operand a is 32,767"),
    ("remainder", ("9" * MAX, "7"), "negative_count", "Remainder: the dividend is 32,767"),
    ("power", ("2", "9" * MAX), "negative_count", "Power: an odd exponent of 32,767"),
    ("scale_up", ("12", -1), "negative_count", "ScaleUp: negative count -1"),
    ("scale_down", ("12", -32768), "negative_count", "ScaleDown: negative count -32768"),
]


@pytest.mark.parametrize("name, operands, kind, message", ERRORS)
def test_errors(name, operands, kind, message):
    with pytest.raises(TextError) as raised:
        getattr(digitext, name)(*operands)
    assert raised.value.kind == kind
    assert str(raised.value).startswith(message)
    assert isinstance(raised.value, ValueError)


def test_text_error_survives_pickling():
    with pytest.raises(TextError) as raised:
        digitext.divide("1", "x")
    copy = pickle.loads(pickle.dumps(raised.value))
    assert (type(copy), copy.kind, str(copy)) == (TextError, "not_a_digit", str(raised.value))


@pytest.mark.parametrize("text", [
    b"12", bytearray(b"12"), memoryview(b"012")[1:], array.array("B", b"12"),
])
def test_bytes_like_operands(text):
    assert digitext.add(text, "30") == "42"
    assert digitext.magnitude(text) == 1


def test_latin1_round_trip_of_scale_down():
    every = "".join(map(chr, range(256)))
    assert digitext.scale_down(every + "!", 1) == every
    assert digitext.scale_down(every.encode("latin-1") + b"!", 1) == every
    assert digitext.scale_down("\xe9t\xe9", 0) == "\xe9t\xe9"
    assert digitext.is_equal("\xff", b"\xff") is True


@pytest.mark.parametrize("text, index", [("\u0100", 0), ("12\u20ac", 2), ("1\U0001f600", 1)])
def test_characters_above_latin1(text, index):
    with pytest.raises(ValueError, match=rf"argument 'a'.* index {index} is not latin-1") as e:
        digitext.is_zero(text)
    assert not isinstance(e.value, TextError)
    with pytest.raises(ValueError, match="argument 'b'"):
        digitext.add("1", text)


@pytest.mark.parametrize("call, argument", [
    (lambda: digitext.add(1, "2"), "'a'"),
    (lambda: digitext.add("1", None), "'b'"),
    (lambda: digitext.power("2", 10), "'e'"),
    (lambda: digitext.magnitude(["1"]), "'a'"),
    (lambda: digitext.is_less("1", 2.0), "'b'"),
    (lambda: digitext.scale_up(12, 1), "'a'"),
    (lambda: digitext.scale_up("12", "1"), "'n'"),
    (lambda: digitext.scale_down("12", 1.0), "'n'"),
])
def test_wrong_types_name_the_argument(call, argument):
    with pytest.raises(TypeError, match=argument):
        call()


@pytest.mark.parametrize("n", [32768, -32769, 2**64, -(2**70), 10**5000],
                         ids=["32768", "-32769", "2**64", "-2**70", "10**5000"])
def test_counts_outside_16_bits(n):
    for routine in (digitext.scale_up, digitext.scale_down):
        with pytest.raises(OverflowError, match="argument 'n'"):
            routine("12", n)


def test_counts_take_any_integer():
    class Index:
        def __index__(self):
            return 2

    assert digitext.scale_up("1", Index()) == "100"
    assert digitext.scale_down("123", True) == "12"
    assert digitext.scale_down("12", 32767) == "0"


def test_keywords():
    assert digitext.power(a="3", e="4") == "81"
    assert digitext.scale_up(a="5", n=2) == "500"
    assert digitext.divide("9", b="2") == "4"


def test_failures_leave_operands_unchanged():
    operand = bytearray(b"12x")
    with pytest.raises(TextError):
        digitext.multiply(operand, "3")
    assert operand == bytearray(b"12x")


def test_package_attributes():
    assert digitext.MAX_TEXT_LENGTH == 32767
    assert digitext.__version__ == "1.1.0"
    assert set(digitext.__all__) <= set(dir(digitext))
    assert digitext.divide.__module__ == "digitext"


def test_docstring_examples_hold():
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner()
    tests = finder.find(digitext, globs={"digitext": digitext})
    routines = {t.name.rsplit(".", 1)[-1] for t in tests if t.examples}
    assert {"add", "divide", "power", "scale_up", "is_greater", "magnitude"} <= routines
    for test in tests:
        runner.run(test)
    assert runner.failures == 0 and runner.tries >= 30


def test_help_shows_signature_and_example():
    assert digitext.divide.__text_signature__ == "(a, b)"
    assert '>>> digitext.divide("100", "7")' in digitext.divide.__doc__
