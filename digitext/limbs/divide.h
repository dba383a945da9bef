// Division of limb spans: a word or two-limb divisor in one pass, long
// division for short quotients or divisors, division by a reciprocal for
// longer ones (thresholds.h), and DivRem, which picks among them.
//
// The span routines below are the algorithms themselves, each with its
// contract; long division and division by a reciprocal want a divisor whose
// top limb is at least kBase / 2, which DivRem arranges by scaling both
// operands.
#ifndef DIGITEXT_LIMBS_DIVIDE_H_
#define DIGITEXT_LIMBS_DIVIDE_H_

#include <cstddef>

#include "digitext/limbs/limbs.h"
#include "digitext/limbs/thresholds.h"

namespace digitext::limbs {

// q[0..n) = a[0..n) div w; returns a mod w. 1 <= w < kBase. q may be a.
Limb DivRemWord(Limb* q, const Limb* a, std::size_t n, Limb w);

// q[0..n) = a[0..n) div d; returns a mod d. 1 <= d < kBase^2, so d may be
// any divisor of one or two limbs (d = d1 * kBase + d0). q may be a.
DoubleLimb DivRemTwoLimbs(Limb* q, const Limb* a, std::size_t n, DoubleLimb d);

// Long division. Needs 1 <= nv <= nu, v[nv - 1] >= kBase / 2 and
// u[nu - nv .. nu) < v, so that the quotient has nu - nv limbs.
// Gives q[0 .. nu - nv) = u div v and leaves u mod v in u[0 .. nv), with
// u[nv .. nu) zero. q must not overlap u or v.
void DivRemBasic(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv);

// x[0..n) = X - kBase^n, where X, the reciprocal of A = a[0..n) with
// a[n - 1] >= kBase / 2, satisfies A X < kBase^(2n) <= A (X + 2): by
// Newton's iteration from kDivReciprocalBasecase limbs up. x must not
// overlap a. Allocates O(n) limbs.
void Reciprocal(Limb* x, const Limb* a, std::size_t n);

// The same division as DivRemBasic, for the same inputs, by the reciprocal
// of the divisor's top limbs: each block of quotient limbs is guessed by one
// product with it (Barrett's method), then mended. Allocates O(nu) limbs.
void DivRemNewton(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv);

// *q = a div b and *r = a mod b, normalized, for normalized a and b with b
// not zero. Either of q and r may be nullptr when it is not wanted; q and r
// may not be a, b or each other.
void DivRem(const Natural& a, const Natural& b, Natural* q, Natural* r);

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_DIVIDE_H_
