// digitext::unbounded: the sixteen routines on texts of up to kMaxLength
// characters, without the 16-bit limits.
//
// Same names, same operands, same results as the routines of digits.h and
// arithmetic.h, and the same rules for zeros in front, empty texts, zero
// divisors and digit checks; they are the same code with other limits. On
// every input the bounded routines accept without error, the unbounded ones
// give the same text. What differs:
//
//   - Sizes. A text holds up to kMaxLength characters, given or built.
//     Magnitude returns std::int64_t; ScaleUp and ScaleDown take a
//     std::size_t count, so no count is negative.
//   - No kNegativeCount. The bounded Add refuses a 32,767-character operand,
//     Subtract and Remainder such a minuend or dividend, SmallQuotient such a
//     dividend, and Power an odd exponent of 32,767 characters, because a
//     16-bit count of their working buffer would pass 32,767; here all of
//     them just work, at any length up to kMaxLength.
//   - kTooLong, in the order below:
//       an operand of more than kMaxLength characters (a, then b);
//       a result that would pass kMaxLength characters: Add when the carry
//       out of a kMaxLength-character operand widens the sum; Multiply when
//       max(la + lb - 1, digits of the product) passes it (refused before
//       multiplying from la + lb - 1 and the operands' leading digits where
//       they settle it); ScaleUp when la + n does; Power when its result's
//       width does, refused before any multiplying (see Power).
//     Subtract, Divide, SmallQuotient, Remainder and ScaleDown never build a
//     text longer than an operand.
//   - Order of errors: a text too long (operand a, then b), then a character
//     that is not a digit (kNotADigit: operand a before b, the first such
//     position, for the routines that check digits), then a result too long.
//   - Memory: when it runs out, std::bad_alloc, never a wrong result. The
//     routines allocate what they need before they compute where they can
//     (the working numbers of Multiply and Power at their full size first),
//     so a call too large for the memory fails at its start.
//
// Costs: the tests, comparisons, Add, Subtract and scaling are linear; the
// checks of digits are one vectorised pass (a few milliseconds at 10^8
// characters); Multiply, Divide, Remainder and Power go through the same
// limb engine as the bounded routines, near n log n for large operands.
//
// Thread-safe and stateless, like the bounded routines.
#ifndef DIGITEXT_UNBOUNDED_UNBOUNDED_H_
#define DIGITEXT_UNBOUNDED_UNBOUNDED_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "digitext/digits/digits.h"
#include "digitext/export.h"
#include "digitext/text/text.h"

namespace digitext::unbounded {

// The longest text the unbounded routines take or give: 100,000,000
// characters.
inline constexpr std::size_t kMaxLength = 100'000'000;

// ---- Tests and comparisons: as in digits.h --------------------------------

// The length of a, less one; -1 for the empty text.
[[nodiscard]] DIGITEXT_EXPORT std::int64_t Magnitude(std::string_view a);

// a is not empty and its last digit is even (odd). Errors: a last
// character that is not a digit, kNotADigit.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsEven(std::string_view a);
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsOdd(std::string_view a);

// a and b are the same text; any characters.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsEqual(std::string_view a, std::string_view b);

// Every character of a is "0"; true for the empty text; any characters.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsZero(std::string_view a);

// a ranks above (below) b: the longer text first, texts of one length by
// their first differing digit. Errors: a character that is not a digit at
// or before the first difference, kNotADigit.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsGreater(std::string_view a, std::string_view b);
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsLess(std::string_view a, std::string_view b);

// ---- Arithmetic: as in arithmetic.h ---------------------------------------

// a + b, as wide as the longer operand and one more for a carry; a sum of
// zeros alone is "0". Errors: a sum of kMaxLength + 1 characters, kTooLong.
[[nodiscard]] DIGITEXT_EXPORT DigitString Add(std::string_view a, std::string_view b);

// a - b, or "0" when b is greater, on values: no zeros in front; two empty
// operands give "".
[[nodiscard]] DIGITEXT_EXPORT DigitString Subtract(std::string_view a, std::string_view b);

// a × b: "0" for a zero product, otherwise max(la + lb - 1, its digits)
// characters, filled with "0" on the left. Errors: a wider product,
// kTooLong.
[[nodiscard]] DIGITEXT_EXPORT DigitString Multiply(std::string_view a, std::string_view b);

// a div b on values; "0" for a divisor of value zero.
[[nodiscard]] DIGITEXT_EXPORT DigitString Divide(std::string_view a, std::string_view b);

// a div b, as Divide, for a divisor that is not zero; two equal texts give
// "1". By a divisor of value zero, "0", except "1" when the dividend is zero
// and not empty, or both are empty.
[[nodiscard]] DIGITEXT_EXPORT DigitString SmallQuotient(std::string_view a, std::string_view b);

// a mod b on values; the dividend's value for a zero divisor or one greater
// than the dividend ("0" for an empty dividend).
[[nodiscard]] DIGITEXT_EXPORT DigitString Remainder(std::string_view a, std::string_view b);

// a followed by n "0" characters; "0" for a zero a (n not looked at). Takes
// any characters. Errors: la + n over kMaxLength, kTooLong.
[[nodiscard]] DIGITEXT_EXPORT DigitString ScaleUp(std::string_view a, std::size_t n);

// a without its last n characters, the rest unchanged; "0" when a has n
// characters or fewer. Takes any characters.
[[nodiscard]] DIGITEXT_EXPORT DigitString ScaleDown(std::string_view a, std::size_t n);

// a to the power e: "1" for an exponent of value zero, a unchanged for the
// exponent "1" and, for a base that is not zero, for any exponent of value
// 1 ("01"); "0" for a base of value zero; otherwise a^e written
// max(e (w - 1) + 1, digits of a^e) wide, w the width of a's text, as the
// passes of square and multiply write it, so zeros in front of a add up.
// The exponent may have any length up to kMaxLength. A result wider than
// kMaxLength is kTooLong, refused from its width before any multiplying
// (so an exponent of many digits fails at once for any base but "1" and
// those of value zero).
[[nodiscard]] DIGITEXT_EXPORT DigitString Power(std::string_view a, std::string_view e);

}  // namespace digitext::unbounded

#endif  // DIGITEXT_UNBOUNDED_UNBOUNDED_H_
