// Internal: reading digit texts as values.
#ifndef DIGITEXT_ARITHMETIC_INTERNAL_VALUES_H_
#define DIGITEXT_ARITHMETIC_INTERNAL_VALUES_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "digitext/text/internal/scan.h"

namespace digitext {

// The value of a digit text written without zeros in front: "007" -> "7",
// "000" -> "0", "" -> "". Subtract, Divide, SmallQuotient and Remainder work
// on their operands in this form.
inline std::string_view WithoutLeadingZeros(std::string_view t) {
  const std::size_t first = scan::FirstNotEqual(t.data(), t.size(), '0');
  if (first == t.size()) return t.empty() ? t : t.substr(t.size() - 1);
  return t.substr(first);
}

// -1, 0 or 1 as the value of a is less than, equal to or greater than the
// value of b, for digit texts without zeros in front (the empty text is the
// least).
inline int CompareValues(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return (c > 0) - (c < 0);
}

// Digit texts of up to this many digits have values below 2^64, and the
// routines work them in machine integers.
inline constexpr std::size_t kMachineDigits = 19;

// The value of a digit text of at most kMachineDigits digits.
inline std::uint64_t MachineValue(std::string_view digits) {
  std::uint64_t v = 0;
  for (const char c : digits) v = v * 10 + static_cast<std::uint64_t>(c - '0');
  return v;
}

// The canonical text of v.
inline std::string DecimalOf(std::uint64_t v) {
  char buffer[20];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

}  // namespace digitext

#endif  // DIGITEXT_ARITHMETIC_INTERNAL_VALUES_H_
