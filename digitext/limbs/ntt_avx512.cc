// AVX-512 kernels of the number-theoretic transform: the arithmetic of
// ntt.h on sixteen residues at a time. Compiled for x86-64 with GCC or
// Clang through target attributes (no special compiler flags), and used
// only where the processor reports AVX-512F and AVX2. They keep the value
// ranges of ntt.h, so the products they give are those of the portable and
// AVX2 kernels, though a residue in between may differ by a multiple of p.
//
// The rows' transforms take blocks of 32 points: the five smallest levels
// in two registers, the levels above two a pass as the AVX2 kernels do.
// Rows shorter than 32 points are the AVX2 kernels'.
#include "digitext/limbs/ntt.h"

#include <cstddef>

// DIGITEXT_NO_AVX2 leaves these out too (the portable kernels alone).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(DIGITEXT_NO_AVX2)
#define DIGITEXT_NTT_AVX512 1
#include <immintrin.h>
#else
#define DIGITEXT_NTT_AVX512 0
#endif

#if DIGITEXT_NTT_AVX512
// Everything from here to the matching pop is compiled for AVX-512F, the
// stages of ntt_lanes.h included (on Avx512Lanes); none of it runs unless
// the processor has it (Avx512Kernels, below the region, checks).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx2")
// GCC 12's AVX-512 intrinsics start their results from a self-initialised
// "undefined" register, which its warnings take for a read of an
// uninitialised value once they are inlined here; unoptimised, its gather
// and rounding intrinsics are macros that convert their mask and rounding
// arguments between signed and unsigned types.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
#include "digitext/limbs/ntt_lanes.h"
#endif

#if DIGITEXT_NTT_AVX512
namespace digitext::limbs::ntt {
namespace {

using V = __m512i;

// The odd 32-bit lanes.
constexpr __mmask16 kOddLanes = 0xAAAA;

struct Avx512Lanes {
  using V = __m512i;
  static constexpr std::size_t kWidth = 16;
  static V Load(const U32* p) { return _mm512_loadu_si512(p); }
  static void Store(U32* p, V v) { _mm512_storeu_si512(p, v); }
  static V Broadcast(U32 x) { return _mm512_set1_epi32(static_cast<int>(x)); }
  static V Add(V x, V y) { return _mm512_add_epi32(x, y); }
  static V Sub(V x, V y) { return _mm512_sub_epi32(x, y); }
  // x - m if x >= m, else x (for x < 2m): when x < m the difference wraps
  // above x and the unsigned minimum keeps x.
  static V ReduceOnce(V x, V m) { return _mm512_min_epu32(x, _mm512_sub_epi32(x, m)); }
  // The high 32 bits of the products x y, lane by lane.
  static V MulHigh(V x, V y) {
    const V even = _mm512_srli_epi64(_mm512_mul_epu32(x, y), 32);
    const V odd = _mm512_mul_epu32(_mm512_srli_epi64(x, 32), _mm512_srli_epi64(y, 32));
    return _mm512_mask_blend_epi32(kOddLanes, even, odd);
  }
  static V MulShoup(V x, V w, V w_shoup, V p) {
    return _mm512_sub_epi32(_mm512_mullo_epi32(x, w), _mm512_mullo_epi32(MulHigh(x, w_shoup), p));
  }
  // x y R^-1 mod p in [0, 2p) for x y < 4p^2 (ntt.h), in the even and the
  // odd lanes.
  static V MulMontgomery(V x, V y, V p, V p_factor) {
    const V te = _mm512_mul_epu32(x, y);
    const V to = _mm512_mul_epu32(_mm512_srli_epi64(x, 32), _mm512_srli_epi64(y, 32));
    const V se = _mm512_add_epi64(te, _mm512_mul_epu32(_mm512_mul_epu32(te, p_factor), p));
    const V so = _mm512_add_epi64(to, _mm512_mul_epu32(_mm512_mul_epu32(to, p_factor), p));
    return _mm512_mask_blend_epi32(kOddLanes, _mm512_srli_epi64(se, 32), so);
  }
  static V Gather(const U32* base, const std::int32_t* index) {
    return _mm512_i32gather_epi32(_mm512_loadu_si512(index), base, 4);
  }
  static V LoadLimbs(const Limb* a, std::size_t len, const std::int32_t* offset, std::size_t c) {
    const V at =
        _mm512_add_epi32(_mm512_loadu_si512(offset), _mm512_set1_epi32(static_cast<int>(c)));
    const __mmask16 inside = _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(static_cast<int>(len)), at);
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), inside, at, a, 4);
  }
};

using L = Avx512Lanes;

struct Consts {
  V p, p2;
};

// Sixteen twiddle factors w with their Shoup factors, those of the odd
// lanes also in the even places (where _mm512_mul_epu32 reads them).
struct Twiddle {
  V w, shoup, shoup_odd;
};

// The factors at table places i .. i + 15: the odd lanes' Shoup factors
// are the even ones of the sixteen from i + 1 (the table has one entry
// more for that).
inline Twiddle TwiddleAt(const U32* root, const U32* shoup, std::size_t i) {
  return {L::Load(root + i), L::Load(shoup + i), L::Load(shoup + i + 1)};
}
inline Twiddle MakeTwiddle(V w, V shoup) { return {w, shoup, _mm512_srli_epi64(shoup, 32)}; }

// MulShoup with the odd lanes' factors at hand.
inline V MulTwiddle(V x, const Twiddle& t, V p) {
  const V even = _mm512_srli_epi64(_mm512_mul_epu32(x, t.shoup), 32);
  const V odd = _mm512_mul_epu32(_mm512_srli_epi64(x, 32), t.shoup_odd);
  const V q = _mm512_mask_blend_epi32(kOddLanes, even, odd);
  return _mm512_sub_epi32(_mm512_mullo_epi32(x, t.w), _mm512_mullo_epi32(q, p));
}

// Decimation in frequency: (u, v) -> (u + v, (u - v) w), values below 2p.
inline void ButterflyDif(V& u, V& v, const Twiddle& w, const Consts& c) {
  const V sum = L::ReduceOnce(L::Add(u, v), c.p2);
  v = MulTwiddle(L::Sub(L::Add(u, c.p2), v), w, c.p);
  u = sum;
}

// Decimation in time: (u, v) -> (u + v w, u - v w), values below 4p.
inline void ButterflyDit(V& u, V& v, const Twiddle& w, const Consts& c) {
  const V a = L::ReduceOnce(u, c.p2);
  const V b = MulTwiddle(v, w, c.p);
  u = L::Add(a, b);
  v = L::Sub(L::Add(a, c.p2), b);
}

// The twiddles of the five smallest levels for 32 points held in two
// registers A = x0..x15 and B = x16..x31, each of four 128-bit quarters of
// four points (A0 = x0..x3, and so on):
//  - m = 16 pairs A with B: w_32^0..15;
//  - m = 8 pairs x_i with x_(i+8): u = [A0 A1 B0 B1], v = [A2 A3 B2 B3]
//    (quarters picked by _mm512_shuffle_i64x2), w_16^0..7 in each half;
//  - m = 4 pairs x_i with x_(i+4): [A0 B0 A2 B2] with [A1 B1 A3 B3], picked
//    from u and v the same way, w_8^0..3 in each quarter;
//  - m = 2 and m = 1 within each quarter, as the AVX2 kernels do within
//    each 128-bit half: w_4^0, w_4^1 alternately, then only w_2^0 = 1.
// The forward transform stores its last two registers as they are: the
// points of each block leave in an order of their own, which only the
// inverse (its transpose) reads.
struct SmallTwiddles {
  Twiddle w16, w8, w4, w2;
};

SmallTwiddles MakeSmallTwiddles(const PrimeTables& t) {
  const U32* r = t.root;
  const U32* rs = t.root_shoup;
  SmallTwiddles s;
  s.w16 = TwiddleAt(r, rs, 16);
  s.w8 = MakeTwiddle(
      _mm512_broadcast_i64x4(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + 8))),
      _mm512_broadcast_i64x4(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rs + 8))));
  s.w4 = MakeTwiddle(
      _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + 4))),
      _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rs + 4))));
  const auto at = [](const U32* p, int i) { return static_cast<int>(p[i]); };
  s.w2 = MakeTwiddle(
      _mm512_broadcast_i32x4(_mm_setr_epi32(at(r, 2), at(r, 3), at(r, 2), at(r, 3))),
      _mm512_broadcast_i32x4(_mm_setr_epi32(at(rs, 2), at(rs, 3), at(rs, 2), at(rs, 3))));
  return s;
}

// (A, B) -> ([A0 A1 B0 B1], [A2 A3 B2 B3]); its own inverse.
inline void SplitHalves(V a, V b, V& u, V& v) {
  u = _mm512_shuffle_i64x2(a, b, 0x44);
  v = _mm512_shuffle_i64x2(a, b, 0xEE);
}
// (u, v) -> ([u0 u2 v0 v2], [u1 u3 v1 v3]), by quarters; and back.
inline void SplitQuarters(V u, V v, V& a, V& b) {
  a = _mm512_shuffle_i64x2(u, v, 0x88);
  b = _mm512_shuffle_i64x2(u, v, 0xDD);
}
inline void JoinQuarters(V a, V b, V& u, V& v) {
  u = _mm512_permutex2var_epi64(a, _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11), b);
  v = _mm512_permutex2var_epi64(a, _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15), b);
}
// Within each quarter, as the AVX2 kernels within each half: the pairs
// (an unpack of 64-bit halves, its own inverse), then neighbours (a
// shuffle of 32-bit lanes, undone by an unpack of them).
inline void SplitPairs(V a, V b, V& u, V& v) {
  u = _mm512_unpacklo_epi64(a, b);
  v = _mm512_unpackhi_epi64(a, b);
}
inline void SplitNeighbours(V a, V b, V& u, V& v) {
  const __m512 fa = _mm512_castsi512_ps(a);
  const __m512 fb = _mm512_castsi512_ps(b);
  u = _mm512_castps_si512(_mm512_shuffle_ps(fa, fb, 0x88));
  v = _mm512_castps_si512(_mm512_shuffle_ps(fa, fb, 0xDD));
}
inline void JoinNeighbours(V u, V v, V& a, V& b) {
  a = _mm512_unpacklo_epi32(u, v);
  b = _mm512_unpackhi_epi32(u, v);
}

// Levels m >= 32 of the forward transform on n points: one level at the
// top when their count is odd, then two a pass: halves m (twiddles w_2m^j,
// w_2m^(j+q)) then m / 2 = q (twiddle w_m^j), on four points j, j + q,
// j + m, j + m + q of each block of 2m.
void ForwardUpperLevels(U32* x, std::size_t n, const PrimeTables& t, const Consts& c) {
  const U32* w = t.root;
  const U32* ws = t.root_shoup;
  std::size_t m = n / 2;
  std::size_t levels = 0;
  for (std::size_t k = m; k >= 32; k /= 2) ++levels;
  if (levels % 2 == 1) {
    for (std::size_t j = 0; j < m; j += 16) {
      V u = L::Load(x + j), v = L::Load(x + m + j);
      ButterflyDif(u, v, TwiddleAt(w, ws, m + j), c);
      L::Store(x + j, u);
      L::Store(x + m + j, v);
    }
    m /= 2;
  }
  for (; m >= 64; m /= 4) {
    const std::size_t q = m / 2;
    for (std::size_t s = 0; s < n; s += 2 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + q;
      U32* x2 = x0 + m;
      U32* x3 = x2 + q;
      for (std::size_t j = 0; j < q; j += 16) {
        V a0 = L::Load(x0 + j), a1 = L::Load(x1 + j), a2 = L::Load(x2 + j), a3 = L::Load(x3 + j);
        ButterflyDif(a0, a2, TwiddleAt(w, ws, m + j), c);
        ButterflyDif(a1, a3, TwiddleAt(w, ws, m + q + j), c);
        const Twiddle wq = TwiddleAt(w, ws, q + j);
        ButterflyDif(a0, a1, wq, c);
        ButterflyDif(a2, a3, wq, c);
        L::Store(x0 + j, a0);
        L::Store(x1 + j, a1);
        L::Store(x2 + j, a2);
        L::Store(x3 + j, a3);
      }
    }
  }
}

void ForwardAvx512(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 32) {
    Avx2Kernels()->forward(x, n, t);
    return;
  }
  const Consts c{L::Broadcast(t.p), L::Broadcast(2 * t.p)};
  ForwardUpperLevels(x, n, t, c);
  const SmallTwiddles tw = MakeSmallTwiddles(t);
  for (std::size_t s = 0; s < n; s += 32) {
    V a = L::Load(x + s);
    V b = L::Load(x + s + 16);
    ButterflyDif(a, b, tw.w16, c);
    V u, v;
    SplitHalves(a, b, u, v);
    ButterflyDif(u, v, tw.w8, c);
    SplitQuarters(u, v, a, b);
    ButterflyDif(a, b, tw.w4, c);
    SplitPairs(a, b, u, v);
    ButterflyDif(u, v, tw.w2, c);
    SplitNeighbours(u, v, a, b);
    L::Store(x + s, L::ReduceOnce(L::Add(a, b), c.p2));  // the twiddle is 1
    L::Store(x + s + 16, L::ReduceOnce(L::Sub(L::Add(a, c.p2), b), c.p2));
  }
}

void InverseAvx512(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 32) {
    Avx2Kernels()->inverse(x, n, t);
    return;
  }
  const Consts c{L::Broadcast(t.p), L::Broadcast(2 * t.p)};
  const SmallTwiddles tw = MakeSmallTwiddles(t);
  for (std::size_t s = 0; s < n; s += 32) {
    // The twiddle is 1: v w = v, brought below 2p.
    V u = L::ReduceOnce(L::Load(x + s), c.p2);
    V v = L::ReduceOnce(L::Load(x + s + 16), c.p2);
    V a, b;
    JoinNeighbours(L::Add(u, v), L::Sub(L::Add(u, c.p2), v), a, b);
    ButterflyDit(a, b, tw.w2, c);
    SplitPairs(a, b, u, v);
    ButterflyDit(u, v, tw.w4, c);
    JoinQuarters(u, v, a, b);
    ButterflyDit(a, b, tw.w8, c);
    SplitHalves(a, b, u, v);
    ButterflyDit(u, v, tw.w16, c);
    L::Store(x + s, u);
    L::Store(x + s + 16, v);
  }
  // Levels m >= 32, the transpose of ForwardUpperLevels: two a pass from
  // the bottom, halves m (twiddle w_2m^j) then 2m (twiddles w_4m^j,
  // w_4m^(j+m)), on four points j, j + m, j + 2m, j + 3m of each block of
  // 4m; a last single level at the top when the count is odd.
  const U32* w = t.root;
  const U32* ws = t.root_shoup;
  std::size_t m = 32;
  for (; 4 * m <= n; m *= 4) {
    for (std::size_t s = 0; s < n; s += 4 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + m;
      U32* x2 = x1 + m;
      U32* x3 = x2 + m;
      for (std::size_t j = 0; j < m; j += 16) {
        V a0 = L::Load(x0 + j), a1 = L::Load(x1 + j), a2 = L::Load(x2 + j), a3 = L::Load(x3 + j);
        const Twiddle wm = TwiddleAt(w, ws, m + j);
        ButterflyDit(a0, a1, wm, c);
        ButterflyDit(a2, a3, wm, c);
        ButterflyDit(a0, a2, TwiddleAt(w, ws, 2 * m + j), c);
        ButterflyDit(a1, a3, TwiddleAt(w, ws, 3 * m + j), c);
        L::Store(x0 + j, a0);
        L::Store(x1 + j, a1);
        L::Store(x2 + j, a2);
        L::Store(x3 + j, a3);
      }
    }
  }
  if (m < n) {  // 2m == n
    for (std::size_t j = 0; j < m; j += 16) {
      V u = L::Load(x + j);
      V v = L::Load(x + m + j);
      ButterflyDit(u, v, TwiddleAt(w, ws, m + j), c);
      L::Store(x + j, u);
      L::Store(x + m + j, v);
    }
  }
}

void PointwiseMultiplyAvx512(U32* x, const U32* y, std::size_t n, const PrimeTables& t) {
  if (n < 16) {
    Avx2Kernels()->pointwise_multiply(x, y, n, t);
    return;
  }
  const V p = L::Broadcast(t.p);
  const V pf = L::Broadcast(t.p_factor);
  for (std::size_t i = 0; i < n; i += 16)
    L::Store(x + i, L::MulMontgomery(L::Load(x + i), L::Load(y + i), p, pf));
}

void PointwiseSquareAvx512(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 16) {
    Avx2Kernels()->pointwise_square(x, n, t);
    return;
  }
  const V p = L::Broadcast(t.p);
  const V pf = L::Broadcast(t.p_factor);
  for (std::size_t i = 0; i < n; i += 16) {
    const V v = L::Load(x + i);
    L::Store(x + i, L::MulMontgomery(v, v, p, pf));
  }
}

// For odd parts of at most kMostBlended points the lanes of a slice are
// sorted between the order of the limbs and the grid with masked blends
// (m - 1 a vector of sixteen points), as the AVX2 kernels do with eight;
// longer ones gather each lane (ntt_lanes.h).
constexpr std::size_t kMostBlended = 5;

// Blend masks for a slice: lane l of the vector for case r comes from
// source from[r][l] (below m); mask[r][j] selects the lanes from source j.
struct BlendMasks {
  __mmask16 mask[kMostBlended][kMostBlended];
  void Set(std::size_t m, const std::size_t (*from)[16]) {
    for (std::size_t r = 0; r < m; ++r) {
      for (std::size_t j = 0; j < m; ++j) {
        unsigned bits = 0;
        for (std::size_t l = 0; l < 16; ++l) bits |= (from[r][l] == j ? 1u : 0u) << l;
        mask[r][j] = static_cast<__mmask16>(bits);
      }
    }
  }
  V Pick(const V* source, std::size_t m, std::size_t r) const {
    V out = source[0];
    for (std::size_t j = 1; j < m; ++j) out = _mm512_mask_blend_epi32(mask[r][j], out, source[j]);
    return out;
  }
};

// Sixteen limbs a[at .. at + 16), zeros from len on.
inline V LoadLimbsUpTo(const Limb* a, std::size_t len, std::size_t at) {
  if (at + 16 <= len) return _mm512_loadu_si512(a + at);
  if (at >= len) return _mm512_setzero_si512();
  const auto inside = static_cast<__mmask16>((1u << (len - at)) - 1);
  return _mm512_maskz_loadu_epi32(inside, a + at);
}

// The grid row of each residue rho below m (ntt_lanes.h, OddLayout).
inline void RowsOfResidues(const Shape& s, std::size_t m, std::size_t* row_of) {
  for (std::size_t rho = 0; rho < m; ++rho) row_of[rho] = (rho % s.odd_a) * s.odd_b + rho % s.odd_b;
}

// With m = odd_a odd_b and M u = 1 modulo m (ntt_lanes.h, OddLayout): the
// slice from column c takes its limbs from the m blocks a[M j + c ..) and,
// for residue rho, lane l from block ((rho - c - l) u) mod m.
void LoadOddAvx512(U32* x, const Shape& s, const Limb* a, std::size_t len, const PrimeTables& t) {
  const std::size_t m = s.odd_a * s.odd_b;
  if (m > kMostBlended) {
    LoadOdd<L>(x, s, a, len, t);
    return;
  }
  const Modulus<L> mod(t);
  const OddFactors<L> f(t);
  const std::size_t step =
      s.row % m;  // NOLINT(clang-analyzer-core.DivideZero): m, the odd part, is at least 1
  std::size_t u = 1;
  while (step * u % m != 1) ++u;
  std::size_t from[kMostBlended][16];
  for (std::size_t r = 0; r < m; ++r) {
    for (std::size_t l = 0; l < 16; ++l) from[r][l] = (r + 16 * m - l) % m * u % m;
  }
  BlendMasks masks;
  masks.Set(m, from);
  std::size_t row_of[kMostBlended];
  RowsOfResidues(s, m, row_of);
  const std::size_t back = 16 % m;
  std::size_t r0 = 0;  // (-c) mod m
  for (std::size_t c = 0; c < s.row; c += 16) {
    V blocks[kMostBlended], v[kMostBlended];
    for (std::size_t j = 0; j < m; ++j) blocks[j] = LoadLimbsUpTo(a, len, j * s.row + c);
    for (std::size_t rho = 0; rho < m; ++rho) {
      v[row_of[rho]] = masks.Pick(blocks, m, rho + r0 < m ? rho + r0 : rho + r0 - m);
    }
    OddColumnDft<L>(v, s, f, mod);
    for (std::size_t r = 0; r < m; ++r) L::Store(x + r * s.row + c, v[r]);
    r0 = r0 >= back ? r0 - back : r0 + m - back;
  }
}

// The way back: block j of the slice takes, in lane l, the grid row of
// residue (c + M j + l) mod m.
void OddInverseAvx512(U32* x, const Shape& s, const PrimeTables& t) {
  const std::size_t m = s.odd_a * s.odd_b;
  if (m > kMostBlended) {
    OddInverse<L>(x, s, t);
    return;
  }
  const Modulus<L> mod(t);
  const OddFactors<L> f(t);
  std::size_t row_of[kMostBlended];
  RowsOfResidues(s, m, row_of);
  std::size_t from[kMostBlended][16];
  for (std::size_t r = 0; r < m; ++r) {
    for (std::size_t l = 0; l < 16; ++l) from[r][l] = row_of[(r + l) % m];
  }
  BlendMasks masks;
  masks.Set(m, from);
  const std::size_t step =
      s.row % m;          // NOLINT(clang-analyzer-core.DivideZero): m, the odd part, is at least 1
  std::size_t c_mod = 0;  // c mod m
  for (std::size_t c = 0; c < s.row; c += 16) {
    V v[kMostBlended];
    for (std::size_t r = 0; r < m; ++r) v[r] = L::ReduceOnce(L::Load(x + r * s.row + c), mod.p2);
    OddColumnDft<L>(v, s, f, mod);
    std::size_t rho = c_mod;  // (c + M j) mod m
    for (std::size_t j = 0; j < m; ++j) {
      L::Store(x + j * s.row + c, masks.Pick(v, m, rho));
      rho = rho + step < m ? rho + step : rho + step - m;
    }
    c_mod = (c_mod + 16) % m;
  }
}

void SubRowsForwardAvx512(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  SubRowsForward<L>(x, s, w, t);
}

void SubRowsInverseAvx512(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  SubRowsInverse<L>(x, s, w, t);
}

// ---- The Chinese remainder step ----------------------------------------------
//
// Sixteen coefficients at a time, their carries too: each coefficient c_k
// (below 4.8 10^25 < B^3, ntt.h) is split into three limbs, c_k = D0 +
// D1 B + D2 B^2, from the two sums c0 = r0 + t1 kP0Low + t2 kQ0 (below 2^61)
// and c1 = t2 kQ1 (the primes make kP0High and kQ2 zero) by two divisions by
// B in 64-bit lanes. Place k then receives D0 of c_k, D1 of c_(k-1) and D2
// of c_(k-2): with out[k] below B the sum is below 4B, whose quotient by B
// (0 to 3) carries one place up; what the carry brings in leaves a limb
// below B + 4, which is B or more only about four times in 10^9 (then the
// block is carried one limb at a time). The only chain from block to block
// is the top lane's carry.
static_assert(kP0High == 0 && kQ2 == 0, "c = c0 + c1 B: p0 below B and p0 p1 below B^2");

// floor(c / B) and c mod B, lane by lane, for 64-bit lanes c < 2^61.
// B = 2^9 5^9 and floor(c / B) = floor((c >> 9) / 5^9); c >> 9 < 2^52 is
// exact as a double, and its product by a value just below 5^-9, rounded
// down (to an integer, by adding 2^52), is the quotient or one below it
// (the value errs by under 2^-49 of a quotient below 2^32), so one step
// mends it.
inline void DivideByBase(V c, V& q, V& r) {
  const V two52_bits = _mm512_set1_epi64(0x4330000000000000);
  const __m512d two52 = _mm512_castsi512_pd(two52_bits);
  constexpr double kInverse =
      1.0 / 1953125.0 * (1.0 - 1.0 / 1125899906842624.0);  // 5^-9 (1 - 2^-50)
  const __m512d d = _mm512_sub_pd(
      _mm512_castsi512_pd(_mm512_or_si512(_mm512_srli_epi64(c, 9), two52_bits)), two52);
  const __m512d estimate = _mm512_fmadd_round_pd(d, _mm512_set1_pd(kInverse), two52,
                                                 _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  q = _mm512_sub_epi64(_mm512_castpd_si512(estimate), two52_bits);
  const V base = _mm512_set1_epi64(kBase);
  r = _mm512_sub_epi64(c, _mm512_mul_epu32(q, base));
  const __mmask8 over = _mm512_cmpge_epu64_mask(r, base);
  r = _mm512_mask_sub_epi64(r, over, r, base);
  q = _mm512_mask_add_epi64(q, over, q, _mm512_set1_epi64(1));
}

struct CrtVectors {
  explicit CrtVectors(const Garner& g) {
    for (int i = 0; i < kPrimeCount; ++i) {
      p[i] = L::Broadcast(g.p[i]);
      scale[i] = L::Broadcast(g.scale[i]);
      scale_shoup[i] = L::Broadcast(g.scale_shoup[i]);
    }
    two_p1 = L::Broadcast(2 * g.p[1]);
    two_p2 = L::Broadcast(2 * g.p[2]);
    inv01 = L::Broadcast(g.inv_p0_mod_p1);
    inv01s = L::Broadcast(g.inv_p0_mod_p1_shoup);
    inv02 = L::Broadcast(g.inv_p0_mod_p2);
    inv02s = L::Broadcast(g.inv_p0_mod_p2_shoup);
    inv12 = L::Broadcast(g.inv_p1_mod_p2);
    inv12s = L::Broadcast(g.inv_p1_mod_p2_shoup);
  }
  V p[kPrimeCount], scale[kPrimeCount], scale_shoup[kPrimeCount];
  V two_p1, two_p2, inv01, inv01s, inv02, inv02s, inv12, inv12s;
};

// The three limbs of the sixteen coefficients whose residues are y[0..2].
struct CoefficientLimbs {
  V d0, d1, d2;
};

// c0 and c1 of the even (odd: shifted down first) lanes, split into limbs.
inline void HalfLimbs(V r0, V t1, V t2, V& d0, V& d1, V& d2) {
  const V c0 = _mm512_add_epi64(
      r0, _mm512_add_epi64(_mm512_mul_epu32(t1, _mm512_set1_epi64(static_cast<long long>(kP0Low))),
                           _mm512_mul_epu32(t2, _mm512_set1_epi64(static_cast<long long>(kQ0)))));
  V q0;
  DivideByBase(c0, q0, d0);
  const V c1 =
      _mm512_add_epi64(_mm512_mul_epu32(t2, _mm512_set1_epi64(static_cast<long long>(kQ1))), q0);
  DivideByBase(c1, d2, d1);  // c1 < 2^30 kQ1 + 2^32: its quotient is below B
}

inline CoefficientLimbs SplitSixteen(const V y[kPrimeCount], const CrtVectors& c) {
  V r[kPrimeCount];
  for (int i = 0; i < kPrimeCount; ++i) {
    r[i] = L::ReduceOnce(L::MulShoup(y[i], c.scale[i], c.scale_shoup[i], c.p[i]), c.p[i]);
  }
  const V t1 = L::ReduceOnce(
      L::MulShoup(L::Sub(L::Add(r[1], c.two_p1), r[0]), c.inv01, c.inv01s, c.p[1]), c.p[1]);
  const V u = L::MulShoup(L::Sub(L::Add(r[2], c.two_p2), r[0]), c.inv02, c.inv02s, c.p[2]);
  const V t2 = L::ReduceOnce(
      L::MulShoup(L::Sub(L::Add(u, c.two_p2), t1), c.inv12, c.inv12s, c.p[2]), c.p[2]);
  const V low32 = _mm512_set1_epi64(0xFFFFFFFF);
  V e0, e1, e2, o0, o1, o2;
  HalfLimbs(_mm512_and_si512(r[0], low32), t1, t2, e0, e1, e2);
  HalfLimbs(_mm512_srli_epi64(r[0], 32), _mm512_srli_epi64(t1, 32), _mm512_srli_epi64(t2, 32), o0,
            o1, o2);
  return {_mm512_mask_blend_epi32(kOddLanes, e0, _mm512_slli_epi64(o0, 32)),
          _mm512_mask_blend_epi32(kOddLanes, e1, _mm512_slli_epi64(o1, 32)),
          _mm512_mask_blend_epi32(kOddLanes, e2, _mm512_slli_epi64(o2, 32))};
}

void CrtAvx512(Limb* out, std::size_t total, U32* const x[kPrimeCount], const Shape& s,
               std::size_t count, const Garner& g) {
  if (count < 16) {
    Avx2Kernels()->crt(out, total, x, s, count, g);
    return;
  }
  const CrtVectors c(g);
  const std::size_t n = s.length;
  const V reverse = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const V base = L::Broadcast(kBase);
  const V two_bases = L::Broadcast(2 * kBase);
  V prev_d1 = _mm512_setzero_si512();
  V prev_d2 = _mm512_setzero_si512();
  V prev_carry = _mm512_setzero_si512();
  U32 extra = 0;  // what the last block's limb-at-a-time carry left for the next
  std::size_t k = 0;
  for (; k + 16 <= count; k += 16) {
    // Lane l holds coefficient k + l, read at n - k - l; coefficient 0 at 0.
    V y[kPrimeCount];
    for (int i = 0; i < kPrimeCount; ++i) {
      if (k == 0) {
        y[i] = _mm512_permutexvar_epi32(reverse, _mm512_maskz_loadu_epi32(0x7FFF, x[i] + n - 15));
        y[i] = _mm512_mask_set1_epi32(y[i], 1, static_cast<int>(x[i][0]));
      } else {
        y[i] = _mm512_permutexvar_epi32(reverse, L::Load(x[i] + n - k - 15));
      }
    }
    const CoefficientLimbs d = SplitSixteen(y, c);
    V sum = L::Add(L::Add(L::Load(out + k), d.d0), L::Add(_mm512_alignr_epi32(d.d1, prev_d1, 15),
                                                          _mm512_alignr_epi32(d.d2, prev_d2, 14)));
    const __mmask16 twice = _mm512_cmpge_epu32_mask(sum, two_bases);
    sum = _mm512_mask_sub_epi32(sum, twice, sum, two_bases);
    V carry = _mm512_maskz_mov_epi32(twice, L::Broadcast(2));
    const __mmask16 once = _mm512_cmpge_epu32_mask(sum, base);
    sum = _mm512_mask_sub_epi32(sum, once, sum, base);
    carry = _mm512_mask_add_epi32(carry, once, carry, L::Broadcast(1));
    sum = L::Add(sum, _mm512_alignr_epi32(carry, prev_carry, 15));
    sum = _mm512_mask_add_epi32(sum, 1, sum, L::Broadcast(extra));
    extra = 0;
    L::Store(out + k, sum);
    if (_mm512_cmpge_epu32_mask(sum, base) != 0) {
      for (std::size_t l = k; l < k + 16; ++l) {
        out[l] += extra;
        extra = out[l] >= kBase ? 1 : 0;
        if (extra != 0) out[l] -= kBase;
      }
    }
    prev_d1 = d.d1;
    prev_d2 = d.d2;
    prev_carry = carry;
  }
  // What waits for places k and k + 1; the rest one coefficient at a time.
  alignas(64) U32 d1[16], d2[16], carries[16];
  L::Store(d1, prev_d1);
  L::Store(d2, prev_d2);
  L::Store(carries, prev_carry);
  CarryState state;
  state.pending0 = U64{d1[15]} + d2[14] + carries[15] + extra;
  state.pending1 = d2[15];
  for (; k < count; ++k) {
    U64 c0, c1, c2;
    SplitCoefficient(x[0][n - k], x[1][n - k], x[2][n - k], g, c0, c1, c2);
    AddCoefficient(out + k, c0, c1, c2, state);
  }
  FlushCarry(out + count, state);
}

constexpr Kernels kAvx512Kernels = {
    ForwardAvx512,           InverseAvx512,         SubRowsForwardAvx512,
    SubRowsInverseAvx512,    LoadOddAvx512,         OddInverseAvx512,
    PointwiseMultiplyAvx512, PointwiseSquareAvx512, CrtAvx512};

}  // namespace
}  // namespace digitext::limbs::ntt

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif

namespace digitext::limbs::ntt {

const Kernels* Avx512Kernels() {
  static const bool supported = Avx2Kernels() != nullptr && __builtin_cpu_supports("avx512f") != 0;
  return supported ? &kAvx512Kernels : nullptr;
}

}  // namespace digitext::limbs::ntt

#else  // DIGITEXT_NTT_AVX512

namespace digitext::limbs::ntt {

const Kernels* Avx512Kernels() { return nullptr; }

}  // namespace digitext::limbs::ntt

#endif  // DIGITEXT_NTT_AVX512
