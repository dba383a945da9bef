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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "digitext/limbs/kernels.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/thresholds.h"
#include "digitext/testing/limbs.h"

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
const SpanDivision kNewton = DivRemNewton;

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

}  // namespace
}  // namespace digitext::limbs
