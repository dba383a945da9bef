// The remainder of an integer division, and scaling by powers of ten on the
// text alone.
#include <cstdint>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/values.h"
#include "digitext/limbs/divide.h"
#include "digitext/limbs/limbs.h"
#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/internal/scan.h"

namespace digitext {

DigitString Remainder(std::string_view a, std::string_view b) {
  CheckOperands("Remainder", a, b, "dividend", "divisor");
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  // The remainder is the dividend less the product of quotient and divisor;
  // that subtraction from a dividend of 32,767 characters needs a
  // 32,768-character buffer, whatever the divisor.
  if (x.size() == static_cast<std::size_t>(kMaxTextLength)) {
    throw TextError(TextError::Kind::kNegativeCount,
                    "Remainder: the dividend is 32,767 characters without zeros in front; "
                    "taking the product away would need a 32,768-character buffer");
  }
  // By a zero divisor, or one greater than the dividend, the remainder is
  // the dividend ("0" for an empty one).
  if (CompareValues(y, x) > 0 || IsZero(y)) return x.empty() ? "0" : std::string(x);
  if (x.size() <= kMachineDigits) {
    // y is not zero (above), and no longer than x.
    return DecimalOf(MachineValue(x) % MachineValue(y));  // NOLINT(clang-analyzer-core.DivideZero)
  }
  limbs::Natural r;
  limbs::DivRem(limbs::FromDigits(x), limbs::FromDigits(y), nullptr, &r);
  return limbs::ToCanonicalDigits(r);
}

DigitString ScaleUp(std::string_view a, std::int16_t n) {
  CheckLength("ScaleUp", "operand a", a);
  if (IsZero(a)) return "0";
  if (n < 0) {
    throw TextError(TextError::Kind::kNegativeCount,
                    "ScaleUp: negative count " + std::to_string(n));
  }
  const std::size_t zeros = static_cast<std::size_t>(n);
  if (a.size() + zeros > static_cast<std::size_t>(kMaxTextLength)) {
    throw TextError(TextError::Kind::kTooLong, "ScaleUp: " + GroupedNumber(a.size()) +
                                                   " characters and " + GroupedNumber(zeros) +
                                                   " zeros would make " +
                                                   GroupedNumber(a.size() + zeros) +
                                                   " characters; the longest text is 32,767");
  }
  std::string scaled(a.size() + zeros, '0');
  scan::Copy(scaled.data(), a.data(), a.size());
  return scaled;
}

DigitString ScaleDown(std::string_view a, std::int16_t n) {
  CheckLength("ScaleDown", "operand a", a);
  if (n < 0) {
    throw TextError(TextError::Kind::kNegativeCount,
                    "ScaleDown: negative count " + std::to_string(n));
  }
  const auto cut = static_cast<std::size_t>(n);
  if (a.size() <= cut) return "0";
  std::string kept(a.size() - cut, '0');
  scan::Copy(kept.data(), a.data(), kept.size());
  return kept;
}

}  // namespace digitext
