// Text services: the small set of operations on texts of 8-bit characters
// that every routine of the library is written against, with the limits and
// the one error type that all of them share.
//
// A text holds 0 to 32,767 characters; lengths, positions and counts are
// 16-bit signed integers and positions are 1-based. A service given an
// argument it cannot accept throws TextError and changes nothing.
#ifndef DIGITEXT_TEXT_TEXT_H_
#define DIGITEXT_TEXT_TEXT_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "digitext/export.h"

namespace digitext {

// The longest text any routine accepts or builds.
inline constexpr std::int16_t kMaxTextLength = 32767;

// The error every routine and service raises. what() names the routine or
// service, the argument and its value.
class DIGITEXT_EXPORT TextError : public std::runtime_error {
 public:
  enum class Kind {
    kNegativeCount,  // a count below zero reached a service
    kTooLong,        // a text longer than 32,767 characters, given or to be built
    kBadPosition,    // a position outside the text
    kNotADigit,      // a character that is not "0" to "9" where a digit is needed
  };

  TextError(Kind kind, const std::string& message);

  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

// The name of a kind, as in the enumeration ("kTooLong").
DIGITEXT_EXPORT const char* KindName(TextError::Kind kind) noexcept;

namespace text {

// The length of t. Throws kTooLong when t holds more than 32,767 characters.
DIGITEXT_EXPORT std::int16_t TextLength(std::string_view t);

// count characters of t from position pos on, fewer where t ends first; the
// empty text when pos lies past the end. pos below 1: kBadPosition; a
// negative count: kNegativeCount.
DIGITEXT_EXPORT std::string Substring(std::string_view t, std::int16_t pos, std::int16_t count);

// The first n characters of t (all of t when n is larger). Negative n:
// kNegativeCount.
DIGITEXT_EXPORT std::string Leftmost(std::string_view t, std::int16_t n);

// The last n characters of t (all of t when n is larger). Negative n:
// kNegativeCount.
DIGITEXT_EXPORT std::string Rightmost(std::string_view t, std::int16_t n);

// t without the blanks at its start.
DIGITEXT_EXPORT std::string TrimLeadingBlanks(std::string_view t);

// The decimal text of v: a blank in front of a value of zero or more
// (" 42"), a minus sign in front of a negative one ("-42").
DIGITEXT_EXPORT std::string DecimalText(std::int16_t v);

// The value 0 to 9 of a one-character text "0" to "9". Anything else:
// kNotADigit.
DIGITEXT_EXPORT std::int16_t DigitValue(std::string_view t);

// A text of n blanks. Negative n: kNegativeCount.
DIGITEXT_EXPORT std::string BlankText(std::int16_t n);

// n copies of the one character of ch. Negative n: kNegativeCount; ch not
// exactly one character: kBadPosition.
DIGITEXT_EXPORT std::string RepeatChar(std::int16_t n, std::string_view ch);

// Replaces, in place, the character of target at pos by the one character
// of ch; the length stays. pos outside 1..length: kBadPosition; ch not
// exactly one character: kBadPosition.
DIGITEXT_EXPORT void ReplaceChar(std::string& target, std::int16_t pos, std::string_view ch);

// a followed by b. A result longer than 32,767 characters: kTooLong.
DIGITEXT_EXPORT std::string Concat(std::string_view a, std::string_view b);

// Whether a and b have the same length and the same character at every
// position.
DIGITEXT_EXPORT bool TextEqual(std::string_view a, std::string_view b) noexcept;

}  // namespace text
}  // namespace digitext

#endif  // DIGITEXT_TEXT_TEXT_H_
