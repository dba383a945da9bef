// The column algorithms of the reference, as the routines call one another.
// They take digit texts whose lengths are within the limit; the public
// reference routines check their operands first.
#ifndef DIGITEXT_REFERENCE_COLUMNS_H_
#define DIGITEXT_REFERENCE_COLUMNS_H_

#include <string>
#include <string_view>

namespace digitext::reference::columns {

std::string Add(std::string_view a, std::string_view b);
// Drops the zeros in front of both operands, then subtracts.
std::string Subtract(std::string_view a, std::string_view b);
std::string Multiply(std::string_view a, std::string_view b);
// Drops the zeros in front of both operands, then divides.
std::string Divide(std::string_view a, std::string_view b);
// Drops the zeros in front of both operands, then counts subtractions.
std::string SmallQuotient(std::string_view a, std::string_view b);

// Plain column arithmetic on texts of any length, without the text
// services' limit: what Multiply and Divide fall back on where a text of the
// column algorithm would pass 32,767 characters. Operands are digit texts
// without zeros in front.
namespace unbounded {
std::string Multiply(std::string_view a, std::string_view b);
// The quotient of a by b for b > 0 and a quotient below 100.
std::string SmallDivide(std::string_view a, std::string_view b);
}  // namespace unbounded

}  // namespace digitext::reference::columns

#endif  // DIGITEXT_REFERENCE_COLUMNS_H_
