// MachineText against std::to_chars padded by hand: every value and width
// its fixed-size copies cover, and the lengths on either side of them.
#include "digitext/text/internal/machine.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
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

}  // namespace
}  // namespace digitext
