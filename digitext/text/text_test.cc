// Tests of the text services and of TextError.

#include "digitext/text/text.h"
#include "digitext/version.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <type_traits>
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using Kind = TextError::Kind;
using text::BlankText;
using text::Concat;
using text::DecimalText;
using text::DigitValue;
using text::Leftmost;
using text::RepeatChar;
using text::ReplaceChar;
using text::Rightmost;
using text::Substring;
using text::TextEqual;
using text::TextLength;
using text::TrimLeadingBlanks;

using namespace digitext::testing;

// ---------------------------------------------------------------------------
// TextError

TEST(TextErrorTest, CarriesKindAndMessage) {
  // Checked at compile time: handlers for std::runtime_error or std::exception must keep catching
  // TextError.
  static_assert(std::is_base_of_v<std::runtime_error, TextError>);
  // Lists the kinds by hand, so a kind added to the enumeration has to be added here and in
  // KindNames below.
  const Kind kinds[] = {Kind::kNegativeCount, Kind::kTooLong, Kind::kBadPosition, Kind::kNotADigit};
  for (Kind kind : kinds) {
    const TextError e(kind, "Substring: position 0");
    EXPECT_EQ(e.kind(), kind);
    // what() must return the message exactly as given, with no kind or prefix added by the
    // constructor.
    EXPECT_STREQ(e.what(), "Substring: position 0");
  }
}

TEST(TextErrorTest, KindNames) {
  // EXPECT_STREQ compares the characters; comparing the returned const char* values directly would
  // compare addresses.
  EXPECT_STREQ(KindName(Kind::kNegativeCount), "kNegativeCount");
  EXPECT_STREQ(KindName(Kind::kTooLong), "kTooLong");
  EXPECT_STREQ(KindName(Kind::kBadPosition), "kBadPosition");
  EXPECT_STREQ(KindName(Kind::kNotADigit), "kNotADigit");
}

// ---------------------------------------------------------------------------
// TextLength

TEST(TextLengthTest, CountsEveryCharacterUpToTheLimit) {
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength("a b"), 3);
  // The explicit length makes the NUL characters count. Built from the literal alone, the view
  // would stop at the first NUL and have length 0.
  EXPECT_EQ(TextLength(std::string_view("\0x\0", 3)), 3);
  // The two sides of the limit: 32,767 still fits the 16-bit result, while one character more must
  // throw, not wrap to a negative length.
  EXPECT_EQ(TextLength(std::string(kMax, '9')), 32767);
  EXPECT_TRUE(Raises([] { TextLength(std::string(kMax + 1, '9')); }, Kind::kTooLong, "TextLength"));
}

// ---------------------------------------------------------------------------
// Substring, Leftmost, Rightmost

TEST(SubstringTest, Table) {
  struct Row {
    const char* t;
    std::int16_t pos;
    std::int16_t count;
    const char* want;
  };
  // For the five characters of "hello", position 5 is the last valid one, and position 6 is the
  // first that yields the empty text. Counts that run past the end are cut, so position 4 with
  // count 10 leaves "lo".
  const Row rows[] = {
      {"hello", 1, 1, "h"},
      {"hello", 5, 1, "o"},
      {"hello", 2, 3, "ell"},
      {"hello", 1, 5, "hello"},
      {"hello", 3, 0, ""},
      {"hello", 4, 10, "lo"},  // count past the end
      {"hello", 6, 1, ""},
      {"hello", 100, 3, ""},  // pos past the end
      {"", 1, 1, ""},
      {"", 1, 0, ""},
      {"hello", 1, 32767, "hello"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "Substring(" << Show(r.t) << ", " << r.pos << ", " << r.count << ")");
    EXPECT_EQ(Substring(r.t, r.pos, r.count), r.want);
  }
}

TEST(SubstringTest, ReachesTheLastPositionOfTheLongestText) {
  // The only "7" stands at position 32,767, so a start that is off by one returns a "0" or
  // nothing.
  const std::string t = std::string(kMax - 1, '0') + "7";
  EXPECT_EQ(Substring(t, 32767, 1), "7");
  EXPECT_EQ(Substring(t, 32766, 2), "07");
  // The largest count from the first position returns the whole text, with nothing cut off.
  EXPECT_EQ(Substring(t, 1, 32767), t);
}

TEST(SubstringTest, RejectsPositionsBelowOneAndNegativeCounts) {
  // The row {6, -1} pins the order of the checks: position 6 alone would give the empty text, but
  // the negative count is tested before the end of the text is. The values of -32,768 cover the
  // lowest 16-bit argument for both parameters.
  const struct {
    std::int16_t pos;
    std::int16_t count;
    Kind kind;
  } rows[] = {
      {0, 1, Kind::kBadPosition},      {-1, 1, Kind::kBadPosition},
      {-32768, 0, Kind::kBadPosition}, {1, -1, Kind::kNegativeCount},
      {6, -1, Kind::kNegativeCount},   {1, -32768, Kind::kNegativeCount},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "Substring(\"hello\", " << r.pos << ", " << r.count << ")");
    EXPECT_TRUE(Raises([&] { Substring("hello", r.pos, r.count); }, r.kind, "Substring"));
  }
}

TEST(LeftmostRightmostTest, Table) {
  struct Row {
    const char* t;
    std::int16_t n;
    const char* left;
    const char* right;
  };
  // n runs below, at and above the length of "abc". At 2 the two services return different halves,
  // "ab" and "bc"; from 3 on both return the whole text, where Rightmost must not subtract n from
  // the length.
  const Row rows[] = {
      {"abc", 0, "", ""},       {"abc", 1, "a", "c"},     {"abc", 2, "ab", "bc"},
      {"abc", 3, "abc", "abc"}, {"abc", 4, "abc", "abc"}, {"abc", 32767, "abc", "abc"},
      {"", 0, "", ""},          {"", 1, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << Show(r.t) << ", n = " << r.n);
    EXPECT_EQ(Leftmost(r.t, r.n), r.left);
    EXPECT_EQ(Rightmost(r.t, r.n), r.right);
  }
}

TEST(LeftmostRightmostTest, LongestText) {
  // Different characters at the two ends show which end was cut when n is one less than the
  // length.
  const std::string t = "1" + std::string(kMax - 2, '0') + "2";
  EXPECT_EQ(Leftmost(t, 32767), t);
  EXPECT_EQ(Rightmost(t, 32767), t);
  EXPECT_EQ(Leftmost(t, 32766), t.substr(0, 32766));
  // Rightmost starts at 32,767 - 32,766 = 1, which drops just the leading "1".
  EXPECT_EQ(Rightmost(t, 32766), t.substr(1));
}

TEST(LeftmostRightmostTest, RejectNegativeCounts) {
  // The casts give the list elements the type std::int16_t; plain literals would make it a list of
  // int, and n would have to be narrowed.
  for (std::int16_t n : {std::int16_t{-1}, std::int16_t{-32768}}) {
    SCOPED_TRACE(::testing::Message() << "n = " << n);
    EXPECT_TRUE(Raises([&] { Leftmost("abc", n); }, Kind::kNegativeCount, "Leftmost"));
    EXPECT_TRUE(Raises([&] { Rightmost("abc", n); }, Kind::kNegativeCount, "Rightmost"));
    // An empty text has nothing to take, yet the negative count must still be reported.
    EXPECT_TRUE(Raises([&] { Leftmost("", n); }, Kind::kNegativeCount, "Leftmost"));
  }
}

// ---------------------------------------------------------------------------
// TrimLeadingBlanks

TEST(TrimLeadingBlanksTest, RemovesOnlyBlanksAtTheStart) {
  struct Row {
    // Views, not const char*, because one row holds a NUL character that a C string would end at.
    std::string_view t;
    std::string_view want;
  };
  // Trimming stops at the first character that is not a blank, so inner and trailing blanks stay.
  // A tab or a NUL at the start keeps even the blank behind it.
  const Row rows[] = {
      {"", ""},         {"   ", ""},
      {" 42", "42"},    {"  a b ", "a b "},
      {"42  ", "42  "}, {"\t 4", "\t 4"},  // a tab is not a blank
      {" \t4", "\t4"},  {std::string_view("\0 4", 3), std::string_view("\0 4", 3)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Show(r.t));
    EXPECT_EQ(TrimLeadingBlanks(r.t), r.want);
  }
  // A text of blanks only takes the branch where no other character is found, here at the full
  // length; the next check puts the one remaining character at the very last position.
  EXPECT_EQ(TrimLeadingBlanks(std::string(kMax, ' ')), "");
  EXPECT_EQ(TrimLeadingBlanks(std::string(kMax - 1, ' ') + "7"), "7");
}

// ---------------------------------------------------------------------------
// DecimalText

TEST(DecimalTextTest, BlankInFrontOfZeroOrMoreMinusInFrontOfNegatives) {
  EXPECT_EQ(DecimalText(0), " 0");
  EXPECT_EQ(DecimalText(9), " 9");
  EXPECT_EQ(DecimalText(10), " 10");
  EXPECT_EQ(DecimalText(89), " 89");
  EXPECT_EQ(DecimalText(-42), "-42");
  EXPECT_EQ(DecimalText(32767), " 32767");
  // The magnitude 32,768 is one more than the largest 16-bit value, so negating in 16 bits would
  // fail here.
  EXPECT_EQ(DecimalText(-32768), "-32768");
}

TEST(DecimalTextTest, EveryValueAgreesWithToString) {
  // The counter is an int: a 16-bit one could never exceed 32,767, and the loop would not end.
  for (int v = -32768; v <= 32767; ++v) {
    // std::to_string writes the minus sign itself, so only values of zero or more need a blank put
    // in front.
    const std::string want = (v >= 0 ? " " : "") + std::to_string(v);
    const std::string got = DecimalText(static_cast<std::int16_t>(v));
    // Reports the first mismatch and stops; a general fault would otherwise print up to 65,536
    // failures.
    if (got != want) {
      ADD_FAILURE() << "DecimalText(" << v << ") is " << Show(got) << ", expected " << Show(want);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// BlankText and RepeatChar

TEST(BlankTextTest, MakesBlanks) {
  EXPECT_EQ(BlankText(0), "");
  EXPECT_EQ(BlankText(1), " ");
  EXPECT_EQ(BlankText(3), "   ");
  EXPECT_EQ(BlankText(32767), std::string(kMax, ' '));
}

TEST(BlankTextTest, RejectsNegativeCounts) {
  // -32,768 is the count that m + 1 becomes in 16 bits for m = 32,767.
  for (std::int16_t n : {std::int16_t{-1}, std::int16_t{-32768}}) {
    SCOPED_TRACE(::testing::Message() << "BlankText(" << n << ")");
    EXPECT_TRUE(Raises([&] { BlankText(n); }, Kind::kNegativeCount, "BlankText"));
  }
}

TEST(RepeatCharTest, RepeatsOneCharacter) {
  EXPECT_EQ(RepeatChar(0, "0"), "");
  EXPECT_EQ(RepeatChar(1, "0"), "0");
  EXPECT_EQ(RepeatChar(4, "0"), "0000");
  EXPECT_EQ(RepeatChar(3, "x"), "xxx");
  // A NUL counts as one character like any other, provided that the view is given its length.
  EXPECT_EQ(RepeatChar(2, std::string_view("\0", 1)), std::string(2, '\0'));
  EXPECT_EQ(RepeatChar(32767, "0"), std::string(kMax, '0'));
}

TEST(RepeatCharTest, RejectsNegativeCountsAndCharactersThatAreNotOne) {
  // The last row asks for no copies at all and still must fail, because ch is checked whatever n
  // is. Both "" and "00" break the rule of exactly one character.
  const struct {
    std::int16_t n;
    std::string_view ch;
    Kind kind;
  } rows[] = {
      {-1, "0", Kind::kNegativeCount}, {-32768, "0", Kind::kNegativeCount},
      {2, "", Kind::kBadPosition},     {2, "00", Kind::kBadPosition},
      {0, "", Kind::kBadPosition},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "RepeatChar(" << r.n << ", " << Show(r.ch) << ")");
    EXPECT_TRUE(Raises([&] { RepeatChar(r.n, r.ch); }, r.kind, "RepeatChar"));
  }
}

// ---------------------------------------------------------------------------
// ReplaceChar

TEST(ReplaceCharTest, ReplacesInPlaceAndKeepsTheLength) {
  struct Row {
    const char* target;
    std::int16_t pos;
    const char* ch;
    const char* want;
  };
  // Covers the first, middle and last positions, and a text of one character where first and last
  // are the same.
  const Row rows[] = {
      {"abc", 1, "X", "Xbc"}, {"abc", 2, "X", "aXc"}, {"abc", 3, "X", "abX"},
      {"   ", 2, "7", " 7 "}, {"a", 1, " ", " "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "ReplaceChar(" << Show(r.target) << ", " << r.pos << ", " << Show(r.ch) << ")");
    // ReplaceChar edits its argument, so each row works on its own std::string copy.
    std::string target = r.target;
    ReplaceChar(target, r.pos, r.ch);
    EXPECT_EQ(target, r.want);
  }
}

TEST(ReplaceCharTest, ReachesTheLastPositionOfTheLongestText) {
  // Writes at both ends of the longest text; the kMax - 2 blanks between them must stay as they
  // were.
  std::string target(kMax, ' ');
  ReplaceChar(target, 32767, "1");
  ReplaceChar(target, 1, "2");
  EXPECT_EQ(target, "2" + std::string(kMax - 2, ' ') + "1");
}

TEST(ReplaceCharTest, RejectsBadPositionsAndLeavesTheTargetAlone) {
  // The first five rows have a bad position; in an empty text even position 1 is outside. The last
  // two have a valid position but a bad ch, which is found only after the position check has
  // passed.
  const struct {
    const char* target;
    std::int16_t pos;
    std::string_view ch;
  } rows[] = {
      {"abc", 0, "X"}, {"abc", -1, "X"}, {"abc", 4, "X"},  {"abc", -32768, "X"},
      {"", 1, "X"},    {"abc", 2, ""},   {"abc", 2, "XY"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "ReplaceChar(" << Show(r.target) << ", " << r.pos << ", " << Show(r.ch) << ")");
    std::string target = r.target;
    EXPECT_TRUE(
        Raises([&] { ReplaceChar(target, r.pos, r.ch); }, Kind::kBadPosition, "ReplaceChar"));
    // The target must be the same after the throw, which holds as long as no character is stored
    // before both checks are done.
    EXPECT_EQ(target, r.target);
  }
}

// ---------------------------------------------------------------------------
// Concat and TextEqual

TEST(ConcatTest, JoinsUpToTheLimit) {
  EXPECT_EQ(Concat("", ""), "");
  EXPECT_EQ(Concat("ab", ""), "ab");
  EXPECT_EQ(Concat("", "cd"), "cd");
  EXPECT_EQ(Concat("ab", "cd"), "abcd");
  // Joins 1 + 32,766 characters, exactly the limit, and the next check does the same with 16,383 +
  // 16,384.
  EXPECT_EQ(Concat("1", std::string(kMax - 1, '0')), "1" + std::string(kMax - 1, '0'));
  EXPECT_EQ(Concat(std::string(16383, 'a'), std::string(16384, 'b')),
            std::string(16383, 'a') + std::string(16384, 'b'));
}

TEST(ConcatTest, RejectsResultsOverTheLimit) {
  // Each part is within the limit by itself, so the error has to come from the joined length. The
  // smallest overrun is 16,384 + 16,384 = 32,768, a sum that would turn negative in 16 bits.
  const struct {
    std::size_t la;
    std::size_t lb;
  } rows[] = {{kMax, 1}, {1, kMax}, {16384, 16384}, {kMax, kMax}};
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "lengths " << r.la << " + " << r.lb);
    EXPECT_TRUE(Raises([&] { Concat(std::string(r.la, 'a'), std::string(r.lb, 'b')); },
                       Kind::kTooLong, "Concat"));
  }
}

TEST(TextEqualTest, PlainEquality) {
  struct Row {
    std::string_view a;
    std::string_view b;
    bool want;
  };
  // Equality is by characters, not by numeric value, so "05" differs from "5". The last two rows
  // differ only in what follows a NUL, which a comparison that stops there would miss.
  const Row rows[] = {
      {"", "", true},
      {"5", "5", true},
      {"05", "5", false},
      {"0", "", false},
      {"a", "a ", false},
      {" a", "a", false},
      {"ab", "ba", false},
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3), true},
      {std::string_view("a\0b", 3), std::string_view("a\0c", 3), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << Show(r.a) << " vs " << Show(r.b));
    EXPECT_EQ(TextEqual(r.a, r.b), r.want);
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(TextEqual(r.b, r.a), r.want);
  }
  const std::string x = std::string(kMax - 1, '9') + "8";
  const std::string y = std::string(kMax - 1, '9') + "9";
  // The second argument is a separate copy, so the result rests on the characters and not on a
  // shared address.
  EXPECT_TRUE(TextEqual(x, std::string(x)));
  EXPECT_FALSE(TextEqual(x, y));
}

// ---------------------------------------------------------------------------
// Every service that takes a text refuses one over 32,767 characters, even
// where the answer would not need its characters.

TEST(TextServicesTest, RejectTextsOverTheLimit) {
  // One character over the limit is the smallest text that must be refused.
  const std::string big(kMax + 1, '1');
  const struct {
    // The name is also what Raises is given as the service, so it has to match the service that
    // the row calls.
    const char* name;
    // Each lambda has its own type; std::function lets them share one array.
    std::function<void()> call;
  } rows[] = {
      {"TextLength", [&] { TextLength(big); }},
      {"Substring", [&] { Substring(big, 1, 1); }},
      {"Leftmost", [&] { Leftmost(big, 0); }},
      {"Leftmost", [&] { Leftmost(big, 1); }},
      {"Rightmost", [&] { Rightmost(big, 1); }},
      {"TrimLeadingBlanks", [&] { TrimLeadingBlanks(big); }},
      {"TrimLeadingBlanks", [&] { TrimLeadingBlanks(std::string(kMax + 1, ' ')); }},
      {"DigitValue", [&] { DigitValue(big); }},
      {"RepeatChar", [&] { RepeatChar(1, big); }},
      {"ReplaceChar",
       [&] {
         // big is const and ReplaceChar needs a target it can modify, hence the copy.
         std::string target = big;
         ReplaceChar(target, 1, "2");
       }},
      {"ReplaceChar",
       [&] {
         // Here the target is fine and ch is the oversized text. The kind must be kTooLong, not
         // kBadPosition, because the length check comes before the test for one character.
         std::string target = "abc";
         ReplaceChar(target, 1, big);
       }},
      {"Concat", [&] { Concat(big, ""); }},
      {"Concat", [&] { Concat("", big); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(Raises(r.call, Kind::kTooLong, r.name));
  }
}

}  // namespace
}  // namespace digitext

namespace digitext {
namespace {

TEST(VersionTest, HeaderGivesTheProjectVersion) {
  // A mismatch stops the build of this test, so a new version number has to be entered here as
  // well as in the two checks below.
  static_assert(
      DIGITEXT_VERSION_MAJOR == 1 && DIGITEXT_VERSION_MINOR == 1 && DIGITEXT_VERSION_PATCH == 0,
      "version.h and the project version agree");
  EXPECT_STREQ(DIGITEXT_VERSION_STRING, "1.1.0");
  EXPECT_EQ(DIGITEXT_VERSION, 10100);
}

}  // namespace
}  // namespace digitext
