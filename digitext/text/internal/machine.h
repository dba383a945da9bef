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

// v in decimal, right-aligned in max(width, DigitCount(v)) characters filled
// with "0" on the left: MachineText(7, 3) is "007", MachineText(42) is "42".
inline std::string MachineText(std::uint64_t v, std::size_t width = 0) {
  char digits[20];
  const std::size_t n =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
  if (width <= n) return std::string(digits, n);
  std::string t(width, '0');
  std::memcpy(t.data() + (width - n), digits, n);
  return t;
}

}  // namespace digitext

#endif  // DIGITEXT_TEXT_INTERNAL_MACHINE_H_
