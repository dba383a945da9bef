// Helpers shared by the limb engine's tests: operands of n limbs in the
// fills where limb arithmetic goes wrong, and the guard value that frames
// output buffers. Test-only: the library never includes it.
#ifndef DIGITEXT_TESTING_LIMBS_H_
#define DIGITEXT_TESTING_LIMBS_H_

#include <cstddef>
#include <random>
#include <vector>

#include "digitext/limbs/limbs.h"

namespace digitext::limbs {

using Sizes = std::vector<std::size_t>;

// Not a limb value (above kBase): a limb that must come back untouched.
inline constexpr Limb kGuard = 0xDEADBEEF;

// How an operand's limbs are drawn.
enum class Fill {
  kRandom,   // every limb random
  kMaximal,  // every limb kBase - 1
  kSparse,   // zeros, kBase - 1 and random limbs mixed
  kZero,     // every limb 0
  kTopOnly,  // zeros under a top limb of kBase - 1
  kTopHalf,  // random limbs under a top limb of kBase / 2
};

// The fill's name for failure messages.
inline const char* FillName(Fill f) {
  switch (f) {
    case Fill::kRandom:
      return "random";
    case Fill::kMaximal:
      return "maximal";
    case Fill::kSparse:
      return "sparse";
    case Fill::kZero:
      return "zero";
    case Fill::kTopOnly:
      return "top-only";
    case Fill::kTopHalf:
      return "top-half";
  }
  return "?";
}

// An operand of n limbs of the fill, drawn from rng (possibly with zero
// limbs on top).
inline Natural MakeOperand(std::size_t n, Fill fill, std::mt19937_64& rng) {
  Natural x(n);
  std::uniform_int_distribution<Limb> limb(0, kBase - 1);
  for (std::size_t i = 0; i < n; ++i) {
    switch (fill) {
      case Fill::kRandom:
      case Fill::kTopHalf:
        x[i] = limb(rng);
        break;
      case Fill::kMaximal:
        x[i] = kBase - 1;
        break;
      case Fill::kSparse: {
        const auto r = rng() % 4;
        x[i] = r == 0 ? kBase - 1 : r == 1 ? limb(rng) : 0;
        break;
      }
      case Fill::kZero:
        x[i] = 0;
        break;
      case Fill::kTopOnly:
        x[i] = i + 1 == n ? kBase - 1 : 0;
        break;
    }
  }
  if (fill == Fill::kTopHalf && n > 0) x[n - 1] = kBase / 2;
  return x;
}

}  // namespace digitext::limbs

#endif  // DIGITEXT_TESTING_LIMBS_H_
