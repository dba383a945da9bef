// The remainder, worked out again from the quotient, and scaling by powers
// of ten on the text alone.
#include <cstdint>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/columns.h"
#include "digitext/arithmetic/values.h"
#include "digitext/text/diagnostics.h"

namespace digitext {

DigitString Remainder(std::string_view a, std::string_view b) {
  CheckOperands("Remainder", a, b, "dividend", "divisor");
  const std::string_view dividend = WithoutLeadingZeros(a);
  const std::string_view divisor = WithoutLeadingZeros(b);
  const std::string quotient = columns::Divide(dividend, divisor);
  const std::string product = columns::Multiply(quotient, divisor);
  try {
    return columns::Subtract(dividend, product);
  } catch (const TextError& e) {
    RethrowWithContext(e,
                       "Remainder: the dividend is 32,767 characters; taking the product away "
                       "would need a 32,768-character buffer");
  }
}

DigitString ScaleUp(std::string_view a, std::int16_t n) {
  CheckLength("ScaleUp", "operand a", a);
  if (IsZero(a)) return "0";
  std::string zeros;
  try {
    zeros = text::RepeatChar(n, "0");
  } catch (const TextError& e) {
    RethrowWithContext(e, "ScaleUp: negative count " + std::to_string(n));
  }
  try {
    return text::Concat(a, zeros);
  } catch (const TextError& e) {
    RethrowWithContext(e, "ScaleUp: " + GroupedNumber(a.size()) + " characters and " +
                              GroupedNumber(zeros.size()) +
                              " zeros would pass the longest text of 32,767");
  }
}

DigitString ScaleDown(std::string_view a, std::int16_t n) {
  CheckLength("ScaleDown", "operand a", a);
  if (n < 0) {
    throw TextError(TextError::Kind::kNegativeCount, "ScaleDown: negative count " + std::to_string(n));
  }
  const std::int16_t length = text::TextLength(a);
  if (length <= n) return "0";
  return text::Leftmost(a, static_cast<std::int16_t>(length - n));
}

}  // namespace digitext
