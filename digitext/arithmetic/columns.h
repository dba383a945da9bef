// Internal: the column algorithms behind the arithmetic routines, written
// through the text services one step at a time. They take digit texts whose
// lengths are within the limit (the public routines check both first) and
// raise what the text services raise, with the routine named.
#ifndef DIGITEXT_ARITHMETIC_COLUMNS_H_
#define DIGITEXT_ARITHMETIC_COLUMNS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace digitext::columns {

// The low 16 bits of a 32-bit column counter, as a 16-bit signed count: the
// width in which positions and counts reach the text services.
constexpr std::int16_t Low16(std::int32_t v) {
  const std::int32_t low = v & 0xFFFF;
  return static_cast<std::int16_t>(low >= 0x8000 ? low - 0x10000 : low);
}

std::string Add(std::string_view a, std::string_view b);
// Drops the zeros in front of both operands, then subtracts.
std::string Subtract(std::string_view a, std::string_view b);
std::string Multiply(std::string_view a, std::string_view b);
// Drops the zeros in front of both operands, then divides.
std::string Divide(std::string_view a, std::string_view b);
// Drops the zeros in front of both operands, then counts subtractions.
std::string SmallQuotient(std::string_view a, std::string_view b);

// Plain column arithmetic on texts of any length, without the text services'
// limit: what Multiply and Divide fall back on where a text of the column
// algorithm would pass 32,767 characters. Operands are digit texts without
// zeros in front.
namespace unbounded {
std::string Multiply(std::string_view a, std::string_view b);
// The quotient of a by b for b > 0 and a quotient below 100.
std::string SmallDivide(std::string_view a, std::string_view b);
}  // namespace unbounded

}  // namespace digitext::columns

#endif  // DIGITEXT_ARITHMETIC_COLUMNS_H_
