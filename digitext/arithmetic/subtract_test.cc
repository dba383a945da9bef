// Tests of Subtract. Zeros in front of either operand are dropped before
// subtracting, so the results are those of the values.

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

// Empty operands, a greater second operand and zeros in front; the plain
// differences come from the shared table of sums below.
TEST(SubtractTest, Table) {
  ExpectRows("Subtract", Subtract,
             {
                 // Empty operands count as zero, but two of them give the
                 // empty text.
                 {"", "", ""},
                 {"5", "", "5"},
                 {"0", "", "0"},
                 {"", "5", "0"},
                 {"", "0", "0"},
                 {"000", "", "0"},
                 {"", "000", "0"},
                 // The second operand greater: "0", never a negative result.
                 {"5", "7", "0"},
                 {"12", "123", "0"},
                 {"99", "100", "0"},
                 // Zeros in front of either operand.
                 {"5", "003", "2"},
                 {"12", "003", "9"},
                 {"100", "003", "97"},
                 {"0005", "3", "2"},
                 {"007", "7", "0"},
                 {"005", "10", "0"},
                 {"0100", "0099", "1"},
                 {"00", "000", "0"},
             });
}

// sum - a is b and sum - b is a: equal values give exactly "0", borrows run
// through several columns. Taking the sum from a smaller operand gives "0".
TEST(SubtractTest, Sums) {
  for (const Sum& s : kSums) {
    ExpectRows("Subtract", Subtract, {{s.sum, s.a, s.b}, {s.sum, s.b, s.a}});
    if (std::string_view(s.a) != s.sum) ExpectRows("Subtract", Subtract, {{s.a, s.sum, "0"}});
  }
}

// Against 64-bit arithmetic, with random zeros in front of both operands.
TEST(SubtractTest, AgreesWithMachineArithmetic) {
  std::mt19937_64 rng(21);
  std::uniform_int_distribution<int> digits(1, 19);
  std::uniform_int_distribution<std::size_t> zeros(0, 3);
  for (int k = 0; k < 3000; ++k) {
    std::uint64_t x = RandomValue(rng, digits(rng));
    std::uint64_t y = RandomValue(rng, digits(rng));
    if (k % 5 == 0) y = x - y % 1000;  // a close second operand
    if (k % 11 == 0) y = x;
    const std::string a = std::string(zeros(rng), '0') + std::to_string(x);
    const std::string b = std::string(zeros(rng), '0') + std::to_string(y);
    const std::string want = x >= y ? std::to_string(x - y) : "0";
    ASSERT_EQ(Subtract(a, b), want) << "Subtract(" << Show(a) << ", " << Show(b) << ")";
  }
}

// Long operands, checked through Add: (a - b) + b is a again.
TEST(SubtractTest, UndoneByAdd) {
  std::mt19937 rng(22);
  std::uniform_int_distribution<std::size_t> length(1, 3000);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int k = 0; k < 40; ++k) {
    std::string a = RandomDigits(rng, length(rng));
    a[0] = '9';
    // b is shorter than a, or as long and starting with a smaller digit.
    std::string b = RandomDigits(rng, std::uniform_int_distribution<std::size_t>(1, a.size())(rng));
    b[0] = static_cast<char>('1' + digit(rng) % 8);
    const std::string difference = Subtract(a, b);
    SCOPED_TRACE(::testing::Message()
                 << "Subtract(" << Show(a) << ", " << Show(b) << ") = " << Show(difference));
    ASSERT_FALSE(difference.empty());
    EXPECT_TRUE(difference == "0" || difference[0] != '0');
    EXPECT_EQ(Add(difference, b), a);
    EXPECT_EQ(Subtract(b, a), "0");
  }
}

TEST(SubtractTest, LongestOperands) {
  const std::string power = "1" + std::string(kMax - 2, '0');  // 32,766
  ExpectRows("Subtract", Subtract,
             {
                 {std::string(kMax - 1, '9'), "1", std::string(kMax - 2, '9') + "8"},
                 {power, "1", std::string(kMax - 2, '9')},
                 {power, std::string(kMax - 2, '9'), "1"},
                 {power, power, "0"},
                 // A first operand of 32,767 characters that is the smaller
                 // answers "0" before any column is worked.
                 {"1" + std::string(kMax - 1, '0'), "2" + std::string(kMax - 1, '0'), "0"},
                 {"5", std::string(kMax, '9'), "0"},
                 // Zeros in front are dropped first: the operands are short
                 // after all.
                 {"0" + std::string(kMax - 1, '9'), "1", std::string(kMax - 2, '9') + "8"},
                 {std::string(kMax, '0'), "0", "0"},
                 {std::string(kMax, '0'), "", "0"},
                 {std::string(kMax - 1, '0') + "5", std::string(kMax - 1, '0') + "3", "2"},
                 {"5", std::string(kMax - 1, '0') + "3", "2"},
             });
}

TEST(SubtractTest, FirstOperandOf32767DigitsIsRefused) {
  // Once the second operand is found not to be greater, the buffer for the
  // difference would need 32,768 characters: the count is -32,768.
  const std::string nines(kMax, '9');
  const std::string power = "1" + std::string(kMax - 1, '0');
  ExpectRaises("Subtract", Subtract,
               {{nines, "1"},
                {nines, ""},
                {nines, nines},
                {power, "1"},
                {power, power},
                {power, std::string(kMax, '0')}},
               Kind::kNegativeCount, {"BlankText"});
}

}  // namespace
}  // namespace digitext
