// Tests of Remainder, ScaleUp and ScaleDown.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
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
// Remainder

// Zero and empty divisors and zeros in front; the plain remainders come
// from the shared tables below.
TEST(RemainderTest, Table) {
  // Expected texts are compared character by character, so a row checks the form of the result as
  // well as its value. A zero divisor gives the dividend's value, not its text: "007" by "0" is
  // "7".
  ExpectRows("Remainder", Remainder,
             {
                 // A zero or empty divisor leaves the dividend.
                 {"5", "0", "5"},
                 {"7", "", "7"},
                 {"0", "0", "0"},
                 {"123", "000", "123"},
                 // Zeros in front of either operand; the empty dividend
                 // gives "0".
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
             });
}

// Remainders of the quotients, and of products by either nonzero factor:
// "0". q * b + r gives the dividend back.
TEST(RemainderTest, QuotientsAndProducts) {
  for (const Quotient& q : kQuotients) {
    ExpectRows("Remainder", Remainder, {{q.a, q.b, q.r}});
    // The remainder alone says nothing about the quotient, so this ties the two table columns
    // together: for 100 by 7, 14 * 7 + 2 is 100.
    EXPECT_EQ(Add(Multiply(q.q, q.b), q.r), q.a) << Call("Divide", q.a, q.b);
  }
  for (const Product& p : kProducts) {
    // A zero factor is skipped because the rule tested, that a product leaves nothing over by its
    // factor, is about nonzero divisors. The string_view makes the comparison one of characters,
    // not of pointers.
    if (std::string_view(p.a) != "0") ExpectRows("Remainder", Remainder, {{p.product, p.a, "0"}});
    if (std::string_view(p.b) != "0") ExpectRows("Remainder", Remainder, {{p.product, p.b, "0"}});
  }
}

// Against 64-bit arithmetic, with random zeros in front of both operands.
TEST(RemainderTest, AgreesWithMachineArithmetic) {
  std::mt19937_64 rng(51);
  // Any value of 19 digits fits in 64 bits, which hold up to 18446744073709551615. With up to
  // three zeros in front a text reaches 22 characters, more than a 64-bit value ever prints.
  std::uniform_int_distribution<int> digits(1, 19);
  std::uniform_int_distribution<std::size_t> zeros(0, 3);
  for (int k = 0; k < 2000; ++k) {
    const std::uint64_t x = RandomValue(rng, digits(rng));
    std::uint64_t y = RandomValue(rng, digits(rng));
    // Every fourth divisor is cut to 0 to 999, which gives large quotients and now and then a zero
    // divisor.
    if (k % 4 == 0) y %= 1000;
    const std::string a = std::string(zeros(rng), '0') + std::to_string(x);
    const std::string b = std::string(zeros(rng), '0') + std::to_string(y);
    // The test for zero keeps x % y defined and states the routine's own rule: by zero, the
    // remainder is the dividend.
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
    // The divisor has 1 to 40 digits: a drawn length of 39 gives 40, and 40 gives 1. It may still
    // be longer than the dividend, whose remainder is then the dividend itself.
    const std::string b = RandomNumber(rng, length(rng) % 40 + 1);
    const std::string r = Remainder(a, b);
    SCOPED_TRACE(::testing::Message()
                 << "Remainder(" << Show(a) << ", " << Show(b) << ") = " << Show(r));
    // Recombining alone would accept a wrong pair: 100 is also 13 * 7 + 9. Only a remainder below
    // the divisor settles it, and that needs a divisor above zero.
    EXPECT_EQ(IsLess(r, b), kTrue);
    EXPECT_EQ(Add(Multiply(Divide(a, b), b), r), a);
  }
}

// A dividend may have at most kMax - 1 digits once its zeros in front are dropped, though the text
// itself may have kMax characters. The last two rows are full-length texts whose values are just 9
// and 0.
TEST(RemainderTest, LongOperands) {
  ExpectRows("Remainder", Remainder,
             {
                 // 10^32,765 mod 7 is 10^5 mod 7, 5; 10^32,766 - 1 is a
                 // multiple of 7.
                 {"1" + std::string(kMax - 2, '0'), "7", "5"},
                 {"0" + std::string(kMax - 1, '9'), "7", "0"},
                 {std::string(kMax - 1, '7'), "0", std::string(kMax - 1, '7')},
                 {std::string(kMax - 1, '0') + "9", std::string(kMax - 1, '0') + "4", "1"},
                 {std::string(kMax, '0'), "3", "0"},
             });
}

TEST(RemainderTest, DividendOf32767DigitsIsRefused) {
  // The closing subtraction from the dividend needs a buffer of 32,768
  // characters, whatever the divisor.
  const std::string nines(kMax, '9');
  // The zero and empty divisors are refused too, since the width is checked before the divisor is
  // looked at.
  ExpectRaises("Remainder", Remainder, {{nines, "7"}, {nines, "0"}, {nines, ""}},
               Kind::kNegativeCount, {"Subtract", "BlankText"});
}

// ---------------------------------------------------------------------------
// ScaleUp

TEST(ScaleUpTest, Table) {
  // A nonzero operand is copied as it stands and zeros are appended, so "012" keeps its front
  // zero. Only an operand of nothing but zeros, or an empty one, collapses to "0".
  ExpectRows("ScaleUp", ScaleUp,
             {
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
             });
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
    // Equal text is asked for, not just equal value, so Multiply has to carry a's zeros in front
    // through just as the plain copy does.
    EXPECT_EQ(ScaleUp(a, n), Multiply(a, "1" + std::string(static_cast<std::size_t>(n), '0')));
  }
}

TEST(ScaleUpTest, LengthLimit) {
  // The limit is on the length of the result: 2 + 32,765 and 1 + 32,766 both come to exactly
  // 32,767. The zero operand passes with any count, as it is answered before the lengths are
  // added.
  ExpectRows("ScaleUp", ScaleUp,
             {
                 {"12", 32765, "12" + std::string(kMax - 2, '0')},
                 {"1", 32766, "1" + std::string(kMax - 1, '0')},
                 {std::string(kMax, '5'), 0, std::string(kMax, '5')},
                 {std::string(kMax, '0'), 32767, "0"},
             });
  // Each row is past the limit; 2 + 32,766 and 32,767 + 1 exceed it by a single character.
  ExpectRaises("ScaleUp", ScaleUp, {{"12", 32766}, {"12", 32767}, {std::string(kMax, '5'), 1}},
               Kind::kTooLong, {"RepeatChar", "Concat"});
  // "01" is not zero, so its count is looked at. For the full-length operand the negative count is
  // reported, not the length.
  ExpectRaises("ScaleUp", ScaleUp,
               {{"12", -1}, {"12", -32768}, {"01", -1}, {std::string(kMax, '5'), -1}},
               Kind::kNegativeCount, {"RepeatChar", "Concat"});
}

// ---------------------------------------------------------------------------
// ScaleDown

TEST(ScaleDownTest, Table) {
  // The cut is made on characters, not on the value: "0012" less two is "00", and only when the
  // count reaches the length does "0" stand in for the empty text.
  ExpectRows("ScaleDown", ScaleDown,
             {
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
                 // The characters kept come back unchanged, zeros in front
                 // included.
                 {"0012", 1, "001"},
                 {"0012", 2, "00"},
                 {"0012", 4, "0"},
                 {"000", 0, "000"},
             });
}

TEST(ScaleDownTest, AgreesWithDivideByAPowerOfTen) {
  std::mt19937 rng(54);
  std::uniform_int_distribution<int> n_dist(0, 60);
  std::uniform_int_distribution<std::size_t> length(1, 50);
  for (int k = 0; k < 50; ++k) {
    // No zeros are put in front here, unlike in the ScaleUp test, because ScaleDown would keep
    // them in its result. Counts go up to 60 and lengths to 50, so some rounds drop every digit
    // and both sides must give "0".
    const std::string a = RandomNumber(rng, length(rng));
    const auto n = static_cast<std::int16_t>(n_dist(rng));
    SCOPED_TRACE(::testing::Message() << "ScaleDown(" << Show(a) << ", " << n << ")");
    EXPECT_EQ(ScaleDown(a, n), Divide(a, "1" + std::string(static_cast<std::size_t>(n), '0')));
  }
}

// Nothing wider than the operand is built, so ScaleDown takes all 32,767 digits where Remainder
// refuses them. The differing end digits, 1 and 2, show that characters go from the right: a count
// of 32,766 leaves just the "1".
TEST(ScaleDownTest, LongestOperand) {
  const std::string t = "1" + std::string(kMax - 2, '0') + "2";
  ExpectRows("ScaleDown", ScaleDown,
             {{t, 0, t}, {t, 1, t.substr(0, kMax - 1)}, {t, 32766, "1"}, {t, 32767, "0"}});
}

}  // namespace
}  // namespace digitext
