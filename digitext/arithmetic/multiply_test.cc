// Tests of Multiply.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/rows.h"
#include "digitext/testing/tables.h"
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using namespace digitext::testing;

// Empty operands, zero products and zeros in front; the plain products are
// in the shared table of products below.
TEST(MultiplyTest, Table) {
  ExpectRows("Multiply", Multiply,
             {
                 // Zero products.
                 {"000", "00", "0"},
                 {"", "12", "0"},
                 {"", "", "0"},
                 // Zeros in front: a nonzero product is written with at least
                 // la + lb - 1 characters, filled with "0" on the left.
                 {"01", "1", "01"},
                 {"1", "001", "001"},
                 {"05", "5", "25"},
                 {"00", "5", "0"},
                 {"0012", "3", "0036"},
                 {"012", "012", "00144"},
                 {"05", "05", "025"},
                 {"001", "0001", "000001"},
                 {"099", "99", "9801"},
             },
             Order::kBothWays);
}

TEST(MultiplyTest, Products) {
  for (const Product& p : kProducts) {
    ExpectRows("Multiply", Multiply, {{p.a, p.b, p.product}}, Order::kBothWays);
  }
}

// Against 64-bit arithmetic, with random zeros in front and empty operands.
TEST(MultiplyTest, AgreesWithMachineArithmetic) {
  std::mt19937_64 rng(31);
  std::uniform_int_distribution<int> digits(0, 9);
  std::uniform_int_distribution<std::size_t> zeros(0, 3);
  auto random_operand = [&](std::uint64_t& value) {
    const int n = digits(rng);
    value = RandomValue(rng, n);
    std::string t = n == 0 ? "" : std::to_string(value);
    return std::string(zeros(rng), '0') + t;
  };
  for (int k = 0; k < 3000; ++k) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    const std::string a = random_operand(x);
    const std::string b = random_operand(y);
    std::string want = "0";
    if (x * y != 0) {
      want = std::to_string(x * y);
      const std::size_t width = a.size() + b.size() - 1;
      if (want.size() < width) want.insert(0, width - want.size(), '0');
    }
    ASSERT_EQ(Multiply(a, b), want) << "Multiply(" << Show(a) << ", " << Show(b) << ")";
  }
}

// Long operands: a product by one digit is that many sums, and the product
// distributes over Add.
TEST(MultiplyTest, AgreesWithRepeatedAddition) {
  std::mt19937 rng(32);
  const std::string a = RandomNumber(rng, 800);
  std::string sum = "0";
  for (char d = '0'; d <= '9'; ++d) {
    SCOPED_TRACE(::testing::Message() << "digit " << d);
    EXPECT_EQ(Multiply(a, std::string(1, d)), sum);
    EXPECT_EQ(Multiply(std::string(1, d), a), sum);
    sum = Add(sum, a);
  }
}

TEST(MultiplyTest, CommutesAndDistributes) {
  std::mt19937 rng(33);
  std::uniform_int_distribution<std::size_t> length(1, 120);
  for (int k = 0; k < 30; ++k) {
    const std::string a = RandomNumber(rng, length(rng));
    const std::string b = RandomNumber(rng, length(rng));
    const std::string c = RandomNumber(rng, length(rng));
    SCOPED_TRACE(::testing::Message()
                 << "a = " << Show(a) << ", b = " << Show(b) << ", c = " << Show(c));
    const std::string ab = Multiply(a, b);
    EXPECT_EQ(Multiply(b, a), ab);
    EXPECT_EQ(Multiply(a, Add(b, c)), Add(ab, Multiply(a, c)));
    EXPECT_EQ(Multiply(ab, c), Multiply(a, Multiply(b, c)));
  }
}

TEST(MultiplyTest, SquareOfNines) {
  // (10^n - 1)^2 = 10^2n - 2 * 10^n + 1: n - 1 nines, an 8, n - 1 zeros, a 1.
  for (std::size_t n : {1u, 2u, 17u, 300u}) {
    const std::string nines(n, '9');
    SCOPED_TRACE(::testing::Message() << n << " nines");
    EXPECT_EQ(Multiply(nines, nines),
              std::string(n - 1, '9') + "8" + std::string(n - 1, '0') + "1");
  }
}

TEST(MultiplyTest, LongestFirstOperandByOneDigit) {
  const std::string nines(kMax - 2, '9');  // 32,765 characters
  EXPECT_EQ(Multiply(nines, "9"), "8" + std::string(kMax - 3, '9') + "1");
  EXPECT_EQ(Multiply(nines, "1"), nines);
  EXPECT_EQ(Multiply(nines, "0"), "0");
  const std::string padded = std::string(kMax - 3, '0') + "7";
  EXPECT_EQ(Multiply(padded, "6"), std::string(kMax - 4, '0') + "42");
  EXPECT_EQ(Multiply(padded, "2"), std::string(kMax - 4, '0') + "14");
}

}  // namespace
}  // namespace digitext
