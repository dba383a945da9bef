// The number-theoretic transform behind MultiplyNtt: three primes, their
// tables, the shapes of the transform lengths, and the kernels (portable,
// and AVX2 where the processor has it) that run the transforms, the
// pointwise products and the Chinese remainder step. Internal to
// multiply_ntt.cc, ntt.cc, ntt_avx2.cc, ntt_avx512.cc and tests.
//
// Arithmetic. The primes p lie between 10^9 / 2 and 2^30: a limb is below
// 2p, which is where the transforms want their input, and 4p < 2^32 leaves
// room for lazy reduction. Butterflies are Harvey's, with Shoup's product by
// a fixed factor w (w' = floor(w 2^32 / p)):
//   MulShoup(x, w) = x w - floor(x w' / 2^32) p   lies in [0, 2p) for x < 2^32.
// Montgomery's product (R = 2^32, p_factor = -p^-1 mod 2^32)
//   MulMontgomery(x, y) = (x y + m p) / 2^32, m = x y p_factor mod 2^32,
// is x y R^-1 mod p; it lies in [0, 2p) when x y < 4p^2 (x and y below 2p,
// or x below 4p and y below p), since then x y + m p < 4p^2 + 2^32 p and
// 4p < 2^32. It serves the pointwise products (which leave a factor R^-1,
// taken out at the end) and factors that change from point to point (kept
// multiplied by R, so no Shoup factor is needed for them).
//
// Lengths. A transform has L = m 2^k points, m one of 1, 3, 5, 9, 15 and 45
// and 2^k at most 2^20: every prime has roots of unity of all these orders.
// The points of L = ma mb M (ma in {1, 3, 9}, mb in {1, 5}, M = 2^k) are laid
// out as a grid of ma mb rows of M (Good and Thomas: the factors are
// coprime, so no twiddle factor joins them): index n of the cyclic
// convolution sits in row (n mod ma) mb + (n mod mb), column n mod M. The
// transform is then a DFT of ma points and one of mb points down every
// column, and a power-of-two DFT along every row; the inverse ends by
// putting the points back in the order of n. A row longer than the
// tables (kRowLength) is split once more (Cooley and Tukey, four steps): a
// DFT of R points down the columns of R sub-rows of C points, a twiddle
// factor per point, and a DFT along each sub-row.
//
// Value ranges. Forward: values below 2p in, below 2p out, each row's
// points in the bit-reversed order of decimation in frequency. Pointwise:
// below 2p. Inverse: the stages of the forward transform transposed, in
// reverse order; values below 2p in and below 4p out.
//
// Why the inverse gives the product. Every stage is a matrix; the stages
// after the layout Q (the permutation that puts a on the grid) make
// S F Q^T, F the DFT matrix and S the order the spectrum comes out in, so the
// forward transform is S F. F is symmetric, so the stages transposed in
// reverse order make Q F S^T, and with Q^T (the grid put back) after them
// the inverse is F S^T. On the pointwise product S F (a * b) R^-1 of two
// forward transforms it gives F F (a * b) R^-1, and F F c = L c_(-n): x[n]
// holds L R^-1 c_((L - n) mod L). The Chinese remainder step reads
// coefficient c_k at (L - k) mod L and multiplies by R L^-1 mod p.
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
// p - 1 = 2^22 3^2 5^2, 2^20 3^2 5 17 and 2^24 3^2 5: each has roots of unity
// of every order m 2^k above. Each generator is a primitive root.
inline constexpr U32 kPrimes[kPrimeCount] = {943718401, 802160641, 754974721};
inline constexpr U32 kGenerators[kPrimeCount] = {7, 11, 11};

// The longest power-of-two part of a length, and the odd parts.
inline constexpr int kMaxLog2 = 20;
inline constexpr std::size_t kOddParts[] = {1, 3, 5, 9, 15, 45};

// The longest row transformed in one piece, and the length of the root
// tables: 2^16 points of 4 bytes sit in a core's second-level cache.
inline constexpr std::size_t kRowLength = std::size_t{1} << 16;

// The most sub-rows a long row is split into (2^20 / kRowLength; room for
// rows split into pieces of 2^14).
inline constexpr std::size_t kMaxSubRows = 64;

// Below this many points a row with an odd part is too short for the column
// kernels (a vector's width and the row kernels' smallest block).
inline constexpr std::size_t kMinOddRow = 16;

// One prime's constants and tables.
struct PrimeTables {
  U32 p;
  U32 p_factor;  // -p^-1 mod 2^32
  U32 r_mod_p;   // R = 2^32 mod p
  U32 half;      // 2^-1 mod p
  // Roots of unity of the odd orders and the constants of the small DFTs
  // built on them (DFT3, DFT5 and DFT9 in ntt_lanes.h), each with its Shoup
  // factor after it.
  U32 w3, w3s;        // w_3
  U32 w9[3], w9s[3];  // w_9, w_9^2, w_9^4
  U32 c5[4], c5s[4];  // for DFT5: (C1 + C2) / 2, (C1 - C2) / 2, S1, S2
  // root[m + j] = w_2m^j for each power of two m < kRowLength and 0 <= j < m,
  // w_2m a primitive 2m-th root of unity with w_2m = w_4m^2; root_shoup
  // beside it. (root[0] is unused.)
  U32 root[kRowLength];
  U32 root_shoup[kRowLength + 1];  // (and a zero: eight may be read from any place)
};

// Built on first use, once and thread-safely; never changed after and never
// freed (calls made while the program exits still find them).
struct Tables {
  PrimeTables prime[kPrimeCount];
};
const Tables& GetTables();

// g^((p - 1) / order) mod p: a primitive root of unity of that order (which
// must divide p - 1).
U32 RootOfUnity(int prime, std::size_t order);

// The shape of a transform of `length` points (a length IsTransformLength
// accepts): odd_a odd_b rows of `row` points, each row split into
// `sub_rows` sub-rows of `columns` points when it is longer than
// kRowLength (else sub_rows is 1 and columns is row).
struct Shape {
  std::size_t length;
  unsigned odd_a;  // 1, 3 or 9
  unsigned odd_b;  // 1 or 5
  std::size_t row;
  std::size_t sub_rows;
  std::size_t columns;
};

// Whether the kernels take transforms of n points: n = m 2^k with m in
// kOddParts, 2^k <= 2^kMaxLog2, and 2^k >= kMinOddRow when m > 1.
bool IsTransformLength(std::size_t n);
Shape MakeShape(std::size_t length);

// The twiddle factors of a row split into sub-rows, for one prime: the
// factor at sub-row i, column j is w^(j e_i), w a primitive root of unity of
// the row's order and e_i the bit reversal of i among sub_rows (the order
// the column DFT leaves its outputs in); w_e[i] = w^(e_i).
struct SubRowTwiddles {
  std::size_t sub_rows;
  U32 w_e[kMaxSubRows];
};
SubRowTwiddles MakeSubRowTwiddles(int prime, const Shape& s);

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
//   c = (r0 + t1 kP0Low + t2 kQ0) + (t1 kP0High + t2 kQ1) B + (t2 kQ2) B^2,
// with p0 = kP0High B + kP0Low and p0 p1 = kQ2 B^2 + kQ1 B + kQ0. With every
// factor below 2^30 the three sums are below 2^30 + 2 * 2^60 < 2.4 10^18,
// 2^30 (1 + 10^9) < 1.08 10^18 and 2^30.
inline constexpr U64 kP0P1 = U64{kPrimes[0]} * kPrimes[1];
inline constexpr U64 kP0High = kPrimes[0] / kBase;
inline constexpr U64 kP0Low = kPrimes[0] % kBase;
inline constexpr U64 kQ0 = kP0P1 % kBase;
inline constexpr U64 kQ1 = kP0P1 / kBase % kBase;
inline constexpr U64 kQ2 = kP0P1 / kBase / kBase;
static_assert(kP0High <= 1 && kQ2 <= 1, "the high places of p0 and p0 p1 are taken to be 0 or 1");
static_assert(kPrimes[0] < 2 * U64{kPrimes[1]} && kPrimes[0] < 2 * U64{kPrimes[2]} &&
                  kPrimes[1] < 2 * U64{kPrimes[2]},
              "the Chinese remainder step adds 2 p to keep differences positive");

// Shoup's product x w mod p, in [0, 2p), for any x < 2^32 and w < p.
inline U32 MulShoup(U32 x, U32 w, U32 w_shoup, U32 p) {
  const U32 q = static_cast<U32>((U64{x} * w_shoup) >> 32);
  return x * w - q * p;  // modulo 2^32; the true value lies in [0, 2p)
}

// Montgomery's product x y R^-1 mod p, in [0, 2p), for x y < 4p^2.
inline U32 MulMontgomery(U32 x, U32 y, U32 p, U32 p_factor) {
  const U64 t = U64{x} * y;
  const U32 m = static_cast<U32>(t) * p_factor;
  return static_cast<U32>((t + U64{m} * p) >> 32);
}

inline U32 ReduceOnce(U32 x, U32 p) { return x >= p ? x - p : x; }

constexpr U32 ShoupFactor(U32 w, U32 p) { return static_cast<U32>((U64{w} << 32) / p); }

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
  c1 = t1 * kP0High + t2 * kQ1;
  c2 = t2 * kQ2;
}

// Adds, place by place, the split coefficients (c0, c1, c2 of c_k) to
// out[k], out[k + 1], out[k + 2], carrying in base 10^9; pending0 and
// pending1 hold what waits for the next two places. With the bounds above,
// out[k] + c0 + pending0 < 2.4 10^18 + 1.1 10^18 + 4 10^9: no overflow, and
// the carry q stays below 3.6 10^9.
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

// The kernels. On a row of n points (n a power of two, 1 <= n <=
// kRowLength) forward and inverse run the row DFT in place under the value
// ranges above. sub_rows_forward and sub_rows_inverse run the column DFTs
// and twiddle factors of a row split into sub-rows (s.sub_rows > 1). For a
// length with an odd part (s.odd_a s.odd_b > 1), load_odd lays the limbs
// a[0 .. len) out on the grid and runs the DFTs down its columns (the first
// stage of the forward transform), and odd_inverse runs them again (they
// are their own transpose) and puts the points back in the order of the
// limbs (the last stage of the inverse). Crt adds c_0 .. c_(count-1), read
// from the inverse transforms x[0..2] (coefficient k at (L - k) mod L), into
// out[0 .. total) (the sum fits).
struct Kernels {
  void (*forward)(U32* x, std::size_t n, const PrimeTables& t);
  void (*inverse)(U32* x, std::size_t n, const PrimeTables& t);
  void (*sub_rows_forward)(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t);
  void (*sub_rows_inverse)(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t);
  void (*load_odd)(U32* x, const Shape& s, const Limb* a, std::size_t len, const PrimeTables& t);
  void (*odd_inverse)(U32* x, const Shape& s, const PrimeTables& t);
  void (*pointwise_multiply)(U32* x, const U32* y, std::size_t n, const PrimeTables& t);
  void (*pointwise_square)(U32* x, std::size_t n, const PrimeTables& t);
  void (*crt)(Limb* out, std::size_t total, U32* const x[kPrimeCount], const Shape& s,
              std::size_t count, const Garner& g);
};

// Plain C++ kernels, on any processor.
const Kernels& PortableKernels();
// The AVX2 kernels, or nullptr when this build or processor has none.
const Kernels* Avx2Kernels();
// The AVX-512 kernels (ntt_avx512.cc; sixteen residues at a time, with the
// AVX2 kernels for what they leave), or nullptr when this build or
// processor has none.
const Kernels* Avx512Kernels();
// The WebAssembly SIMD128 kernels (ntt_simd128.cc), or nullptr in a build
// without SIMD128.
const Kernels* Simd128Kernels();
// The fastest this processor runs.
const Kernels& BestKernels();

// A transform of one prime with its shape and twiddle factors.
struct Transform {
  const Kernels* kernels;
  const PrimeTables* tables;
  Shape shape;
  SubRowTwiddles twiddles;
};
Transform MakeTransform(const Kernels& k, int prime, const Shape& s);

// x[0 .. L) = the forward transform of the limbs a[0 .. len) (zeros from
// len on; len <= L), and the inverse transform of x in place.
void LoadAndForward(const Transform& t, U32* x, const Limb* a, std::size_t len);
void Inverse(const Transform& t, U32* x);

// MultiplyNtt, SquareNtt and MultiplyWrappedNtt (multiply_algorithms.h) with
// the kernels given, so tests can hold one set of kernels against another.
void MultiplyNttWith(const Kernels& kernels, const Limb* a, std::size_t na, const Limb* b,
                     std::size_t nb, Limb* out, Limb* scratch);
void SquareNttWith(const Kernels& kernels, const Limb* a, std::size_t n, Limb* out, Limb* scratch);
void MultiplyWrappedNttWith(const Kernels& kernels, const Limb* a, std::size_t na, const Limb* b,
                            std::size_t nb, std::size_t n, Limb* out, Limb* scratch);

}  // namespace digitext::limbs::ntt

#endif  // DIGITEXT_LIMBS_NTT_H_
