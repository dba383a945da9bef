// Tests and comparisons on digit texts: the routines that look at a number
// written as a text of decimal digits without doing arithmetic on it.
#ifndef DIGITEXT_DIGITS_DIGITS_H_
#define DIGITEXT_DIGITS_DIGITS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "digitext/text/text.h"

namespace digitext {

// A result text of decimal digits, most significant first.
using DigitString = std::string;

// -1 for true, 0 for false; the tests and comparisons give no other value.
using TruthValue = std::int16_t;
inline constexpr TruthValue kTrue = -1;
inline constexpr TruthValue kFalse = 0;

// Every test and comparison raises kTooLong for an operand over 32,767
// characters. They read texts, not values: zeros in front count.

// The length of a, less one: the exponent of the highest power of ten not
// above a canonical a. Any characters count, zeros in front included; the
// empty text gives -1.
// Magnitude("12345") is 4; Magnitude("007") is 2; Magnitude("") is -1.
[[nodiscard]] DIGITEXT_EXPORT std::int16_t Magnitude(std::string_view a);

// a is not empty and its last digit is even; only the last character is
// read. IsEven("010") is -1; IsEven("7") is 0; IsEven("") is 0.
// Errors: a last character that is not a digit, kNotADigit.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsEven(std::string_view a);

// a is not empty and its last digit is odd; only the last character is
// read. IsOdd("0001") is -1; IsOdd("10") is 0; IsOdd("") is 0.
// Errors: a last character that is not a digit, kNotADigit.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsOdd(std::string_view a);

// a and b are the same text, character for character; any characters.
// IsEqual("5", "5") is -1; IsEqual("05", "5") is 0; IsEqual("", "") is -1.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsEqual(std::string_view a, std::string_view b);

// Every character of a is "0"; true for the empty text; any characters.
// IsZero("000") is -1; IsZero("") is -1; IsZero(" 0") is 0.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsZero(std::string_view a);

// a ranks above b: the longer text ranks higher, and texts of one length by
// their first differing digit. That is the numeric order for texts without
// zeros in front; the empty text ranks lowest.
// IsGreater("10", "9") is -1; IsGreater("05", "7") is -1;
// IsGreater("09", "10") is 0.
// Errors: a character that is not a digit at or before the first position
// where a and b differ, kNotADigit (a's before b's at one position).
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsGreater(std::string_view a, std::string_view b);

// a ranks below b, the mirror of IsGreater: IsLess(a, b) is
// IsGreater(b, a). IsLess("9", "10") is -1; IsLess("7", "05") is -1.
// Errors: as IsGreater.
[[nodiscard]] DIGITEXT_EXPORT TruthValue IsLess(std::string_view a, std::string_view b);

}  // namespace digitext

#endif  // DIGITEXT_DIGITS_DIGITS_H_
