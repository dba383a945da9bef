// Internal: the text Multiply writes for a product, shared by Multiply and
// Power.
#ifndef DIGITEXT_ARITHMETIC_INTERNAL_PRODUCT_TEXT_H_
#define DIGITEXT_ARITHMETIC_INTERNAL_PRODUCT_TEXT_H_

#include <cstddef>

namespace digitext {

// The width of the text of a nonzero product of digits digits whose
// operands' texts were wa and wb characters wide: max(wa + wb - 1, digits).
// Throws kTooLong, naming routine, when that passes 32,767.
std::size_t ProductWidth(const char* routine, std::size_t wa, std::size_t wb, std::size_t digits);

// Throws kTooLong, before any multiplying, when even the narrowest text of
// a nonzero product of operands wa and wb characters wide, wa + wb - 1,
// passes 32,767.
void RefuseWideProduct(const char* routine, std::size_t wa, std::size_t wb);

}  // namespace digitext

#endif  // DIGITEXT_ARITHMETIC_INTERNAL_PRODUCT_TEXT_H_
