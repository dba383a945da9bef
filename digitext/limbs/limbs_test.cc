// Digit texts to limbs and back: the vector loops and the word loops, each
// against a digit-by-digit reference, at every length to past several
// vector rounds and at long ones, texts alone in heap blocks of exactly
// their size (a read past either end shows under the address sanitizer) and
// outputs between guard bytes. Every four-digit group goes through the
// vector loop's per-lane constants. Random texts are seeded; failures print
// the length.
#include "digitext/limbs/limbs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "digitext/testing/limbs.h"
#include "digitext/testing/spans.h"

namespace digitext::limbs {
namespace {

using testing::Output;
using testing::Span;

constexpr std::uint64_t kSeed = 20240701;

// The limbs of a digit text, one character at a time.
Natural ReferenceLimbs(const std::string& text) {
  Natural x;
  for (std::size_t end = text.size(); end > 0;) {
    const std::size_t begin = end >= kDigitsPerLimb ? end - kDigitsPerLimb : 0;
    Limb v = 0;
    for (std::size_t i = begin; i < end; ++i) v = v * 10 + static_cast<Limb>(text[i] - '0');
    x.push_back(v);
    end = begin;
  }
  Normalize(x);
  return x;
}

// The digits of x right-aligned in width characters, one limb at a time
// through std::to_string.
std::string ReferenceDigits(const Natural& x, std::size_t width) {
  std::string digits;
  for (std::size_t i = x.size(); i-- > 0;) {
    const std::string limb = std::to_string(x[i]);
    digits += i + 1 == x.size() ? limb : std::string(kDigitsPerLimb - limb.size(), '0') + limb;
  }
  return std::string(width - digits.size(), '0') + digits;
}

using Reader = std::size_t (*)(std::string_view, Limb*);
using Writer = void (*)(const Limb*, std::size_t, char*, std::size_t);

struct Way {
  const char* name;
  Reader read;
  Writer write;
};
// FromDigits and WriteDigits take the vector loops where the processor has
// them (writing, AVX-512 first where it can); the portable ones never do.
const Way kWays[] = {{"chosen", FromDigits, WriteDigits},
                     {"AVX2 rounds alone", FromDigits, WriteDigitsAvx2},
                     {"portable", FromDigitsPortable, WriteDigitsPortable}};

Limb Pow10(std::size_t k) {
  Limb p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

std::string RandomText(std::size_t n, std::mt19937_64& rng) {
  std::string t(n, '0');
  for (char& c : t) c = static_cast<char>('0' + rng() % 10);
  return t;
}

// Texts of length n: random, all nines, zeros in front, all zeros, and a
// one followed by zeros.
std::vector<std::string> TextsOfLength(std::size_t n, std::mt19937_64& rng) {
  std::vector<std::string> texts = {RandomText(n, rng), std::string(n, '9'), std::string(n, '0')};
  if (n > 0) {
    std::string zeros_in_front = RandomText(n, rng);
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 1 + rng() % 20); ++i) {
      zeros_in_front[i] = '0';
    }
    texts.push_back(zeros_in_front);
    texts.push_back("1" + std::string(n - 1, '0'));
  }
  return texts;
}

std::vector<std::size_t> Lengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (std::size_t n : Sizes{1000, 1007, 32766, 32767, 100001}) lengths.push_back(n);
  return lengths;
}

TEST(FromDigitsTest, AgainstOneCharacterAtATime) {
  std::mt19937_64 rng(kSeed);
  SCOPED_TRACE(HasVectorConversions() ? "vector loops on" : "no vector loops on this processor");
  for (std::size_t n : Lengths()) {
    for (const std::string& text : TextsOfLength(n, rng)) {
      const Natural want = ReferenceLimbs(text);
      const Span alone(text, 0);
      for (const Way& way : kWays) {
        Natural got(LimbsFor(n) + 1, kGuard);
        const std::size_t len = way.read(std::string_view(alone.data(), alone.size()), got.data());
        ASSERT_EQ(got[LimbsFor(n)], kGuard) << way.name << ", length " << n;
        got.resize(len);
        ASSERT_EQ(got, want) << way.name << ", length " << n << ", text " << text.substr(0, 40);
      }
    }
  }
  EXPECT_EQ(FromDigits(""), Natural{});
  EXPECT_EQ(FromDigits("0000"), Natural{});
  EXPECT_EQ(FromDigits("999999999"), (Natural{999999999}));
  EXPECT_EQ(FromDigits("1000000000"), (Natural{0, 1}));
  EXPECT_EQ(FromDigits("001000000001"), (Natural{1, 1}));
}

TEST(WriteDigitsTest, AgainstOneLimbAtATime) {
  std::mt19937_64 rng(kSeed + 1);
  for (std::size_t n : Lengths()) {
    if (n > 400) continue;  // here n counts limbs
    for (Fill fill : {Fill::kRandom, Fill::kMaximal, Fill::kSparse, Fill::kTopOnly}) {
      Natural x = MakeOperand(n, fill, rng);
      Normalize(x);
      const std::size_t digits = DigitCount(x.data(), x.size());
      for (std::size_t width : {digits, digits + 1, digits + 13}) {
        const std::string want = ReferenceDigits(x, width);
        for (const Way& way : kWays) {
          Output out(width, n % 16);
          way.write(x.data(), x.size(), out.data(), width);
          ASSERT_TRUE(out.GuardsIntact()) << way.name << ", " << n << " limbs, width " << width;
          ASSERT_EQ(out.text(), want) << way.name << ", " << n << " limbs, width " << width;
        }
      }
    }
  }
}

// Limbs T abcd efgh with abcd and efgh over all of 0 .. 9,999 and T over
// 0 .. 9: every value each lane of the vector loop divides.
TEST(WriteDigitsTest, EveryFourDigitGroup) {
  Natural x(10000);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto g = static_cast<Limb>(i);
    x[i] = (g % 10) * 100'000'000 + g * 10'000 + (9999 - g);
  }
  x.push_back(1);
  const std::size_t width = DigitCount(x.data(), x.size());
  const std::string want = ReferenceDigits(x, width);
  for (const Way& way : kWays) {
    std::string out(width, '?');
    way.write(x.data(), x.size(), out.data(), width);
    EXPECT_EQ(out, want) << way.name;
    EXPECT_EQ(FromDigits(out), x) << way.name << " round trip";
  }
}

// ---- Words of eighteen digits ----------------------------------------------

// The words of limbs x: word i is limbs 2i and 2i + 1, n words in all.
std::vector<std::uint64_t> WordsOfLimbs(const Natural& x, std::size_t n) {
  std::vector<std::uint64_t> words(n, 0);
  for (std::size_t i = 0; i < x.size(); ++i) {
    words[i / 2] += i % 2 == 0 ? x[i] : std::uint64_t{x[i]} * kBase;
  }
  return words;
}

// Every length to past a dozen words, each text alone in a block of its
// size: the top word's characters are read eight at a time from the text's
// start, so a read before or past the text shows under the address
// sanitizer.
TEST(ReadWordsTest, AgainstTheLimbs) {
  std::mt19937_64 rng(kSeed + 5);
  for (std::size_t n = 0; n <= 240; ++n) {
    for (const std::string& text : TextsOfLength(n, rng)) {
      const Span alone(text, 0);
      std::vector<std::uint64_t> got(WordsFor(n) + 1, 0x5a5a5a5a5a5a5a5a);
      ASSERT_EQ(ReadWords(std::string_view(alone.data(), alone.size()), got.data()), WordsFor(n))
          << "length " << n;
      EXPECT_EQ(got.back(), 0x5a5a5a5a5a5a5a5au) << "length " << n;
      got.pop_back();
      ASSERT_EQ(got, WordsOfLimbs(ReferenceLimbs(text), WordsFor(n)))
          << "length " << n << ", text " << text.substr(0, 40);
    }
  }
}

// Every digit count of the top word, over one to a dozen words, written
// between guard bytes at every alignment of eight.
TEST(WriteWordsTest, AgainstOneLimbAtATime) {
  std::mt19937_64 rng(kSeed + 6);
  for (std::size_t limbs = 1; limbs <= 24; ++limbs) {
    for (Fill fill : {Fill::kRandom, Fill::kMaximal, Fill::kSparse, Fill::kTopOnly}) {
      for (std::size_t top_digits = 1; top_digits <= kDigitsPerLimb; ++top_digits) {
        Natural x = MakeOperand(limbs, fill, rng);
        x.back() = static_cast<Limb>(x.back() % Pow10(top_digits));
        if (x.back() < Pow10(top_digits - 1)) x.back() += static_cast<Limb>(Pow10(top_digits - 1));
        const std::vector<std::uint64_t> words = WordsOfLimbs(x, (limbs + 1) / 2);
        const std::size_t digits = DigitCount(x.data(), x.size());
        ASSERT_EQ(WordDigitCount(words.data(), words.size()), digits) << limbs << " limbs";
        for (std::size_t alignment = 0; alignment < 8; ++alignment) {
          Output out(digits, alignment);
          WriteWords(words.data(), words.size(), out.data());
          ASSERT_TRUE(out.GuardsIntact()) << limbs << " limbs, " << digits << " digits";
          ASSERT_EQ(out.text(), ReferenceDigits(x, digits)) << limbs << " limbs";
        }
      }
    }
  }
  EXPECT_EQ(WordDigitCount(nullptr, 0), 0u);
}

TEST(WriteDigitsTest, TextsAndZero) {
  EXPECT_EQ(ToDigits(nullptr, 0, 0), "");
  EXPECT_EQ(ToDigits(nullptr, 0, 3), "000");
  const Natural x = {5, 1};
  EXPECT_EQ(ToDigits(x.data(), x.size(), 12), "001000000005");
  EXPECT_EQ(ToCanonicalDigits(x), "1000000005");
  EXPECT_EQ(ToCanonicalDigits(Natural{}), "0");
  // Zero limbs on top are not digits.
  const Natural padded = {7, 0, 0};
  EXPECT_EQ(ToDigits(padded.data(), padded.size(), 2), "07");
  EXPECT_EQ(DigitCount(x.data(), x.size()), 10u);
}

// ReadLimbs over windows [lo, hi) of texts alone in their heap blocks:
// windows at the bottom, in the middle, across the top limb and above it.
TEST(LimbRangesTest, ReadLimbsAnyWindow) {
  std::mt19937_64 rng(kSeed + 2);
  SCOPED_TRACE(HasVectorConversions() ? "vector loops on" : "no vector loops on this processor");
  for (std::size_t n : Sizes{0, 5, 9, 70, 79, 80, 151, 152, 160, 300, 1000, 32766}) {
    const std::string text = RandomText(n, rng);
    const Span alone(text, 0);
    const std::string_view view(alone.data(), alone.size());
    Natural want = ReferenceLimbs(text);
    want.resize(LimbsFor(n) + 40);
    for (std::size_t lo = 0; lo <= LimbsFor(n) + 2; lo += 1 + lo / 8) {
      for (std::size_t count : Sizes{0, 1, 7, 8, 9, 16, 17, 33}) {
        Natural got(count + 1, kGuard);
        ReadLimbs(view, lo, lo + count, got.data());
        ASSERT_EQ(got[count], kGuard) << "length " << n << ", limbs " << lo << " + " << count;
        got.resize(count);
        const Natural expected(want.begin() + static_cast<std::ptrdiff_t>(lo),
                               want.begin() + static_cast<std::ptrdiff_t>(lo + count));
        ASSERT_EQ(got, expected) << "length " << n << ", limbs " << lo << " + " << count;
      }
    }
  }
}

// A text written by WriteLimbs a window at a time from the top down, as a
// loop that writes as it goes does: the windows' stores stay inside the
// text, those that run below a window are written over, and a top window
// that reaches past the text's start writes only the digits inside it.
TEST(LimbRangesTest, WriteLimbsFromTheTopDown) {
  std::mt19937_64 rng(kSeed + 3);
  for (std::size_t width : Sizes{1, 9, 10, 80, 144, 145, 300, 1000, 4000}) {
    for (std::size_t window : Sizes{1, 8, 16, 24, 40}) {
      Natural x = MakeOperand(LimbsFor(width), Fill::kSparse, rng);
      // The top limb only as many digits as the width leaves it.
      Limb top_bound = 1;
      for (std::size_t i = 0; i < width - kDigitsPerLimb * (x.size() - 1); ++i) top_bound *= 10;
      x.back() %= top_bound;
      Natural value = x;
      Normalize(value);
      const std::string want = ReferenceDigits(value, width);
      // Windows aligned to multiples of their size, the top one reaching
      // above the number.
      const std::size_t windows = (x.size() + window - 1) / window;
      x.resize(windows * window);
      Output out(width, width % 16);
      for (std::size_t k = windows; k-- > 0;) {
        WriteLimbs(x.data() + k * window, k * window, (k + 1) * window, out.data(), width);
      }
      ASSERT_TRUE(out.GuardsIntact()) << "width " << width << ", windows of " << window;
      ASSERT_EQ(out.text(), want) << "width " << width << ", windows of " << window;
    }
  }
}

TEST(CompareTest, LengthsThenLimbsFromTheTop) {
  struct Row {
    Natural a, b;
    int want;
  };
  const Row rows[] = {
      {{}, {}, 0},
      {{}, {1}, -1},
      {{5}, {5}, 0},
      {{5}, {4}, 1},
      {{0, 1}, {kBase - 1}, 1},
      {{9, 2}, {1, 3}, -1},
      {{1, 2, 3}, {1, 2, 3}, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Compare(row.a.data(), row.a.size(), row.b.data(), row.b.size()), row.want);
    EXPECT_EQ(Compare(row.b.data(), row.b.size(), row.a.data(), row.a.size()), -row.want);
    if (row.a.size() == row.b.size()) {
      EXPECT_EQ(CompareN(row.a.data(), row.b.data(), row.a.size()), row.want);
    }
  }
  // CompareN takes zero limbs on top.
  const Natural a = {3, 0, 0}, b = {4, 0, 0};
  EXPECT_EQ(CompareN(a.data(), b.data(), 3), -1);
}

}  // namespace
}  // namespace digitext::limbs
