// Exact multiplication by number-theoretic transforms (ntt.h has the
// arithmetic, the shapes and the kernels).
//
// The limbs of a and b are the coefficients of two polynomials; their
// product's coefficients c_k = sum a_i b_(k-i) are found modulo three primes
// p0, p1, p2 by cyclic convolutions of L points, put together by the
// Chinese remainder theorem and carried into base 10^9.
//
// Why no coefficient can overflow. Each c_k of a product is a sum of at most
// min(na, nb) products of two limbs, and each of a cyclic convolution of L
// points at most L of them; both counts are at most kNttMaxLength = 45 2^20,
// so c_k < 45 2^20 10^18 < 4.8 10^25, below
//   P = p0 p1 p2 = 571,526,250,338,814,480,545,218,561  (about 5.7 10^26),
// and the residues mod p0, p1, p2 fix c_k mod P, which is c_k itself. Nor
// does a product's convolution wrap around: a chunk of len limbs and b give
// len + nb - 1 <= L coefficients.
//
// Scratch, in limbs of four bytes: a product 4L (three transforms of a, one
// of b) or, cut into chunks, 6L (b's three transforms kept); a square 3L; a
// wrap-around product 4L + 3.
#include <algorithm>
#include <array>
#include <cassert>

#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/ntt.h"
#include "digitext/limbs/thresholds.h"

namespace digitext::limbs {
namespace {

constexpr std::size_t Log2(std::size_t n) {
  std::size_t j = 0;
  while ((std::size_t{1} << j) < n) ++j;
  return j;
}

// A transform length the plans consider, and its estimated work a point:
// for one transform, and for the passes that go with each product
// (loading, pointwise products, the Chinese remainder step), in sixteenths
// of a butterfly level (thresholds.h has the model and its measurements).
// Odd parts on rows shorter than kNttMinPlannedOddRow cost more than the
// estimate says, so those lengths are left out.
struct Length {
  std::size_t points;
  std::size_t units;
};
constexpr std::size_t kPassUnits = kNttPassesCost;

constexpr std::size_t kOddPartCount = sizeof(ntt::kOddParts) / sizeof(ntt::kOddParts[0]);
static_assert(sizeof(kNttOddPartCost) / sizeof(kNttOddPartCost[0]) == kOddPartCount,
              "a cost for each odd part");
constexpr std::size_t kLengthCount = 1 + ntt::kMaxLog2 + 5 * (ntt::kMaxLog2 - 7);
static_assert(ntt::kMinOddRow <= kNttMinPlannedOddRow && kNttMinPlannedOddRow == 256,
              "the count above takes odd parts from rows of 2^8 points");

constexpr std::array<Length, kLengthCount> PlannedLengths() {
  std::array<Length, kLengthCount> lengths{};
  std::size_t count = 0;
  for (std::size_t part = 0; part < kOddPartCount; ++part) {
    const std::size_t odd = ntt::kOddParts[part];
    for (std::size_t row = odd == 1 ? 1 : kNttMinPlannedOddRow;
         row <= (std::size_t{1} << ntt::kMaxLog2); row *= 2) {
      std::size_t units = 16 * Log2(row) + kNttOddPartCost[part];
      if (row > ntt::kRowLength) units += kNttSubRowCost;
      lengths[count++] = Length{odd * row, units};
    }
  }
  for (std::size_t i = 1; i < count; ++i) {  // insertion sort, at compile time
    for (std::size_t j = i; j > 0 && lengths[j - 1].points > lengths[j].points; --j) {
      const Length t = lengths[j - 1];
      lengths[j - 1] = lengths[j];
      lengths[j] = t;
    }
  }
  return lengths;
}
constexpr std::array<Length, kLengthCount> kLengths = PlannedLengths();
static_assert(kLengths[kLengthCount - 1].points == kNttMaxLength, "the longest transform");

// How MultiplyNtt cuts a: transforms of `length` points, a in chunks of
// `chunk` limbs (chunk + nb - 1 <= length), `chunks` of them; and the
// estimated work.
struct Plan {
  std::size_t length;
  std::size_t chunk;
  std::size_t chunks;
  std::size_t cost;
};

// The plan of least estimated work: b's forward transform once, and per
// chunk a forward and an inverse transform and the passes. Longer
// transforms mean fewer chunks; the search stops once a takes one chunk of
// a transform twice as long as the product.
Plan ChoosePlan(std::size_t na, std::size_t nb) {
  Plan best{0, 0, 0, ~std::size_t{0}};
  for (const Length& l : kLengths) {
    if (l.points < nb + 1) continue;
    const std::size_t chunk = std::min(na, l.points - nb + 1);
    const std::size_t chunks = (na + chunk - 1) / chunk;
    if (chunks == 1 && l.points > 2 * (na + nb)) break;
    const std::size_t cost = l.points * ((2 * chunks + 1) * l.units + chunks * kPassUnits);
    if (cost < best.cost) best = Plan{l.points, chunk, chunks, cost};
  }
  return best;
}

// The cheapest cyclic transform of at least n points and at most 2n (a
// power of two is always among them), making `transforms` transforms.
Plan ChooseCyclic(std::size_t n, std::size_t transforms) {
  Plan best{0, n, 1, ~std::size_t{0}};
  for (const Length& l : kLengths) {
    if (l.points < n) continue;
    if (l.points > 2 * n && best.length != 0) break;
    const std::size_t cost = l.points * (transforms * l.units + kPassUnits);
    if (cost < best.cost) best = Plan{l.points, n, 1, cost};
  }
  return best;
}

}  // namespace

std::size_t MultiplyNttItch(std::size_t na, std::size_t nb) {
  const Plan plan = ChoosePlan(na, nb);
  // One chunk: three results and a buffer for b; else b's three transforms too.
  return (plan.chunks == 1 ? 4 : 6) * plan.length;
}

std::size_t SquareNttItch(std::size_t n) { return 3 * ChooseCyclic(2 * n - 1, 2).length; }

std::size_t MultiplyWrappedNttItch(std::size_t n) { return 4 * n + 3; }

bool IsWrappedNttLength(std::size_t n) { return ntt::IsTransformLength(n); }

std::size_t CheapestWrappedNttLength(std::size_t n) { return ChooseCyclic(n, 3).length; }

std::size_t OverlapNttLength(std::size_t na, std::size_t nb, bool square) {
  const std::size_t n = na + nb - 1;  // coefficients of the whole product
  auto whole = [square](std::size_t x, std::size_t y) {
    return square ? ChooseCyclic(x + y - 1, 2).cost
                  : ChoosePlan(std::max(x, y), std::min(x, y)).cost;
  };
  const std::size_t transforms = square ? 2 : 3;
  std::size_t best = 0;
  std::size_t best_cost = whole(na, nb);
  for (const Length& l : kLengths) {
    if (l.points >= n) break;
    // The low limbs s = na + nb - L + 1 at most L / 2, and each operand at most L.
    if (2 * (na + nb + 1) > 3 * l.points || l.points < std::max(na, nb)) continue;
    const std::size_t s = na + nb - l.points + 1;
    const std::size_t cost =
        l.points * (transforms * l.units + kPassUnits) + whole(std::min(na, s), std::min(nb, s));
    if (cost < best_cost) {
      best = l.points;
      best_cost = cost;
    }
  }
  return best;
}

void MultiplyNtt(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out,
                 Limb* scratch) {
  ntt::MultiplyNttWith(ntt::BestKernels(), a, na, b, nb, out, scratch);
}

void SquareNtt(const Limb* a, std::size_t n, Limb* out, Limb* scratch) {
  ntt::SquareNttWith(ntt::BestKernels(), a, n, out, scratch);
}

void MultiplyWrappedNtt(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, std::size_t n,
                        Limb* out, Limb* scratch) {
  ntt::MultiplyWrappedNttWith(ntt::BestKernels(), a, na, b, nb, n, out, scratch);
}

namespace ntt {

void MultiplyNttWith(const Kernels& k, const Limb* a, std::size_t na, const Limb* b, std::size_t nb,
                     Limb* out, Limb* scratch) {
  assert(na >= nb && nb >= 1 && nb < kNttMaxLength);
  const Plan plan = ChoosePlan(na, nb);
  const ntt::Shape s = MakeShape(plan.length);
  const std::size_t n = s.length;
  const Garner garner = MakeGarner(n);
  U32* const x[kPrimeCount] = {scratch, scratch + n, scratch + 2 * n};
  std::fill(out, out + na + nb, 0);

  if (plan.chunks == 1) {
    U32* y = scratch + 3 * n;
    for (int i = 0; i < kPrimeCount; ++i) {
      const Transform t = MakeTransform(k, i, s);
      LoadAndForward(t, y, b, nb);
      LoadAndForward(t, x[i], a, na);
      k.pointwise_multiply(x[i], y, n, *t.tables);
      Inverse(t, x[i]);
    }
    k.crt(out, na + nb, x, s, na + nb - 1, garner);
    return;
  }

  U32* const y[kPrimeCount] = {scratch + 3 * n, scratch + 4 * n, scratch + 5 * n};
  Transform t[kPrimeCount] = {MakeTransform(k, 0, s), MakeTransform(k, 1, s),
                              MakeTransform(k, 2, s)};
  for (int i = 0; i < kPrimeCount; ++i) {
    LoadAndForward(t[i], y[i], b, nb);
  }
  for (std::size_t at = 0; at < na; at += plan.chunk) {
    const std::size_t len = std::min(plan.chunk, na - at);
    for (int i = 0; i < kPrimeCount; ++i) {
      LoadAndForward(t[i], x[i], a + at, len);
      k.pointwise_multiply(x[i], y[i], n, *t[i].tables);
      Inverse(t[i], x[i]);
    }
    k.crt(out + at, na + nb - at, x, s, len + nb - 1, garner);
  }
}

void SquareNttWith(const Kernels& k, const Limb* a, std::size_t na, Limb* out, Limb* scratch) {
  assert(na >= 1 && 2 * na - 1 <= kNttMaxLength);
  const ntt::Shape s = MakeShape(ChooseCyclic(2 * na - 1, 2).length);
  const std::size_t n = s.length;
  const Garner garner = MakeGarner(n);
  U32* const x[kPrimeCount] = {scratch, scratch + n, scratch + 2 * n};
  std::fill(out, out + 2 * na, 0);
  for (int i = 0; i < kPrimeCount; ++i) {
    const Transform t = MakeTransform(k, i, s);
    LoadAndForward(t, x[i], a, na);
    k.pointwise_square(x[i], n, *t.tables);
    Inverse(t, x[i]);
  }
  k.crt(out, 2 * na, x, s, 2 * na - 1, garner);
}

void MultiplyWrappedNttWith(const Kernels& k, const Limb* a, std::size_t na, const Limb* b,
                            std::size_t nb, std::size_t n, Limb* out, Limb* scratch) {
  assert(na >= nb && nb >= 1 && na <= n && IsTransformLength(n));
  const ntt::Shape s = MakeShape(n);
  const Garner garner = MakeGarner(n);
  U32* const x[kPrimeCount] = {scratch, scratch + n, scratch + 2 * n};
  U32* y = scratch + 3 * n;
  const bool square = a == b && na == nb;
  for (int i = 0; i < kPrimeCount; ++i) {
    const Transform t = MakeTransform(k, i, s);
    LoadAndForward(t, x[i], a, na);
    if (square) {
      k.pointwise_square(x[i], n, *t.tables);
    } else {
      LoadAndForward(t, y, b, nb);
      k.pointwise_multiply(x[i], y, n, *t.tables);
    }
    Inverse(t, x[i]);
  }
  // The carried sum is below n B^(n+1) (n < B): n + 3 limbs, where y was.
  Limb* sum = y;
  std::fill(sum, sum + n + 3, 0);
  k.crt(sum, n + 3, x, s, n, garner);
  ReduceWrapped(sum, n + 3, n, out);
}

}  // namespace ntt
}  // namespace digitext::limbs
