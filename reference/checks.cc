/*
 * Refuses operands by throwing a TextError at the first fault found, and strips leading zeros by
 * returning a view into the caller's characters, which must outlive it.
 */
#include "reference/checks.h"

#include <string>

#include "digitext/text/text.h"

namespace digitext::reference {
namespace {

void CheckLength(std::string_view t) {
  if (t.size() > static_cast<std::size_t>(kMaxTextLength)) {
    throw TextError(TextError::Kind::kTooLong,
                    "reference: operand of " + std::to_string(t.size()) + " characters");
  }
}

void CheckChars(std::string_view t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') {
      throw TextError(TextError::Kind::kNotADigit,
                      "reference: not a digit at position " + std::to_string(i + 1));
    }
  }
}

}  // namespace

void CheckLengths(std::string_view a, std::string_view b) {
  CheckLength(a);
  CheckLength(b);
}

void CheckOperands(std::string_view a, std::string_view b) {
  // Both lengths are checked before the characters, so an overlong b gives kTooLong even when a
  // holds a letter.
  CheckLengths(a, b);
  CheckChars(a);
  CheckChars(b);
}

std::string_view ValueOf(std::string_view t) {
  const std::size_t first = t.find_first_not_of('0');
  // An empty text lands here too, and its size() - 1 would wrap around.
  if (first == std::string_view::npos) return t.empty() ? t : t.substr(t.size() - 1);
  return t.substr(first);
}

}  // namespace digitext::reference
