#include "digitext/limbs/kernels.h"

#include <algorithm>
#include <cstdint>

#include "digitext/limbs/convert_avx2.h"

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

#if DIGITEXT_CONVERT_AVX2
namespace {

// MulWord's loop eight limbs at a time, from limb 0 while eight remain;
// returns how many it did, with hi and carry as the scalar loop leaves
// them there.
//  - The split: with x = a_i w / kBase < kBase - 1, the double a_i fl(w /
//    kBase) is within 2^-22 of x (two roundings, each a relative 2^-53, of a
//    value below 2^30), so its truncation q is floor(x) or one off either
//    way. lo = a_i w - q kBase then lies in [-kBase, 2 kBase), inside the
//    32-bit signed range, so it is exact from the low 32 bits of the two
//    products; one step mends q and lo.
//  - The carries: s_i = lo_i + hi_(i-1) < 2 kBase - 1 carries out of place
//    i when s_i >= kBase (generates) or when s_i = kBase - 1 and a carry
//    comes in (propagates). With G and P those lanes' bits, disjoint, the
//    sum (G | P) + G + carry_in has the carry into each lane where it
//    differs from P, and the carry out of the eight at bit 8.
DIGITEXT_AVX2 std::size_t MulWordAvx2(Limb* r, const Limb* a, std::size_t n, Limb w, Limb& hi,
                                      Limb& carry) {
  const __m256d w_over_base = _mm256_set1_pd(static_cast<double>(w) / kBase);
  const __m256i wv = _mm256_set1_epi32(static_cast<int>(w));
  const __m256i base = _mm256_set1_epi32(static_cast<int>(kBase));
  const __m256i top = _mm256_set1_epi32(static_cast<int>(kBase - 1));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i up_one = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  const __m256i lane_bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m128i q_low = _mm256_cvttpd_epi32(
        _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)), w_over_base));
    const __m128i q_high = _mm256_cvttpd_epi32(
        _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)), w_over_base));
    __m256i q = _mm256_inserti128_si256(_mm256_castsi128_si256(q_low), q_high, 1);
    __m256i lo = _mm256_sub_epi32(_mm256_mullo_epi32(x, wv), _mm256_mullo_epi32(q, base));
    const __m256i over = _mm256_cmpgt_epi32(lo, top);    // lo >= kBase
    const __m256i under = _mm256_cmpgt_epi32(zero, lo);  // lo < 0
    lo = _mm256_add_epi32(_mm256_sub_epi32(lo, _mm256_and_si256(over, base)),
                          _mm256_and_si256(under, base));
    q = _mm256_add_epi32(_mm256_sub_epi32(q, over), under);
    // hi_(i-1) in each lane: q moved up one lane, the last limb's hi below.
    const __m256i rotated = _mm256_permutevar8x32_epi32(q, up_one);
    const Limb next_hi = static_cast<Limb>(_mm256_cvtsi256_si32(rotated));
    const __m256i below =
        _mm256_blend_epi32(rotated, _mm256_set1_epi32(static_cast<int>(hi)), 0x01);
    const __m256i s = _mm256_add_epi32(lo, below);
    const unsigned g =
        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(s, top))));
    const unsigned p =
        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(s, top))));
    const unsigned sum = (g | p) + g + carry;
    const unsigned in = (sum ^ p) & 0xFFu;  // the carry into each lane
    const __m256i carried = _mm256_cmpeq_epi32(
        _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(in)), lane_bits), lane_bits);
    const __m256i t = _mm256_sub_epi32(s, carried);  // s + the carry in, < 2 kBase
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i),
                        _mm256_min_epu32(t, _mm256_sub_epi32(t, base)));
    hi = next_hi;
    carry = sum >> 8;
  }
  return i;
}

}  // namespace
#endif

Limb MulWord(Limb* r, const Limb* a, std::size_t n, Limb w, Limb c) {
  // Place i gets lo_i + hi_(i-1) (hi_(-1) = c) + carry < 2 kBase.
  Limb hi = c;
  Limb carry = 0;
  std::size_t i = 0;
#if DIGITEXT_CONVERT_AVX2
  // The vector loop from 16 limbs, where it pays for its set-up, on the
  // processors that take the conversions' AVX2 loops.
  if (n >= 16 && HasVectorConversions()) i = MulWordAvx2(r, a, n, w, hi, carry);
#endif
  for (; i < n; ++i) {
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
