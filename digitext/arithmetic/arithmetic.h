// Arithmetic on unsigned decimal integers written as texts of digits.
//
// Every routine takes its operands as texts of the characters "0" to "9"
// (the empty text counts as zero) and gives a new text. An operand longer
// than 32,767 characters raises TextError kTooLong; a character that is not
// a digit in an operand of Add, Subtract, Multiply, Divide, SmallQuotient,
// Remainder or Power raises kNotADigit, naming its position.
//
// Zeros in front: Add and Multiply keep them (Add("007", "1") is "008");
// Subtract, Divide, SmallQuotient and Remainder work on values and give
// results without them; ScaleDown and Power with the exponent "1" give back
// characters of their operand unchanged.
#ifndef DIGITEXT_ARITHMETIC_ARITHMETIC_H_
#define DIGITEXT_ARITHMETIC_ARITHMETIC_H_

#include <cstdint>
#include <string_view>

#include "digitext/digits/digits.h"
#include "digitext/text/text.h"

namespace digitext {

// a + b, as wide as the longer operand (one more for a carry out of the top
// column); "0" for a sum of zeros alone or two empty texts.
// Add("195", "7") is "202". An operand of 32,767 characters: kNegativeCount.
DigitString Add(std::string_view a, std::string_view b);

// a - b, or "0" when b is greater; no zeros in front, "0" for zero, and ""
// for two empty operands. Subtract("100", "99") is "1". A first operand of
// 32,767 characters without zeros in front that is not smaller than b:
// kNegativeCount.
DigitString Subtract(std::string_view a, std::string_view b);

// a * b: "0" for a zero product; otherwise the product written with
// max(la + lb - 1, its digits) characters, filled with "0" on the left
// (Multiply("1", "001") is "001"). A product text over 32,767 characters:
// kTooLong.
DigitString Multiply(std::string_view a, std::string_view b);

// a div b, rounded down, without zeros in front; "0" when b is zero or
// empty. Divide("100", "7") is "14".
DigitString Divide(std::string_view a, std::string_view b);

// a div b, as Divide, for a nonzero b; "1" when a and b are the same text
// and "0" when b has value zero and a does not. SmallQuotient("7", "3") is
// "2". A dividend of 32,767 characters without zeros in front that is not
// smaller than b: kNegativeCount.
DigitString SmallQuotient(std::string_view a, std::string_view b);

// a mod b, without zeros in front; the dividend's value when b is zero.
// Remainder("100", "7") is "2". A dividend of 32,767 characters without
// zeros in front: kNegativeCount.
DigitString Remainder(std::string_view a, std::string_view b);

// a followed by n "0" characters; "0" when a is empty or all zeros (then n is
// not looked at). ScaleUp("012", 2) is "01200". Negative n: kNegativeCount;
// a result over 32,767 characters: kTooLong. Any characters are taken.
DigitString ScaleUp(std::string_view a, std::int16_t n);

// a without its last n characters; "0" when a has n characters or fewer.
// ScaleDown("0012", 1) is "001". Negative n: kNegativeCount. Any characters
// are taken.
DigitString ScaleDown(std::string_view a, std::int16_t n);

// a to the power e by square and multiply: "1" for an exponent of zero
// (including "" and "00"), a unchanged for the exponent "1", otherwise the
// product as Multiply writes it (Power("05", "2") is "025"). An odd
// exponent of 32,767 characters without zeros in front: kNegativeCount; a
// square or product over 32,767 characters: kTooLong.
DigitString Power(std::string_view a, std::string_view e);

}  // namespace digitext

#endif  // DIGITEXT_ARITHMETIC_ARITHMETIC_H_
