// The unbounded routines: the library's one implementation of each routine
// (digitext/arithmetic/internal/routines.h) with the unbounded limits.
#include "digitext/unbounded/unbounded.h"

#include "digitext/arithmetic/internal/routines.h"
#include "digitext/text/internal/diagnostics.h"

namespace digitext::unbounded {
namespace {

// Texts of up to kMaxLength characters, and no 16-bit counts.
constexpr Limits kLimits{kMaxLength, false};

// Turns the bool of a shared routine into the TruthValue that the six comparisons and parity tests
// here return.
TruthValue Truth(bool b) { return b ? kTrue : kFalse; }

}  // namespace

// Passes the 64-bit result on as it is, with no narrowing to 16 bits.
std::int64_t Magnitude(std::string_view a) { return routines::Magnitude(kLimits, a); }

TruthValue IsEven(std::string_view a) { return Truth(routines::IsEven(kLimits, a)); }

TruthValue IsOdd(std::string_view a) { return Truth(routines::IsOdd(kLimits, a)); }

TruthValue IsEqual(std::string_view a, std::string_view b) {
  return Truth(routines::IsEqual(kLimits, a, b));
}

TruthValue IsZero(std::string_view a) { return Truth(routines::IsZero(kLimits, a)); }

TruthValue IsGreater(std::string_view a, std::string_view b) {
  return Truth(routines::IsGreater(kLimits, a, b));
}

TruthValue IsLess(std::string_view a, std::string_view b) {
  return Truth(routines::IsLess(kLimits, a, b));
}

DigitString Add(std::string_view a, std::string_view b) { return routines::Add(kLimits, a, b); }

// Operand order matters from here on: a and b go to the routine in the order given, and swapping
// them would change a difference or a quotient.
DigitString Subtract(std::string_view a, std::string_view b) {
  return routines::Subtract(kLimits, a, b);
}

DigitString Multiply(std::string_view a, std::string_view b) {
  return routines::Multiply(kLimits, a, b);
}

DigitString Divide(std::string_view a, std::string_view b) {
  return routines::Divide(kLimits, a, b);
}

// Like the other wrappers, adds no check of its own, so operands are judged by the shared routine
// under kLimits.
DigitString SmallQuotient(std::string_view a, std::string_view b) {
  return routines::SmallQuotient(kLimits, a, b);
}

DigitString Remainder(std::string_view a, std::string_view b) {
  return routines::Remainder(kLimits, a, b);
}

// n is an unsigned size, so a negative argument would arrive as a huge count, not as a negative
// one.
DigitString ScaleUp(std::string_view a, std::size_t n) { return routines::ScaleUp(kLimits, a, n); }

DigitString ScaleDown(std::string_view a, std::size_t n) {
  return routines::ScaleDown(kLimits, a, n);
}

// The exponent is a digit text like a, unlike the machine integer n that ScaleUp and ScaleDown
// take.
DigitString Power(std::string_view a, std::string_view e) { return routines::Power(kLimits, a, e); }

}  // namespace digitext::unbounded
