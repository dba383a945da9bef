// Vector kernels on limb spans: the loops every algorithm above them is made
// of. They know nothing of texts; each states its contract as an equation.
// Spans of equal length n may alias exactly (r == a, or r == b), never partly.
#ifndef DIGITEXT_LIMBS_KERNELS_H_
#define DIGITEXT_LIMBS_KERNELS_H_

#include <cstddef>

#include "digitext/limbs/limbs.h"

namespace digitext::limbs {

// r[0..n) = a[0..n) + b[0..n); returns the carry out, 0 or 1.
Limb AddN(Limb* r, const Limb* a, const Limb* b, std::size_t n);

// r[0..na) = a[0..na) + b[0..nb) for na >= nb; returns the carry out.
Limb Add(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb);

// r[0..n) = a[0..n) - b[0..n); returns the borrow out, 0 or 1.
Limb SubN(Limb* r, const Limb* a, const Limb* b, std::size_t n);

// r[0..na) = a[0..na) - b[0..nb) for na >= nb; returns the borrow out.
Limb Sub(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb);

// r[0..n) += c, the carry running up; returns the carry out of r[n-1].
Limb AddWord(Limb* r, std::size_t n, Limb c);

// r[0..n) -= c, the borrow running up; returns the borrow out of r[n-1].
Limb SubWord(Limb* r, std::size_t n, Limb c);

// r[0..n) = a[0..n) * w + c for limbs w and c; returns the carry limb out
// (below kBase).
Limb MulWord(Limb* r, const Limb* a, std::size_t n, Limb w, Limb c = 0);

// r[0..n) += a[0..n) * w; returns the carry limb out (below kBase).
Limb AddMulWord(Limb* r, const Limb* a, std::size_t n, Limb w);

// r[0..n) -= a[0..n) * w; returns the amount still to take from r[n]
// (below kBase).
Limb SubMulWord(Limb* r, const Limb* a, std::size_t n, Limb w);

// r[0..na) = |a[0..na) - b[0..nb)| for na >= nb; returns whether a < b.
// r may be a or b (from its start).
bool AbsDiff(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb);

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_KERNELS_H_
