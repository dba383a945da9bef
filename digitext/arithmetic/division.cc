// Integer division through the limb engine, on values: zeros in front of
// either operand are dropped first, and the quotient has none.
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/routines.h"
#include "digitext/arithmetic/internal/values.h"
#include "digitext/internal/compiler.h"
#include "digitext/limbs/divide.h"
#include "digitext/limbs/limbs.h"
#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/internal/machine.h"

namespace digitext {
namespace {

// The quotient of digit texts without zeros in front, b not zero.
std::string QuotientOfValues(std::string_view a, std::string_view b) {
  if (a.size() <= kLongestMachineText) return MachineText(MachineValue(a) / MachineValue(b));
  return limbs::QuotientDigits(a, b);
}

// Divide past its shortcut.
DIGITEXT_NOINLINE std::string DivideTexts(const Limits& limits, std::string_view a,
                                          std::string_view b) {
  CheckOperands(limits, "Divide", a, b, "dividend", "divisor");
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  // A zero or empty divisor, and one greater than the dividend, give "0".
  if (IsZeroValue(y) || CompareValues(y, x) > 0) return "0";
  return QuotientOfValues(x, y);
}

// Divide with its shortcut for operands of a few digits, inline in both
// routines::Divide and the public Divide (which folds in the bounded limits).
inline std::string DivideOf(const Limits& limits, std::string_view a, std::string_view b) {
  std::uint64_t vx = 0;
  std::uint64_t vy = 0;
  if (a.size() <= kLongestMachineText && b.size() <= kLongestMachineText &&
      ReadMachineValue(a, &vx) && ReadMachineValue(b, &vy)) {
    return vy == 0 ? "0" : MachineText(vx / vy);
  }
  return DivideTexts(limits, a, b);
}

}  // namespace

std::string routines::Divide(const Limits& limits, std::string_view a, std::string_view b) {
  return DivideOf(limits, a, b);
}

std::string routines::SmallQuotient(const Limits& limits, std::string_view a, std::string_view b) {
  CheckOperands(limits, "SmallQuotient", a, b, "dividend", "divisor");
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  if (CompareValues(y, x) > 0) return "0";
  if (x == y) return "1";
  // The quotient is counted by subtracting b from a; with 16-bit counts the
  // first subtraction from a dividend of 32,767 characters needs a buffer
  // one column wider.
  if (BufferOverflows(limits, x.size())) {
    ThrowBufferOverflow(
        limits, "SmallQuotient",
        [&] {
          return "the dividend is " + GroupedNumber(limits.longest) +
                 " characters without zeros in front";
        },
        "its first subtraction");
  }
  // Taking away a zero divisor leaves the dividend as it is, so the count
  // ends only for a dividend of "0" (one subtraction reaches it: the
  // quotient "1"); for any other it would never end, and the answer is "0",
  // as Divide gives for a zero divisor.
  if (IsZeroValue(y)) return x == "0" ? "1" : "0";
  return QuotientOfValues(x, y);
}

DIGITEXT_HOT_ENTRY DigitString Divide(std::string_view a, std::string_view b) {
  return DivideOf(kBoundedLimits, a, b);
}

DIGITEXT_HOT_ENTRY DigitString SmallQuotient(std::string_view a, std::string_view b) {
  return routines::SmallQuotient(kBoundedLimits, a, b);
}

}  // namespace digitext
