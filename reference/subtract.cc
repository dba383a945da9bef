// Subtraction that stops at zero, in the frame of addition: for each column
// 10 - (digit of b) + (digit of a) + borrow, whose decimal text has two
// characters when the column did not borrow and one when it did.
#include <cstdint>
#include <string>

#include "reference/checks.h"
#include "reference/columns.h"
#include "reference/reference.h"

namespace digitext::reference {
namespace columns {
namespace {

// The columns on the operands as given, zeros in front included.
std::string SubtractColumns(std::string_view a, std::string_view b) {
  using namespace text;
  const std::int32_t la = TextLength(a);
  const std::int32_t lb = TextLength(b);
  if (IsGreater(b, a)) return "0";
  const std::int32_t m = la < lb ? lb : la;

  std::string buffer = BlankText(Low16(m + 1));

  std::int16_t borrow = 0;
  for (std::int32_t i = 1; i <= m; ++i) {
    const std::string digit_a = TextLength(a) >= i ? Substring(a, Low16(la - i + 1), 1) : "0";
    const std::string digit_b = TextLength(b) >= i ? Substring(b, Low16(lb - i + 1), 1) : "0";
    const std::int16_t x = DigitValue(digit_a);
    const std::int16_t y = DigitValue(digit_b);
    const auto column_value = static_cast<std::int16_t>(10 - y + x + borrow);
    const std::string column_text = TrimLeadingBlanks(DecimalText(column_value));
    ReplaceChar(buffer, Low16(TextLength(buffer) - i + 1), Rightmost(column_text, 1));
    borrow = TextLength(column_text) > 1 ? std::int16_t{0} : std::int16_t{-1};
  }

  std::string result = TrimLeadingBlanks(buffer);
  // Both tests are made on every round, the equality first.
  for (;;) {
    const bool zero_in_front = TextEqual(Leftmost(result, 1), "0");
    const bool more_than_one = TextLength(result) > 1;
    if (!(zero_in_front && more_than_one)) break;
    result = Rightmost(result, static_cast<std::int16_t>(TextLength(result) - 1));
  }
  return result;
}

}  // namespace

std::string Subtract(std::string_view a, std::string_view b) {
  return SubtractColumns(ValueOf(a), ValueOf(b));
}

}  // namespace columns

DigitString Subtract(std::string_view a, std::string_view b) {
  CheckOperands(a, b);
  return columns::Subtract(a, b);
}

}  // namespace digitext::reference
