/*
 * Implements the text services as functions without shared state: each takes views of its texts,
 * and all but ReplaceChar, which edits its target in place, return a new value. Outside TextEqual,
 * text arguments pass a length check, counts pass CheckCount and one-character texts pass
 * SingleChar before any result is built. Each helper is handed the service's name so that its
 * error can name the caller. The checks have to come before the casts to std::size_t, because a
 * negative 16-bit value would turn into a huge size there.
 */
#include "digitext/text/text.h"

#include <cstddef>
#include <string>

#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/internal/machine.h"

namespace digitext {

TextError::TextError(Kind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

const char* KindName(TextError::Kind kind) noexcept {
  switch (kind) {
    case TextError::Kind::kNegativeCount:
      return "kNegativeCount";
    case TextError::Kind::kTooLong:
      return "kTooLong";
    case TextError::Kind::kBadPosition:
      return "kBadPosition";
    case TextError::Kind::kNotADigit:
      return "kNotADigit";
  }
  // Reached only by a value outside the enumeration, such as an integer cast to Kind.
  return "unknown";
}

namespace text {
namespace {

using Kind = TextError::Kind;

// Every text argument of a service passes through here first.
std::size_t CheckedLength(const char* service, const char* argument, std::string_view t) {
  // Raises kTooLong for an oversized text, so the size returned is at most 32,767 and callers may
  // narrow it to 16 bits.
  CheckLength(kBoundedLimits, service, argument, t);
  return t.size();
}

void CheckCount(const char* service, std::int16_t n) {
  // Zero passes. Cast to std::size_t, -1 would become the largest size, and substr would then hand
  // back the whole text.
  if (n < 0) {
    throw TextError(Kind::kNegativeCount,
                    std::string(service) + ": negative count " + std::to_string(n));
  }
}

char SingleChar(const char* service, std::string_view ch) {
  // Checked before the size test so that an oversized text reports kTooLong, not kBadPosition.
  CheckLength(kBoundedLimits, service, "character text", ch);
  if (ch.size() != 1) {
    throw TextError(Kind::kBadPosition, std::string(service) +
                                            ": the character text must hold one character, not " +
                                            std::to_string(ch.size()));
  }
  return ch[0];
}

}  // namespace

std::int16_t TextLength(std::string_view t) {
  return static_cast<std::int16_t>(CheckedLength("TextLength", "text", t));
}

std::string Substring(std::string_view t, std::int16_t pos, std::int16_t count) {
  const std::size_t length = CheckedLength("Substring", "text", t);
  if (pos < 1) {
    throw TextError(Kind::kBadPosition, "Substring: position " + std::to_string(pos) +
                                            " is before the first character");
  }
  CheckCount("Substring", count);
  const auto start = static_cast<std::size_t>(pos - 1);
  // A start beyond the end would make substr throw std::out_of_range; position 6 of "hello" gives
  // start 5 and returns here.
  if (start >= length) return std::string();
  return std::string(t.substr(start, static_cast<std::size_t>(count)));
}

std::string Leftmost(std::string_view t, std::int16_t n) {
  // Called only for its check, so an oversized text is refused even when n is 0.
  CheckedLength("Leftmost", "text", t);
  CheckCount("Leftmost", n);
  return std::string(t.substr(0, static_cast<std::size_t>(n)));
}

std::string Rightmost(std::string_view t, std::int16_t n) {
  const std::size_t length = CheckedLength("Rightmost", "text", t);
  CheckCount("Rightmost", n);
  const auto count = static_cast<std::size_t>(n);
  // Keeps length - count from wrapping below zero, as 3 - 4 would for "abc" and n = 4.
  if (count >= length) return std::string(t);
  return std::string(t.substr(length - count));
}

std::string TrimLeadingBlanks(std::string_view t) {
  CheckedLength("TrimLeadingBlanks", "text", t);
  const std::size_t first = t.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  return std::string(t.substr(first));
}

// Negates in 32 bits because 32,768, the magnitude of -32,768, does not fit in 16.
std::string DecimalText(std::int16_t v) {
  // The sign's place holds a blank for a value of zero or more.
  const auto magnitude = static_cast<std::uint64_t>(v < 0 ? -std::int32_t{v} : std::int32_t{v});
  return (v < 0 ? "-" : " ") + MachineText(magnitude);
}

std::int16_t DigitValue(std::string_view t) {
  CheckedLength("DigitValue", "text", t);
  // The size test comes first, so t[0] is not read from an empty text.
  if (t.size() != 1 || t[0] < '0' || t[0] > '9') {
    throw TextError(Kind::kNotADigit, "DigitValue: " + QuotedText(t) + " is not one digit");
  }
  return static_cast<std::int16_t>(t[0] - '0');
}

std::string BlankText(std::int16_t n) {
  CheckCount("BlankText", n);
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string RepeatChar(std::int16_t n, std::string_view ch) {
  CheckCount("RepeatChar", n);
  // Runs even when n is 0, so a bad ch is refused although no copy is needed.
  const char c = SingleChar("RepeatChar", ch);
  return std::string(static_cast<std::size_t>(n), c);
}

void ReplaceChar(std::string& target, std::int16_t pos, std::string_view ch) {
  const std::size_t length = CheckedLength("ReplaceChar", "target", target);
  if (pos < 1 || static_cast<std::size_t>(pos) > length) {
    throw TextError(Kind::kBadPosition, "ReplaceChar: position " + std::to_string(pos) +
                                            " is outside a text of " + GroupedNumber(length) +
                                            " characters");
  }
  // SingleChar throws before the store, so a bad ch leaves target unchanged.
  target[static_cast<std::size_t>(pos - 1)] = SingleChar("ReplaceChar", ch);
}

std::string Concat(std::string_view a, std::string_view b) {
  const std::size_t la = CheckedLength("Concat", "text a", a);
  const std::size_t lb = CheckedLength("Concat", "text b", b);
  // Both lengths are at most 32,767, so the sum cannot overflow std::size_t.
  if (la + lb > kBoundedLimits.longest) {
    ThrowTooLong(kBoundedLimits, [&] {
      return "Concat: the joined text would be " + GroupedNumber(la + lb) + " characters";
    });
  }
  std::string joined;
  joined.reserve(la + lb);
  joined.append(a);
  joined.append(b);
  return joined;
}

// Has no length check and cannot throw, so texts over the limit are compared too.
bool TextEqual(std::string_view a, std::string_view b) noexcept { return a == b; }

}  // namespace text
}  // namespace digitext
