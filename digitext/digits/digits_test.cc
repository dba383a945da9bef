// Tests of the digit-text tests and comparisons: Magnitude, IsEven, IsOdd,
// IsEqual, IsZero, IsGreater and IsLess. Characters that are not digits and
// over-long texts are covered with the other error choices in
// arithmetic/decided_behaviour_test.cc.

#include "digitext/digits/digits.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using namespace digitext::testing;

// ---------------------------------------------------------------------------
// Magnitude

TEST(MagnitudeTest, LengthLessOne) {
  struct Row {
    std::string t;
    std::int16_t want;
  };
  // Only the length counts: "007" has three characters, so the result is 3 - 1 = 2 although its
  // value is 7. The two longest rows share a length and differ in every digit, yet expect the same
  // 32766, the greatest result for a text within the limit.
  const Row rows[] = {
      {"", -1},
      {"0", 0},
      {"9", 0},
      {"10", 1},
      {"007", 2},
      {"12345", 4},
      {std::string(kMax, '9'), 32766},
      {std::string(kMax, '0'), 32766},
  };
  for (const Row& r : rows) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what ties each failure to
    // its row.
    SCOPED_TRACE(Show(r.t));
    EXPECT_EQ(Magnitude(r.t), r.want);
  }
}

// ---------------------------------------------------------------------------
// IsEven and IsOdd

TEST(ParityTest, Table) {
  // Both answers are spelled out because odd is not simply the negation of even: the empty text is
  // neither.
  struct Row {
    std::string t;
    TruthValue even;
    TruthValue odd;
  };
  // In the two longest rows the filler has the opposite parity to the last digit, so reading any
  // character but the last would turn the answer round.
  const Row rows[] = {
      {"", kFalse, kFalse},  // neither for the empty text
      {"0", kTrue, kFalse},
      {"7", kFalse, kTrue},
      {"10", kTrue, kFalse},
      {"13", kFalse, kTrue},
      {"010", kTrue, kFalse},
      {"0001", kFalse, kTrue},
      {"98765432109876543210987654321", kFalse, kTrue},
      {std::string(kMax - 1, '1') + "8", kTrue, kFalse},
      {std::string(kMax - 1, '2') + "9", kFalse, kTrue},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Show(r.t));
    EXPECT_EQ(IsEven(r.t), r.even);
    EXPECT_EQ(IsOdd(r.t), r.odd);
  }
}

TEST(ParityTest, OnlyTheLastDigitDecides) {
  for (char last = '0'; last <= '9'; ++last) {
    const bool even = (last - '0') % 2 == 0;
    // Declaring prefix as std::string matters: with a plain character pointer, prefix + last would
    // be pointer arithmetic instead of joining, as in "90" and '7' giving "907". The empty prefix
    // covers a text whose last character is also its first.
    for (std::string prefix : {"", "0", "1", "90", "00000"}) {
      const std::string t = prefix + last;
      SCOPED_TRACE(Show(t));
      EXPECT_EQ(IsEven(t), even ? kTrue : kFalse);
      EXPECT_EQ(IsOdd(t), even ? kFalse : kTrue);
    }
  }
}

// ---------------------------------------------------------------------------
// IsEqual

TEST(IsEqualTest, ComparesTextsNotValues) {
  struct Row {
    std::string a;
    std::string b;
    TruthValue want;
  };
  // The last two rows need the full length to tell the texts apart: one pair differs only in its
  // final character, the other only by one character in length.
  const Row rows[] = {
      {"5", "5", kTrue},
      {"05", "5", kFalse},
      {"00", "0", kFalse},
      {"", "", kTrue},
      {"0", "", kFalse},
      {"12", "21", kFalse},
      {"123", "124", kFalse},
      {std::string(kMax, '7'), std::string(kMax, '7'), kTrue},
      {std::string(kMax, '7'), std::string(kMax - 1, '7') + "8", kFalse},
      {std::string(kMax, '7'), std::string(kMax - 1, '7'), kFalse},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << Show(r.a) << ", " << Show(r.b));
    EXPECT_EQ(IsEqual(r.a, r.b), r.want);
    // Swapping the operands must not change the answer, so one expected value serves both orders.
    EXPECT_EQ(IsEqual(r.b, r.a), r.want);
  }
}

// ---------------------------------------------------------------------------
// IsZero

TEST(IsZeroTest, EveryCharacterMustBeZero) {
  struct Row {
    std::string t;
    TruthValue want;
  };
  // A space gives kFalse and not an error, because IsZero looks for the first character other than
  // '0' and never checks for digits.
  const Row rows[] = {
      {"", kTrue},
      {"0", kTrue},
      {"000", kTrue},
      {"10", kFalse},
      {"01", kFalse},
      {"0 ", kFalse},
      {" 0", kFalse},
      {"1", kFalse},
      {"0000000001", kFalse},
      {std::string(kMax, '0'), kTrue},
      {std::string(kMax - 1, '0') + "1", kFalse},
      {"1" + std::string(kMax - 1, '0'), kFalse},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Show(r.t));
    EXPECT_EQ(IsZero(r.t), r.want);
  }
}

// ---------------------------------------------------------------------------
// IsGreater and IsLess

TEST(OrderingTest, Table) {
  // Equal texts are neither greater nor less, so one column cannot be derived from the other.
  struct Row {
    std::string a;
    std::string b;
    TruthValue greater;
    TruthValue less;
  };
  // For "1999" and "2000" the first position decides, '1' below '2', and the nines after it are
  // never weighed.
  const Row rows[] = {
      {"", "", kFalse, kFalse},
      {"0", "", kTrue, kFalse},
      {"", "0", kFalse, kTrue},
      {"0", "0", kFalse, kFalse},
      {"7", "5", kTrue, kFalse},
      {"5", "7", kFalse, kTrue},
      {"10", "9", kTrue, kFalse},
      {"9", "10", kFalse, kTrue},
      {"124", "123", kTrue, kFalse},
      {"1999", "2000", kFalse, kTrue},
      {"10", "09", kTrue, kFalse},
      {"09", "10", kFalse, kTrue},
      // The longer text ranks higher whatever zeros stand in front.
      {"05", "7", kTrue, kFalse},
      {"7", "05", kFalse, kTrue},
      {"007", "7", kTrue, kFalse},
      {"00", "0", kTrue, kFalse},
      {"123", "123", kFalse, kFalse},
      // Texts of the greatest length, ordered by their last or first digit.
      {std::string(kMax - 1, '5') + "9", std::string(kMax - 1, '5') + "8", kTrue, kFalse},
      {std::string(kMax - 1, '5') + "8", std::string(kMax - 1, '5') + "9", kFalse, kTrue},
      {"1" + std::string(kMax - 1, '9'), "2" + std::string(kMax - 1, '0'), kFalse, kTrue},
      {std::string(kMax, '3'), std::string(kMax, '3'), kFalse, kFalse},
      {std::string(kMax, '0'), std::string(kMax - 1, '9'), kTrue, kFalse},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << Show(r.a) << ", " << Show(r.b));
    EXPECT_EQ(IsGreater(r.a, r.b), r.greater);
    EXPECT_EQ(IsLess(r.a, r.b), r.less);
  }
}

// Against a model: for texts of digits, a ranks above b when it is longer,
// or as long and greater character by character.
TEST(OrderingTest, AgreesWithLengthThenLexicalOrder) {
  // The fixed seed makes a failing pair come up again on the next run with the same standard
  // library.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<std::size_t> length(0, 5);
  std::uniform_int_distribution<int> digit(0, 9);
  auto random_text = [&] {
    std::string t(length(rng), '0');
    // Mostly zeros and ones, so that equal and near-equal texts are common.
    for (char& c : t) {
      // A draw below 7 (seven in ten) picks 0 or 1, otherwise any digit. Zero and one thus each
      // come up with chance 0.35 + 0.03 = 0.38, and every other digit with 0.03.
      const int d = digit(rng) < 7 ? digit(rng) % 2 : digit(rng);
      c = static_cast<char>('0' + d);
    }
    return t;
  };
  for (int k = 0; k < 5000; ++k) {
    const std::string a = random_text();
    const std::string b = random_text();
    // Length has to be compared first: character by character "9" is above "10", but the longer
    // text must rank higher.
    const bool greater = a.size() > b.size() || (a.size() == b.size() && a > b);
    const bool less = a.size() < b.size() || (a.size() == b.size() && a < b);
    // ASSERT_EQ ends the test at the first mismatch, so a broken ranking does not report thousands
    // of pairs.
    ASSERT_EQ(IsGreater(a, b), greater ? kTrue : kFalse) << Show(a) << ", " << Show(b);
    ASSERT_EQ(IsLess(a, b), less ? kTrue : kFalse) << Show(a) << ", " << Show(b);
  }
}

}  // namespace
}  // namespace digitext
