/*
 * Checks operands and builds the TextErrors that report what is wrong with them. CheckOperands
 * passes each text through CheckLength and CheckDigits, which return quietly or throw. The message
 * is put together from the formatting helpers only once a check has failed, so good operands pay
 * for the scans alone. No state is kept between calls; the limits come from the caller.
 */
#include "digitext/text/internal/diagnostics.h"

#include <cstdio>
#include <cstring>

#include "digitext/text/internal/scan.h"

namespace digitext {

std::string GroupedNumber(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for "32767" at i = 2, giving
    // "32,767". The test on i keeps "100" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

namespace {

bool Printable(char c) { return c >= 0x20 && c < 0x7f; }

std::string CharCode(char c) {
  char code[8];
  // Without the cast through unsigned char, a negative char would be sign-extended and print as
  // eight hex digits, cut short by the buffer.
  std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
  return code;
}

}  // namespace

std::string QuotedChar(char c) {
  return "'" + (Printable(c) ? std::string(1, c) : CharCode(c)) + "'";
}

std::string QuotedText(std::string_view t) {
  constexpr std::size_t kShown = 20;
  std::string quoted = "\"";
  // The limit counts characters of t, not of the output, where an unprintable one takes four.
  for (std::size_t i = 0; i < t.size() && i < kShown; ++i) {
    quoted += Printable(t[i]) ? std::string(1, t[i]) : CharCode(t[i]);
  }
  if (t.size() > kShown) quoted += "...";
  quoted += "\"";
  if (t.size() > kShown) quoted += " (" + GroupedNumber(t.size()) + " characters)";
  return quoted;
}

TextError TooLongError(const Limits& limits, const std::string& what) {
  return TextError(TextError::Kind::kTooLong,
                   what + "; the longest text is " + GroupedNumber(limits.longest));
}

TextError BufferOverflowError(const Limits& limits, const char* routine, const std::string& what,
                              const char* work) {
  return TextError(TextError::Kind::kNegativeCount,
                   std::string(routine) + ": " + what + "; " + work + " would need a " +
                       GroupedNumber(limits.longest + 1) + "-character buffer");
}

void CheckLength(const Limits& limits, const char* routine, const char* operand,
                 std::string_view t) {
  if (t.size() > limits.longest) {
    ThrowTooLong(limits, [&] {
      return std::string(routine) + ": " + operand + " is " + GroupedNumber(t.size()) +
             " characters";
    });
  }
}

void ThrowNotADigit(const char* routine, const char* operand, char c, std::size_t position) {
  ThrowMade([&] {
    return TextError(TextError::Kind::kNotADigit,
                     std::string(routine) + ": " + operand + ": character " + QuotedChar(c) +
                         " at position " + GroupedNumber(position) + " is not a digit");
  });
}

void CheckDigits(const char* routine, const char* operand, std::string_view t) {
  const std::size_t i = scan::FirstNonDigit(t.data(), t.size());
  // i counts from 0, the reported position from 1.
  if (i != t.size()) ThrowNotADigit(routine, operand, t[i], i + 1);
}

void CheckOperands(const Limits& limits, const char* routine, std::string_view a,
                   std::string_view b, const char* first, const char* second) {
  // Both lengths come first, so an overlong b is reported even when a holds a non-digit.
  CheckLength(limits, routine, first, a);
  CheckLength(limits, routine, second, b);
  CheckDigits(routine, first, a);
  CheckDigits(routine, second, b);
}

}  // namespace digitext
