"""Arithmetic on unsigned decimal integers held as texts of digits.

Every routine takes texts of the characters "0" to "9" and gives a new one:

>>> import digitext
>>> digitext.divide("100", "7")
'14'
>>> digitext.power("2", "100")
'1267650600228229401496703205376'
>>> digitext.add("007", "1")
'008'

A text is a ``str``, read one character a byte (characters U+0000 to
U+00FF, so nothing is lost either way), or any bytes-like object; results
are ``str``. A text holds at most ``MAX_TEXT_LENGTH`` (32,767) characters.
The empty text counts as zero. Failures raise ``TextError``, a
``ValueError`` whose ``kind`` tells why; a scale count outside
-32,768..32,767 raises ``OverflowError``.

``digitext.unbounded`` offers the same routines on texts of up to
100,000,000 characters.
"""

from ._errors import TextError
from . import unbounded
from ._digitext import (
    MAX_TEXT_LENGTH,
    __version__,
    add,
    divide,
    is_equal,
    is_even,
    is_greater,
    is_less,
    is_odd,
    is_zero,
    magnitude,
    multiply,
    power,
    remainder,
    scale_down,
    scale_up,
    small_quotient,
    subtract,
)

__all__ = [
    "MAX_TEXT_LENGTH",
    "TextError",
    "__version__",
    "add",
    "divide",
    "is_equal",
    "is_even",
    "is_greater",
    "is_less",
    "is_odd",
    "is_zero",
    "magnitude",
    "multiply",
    "power",
    "remainder",
    "scale_down",
    "scale_up",
    "small_quotient",
    "subtract",
    "unbounded",
]

# The compiled routines are documented as this package's own.
for _name in __all__:
    _routine = globals()[_name]
    if callable(_routine) and getattr(_routine, "__module__", None) == "digitext._digitext":
        _routine.__module__ = __name__
del _name, _routine
