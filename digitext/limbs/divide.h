// Division of limb spans: a word or two-limb divisor in one pass, long
// division for short quotients or divisors, division by a reciprocal for
// longer ones (thresholds.h), and DivRem, which picks among them; and the
// quotient and the remainder of digit texts, text in to text out.
//
// The span routines below are the algorithms themselves, each with its
// contract; division by a reciprocal wants a divisor whose top limb is at
// least kBase / 2, which DivRem arranges by scaling both operands.
#ifndef DIGITEXT_LIMBS_DIVIDE_H_
#define DIGITEXT_LIMBS_DIVIDE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "digitext/limbs/limbs.h"
#include "digitext/limbs/thresholds.h"

namespace digitext::limbs {

// ---- Divisors below B^2 (B = kBase) -------------------------------------------

// q[0..n) = a[0..n) div w; returns a mod w. 1 <= w < kBase. q may be a.
Limb DivRemWord(Limb* q, const Limb* a, std::size_t n, Limb w);

// q[0..n) = a[0..n) div d; returns a mod d. 1 <= d < kBase^2, so d may be
// any divisor of one or two limbs (d = d1 * kBase + d0). q may be a.
DoubleLimb DivRemTwoLimbs(Limb* q, const Limb* a, std::size_t n, DoubleLimb d);

// a[0..n) mod d for 1 <= d < kBase^2, without the quotient: from
// kModChainsThreshold limbs on, several stretches of a at once.
DoubleLimb ModTwoLimbs(const Limb* a, std::size_t n, DoubleLimb d);

// ---- Long division -------------------------------------------------------------

// Long division. Needs 1 <= nv <= nu, v[nv - 1] != 0 and
// u[nu - nv .. nu) < v, so that the quotient has nu - nv limbs.
// Gives q[0 .. nu - nv) = u div v and leaves u mod v in u[0 .. nv), with
// u[nv .. nu) zero. q must not overlap u or v.
void DivRemBasic(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv);

// Long division of short operands in digits of B^2 = 10^18, pairs of limbs
// in one 64-bit word, with 128-bit products: half the steps of DivRemBasic,
// each a little dearer. For normalized a[0..na) and b[0..nb) with
// 3 <= nb <= na <= kDivShortLimbs: q[0 .. na - nb + 1) = a div b and
// r[0..nb) = a mod b, either of them nullptr when it is not wanted, neither
// overlapping a or b. Only where the compiler has 128-bit integers
// (__SIZEOF_INT128__ defined); DivRem uses it for such operands when long
// division is its choice, and DivRemBasic elsewhere.
#if defined(__SIZEOF_INT128__)
void DivRemShort(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* q, Limb* r);
#endif

// ---- Division by a reciprocal (divide_newton.cc) -------------------------------

// x[0..n) = X - kBase^n, where X, the reciprocal of A = a[0..n) with
// a[n - 1] >= kBase / 2, satisfies A X < kBase^(2n) <= A (X + 2): by
// Newton's iteration from kDivReciprocalBasecase limbs up. x must not
// overlap a. Allocates O(n) limbs.
void Reciprocal(Limb* x, const Limb* a, std::size_t n);

// The same division as DivRemBasic, for the same inputs with v[nv - 1] >=
// kBase / 2, by the reciprocal
// of the divisor's top limbs: each block of quotient limbs is guessed by one
// product with it (Barrett's method), then mended. With quotient_only, u
// is left holding no remainder (the last block's is never formed, but for
// about four dividends in 10^9). Scratch: at least DivRemNewtonItch(nu, nv,
// quotient_only) limbs; the products inside allocate their own.
std::size_t DivRemNewtonItch(std::size_t nu, std::size_t nv, bool quotient_only = false);
void DivRemNewton(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv, Limb* scratch,
                  bool quotient_only = false);
// The same with scratch of its own.
void DivRemNewton(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv,
                  bool quotient_only = false);

// ---- Any sizes ---------------------------------------------------------------------

// q[0 .. na - nb + 1) = a div b and r[0 .. nb) = a mod b, for a[0..na) and
// b[0..nb) normalized with 1 <= nb <= na; limbs above the values are zero.
// Either of q and r may be nullptr when it is not wanted; neither may
// overlap a, b or the other. Scratch: at least DivRemItch(na, nb) limbs,
// overlapping nothing; the products inside allocate their own.
std::size_t DivRemItch(std::size_t na, std::size_t nb);
void DivRem(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* q, Limb* r,
            Limb* scratch);

// *q = a div b and *r = a mod b, normalized, for normalized a and b with b
// not zero. Either of q and r may be nullptr when it is not wanted; q and r
// may not be a, b or each other.
void DivRem(const Natural& a, const Natural& b, Natural* q, Natural* r);

// ---- Digit texts ---------------------------------------------------------------------

// The canonical texts of a div b and a mod b, for digit texts a and b
// without zeros in front ("0" for zero; not empty), b not zero. One
// allocation, the result's, for operands of up to kDivStackLimbs limbs;
// longer ones allocate their limbs at the start, with the result's text,
// and try the products' scratch, so that one too long for the memory
// throws std::bad_alloc before it works. The heap they hold at once, the
// result included, stays below kDivPeakBytesPerDigit bytes a digit of a
// (measured 5.3 to 5.8 for 2n / n digits from 10^5 to 10^8, 'Large' and
// 'Huge' in bench/limbs_divide_benchmark). Quotient and remainder by a
// divisor of one or two limbs never form the other.
inline constexpr double kDivPeakBytesPerDigit = 7.0;
std::string QuotientDigits(std::string_view a, std::string_view b);
std::string RemainderDigits(std::string_view a, std::string_view b);

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_DIVIDE_H_
