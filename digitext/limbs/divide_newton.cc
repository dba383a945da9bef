// Division by a reciprocal of the divisor: Newton's iteration for the
// reciprocal, then long division over blocks of quotient limbs, each block
// guessed by one product with the reciprocal (Barrett's method).
//
// Write B for kBase. For a normalized A of n limbs (B^n / 2 <= A < B^n),
// the reciprocal is an X of n + 1 limbs, B^n <= X < 2 B^n, with
//
//   A X < B^(2n) <= A (X + 2),                                          (R)
//
// so X is floor(B^(2n) / A) or one below it. We keep X - B^n, n limbs.
//
// Newton's step. With l = floor((n - 1) / 2) and h = n - l, let A_h be the
// top h limbs of A and X_h its reciprocal (by recursion). Then
//   T  = A X_h, lowered by A while T >= B^(n+h), and T' = B^(n+h) - T,
//   X  = X_h B^l + floor(floor(T' / B^l) X_h / B^(2h - l))
// satisfies (R): x = X_h / B^h approximates 1 / a for a = A / B^n to about
// h limbs, e = T' / B^(n+h) = 1 - a x is its error, and Newton's step for
// 1 / a, x + x e, doubles the limbs that are right (Brent and Zimmermann,
// Modern Computer Arithmetic, algorithm ApproximateReciprocal and the
// theorem after it). The bounds the code relies on:
//  - A_h (X_h + 2) >= B^(2h) and A >= A_h B^l give A X_h >= B^(n+h) - 2 B^n.
//  - A < (A_h + 1) B^l and A_h X_h < B^(2h) give A X_h < B^(n+h) + 2 B^n,
//    and 2 B^n <= 4A: T is lowered at most four times.
//  - After that, 0 < T' <= max(2 B^n, A) <= 2 B^n: T' has n + 1 limbs and
//    floor(T' / B^l) has h + 1.
//
// Division. To divide a window W of nv + k limbs (its top nv limbs below v,
// k <= nv) by v, let v_t be the top t limbs of v (t = nv, or t = k + 1 when
// k < nv - 1) and X the reciprocal of v_t. The guess
//   q^ = floor(floor(W / B^(nv-1)) X / B^(t+1))
// is below B^k, at most one above the true quotient q and at most three
// below it:
//  - For t = nv, q^ <= W / v < B^k (below). For t = k + 1, floor(W / B^(nv-1))
//    is W's top t limbs, at most v_t, and v_t X < B^(2t) makes q^ < B^(t-1).
//  - floor(W_t / v_t), with W_t = floor(W / B^(nv-t)), is q when t = nv and
//    at most q + 1 when t = k + 1 (the good guess guarantee of divide.cc:
//    its error is below B^k / (B^(k+1) / 2) = 2/B).
//  - q^ <= W_t / v_t, as floor(W / B^(nv-1)) <= W_t / B^(t-1) and
//    X <= B^(2t) / v_t. And with U = floor(W / B^(nv-1)) >= W_t / B^(t-1) - 1
//    and X >= B^(2t) / v_t - 2, U X / B^(t+1) > W_t / v_t - 2 W_t / B^(2t)
//    - B^(t-1) / v_t, where W_t < B^(t+k) <= B^(2t) and B^(t-1) / v_t <= 2/B;
//    so q^ > W_t / v_t - 3 - 2/B, that is q^ >= floor(W_t / v_t) - 3.
// So after W -= q^ v, one addition of v or up to three subtractions mend
// it. Blocks run from the top, as in long division, all with the same X.
// Each costs a guess product of about k by t limbs and a product of k by nv
// limbs; the reciprocal, about two and a half products of t limbs, is made
// once.
#include <algorithm>
#include <cassert>
#include <memory>

#include "digitext/limbs/divide.h"
#include "digitext/limbs/kernels.h"
#include "digitext/limbs/multiply.h"

namespace digitext::limbs {
namespace {

static_assert(kDivReciprocalBasecase >= 2, "the Newton step needs at least three limbs");

// Limbs of scratch ReciprocalStep needs for n limbs: its own X_h, T and
// product U (h + 1, n + h + 1 and 2h + 2 limbs), then the recursion's; 2n
// limbs in the base case.
std::size_t ReciprocalItch(std::size_t n) {
  if (n <= kDivReciprocalBasecase) return 2 * n;
  const std::size_t h = n - (n - 1) / 2;
  return n + 4 * h + 4 + ReciprocalItch(h);
}

// Whether w[0..n) >= v[0..n), v normalized.
bool AtLeast(const Limb* w, const Limb* v, std::size_t n) {
  return Compare(w, NormalizedLength(w, n), v, n) >= 0;
}

// x[0..n) = X - B^n, X the reciprocal (R) of a[0..n), a[n-1] >= B/2.
void ReciprocalStep(Limb* x, const Limb* a, std::size_t n, Limb* scratch) {
  if (n <= kDivReciprocalBasecase) {
    // X = floor((B^(2n) - 1) / A) satisfies (R). Its part below B^n is the
    // quotient of B^(2n) - 1 - B^n A by A, whose top n limbs, B^n - 1 - A,
    // are below A because 2A >= B^n.
    Limb* u = scratch;
    std::fill(u, u + n, kBase - 1);
    for (std::size_t i = 0; i < n; ++i) u[n + i] = kBase - 1 - a[i];
    DivRemBasic(x, u, 2 * n, a, n);
    return;
  }
  const std::size_t l = (n - 1) / 2;
  const std::size_t h = n - l;
  Limb* xh = scratch;       // X_h, h + 1 limbs
  Limb* t = xh + h + 1;     // T, n + h + 1 limbs
  Limb* u = t + n + h + 1;  // U, 2h + 2 limbs
  ReciprocalStep(xh, a + l, h, u + 2 * h + 2);
  xh[h] = 1;
  Multiply(a, n, xh, h + 1, t);
  for (int lowered = 0; t[n + h] != 0; ++lowered) {
    assert(lowered < 4);
    SubWord(xh, h + 1, 1);
    Sub(t, t, n + h + 1, a, n);
  }
  // T' = B^(n+h) - T = (B^(n+h) - 1 - T) + 1; T > 0, so no carry out.
  for (std::size_t i = 0; i < n + h; ++i) t[i] = kBase - 1 - t[i];
  AddWord(t, n + h, 1);
  assert(NormalizedLength(t, n + h) <= n + 1);
  Multiply(t + l, h + 1, xh, h + 1, u);  // floor(T' / B^l) X_h < 4 B^(2h)
  // X = X_h B^l + floor(U / B^(2h - l)): the low l limbs of the quotient,
  // then X_h plus its two top limbs; X < 2 B^n, so the B^n limb ends at 1.
  const Limb* shifted = u + 2 * h - l;  // l + 2 limbs
  std::copy(shifted, shifted + l, x);
  const Limb carry = Add(x + l, xh, h, shifted + l, 2);
  assert(xh[h] + carry == 1);
  static_cast<void>(carry);
}

}  // namespace

void Reciprocal(Limb* x, const Limb* a, std::size_t n) {
  assert(n >= 1 && a[n - 1] >= kBase / 2);
  std::unique_ptr<Limb[]> scratch(new Limb[ReciprocalItch(n)]);
  ReciprocalStep(x, a, n, scratch.get());
}

void DivRemNewton(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv) {
  assert(nv >= 1 && nu >= nv && v[nv - 1] >= kBase / 2);
  assert(!AtLeast(u + nu - nv, v, nv));
  const std::size_t m = nu - nv;
  if (m == 0) return;
  // Blocks of about equal size k <= nv, as few as that allows, except that a
  // quotient of more than nv / 2 limbs (and at most nv) goes in two: the
  // reciprocal of half the length saves more than the two smaller guess
  // products and the two k-by-nv products cost over one of each (measured:
  // 1,821 limbs by 1,821, 18% less time).
  std::size_t blocks = (m + nv - 1) / nv;
  if (blocks == 1 && 2 * m > nv && m >= 2) blocks = 2;
  const std::size_t k = (m + blocks - 1) / blocks;  // limbs of a full block
  const std::size_t t = std::min(k + 1, nv);        // limbs of v the reciprocal is of
  // Scratch: X (t + 1), the guess product (k + t + 2), the block product
  // (nv + k), and the reciprocal's own.
  const std::size_t itch = (t + 1) + (k + t + 2) + (nv + k) + ReciprocalItch(t);
  std::unique_ptr<Limb[]> scratch(new Limb[itch]);
  Limb* x = scratch.get();
  Limb* guess = x + t + 1;
  Limb* product = guess + k + t + 2;
  ReciprocalStep(x, v + nv - t, t, product + nv + k);
  x[t] = 1;
  // From the top, the smaller block first: (blocks - 1) k < m, as
  // k <= nv < m / (blocks - 1) when blocks = ceil(m / nv), and as
  // k = ceil(m / 2) < m when a single block was split.
  std::size_t kb = m - (blocks - 1) * k;
  for (std::size_t pos = m; pos > 0; kb = k) {
    pos -= kb;
    Limb* w = u + pos;  // nv + kb limbs, top nv below v
    Limb* qb = q + pos;
    // q^ = floor(floor(W / B^(nv-1)) X / B^(t+1)), below B^kb.
    Multiply(w + nv - 1, kb + 1, x, t + 1, guess);
    const Limb* qhat = guess + t + 1;  // kb + 1 limbs, the top one zero
    assert(qhat[kb] == 0);
    std::copy(qhat, qhat + kb, qb);
    // W -= q^ v. W - q^ v lies in [-v, 4v).
    Multiply(qb, kb, v, nv, product);
    if (Sub(w, w, nv + kb, product, nv + kb) != 0) {
      // q^ was one too large: one v brings W back, its carry out cancelling
      // the borrow.
      const Limb carry = Add(w, w, nv + kb, v, nv);
      assert(carry == 1);
      static_cast<void>(carry);
      SubWord(qb, kb, 1);
    }
    // q^ was up to three too small.
    for (int raised = 0; NormalizedLength(w + nv, kb) != 0 || AtLeast(w, v, nv); ++raised) {
      assert(raised < 3);
      Sub(w, w, nv + kb, v, nv);
      AddWord(qb, kb, 1);
    }
  }
}

}  // namespace digitext::limbs
