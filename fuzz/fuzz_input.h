// The input encoding all three fuzzers share: a few header bytes, then the
// operands, each a sequence of segments, so that short arbitrary texts and
// texts of 32,766, 32,767 or 32,768 characters (long runs of 9s or 0s) are
// all a few bytes away.
//
// A segment starts with a tag byte t:
//
//   0x00-0x3F  literal: the next (t & 0x3F) + 1 bytes, one character each
//   0x40-0x7F  repeat: the next byte is the character c, then a count n;
//              appends n copies of c
//   0x80-0xBF  fill: the next byte is c, then a length n; appends c until
//              the operand holds n characters (nothing if it already does)
//   0xC0-0xFF  end of the operand (so is the end of the input)
//
// A count or length n: (t & 0x3F) < 63 picks kCounts[t & 0x3F]; 63 takes
// the next two bytes, big-endian, modulo 33,001 (0 to 33,000). An operand
// never grows past kMaxOperandLength characters.
//
// Characters: in a digits operand a byte that is a digit stands for itself
// and any other byte b for the digit b % 10; a raw operand keeps every byte
// as it is (non-digits, blanks, NUL, bytes above 127).
#ifndef DIGITEXT_FUZZ_FUZZ_INPUT_H_
#define DIGITEXT_FUZZ_FUZZ_INPUT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "digitext/limbs/limbs.h"
#include "digitext/limbs/thresholds.h"

namespace digitext::fuzz {

// One past the longest text any routine takes, and a little more.
inline constexpr std::size_t kMaxOperandLength = 33000;

namespace counts {

inline constexpr std::size_t kPicks = 63;  // the counts a tag names in one byte

// Lengths where the column algorithms and the text routines change
// behaviour: short texts, the machine-integer sizes, the length limits.
inline constexpr std::size_t kFixed[] = {
    0,     1,     2,     3,     4,     5,     8,     9,     10,    17,    18,
    19,    20,    27,    28,    36,    64,    100,   1000,  4096,  10000, 16383,
    16384, 16385, 32764, 32765, 32766, 32767, 32768, 32769, 33000,
};

// The engine's switch points, in limbs (digitext/limbs/thresholds.h). Each
// gives three lengths in digits: the longest text of K - 1 limbs, the
// shortest of K and the longest of K.
inline constexpr std::size_t kSwitchLimbs[] = {
    limbs::kDivPairsThreshold,      // dividend limbs: one limb a step -> two
    limbs::kDivNewtonMinQuotient,   // quotient limbs: long division -> Newton
    limbs::kDivNewtonMinDivisor,    // divisor limbs: long division -> Newton
    limbs::kDivReciprocalBasecase,  // reciprocal: long division -> Newton step
    limbs::kDivShortLimbs,          // dividend limbs: long division in words -> in limbs
    limbs::kSquareKaratsubaThreshold,
    limbs::kSquareNttThreshold,
    limbs::kNttUnbalancedThreshold,
    limbs::kKaratsubaThreshold,
    limbs::kNttThreshold,
    limbs::kNttUnbalancedThresholdAvx512,
    limbs::kNttProductThresholdAvx512 / 2,  // balanced operands
};

// Switch points counted in digits: the last length before and the first
// from.
inline constexpr std::size_t kSwitchDigits[] = {
    limbs::kDivStreamDigits,  // dividend digits: a short divisor's quotient through the limbs
                              // -> a block at a time
};

// Where a square's transform first doubles past the shortest one squares
// take (and its scratch no longer fits the engine's stack buffer): n and
// n + 1 limbs with 2n points.
constexpr std::size_t SquareTransformDoubling() {
  std::size_t points = 1;
  while (points < 2 * limbs::kSquareNttThreshold - 1) points *= 2;
  return points / 2;
}

// kFixed and the lengths around every switch point, sorted, each once, and
// how many there are; the picks left over repeat the limit.
struct Table {
  std::array<std::size_t, kPicks> picks{};
  std::size_t lengths = 0;
};

constexpr Table Make() {
  std::array<std::size_t,
             std::size(kFixed) + 3 * std::size(kSwitchLimbs) + 2 * std::size(kSwitchDigits) + 2>
      all{};
  std::size_t n = 0;
  for (const std::size_t c : kFixed) all[n++] = c;
  for (const std::size_t k : kSwitchLimbs) {
    all[n++] = (k - 1) * limbs::kDigitsPerLimb;
    all[n++] = (k - 1) * limbs::kDigitsPerLimb + 1;
    all[n++] = k * limbs::kDigitsPerLimb;
  }
  for (const std::size_t k : kSwitchDigits) {
    all[n++] = k - 1;
    all[n++] = k;
  }
  all[n++] = SquareTransformDoubling() * limbs::kDigitsPerLimb;
  all[n++] = SquareTransformDoubling() * limbs::kDigitsPerLimb + 1;
  for (std::size_t i = 1; i < n; ++i) {  // insertion sort
    for (std::size_t j = i; j > 0 && all[j - 1] > all[j]; --j) {
      const std::size_t t = all[j];
      all[j] = all[j - 1];
      all[j - 1] = t;
    }
  }
  Table table;
  for (std::size_t i = 0; i < n; ++i) {
    if (table.lengths > 0 && all[i] == all[i - 1]) continue;
    if (table.lengths < kPicks) table.picks[table.lengths] = all[i];
    ++table.lengths;
  }
  for (std::size_t i = table.lengths; i < kPicks; ++i) table.picks[i] = 32767;
  return table;
}

inline constexpr Table kTable = Make();
static_assert(kTable.lengths <= kPicks, "more lengths than a tag can pick in one byte");

}  // namespace counts

// The counts a tag can name in one byte.
inline constexpr std::array<std::size_t, counts::kPicks> kCounts = counts::kTable.picks;

enum class Characters { kDigits, kRaw };

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return pos_ >= size_; }

  // The next byte, 0 past the end.
  std::uint8_t Byte() { return AtEnd() ? std::uint8_t{0} : data_[pos_++]; }

  // The next two bytes as a 16-bit signed integer, big-endian: every value
  // from -32,768 to 32,767.
  std::int16_t Int16() {
    const auto high = static_cast<std::uint16_t>(Byte());
    const auto low = static_cast<std::uint16_t>(Byte());
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
  }

  // The next operand, up to its end tag or the end of the input.
  std::string Operand(Characters chars) {
    std::string t;
    while (!AtEnd()) {
      const std::uint8_t tag = Byte();
      if (tag >= 0xC0) break;
      if (tag < 0x40) {
        const std::size_t n = std::min<std::size_t>((tag & 0x3Fu) + 1u, size_ - pos_);
        for (std::size_t i = 0; i < n; ++i) Append(t, 1, Char(Byte(), chars));
      } else if (tag < 0x80) {
        const char c = Char(Byte(), chars);
        Append(t, Count(tag), c);
      } else {
        const char c = Char(Byte(), chars);
        const std::size_t length = Count(tag);
        if (length > t.size()) Append(t, length - t.size(), c);
      }
    }
    return t;
  }

 private:
  static char Char(std::uint8_t b, Characters chars) {
    if (chars == Characters::kRaw || (b >= '0' && b <= '9')) return static_cast<char>(b);
    return static_cast<char>('0' + b % 10);
  }

  std::size_t Count(std::uint8_t tag) {
    const unsigned pick = tag & 0x3Fu;
    if (pick < counts::kPicks) return kCounts[pick];
    const auto high = static_cast<std::size_t>(Byte());
    const auto low = static_cast<std::size_t>(Byte());
    return (high << 8 | low) % (kMaxOperandLength + 1);
  }

  static void Append(std::string& t, std::size_t n, char c) {
    t.append(std::min(n, kMaxOperandLength - t.size()), c);
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace digitext::fuzz

#endif  // DIGITEXT_FUZZ_FUZZ_INPUT_H_
