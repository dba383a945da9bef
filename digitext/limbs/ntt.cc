// Tables, shapes and portable kernels of the number-theoretic transform
// (ntt.h), and the transforms put together from the kernels.
#include "digitext/limbs/ntt.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

#include "digitext/limbs/ntt_lanes.h"

namespace digitext::limbs::ntt {
namespace {

constexpr U32 PowMod(U32 base, U64 e, U32 p) {
  U64 result = 1;
  U64 b = base % p;
  for (; e != 0; e >>= 1) {
    if (e & 1) result = result * b % p;
    b = b * b % p;
  }
  return static_cast<U32>(result);
}

constexpr U32 InverseMod(U32 x, U32 p) { return PowMod(x, p - 2, p); }

// -p^-1 mod 2^32, by Newton's iteration (each step doubles the good bits).
constexpr U32 MontgomeryFactor(U32 p) {
  U32 inv = p;  // right to 3 bits, p being odd
  for (int i = 0; i < 5; ++i) inv *= 2 - p * inv;
  return ~inv + 1;
}

template <int i>
constexpr bool PrimeIsFit() {
  constexpr U32 p = kPrimes[i];
  constexpr U32 g = kGenerators[i];
  constexpr U32 order = (U32{1} << kMaxLog2) * 45;
  // g is a primitive root when g^((p-1)/q) != 1 for every prime q dividing
  // p - 1; the primes here are 2, 3, 5 and 17.
  bool primitive = true;
  for (U32 q : {2u, 3u, 5u, 17u}) {
    if ((p - 1) % q == 0 && PowMod(g, (p - 1) / q, p) == 1) primitive = false;
  }
  U32 rest = p - 1;
  for (U32 q : {2u, 3u, 5u, 17u}) {
    while (rest % q == 0) rest /= q;
  }
  return 2 * p > kBase && p < (1u << 30) && (p - 1) % order == 0 &&
         MontgomeryFactor(p) * p == ~U32{0} && primitive && rest == 1;
}
static_assert(PrimeIsFit<0>() && PrimeIsFit<1>() && PrimeIsFit<2>(),
              "each prime must exceed half a limb, keep 4p below 2^32, have roots of unity of "
              "order 45 2^20, and a primitive root as its generator");

U32 MulMod(U64 x, U64 y, U32 p) { return static_cast<U32>(x * y % p); }

// ShoupFactor(w, p) for w < p without a division: the quotient from doubles
// (scale = 2^32 / p) is within one of the true one (its error is below
// 2^32 2^-50), then put right by the remainder.
U32 QuickShoupFactor(U32 w, U32 p, double scale) {
  U64 q = static_cast<U64>(static_cast<double>(w) * scale);
  const U64 shifted = U64{w} << 32;
  if (q > 0 && q * p > shifted) --q;
  if (shifted - q * p >= p) ++q;
  return static_cast<U32>(q);
}

Tables* BuildTables() {
  auto* t = new Tables;
  for (int i = 0; i < kPrimeCount; ++i) {
    PrimeTables& pt = t->prime[i];
    const U32 p = kPrimes[i];
    pt.p = p;
    pt.p_factor = MontgomeryFactor(p);
    pt.r_mod_p = static_cast<U32>((U64{1} << 32) % p);
    pt.half = (p + 1) / 2;
    pt.w3 = RootOfUnity(i, 3);
    pt.w3s = ShoupFactor(pt.w3, p);
    const U32 w9 = RootOfUnity(i, 9);
    pt.w9[0] = w9;
    pt.w9[1] = MulMod(w9, w9, p);
    pt.w9[2] = MulMod(pt.w9[1], pt.w9[1], p);
    const U32 w5 = RootOfUnity(i, 5);
    const U32 w5_2 = MulMod(w5, w5, p);
    const U32 w5_3 = MulMod(w5_2, w5, p);
    const U32 w5_4 = MulMod(w5_3, w5, p);
    const U32 c1 = MulMod(U64{w5} + w5_4, pt.half, p);
    const U32 c2 = MulMod(U64{w5_2} + w5_3, pt.half, p);
    pt.c5[0] = MulMod(U64{c1} + c2, pt.half, p);          // K1 = (C1 + C2) / 2
    pt.c5[1] = MulMod(U64{c1} + p - c2, pt.half, p);      // K2 = (C1 - C2) / 2
    pt.c5[2] = MulMod(U64{w5} + p - w5_4, pt.half, p);    // S1
    pt.c5[3] = MulMod(U64{w5_2} + p - w5_3, pt.half, p);  // S2
    for (int j = 0; j < 3; ++j) pt.w9s[j] = ShoupFactor(pt.w9[j], p);
    for (int j = 0; j < 4; ++j) pt.c5s[j] = ShoupFactor(pt.c5[j], p);
    pt.root[0] = pt.root_shoup[0] = pt.root_shoup[kRowLength] = 0;
    // Level 2m from level m: w_4m^(2j) = w_2m^j, and w_4m^(2j+1) = w_2m^j
    // w_4m by a Shoup product; the factors of the new powers from a
    // floating-point quotient put right. No division, and no chain of
    // products one after another.
    const double scale = 4294967296.0 / p;
    pt.root[1] = 1;
    pt.root_shoup[1] = ShoupFactor(1, p);
    for (std::size_t m = 1; 2 * m < kRowLength; m *= 2) {
      const U32 w = RootOfUnity(i, 4 * m);
      const U32 w_shoup = ShoupFactor(w, p);
      for (std::size_t j = 0; j < m; ++j) {
        const U32 x = pt.root[m + j];
        const U32 y = ReduceOnce(MulShoup(x, w, w_shoup, p), p);
        pt.root[2 * m + 2 * j] = x;
        pt.root_shoup[2 * m + 2 * j] = pt.root_shoup[m + j];
        pt.root[2 * m + 2 * j + 1] = y;
        pt.root_shoup[2 * m + 2 * j + 1] = QuickShoupFactor(y, p, scale);
      }
    }
  }
  return t;
}

std::size_t BitReverse(std::size_t i, std::size_t n) {
  std::size_t r = 0;
  for (std::size_t m = 1; m < n; m *= 2) {
    r = 2 * r + (i & 1);
    i >>= 1;
  }
  return r;
}

// ---- the portable kernels -------------------------------------------------------------

struct PortableLanes {
  using V = U32;
  static constexpr std::size_t kWidth = 1;
  static V Load(const U32* p) { return *p; }
  static void Store(U32* p, V v) { *p = v; }
  static V Broadcast(U32 x) { return x; }
  static V Add(V x, V y) { return x + y; }
  static V Sub(V x, V y) { return x - y; }
  static V ReduceOnce(V x, V m) { return ntt::ReduceOnce(x, m); }
  static V MulShoup(V x, V w, V w_shoup, V p) { return ntt::MulShoup(x, w, w_shoup, p); }
  static V MulMontgomery(V x, V y, V p, V p_factor) {
    return ntt::MulMontgomery(x, y, p, p_factor);
  }
  static V Gather(const U32* base, const std::int32_t* index) {
    return base[static_cast<std::size_t>(index[0])];
  }
  static V LoadLimbs(const Limb* a, std::size_t len, const std::int32_t* offset, std::size_t c) {
    const std::size_t at = c + static_cast<std::size_t>(offset[0]);
    return at < len ? a[at] : 0;
  }
};

void ForwardRow(U32* x, std::size_t n, const PrimeTables& t) {
  const U32 p = t.p;
  const U32 p2 = 2 * p;
  for (std::size_t m = n / 2; m >= 1; m /= 2) {
    const U32* w = t.root + m;
    const U32* ws = t.root_shoup + m;
    for (std::size_t s = 0; s < n; s += 2 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + m;
      for (std::size_t j = 0; j < m; ++j) {
        const U32 u = x0[j];
        const U32 v = x1[j];
        x0[j] = ReduceOnce(u + v, p2);
        x1[j] = MulShoup(u - v + p2, w[j], ws[j], p);
      }
    }
  }
}

void InverseRow(U32* x, std::size_t n, const PrimeTables& t) {
  const U32 p = t.p;
  const U32 p2 = 2 * p;
  for (std::size_t m = 1; m < n; m *= 2) {
    const U32* w = t.root + m;
    const U32* ws = t.root_shoup + m;
    for (std::size_t s = 0; s < n; s += 2 * m) {
      U32* x0 = x + s;
      U32* x1 = x0 + m;
      for (std::size_t j = 0; j < m; ++j) {
        const U32 u = ReduceOnce(x0[j], p2);
        const U32 v = MulShoup(x1[j], w[j], ws[j], p);
        x0[j] = u + v;
        x1[j] = u - v + p2;
      }
    }
  }
}

void PointwiseMultiply(U32* x, const U32* y, std::size_t n, const PrimeTables& t) {
  for (std::size_t i = 0; i < n; ++i) x[i] = MulMontgomery(x[i], y[i], t.p, t.p_factor);
}

void PointwiseSquare(U32* x, std::size_t n, const PrimeTables& t) {
  for (std::size_t i = 0; i < n; ++i) x[i] = MulMontgomery(x[i], x[i], t.p, t.p_factor);
}

void Crt(Limb* out, [[maybe_unused]] std::size_t total, U32* const x[kPrimeCount], const Shape& s,
         std::size_t count, const Garner& g) {
  assert(count <= s.length && count <= total);
  CarryState state;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = k == 0 ? 0 : s.length - k;
    U64 c0, c1, c2;
    SplitCoefficient(x[0][at], x[1][at], x[2][at], g, c0, c1, c2);
    AddCoefficient(out + k, c0, c1, c2, state);
  }
  FlushCarry(out + count, state);
}

void LoadOddPortable(U32* x, const Shape& s, const Limb* a, std::size_t len, const PrimeTables& t) {
  LoadOdd<PortableLanes>(x, s, a, len, t);
}

void OddInversePortable(U32* x, const Shape& s, const PrimeTables& t) {
  OddInverse<PortableLanes>(x, s, t);
}

void SubRowsForwardPortable(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  SubRowsForward<PortableLanes>(x, s, w, t);
}

void SubRowsInversePortable(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  SubRowsInverse<PortableLanes>(x, s, w, t);
}

}  // namespace

const Tables& GetTables() {
  // Built on first use, once, however many threads ask (a function-local
  // static), and never freed: a call made while the program exits (from a
  // static destructor, an atexit handler or a thread still running) may
  // need them after every static object has been destroyed.
  static const Tables* const tables = BuildTables();
  return *tables;
}

U32 RootOfUnity(int prime, std::size_t order) {
  const U32 p = kPrimes[prime];
  assert((p - 1) % order == 0);
  return PowMod(kGenerators[prime], (p - 1) / order, p);
}

bool IsTransformLength(std::size_t n) {
  if (n == 0) return false;
  std::size_t row = 1;
  while (n % 2 == 0) {
    n /= 2;
    row *= 2;
  }
  if (row > (std::size_t{1} << kMaxLog2)) return false;
  if (n == 1) return true;
  return std::find(std::begin(kOddParts), std::end(kOddParts), n) != std::end(kOddParts) &&
         row >= kMinOddRow;
}

Shape MakeShape(std::size_t length) {
  assert(IsTransformLength(length));
  Shape s{};
  s.length = length;
  std::size_t odd = length;
  while (odd % 2 == 0) odd /= 2;
  s.odd_a = odd % 9 == 0 ? 9 : odd % 3 == 0 ? 3 : 1;
  s.odd_b = odd % 5 == 0 ? 5 : 1;
  s.row = length / odd;
  s.columns = std::min(s.row, kRowLength);
  s.sub_rows = s.row / s.columns;
  return s;
}

SubRowTwiddles MakeSubRowTwiddles(int prime, const Shape& s) {
  SubRowTwiddles w{};
  w.sub_rows = s.sub_rows;
  if (s.sub_rows == 1) return w;
  const U32 p = kPrimes[prime];
  const U32 root = RootOfUnity(prime, s.row);
  for (std::size_t i = 0; i < s.sub_rows; ++i) {
    w.w_e[i] = PowMod(root, BitReverse(i, s.sub_rows), p);
  }
  return w;
}

Garner MakeGarner(std::size_t n) {
  // Everything but the scale is a constant of the primes, worked out by the
  // compiler; the scale R n^-1, for n = m 2^k, is R m^-1 halved k times.
  static constexpr U32 kInv01 = InverseMod(kPrimes[0] % kPrimes[1], kPrimes[1]);
  static constexpr U32 kInv02 = InverseMod(kPrimes[0] % kPrimes[2], kPrimes[2]);
  static constexpr U32 kInv12 = InverseMod(kPrimes[1] % kPrimes[2], kPrimes[2]);
  static constexpr U32 kInv01Shoup = ShoupFactor(kInv01, kPrimes[1]);
  static constexpr U32 kInv02Shoup = ShoupFactor(kInv02, kPrimes[2]);
  static constexpr U32 kInv12Shoup = ShoupFactor(kInv12, kPrimes[2]);
  // R m^-1 mod p for each prime and odd part.
  static constexpr auto kScales = [] {
    std::array<std::array<U32, std::size(kOddParts)>, kPrimeCount> scales{};
    for (int i = 0; i < kPrimeCount; ++i) {
      const U32 p = kPrimes[i];
      for (std::size_t j = 0; j < std::size(kOddParts); ++j) {
        const U64 r = (U64{1} << 32) % p;
        scales[static_cast<std::size_t>(i)][j] =
            static_cast<U32>(r * InverseMod(static_cast<U32>(kOddParts[j]), p) % p);
      }
    }
    return scales;
  }();
  std::size_t odd = n;
  while (odd % 2 == 0) odd /= 2;
  std::size_t part = 0;
  while (kOddParts[part] != odd) ++part;
  Garner g{};
  for (int i = 0; i < kPrimeCount; ++i) {
    const U32 p = kPrimes[i];
    g.p[i] = p;
    U64 scale = kScales[static_cast<std::size_t>(i)][part];
    for (std::size_t m = odd; m < n; m *= 2) scale = scale % 2 == 0 ? scale / 2 : (scale + p) / 2;
    g.scale[i] = static_cast<U32>(scale);
    g.scale_shoup[i] = ShoupFactor(g.scale[i], p);
  }
  g.inv_p0_mod_p1 = kInv01;
  g.inv_p0_mod_p1_shoup = kInv01Shoup;
  g.inv_p0_mod_p2 = kInv02;
  g.inv_p0_mod_p2_shoup = kInv02Shoup;
  g.inv_p1_mod_p2 = kInv12;
  g.inv_p1_mod_p2_shoup = kInv12Shoup;
  return g;
}

void FlushCarry(Limb* out, CarryState s) {
  // pending0 + pending1 B < 1.1 10^18 + 2^30 10^9 < 2^62.
  U64 carry = s.pending0 + s.pending1 * kBase;
  for (; carry != 0; ++out) {
    const U64 t = *out + carry;
    carry = t / kBase;
    *out = static_cast<Limb>(t - carry * kBase);
  }
}

const Kernels& PortableKernels() {
  static constexpr Kernels kernels = {ForwardRow,
                                      InverseRow,
                                      SubRowsForwardPortable,
                                      SubRowsInversePortable,
                                      LoadOddPortable,
                                      OddInversePortable,
                                      PointwiseMultiply,
                                      PointwiseSquare,
                                      Crt};
  return kernels;
}

const Kernels& BestKernels() {
  static const Kernels* const best = Avx512Kernels()    ? Avx512Kernels()
                                     : Avx2Kernels()    ? Avx2Kernels()
                                     : Simd128Kernels() ? Simd128Kernels()
                                                        : &PortableKernels();
  return *best;
}

Transform MakeTransform(const Kernels& k, int prime, const Shape& s) {
  return {&k, &GetTables().prime[prime], s, MakeSubRowTwiddles(prime, s)};
}

void LoadAndForward(const Transform& t, U32* x, const Limb* a, std::size_t len) {
  assert(len <= t.shape.length);
  const Kernels& k = *t.kernels;
  const Shape& s = t.shape;
  if (s.odd_a * s.odd_b == 1) {
    std::copy(a, a + len, x);
    std::fill(x + len, x + s.length, 0);
  } else {
    k.load_odd(x, s, a, len, *t.tables);
  }
  for (std::size_t r = 0; r < s.odd_a * s.odd_b; ++r) {
    U32* row = x + r * s.row;
    if (s.sub_rows > 1) k.sub_rows_forward(row, s, t.twiddles, *t.tables);
    for (std::size_t i = 0; i < s.sub_rows; ++i)
      k.forward(row + i * s.columns, s.columns, *t.tables);
  }
}

void Inverse(const Transform& t, U32* x) {
  // The stages of LoadAndForward transposed, in reverse order.
  const Kernels& k = *t.kernels;
  const Shape& s = t.shape;
  for (std::size_t r = 0; r < s.odd_a * s.odd_b; ++r) {
    U32* row = x + r * s.row;
    for (std::size_t i = 0; i < s.sub_rows; ++i)
      k.inverse(row + i * s.columns, s.columns, *t.tables);
    if (s.sub_rows > 1) k.sub_rows_inverse(row, s, t.twiddles, *t.tables);
  }
  if (s.odd_a * s.odd_b > 1) k.odd_inverse(x, s, *t.tables);
}

}  // namespace digitext::limbs::ntt
