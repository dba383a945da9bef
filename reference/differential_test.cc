// The public routines against the reference model: for every operand pair
// the same text, or a TextError of the same kind.
//
// Operands come from a seeded generator in the shapes where column
// arithmetic goes wrong: random digits, long runs of 9s and 0s (carries and
// borrows through every column), powers of ten and one less, zeros in
// front, texts of zeros alone, the empty text, and lengths at every limit.
// The reference is slow where the column algorithms are quadratic, so the
// multiplying and dividing routines meet it at sizes up to a few thousand
// digits; the largest sizes are checked by identities instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/outcome.h"
#include "digitext/testing/tables.h"
#include "digitext/testing/test_support.h"
#include "reference/reference.h"

namespace digitext {
namespace {

using namespace digitext::testing;

using Binary = std::function<Outcome(std::string_view, std::string_view)>;

// The public routine and its reference, by name.
struct Pair {
  const char* name;
  Binary fast;
  Binary model;
};

template <typename F, typename G>
Pair MakePair(const char* name, F fast, G model) {
  return {
      name,
      [fast](std::string_view a, std::string_view b) { return Run([&] { return fast(a, b); }); },
      [model](std::string_view a, std::string_view b) { return Run([&] { return model(a, b); }); }};
}

::testing::AssertionResult Agree(const Pair& p, std::string_view a, std::string_view b) {
  const Outcome fast = p.fast(a, b);
  const Outcome model = p.model(a, b);
  if (fast == model) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << p.name << "(" << Show(a) << ", " << Show(b) << "): public routine gives "
         << Describe(fast) << ", reference gives " << Describe(model);
}

// Seeded generator of digit texts in the shapes that matter.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : rng_(seed) {}

  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

  // A length from 0 to max, often at or next to a limit.
  std::size_t Length(std::size_t max) {
    static constexpr std::size_t kEdges[] = {0, 1, 2, 8, 9, 10, 17, 18, 19, 27, 28};
    const std::size_t pick = Below(10);
    if (pick < 3) return std::min(max, kEdges[Below(std::size(kEdges))]);
    if (pick < 5) return max - std::min(max, Below(3));
    return Below(max + 1);
  }

  std::string Random(std::size_t n) {
    std::string t(n, '0');
    for (char& c : t) c = static_cast<char>('0' + Below(10));
    return t;
  }

  // A digit text of length n in one of the shapes, possibly with zeros in
  // front.
  std::string Digits(std::size_t n) {
    std::string t;
    switch (Below(8)) {
      case 0:
        t = std::string(n, '9');
        break;  // 10^n - 1
      case 1:
        t = n == 0 ? "" : "1" + std::string(n - 1, '0');
        break;  // 10^(n-1)
      case 2:
        t = std::string(n, '0');
        break;  // zeros alone
      case 3:   // runs of 0s and 9s
        t = Random(n);
        for (char& c : t) c = Below(2) == 0 ? '0' : '9';
        break;
      default:
        t = Random(n);
        break;
    }
    if (!t.empty() && Below(3) != 0) t[0] = static_cast<char>('1' + Below(9));  // mostly canonical
    if (!t.empty() && Below(4) == 0) {                                          // zeros in front
      const std::size_t z = 1 + Below(std::min<std::size_t>(n, 5));
      std::fill(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(z), '0');
    }
    return t;
  }

 private:
  std::mt19937_64 rng_;
};

// The scale count, passed through the second operand's text.
std::int16_t Count(std::string_view n) {
  return static_cast<std::int16_t>(std::stoi(std::string(n)));
}

const Pair& Routine(const char* name) {
  static const std::vector<Pair> kPairs = {
      MakePair("Add", Add, reference::Add),
      MakePair("Subtract", Subtract, reference::Subtract),
      MakePair("Multiply", Multiply, reference::Multiply),
      MakePair("Divide", Divide, reference::Divide),
      MakePair("SmallQuotient", SmallQuotient, reference::SmallQuotient),
      MakePair("Remainder", Remainder, reference::Remainder),
      MakePair("Power", Power, reference::Power),
      MakePair("IsEqual", IsEqual, reference::IsEqual),
      MakePair("IsGreater", IsGreater, reference::IsGreater),
      MakePair("IsLess", IsLess, reference::IsLess),
      MakePair(
          "ScaleUp", [](std::string_view a, std::string_view n) { return ScaleUp(a, Count(n)); },
          [](std::string_view a, std::string_view n) { return reference::ScaleUp(a, Count(n)); }),
      MakePair(
          "ScaleDown",
          [](std::string_view a, std::string_view n) { return ScaleDown(a, Count(n)); },
          [](std::string_view a, std::string_view n) { return reference::ScaleDown(a, Count(n)); }),
      MakePair(
          "Magnitude", [](std::string_view a, std::string_view) { return Magnitude(a); },
          [](std::string_view a, std::string_view) { return reference::Magnitude(a); }),
      MakePair(
          "IsEven", [](std::string_view a, std::string_view) { return IsEven(a); },
          [](std::string_view a, std::string_view) { return reference::IsEven(a); }),
      MakePair(
          "IsOdd", [](std::string_view a, std::string_view) { return IsOdd(a); },
          [](std::string_view a, std::string_view) { return reference::IsOdd(a); }),
      MakePair(
          "IsZero", [](std::string_view a, std::string_view) { return IsZero(a); },
          [](std::string_view a, std::string_view) { return reference::IsZero(a); }),
  };
  for (const Pair& p : kPairs) {
    if (std::string_view(p.name) == name) return p;
  }
  ADD_FAILURE() << "no routine " << name;
  return kPairs.front();
}

// ---- The oracle itself: the shared tables of exact results ------------------

// The reference against known sums, products and quotients, so that a fault
// in the oracle cannot hide behind a public routine with the same fault.
TEST(Differential, ReferenceGivesTheTables) {
  auto expect = [](const char* name, std::string_view got, std::string_view want,
                   std::string_view a, std::string_view b) {
    EXPECT_EQ(got, want) << "reference::" << name << "(" << Show(a) << ", " << Show(b) << ")";
  };
  for (const Sum& s : kSums) {
    expect("Add", reference::Add(s.a, s.b), s.sum, s.a, s.b);
    expect("Subtract", reference::Subtract(s.sum, s.a), s.b, s.sum, s.a);
  }
  for (const Product& p : kProducts) {
    expect("Multiply", reference::Multiply(p.a, p.b), p.product, p.a, p.b);
    if (std::string_view(p.b) != "0") {
      expect("Divide", reference::Divide(p.product, p.b), p.a, p.product, p.b);
    }
  }
  for (const Quotient& q : kQuotients) {
    expect("Divide", reference::Divide(q.a, q.b), q.q, q.a, q.b);
    expect("Remainder", reference::Remainder(q.a, q.b), q.r, q.a, q.b);
    // The reference counts SmallQuotient's subtractions one by one.
    if (std::string_view(q.q).size() <= 4) {
      expect("SmallQuotient", reference::SmallQuotient(q.a, q.b), q.q, q.a, q.b);
    }
  }
}

// ---- Linear routines: every length up to the limit --------------------------

TEST(Differential, LinearRoutinesAtEveryLength) {
  Operands gen(20261222);
  for (const char* name : {"Add", "Subtract", "IsEqual", "IsGreater", "IsLess"}) {
    const Pair& p = Routine(name);
    for (int round = 0; round < 60; ++round) {
      std::string a = gen.Digits(gen.Length(kMax));
      // Often the same length, and often b close to a, so the scan runs far.
      std::string b = gen.Below(2) == 0 ? gen.Digits(a.size()) : gen.Digits(gen.Length(kMax));
      if (gen.Below(4) == 0 && !a.empty()) {
        b = a;
        b[gen.Below(b.size())] = static_cast<char>('0' + gen.Below(10));
      }
      ASSERT_TRUE(Agree(p, a, b)) << "round " << round;
      ASSERT_TRUE(Agree(p, b, a)) << "round " << round;
    }
  }
}

TEST(Differential, TestsAtEveryLength) {
  Operands gen(7);
  for (const char* name : {"Magnitude", "IsEven", "IsOdd", "IsZero"}) {
    const Pair& p = Routine(name);
    for (int round = 0; round < 60; ++round) {
      const std::string a = gen.Digits(gen.Length(kMax + 1));
      ASSERT_TRUE(Agree(p, a, "")) << "round " << round;
    }
  }
}

TEST(Differential, ScalingAtEveryLength) {
  Operands gen(11);
  for (const char* name : {"ScaleUp", "ScaleDown"}) {
    const Pair& p = Routine(name);
    for (int round = 0; round < 120; ++round) {
      const std::string a = gen.Digits(gen.Length(kMax));
      const std::size_t pick = gen.Below(6);
      const long n = pick == 0 ? -static_cast<long>(gen.Below(40000))
                     : pick == 1
                         ? static_cast<long>(kMax - a.size()) + static_cast<long>(gen.Below(3)) - 1
                         : static_cast<long>(gen.Length(kMax));
      const std::string count = std::to_string(std::clamp<long>(n, -32768, 32767));
      ASSERT_TRUE(Agree(p, a, count)) << "round " << round;
    }
  }
}

// Carries and borrows that run through every column, at the longest texts.
TEST(Differential, LongestCarriesAndBorrows) {
  const std::string nines(32766, '9');
  const std::string one_then_zeros = "1" + std::string(32765, '0');
  const std::string zeros_then_one = std::string(32765, '0') + "1";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {nines, "1"},
      {"1", nines},
      {nines, nines},
      {one_then_zeros, "1"},
      {one_then_zeros, nines.substr(1)},
      {zeros_then_one, "1"},
      {nines + "9", "1"},
      {"0" + nines, "1"},
      {"0" + one_then_zeros, "1"},
  };
  for (const char* name : {"Add", "Subtract", "IsGreater", "IsLess"}) {
    for (const auto& [a, b] : cases) {
      EXPECT_TRUE(Agree(Routine(name), a, b));
      EXPECT_TRUE(Agree(Routine(name), b, a));
    }
  }
}

// ---- Multiplying and dividing routines: sizes the reference can take --------

TEST(Differential, MultiplySmallAndUnbalanced) {
  Operands gen(3);
  const Pair& p = Routine("Multiply");
  for (int round = 0; round < 400; ++round) {
    const std::string a = gen.Digits(gen.Below(40));
    const std::string b = gen.Digits(gen.Below(40));
    ASSERT_TRUE(Agree(p, a, b));
  }
  for (int round = 0; round < 12; ++round) {
    const std::string a = gen.Digits(1 + gen.Below(3000));
    const std::string b = gen.Digits(1 + gen.Below(4));
    ASSERT_TRUE(Agree(p, a, b));
    ASSERT_TRUE(Agree(p, b, a));
  }
  for (int round = 0; round < 6; ++round) {
    ASSERT_TRUE(Agree(p, gen.Digits(100 + gen.Below(300)), gen.Digits(100 + gen.Below(300))));
  }
}

TEST(Differential, MultiplyAThousandDigits) {
  Operands gen(5);
  ASSERT_TRUE(Agree(Routine("Multiply"), gen.Digits(1000), gen.Digits(1000)));
  ASSERT_TRUE(Agree(Routine("Multiply"), std::string(1000, '9'), std::string(900, '9')));
}

// Products whose operands together pass 32,766 characters: the product when
// its text fits, kTooLong when not.
TEST(Differential, MultiplyBeyondTheColumns) {
  Operands gen(13);
  const Pair& p = Routine("Multiply");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(32765, '9'), "99"},
      {std::string(32766, '9'), "9"},
      {std::string(32767, '9'), "1"},
      {std::string(32767, '9'), "01"},
      {std::string(32760, '0') + "12345", "000007"},
      {std::string(32767, '0'), std::string(32767, '0')},
      {"0" + std::string(32766, '5'), "2"},
      {std::string(32766, '3'), "3"},
      {"1" + std::string(32766, '0'), "1"},
      {"5" + std::string(32765, '0'), "20"},
      {std::string(16384, '9'), std::string(16384, '0') + "1"},
  };
  for (const auto& [a, b] : cases) {
    EXPECT_TRUE(Agree(p, a, b));
    EXPECT_TRUE(Agree(p, b, a));
  }
}

TEST(Differential, DivisionRoutines) {
  Operands gen(17);
  for (const char* name : {"Divide", "Remainder", "SmallQuotient"}) {
    const Pair& p = Routine(name);
    for (int round = 0; round < 300; ++round) {
      const std::string a = gen.Digits(gen.Below(30));
      const std::string b = gen.Digits(gen.Below(12));
      // SmallQuotient counts subtractions in the reference: keep its
      // quotients small.
      if (std::string_view(name) == "SmallQuotient" && Divide(a, b).size() > 3) continue;
      ASSERT_TRUE(Agree(p, a, b));
    }
  }
  for (const char* name : {"Divide", "Remainder"}) {
    const Pair& p = Routine(name);
    for (int round = 0; round < 8; ++round) {
      // Long dividends by short divisors, and long divisors with short
      // quotients.
      ASSERT_TRUE(Agree(p, gen.Digits(200 + gen.Below(1500)), gen.Digits(1 + gen.Below(12))));
      const std::string b = gen.Digits(50 + gen.Below(250));
      ASSERT_TRUE(Agree(p, gen.Digits(b.size() + gen.Below(4)), b));
    }
  }
}

// Divisors of more than 18 digits by dividends of a few words, the
// operands read and the result written as words of 18 digits: every pair
// of lengths from 19 to 38 digits (two words and two digits of a third)
// in the generator's shapes, zeros in front among them (SmallQuotient where
// its quotient has a digit or two), and longer dividends by divisors at the
// word boundaries.
TEST(Differential, DivisionByWordsAtEveryLength) {
  Operands gen(23);
  const Pair& divide = Routine("Divide");
  const Pair& remainder = Routine("Remainder");
  const Pair& small = Routine("SmallQuotient");
  std::vector<std::pair<std::size_t, std::size_t>> lengths;
  for (std::size_t na = 19; na <= 38; ++na) {
    for (std::size_t nb = 19; nb <= na; ++nb) lengths.emplace_back(na, nb);
  }
  for (const std::size_t na : std::vector<std::size_t>{54, 55, 56, 72, 73, 100, 126, 127}) {
    for (const std::size_t nb : std::vector<std::size_t>{19, 36, 37, 50, 54, 55, na - 1, na}) {
      if (nb <= na) lengths.emplace_back(na, nb);
    }
  }
  for (const auto& [na, nb] : lengths) {
    const std::string a = gen.Digits(na);
    const std::string b = gen.Digits(nb);
    ASSERT_TRUE(Agree(divide, a, b));
    ASSERT_TRUE(Agree(remainder, a, b));
    // (The reference counts SmallQuotient's subtractions one by one.)
    if (Divide(a, b).size() <= 2) {
      ASSERT_TRUE(Agree(small, a, b));
    }
  }
}

// Dividends and divisors at the length limits, where the reference answers
// early or falls back on plain columns.
TEST(Differential, DivisionAtTheLimits) {
  const std::string nines(32767, '9');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {nines, nines},
      {nines, nines.substr(1)},
      {nines, "1" + std::string(32765, '0')},
      {nines, "5" + std::string(32766, '0')},
      {nines.substr(1), nines},
      {nines, "0"},
      {nines, ""},
      {nines, "7"},
      {"0" + nines.substr(1), "7"},
      {std::string(32767, '0'), "3"},
      {nines, "0" + nines.substr(1)},
  };
  for (const char* name : {"Divide", "Remainder", "SmallQuotient"}) {
    for (const auto& [a, b] : cases) {
      if (std::string_view(name) == "SmallQuotient" && b.size() < 20) continue;
      EXPECT_TRUE(Agree(Routine(name), a, b));
    }
  }
}

TEST(Differential, Power) {
  Operands gen(19);
  const Pair& p = Routine("Power");
  const std::vector<std::string> bases = {"",  "0",  "00", "1",  "01", "001",
                                          "2", "02", "7",  "10", "99", "005"};
  const std::vector<std::string> exponents = {"",   "0", "00", "1",   "01", "001", "2",
                                              "02", "3", "10", "011", "17", "64",  "100"};
  for (const std::string& a : bases) {
    for (const std::string& e : exponents) EXPECT_TRUE(Agree(p, a, e));
  }
  for (int round = 0; round < 40; ++round) {
    const std::string a = gen.Digits(gen.Below(6));
    const std::string e = std::to_string(gen.Below(60));
    ASSERT_TRUE(Agree(p, a, gen.Below(3) == 0 ? "0" + e : e));
  }
  // Zeros in front of the base that add up over the passes, and odd
  // exponents at the limit (refused in the first pass). The reference would
  // take minutes over texts that outgrow the limit, or over every bit of a
  // long exponent that passes; those meet the public routine in its own
  // tests.
  EXPECT_TRUE(Agree(p, "01", "300"));
  EXPECT_TRUE(Agree(p, "0001", "41"));
  EXPECT_TRUE(Agree(p, "1", std::string(32767, '1')));
  EXPECT_TRUE(Agree(p, "2", std::string(32767, '1')));
  EXPECT_TRUE(Agree(p, "00", "3" + std::string(32765, '0') + "1"));
  // Even exponents of 32,767 digits that are still that long, and odd, after
  // one or more halvings: the subtraction of a later pass is refused.
  const std::string even_then_odd = "2" + std::string(32765, '0') + "2";
  for (const char* a : {"2", "0", "", "1", "01", "7522"}) {
    EXPECT_TRUE(Agree(p, a, even_then_odd));
  }
  EXPECT_TRUE(Agree(p, "", std::string(32767, '8')));
  EXPECT_TRUE(Agree(p, "1", "9" + std::string(32765, '0') + "6"));
}

// ---- Characters that are not digits ------------------------------------------

TEST(Differential, AnyCharacters) {
  Operands gen(23);
  const std::string alphabet = std::string("0123456789 x/:") + '\0' + '\xff';
  auto text = [&] {
    std::string t(gen.Below(7), '0');
    for (char& c : t) c = gen.Below(3) == 0 ? alphabet[gen.Below(alphabet.size())] : '5';
    return t;
  };
  for (const char* name :
       {"Add", "Subtract", "Multiply", "Divide", "SmallQuotient", "Remainder", "Power", "IsEqual",
        "IsGreater", "IsLess", "Magnitude", "IsEven", "IsOdd", "IsZero"}) {
    for (int round = 0; round < 300; ++round) {
      const std::string a = text();
      const std::string b = text();
      // Keep the reference's counting and squaring short.
      if (std::string_view(name) == "SmallQuotient" && a.size() > 3) continue;
      if (std::string_view(name) == "Power" && b.size() > 2) continue;
      ASSERT_TRUE(Agree(Routine(name), a, b));
    }
  }
}

// Texts of at most one character, where the shortest operands' paths end:
// every pair among the digits and the characters beside them, and for
// Subtract, which has a path of its own for two digits, every pair of bytes.
TEST(Differential, OneCharacterOperands) {
  const std::string others = std::string(" x/:+-.") + '\0' + '\xff';
  std::vector<std::string> texts{""};
  for (char c = '0'; c <= '9'; ++c) texts.emplace_back(1, c);
  for (const char c : others) texts.emplace_back(1, c);
  for (const char* name :
       {"Add", "Subtract", "Multiply", "Divide", "SmallQuotient", "Remainder", "Power", "IsEqual",
        "IsGreater", "IsLess", "Magnitude", "IsEven", "IsOdd", "IsZero"}) {
    const Pair& p = Routine(name);
    for (const std::string& a : texts) {
      for (const std::string& b : texts) ASSERT_TRUE(Agree(p, a, b));
    }
  }
  std::vector<std::string> bytes{""};
  for (int c = 0; c < 256; ++c) bytes.emplace_back(1, static_cast<char>(c));
  const Pair& subtract = Routine("Subtract");
  for (const std::string& a : bytes) {
    for (const std::string& b : bytes) ASSERT_TRUE(Agree(subtract, a, b));
  }
}

}  // namespace
}  // namespace digitext
