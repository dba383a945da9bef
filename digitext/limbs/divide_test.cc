// The division engine, one algorithm against another. Long division
// (DivRemBasic) is the oracle for the word and two-limb divisions and for
// division by a reciprocal, which is tried at every small size (each
// reciprocal length around its base case, one block or many), around the
// sizes where DivRem switches, and at the largest sizes; the reciprocal is
// checked against its defining bounds. DivRem is held to q b + r = a with
// r < b on random operands, and to known answers on crafted ones: divisors
// whose guesses need both corrections and the add-back, dividends of all
// (10^9 - 1) limbs, divisors 10^(9k) - 1 and 10^(9k), a = b, a < b and exact
// multiples. Random operands are seeded; failures print the sizes, the fill
// and the seed.
#include "digitext/limbs/divide.h"

#include <gtest/gtest.h>

#if defined(DIGITEXT_TEST_GMP)
#include <gmp.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "digitext/limbs/kernels.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/thresholds.h"
#include "digitext/testing/limbs.h"

// Heap accounting for MemoryTest.PeakBytesPerDigit: while g_counting is
// set, the bytes held and their most.
namespace {
bool g_counting = false;
std::size_t g_held = 0;
std::size_t g_peak = 0;

void* Counted(std::size_t n) {
  void* p = std::malloc(n + 16);  // the size in front, 16 bytes to keep the alignment
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  if (g_counting) {
    g_held += n;
    g_peak = std::max(g_peak, g_held);
  }
  return static_cast<char*>(p) + 16;
}

void Uncounted(void* p) noexcept {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - 16;
  if (g_counting) g_held -= *static_cast<std::size_t*>(block);
  std::free(block);
}
}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace digitext::limbs {
namespace {

constexpr std::uint64_t kSeed = 20240612;
constexpr Limb kMax = kBase - 1;
constexpr std::size_t kGuardLimbs = 2;

// ---- operands -------------------------------------------------------------------

constexpr Fill kFills[] = {Fill::kRandom, Fill::kMaximal, Fill::kSparse, Fill::kTopHalf};

// A normalized number of n limbs. kTopHalf gives a top limb of exactly
// kBase / 2 over random limbs; kSparse mixes zeros, kMax and random limbs.
// A zero top limb is drawn again until it is not.
Natural MakeNumber(std::size_t n, Fill fill, std::mt19937_64& rng) {
  Natural x = MakeOperand(n, fill, rng);
  std::uniform_int_distribution<Limb> limb(0, kMax);
  if (n > 0) {
    while (x[n - 1] == 0) x[n - 1] = limb(rng);
  }
  return x;
}

std::string Describe(std::size_t na, std::size_t nb, Fill fill, std::uint64_t seed) {
  return std::to_string(na) + " / " + std::to_string(nb) + " limbs, " + FillName(fill) + ", seed " +
         std::to_string(seed);
}

// ---- running the algorithms ---------------------------------------------------------

struct QuoRem {
  Natural q, r;
};

bool operator==(const QuoRem& x, const QuoRem& y) { return x.q == y.q && x.r == y.r; }

struct QuoRemTexts {
  std::string q, r;
};

// A number's digits, or for a long one its limb count and both ends.
std::string Show(const Natural& x) {
  const std::string digits = ToCanonicalDigits(x);
  if (digits.size() <= 60) return digits;
  return digits.substr(0, 20) + "..." + digits.substr(digits.size() - 20) + " (" +
         std::to_string(x.size()) + " limbs)";
}

std::ostream& operator<<(std::ostream& os, const QuoRem& x) {
  return os << "q = " << Show(x.q) << ", r = " << Show(x.r);
}

// A buffer of n limbs framed by guard limbs that must come back untouched.
class Guarded {
 public:
  explicit Guarded(std::size_t n) : v_(n + 2 * kGuardLimbs, kGuard) {
    std::fill(v_.begin() + kGuardLimbs, v_.end() - kGuardLimbs, 0);
  }
  Limb* data() { return v_.data() + kGuardLimbs; }
  // The contents, after checking the guards.
  Natural Take() const {
    for (std::size_t g = 0; g < kGuardLimbs; ++g) {
      EXPECT_EQ(v_[g], kGuard) << "written below the buffer";
      EXPECT_EQ(v_[v_.size() - 1 - g], kGuard) << "written above the buffer";
    }
    return Natural(v_.begin() + kGuardLimbs, v_.end() - kGuardLimbs);
  }

 private:
  std::vector<Limb> v_;
};

Natural Normalized(Natural x) {
  Normalize(x);
  return x;
}

// A division with DivRemBasic's contract.
using SpanDivision =
    std::function<void(Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv)>;

const SpanDivision kBasic = DivRemBasic;
const SpanDivision kNewton = [](Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv) {
  DivRemNewton(q, u, nu, v, nv);
};

// f on operands scaled the way DivRem scales them, in guarded buffers.
QuoRem ByAlgorithm(const Natural& a, const Natural& b, const SpanDivision& f) {
  const std::size_t na = a.size();
  const std::size_t nb = b.size();
  if (Compare(a.data(), na, b.data(), nb) < 0) return {{}, a};
  const Limb scale = kBase / (b[nb - 1] + 1);
  Natural v(nb);
  EXPECT_EQ(MulWord(v.data(), b.data(), nb, scale), 0u);
  Guarded u(na + 1);
  u.data()[na] = MulWord(u.data(), a.data(), na, scale);
  Guarded q(na + 1 - nb);
  f(q.data(), u.data(), na + 1, v.data(), nb);
  Natural rem = u.Take();
  for (std::size_t i = nb; i < rem.size(); ++i) EXPECT_EQ(rem[i], 0u) << "limb " << i << " of u";
  rem.resize(nb);
  EXPECT_EQ(DivRemWord(rem.data(), rem.data(), nb, scale), 0u) << "scaled remainder";
  return {Normalized(q.Take()), Normalized(rem)};
}

QuoRem ByBasic(const Natural& a, const Natural& b) { return ByAlgorithm(a, b, kBasic); }

QuoRem ByDivRem(const Natural& a, const Natural& b) {
  QuoRem out{{kGuard}, {kGuard}};  // DivRem must replace what is there
  DivRem(a, b, &out.q, &out.r);
  return out;
}

// DivRem on spans with every output and the scratch in guarded buffers of
// exactly the sizes the contract names: the quotient alone, the remainder
// alone, and both, which must agree.
QuoRem BySpans(const Natural& a, const Natural& b) {
  const std::size_t na = a.size();
  const std::size_t nb = b.size();
  if (na < nb) return {{}, a};
  QuoRem both;
  for (int want = 0; want < 3; ++want) {  // 0 both, 1 quotient, 2 remainder
    Guarded q(na - nb + 1);
    Guarded r(nb);
    Guarded scratch(DivRemItch(na, nb));
    DivRem(a.data(), na, b.data(), nb, want == 2 ? nullptr : q.data(),
           want == 1 ? nullptr : r.data(), scratch.data());
    scratch.Take();
    if (want == 0) {
      both = {Normalized(q.Take()), Normalized(r.Take())};
    } else if (want == 1) {
      EXPECT_EQ(Normalized(q.Take()), both.q) << "quotient alone";
    } else {
      EXPECT_EQ(Normalized(r.Take()), both.r) << "remainder alone";
    }
  }
  return both;
}

// Newton's division asked for the quotient alone, on operands scaled as
// DivRem scales them.
Natural NewtonQuotient(const Natural& a, const Natural& b) {
  const std::size_t na = a.size();
  const std::size_t nb = b.size();
  const Limb scale = kBase / (b[nb - 1] + 1);
  Natural v(nb);
  EXPECT_EQ(MulWord(v.data(), b.data(), nb, scale), 0u);
  Natural u(na + 1);
  u[na] = MulWord(u.data(), a.data(), na, scale);
  Guarded q(na + 1 - nb);
  Guarded scratch(DivRemNewtonItch(na + 1, nb, true));
  DivRemNewton(q.data(), u.data(), na + 1, v.data(), nb, scratch.data(), true);
  scratch.Take();
  return Normalized(q.Take());
}

// q b + r == a and r < b.
void ExpectIdentity(const Natural& a, const Natural& b, const QuoRem& got) {
  EXPECT_LT(Compare(got.r.data(), got.r.size(), b.data(), b.size()), 0) << "r >= b";
  Natural back(got.q.size() + b.size() + 1, 0);
  Multiply(got.q.data(), got.q.size(), b.data(), b.size(), back.data());
  ASSERT_LE(got.r.size(), b.size());
  const Limb carry = AddN(back.data(), back.data(), got.r.data(), got.r.size());
  EXPECT_EQ(AddWord(back.data() + got.r.size(), back.size() - got.r.size(), carry), 0u);
  EXPECT_EQ(Normalized(back), a) << "q b + r != a";
}

// B^k as a number: k zero limbs and a one.
Natural PowerOfBase(std::size_t k) {
  Natural x(k + 1, 0);
  x[k] = 1;
  return x;
}

// ---- divisors below 10^18 -------------------------------------------------------------

TEST(DivRemWordTest, AgainstLongDivision) {
  std::mt19937_64 rng(kSeed);
  const Limb divisors[] = {1,
                           2,
                           3,
                           7,
                           10,
                           999'999'937,
                           kMax,
                           kBase / 2,
                           kBase / 2 - 1,
                           kBase / 2 + 1,
                           1u << 29,
                           (1u << 29) - 1,
                           65536,
                           65535,
                           123'456'789};
  Sizes sizes;
  for (std::size_t n = 0; n <= kDivPairsThreshold + 3; ++n) sizes.push_back(n);
  for (std::size_t n : Sizes{31, 32, 33, 100, 1001, 3641}) sizes.push_back(n);
  for (std::size_t n : sizes) {
    for (Fill fill : kFills) {
      const Natural a = MakeNumber(n, fill, rng);
      for (Limb w : divisors) {
        SCOPED_TRACE(Describe(n, 1, fill, kSeed) + ", w = " + std::to_string(w));
        Guarded q(n);
        const Limb r = DivRemWord(q.data(), a.data(), n, w);
        const QuoRem want = ByBasic(a, Natural{w});
        ASSERT_EQ((QuoRem{Normalized(q.Take()), Normalized(Natural{r})}), want);
        // In place: q = a.
        Natural inplace = a;
        EXPECT_EQ(DivRemWord(inplace.data(), inplace.data(), n, w), r);
        EXPECT_EQ(Normalized(inplace), want.q);
      }
    }
  }
}

TEST(DivRemTwoLimbsTest, AgainstLongDivision) {
  std::mt19937_64 rng(kSeed + 1);
  const DoubleLimb b2 = DoubleLimb{kBase} * kBase;
  // Both ends of the range, the powers of two where the reciprocal's shift
  // changes, and divisors below kBase, which go to DivRemWord.
  std::vector<DoubleLimb> divisors = {kBase,
                                      kBase + 1,
                                      2 * DoubleLimb{kBase} - 1,
                                      b2 - 1,
                                      b2 / 2,
                                      b2 / 2 - 1,
                                      b2 - kBase,
                                      DoubleLimb{1} << 59,
                                      (DoubleLimb{1} << 59) - 1,
                                      DoubleLimb{1} << 32,
                                      (DoubleLimb{1} << 32) - 1,
                                      100'000'000'000'000'000ULL,
                                      9'999'999'999ULL,
                                      1,
                                      kMax};
  for (int i = 0; i < 8; ++i) divisors.push_back(kBase + rng() % (b2 - kBase));
  for (std::size_t n : Sizes{0, 1, 2, 3, 4, 5, 16, 17, 100, 3641}) {
    for (Fill fill : kFills) {
      const Natural a = MakeNumber(n, fill, rng);
      for (DoubleLimb d : divisors) {
        SCOPED_TRACE(Describe(n, 2, fill, kSeed + 1) + ", d = " + std::to_string(d));
        const Natural b = Normalized({static_cast<Limb>(d % kBase), static_cast<Limb>(d / kBase)});
        Guarded q(n);
        const DoubleLimb r = DivRemTwoLimbs(q.data(), a.data(), n, d);
        const QuoRem want = ByBasic(a, b);
        ASSERT_EQ((QuoRem{Normalized(q.Take()), Normalized({static_cast<Limb>(r % kBase),
                                                            static_cast<Limb>(r / kBase)})}),
                  want);
        Natural inplace = a;
        EXPECT_EQ(DivRemTwoLimbs(inplace.data(), inplace.data(), n, d), r);
        EXPECT_EQ(Normalized(inplace), want.q);
      }
    }
  }
}

// ---- long division --------------------------------------------------------------------

// Divisors v whose low limbs L = v mod B^(nv-2) are large, and dividends
// a = Q T B^(nv-2), where T is v's top two limbs. The 3-by-2 guess from
// a's top three limbs is exactly Q, but Q v > a, so the add-back must run:
// q = Q - 1 and r = v - Q L (known, as Q L < B^(nv-2) B <= v). With v's
// second limb kMax and Q near B, the 2-by-1 guess is two above Q and the
// refinement runs twice first.
TEST(LongDivisionTest, GuessCorrectionsAndAddBack) {
  struct Row {
    std::size_t nv;
    Limb top, second, low, q;
  };
  const Row rows[] = {
      {3, kBase / 2, kMax, kMax, kMax},       {3, kBase / 2, kMax, kMax, kMax - 1},
      {3, kBase / 2, 0, kMax, kMax},          {3, kMax, kMax, kMax, kMax},
      {4, kBase / 2, kMax, 1, kBase / 2 + 3}, {5, kBase / 2 + 1, 12345, 999'000'000, kMax},
      {17, kBase / 2, kMax, kMax, kMax},      {100, 700'000'000, kMax, kMax, 1'000'000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("nv = " + std::to_string(row.nv) + ", Q = " + std::to_string(row.q));
    Natural v(row.nv, row.low);
    v[row.nv - 1] = row.top;
    v[row.nv - 2] = row.second;
    const Natural low(v.begin(), v.end() - 2);  // L
    // a = Q T B^(nv-2): the top two limbs of v, times Q, shifted.
    Natural a(row.nv + 1, 0);
    a[row.nv] = MulWord(a.data() + row.nv - 2, v.data() + row.nv - 2, 2, row.q);
    a = Normalized(a);
    // r = v - Q L.
    Natural ql(row.nv - 1);
    ql[row.nv - 2] = MulWord(ql.data(), low.data(), low.size(), row.q);
    Natural r = v;
    ASSERT_EQ(Sub(r.data(), v.data(), v.size(), ql.data(), ql.size()), 0u);
    const QuoRem want{Normalized({row.q - 1}), Normalized(r)};
    EXPECT_EQ(ByBasic(a, v), want);
    EXPECT_EQ(ByDivRem(a, v), want);
    // The same window under other limbs: q and r are then checked by the
    // identity and against division by a reciprocal.
    Natural longer(row.nv + 41, kMax);
    std::copy(a.begin(), a.end(), longer.begin() + 40);
    longer = Normalized(longer);
    const QuoRem basic = ByBasic(longer, v);
    ExpectIdentity(longer, v, basic);
    EXPECT_EQ(ByAlgorithm(longer, v, kNewton), basic);
  }
}

// ---- long division in pairs of limbs ---------------------------------------------------------

#if defined(__SIZEOF_INT128__)

// DivRemShort in guarded buffers, both outputs and each alone, against long
// division in limbs.
void ExpectShortAsBasic(const Natural& a, const Natural& b) {
  const std::size_t na = a.size();
  const std::size_t nb = b.size();
  const QuoRem want = ByBasic(a, b);
  for (int part = 0; part < 3; ++part) {  // 0 both, 1 quotient, 2 remainder
    Guarded q(na - nb + 1);
    Guarded r(nb);
    DivRemShort(a.data(), na, b.data(), nb, part == 2 ? nullptr : q.data(),
                part == 1 ? nullptr : r.data());
    const Natural got_q = Normalized(q.Take());
    const Natural got_r = Normalized(r.Take());
    if (part != 2) {
      ASSERT_EQ(got_q, want.q) << "quotient, " << want;
    }
    if (part != 1) {
      ASSERT_EQ(got_r, want.r) << "remainder, " << want;
    }
  }
}

TEST(ShortDivisionTest, EveryLengthPairAgainstLongDivision) {
  std::mt19937_64 rng(kSeed);
  for (std::size_t na = 3; na <= kDivShortLimbs; ++na) {
    for (std::size_t nb = 3; nb <= na; ++nb) {
      for (Fill fill : kFills) {
        for (Fill divisor_fill : {Fill::kRandom, Fill::kMaximal, Fill::kSparse}) {
          SCOPED_TRACE(Describe(na, nb, fill, kSeed));
          ExpectShortAsBasic(MakeNumber(na, fill, rng), MakeNumber(nb, divisor_fill, rng));
        }
      }
    }
  }
}

// Divisors whose top limb is 1 or B - 1, powers of the base, all nines,
// and dividends just below or at a multiple of the divisor.
TEST(ShortDivisionTest, EdgeDivisors) {
  std::mt19937_64 rng(kSeed + 1);
  for (std::size_t nb = 3; nb <= kDivShortLimbs; ++nb) {
    for (std::size_t na : {nb, nb + 1, nb + 2, std::max(nb, kDivShortLimbs - 1), kDivShortLimbs}) {
      if (na > kDivShortLimbs) continue;  // beyond what the pairs take
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb));
      Natural one_top = MakeNumber(nb, Fill::kRandom, rng);
      one_top[nb - 1] = 1;
      Natural max_top = MakeNumber(nb, Fill::kRandom, rng);
      max_top[nb - 1] = kMax;
      const Natural nines(nb, kMax);
      const Natural power = PowerOfBase(nb - 1);
      Natural just_above = power;
      just_above[0] = 1;
      for (const Natural& b : {one_top, max_top, nines, power, just_above}) {
        ExpectShortAsBasic(Natural(na, kMax), b);
        ExpectShortAsBasic(MakeNumber(na, Fill::kRandom, rng), b);
        ExpectShortAsBasic(PowerOfBase(na - 1), b);
        // q b and q b - 1 for a q that fills the quotient.
        const std::size_t nq = na - nb + 1;
        const Natural q = MakeNumber(nq, Fill::kMaximal, rng);
        Natural product(nq + nb, 0);
        Multiply(q.data(), nq, b.data(), nb, product.data());
        product = Normalized(product);
        if (product.size() <= kDivShortLimbs) {
          ExpectShortAsBasic(product, b);
          Natural below = product;
          ASSERT_EQ(SubWord(below.data(), below.size(), 1), 0u);
          below = Normalized(below);
          if (below.size() >= nb) ExpectShortAsBasic(below, b);
        }
      }
    }
  }
}

// Quotient digits of 10^18 whose guess from the divisor's top two digits is
// one too large, made to order: with T the divisor's top two digits and S
// the power of the base below them, a = Q T S and the divisor T S + L for a
// small L > 0 give the guess Q (exactly, when T < 2^64) and the quotient
// Q - 1. T both below 2^64 (a top limb below 18) and above it.
TEST(ShortDivisionTest, GuessOneTooLarge) {
  std::mt19937_64 rng(kSeed + 2);
  for (std::size_t nb = 4; nb <= 13; ++nb) {
    const std::size_t top = nb % 2 == 0 ? 4 : 3;  // limbs in the top two digits
    if (nb <= top) continue;
    for (int round = 0; round < 20; ++round) {
      Natural t = MakeNumber(top, round % 2 == 0 ? Fill::kRandom : Fill::kMaximal, rng);
      if (round % 4 == 1) t[top - 1] = 1 + static_cast<Limb>(rng() % 17);
      // Q < D: two limbs, the largest and random ones.
      Natural q{kMax, kMax};
      if (round >= 2) q = {static_cast<Limb>(rng() % kBase), static_cast<Limb>(rng() % kBase)};
      q = Normalized(q);
      if (q.size() == 0) continue;
      Natural qt(q.size() + top, 0);
      Multiply(t.data(), top, q.data(), q.size(), qt.data());
      qt = Normalized(qt);
      Natural a(nb - top, 0);
      a.insert(a.end(), qt.begin(), qt.end());
      Natural v(nb, 0);
      std::copy(t.begin(), t.end(), v.begin() + static_cast<std::ptrdiff_t>(nb - top));
      v[0] = 1 + static_cast<Limb>(round);
      if (a.size() < nb || a.size() > kDivShortLimbs) continue;
      SCOPED_TRACE(std::to_string(nb) + " limbs, round " + std::to_string(round));
      ExpectShortAsBasic(a, v);
      const QuoRem want = ByBasic(a, v);
      Natural q_less = q;
      ASSERT_EQ(SubWord(q_less.data(), q_less.size(), 1), 0u);
      EXPECT_EQ(want.q, Normalized(q_less));
    }
  }
}

// DivRem hands over from pairs of limbs to limbs at kDivShortLimbs.
TEST(ShortDivisionTest, AroundTheThreshold) {
  std::mt19937_64 rng(kSeed + 3);
  for (std::size_t na : {kDivShortLimbs - 1, kDivShortLimbs, kDivShortLimbs + 1}) {
    for (std::size_t nb : {std::size_t{3}, std::size_t{4}, std::size_t{11}, na - 1, na}) {
      for (Fill fill : kFills) {
        SCOPED_TRACE(Describe(na, nb, fill, kSeed + 3));
        const Natural a = MakeNumber(na, fill, rng);
        const Natural b = MakeNumber(nb, fill, rng);
        const QuoRem got = BySpans(a, b);
        EXPECT_EQ(got, ByBasic(a, b));
        ExpectIdentity(a, b, got);
      }
    }
  }
}

#endif  // defined(__SIZEOF_INT128__)

// ---- division by a reciprocal ---------------------------------------------------------------

// A normalized divisor of n limbs, its top limb at least kBase / 2.
Natural MakeDivisor(std::size_t n, Fill fill, std::mt19937_64& rng) {
  Natural v = MakeNumber(n, fill, rng);
  if (v[n - 1] < kBase / 2) v[n - 1] = kBase / 2 + v[n - 1] / 2;
  return v;
}

// A X < B^(2n) <= A (X + 2) for X = B^n + x, at every length to past twice
// the Newton base case and at large ones, for A from B^n / 2 (top limb
// kBase / 2, the rest zero) to B^n - 1.
TEST(ReciprocalTest, BracketsTheQuotientOfBToTheTwoN) {
  const std::uint64_t seed = kSeed + 9;
  std::mt19937_64 rng(seed);
  const std::size_t k = kDivReciprocalBasecase;
  Sizes sizes;
  for (std::size_t n = 1; n <= 2 * k + 3; ++n) sizes.push_back(n);
  for (std::size_t n : Sizes{4 * k - 1, 4 * k, 4 * k + 1, 100, 455, 911, 1821}) sizes.push_back(n);
  for (std::size_t n : sizes) {
    std::vector<Natural> divisors;
    for (Fill fill : kFills) divisors.push_back(MakeDivisor(n, fill, rng));
    divisors.push_back(PowerOfBase(n - 1));
    divisors.back()[n - 1] = kBase / 2;
    for (const Natural& a : divisors) {
      SCOPED_TRACE("n = " + std::to_string(n) + ", seed " + std::to_string(seed) + ", top limb " +
                   std::to_string(a[n - 1]));
      Guarded x(n);
      Reciprocal(x.data(), a.data(), n);
      Natural big_x = x.Take();
      big_x.push_back(1);
      Natural product(2 * n + 2, 0);
      Multiply(a.data(), n, big_x.data(), n + 1, product.data());
      EXPECT_LE(NormalizedLength(product.data(), product.size()), 2 * n) << "A X >= B^(2n)";
      ASSERT_EQ(AddWord(big_x.data(), n + 1, 2), 0u);
      Multiply(a.data(), n, big_x.data(), n + 1, product.data());
      EXPECT_GT(NormalizedLength(product.data(), product.size()), 2 * n) << "A (X + 2) < B^(2n)";
    }
  }
}

// Against long division: a single block shorter than the divisor (the
// reciprocal of its top k + 1 limbs, lengths around the base case), one as
// long, and several with an odd-sized one first.
TEST(NewtonDivisionTest, AgainstLongDivision) {
  const std::uint64_t seed = kSeed + 10;
  std::mt19937_64 rng(seed);
  const std::size_t k = kDivReciprocalBasecase;
  for (std::size_t nb : Sizes{1, 2, 3, k - 1, k, k + 1, 2 * k + 1, 2 * k + 2, 40, 100, 301}) {
    for (std::size_t nq :
         Sizes{1, 2, k - 2, k - 1, k, k + 1, nb - 1, nb, nb + 1, 2 * nb + 3, 500}) {
      if (nq == 0) continue;
      for (Fill fill : kFills) {
        const Natural a = MakeNumber(nb + nq, fill, rng);
        const Natural b = MakeNumber(nb, fill, rng);
        ASSERT_EQ(ByAlgorithm(a, b, kNewton), ByBasic(a, b)) << Describe(a.size(), nb, fill, seed);
      }
    }
  }
}

// A block guess one too large: W = (Q v_t + e) B over a divisor whose top
// two limbs are v_t and whose low limb is large, with e = (-Q v_t) mod B
// below Q. W's top limbs divided by v_t give Q, and the reciprocal's guess
// lands on it, but W < Q v: the add-back must run. (Found by a search over
// such v_t and Q.)
TEST(NewtonDivisionTest, GuessOneTooLarge) {
  const Natural v = {999'999'657, 786'309'728, 752'516'200};
  const Natural w = {0, 0, 274'245'222, 752'515'524};
  // One quotient limb, so the reciprocal is of v's top two limbs.
  Natural basic_u = w;
  Natural basic_q(1);
  DivRemBasic(basic_q.data(), basic_u.data(), 4, v.data(), 3);
  EXPECT_EQ(basic_q, (Natural{999'999'100}));
  Guarded u(4);
  std::copy(w.begin(), w.end(), u.data());
  Guarded q(1);
  DivRemNewton(q.data(), u.data(), 4, v.data(), 3);
  EXPECT_EQ(q.Take(), basic_q);
  EXPECT_EQ(u.Take(), basic_u);
}

// Every divisor length to 24 against quotients shorter, as long and longer
// (single blocks with reciprocals of every length around the base case, and
// many blocks with an odd-sized one first).
TEST(NewtonDivisionTest, SmallOperandsAgainstLongDivision) {
  const std::uint64_t seed = kSeed + 2;
  std::mt19937_64 rng(seed);
  for (std::size_t nb = 1; nb <= 24; ++nb) {
    for (std::size_t nq : Sizes{1, 2, 3, 5, 8, 13, 15, 16, 17, 24, 25, 49, 77}) {
      const std::size_t na = nb + nq;
      for (Fill fill : kFills) {
        const Natural a = MakeNumber(na, fill, rng);
        const Natural b = MakeNumber(nb, fill == Fill::kSparse ? Fill::kMaximal : fill, rng);
        ASSERT_EQ(ByAlgorithm(a, b, kNewton), ByBasic(a, b)) << Describe(na, nb, fill, seed);
      }
    }
  }
}

// Dividends v B^m - 1 .. v B^m - small: the quotient is B^m - 1 or just
// below it, so each block's quotient is all kMax limbs, the most its guess
// can be, and each window's top limbs equal v's.
TEST(NewtonDivisionTest, WindowsTopEqualToDivisor) {
  std::mt19937_64 rng(kSeed + 3);
  for (std::size_t nb : Sizes{2, 5, 9, 30, 61}) {
    for (std::size_t m : Sizes{1, 7, 30, 64, 150}) {
      for (Fill fill : kFills) {
        const Natural b = MakeNumber(nb, fill, rng);
        for (Limb small : {Limb{1}, Limb{2}, kMax}) {
          Natural a(nb + m, 0);
          std::copy(b.begin(), b.end(), a.begin() + static_cast<std::ptrdiff_t>(m));
          ASSERT_EQ(SubWord(a.data(), a.size(), small), 0u);
          a = Normalized(a);
          const QuoRem want = ByBasic(a, b);
          ExpectIdentity(a, b, want);
          ASSERT_EQ(ByAlgorithm(a, b, kNewton), want)
              << Describe(a.size(), nb, fill, kSeed + 3) << ", minus " << small;
        }
      }
    }
  }
}

// DivRem on both sides of where it switches from long division to Newton:
// quotient and divisor lengths around kDivNewtonMinQuotient and
// kDivNewtonMinDivisor, and around the work bound for several divisors.
TEST(NewtonDivisionTest, AroundThresholds) {
  const std::uint64_t seed = kSeed + 4;
  std::mt19937_64 rng(seed);
  struct Shape {
    std::size_t nb, nq;
  };
  std::vector<Shape> shapes;
  for (std::size_t nb :
       Sizes{kDivNewtonMinDivisor - 1, kDivNewtonMinDivisor, kDivNewtonMinDivisor + 1, 200}) {
    for (std::size_t nq :
         Sizes{kDivNewtonMinQuotient - 1, kDivNewtonMinQuotient, kDivNewtonMinQuotient + 1, 300}) {
      shapes.push_back({nb, nq});
    }
  }
  for (std::size_t nb : Sizes{12, 16, 24, 32, 48, 64, 128}) {
    const std::size_t nq = std::max<std::size_t>(kDivNewtonWork / (nb * nb), 2);
    for (std::size_t q : Sizes{nq - 1, nq, nq + 1}) shapes.push_back({nb, q});
  }
  for (const Shape& s : shapes) {
    for (Fill fill : kFills) {
      const Natural a = MakeNumber(s.nb + s.nq, fill, rng);
      const Natural b = MakeNumber(s.nb, fill, rng);
      const QuoRem want = ByBasic(a, b);
      ASSERT_EQ(ByDivRem(a, b), want) << Describe(a.size(), s.nb, fill, seed);
      ASSERT_EQ(ByAlgorithm(a, b, kNewton), want) << Describe(a.size(), s.nb, fill, seed);
    }
  }
}

// The largest shapes, balanced and unbalanced either way: DivRem, long
// division and Newton agree.
TEST(NewtonDivisionTest, LargestSizes) {
  const std::uint64_t seed = kSeed + 5;
  std::mt19937_64 rng(seed);
  struct Shape {
    std::size_t na, nb;
  };
  const Shape shapes[] = {{3641, 1821}, {3641, 1820}, {3641, 100},  {3641, 3640},
                          {3641, 3},    {3641, 2500}, {3641, 3641}, {3641, 16}};
  for (const Shape& s : shapes) {
    for (Fill fill : {Fill::kRandom, Fill::kMaximal}) {
      const Natural a = MakeNumber(s.na, fill, rng);
      const Natural b = MakeNumber(s.nb, fill == Fill::kMaximal ? Fill::kTopHalf : fill, rng);
      const QuoRem got = ByDivRem(a, b);
      const QuoRem want = ByBasic(a, b);
      ASSERT_EQ(got, want) << Describe(s.na, s.nb, fill, seed);
      ExpectIdentity(a, b, got);
      ASSERT_EQ(ByAlgorithm(a, b, kNewton), want) << Describe(s.na, s.nb, fill, seed) << ", Newton";
    }
  }
}

// ---- DivRem -----------------------------------------------------------------------------

TEST(DivRemTest, IdentityOnRandomOperands) {
  const std::uint64_t seed = kSeed + 6;
  std::mt19937_64 rng(seed);
  for (int i = 0; i < 400; ++i) {
    // Mostly short operands, some up to the largest.
    const std::size_t limit = i % 10 == 0 ? 3641 : 200;
    const std::size_t na = rng() % (limit + 1);
    const std::size_t nb = 1 + rng() % (std::min(na + 2, limit));
    const Fill fill = kFills[rng() % 4];
    const Natural a = MakeNumber(na, fill, rng);
    const Natural b = MakeNumber(nb, kFills[rng() % 4], rng);
    SCOPED_TRACE(Describe(na, nb, fill, seed) + ", case " + std::to_string(i));
    ExpectIdentity(a, b, ByDivRem(a, b));
  }
}

TEST(DivRemTest, KnownAnswers) {
  std::mt19937_64 rng(kSeed + 7);
  struct Row {
    std::string name;
    Natural a, b;
    QuoRem want;
  };
  std::vector<Row> rows = {
      {"0 / 1", {}, {1}, {{}, {}}},
      {"0 / big", {}, Natural(50, kMax), {{}, {}}},
      {"7 / 1", {7}, {1}, {{7}, {}}},
      {"B^2 - 1 over B - 1", {kMax, kMax}, {kMax}, {{1, 1}, {}}},
  };
  for (std::size_t n : Sizes{1, 2, 3, 40, 700, 3641}) {
    const Natural x = MakeNumber(n, Fill::kRandom, rng);
    rows.push_back({"a = b, " + std::to_string(n), x, x, {{1}, {}}});
    Natural bigger = x;
    bigger[n - 1] = x[n - 1] == kMax ? kMax : x[n - 1] + 1;
    if (bigger != x) rows.push_back({"a < b, same length", x, bigger, {{}, x}});
    rows.push_back({"a < b, shorter", x, Natural(n + 1, 1), {{}, x}});
    // a / B^k: the limbs above and below k.
    for (std::size_t k : Sizes{1, 2, n / 2 + 1}) {
      if (k > n) continue;
      rows.push_back(
          {"a / B^" + std::to_string(k),
           x,
           PowerOfBase(k),
           {Natural(x.begin() + static_cast<std::ptrdiff_t>(k), x.end()),
            Normalized(Natural(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(k)))}});
    }
  }
  // (B^(jk) - 1) / (B^k - 1) = 1 + B^k + ... + B^((j-1)k), all limbs kMax.
  for (std::size_t k : Sizes{1, 2, 3, 17, 50}) {
    for (std::size_t j : Sizes{1, 2, 3, 7}) {
      Natural q(k * (j - 1) + 1, 0);
      for (std::size_t i = 0; i < j; ++i) q[i * k] = 1;
      rows.push_back({"(B^jk - 1) / (B^k - 1), k " + std::to_string(k) + ", j " + std::to_string(j),
                      Natural(j * k, kMax),
                      Natural(k, kMax),
                      {q, {}}});
      // And one more: B^jk / (B^k - 1) leaves 1.
      rows.push_back({"B^jk / (B^k - 1)", PowerOfBase(j * k), Natural(k, kMax), {q, {1}}});
    }
  }
  // Exact multiples and one below them.
  for (std::size_t nq : Sizes{1, 5, 60, 1820}) {
    for (std::size_t nb : Sizes{1, 2, 3, 61, 1821}) {
      const Natural q = MakeNumber(nq, Fill::kRandom, rng);
      const Natural b = MakeNumber(nb, Fill::kSparse, rng);
      const Natural a = Multiply(q, b);
      rows.push_back({"exact, " + std::to_string(nq) + " x " + std::to_string(nb), a, b, {q, {}}});
      Natural below = a;
      ASSERT_EQ(SubWord(below.data(), below.size(), 1), 0u);
      Natural q1 = q;
      ASSERT_EQ(SubWord(q1.data(), q1.size(), 1), 0u);
      Natural r1 = b;
      ASSERT_EQ(SubWord(r1.data(), r1.size(), 1), 0u);
      rows.push_back({"exact - 1", Normalized(below), b, {Normalized(q1), Normalized(r1)}});
    }
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name + ": " + std::to_string(row.a.size()) + " / " +
                 std::to_string(row.b.size()) + " limbs");
    EXPECT_EQ(ByDivRem(row.a, row.b), row.want);
  }
}

TEST(DivRemTest, EitherOutputMayBeLeftOut) {
  std::mt19937_64 rng(kSeed + 8);
  for (std::size_t nb : Sizes{1, 2, 5, 200}) {
    const Natural a = MakeNumber(400, Fill::kRandom, rng);
    const Natural b = MakeNumber(nb, Fill::kRandom, rng);
    const QuoRem both = ByDivRem(a, b);
    Natural q;
    Natural r;
    DivRem(a, b, &q, nullptr);
    DivRem(a, b, nullptr, &r);
    DivRem(a, b, nullptr, nullptr);
    EXPECT_EQ(q, both.q) << nb;
    EXPECT_EQ(r, both.r) << nb;
  }
}

// ---- remainders alone by one or two limbs -------------------------------------------

// ModTwoLimbs against the remainder DivRemTwoLimbs leaves, one chain and
// several, at every length around kModChainsThreshold and where the top
// stretch is longer than the others or has an odd limb.
TEST(ModTwoLimbsTest, AgainstTheQuotientsRemainder) {
  std::mt19937_64 rng(kSeed + 11);
  const DoubleLimb b2 = DoubleLimb{kBase} * kBase;
  std::vector<DoubleLimb> divisors = {1,           2,
                                      3,           7,
                                      kMax,        kBase,
                                      kBase + 1,   b2 - 1,
                                      b2 / 2,      DoubleLimb{1} << 59,
                                      999'999'937, 10'000'000'019ULL};
  for (int i = 0; i < 6; ++i) divisors.push_back(1 + rng() % (b2 - 1));
  Sizes sizes = {0, 1, 2, 3, 17, 100, 1001, 3641};
  for (std::size_t n = kModChainsThreshold - 9; n <= kModChainsThreshold + 9; ++n)
    sizes.push_back(n);
  for (std::size_t n : sizes) {
    for (Fill fill : kFills) {
      const Natural a = MakeNumber(n, fill, rng);
      for (DoubleLimb d : divisors) {
        Natural q(n + 1);
        const DoubleLimb want = DivRemTwoLimbs(q.data(), a.data(), n, d);
        ASSERT_EQ(ModTwoLimbs(a.data(), n, d), want)
            << Describe(n, 2, fill, kSeed + 11) << ", d = " << d;
      }
    }
  }
}

// Divisors of two limbs through DivRem, whose quotient starts from the top
// limb as a carried remainder, at odd and even dividend lengths.
TEST(DivRemTest, TwoLimbDivisorsEveryOutput) {
  std::mt19937_64 rng(kSeed + 12);
  for (std::size_t na : Sizes{2, 3, 4, 5, 6, 7, 64, 65, 1000, 1001}) {
    for (Fill fill : kFills) {
      const Natural a = MakeNumber(na, fill, rng);
      for (const Natural& b :
           {Natural{0, 1}, Natural{kMax, kMax}, Natural{12345, 678}, MakeNumber(2, fill, rng)}) {
        SCOPED_TRACE(Describe(na, 2, fill, kSeed + 12));
        const QuoRem got = BySpans(a, b);
        EXPECT_EQ(got, ByBasic(a, b));
      }
    }
  }
}

// ---- Newton's division: quotient alone, products by fixed factors --------------------

// The quotient alone (the last block by a guard limb) against the quotient
// with its remainder, on random dividends and on those whose last block's
// guard limb falls near 0 or B, where the shortcut must give way: exact
// multiples, one below them, and multiples plus b - 1.
TEST(NewtonDivisionTest, QuotientAlone) {
  const std::uint64_t seed = kSeed + 13;
  std::mt19937_64 rng(seed);
  struct Shape {
    std::size_t nb, nq;
  };
  const Shape shapes[] = {{12, 12},  {16, 4},    {30, 29},   {40, 200},   {64, 64},
                          {100, 99}, {255, 300}, {300, 300}, {556, 3085}, {911, 911}};
  for (const Shape& s : shapes) {
    for (Fill fill : kFills) {
      const Natural b = MakeNumber(s.nb, fill, rng);
      const Natural q = MakeNumber(s.nq, fill == Fill::kTopHalf ? Fill::kRandom : fill, rng);
      const Natural qb = Multiply(q, b);
      std::vector<Natural> dividends = {MakeNumber(s.nb + s.nq, fill, rng), qb};
      Natural below = qb;
      ASSERT_EQ(SubWord(below.data(), below.size(), 1), 0u);
      dividends.push_back(Normalized(below));
      Natural above(qb.size() + 1, 0);
      std::copy(qb.begin(), qb.end(), above.begin());
      ASSERT_EQ(Add(above.data(), above.data(), above.size(), b.data(), b.size()), 0u);
      ASSERT_EQ(SubWord(above.data(), above.size(), 1), 0u);
      dividends.push_back(Normalized(above));
      for (const Natural& a : dividends) {
        if (Compare(a.data(), a.size(), b.data(), b.size()) < 0) continue;
        const QuoRem want = ByAlgorithm(a, b, kNewton);
        ASSERT_EQ(NewtonQuotient(a, b), want.q) << Describe(a.size(), s.nb, fill, seed);
        ASSERT_EQ(BySpans(a, b), want) << Describe(a.size(), s.nb, fill, seed);
      }
    }
  }
}

// Sizes K-1, K, K+1 around each length at which Newton's division changes
// how it multiplies: the wrap-around block product (divisor + 1 at
// kWrappedNttThreshold and at each transform length), the reciprocal's
// transform made once (reciprocal + 1 at kDivFixedFactorThreshold), and
// the guess products' transform lengths (2k + 2 at 512, 1024, 2048). Each
// against long division, with the quotient alone as well.
TEST(NewtonDivisionTest, AroundProductLengths) {
  const std::uint64_t seed = kSeed + 14;
  std::mt19937_64 rng(seed);
  struct Shape {
    std::size_t nb, nq;
  };
  std::vector<Shape> shapes;
  for (std::size_t edge : Sizes{kWrappedNttThreshold, 256, 512, 1024}) {
    for (std::size_t nb : Sizes{edge - 2, edge - 1, edge}) shapes.push_back({nb, nb});
  }
  for (std::size_t t : Sizes{kDivFixedFactorThreshold - 1, kDivFixedFactorThreshold,
                             kDivFixedFactorThreshold + 1}) {
    // Blocks of k = t - 2 (two blocks of a quotient of 2k) by a longer divisor.
    shapes.push_back({2 * t, 2 * (t - 2)});
  }
  for (std::size_t l : Sizes{512, 1024, 2048}) {
    for (std::size_t k : Sizes{l / 2 - 2, l / 2 - 1, l / 2}) shapes.push_back({k + 40, 3 * k});
  }
  for (const Shape& s : shapes) {
    const Natural a = MakeNumber(s.nb + s.nq, Fill::kRandom, rng);
    const Natural b = MakeNumber(s.nb, Fill::kSparse, rng);
    const QuoRem want = ByBasic(a, b);
    ASSERT_EQ(ByAlgorithm(a, b, kNewton), want) << Describe(a.size(), s.nb, Fill::kRandom, seed);
    ASSERT_EQ(NewtonQuotient(a, b), want.q) << Describe(a.size(), s.nb, Fill::kRandom, seed);
    ASSERT_EQ(BySpans(a, b), want) << Describe(a.size(), s.nb, Fill::kRandom, seed);
  }
}

// Divisors of nv limbs a little over a power of two N, whose block
// products go modulo B^N - 1 with nv + 1 - N limbs found apart: from 1 to
// the most allowed (N / 4 or kDivWrapExtraLimbs), and one more (the
// modulus from nv + 1 on again), with quotients of one block split in two, of blocks longer than
// N (folded before the product) and of many; divisors of every fill. Each
// against long division, with the quotient alone as well.
TEST(NewtonDivisionTest, ModulusBelowTheDivisor) {
  const std::uint64_t seed = kSeed + 20;
  std::mt19937_64 rng(seed);
  for (std::size_t n : Sizes{kDivWrapBelowFrom, 512, 1024, 2048}) {
    for (std::size_t extra :
         Sizes{1, 2, 12, n / 4, n / 4 + 1, kDivWrapExtraLimbs, kDivWrapExtraLimbs + 1}) {
      const std::size_t nb = n + extra - 1;
      for (std::size_t nq : Sizes{nb, 3 * nb + 7, 6 * nb - 1}) {
        if (n == 2048 && nq > nb) continue;  // long division, the oracle, grows as nq nb
        for (Fill fill : {Fill::kRandom, Fill::kMaximal, Fill::kSparse, Fill::kTopHalf}) {
          const Natural a = MakeNumber(nb + nq, Fill::kRandom, rng);
          const Natural b = MakeNumber(nb, fill, rng);
          const QuoRem want = ByBasic(a, b);
          ASSERT_EQ(ByAlgorithm(a, b, kNewton), want) << Describe(a.size(), nb, fill, seed);
          ASSERT_EQ(NewtonQuotient(a, b), want.q) << Describe(a.size(), nb, fill, seed);
        }
      }
    }
  }
}

// ---- digit texts --------------------------------------------------------------------------

TEST(DigitsTest, QuotientAndRemainderTexts) {
  struct Row {
    std::string a, b, q, r;
  };
  const Row rows[] = {
      {"0", "7", "0", "0"},
      {"6", "7", "0", "6"},
      {"100", "7", "14", "2"},
      {"123456789", "1000", "123456", "789"},
      {"1000000000000000000", "999999999", "1000000001", "1"},
      {"999999999999999999999999999", "999999999999999999", "1000000000", "999999999"},
      {"340282366920938463463374607431768211456", "18446744073709551616", "18446744073709551616",
       "0"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(QuotientDigits(row.a, row.b), row.q) << row.a << " / " << row.b;
    EXPECT_EQ(RemainderDigits(row.a, row.b), row.r) << row.a << " mod " << row.b;
  }
}

// Texts whose limbs need the heap (over kDivStackLimbs) and texts on the
// stack, each as its quotient and remainder put back together.
TEST(DigitsTest, StackAndHeapAgree) {
  std::mt19937_64 rng(kSeed + 15);
  for (std::size_t digits : Sizes{20, 100, 1000, 4000, 9000, 9300, 32766}) {
    for (std::size_t divisor : Sizes{1, 9, 10, 18, 19, 50, digits / 2, digits}) {
      const Natural a = MakeNumber(LimbsFor(digits), Fill::kRandom, rng);
      const Natural b = MakeNumber(LimbsFor(divisor), Fill::kRandom, rng);
      const std::string x = ToCanonicalDigits(a);
      const std::string y = ToCanonicalDigits(b);
      const QuoRem want = ByDivRem(a, b);
      EXPECT_EQ(QuotientDigits(x, y), ToCanonicalDigits(want.q)) << digits << " / " << divisor;
      EXPECT_EQ(RemainderDigits(x, y), ToCanonicalDigits(want.r)) << digits << " / " << divisor;
    }
  }
}

// Dividends of the quotient tests by short divisors y: random digits, or
// "1" and zeros to y's length (below y but for y = 1 and 10^9) over random
// ones, or all nines.
enum class Top { kRandom, kOneAndZeros, kNines };

std::string Dividend(std::size_t digits, const std::string& y, Top top, std::mt19937_64& rng) {
  std::string x(digits, '0');
  for (char& c : x) c = static_cast<char>('0' + rng() % 10);
  x[0] = static_cast<char>('1' + rng() % 9);
  if (top == Top::kOneAndZeros) {
    x[0] = '1';
    std::fill(x.begin() + 1, x.begin() + static_cast<std::ptrdiff_t>(y.size()), '0');
  } else if (top == Top::kNines) {
    std::fill(x.begin(), x.end(), '9');
  }
  return x;
}

// Quotient texts by one- and two-limb divisors: every dividend length in
// digits over several rounds of the conversions' vector loops, against
// DivRem; dividends whose top limbs are below the divisor (a quotient with
// zero limbs on top) among them.
TEST(DigitsTest, QuotientByOneOrTwoLimbsEveryLength) {
  std::mt19937_64 rng(kSeed + 17);
  const std::string divisors[] = {"1",          "7",          "999999999",          "1000000000",
                                  "1000000001", "4294967296", "999999999999999999", "123456789012"};
  const std::size_t from = 62 * kDigitsPerLimb;
  for (std::size_t digits = from; digits <= from + 160; ++digits) {
    for (const std::string& y : divisors) {
      const std::string x =
          Dividend(digits, y, digits % 3 == 0 ? Top::kOneAndZeros : Top::kRandom, rng);
      const QuoRem want = ByDivRem(FromDigits(x), FromDigits(y));
      ASSERT_EQ(QuotientDigits(x, y), ToCanonicalDigits(want.q)) << digits << " digits / " << y;
    }
  }
}

// From kDivStreamDigits on, quotient texts by divisors of up to 18 digits go
// a block of limbs at a time (vector loops where the processor has AVX2).
// Every dividend length over the threshold and the first blocks, every
// length near the block edges of the longest dividends, and divisors at
// the ends of each of their bit lengths' ranges, against DivRem on limbs.
TEST(DigitsTest, QuotientByShortDivisorInBlocks) {
  SCOPED_TRACE(HasVectorConversions() ? "vector loops on" : "no vector loops on this processor");
  std::mt19937_64 rng(kSeed + 18);
  const std::string divisors[] = {"1",
                                  "2",
                                  "3",
                                  "7",
                                  "999999999",
                                  "1000000000",
                                  "1000000001",
                                  "4294967296",
                                  "123456789012",
                                  "576460752303423488",  // 2^59
                                  "100000000000000000",
                                  "999999999999999999"};
  const std::size_t block = kDivStreamBlock * kDigitsPerLimb;
  Sizes lengths;
  for (std::size_t n = kDivStreamDigits - 2; n <= kDivStreamDigits + 3 * block + 20; ++n) {
    lengths.push_back(n);
  }
  for (std::size_t k : Sizes{20, 200, 226}) {
    for (std::size_t n = k * block - 20; n <= k * block + 20; ++n) lengths.push_back(n);
  }
  lengths.push_back(32766);
  for (const std::size_t digits : lengths) {
    for (const std::string& y : divisors) {
      const Top top = digits % 4 == 0   ? Top::kOneAndZeros
                      : digits % 4 == 1 ? Top::kNines
                                        : Top::kRandom;
      const std::string x = Dividend(digits, y, top, rng);
      const QuoRem want = ByDivRem(FromDigits(x), FromDigits(y));
      ASSERT_EQ(QuotientDigits(x, y), ToCanonicalDigits(want.q)) << digits << " digits / " << y;
    }
  }
}

// Quotients made to hold pairs of limbs at the ends of their range (0,
// B - 1, B, B^2 - 1 and their neighbours), multiplied back by the divisor,
// with remainders 0 and d - 1: each pair's split into limbs and each
// step's count of whole divisors in its remainder at their edges.
TEST(DigitsTest, QuotientByShortDivisorEdgePairs) {
  std::mt19937_64 rng(kSeed + 19);
  const Limb edges[] = {0, 1, kBase / 2, kBase - 2, kBase - 1};
  for (const DoubleLimb d :
       {DoubleLimb{1}, DoubleLimb{3}, DoubleLimb{kBase - 1}, DoubleLimb{kBase} + 1,
        DoubleLimb{999999999999999999}, DoubleLimb{1} << 59}) {
    const Natural divisor =
        Normalized({static_cast<Limb>(d % kBase), static_cast<Limb>(d / kBase)});
    for (const std::size_t limbs : Sizes{2 * kDivStreamBlock * 8, 3641}) {
      Natural q(limbs);
      for (Limb& limb : q) limb = edges[rng() % 5];
      q.back() = kBase - 1;
      for (const bool largest_remainder : {false, true}) {
        Natural a = Multiply(q, divisor);
        if (largest_remainder) {
          Natural r = {static_cast<Limb>((d - 1) % kBase), static_cast<Limb>((d - 1) / kBase)};
          a.resize(a.size() + 1);
          Add(a.data(), a.data(), a.size(), r.data(), 2);
          Normalize(a);
        }
        const std::string x = ToCanonicalDigits(a);
        ASSERT_EQ(QuotientDigits(x, ToCanonicalDigits(divisor)), ToCanonicalDigits(q))
            << x.size() << " digits / " << d << (largest_remainder ? ", remainder d - 1" : "");
      }
    }
  }
}

// A text of n >= 1 digits of a kind: 0 random, 1 the largest (all nines),
// 2 the smallest (a one and zeros), 3 a one over random digits (a top word
// of 1 when n is one more than a multiple of 18), 4 a top word of nines
// over random digits (10^18 - 1 when n is a multiple of 18).
std::string TextOfKind(std::size_t n, int kind, std::mt19937_64& rng) {
  std::string t(n, '0');
  for (char& c : t) c = static_cast<char>('0' + rng() % 10);
  t[0] = static_cast<char>('1' + rng() % 9);
  const std::size_t top = n % kDigitsPerWord == 0 ? kDigitsPerWord : n % kDigitsPerWord;
  switch (kind) {
    case 1:
      return std::string(n, '9');
    case 2:
      return "1" + std::string(n - 1, '0');
    case 3:
      t[0] = '1';
      break;
    case 4:
      std::fill(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(std::min(top, n)), '9');
      break;
    default:
      break;
  }
  return t;
}

// The quotient and remainder texts against long division in limbs.
void ExpectTextsAsBasic(const std::string& x, const std::string& y) {
  const QuoRem want = ByBasic(FromDigits(x), FromDigits(y));
  ASSERT_EQ(QuotientDigits(x, y), ToCanonicalDigits(want.q)) << x << " / " << y;
  ASSERT_EQ(RemainderDigits(x, y), ToCanonicalDigits(want.r)) << x << " mod " << y;
}

// Divisors of more than one word (19 digits on) by dividends of up to
// kDivShortLimbs limbs go from the texts to words of 18 digits and back to
// the result's text without limbs: every pair of lengths to 120 digits, and
// past that the divisor lengths at and around the word boundaries, to past
// where longer dividends take the limbs; each of the kinds above, a = b and
// a = b - 1, and exact multiples of b with the multiple less one.
TEST(DigitsTest, ShortTextsByWordsAgainstLongDivision) {
  std::mt19937_64 rng(kSeed + 18);
  const std::size_t longest = kDivShortLimbs * kDigitsPerLimb + 20;
  for (std::size_t na = kDigitsPerWord + 1; na <= longest; ++na) {
    Sizes divisors;
    if (na <= 120) {
      for (std::size_t nb = kDigitsPerWord + 1; nb <= na; ++nb) divisors.push_back(nb);
    } else {
      divisors = {19,     20,      35,      36,      37,      54,     55,
                  na / 2, na - 37, na - 19, na - 18, na - 17, na - 1, na};
    }
    for (const std::size_t nb : divisors) {
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " digits");
      for (int kind = 0; kind < 5; ++kind) {
        const std::string y = TextOfKind(nb, (kind + static_cast<int>(na + nb)) % 5, rng);
        ExpectTextsAsBasic(TextOfKind(na, kind, rng), y);
        if (kind != 0) continue;
        ExpectTextsAsBasic(y, y);
        Natural below = FromDigits(y);
        ASSERT_EQ(SubWord(below.data(), below.size(), 1), 0u);
        ExpectTextsAsBasic(ToCanonicalDigits(below), y);
        if (na == nb) continue;
        // q y and q y - 1 for a q of na - nb digits.
        const Natural q = FromDigits(TextOfKind(na - nb, static_cast<int>(na % 3), rng));
        const Natural b = FromDigits(y);
        Natural product(q.size() + b.size(), 0);
        Multiply(q.data(), q.size(), b.data(), b.size(), product.data());
        product = Normalized(product);
        ExpectTextsAsBasic(ToCanonicalDigits(product), y);
        ASSERT_EQ(SubWord(product.data(), product.size(), 1), 0u);
        ExpectTextsAsBasic(ToCanonicalDigits(Normalized(product)), y);
      }
    }
  }
}

#if defined(__SIZEOF_INT128__)
// Divisors of three words of 18 digits, where the remainder is carried as
// one binary number: the divisor's top words 1 and D - 1, its top two words
// (Y) around 2^63 and 2^64, where the guess turns from a left shift to a
// right one, a, b given as words, top word first. Each b divides q b + r
// for quotients that fill their words or have a 1 on top, remainders 0, 1
// and b - 1; and dividends whose top two words are Y itself. Limbs
// (DivRemShort, each output alone too) and texts, against long division
// in limbs and the q and r the dividend was made of.
TEST(ShortDivisionTest, ThreeWordDivisors) {
  using Words = std::vector<std::uint64_t>;
  constexpr std::uint64_t kD = 1000000000000000000;
  constexpr std::uint64_t kTop = kD - 1;
  // Words, top first, to limbs.
  const auto of_words = [](const Words& words) {
    Natural x;
    for (std::size_t i = words.size(); i-- > 0;) {
      x.push_back(static_cast<Limb>(words[i] % kBase));
      x.push_back(static_cast<Limb>(words[i] / kBase));
    }
    return Normalized(x);
  };
  const Words divisors[] = {
      {1, 0, 0},
      {1, 0, 1},
      {1, kTop, kTop},
      {kTop, kTop, kTop},
      {kTop, 0, 1},
      {17, kTop, kTop},                           // Y = 18 D - 1
      {9, 223372036854775807, kTop},              // Y = 2^63 - 1
      {9, 223372036854775808, 0},                 // Y = 2^63
      {18, 446744073709551615, 123456789},        // Y = 2^64 - 1
      {18, 446744073709551616, 987654321987654},  // Y = 2^64
      {271828182845904523, 536028747135266249, 775724709369995957},
  };
  const Words quotients[] = {
      {kTop}, {kTop, kTop, kTop}, {1, 0, 0, 0}, {314159265358979323, 846264338327950288}};
  for (const Words& bw : divisors) {
    const Natural b = of_words(bw);
    Natural b_less = b;
    ASSERT_EQ(SubWord(b_less.data(), b_less.size(), 1), 0u);
    b_less = Normalized(b_less);
    std::vector<Natural> dividends;
    std::vector<QuoRem> made;
    for (const Words& qw : quotients) {
      const Natural q = of_words(qw);
      for (const Natural& r : {Natural{}, Natural{1}, b_less}) {
        Natural a(q.size() + b.size() + 1, 0);
        Multiply(b.data(), b.size(), q.data(), q.size(), a.data());
        const Limb carry = AddN(a.data(), a.data(), r.data(), r.size());
        ASSERT_EQ(AddWord(a.data() + r.size(), a.size() - r.size(), carry), 0u);
        dividends.push_back(Normalized(a));
        made.push_back({q, Normalized(r)});
      }
    }
    for (const std::uint64_t low : {std::uint64_t{0}, kTop}) {
      dividends.push_back(of_words({bw[0], bw[1], low, low, low}));
      made.push_back(ByBasic(dividends.back(), b));
    }
    for (std::size_t i = 0; i < dividends.size(); ++i) {
      const Natural& a = dividends[i];
      SCOPED_TRACE(ToCanonicalDigits(a) + " / " + ToCanonicalDigits(b));
      ASSERT_EQ(ByBasic(a, b), made[i]);
      ExpectShortAsBasic(a, b);
      ExpectTextsAsBasic(ToCanonicalDigits(a), ToCanonicalDigits(b));
    }
  }
}
#endif  // defined(__SIZEOF_INT128__)

// ---- long operands, against GMP -------------------------------------------------------

#if defined(DIGITEXT_TEST_GMP)
// The quotient and remainder texts by GMP.
QuoRemTexts GmpDivision(const std::string& a, const std::string& b) {
  mpz_t x, y, q, r;
  mpz_inits(x, y, q, r, nullptr);
  mpz_set_str(x, a.c_str(), 10);
  mpz_set_str(y, b.c_str(), 10);
  mpz_tdiv_qr(q, r, x, y);
  QuoRemTexts out;
  out.q.resize(mpz_sizeinbase(q, 10) + 2);
  out.r.resize(mpz_sizeinbase(r, 10) + 2);
  mpz_get_str(out.q.data(), 10, q);
  mpz_get_str(out.r.data(), 10, r);
  out.q.resize(std::strlen(out.q.c_str()));
  out.r.resize(std::strlen(out.r.c_str()));
  mpz_clears(x, y, q, r, nullptr);
  return out;
}
#endif

// Dividends to 2,000,000 digits, balanced and not, by divisors from two
// limbs to the dividend's length, among them lengths one either side of a
// power of two: the texts against GMP where the build has it, and always
// q b + r = a with r < b.
TEST(LargeDivisionTest, AgainstGmpAndIdentity) {
  std::mt19937_64 rng(kSeed + 16);
  struct Shape {
    std::size_t na, nb;  // limbs
  };
  std::vector<Shape> shapes = {{222'223, 111'112}, {222'223, 222'222}, {222'223, 11'112},
                               {111'112, 8'193},   {222'223, 2},       {60'000, 30'001}};
  for (std::size_t nb : Sizes{16'383, 16'384, 16'385}) shapes.push_back({2 * nb, nb});
  for (const Shape& s : shapes) {
    const Natural a = MakeNumber(s.na, Fill::kRandom, rng);
    const Natural b = MakeNumber(s.nb, Fill::kRandom, rng);
    SCOPED_TRACE(Describe(s.na, s.nb, Fill::kRandom, kSeed + 16));
    const std::string x = ToCanonicalDigits(a);
    const std::string y = ToCanonicalDigits(b);
    const QuoRemTexts got = {QuotientDigits(x, y), RemainderDigits(x, y)};
#if defined(DIGITEXT_TEST_GMP)
    const QuoRemTexts want = GmpDivision(x, y);
    EXPECT_EQ(got.q, want.q) << "quotient";
    EXPECT_EQ(got.r, want.r) << "remainder";
#endif
    ExpectIdentity(a, b, {FromDigits(got.q), FromDigits(got.r)});
  }
}

// ---- memory -----------------------------------------------------------------------------

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define DIGITEXT_CAN_LIMIT_MEMORY 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#undef DIGITEXT_CAN_LIMIT_MEMORY
#endif
#endif

// The most heap QuotientDigits and RemainderDigits hold at once, the
// result's text included, over the dividend's digits: at most
// kDivPeakBytesPerDigit, divide.h's statement, at a length where the
// division takes its transforms and fixed factors (2n / n and 2n / (n/10)
// digits, n = 10^6).
TEST(MemoryTest, PeakBytesPerDigit) {
  std::mt19937_64 rng(kSeed + 18);
  for (std::size_t divisor : Sizes{1'000'000, 100'000}) {
    const std::string x = ToCanonicalDigits(MakeNumber(222'223, Fill::kRandom, rng));
    const std::string y = ToCanonicalDigits(MakeNumber(LimbsFor(divisor), Fill::kRandom, rng));
    for (bool quotient : {true, false}) {
      g_held = g_peak = 0;
      g_counting = true;
      const std::string text = quotient ? QuotientDigits(x, y) : RemainderDigits(x, y);
      g_counting = false;
      const double per_digit = static_cast<double>(g_peak) / static_cast<double>(x.size());
      EXPECT_LE(per_digit, kDivPeakBytesPerDigit)
          << (quotient ? "quotient" : "remainder") << ", " << x.size() << " / " << y.size();
    }
  }
}

#if defined(DIGITEXT_CAN_LIMIT_MEMORY)
// The address space this process has mapped, in bytes.
std::size_t MappedBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (f != nullptr) {
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// In a child process whose address space is capped 300 MB above what it
// maps, a division of 10^8 digits by 5 10^7 (a workspace of some 500 MB)
// throws std::bad_alloc at once: exit 0 when it does within a second.
void DivideBeyondTheCap() {
  const std::string a(100'000'000, '7');
  const std::string b(50'000'000, '3');
  rlimit cap{};
  cap.rlim_cur = cap.rlim_max = MappedBytes() + (std::size_t{300} << 20);
  if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(2);
  const auto start = std::chrono::steady_clock::now();
  try {
    const std::string q = QuotientDigits(a, b);
    std::_Exit(3);  // it fitted after all
  } catch (const std::bad_alloc&) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::_Exit(seconds < 1.0 ? 0 : 4);
  }
}

TEST(MemoryTest, TooLongFailsAtTheStart) {
  EXPECT_EXIT(DivideBeyondTheCap(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace digitext::limbs
