// Tests of the library's decided behaviour where the column steps alone do
// not settle the result: over-long operands, characters that are not
// digits, zeros in front, zero divisors, exponents of value one written with
// zeros in front, negative scale counts, products and quotients near the
// length limit, and which error wins when several apply.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/test_support.h"
#include "digitext/text/text.h"

namespace digitext {
namespace {

using Kind = TextError::Kind;

using namespace digitext::testing;

// A call that must raise a TextError of the given kind, named in its
// message after the routine (or after one of the names `also` that
// ExpectErrors is given: the service or inner routine that ran into it).
struct ErrorRow {
  const char* routine;
  std::string label;
  std::function<void()> call;
  Kind kind;
};

void ExpectErrors(const std::vector<ErrorRow>& rows,
                  std::initializer_list<std::string_view> also = {}) {
  for (const ErrorRow& r : rows) {
    SCOPED_TRACE(r.label);
    std::vector<std::string_view> names = {r.routine};
    names.insert(names.end(), also.begin(), also.end());
    EXPECT_TRUE(Raises(r.call, r.kind, names));
  }
}

// A call of a text routine and the text it must give.
struct TextRow {
  std::string label;
  std::function<std::string()> call;
  std::string want;
};

void ExpectTexts(const std::vector<TextRow>& rows) {
  for (const TextRow& r : rows) {
    SCOPED_TRACE(r.label);
    std::string got;
    try {
      got = r.call();
    } catch (const TextError& e) {
      ADD_FAILURE() << "raised " << KindName(e.kind()) << ": " << e.what();
      continue;
    }
    if (got.size() > 40 || r.want.size() > 40) {
      EXPECT_TRUE(got == r.want) << "got " << Show(got) << ", expected " << Show(r.want);
    } else {
      EXPECT_EQ(got, r.want);
    }
  }
}

// clang-format off
#define DIGITEXT_TEXT_ROW(routine, a, b, want) \
  TextRow { Call(#routine, a, b), [=] { return routine(a, b); }, want }
#define DIGITEXT_ERROR_ROW(routine, a, b, kind) \
  ErrorRow { #routine, Call(#routine, a, b), [=] { static_cast<void>(routine(a, b)); }, kind }
// clang-format on

// ---------------------------------------------------------------------------
// An operand over 32,767 characters is refused by every routine, even where
// its characters would not be looked at or the answer is known early.

TEST(TooLongOperandTest, EveryRoutineRefusesIt) {
  const std::string ones(kMax + 1, '1');
  const std::string zeros(kMax + 1, '0');
  const std::string blanks(kMax + 1, ' ');
  const Kind k = Kind::kTooLong;
  const std::vector<ErrorRow> rows = {
      {"Magnitude", "Magnitude(ones)", [&] { static_cast<void>(Magnitude(ones)); }, k},
      {"Magnitude", "Magnitude(blanks)", [&] { static_cast<void>(Magnitude(blanks)); }, k},
      {"IsEven", "IsEven(ones)", [&] { static_cast<void>(IsEven(ones)); }, k},
      {"IsOdd", "IsOdd(ones)", [&] { static_cast<void>(IsOdd(ones)); }, k},
      {"IsEqual", "IsEqual(ones, \"1\")", [&] { static_cast<void>(IsEqual(ones, "1")); }, k},
      {"IsEqual", "IsEqual(\"1\", ones)", [&] { static_cast<void>(IsEqual("1", ones)); }, k},
      {"IsEqual", "IsEqual(ones, ones)", [&] { static_cast<void>(IsEqual(ones, ones)); }, k},
      {"IsZero", "IsZero(zeros)", [&] { static_cast<void>(IsZero(zeros)); }, k},
      {"IsZero", "IsZero(ones)", [&] { static_cast<void>(IsZero(ones)); }, k},
      {"IsGreater", "IsGreater(ones, \"1\")", [&] { static_cast<void>(IsGreater(ones, "1")); }, k},
      {"IsGreater", "IsGreater(\"1\", ones)", [&] { static_cast<void>(IsGreater("1", ones)); }, k},
      {"IsLess", "IsLess(ones, \"1\")", [&] { static_cast<void>(IsLess(ones, "1")); }, k},
      {"IsLess", "IsLess(\"1\", ones)", [&] { static_cast<void>(IsLess("1", ones)); }, k},
      DIGITEXT_ERROR_ROW(Add, ones, "1", k),
      DIGITEXT_ERROR_ROW(Add, "", zeros, k),
      DIGITEXT_ERROR_ROW(Subtract, ones, "1", k),
      DIGITEXT_ERROR_ROW(Subtract, "1", ones, k),
      DIGITEXT_ERROR_ROW(Multiply, ones, "1", k),
      DIGITEXT_ERROR_ROW(Multiply, "0", ones, k),
      DIGITEXT_ERROR_ROW(Multiply, zeros, "", k),
      DIGITEXT_ERROR_ROW(Divide, ones, "7", k),
      DIGITEXT_ERROR_ROW(Divide, ones, "0", k),
      DIGITEXT_ERROR_ROW(Divide, "7", ones, k),
      DIGITEXT_ERROR_ROW(SmallQuotient, ones, "7", k),
      DIGITEXT_ERROR_ROW(SmallQuotient, "7", ones, k),
      DIGITEXT_ERROR_ROW(Remainder, ones, "7", k),
      DIGITEXT_ERROR_ROW(Remainder, "7", ones, k),
      DIGITEXT_ERROR_ROW(Remainder, "7", zeros, k),
      DIGITEXT_ERROR_ROW(Power, ones, "2", k),
      DIGITEXT_ERROR_ROW(Power, ones, "0", k),
      DIGITEXT_ERROR_ROW(Power, "2", ones, k),
      DIGITEXT_ERROR_ROW(Power, "2", zeros, k),
      {"ScaleUp", "ScaleUp(ones, 0)", [&] { static_cast<void>(ScaleUp(ones, 0)); }, k},
      {"ScaleUp", "ScaleUp(zeros, 1)", [&] { static_cast<void>(ScaleUp(zeros, 1)); }, k},
      {"ScaleDown", "ScaleDown(ones, 0)", [&] { static_cast<void>(ScaleDown(ones, 0)); }, k},
      {"ScaleDown", "ScaleDown(ones, 32767)", [&] { static_cast<void>(ScaleDown(ones, 32767)); },
       k},
  };
  ExpectErrors(rows, {"TextLength"});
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
  const std::vector<ErrorRow> rows = {
      {"IsEven", "IsEven(\"1a\")", [] { static_cast<void>(IsEven("1a")); }, k},
      {"IsEven", "IsEven(\"12 \")", [] { static_cast<void>(IsEven("12 ")); }, k},
      {"IsOdd", "IsOdd(\"1a\")", [] { static_cast<void>(IsOdd("1a")); }, k},
      {"IsOdd", "IsOdd(\" \")", [] { static_cast<void>(IsOdd(" ")); }, k},
      {"IsGreater", "IsGreater(\"1a\", \"1b\")", [] { static_cast<void>(IsGreater("1a", "1b")); },
       k},
      {"IsGreater", "IsGreater(\"15\", \"1a\")", [] { static_cast<void>(IsGreater("15", "1a")); },
       k},
      {"IsGreater", "IsGreater(\"x5\", \"x7\")", [] { static_cast<void>(IsGreater("x5", "x7")); },
       k},
      {"IsGreater", "IsGreater(\" 1\", \" 2\")", [] { static_cast<void>(IsGreater(" 1", " 2")); },
       k},
      {"IsLess", "IsLess(\"1a\", \"1b\")", [] { static_cast<void>(IsLess("1a", "1b")); }, k},
      {"IsLess", "IsLess(\"1a\", \"15\")", [] { static_cast<void>(IsLess("1a", "15")); }, k},
  };
  for (const ErrorRow& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_TRUE(Raises(r.call, r.kind, {r.routine, "DigitValue"}));
  }
}

TEST(NonDigitTest, TestsThatDoNotReachTheCharacter) {
  struct Row {
    const char* label;
    std::function<TruthValue()> call;
    TruthValue want;
  };
  const Row rows[] = {
      {"IsEven(\"a1\")", [] { return IsEven("a1"); }, kFalse},
      {"IsOdd(\"a1\")", [] { return IsOdd("a1"); }, kTrue},
      {"IsEven(\"x0\")", [] { return IsEven("x0"); }, kTrue},
      // The scan stops at the first differing digit.
      {"IsGreater(\"1a\", \"2b\")", [] { return IsGreater("1a", "2b"); }, kFalse},
      {"IsGreater(\"2a\", \"1b\")", [] { return IsGreater("2a", "1b"); }, kTrue},
      {"IsLess(\"1a\", \"2b\")", [] { return IsLess("1a", "2b"); }, kTrue},
      // Length and text equality decide before any value is read.
      {"IsGreater(\"ab\", \"c\")", [] { return IsGreater("ab", "c"); }, kTrue},
      {"IsLess(\"ab\", \"c\")", [] { return IsLess("ab", "c"); }, kFalse},
      {"IsGreater(\"12a\", \"12a\")", [] { return IsGreater("12a", "12a"); }, kFalse},
      {"IsLess(\"a\", \"a\")", [] { return IsLess("a", "a"); }, kFalse},
      // Character comparisons only.
      {"IsZero(\" 0\")", [] { return IsZero(" 0"); }, kFalse},
      {"IsZero(\"a\")", [] { return IsZero("a"); }, kFalse},
      {"IsZero(\"0a\")", [] { return IsZero("0a"); }, kFalse},
      {"IsZero(\"00 \")", [] { return IsZero("00 "); }, kFalse},
      {"IsEqual(\"a\", \"a\")", [] { return IsEqual("a", "a"); }, kTrue},
      {"IsEqual(\"a \", \"a\")", [] { return IsEqual("a ", "a"); }, kFalse},
      {"Magnitude(\"ab\")", [] { return Magnitude("ab"); }, 1},
      {"Magnitude(\" \")", [] { return Magnitude(" "); }, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    try {
      EXPECT_EQ(r.call(), r.want);
    } catch (const TextError& e) {
      ADD_FAILURE() << "raised " << KindName(e.kind()) << ": " << e.what();
    }
  }
}

TEST(NonDigitTest, ScalingTakesAnyCharacters) {
  ExpectTexts({
      DIGITEXT_TEXT_ROW(ScaleUp, "1a", std::int16_t{2}, "1a00"),
      DIGITEXT_TEXT_ROW(ScaleUp, " ", std::int16_t{1}, " 0"),
      DIGITEXT_TEXT_ROW(ScaleUp, " 0", std::int16_t{1}, " 00"),
      DIGITEXT_TEXT_ROW(ScaleUp, "a", std::int16_t{0}, "a"),
      DIGITEXT_TEXT_ROW(ScaleDown, "a b", std::int16_t{1}, "a "),
      DIGITEXT_TEXT_ROW(ScaleDown, "xy", std::int16_t{2}, "0"),
      DIGITEXT_TEXT_ROW(ScaleDown, " 0", std::int16_t{1}, " "),
  });
}

// ---------------------------------------------------------------------------
// The arithmetic routines check every character of their text operands
// before anything else, so that even an answer that needs no digit (a longer
// divisor, a zero divisor, a zero exponent) is refused.

TEST(NonDigitTest, ArithmeticRefusesEveryOtherCharacter) {
  const std::string nul = std::string("1") + '\0' + "2";
  const std::string deep = std::string(30000, '1') + "a1";
  const Kind k = Kind::kNotADigit;
  ExpectErrors({
      DIGITEXT_ERROR_ROW(Add, "1a", "1", k),
      DIGITEXT_ERROR_ROW(Add, "1", " 1", k),
      DIGITEXT_ERROR_ROW(Add, "", "-", k),
      DIGITEXT_ERROR_ROW(Add, nul, "0", k),
      DIGITEXT_ERROR_ROW(Add, deep, "1", k),
      DIGITEXT_ERROR_ROW(Subtract, "5", " 7", k),
      DIGITEXT_ERROR_ROW(Subtract, "5", "a00", k),
      DIGITEXT_ERROR_ROW(Subtract, "x", "", k),
      DIGITEXT_ERROR_ROW(Subtract, "", "+", k),
      DIGITEXT_ERROR_ROW(Multiply, "0", "x", k),
      DIGITEXT_ERROR_ROW(Multiply, "", "1.5", k),
      DIGITEXT_ERROR_ROW(Multiply, "+1", "2", k),
      DIGITEXT_ERROR_ROW(Multiply, "\xff", "0", k),
      DIGITEXT_ERROR_ROW(Divide, "5", "a00", k),
      DIGITEXT_ERROR_ROW(Divide, "1a", "0", k),
      DIGITEXT_ERROR_ROW(Divide, "", "x", k),
      DIGITEXT_ERROR_ROW(Divide, "100", "7 ", k),
      DIGITEXT_ERROR_ROW(SmallQuotient, "7", "3 ", k),
      DIGITEXT_ERROR_ROW(SmallQuotient, "x", "x", k),
      DIGITEXT_ERROR_ROW(SmallQuotient, "-1", "7", k),
      DIGITEXT_ERROR_ROW(Remainder, "7 ", "", k),
      DIGITEXT_ERROR_ROW(Remainder, "7", "\xff", k),
      DIGITEXT_ERROR_ROW(Remainder, "3", "1a", k),
      DIGITEXT_ERROR_ROW(Power, "x", "0", k),
      DIGITEXT_ERROR_ROW(Power, "x", "1", k),
      DIGITEXT_ERROR_ROW(Power, "2", "1a", k),
      DIGITEXT_ERROR_ROW(Power, "2", " 2", k),
      DIGITEXT_ERROR_ROW(Power, "", "a", k),
  });
}

// ---------------------------------------------------------------------------
// Subtract, SmallQuotient, Divide and Remainder drop the zeros in front of
// their operands and work on the values; the orderings and IsEqual keep
// comparing texts.

TEST(ZerosInFrontTest, ValueRoutinesGiveTrueResults) {
  ExpectTexts({
      DIGITEXT_TEXT_ROW(Subtract, "5", "003", "2"),
      DIGITEXT_TEXT_ROW(Subtract, "12", "003", "9"),
      DIGITEXT_TEXT_ROW(Subtract, "005", "10", "0"),
      DIGITEXT_TEXT_ROW(Divide, "100", "07", "14"),
      DIGITEXT_TEXT_ROW(Divide, "90", "03", "30"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "06", "3", "2"),
      DIGITEXT_TEXT_ROW(Remainder, "7", "07", "0"),
      DIGITEXT_TEXT_ROW(Subtract, "0005", "3", "2"),
      DIGITEXT_TEXT_ROW(Subtract, "000", "", "0"),
      DIGITEXT_TEXT_ROW(Subtract, "", "", ""),
      DIGITEXT_TEXT_ROW(Divide, "0100", "7", "14"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "07", "7", "1"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "30", "07", "4"),
      DIGITEXT_TEXT_ROW(Remainder, "007", "0", "7"),
      DIGITEXT_TEXT_ROW(Remainder, "100", "07", "2"),
  });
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
// SmallQuotient by a divisor of value zero answers "0" where counting would
// never end; where its steps answer or fail first, their answer stands.

TEST(SmallQuotientZeroDivisorTest, Table) {
  ExpectTexts({
      DIGITEXT_TEXT_ROW(SmallQuotient, "5", "0", "0"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "50", "00", "0"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "5", "", "0"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "123", "000", "0"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "0" + std::string(kMax - 1, '9'), "0", "0"),
      // Equal texts after the zeros in front are dropped: "1".
      DIGITEXT_TEXT_ROW(SmallQuotient, "0", "0", "1"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "00", "0", "1"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "0", "00", "1"),
      DIGITEXT_TEXT_ROW(SmallQuotient, "", "", "1"),
      // The divisor ranks above the empty dividend: "0".
      DIGITEXT_TEXT_ROW(SmallQuotient, "", "0", "0"),
      // One subtraction of "" from "0" reaches "0", and 1 * "" is "0".
      DIGITEXT_TEXT_ROW(SmallQuotient, "0", "", "1"),
  });
  // Its first subtraction from a 32,767-digit dividend runs into the
  // length limit.
  ExpectErrors(
      {
          DIGITEXT_ERROR_ROW(SmallQuotient, std::string(kMax, '9'), "0", Kind::kNegativeCount),
          DIGITEXT_ERROR_ROW(SmallQuotient, std::string(kMax, '9'), "", Kind::kNegativeCount),
      },
      {"Subtract", "BlankText"});
}

// ---------------------------------------------------------------------------
// An exponent of value one written with zeros in front: once the exponent
// left is "0" after halving, the running product is the result.

TEST(PowerExponentOneTest, Table) {
  ExpectTexts({
      DIGITEXT_TEXT_ROW(Power, "7", "01", "7"),
      DIGITEXT_TEXT_ROW(Power, "7", "001", "7"),
      DIGITEXT_TEXT_ROW(Power, "2", "01", "2"),
      DIGITEXT_TEXT_ROW(Power, "12", "0001", "12"),
      DIGITEXT_TEXT_ROW(Power, "0", "01", "0"),
      DIGITEXT_TEXT_ROW(Power, "1", "001", "1"),
      // The running product is "1" times the base, as Multiply writes it.
      DIGITEXT_TEXT_ROW(Power, "05", "01", "05"),
      DIGITEXT_TEXT_ROW(Power, "007", "01", "007"),
      DIGITEXT_TEXT_ROW(Power, "", "01", "0"),
      DIGITEXT_TEXT_ROW(Power, std::string(500, '9'), "01", std::string(500, '9')),
  });
}

// ---------------------------------------------------------------------------
// ScaleDown with a negative count is refused, whatever the operand.

TEST(ScaleDownNegativeCountTest, Table) {
  const Kind k = Kind::kNegativeCount;
  const std::vector<ErrorRow> rows = {
      {"ScaleDown", "ScaleDown(\"12\", -1)", [] { static_cast<void>(ScaleDown("12", -1)); }, k},
      {"ScaleDown", "ScaleDown(\"12\", -32768)", [] { static_cast<void>(ScaleDown("12", -32768)); },
       k},
      {"ScaleDown", "ScaleDown(\"12345\", -5)", [] { static_cast<void>(ScaleDown("12345", -5)); },
       k},
      {"ScaleDown", "ScaleDown(\"0\", -1)", [] { static_cast<void>(ScaleDown("0", -1)); }, k},
      {"ScaleDown", "ScaleDown(\"\", -1)", [] { static_cast<void>(ScaleDown("", -1)); }, k},
  };
  ExpectErrors(rows);
}

// ---------------------------------------------------------------------------
// Beyond la + lb = 32,766 Multiply still gives the product whenever its text
// fits in 32,767 characters; Divide gives the true quotient past its own
// limits, and Remainder with it.

TEST(BeyondLimitsTest, MultiplyGivesEveryProductThatFits) {
  const std::string power32766 = "1" + std::string(kMax - 2, '0');
  const std::string power32767 = "1" + std::string(kMax - 1, '0');
  ExpectTexts({
      DIGITEXT_TEXT_ROW(Multiply, power32766, "1", power32766),
      DIGITEXT_TEXT_ROW(Multiply, power32767, "1", power32767),
      DIGITEXT_TEXT_ROW(Multiply, std::string(kMax - 1, '5'), "2",
                        std::string(kMax - 1, '1') + "0"),
      DIGITEXT_TEXT_ROW(Multiply, "2" + std::string(kMax - 2, '0'), "5", power32767),
      DIGITEXT_TEXT_ROW(Multiply, std::string(kMax, '9'), "1", std::string(kMax, '9')),
      DIGITEXT_TEXT_ROW(Multiply, std::string(kMax, '0'), "7", "0"),
      DIGITEXT_TEXT_ROW(Multiply, std::string(kMax, '1'), "0", "0"),
      DIGITEXT_TEXT_ROW(Multiply, std::string(kMax, '0'), "00", "0"),
  });
  const Kind k = Kind::kTooLong;
  ExpectErrors({
      DIGITEXT_ERROR_ROW(Multiply, std::string(kMax, '9'), "2", k),
      DIGITEXT_ERROR_ROW(Multiply, std::string(kMax - 1, '9'), "99", k),
      DIGITEXT_ERROR_ROW(Multiply, std::string(kMax - 1, '5'), "20", k),
      // 32,768 characters with the zero in front kept.
      DIGITEXT_ERROR_ROW(Multiply, "0" + std::string(kMax - 1, '1'), "10", k),
  });
}

TEST(BeyondLimitsTest, DivideGivesTheTrueQuotient) {
  const std::string nines(kMax, '9');
  ExpectTexts({
      DIGITEXT_TEXT_ROW(Divide, nines, nines, "1"),
      DIGITEXT_TEXT_ROW(Divide, nines, "1" + std::string(kMax - 1, '0'), "9"),
      DIGITEXT_TEXT_ROW(Divide, nines, std::string(kMax - 1, '3'), "30"),
      DIGITEXT_TEXT_ROW(Divide, nines, "0" + std::string(kMax - 1, '3'), "30"),
      DIGITEXT_TEXT_ROW(Divide, "1" + std::string(kMax - 1, '0'), std::string(kMax - 1, '9'), "1"),
      DIGITEXT_TEXT_ROW(Divide, std::string(kMax - 1, '9'), std::string(kMax - 1, '3'), "3"),
      DIGITEXT_TEXT_ROW(Remainder, std::string(kMax - 1, '9'), "1" + std::string(kMax - 2, '0'),
                        std::string(kMax - 2, '9')),
      DIGITEXT_TEXT_ROW(Remainder, "0" + std::string(kMax - 1, '9'), std::string(kMax - 1, '3'),
                        "0"),
  });
}

// ---------------------------------------------------------------------------
// Zeros in front and empty texts elsewhere: kept by Add, Multiply, ScaleUp,
// ScaleDown and Power.

TEST(ZerosInFrontKeptTest, Table) {
  ExpectTexts({
      DIGITEXT_TEXT_ROW(Add, "007", "1", "008"),
      DIGITEXT_TEXT_ROW(Add, "0", "07", "07"),
      DIGITEXT_TEXT_ROW(Multiply, "1", "001", "001"),
      DIGITEXT_TEXT_ROW(Multiply, "01", "1", "01"),
      DIGITEXT_TEXT_ROW(Power, "05", "2", "025"),
      DIGITEXT_TEXT_ROW(Power, "05", "1", "05"),
      DIGITEXT_TEXT_ROW(Power, "", "1", ""),
      DIGITEXT_TEXT_ROW(ScaleUp, "012", std::int16_t{2}, "01200"),
      DIGITEXT_TEXT_ROW(ScaleDown, "0012", std::int16_t{1}, "001"),
      DIGITEXT_TEXT_ROW(ScaleDown, "0012", std::int16_t{2}, "00"),
  });
}

// ---------------------------------------------------------------------------
// The length errors that the steps themselves run into, reported by the
// routine with what happened: a sum or difference buffer of 32,768
// characters (its 16-bit count is -32,768), and a scaled text over 32,767.

TEST(StepLengthErrorTest, Table) {
  const std::string longest(kMax, '9');
  const Kind negative = Kind::kNegativeCount;
  ExpectErrors({
      DIGITEXT_ERROR_ROW(Add, longest, "1", negative),
      DIGITEXT_ERROR_ROW(Add, "", std::string(kMax, '0'), negative),
      DIGITEXT_ERROR_ROW(Subtract, longest, "1", negative),
      DIGITEXT_ERROR_ROW(Subtract, longest, longest, negative),
      DIGITEXT_ERROR_ROW(ScaleUp, "12", std::int16_t{32766}, Kind::kTooLong),
      DIGITEXT_ERROR_ROW(ScaleUp, longest, std::int16_t{1}, Kind::kTooLong),
  });
}

// ---------------------------------------------------------------------------
// Which error first: an over-long operand, then a character that is not a
// digit, then whatever the steps raise.

TEST(ErrorOrderTest, Table) {
  const std::string too_long_x(kMax + 1, 'x');
  const std::string too_long(kMax + 1, '1');
  const std::string nines(kMax, '9');
  const Kind too = Kind::kTooLong;
  const Kind digit = Kind::kNotADigit;
  ExpectErrors(
      {
          DIGITEXT_ERROR_ROW(Add, too_long_x, "1", too),
          DIGITEXT_ERROR_ROW(Add, "x", too_long, too),
          DIGITEXT_ERROR_ROW(Multiply, "x", too_long, too),
          DIGITEXT_ERROR_ROW(Power, "x", too_long, too),
          {"IsEven", "IsEven(too_long_x)", [&] { static_cast<void>(IsEven(too_long_x)); }, too},
          {"IsGreater", "IsGreater(too_long_x, \"b\")",
           [&] { static_cast<void>(IsGreater(too_long_x, "b")); }, too},
          {"ScaleUp", "ScaleUp(too_long, -1)", [&] { static_cast<void>(ScaleUp(too_long, -1)); },
           too},
          {"ScaleDown", "ScaleDown(too_long, -1)",
           [&] { static_cast<void>(ScaleDown(too_long, -1)); }, too},
          // A stray character before the length error of the steps.
          DIGITEXT_ERROR_ROW(Add, "x" + std::string(kMax - 1, '9'), "1", digit),
          DIGITEXT_ERROR_ROW(Subtract, std::string(kMax - 1, '9') + "x", "1", digit),
          DIGITEXT_ERROR_ROW(Multiply, nines, "2x", digit),
          DIGITEXT_ERROR_ROW(SmallQuotient, nines, "a", digit),
          DIGITEXT_ERROR_ROW(Remainder, nines, "0a", digit),
          DIGITEXT_ERROR_ROW(Power, "a", std::string(kMax, '1'), digit),
      },
      {"TextLength"});
  // ScaleUp asks for the zeros before it joins the texts.
  ExpectErrors({DIGITEXT_ERROR_ROW(ScaleUp, nines, std::int16_t{-1}, Kind::kNegativeCount)},
               {"RepeatChar"});
}

}  // namespace
}  // namespace digitext
