// Division of limb spans.
//
// Write B for kBase = 10^9. Dividing u by v means finding q and r with
// u = q v + r and 0 <= r < v. Three algorithms do it, by the size of v and
// of q.
//
// 1. Divisors below B^2 (one or two limbs): DivRemWord, DivRemTwoLimbs.
//
// These walk down the dividend two limbs at a time. With r the remainder so
// far and c = a[i+1] B + a[i] the next pair, the pair's quotient is
// floor((r B^2 + c) / d) and the new remainder (r B^2 + c) mod d. No
// hardware division is needed per pair: a precomputed reciprocal of d gives
// the quotient to within a few units, and the remainder is kept lazily, a
// few multiples of d too large, so that the loop carried from one pair to
// the next is only a multiply-high, a multiply and a subtraction. What the
// remainder holds too much is counted off the loop and taken out of the
// quotient. The bounds are proved beside PairStep.
//
// 2. Long division (Knuth's algorithm D): DivRemBasic.
//
// Scale u and v by one limb f = floor(B / (v_top + 1)); then the top limb of
// v is at least B/2 (below), and the quotient is unchanged. With the top nv
// limbs of u below v, each step divides nv + 1 limbs of u (the remainder so
// far and the next limb) by v and gives one quotient limb below B:
//
//   rem B + d <= (v - 1) B + (B - 1) < v B.
//
// The guess q^ = floor((u_top B + u_next) / v_top) is never too small and at
// most two too large, because v_top >= B/2 (the "good guess guarantee",
// proved below; division by a reciprocal uses it for blocks of limbs).
// Comparing q^ v_next against the 3-by-2 remainder corrects it to
// floor(u_top u_next u_next2 / v_top v_next), at most twice; that refined
// guess is at most one too large (the guarantee with y1 = v_top v_next, two
// limbs for a one-limb T). So after subtracting q^ v the window is at least
// -v, and one addition of v mends it.
//
// The good guess guarantee. Let x = x1 S + x0 and y = y1 S + y0 with
// 0 <= x0, y0 < S, x / y < T and y1 >= T/2 (for long division S = B^(nv-1)
// and T = B). Let q = floor(x / y) and q^ = min(floor(x1 / y1), T - 1).
// Then q <= q^ <= q + 2:
//  - q <= q^: q y <= x gives q y1 S <= x < (x1 + 1) S, so q y1 <= x1 and
//    q <= floor(x1 / y1); and q < T.
//  - q^ <= q + 2: as x >= x1 S and y < (y1 + 1) S,
//    x1 / y1 - x / y < x1 / y1 - x1 / (y1 + 1) = x1 / (y1 (y1 + 1)),
//    and x1 <= x / S < (x / y)(y1 + 1) < T (y1 + 1), so the difference is
//    below T / y1 <= 2. Hence floor(x1 / y1) < x / y + 2 < q + 3.
// When y1 has one limb more than T needs (y1 >= B T / 2), the same lines
// bound the error by 2/B: the guess is then at most one too large.
//
// 3. Division by a reciprocal (Newton, Barrett): DivRemNewton, in
// divide_newton.cc, for long quotients and divisors.
//
// 4. DivRem scales, picks among these by the sizes, and scales the
// remainder back.
#include "digitext/limbs/divide.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "digitext/internal/bits.h"
#include "digitext/limbs/kernels.h"

namespace digitext::limbs {
namespace {

using U64 = std::uint64_t;

constexpr U64 kBase2 = static_cast<U64>(kBase) * kBase;  // B^2 < 2^60

// floor(a b / 2^64).
inline U64 MulHigh(U64 a, U64 b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using U128 = unsigned __int128;
  return static_cast<U64>((static_cast<U128>(a) * b) >> 64);
#else
  const U64 a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const U64 low = a0 * b0, mid1 = a1 * b0, mid2 = a0 * b1;
  const U64 mid = (low >> 32) + (mid1 & 0xFFFFFFFFu) + (mid2 & 0xFFFFFFFFu);
  return a1 * b1 + (mid1 >> 32) + (mid2 >> 32) + (mid >> 32);
#endif
}

// floor(x 2^e / d) for x < d < 2^62 and 2^e x / d < 2^64.
inline U64 ShiftDivide(U64 x, int e, U64 d) {
#if defined(__SIZEOF_INT128__)
  __extension__ using U128 = unsigned __int128;
  return static_cast<U64>((static_cast<U128>(x) << e) / d);
#else
  // Two bits at a time: x < d < 2^62 keeps x << 2 within 64 bits.
  U64 q = 0;
  for (; e >= 2; e -= 2) {
    x <<= 2;
    q = (q << 2) | (x / d);
    x %= d;
  }
  if (e == 1) q = (q << 1) | ((x << 1) / d);
  return q;
#endif
}

// ---- Divisors below B^2 -----------------------------------------------------

// A divisor 1 <= d < B^2 prepared for PairStep. With L the bit length of d
// and s = 62 - L, the divisor shifted left, ds = d 2^s, lies in [2^61, 2^62),
// and the remainder is kept shifted the same way.
struct PairDivisor {
  explicit PairDivisor(U64 divisor)
      : d(divisor),
        shift(62 - static_cast<int>(bits::BitWidth(divisor))),
        ds(divisor << shift),
        // v = floor(2^(64-s) B^2 / d) = floor(2^(L+2) B^2 / d): since d >= 2^(L-1),
        // v < 8 B^2 < 2^63.
        v((kBase2 / divisor << (64 - shift)) + ShiftDivide(kBase2 % divisor, 64 - shift, divisor)),
        w(~U64{0} / divisor) {}

  U64 d;
  int shift;
  U64 ds;
  U64 v;
  U64 w;  // floor((2^64 - 1) / d)
};

// One pair step. On entry rs = r 2^s with 0 <= r < 4d (r is the remainder so
// far plus j d, 0 <= j <= 3); c < B^2 is the next pair of limbs. Returns
// qh and leaves in rs the value (r B^2 + c - qh d) 2^s, again below 4 ds.
//
// Why: let x = r B^2 / d.
//  - cq = floor(c w / 2^64). From w <= 2^64 / d, cq <= c / d; from
//    w > (2^64 - 1) / d - 1, c w / 2^64 > c / d - 2c / 2^64 > c / d - 1/8
//    (c < 2^60), so cq >= floor(c / d) - 1.
//  - qr = floor(rs v / 2^64). From v <= 2^(64-s) B^2 / d, qr <= x; from
//    v > 2^(64-s) B^2 / d - 1, rs v / 2^64 > x - rs / 2^64 > x - 1, so
//    qr > x - 2 and qr >= floor(x) - 1.
//  - qh = qr + cq is therefore at most (r B^2 + c) / d and at least
//    floor(x) + floor(c / d) - 2 >= floor((r B^2 + c) / d) - 3, and
//    0 <= r B^2 + c - qh d < 4d: the invariant holds again.
// The new rs is computed modulo 2^64; as its true value lies in [0, 4 ds)
// and 4 ds <= 2^64, that is exact. qh <= (4d B^2 + B^2) / d < 2^63.
inline U64 PairStep(const PairDivisor& p, U64& rs, U64 c) {
  const U64 qh = MulHigh(rs, p.v) + MulHigh(c, p.w);
  rs = rs * kBase2 + (c << p.shift) - qh * p.ds;
  return qh;
}

// How many whole ds the lazy remainder rs < 4 ds holds (3 ds < 2^64).
inline U64 Excess(const PairDivisor& p, U64 rs) {
  return static_cast<U64>(rs >= p.ds) + static_cast<U64>(rs >= 2 * p.ds) +
         static_cast<U64>(rs >= 3 * p.ds);
}

// q[0..n) = a[0..n) div d, returns a mod d, two limbs a step.
//
// The quotient pair. If the remainder came into a step j_in d too large and
// leaves it j_out d too large, then (r_true B^2 + c) = (qh + j_out - j_in B^2)
// d + r_true_out with 0 <= r_true_out < d, so the pair's true quotient is
// qh + j_out - j_in B^2, in [0, B^2) because r_true < d. j_out is counted
// from the new rs off the loop-carried chain; only rs is carried.
U64 DivRemPairs(Limb* q, const Limb* a, std::size_t n, U64 d) {
  const PairDivisor p(d);
  U64 rs = 0;
  U64 excess_in = 0;
  std::size_t i = n;
  if (i % 2 == 1) {
    // The top limb alone: r = 0 and c = a[n - 1] < B^2.
    --i;
    const U64 top = a[i];
    q[i] = static_cast<Limb>(top / d);
    rs = (top % d) << p.shift;
  }
  while (i >= 2) {
    i -= 2;
    const U64 c = static_cast<U64>(a[i + 1]) * kBase + a[i];
    const U64 qh = PairStep(p, rs, c);
    const U64 excess = Excess(p, rs);
    const U64 pair = qh + excess - excess_in * kBase2;
    excess_in = excess;
    const U64 high = pair / kBase;
    q[i + 1] = static_cast<Limb>(high);
    q[i] = static_cast<Limb>(pair - high * kBase);
  }
  return (rs - excess_in * p.ds) >> p.shift;
}

// floor(num / d) and num mod d for num < 2^63, given w = floor((2^64 - 1) / d).
// From w > (2^64 - 1) / d - 1, num / d - num w / 2^64 < 2 num / 2^64 < 1, so
// the estimate MulHigh(num, w) is at most one too small (and never too large:
// w <= 2^64 / d); one correction suffices.
struct SmallDivision {
  U64 quotient;
  U64 remainder;
};
inline SmallDivision DivideByReciprocal(U64 num, U64 d, U64 w) {
  U64 quo = MulHigh(num, w);
  U64 rem = num - quo * d;
  if (rem >= d) {
    rem -= d;
    ++quo;
  }
  return {quo, rem};
}

// ---- Long division ------------------------------------------------------------

// u[0..n) -= qhat * v[0..n); returns what is still to be taken from u[n],
// at most B. Per limb, with c the amount still to take (c < B):
//   t = v[i] qhat + c + (B - 1 - u[i]) <= (B-1)^2 + 2 (B-1) = B^2 - 1,
// so the next c = floor(t / B) is again below B, and u[i] becomes
// B - 1 - (t mod B) = u[i] - v[i] qhat - c + (next c) B.
// The loop-carried chain is the division of t by B (a multiply by its
// reciprocal), so the row is done as two halves side by side; the upper half
// starts from c = 0 and takes what the lower half left over at its end.
Limb SubMulRow(Limb* u, const Limb* v, std::size_t n, Limb qhat) {
  const std::size_t h = n / 2;
  Limb* u_up = u + h;
  const Limb* v_up = v + h;
  DoubleLimb c = 0;
  DoubleLimb c_up = 0;
  for (std::size_t i = 0; i < h; ++i) {
    const DoubleLimb t = static_cast<DoubleLimb>(v[i]) * qhat + c + (kBase - 1 - u[i]);
    const DoubleLimb t_up = static_cast<DoubleLimb>(v_up[i]) * qhat + c_up + (kBase - 1 - u_up[i]);
    c = t / kBase;
    c_up = t_up / kBase;
    u[i] = static_cast<Limb>(kBase - 1 - (t - c * kBase));
    u_up[i] = static_cast<Limb>(kBase - 1 - (t_up - c_up * kBase));
  }
  if (n % 2 == 1) {
    const std::size_t i = n - 1;
    const DoubleLimb t = static_cast<DoubleLimb>(v[i]) * qhat + c_up + (kBase - 1 - u[i]);
    c_up = t / kBase;
    u[i] = static_cast<Limb>(kBase - 1 - (t - c_up * kBase));
  }
  // u - qhat v = u_low' - c B^h + (u_up' - c_up B^(n-h)) B^h; taking c from
  // u_up' borrows at most one from above it. c_up + 1 <= B - 1 + 1.
  const Limb borrow = SubWord(u_up, n - h, static_cast<Limb>(c));
  return static_cast<Limb>(c_up) + borrow;
}

// -1, 0 or 1 as a[0..n) is below, equal to or above b[0..n), leading zeros
// allowed.
int CompareN(const Limb* a, const Limb* b, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

Limb DivRemWord(Limb* q, const Limb* a, std::size_t n, Limb w) {
  assert(w >= 1 && w < kBase);
  if (n < kDivPairsThreshold) {
    DoubleLimb r = 0;
    for (std::size_t i = n; i-- > 0;) {
      // r < w, so r B + a[i] < w B and the quotient limb is below B.
      const DoubleLimb x = r * kBase + a[i];
      q[i] = static_cast<Limb>(x / w);
      r = x % w;
    }
    return static_cast<Limb>(r);
  }
  return static_cast<Limb>(DivRemPairs(q, a, n, w));
}

DoubleLimb DivRemTwoLimbs(Limb* q, const Limb* a, std::size_t n, DoubleLimb d) {
  assert(d >= 1 && d < kBase2);
  if (d < kBase) return DivRemWord(q, a, n, static_cast<Limb>(d));
  return DivRemPairs(q, a, n, d);
}

void DivRemBasic(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv) {
  assert(nv >= 1 && nu >= nv && v[nv - 1] >= kBase / 2);
  assert(CompareN(u + nu - nv, v, nv) < 0);
  const DoubleLimb v1 = v[nv - 1];
  const DoubleLimb v0 = nv >= 2 ? v[nv - 2] : 0;
  const U64 w1 = ~U64{0} / v1;
  for (std::size_t j = nu - nv; j-- > 0;) {
    Limb* window = u + j;  // nv + 1 limbs, below v B
    const DoubleLimb u2 = window[nv];
    const DoubleLimb u1 = window[nv - 1];
    const DoubleLimb u0 = nv >= 2 ? window[nv - 2] : 0;
    // The window's top nv limbs are below v, so u2 <= v1.
    DoubleLimb qhat;
    DoubleLimb rhat;
    if (u2 == v1) {
      // floor((u2 B + u1) / v1) >= B: the guess is B - 1, with remainder
      // u2 B + u1 - (B - 1) v1 = u1 + v1.
      qhat = kBase - 1;
      rhat = u1 + v1;
    } else {
      const SmallDivision e = DivideByReciprocal(u2 * kBase + u1, v1, w1);
      qhat = e.quotient;
      rhat = e.remainder;
    }
    // Refine to the 3-by-2 guess: while qhat (v1 B + v0) > u2 u1 u0, that is
    // qhat v0 > rhat B + u0, lower qhat. The 3-by-2 guess is never below the
    // true quotient limb and qhat starts at most two above it, so this runs
    // at most twice; rhat < 4B then, so rhat B + u0 < 2^62. (With nv = 1,
    // v0 = 0 and the test is false: the 2-by-1 guess is exact.)
    while (qhat * v0 > rhat * kBase + u0) {
      --qhat;
      rhat += v1;
    }
    const Limb taken = SubMulRow(window, v, nv, static_cast<Limb>(qhat));
    if (taken > u2) {
      // The refined guess was one too large: the window went below zero (by
      // less than v) and one v brings it back; the carry out of that addition
      // cancels the borrow.
      --qhat;
      const Limb carry = AddN(window, window, v, nv);
      assert(carry == 1 && taken - u2 == 1);
      static_cast<void>(carry);
    } else {
      // The window is now below v, so its top limb is zero.
      assert(taken == u2);
    }
    window[nv] = 0;
    q[j] = static_cast<Limb>(qhat);
  }
}

void DivRem(const Natural& a, const Natural& b, Natural* q, Natural* r) {
  const std::size_t na = a.size();
  const std::size_t nb = b.size();
  assert(nb >= 1 && b[nb - 1] != 0 && (na == 0 || a[na - 1] != 0));
  Natural quo;
  Natural rem;
  if (Compare(a.data(), na, b.data(), nb) < 0) {
    if (r != nullptr) rem = a;
  } else if (nb <= 2) {
    quo.resize(na);
    const DoubleLimb d = nb == 1 ? b[0] : static_cast<DoubleLimb>(b[1]) * kBase + b[0];
    const DoubleLimb rd = DivRemTwoLimbs(quo.data(), a.data(), na, d);
    if (r != nullptr) {
      rem = {static_cast<Limb>(rd % kBase), static_cast<Limb>(rd / kBase)};
      Normalize(rem);
    }
  } else {
    // Scale by f = floor(B / (b_top + 1)). Then b f < (b_top + 1) f B^(nb-1)
    // <= B^nb, so b keeps nb limbs, and its top limb is at least b_top f >=
    // B/2. For b_top >= B/2, f = 1. Otherwise let x = b_top + 1, in [2, B/2]:
    // B = f x + rho with 0 <= rho <= x - 1, so b_top f = B - f - rho, and
    // f + rho <= B/x + x - 1. Inside the range that is below B/2 + 1, so the
    // integer f + rho is at most B/2; at the ends, x = 2 gives f = B/2 and
    // x = B/2 gives f = 2, both with rho = 0.
    const Limb f = kBase / (b[nb - 1] + 1);
    Natural v(nb);
    Natural u(na + 1);
    if (f == 1) {
      std::copy(b.begin(), b.end(), v.begin());
      std::copy(a.begin(), a.end(), u.begin());
      u[na] = 0;
    } else {
      const Limb vcarry = MulWord(v.data(), b.data(), nb, f);
      assert(vcarry == 0);
      static_cast<void>(vcarry);
      u[na] = MulWord(u.data(), a.data(), na, f);
    }
    // u < B^na f and v >= B^(nb-1) f, so u's top nb limbs are below v. Drop
    // u's top limb when it is zero and the nb below it are still below v.
    std::size_t nu = na + 1;
    if (u[na] == 0 && CompareN(u.data() + na - nb, v.data(), nb) < 0) --nu;
    const std::size_t m = nu - nb;
    quo.resize(m);
    if (m >= kDivNewtonMinQuotient && nb >= kDivNewtonMinDivisor &&
        static_cast<std::uint64_t>(m) * nb * nb >= kDivNewtonWork) {
      DivRemNewton(quo.data(), u.data(), nu, v.data(), nb);
    } else {
      DivRemBasic(quo.data(), u.data(), nu, v.data(), nb);
    }
    if (r != nullptr) {
      // The scaled remainder is f (a mod b): dividing by f is exact.
      u.resize(nb);
      if (f != 1) {
        const Limb left = DivRemWord(u.data(), u.data(), nb, f);
        assert(left == 0);
        static_cast<void>(left);
      }
      rem = std::move(u);
      Normalize(rem);
    }
  }
  Normalize(quo);
  if (q != nullptr) *q = std::move(quo);
  if (r != nullptr) *r = std::move(rem);
}

}  // namespace digitext::limbs
