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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first n <= 15 of the characters at digits, all 16 of which are set,
// as a text: a copy of fixed size into the text's own buffer, then cut.
DIGITEXT_NOINLINE inline std::string ShortText(const char* digits, std::size_t n) {
  std::string t(digits, 15);
  t.erase(n);
  return t;
}

// The eight digits of v < 10^8 as characters, zeros in front, the first in
// the lowest byte. In lanes of one machine word: v splits into two halves
// of four digits in lanes of 32 bits, each half into two pairs in lanes of
// 16, each pair into two digits in bytes, each quotient by a multiplication
// and a shift: x * 5243 >> 19 is x / 100 for x < 43,699 and x * 103 >> 10
// is x / 10 for x < 179. No product leaves its lane, and what a shift
// brings down from the lane above lies outside the mask.
inline std::uint64_t EightDigits(std::uint64_t v) {
  std::uint64_t x = v / 10000 | (v % 10000) << 32;
  const std::uint64_t hundreds = (x * 5243 >> 19) & 0x0000007f0000007fu;
  x = hundreds | (x - hundreds * 100) << 16;
  const std::uint64_t tens = (x * 103 >> 10) & 0x000f000f000f000fu;
  x = tens | (x - tens * 10) << 8;
  return x | 0x3030303030303030u;
}

// MachineText past its shortcut for values of up to four digits. Out of
// line, so that the routines' shortcuts stay short. Up to 15 characters
// the text's two words are made in registers from EightDigits, zeros in
// front where the width asks for them, and go to a buffer by one store of
// sixteen, from which ShortText's loads are forwarded whole; past that,
// to_chars.
DIGITEXT_NOINLINE inline std::string MachineDigits(std::uint64_t v, std::size_t width) {
  if (v < kPowersOfTen[15] && width <= 15) {
    const std::size_t n = DigitCount(v);
    const std::size_t w = width > n ? width : n;
    std::uint64_t words[2];
    if (w <= 8) {
      words[0] = EightDigits(v) >> (8 * (8 - w));
      words[1] = 0;
    } else {
      // v < 10^15: sixteen digits, v / 10^8's eight then v % 10^8's, of
      // which the text is the last w.
      const unsigned skip = static_cast<unsigned>(8 * (16 - w));  // 8 .. 56
      const std::uint64_t high = EightDigits(v / 100000000);
      const std::uint64_t low = EightDigits(v % 100000000);
      words[0] = high >> skip | low << (64 - skip);
      words[1] = low >> skip;
    }
    char digits[16];
#if defined(__SSE2__)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(digits),
        _mm_set_epi64x(static_cast<long long>(words[1]), static_cast<long long>(words[0])));
#else
    std::memcpy(digits, words, 16);
#endif
    return ShortText(digits, w);
  }
  char digits[20] = {};
  const std::size_t n =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
  if (width <= n) return std::string(digits, n);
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
