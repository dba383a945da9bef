// The multiplication algorithms one by one, for the dispatcher in
// multiply.cc and for tests that hold one against another. Each states what
// it needs; none checks it (they assert in debug builds).
//
// Common rules: operands are spans of limbs below kBase, of the lengths
// given (top limbs may be zero); out receives exactly na + nb (or 2n) limbs
// and overlaps neither operand nor the scratch. Scratch is caller-provided
// memory of at least the limbs the matching *Itch function names; its
// contents on entry do not matter and on return are garbage.
#ifndef DIGITEXT_LIMBS_MULTIPLY_ALGORITHMS_H_
#define DIGITEXT_LIMBS_MULTIPLY_ALGORITHMS_H_

#include <cstddef>

#include "digitext/limbs/limbs.h"

namespace digitext::limbs {

// ---- Schoolbook (multiply_basecase.cc) --------------------------------------

// out[0 .. na + nb) = a * b by rows of 64-bit column sums. Any na, nb >= 0;
// no scratch, no allocation. Quadratic: meant for nb below the Karatsuba
// threshold, or any shape in tests as the reference.
void MultiplyBasecase(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out);

// out[0 .. 2n) = a^2: the products below the diagonal once, doubled, plus
// the squares on the diagonal, for n up to 128 limbs (one block); any n >= 0
// (longer squares as the product of a with itself).
void SquareBasecase(const Limb* a, std::size_t n, Limb* out);

// The schoolbook loops are compiled for AVX2 too (on x86-64 with GCC or
// Clang) and the processor chooses once; these two always take the
// portable loops, so tests can hold one against the other.
void MultiplyBasecasePortable(const Limb* a, std::size_t na, const Limb* b, std::size_t nb,
                              Limb* out);
void SquareBasecasePortable(const Limb* a, std::size_t n, Limb* out);

// ---- Karatsuba (karatsuba.cc) ------------------------------------------------

// Scratch enough for MultiplyWithScratch, Karatsuba and their square forms
// when the longer operand has at most n limbs: B(n) = 4n + 20 +
// B(ceil(n / 2)), B(0) = B(1) = 0. The argument for the bound is in
// multiply.cc.
constexpr std::size_t SplitMultiplyItch(std::size_t n) {
  std::size_t total = 0;
  for (; n > 1; n = (n + 1) / 2) total += 4 * n + 20;
  return total;
}

// out = a * b, for any na and nb (it orders them and drops zero limbs at the
// top), by whichever of schoolbook, Karatsuba and chunking of the longer
// operand suits the sizes (never the transform). Scratch:
// SplitMultiplyItch(max(na, nb)).
void MultiplyWithScratch(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out,
                         Limb* scratch);

// out = a^2 by schoolbook or Karatsuba. Scratch: SplitMultiplyItch(n).
void SquareWithScratch(const Limb* a, std::size_t n, Limb* out, Limb* scratch);

// Karatsuba, one level (the three half products go to MultiplyWithScratch):
// with h = ceil(na / 2), a = a1 B^h + a0 and b = b1 B^h + b0, the middle
// product a0 b1 + a1 b0 = a0 b0 + a1 b1 + (a0 - a1)(b1 - b0).
// Needs na >= nb > h (so na >= 2). Scratch: SplitMultiplyItch(na).
void Karatsuba(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out,
               Limb* scratch);

// Karatsuba squaring: 2 a0 a1 = a0^2 + a1^2 - (a0 - a1)^2. Needs n >= 2.
// Scratch: SplitMultiplyItch(n).
void KaratsubaSquare(const Limb* a, std::size_t n, Limb* out, Limb* scratch);

// ---- Number-theoretic transform (multiply_ntt.cc; kernels in ntt.h) --------

// The longest transform: 45 2^20 = 47,185,920 points. A product of up to
// that many limbs (424 million digits) is one transform; a longer operand is
// cut into chunks.
inline constexpr std::size_t kNttMaxLength = std::size_t{45} << 20;

// out = a * b by cyclic convolutions modulo three primes below 2^30 joined
// by the Chinese remainder theorem; the longer operand is cut into chunks
// when that costs fewer transforms (the shorter one is transformed once).
// Needs na >= nb >= 1 and nb < kNttMaxLength. Scratch: MultiplyNttItch, at
// most 6 limbs a point of a transform of at most 2 (na + nb) points (4
// limbs a point when a is one chunk).
std::size_t MultiplyNttItch(std::size_t na, std::size_t nb);
void MultiplyNtt(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out,
                 Limb* scratch);

// out = a^2 by transform: one forward transform a prime instead of two.
// Needs 1 <= n and 2n - 1 <= kNttMaxLength. Scratch: SquareNttItch(n), 3
// limbs a point of a transform of at most 2 (2n - 1) points.
std::size_t SquareNttItch(std::size_t n);
void SquareNtt(const Limb* a, std::size_t n, Limb* out, Limb* scratch);

// out[0 .. n) = a * b mod (B^n - 1) by one cyclic convolution of n points:
// the coefficients of the limbs from n on land on those below, and the
// carry out of the top comes in at the bottom. Needs IsWrappedNttLength(n)
// and 1 <= nb <= na <= n; a == b with na == nb squares (one forward
// transform a prime). The result is fully reduced, as MultiplyWrapped
// (multiply.h) gives it. Scratch: MultiplyWrappedNttItch(n) = 4n + 3.
std::size_t MultiplyWrappedNttItch(std::size_t n);
void MultiplyWrappedNtt(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, std::size_t n,
                        Limb* out, Limb* scratch);

// out = a * b beyond the transform's reach (the dispatcher takes piece =
// kNttMaxLength / 2): b in pieces of `piece` limbs, each product with a
// (itself cut into chunks by the transform) added in at its place. Needs
// na >= nb >= 1 and piece >= 1. Allocates its scratch.
void MultiplyInPieces(const Limb* a, std::size_t na, const Limb* b, std::size_t nb,
                      std::size_t piece, Limb* out);

// Whether Multiply takes a transform for a product of na x nb limbs (na >=
// nb >= 1, nb <= kNttMaxLength / 2), by the thresholds of the transform
// kernels this processor runs (thresholds.h).
bool ProductByTransform(std::size_t na, std::size_t nb);

// Whether n points are a transform length (ntt.h), and the cheapest
// transform length from n to 2n (n <= kNttMaxLength).
bool IsWrappedNttLength(std::size_t n);
std::size_t CheapestWrappedNttLength(std::size_t n);

// A product a little longer than a transform length L costs less as the
// wrap-around product modulo B^L - 1 and its few low limbs (MultiplyOverlapped
// in multiply.cc) than by a transform of the next length: the L at which
// the product (or square, a == b) of na x nb limbs is cheapest so, or 0
// when one transform of the whole product costs less.
std::size_t OverlapNttLength(std::size_t na, std::size_t nb, bool square);

// ---- Wrapping around -----------------------------------------------------------

// out[0 .. n) = t[0 .. total) mod (B^n - 1), fully reduced (B^n - 1 itself
// gives zero), for 1 <= n and any total. out may be t.
void ReduceWrapped(const Limb* t, std::size_t total, std::size_t n, Limb* out);

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_MULTIPLY_ALGORITHMS_H_
