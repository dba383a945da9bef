// Tests of the character scans and the copy, each against a plain loop over
// the characters: at every length from 0 to 70 and every alignment of every
// span, with the mark or difference at each position and a second one after
// it, and with bytes above 127 and NUL; and the copy, which has no loop to
// compare with, byte for byte.

#include "digitext/text/internal/scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digitext/testing/spans.h"

namespace digitext::scan {
namespace {

using testing::ForEachLengthAndAlignment;
using testing::kAlignments;
using testing::kMaxSpanLength;
using testing::Output;
using testing::RandomSpanDigits;
using testing::Span;

// Bytes that are not digits: neighbours of '0' and '9', NUL, a blank,
// letters, and bytes above 127 including those whose low 7 bits or low
// nibble would pass for a digit.
const unsigned char kNonDigits[] = {0x00, 0x01, ' ',  '/',  ':',  'A',  'a',  0x7f,
                                    0x80, 0xa0, 0xb0, 0xb5, 0xb9, 0xc0, 0xf0, 0xff};

TEST(FirstNonDigitTest, FindsTheFirstOfUpToTwoNonDigits) {
  std::mt19937 rng(1);
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    const std::string digits = RandomSpanDigits(rng, n);
    ASSERT_EQ(FirstNonDigit(Span(digits, alignment).data(), n), n);
    for (std::size_t k = 0; k < n; ++k) {
      for (unsigned char bad : kNonDigits) {
        std::string t = digits;
        t[k] = static_cast<char>(bad);
        // A second non-digit after the first must not be the one found.
        if (k + 1 < n) t[k + 1 + rng() % (n - k - 1)] = static_cast<char>(kNonDigits[rng() % 16]);
        ASSERT_EQ(FirstNonDigit(Span(t, alignment).data(), n), k)
            << "byte " << static_cast<unsigned>(bad) << " at " << k;
      }
    }
  });
}

TEST(FirstNonDigitTest, EveryByteValueAtEveryPlaceInAWordAndAVector) {
  for (std::size_t n : {std::size_t{5}, std::size_t{13}, std::size_t{16}, std::size_t{70}}) {
    for (std::size_t k = 0; k < n; ++k) {
      for (int v = 0; v < 256; ++v) {
        std::string t(n, '5');
        t[k] = static_cast<char>(v);
        const std::size_t want = IsDigit(t[k]) ? n : k;
        ASSERT_EQ(FirstNonDigit(Span(t, 1).data(), n), want)
            << "length " << n << ", byte " << v << " at " << k;
      }
    }
  }
}

TEST(FirstNotEqualTest, FindsTheFirstOtherCharacter) {
  std::mt19937 rng(2);
  const char kFills[] = {'0', '9', '\0', '\x80', '\xff'};
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    for (char fill : kFills) {
      const std::string same(n, fill);
      ASSERT_EQ(FirstNotEqual(Span(same, alignment).data(), n, fill), n);
      for (std::size_t k = 0; k < n; ++k) {
        // Others differing in the top bit, the lowest bit, or all bits.
        for (int flip : {0x80, 0x01, 0xff, 0x10}) {
          std::string t = same;
          t[k] = static_cast<char>(fill ^ flip);
          if (k + 1 < n) t[k + 1 + rng() % (n - k - 1)] = static_cast<char>(fill ^ 0x40);
          ASSERT_EQ(FirstNotEqual(Span(t, alignment).data(), n, fill), k)
              << "fill " << static_cast<int>(fill) << ", flip " << flip << " at " << k;
        }
      }
    }
  });
}

TEST(FirstDifferenceTest, FindsTheFirstDifferenceAtAnyPairOfAlignments) {
  std::mt19937 rng(3);
  for (std::size_t n = 0; n <= kMaxSpanLength; ++n) {
    for (std::size_t align_a = 0; align_a < kAlignments; ++align_a) {
      for (std::size_t align_b : {std::size_t{0}, std::size_t{3}, std::size_t{8}, align_a}) {
        SCOPED_TRACE(::testing::Message()
                     << "length " << n << ", alignments " << align_a << " and " << align_b);
        std::string a(n, '\0');
        for (char& c : a) c = static_cast<char>(rng());  // any bytes, NUL included
        const Span sa(a, align_a);
        ASSERT_EQ(FirstDifference(sa.data(), Span(a, align_b).data(), n), n);
        for (std::size_t k = 0; k < n; ++k) {
          for (int flip : {0x80, 0x01, 0xff}) {
            std::string b = a;
            b[k] = static_cast<char>(b[k] ^ flip);
            if (k + 1 < n) {
              const std::size_t later = k + 1 + rng() % (n - k - 1);
              b[later] = static_cast<char>(b[later] ^ 0x20);
            }
            ASSERT_EQ(FirstDifference(sa.data(), Span(b, align_b).data(), n), k)
                << "flip " << flip << " at " << k;
          }
        }
      }
    }
  }
}

TEST(ScanTest, LongestTexts) {
  const std::size_t n = 32767;
  for (std::size_t k : {std::size_t{0}, std::size_t{1000}, n - 17, n - 16, n - 1}) {
    std::string zeros(n, '0');
    zeros[k] = '\xb0';
    const Span s(zeros, 5);
    EXPECT_EQ(FirstNonDigit(s.data(), n), k);
    EXPECT_EQ(FirstNotEqual(s.data(), n, '0'), k);
    const Span t(std::string(n, '0'), 0);
    EXPECT_EQ(FirstDifference(s.data(), t.data(), n), k);
  }
}

// The vector scans step along the cache lines of the first text after its
// first 64 characters, in rounds of 512: every offset of the text within a
// line, at lengths that end before, inside and after a round and its tail,
// with the mark at every position and a second mark after it.
TEST(ScanTest, EveryOffsetInACacheLineAndEveryPositionInTheRounds) {
  constexpr std::size_t kLine = 64;
  std::mt19937 rng(9);
  std::vector<char> block_a(kLine * 3 + 1200);
  std::vector<char> block_b(kLine * 3 + 1200);
  auto line_start = [](std::vector<char>& v) {
    const auto at = reinterpret_cast<std::uintptr_t>(v.data());
    return v.data() + (kLine - at % kLine) % kLine;
  };
  char* const line_a = line_start(block_a);
  char* const line_b = line_start(block_b);
  for (const std::size_t n :
       {std::size_t{64}, std::size_t{127}, std::size_t{576}, std::size_t{640}, std::size_t{1100}}) {
    for (std::size_t offset = 0; offset < kLine; ++offset) {
      SCOPED_TRACE(::testing::Message() << "length " << n << ", offset " << offset);
      char* const a = line_a + offset;
      char* const b = line_b + (offset * 7 + 3) % kLine;
      for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<char>('0' + rng() % 10);
      std::memcpy(b, a, n);
      ASSERT_EQ(FirstNonDigit(a, n), n);
      ASSERT_EQ(FirstDifference(a, b, n), n);
      ASSERT_EQ(FirstDifferenceOrNonDigit(a, b, n), n);
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t later = k + 1 < n ? k + 1 + rng() % (n - k - 1) : k;
        const char kept_a = a[k];
        const char kept_later = a[later];
        // A non-digit in a, the same in b: a mark for all but FirstDifference.
        a[later] = b[later] = '/';
        a[k] = b[k] = static_cast<char>(kNonDigits[rng() % 16]);
        ASSERT_EQ(FirstNonDigit(a, n), k);
        ASSERT_EQ(FirstDifferenceOrNonDigit(a, b, n), k);
        ASSERT_EQ(FirstDifference(a, b, n), n);
        // A digit in b that differs from a's.
        a[k] = kept_a;
        b[k] = static_cast<char>('0' + (static_cast<unsigned>(kept_a - '0') + 1 + rng() % 9) % 10);
        ASSERT_EQ(FirstDifference(a, b, n), k);
        ASSERT_EQ(FirstDifferenceOrNonDigit(a, b, n), k);
        a[later] = b[later] = kept_later;
        b[k] = kept_a;
      }
      std::memset(a, '0', n);
      for (std::size_t k = 0; k < n; ++k) {
        a[k] = static_cast<char>('0' ^ (1 << rng() % 8));
        ASSERT_EQ(FirstNotEqual(a, n, '0'), k);
        a[k] = '0';
      }
    }
  }
}

TEST(CopyTest, CopiesEveryByteAndNothingMore) {
  std::mt19937 rng(8);
  for (std::size_t n = 0; n <= 200; ++n) {
    for (std::size_t alignment = 0; alignment < kAlignments; ++alignment) {
      std::string t(n, '\0');
      for (char& c : t) c = static_cast<char>(rng());
      Output out(n, (alignment * 7) % kAlignments);
      Copy(out.data(), Span(t, alignment).data(), n);
      ASSERT_EQ(out.text(), t) << "length " << n << ", alignment " << alignment;
      ASSERT_TRUE(out.GuardsIntact()) << "length " << n << ", alignment " << alignment;
    }
  }
}

}  // namespace
}  // namespace digitext::scan
