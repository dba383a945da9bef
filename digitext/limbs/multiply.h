// Multiplication of limb spans, choosing the algorithm by size
// (thresholds.h): schoolbook for short operands, then Karatsuba, then an
// exact number-theoretic transform, which takes every longer product (one
// transform up to kNttMaxLength limbs, pieces beyond).
// Unbalanced operands: the longer one is cut into pieces the size of the
// shorter (the transform of the shorter serving every piece). The
// algorithms themselves are declared in multiply_algorithms.h.
#ifndef DIGITEXT_LIMBS_MULTIPLY_H_
#define DIGITEXT_LIMBS_MULTIPLY_H_

#include <cstddef>

#include "digitext/limbs/limbs.h"

namespace digitext::limbs {

// The longest product one transform makes: 45 2^20 limbs (424 million
// digits). Longer products are made in pieces of half that, right but
// slower than the sizes below suggest: callers with a limit of their own
// may refuse beyond it.
inline constexpr std::size_t kMultiplyReachLimbs = std::size_t{45} << 20;

// The most scratch Multiply and Square allocate at once, in bytes a limb of
// the product (na + nb, or 2n): about 2.7 bytes a digit. (Measured: at most
// 20 from 400 to 300,000 limbs a side; limbs_memory_test holds them to it.)
inline constexpr std::size_t kMultiplyScratchPerLimb = 24;

// out[0 .. na + nb) = a[0 .. na) * b[0 .. nb). out must not overlap a or b;
// na and nb may be zero. The top limbs of out may be zero. Allocates its
// scratch (kMultiplyScratchPerLimb) once, or, for a product just longer than
// a transform length, a few times in turn. Out of memory is std::bad_alloc,
// never a wrong result.
void Multiply(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out);

// The normalized product.
Natural Multiply(const Natural& a, const Natural& b);

// out[0 .. 2n) = a[0 .. n)^2, faster than Multiply(a, n, a, n, out). out must
// not overlap a; n may be zero. The top limbs of out may be zero. Scratch as
// Multiply's (one forward transform a prime instead of two).
void Square(const Limb* a, std::size_t n, Limb* out);

// The normalized square.
Natural Square(const Natural& a);

// ---- Wrap-around products ----------------------------------------------------
//
// Modulo B^n - 1 (B = kBase) the limbs of a product from n on count again
// from the bottom, since B^n = 1: the cyclic convolution of the limbs,
// carried. A transform of n points gives it for the price of about half a
// product of 2n limbs, which is what Newton's iterations want when they
// know the high limbs of a product in advance.

// out[0 .. n) = a[0 .. na) * b[0 .. nb) mod (B^n - 1), fully reduced: below
// B^n - 1, zero for a multiple of it. Needs n >= 1, na <= n and nb <= n (top
// limbs may be zero); out must not overlap a or b. a == b with na == nb
// squares. Any such n gives the right result; a length that
// WrappedProductLength returns gives it fastest (one cyclic transform
// instead of the full product folded). Scratch: at most
// kWrappedScratchPerLimb bytes a limb of n (16 at a transform length; the
// folded product, 2n limbs, and its scratch at other lengths).
inline constexpr std::size_t kWrappedScratchPerLimb = 8 + 2 * kMultiplyScratchPerLimb;
void MultiplyWrapped(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, std::size_t n,
                     Limb* out);

// The least m >= n for which MultiplyWrapped modulo B^m - 1 costs one cyclic
// transform of m points (where n is too short for a transform to pay, n
// itself). n >= 1.
std::size_t WrappedProductLength(std::size_t n);

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_MULTIPLY_H_
