// Every TextError message names the routine or service, the argument and
// its value, and says what happened: one row a kind and place.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using namespace digitext::testing;
using Kind = TextError::Kind;

// One expected failure: a call that must throw a TextError, with the kind and text it must carry.
// The rows are written as aggregates in field order, so a new field belongs after prefix, with a
// default, or the existing rows stop matching.
struct MessageRow {
  const char* label;
  // Takes no arguments and drops any result, so routines with different signatures share one
  // table. Several rows capture the test's local strings by reference, so a row must run while
  // those strings are alive.
  std::function<void()> call;
  Kind kind;
  std::string message;  // the whole message, or its start when prefix is set
  // Set for a row that pins only the opening words of its message; rows that leave it out get
  // false and must match to the last character.
  bool prefix = false;
};

TEST(MessagesTest, NameTheRoutineTheArgumentAndTheValue) {
  // Exactly at the limit of 32,767, so it passes the operand length check and reaches the later
  // ones: adding "1" is refused for its 32,768-character buffer, as kNegativeCount and not
  // kTooLong.
  const std::string nines(32767, '9');
  // One character past the limit, the shortest operand the length check itself must refuse.
  const std::string too_long(32768, '1');
  std::string target = "abc";
  // The two product rows reach different checks. Two operands of 20,000 nines need at least 20,000
  // + 20,000 - 1 = 39,999 characters, which is refused before any multiplying. Two of 16,384 need
  // at least 32,767, which still fits, but their leading nines settle the product at 32,768
  // digits, so the message gives an exact width without "at least". Positions in messages count
  // from 1: the 'x' of "1x3" is at position 2. The text with a NUL passes its length of 2, since a
  // plain literal would end at the NUL.
  const MessageRow rows[] = {
      {"operand too long", [&] { static_cast<void>(Multiply(too_long, "1")); }, Kind::kTooLong,
       "Multiply: operand a is 32,768 characters; the longest text is 32,767"},
      {"divisor too long", [&] { static_cast<void>(Divide("1", too_long)); }, Kind::kTooLong,
       "Divide: divisor is 32,768 characters; the longest text is 32,767"},
      {"test operand too long", [&] { static_cast<void>(IsZero(too_long)); }, Kind::kTooLong,
       "IsZero: operand a is 32,768 characters; the longest text is 32,767"},
      {"not a digit", [] { static_cast<void>(Multiply("12", "1x3")); }, Kind::kNotADigit,
       "Multiply: operand b: character 'x' at position 2 is not a digit"},
      {"unprintable character", [] { static_cast<void>(Add(std::string("1\0", 2), "1")); },
       Kind::kNotADigit, "Add: operand a: character '\\x00' at position 2 is not a digit"},
      {"exponent not a digit", [] { static_cast<void>(Power("2", "1 ")); }, Kind::kNotADigit,
       "Power: exponent: character ' ' at position 2 is not a digit"},
      {"comparison meets a non-digit", [] { static_cast<void>(IsGreater("12a", "12b")); },
       Kind::kNotADigit, "IsGreater: operand a: character 'a' at position 3 is not a digit"},
      {"parity of a non-digit", [] { static_cast<void>(IsOdd("1-")); }, Kind::kNotADigit,
       "IsOdd: operand a: character '-' at position 2 is not a digit"},
      {"sum too wide", [&] { static_cast<void>(Add(nines, "1")); }, Kind::kNegativeCount,
       "Add: operand a is 32,767 characters; the sum would need a 32,768-character buffer"},
      {"difference too wide", [&] { static_cast<void>(Subtract(nines, "1")); },
       Kind::kNegativeCount,
       "Subtract: operand a is 32,767 characters without zeros in front; the difference "
       "would need a 32,768-character buffer"},
      {"remainder of the longest dividend", [&] { static_cast<void>(Remainder(nines, "7")); },
       Kind::kNegativeCount,
       "Remainder: the dividend is 32,767 characters without zeros in front; taking the "
       "product away would need a 32,768-character buffer"},
      {"count of the longest dividend",
       [&] { static_cast<void>(SmallQuotient(nines, nines.substr(1))); }, Kind::kNegativeCount,
       "SmallQuotient: the dividend is 32,767 characters without zeros in front; its first "
       "subtraction would need a 32,768-character buffer"},
      {"odd exponent too long", [&] { static_cast<void>(Power("2", nines)); }, Kind::kNegativeCount,
       "Power: an odd exponent of 32,767 characters cannot be lowered by one", true},
      {"product too long",
       [] { static_cast<void>(Multiply(std::string(20000, '9'), std::string(20000, '9'))); },
       Kind::kTooLong,
       "Multiply: the product needs at least 39,999 characters; the longest text is 32,767"},
      {"product found too long",
       [] { static_cast<void>(Multiply(std::string(16384, '9'), std::string(16384, '9'))); },
       Kind::kTooLong, "Multiply: the product needs 32,768 characters; the longest text is 32,767"},
      {"power too long", [] { static_cast<void>(Power("2", "200000")); }, Kind::kTooLong,
       "Power: the result needs at least 60,206 characters; the longest text is 32,767"},
      {"scale count negative", [] { static_cast<void>(ScaleUp("12", -1)); }, Kind::kNegativeCount,
       "ScaleUp: negative count -1"},
      {"scaled text too long", [] { static_cast<void>(ScaleUp("12", 32766)); }, Kind::kTooLong,
       "ScaleUp: 2 characters and 32,766 zeros would make 32,768 characters; the longest text "
       "is 32,767"},
      {"scale down count negative", [] { static_cast<void>(ScaleDown("12", -5)); },
       Kind::kNegativeCount, "ScaleDown: negative count -5"},
      {"service count negative", [] { text::BlankText(-32768); }, Kind::kNegativeCount,
       "BlankText: negative count -32768"},
      {"service position", [&] { text::ReplaceChar(target, 5, "x"); }, Kind::kBadPosition,
       "ReplaceChar: position 5 is outside a text of 3 characters"},
      {"service position before the text", [] { text::Substring("abc", 0, 1); }, Kind::kBadPosition,
       "Substring: position 0 is before the first character"},
      {"service text too long", [&] { text::Concat(nines, "1"); }, Kind::kTooLong,
       "Concat: the joined text would be 32,768 characters; the longest text is 32,767"},
      {"not one digit", [] { text::DigitValue("12"); }, Kind::kNotADigit,
       "DigitValue: \"12\" is not one digit"},
  };
  for (const MessageRow& row : rows) {
    // Adds the label to any failure below, since all rows share the same assertion lines.
    SCOPED_TRACE(row.label);
    try {
      row.call();
      // Reached only when the call returns normally. The failure is not fatal, so the remaining
      // rows still run.
      ADD_FAILURE() << "no error";
    } catch (const TextError& e) {
      // Only TextError is caught here; an exception of another type leaves the loop, and the rows
      // after it go unchecked.
      EXPECT_EQ(e.kind(), row.kind) << KindName(e.kind());
      const std::string message = e.what();
      if (row.prefix) {
        // A message shorter than the expected start is compared whole and so fails, because substr
        // clips the length.
        EXPECT_EQ(message.substr(0, row.message.size()), row.message) << message;
      } else {
        EXPECT_EQ(message, row.message);
      }
    }
  }
}

}  // namespace
}  // namespace digitext
