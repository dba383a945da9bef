// Schoolbook multiplication: one partial product of the whole of a for each
// digit of b, from its units digit leftwards, each written column by column
// in front of the zeros that give the digit its place, and added into the
// running total.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "reference/checks.h"
#include "reference/columns.h"
#include "reference/reference.h"

namespace digitext::reference {
namespace columns {
namespace {

// Where la + lb passes this, a partial product or the buffer of the last
// addition could pass 32,767 characters.
constexpr std::int32_t kLongestColumnProduct = 32766;

// The product of operands too long for the columns: "0" for a zero product,
// otherwise the product filled with "0" on the left to la + lb - 1
// characters, as the columns write it, when that fits.
std::string MultiplyBeyondColumns(std::string_view a, std::string_view b) {
  if (IsZero(a) || IsZero(b)) return "0";
  const std::string product = unbounded::Multiply(ValueOf(a), ValueOf(b));
  const std::size_t width = std::max(a.size() + b.size() - 1, product.size());
  if (width > static_cast<std::size_t>(kMaxTextLength)) {
    throw TextError(TextError::Kind::kTooLong,
                    "reference Multiply: a product of " + std::to_string(width) + " characters");
  }
  return std::string(width - product.size(), '0') + product;
}

}  // namespace

std::string Multiply(std::string_view a, std::string_view b) {
  using namespace text;
  const std::int32_t la = TextLength(a);
  const std::int32_t lb = TextLength(b);
  if (la + lb > kLongestColumnProduct) return MultiplyBeyondColumns(a, b);

  std::string total = "0";
  for (std::int16_t j = 1; j <= lb; ++j) {
    std::string partial = j > 1 ? RepeatChar(static_cast<std::int16_t>(j - 1), "0") : "";
    std::int16_t carry = 0;
    const std::int16_t y = DigitValue(Substring(b, Low16(lb - j + 1), 1));
    for (std::int32_t i = 1; i <= la; ++i) {
      const std::int16_t x = DigitValue(Substring(a, Low16(la - i + 1), 1));
      const auto column_value = static_cast<std::int16_t>(x * y + carry);
      const std::string column_text = TrimLeadingBlanks(DecimalText(column_value));
      partial = Concat(Rightmost(column_text, 1), partial);
      carry = TextLength(column_text) > 1 ? DigitValue(Leftmost(column_text, 1)) : std::int16_t{0};
    }
    if (carry > 0) partial = Concat(TrimLeadingBlanks(DecimalText(carry)), partial);
    total = columns::Add(total, partial);
  }

  total = TrimLeadingBlanks(total);
  if (IsZero(total)) total = "0";
  return total;
}

}  // namespace columns

DigitString Multiply(std::string_view a, std::string_view b) {
  CheckOperands(a, b);
  return columns::Multiply(a, b);
}

}  // namespace digitext::reference
