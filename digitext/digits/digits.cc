#include "digitext/digits/digits.h"

#include <cstddef>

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
int Rank(const char* routine, std::string_view a, std::string_view b) {
  CheckLength(routine, "operand a", a);
  CheckLength(routine, "operand b", b);
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  const std::size_t d = scan::FirstDifference(a.data(), b.data(), a.size());
  if (d == a.size()) return 0;
  const std::size_t bad = scan::FirstNonDigit(a.data(), d + 1);
  if (bad <= d) ThrowNotADigit(routine, "operand a", a[bad], bad + 1);
  if (!scan::IsDigit(b[d])) ThrowNotADigit(routine, "operand b", b[d], d + 1);
  return a[d] > b[d] ? 1 : -1;
}

}  // namespace

std::int16_t Magnitude(std::string_view a) {
  CheckLength("Magnitude", "operand a", a);
  return static_cast<std::int16_t>(static_cast<int>(a.size()) - 1);
}

TruthValue IsEven(std::string_view a) {
  CheckLength("IsEven", "operand a", a);
  if (a.empty()) return kFalse;
  return Truth(!LastDigitIsOdd("IsEven", a));
}

TruthValue IsOdd(std::string_view a) {
  CheckLength("IsOdd", "operand a", a);
  if (a.empty()) return kFalse;
  return Truth(LastDigitIsOdd("IsOdd", a));
}

TruthValue IsEqual(std::string_view a, std::string_view b) {
  CheckLength("IsEqual", "operand a", a);
  CheckLength("IsEqual", "operand b", b);
  return Truth(a == b);
}

TruthValue IsZero(std::string_view a) {
  CheckLength("IsZero", "operand a", a);
  return Truth(scan::FirstNotEqual(a.data(), a.size(), '0') == a.size());
}

TruthValue IsGreater(std::string_view a, std::string_view b) {
  return Truth(Rank("IsGreater", a, b) > 0);
}

TruthValue IsLess(std::string_view a, std::string_view b) {
  return Truth(Rank("IsLess", a, b) < 0);
}

}  // namespace digitext
