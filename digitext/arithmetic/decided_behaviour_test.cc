// Tests of the library's decided behaviour where a literal column-by-column
// reading of the routines would give no answer, a wrong one or an unbounded
// loop: over-long operands, characters that are not digits, zeros in front,
// zero divisors, exponents of value one written with zeros in front,
// negative scale counts, products and quotients near the length limit, and
// which error wins when several apply.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/rows.h"
#include "digitext/testing/test_support.h"
#include "digitext/text/text.h"

namespace digitext {
namespace {

using Kind = TextError::Kind;

using namespace digitext::testing;

// ---------------------------------------------------------------------------
// An operand over 32,767 characters is refused by every routine, even where
// its characters would not be looked at or the answer is known early.

TEST(TooLongOperandTest, EveryRoutineRefusesIt) {
  const std::string ones(kMax + 1, '1');
  const std::string zeros(kMax + 1, '0');
  const std::string blanks(kMax + 1, ' ');
  const Kind k = Kind::kTooLong;
  ExpectRaises("Magnitude", Magnitude, {ones, blanks}, k, {"TextLength"});
  ExpectRaises("IsEven", IsEven, {ones}, k, {"TextLength"});
  ExpectRaises("IsOdd", IsOdd, {ones}, k, {"TextLength"});
  ExpectRaises("IsEqual", IsEqual, {{ones, "1"}, {"1", ones}, {ones, ones}}, k, {"TextLength"});
  ExpectRaises("IsZero", IsZero, {zeros, ones}, k, {"TextLength"});
  ExpectRaises("IsGreater", IsGreater, {{ones, "1"}, {"1", ones}}, k, {"TextLength"});
  ExpectRaises("IsLess", IsLess, {{ones, "1"}, {"1", ones}}, k, {"TextLength"});
  ExpectRaises("Add", Add, {{ones, "1"}, {"", zeros}}, k, {"TextLength"});
  ExpectRaises("Subtract", Subtract, {{ones, "1"}, {"1", ones}}, k, {"TextLength"});
  ExpectRaises("Multiply", Multiply, {{ones, "1"}, {"0", ones}, {zeros, ""}}, k, {"TextLength"});
  ExpectRaises("Divide", Divide, {{ones, "7"}, {ones, "0"}, {"7", ones}}, k, {"TextLength"});
  ExpectRaises("SmallQuotient", SmallQuotient, {{ones, "7"}, {"7", ones}}, k, {"TextLength"});
  ExpectRaises("Remainder", Remainder, {{ones, "7"}, {"7", ones}, {"7", zeros}}, k, {"TextLength"});
  ExpectRaises("Power", Power, {{ones, "2"}, {ones, "0"}, {"2", ones}, {"2", zeros}}, k,
               {"TextLength"});
  ExpectRaises("ScaleUp", ScaleUp, {{ones, 0}, {zeros, 1}}, k, {"TextLength"});
  ExpectRaises("ScaleDown", ScaleDown, {{ones, 0}, {ones, 32767}}, k, {"TextLength"});
}

// ---------------------------------------------------------------------------
// DigitValue reads exactly one digit character.

TEST(DigitValueTest, OneDigitOrNothing) {
  for (char c = '0'; c <= '9'; ++c) {
    EXPECT_EQ(text::DigitValue(std::string(1, c)), c - '0') << c;
  }
  const std::string_view refused[] = {
      "",   "12", " ",  "a",  "/",  ":",    "-",
      "+",  " 1", "1 ", "-1", "1.", "\xb2", std::string_view("\0", 1),
      "00",
  };
  for (std::string_view t : refused) {
    SCOPED_TRACE(Show(t));
    EXPECT_TRUE(Raises([&] { text::DigitValue(t); }, Kind::kNotADigit, {"DigitValue"}));
  }
}

// ---------------------------------------------------------------------------
// Which tests need digits: IsEven and IsOdd read the last character's value,
// IsGreater and IsLess the values along their scan up to the first
// difference. IsZero, IsEqual, Magnitude and the scaling routines never read
// a value and take any characters.

TEST(NonDigitTest, TestsThatReadAValue) {
  const Kind k = Kind::kNotADigit;
  ExpectRaises("IsEven", IsEven, {"1a", "12 "}, k, {"DigitValue"});
  ExpectRaises("IsOdd", IsOdd, {"1a", " "}, k, {"DigitValue"});
  ExpectRaises("IsGreater", IsGreater, {{"1a", "1b"}, {"15", "1a"}, {"x5", "x7"}, {" 1", " 2"}}, k,
               {"DigitValue"});
  ExpectRaises("IsLess", IsLess, {{"1a", "1b"}, {"1a", "15"}}, k, {"DigitValue"});
}

TEST(NonDigitTest, TestsThatDoNotReachTheCharacter) {
  ExpectRows("IsEven", IsEven, {{"a1", kFalse}, {"x0", kTrue}});
  ExpectRows("IsOdd", IsOdd, {{"a1", kTrue}});
  ExpectRows("IsGreater", IsGreater,
             {
                 // The scan stops at the first differing digit.
                 {"1a", "2b", kFalse},
                 {"2a", "1b", kTrue},
                 // Length and text equality decide before any value is read.
                 {"ab", "c", kTrue},
                 {"12a", "12a", kFalse},
             });
  ExpectRows("IsLess", IsLess, {{"1a", "2b", kTrue}, {"ab", "c", kFalse}, {"a", "a", kFalse}});
  // Character comparisons only.
  ExpectRows("IsZero", IsZero, {{" 0", kFalse}, {"a", kFalse}, {"0a", kFalse}, {"00 ", kFalse}});
  ExpectRows("IsEqual", IsEqual, {{"a", "a", kTrue}, {"a ", "a", kFalse}});
  ExpectRows("Magnitude", Magnitude, {{"ab", 1}, {" ", 0}});
}

TEST(NonDigitTest, ScalingTakesAnyCharacters) {
  ExpectRows("ScaleUp", ScaleUp,
             {{"1a", 2, "1a00"}, {" ", 1, " 0"}, {" 0", 1, " 00"}, {"a", 0, "a"}});
  ExpectRows("ScaleDown", ScaleDown, {{"a b", 1, "a "}, {"xy", 2, "0"}, {" 0", 1, " "}});
}

// ---------------------------------------------------------------------------
// The arithmetic routines check every character of their text operands
// before anything else, so that even an answer that needs no digit (a longer
// divisor, a zero divisor, a zero exponent) is refused.

TEST(NonDigitTest, ArithmeticRefusesEveryOtherCharacter) {
  const std::string nul = std::string("1") + '\0' + "2";
  const std::string deep = std::string(30000, '1') + "a1";
  const Kind k = Kind::kNotADigit;
  ExpectRaises("Add", Add, {{"1a", "1"}, {"1", " 1"}, {"", "-"}, {nul, "0"}, {deep, "1"}}, k);
  ExpectRaises("Subtract", Subtract, {{"5", " 7"}, {"5", "a00"}, {"x", ""}, {"", "+"}}, k);
  ExpectRaises("Multiply", Multiply, {{"0", "x"}, {"", "1.5"}, {"+1", "2"}, {"\xff", "0"}}, k);
  ExpectRaises("Divide", Divide, {{"5", "a00"}, {"1a", "0"}, {"", "x"}, {"100", "7 "}}, k);
  ExpectRaises("SmallQuotient", SmallQuotient, {{"7", "3 "}, {"x", "x"}, {"-1", "7"}}, k);
  ExpectRaises("Remainder", Remainder, {{"7 ", ""}, {"7", "\xff"}, {"3", "1a"}}, k);
  ExpectRaises("Power", Power, {{"x", "0"}, {"x", "1"}, {"2", "1a"}, {"2", " 2"}, {"", "a"}}, k);
}

// ---------------------------------------------------------------------------
// Subtract, SmallQuotient, Divide and Remainder drop the zeros in front of
// their operands and work on the values; the orderings and IsEqual keep
// comparing texts.

TEST(ZerosInFrontTest, ValueRoutinesGiveTrueResults) {
  ExpectRows("Subtract", Subtract,
             {
                 {"5", "003", "2"},
                 {"12", "003", "9"},
                 {"005", "10", "0"},
                 {"0005", "3", "2"},
                 {"000", "", "0"},
                 {"", "", ""},
             });
  ExpectRows("Divide", Divide, {{"100", "07", "14"}, {"90", "03", "30"}, {"0100", "7", "14"}});
  ExpectRows("SmallQuotient", SmallQuotient,
             {{"06", "3", "2"}, {"07", "7", "1"}, {"30", "07", "4"}});
  ExpectRows("Remainder", Remainder, {{"7", "07", "0"}, {"007", "0", "7"}, {"100", "07", "2"}});
}

TEST(ZerosInFrontTest, OrderingsAndEqualityStillCompareTexts) {
  EXPECT_EQ(IsGreater("05", "7"), kTrue);
  EXPECT_EQ(IsLess("7", "05"), kTrue);
  EXPECT_EQ(IsGreater("007", "7"), kTrue);
  EXPECT_EQ(IsEqual("05", "5"), kFalse);
}

// The value routines give the same text for an operand with zeros in front
// as for its canonical form.
TEST(ZerosInFrontTest, SameResultsAsCanonicalOperands) {
  std::mt19937_64 rng(61);
  std::uniform_int_distribution<int> digits(1, 12);
  std::uniform_int_distribution<std::size_t> zeros(1, 4);
  auto random_value = [&] {
    const std::uint64_t v = RandomValue(rng, digits(rng));
    return v % 3 == 0 ? v / 1000000 : v;  // some zeros and short values
  };
  for (int k = 0; k < 600; ++k) {
    const std::uint64_t x = random_value();
    const std::uint64_t y = k % 3 == 0 ? x / (1 + rng() % 500) : random_value();
    const std::string a = std::to_string(x);
    const std::string b = std::to_string(y);
    const std::string pa = std::string(zeros(rng), '0') + a;
    const std::string pb = k % 2 ? std::string(zeros(rng), '0') + b : b;
    SCOPED_TRACE(::testing::Message()
                 << Show(a) << " as " << Show(pa) << ", " << Show(b) << " as " << Show(pb));
    ASSERT_EQ(Subtract(pa, pb), Subtract(a, b));
    ASSERT_EQ(Subtract(pb, pa), Subtract(b, a));
    ASSERT_EQ(Divide(pa, pb), Divide(a, b));
    ASSERT_EQ(Remainder(pa, pb), Remainder(a, b));
    if (y == 0 || x / y < 1000) {
      ASSERT_EQ(SmallQuotient(pa, pb), SmallQuotient(a, b));
    }
  }
}

// ---------------------------------------------------------------------------
// SmallQuotient by a divisor of value zero answers "0" where counting
// subtractions would never end; where equal texts or a greater divisor
// answer first, or the first subtraction fails, that stands.

TEST(SmallQuotientZeroDivisorTest, Table) {
  ExpectRows("SmallQuotient", SmallQuotient,
             {
                 {"5", "0", "0"},
                 {"50", "00", "0"},
                 {"5", "", "0"},
                 {"123", "000", "0"},
                 {"0" + std::string(kMax - 1, '9'), "0", "0"},
                 // Equal texts after the zeros in front are dropped: "1".
                 {"0", "0", "1"},
                 {"00", "0", "1"},
                 {"0", "00", "1"},
                 {"", "", "1"},
                 // The divisor ranks above the empty dividend: "0".
                 {"", "0", "0"},
                 // One subtraction of "" from "0" reaches "0", and 1 * "" is
                 // "0".
                 {"0", "", "1"},
             });
  // Its first subtraction from a 32,767-digit dividend runs into the
  // length limit.
  ExpectRaises("SmallQuotient", SmallQuotient,
               {{std::string(kMax, '9'), "0"}, {std::string(kMax, '9'), ""}}, Kind::kNegativeCount,
               {"Subtract", "BlankText"});
}

// ---------------------------------------------------------------------------
// An exponent of value one written with zeros in front: once the exponent
// left is "0" after halving, the running product is the result.

TEST(PowerExponentOneTest, Table) {
  ExpectRows("Power", Power,
             {
                 {"7", "01", "7"},
                 {"7", "001", "7"},
                 {"2", "01", "2"},
                 {"12", "0001", "12"},
                 {"0", "01", "0"},
                 {"1", "001", "1"},
                 // The running product is "1" times the base, as Multiply
                 // writes it.
                 {"05", "01", "05"},
                 {"007", "01", "007"},
                 {"", "01", "0"},
                 {std::string(500, '9'), "01", std::string(500, '9')},
             });
}

// ---------------------------------------------------------------------------
// ScaleDown with a negative count is refused, whatever the operand.

TEST(ScaleDownNegativeCountTest, Table) {
  ExpectRaises("ScaleDown", ScaleDown,
               {{"12", -1}, {"12", -32768}, {"12345", -5}, {"0", -1}, {"", -1}},
               Kind::kNegativeCount);
}

// ---------------------------------------------------------------------------
// Beyond la + lb = 32,766 Multiply still gives the product whenever its text
// fits in 32,767 characters; Divide gives the true quotient past its own
// limits, and Remainder with it.

TEST(BeyondLimitsTest, MultiplyGivesEveryProductThatFits) {
  const std::string power32766 = "1" + std::string(kMax - 2, '0');
  const std::string power32767 = "1" + std::string(kMax - 1, '0');
  ExpectRows("Multiply", Multiply,
             {
                 {power32766, "1", power32766},
                 {power32767, "1", power32767},
                 {std::string(kMax - 1, '5'), "2", std::string(kMax - 1, '1') + "0"},
                 {"2" + std::string(kMax - 2, '0'), "5", power32767},
                 {std::string(kMax, '9'), "1", std::string(kMax, '9')},
                 {std::string(kMax, '0'), "7", "0"},
                 {std::string(kMax, '1'), "0", "0"},
                 {std::string(kMax, '0'), "00", "0"},
             });
  ExpectRaises("Multiply", Multiply,
               {
                   {std::string(kMax, '9'), "2"},
                   {std::string(kMax - 1, '9'), "99"},
                   {std::string(kMax - 1, '5'), "20"},
                   // 32,768 characters with the zero in front kept.
                   {"0" + std::string(kMax - 1, '1'), "10"},
               },
               Kind::kTooLong);
}

TEST(BeyondLimitsTest, DivideGivesTheTrueQuotient) {
  const std::string nines(kMax, '9');
  ExpectRows("Divide", Divide,
             {
                 {nines, nines, "1"},
                 {nines, "1" + std::string(kMax - 1, '0'), "9"},
                 {nines, std::string(kMax - 1, '3'), "30"},
                 {nines, "0" + std::string(kMax - 1, '3'), "30"},
                 {"1" + std::string(kMax - 1, '0'), std::string(kMax - 1, '9'), "1"},
                 {std::string(kMax - 1, '9'), std::string(kMax - 1, '3'), "3"},
             });
  ExpectRows("Remainder", Remainder,
             {
                 {std::string(kMax - 1, '9'), "1" + std::string(kMax - 2, '0'),
                  std::string(kMax - 2, '9')},
                 {"0" + std::string(kMax - 1, '9'), std::string(kMax - 1, '3'), "0"},
             });
}

// ---------------------------------------------------------------------------
// Zeros in front and empty texts elsewhere: kept by Add, Multiply, ScaleUp,
// ScaleDown and Power.

TEST(ZerosInFrontKeptTest, Table) {
  ExpectRows("Add", Add, {{"007", "1", "008"}, {"0", "07", "07"}});
  ExpectRows("Multiply", Multiply, {{"1", "001", "001"}, {"01", "1", "01"}});
  ExpectRows("Power", Power, {{"05", "2", "025"}, {"05", "1", "05"}, {"", "1", ""}});
  ExpectRows("ScaleUp", ScaleUp, {{"012", 2, "01200"}});
  ExpectRows("ScaleDown", ScaleDown, {{"0012", 1, "001"}, {"0012", 2, "00"}});
}

// ---------------------------------------------------------------------------
// The length errors the work itself runs into, reported by the routine
// with what happened: a sum or difference buffer of 32,768 characters (its
// 16-bit count is -32,768), and a scaled text over 32,767.

TEST(WorkLengthErrorTest, Table) {
  const std::string longest(kMax, '9');
  ExpectRaises("Add", Add, {{longest, "1"}, {"", std::string(kMax, '0')}}, Kind::kNegativeCount);
  ExpectRaises("Subtract", Subtract, {{longest, "1"}, {longest, longest}}, Kind::kNegativeCount);
  ExpectRaises("ScaleUp", ScaleUp, {{"12", 32766}, {longest, 1}}, Kind::kTooLong);
}

// ---------------------------------------------------------------------------
// Which error first: an over-long operand, then a character that is not a
// digit, then whatever the work runs into.

TEST(ErrorOrderTest, Table) {
  const std::string too_long_x(kMax + 1, 'x');
  const std::string too_long(kMax + 1, '1');
  const std::string nines(kMax, '9');
  const Kind too = Kind::kTooLong;
  const Kind digit = Kind::kNotADigit;
  ExpectRaises("Add", Add, {{too_long_x, "1"}, {"x", too_long}}, too, {"TextLength"});
  ExpectRaises("Multiply", Multiply, {{"x", too_long}}, too, {"TextLength"});
  ExpectRaises("Power", Power, {{"x", too_long}}, too, {"TextLength"});
  ExpectRaises("IsEven", IsEven, {too_long_x}, too, {"TextLength"});
  ExpectRaises("IsGreater", IsGreater, {{too_long_x, "b"}}, too, {"TextLength"});
  ExpectRaises("ScaleUp", ScaleUp, {{too_long, -1}}, too, {"TextLength"});
  ExpectRaises("ScaleDown", ScaleDown, {{too_long, -1}}, too, {"TextLength"});
  // A stray character before the length error the work would run into.
  ExpectRaises("Add", Add, {{"x" + std::string(kMax - 1, '9'), "1"}}, digit, {"TextLength"});
  ExpectRaises("Subtract", Subtract, {{std::string(kMax - 1, '9') + "x", "1"}}, digit,
               {"TextLength"});
  ExpectRaises("Multiply", Multiply, {{nines, "2x"}}, digit, {"TextLength"});
  ExpectRaises("SmallQuotient", SmallQuotient, {{nines, "a"}}, digit, {"TextLength"});
  ExpectRaises("Remainder", Remainder, {{nines, "0a"}}, digit, {"TextLength"});
  ExpectRaises("Power", Power, {{"a", std::string(kMax, '1')}}, digit, {"TextLength"});
  // ScaleUp asks for the zeros before it joins the texts.
  ExpectRaises("ScaleUp", ScaleUp, {{nines, -1}}, Kind::kNegativeCount, {"RepeatChar"});
}

}  // namespace
}  // namespace digitext
