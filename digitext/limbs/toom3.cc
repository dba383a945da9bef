// Toom-3 multiplication and squaring (Toom-Cook 3-way), with the evaluation
// points 0, 1, -1, 2 and infinity and Bodrato's interpolation sequence as
// GMP's toom_interpolate_5pts uses it.
//
// With k = ceil(na / 3), a = a2 x^2 + a1 x + a0 and b likewise at x = B^k,
// the product r(x) = r4 x^4 + ... + r0 has the values
//   v0 = r(0) = a0 b0,  vinf = r4 = a2 b2,  v1 = r(1),  vm1 = r(-1),
//   v2 = r(2) = r0 + 2 r1 + 4 r2 + 8 r3 + 16 r4.
// Every r_i is >= 0 (a sum of products of limbs), and so is every
// intermediate value of the sequence (each is a sum of r_i with positive
// weights; written beside each step). Only vm1 may be negative; its sign is
// kept aside and the first two steps add or subtract its magnitude.
#include <algorithm>
#include <cassert>

#include "digitext/limbs/kernels.h"
#include "digitext/limbs/multiply_algorithms.h"

namespace digitext::limbs {
namespace {

// x[0 .. n) /= d for a small constant d that divides it exactly. The running
// remainder stays below d, so r kBase + x[i] < d kBase fits 64 bits; the
// compiler turns the division by the constant d into a multiply and shift.
template <Limb d>
void DivideExactly(Limb* x, std::size_t n) {
  DoubleLimb rem = 0;
  for (std::size_t i = n; i-- > 0;) {
    const DoubleLimb cur = rem * kBase + x[i];
    const DoubleLimb q = cur / d;
    rem = cur - q * d;
    x[i] = static_cast<Limb>(q);
  }
  assert(rem == 0);
}

// The values of x = x2 X^2 + x1 X + x0 (thirds of k limbs, x2 of n2 limbs,
// 1 <= n2 <= k) at 1, -1 and 2, each into k + 1 limbs:
//   p1 = x0 + x1 + x2 < 3 B^k,  m1 = |x0 - x1 + x2| < 2 B^k,
//   p2 = x0 + 2 (x1 + 2 x2) < 7 B^k.
// Returns whether x(-1) < 0.
bool Evaluate(const Limb* x, std::size_t k, std::size_t n2, Limb* p1, Limb* m1, Limb* p2) {
  const Limb* x0 = x;
  const Limb* x1 = x + k;
  const Limb* x2 = x + 2 * k;
  p1[k] = Add(p1, x0, k, x2, n2);                       // x0 + x2
  const bool negative = AbsDiff(m1, p1, k + 1, x1, k);  // |x0 + x2 - x1|
  [[maybe_unused]] Limb carry = Add(p1, p1, k + 1, x1, k);
  assert(carry == 0);

  std::copy(x1, x1 + k, p2);
  p2[k] = 0;
  carry = AddMulWord(p2, x2, n2, 2);  // x1 + 2 x2 < 3 B^k
  carry = AddWord(p2 + n2, k + 1 - n2, carry);
  assert(carry == 0);
  carry = MulWord(p2, p2, k + 1, 2);  // 2 (x1 + 2 x2) < 6 B^k
  assert(carry == 0);
  carry = Add(p2, p2, k + 1, x0, k);
  assert(carry == 0);
  return negative;
}

// out[at ..) += x[0 .. n), for a sum known to fit in out[0 .. total).
void AddAt(Limb* out, std::size_t total, std::size_t at, const Limb* x, std::size_t n) {
  n = NormalizedLength(x, n);
  assert(at + n <= total);
  const Limb carry = AddN(out + at, out + at, x, n);
  [[maybe_unused]] const Limb spill = AddWord(out + at + n, total - at - n, carry);
  assert(spill == 0);
}

// Given out[0 .. 2k) = v0, out[4k .. total) = vinf (ninf limbs) and v1, vm1
// (magnitude; vm1_negative its sign), v2 in 2e = 2k + 2 limbs each, finds
// r1, r2, r3 and writes out = v0 + r1 X + r2 X^2 + r3 X^3 + vinf X^4.
void Interpolate(Limb* out, std::size_t total, std::size_t k, Limb* v1, Limb* vm1,
                 bool vm1_negative, Limb* v2, std::size_t ninf) {
  const std::size_t n = 2 * k + 2;
  const Limb* v0 = out;
  const Limb* vinf = out + 4 * k;
  [[maybe_unused]] Limb borrow;
  // v2 = (v2 - vm1) / 3 = r1 + r2 + 3 r3 + 5 r4
  if (vm1_negative) {
    AddN(v2, v2, vm1, n);
  } else {
    SubN(v2, v2, vm1, n);
  }
  DivideExactly<3>(v2, n);
  // vm1 = (v1 - vm1) / 2 = r1 + r3
  if (vm1_negative) {
    AddN(vm1, v1, vm1, n);
  } else {
    SubN(vm1, v1, vm1, n);
  }
  DivideExactly<2>(vm1, n);
  // v1 = v1 - v0 = r1 + r2 + r3 + r4
  borrow = Sub(v1, v1, n, v0, 2 * k);
  assert(borrow == 0);
  // v2 = (v2 - v1) / 2 = r3 + 2 r4
  SubN(v2, v2, v1, n);
  DivideExactly<2>(v2, n);
  // v1 = v1 - vm1 - vinf = r2
  SubN(v1, v1, vm1, n);
  borrow = Sub(v1, v1, n, vinf, ninf);
  assert(borrow == 0);
  // v2 = v2 - 2 vinf = r3
  borrow = SubWord(v2 + ninf, n - ninf, SubMulWord(v2, vinf, ninf, 2));
  assert(borrow == 0);
  // vm1 = vm1 - v2 = r1
  borrow = SubN(vm1, vm1, v2, n);
  assert(borrow == 0);

  std::fill(out + 2 * k, out + 4 * k, 0);
  AddAt(out, total, k, vm1, n);
  AddAt(out, total, 2 * k, v1, n);
  AddAt(out, total, 3 * k, v2, n);
}

}  // namespace

void Toom3(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out, Limb* scratch) {
  const std::size_t k = (na + 2) / 3;
  assert(na >= nb && nb > 2 * k);
  const std::size_t e = k + 1;  // limbs of a value at 1, -1 or 2
  const std::size_t na2 = na - 2 * k;
  const std::size_t nb2 = nb - 2 * k;
  Limb* ap1 = scratch;
  Limb* am1 = ap1 + e;
  Limb* ap2 = am1 + e;
  Limb* bp1 = ap2 + e;
  Limb* bm1 = bp1 + e;
  Limb* bp2 = bm1 + e;
  Limb* v1 = bp2 + e;
  Limb* vm1 = v1 + 2 * e;
  Limb* v2 = vm1 + 2 * e;
  Limb* rest = v2 + 2 * e;  // 12 e limbs used

  const bool a_negative = Evaluate(a, k, na2, ap1, am1, ap2);
  const bool b_negative = Evaluate(b, k, nb2, bp1, bm1, bp2);
  MultiplyWithScratch(ap1, e, bp1, e, v1, rest);
  MultiplyWithScratch(am1, e, bm1, e, vm1, rest);
  MultiplyWithScratch(ap2, e, bp2, e, v2, rest);
  MultiplyWithScratch(a, k, b, k, out, rest);
  MultiplyWithScratch(a + 2 * k, na2, b + 2 * k, nb2, out + 4 * k, rest);
  Interpolate(out, na + nb, k, v1, vm1, a_negative != b_negative, v2, na2 + nb2);
}

void Toom3Square(const Limb* a, std::size_t n, Limb* out, Limb* scratch) {
  const std::size_t k = (n + 2) / 3;
  assert(n >= 5);
  const std::size_t e = k + 1;
  const std::size_t n2 = n - 2 * k;
  Limb* ap1 = scratch;
  Limb* am1 = ap1 + e;
  Limb* ap2 = am1 + e;
  Limb* v1 = ap2 + e;
  Limb* vm1 = v1 + 2 * e;
  Limb* v2 = vm1 + 2 * e;
  Limb* rest = v2 + 2 * e;  // 9 e limbs used

  Evaluate(a, k, n2, ap1, am1, ap2);
  SquareWithScratch(ap1, e, v1, rest);
  SquareWithScratch(am1, e, vm1, rest);
  SquareWithScratch(ap2, e, v2, rest);
  SquareWithScratch(a, k, out, rest);
  SquareWithScratch(a + 2 * k, n2, out + 4 * k, rest);
  Interpolate(out, 2 * n, k, v1, vm1, false, v2, 2 * n2);
}

}  // namespace digitext::limbs
