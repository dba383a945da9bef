// Tests of Add.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "digitext/arithmetic/arithmetic.h"

namespace digitext {
namespace {

using Kind = TextError::Kind;

constexpr std::size_t kMax = 32767;

std::string Show(std::string_view t) {
  if (t.size() <= 40) return "\"" + std::string(t) + "\"";
  return "\"" + std::string(t.substr(0, 12)) + "...\" (" +
         std::to_string(t.size()) + " chars, ending \"" +
         std::string(t.substr(t.size() - 12)) + "\")";
}

// Runs f and checks that it throws a TextError of the given kind whose
// message is not empty and starts with one of names followed by ":".
::testing::AssertionResult Raises(
    const std::function<void()>& f, Kind kind,
    std::initializer_list<std::string_view> names) {
  try {
    f();
  } catch (const TextError& e) {
    const std::string_view message = e.what();
    if (e.kind() != kind) {
      return ::testing::AssertionFailure()
             << "raised " << KindName(e.kind()) << " (\"" << message
             << "\"), expected " << KindName(kind);
    }
    for (std::string_view name : names) {
      if (message.size() > name.size() + 1 &&
          message.substr(0, name.size()) == name &&
          message[name.size()] == ':') {
        return ::testing::AssertionSuccess();
      }
    }
    return ::testing::AssertionFailure()
           << "message \"" << message << "\" does not start with the name "
           << "of the routine or service";
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure()
           << "threw something else than TextError: " << e.what();
  }
  return ::testing::AssertionFailure()
         << "returned normally, expected " << KindName(kind);
}

TEST(AddTest, Table) {
  struct Row {
    const char* a;
    const char* b;
    const char* want;
  };
  const Row rows[] = {
      // Empty operands count as zero; two of them give "0".
      {"", "", "0"},
      {"", "5", "5"},
      {"5", "", "5"},
      {"0", "", "0"},
      {"", "000", "0"},
      // Plain sums, unequal lengths, carries.
      {"12", "34", "46"},
      {"123", "45", "168"},
      {"195", "7", "202"},
      {"7", "195", "202"},
      {"99", "1", "100"},
      {"5", "5", "10"},
      {"99", "99", "198"},
      {"999", "1", "1000"},
      {"1", "99999999999999999999", "100000000000000000000"},
      {"12345678901234567890", "98765432109876543210", "111111111011111111100"},
      // Zeros in front of an operand stay in the sum.
      {"007", "1", "008"},
      {"0", "07", "07"},
      {"0099", "1", "0100"},
      {"0999", "1", "1000"},
      {"", "0012", "0012"},
      // A sum of zeros alone becomes "0".
      {"0", "0", "0"},
      {"000", "0", "0"},
      {"00", "000", "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "Add(" << Show(r.a) << ", " << Show(r.b) << ")");
    EXPECT_EQ(Add(r.a, r.b), r.want);
    EXPECT_EQ(Add(r.b, r.a), r.want);
  }
}

// Against 64-bit arithmetic, with random zeros in front: the sum is written
// as wide as the longer operand, one wider for a carry out of the top
// column, and "0" when it is zero.
TEST(AddTest, AgreesWithMachineArithmetic) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> digits(1, 18);
  std::uniform_int_distribution<std::size_t> zeros(0, 3);
  auto random_value = [&] {
    std::uint64_t v = 0;
    const int n = digits(rng);
    for (int i = 0; i < n; ++i) v = v * 10 + rng() % 10;
    return v;
  };
  for (int k = 0; k < 3000; ++k) {
    const std::uint64_t x = random_value();
    const std::uint64_t y = random_value();
    std::string a = std::string(zeros(rng), '0') + std::to_string(x);
    std::string b = std::string(zeros(rng), '0') + std::to_string(y);
    if (k % 7 == 0) a = x % 2 ? "" : "0";
    std::string want = std::to_string(x + y);
    if (k % 7 == 0) want = std::to_string(y);
    const std::size_t width = a.size() > b.size() ? a.size() : b.size();
    if (want.size() < width) want.insert(0, width - want.size(), '0');
    if (want.find_first_not_of('0') == std::string::npos) want = "0";
    ASSERT_EQ(Add(a, b), want) << "Add(" << Show(a) << ", " << Show(b) << ")";
  }
}

// Long operands, checked through Subtract: (a + b) - b is a again.
TEST(AddTest, UndoneBySubtract) {
  std::mt19937 rng(12);
  std::uniform_int_distribution<std::size_t> length(1, 3000);
  std::uniform_int_distribution<int> digit(0, 9);
  auto random_number = [&](std::size_t n) {
    std::string t(n, '0');
    for (char& c : t) c = static_cast<char>('0' + digit(rng));
    t[0] = static_cast<char>('1' + digit(rng) % 9);
    return t;
  };
  for (int k = 0; k < 40; ++k) {
    const std::string a = random_number(length(rng));
    const std::string b = random_number(length(rng));
    const std::string sum = Add(a, b);
    SCOPED_TRACE(::testing::Message() << "Add(" << Show(a) << ", " << Show(b)
                                      << ") = " << Show(sum));
    EXPECT_EQ(Subtract(sum, b), a);
    EXPECT_EQ(Subtract(sum, a), b);
    EXPECT_EQ(Add(b, a), sum);
  }
}

TEST(AddTest, LongestOperands) {
  const std::string nines(kMax - 1, '9');
  const std::string want = "1" + std::string(kMax - 1, '0');
  EXPECT_EQ(Add(nines, "1"), want);
  EXPECT_EQ(Add("1", nines), want);
  EXPECT_EQ(Add(nines, nines), "1" + std::string(kMax - 2, '9') + "8");
  // Zeros in front of the longest operand are kept.
  const std::string padded = std::string(kMax - 3, '0') + "41";
  EXPECT_EQ(Add(padded, "1"), std::string(kMax - 3, '0') + "42");
  EXPECT_EQ(Add(padded, ""), padded);
}

TEST(AddTest, OperandOf32767CharactersIsRefused) {
  // The buffer for the sum, one character longer than the longer operand,
  // would need 32,768 characters: the count is -32,768 in 16 bits.
  const std::string longest(kMax, '1');
  const std::string zeros(kMax, '0');
  const struct {
    std::string a;
    std::string b;
  } rows[] = {
      {longest, "1"},     {"1", longest}, {longest, ""},
      {longest, longest}, {zeros, ""},    {"", zeros},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "Add(" << Show(r.a) << ", " << Show(r.b) << ")");
    EXPECT_TRUE(Raises([&] { Add(r.a, r.b); }, Kind::kNegativeCount,
                       {"Add", "BlankText"}));
  }
}

}  // namespace
}  // namespace digitext
