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
// Since T lies within 2 B^n of B^(n+h), T modulo B^N - 1 for any N >= n + 1
// fixes it (the wrap-around product, multiply.h): the residues of
// (-2 B^n, 2 B^n) are distinct, as 4 B^n < B^N - 1.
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
// So D = W - q^ v lies in [-v, 4v), and one addition of v or up to three
// subtractions mend it. D is found modulo M = B^N - 1 for N >= nv + 1, from
// W and the wrap-around product q^ v: as 5v < M, the residues of [0, 4v)
// lie in [0, 4v) and those of [-v, 0) in [M - v, M), so that a residue D'
// (in [0, M]) stands for D' when D' < 4v, and for D' - M otherwise. Where
// nv + 1 is a little above a power of two N (the fast transform lengths),
// M = B^N - 1 with N < nv + 1 serves too, with e = nv + 1 - N limbs more
// found apart: E = D + v lies in [0, 5v), below M B^e, so E is fixed by E
// mod M and E mod B^e, the latter from the low e limbs of W, v and q^ alone
// (a product of e by e limbs). As B^N = 0 modulo B^e, M = -1 there, and
// E = R + M j for R = E mod M and j = (R - E) mod B^e. Blocks
// run from the top, as in long division, all with the same X. Each costs a
// guess product of about k by t limbs and a wrap-around product of about
// nv limbs; the reciprocal, about one product of t limbs and one wrap-around
// product, and so on down, is made once.
#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>

#include "digitext/limbs/divide.h"
#include "digitext/limbs/kernels.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/ntt.h"

namespace digitext::limbs {
namespace {

static_assert(kDivReciprocalBasecase >= 2, "the Newton step needs at least three limbs");

// The modulus B^N - 1 of a wrap-around product for a value known to lie in
// a range narrower than B^n - 1: a cheap N >= n at which the product is one
// cyclic transform (CheapTransformLength, from kWrappedNttThreshold), or 0
// where there is none and the product would be the whole one folded, no
// cheaper than the whole product itself.
std::size_t CheapTransformLength(std::size_t n);

std::size_t WrapLength(std::size_t n) {
  const std::size_t m = WrappedProductLength(n);
  return m >= kWrappedNttThreshold && IsWrappedNttLength(m) ? CheapTransformLength(n) : 0;
}

// The reciprocal step's two products, with the step's scratch where they
// are transforms (so that a long division touches no memory it did not
// have at the start): T = A X_h, wrapped when that pays, and U, the square
// shape (h + 1) x (h + 1).
bool SquareProductByTransform(std::size_t h) { return ProductByTransform(h + 1, h + 1); }

std::size_t StepProductsItch(std::size_t n, std::size_t h, std::size_t wrap) {
  std::size_t itch = 0;
  if (wrap != 0 && wrap < n + h + 1) itch = MultiplyWrappedNttItch(wrap);
  if (SquareProductByTransform(h)) itch = std::max(itch, MultiplyNttItch(h + 1, h + 1));
  return itch;
}

// Limbs of scratch ReciprocalStep needs for n limbs: its own X_h, T (or
// T modulo B^N - 1) and product U (h + 1, max(n + h + 1, N) and 2h + 2
// limbs), then the recursion's or its products' (the one runs before the
// others); 2n limbs in the base case.
std::size_t ReciprocalItch(std::size_t n) {
  if (n <= kDivReciprocalBasecase) return 2 * n;
  const std::size_t h = n - (n - 1) / 2;
  const std::size_t wrap = WrapLength(n + 1);
  const std::size_t t = std::max(n + h + 1, wrap);
  return (h + 1) + t + (2 * h + 2) + std::max(StepProductsItch(n, h, wrap), ReciprocalItch(h));
}

// r[0..n) = B^n - 1 - r[0..n), limb by limb.
void Complement(Limb* r, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) r[i] = kBase - 1 - r[i];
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
  const std::size_t wrap = WrapLength(n + 1);  // 0: none
  Limb* xh = scratch;                          // X_h, h + 1 limbs
  Limb* t = xh + h + 1;
  Limb* u = t + std::max(n + h + 1, wrap);  // U, 2h + 2 limbs
  Limb* rest = u + 2 * h + 2;               // the recursion's, then the products'
  ReciprocalStep(xh, a + l, h, rest);
  xh[h] = 1;
  // e = T - B^(n+h), in (-2 B^n, 2 B^n): when e >= 0, its n + 1 limbs in
  // t; when e < 0, T' = -e in t.
  bool lower;
  if (wrap != 0 && wrap < n + h + 1) {
    // T modulo M = B^N - 1, less B^(n+h) = B^(n+h-N) (mod M), is e' in
    // [0, M); e = e' when e' < 2 B^n, and e' - M otherwise.
    MultiplyWrappedNtt(a, n, xh, h + 1, wrap, t, rest);
    const std::size_t j = n + h - wrap;  // n + h < 2 (n + 1) <= 2N
    if (SubWord(t + j, wrap - j, 1) != 0) SubWord(t, wrap, 1);
    lower = (t[n] <= 1 && NormalizedLength(t + n + 1, wrap - n - 1) == 0);
    if (!lower) {
      // T' = M - e' = B^N - 1 - e', below B^(n+1).
      Complement(t, n + 1);
      assert(NormalizedLength(t, n + 1) > 0);
    }
  } else {
    Multiply(a, n, xh, h + 1, t);
    lower = t[n + h] != 0;
    if (lower) {
      t[n + h] = 0;  // e = T - B^(n+h) < 2 B^n
    } else {
      // T' = B^(n+h) - T = (B^(n+h) - 1 - T) + 1; T > 0, so no carry out.
      Complement(t, n + h);
      AddWord(t, n + h, 1);
    }
    assert(NormalizedLength(t, n + h + 1) <= n + 1);
  }
  if (lower) {
    // Take A away, lowering X_h, until e goes below zero; then T' = -e.
    for (int lowered = 0;; ++lowered) {
      assert(lowered < 4);
      SubWord(xh, h + 1, 1);
      if (Sub(t, t, n + 1, a, n) != 0) break;
    }
    // e + B^(n+1) is in t: T' = B^(n+1) - that = (B^(n+1) - 1 - t) + 1.
    Complement(t, n + 1);
    AddWord(t, n + 1, 1);
  }
  // floor(T' / B^l) X_h < 4 B^(2h).
  if (SquareProductByTransform(h)) {
    MultiplyNtt(t + l, h + 1, xh, h + 1, u, rest);
  } else {
    Multiply(t + l, h + 1, xh, h + 1, u);
  }
  // X = X_h B^l + floor(U / B^(2h - l)): the low l limbs of the quotient,
  // then X_h plus its two top limbs; X < 2 B^n, so the B^n limb ends at 1.
  const Limb* shifted = u + 2 * h - l;  // l + 2 limbs
  std::copy(shifted, shifted + l, x);
  [[maybe_unused]] const Limb carry = Add(x + l, xh, h, shifted + l, 2);
  assert(xh[h] + carry == 1);
}

// ---- Products by a fixed factor -------------------------------------------------
//
// Every block multiplies by the same two factors: its guess by the
// reciprocal X, its block product by v. Each is transformed once, for all
// blocks, so that a product costs the transform of the other factor and one
// inverse transform (two transforms a prime, not three). The arithmetic is
// MultiplyNtt's and MultiplyWrappedNtt's (ntt.h): Forward leaves values
// below 2p, one Montgomery product per point, Inverse and the Chinese
// remainder step scaled for it.
class FixedFactor {
 public:
  // Limbs of storage for a factor transformed at n points, and of scratch
  // for one product by it.
  static std::size_t StorageItch(std::size_t n) { return ntt::kPrimeCount * n; }
  static std::size_t ProductItch(std::size_t n) { return (ntt::kPrimeCount + 1) * n + 3; }

  // b[0..nb) at n points (a transform length, n >= nb).
  FixedFactor(const Limb* b, std::size_t nb, std::size_t n, Limb* storage)
      : shape_(ntt::MakeShape(n)), garner_(ntt::MakeGarner(n)), n_(n), nb_(nb), points_(storage) {
    assert(IsWrappedNttLength(n) && nb <= n);
    const ntt::Kernels& k = ntt::BestKernels();
    for (int i = 0; i < ntt::kPrimeCount; ++i) {
      transforms_[i] = ntt::MakeTransform(k, i, shape_);
      ntt::LoadAndForward(transforms_[i], Points(i), b, nb);
    }
  }

  // out[0 .. na + nb) = a b, for na + nb - 1 <= n (no wrap-around).
  void Multiply(const Limb* a, std::size_t na, Limb* out, Limb* scratch) const {
    assert(na + nb_ <= n_ + 1);
    Transform(a, na, scratch);
    std::fill(out, out + na + nb_, 0);
    ntt::U32* const x[ntt::kPrimeCount] = {scratch, scratch + n_, scratch + 2 * n_};
    transforms_[0].kernels->crt(out, na + nb_, x, shape_, na + nb_ - 1, garner_);
  }

  // out[0 .. n) = a b mod (B^n - 1), fully reduced, for na <= n.
  void MultiplyWrapped(const Limb* a, std::size_t na, Limb* out, Limb* scratch) const {
    Transform(a, na, scratch);
    // Each cyclic coefficient is below n B^2; their carried sum, below
    // n B^(n+1), takes n + 3 limbs.
    Limb* sum = scratch + ntt::kPrimeCount * n_;
    std::fill(sum, sum + n_ + 3, 0);
    ntt::U32* const x[ntt::kPrimeCount] = {scratch, scratch + n_, scratch + 2 * n_};
    transforms_[0].kernels->crt(sum, n_ + 3, x, shape_, n_, garner_);
    ReduceWrapped(sum, n_ + 3, n_, out);
  }

 private:
  ntt::U32* Points(int i) const { return points_ + static_cast<std::size_t>(i) * n_; }

  // scratch[i n .. (i+1) n) = the cyclic product of a and b modulo prime i,
  // as the inverse transform leaves it.
  void Transform(const Limb* a, std::size_t na, Limb* scratch) const {
    for (int i = 0; i < ntt::kPrimeCount; ++i) {
      const ntt::Transform& t = transforms_[i];
      ntt::U32* x = scratch + static_cast<std::size_t>(i) * n_;
      ntt::LoadAndForward(t, x, a, na);
      t.kernels->pointwise_multiply(x, Points(i), n_, *t.tables);
      ntt::Inverse(t, x);
    }
  }

  ntt::Shape shape_;
  ntt::Garner garner_;
  ntt::Transform transforms_[ntt::kPrimeCount];
  std::size_t n_;
  std::size_t nb_;
  ntt::U32* points_;
};

// How DivRemNewton cuts a quotient of m limbs by a divisor of nv: blocks of
// about equal size k <= nv, as few as that allows, except that
//  - a quotient of more than nv / 2 limbs (and at most nv) goes in two: the
//    reciprocal of half the length saves more than the two smaller guess
//    products and the two k-by-nv products cost over one of each (measured:
//    1,821 limbs by 1,821, 18% less time);
//  - where the products are transforms, up to three blocks more are taken
//    when that makes the guess products' transforms cheaper by more than
//    the blocks added cost (a transform of L points counted as L log2 L,
//    each block's wrap-around product as one of N points, N fixed by nv).
struct Blocks {
  std::size_t count;   // blocks
  std::size_t k;       // limbs of a full block
  std::size_t t;       // limbs of v the reciprocal is of
  std::size_t wrap;    // the modulus B^wrap - 1 of the block products, or 0
  std::size_t extra;   // nv + 1 - wrap when the modulus is below B^(nv+1), else 0
  std::size_t points;  // the guess products' transform length, or 0 for Multiply
};

// The work of a transform of l points, for comparing block plans: l log2 l,
// times a factor when l has an odd part (a DFT of 3, 5, 9, 15 or 45 down
// the columns), which as the transform kernels stand costs more a point the
// shorter the transform. Wrap-around products, ns a point, odd lengths
// against the power of two nearby: W(576) 35.4 against W(512) 17.8,
// W(1152) 31.1 against W(1024) 18.6, W(18432) 29.5 against W(16384) 23.6,
// W(147456) 35.4 against W(262144) 35.6 (one run, the machine of
// thresholds.h). (The multiplication's own choice, CheapestWrappedNttLength,
// weighs them by a model of its kernels that this division cannot see.)
double TransformCost(std::size_t l) {
  double log = 0;
  for (std::size_t x = l; x > 1; x /= 2) ++log;
  const bool odd_part = (l & (l - 1)) != 0;
  const double odd = l < 8192 ? 1.7 : l < 65536 ? 1.25 : 1.0;
  return static_cast<double>(l) * log * (odd_part ? odd : 1.0);
}

// The cheaper (by TransformCost) of the transform length the wrap-around
// product would take for n points and the power of two from n.
std::size_t CheapTransformLength(std::size_t n) {
  const std::size_t cheapest = CheapestWrappedNttLength(n);
  std::size_t power = 1;
  while (power < n) power *= 2;
  if (!IsWrappedNttLength(power)) return cheapest;
  return TransformCost(power) < TransformCost(cheapest) ? power : cheapest;
}

// The guess products' transform length for blocks of k limbs and a
// reciprocal of t: they have (k + 1) + (t + 1) - 1 coefficients, one more
// with the guard limb (the last block's k + 2 limbs); 0 where they are not
// worth a fixed transform.
std::size_t GuessPoints(std::size_t k, std::size_t t, bool guard) {
  if (t + 1 < kDivFixedFactorThreshold) return 0;
  const std::size_t coefficients = k + t + (guard ? 2 : 1);
  if (coefficients > kNttMaxLength) return 0;
  return CheapTransformLength(coefficients);
}

// The modulus B^n - 1 of the block products for a divisor of nv limbs,
// and the limbs below B^(nv+1) it leaves to find apart (see the top): the
// cheap length from nv + 1 on, or the power of two below nv + 1 when it is
// cheaper, at least kDivWrapBelowFrom, and at most kDivWrapExtraLimbs and
// a quarter of itself short.
struct Wrap {
  std::size_t n;
  std::size_t extra;
};

Wrap BlockWrap(std::size_t nv) {
  const std::size_t whole = WrapLength(nv + 1);
  std::size_t power = 1;
  while (2 * power < nv + 1) power *= 2;
  const std::size_t extra = nv + 1 - power;
  if (whole != 0 && power >= kDivWrapBelowFrom && extra <= kDivWrapExtraLimbs &&
      4 * extra <= power && WrapLength(power) == power &&
      TransformCost(power) < TransformCost(whole)) {
    return {power, extra};
  }
  return {whole, 0};
}

// guard: one limb more in the reciprocal (t = k + 2), for the quotient's
// last block worked out with a limb below it.
Blocks PlanBlocks(std::size_t m, std::size_t nv, bool guard) {
  std::size_t count = (m + nv - 1) / nv;
  if (count == 1 && 2 * m > nv && m >= 2) count = 2;
  // D = W - q^ v is known to lie within 5v < B^(nv+1): modulo B^N - 1 for
  // N >= nv + 1, when that is shorter than the product of k by nv limbs.
  const Wrap wrap = BlockWrap(nv);
  auto plan = [&](std::size_t c) {
    Blocks b{};
    b.count = c;
    b.k = (m + c - 1) / c;
    b.t = std::min(b.k + (guard ? 2 : 1), nv);
    b.wrap = wrap.n != 0 && wrap.n < nv + b.k ? wrap.n : 0;
    b.extra = b.wrap != 0 ? wrap.extra : 0;
    b.points = GuessPoints(b.k, b.t, guard);
    return b;
  };
  auto cost = [&](const Blocks& b) {
    const double block = b.wrap != 0 ? TransformCost(b.wrap) : TransformCost(2 * (nv + b.k));
    return static_cast<double>(b.count) * (TransformCost(b.points) + block);
  };
  Blocks best = plan(count);
  if (best.points == 0) return best;
  for (std::size_t c = count + 1; c <= count + 3 && c <= m; ++c) {
    const Blocks b = plan(c);
    if (b.points != 0 && cost(b) < cost(best)) best = b;
  }
  return best;
}

// The residue area of SubtractShortWrapped.
std::size_t ShortWrapItch(std::size_t nv, std::size_t wrap, std::size_t extra) {
  return (nv + 1) + 4 * extra + wrap;
}

// Where DivRemNewton's scratch goes: X and the guess product, then the
// reciprocal's scratch, which the blocks take over once X is made (the
// factors' transforms, the block product and the window's residue, or the
// whole block product, and a fixed factor's product scratch).
struct NewtonLayout {
  explicit NewtonLayout(const Blocks& b, std::size_t nv) {
    x = 0;
    guess = x + b.t + 1;
    reciprocal = guess + b.k + b.t + 3;
    x_points = reciprocal;
    v_points = x_points + (b.points != 0 ? FixedFactor::StorageItch(b.points) : 0);
    v_residue = v_points + (b.wrap != 0 ? FixedFactor::StorageItch(b.wrap) : 0);
    product = v_residue + (b.extra != 0 ? b.wrap : 0);
    residue = product + b.wrap;
    // The residue of W, or for a modulus below B^(nv+1) E, the low limbs
    // and their product, and q^ folded.
    const std::size_t residue_limbs = b.extra != 0 ? ShortWrapItch(nv, b.wrap, b.extra) : b.wrap;
    fixed = product + (b.wrap != 0 ? b.wrap + residue_limbs : nv + b.k);
    const std::size_t blocks_end = fixed + FixedFactor::ProductItch(std::max(b.points, b.wrap));
    end = std::max(blocks_end, reciprocal + ReciprocalItch(b.t));
  }
  std::size_t x, guess, reciprocal, x_points, v_points, v_residue, product, residue, fixed, end;
};

// W[0 .. nv + kb) -= q^ v, where q^ = qb[0..kb), product = q^ v mod (B^N - 1)
// (N = wrap, fully reduced) and the true difference D lies in [-v, 4v):
// modulo B^N - 1, then, when D < 0, plus v with q^ lowered by one. Leaves D
// (or D + v) in W[0 .. nv + 1), zeros above.
void SubtractWrapped(Limb* w, Limb* qb, std::size_t kb, const Limb* v, std::size_t nv,
                     std::size_t wrap, const Limb* product, Limb* residue) {
  // W modulo M: its limbs from N on fold onto the bottom (B^N = 1); the
  // sum is below 2 B^N - 1, and a carry out counts one at the bottom again
  // (leaving at most M).
  const std::size_t nw = nv + kb;
  if (nw <= wrap) {
    std::copy(w, w + nw, residue);
    std::fill(residue + nw, residue + wrap, 0);
  } else {
    const Limb carry = Add(residue, w, wrap, w + wrap, nw - wrap);
    if (carry != 0) AddWord(residue, wrap, 1);
  }
  // D' = (W - q^ v) mod M in [0, M]: a borrow means adding M = B^N - 1, the
  // B^N already added by the borrow, less one.
  if (SubN(residue, residue, product, wrap) != 0) SubWord(residue, wrap, 1);
  // D' < 4v < 4 B^nv has no limb above nv and at most 3 at nv; D' >= M - v
  // has a top limb (at nv or above) of at least B - 2.
  const bool negative = residue[nv] >= 4 || NormalizedLength(residue + nv + 1, wrap - nv - 1) != 0;
  if (negative) {
    // D + v = D' - M + v = D' + 1 + v - B^N, in [0, v]: modulo B^(nv+1).
    AddWord(residue, nv + 1, 1);
    Add(residue, residue, nv + 1, v, nv);
    SubWord(qb, kb, 1);
  }
  std::copy(residue, residue + nv + 1, w);
  std::fill(w + nv + 1, w + nw, 0);
}

// The same for a modulus below B^(nv+1): N = wrap = nv + 1 - extra,
// product = q^ v mod M (M = B^N - 1, fully reduced), v_residue = v mod M.
// E = D + v, in [0, 5v), is found from R = E mod M and L = E mod B^extra
// (the top of the file), then D = E - v, or E with q^ lowered by one when
// E < v. Leaves D (or D + v) in W[0 .. nv + 1), zeros above. The residue
// area holds ShortWrapItch limbs.
void SubtractShortWrapped(Limb* w, Limb* qb, std::size_t kb, const Limb* v, const Limb* v_residue,
                          std::size_t nv, std::size_t wrap, std::size_t extra, const Limb* product,
                          Limb* area) {
  const std::size_t nw = nv + kb;
  Limb* e = area;          // E, nv + 1 limbs: R below B^N, j above
  Limb* low = e + nv + 1;  // L, extra limbs
  Limb* j = low + extra;   // j, extra limbs
  Limb* qv = j + extra;    // q^ v mod B^extra, 2 extra limbs
  // R = (W - q^ v + v) mod M, in [0, M] after each step, then [0, M).
  ReduceWrapped(w, nw, wrap, e);
  if (SubN(e, e, product, wrap) != 0) SubWord(e, wrap, 1);
  if (AddN(e, e, v_residue, wrap) != 0) AddWord(e, wrap, 1);
  if (std::all_of(e, e + wrap, [](Limb x) { return x == kBase - 1; })) std::fill(e, e + wrap, 0);
  // L = (W + v - q^ v) mod B^extra.
  MultiplyBasecase(qb, std::min(kb, extra), v, extra, qv);
  std::copy(w, w + extra, low);
  AddN(low, low, v, extra);
  SubN(low, low, qv, extra);
  // j = (R - L) mod B^extra; E = R + j B^N - j, which cannot go below zero.
  SubN(j, e, low, extra);
  std::copy(j, j + extra, e + wrap);
  [[maybe_unused]] const Limb borrow = Sub(e, e, nv + 1, j, extra);
  assert(borrow == 0);
  // D = E - v, or D + v = E with q^ one less.
  if (e[nv] == 0 && CompareN(e, v, nv) < 0) {
    SubWord(qb, kb, 1);
  } else {
    Sub(e, e, nv + 1, v, nv);
  }
  std::copy(e, e + nv + 1, w);
  std::fill(w + nv + 1, w + nw, 0);
}

// The same, the whole product taken away. W - q^ v lies in [-v, 4v).
void SubtractWhole(Limb* w, Limb* qb, std::size_t kb, const Limb* v, std::size_t nv,
                   Limb* product) {
  Multiply(qb, kb, v, nv, product);
  if (Sub(w, w, nv + kb, product, nv + kb) != 0) {
    // q^ was one too large: one v brings W back, its carry out cancelling
    // the borrow.
    [[maybe_unused]] const Limb carry = Add(w, w, nv + kb, v, nv);
    assert(carry == 1);
    SubWord(qb, kb, 1);
  }
}

}  // namespace

void Reciprocal(Limb* x, const Limb* a, std::size_t n) {
  assert(n >= 1 && a[n - 1] >= kBase / 2);
  std::unique_ptr<Limb[]> scratch(new Limb[ReciprocalItch(n)]);
  ReciprocalStep(x, a, n, scratch.get());
}

// Scratch: X (t + 1), the guess product (k + t + 3, one limb more for the
// guard limb), the transforms of X and v when they are made once, the
// block product and the window's residue, and the reciprocal's own
// (NewtonLayout).
std::size_t DivRemNewtonItch(std::size_t nu, std::size_t nv, bool quotient_only) {
  const std::size_t m = nu - nv;
  if (m == 0) return 0;
  return NewtonLayout(PlanBlocks(m, nv, quotient_only), nv).end;
}

void DivRemNewton(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv, Limb* scratch,
                  bool quotient_only) {
  assert(nv >= 1 && nu >= nv && v[nv - 1] >= kBase / 2);
  assert(CompareN(u + nu - nv, v, nv) < 0);
  const std::size_t m = nu - nv;
  if (m == 0) return;
  const Blocks b = PlanBlocks(m, nv, quotient_only);
  const NewtonLayout at(b, nv);
  const std::size_t k = b.k;
  const std::size_t t = b.t;
  Limb* x = scratch + at.x;
  Limb* guess = scratch + at.guess;
  Limb* product = scratch + at.product;
  Limb* fixed_scratch = scratch + at.fixed;
  ReciprocalStep(x, v + nv - t, t, scratch + at.reciprocal);
  x[t] = 1;
  std::optional<FixedFactor> by_x;
  if (b.points != 0) by_x.emplace(x, t + 1, b.points, scratch + at.x_points);
  std::optional<FixedFactor> by_v;
  Limb* v_residue = scratch + at.v_residue;
  if (b.extra != 0) {
    ReduceWrapped(v, nv, b.wrap, v_residue);
    by_v.emplace(v_residue, b.wrap, b.wrap, scratch + at.v_points);
  } else if (b.wrap != 0) {
    by_v.emplace(v, nv, b.wrap, scratch + at.v_points);
  }
  // guess[0 ..) = U X for the top limbs U of a window.
  auto guess_product = [&](const Limb* top, std::size_t limbs) {
    if (by_x) {
      by_x->Multiply(top, limbs, guess, fixed_scratch);
    } else {
      Multiply(top, limbs, x, t + 1, guess);
    }
  };
  // From the top, the smaller block first: (blocks - 1) k < m, as
  // k <= nv < m / (blocks - 1) when blocks = ceil(m / nv), and as
  // k = ceil(m / 2) < m when a single block was split.
  std::size_t kb = m - (b.count - 1) * k;
  for (std::size_t pos = m; pos > 0; kb = k) {
    pos -= kb;
    Limb* w = u + pos;  // nv + kb limbs, top nv below v
    Limb* qb = q + pos;
    if (pos == 0 && quotient_only && kb + 2 <= t && nv >= 2) {
      // The last block's quotient alone: that of W B, kb + 1 limbs, is
      // q B + s with s = floor((W mod v) B / v) < B, and its guess q'
      // lies within [q B + s - 3, q B + s + 1]. When the guess's low limb
      // is in [1, B - 4], s + (the error) cannot leave [0, B), and q is the
      // guess without it. Else (about 4 times in 10^9) as any block.
      guess_product(w + nv - 2, kb + 2);
      const Limb* qhat = guess + t + 1;  // kb + 2 limbs, the top one zero
      assert(qhat[kb + 1] == 0);
      if (qhat[0] >= 1 && qhat[0] <= kBase - 4) {
        std::copy(qhat + 1, qhat + kb + 1, qb);
        return;
      }
    }
    // q^ = floor(floor(W / B^(nv-1)) X / B^(t+1)), below B^kb.
    guess_product(w + nv - 1, kb + 1);
    const Limb* qhat = guess + t + 1;  // kb + 1 limbs, the top one zero
    assert(qhat[kb] == 0);
    std::copy(qhat, qhat + kb, qb);
    // W -= q^ v, mended to [0, 4v) (q^ then at most one too large).
    if (b.extra != 0) {
      // q^ folded first where it is longer than the modulus.
      Limb* area = scratch + at.residue;
      const Limb* factor = qb;
      if (kb > b.wrap) {
        Limb* folded = area + ShortWrapItch(nv, b.wrap, b.extra) - b.wrap;
        ReduceWrapped(qb, kb, b.wrap, folded);
        factor = folded;
      }
      by_v->MultiplyWrapped(factor, std::min(kb, b.wrap), product, fixed_scratch);
      SubtractShortWrapped(w, qb, kb, v, v_residue, nv, b.wrap, b.extra, product, area);
    } else if (b.wrap != 0 && b.wrap < nv + kb) {
      by_v->MultiplyWrapped(qb, kb, product, fixed_scratch);
      SubtractWrapped(w, qb, kb, v, nv, b.wrap, product, scratch + at.residue);
    } else {
      SubtractWhole(w, qb, kb, v, nv, product);
    }
    // q^ was up to three too small.
    for (int raised = 0; NormalizedLength(w + nv, kb) != 0 || CompareN(w, v, nv) >= 0; ++raised) {
      assert(raised < 4);
      Sub(w, w, nv + kb, v, nv);
      AddWord(qb, kb, 1);
    }
  }
}

void DivRemNewton(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv,
                  bool quotient_only) {
  std::unique_ptr<Limb[]> scratch(new Limb[DivRemNewtonItch(nu, nv, quotient_only)]);
  DivRemNewton(q, u, nu, v, nv, scratch.get(), quotient_only);
}

}  // namespace digitext::limbs
