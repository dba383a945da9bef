// Internal: reading digit texts as values.
#ifndef DIGITEXT_ARITHMETIC_VALUES_H_
#define DIGITEXT_ARITHMETIC_VALUES_H_

#include <string_view>

namespace digitext {

// The value of a digit text written without zeros in front: "007" -> "7",
// "000" -> "0", "" -> "". Subtract, Divide, SmallQuotient and Remainder work
// on their operands in this form.
inline std::string_view WithoutLeadingZeros(std::string_view t) {
  const std::size_t first = t.find_first_not_of('0');
  if (first == std::string_view::npos) return t.empty() ? t : t.substr(t.size() - 1);
  return t.substr(first);
}

}  // namespace digitext

#endif  // DIGITEXT_ARITHMETIC_VALUES_H_
