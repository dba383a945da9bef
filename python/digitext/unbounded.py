"""The routines of digitext on texts of up to ``MAX_LENGTH`` (100,000,000)
characters.

The same sixteen names as the package's own routines, with the same rules
for zeros in front, empty texts, zero divisors and digit checks, and the
same text on every input those answer; what differs is the limits:

>>> import digitext.unbounded
>>> s = digitext.unbounded.add("9" * 32767, "1")   # digitext.add refuses it
>>> len(s), s[:2]
(32768, '10')
>>> len(digitext.unbounded.power("7", "100000"))
84510
>>> digitext.unbounded.magnitude("7" * 40000)
39999

- A text holds up to ``MAX_LENGTH`` characters, given or built; a longer
  operand, or a result that would be longer, raises ``TextError`` of kind
  ``"too_long"`` (``multiply`` and ``power`` refuse a result too wide before
  working it out). No size raises ``"negative_count"``.
- ``magnitude`` gives any length less one. ``scale_up`` and ``scale_down``
  take any count from 0 to the largest C ``size_t`` (``2 * sys.maxsize +
  1``): a negative count is a ``ValueError``, a larger one an
  ``OverflowError``.
- When memory runs out, a ``MemoryError``, never a wrong result.

Large calls run with the GIL released, so threads can work at once.
"""

from ._digitext import unbounded as _compiled
from ._errors import TextError

MAX_LENGTH: int = _compiled.MAX_LENGTH

add = _compiled.add
subtract = _compiled.subtract
multiply = _compiled.multiply
divide = _compiled.divide
small_quotient = _compiled.small_quotient
remainder = _compiled.remainder
power = _compiled.power
scale_up = _compiled.scale_up
scale_down = _compiled.scale_down
magnitude = _compiled.magnitude
is_even = _compiled.is_even
is_odd = _compiled.is_odd
is_zero = _compiled.is_zero
is_equal = _compiled.is_equal
is_greater = _compiled.is_greater
is_less = _compiled.is_less

__all__ = [
    "MAX_LENGTH",
    "TextError",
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
]

# The compiled routines are documented as this module's own.
for _name in __all__:
    _routine = globals()[_name]
    if callable(_routine) and _routine is not TextError:
        _routine.__module__ = __name__
del _compiled, _name, _routine
