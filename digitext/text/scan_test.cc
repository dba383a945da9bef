// Tests of the scanning and column kernels, each against a plain loop over
// the characters: at every length from 0 to 70 (empty, shorter than a word,
// shorter than a vector, a few 64-character rounds and their tails), at
// every alignment of every span, with the mark or difference at each
// position and a second one after it, and with bytes above 127 and NUL;
// and the copy, which has no loop to compare with, byte for byte.
//
// Every span lives in a heap block of exactly its own size, so that a read
// or write past either end shows up under the address sanitizer; outputs
// sit between guard bytes that must come back unchanged.

#include "digitext/text/scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace digitext::scan {
namespace {

constexpr std::size_t kMaxLength = 70;
constexpr std::size_t kAlignments = 16;

// Bytes that are not digits: neighbours of '0' and '9', NUL, a blank,
// letters, and bytes above 127 including those whose low 7 bits or low
// nibble would pass for a digit.
const unsigned char kNonDigits[] = {0x00, 0x01, ' ',  '/',  ':',  'A',  'a',  0x7f,
                                    0x80, 0xa0, 0xb0, 0xb5, 0xb9, 0xc0, 0xf0, 0xff};

// A span of n characters at a chosen alignment, alone in a heap block of
// exactly its size.
class Span {
 public:
  Span(std::size_t n, std::size_t alignment)
      : block_(new char[alignment + n]), data_(block_.get() + alignment), size_(n) {}
  Span(const std::string& text, std::size_t alignment) : Span(text.size(), alignment) {
    if (!text.empty()) std::memcpy(data_, text.data(), text.size());
  }
  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> block_;
  char* data_;
  std::size_t size_;
};

// An output span of n characters between guard bytes.
class Output {
 public:
  static constexpr std::size_t kGuard = 16;
  static constexpr char kGuardByte = '\x5a';
  Output(std::size_t n, std::size_t alignment)
      : block_(kGuard + alignment + n + kGuard, kGuardByte),
        offset_(kGuard + alignment),
        size_(n) {}
  char* data() { return block_.data() + offset_; }
  std::string text() const { return std::string(block_.data() + offset_, size_); }
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < block_.size(); ++i) {
      if ((i < offset_ || i >= offset_ + size_) && block_[i] != kGuardByte) return false;
    }
    return true;
  }

 private:
  std::vector<char> block_;
  std::size_t offset_;
  std::size_t size_;
};

std::string RandomDigits(std::mt19937& rng, std::size_t n) {
  std::string t(n, '0');
  for (char& c : t) c = static_cast<char>('0' + rng() % 10);
  return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Digit(char c) { return c - '0'; }

// The plain loop the column kernels must agree with: a + b + carry, or
// a - b - borrow for sign -1, column by column.
unsigned ColumnsLoop(const std::string& a, const std::string& b, int sign, unsigned carry,
                     std::string* out) {
  *out = a;
  int c = static_cast<int>(carry);
  for (std::size_t i = a.size(); i-- > 0;) {
    int s = Digit(a[i]) + sign * (Digit(b[i]) + c);
    if (sign > 0) {
      c = s >= 10 ? 1 : 0;
      s -= 10 * c;
    } else {
      c = s < 0 ? 1 : 0;
      s += 10 * c;
    }
    (*out)[i] = static_cast<char>('0' + s);
  }
  return static_cast<unsigned>(c);
}

// Runs check(n, alignment) for every length and alignment.
template <typename Check>
void ForEachLengthAndAlignment(Check check) {
  for (std::size_t n = 0; n <= kMaxLength; ++n) {
    for (std::size_t alignment = 0; alignment < kAlignments; ++alignment) {
      SCOPED_TRACE(::testing::Message() << "length " << n << ", alignment " << alignment);
      check(n, alignment);
    }
  }
}

// ---------------------------------------------------------------------------
// Scans

TEST(FirstNonDigitTest, FindsTheFirstOfUpToTwoNonDigits) {
  std::mt19937 rng(1);
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    const std::string digits = RandomDigits(rng, n);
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
  for (std::size_t n = 0; n <= kMaxLength; ++n) {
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

TEST(FirstColumnSumNotNineTest, FindsTheFirstColumnAboveOrBelowNine) {
  std::mt19937 rng(4);
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    const std::string a = RandomDigits(rng, n);
    std::string nines = a;  // b with a + b = 99...9
    for (char& c : nines) c = static_cast<char>('0' + 9 - Digit(c));
    const Span sa(a, alignment);
    ASSERT_EQ(FirstColumnSumNotNine(sa.data(), Span(nines, alignment / 2).data(), n), n);
    for (std::size_t k = 0; k < n; ++k) {
      for (int change : {-9, -1, 1, 9}) {
        std::string b = nines;
        const int d = Digit(b[k]) + change;
        if (d < 0 || d > 9) continue;
        b[k] = static_cast<char>('0' + d);
        if (k + 1 < n) {
          const std::size_t later = k + 1 + rng() % (n - k - 1);
          b[later] = static_cast<char>('0' + (Digit(b[later]) + 1) % 10);
        }
        ASSERT_EQ(FirstColumnSumNotNine(sa.data(), Span(b, alignment / 2).data(), n), k)
            << "change " << change << " at " << k;
      }
    }
  });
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

// ---------------------------------------------------------------------------
// Columns

// The spans whose columns are added or subtracted: random digits, and the
// patterns that carry or borrow through every column.
std::vector<std::pair<std::string, std::string>> ColumnOperands(std::mt19937& rng, std::size_t n) {
  return {
      {RandomDigits(rng, n), RandomDigits(rng, n)}, {RandomDigits(rng, n), RandomDigits(rng, n)},
      {std::string(n, '9'), std::string(n, '0')},   {std::string(n, '0'), std::string(n, '9')},
      {std::string(n, '9'), std::string(n, '9')},   {std::string(n, '0'), std::string(n, '0')},
      {std::string(n, '5'), std::string(n, '4')},   {std::string(n, '4'), std::string(n, '5')},
  };
}

TEST(AddColumnsTest, AgreesWithColumnByColumnAddition) {
  std::mt19937 rng(5);
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    for (const auto& [a, b] : ColumnOperands(rng, n)) {
      for (unsigned carry : {0u, 1u}) {
        std::string want;
        const unsigned want_carry = ColumnsLoop(a, b, 1, carry, &want);
        Output out(n, (alignment + 5) % kAlignments);
        const unsigned got = AddColumns(Span(a, alignment).data(), Span(b, alignment / 3).data(),
                                        out.data(), n, carry);
        ASSERT_EQ(out.text(), want) << a << " + " << b << " + " << carry;
        ASSERT_EQ(got, want_carry) << a << " + " << b << " + " << carry;
        ASSERT_TRUE(out.GuardsIntact());
      }
    }
  });
}

TEST(SubtractColumnsTest, AgreesWithColumnByColumnSubtraction) {
  std::mt19937 rng(6);
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    for (const auto& [a, b] : ColumnOperands(rng, n)) {
      for (unsigned borrow : {0u, 1u}) {
        std::string want;
        const unsigned want_borrow = ColumnsLoop(a, b, -1, borrow, &want);
        Output out(n, (alignment + 7) % kAlignments);
        const unsigned got = SubtractColumns(Span(a, alignment).data(),
                                             Span(b, alignment / 3).data(), out.data(), n, borrow);
        ASSERT_EQ(out.text(), want) << a << " - " << b << " - " << borrow;
        ASSERT_EQ(got, want_borrow) << a << " - " << b << " - " << borrow;
        ASSERT_TRUE(out.GuardsIntact());
      }
    }
  });
}

// A carry into a span ending in a run of nines, or a borrow from one ending
// in a run of zeros, of every length: the run turns over, the column before
// it takes the carry or borrow, and the rest is copied.
TEST(CarryAndBorrowTest, RunThroughEveryLengthOfRun) {
  std::mt19937 rng(7);
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    for (std::size_t run = 0; run <= n; ++run) {
      for (int sign : {1, -1}) {
        std::string a = RandomDigits(rng, n);
        for (std::size_t i = n - run; i < n; ++i) a[i] = sign > 0 ? '9' : '0';
        const std::string zeros(n, '0');
        for (unsigned c : {0u, 1u}) {
          std::string want;
          const unsigned want_c = ColumnsLoop(a, zeros, sign, c, &want);
          Output out(n, (alignment + 3) % kAlignments);
          const Span sa(a, alignment);
          const unsigned got = sign > 0 ? AddCarry(sa.data(), out.data(), n, c)
                                        : SubtractBorrow(sa.data(), out.data(), n, c);
          ASSERT_EQ(out.text(), want) << (sign > 0 ? "+ " : "- ") << c << " on " << a;
          ASSERT_EQ(got, want_c) << (sign > 0 ? "+ " : "- ") << c << " on " << a;
          ASSERT_TRUE(out.GuardsIntact());
        }
      }
    }
  });
}

}  // namespace
}  // namespace digitext::scan
