// The tests and comparisons, one character at a time through the text
// services.
#include <cstdint>

#include "reference/checks.h"
#include "reference/reference.h"

namespace digitext::reference {
namespace {

using namespace text;

// The parity test both IsEven and IsOdd make: true when the last digit is odd.
bool LastDigitOdd(std::string_view a) {
  const std::int16_t n = TextLength(a);
  const std::int16_t d = DigitValue(Substring(a, n, 1));
  return (d & 1) != 0;
}

// The scan both comparisons share: the values at the first position where
// the digit values of a and b differ. Reached only for texts of equal length
// that are not the same text; every character read must be a digit.
void FirstDifference(std::string_view a, std::string_view b, std::int16_t* da, std::int16_t* db) {
  const std::int32_t n = TextLength(a);
  for (std::int32_t i = 1; i <= n; ++i) {
    *da = DigitValue(Substring(a, Low16(i), 1));
    *db = DigitValue(Substring(b, Low16(i), 1));
    if (*da != *db) return;
  }
}

}  // namespace

std::int16_t Magnitude(std::string_view a) {
  CheckLengths(a);
  return static_cast<std::int16_t>(TextLength(a) - 1);
}

TruthValue IsEven(std::string_view a) {
  CheckLengths(a);
  if (TextLength(a) == 0) return kFalse;
  return LastDigitOdd(a) ? kFalse : kTrue;
}

TruthValue IsOdd(std::string_view a) {
  CheckLengths(a);
  if (TextLength(a) == 0) return kFalse;
  return LastDigitOdd(a) ? kTrue : kFalse;
}

TruthValue IsEqual(std::string_view a, std::string_view b) {
  CheckLengths(a, b);
  return TextEqual(a, b) ? kTrue : kFalse;
}

TruthValue IsZero(std::string_view a) {
  CheckLengths(a);
  const std::int32_t n = TextLength(a);
  for (std::int32_t i = 1; i <= n; ++i) {
    if (!TextEqual(Substring(a, Low16(i), 1), "0")) return kFalse;
  }
  return kTrue;
}

TruthValue IsGreater(std::string_view a, std::string_view b) {
  CheckLengths(a, b);
  if (TextLength(a) > TextLength(b)) return kTrue;
  const bool shorter = TextLength(a) < TextLength(b);
  const bool equal = TextEqual(a, b);
  if (shorter | equal) return kFalse;
  std::int16_t da = 0;
  std::int16_t db = 0;
  FirstDifference(a, b, &da, &db);
  return da > db ? kTrue : kFalse;
}

TruthValue IsLess(std::string_view a, std::string_view b) {
  CheckLengths(a, b);
  if (TextLength(a) < TextLength(b)) return kTrue;
  const bool longer = TextLength(a) > TextLength(b);
  const bool equal = TextEqual(a, b);
  if (longer | equal) return kFalse;
  std::int16_t da = 0;
  std::int16_t db = 0;
  FirstDifference(a, b, &da, &db);
  return da < db ? kTrue : kFalse;
}

}  // namespace digitext::reference
