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

// The length of a, less one: Magnitude("12345") is 4, Magnitude("") is -1.
// Any characters count.
std::int16_t Magnitude(std::string_view a);

// a is not empty and its last digit is even (IsEven("010") is -1).
// kNotADigit when the last character is not a digit.
TruthValue IsEven(std::string_view a);

// a is not empty and its last digit is odd (IsOdd("0001") is -1).
// kNotADigit when the last character is not a digit.
TruthValue IsOdd(std::string_view a);

// a and b are the same text: IsEqual("05", "5") is 0.
TruthValue IsEqual(std::string_view a, std::string_view b);

// Every character of a is "0"; true for the empty text. IsZero(" 0") is 0.
TruthValue IsZero(std::string_view a);

// a ranks above b: the longer text first, then the first differing digit
// (IsGreater("10", "9") and IsGreater("05", "7") are -1). kNotADigit when the
// scan reaches a character that is not a digit.
TruthValue IsGreater(std::string_view a, std::string_view b);

// a ranks below b, the mirror of IsGreater: IsLess(a, b) is IsGreater(b, a).
TruthValue IsLess(std::string_view a, std::string_view b);

}  // namespace digitext

#endif  // DIGITEXT_DIGITS_DIGITS_H_
