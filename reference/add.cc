// Addition, column by column from the right into a buffer of blanks. Each
// column's digit and carry are read off the decimal text of the column
// value: its last character is the digit, a second character the carry.
#include <cstdint>
#include <string>

#include "reference/checks.h"
#include "reference/columns.h"
#include "reference/reference.h"

namespace digitext::reference {
namespace columns {

std::string Add(std::string_view a, std::string_view b) {
  using namespace text;
  const std::int32_t la = TextLength(a);
  const std::int32_t lb = TextLength(b);
  const std::int32_t m = la < lb ? lb : la;

  std::string buffer = BlankText(Low16(m + 1));

  std::int16_t carry = 0;
  for (std::int32_t i = 1; i <= m; ++i) {
    const std::string digit_a = TextLength(a) >= i ? Substring(a, Low16(la - i + 1), 1) : "0";
    const std::string digit_b = TextLength(b) >= i ? Substring(b, Low16(lb - i + 1), 1) : "0";
    const std::int16_t x = DigitValue(digit_a);
    const std::int16_t y = DigitValue(digit_b);
    const auto column_value = static_cast<std::int16_t>(y + x + carry);
    const std::string column_text = TrimLeadingBlanks(DecimalText(column_value));
    ReplaceChar(buffer, Low16(TextLength(buffer) - i + 1), Rightmost(column_text, 1));
    carry = TextLength(column_text) > 1 ? DigitValue(Leftmost(column_text, 1)) : std::int16_t{0};
  }

  std::string result = TrimLeadingBlanks(buffer);
  if (carry > 0) result = Concat(TrimLeadingBlanks(DecimalText(carry)), result);
  if (IsZero(result)) result = "0";
  return result;
}

}  // namespace columns

DigitString Add(std::string_view a, std::string_view b) {
  CheckOperands(a, b);
  return columns::Add(a, b);
}

}  // namespace digitext::reference
