// The remainder, worked out again from the quotient, and scaling by powers
// of ten on the text alone.
#include <cstdint>
#include <string>

#include "reference/checks.h"
#include "reference/columns.h"
#include "reference/reference.h"

namespace digitext::reference {

DigitString Remainder(std::string_view a, std::string_view b) {
  CheckOperands(a, b);
  // Worked on values, like the division it undoes.
  const std::string_view dividend = ValueOf(a);
  const std::string_view divisor = ValueOf(b);
  const std::string quotient = columns::Divide(dividend, divisor);
  const std::string product = columns::Multiply(quotient, divisor);
  return columns::Subtract(dividend, product);
}

DigitString ScaleUp(std::string_view a, std::int16_t n) {
  CheckLengths(a);
  if (IsZero(a)) return "0";
  return text::Concat(a, text::RepeatChar(n, "0"));
}

DigitString ScaleDown(std::string_view a, std::int16_t n) {
  CheckLengths(a);
  // A negative count is refused, as ScaleUp's zeros refuse one.
  if (n < 0)
    throw TextError(TextError::Kind::kNegativeCount, "reference ScaleDown: negative count");
  const std::int16_t length = text::TextLength(a);
  if (length <= n) return "0";
  return text::Leftmost(a, static_cast<std::int16_t>(length - n));
}

}  // namespace digitext::reference
