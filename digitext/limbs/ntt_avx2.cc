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

// Decimation in frequency: (u, v) -> (u + v, (u - v) w), values below 2p.
DIGITEXT_AVX2 inline void ButterflyDif(V& u, V& v, V w, V ws, const Consts& c) {
  const V sum = ReduceOnce(Add(u, v), c.p2);
  v = MulShoup(Sub(Add(u, c.p2), v), w, ws, c.p);
  u = sum;
}

// Decimation in time: (u, v) -> (u + v w, u - v w), values below 4p.
DIGITEXT_AVX2 inline void ButterflyDit(V& u, V& v, V w, V ws, const Consts& c) {
  const V a = ReduceOnce(u, c.p2);
  const V b = MulShoup(v, w, ws, c.p);
  u = Add(a, b);
  v = Sub(Add(a, c.p2), b);
}

// The twiddles of the three smallest levels for sixteen points held in two
// registers (see the shuffles below): m = 4 uses w_8^0..3 in each half,
// m = 2 uses w_4^0, w_4^1 alternately, m = 1 only w_2^0 = 1.
struct SmallTwiddles {
  V w4, ws4, w2, ws2;
};

DIGITEXT_AVX2 SmallTwiddles MakeSmallTwiddles(const PrimeTables& t) {
  SmallTwiddles s;
  const U32* r = t.root;
  const U32* rs = t.root_shoup;
  s.w4 = _mm256_setr_epi32(static_cast<int>(r[4]), static_cast<int>(r[5]), static_cast<int>(r[6]),
                           static_cast<int>(r[7]), static_cast<int>(r[4]), static_cast<int>(r[5]),
                           static_cast<int>(r[6]), static_cast<int>(r[7]));
  s.ws4 =
      _mm256_setr_epi32(static_cast<int>(rs[4]), static_cast<int>(rs[5]), static_cast<int>(rs[6]),
                        static_cast<int>(rs[7]), static_cast<int>(rs[4]), static_cast<int>(rs[5]),
                        static_cast<int>(rs[6]), static_cast<int>(rs[7]));
  s.w2 = _mm256_setr_epi32(static_cast<int>(r[2]), static_cast<int>(r[3]), static_cast<int>(r[2]),
                           static_cast<int>(r[3]), static_cast<int>(r[2]), static_cast<int>(r[3]),
                           static_cast<int>(r[2]), static_cast<int>(r[3]));
  s.ws2 =
      _mm256_setr_epi32(static_cast<int>(rs[2]), static_cast<int>(rs[3]), static_cast<int>(rs[2]),
                        static_cast<int>(rs[3]), static_cast<int>(rs[2]), static_cast<int>(rs[3]),
                        static_cast<int>(rs[2]), static_cast<int>(rs[3]));
  return s;
}

// Points x0..x15 in A = x0..x7, B = x8..x15 (one 128-bit half: four points).
// Level m = 4 pairs x_i with x_(i+4) in each group of eight:
//   U = [x0..x3 | x8..x11], V = [x4..x7 | x12..x15]   (permute2x128).
// Level m = 2 pairs x_i with x_(i+2) in each group of four:
//   U = [x0 x1 x8 x9 | x4 x5 x12 x13], V = [x2 x3 x10 x11 | x6 x7 x14 x15]
//   (unpack of 64-bit halves).
// Level m = 1 pairs neighbours:
//   U = [x0 x2 x8 x10 | x4 x6 x12 x14], V = [x1 x3 x9 x11 | x5 x7 x13 x15]
//   (shuffle of 32-bit lanes), put back by interleaving.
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

DIGITEXT_AVX2 void ForwardAvx2(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 16) {
    PortableKernels().forward(x, n, t);
    return;
  }
  const Consts c{Broadcast(t.p), Broadcast(2 * t.p)};
  std::size_t m = n / 2;
  // Two levels a pass while both have eight points or more a side: halves
  // m (twiddles w_2m^j, w_2m^(j+q)) then m / 2 = q (twiddle w_m^j), on four
  // points j, j + q, j + m, j + m + q of each block of 2m.
  for (; m >= 16; m /= 4) {
    const std::size_t q = m / 2;
    const U32* w = t.root;
    const U32* ws = t.root_shoup;
    for (std::size_t s = 0; s < n; s += 2 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + q;
      U32* x2 = x0 + m;
      U32* x3 = x2 + q;
      for (std::size_t j = 0; j < q; j += 8) {
        V a0 = Load(x0 + j), a1 = Load(x1 + j), a2 = Load(x2 + j), a3 = Load(x3 + j);
        ButterflyDif(a0, a2, Load(w + m + j), Load(ws + m + j), c);
        ButterflyDif(a1, a3, Load(w + m + q + j), Load(ws + m + q + j), c);
        const V wq = Load(w + q + j), wqs = Load(ws + q + j);
        ButterflyDif(a0, a1, wq, wqs, c);
        ButterflyDif(a2, a3, wq, wqs, c);
        Store(x0 + j, a0);
        Store(x1 + j, a1);
        Store(x2 + j, a2);
        Store(x3 + j, a3);
      }
    }
  }
  if (m == 8) {
    const V w = Load(t.root + 8), ws = Load(t.root_shoup + 8);
    for (std::size_t s = 0; s < n; s += 16) {
      V u = Load(x + s);
      V v = Load(x + s + 8);
      ButterflyDif(u, v, w, ws, c);
      Store(x + s, u);
      Store(x + s + 8, v);
    }
  }
  const SmallTwiddles tw = MakeSmallTwiddles(t);
  for (std::size_t s = 0; s < n; s += 16) {
    V a = Load(x + s);
    V b = Load(x + s + 8);
    V u, v;
    SplitHalves(a, b, u, v);
    ButterflyDif(u, v, tw.w4, tw.ws4, c);
    SplitHalves(u, v, a, b);  // the same permutation puts them back
    SplitPairs(a, b, u, v);
    ButterflyDif(u, v, tw.w2, tw.ws2, c);
    SplitPairs(u, v, a, b);
    SplitNeighbours(a, b, u, v);
    const V sum = ReduceOnce(Add(u, v), c.p2);  // the twiddle is 1
    const V diff = ReduceOnce(Sub(Add(u, c.p2), v), c.p2);
    JoinNeighbours(sum, diff, a, b);
    Store(x + s, a);
    Store(x + s + 8, b);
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
    V a = Load(x + s);
    V b = Load(x + s + 8);
    V u, v;
    SplitNeighbours(a, b, u, v);
    {
      const V ur = ReduceOnce(u, c.p2);  // the twiddle is 1: v w = v, brought below 2p
      const V vr = ReduceOnce(v, c.p2);
      u = Add(ur, vr);
      v = Sub(Add(ur, c.p2), vr);
    }
    JoinNeighbours(u, v, a, b);
    SplitPairs(a, b, u, v);
    ButterflyDit(u, v, tw.w2, tw.ws2, c);
    SplitPairs(u, v, a, b);
    SplitHalves(a, b, u, v);
    ButterflyDit(u, v, tw.w4, tw.ws4, c);
    SplitHalves(u, v, a, b);
    Store(x + s, a);
    Store(x + s + 8, b);
  }
  // Two levels a pass: halves m (twiddle w_2m^j) then 2m (twiddles
  // w_4m^j, w_4m^(j+m)), on four points j, j + m, j + 2m, j + 3m of each
  // block of 4m; a last single level when the count is odd.
  std::size_t m = 8;
  for (; 4 * m <= n; m *= 4) {
    const U32* w = t.root;
    const U32* ws = t.root_shoup;
    for (std::size_t s = 0; s < n; s += 4 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + m;
      U32* x2 = x1 + m;
      U32* x3 = x2 + m;
      for (std::size_t j = 0; j < m; j += 8) {
        V a0 = Load(x0 + j), a1 = Load(x1 + j), a2 = Load(x2 + j), a3 = Load(x3 + j);
        const V wm = Load(w + m + j), wms = Load(ws + m + j);
        ButterflyDit(a0, a1, wm, wms, c);
        ButterflyDit(a2, a3, wm, wms, c);
        ButterflyDit(a0, a2, Load(w + 2 * m + j), Load(ws + 2 * m + j), c);
        ButterflyDit(a1, a3, Load(w + 3 * m + j), Load(ws + 3 * m + j), c);
        Store(x0 + j, a0);
        Store(x1 + j, a1);
        Store(x2 + j, a2);
        Store(x3 + j, a3);
      }
    }
  }
  if (m < n) {  // 2m == n
    const U32* w = t.root + m;
    const U32* ws = t.root_shoup + m;
    for (std::size_t j = 0; j < m; j += 8) {
      V u = Load(x + j);
      V v = Load(x + m + j);
      ButterflyDit(u, v, Load(w + j), Load(ws + j), c);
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

// The rows of lanes 0 .. 7 for a walk at each (row_a, row_b): lane l is
// n - l, so its row is ((row_a - l) mod odd_a) odd_b + ((row_b - l) mod odd_b).
struct RowPattern {
  alignas(32) int rows[45][8];
  explicit RowPattern(const Shape& s) {
    for (unsigned a = 0; a < s.odd_a; ++a) {
      for (unsigned b = 0; b < s.odd_b; ++b) {
        for (unsigned l = 0; l < 8; ++l) {
          const unsigned la = (a + 8 * s.odd_a - l) % s.odd_a;
          const unsigned lb = (b + 8 * s.odd_b - l) % s.odd_b;
          rows[a * s.odd_b + b][l] = static_cast<int>(la * s.odd_b + lb);
        }
      }
    }
  }
};

// Reads the residues of coefficients k, k + 1, ... eight at a time through
// the grid (ntt.h): each lane's place gathered.
class GatherReader {
 public:
  GatherReader(U32* const x[kPrimeCount], const Shape& s, const RowPattern& pattern, std::size_t k)
      : x_(x), pattern_(pattern), odd_a_(s.odd_a), odd_b_(s.odd_b), row_(s.row) {
    const GridWalk walk(s, k);
    row_a_ = walk.row_a();
    row_b_ = walk.row_b();
    column_ = walk.column();
    step_a_ = 8 % odd_a_;
    step_b_ = 8 % odd_b_;
    log2_row_ = 0;
    while ((std::size_t{1} << log2_row_) < row_) ++log2_row_;
    iota_ = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  }
  DIGITEXT_AVX2 void Read(V y[kPrimeCount]) {
    const V rows = Load(reinterpret_cast<const U32*>(pattern_.rows[row_a_ * odd_b_ + row_b_]));
    V columns = Sub(Broadcast(static_cast<U32>(column_)), iota_);
    // Lanes past the start of the row wrap to its end.
    const V wrapped = _mm256_cmpgt_epi32(_mm256_setzero_si256(), columns);
    columns = Add(columns, _mm256_and_si256(wrapped, Broadcast(static_cast<U32>(row_))));
    const V index = Add(_mm256_sll_epi32(rows, _mm_cvtsi32_si128(log2_row_)), columns);
    for (int i = 0; i < kPrimeCount; ++i) {
      y[i] = _mm256_i32gather_epi32(reinterpret_cast<const int*>(x_[i]), index, 4);
    }
    row_a_ = row_a_ >= step_a_ ? row_a_ - step_a_ : row_a_ + odd_a_ - step_a_;
    row_b_ = row_b_ >= step_b_ ? row_b_ - step_b_ : row_b_ + odd_b_ - step_b_;
    column_ = column_ >= 8 ? column_ - 8 : column_ + row_ - 8;
  }

 private:
  U32* const* x_;
  const RowPattern& pattern_;
  std::size_t odd_a_, odd_b_, row_;
  std::size_t row_a_, row_b_, column_, step_a_, step_b_;
  int log2_row_;
  V iota_;
};

// The carries run a division's latency a coefficient, so the coefficients
// are carried in two halves side by side, the second from a zero carry;
// what the first half leaves is then added in where the second began.
template <class Reader>
DIGITEXT_AVX2 void CrtWith(Limb* out, U32* const x[kPrimeCount], const Shape& s, std::size_t count,
                           const Garner& g, Reader first_reader, Reader second_reader,
                           std::size_t mid) {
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
  CarryState first, second;
  {
    // c_0 sits at the grid's first place.
    U64 c0, c1, c2;
    SplitCoefficient(x[0][0], x[1][0], x[2][0], g, c0, c1, c2);
    AddCoefficient(out, c0, c1, c2, first);
  }
  SplitBlock b1, b2;
  V y[kPrimeCount];
  std::size_t k1 = 1, k2 = mid;
  for (; k1 < mid; k1 += 8, k2 += 8) {
    first_reader.Read(y);
    SplitLanes(y, c, b1);
    second_reader.Read(y);
    SplitLanes(y, c, b2);
    AddEight(out + k1, b1, first);
    AddEight(out + k2, b2, second);
  }
  for (; k2 + 8 <= count; k2 += 8) {
    second_reader.Read(y);
    SplitLanes(y, c, b2);
    AddEight(out + k2, b2, second);
  }
  for (GridWalk walk(s, k2); k2 < count; ++k2, walk.Next()) {
    const std::size_t at = walk.place();
    U64 c0, c1, c2;
    SplitCoefficient(x[0][at], x[1][at], x[2][at], g, c0, c1, c2);
    AddCoefficient(out + k2, c0, c1, c2, second);
  }
  FlushCarry(out + count, second);
  FlushCarry(out + mid, first);
}

DIGITEXT_AVX2 void CrtAvx2(Limb* out, [[maybe_unused]] std::size_t total, U32* const x[kPrimeCount],
                           const Shape& s, std::size_t count, const Garner& g) {
  if (count == 0) return;
  // First half: c_0 and the blocks [1, mid); second: [mid, count).
  const std::size_t blocks = (count - 1) / 8;
  const std::size_t mid = 1 + 8 * (blocks / 2);
  if (s.odd_a * s.odd_b == 1) {
    CrtWith(out, x, s, count, g, ContiguousReader(x, s, 1), ContiguousReader(x, s, mid), mid);
  } else {
    const RowPattern pattern(s);
    CrtWith(out, x, s, count, g, GatherReader(x, s, pattern, 1), GatherReader(x, s, pattern, mid),
            mid);
  }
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
};

void OddDftAvx2(U32* x, const Shape& s, const PrimeTables& t) { OddDft<Avx2Lanes>(x, s, t); }

void SubRowsForwardAvx2(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  SubRowsForward<Avx2Lanes>(x, s, w, t);
}

void SubRowsInverseAvx2(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  SubRowsInverse<Avx2Lanes>(x, s, w, t);
}

constexpr Kernels kAvx2Kernels = {ForwardAvx2,         InverseAvx2, SubRowsForwardAvx2,
                                  SubRowsInverseAvx2,  OddDftAvx2,  PointwiseMultiplyAvx2,
                                  PointwiseSquareAvx2, CrtAvx2};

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
