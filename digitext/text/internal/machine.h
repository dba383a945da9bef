// Internal: digit texts short enough for a machine integer, and machine
// integers written as digit texts. The routines work their shortest operands
// this way, and the text services print their numbers with the same code.
#ifndef DIGITEXT_TEXT_INTERNAL_MACHINE_H_
#define DIGITEXT_TEXT_INTERNAL_MACHINE_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "digitext/internal/bits.h"
#include "digitext/internal/compiler.h"

namespace digitext {

// Digit texts of up to this many digits have values below 10^19 < 2^64.
inline constexpr std::size_t kLongestMachineText = 19;

// The value of a digit text of at most kLongestMachineText digits.
inline std::uint64_t MachineValue(std::string_view digits) {
  std::uint64_t v = 0;
  for (const char c : digits) v = v * 10 + static_cast<std::uint64_t>(c - '0');
  return v;
}

// 10^k for k = 0 .. 19.
inline constexpr std::uint64_t kPowersOfTen[20] = {1,
                                                   10,
                                                   100,
                                                   1000,
                                                   10000,
                                                   100000,
                                                   1000000,
                                                   10000000,
                                                   100000000,
                                                   1000000000,
                                                   10000000000,
                                                   100000000000,
                                                   1000000000000,
                                                   10000000000000,
                                                   100000000000000,
                                                   1000000000000000,
                                                   10000000000000000,
                                                   100000000000000000,
                                                   1000000000000000000,
                                                   10000000000000000000u};

// Whether t, of at most kLongestMachineText characters, holds digits alone,
// and then its value in *v. The routines' shortcut for operands of a few
// digits: one pass both checks and reads them. (Reading the two halves side
// by side, which halves the chain of multiplications by ten, made the
// routines' shortcut slower for operands of one to three digits, its
// unrolled code holding more registers: Subtract "7" - "5" 1.58 times the
// machine-word loop against 1.06, at 18 digits a tie.)
inline bool ReadMachineValue(std::string_view t, std::uint64_t* v) {
  std::uint64_t x = 0;
  unsigned bad = 0;
  for (const char c : t) {
    // Characters below '0' wrap round to large values.
    const auto d = static_cast<unsigned char>(static_cast<unsigned char>(c) - '0');
    bad |= d > 9 ? 1u : 0u;
    x = x * 10 + d;
  }
  if (bad != 0) return false;
  *v = x;
  return true;
}

// The number of decimal digits of v; 1 for 0. From the bit length, log10(2)
// being close to 1233 / 4096 and never more than one short; the table
// settles it.
inline std::size_t DigitCount(std::uint64_t v) {
  const std::size_t t = (std::size_t{bits::BitWidth(v)} * 1233) >> 12;
  return t + (v >= kPowersOfTen[t] ? 1 : 0) + (v == 0 ? 1 : 0);
}

// The first n <= 15 of the characters at digits, all 15 of which are set,
// as a text: a copy of fixed size into the text's own buffer, then cut.
DIGITEXT_NOINLINE inline std::string ShortText(const char* digits, std::size_t n) {
  std::string t(digits, 15);
  t.erase(n);
  return t;
}

// MachineText past its shortcut for values of up to four digits. Out of
// line, so that the routines' shortcuts stay short.
DIGITEXT_NOINLINE inline std::string MachineDigits(std::uint64_t v, std::size_t width) {
  char digits[20] = {};
  const std::size_t n =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
  if (width <= n) return n <= 15 ? ShortText(digits, n) : std::string(digits, n);
  std::string t(width, '0');
  std::memcpy(t.data() + (width - n), digits, n);
  return t;
}

// v in decimal, right-aligned in max(width, DigitCount(v)) characters filled
// with "0" on the left: MachineText(7, 3) is "007", MachineText(42) is "42".
//
// Texts of up to four characters are written straight into the result, each
// length with a copy of its own fixed size, which the compiler makes a store
// or two: a copy of a varying length is a call of memcpy, which for the
// routines' shortest operands cost about as much as all the rest.
inline std::string MachineText(std::uint64_t v, std::size_t width = 0) {
  if (v < 10 && width <= 1) {
    const char digit = static_cast<char>('0' + v);
    return std::string(&digit, 1);
  }
  if (v < 10000 && width <= 4) {
    const auto w = static_cast<unsigned>(v);
    const char digits[4] = {static_cast<char>('0' + w / 1000),
                            static_cast<char>('0' + w / 100 % 10),
                            static_cast<char>('0' + w / 10 % 10), static_cast<char>('0' + w % 10)};
    const std::size_t n = w >= 1000 || width == 4 ? 4 : w >= 100 || width == 3 ? 3 : 2;
    if (n == 2) return std::string(digits + 2, 2);
    if (n == 3) return std::string(digits + 1, 3);
    return std::string(digits, 4);
  }
  return MachineDigits(v, width);
}

}  // namespace digitext

#endif  // DIGITEXT_TEXT_INTERNAL_MACHINE_H_
