// Multiplication of limb spans, choosing the algorithm by size
// (thresholds.h): schoolbook for short operands, then Karatsuba, then an
// exact number-theoretic transform, which takes over before Toom-3 would pay
// (Toom-3 serves operands beyond the transform's reach, over 8,192 limbs).
// Unbalanced operands: the longer one is cut into pieces the size of the
// shorter (the transform of the shorter serving every piece). The
// algorithms themselves are declared in multiply_algorithms.h.
#ifndef DIGITEXT_LIMBS_MULTIPLY_H_
#define DIGITEXT_LIMBS_MULTIPLY_H_

#include <cstddef>

#include "digitext/limbs/limbs.h"

namespace digitext::limbs {

// out[0 .. na + nb) = a[0 .. na) * b[0 .. nb). out must not overlap a or b;
// na and nb may be zero. The top limbs of out may be zero. Allocates at most
// once (scratch for the larger algorithms).
void Multiply(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out);

// The normalized product.
Natural Multiply(const Natural& a, const Natural& b);

// out[0 .. 2n) = a[0 .. n)^2, faster than Multiply(a, n, a, n, out). out must
// not overlap a; n may be zero. The top limbs of out may be zero.
void Square(const Limb* a, std::size_t n, Limb* out);

// The normalized square.
Natural Square(const Natural& a);

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_MULTIPLY_H_
