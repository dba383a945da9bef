// The number-theoretic transform behind MultiplyNtt: three primes, their
// twiddle tables, and the kernels (portable, and AVX2 where the processor
// has it) that run the transforms, the pointwise products and the Chinese
// remainder step. Internal to multiply_ntt.cc, ntt.cc, ntt_avx2.cc and tests.
//
// Arithmetic. The primes p lie between 10^9 and 2^30: a limb is already a
// residue, and 4p < 2^32 leaves room for lazy reduction. Butterflies are
// Harvey's, with Shoup's product by a fixed twiddle w (w' = floor(w 2^32 / p)):
//   MulShoup(x, w) = x w - floor(x w' / 2^32) p   lies in [0, 2p) for x < 2^32.
// Forward: decimation in frequency, natural order in, bit-reversed order
// out, values kept below 2p. Pointwise: Montgomery products (R = 2^32) of
// values below 2p, again below 2p: x y + m p < 4p^2 + 2^32 p, and that over
// 2^32 is below 2p because 4p < 2^32. Inverse: decimation in time with the
// *forward* roots, bit-reversed order in, natural order out, values below
// 4p. Running the forward roots backwards gives the coefficients of the
// cyclic product c reversed and scaled:
//   Inverse(Forward(a) . Forward(b) R^-1)[k] = n R^-1 c_((n - k) mod n),
// so the Chinese remainder step reads index (n - k) mod n and multiplies by
// R n^-1 mod p.
#ifndef DIGITEXT_LIMBS_NTT_H_
#define DIGITEXT_LIMBS_NTT_H_

#include <cstddef>
#include <cstdint>

#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply_algorithms.h"

namespace digitext::limbs::ntt {

using U32 = std::uint32_t;
using U64 = std::uint64_t;

inline constexpr int kPrimeCount = 3;
// p - 1 is divisible by 2^17 (2^18 for the first), so roots of unity of
// order kNttMaxLength exist; each generator is a primitive root.
inline constexpr U32 kPrimes[kPrimeCount] = {1073479681, 1071513601, 1070727169};
inline constexpr U32 kGenerators[kPrimeCount] = {11, 23, 11};

// One prime's constants and twiddles: root[m + j] = w_2m^j for each power of
// two m < kNttMaxLength and 0 <= j < m, w_2m a primitive 2m-th root of unity
// with w_2m = w_4m^2; root_shoup beside it. (root[0] is unused.)
struct PrimeTables {
  U32 p;
  U32 p_factor;  // -p^-1 mod 2^32
  U32 root[kNttMaxLength];
  U32 root_shoup[kNttMaxLength];
};

// Built on first use, once and thread-safely; never changed after.
struct Tables {
  PrimeTables prime[kPrimeCount];
};
const Tables& GetTables();

// The constants of the Chinese remainder step for transforms of n points:
// c = r0 + p0 t1 + p0 p1 t2 with
//   t1 = (r1 - r0) p0^-1 mod p1,  t2 = ((r2 - r0) p0^-1 - t1) p1^-1 mod p2
// (Garner), r_i the residue times scale[i] = R n^-1 mod p_i.
struct Garner {
  U32 p[kPrimeCount];
  U32 inv_p0_mod_p1, inv_p0_mod_p1_shoup;
  U32 inv_p0_mod_p2, inv_p0_mod_p2_shoup;
  U32 inv_p1_mod_p2, inv_p1_mod_p2_shoup;
  U32 scale[kPrimeCount], scale_shoup[kPrimeCount];
};
Garner MakeGarner(std::size_t n);

// Place values of p0 and p0 p1 in base 10^9, so c splits into three sums of
// small products without a division:
//   c = (r0 + t1 kP0Low + t2 kQ0) + (t1 + t2 kQ1) B + (t2 kQ2) B^2,
// with p0 = B + kP0Low and p0 p1 = kQ2 B^2 + kQ1 B + kQ0. The three sums are
// below 2^30 (1 + 7.4 10^7 + 10^9) < 1.16 10^18, 2^30 (1 + 10^9) < 1.08 10^18
// and 2^30.
inline constexpr U64 kP0P1 = U64{kPrimes[0]} * kPrimes[1];
inline constexpr U64 kP0Low = kPrimes[0] - U64{kBase};
inline constexpr U64 kQ0 = kP0P1 % kBase;
inline constexpr U64 kQ1 = kP0P1 / kBase % kBase;
inline constexpr U64 kQ2 = kP0P1 / kBase / kBase;
static_assert(kPrimes[0] > kBase && kPrimes[0] < 2 * U64{kBase}, "p0 must be B + a limb");
static_assert(kQ2 == 1, "the B^2 place of p0 p1 is taken to be 1");

// Shoup's product x w mod p, in [0, 2p), for any x < 2^32 and w < p.
inline U32 MulShoup(U32 x, U32 w, U32 w_shoup, U32 p) {
  const U32 q = static_cast<U32>((U64{x} * w_shoup) >> 32);
  return x * w - q * p;  // modulo 2^32; the true value lies in [0, 2p)
}

inline U32 ReduceOnce(U32 x, U32 p) { return x >= p ? x - p : x; }

// The coefficient whose inverse transforms hold y0, y1, y2 (each < 4p_i),
// split as c = c0 + c1 B + c2 B^2 (the sums above).
inline void SplitCoefficient(U32 y0, U32 y1, U32 y2, const Garner& g, U64& c0, U64& c1, U64& c2) {
  const U32 r0 = ReduceOnce(MulShoup(y0, g.scale[0], g.scale_shoup[0], g.p[0]), g.p[0]);
  const U32 r1 = ReduceOnce(MulShoup(y1, g.scale[1], g.scale_shoup[1], g.p[1]), g.p[1]);
  const U32 r2 = ReduceOnce(MulShoup(y2, g.scale[2], g.scale_shoup[2], g.p[2]), g.p[2]);
  // r1 + 2 p1 - r0 > 0 as r0 < p0 < 2 p1; it is below 3 p1 < 2^32.
  const U32 t1 = ReduceOnce(
      MulShoup(r1 + 2 * g.p[1] - r0, g.inv_p0_mod_p1, g.inv_p0_mod_p1_shoup, g.p[1]), g.p[1]);
  // u < 2 p2 and t1 < p1 < 2 p2, so u + 2 p2 - t1 lies in (0, 4 p2).
  const U32 u = MulShoup(r2 + 2 * g.p[2] - r0, g.inv_p0_mod_p2, g.inv_p0_mod_p2_shoup, g.p[2]);
  const U32 t2 = ReduceOnce(
      MulShoup(u + 2 * g.p[2] - t1, g.inv_p1_mod_p2, g.inv_p1_mod_p2_shoup, g.p[2]), g.p[2]);
  c0 = r0 + t1 * kP0Low + t2 * kQ0;
  c1 = t1 + t2 * kQ1;
  c2 = t2 * kQ2;
}

// Adds, place by place, the split coefficients (c0, c1, c2 of c_k) to
// out[k], out[k + 1], out[k + 2], carrying in base 10^9; pending0 and
// pending1 hold what waits for the next two places. With the bounds above,
// out[k] + c0 + pending0 < 2.3 10^18 + 3 10^9: no overflow, and the carry
// q stays below 2.4 10^9.
struct CarryState {
  U64 pending0 = 0;
  U64 pending1 = 0;
};
inline void AddCoefficient(Limb* out, U64 c0, U64 c1, U64 c2, CarryState& s) {
  const U64 t = *out + c0 + s.pending0;
  const U64 q = t / kBase;
  *out = static_cast<Limb>(t - q * kBase);
  s.pending0 = s.pending1 + c1 + q;
  s.pending1 = c2;
}
// What is left after the last coefficient runs up out[0 ..) (the sum fits).
void FlushCarry(Limb* out, CarryState s);

// The kernels. Forward and Inverse work in place on n points (n a power of
// two, 1 <= n <= kNttMaxLength) under the value ranges above. Crt adds
// c_0 .. c_(count-1), read from the inverse transforms x[0..2] of n points,
// into out[0 .. total) (the sum fits).
struct Kernels {
  void (*forward)(U32* x, std::size_t n, const PrimeTables& t);
  void (*inverse)(U32* x, std::size_t n, const PrimeTables& t);
  void (*pointwise_multiply)(U32* x, const U32* y, std::size_t n, const PrimeTables& t);
  void (*pointwise_square)(U32* x, std::size_t n, const PrimeTables& t);
  void (*crt)(Limb* out, std::size_t total, U32* const x[kPrimeCount], std::size_t n,
              std::size_t count, const Garner& g);
};

// Plain C++ kernels, on any processor.
const Kernels& PortableKernels();
// The AVX2 kernels, or nullptr when this build or processor has none.
const Kernels* Avx2Kernels();
// The WebAssembly SIMD128 kernels (ntt_simd128.cc), or nullptr in a build
// without SIMD128.
const Kernels* Simd128Kernels();
// The fastest this processor runs.
const Kernels& BestKernels();

// MultiplyNtt and SquareNtt (multiply_algorithms.h) with the kernels given,
// so tests can hold one set of kernels against another.
void MultiplyNttWith(const Kernels& kernels, const Limb* a, std::size_t na, const Limb* b,
                     std::size_t nb, Limb* out, Limb* scratch);
void SquareNttWith(const Kernels& kernels, const Limb* a, std::size_t n, Limb* out, Limb* scratch);

}  // namespace digitext::limbs::ntt

#endif  // DIGITEXT_LIMBS_NTT_H_
