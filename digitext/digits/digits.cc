#include "digitext/digits/digits.h"

#include <cstddef>

#include "digitext/text/diagnostics.h"

namespace digitext {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TruthValue Truth(bool b) { return b ? kTrue : kFalse; }

// The parity of the last character, which must be a digit.
bool LastDigitIsOdd(const char* routine, std::string_view a) {
  const char last = a.back();
  if (!IsDigit(last)) ThrowNotADigit(routine, "operand a", last, a.size());
  return ((last - '0') & 1) != 0;
}

// Orders two texts of equal length that are not the same text by their first
// differing digit. Only the characters up to and including that position are
// read, and each must be a digit: a in front of b at every position.
bool FirstDifferenceIsGreater(const char* routine, std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!IsDigit(a[i])) ThrowNotADigit(routine, "operand a", a[i], i + 1);
    if (!IsDigit(b[i])) ThrowNotADigit(routine, "operand b", b[i], i + 1);
    if (a[i] != b[i]) return a[i] > b[i];
  }
  return false;  // unreachable for different texts of equal length
}

// The ranking both comparisons share: 1 when a ranks above b, -1 when below,
// 0 for the same text.
int Rank(const char* routine, std::string_view a, std::string_view b) {
  CheckLength(routine, "operand a", a);
  CheckLength(routine, "operand b", b);
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  if (a == b) return 0;
  return FirstDifferenceIsGreater(routine, a, b) ? 1 : -1;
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
  return Truth(a.find_first_not_of('0') == std::string_view::npos);
}

TruthValue IsGreater(std::string_view a, std::string_view b) {
  return Truth(Rank("IsGreater", a, b) > 0);
}

TruthValue IsLess(std::string_view a, std::string_view b) {
  return Truth(Rank("IsLess", a, b) < 0);
}

}  // namespace digitext
