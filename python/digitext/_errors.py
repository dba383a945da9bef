"""The one exception of digitext, apart from the compiled routines so that
they can raise it."""

__all__ = ["TextError"]


class TextError(ValueError):
    """A routine could not give its result.

    ``kind`` tells why: ``"negative_count"`` (a count below zero reached a
    text service, as when a sum would need one character more than a text
    can hold), ``"too_long"`` (a text over 32,767 characters, or over
    ``digitext.unbounded.MAX_LENGTH`` for the unbounded routines, given or to
    be built), ``"bad_position"`` (a position outside a text) or
    ``"not_a_digit"`` (a character other than "0" to "9" where a digit is
    needed). The message names the routine, the operand and its value.
    """

    def __init__(self, message: str, kind: str) -> None:
        super().__init__(message)
        self.kind = kind

    def __reduce__(self):
        return (type(self), (self.args[0], self.kind))
