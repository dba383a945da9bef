// Internal: the text Multiply writes for a product, shared by Multiply and
// Power: a nonzero product is written with max(wa + wb - 1, its digits)
// characters, wa and wb the widths of its operands' texts, filled with "0"
// on the left.
#ifndef DIGITEXT_ARITHMETIC_INTERNAL_PRODUCT_TEXT_H_
#define DIGITEXT_ARITHMETIC_INTERNAL_PRODUCT_TEXT_H_

#include <cstddef>
#include <string_view>

#include "digitext/text/internal/diagnostics.h"

namespace digitext {

// The width of the text of a nonzero product of digits digits whose
// operands' texts were wa and wb characters wide: max(wa + wb - 1, digits).
// Throws kTooLong, naming routine, when that passes limits.longest.
std::size_t ProductWidth(const Limits& limits, const char* routine, std::size_t wa, std::size_t wb,
                         std::size_t digits);

// Throws kTooLong, before any multiplying, when even the narrowest text of
// a nonzero product of operands wa and wb characters wide, wa + wb - 1,
// passes limits.longest.
void RefuseWideProduct(const Limits& limits, const char* routine, std::size_t wa, std::size_t wb);

// The number of digits of x * y, for nonzero digit texts x and y without
// zeros in front, when their leading digits settle it (it is x.size() +
// y.size() or one less); 0 when they do not.
std::size_t ProductDigits(std::string_view x, std::string_view y);

}  // namespace digitext

#endif  // DIGITEXT_ARITHMETIC_INTERNAL_PRODUCT_TEXT_H_
