// The remainder of an integer division, and scaling by powers of ten on the
// text alone.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/routines.h"
#include "digitext/arithmetic/internal/values.h"
#include "digitext/internal/compiler.h"
#include "digitext/limbs/divide.h"
#include "digitext/limbs/limbs.h"
#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/internal/machine.h"
#include "digitext/text/internal/scan.h"

namespace digitext {
namespace {

[[noreturn]] DIGITEXT_ALWAYS_INLINE void ThrowNegativeCount(const char* routine, std::int16_t n) {
  ThrowMade([&] {
    return TextError(TextError::Kind::kNegativeCount,
                     std::string(routine) + ": negative count " + std::to_string(n));
  });
}

// Remainder past its shortcut.
DIGITEXT_NOINLINE std::string RemainderTexts(const Limits& limits, std::string_view a,
                                             std::string_view b) {
  CheckOperands(limits, "Remainder", a, b, "dividend", "divisor");
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  // The remainder is the dividend less the product of quotient and divisor;
  // with 16-bit counts that subtraction from a dividend of 32,767
  // characters needs a buffer one column wider, whatever the divisor.
  if (BufferOverflows(limits, x.size())) {
    ThrowBufferOverflow(
        limits, "Remainder",
        [&] {
          return "the dividend is " + GroupedNumber(limits.longest) +
                 " characters without zeros in front";
        },
        "taking the product away");
  }
  // By a zero divisor, or one greater than the dividend, the remainder is
  // the dividend ("0" for an empty one).
  if (IsZeroValue(y) || CompareValues(y, x) > 0) return x.empty() ? "0" : std::string(x);
  if (x.size() <= kLongestMachineText) {
    // y is not zero (above), and no longer than x.
    return MachineText(MachineValue(x) %
                       MachineValue(y));  // NOLINT(clang-analyzer-core.DivideZero)
  }
  return limbs::RemainderDigits(x, y);
}

// Remainder with its shortcut for operands of a few digits, inline in both
// routines::Remainder and the public Remainder (which folds in the bounded limits).
inline std::string RemainderOf(const Limits& limits, std::string_view a, std::string_view b) {
  std::uint64_t vx = 0;
  std::uint64_t vy = 0;
  if (a.size() <= kLongestMachineText && b.size() <= kLongestMachineText &&
      ReadMachineValue(a, &vx) && ReadMachineValue(b, &vy)) {
    // By a zero divisor the dividend's value, "0" for an empty one.
    return MachineText(vy == 0 ? vx : vx % vy);
  }
  return RemainderTexts(limits, a, b);
}

}  // namespace

std::string routines::Remainder(const Limits& limits, std::string_view a, std::string_view b) {
  return RemainderOf(limits, a, b);
}

std::string routines::ScaleUp(const Limits& limits, std::string_view a, std::size_t n) {
  CheckLength(limits, "ScaleUp", "operand a", a);
  if (scan::FirstNotEqual(a.data(), a.size(), '0') == a.size()) return "0";
  if (n > limits.longest - a.size()) {
    ThrowTooLong(limits, [&] {
      const std::string total = n > SIZE_MAX - a.size() ? "more than " + GroupedNumber(SIZE_MAX)
                                                        : GroupedNumber(a.size() + n);
      return "ScaleUp: " + GroupedNumber(a.size()) + " characters and " + GroupedNumber(n) +
             " zeros would make " + total + " characters";
    });
  }
  std::string scaled(a.size() + n, '0');
  if (!a.empty()) std::memcpy(scaled.data(), a.data(), a.size());
  return scaled;
}

std::string routines::ScaleDown(const Limits& limits, std::string_view a, std::size_t n) {
  CheckLength(limits, "ScaleDown", "operand a", a);
  if (a.size() <= n) return "0";
  return std::string(a.substr(0, a.size() - n));
}

DIGITEXT_HOT_ENTRY DigitString Remainder(std::string_view a, std::string_view b) {
  return RemainderOf(kBoundedLimits, a, b);
}

DigitString ScaleUp(std::string_view a, std::int16_t n) {
  if (n >= 0) return routines::ScaleUp(kBoundedLimits, a, static_cast<std::size_t>(n));
  // A zero a gives "0" before its count is looked at.
  CheckLength(kBoundedLimits, "ScaleUp", "operand a", a);
  if (scan::FirstNotEqual(a.data(), a.size(), '0') == a.size()) return "0";
  ThrowNegativeCount("ScaleUp", n);
}

DigitString ScaleDown(std::string_view a, std::int16_t n) {
  CheckLength(kBoundedLimits, "ScaleDown", "operand a", a);
  if (n < 0) ThrowNegativeCount("ScaleDown", n);
  return routines::ScaleDown(kBoundedLimits, a, static_cast<std::size_t>(n));
}

}  // namespace digitext
