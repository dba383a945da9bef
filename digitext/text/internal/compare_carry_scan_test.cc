// The scans the comparisons and the carries make, against plain loops at
// every length up to a few 256-character rounds: FirstDifferenceOrNonDigit,
// with the first difference and the first character of a that is not a
// digit in every order and every byte value as that character; RunAtEnd,
// with runs of every length ending at every alignment.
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

TEST(RunAtEndTest, AgreesWithALoop) {
  std::mt19937 rng(6);
  for (std::size_t n = 0; n <= 300; ++n) {
    for (std::size_t run = 0; run <= n; run += 1 + run / 7) {
      std::string t(n, '9');
      for (std::size_t i = 0; i + run < n; ++i) t[i] = static_cast<char>('0' + rng() % 10);
      if (run < n) t[n - run - 1] = static_cast<char>('0' + rng() % 9);  // not a 9
      const Span s(t, n % 7);
      ASSERT_EQ(RunAtEnd(s.data(), n, '9'), run) << "length " << n << ", run " << run;
      ASSERT_EQ(RunAtEnd(s.data(), n, 'x'), 0u);
    }
    const Span nines(std::string(n, '9'), 3);
    ASSERT_EQ(RunAtEnd(nines.data(), n, '9'), n);
  }
}

}  // namespace
}  // namespace digitext::scan
