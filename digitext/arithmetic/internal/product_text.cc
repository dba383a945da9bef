#include "digitext/arithmetic/internal/product_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "digitext/text/internal/machine.h"

namespace digitext {

std::size_t ProductWidth(const Limits& limits, const char* routine, std::size_t wa, std::size_t wb,
                         std::size_t digits) {
  const std::size_t width = std::max(wa + wb - 1, digits);
  if (width > limits.longest) {
    ThrowTooLong(limits, [&] {
      return std::string(routine) + ": the product needs " + GroupedNumber(width) + " characters";
    });
  }
  return width;
}

void RefuseWideProduct(const Limits& limits, const char* routine, std::size_t wa, std::size_t wb) {
  if (wa + wb - 1 > limits.longest) {
    ThrowTooLong(limits, [&] {
      return std::string(routine) + ": the product needs at least " + GroupedNumber(wa + wb - 1) +
             " characters";
    });
  }
}

std::size_t ProductDigits(std::string_view x, std::string_view y) {
  // With px and py the first kx and ky digits of x and y (at most nine, so
  // that their products fit 64 bits), px 10^(dx - kx) <= x < (px + 1)
  // 10^(dx - kx), and x is exactly px 10^(dx - kx) when kx = dx. The product
  // has dx + dy digits when it reaches 10^(dx + dy - 1), so when px py does
  // 10^(kx + ky - 1), and one digit fewer when even the bounds from above
  // stay below.
  constexpr std::size_t kLead = 9;
  const std::size_t kx = std::min(x.size(), kLead);
  const std::size_t ky = std::min(y.size(), kLead);
  const std::uint64_t px = MachineValue(x.substr(0, kx));
  const std::uint64_t py = MachineValue(y.substr(0, ky));
  const std::uint64_t power = kPowersOfTen[kx + ky - 1];
  if (px * py >= power) return x.size() + y.size();
  const std::uint64_t hx = px + (kx < x.size() ? 1 : 0);
  const std::uint64_t hy = py + (ky < y.size() ? 1 : 0);
  if (hx * hy <= power) return x.size() + y.size() - 1;
  return 0;
}

}  // namespace digitext
