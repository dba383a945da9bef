// Identities between the unbounded routines at 10^7 digits, where no other
// check is fast enough: products undone by quotients, quotient and
// remainder put back together, and powers formed by two routes. A separate
// executable, not part of the ctest run: CI runs it once (.ci/run); it takes
// a few seconds to a minute, by the machine.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "digitext/testing/test_support.h"
#include "digitext/unbounded/unbounded.h"

namespace digitext {
namespace {

using namespace digitext::testing;
namespace u = unbounded;

constexpr std::size_t kDigits = 10'000'000;

TEST(UnboundedLargeTest, ProductUndoneByQuotient) {
  std::mt19937 rng(1);
  const std::string a = RandomNumber(rng, kDigits / 2);
  const std::string b = RandomNumber(rng, kDigits / 2);
  const std::string product = u::Multiply(a, b);
  EXPECT_GE(product.size(), kDigits - 1);
  EXPECT_TRUE(u::Divide(product, b) == a);
  EXPECT_EQ(u::Remainder(product, b), "0");
  EXPECT_TRUE(u::Subtract(u::Add(product, a), a) == product);
}

TEST(UnboundedLargeTest, QuotientAndRemainderMakeTheDividend) {
  std::mt19937 rng(2);
  const std::string a = RandomNumber(rng, kDigits);
  const std::string b = RandomNumber(rng, 3 * kDigits / 10);
  const std::string q = u::Divide(a, b);
  const std::string r = u::Remainder(a, b);
  EXPECT_EQ(u::IsLess(r, b), kTrue);  // both without zeros in front
  EXPECT_TRUE(u::Subtract(a, u::Multiply(q, b)) == r);
  EXPECT_TRUE(u::Add(u::Multiply(q, b), r) == a);
}

TEST(UnboundedLargeTest, PowerByTwoRoutes) {
  // 7^11,000,000 has 9,296,079 digits: left to right by single limbs, and
  // as (7^1,000)^11,000 through a base of 846 digits.
  const std::string direct = u::Power("7", "11000000");
  EXPECT_EQ(direct.size(), 9'296'079u);
  EXPECT_TRUE(u::Power(u::Power("7", "1000"), "11000") == direct);
  // And its square root by division: 7^11,000,000 / 7^5,500,000.
  const std::string half = u::Power("7", "5500000");
  EXPECT_TRUE(u::Divide(direct, half) == half);
}

}  // namespace
}  // namespace digitext
