// MachineText against std::to_chars padded by hand: every value and width
// its fixed-size copies cover, the lengths on either side of them, and the
// texts it makes eight digits at a time.
#include "digitext/text/internal/machine.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace digitext {
namespace {

std::string Padded(std::uint64_t v, std::size_t width) {
  char digits[20];
  const char* const end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  std::string t(static_cast<const char*>(digits), end);
  if (t.size() < width) t.insert(0, width - t.size(), '0');
  return t;
}

TEST(MachineTextTest, EveryValueOfUpToFiveDigitsAtEveryWidthUpToSix) {
  for (std::uint64_t v = 0; v < 100000; ++v) {
    for (std::size_t width = 0; width <= 6; ++width) {
      ASSERT_EQ(MachineText(v, width), Padded(v, width)) << v << " in " << width;
    }
  }
}

TEST(MachineTextTest, LongValuesAndWidths) {
  const std::uint64_t values[] = {
      99999, 100000, 1234567, 9999999999999999999u, UINT64_MAX, 10000000000000000000u};
  for (const std::uint64_t v : values) {
    for (const std::size_t width : {0u, 1u, 4u, 5u, 19u, 20u, 21u, 40u}) {
      EXPECT_EQ(MachineText(v, width), Padded(v, width)) << v << " in " << width;
    }
  }
  // Every length, at both of its ends.
  for (std::size_t k = 1; k < 20; ++k) {
    for (const std::uint64_t v : {kPowersOfTen[k] - 1, kPowersOfTen[k], kPowersOfTen[k] + 7}) {
      for (const std::size_t width : {std::size_t{0}, k, k + 1, std::size_t{15}, std::size_t{16}}) {
        EXPECT_EQ(MachineText(v, width), Padded(v, width)) << v << " in " << width;
      }
    }
  }
  EXPECT_EQ(MachineText(0), "0");
  EXPECT_EQ(MachineText(7, 3), "007");
}

// Texts of 5 to 15 characters are made eight digits at a time, in lanes of
// a word: every four-digit half beside the other half's extremes and
// itself, in every place of a sixteen-digit text, and random values of
// every length at every width around them.
TEST(MachineTextTest, EightDigitsAtATime) {
  for (std::uint64_t half = 0; half < 10000; ++half) {
    for (const std::uint64_t other :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5000}, std::uint64_t{9999}, half}) {
      for (const std::uint64_t v : {half * 10000 + other, other * 10000 + half}) {
        ASSERT_EQ(MachineText(v, 8), Padded(v, 8)) << v;
        const std::uint64_t wide = v * 10000000 + 1234567;  // fifteen digits at most
        ASSERT_EQ(MachineText(wide), Padded(wide, 0)) << wide;
        ASSERT_EQ(MachineText(v, 15), Padded(v, 15)) << v;
      }
    }
  }
  std::mt19937_64 rng(11);
  for (std::size_t k = 1; k <= 15; ++k) {
    for (int round = 0; round < 2000; ++round) {
      const std::uint64_t v = kPowersOfTen[k - 1] + rng() % (kPowersOfTen[k] - kPowersOfTen[k - 1]);
      for (std::size_t width = 0; width <= 17; ++width) {
        ASSERT_EQ(MachineText(v, width), Padded(v, width)) << v << " in " << width;
      }
    }
  }
}

}  // namespace
}  // namespace digitext
