// Schoolbook multiplication and squaring.
//
// Products of limbs are summed into 64-bit column accumulators and carried
// into base 10^9 once per block, not once per product:
//  - a sweep adds four rows at a time, lo[k] += a[k] b0 + a[k-1] b1 +
//    a[k-2] b2 + a[k-3] b3: one load and store of lo per four products;
//  - every kRowsPerGroup rows the accumulators are saved in binary,
//    hi[k] += lo[k] >> 32, lo[k] &= 2^32 - 1, so that a column's value is
//    hi 2^32 + lo however many rows it takes;
//  - at the end of a block each column is carried into base 10^9 with one
//    division by kBase (which the compiler turns into a multiply and a
//    shift), four stretches of columns side by side to hide its latency.
// The loops are compiled twice, with AVX2 (the sweep in intrinsics) and for
// the baseline instruction set (plain loops the compiler vectorizes as it
// can), and the processor chooses once. A WebAssembly build with SIMD128
// has its sweep in intrinsics too, and takes it always.
#include <algorithm>
#include <cassert>

#include "digitext/limbs/kernels.h"
#include "digitext/limbs/multiply_algorithms.h"

// DIGITEXT_NO_AVX2 builds the portable loops alone (for tests and ports).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(DIGITEXT_NO_AVX2)
#define DIGITEXT_BASECASE_AVX2 1
#include <immintrin.h>
#else
#define DIGITEXT_BASECASE_AVX2 0
#endif
#if defined(__wasm_simd128__)
#define DIGITEXT_BASECASE_SIMD128 1
#include <wasm_simd128.h>
#else
#define DIGITEXT_BASECASE_SIMD128 0
#endif

// The loop bodies must be inlined into each compilation to take its
// instruction set.
#if defined(__GNUC__) || defined(__clang__)
#define DIGITEXT_INLINE_BODY inline __attribute__((always_inline))
#else
#define DIGITEXT_INLINE_BODY inline
#endif

namespace digitext::limbs {
namespace {

// Rows between binary saves. A column then holds below 2^32 and takes at
// most 16 products of at most (kBase - 1)^2:
//   2^32 + 16 (10^9 - 1)^2 < 1.61 * 10^19 < 2^64.
constexpr std::size_t kRowsPerGroup = 16;
constexpr std::size_t kRowsPerSweep = 4;
constexpr DoubleLimb kLargestProduct = DoubleLimb{kBase - 1} * (kBase - 1);
static_assert(kLargestProduct <= (~DoubleLimb{0} - (DoubleLimb{1} << 32)) / kRowsPerGroup,
              "a group of rows could overflow a column");

// The block: columns of a and rows of b multiplied at once, so the
// accumulators live on the stack.
constexpr std::size_t kColumnsPerBlock = 256;
constexpr std::size_t kRowsPerBlock = 128;

// Below this many limbs a square is quicker as a product of a with itself
// (limbs_multiply_benchmark, BM_SquareBasecase against BM_Basecase: the
// square block overtakes at 64 to 80 limbs on the AVX2 machine here).
constexpr std::size_t kSquareBlockMinimum = 72;

// Products of at most this many limb products (na x nb) are worked one row
// at a time: the block kernels' set-up costs more than their rows save.
// Block kernel against rows, AVX2 machine here (one run, loaded machine):
// 2 x 2: 61.6 ns against 18.1; 4 x 4: 77.9 against 64.2; 8 x 3: 62.3
// against 57.5; 8 x 4: 64.3 against 78.2; 16 x 2: 96.5 against 95.4;
// 1,000 x 2: 2.06 us against 4.27.
constexpr std::size_t kSingleRowsMaximum = 24;

constexpr std::size_t kPad = kRowsPerSweep - 1;
// Sweeps may run up to three columns past their end (a vector's width).
constexpr std::size_t kSlack = 4;
constexpr std::size_t kAccumulators = kColumnsPerBlock + kRowsPerBlock + kPad + kSlack;
constexpr DoubleLimb kLow32 = 0xFFFFFFFF;

struct Accumulators {
  DoubleLimb lo[kAccumulators];
  DoubleLimb hi[kAccumulators];
};

// ---- the loops of each instruction set -----------------------------------------
//
// A sweep adds four rows: lo[k] += x[k] b0 + x[k-1] b1 + x[k-2] b2 +
// x[k-3] b3 for 0 <= k < len, rounded up to a multiple of four, where x has
// kPad zeros below it and zeros from len on. The portable sweep reads limbs;
// the AVX2 sweep reads limbs widened to 64 bits, which its multiply (of the
// low halves) takes straight from memory.

struct PortableSweep {
  using Element = Limb;
  static void Sweep(DoubleLimb* lo, const Limb* x, std::size_t len, Limb b0, Limb b1, Limb b2,
                    Limb b3) {
    for (std::size_t k = 0; k < len; ++k) {
      lo[k] += DoubleLimb{x[k]} * b0 + DoubleLimb{x[k - 1]} * b1 + DoubleLimb{x[k - 2]} * b2 +
               DoubleLimb{x[k - 3]} * b3;
    }
  }
};

#if DIGITEXT_BASECASE_AVX2
__attribute__((target("avx2"))) inline __m256i Load4(const DoubleLimb* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"), noinline)) void SweepAvx2(DoubleLimb* lo, const DoubleLimb* x,
                                                         std::size_t len, Limb b0, Limb b1, Limb b2,
                                                         Limb b3) {
  const __m256i m0 = _mm256_set1_epi64x(b0);
  const __m256i m1 = _mm256_set1_epi64x(b1);
  const __m256i m2 = _mm256_set1_epi64x(b2);
  const __m256i m3 = _mm256_set1_epi64x(b3);
  for (std::size_t k = 0; k < len; k += 4) {
    const __m256i s01 = _mm256_add_epi64(_mm256_mul_epu32(Load4(x + k), m0),
                                         _mm256_mul_epu32(Load4(x + k - 1), m1));
    const __m256i s23 = _mm256_add_epi64(_mm256_mul_epu32(Load4(x + k - 2), m2),
                                         _mm256_mul_epu32(Load4(x + k - 3), m3));
    const __m256i sum = _mm256_add_epi64(Load4(lo + k), _mm256_add_epi64(s01, s23));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lo + k), sum);
  }
}

struct Avx2Sweep {
  using Element = DoubleLimb;
  static void Sweep(DoubleLimb* lo, const DoubleLimb* x, std::size_t len, Limb b0, Limb b1, Limb b2,
                    Limb b3) {
    SweepAvx2(lo, x, len, b0, b1, b2, b3);
  }
};
#endif

#if DIGITEXT_BASECASE_SIMD128
// Four columns an iteration, as two pairs of 64-bit lanes: the products of
// the limbs x[k - r .. k - r + 3] by b_r, low pair and high pair.
struct Simd128Sweep {
  using Element = Limb;
  static void Sweep(DoubleLimb* lo, const Limb* x, std::size_t len, Limb b0, Limb b1, Limb b2,
                    Limb b3) {
    const v128_t m0 = wasm_u32x4_splat(b0);
    const v128_t m1 = wasm_u32x4_splat(b1);
    const v128_t m2 = wasm_u32x4_splat(b2);
    const v128_t m3 = wasm_u32x4_splat(b3);
    for (std::size_t k = 0; k < len; k += 4) {
      const v128_t x0 = wasm_v128_load(x + k);
      const v128_t x1 = wasm_v128_load(x + k - 1);
      const v128_t x2 = wasm_v128_load(x + k - 2);
      const v128_t x3 = wasm_v128_load(x + k - 3);
      const v128_t low = wasm_i64x2_add(
          wasm_i64x2_add(wasm_u64x2_extmul_low_u32x4(x0, m0), wasm_u64x2_extmul_low_u32x4(x1, m1)),
          wasm_i64x2_add(wasm_u64x2_extmul_low_u32x4(x2, m2), wasm_u64x2_extmul_low_u32x4(x3, m3)));
      const v128_t high = wasm_i64x2_add(wasm_i64x2_add(wasm_u64x2_extmul_high_u32x4(x0, m0),
                                                        wasm_u64x2_extmul_high_u32x4(x1, m1)),
                                         wasm_i64x2_add(wasm_u64x2_extmul_high_u32x4(x2, m2),
                                                        wasm_u64x2_extmul_high_u32x4(x3, m3)));
      wasm_v128_store(lo + k, wasm_i64x2_add(wasm_v128_load(lo + k), low));
      wasm_v128_store(lo + k + 2, wasm_i64x2_add(wasm_v128_load(lo + k + 2), high));
    }
  }
};
#endif

// The first save of a block sets hi, the later ones add to it.
template <bool kFirst>
DIGITEXT_INLINE_BODY void SaveBinary(Accumulators& acc, std::size_t len) {
  for (std::size_t k = 0; k < len; ++k) {
    if (kFirst) {
      acc.hi[k] = acc.lo[k] >> 32;
    } else {
      acc.hi[k] += acc.lo[k] >> 32;
    }
    acc.lo[k] &= kLow32;
  }
}

DIGITEXT_INLINE_BODY void Save(Accumulators& acc, std::size_t len, bool& saved) {
  if (saved) {
    SaveBinary<false>(acc, len);
  } else {
    SaveBinary<true>(acc, len);
    saved = true;
  }
}

// Adds carry into p[0 ..) as far as it runs (the sum fits).
DIGITEXT_INLINE_BODY void RippleCarry(Limb* p, DoubleLimb carry) {
  for (; carry != 0; ++p) {
    const DoubleLimb t = *p + carry;
    carry = t / kBase;
    *p = static_cast<Limb>(t - carry * kBase);
  }
}

// One column hi 2^32 + lo carried into base 10^9 with a single division:
// 2^32 = 4 kBase + 294,967,296, so the column is
//   4 hi kBase + (hi 294,967,296 + lo),
// and the carry out is 4 hi + t / kBase with t = hi 294,967,296 + lo + carry.
// The saves keep hi 2^32 + lo equal to the column's sum, so hi is at most
// that sum over 2^32: a multiplication column holds a limb of r and at most
// kRowsPerBlock products, a square's column (counted twice) at most
// kRowsPerBlock / 2 products twice, so hi <= kMaxHi below. With lo below
// 2^33 (a square's, doubled) and a product (a square's diagonal) on top, t
// stays below kMaxHi 294,967,296 + 2^33 + (kBase - 1)^2 + carry, about
// 9.8 * 10^18, and the carry below 4 kMaxHi + 10^10.
constexpr DoubleLimb kTwo32Rest = (DoubleLimb{1} << 32) - 4 * DoubleLimb{kBase};
constexpr DoubleLimb kMaxHi = (kRowsPerBlock * kLargestProduct + kBase) / (DoubleLimb{1} << 32);
constexpr DoubleLimb kMaxCarry = 4 * kMaxHi + 10'000'000'000;
static_assert(kMaxHi <= (~DoubleLimb{0} - (DoubleLimb{1} << 33) - kLargestProduct - kMaxCarry) /
                            kTwo32Rest,
              "a column could overflow when carried");
constexpr DoubleLimb kMaxT =
    kMaxHi * kTwo32Rest + (DoubleLimb{1} << 33) + kLargestProduct + kMaxCarry;
static_assert(kMaxT / kBase + 4 * kMaxHi <= kMaxCarry, "the carry bound must hold itself");
// A square's column adds twice a band of at most three products.
static_assert(kMaxT <= ~DoubleLimb{0} - 6 * kLargestProduct, "a square's column could overflow");
static_assert((kMaxT + 6 * kLargestProduct) / kBase + 4 * kMaxHi <= kMaxCarry,
              "the carry bound must hold for squares");

DIGITEXT_INLINE_BODY void CarryColumn(DoubleLimb hi, DoubleLimb lo, Limb* r, DoubleLimb& carry) {
  const DoubleLimb t = hi * kTwo32Rest + lo + carry;
  const DoubleLimb q = t / kBase;
  *r = static_cast<Limb>(t - q * kBase);
  carry = q + 4 * hi;
}

// r[0 .. len) = the columns carried into base 10^9 (column(k, r + k, carry)
// carries column k), the carry out of the top added into r[len ..) as far as
// it runs. The carry chain is a division's latency a column, so four
// quarters of the columns are carried side by side, each from a zero carry,
// and the carry out of each quarter is then added into the next (it usually
// dies within a limb or two).
template <class Column>
DIGITEXT_INLINE_BODY void Normalize(Limb* r, std::size_t len, Column column) {
  if (len < 32) {
    DoubleLimb carry = 0;
    for (std::size_t k = 0; k < len; ++k) column(k, r + k, carry);
    RippleCarry(r + len, carry);
    return;
  }
  const std::size_t q = (len + 3) / 4;  // three quarters of q columns, the last of len - 3q
  const std::size_t last = len - 3 * q;
  DoubleLimb c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  for (std::size_t k = 0; k < q; ++k) {
    column(k, r + k, c0);
    column(q + k, r + q + k, c1);
    column(2 * q + k, r + 2 * q + k, c2);
    if (k < last) column(3 * q + k, r + 3 * q + k, c3);
  }
  RippleCarry(r + q, c0);
  RippleCarry(r + 2 * q, c1);
  RippleCarry(r + 3 * q, c2);
  RippleCarry(r + len, c3);
}

// r += a[0 .. na) * b[0 .. nb) for 1 <= nb <= kRowsPerBlock, na >= 1; the
// sum must fit in r (the carry runs up as far as it goes).
template <class S>
DIGITEXT_INLINE_BODY void AddMulBlockBody(Limb* r, const Limb* a, std::size_t na, const Limb* b,
                                          std::size_t nb) {
  Accumulators acc;
  typename S::Element padded[kPad + kColumnsPerBlock + kPad + kSlack];
  std::fill(padded, padded + kPad, 0);
  Limb rows[kRowsPerBlock + kRowsPerSweep];
  std::copy(b, b + nb, rows);
  std::fill(rows + nb, rows + nb + kRowsPerSweep, 0);
  for (std::size_t c0 = 0; c0 < na; c0 += kColumnsPerBlock) {
    const std::size_t w = std::min(kColumnsPerBlock, na - c0);
    const std::size_t width = w + nb - 1;                          // columns the products reach
    const std::size_t sweep = (w + kPad + 3) & ~std::size_t{3};    // a sweep's columns
    const std::size_t len = sweep + ((nb - 1) & ~std::size_t{3});  // columns the sweeps touch
    Limb* rr = r + c0;
    bool saved = false;
    std::copy(a + c0, a + c0 + w, padded + kPad);
    std::fill(padded + kPad + w, padded + kPad + sweep, 0);
    std::copy(rr, rr + width, acc.lo);
    std::fill(acc.lo + width, acc.lo + len, 0);
    for (std::size_t i = 0; i < nb; i += kRowsPerSweep) {
      S::Sweep(acc.lo + i, padded + kPad, sweep, rows[i], rows[i + 1], rows[i + 2], rows[i + 3]);
      if ((i + kRowsPerSweep) % kRowsPerGroup == 0) Save(acc, len, saved);
    }
    // Unless the last group's save came last, save what the sweeps left.
    if ((nb + kRowsPerSweep - 1) / kRowsPerSweep * kRowsPerSweep % kRowsPerGroup != 0) {
      Save(acc, len, saved);
    }
    Normalize(rr, width, [&acc](std::size_t k, Limb* out, DoubleLimb& carry) {
      CarryColumn(acc.hi[k], acc.lo[k], out, carry);
    });
  }
}

// out[0 .. 2n) = a^2 for 1 <= n <= kRowsPerBlock, in one block: the
// products a[i] a[j], i < j, doubled, plus the squares on the diagonal.
// Rows i0 .. i0 + 3 at a time: their products with a[i0 + 4 ..] by a sweep
// (from column 2 i0 + 7), and the few near the diagonal, columns 2 i0 + 1 ..
// 2 i0 + 6, into a band of their own (a group's band columns meet no other
// group's; each holds at most three products), kept apart so that scalar
// stores do not meet the sweep's vector loads.
template <class S>
DIGITEXT_INLINE_BODY void SquareBlockBody(const Limb* a, std::size_t n, Limb* out) {
  Accumulators acc;
  typename S::Element padded[kRowsPerBlock + kRowsPerSweep + kPad + kSlack];
  std::copy(a, a + n, padded);
  std::fill(padded + n, padded + n + kRowsPerSweep + kPad + kSlack, 0);
  const std::size_t len = 2 * n + kRowsPerSweep + kPad + kSlack;
  DoubleLimb band[2 * kRowsPerBlock + kRowsPerSweep + kPad + kSlack];
  std::fill(acc.lo, acc.lo + len, 0);
  std::fill(band, band + len, 0);
  bool saved = false;
  for (std::size_t i0 = 0; i0 < n; i0 += kRowsPerSweep) {
    const auto* x = padded + i0;  // rows x[0 .. 4), zeros past n
    const DoubleLimb x0 = static_cast<Limb>(x[0]), x1 = static_cast<Limb>(x[1]);
    const DoubleLimb x2 = static_cast<Limb>(x[2]), x3 = static_cast<Limb>(x[3]);
    DoubleLimb* d = band + 2 * i0;
    d[1] = x0 * x1;
    d[2] = x0 * x2;
    d[3] = x0 * x3 + x1 * x2;
    d[4] = x1 * x3;
    d[5] = x2 * x3;
    if (i0 + kRowsPerSweep < n) {
      // Column 2 i0 + 4 + k gets sum over r of x[r] y[k - r], y = x + 4.
      const auto* y = x + kRowsPerSweep;
      const std::size_t m = n - i0 - kRowsPerSweep;  // limbs of y
      const DoubleLimb y0 = static_cast<Limb>(y[0]), y1 = static_cast<Limb>(y[1]);
      const DoubleLimb y2 = static_cast<Limb>(y[2]);
      d[4] += y0 * x0;
      d[5] += y1 * x0 + y0 * x1;
      d[6] = y2 * x0 + y1 * x1 + y0 * x2;
      S::Sweep(acc.lo + 2 * i0 + kRowsPerSweep + kPad, y + kPad, (m + 3) & ~std::size_t{3},
               static_cast<Limb>(x0), static_cast<Limb>(x1), static_cast<Limb>(x2),
               static_cast<Limb>(x3));
    }
    if ((i0 + kRowsPerSweep) % kRowsPerGroup == 0) Save(acc, len, saved);
  }
  if (((n + kRowsPerSweep - 1) / kRowsPerSweep * kRowsPerSweep) % kRowsPerGroup != 0) {
    Save(acc, len, saved);
  }
  // The column is twice the saved sum and the band plus the square on the
  // diagonal: 8 hi kBase + (2 (hi 294,967,296 + lo + band) + sq), as in
  // CarryColumn with 2 hi <= kMaxHi (the static_asserts there bound it).
  Normalize(out, 2 * n, [&acc, &band, a](std::size_t k, Limb* r, DoubleLimb& carry) {
    const DoubleLimb sq = k % 2 == 0 ? DoubleLimb{a[k / 2]} * a[k / 2] : 0;
    const DoubleLimb t = 2 * (acc.hi[k] * kTwo32Rest + acc.lo[k] + band[k]) + sq + carry;
    const DoubleLimb q = t / kBase;
    *r = static_cast<Limb>(t - q * kBase);
    carry = q + 8 * acc.hi[k];
  });
}

// ---- the two compilations and the choice between them --------------------------

struct BasecaseKernels {
  void (*add_mul_block)(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb);
  void (*square_block)(const Limb* a, std::size_t n, Limb* out);
};

void AddMulBlockPortable(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  AddMulBlockBody<PortableSweep>(r, a, na, b, nb);
}
void SquareBlockPortable(const Limb* a, std::size_t n, Limb* out) {
  SquareBlockBody<PortableSweep>(a, n, out);
}

#if DIGITEXT_BASECASE_AVX2
__attribute__((target("avx2"))) void AddMulBlockAvx2(Limb* r, const Limb* a, std::size_t na,
                                                     const Limb* b, std::size_t nb) {
  AddMulBlockBody<Avx2Sweep>(r, a, na, b, nb);
}
__attribute__((target("avx2"))) void SquareBlockAvx2(const Limb* a, std::size_t n, Limb* out) {
  SquareBlockBody<Avx2Sweep>(a, n, out);
}
#endif

#if DIGITEXT_BASECASE_SIMD128
void AddMulBlockSimd128(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  AddMulBlockBody<Simd128Sweep>(r, a, na, b, nb);
}
void SquareBlockSimd128(const Limb* a, std::size_t n, Limb* out) {
  SquareBlockBody<Simd128Sweep>(a, n, out);
}
#endif

const BasecaseKernels kPortableKernels = {AddMulBlockPortable, SquareBlockPortable};

const BasecaseKernels& ChosenKernels() {
  static const BasecaseKernels kernels = [] {
#if DIGITEXT_BASECASE_AVX2
    if (__builtin_cpu_supports("avx2")) return BasecaseKernels{AddMulBlockAvx2, SquareBlockAvx2};
#endif
#if DIGITEXT_BASECASE_SIMD128
    return BasecaseKernels{AddMulBlockSimd128, SquareBlockSimd128};
#else
    return kPortableKernels;
#endif
  }();
  return kernels;
}

void MultiplyBasecaseWith(const BasecaseKernels& k, const Limb* a, std::size_t na, const Limb* b,
                          std::size_t nb, Limb* out) {
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  if (nb == 0) {
    std::fill(out, out + na, 0);
    return;
  }
  if (nb == 1) {
    out[na] = MulWord(out, a, na, b[0]);
    return;
  }
  if (na * nb <= kSingleRowsMaximum) {
    // A few rows do not pay for the block's set-up: one pass a row.
    out[na] = MulWord(out, a, na, b[0]);
    for (std::size_t i = 1; i < nb; ++i) out[na + i] = AddMulWord(out + i, a, na, b[i]);
    return;
  }
  std::fill(out, out + na + nb, 0);
  // Rows come from the shorter operand, kRowsPerBlock at a time.
  for (std::size_t i0 = 0; i0 < nb; i0 += kRowsPerBlock) {
    k.add_mul_block(out + i0, a, na, b + i0, std::min(kRowsPerBlock, nb - i0));
  }
}

void SquareBasecaseWith(const BasecaseKernels& k, const Limb* a, std::size_t n, Limb* out) {
  if (n == 0) return;
  if (n * n <= kSingleRowsMaximum) {
    MultiplyBasecaseWith(k, a, n, a, n, out);
    return;
  }
  if (n < kSquareBlockMinimum) {
    // Half the products do not pay for the square block's extra passes yet.
    std::fill(out, out + 2 * n, 0);
    k.add_mul_block(out, a, n, a, n);
    return;
  }
  if (n <= kRowsPerBlock) {
    k.square_block(a, n, out);
    return;
  }
  // Longer squares go to Karatsuba first (kSquareKaratsubaThreshold); should
  // one come here, it is the product of a with itself.
  MultiplyBasecaseWith(k, a, n, a, n, out);
}

}  // namespace

void MultiplyBasecase(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out) {
  MultiplyBasecaseWith(ChosenKernels(), a, na, b, nb, out);
}

void SquareBasecase(const Limb* a, std::size_t n, Limb* out) {
  SquareBasecaseWith(ChosenKernels(), a, n, out);
}

void MultiplyBasecasePortable(const Limb* a, std::size_t na, const Limb* b, std::size_t nb,
                              Limb* out) {
  MultiplyBasecaseWith(kPortableKernels, a, na, b, nb, out);
}

void SquareBasecasePortable(const Limb* a, std::size_t n, Limb* out) {
  SquareBasecaseWith(kPortableKernels, a, n, out);
}

}  // namespace digitext::limbs
