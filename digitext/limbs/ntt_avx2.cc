// AVX2 kernels of the number-theoretic transform: the arithmetic of ntt.h
// on eight residues at a time. Compiled for x86-64 with GCC or Clang through
// target attributes (no special compiler flags), and used only where the
// processor reports AVX2. They keep the value ranges of ntt.h, so the
// products they give are those of the portable kernels (ntt.cc), though a
// residue in between may differ from the portable one by a multiple of p.
#include "digitext/limbs/ntt.h"

#include <cstddef>

// DIGITEXT_NO_AVX2 builds the portable kernels alone (for tests and ports).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(DIGITEXT_NO_AVX2)
#define DIGITEXT_NTT_AVX2 1
#include <immintrin.h>
#else
#define DIGITEXT_NTT_AVX2 0
#endif

#if DIGITEXT_NTT_AVX2
// Everything from here to the matching pop is compiled for AVX2, the stages
// of ntt_lanes.h included (on Avx2Lanes); none of it runs unless the
// processor has AVX2 (Avx2Kernels, below the region, checks).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#include "digitext/limbs/ntt_lanes.h"
#endif

#if DIGITEXT_NTT_AVX2
namespace digitext::limbs::ntt {
namespace {

#define DIGITEXT_AVX2 __attribute__((target("avx2")))

using V = __m256i;

DIGITEXT_AVX2 inline V Load(const U32* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}
DIGITEXT_AVX2 inline void Store(U32* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
DIGITEXT_AVX2 inline V Broadcast(U32 x) { return _mm256_set1_epi32(static_cast<int>(x)); }
DIGITEXT_AVX2 inline V Add(V x, V y) { return _mm256_add_epi32(x, y); }
DIGITEXT_AVX2 inline V Sub(V x, V y) { return _mm256_sub_epi32(x, y); }

// x - m if x >= m, else x (lane by lane, for x < 2m): when x < m the
// difference wraps above x and the unsigned minimum keeps x.
DIGITEXT_AVX2 inline V ReduceOnce(V x, V m) { return _mm256_min_epu32(x, Sub(x, m)); }

// The high 32 bits of the products x y, lane by lane.
DIGITEXT_AVX2 inline V MulHigh(V x, V y) {
  const V even = _mm256_srli_epi64(_mm256_mul_epu32(x, y), 32);
  const V odd = _mm256_mul_epu32(_mm256_srli_epi64(x, 32), _mm256_srli_epi64(y, 32));
  return _mm256_blend_epi32(even, odd, 0xAA);
}

DIGITEXT_AVX2 inline V MulShoup(V x, V w, V w_shoup, V p) {
  return Sub(_mm256_mullo_epi32(x, w), _mm256_mullo_epi32(MulHigh(x, w_shoup), p));
}

// x y R^-1 mod p in [0, 2p) for x, y < 2p (ntt.h): t = x y, m = t p_factor
// mod 2^32, result = (t + m p) / 2^32, in the even and the odd lanes.
DIGITEXT_AVX2 inline V MulMontgomery(V x, V y, V p, V p_factor) {
  const V te = _mm256_mul_epu32(x, y);
  const V to = _mm256_mul_epu32(_mm256_srli_epi64(x, 32), _mm256_srli_epi64(y, 32));
  const V se = _mm256_add_epi64(te, _mm256_mul_epu32(_mm256_mul_epu32(te, p_factor), p));
  const V so = _mm256_add_epi64(to, _mm256_mul_epu32(_mm256_mul_epu32(to, p_factor), p));
  return _mm256_blend_epi32(_mm256_srli_epi64(se, 32), so, 0xAA);
}

DIGITEXT_AVX2 inline V MulMontgomeryLanes(V x, V y, V p, V p_factor) {
  return MulMontgomery(x, y, p, p_factor);
}

struct Consts {
  V p, p2;
};

// Eight twiddle factors w with their Shoup factors, those of the odd lanes
// also in the even places (where _mm256_mul_epu32 reads them).
struct Twiddle {
  V w, shoup, shoup_odd;
};

// The factors at table places i .. i + 7: the odd lanes' Shoup factors are
// the even ones of the eight from i + 1 (so each table has one entry more).
DIGITEXT_AVX2 inline Twiddle TwiddleAt(const U32* root, const U32* shoup, std::size_t i) {
  return {Load(root + i), Load(shoup + i), Load(shoup + i + 1)};
}
DIGITEXT_AVX2 inline Twiddle MakeTwiddle(V w, V shoup) {
  return {w, shoup, _mm256_srli_epi64(shoup, 32)};
}

// MulShoup with the odd lanes' factors at hand.
DIGITEXT_AVX2 inline V MulTwiddle(V x, const Twiddle& t, V p) {
  const V even = _mm256_srli_epi64(_mm256_mul_epu32(x, t.shoup), 32);
  const V odd = _mm256_mul_epu32(_mm256_srli_epi64(x, 32), t.shoup_odd);
  const V q = _mm256_blend_epi32(even, odd, 0xAA);
  return Sub(_mm256_mullo_epi32(x, t.w), _mm256_mullo_epi32(q, p));
}

// Decimation in frequency: (u, v) -> (u + v, (u - v) w), values below 2p.
DIGITEXT_AVX2 inline void ButterflyDif(V& u, V& v, const Twiddle& w, const Consts& c) {
  const V sum = ReduceOnce(Add(u, v), c.p2);
  v = MulTwiddle(Sub(Add(u, c.p2), v), w, c.p);
  u = sum;
}

// Decimation in time: (u, v) -> (u + v w, u - v w), values below 4p.
DIGITEXT_AVX2 inline void ButterflyDit(V& u, V& v, const Twiddle& w, const Consts& c) {
  const V a = ReduceOnce(u, c.p2);
  const V b = MulTwiddle(v, w, c.p);
  u = Add(a, b);
  v = Sub(Add(a, c.p2), b);
}

// The twiddles of the four smallest levels for sixteen points held in two
// registers (see the shuffles below): m = 8 uses w_16^0..7, m = 4 w_8^0..3 in
// each half, m = 2 w_4^0, w_4^1 alternately, m = 1 only w_2^0 = 1.
struct SmallTwiddles {
  Twiddle w8, w4, w2;
};

// x[a], x[b], x[c], x[d] in each half.
DIGITEXT_AVX2 inline V Halves(const U32* x, int a, int b, int c, int d) {
  return _mm256_setr_epi32(static_cast<int>(x[a]), static_cast<int>(x[b]), static_cast<int>(x[c]),
                           static_cast<int>(x[d]), static_cast<int>(x[a]), static_cast<int>(x[b]),
                           static_cast<int>(x[c]), static_cast<int>(x[d]));
}

DIGITEXT_AVX2 SmallTwiddles MakeSmallTwiddles(const PrimeTables& t) {
  const U32* r = t.root;
  const U32* rs = t.root_shoup;
  SmallTwiddles s;
  s.w8 = TwiddleAt(r, rs, 8);
  s.w4 = MakeTwiddle(Halves(r, 4, 5, 6, 7), Halves(rs, 4, 5, 6, 7));
  s.w2 = MakeTwiddle(Halves(r, 2, 3, 2, 3), Halves(rs, 2, 3, 2, 3));
  return s;
}

// The four smallest levels on sixteen points x0..x15, held in two registers
// A = x0..x7 and B = x8..x15 (a 128-bit half holds four points). Level m = 8
// pairs A with B. Level m = 4 pairs x_i with x_(i+4) in each group of eight:
//   u = [x0..x3 | x8..x11], v = [x4..x7 | x12..x15]        (permute2x128).
// Level m = 2 pairs x_i with x_(i+2) in each group of four:
//   U = [x0 x1 x4 x5 | x8 x9 x12 x13], V = [x2 x3 x6 x7 | x10 x11 x14 x15]
//   (unpack of the 64-bit halves of u and v).
// Level m = 1 pairs neighbours:
//   P = [x0 x4 x2 x6 | x8 x12 x10 x14], Q = [x1 x5 x3 x7 | x9 x13 x11 x15]
//   (shuffle of the 32-bit lanes of U and V).
// The forward transform stores P and Q as they are: the points of each block
// leave in an order of their own, which only the inverse (its transpose,
// starting from P and Q) reads. Each step back is the same shuffle (the first
// two) or the unpack of the 32-bit lanes (the last).
DIGITEXT_AVX2 inline void SplitHalves(V a, V b, V& u, V& v) {
  u = _mm256_permute2x128_si256(a, b, 0x20);
  v = _mm256_permute2x128_si256(a, b, 0x31);
}
DIGITEXT_AVX2 inline void SplitPairs(V a, V b, V& u, V& v) {
  u = _mm256_unpacklo_epi64(a, b);
  v = _mm256_unpackhi_epi64(a, b);
}
DIGITEXT_AVX2 inline void SplitNeighbours(V a, V b, V& u, V& v) {
  const __m256 fa = _mm256_castsi256_ps(a);
  const __m256 fb = _mm256_castsi256_ps(b);
  u = _mm256_castps_si256(_mm256_shuffle_ps(fa, fb, 0x88));
  v = _mm256_castps_si256(_mm256_shuffle_ps(fa, fb, 0xDD));
}
DIGITEXT_AVX2 inline void JoinNeighbours(V u, V v, V& a, V& b) {
  a = _mm256_unpacklo_epi32(u, v);
  b = _mm256_unpackhi_epi32(u, v);
}

// Levels m >= 16 of the forward transform on n points: one level at the top
// when their count is odd, then two a pass: halves m (twiddles w_2m^j,
// w_2m^(j+q)) then m / 2 = q (twiddle w_m^j), on four points j, j + q, j + m,
// j + m + q of each block of 2m.
DIGITEXT_AVX2 void ForwardUpperLevels(U32* x, std::size_t n, const PrimeTables& t,
                                      const Consts& c) {
  const U32* w = t.root;
  const U32* ws = t.root_shoup;
  std::size_t m = n / 2;
  std::size_t levels = 0;
  for (std::size_t k = m; k >= 16; k /= 2) ++levels;
  if (levels % 2 == 1) {
    for (std::size_t j = 0; j < m; j += 8) {
      V u = Load(x + j), v = Load(x + m + j);
      ButterflyDif(u, v, TwiddleAt(w, ws, m + j), c);
      Store(x + j, u);
      Store(x + m + j, v);
    }
    m /= 2;
  }
  for (; m >= 32; m /= 4) {
    const std::size_t q = m / 2;
    for (std::size_t s = 0; s < n; s += 2 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + q;
      U32* x2 = x0 + m;
      U32* x3 = x2 + q;
      for (std::size_t j = 0; j < q; j += 8) {
        V a0 = Load(x0 + j), a1 = Load(x1 + j), a2 = Load(x2 + j), a3 = Load(x3 + j);
        ButterflyDif(a0, a2, TwiddleAt(w, ws, m + j), c);
        ButterflyDif(a1, a3, TwiddleAt(w, ws, m + q + j), c);
        const Twiddle wq = TwiddleAt(w, ws, q + j);
        ButterflyDif(a0, a1, wq, c);
        ButterflyDif(a2, a3, wq, c);
        Store(x0 + j, a0);
        Store(x1 + j, a1);
        Store(x2 + j, a2);
        Store(x3 + j, a3);
      }
    }
  }
}

DIGITEXT_AVX2 void ForwardAvx2(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 16) {
    PortableKernels().forward(x, n, t);
    return;
  }
  const Consts c{Broadcast(t.p), Broadcast(2 * t.p)};
  ForwardUpperLevels(x, n, t, c);
  const SmallTwiddles tw = MakeSmallTwiddles(t);
  for (std::size_t s = 0; s < n; s += 16) {
    V a = Load(x + s);
    V b = Load(x + s + 8);
    ButterflyDif(a, b, tw.w8, c);
    V u, v;
    SplitHalves(a, b, u, v);
    ButterflyDif(u, v, tw.w4, c);
    SplitPairs(u, v, a, b);
    ButterflyDif(a, b, tw.w2, c);
    SplitNeighbours(a, b, u, v);
    Store(x + s, ReduceOnce(Add(u, v), c.p2));  // the twiddle is 1
    Store(x + s + 8, ReduceOnce(Sub(Add(u, c.p2), v), c.p2));
  }
}

DIGITEXT_AVX2 void InverseAvx2(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 16) {
    PortableKernels().inverse(x, n, t);
    return;
  }
  const Consts c{Broadcast(t.p), Broadcast(2 * t.p)};
  const SmallTwiddles tw = MakeSmallTwiddles(t);
  for (std::size_t s = 0; s < n; s += 16) {
    V u = ReduceOnce(Load(x + s), c.p2);  // the twiddle is 1: v w = v, brought below 2p
    V v = ReduceOnce(Load(x + s + 8), c.p2);
    V a, b;
    JoinNeighbours(Add(u, v), Sub(Add(u, c.p2), v), a, b);
    ButterflyDit(a, b, tw.w2, c);
    SplitPairs(a, b, u, v);
    ButterflyDit(u, v, tw.w4, c);
    SplitHalves(u, v, a, b);
    ButterflyDit(a, b, tw.w8, c);
    Store(x + s, a);
    Store(x + s + 8, b);
  }
  // Levels m >= 16, the transpose of ForwardUpperLevels: two a pass from
  // the bottom, halves m (twiddle w_2m^j) then 2m (twiddles w_4m^j,
  // w_4m^(j+m)), on four points j, j + m, j + 2m, j + 3m of each block of 4m;
  // a last single level at the top when the count is odd.
  const U32* w = t.root;
  const U32* ws = t.root_shoup;
  std::size_t m = 16;
  for (; 4 * m <= n; m *= 4) {
    for (std::size_t s = 0; s < n; s += 4 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + m;
      U32* x2 = x1 + m;
      U32* x3 = x2 + m;
      for (std::size_t j = 0; j < m; j += 8) {
        V a0 = Load(x0 + j), a1 = Load(x1 + j), a2 = Load(x2 + j), a3 = Load(x3 + j);
        const Twiddle wm = TwiddleAt(w, ws, m + j);
        ButterflyDit(a0, a1, wm, c);
        ButterflyDit(a2, a3, wm, c);
        ButterflyDit(a0, a2, TwiddleAt(w, ws, 2 * m + j), c);
        ButterflyDit(a1, a3, TwiddleAt(w, ws, 3 * m + j), c);
        Store(x0 + j, a0);
        Store(x1 + j, a1);
        Store(x2 + j, a2);
        Store(x3 + j, a3);
      }
    }
  }
  if (m < n) {  // 2m == n
    for (std::size_t j = 0; j < m; j += 8) {
      V u = Load(x + j);
      V v = Load(x + m + j);
      ButterflyDit(u, v, TwiddleAt(w, ws, m + j), c);
      Store(x + j, u);
      Store(x + m + j, v);
    }
  }
}

DIGITEXT_AVX2 void PointwiseMultiplyAvx2(U32* x, const U32* y, std::size_t n,
                                         const PrimeTables& t) {
  if (n < 8) {
    PortableKernels().pointwise_multiply(x, y, n, t);
    return;
  }
  const V p = Broadcast(t.p);
  const V pf = Broadcast(t.p_factor);
  for (std::size_t i = 0; i < n; i += 8)
    Store(x + i, MulMontgomery(Load(x + i), Load(y + i), p, pf));
}

DIGITEXT_AVX2 void PointwiseSquareAvx2(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 8) {
    PortableKernels().pointwise_square(x, n, t);
    return;
  }
  const V p = Broadcast(t.p);
  const V pf = Broadcast(t.p_factor);
  for (std::size_t i = 0; i < n; i += 8) {
    const V v = Load(x + i);
    Store(x + i, MulMontgomery(v, v, p, pf));
  }
}

// c0, c1 (64-bit) of eight coefficients, even lanes then odd lanes, from
// r0, t1, t2 (ntt.h): c0 = r0 + t1 kP0Low + t2 kQ0, c1 = t1 kP0High + t2 kQ1.
DIGITEXT_AVX2 inline void StoreSplit(V r0, V t1, V t2, U64* c0_even, U64* c0_odd, U64* c1_even,
                                     U64* c1_odd) {
  const V low32 = _mm256_set1_epi64x(0xFFFFFFFF);
  const V p0_low = _mm256_set1_epi64x(static_cast<long long>(kP0Low));
  const V q0 = _mm256_set1_epi64x(static_cast<long long>(kQ0));
  const V q1 = _mm256_set1_epi64x(static_cast<long long>(kQ1));
  const V t1o = _mm256_srli_epi64(t1, 32);
  const V t2o = _mm256_srli_epi64(t2, 32);
  const V c0e =
      _mm256_add_epi64(_mm256_and_si256(r0, low32),
                       _mm256_add_epi64(_mm256_mul_epu32(t1, p0_low), _mm256_mul_epu32(t2, q0)));
  const V c0o =
      _mm256_add_epi64(_mm256_srli_epi64(r0, 32),
                       _mm256_add_epi64(_mm256_mul_epu32(t1o, p0_low), _mm256_mul_epu32(t2o, q0)));
  V c1e = _mm256_mul_epu32(t2, q1);
  V c1o = _mm256_mul_epu32(t2o, q1);
  if constexpr (kP0High == 1) {
    c1e = _mm256_add_epi64(_mm256_and_si256(t1, low32), c1e);
    c1o = _mm256_add_epi64(t1o, c1o);
  }
  _mm256_storeu_si256(reinterpret_cast<V*>(c0_even), c0e);
  _mm256_storeu_si256(reinterpret_cast<V*>(c0_odd), c0o);
  _mm256_storeu_si256(reinterpret_cast<V*>(c1_even), c1e);
  _mm256_storeu_si256(reinterpret_cast<V*>(c1_odd), c1o);
}

// The split coefficients of eight coefficients at once.
struct SplitBlock {
  alignas(32) U64 c0_even[4], c0_odd[4], c1_even[4], c1_odd[4];
  alignas(32) U32 c2[8];
};

struct CrtConsts {
  V p[kPrimeCount], scale[kPrimeCount], scale_shoup[kPrimeCount];
  V two_p1, two_p2, inv01, inv01s, inv02, inv02s, inv12, inv12s;
};

// The split coefficients of the eight coefficients whose residues are y[0..2]
// (lane l holding coefficient k + l).
DIGITEXT_AVX2 inline void SplitLanes(const V y[kPrimeCount], const CrtConsts& c, SplitBlock& b) {
  V r[kPrimeCount];
  for (int i = 0; i < kPrimeCount; ++i) {
    r[i] = ReduceOnce(MulShoup(y[i], c.scale[i], c.scale_shoup[i], c.p[i]), c.p[i]);
  }
  const V t1 =
      ReduceOnce(MulShoup(Sub(Add(r[1], c.two_p1), r[0]), c.inv01, c.inv01s, c.p[1]), c.p[1]);
  const V u = MulShoup(Sub(Add(r[2], c.two_p2), r[0]), c.inv02, c.inv02s, c.p[2]);
  const V t2 = ReduceOnce(MulShoup(Sub(Add(u, c.two_p2), t1), c.inv12, c.inv12s, c.p[2]), c.p[2]);
  StoreSplit(r[0], t1, t2, b.c0_even, b.c0_odd, b.c1_even, b.c1_odd);
  if constexpr (kQ2 == 1) {
    Store(b.c2, t2);
  } else {
    Store(b.c2, _mm256_setzero_si256());
  }
}

DIGITEXT_AVX2 inline void AddEight(Limb* out, const SplitBlock& b, CarryState& state) {
  for (int l = 0; l < 8; l += 2) {
    AddCoefficient(out + l, b.c0_even[l / 2], b.c1_even[l / 2], b.c2[l], state);
    AddCoefficient(out + l + 1, b.c0_odd[l / 2], b.c1_odd[l / 2], b.c2[l + 1], state);
  }
}

// Reads the residues of coefficients k .. k + 7 (k >= 1) of a power-of-two
// length: indices n - k - 7 .. n - k, one vector in reverse order.
class ContiguousReader {
 public:
  ContiguousReader(U32* const x[kPrimeCount], const Shape& s, std::size_t k)
      : x_(x), n_(s.length), k_(k), reverse_(_mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)) {}
  DIGITEXT_AVX2 void Read(V y[kPrimeCount]) {
    const std::size_t at = n_ - k_ - 7;
    for (int i = 0; i < kPrimeCount; ++i) {
      y[i] = _mm256_permutevar8x32_epi32(Load(x_[i] + at), reverse_);
    }
    k_ += 8;
  }

 private:
  U32* const* x_;
  std::size_t n_, k_;
  V reverse_;
};

// The carries run a division's latency a coefficient, so the coefficients
// are carried in kSegments stretches side by side, each but the first from
// a zero carry; what each leaves is then added in where the next began.
constexpr std::size_t kSegments = 4;

template <class Reader, class MakeReader>
DIGITEXT_AVX2 void CrtWith(Limb* out, U32* const x[kPrimeCount], const Shape& s, std::size_t count,
                           const Garner& g, MakeReader make_reader) {
  CrtConsts c;
  for (int i = 0; i < kPrimeCount; ++i) {
    c.p[i] = Broadcast(g.p[i]);
    c.scale[i] = Broadcast(g.scale[i]);
    c.scale_shoup[i] = Broadcast(g.scale_shoup[i]);
  }
  c.two_p1 = Broadcast(2 * g.p[1]);
  c.two_p2 = Broadcast(2 * g.p[2]);
  c.inv01 = Broadcast(g.inv_p0_mod_p1);
  c.inv01s = Broadcast(g.inv_p0_mod_p1_shoup);
  c.inv02 = Broadcast(g.inv_p0_mod_p2);
  c.inv02s = Broadcast(g.inv_p0_mod_p2_shoup);
  c.inv12 = Broadcast(g.inv_p1_mod_p2);
  c.inv12s = Broadcast(g.inv_p1_mod_p2_shoup);
  // c_0 sits at the grid's first place; then segment i has `per` blocks of
  // eight from start[i], and the last segment the rest.
  const std::size_t blocks = (count - 1) / 8;
  const std::size_t per = blocks / kSegments;
  std::size_t start[kSegments];
  CarryState state[kSegments];
  for (std::size_t i = 0; i < kSegments; ++i) start[i] = 1 + 8 * per * i;
  {
    U64 c0, c1, c2;
    SplitCoefficient(x[0][0], x[1][0], x[2][0], g, c0, c1, c2);
    AddCoefficient(out, c0, c1, c2, state[0]);
  }
  Reader readers[kSegments] = {make_reader(start[0]), make_reader(start[1]), make_reader(start[2]),
                               make_reader(start[3])};
  SplitBlock b[kSegments];
  V y[kPrimeCount];
  for (std::size_t k = 0; k < 8 * per; k += 8) {
    for (std::size_t i = 0; i < kSegments; ++i) {
      readers[i].Read(y);
      SplitLanes(y, c, b[i]);
    }
    for (std::size_t i = 0; i < kSegments; ++i) AddEight(out + start[i] + k, b[i], state[i]);
  }
  constexpr std::size_t kLast = kSegments - 1;
  std::size_t k = start[kLast] + 8 * per;
  for (; k + 8 <= count; k += 8) {
    readers[kLast].Read(y);
    SplitLanes(y, c, b[kLast]);
    AddEight(out + k, b[kLast], state[kLast]);
  }
  for (; k < count; ++k) {
    const std::size_t at = s.length - k;
    U64 c0, c1, c2;
    SplitCoefficient(x[0][at], x[1][at], x[2][at], g, c0, c1, c2);
    AddCoefficient(out + k, c0, c1, c2, state[kLast]);
  }
  FlushCarry(out + count, state[kLast]);
  for (std::size_t i = kLast; i-- > 0;) FlushCarry(out + start[i + 1], state[i]);
}

DIGITEXT_AVX2 void CrtAvx2(Limb* out, [[maybe_unused]] std::size_t total, U32* const x[kPrimeCount],
                           const Shape& s, std::size_t count, const Garner& g) {
  if (count == 0) return;
  CrtWith<ContiguousReader>(out, x, s, count, g,
                            [&](std::size_t k) { return ContiguousReader(x, s, k); });
}

// The stages across rows, on eight columns at a time.
struct Avx2Lanes {
  using V = __m256i;
  static constexpr std::size_t kWidth = 8;
  // (The helpers above of the same names are hidden here by those of ntt.h
  // for scalars, so the bodies are spelled out.)
  static V Load(const U32* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(U32* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Broadcast(U32 x) { return _mm256_set1_epi32(static_cast<int>(x)); }
  static V Add(V x, V y) { return _mm256_add_epi32(x, y); }
  static V Sub(V x, V y) { return _mm256_sub_epi32(x, y); }
  static V ReduceOnce(V x, V m) { return _mm256_min_epu32(x, _mm256_sub_epi32(x, m)); }
  static V MulShoup(V x, V w, V w_shoup, V p) {
    return _mm256_sub_epi32(_mm256_mullo_epi32(x, w), _mm256_mullo_epi32(MulHigh(x, w_shoup), p));
  }
  static V MulMontgomery(V x, V y, V p, V p_factor) {
    return MulMontgomeryLanes(x, y, p, p_factor);
  }
  static V Gather(const U32* base, const std::int32_t* index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base),
                                  _mm256_load_si256(reinterpret_cast<const V*>(index)), 4);
  }
  static V LoadLimbs(const Limb* a, std::size_t len, const std::int32_t* offset, std::size_t c) {
    const V at = _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const V*>(offset)),
                                  _mm256_set1_epi32(static_cast<int>(c)));
    const V inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(len)), at);
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(a), at,
                                       inside, 4);
  }
};

// For odd parts of at most kMostBlended points the lanes of a slice are
// sorted between the order of the limbs and the grid with blends (m - 1 a
// vector of eight points); longer ones gather each lane (ntt_lanes.h).
constexpr std::size_t kMostBlended = 5;

// Blend masks for a slice: lane l of the vector for case r comes from
// source from[r][l] (below m); mask[r][j] selects the lanes from source j.
struct BlendMasks {
  V mask[kMostBlended][kMostBlended];
  DIGITEXT_AVX2 void Set(std::size_t m, const std::size_t (*from)[8]) {
    for (std::size_t r = 0; r < m; ++r) {
      for (std::size_t j = 0; j < m; ++j) {
        alignas(32) int lanes[8];
        for (std::size_t l = 0; l < 8; ++l) lanes[l] = from[r][l] == j ? -1 : 0;
        mask[r][j] = _mm256_load_si256(reinterpret_cast<const V*>(lanes));
      }
    }
  }
  DIGITEXT_AVX2 V Pick(const V* source, std::size_t m, std::size_t r) const {
    V out = source[0];
    for (std::size_t j = 1; j < m; ++j) out = _mm256_blendv_epi8(out, source[j], mask[r][j]);
    return out;
  }
};

// Eight limbs a[at .. at + 8), zeros from len on.
DIGITEXT_AVX2 inline V LoadLimbsUpTo(const Limb* a, std::size_t len, std::size_t at) {
  if (at + 8 <= len) return Load(a + at);
  if (at >= len) return _mm256_setzero_si256();
  const V inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(len - at)),
                                      _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  return _mm256_maskload_epi32(reinterpret_cast<const int*>(a + at), inside);
}

// With m = odd_a odd_b and M u = 1 modulo m (ntt_lanes.h, OddLayout): the
// slice from column c takes its limbs from the m blocks a[M j + c ..) and,
// for residue rho, lane l from block ((rho - c - l) u) mod m.
DIGITEXT_AVX2 void LoadOddAvx2(U32* x, const Shape& s, const Limb* a, std::size_t len,
                               const PrimeTables& t) {
  const std::size_t m = s.odd_a * s.odd_b;
  if (m > kMostBlended) {
    LoadOdd<Avx2Lanes>(x, s, a, len, t);
    return;
  }
  const Modulus<Avx2Lanes> mod(t);
  const OddFactors<Avx2Lanes> f(t);
  const std::size_t step =
      s.row % m;  // NOLINT(clang-analyzer-core.DivideZero): m, the odd part, is at least 1
  std::size_t u = 1;
  while (step * u % m != 1) ++u;
  std::size_t from[kMostBlended][8];
  for (std::size_t r = 0; r < m; ++r) {
    for (std::size_t l = 0; l < 8; ++l) from[r][l] = (r + 8 * m - l) % m * u % m;
  }
  BlendMasks masks;
  masks.Set(m, from);
  std::size_t row_of[kMostBlended];
  for (std::size_t rho = 0; rho < m; ++rho) row_of[rho] = (rho % s.odd_a) * s.odd_b + rho % s.odd_b;
  const std::size_t back = 8 % m;
  std::size_t r0 = 0;  // (-c) mod m
  for (std::size_t c = 0; c < s.row; c += 8) {
    V blocks[kMostBlended], v[kMostBlended];
    for (std::size_t j = 0; j < m; ++j) blocks[j] = LoadLimbsUpTo(a, len, j * s.row + c);
    for (std::size_t rho = 0; rho < m; ++rho) {
      v[row_of[rho]] = masks.Pick(blocks, m, rho + r0 < m ? rho + r0 : rho + r0 - m);
    }
    OddColumnDft<Avx2Lanes>(v, s, f, mod);
    for (std::size_t r = 0; r < m; ++r) Store(x + r * s.row + c, v[r]);
    r0 = r0 >= back ? r0 - back : r0 + m - back;
  }
}

// The way back: block j of the slice takes, in lane l, the grid row of
// residue (c + M j + l) mod m.
DIGITEXT_AVX2 void OddInverseAvx2(U32* x, const Shape& s, const PrimeTables& t) {
  const std::size_t m = s.odd_a * s.odd_b;
  if (m > kMostBlended) {
    OddInverse<Avx2Lanes>(x, s, t);
    return;
  }
  const Modulus<Avx2Lanes> mod(t);
  const OddFactors<Avx2Lanes> f(t);
  std::size_t row_of[kMostBlended];
  for (std::size_t rho = 0; rho < m; ++rho) row_of[rho] = (rho % s.odd_a) * s.odd_b + rho % s.odd_b;
  std::size_t from[kMostBlended][8];
  for (std::size_t r = 0; r < m; ++r) {
    for (std::size_t l = 0; l < 8; ++l) from[r][l] = row_of[(r + l) % m];
  }
  BlendMasks masks;
  masks.Set(m, from);
  const std::size_t step =
      s.row % m;          // NOLINT(clang-analyzer-core.DivideZero): m, the odd part, is at least 1
  std::size_t c_mod = 0;  // c mod m
  for (std::size_t c = 0; c < s.row; c += 8) {
    V v[kMostBlended];
    for (std::size_t r = 0; r < m; ++r) v[r] = ReduceOnce(Load(x + r * s.row + c), mod.p2);
    OddColumnDft<Avx2Lanes>(v, s, f, mod);
    std::size_t rho = c_mod;  // (c + M j) mod m
    for (std::size_t j = 0; j < m; ++j) {
      Store(x + j * s.row + c, masks.Pick(v, m, rho));
      rho = rho + step < m ? rho + step : rho + step - m;
    }
    c_mod = (c_mod + 8) % m;
  }
}

void SubRowsForwardAvx2(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  SubRowsForward<Avx2Lanes>(x, s, w, t);
}

void SubRowsInverseAvx2(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  SubRowsInverse<Avx2Lanes>(x, s, w, t);
}

constexpr Kernels kAvx2Kernels = {ForwardAvx2,           InverseAvx2,         SubRowsForwardAvx2,
                                  SubRowsInverseAvx2,    LoadOddAvx2,         OddInverseAvx2,
                                  PointwiseMultiplyAvx2, PointwiseSquareAvx2, CrtAvx2};

#undef DIGITEXT_AVX2

}  // namespace
}  // namespace digitext::limbs::ntt

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace digitext::limbs::ntt {

const Kernels* Avx2Kernels() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &kAvx2Kernels : nullptr;
}

}  // namespace digitext::limbs::ntt

#else  // DIGITEXT_NTT_AVX2

namespace digitext::limbs::ntt {

const Kernels* Avx2Kernels() { return nullptr; }

}  // namespace digitext::limbs::ntt

#endif  // DIGITEXT_NTT_AVX2
