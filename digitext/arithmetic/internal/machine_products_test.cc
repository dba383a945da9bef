// Multiply's shortcut for operands of up to 19 digits each, against the
// reference model: every pair of widths whose product may pass 64 bits, with
// the operands that settle its text's width and its carries (all nines, a
// power of ten, zeros in front, random digits), and the operands it must
// leave to the full routine.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/outcome.h"
#include "reference/reference.h"

namespace digitext {
namespace {

using testing::Describe;
using testing::Run;

void ExpectAgrees(const std::string& a, const std::string& b) {
  const auto ours = Run([&] { return std::string(Multiply(a, b)); });
  const auto theirs = Run([&] { return std::string(reference::Multiply(a, b)); });
  EXPECT_EQ(ours, theirs) << a << " x " << b << ": " << Describe(ours) << ", the reference "
                          << Describe(theirs);
}

std::string Random(std::mt19937& rng, std::size_t n) {
  std::string t(n, '0');
  for (char& c : t) c = static_cast<char>('0' + rng() % 10);
  if (rng() % 2 == 0) t[0] = static_cast<char>('1' + rng() % 9);
  return t;
}

TEST(MachineProductsTest, EveryPairOfWidthsPastOneWord) {
  std::mt19937 rng(19);
  for (std::size_t la = 1; la <= 20; ++la) {
    for (std::size_t lb = 20 - la + (la == 20 ? 1 : 0); lb <= 20; ++lb) {
      const std::string nines_a(la, '9');
      const std::string nines_b(lb, '9');
      const std::string ten_a = "1" + std::string(la - 1, '0');
      const std::string ten_b = "1" + std::string(lb - 1, '0');
      const std::string small_b = std::string(lb - 1, '0') + "7";
      ExpectAgrees(nines_a, nines_b);
      ExpectAgrees(ten_a, ten_b);
      ExpectAgrees(nines_a, ten_b);
      ExpectAgrees(nines_a, small_b);
      ExpectAgrees(ten_a, small_b);
      ExpectAgrees(std::string(la, '0'), nines_b);
      for (int round = 0; round < 8; ++round) ExpectAgrees(Random(rng, la), Random(rng, lb));
    }
  }
}

TEST(MachineProductsTest, OperandsLeftToTheFullRoutine) {
  ExpectAgrees("1234567890123456789", "12345678901234567x");
  ExpectAgrees("12345678901234567 ", "1234567890123456789");
  ExpectAgrees("", "1234567890123456789012");
  ExpectAgrees("", "");
}

}  // namespace
}  // namespace digitext
