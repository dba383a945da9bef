// Tests of Divide and SmallQuotient. Both drop the zeros in front of their
// operands first, so the quotients are those of the values.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/rows.h"
#include "digitext/testing/tables.h"
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using Kind = TextError::Kind;

using namespace digitext::testing;

// ---------------------------------------------------------------------------
// Divide

// Zero and empty operands and zeros in front; the plain quotients come from
// the shared tables below.
TEST(DivideTest, Table) {
  ExpectRows("Divide", Divide,
             {
                 // The divisor zero or empty: "0".
                 {"100", "0", "0"},
                 {"100", "000", "0"},
                 {"0", "0", "0"},
                 {"", "7", "0"},
                 {"7", "", "0"},
                 {"", "", "0"},
                 // Zeros in front of either operand.
                 {"0100", "7", "14"},
                 {"100", "07", "14"},
                 {"90", "03", "30"},
                 {"007", "7", "1"},
                 {"7", "007", "1"},
                 {"0006", "0003", "2"},
                 {"05", "7", "0"},
             });
}

// Quotients with their remainders, and products divided by either factor.
TEST(DivideTest, QuotientsAndProducts) {
  for (const Quotient& q : kQuotients) ExpectRows("Divide", Divide, {{q.a, q.b, q.q}});
  for (const Product& p : kProducts) {
    if (std::string_view(p.a) != "0") ExpectRows("Divide", Divide, {{p.product, p.a, p.b}});
    if (std::string_view(p.b) != "0") ExpectRows("Divide", Divide, {{p.product, p.b, p.a}});
  }
}

// Against 64-bit arithmetic, with random zeros in front of both operands.
TEST(DivideTest, AgreesWithMachineArithmetic) {
  std::mt19937_64 rng(41);
  std::uniform_int_distribution<int> digits(1, 19);
  std::uniform_int_distribution<std::size_t> zeros(0, 3);
  for (int k = 0; k < 2000; ++k) {
    const std::uint64_t x = RandomValue(rng, digits(rng));
    std::uint64_t y = RandomValue(rng, digits(rng));
    if (k % 4 == 0) y %= 1000;  // many quotient digits
    if (k % 13 == 0) y = x;
    const std::string a = std::string(zeros(rng), '0') + std::to_string(x);
    const std::string b = std::string(zeros(rng), '0') + std::to_string(y);
    const std::string want = y == 0 ? "0" : std::to_string(x / y);
    ASSERT_EQ(Divide(a, b), want) << "Divide(" << Show(a) << ", " << Show(b) << ")";
  }
}

// Long operands, checked through Multiply and Subtract: with q = a div b,
// q * b does not exceed a and a - q * b is less than b.
TEST(DivideTest, QuotientTimesDivisorBracketsTheDividend) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<std::size_t> length(1, 90);
  for (int k = 0; k < 40; ++k) {
    const std::string a = RandomNumber(rng, length(rng));
    const std::string b = RandomNumber(rng, length(rng) % 40 + 1);
    const std::string q = Divide(a, b);
    SCOPED_TRACE(::testing::Message()
                 << "Divide(" << Show(a) << ", " << Show(b) << ") = " << Show(q));
    EXPECT_TRUE(q == "0" || q[0] != '0');
    const std::string product = Multiply(q, b);
    EXPECT_EQ(IsGreater(product, a), kFalse);
    EXPECT_EQ(IsLess(Subtract(a, product), b), kTrue);
    EXPECT_EQ(Divide("000" + a, "0" + b), q);
  }
}

TEST(DivideTest, LongestDividendByShortDivisors) {
  ExpectRows("Divide", Divide,
             {
                 {std::string(kMax, '7'), "7", std::string(kMax, '1')},
                 {"1" + std::string(kMax - 1, '0'), "2", "5" + std::string(kMax - 2, '0')},
                 {"1" + std::string(kMax - 1, '0'), "125", "8" + std::string(kMax - 4, '0')},
                 {std::string(kMax - 1, '0') + "8", "002", "4"},
                 // Answers given before any digit is brought down.
                 {std::string(kMax, '9'), "0", "0"},
                 {std::string(kMax, '9'), "", "0"},
                 {"5", std::string(kMax, '9'), "0"},
                 {std::string(kMax - 1, '0') + "8", std::string(kMax - 1, '0') + "2", "4"},
             });
}

// ---------------------------------------------------------------------------
// SmallQuotient

TEST(SmallQuotientTest, Table) {
  ExpectRows("SmallQuotient", SmallQuotient,
             {
                 // Zeros in front of either operand.
                 {"06", "3", "2"},
                 {"007", "7", "1"},
                 {"7", "007", "1"},
                 {"100", "07", "14"},
                 {"0030", "06", "5"},
             });
  for (const Quotient& q : kQuotients)
    ExpectRows("SmallQuotient", SmallQuotient, {{q.a, q.b, q.q}});
}

// SmallQuotient and Divide reach the same quotient by different roads.
TEST(SmallQuotientTest, AgreesWithDivide) {
  std::mt19937_64 rng(43);
  std::uniform_int_distribution<std::uint64_t> divisor(1, 999999999);
  std::uniform_int_distribution<std::uint64_t> quotient(0, 999);
  std::uniform_int_distribution<std::size_t> zeros(0, 2);
  for (int k = 0; k < 200; ++k) {
    const std::uint64_t y = (divisor(rng) >> (rng() % 30)) | 1;
    const std::uint64_t x = y * quotient(rng) + rng() % y;
    const std::string a = std::string(zeros(rng), '0') + std::to_string(x);
    const std::string b = std::string(zeros(rng), '0') + std::to_string(y);
    const std::string want = std::to_string(x / y);
    ASSERT_EQ(SmallQuotient(a, b), want) << "SmallQuotient(" << Show(a) << ", " << Show(b) << ")";
    ASSERT_EQ(Divide(a, b), want) << "Divide(" << Show(a) << ", " << Show(b) << ")";
  }
}

TEST(SmallQuotientTest, LongestDividend) {
  const std::string nines(kMax, '9');
  const std::string power = "1" + std::string(kMax - 1, '0');
  // Answers given before the first subtraction.
  EXPECT_EQ(SmallQuotient(nines, nines), "1");
  EXPECT_EQ(SmallQuotient(power, nines), "0");
  // The first subtraction from a 32,767-digit dividend needs a buffer of
  // 32,768 characters.
  EXPECT_TRUE(Raises([&] { static_cast<void>(SmallQuotient(nines, "3")); }, Kind::kNegativeCount,
                     {"SmallQuotient", "Subtract", "BlankText"}));
  EXPECT_TRUE(Raises([&] { static_cast<void>(SmallQuotient(power, power.substr(0, kMax - 1))); },
                     Kind::kNegativeCount, {"SmallQuotient", "Subtract", "BlankText"}));
  // With a zero in front the dividend is short enough.
  EXPECT_EQ(SmallQuotient("0" + std::string(kMax - 1, '9'), std::string(kMax - 1, '9')), "1");
}

}  // namespace
}  // namespace digitext
