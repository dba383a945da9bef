#include "digitext/arithmetic/internal/product_text.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/text.h"

namespace digitext {

std::size_t ProductWidth(const char* routine, std::size_t wa, std::size_t wb, std::size_t digits) {
  const std::size_t width = std::max(wa + wb - 1, digits);
  if (width > static_cast<std::size_t>(kMaxTextLength)) {
    throw TextError(TextError::Kind::kTooLong, std::string(routine) + ": the product needs " +
                                                   GroupedNumber(width) +
                                                   " characters; the longest text is 32,767");
  }
  return width;
}

void RefuseWideProduct(const char* routine, std::size_t wa, std::size_t wb) {
  if (wa + wb - 1 > static_cast<std::size_t>(kMaxTextLength)) {
    throw TextError(TextError::Kind::kTooLong,
                    std::string(routine) + ": the product needs at least " +
                        GroupedNumber(wa + wb - 1) + " characters; the longest text is 32,767");
  }
}

}  // namespace digitext
