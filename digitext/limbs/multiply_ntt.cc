// Exact multiplication by number-theoretic transforms (ntt.h has the
// arithmetic and the kernels).
//
// The limbs of a and b are the coefficients of two polynomials; their
// product's coefficients c_k = sum a_i b_(k-i) are found modulo three primes
// p0, p1, p2 by cyclic convolutions of n = 2^j points, put together by the
// Chinese remainder theorem and carried into base 10^9.
//
// Why no coefficient can overflow. Each c_k is a sum of at most min(na, nb)
// products of two limbs, so c_k <= min(na, nb) (10^9 - 1)^2. MultiplyNtt
// needs nb <= kNttMaxLength / 2 = 2^13 for the shorter operand (SquareNtt
// n <= 2^13 too), so c_k < 2^13 * 10^18 < 8.2 * 10^21, far below
//   P = p0 p1 p2 = 1,231,601,868,834,905,394,361,663,489  (about 1.23 10^27),
// and the residues mod p0, p1, p2 fix c_k mod P, which is c_k itself. (The
// bound would hold for operands up to 1.2 * 10^9 limbs.) Nor does the cyclic
// convolution wrap around: a chunk of len limbs and b give len + nb - 1 <= n
// coefficients.
#include <algorithm>
#include <cassert>

#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/ntt.h"

namespace digitext::limbs {
namespace {

std::size_t Log2(std::size_t n) {
  std::size_t j = 0;
  while ((std::size_t{1} << j) < n) ++j;
  return j;
}

// How MultiplyNtt cuts a: transforms of n points, a in chunks of `chunk`
// limbs (chunk + nb - 1 <= n), `chunks` of them.
struct Plan {
  std::size_t n;
  std::size_t chunk;
  std::size_t chunks;
};

// The plan of least estimated work, in units of one butterfly level of n
// points: b's forward transform once (log2 n levels), and per chunk a
// forward and an inverse transform (2 log2 n) and the linear passes (load,
// pointwise product, Chinese remainder step), about 4 levels' worth as
// measured. Longer transforms mean fewer chunks; the search stops at the
// first length that takes a in one chunk.
Plan ChoosePlan(std::size_t na, std::size_t nb) {
  Plan best{0, 0, 0};
  std::size_t best_cost = ~std::size_t{0};
  for (std::size_t n = std::size_t{1} << Log2(nb + 1); n <= kNttMaxLength; n *= 2) {
    const std::size_t chunk = std::min(na, n - nb + 1);
    const std::size_t chunks = (na + chunk - 1) / chunk;
    const std::size_t cost = n * ((2 * chunks + 1) * Log2(n) + 4 * chunks);
    if (cost < best_cost) {
      best = Plan{n, chunk, chunks};
      best_cost = cost;
    }
    if (chunks == 1) break;
  }
  return best;
}

// x[0 .. n) = a[0 .. len) and zeros, transformed.
void LoadAndTransform(const ntt::Kernels& k, ntt::U32* x, std::size_t n, const Limb* a,
                      std::size_t len, const ntt::PrimeTables& t) {
  std::copy(a, a + len, x);
  std::fill(x + len, x + n, 0);
  k.forward(x, n, t);
}

}  // namespace

std::size_t MultiplyNttItch(std::size_t na, std::size_t nb) {
  const Plan plan = ChoosePlan(na, nb);
  // One chunk: three results and a buffer for b; else b's three transforms too.
  return (plan.chunks == 1 ? 4 : 6) * plan.n;
}

std::size_t SquareNttItch(std::size_t n) { return 3 * (std::size_t{1} << Log2(2 * n - 1)); }

// Three results, b's transform, and the carried coefficients (n + 3 limbs:
// their sum is below n B^(n+1) and n < B).
std::size_t MultiplyWrappedNttItch(std::size_t n) { return 5 * n + 3; }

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
  assert(na >= nb && nb >= 1 && nb <= kNttMaxLength / 2);
  const Tables& tables = GetTables();
  const Plan plan = ChoosePlan(na, nb);
  const std::size_t n = plan.n;
  const Garner garner = MakeGarner(n);
  U32* const x[kPrimeCount] = {scratch, scratch + n, scratch + 2 * n};
  std::fill(out, out + na + nb, 0);

  if (plan.chunks == 1) {
    U32* y = scratch + 3 * n;
    for (int i = 0; i < kPrimeCount; ++i) {
      const PrimeTables& t = tables.prime[i];
      LoadAndTransform(k, y, n, b, nb, t);
      LoadAndTransform(k, x[i], n, a, na, t);
      k.pointwise_multiply(x[i], y, n, t);
      k.inverse(x[i], n, t);
    }
    k.crt(out, na + nb, x, n, na + nb - 1, garner);
    return;
  }

  U32* const y[kPrimeCount] = {scratch + 3 * n, scratch + 4 * n, scratch + 5 * n};
  for (int i = 0; i < kPrimeCount; ++i) LoadAndTransform(k, y[i], n, b, nb, tables.prime[i]);
  for (std::size_t at = 0; at < na; at += plan.chunk) {
    const std::size_t len = std::min(plan.chunk, na - at);
    for (int i = 0; i < kPrimeCount; ++i) {
      const PrimeTables& t = tables.prime[i];
      LoadAndTransform(k, x[i], n, a + at, len, t);
      k.pointwise_multiply(x[i], y[i], n, t);
      k.inverse(x[i], n, t);
    }
    k.crt(out + at, na + nb - at, x, n, len + nb - 1, garner);
  }
}

void SquareNttWith(const Kernels& k, const Limb* a, std::size_t na, Limb* out, Limb* scratch) {
  assert(na >= 1 && 2 * na <= kNttMaxLength + 1);
  const Tables& tables = GetTables();
  const std::size_t n = std::size_t{1} << Log2(2 * na - 1);
  const Garner garner = MakeGarner(n);
  U32* const x[kPrimeCount] = {scratch, scratch + n, scratch + 2 * n};
  std::fill(out, out + 2 * na, 0);
  for (int i = 0; i < kPrimeCount; ++i) {
    const PrimeTables& t = tables.prime[i];
    LoadAndTransform(k, x[i], n, a, na, t);
    k.pointwise_square(x[i], n, t);
    k.inverse(x[i], n, t);
  }
  k.crt(out, 2 * na, x, n, 2 * na - 1, garner);
}

void MultiplyWrappedNttWith(const Kernels& k, const Limb* a, std::size_t na, const Limb* b,
                            std::size_t nb, std::size_t n, Limb* out, Limb* scratch) {
  // Each cyclic coefficient is a sum of at most n products of two limbs, below
  // n B^2 <= 2^14 10^18, far below P: the residues fix it (see the top).
  assert(na >= nb && nb >= 1 && na <= n && n <= kNttMaxLength && (n & (n - 1)) == 0);
  const Tables& tables = GetTables();
  const Garner garner = MakeGarner(n);
  U32* const x[kPrimeCount] = {scratch, scratch + n, scratch + 2 * n};
  U32* y = scratch + 3 * n;
  Limb* sum = scratch + 4 * n;
  const bool square = a == b && na == nb;
  for (int i = 0; i < kPrimeCount; ++i) {
    const PrimeTables& t = tables.prime[i];
    LoadAndTransform(k, x[i], n, a, na, t);
    if (square) {
      k.pointwise_square(x[i], n, t);
    } else {
      LoadAndTransform(k, y, n, b, nb, t);
      k.pointwise_multiply(x[i], y, n, t);
    }
    k.inverse(x[i], n, t);
  }
  std::fill(sum, sum + n + 3, 0);
  k.crt(sum, n + 3, x, n, n, garner);
  ReduceWrapped(sum, n + 3, n, out);
}

}  // namespace ntt
}  // namespace digitext::limbs
