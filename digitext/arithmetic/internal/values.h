// Internal: reading digit texts as values.
#ifndef DIGITEXT_ARITHMETIC_INTERNAL_VALUES_H_
#define DIGITEXT_ARITHMETIC_INTERNAL_VALUES_H_

#include <cstddef>
#include <string_view>

#include "digitext/text/internal/machine.h"
#include "digitext/text/internal/scan.h"

namespace digitext {

// The value of a digit text written without zeros in front: "007" -> "7",
// "000" -> "0", "" -> "". Subtract, Divide, SmallQuotient and Remainder work
// on their operands in this form.
inline std::string_view WithoutLeadingZeros(std::string_view t) {
  // Most texts have none: one character read, and no scan called.
  if (!t.empty() && t[0] != '0') return t;
  const std::size_t first = scan::FirstNotEqual(t.data(), t.size(), '0');
  if (first == t.size()) return t.empty() ? t : t.substr(t.size() - 1);
  return t.substr(first);
}

// Whether a digit text without zeros in front stands for zero: "" or "0".
inline bool IsZeroValue(std::string_view v) { return v.empty() || v == "0"; }

// -1, 0 or 1 as the value of a is less than, equal to or greater than the
// value of b, for digit texts without zeros in front (the empty text is the
// least).
inline int CompareValues(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return (c > 0) - (c < 0);
}

}  // namespace digitext

#endif  // DIGITEXT_ARITHMETIC_INTERNAL_VALUES_H_
