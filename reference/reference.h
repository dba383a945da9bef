// The reference model: every routine of the library worked the slow, plain
// way, through the text services, one column and one character at a time:
// each column's digit and carry are read off the decimal text of a small
// column value, quotient digits are counted by subtraction, and powers are
// squared with the exponent halved as a text. The library's rules for
// zeros in front, empty texts and over-long operands are written in. It is
// slow (the column algorithms are quadratic or worse) and exists only for
// the tests, as the oracle the fast routines are checked against: same
// text, or a TextError of the same kind.
#ifndef DIGITEXT_REFERENCE_REFERENCE_H_
#define DIGITEXT_REFERENCE_REFERENCE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "digitext/digits/digits.h"
#include "digitext/text/text.h"

namespace digitext::reference {

std::int16_t Magnitude(std::string_view a);
TruthValue IsEven(std::string_view a);
TruthValue IsOdd(std::string_view a);
TruthValue IsEqual(std::string_view a, std::string_view b);
TruthValue IsZero(std::string_view a);
TruthValue IsGreater(std::string_view a, std::string_view b);
TruthValue IsLess(std::string_view a, std::string_view b);

DigitString Add(std::string_view a, std::string_view b);
DigitString Subtract(std::string_view a, std::string_view b);
DigitString Multiply(std::string_view a, std::string_view b);
DigitString Divide(std::string_view a, std::string_view b);
DigitString SmallQuotient(std::string_view a, std::string_view b);
DigitString Remainder(std::string_view a, std::string_view b);
DigitString ScaleUp(std::string_view a, std::int16_t n);
DigitString ScaleDown(std::string_view a, std::int16_t n);
DigitString Power(std::string_view a, std::string_view e);

}  // namespace digitext::reference

#endif  // DIGITEXT_REFERENCE_REFERENCE_H_
