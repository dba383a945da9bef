// Tests of Add.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using Kind = TextError::Kind;

using namespace digitext::testing;

TEST(AddTest, Table) {
  struct Row {
    const char* a;
    const char* b;
    const char* want;
  };
  const Row rows[] = {
      // Empty operands count as zero; two of them give "0".
      {"", "", "0"},
      {"", "5", "5"},
      {"5", "", "5"},
      {"0", "", "0"},
      {"", "000", "0"},
      // Plain sums, unequal lengths, carries.
      {"12", "34", "46"},
      {"123", "45", "168"},
      {"195", "7", "202"},
      {"7", "195", "202"},
      {"99", "1", "100"},
      {"5", "5", "10"},
      {"99", "99", "198"},
      {"999", "1", "1000"},
      {"1", "99999999999999999999", "100000000000000000000"},
      {"12345678901234567890", "98765432109876543210", "111111111011111111100"},
      // Zeros in front of an operand stay in the sum.
      {"007", "1", "008"},
      {"0", "07", "07"},
      {"0099", "1", "0100"},
      {"0999", "1", "1000"},
      {"", "0012", "0012"},
      // A sum of zeros alone becomes "0".
      {"0", "0", "0"},
      {"000", "0", "0"},
      {"00", "000", "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "Add(" << Show(r.a) << ", " << Show(r.b) << ")");
    EXPECT_EQ(Add(r.a, r.b), r.want);
    EXPECT_EQ(Add(r.b, r.a), r.want);
  }
}

// Against 64-bit arithmetic, with random zeros in front: the sum is written
// as wide as the longer operand, one wider for a carry out of the top
// column, and "0" when it is zero.
TEST(AddTest, AgreesWithMachineArithmetic) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> digits(1, 18);
  std::uniform_int_distribution<std::size_t> zeros(0, 3);
  for (int k = 0; k < 3000; ++k) {
    const std::uint64_t x = RandomValue(rng, digits(rng));
    const std::uint64_t y = RandomValue(rng, digits(rng));
    std::string a = std::string(zeros(rng), '0') + std::to_string(x);
    std::string b = std::string(zeros(rng), '0') + std::to_string(y);
    if (k % 7 == 0) a = x % 2 ? "" : "0";
    std::string want = std::to_string(x + y);
    if (k % 7 == 0) want = std::to_string(y);
    const std::size_t width = a.size() > b.size() ? a.size() : b.size();
    if (want.size() < width) want.insert(0, width - want.size(), '0');
    if (want.find_first_not_of('0') == std::string::npos) want = "0";
    ASSERT_EQ(Add(a, b), want) << "Add(" << Show(a) << ", " << Show(b) << ")";
  }
}

// Long operands, checked through Subtract: (a + b) - b is a again.
TEST(AddTest, UndoneBySubtract) {
  std::mt19937 rng(12);
  std::uniform_int_distribution<std::size_t> length(1, 3000);
  for (int k = 0; k < 40; ++k) {
    const std::string a = RandomNumber(rng, length(rng));
    const std::string b = RandomNumber(rng, length(rng));
    const std::string sum = Add(a, b);
    SCOPED_TRACE(::testing::Message()
                 << "Add(" << Show(a) << ", " << Show(b) << ") = " << Show(sum));
    EXPECT_EQ(Subtract(sum, b), a);
    EXPECT_EQ(Subtract(sum, a), b);
    EXPECT_EQ(Add(b, a), sum);
  }
}

TEST(AddTest, LongestOperands) {
  const std::string nines(kMax - 1, '9');
  const std::string want = "1" + std::string(kMax - 1, '0');
  EXPECT_EQ(Add(nines, "1"), want);
  EXPECT_EQ(Add("1", nines), want);
  EXPECT_EQ(Add(nines, nines), "1" + std::string(kMax - 2, '9') + "8");
  // Zeros in front of the longest operand are kept.
  const std::string padded = std::string(kMax - 3, '0') + "41";
  EXPECT_EQ(Add(padded, "1"), std::string(kMax - 3, '0') + "42");
  EXPECT_EQ(Add(padded, ""), padded);
}

TEST(AddTest, OperandOf32767CharactersIsRefused) {
  // The buffer for the sum, one character longer than the longer operand,
  // would need 32,768 characters: the count is -32,768 in 16 bits.
  const std::string longest(kMax, '1');
  const std::string zeros(kMax, '0');
  const struct {
    std::string a;
    std::string b;
  } rows[] = {
      {longest, "1"}, {"1", longest}, {longest, ""}, {longest, longest}, {zeros, ""}, {"", zeros},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "Add(" << Show(r.a) << ", " << Show(r.b) << ")");
    EXPECT_TRUE(Raises([&] { static_cast<void>(Add(r.a, r.b)); }, Kind::kNegativeCount,
                       {"Add", "BlankText"}));
  }
}

}  // namespace
}  // namespace digitext
