// Multiplication through the limb engine. The product's text follows the
// column rule: a nonzero product is written with at least la + lb - 1
// characters, filled with "0" on the left, so zeros in front of the
// operands show in it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/product_text.h"
#include "digitext/arithmetic/internal/values.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/text/internal/diagnostics.h"

namespace digitext {
namespace {

// Operands of up to this many limbs are multiplied in buffers on the stack.
constexpr std::size_t kStackLimbs = 32;

}  // namespace

DigitString Multiply(std::string_view a, std::string_view b) {
  CheckOperands("Multiply", a, b);
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  if (x.empty() || y.empty() || x == "0" || y == "0") return "0";
  // A nonzero product is at least la + lb - 1 characters wide: refuse one
  // that cannot fit before working it out.
  RefuseWideProduct("Multiply", a.size(), b.size());

  const std::size_t nx = limbs::LimbsFor(x.size());
  const std::size_t ny = limbs::LimbsFor(y.size());
  limbs::Limb stack[4 * kStackLimbs];
  std::vector<limbs::Limb> heap;
  limbs::Limb* xs = stack;
  if (nx > kStackLimbs || ny > kStackLimbs) {
    heap.resize(2 * (nx + ny));
    xs = heap.data();
  }
  limbs::Limb* ys = xs + nx;
  limbs::Limb* product = ys + ny;
  limbs::FromDigits(x, xs);
  limbs::FromDigits(y, ys);
  limbs::Multiply(xs, nx, ys, ny, product);

  const std::size_t n = limbs::NormalizedLength(product, nx + ny);
  const std::size_t width =
      ProductWidth("Multiply", a.size(), b.size(), limbs::DigitCount(product, n));
  return limbs::ToDigits(product, n, width);
}

}  // namespace digitext
