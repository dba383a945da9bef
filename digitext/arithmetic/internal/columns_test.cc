// Tests of the digit-column kernels, each against a plain loop over the
// columns: at every length from 0 to 70 and every alignment of every span,
// on random digits and on the patterns that carry or borrow through every
// column.

#include "digitext/arithmetic/internal/columns.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "digitext/testing/spans.h"

namespace digitext::columns {
namespace {

using testing::ForEachLengthAndAlignment;
using testing::kAlignments;
using testing::Output;
using testing::RandomSpanDigits;
using testing::Span;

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

TEST(FirstColumnSumNotNineTest, FindsTheFirstColumnAboveOrBelowNine) {
  std::mt19937 rng(4);
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    const std::string a = RandomSpanDigits(rng, n);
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

// The spans whose columns are added or subtracted: random digits, and the
// patterns that carry or borrow through every column.
std::vector<std::pair<std::string, std::string>> ColumnOperands(std::mt19937& rng, std::size_t n) {
  return {
      {RandomSpanDigits(rng, n), RandomSpanDigits(rng, n)},
      {RandomSpanDigits(rng, n), RandomSpanDigits(rng, n)},
      {std::string(n, '9'), std::string(n, '0')},
      {std::string(n, '0'), std::string(n, '9')},
      {std::string(n, '9'), std::string(n, '9')},
      {std::string(n, '0'), std::string(n, '0')},
      {std::string(n, '5'), std::string(n, '4')},
      {std::string(n, '4'), std::string(n, '5')},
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

// Spans of several of the widest vectors and a remainder for every
// narrower step: a carry or borrow that runs from vector to vector through
// columns that pass it on (a run of nines or of zeros across each border),
// and random digits.
TEST(ColumnsTest, CarryAndBorrowAcrossVectors) {
  std::mt19937 rng(8);
  for (const std::size_t n : {127u, 128u, 129u, 191u, 192u, 200u, 256u, 263u, 321u}) {
    SCOPED_TRACE(::testing::Message() << "length " << n);
    std::vector<std::pair<std::string, std::string>> operands = ColumnOperands(rng, n);
    for (std::size_t border = 32; border < n; border += 32) {
      // Column n - border is the first left of a border between vectors of
      // 32 (and so of 64) columns: a run of 40 columns across it that pass
      // a carry (digits adding up to 9) or a borrow (equal digits) on, fed
      // by a column to its right that makes one.
      for (const char* digits : {"4578", "6623"}) {
        std::string a = RandomSpanDigits(rng, n);
        std::string b = RandomSpanDigits(rng, n);
        const std::size_t right = n - border + 20;
        for (std::size_t i = right - 40; i < right; ++i) {
          a[i] = digits[0];
          b[i] = digits[1];
        }
        a[right] = digits[2];
        b[right] = digits[3];
        operands.emplace_back(a, b);
      }
    }
    for (const auto& [a, b] : operands) {
      for (unsigned c : {0u, 1u}) {
        for (int sign : {1, -1}) {
          std::string want;
          const unsigned want_c = ColumnsLoop(a, b, sign, c, &want);
          Output out(n, 3);
          const Span sa(a, 1);
          const Span sb(b, 2);
          const unsigned got = sign > 0 ? AddColumns(sa.data(), sb.data(), out.data(), n, c)
                                        : SubtractColumns(sa.data(), sb.data(), out.data(), n, c);
          ASSERT_EQ(out.text(), want) << a << (sign > 0 ? " + " : " - ") << b << ", " << c;
          ASSERT_EQ(got, want_c) << a << (sign > 0 ? " + " : " - ") << b << ", " << c;
          ASSERT_TRUE(out.GuardsIntact());
        }
      }
    }
  }
}

// A carry into a span ending in a run of nines, or a borrow from one ending
// in a run of zeros, of every length: the run turns over, the column before
// it takes the carry or borrow, and the rest is copied.
TEST(CarryAndBorrowTest, RunThroughEveryLengthOfRun) {
  std::mt19937 rng(7);
  ForEachLengthAndAlignment([&](std::size_t n, std::size_t alignment) {
    for (std::size_t run = 0; run <= n; ++run) {
      for (int sign : {1, -1}) {
        std::string a = RandomSpanDigits(rng, n);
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
}  // namespace digitext::columns
