// WebAssembly SIMD128 kernels of the number-theoretic transform: the
// arithmetic of ntt.h on four residues at a time, for builds with
// -msimd128. They keep the value ranges of ntt.h, so the products they give
// are those of the portable kernels (ntt.cc), though a residue in between
// may differ from the portable one by a multiple of p. The Chinese
// remainder step stays the portable one: its carries are sequential.
#include "digitext/limbs/ntt.h"

#if defined(__wasm_simd128__)
#define DIGITEXT_NTT_SIMD128 1
#include <wasm_simd128.h>
#else
#define DIGITEXT_NTT_SIMD128 0
#endif

namespace digitext::limbs::ntt {

#if DIGITEXT_NTT_SIMD128
namespace {

using V = v128_t;

inline V Load(const U32* p) { return wasm_v128_load(p); }
inline void Store(U32* p, V v) { wasm_v128_store(p, v); }
inline V Broadcast(U32 x) { return wasm_i32x4_splat(static_cast<int>(x)); }
inline V Add(V x, V y) { return wasm_i32x4_add(x, y); }
inline V Sub(V x, V y) { return wasm_i32x4_sub(x, y); }
inline V MulLow(V x, V y) { return wasm_i32x4_mul(x, y); }

// x - m if x >= m, else x (lane by lane, for x < 2m): when x < m the
// difference wraps above x and the unsigned minimum keeps x.
inline V ReduceOnce(V x, V m) { return wasm_u32x4_min(x, Sub(x, m)); }

// The high halves of the 64-bit values in lo (lanes 0, 1) and hi (lanes 2, 3).
inline V HighHalves(V lo, V hi) { return wasm_i32x4_shuffle(lo, hi, 1, 3, 5, 7); }

// The high 32 bits of the products x y, lane by lane.
inline V MulHigh(V x, V y) {
  return HighHalves(wasm_u64x2_extmul_low_u32x4(x, y), wasm_u64x2_extmul_high_u32x4(x, y));
}

inline V MulShoup(V x, V w, V w_shoup, V p) {
  return Sub(MulLow(x, w), MulLow(MulHigh(x, w_shoup), p));
}

// x y R^-1 mod p in [0, 2p) for x, y < 2p (ntt.h): t = x y, m = t p_factor
// mod 2^32, result = (t + m p) / 2^32.
inline V MulMontgomery(V x, V y, V p, V p_factor) {
  const V m = MulLow(MulLow(x, y), p_factor);
  const V lo = wasm_i64x2_add(wasm_u64x2_extmul_low_u32x4(x, y), wasm_u64x2_extmul_low_u32x4(m, p));
  const V hi =
      wasm_i64x2_add(wasm_u64x2_extmul_high_u32x4(x, y), wasm_u64x2_extmul_high_u32x4(m, p));
  return HighHalves(lo, hi);
}

struct Consts {
  V p, p2;
};

// Decimation in frequency: (u, v) -> (u + v, (u - v) w), values below 2p.
inline void ButterflyDif(V& u, V& v, V w, V ws, const Consts& c) {
  const V sum = ReduceOnce(Add(u, v), c.p2);
  v = MulShoup(Sub(Add(u, c.p2), v), w, ws, c.p);
  u = sum;
}

// Decimation in time: (u, v) -> (u + v w, u - v w), values below 4p.
inline void ButterflyDit(V& u, V& v, V w, V ws, const Consts& c) {
  const V a = ReduceOnce(u, c.p2);
  const V b = MulShoup(v, w, ws, c.p);
  u = Add(a, b);
  v = Sub(Add(a, c.p2), b);
}

// The two smallest levels work on eight points x0..x7 held in two
// registers, A = x0..x3 and B = x4..x7. Level m = 2 pairs x_i with x_(i+2)
// in each group of four:
//   U = [x0 x1 x4 x5], V = [x2 x3 x6 x7]   (the twiddles w_4^0, w_4^1 twice);
// level m = 1 pairs neighbours, from that layout:
//   U = [x0 x2 x4 x6], V = [x1 x3 x5 x7]   (the twiddle 1).
inline void SplitPairs(V a, V b, V& u, V& v) {
  u = wasm_i32x4_shuffle(a, b, 0, 1, 4, 5);
  v = wasm_i32x4_shuffle(a, b, 2, 3, 6, 7);
}
inline void PairsToNeighbours(V u, V v, V& un, V& vn) {
  un = wasm_i32x4_shuffle(u, v, 0, 4, 2, 6);
  vn = wasm_i32x4_shuffle(u, v, 1, 5, 3, 7);
}
inline void NeighboursToPairs(V un, V vn, V& u, V& v) {
  u = wasm_i32x4_shuffle(un, vn, 0, 4, 2, 6);
  v = wasm_i32x4_shuffle(un, vn, 1, 5, 3, 7);
}
inline void NeighboursToPoints(V un, V vn, V& a, V& b) {
  a = wasm_i32x4_shuffle(un, vn, 0, 4, 1, 5);
  b = wasm_i32x4_shuffle(un, vn, 2, 6, 3, 7);
}

struct PairTwiddles {
  V w, ws;
};

PairTwiddles MakePairTwiddles(const PrimeTables& t) {
  const auto i = [](U32 x) { return static_cast<int>(x); };
  return {wasm_i32x4_make(i(t.root[2]), i(t.root[3]), i(t.root[2]), i(t.root[3])),
          wasm_i32x4_make(i(t.root_shoup[2]), i(t.root_shoup[3]), i(t.root_shoup[2]),
                          i(t.root_shoup[3]))};
}

void ForwardSimd128(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 16) {
    PortableKernels().forward(x, n, t);
    return;
  }
  const Consts c{Broadcast(t.p), Broadcast(2 * t.p)};
  std::size_t m = n / 2;
  // Two levels a pass while both have four points or more a side: halves
  // m (twiddles w_2m^j, w_2m^(j+q)) then m / 2 = q (twiddle w_m^j), on four
  // points j, j + q, j + m, j + m + q of each block of 2m.
  for (; m >= 8; m /= 4) {
    const std::size_t q = m / 2;
    const U32* w = t.root;
    const U32* ws = t.root_shoup;
    for (std::size_t s = 0; s < n; s += 2 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + q;
      U32* x2 = x0 + m;
      U32* x3 = x2 + q;
      for (std::size_t j = 0; j < q; j += 4) {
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
  if (m == 4) {
    const V w = Load(t.root + 4), ws = Load(t.root_shoup + 4);
    for (std::size_t s = 0; s < n; s += 8) {
      V u = Load(x + s);
      V v = Load(x + s + 4);
      ButterflyDif(u, v, w, ws, c);
      Store(x + s, u);
      Store(x + s + 4, v);
    }
  }
  const PairTwiddles tw = MakePairTwiddles(t);
  for (std::size_t s = 0; s < n; s += 8) {
    V u, v, un, vn, a, b;
    SplitPairs(Load(x + s), Load(x + s + 4), u, v);
    ButterflyDif(u, v, tw.w, tw.ws, c);
    PairsToNeighbours(u, v, un, vn);
    const V sum = ReduceOnce(Add(un, vn), c.p2);  // the twiddle is 1
    const V diff = ReduceOnce(Sub(Add(un, c.p2), vn), c.p2);
    NeighboursToPoints(sum, diff, a, b);
    Store(x + s, a);
    Store(x + s + 4, b);
  }
}

void InverseSimd128(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 16) {
    PortableKernels().inverse(x, n, t);
    return;
  }
  const Consts c{Broadcast(t.p), Broadcast(2 * t.p)};
  const PairTwiddles tw = MakePairTwiddles(t);
  for (std::size_t s = 0; s < n; s += 8) {
    const V a = Load(x + s);
    const V b = Load(x + s + 4);
    // Neighbours: U = [x0 x2 x4 x6], V = [x1 x3 x5 x7].
    const V ur = ReduceOnce(wasm_i32x4_shuffle(a, b, 0, 2, 4, 6), c.p2);
    const V vr = ReduceOnce(wasm_i32x4_shuffle(a, b, 1, 3, 5, 7), c.p2);
    // The twiddle is 1: v w = v, brought below 2p.
    V u, v;
    NeighboursToPairs(Add(ur, vr), Sub(Add(ur, c.p2), vr), u, v);
    ButterflyDit(u, v, tw.w, tw.ws, c);
    // Back from U = [x0 x1 x4 x5], V = [x2 x3 x6 x7].
    Store(x + s, wasm_i32x4_shuffle(u, v, 0, 1, 4, 5));
    Store(x + s + 4, wasm_i32x4_shuffle(u, v, 2, 3, 6, 7));
  }
  // Two levels a pass: halves m (twiddle w_2m^j) then 2m (twiddles
  // w_4m^j, w_4m^(j+m)), on four points j, j + m, j + 2m, j + 3m of each
  // block of 4m; a last single level when the count is odd.
  std::size_t m = 4;
  for (; 4 * m <= n; m *= 4) {
    const U32* w = t.root;
    const U32* ws = t.root_shoup;
    for (std::size_t s = 0; s < n; s += 4 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + m;
      U32* x2 = x1 + m;
      U32* x3 = x2 + m;
      for (std::size_t j = 0; j < m; j += 4) {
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
    for (std::size_t j = 0; j < m; j += 4) {
      V u = Load(x + j);
      V v = Load(x + m + j);
      ButterflyDit(u, v, Load(w + j), Load(ws + j), c);
      Store(x + j, u);
      Store(x + m + j, v);
    }
  }
}

void PointwiseMultiplySimd128(U32* x, const U32* y, std::size_t n, const PrimeTables& t) {
  if (n < 4) {
    PortableKernels().pointwise_multiply(x, y, n, t);
    return;
  }
  const V p = Broadcast(t.p);
  const V pf = Broadcast(t.p_factor);
  for (std::size_t i = 0; i < n; i += 4) {
    Store(x + i, MulMontgomery(Load(x + i), Load(y + i), p, pf));
  }
}

void PointwiseSquareSimd128(U32* x, std::size_t n, const PrimeTables& t) {
  if (n < 4) {
    PortableKernels().pointwise_square(x, n, t);
    return;
  }
  const V p = Broadcast(t.p);
  const V pf = Broadcast(t.p_factor);
  for (std::size_t i = 0; i < n; i += 4) {
    const V v = Load(x + i);
    Store(x + i, MulMontgomery(v, v, p, pf));
  }
}

}  // namespace

const Kernels* Simd128Kernels() {
  // The butterflies and pointwise products four residues at a time; the
  // sub-row passes, the odd-length stages and the Chinese remainder step
  // are the portable ones.
  static const Kernels kernels = [] {
    Kernels k = PortableKernels();
    k.forward = ForwardSimd128;
    k.inverse = InverseSimd128;
    k.pointwise_multiply = PointwiseMultiplySimd128;
    k.pointwise_square = PointwiseSquareSimd128;
    return k;
  }();
  return &kernels;
}

#else  // DIGITEXT_NTT_SIMD128

const Kernels* Simd128Kernels() { return nullptr; }

#endif  // DIGITEXT_NTT_SIMD128

}  // namespace digitext::limbs::ntt
