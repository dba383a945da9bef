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
// With the top nv limbs of u below v, each step divides nv + 1 limbs of u
// (the remainder so far and the next limb) by v and gives one quotient limb
// below B:
//
//   rem B + d <= (v - 1) B + (B - 1) < v B.
//
// The guess q^ = min(floor(u_top u_next u_next2 / v_top v_next), B - 1),
// three limbs over two, is never too small and at most one too large, for
// any v of two limbs or more: v's top two limbs form a number of at least B
// (the "good guess guarantee" below, with y1 = v_top B + v_next >= B = T).
// So after subtracting q^ v the window is at least -v, and one addition of
// v mends it. No scaling of u and v is needed; the three-by-two division is
// one pair step (1. above) by the two-limb divisor v_top v_next, from the
// remainder u_top < B <= v_top v_next, its excess counted in. (A double-
// precision estimate and an exact check, which need no set-up division,
// measured slower from the first limb on: 12 / 6 limbs 125 ns against 115.)
//
// The good guess guarantee. Let x = x1 S + x0 and y = y1 S + y0 with
// 0 <= x0, y0 < S, x / y < T and y1 >= T/2 (for long division S = B^(nv-2),
// x1 and y1 the top three limbs of the window and the top two of v, and
// T = B). Let q = floor(x / y) and q^ = min(floor(x1 / y1), T - 1).
// Then q <= q^ <= q + 2:
//  - q <= q^: q y <= x gives q y1 S <= x < (x1 + 1) S, so q y1 <= x1 and
//    q <= floor(x1 / y1); and q < T.
//  - q^ <= q + 2: as x >= x1 S and y < (y1 + 1) S,
//    x1 / y1 - x / y < x1 / y1 - x1 / (y1 + 1) = x1 / (y1 (y1 + 1)),
//    and x1 <= x / S < (x / y)(y1 + 1) < T (y1 + 1), so the difference is
//    below T / y1 <= 2. Hence floor(x1 / y1) < x / y + 2 < q + 3.
// When y1 >= T, the same lines bound the error by T / y1 <= 1:
// floor(x1 / y1) < q + 2, and the guess is at most one too large. (When y1
// has one limb more than T needs, y1 >= B T / 2, the error is below 2/B.)
//
// 2'. The same long division in digits of D = B^2, a pair of limbs in one
// word (DivRemShort, where the compiler has 128-bit integers), for
// dividends of up to kDivShortLimbs limbs: half the steps, so half the
// chain from one guess to the next, which is what short operands wait on.
// The guess there is the window's top three digits over the divisor's top
// two, brought to one word by a shift and divided by its reciprocal.
//
// 3. Division by a reciprocal (Newton, Barrett): DivRemNewton, in
// divide_newton.cc, for long quotients and divisors. It wants v's top limb
// at least B/2, so DivRem scales u and v first by one limb f = floor(B /
// (v_top + 1)) (the quotient is unchanged, the remainder scaled by f).
//
// 4. DivRem picks among these by the sizes (thresholds.h), and scales the
// remainder back where it scaled.
//
// 5. A remainder by a divisor below B^2 alone (ModTwoLimbs) needs no
// quotient, so the chain of pair steps, which no step can start before the
// last has ended, is cut into stretches that run side by side: with a =
// sum a_j B^(2 m j), stretch j of m pairs, a mod d = sum (a_j mod d)
// (B^(2 m j) mod d), joined from the top by Horner's rule with products
// taken mod d.
//
// 6. QuotientDigits and RemainderDigits go from digit texts to the result's
// text with their limbs on the stack when short. Where the divisor has more
// than 18 digits and the division is that of 2' anyway, the words of 10^18
// are read straight from the texts and the result's written straight into
// its text, with no limbs between. A long quotient by a divisor below B^2
// goes a block of limbs at a time, read, divided by pair steps and written
// in a pipeline, the conversions' vector rounds beside the steps' chain.
#include "digitext/limbs/divide.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>

#include "digitext/internal/bits.h"
#include "digitext/limbs/convert_avx2.h"
#include "digitext/limbs/kernels.h"

#if DIGITEXT_CONVERT_AVX2 && defined(__SIZEOF_INT128__)
#define DIGITEXT_DIVIDE_AVX2 1
#else
#define DIGITEXT_DIVIDE_AVX2 0
#endif

namespace digitext::limbs {
namespace {

using U64 = std::uint64_t;

constexpr U64 kBase2 = static_cast<U64>(kBase) * kBase;  // B^2 < 2^60

// floor(a b / 2^64).
inline U64 MulHigh(U64 a, U64 b) {
#if defined(__SIZEOF_INT128__)
  return static_cast<U64>((static_cast<bits::U128>(a) * b) >> 64);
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
  return static_cast<U64>((static_cast<bits::U128>(x) << e) / d);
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
// r0 < d is a remainder carried in from limbs above a (0 for none).
U64 DivRemPairs(Limb* q, const Limb* a, std::size_t n, U64 d, U64 r0 = 0) {
  const PairDivisor p(d);
  U64 rs = r0 << p.shift;
  U64 excess_in = 0;
  std::size_t i = n;
  if (i % 2 == 1) {
    // The top limb alone: r0 B + a[n - 1] = hi B^2 + x with hi = r0 div B
    // and x = (r0 mod B) B + a[n - 1] < B^2, one pair step from the
    // remainder hi < d; its quotient is below B, as r0 < d.
    --i;
    rs = (r0 / kBase) << p.shift;
    const U64 qh = PairStep(p, rs, (r0 % kBase) * kBase + a[i]);
    const U64 excess = Excess(p, rs);
    q[i] = static_cast<Limb>(qh + excess);
    rs -= excess * p.ds;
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

// The remainder rs < 4 ds stands for, reduced below d.
inline U64 Reduced(const PairDivisor& p, U64 rs) { return (rs - Excess(p, rs) * p.ds) >> p.shift; }

// x y mod d for x, y < d: the four limbs of x y, two pair steps.
U64 MulMod(const PairDivisor& p, U64 x, U64 y) {
  const U64 x1 = x / kBase, x0 = x % kBase, y1 = y / kBase, y0 = y % kBase;
  const U64 t0 = x0 * y0;            // < B^2
  const U64 t1 = x1 * y0 + x0 * y1;  // < 2 B^2 < 2^61
  const U64 c1 = t0 / kBase + t1;    // x y = (x1 y1 + c1 div B) B^2 + (c1 mod B) B + t0 mod B
  const U64 high = x1 * y1 + c1 / kBase;
  const U64 low = c1 % kBase * kBase + t0 % kBase;
  // x y < d^2 < d B^2, so high < d.
  U64 rs = high << p.shift;
  PairStep(p, rs, low);
  return Reduced(p, rs);
}

// B^(2 m) mod d, by squaring.
U64 PowerOfBase2Mod(const PairDivisor& p, std::size_t m) {
  U64 result = 1 % p.d;
  U64 square = kBase2 % p.d;
  for (; m != 0; m >>= 1) {
    if (m & 1) result = MulMod(p, result, square);
    square = MulMod(p, square, square);
  }
  return result;
}

// a[0..n) mod d by one chain of pair steps.
U64 ModPairs(const PairDivisor& p, const Limb* a, std::size_t n) {
  U64 rs = 0;
  std::size_t i = n;
  if (i % 2 == 1) rs = (a[--i] % p.d) << p.shift;
  for (; i >= 2; i -= 2) PairStep(p, rs, static_cast<U64>(a[i - 1]) * kBase + a[i - 2]);
  return Reduced(p, rs);
}

// The same by kModChains chains over stretches of m pairs, the top one
// longer when the pairs do not divide evenly.
constexpr std::size_t kModChains = 4;

U64 ModChains(const PairDivisor& p, const Limb* a, std::size_t n) {
  const std::size_t m = n / 2 / kModChains;
  // The top stretch: a[2 m (kModChains - 1) .. n), alone until m pairs are
  // left in it too.
  const std::size_t top_from = 2 * m * (kModChains - 1);
  U64 rs[kModChains] = {};
  {
    std::size_t i = n;
    if ((n - top_from) % 2 == 1) rs[kModChains - 1] = (a[--i] % p.d) << p.shift;
    for (; i > top_from + 2 * m; i -= 2) {
      PairStep(p, rs[kModChains - 1], static_cast<U64>(a[i - 1]) * kBase + a[i - 2]);
    }
  }
  for (std::size_t k = m; k-- > 0;) {
    for (std::size_t j = 0; j < kModChains; ++j) {
      const Limb* pair = a + 2 * (m * j + k);
      PairStep(p, rs[j], static_cast<U64>(pair[1]) * kBase + pair[0]);
    }
  }
  const U64 shift = PowerOfBase2Mod(p, m);
  U64 r = Reduced(p, rs[kModChains - 1]);
  for (std::size_t j = kModChains - 1; j-- > 0;) {
    // r B^(2m) + r_j < d^2 + d: reduce the product, then add.
    r = MulMod(p, r, shift) + Reduced(p, rs[j]);
    if (r >= p.d) r -= p.d;
  }
  return r;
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
  // (Inline, not SubWord: the call would sit on the division's chain.)
  Limb borrow = static_cast<Limb>(c);
  for (std::size_t i = 0; i < n - h && borrow != 0; ++i) {
    const Limb next = static_cast<Limb>(u_up[i] < borrow);
    u_up[i] = u_up[i] + (kBase & (0u - next)) - borrow;
    borrow = next;
  }
  return static_cast<Limb>(c_up) + borrow;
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

DoubleLimb ModTwoLimbs(const Limb* a, std::size_t n, DoubleLimb d) {
  assert(d >= 1 && d < kBase2);
  const PairDivisor p(d);
  return n < kModChainsThreshold ? ModPairs(p, a, n) : ModChains(p, a, n);
}

void DivRemBasic(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv) {
  assert(nv >= 1 && nu >= nv && v[nv - 1] != 0);
  assert(CompareN(u + nu - nv, v, nv) < 0);
  if (nv == 1) {
    // The top limb is below v: one pass from the remainder it leaves.
    u[0] = static_cast<Limb>(DivRemPairs(q, u, nu - 1, v[0], u[nu - 1]));
    std::fill(u + 1, u + nu, 0);
    return;
  }
  const PairDivisor top(static_cast<U64>(v[nv - 1]) * kBase + v[nv - 2]);
  for (std::size_t j = nu - nv; j-- > 0;) {
    Limb* window = u + j;  // nv + 1 limbs, below v B
    const Limb u2 = window[nv];
    const U64 c = static_cast<U64>(window[nv - 1]) * kBase + window[nv - 2];
    // floor(u2 u1 u0 / v_top v_next), at most B as u2 u1 <= v_top v_next.
    U64 rs = static_cast<U64>(u2) << top.shift;
    const U64 guess = PairStep(top, rs, c);
    const U64 qhat = std::min<U64>(guess + Excess(top, rs), kBase - 1);
    const Limb taken = SubMulRow(window, v, nv, static_cast<Limb>(qhat));
    Limb digit = static_cast<Limb>(qhat);
    if (taken > u2) {
      // The guess was one too large: the window went below zero (by less
      // than v) and one v brings it back; the carry out of that addition
      // cancels the borrow.
      --digit;
      [[maybe_unused]] const Limb carry = AddN(window, window, v, nv);
      assert(carry == 1 && taken - u2 == 1);
    } else {
      // The window is now below v, so its top limb is zero.
      assert(taken == u2);
    }
    window[nv] = 0;
    q[j] = digit;
  }
}

// ---- Long division in pairs of limbs --------------------------------------------

#if defined(__SIZEOF_INT128__)

namespace {

using bits::U128;

// Digits of D = B^2 = 10^18 < 2^60: a pair of limbs, low limb first.
constexpr U64 kD = kBase2;

// floor(t / D) and t mod D for t < D^2, with R = floor(2^122 / D) < 2^63.
// With s = floor(t / 2^58) < 2^62, e = floor(s R / 2^64) is at most
// s 2^58 / D <= t / D, and above s 2^58 / D - s / 2^64 - 1 >
// (t - 2^58) / D - 1/4 - 1 > t / D - 2, so e is floor(t / D) or one less:
// t - e D is below 2 D < 2^64, exact in 64 bits, and one test mends it.
constexpr U64 kSplitReciprocal = static_cast<U64>((U128{1} << 122) / kD);

inline U64 SplitHigh(U128 t, U64& low) {
  const U64 s = static_cast<U64>(t >> 58);
  U64 e = static_cast<U64>((static_cast<U128>(s) * kSplitReciprocal) >> 64);
  U64 r = static_cast<U64>(t) - e * kD;
  const U64 over = static_cast<U64>(r >= kD);
  e += over;
  r -= over * kD;
  low = r;
  return e;
}

// A divisor y with its top bit set, and its reciprocal
// v = floor((2^128 - 1) / y) - 2^64, for the two-word-by-one division of
// "Improved division by invariant integers" (Moller and Granlund, 2011).
struct WordDivisor {
  explicit WordDivisor(U64 divisor) : y(divisor), v(Reciprocal(divisor)) {}

  // (2^128 - 1) - 2^64 y = (2^64 - 1 - y) 2^64 + (2^64 - 1); the quotient
  // by y is below 2^64 as the top word is below y. On x86-64 that is one
  // hardware division (two words by one, whose quotient must fit a word),
  // not the library's general 128-bit division.
  static U64 Reciprocal(U64 divisor) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    U64 quotient;
    U64 remainder;
    __asm__("divq %[d]"
            : "=a"(quotient), "=d"(remainder)
            : [d] "r"(divisor), "a"(~U64{0}), "d"(~divisor)
            : "cc");
    return quotient;
#else
    return static_cast<U64>(((static_cast<U128>(~divisor) << 64) | ~U64{0}) / divisor);
#endif
  }

  // floor((x1 2^64 + x0) / y) for x1 < y.
  U64 Quotient(U64 x1, U64 x0) const {
    const U128 p = static_cast<U128>(v) * x1 + ((static_cast<U128>(x1) << 64) | x0);
    U64 q = static_cast<U64>(p >> 64) + 1;
    const U64 p0 = static_cast<U64>(p);
    U64 r = x0 - q * y;
    if (r > p0) {
      --q;
      r += y;
    }
    if (r >= y) ++q;
    return q;
  }

  U64 y;
  U64 v;
};

// Knuth's long division in digits of D on words u[0..nu) and v[0..nv),
// nv >= 2, u's top nv words below v: w[0 .. nu - nv) = u div v, u mod v
// left in u[0..nv) (the words above it zero) where remainder is set; where
// it is not, u is left holding what the division made of it.
//
// The guess. Let Y = v[nv-1] D + v[nv-2] >= D (v's top two words) and, for
// a window W of nv + 1 words, X = floor(W / D^(nv-2)), its top three.
// When Y < 2^64 it is shifted left by k bits to Yt in [2^63, 2^64) and X
// to Xt = X 2^k, with the same quotient; else Yt = floor(Y / 2^e) in
// [2^63, 2^64) and Xt = floor(X / 2^e) = floor(W / (D^(nv-2) 2^e)). Either
// way the good guess guarantee (above), with T = D and y1 = Y or Yt, both
// at least D, makes min(floor(Xt / Yt), D - 1) the quotient or one more.
// Xt / Yt stays below D (1 + 2^-60) < 2^64, so the top word of Xt is below
// Yt, as the word division wants.
// A number below 2^192 in three words, low word first.
struct Words3 {
  U64 w0, w1, w2;
};

// (x D + add) mod 2^192, for x below 2^128 D and add below 2^64.
inline Words3 TimesDPlus(Words3 x, U64 add) {
  const U128 a = static_cast<U128>(x.w0) * kD + add;
  const U128 b = static_cast<U128>(x.w1) * kD + static_cast<U64>(a >> 64);
  return {static_cast<U64>(a), static_cast<U64>(b), x.w2 * kD + static_cast<U64>(b >> 64)};
}

// Knuth's long division as LongDivideWords below, for a divisor of three
// words, with the remainder held as one binary number. The window
// W = R D + u[j], R the remainder so far (below v), has R itself for its
// top three words X, so the guess g is formed from R by shifts, as below;
// and R' = W - g v = (R D + u[j]) - g v lies in (-v, v), below 2^181 in
// size: its value mod 2^192, from three products by D and three by g, is
// exact, and its top bit tells whether g was one too large. The chain from
// one guess to the next is then the products by g, one subtraction of three
// words and the shifts, with no splitting of products into digits of D; the
// remainder is turned into digits of D once, at the end, where it is wanted.
// The quotient digits are those of LongDivideWords; where the remainder is
// wanted, u is left as it leaves u: the remainder in u[0..3), zeros above.
void LongDivideThreeWords(U64* w, U64* u, std::size_t nu, const U64* v, int e, int k,
                          const WordDivisor& top, bool remainder) {
  const Words3 vb = TimesDPlus(TimesDPlus({v[2], 0, 0}, v[1]), v[0]);
  Words3 r = TimesDPlus(TimesDPlus({u[nu - 1], 0, 0}, u[nu - 2]), u[nu - 3]);
  for (std::size_t j = nu - 3; j-- > 0;) {
    U64 xt1, xt0;
    if (e != 0) {
      xt1 = (r.w2 << (64 - e)) | (r.w1 >> e);
      xt0 = (r.w1 << (64 - e)) | (r.w0 >> e);
    } else {
      // r.w2 is zero here, as R < v < 2^64 D.
      xt1 = (r.w1 << k) | ((r.w0 >> 1) >> (63 - k));
      xt0 = r.w0 << k;
    }
    U64 g = std::min<U64>(top.Quotient(xt1, xt0), kD - 1);
    const Words3 x = TimesDPlus(r, u[j]);
    const U128 c = static_cast<U128>(g) * vb.w0;
    const U128 d = static_cast<U128>(g) * vb.w1 + static_cast<U64>(c >> 64);
    const U64 s2 = g * vb.w2 + static_cast<U64>(d >> 64);
    const U128 x10 = (static_cast<U128>(x.w1) << 64) | x.w0;
    const U128 s10 = (static_cast<U128>(static_cast<U64>(d)) << 64) | static_cast<U64>(c);
    const U128 n10 = x10 - s10;
    U64 n2 = x.w2 - s2 - static_cast<U64>(x10 < s10);
    U128 n = n10;
    if ((n2 >> 63) != 0) {
      // One too large: W - g v is in (-v, 0), and one v brings it back.
      --g;
      const U128 v10 = (static_cast<U128>(vb.w1) << 64) | vb.w0;
      n = n10 + v10;
      n2 += vb.w2 + static_cast<U64>(n < v10);
      assert((n2 >> 63) == 0);
    }
    r = {static_cast<U64>(n), static_cast<U64>(n >> 64), n2};
    assert(r.w2 < vb.w2 || (r.w2 == vb.w2 && ((static_cast<U128>(r.w1) << 64) | r.w0) <
                                                 ((static_cast<U128>(vb.w1) << 64) | vb.w0)));
    w[j] = g;
  }
  if (!remainder) return;
  // R < v < D^3 in digits of D. With s = floor(R / 2^116) < 2^64 and
  // c = floor(2^180 / D^2) < 2^61, t = floor(s c / 2^64) is at most
  // s 2^116 / D^2 <= R / D^2 and above (R - 2^116) / D^2 - 1 - 1 >
  // R / D^2 - 3: floor(R / D^2) is t, t + 1 or t + 2, and R - t D^2 < 3 D^2
  // is exact in 128 bits. Two tests mend t; the rest, below D^2, splits
  // into u[1] and u[0].
  constexpr U128 kD2 = static_cast<U128>(kD) * kD;
  constexpr U64 kTopReciprocal = [] {
    const U128 high = (U128{1} << 116) / kD;
    const U128 rest = (U128{1} << 116) % kD;
    return static_cast<U64>(((high << 64) + (rest << 64) / kD) / kD);
  }();
  const U64 s = (r.w2 << 12) | (r.w1 >> 52);
  U64 t = static_cast<U64>((static_cast<U128>(s) * kTopReciprocal) >> 64);
  U128 rest = ((static_cast<U128>(r.w1) << 64) | r.w0) - static_cast<U128>(t) * kD2;
  for (int i = 0; i < 2; ++i) {
    const U64 over = static_cast<U64>(rest >= kD2);
    t += over;
    rest -= kD2 & -static_cast<U128>(over);
  }
  u[2] = t;
  u[1] = SplitHigh(rest, u[0]);
  for (std::size_t i = 3; i < nu; ++i) u[i] = 0;
}

void LongDivideWords(U64* w, U64* u, std::size_t nu, const U64* v, std::size_t nv, bool remainder) {
  const U128 y = static_cast<U128>(v[nv - 1]) * kD + v[nv - 2];
  const U64 y_high = static_cast<U64>(y >> 64);
  // Right shift e (1 to 56 bits) when Y takes more than a word, else left
  // shift k (0 to 4 bits).
  const int e = y_high != 0 ? static_cast<int>(bits::BitWidth(y_high)) : 0;
  const int k = y_high != 0 ? 0 : 64 - static_cast<int>(bits::BitWidth(static_cast<U64>(y)));
  // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult): Y >= D > 2^59, so k <= 4
  const WordDivisor top(y_high != 0 ? static_cast<U64>(y >> e) : static_cast<U64>(y) << k);
  if (nv == 3) {
    LongDivideThreeWords(w, u, nu, v, e, k, top, remainder);
    return;
  }
  for (std::size_t j = nu - nv; j-- > 0;) {
    U64* window = u + j;  // nv + 1 words, below v D
    const U64 u2 = window[nv];
    // X = (u2 D + u1) D + u0 = high 2^64 + low, high < 2^117.
    const U128 a = static_cast<U128>(u2) * kD + window[nv - 1];
    const U128 low = static_cast<U128>(static_cast<U64>(a)) * kD + window[nv - 2];
    const U128 high = static_cast<U128>(static_cast<U64>(a >> 64)) * kD + (low >> 64);
    // Xt's two words from X's three (h2, h1, h0), by shifts of a word.
    const U64 h2 = static_cast<U64>(high >> 64), h1 = static_cast<U64>(high);
    const U64 h0 = static_cast<U64>(low);
    U64 xt1, xt0;
    if (e != 0) {
      xt1 = (h2 << (64 - e)) | (h1 >> e);
      xt0 = (h1 << (64 - e)) | (h0 >> e);
    } else {
      // h2 is zero here; (h0 >> 1) >> (63 - k) is h0 >> (64 - k), also for k = 0.
      xt1 = (h1 << k) | ((h0 >> 1) >> (63 - k));
      xt0 = h0 << k;
    }
    const U64 guess = top.Quotient(xt1, xt0);
    const U64 qhat = std::min<U64>(guess, kD - 1);
    // window -= qhat v. Each product qhat v[i] < D^2 splits into a high and
    // a low digit, independently of the others; word i then takes its low
    // digit, the high digit of word i - 1 and a borrow of at most 2:
    // x = window[i] + 2 D - low - high - borrow lies in [0, 3 D).
    U64 borrow = 0;
    U64 high_below = 0;
    for (std::size_t i = 0; i < nv; ++i) {
      U64 lo;
      const U64 hi = SplitHigh(static_cast<U128>(v[i]) * qhat, lo);
      const U64 x = window[i] + 2 * kD - lo - high_below - borrow;
      const U64 digits = static_cast<U64>(x >= kD) + static_cast<U64>(x >= 2 * kD);
      window[i] = x - digits * kD;
      borrow = 2 - digits;
      high_below = hi;
    }
    const U64 taken = high_below + borrow;
    U64 digit = qhat;
    if (taken > u2) {
      // One too large: the window went below zero by less than v; adding v
      // back carries out once, which cancels the borrow.
      --digit;
      U64 carry = 0;
      for (std::size_t i = 0; i < nv; ++i) {
        const U64 t = window[i] + v[i] + carry;
        carry = static_cast<U64>(t >= kD);
        window[i] = t - carry * kD;
      }
      assert(carry == 1 && taken - u2 == 1);
    } else {
      assert(taken == u2);
    }
    window[nv] = 0;
    w[j] = digit;
  }
}

// -1, 0 or 1 as x[0..n) is below, equal to or above y[0..n).
int CompareWords(const U64* x, const U64* y, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return 0;
}

// Words of D from limbs: words[i] = x[2i] + x[2i + 1] B.
std::size_t ToWords(const Limb* x, std::size_t n, U64* words) {
  const std::size_t nw = (n + 1) / 2;
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    words[i / 2] = x[i] + static_cast<U64>(x[i + 1]) * kBase;
  }
  if (n % 2 == 1) words[nw - 1] = x[n - 1];
  return nw;
}

// The low n limbs of words[0 .. (n + 1) / 2).
void ToLimbs(const U64* words, std::size_t n, Limb* x) {
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    const U64 high = words[i / 2] / kBase;
    x[i] = static_cast<Limb>(words[i / 2] - high * kBase);
    x[i + 1] = static_cast<Limb>(high);
  }
  if (n % 2 == 1) x[n - 1] = static_cast<Limb>(words[n / 2] % kBase);
}

// Room in words for the operands of DivRemShort and of the short texts.
constexpr std::size_t kShortWords = (kDivShortLimbs + 1) / 2;

// u[0..nu) div v[0..nv), both normalized, 2 <= nv <= nu: the quotient to
// w[0 .. nu - nv + 1), the remainder left in u[0..nv) where remainder is
// set. u has room for nu + 1 words.
void DivideWords(U64* w, U64* u, std::size_t nu, const U64* v, std::size_t nv, bool remainder) {
  // A zero word on top unless u's top nv words are already below v; the
  // quotient's words above those formed are zero.
  u[nu] = 0;
  w[nu - nv] = 0;
  if (CompareWords(u + nu - nv, v, nv) >= 0) ++nu;
  LongDivideWords(w, u, nu, v, nv, remainder);
}

}  // namespace

void DivRemShort(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* q, Limb* r) {
  assert(nb >= 3 && na >= nb && na <= kDivShortLimbs && b[nb - 1] != 0 && a[na - 1] != 0);
  U64 u[kShortWords + 1];
  U64 v[kShortWords];
  U64 w[kShortWords + 1];
  const std::size_t nu = ToWords(a, na, u);
  const std::size_t nv = ToWords(b, nb, v);
  DivideWords(w, u, nu, v, nv, r != nullptr);
  // The quotient is below B^(na - nb + 1) and the remainder below b: the
  // limbs written hold them whole.
  if (q != nullptr) ToLimbs(w, na - nb + 1, q);
  if (r != nullptr) ToLimbs(u, nb, r);
}

namespace {

// The quotient's or the remainder's text of a and b, digit texts without
// zeros in front with a >= b, b of more than one word and a of at most
// kDivShortLimbs limbs: the words read straight from the texts, divided,
// and written straight into the result.
std::string DivideShortTexts(std::string_view a, std::string_view b, bool quotient) {
  assert(b.size() > kDigitsPerWord && a.size() >= b.size() && LimbsFor(a.size()) <= kDivShortLimbs);
  U64 u[kShortWords + 1];
  U64 v[kShortWords];
  U64 w[kShortWords + 1];
  const std::size_t nu = ReadWords(a, u);
  const std::size_t nv = ReadWords(b, v);
  DivideWords(w, u, nu, v, nv, !quotient);
  const U64* result = quotient ? w : u;
  std::size_t n = quotient ? nu - nv + 1 : nv;
  while (n > 0 && result[n - 1] == 0) --n;
  if (n == 0) return "0";
  const std::size_t digits = WordDigitCount(result, n);
  std::string text(digits, '0');
  WriteWords(result, n, text.data(), digits);
  return text;
}

}  // namespace

#endif  // defined(__SIZEOF_INT128__)

// ---- Any sizes ------------------------------------------------------------------

namespace {

bool UseNewton(std::size_t m, std::size_t nb) {
  return m >= kDivNewtonMinQuotient && nb >= kDivNewtonMinDivisor &&
         static_cast<std::uint64_t>(m) * nb * nb >= kDivNewtonWork;
}

// Asks for the products' scratch of a long division and gives it back (in
// the digit texts' section below).
void ProbeProducts(std::size_t na, std::size_t nb);

}  // namespace

// Divisors of three limbs and more: the scaled operands u (na + 1 limbs)
// and v (nb), the quotient (na - nb + 1), then the chosen division's own.
std::size_t DivRemItch(std::size_t na, std::size_t nb) {
  if (nb <= 2) return 0;
  const std::size_t m = na - nb + 1;
  const std::size_t own = (na + 1) + nb + m;
  // The division runs on na + 1 limbs, or na when the top one drops.
  if (!UseNewton(m, nb)) return own;
  std::size_t newton = 0;
  for (bool quotient_only : {false, true}) {
    newton = std::max({newton, DivRemNewtonItch(na + 1, nb, quotient_only),
                       DivRemNewtonItch(na, nb, quotient_only)});
  }
  return own + newton;
}

void DivRem(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* q, Limb* r,
            Limb* scratch) {
  assert(nb >= 1 && na >= nb && b[nb - 1] != 0 && a[na - 1] != 0);
  const std::size_t m = na - nb + 1;
  if (nb <= 2) {
    const DoubleLimb d = nb == 1 ? b[0] : static_cast<DoubleLimb>(b[1]) * kBase + b[0];
    DoubleLimb rd;
    if (q == nullptr) {
      rd = ModTwoLimbs(a, na, d);
    } else if (nb == 1) {
      rd = DivRemWord(q, a, na, static_cast<Limb>(d));
    } else {
      // The top limb is below d, so the quotient has na - 1 limbs.
      rd = DivRemPairs(q, a, na - 1, d, a[na - 1]);
    }
    if (r != nullptr) {
      r[0] = static_cast<Limb>(rd % kBase);
      if (nb == 2) r[1] = static_cast<Limb>(rd / kBase);
    }
    return;
  }
  Limb* u = scratch;
  Limb* v = u + na + 1;
  Limb* quotient = v + nb;
  Limb* rest = quotient + m;
  // a's top nb limbs below b leave a quotient of m - 1 limbs.
  const bool top_below = CompareN(a + na - nb, b, nb) < 0;
  if (!UseNewton(top_below ? m - 1 : m, nb)) {
#if defined(__SIZEOF_INT128__)
    if (na <= kDivShortLimbs) {
      DivRemShort(a, na, b, nb, q, r);
      return;
    }
#endif
    // Long division needs no scaling: u = a, with a zero limb on top when
    // a's top nb limbs are not below b.
    std::copy(a, a + na, u);
    u[na] = 0;
    if (top_below) quotient[m - 1] = 0;
    DivRemBasic(quotient, u, top_below ? na : na + 1, b, nb);
    if (q != nullptr) std::copy(quotient, quotient + m, q);
    if (r != nullptr) std::copy(u, u + nb, r);
    return;
  }
  // Scale by f = floor(B / (b_top + 1)). Then b f < (b_top + 1) f B^(nb-1)
  // <= B^nb, so b keeps nb limbs, and its top limb is at least b_top f >=
  // B/2. For b_top >= B/2, f = 1. Otherwise let x = b_top + 1, in [2, B/2]:
  // B = f x + rho with 0 <= rho <= x - 1, so b_top f = B - f - rho, and
  // f + rho <= B/x + x - 1. Inside the range that is below B/2 + 1, so the
  // integer f + rho is at most B/2; at the ends, x = 2 gives f = B/2 and
  // x = B/2 gives f = 2, both with rho = 0.
  const Limb f = kBase / (b[nb - 1] + 1);
  if (f == 1) {
    std::copy(b, b + nb, v);
    std::copy(a, a + na, u);
    u[na] = 0;
  } else {
    [[maybe_unused]] const Limb vcarry = MulWord(v, b, nb, f);
    assert(vcarry == 0);
    u[na] = MulWord(u, a, na, f);
  }
  // u < B^na f and v >= B^(nb-1) f, so u's top nb limbs are below v. Drop
  // u's top limb when it is zero and the nb below it are still below v:
  // the quotient's top limb is then zero.
  std::size_t nu = na + 1;
  if (u[na] == 0 && CompareN(u + na - nb, v, nb) < 0) {
    --nu;
    quotient[m - 1] = 0;
  }
  DivRemNewton(quotient, u, nu, v, nb, rest, r == nullptr);
  if (q != nullptr) std::copy(quotient, quotient + m, q);
  if (r != nullptr) {
    // The scaled remainder is f (a mod b): dividing by f is exact.
    if (f == 1) {
      std::copy(u, u + nb, r);
    } else {
      [[maybe_unused]] const Limb left = DivRemWord(r, u, nb, f);
      assert(left == 0);
    }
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
  } else {
    if (q != nullptr) quo.resize(na - nb + 1);
    if (r != nullptr) rem.resize(nb);
    std::unique_ptr<Limb[]> scratch(new Limb[DivRemItch(na, nb)]);
    ProbeProducts(na, nb);
    DivRem(a.data(), na, b.data(), nb, q != nullptr ? quo.data() : nullptr,
           r != nullptr ? rem.data() : nullptr, scratch.get());
    Normalize(quo);
    Normalize(rem);
  }
  if (q != nullptr) *q = std::move(quo);
  if (r != nullptr) *r = std::move(rem);
}

// ---- Digit texts ------------------------------------------------------------------

namespace {

// Limbs for one division of texts: on the stack up to kDivStackLimbs, else
// on the heap, allocated once at the start.
class Workspace {
 public:
  explicit Workspace(std::size_t n) {
    if (n > kDivStackLimbs) heap_.reset(new Limb[n]);
  }
  Limb* data() { return heap_ ? heap_.get() : stack_; }

 private:
  Limb stack_[kDivStackLimbs];
  std::unique_ptr<Limb[]> heap_;
};

// Division by a reciprocal multiplies through Multiply and MultiplyWrapped,
// which allocate their own scratch: at most 4 limbs a point of a transform
// of at most 2 (t + 1) points for the reciprocal's wrap-around products,
// and as much for its other products, t <= nb the reciprocal's length. So
// that a division too long for the memory fails with std::bad_alloc at the
// start, not in the middle, long ones ask for 8 (nb + 2) limbs once and
// give them back before the work starts.
void ProbeProducts(std::size_t na, std::size_t nb) {
  if (nb < kDivProbeLimbs || !UseNewton(na - nb, nb)) return;
  std::unique_ptr<Limb[]> probe(new Limb[8 * (nb + 2)]);
}

// -1, 0 or 1 as the value of a is below, equal to or above that of b, both
// without zeros in front.
int CompareTexts(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return (c > 0) - (c < 0);
}

enum class Want { kQuotient, kRemainder };

#if DIGITEXT_DIVIDE_AVX2

// The quotient of a by a divisor of at most 18 digits, text to text, where
// the processor has AVX2. The chain of pair steps, which no step can start
// before the last has ended, does nothing but the steps themselves: each
// leaves its qh and its lazy remainder rs. Vector rounds beside it read the
// dividend's pairs of limbs and make and write the quotient's limbs, work
// that does not wait for the chain, a block of kDivStreamBlock limbs at a
// time from the top, in a pipeline: while the chain works on block k,
// block k + 1 is read, block k - 1's quotient limbs made from its steps,
// and block k - 2's written. Nothing is held but the result and a few
// blocks.

constexpr std::size_t kStreamPairs = kDivStreamBlock / 2;
static_assert(kStreamPairs % 4 == 0, "a block is whole rounds of four pairs");

// The divisor's multiples ds, 2 ds and 3 ds less 2^63, for signed
// comparisons that stand for unsigned ones (3 ds < 2^64).
struct ExcessBounds {
  __m256i ds1, ds2, ds3;
};

DIGITEXT_AVX2 inline ExcessBounds BoundsOf(U64 ds) {
  constexpr U64 kBias = U64{1} << 63;
  return {_mm256_set1_epi64x(static_cast<long long>(ds ^ kBias)),
          _mm256_set1_epi64x(static_cast<long long>((2 * ds) ^ kBias)),
          _mm256_set1_epi64x(static_cast<long long>((3 * ds) ^ kBias))};
}

// The quotient's eight limbs of four pair steps, from their qh[0..4) and
// the lazy remainders rs[0..4) they left, with rs[4] the one the first of
// them (the highest) came in with: pair j of the quotient is qh[j] +
// excess(rs[j]) - excess(rs[j + 1]) B^2 (see DivRemPairs), split into its
// high and low limb as pair div B and pair mod B.
//
// The excess counts rs >= k ds for k = 1, 2, 3; the masks of rs < k ds are
// all ones (-1) or zero. The split: with pair < B^2 < 2^60, t = pair div
// 2^9 < 2^51 is exact as a double, and B = 2^9 5^9, so pair div B = floor(t
// / 5^9). The double quotient of t by 5^9 is t / 5^9 rounded once, off by
// at most 2^-23 (t / 5^9 < 2^31); t / 5^9 is an integer or at least 5^-9 >
// 2^-21 from one, so its floor is the floor of the exact quotient. Integers
// below 2^52 go to doubles and back by adding 2^52 in the other domain.
DIGITEXT_AVX2 inline __m256i QuotientLimbs(const U64* qh, const U64* rs, const ExcessBounds& b) {
  const __m256i bias = _mm256_set1_epi64x(std::numeric_limits<long long>::min());  // 2^63
  const __m256i base2 = _mm256_set1_epi64x(static_cast<long long>(kBase2));
  const __m256i two52_bits = _mm256_set1_epi64x(0x4330000000000000);
  const __m256d two52 = _mm256_set1_pd(4503599627370496.0);
  const __m256i out =
      _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rs)), bias);
  const __m256i in =
      _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rs + 1)), bias);
  // excess_out = 3 + the three masks of out; excess_in B^2 = B^2 for each
  // k with in >= k ds.
  const __m256i excess_out = _mm256_add_epi64(
      _mm256_add_epi64(_mm256_cmpgt_epi64(b.ds1, out), _mm256_cmpgt_epi64(b.ds2, out)),
      _mm256_sub_epi64(_mm256_cmpgt_epi64(b.ds3, out), _mm256_set1_epi64x(-3)));
  const __m256i in_b2 =
      _mm256_add_epi64(_mm256_add_epi64(_mm256_andnot_si256(_mm256_cmpgt_epi64(b.ds1, in), base2),
                                        _mm256_andnot_si256(_mm256_cmpgt_epi64(b.ds2, in), base2)),
                       _mm256_andnot_si256(_mm256_cmpgt_epi64(b.ds3, in), base2));
  const __m256i pair = _mm256_sub_epi64(
      _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(qh)), excess_out),
      in_b2);
  const __m256d t = _mm256_sub_pd(
      _mm256_castsi256_pd(_mm256_or_si256(_mm256_srli_epi64(pair, 9), two52_bits)), two52);
  const __m256d high_d = _mm256_round_pd(_mm256_div_pd(t, _mm256_set1_pd(1953125.0)),
                                         _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  const __m256i high =
      _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(high_d, two52)), two52_bits);
  const __m256i low = _mm256_sub_epi64(pair, _mm256_mul_epu32(high, _mm256_set1_epi64x(kBase)));
  return _mm256_or_si256(low, _mm256_slli_epi64(high, 32));
}

// c[0 .. kStreamPairs) = the pairs of limbs [lo, lo + kDivStreamBlock) of
// a, the pair steps' input (x: room for the block's limbs). The vector
// rounds alone where every limb's 16 characters lie in a; else the block's
// limbs by ReadLimbs, then paired.
DIGITEXT_AVX2 inline void ReadPairs(std::string_view a, std::size_t lo, Limb* x, U64* c) {
  if (kDigitsPerLimb * (lo + kDivStreamBlock) + 7 <= a.size()) {
    const char* e = a.data() + a.size() - kDigitsPerLimb * lo;
    for (std::size_t r = 0; r < kStreamPairs / 4; ++r) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + 4 * r),
                          avx2::FourPairs(e - 8 * kDigitsPerLimb * r));
    }
    return;
  }
  ReadLimbs(a, lo, lo + kDivStreamBlock, x);
  const __m256i low_half = _mm256_set1_epi64x(0xFFFFFFFF);
  for (std::size_t j = 0; j < kStreamPairs; j += 4) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + 2 * j));
    const __m256i high = _mm256_mul_epu32(_mm256_srli_epi64(v, 32), _mm256_set1_epi64x(kBase));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + j),
                        _mm256_add_epi64(_mm256_and_si256(v, low_half), high));
  }
}

// q[0 .. kDivStreamBlock) = the quotient's limbs of a block, from its
// steps.
DIGITEXT_AVX2 inline void QuotientBlock(const U64* qh, const U64* rs, const ExcessBounds& bounds,
                                        Limb* q) {
  for (std::size_t r = 0; r < kStreamPairs / 4; ++r) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + 8 * r),
                        QuotientLimbs(qh + 4 * r, rs + 4 * r, bounds));
  }
}

// For a >= b, both without zeros in front, b at most 18 digits.
DIGITEXT_AVX2 std::string QuotientOfShortDivisor(std::string_view a, std::string_view b) {
  assert(b.size() <= kDigitsPerWord && CompareTexts(a, b) >= 0);
  constexpr std::size_t kBlock = kDivStreamBlock;
  constexpr std::size_t kPairs = kStreamPairs;
  const std::size_t n = a.size();
  // As many digits as a has beyond b's, one more when a's first b.size()
  // are at least b.
  const std::size_t width = n - b.size() + (a.compare(0, b.size(), b) >= 0 ? 1 : 0);
  std::string text(width, '0');
  U64 d = 0;
  for (const char c : b) d = d * 10 + static_cast<U64>(c - '0');
  // b has no zeros in front, so d >= 1 already; the max says so to the
  // static analyser.
  const PairDivisor p(std::max<U64>(d, 1));
  const ExcessBounds bounds = BoundsOf(p.ds);
  // Block k (from the top) is limbs [lo(k), lo(k) + kBlock); the top one
  // reaches above a's limbs, which read as zero limbs on top and leave zero
  // quotient limbs there, which are not written.
  const std::size_t blocks = (LimbsFor(n) + kBlock - 1) / kBlock;
  const auto lo = [&](std::size_t k) { return (blocks - 1 - k) * kBlock; };
  Limb limbs[kBlock];
  U64 c[2][kPairs];
  U64 qh[2][kPairs];
  U64 rs[2][kPairs + 1];  // rs[.][kPairs]: the remainder the block came in with
  Limb q[2][kBlock];
  const auto write = [&](std::size_t k) {
    WriteLimbs(q[k % 2], lo(k), lo(k) + kBlock, text.data(), width);
  };
  U64 r = 0;
  ReadPairs(a, lo(0), limbs, c[0]);
  for (std::size_t k = 0; k < blocks; ++k) {
    const U64* in = c[k % 2];
    U64* steps = qh[k % 2];
    U64* left = rs[k % 2];
    left[kPairs] = r;
    // The next block is read halfway through this one's steps, so that the
    // vector rounds mix with the steps in the processor's window.
    for (std::size_t j = kPairs; j-- > kPairs / 2;) {
      steps[j] = PairStep(p, r, in[j]);
      left[j] = r;
    }
    if (k + 1 < blocks) ReadPairs(a, lo(k + 1), limbs, c[(k + 1) % 2]);
    for (std::size_t j = kPairs / 2; j-- > 0;) {
      steps[j] = PairStep(p, r, in[j]);
      left[j] = r;
    }
    // A block's quotient limbs are made one block after its steps and
    // written one block after that: a vector load of values stored just
    // before waits for the stores to retire, and they retire only after
    // the chain before them in program order.
    if (k >= 1) QuotientBlock(qh[(k - 1) % 2], rs[(k - 1) % 2], bounds, q[(k - 1) % 2]);
    if (k >= 2) write(k - 2);
  }
  QuotientBlock(qh[(blocks - 1) % 2], rs[(blocks - 1) % 2], bounds, q[(blocks - 1) % 2]);
  if (blocks >= 2) write(blocks - 2);
  write(blocks - 1);
  return text;
}
#endif  // DIGITEXT_DIVIDE_AVX2

std::string DivideTexts(std::string_view a, std::string_view b, Want want) {
  assert(!a.empty() && !b.empty() && (a.size() == 1 || a[0] != '0') && b[0] != '0');
  if (CompareTexts(a, b) < 0) return want == Want::kQuotient ? "0" : std::string(a);
#if DIGITEXT_DIVIDE_AVX2
  if (want == Want::kQuotient && b.size() <= kDigitsPerWord && a.size() >= kDivStreamDigits &&
      HasVectorConversions()) {
    return QuotientOfShortDivisor(a, b);
  }
#endif
  const std::size_t na = LimbsFor(a.size());
  const std::size_t nb = LimbsFor(b.size());
  const std::size_t m = na - nb + 1;
#if defined(__SIZEOF_INT128__)
  // Where DivRem would take the long division in words anyway.
  if (b.size() > kDigitsPerWord && na <= kDivShortLimbs && !UseNewton(m, nb)) {
    return DivideShortTexts(a, b, want == Want::kQuotient);
  }
#endif
  const std::size_t out = want == Want::kQuotient ? m : nb;
  // Everything the call holds is had before the work starts: the limbs, the
  // result's text, and (by ProbeProducts) room for the products' own.
  Workspace work(na + nb + out + DivRemItch(na, nb));
  std::string text;
  text.reserve(want == Want::kQuotient ? a.size() - b.size() + 1 : b.size());
  ProbeProducts(na, nb);
  Limb* x = work.data();
  Limb* y = x + na;
  Limb* result = y + nb;
  [[maybe_unused]] const std::size_t nx = FromDigits(a, x);
  [[maybe_unused]] const std::size_t ny = FromDigits(b, y);
  assert(nx == na && ny == nb);
  if (want == Want::kQuotient) {
    DivRem(x, na, y, nb, result, nullptr, result + out);
  } else {
    DivRem(x, na, y, nb, nullptr, result, result + out);
  }
  const std::size_t n = NormalizedLength(result, out);
  if (n == 0) return "0";
  text.resize(DigitCount(result, n));  // within the capacity reserved
  WriteDigits(result, n, text.data(), text.size());
  return text;
}

}  // namespace

std::string QuotientDigits(std::string_view a, std::string_view b) {
  return DivideTexts(a, b, Want::kQuotient);
}

std::string RemainderDigits(std::string_view a, std::string_view b) {
  return DivideTexts(a, b, Want::kRemainder);
}

}  // namespace digitext::limbs
