// The public routines across every switch point of the limb engine: for
// each threshold of digitext/limbs/thresholds.h, operands of K - 1, K and
// K + 1 limbs, with digit counts that fill their limbs and ones that do
// not, so that each algorithm meets the one it takes over from. The rows
// are made from the constants, so they follow the engine when a threshold
// moves.
//
// Oracles. Products are held against the reference's plain product of the
// values, which it takes once zeros in front bring the operands to 32,768
// characters (past that, its column algorithm would pass the text limit);
// that product costs la x lb digit steps, fast at every size here, where
// the column algorithm would take seconds. Squares (Power with the exponent
// "2") are held against that and against Multiply, which never squares.
// Quotients the reference would take seconds over are built instead: a =
// q b + r from a chosen q, b and r < b, the product checked as above, and
// Divide, SmallQuotient and Remainder must find q and r again.
//
// The Toom-3 thresholds lie beyond the longest text (the transform takes
// every product up to it) and are not reached here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/thresholds.h"
#include "digitext/testing/outcome.h"
#include "digitext/testing/test_support.h"
#include "reference/reference.h"

namespace digitext {
namespace {

using namespace digitext::testing;
using limbs::kDigitsPerLimb;

// Operand texts that together reach this many characters make the
// reference multiply the values plainly, and the product's text (at least
// la + lb - 1 characters) still fits.
constexpr std::size_t kPlainProductWidth = kMax + 1;

// K - 1, K and K + 1 limbs around a threshold K.
std::vector<std::size_t> Around(std::size_t k) { return {k - 1, k, k + 1}; }

// How an operand of n limbs is written: all its limbs full (9n digits), or
// its top limb holding 5 of 9 digits, which also makes the division scale
// its divisor.
enum class Fill { kFull, kPartTop };

std::size_t DigitsOf(std::size_t limbs, Fill fill) {
  return limbs * kDigitsPerLimb - (fill == Fill::kPartTop ? 4 : 0);
}

// Seeded operands: random digits with no zero in front, or all nines (the
// largest value of its length: carries through every limb).
class Operands {
 public:
  explicit Operands(unsigned seed) : rng_(seed) {}
  std::string Random(std::size_t limbs, Fill fill) {
    return RandomNumber(rng_, DigitsOf(limbs, fill));
  }
  static std::string Nines(std::size_t limbs, Fill fill) {
    return std::string(DigitsOf(limbs, fill), '9');
  }
  // A value below b: a random one of fewer digits.
  std::string Below(const std::string& b) { return RandomNumber(rng_, b.size() - 1); }

 private:
  std::mt19937 rng_;
};

std::string Label(const std::string& a, const std::string& b) {
  return std::to_string(a.size()) + " x " + std::to_string(b.size()) + " digits";
}

// Multiply(a, b) for canonical nonzero a and b: the same text as the
// reference's plain product once zeros in front bring the operands to
// kPlainProductWidth characters, and without them that product's value.
::testing::AssertionResult ProductAgrees(const std::string& a, const std::string& b) {
  const std::string padded = std::string(kPlainProductWidth - a.size() - b.size(), '0') + a;
  const Outcome fast = Run([&] { return Multiply(padded, b); });
  const Outcome model = Run([&] { return reference::Multiply(padded, b); });
  if (fast != model) {
    return ::testing::AssertionFailure()
           << "Multiply(" << Show(padded) << ", " << Show(b) << ") gives " << Describe(fast)
           << ", reference gives " << Describe(model);
  }
  const std::string value = Multiply(a, b);
  if (model.text.compare(model.text.size() - value.size(), value.size(), value) != 0 ||
      model.text.find_first_not_of('0') != model.text.size() - value.size()) {
    return ::testing::AssertionFailure()
           << "Multiply(" << Show(a) << ", " << Show(b) << ") gives " << Show(value)
           << ", reference's value " << Show(model.text);
  }
  return ::testing::AssertionSuccess();
}

// Power(a, "2") for a canonical nonzero a of at most half the plain width:
// the reference's plain product of a and a, and Multiply(a, a), with and
// without zeros in front.
::testing::AssertionResult SquareAgrees(const std::string& a) {
  const std::string padded = std::string(kPlainProductWidth / 2 - a.size(), '0') + a;
  for (const std::string* x : {&a, &padded}) {
    const Outcome square = Run([&] { return Power(*x, "2"); });
    const Outcome product = Run([&] { return Multiply(*x, *x); });
    if (square != product) {
      return ::testing::AssertionFailure()
             << "Power(" << Show(*x) << ", \"2\") gives " << Describe(square) << ", Multiply gives "
             << Describe(product);
    }
  }
  const Outcome model = Run([&] { return reference::Multiply(padded, padded); });
  const Outcome square = Run([&] { return Power(padded, "2"); });
  if (square != model) {
    return ::testing::AssertionFailure()
           << "Power(" << Show(padded) << ", \"2\") gives " << Describe(square)
           << ", reference gives " << Describe(model);
  }
  return ::testing::AssertionSuccess();
}

// routine(a, b) and the reference's: the same text, or the same error kind.
::testing::AssertionResult SameAsReference(const char* name,
                                           DigitString (*routine)(std::string_view,
                                                                  std::string_view),
                                           DigitString (*model)(std::string_view, std::string_view),
                                           const std::string& a, const std::string& b) {
  const Outcome fast = Run([&] { return routine(a, b); });
  const Outcome slow = Run([&] { return model(a, b); });
  if (fast == slow) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Call(name, a, b) << " gives " << Describe(fast)
                                       << ", reference gives " << Describe(slow);
}

// With a = q b + r (r < b), q b checked: Divide and SmallQuotient give q,
// Remainder r.
void ExpectDivision(const std::string& q, const std::string& b, const std::string& r) {
  SCOPED_TRACE("quotient " + Label(q, b) + ", remainder of " + std::to_string(r.size()) +
               " digits");
  const std::string a = Add(Multiply(q, b), r);
  EXPECT_EQ(Divide(a, b), q) << Call("Divide", a, b);
  EXPECT_EQ(SmallQuotient(a, b), q) << Call("SmallQuotient", a, b);
  EXPECT_EQ(Remainder(a, b), r) << Call("Remainder", a, b);
}

// The product q b as checked by the reference, then the three remainders
// that matter: none, the largest (b - 1), and a random one.
void ExpectDivisions(Operands& gen, const std::string& q, const std::string& b) {
  ASSERT_TRUE(ProductAgrees(q, b)) << "quotient " << Label(q, b);
  ExpectDivision(q, b, "0");
  ExpectDivision(q, b, Subtract(b, "1"));
  ExpectDivision(q, b, gen.Below(b));
}

// ---- Multiplication ---------------------------------------------------------

// Schoolbook -> Karatsuba, balanced and with the longer operand under twice
// the shorter; at 2 nb - 1 limbs the longer one is cut into pieces of nb.
TEST(Thresholds, MultiplyKaratsuba) {
  Operands gen(1);
  for (const std::size_t n : Around(limbs::kKaratsubaThreshold)) {
    for (const Fill fill : {Fill::kFull, Fill::kPartTop}) {
      const std::string b = gen.Random(n, fill);
      for (const std::size_t na : {n, n + n / 2, 2 * n - 1}) {
        const std::string a = gen.Random(na, Fill::kFull);
        EXPECT_TRUE(ProductAgrees(a, b)) << Label(a, b);
      }
      const std::string nines = Operands::Nines(n, fill);
      EXPECT_TRUE(ProductAgrees(nines, Operands::Nines(n, Fill::kFull))) << Label(nines, nines);
    }
  }
}

// Karatsuba -> transform for balanced operands (na < 2 nb), and schoolbook
// -> transform for unbalanced ones (na >= 2 nb), where one transform of b
// serves every chunk of a.
TEST(Thresholds, MultiplyTransform) {
  Operands gen(2);
  for (const std::size_t n : Around(limbs::kNttThreshold)) {
    for (const Fill fill : {Fill::kFull, Fill::kPartTop}) {
      const std::string b = gen.Random(n, fill);
      for (const std::size_t na : {n, 2 * n - 1}) {
        const std::string a = gen.Random(na, Fill::kPartTop);
        EXPECT_TRUE(ProductAgrees(a, b)) << Label(a, b);
      }
      EXPECT_TRUE(ProductAgrees(Operands::Nines(n, fill), Operands::Nines(n + 1, Fill::kFull)));
    }
  }
  for (const std::size_t n : Around(limbs::kNttUnbalancedThreshold)) {
    for (const Fill fill : {Fill::kFull, Fill::kPartTop}) {
      const std::string b = gen.Random(n, fill);
      for (const std::size_t na : {2 * n, 3 * n + 1}) {
        const std::string a = gen.Random(na, Fill::kFull);
        EXPECT_TRUE(ProductAgrees(a, b)) << Label(a, b);
      }
    }
    // As long as the product's text allows: a in many chunks.
    const std::string b = gen.Random(n, Fill::kPartTop);
    const std::size_t longest = (kPlainProductWidth - b.size()) / kDigitsPerLimb;
    const std::string a = gen.Random(longest, Fill::kFull);
    EXPECT_TRUE(ProductAgrees(a, b)) << Label(a, b);
    EXPECT_TRUE(
        ProductAgrees(Operands::Nines(longest - 1, Fill::kFull), Operands::Nines(n, Fill::kFull)));
  }
}

// Squares: schoolbook -> Karatsuba -> transform, and the first length whose
// square needs a transform twice as long (its scratch no longer on the
// stack), up to the longest square that fits.
TEST(Thresholds, Square) {
  Operands gen(3);
  std::vector<std::size_t> sizes = Around(limbs::kSquareKaratsubaThreshold);
  for (const std::size_t n : Around(limbs::kSquareNttThreshold)) sizes.push_back(n);
  std::size_t points = 1;
  while (points < 2 * limbs::kSquareNttThreshold - 1) points *= 2;
  sizes.push_back(points / 2);
  sizes.push_back(points / 2 + 1);
  for (const std::size_t n : sizes) {
    for (const Fill fill : {Fill::kFull, Fill::kPartTop}) {
      const std::string a = gen.Random(n, fill);
      EXPECT_TRUE(SquareAgrees(a)) << a.size() << " digits";
    }
    EXPECT_TRUE(SquareAgrees(Operands::Nines(n, Fill::kFull))) << n << " limbs of nines";
  }
  const std::size_t longest = kPlainProductWidth / 2 / kDigitsPerLimb;
  EXPECT_TRUE(SquareAgrees(gen.Random(longest, Fill::kPartTop)));
  EXPECT_TRUE(SquareAgrees(Operands::Nines(longest, Fill::kFull)));
}

// ---- Division ---------------------------------------------------------------

// A divisor of one limb: limb by limb below kDivPairsThreshold dividend
// limbs, two limbs a step from there; and divisors of two limbs. The
// reference is fast here, so it checks too.
TEST(Thresholds, DivideByOneOrTwoLimbs) {
  Operands gen(4);
  for (const std::size_t n : Around(limbs::kDivPairsThreshold)) {
    for (const Fill fill : {Fill::kFull, Fill::kPartTop}) {
      const std::string a = gen.Random(n, fill);
      for (const std::string& b : {std::string("7"), gen.Random(1, Fill::kFull),
                                   gen.Random(2, Fill::kPartTop), gen.Random(2, Fill::kFull)}) {
        EXPECT_TRUE(SameAsReference("Divide", Divide, reference::Divide, a, b));
        EXPECT_TRUE(SameAsReference("Remainder", Remainder, reference::Remainder, a, b));
      }
      ExpectDivisions(gen, gen.Random(n - 1, fill), gen.Random(1, Fill::kPartTop));
    }
  }
}

// Long division -> division by a reciprocal: Newton needs a quotient of
// kDivNewtonMinQuotient limbs, a divisor of kDivNewtonMinDivisor, and their
// work, quotient limbs times divisor limbs squared, at kDivNewtonWork.
// Each is taken across its threshold with the other two well inside.
TEST(Thresholds, DivideNewton) {
  Operands gen(5);
  // The fewest quotient limbs that reach the work with a divisor of nb.
  auto quotient_for = [](std::size_t nb) {
    const std::size_t m = (limbs::kDivNewtonWork + nb * nb - 1) / (nb * nb);
    return std::max(m, limbs::kDivNewtonMinQuotient) + 1;
  };
  // The fewest divisor limbs that reach the work with a quotient of m.
  auto divisor_for = [](std::size_t m) {
    const auto nb = static_cast<std::size_t>(
        std::ceil(std::sqrt(static_cast<double>(limbs::kDivNewtonWork) / static_cast<double>(m))));
    return std::max(nb, limbs::kDivNewtonMinDivisor) + 1;
  };
  for (const std::size_t nb : Around(limbs::kDivNewtonMinDivisor)) {
    ExpectDivisions(gen, gen.Random(quotient_for(nb), Fill::kFull), gen.Random(nb, Fill::kPartTop));
  }
  for (const std::size_t m : Around(limbs::kDivNewtonMinQuotient)) {
    ExpectDivisions(gen, gen.Random(m, Fill::kPartTop), gen.Random(divisor_for(m), Fill::kFull));
  }
  const std::size_t nb = 2 * limbs::kDivNewtonMinDivisor;
  const std::size_t m = (limbs::kDivNewtonWork + nb * nb - 1) / (nb * nb);
  for (const std::size_t k : Around(m)) {
    ExpectDivisions(gen, gen.Random(k, Fill::kFull), gen.Random(nb, Fill::kFull));
  }
}

// The reciprocal of the divisor's top limbs, by long division up to
// kDivReciprocalBasecase limbs and by a Newton step beyond: divisors of
// K - 1, K and K + 1 limbs, with quotients in whole multiples of the
// divisor's length (so every block takes the reciprocal of the whole
// divisor) and long enough for Newton division.
TEST(Thresholds, DivideReciprocal) {
  Operands gen(6);
  for (const std::size_t nb : Around(limbs::kDivReciprocalBasecase)) {
    const std::size_t blocks = (limbs::kDivNewtonWork + nb * nb * nb - 1) / (nb * nb * nb) + 1;
    for (const Fill fill : {Fill::kFull, Fill::kPartTop}) {
      ExpectDivisions(gen, gen.Random(blocks * nb, Fill::kFull), gen.Random(nb, fill));
    }
  }
}

// Quotients and divisors as long as a text allows, both ways of dividing:
// a long quotient by a divisor just short of Newton's, and the longest
// balanced division.
TEST(Thresholds, DivideLongest) {
  Operands gen(7);
  const std::size_t half = kPlainProductWidth / 2 / kDigitsPerLimb;
  ExpectDivisions(gen, gen.Random(half, Fill::kPartTop), gen.Random(half, Fill::kFull));
  const std::size_t short_divisor = limbs::kDivNewtonMinDivisor - 1;
  ExpectDivisions(gen, gen.Random(2 * half - short_divisor - 1, Fill::kFull),
                  gen.Random(short_divisor, Fill::kPartTop));
  ExpectDivisions(gen, Operands::Nines(half, Fill::kFull), Operands::Nines(half, Fill::kPartTop));
}

}  // namespace
}  // namespace digitext
