// Tests of Add.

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

using Kind = TextError::Kind;

using namespace digitext::testing;

// Empty operands, zeros in front and sums of zeros alone; the plain sums
// are in the shared table of sums below.
TEST(AddTest, Table) {
  ExpectRows("Add", Add,
             {
                 // Empty operands count as zero; two of them give "0".
                 {"", "", "0"},
                 {"", "5", "5"},
                 {"0", "", "0"},
                 {"", "000", "0"},
                 // Zeros in front of an operand stay in the sum.
                 {"007", "1", "008"},
                 {"0", "07", "07"},
                 {"0099", "1", "0100"},
                 {"0999", "1", "1000"},
                 {"", "0012", "0012"},
                 // A sum of zeros alone becomes "0".
                 {"000", "0", "0"},
                 {"00", "000", "0"},
             },
             Order::kBothWays);
}

TEST(AddTest, Sums) {
  for (const Sum& s : kSums) {
    ExpectRows("Add", Add, {{s.a, s.b, s.sum}}, Order::kBothWays);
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
  ExpectRaises(
      "Add", Add,
      {{longest, "1"}, {"1", longest}, {longest, ""}, {longest, longest}, {zeros, ""}, {"", zeros}},
      Kind::kNegativeCount, {"BlankText"});
}

}  // namespace
}  // namespace digitext
