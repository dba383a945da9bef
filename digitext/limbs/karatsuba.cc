// Karatsuba multiplication and squaring, the subtractive form: the middle
// product comes from |a0 - a1| |b1 - b0|, whose operands have h limbs and no
// carry limb, with its sign kept aside.
//
// With h = ceil(na / 2), a = a1 B^h + a0, b = b1 B^h + b0:
//   a b = a1 b1 B^2h + (a0 b1 + a1 b0) B^h + a0 b0,
//   a0 b1 + a1 b0 = a0 b0 + a1 b1 + (a0 - a1)(b1 - b0)   (>= 0).
// Layout: out[0 .. 2h) = a0 b0, out[2h .. na + nb) = a1 b1; scratch holds
// zm = |a0 - a1| |b1 - b0| (2h limbs), then the two differences (h each),
// whose place a copy of the top half of a0 b0 takes once zm is made; the
// products run in the scratch above 4h + 1 limbs. The middle product is
// then added in a single pass (AddMiddle).
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "digitext/limbs/kernels.h"
#include "digitext/limbs/multiply_algorithms.h"

namespace digitext::limbs {
namespace {

// out[h .. total) += a0 b0 + a1 b1 +- zm in one pass, where out[0 .. 2h)
// holds a0 b0 and out[2h .. total) holds a1 b1 (total >= 3h), and the sum,
// the middle product a0 b1 + a1 b0, is not negative. save (h limbs) keeps
// the top half of a0 b0, which the pass overwrites before it reads it again.
// At place h + i the pass adds a0b0[i] + a1b1[i] + zm[i] to what is there;
// the signed carry lies in [-1, 3].
template <bool kSubtract>
void AddMiddle(Limb* out, std::size_t total, std::size_t h, const Limb* zm, Limb* save) {
  const std::size_t lz2 = total - 2 * h;
  std::copy(out + h, out + 2 * h, save);
  std::int64_t carry = 0;
  auto step = [&](std::size_t i, Limb z0) {
    const Limb z2 = i < lz2 ? out[2 * h + i] : 0;
    // s + kBase lies in [0, 5 kBase): s >= -kBase and s < 4 kBase.
    const std::int64_t s = static_cast<std::int64_t>(z0) + z2 + out[h + i] + carry +
                           (kSubtract ? -static_cast<std::int64_t>(zm[i]) : zm[i]);
    const auto u = static_cast<std::uint64_t>(s + kBase);
    const std::uint64_t q = std::uint64_t{u >= kBase} + std::uint64_t{u >= 2 * DoubleLimb{kBase}} +
                            std::uint64_t{u >= 3 * DoubleLimb{kBase}} +
                            std::uint64_t{u >= 4 * DoubleLimb{kBase}};
    out[h + i] = static_cast<Limb>(u - q * kBase);
    carry = static_cast<std::int64_t>(q) - 1;
  };
  for (std::size_t i = 0; i < h; ++i) step(i, out[i]);
  for (std::size_t i = h; i < 2 * h; ++i) step(i, save[i - h]);
  assert(carry >= 0);
  [[maybe_unused]] const Limb spill = AddWord(out + 3 * h, total - 3 * h, static_cast<Limb>(carry));
  assert(spill == 0);
}

}  // namespace

void Karatsuba(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out,
               Limb* scratch) {
  const std::size_t h = (na + 1) / 2;
  assert(na >= nb && nb > h);
  const std::size_t na1 = na - h;
  const std::size_t nb1 = nb - h;
  Limb* zm = scratch;
  Limb* da = scratch + 2 * h;
  Limb* db = da + h;
  Limb* save = scratch + 2 * h;
  Limb* rest = scratch + 4 * h + 1;

  // (a0 - a1)(b1 - b0) is zm when the two differences have opposite signs.
  const bool a_negative = AbsDiff(da, a, h, a + h, na1);
  const bool b_negative = AbsDiff(db, b, h, b + h, nb1);  // sign of b0 - b1
  const bool zm_positive = a_negative != b_negative;
  MultiplyWithScratch(da, h, db, h, zm, rest);
  MultiplyWithScratch(a, h, b, h, out, rest);
  MultiplyWithScratch(a + h, na1, b + h, nb1, out + 2 * h, rest);

  if (zm_positive) {
    AddMiddle<false>(out, na + nb, h, zm, save);
  } else {
    AddMiddle<true>(out, na + nb, h, zm, save);
  }
}

void KaratsubaSquare(const Limb* a, std::size_t n, Limb* out, Limb* scratch) {
  const std::size_t h = (n + 1) / 2;
  assert(n >= 2);
  const std::size_t n1 = n - h;
  Limb* zm = scratch;
  Limb* da = scratch + 2 * h;
  Limb* save = scratch + 2 * h;
  Limb* rest = scratch + 4 * h + 1;

  // 2 a0 a1 = a0^2 + a1^2 - (a0 - a1)^2.
  AbsDiff(da, a, h, a + h, n1);
  SquareWithScratch(da, h, zm, rest);
  SquareWithScratch(a, h, out, rest);
  SquareWithScratch(a + h, n1, out + 2 * h, rest);

  AddMiddle<true>(out, 2 * n, h, zm, save);
}

}  // namespace digitext::limbs
