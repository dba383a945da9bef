#include "digitext/digits/digits.h"

#include <cstddef>

#include "digitext/arithmetic/internal/routines.h"
#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/internal/scan.h"

namespace digitext {
namespace {

TruthValue Truth(bool b) { return b ? kTrue : kFalse; }

// The parity of the last character, which must be a digit.
bool LastDigitIsOdd(const char* routine, std::string_view a) {
  const char last = a.back();
  if (!scan::IsDigit(last)) ThrowNotADigit(routine, "operand a", last, a.size());
  return ((last - '0') & 1) != 0;
}

// The ranking both comparisons share: 1 when a ranks above b, -1 when below,
// 0 for the same text. Texts of equal length that differ are ordered by
// their first differing digit; only the characters up to and including that
// position are read, and each must be a digit, a's before b's at each
// position. Before the difference the two texts agree, so a character there
// that is not a digit is met in a first; only at the difference itself can
// b's be the first one. The same text is never read for digits.
int Rank(const Limits& limits, const char* routine, std::string_view a, std::string_view b) {
  CheckLength(limits, routine, "operand a", a);
  CheckLength(limits, routine, "operand b", b);
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  // One pass finds the first position that settles the order or is not a
  // digit in a, whichever comes first.
  const std::size_t n = a.size();
  const std::size_t d = scan::FirstDifferenceOrNonDigit(a.data(), b.data(), n);
  if (d == n) return 0;
  if (!scan::IsDigit(a[d])) {
    // Before any difference, unless the two are the same text.
    if (a[d] == b[d] && scan::FirstDifference(a.data() + d, b.data() + d, n - d) == n - d) {
      return 0;
    }
    ThrowNotADigit(routine, "operand a", a[d], d + 1);
  }
  if (!scan::IsDigit(b[d])) ThrowNotADigit(routine, "operand b", b[d], d + 1);
  return a[d] > b[d] ? 1 : -1;
}

}  // namespace

namespace routines {

std::int64_t Magnitude(const Limits& limits, std::string_view a) {
  CheckLength(limits, "Magnitude", "operand a", a);
  return static_cast<std::int64_t>(a.size()) - 1;
}

bool IsEven(const Limits& limits, std::string_view a) {
  CheckLength(limits, "IsEven", "operand a", a);
  return !a.empty() && !LastDigitIsOdd("IsEven", a);
}

bool IsOdd(const Limits& limits, std::string_view a) {
  CheckLength(limits, "IsOdd", "operand a", a);
  return !a.empty() && LastDigitIsOdd("IsOdd", a);
}

bool IsEqual(const Limits& limits, std::string_view a, std::string_view b) {
  CheckLength(limits, "IsEqual", "operand a", a);
  CheckLength(limits, "IsEqual", "operand b", b);
  return a == b;
}

bool IsZero(const Limits& limits, std::string_view a) {
  CheckLength(limits, "IsZero", "operand a", a);
  return scan::FirstNotEqual(a.data(), a.size(), '0') == a.size();
}

bool IsGreater(const Limits& limits, std::string_view a, std::string_view b) {
  return Rank(limits, "IsGreater", a, b) > 0;
}

bool IsLess(const Limits& limits, std::string_view a, std::string_view b) {
  return Rank(limits, "IsLess", a, b) < 0;
}

}  // namespace routines

std::int16_t Magnitude(std::string_view a) {
  // At most 32,766, and -1 for the empty text.
  return static_cast<std::int16_t>(routines::Magnitude(kBoundedLimits, a));
}

TruthValue IsEven(std::string_view a) { return Truth(routines::IsEven(kBoundedLimits, a)); }

TruthValue IsOdd(std::string_view a) { return Truth(routines::IsOdd(kBoundedLimits, a)); }

TruthValue IsEqual(std::string_view a, std::string_view b) {
  return Truth(routines::IsEqual(kBoundedLimits, a, b));
}

TruthValue IsZero(std::string_view a) { return Truth(routines::IsZero(kBoundedLimits, a)); }

TruthValue IsGreater(std::string_view a, std::string_view b) {
  return Truth(routines::IsGreater(kBoundedLimits, a, b));
}

TruthValue IsLess(std::string_view a, std::string_view b) {
  return Truth(routines::IsLess(kBoundedLimits, a, b));
}

}  // namespace digitext
