#include "digitext/limbs/multiply.h"

#include <algorithm>

namespace digitext::limbs {

// Schoolbook, row by row. (A placeholder for the dispatcher.)
void Multiply(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out) {
  std::fill(out, out + na + nb, 0);
  for (std::size_t i = 0; i < na; ++i) {
    DoubleLimb carry = 0;
    for (std::size_t j = 0; j < nb; ++j) {
      const DoubleLimb t = static_cast<DoubleLimb>(a[i]) * b[j] + out[i + j] + carry;
      out[i + j] = static_cast<Limb>(t % kBase);
      carry = t / kBase;
    }
    out[i + nb] = static_cast<Limb>(carry);
  }
}

Natural Multiply(const Natural& a, const Natural& b) {
  Natural out(a.size() + b.size());
  Multiply(a.data(), a.size(), b.data(), b.size(), out.data());
  Normalize(out);
  return out;
}

}  // namespace digitext::limbs
