// The scan the comparisons make, FirstDifferenceOrNonDigit, against a plain
// loop: at every length up to a few 128-character rounds, with the first
// difference and the first character of a that is not a digit in every
// order, and every byte value as that character.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "digitext/testing/spans.h"
#include "digitext/text/internal/scan.h"

namespace digitext::scan {
namespace {

using testing::Span;

std::size_t Loop(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] || !IsDigit(a[i])) return i;
  }
  return a.size();
}

TEST(FirstDifferenceOrNonDigitTest, AgreesWithALoop) {
  std::mt19937 rng(5);
  for (std::size_t n = 0; n <= 300; ++n) {
    for (int round = 0; round < 12; ++round) {
      std::string a(n, '0');
      for (char& c : a) c = static_cast<char>('0' + rng() % 10);
      std::string b = a;
      if (n > 0 && round % 3 != 0) b[rng() % n] = static_cast<char>('0' + rng() % 10);
      if (n > 0 && round % 4 == 1) a[rng() % n] = static_cast<char>(rng());
      if (n > 0 && round % 4 == 2) b[rng() % n] = 'x';  // b's alone is no mark
      const Span sa(a, static_cast<std::size_t>(round) % 7);
      const Span sb(b, static_cast<std::size_t>(round) % 5);
      ASSERT_EQ(FirstDifferenceOrNonDigit(sa.data(), sb.data(), n), Loop(a, b))
          << "length " << n << ", round " << round;
    }
  }
}

TEST(FirstDifferenceOrNonDigitTest, EveryByteValueInA) {
  for (const std::size_t n : {std::size_t{7}, std::size_t{31}, std::size_t{200}}) {
    for (int v = 0; v < 256; ++v) {
      std::string a(n, '5');
      a[n - 3] = static_cast<char>(v);
      const std::string b = a;
      const std::size_t want = IsDigit(static_cast<char>(v)) ? n : n - 3;
      ASSERT_EQ(FirstDifferenceOrNonDigit(a.data(), b.data(), n), want) << n << ", " << v;
    }
  }
}

}  // namespace
}  // namespace digitext::scan
