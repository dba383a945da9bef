#include "digitext/limbs/kernels.h"

#include <algorithm>
#include <cstdint>

namespace digitext::limbs {

// The loops are written without branches on the carry: with random limbs a
// carry is a coin toss, and a mispredicted branch costs more than the
// arithmetic. c * kBase with c in {0, 1} is formed as kBase & -c.
namespace {
inline Limb BaseIf(Limb c) { return kBase & (0u - c); }
}  // namespace

Limb AddN(Limb* r, const Limb* a, const Limb* b, std::size_t n) {
  Limb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // a[i] + b[i] + carry < 2 * kBase < 2^32.
    const Limb s = a[i] + b[i] + carry;
    carry = static_cast<Limb>(s >= kBase);
    r[i] = s - BaseIf(carry);
  }
  return carry;
}

Limb AddWord(Limb* r, std::size_t n, Limb c) {
  for (std::size_t i = 0; i < n && c != 0; ++i) {
    const Limb s = r[i] + c;
    c = static_cast<Limb>(s >= kBase);
    r[i] = s - BaseIf(c);
  }
  return c;
}

Limb Add(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  Limb carry = AddN(r, a, b, nb);
  std::size_t i = nb;
  for (; i < na && carry != 0; ++i) {
    const Limb s = a[i] + carry;
    carry = static_cast<Limb>(s >= kBase);
    r[i] = s - BaseIf(carry);
  }
  if (r != a) std::copy(a + i, a + na, r + i);
  return carry;
}

Limb SubN(Limb* r, const Limb* a, const Limb* b, std::size_t n) {
  Limb borrow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Limb t = b[i] + borrow;  // at most kBase
    borrow = static_cast<Limb>(a[i] < t);
    r[i] = a[i] + BaseIf(borrow) - t;
  }
  return borrow;
}

Limb SubWord(Limb* r, std::size_t n, Limb c) {
  for (std::size_t i = 0; i < n && c != 0; ++i) {
    const Limb borrow = static_cast<Limb>(r[i] < c);
    r[i] = r[i] + BaseIf(borrow) - c;
    c = borrow;
  }
  return c;
}

Limb Sub(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  Limb borrow = SubN(r, a, b, nb);
  std::size_t i = nb;
  for (; i < na && borrow != 0; ++i) {
    const Limb next = static_cast<Limb>(a[i] < borrow);
    r[i] = a[i] + BaseIf(next) - borrow;
    borrow = next;
  }
  if (r != a) std::copy(a + i, a + na, r + i);
  return borrow;
}

// The word products below split each a[i] w (< (kBase - 1)^2) into
// hi kBase + lo with hi <= kBase - 2 and lo < kBase, each computed on its
// own, so that the only chain from limb to limb is a small carry (0, 1 or
// 2) decided by comparisons, not a division's latency.
namespace {
struct Split {
  Limb hi, lo;
};
inline Split SplitProduct(Limb a, Limb w) {
  const DoubleLimb p = DoubleLimb{a} * w;
  const DoubleLimb hi = p / kBase;
  return {static_cast<Limb>(hi), static_cast<Limb>(p - hi * kBase)};
}
}  // namespace

Limb MulWord(Limb* r, const Limb* a, std::size_t n, Limb w, Limb c) {
  // Place i gets lo_i + hi_(i-1) (hi_(-1) = c) + carry < 2 kBase.
  Limb hi = c;
  Limb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Split p = SplitProduct(a[i], w);
    const Limb s = p.lo + hi + carry;
    carry = static_cast<Limb>(s >= kBase);
    r[i] = s - BaseIf(carry);
    hi = p.hi;
  }
  return hi + carry;  // the carry out of a[0..n) w + c, below kBase
}

Limb AddMulWord(Limb* r, const Limb* a, std::size_t n, Limb w) {
  // Place i gets r[i] + lo_i + hi_(i-1) + carry < 3 kBase, carry <= 2.
  Limb hi = 0;
  Limb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Split p = SplitProduct(a[i], w);
    const DoubleLimb s = DoubleLimb{r[i]} + p.lo + hi + carry;
    carry = static_cast<Limb>(s >= kBase) + static_cast<Limb>(s >= 2 * DoubleLimb{kBase});
    r[i] = static_cast<Limb>(s - DoubleLimb{carry} * kBase);
    hi = p.hi;
  }
  return hi + carry;  // below kBase: r + a w < kBase^(n+1)
}

Limb SubMulWord(Limb* r, const Limb* a, std::size_t n, Limb w) {
  // Place i gets r[i] - lo_i - hi_(i-1) - borrow > -2 kBase, borrow <= 2.
  Limb hi = 0;
  Limb borrow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Split p = SplitProduct(a[i], w);
    const std::int64_t s = static_cast<std::int64_t>(r[i]) - p.lo - hi - borrow;
    borrow = static_cast<Limb>(s < 0) + static_cast<Limb>(s < -static_cast<std::int64_t>(kBase));
    r[i] = static_cast<Limb>(s + static_cast<std::int64_t>(borrow) * kBase);
    hi = p.hi;
  }
  return hi + borrow;  // what a w takes beyond r[0..n): below kBase
}

bool AbsDiff(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  const std::size_t la = NormalizedLength(a, na);
  const std::size_t lb = NormalizedLength(b, nb);
  if (Compare(a, la, b, lb) >= 0) {
    Sub(r, a, na, b, nb);
    return false;
  }
  // b > a, so a has no more significant limbs than b: la <= lb <= nb.
  Sub(r, b, lb, a, la);
  std::fill(r + lb, r + na, 0);
  return true;
}

}  // namespace digitext::limbs
