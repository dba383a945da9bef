// Tests of Remainder, ScaleUp and ScaleDown.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using Kind = TextError::Kind;

using namespace digitext::testing;

// ---------------------------------------------------------------------------
// Remainder

TEST(RemainderTest, Table) {
  struct Row {
    const char* a;
    const char* b;
    const char* want;
  };
  const Row rows[] = {
      {"100", "7", "2"},
      {"123456789", "1000", "789"},
      {"1000", "10", "0"},
      {"7", "7", "0"},
      {"0", "7", "0"},
      {"100000000000000000000", "7", "2"},
      {"121932631112635270", "987654321", "1"},
      // A zero or empty divisor leaves the dividend.
      {"5", "0", "5"},
      {"7", "", "7"},
      {"0", "0", "0"},
      {"123", "000", "123"},
      // A divisor greater than the dividend.
      {"3", "7", "3"},
      {"99", "100", "99"},
      // Zeros in front of either operand; the empty dividend gives "0".
      {"007", "0", "7"},
      {"7", "07", "0"},
      {"0100", "7", "2"},
      {"100", "07", "2"},
      {"90", "03", "0"},
      {"0012", "005", "2"},
      {"000", "5", "0"},
      {"", "7", "0"},
      {"", "", "0"},
      {"0", "", "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "Remainder(" << Show(r.a) << ", " << Show(r.b) << ")");
    EXPECT_EQ(Remainder(r.a, r.b), r.want);
  }
}

// Against 64-bit arithmetic, with random zeros in front of both operands.
TEST(RemainderTest, AgreesWithMachineArithmetic) {
  std::mt19937_64 rng(51);
  std::uniform_int_distribution<int> digits(1, 19);
  std::uniform_int_distribution<std::size_t> zeros(0, 3);
  for (int k = 0; k < 2000; ++k) {
    const std::uint64_t x = RandomValue(rng, digits(rng));
    std::uint64_t y = RandomValue(rng, digits(rng));
    if (k % 4 == 0) y %= 1000;
    const std::string a = std::string(zeros(rng), '0') + std::to_string(x);
    const std::string b = std::string(zeros(rng), '0') + std::to_string(y);
    const std::string want = std::to_string(y == 0 ? x : x % y);
    ASSERT_EQ(Remainder(a, b), want) << "Remainder(" << Show(a) << ", " << Show(b) << ")";
  }
}

// Long operands: quotient times divisor plus remainder is the dividend.
TEST(RemainderTest, RecombinesWithTheQuotient) {
  std::mt19937 rng(52);
  std::uniform_int_distribution<std::size_t> length(1, 90);
  for (int k = 0; k < 40; ++k) {
    const std::string a = RandomNumber(rng, length(rng));
    const std::string b = RandomNumber(rng, length(rng) % 40 + 1);
    const std::string r = Remainder(a, b);
    SCOPED_TRACE(::testing::Message()
                 << "Remainder(" << Show(a) << ", " << Show(b) << ") = " << Show(r));
    EXPECT_EQ(IsLess(r, b), kTrue);
    EXPECT_EQ(Add(Multiply(Divide(a, b), b), r), a);
  }
}

TEST(RemainderTest, LongOperands) {
  struct Row {
    std::string a;
    std::string b;
    std::string want;
  };
  const Row rows[] = {
      // 10^32,765 mod 7 is 10^5 mod 7, 5; 10^32,766 - 1 is a multiple of 7.
      {"1" + std::string(kMax - 2, '0'), "7", "5"},
      {"0" + std::string(kMax - 1, '9'), "7", "0"},
      {std::string(kMax - 1, '7'), "0", std::string(kMax - 1, '7')},
      {std::string(kMax - 1, '0') + "9", std::string(kMax - 1, '0') + "4", "1"},
      {std::string(kMax, '0'), "3", "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "Remainder(" << Show(r.a) << ", " << Show(r.b) << ")");
    EXPECT_EQ(Remainder(r.a, r.b), r.want);
  }
}

TEST(RemainderTest, DividendOf32767DigitsIsRefused) {
  // The closing subtraction from the dividend needs a buffer of 32,768
  // characters, whatever the divisor.
  for (const char* b : {"7", "0", ""}) {
    SCOPED_TRACE(::testing::Message() << "divisor " << Show(b));
    EXPECT_TRUE(Raises([&] { static_cast<void>(Remainder(std::string(kMax, '9'), b)); },
                       Kind::kNegativeCount, {"Remainder", "Subtract", "BlankText"}));
  }
}

// ---------------------------------------------------------------------------
// ScaleUp

TEST(ScaleUpTest, Table) {
  struct Row {
    const char* a;
    std::int16_t n;
    const char* want;
  };
  const Row rows[] = {
      {"12", 3, "12000"},
      {"12", 0, "12"},
      {"7", 1, "70"},
      {"012", 2, "01200"},
      {"100", 2, "10000"},
      // A zero operand gives "0" and its count is not looked at.
      {"0", 3, "0"},
      {"000", 2, "0"},
      {"", 3, "0"},
      {"0", 0, "0"},
      {"0", -1, "0"},
      {"", -32768, "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "ScaleUp(" << Show(r.a) << ", " << r.n << ")");
    EXPECT_EQ(ScaleUp(r.a, r.n), r.want);
  }
}

TEST(ScaleUpTest, AgreesWithMultiplyByAPowerOfTen) {
  std::mt19937 rng(53);
  std::uniform_int_distribution<int> n_dist(0, 60);
  std::uniform_int_distribution<std::size_t> length(1, 50);
  std::uniform_int_distribution<std::size_t> zeros(0, 2);
  for (int k = 0; k < 50; ++k) {
    const std::string a = std::string(zeros(rng), '0') + RandomNumber(rng, length(rng));
    const auto n = static_cast<std::int16_t>(n_dist(rng));
    SCOPED_TRACE(::testing::Message() << "ScaleUp(" << Show(a) << ", " << n << ")");
    EXPECT_EQ(ScaleUp(a, n), Multiply(a, "1" + std::string(static_cast<std::size_t>(n), '0')));
  }
}

TEST(ScaleUpTest, LengthLimit) {
  EXPECT_EQ(ScaleUp("12", 32765), "12" + std::string(kMax - 2, '0'));
  EXPECT_EQ(ScaleUp("1", 32766), "1" + std::string(kMax - 1, '0'));
  EXPECT_EQ(ScaleUp(std::string(kMax, '5'), 0), std::string(kMax, '5'));
  EXPECT_EQ(ScaleUp(std::string(kMax, '0'), 32767), "0");
  const struct {
    std::string a;
    std::int16_t n;
    Kind kind;
  } rows[] = {
      {"12", 32766, Kind::kTooLong},
      {"12", 32767, Kind::kTooLong},
      {std::string(kMax, '5'), 1, Kind::kTooLong},
      {"12", -1, Kind::kNegativeCount},
      {"12", -32768, Kind::kNegativeCount},
      {"01", -1, Kind::kNegativeCount},
      {std::string(kMax, '5'), -1, Kind::kNegativeCount},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "ScaleUp(" << Show(r.a) << ", " << r.n << ")");
    EXPECT_TRUE(Raises([&] { static_cast<void>(ScaleUp(r.a, r.n)); }, r.kind,
                       {"ScaleUp", "RepeatChar", "Concat"}));
  }
}

// ---------------------------------------------------------------------------
// ScaleDown

TEST(ScaleDownTest, Table) {
  struct Row {
    const char* a;
    std::int16_t n;
    const char* want;
  };
  const Row rows[] = {
      {"12345", 2, "123"},
      {"12345", 4, "1"},
      {"1000", 3, "1"},
      {"12", 0, "12"},
      // No character left: "0".
      {"12", 2, "0"},
      {"12", 5, "0"},
      {"12345", 5, "0"},
      {"12", 32767, "0"},
      {"", 0, "0"},
      {"", 2, "0"},
      // The characters kept come back unchanged, zeros in front included.
      {"0012", 1, "001"},
      {"0012", 2, "00"},
      {"0012", 4, "0"},
      {"000", 0, "000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "ScaleDown(" << Show(r.a) << ", " << r.n << ")");
    EXPECT_EQ(ScaleDown(r.a, r.n), r.want);
  }
}

TEST(ScaleDownTest, AgreesWithDivideByAPowerOfTen) {
  std::mt19937 rng(54);
  std::uniform_int_distribution<int> n_dist(0, 60);
  std::uniform_int_distribution<std::size_t> length(1, 50);
  for (int k = 0; k < 50; ++k) {
    const std::string a = RandomNumber(rng, length(rng));
    const auto n = static_cast<std::int16_t>(n_dist(rng));
    SCOPED_TRACE(::testing::Message() << "ScaleDown(" << Show(a) << ", " << n << ")");
    EXPECT_EQ(ScaleDown(a, n), Divide(a, "1" + std::string(static_cast<std::size_t>(n), '0')));
  }
}

TEST(ScaleDownTest, LongestOperand) {
  const std::string t = "1" + std::string(kMax - 2, '0') + "2";
  EXPECT_EQ(ScaleDown(t, 0), t);
  EXPECT_EQ(ScaleDown(t, 1), t.substr(0, kMax - 1));
  EXPECT_EQ(ScaleDown(t, 32766), "1");
  EXPECT_EQ(ScaleDown(t, 32767), "0");
}

}  // namespace
}  // namespace digitext
