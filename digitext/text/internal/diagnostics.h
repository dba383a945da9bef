// Internal helpers for the library's errors: checks made on operands at the
// edge of every routine, and the writing of values into messages.
#ifndef DIGITEXT_TEXT_INTERNAL_DIAGNOSTICS_H_
#define DIGITEXT_TEXT_INTERNAL_DIAGNOSTICS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "digitext/text/text.h"

namespace digitext {

// n with its thousands grouped by commas: 32767 -> "32,767".
std::string GroupedNumber(std::size_t n);

// c for a message: 'x' when printable, otherwise its code ('\x00').
std::string QuotedChar(char c);

// t in double quotes for a message, shortened when long and with
// unprintable characters written as codes.
std::string QuotedText(std::string_view t);

// Throws kTooLong when operand (named like "operand a") of routine holds
// more than 32,767 characters.
void CheckLength(const char* routine, const char* operand, std::string_view t);

// Throws kNotADigit, naming the first offending character and its 1-based
// position, when t holds anything but "0" to "9".
void CheckDigits(const char* routine, const char* operand, std::string_view t);

// The checks every arithmetic routine makes on its two text operands before
// anything else: first the length of a, then of b (kTooLong), then the
// characters of a, then of b (kNotADigit). first and second name them in
// messages ("operand a", "dividend").
void CheckOperands(const char* routine, std::string_view a, std::string_view b,
                   const char* first = "operand a", const char* second = "operand b");

// Throws kNotADigit for character c at 1-based position of operand.
[[noreturn]] void ThrowNotADigit(const char* routine, const char* operand, char c,
                                 std::size_t position);

}  // namespace digitext

#endif  // DIGITEXT_TEXT_INTERNAL_DIAGNOSTICS_H_
