// Integer division through the limb engine, on values: zeros in front of
// either operand are dropped first, and the quotient has none.
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/values.h"
#include "digitext/limbs/divide.h"
#include "digitext/limbs/limbs.h"
#include "digitext/text/internal/diagnostics.h"

namespace digitext {
namespace {

// The quotient of digit texts without zeros in front, b not zero.
std::string QuotientOfValues(std::string_view a, std::string_view b) {
  if (a.size() <= kMachineDigits) return DecimalOf(MachineValue(a) / MachineValue(b));
  limbs::Natural q;
  limbs::DivRem(limbs::FromDigits(a), limbs::FromDigits(b), &q, nullptr);
  return limbs::ToCanonicalDigits(q);
}

}  // namespace

DigitString Divide(std::string_view a, std::string_view b) {
  CheckOperands("Divide", a, b, "dividend", "divisor");
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  // A zero or empty divisor, and one greater than the dividend, give "0".
  if (CompareValues(y, x) > 0 || IsZero(y)) return "0";
  return QuotientOfValues(x, y);
}

DigitString SmallQuotient(std::string_view a, std::string_view b) {
  CheckOperands("SmallQuotient", a, b, "dividend", "divisor");
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  if (CompareValues(y, x) > 0) return "0";
  if (x == y) return "1";
  // The quotient is counted by subtracting b from a; the first subtraction
  // from a dividend of 32,767 characters needs a 32,768-character buffer.
  if (x.size() == static_cast<std::size_t>(kMaxTextLength)) {
    throw TextError(TextError::Kind::kNegativeCount,
                    "SmallQuotient: the dividend is 32,767 characters without zeros in front; "
                    "its first subtraction would need a 32,768-character buffer");
  }
  // Taking away a zero divisor leaves the dividend as it is, so the count
  // ends only for a dividend of "0" (one subtraction reaches it: the
  // quotient "1"); for any other it would never end, and the answer is "0",
  // as Divide gives for a zero divisor.
  if (IsZero(y)) return x == "0" ? "1" : "0";
  return QuotientOfValues(x, y);
}

}  // namespace digitext
