// Internal: the sixteen routines, each written once against the Limits it
// works within (digitext/text/internal/diagnostics.h). The public routines
// of digits.h and arithmetic.h are these with kBoundedLimits and the 16-bit
// types of their results and counts; those of unbounded.h are these with
// the unbounded limits. Every rule for zeros in front, empty texts, zero
// divisors and digit checks lives here, in one place.
//
// Each takes its operands unchecked and checks them as the public routines
// document: lengths against limits.longest, then digits, then what its own
// work raises.
#ifndef DIGITEXT_ARITHMETIC_INTERNAL_ROUTINES_H_
#define DIGITEXT_ARITHMETIC_INTERNAL_ROUTINES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "digitext/internal/compiler.h"
#include "digitext/text/internal/diagnostics.h"

namespace digitext::routines {

// Tests and comparisons (digitext/digits/digits.cc).
std::int64_t Magnitude(const Limits& limits, std::string_view a);
bool IsEven(const Limits& limits, std::string_view a);
bool IsOdd(const Limits& limits, std::string_view a);
bool IsEqual(const Limits& limits, std::string_view a, std::string_view b);
bool IsZero(const Limits& limits, std::string_view a);
bool IsGreater(const Limits& limits, std::string_view a, std::string_view b);
bool IsLess(const Limits& limits, std::string_view a, std::string_view b);

// Arithmetic (digitext/arithmetic/*.cc).
std::string Add(const Limits& limits, std::string_view a, std::string_view b);
std::string Subtract(const Limits& limits, std::string_view a, std::string_view b);
std::string Multiply(const Limits& limits, std::string_view a, std::string_view b);
std::string Divide(const Limits& limits, std::string_view a, std::string_view b);
std::string SmallQuotient(const Limits& limits, std::string_view a, std::string_view b);
std::string Remainder(const Limits& limits, std::string_view a, std::string_view b);
std::string Power(const Limits& limits, std::string_view a, std::string_view e);

// The scaling routines with a count of zero or more; a negative count,
// possible only for the bounded routines, is theirs to refuse (ScaleUp only
// once a is found not to be zero). The length of a is checked here.
std::string ScaleUp(const Limits& limits, std::string_view a, std::size_t n);
std::string ScaleDown(const Limits& limits, std::string_view a, std::size_t n);

}  // namespace digitext::routines

#endif  // DIGITEXT_ARITHMETIC_INTERNAL_ROUTINES_H_
