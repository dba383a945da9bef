// Tables and portable kernels of the number-theoretic transform (ntt.h).
#include "digitext/limbs/ntt.h"

#include <cassert>
#include <memory>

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

constexpr U32 ShoupFactor(U32 w, U32 p) { return static_cast<U32>((U64{w} << 32) / p); }

template <int i>
constexpr bool PrimeIsFit() {
  constexpr U32 p = kPrimes[i];
  return p > kBase && p < (1u << 30) && (p - 1) % kNttMaxLength == 0 &&
         MontgomeryFactor(p) * p == ~U32{0} &&
         PowMod(kGenerators[i], (p - 1) / 2, p) == p - 1;  // the generator is no square
}
static_assert(PrimeIsFit<0>() && PrimeIsFit<1>() && PrimeIsFit<2>(),
              "each prime must exceed a limb, keep 4p below 2^32, have roots of unity of "
              "order kNttMaxLength, and a non-square generator");

Tables* BuildTables() {
  auto* t = new Tables;
  for (int i = 0; i < kPrimeCount; ++i) {
    PrimeTables& pt = t->prime[i];
    const U32 p = kPrimes[i];
    pt.p = p;
    pt.p_factor = MontgomeryFactor(p);
    pt.root[0] = pt.root_shoup[0] = 0;
    for (std::size_t m = 1; m < kNttMaxLength; m *= 2) {
      const U32 w = PowMod(kGenerators[i], (p - 1) / (2 * m), p);
      U64 x = 1;
      for (std::size_t j = 0; j < m; ++j) {
        pt.root[m + j] = static_cast<U32>(x);
        pt.root_shoup[m + j] = ShoupFactor(static_cast<U32>(x), p);
        x = x * w % p;
      }
    }
  }
  return t;
}

inline U32 MulMontgomery(U32 x, U32 y, U32 p, U32 p_factor) {
  const U64 t = U64{x} * y;
  const U32 m = static_cast<U32>(t) * p_factor;
  return static_cast<U32>((t + U64{m} * p) >> 32);
}

void Forward(U32* x, std::size_t n, const PrimeTables& t) {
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

void Inverse(U32* x, std::size_t n, const PrimeTables& t) {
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

void Crt(Limb* out, [[maybe_unused]] std::size_t total, U32* const x[kPrimeCount], std::size_t n,
         std::size_t count, const Garner& g) {
  assert(count <= n && count <= total);
  CarryState state;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = (n - k) & (n - 1);
    U64 c0, c1, c2;
    SplitCoefficient(x[0][at], x[1][at], x[2][at], g, c0, c1, c2);
    AddCoefficient(out + k, c0, c1, c2, state);
  }
  FlushCarry(out + count, state);
}

}  // namespace

const Tables& GetTables() {
  // Built on first use, once, however many threads ask (a function-local
  // static), and freed at exit.
  static const std::unique_ptr<const Tables> tables(BuildTables());
  return *tables;
}

Garner MakeGarner(std::size_t n) {
  // Everything but the scale is a constant of the primes, worked out by the
  // compiler; the scale R n^-1 takes log2(n) halvings of R mod p.
  static constexpr U32 kInv01 = InverseMod(kPrimes[0] % kPrimes[1], kPrimes[1]);
  static constexpr U32 kInv02 = InverseMod(kPrimes[0] % kPrimes[2], kPrimes[2]);
  static constexpr U32 kInv12 = InverseMod(kPrimes[1] % kPrimes[2], kPrimes[2]);
  Garner g{};
  for (int i = 0; i < kPrimeCount; ++i) {
    const U32 p = kPrimes[i];
    g.p[i] = p;
    U64 scale = (U64{1} << 32) % p;
    for (std::size_t m = 1; m < n; m *= 2) scale = scale % 2 == 0 ? scale / 2 : (scale + p) / 2;
    g.scale[i] = static_cast<U32>(scale);
    g.scale_shoup[i] = ShoupFactor(g.scale[i], p);
  }
  g.inv_p0_mod_p1 = kInv01;
  g.inv_p0_mod_p1_shoup = ShoupFactor(kInv01, kPrimes[1]);
  g.inv_p0_mod_p2 = kInv02;
  g.inv_p0_mod_p2_shoup = ShoupFactor(kInv02, kPrimes[2]);
  g.inv_p1_mod_p2 = kInv12;
  g.inv_p1_mod_p2_shoup = ShoupFactor(kInv12, kPrimes[2]);
  return g;
}

void FlushCarry(Limb* out, CarryState s) {
  // pending0 + pending1 B < 1.09 10^18 + 2^30 10^9 < 2^62.
  U64 carry = s.pending0 + s.pending1 * kBase;
  for (; carry != 0; ++out) {
    const U64 t = *out + carry;
    carry = t / kBase;
    *out = static_cast<Limb>(t - carry * kBase);
  }
}

const Kernels& PortableKernels() {
  static constexpr Kernels kernels = {Forward, Inverse, PointwiseMultiply, PointwiseSquare, Crt};
  return kernels;
}

const Kernels& BestKernels() {
  static const Kernels* const best = Avx2Kernels()      ? Avx2Kernels()
                                     : Simd128Kernels() ? Simd128Kernels()
                                                        : &PortableKernels();
  return *best;
}

}  // namespace digitext::limbs::ntt
