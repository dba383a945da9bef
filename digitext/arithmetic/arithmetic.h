// Arithmetic on unsigned decimal integers written as texts of digits.
//
// Every routine takes its operands as texts of the characters "0" to "9"
// (the empty text counts as zero) and gives a new text. Errors are
// TextError, checked in this order: an operand longer than 32,767
// characters (kTooLong); a character that is not a digit (kNotADigit, the
// first one, operand a before b, with its position; ScaleUp and ScaleDown
// take any characters); then what the routine's own work raises.
//
// Zeros in front: Add and Multiply keep them (Add("007", "1") is "008");
// Subtract, Divide, SmallQuotient and Remainder work on values and give
// results without them; ScaleDown, and Power with the exponent "1", give
// back characters of their operand unchanged.
#ifndef DIGITEXT_ARITHMETIC_ARITHMETIC_H_
#define DIGITEXT_ARITHMETIC_ARITHMETIC_H_

#include <cstdint>
#include <string_view>

#include "digitext/digits/digits.h"
#include "digitext/text/text.h"

namespace digitext {

// a + b. The sum is as wide as the longer operand, one character more for a
// carry out of the top column, so zeros in front stay; a sum of zeros alone,
// or of two empty texts, is "0".
// Add("195", "7") is "202"; Add("007", "1") is "008"; Add("", "") is "0".
// Errors: an operand of 32,767 characters, kNegativeCount (the sum's buffer
// would be 32,768 wide).
[[nodiscard]] DIGITEXT_EXPORT DigitString Add(std::string_view a, std::string_view b);

// a - b, or "0" when b is greater: the difference never goes below zero.
// Works on values: zeros in front are dropped from both operands first, and
// the result has none ("0" for zero); two empty operands give "".
// Subtract("100", "99") is "1"; Subtract("5", "003") is "2";
// Subtract("5", "7") is "0".
// Errors: a first operand of 32,767 characters without zeros in front that
// is not smaller than b, kNegativeCount.
[[nodiscard]] DIGITEXT_EXPORT DigitString Subtract(std::string_view a, std::string_view b);

// a × b. A zero product, empty operands included, is "0"; any other is
// written with max(la + lb - 1, its digits) characters, filled with "0" on
// the left, so zeros in front of the operands show.
// Multiply("12", "102") is "1224"; Multiply("1", "001") is "001";
// Multiply("05", "5") is "25".
// Errors: a product text over 32,767 characters, kTooLong.
[[nodiscard]] DIGITEXT_EXPORT DigitString Multiply(std::string_view a, std::string_view b);

// a div b, rounded down. Works on values; the quotient has no zeros in
// front. A divisor of value zero (also "" and "00") gives "0", as does an
// empty dividend.
// Divide("100", "7") is "14"; Divide("100", "07") is "14";
// Divide("5", "0") is "0".
// Errors: only those of its operands.
[[nodiscard]] DIGITEXT_EXPORT DigitString Divide(std::string_view a, std::string_view b);

// a div b, as Divide, for a divisor that is not zero. Works on values; two
// equal texts give "1". By a divisor of value zero it gives "0", except "1"
// when the dividend is zero and not empty, or both operands are empty.
// SmallQuotient("7", "3") is "2"; SmallQuotient("06", "3") is "2".
// Errors: a dividend of 32,767 characters without zeros in front that is
// not smaller than b and not the same text, kNegativeCount.
[[nodiscard]] DIGITEXT_EXPORT DigitString SmallQuotient(std::string_view a, std::string_view b);

// a mod b. Works on values; the remainder has no zeros in front. By a zero
// divisor, or one greater than the dividend, it is the dividend's value
// ("0" for an empty dividend).
// Remainder("100", "7") is "2"; Remainder("7", "07") is "0";
// Remainder("007", "0") is "7".
// Errors: a dividend of 32,767 characters without zeros in front,
// kNegativeCount.
[[nodiscard]] DIGITEXT_EXPORT DigitString Remainder(std::string_view a, std::string_view b);

// a × 10^n: a followed by n "0" characters, its own characters unchanged.
// A zero a (empty, or zeros alone) gives "0" and n is not looked at. Takes
// any characters.
// ScaleUp("12", 3) is "12000"; ScaleUp("012", 2) is "01200";
// ScaleUp("000", 2) is "0".
// Errors: a negative n with a nonzero a, kNegativeCount; a result over
// 32,767 characters, kTooLong.
[[nodiscard]] DIGITEXT_EXPORT DigitString ScaleUp(std::string_view a, std::int16_t n);

// a div 10^n: a without its last n characters, the rest unchanged (zeros in
// front included); "0" when a has n characters or fewer. Takes any
// characters.
// ScaleDown("12345", 2) is "123"; ScaleDown("0012", 1) is "001";
// ScaleDown("", 0) is "0".
// Errors: a negative n, kNegativeCount.
[[nodiscard]] DIGITEXT_EXPORT DigitString ScaleDown(std::string_view a, std::int16_t n);

// a to the power e, by square and multiply over the bits of e. An exponent
// of value zero ("0", "00", "") gives "1", whatever a is; the exponent "1"
// gives a back unchanged; otherwise the result is written as Multiply
// writes its products, so zeros in front of a add up.
// Power("2", "10") is "1024"; Power("05", "2") is "025";
// Power("05", "1") is "05"; Power("0", "0") is "1".
// Errors: an odd exponent of 32,767 characters without zeros in front,
// kNegativeCount; a square or product over 32,767 characters, kTooLong,
// which is a result over 32,767 characters: refused from its width, before
// any multiplying.
[[nodiscard]] DIGITEXT_EXPORT DigitString Power(std::string_view a, std::string_view e);

}  // namespace digitext

#endif  // DIGITEXT_ARITHMETIC_ARITHMETIC_H_
