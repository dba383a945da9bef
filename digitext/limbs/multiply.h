// Multiplication of limb spans, choosing the algorithm by size.
#ifndef DIGITEXT_LIMBS_MULTIPLY_H_
#define DIGITEXT_LIMBS_MULTIPLY_H_

#include <cstddef>

#include "digitext/limbs/limbs.h"

namespace digitext::limbs {

// out[0 .. na + nb) = a[0 .. na) * b[0 .. nb). out must not overlap a or b;
// na and nb may be zero. The top limbs of out may be zero.
void Multiply(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out);

// The normalized product.
Natural Multiply(const Natural& a, const Natural& b);

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_MULTIPLY_H_
