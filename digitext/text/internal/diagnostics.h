// Internal helpers for the library's errors: the limits a family of routines
// works within, the checks made on operands at the edge of every routine,
// and the writing of values into messages.
#ifndef DIGITEXT_TEXT_INTERNAL_DIAGNOSTICS_H_
#define DIGITEXT_TEXT_INTERNAL_DIAGNOSTICS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "digitext/internal/compiler.h"
#include "digitext/text/text.h"

namespace digitext {

// What one family of routines allows. Every routine is written once, against
// a Limits: the routines of digits.h and arithmetic.h pass kBoundedLimits,
// those of unbounded.h their own.
struct Limits {
  // The most characters a text may hold, given or built: longer operands and
  // results are kTooLong.
  std::size_t longest;
  // Whether counts are 16-bit. The bounded routines build a sum or a
  // difference in a buffer one column wider than its longer operand, and a
  // buffer of longest + 1 = 32,768 columns is a count of -32,768:
  // kNegativeCount (see BufferOverflows).
  bool sixteen_bit_counts;
};

// The bounded routines' limits: texts of up to 32,767 characters, 16-bit
// counts.
inline constexpr Limits kBoundedLimits{static_cast<std::size_t>(kMaxTextLength), true};

// Whether a working buffer one column wider than a text of n characters
// fails under limits: only a 16-bit count of longest + 1.
constexpr bool BufferOverflows(const Limits& limits, std::size_t n) {
  return limits.sixteen_bit_counts && n == limits.longest;
}

// n with its thousands grouped by commas: 32767 -> "32,767".
std::string GroupedNumber(std::size_t n);

// c for a message: 'x' when printable, otherwise its code ('\x00').
std::string QuotedChar(char c);

// t in double quotes for a message, shortened when long and with
// unprintable characters written as codes.
std::string QuotedText(std::string_view t);

// ---- Throwing
//
// Unwinding is the dearest part of an error: every frame between the throw
// and the caller's handler costs a search of the unwind tables, and every
// object destroyed on the way a stop in that frame and a new start of the
// search. So the helpers below are inlined into the routine, which throws
// from its own frame, and nothing is left to destroy on the way: the
// message is built in a frame of its own that has returned before the
// throw (ThrowMade), the text that varies being given as a callable called
// there rather than as a std::string that the caller's frame would have to
// destroy. Power of "10" to an exponent of 32,767 nines: 3.6 us with the
// message passed down as a std::string through three more frames, 1.8 us
// so (medians on one core).

// make(), the error, built in a frame of its own.
template <class Make>
DIGITEXT_NOINLINE TextError MadeError(const Make& make) {
  return make();
}

// Throws make(); every temporary of the making is gone by then.
template <class Make>
[[noreturn]] DIGITEXT_ALWAYS_INLINE void ThrowMade(const Make& make) {
  throw MadeError(make);
}

// kTooLong with the message what followed by "; the longest text is" and
// limits.longest.
TextError TooLongError(const Limits& limits, const std::string& what);

// Throws kTooLong with the message what() followed by "; the longest text
// is" and limits.longest: "Multiply: the product needs 32,768 characters;
// the longest text is 32,767".
template <class What>
[[noreturn]] DIGITEXT_ALWAYS_INLINE void ThrowTooLong(const Limits& limits, const What& what) {
  ThrowMade([&] { return TooLongError(limits, what()); });
}

// kNegativeCount for a working buffer that would be one column wider than
// the longest text: "<routine>: <what>; <work> would need a
// 32,768-character buffer".
TextError BufferOverflowError(const Limits& limits, const char* routine, const std::string& what,
                              const char* work);

// Throws BufferOverflowError with what().
template <class What>
[[noreturn]] DIGITEXT_ALWAYS_INLINE void ThrowBufferOverflow(const Limits& limits,
                                                             const char* routine, const What& what,
                                                             const char* work) {
  ThrowMade([&] { return BufferOverflowError(limits, routine, what(), work); });
}

// Throws kTooLong when operand (named like "operand a") of routine holds
// more than limits.longest characters.
void CheckLength(const Limits& limits, const char* routine, const char* operand,
                 std::string_view t);

// Throws kNotADigit, naming the first offending character and its 1-based
// position, when t holds anything but "0" to "9".
void CheckDigits(const char* routine, const char* operand, std::string_view t);

// The checks every arithmetic routine makes on its two text operands before
// anything else: first the length of a, then of b (kTooLong), then the
// characters of a, then of b (kNotADigit). first and second name them in
// messages ("operand a", "dividend").
void CheckOperands(const Limits& limits, const char* routine, std::string_view a,
                   std::string_view b, const char* first = "operand a",
                   const char* second = "operand b");

// Throws kNotADigit for character c at 1-based position of operand.
[[noreturn]] void ThrowNotADigit(const char* routine, const char* operand, char c,
                                 std::size_t position);

}  // namespace digitext

#endif  // DIGITEXT_TEXT_INTERNAL_DIAGNOSTICS_H_
