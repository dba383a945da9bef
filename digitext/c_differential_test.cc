// The C interface against the C++ routines it wraps, on random operands of
// every size up to 32,767 characters and a little past: the same result
// text, or the same error kind as a status with the same message, and a
// buffer too small by a random amount reported with the length needed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/c.h"

namespace {

using digitext::TextError;

// A mapping of its own, because the one in c.cc is hidden in an unnamed namespace. Since the two
// are written separately, a kind mapped to the wrong status there shows up here as a difference.
int StatusOf(TextError::Kind kind) {
  switch (kind) {
    case TextError::Kind::kNegativeCount:
      return DIGITEXT_NEGATIVE_COUNT;
    case TextError::Kind::kTooLong:
      return DIGITEXT_TOO_LONG;
    case TextError::Kind::kBadPosition:
      return DIGITEXT_BAD_POSITION;
    case TextError::Kind::kNotADigit:
      return DIGITEXT_NOT_A_DIGIT;
  }
  return DIGITEXT_INTERNAL;
}

// What a call gave: a status, and the result text or the message.
struct Outcome {
  int status;
  // The result when status is DIGITEXT_OK, otherwise the message, so that one comparison covers
  // both.
  std::string text;
};

bool operator==(const Outcome& x, const Outcome& y) {
  return x.status == y.status && x.text == y.text;
}

// googletest prints a failed comparison through this operator. Texts over 60 characters are cut to
// their first 30 and their length, as a result may run to 32,767 characters.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << digitext_status_name(o.status) << " ";
  if (o.text.size() <= 60) return os << '"' << o.text << '"';
  return os << '"' << o.text.substr(0, 30) << "...\" (" << o.text.size() << " chars)";
}

template <typename F>
Outcome OfCpp(F&& f) {
  // Catches only TextError. Any other exception goes on to googletest and fails the test, instead
  // of being turned into an outcome that might be compared.
  try {
    return {DIGITEXT_OK, f()};
  } catch (const TextError& e) {
    return {StatusOf(e.kind()), e.what()};
  }
}

// Calls the C function with a buffer big enough for any result, then again
// with one too small by a random amount, which must report the length.
Outcome OfC(const std::function<int(char*, std::size_t, std::size_t*)>& f, std::mt19937& rng) {
  // Allocated once and used again by each call, so a result has to be copied out before the next
  // call of f writes over it.
  static std::vector<char> out(DIGITEXT_BUFFER_SIZE);
  std::size_t len = 0;
  const int status = f(out.data(), out.size(), &len);
  if (status != DIGITEXT_OK) {
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(out[0], '\0');
    // Copied into the Outcome at once, because the next call of a routine on this thread replaces
    // the message.
    return {status, digitext_last_error()};
  }
  EXPECT_EQ(out[len], '\0');
  EXPECT_STREQ(digitext_last_error(), "");
  Outcome o{status, std::string(out.data(), len)};
  if (len > 0) {
    // The upper end len is still one byte short, as the NUL has no room: for "1000" the capacities
    // 0 to 4 are tried and 5 would succeed. An empty result is left out by the test above.
    const std::size_t cap = std::uniform_int_distribution<std::size_t>(0, len)(rng);
    std::size_t needed = 0;
    EXPECT_EQ(f(out.data(), cap, &needed), DIGITEXT_BUFFER_TOO_SMALL) << "capacity " << cap;
    EXPECT_EQ(needed, len) << "capacity " << cap;
  }
  return o;
}

// Random operands: lengths spread evenly over their logarithm from 0 to a
// little past the longest text; mostly digits, with zeros in front, zeros
// alone and a stray non-digit now and then.
class Operands {
 public:
  explicit Operands(std::uint32_t seed) : rng_(seed) {}

  // Shared with OfC, so operands and capacities come from a single sequence that starts at the
  // seed.
  std::mt19937& rng() { return rng_; }

  std::size_t Length(std::size_t most = 32770) {
    // A uniform draw of the exponent makes short and long texts equally common by order of
    // magnitude: x = 10.5 gives 1,448 - 1 = 1,447 characters, and x below 1 gives the empty text.
    // A uniform draw of the length itself would hardly ever give a short one.
    const double top = std::log2(static_cast<double>(most) + 1);
    const double x = std::uniform_real_distribution<double>(0, top)(rng_);
    std::size_t n = static_cast<std::size_t>(std::exp2(x)) - 1;
    // One draw in twenty goes straight to the limit: 32,767, the longest text accepted, or 32,768,
    // the first one refused. Where most is smaller, most itself is taken.
    if (Chance(0.05)) n = most >= 32768 ? 32767 + Pick(2) : most;
    // Holds the promise of at most most characters even if log2 and exp2 round upwards.
    return n < most ? n : most;
  }

  std::string Text(std::size_t n) {
    std::string t(n, '0');
    for (char& c : t) c = static_cast<char>('0' + Pick(10));
    // A digit other than zero in front, in most texts, so that the length usually tells the size
    // of the value.
    if (n > 0 && Chance(0.7)) t[0] = static_cast<char>('1' + Pick(9));
    if (n > 0 && Chance(0.1)) t.replace(0, Pick(n) + 1, Pick(n) + 1, '0');
    if (n > 0 && Chance(0.05)) t.assign(n, '0');
    if (n > 0 && Chance(0.05)) t[Pick(n)] = "x -\xff"[Pick(4)];
    // Putting in zeros may have made the text longer: with n = 5, one digit replaced by four zeros
    // gives 8 characters, which are cut back to 5.
    return t.substr(0, n);
  }

  std::string Text() { return Text(Length()); }

  // Gives 0 to n - 1. n must be at least 1, because n - 1 would wrap around for 0; that is why
  // Text asks for n > 0 before it picks a place.
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

 private:
  std::mt19937 rng_;
};

// A C++ routine and the C function that wraps it. A wrong pairing in the table would show as
// differing results.
struct Binary {
  const char* name;
  digitext::DigitString (*cpp)(std::string_view, std::string_view);
  int (*c)(const char*, std::size_t, const char*, std::size_t, char*, std::size_t, std::size_t*);
};

TEST(CDifferentialTest, TextRoutinesGiveTheCppResultsAndMessages) {
  const Binary routines[] = {
      {"add", digitext::Add, digitext_add},
      {"subtract", digitext::Subtract, digitext_subtract},
      {"multiply", digitext::Multiply, digitext_multiply},
      {"divide", digitext::Divide, digitext_divide},
      {"small_quotient", digitext::SmallQuotient, digitext_small_quotient},
      {"remainder", digitext::Remainder, digitext_remainder},
      {"power", digitext::Power, digitext_power},
  };
  // A fixed seed, so a failure comes back with the same operands on the next run with the same
  // standard library.
  Operands gen(20261224);
  for (const Binary& r : routines) {
    for (int i = 0; i < 150; ++i) {
      const std::string a = gen.Text();
      // Exponents are mostly short, so that some powers fit.
      const std::string b =
          r.c == digitext_power && gen.Chance(0.8) ? gen.Text(gen.Pick(4)) : gen.Text();
      const Outcome want = OfCpp([&] { return r.cpp(a, b); });
      const Outcome got = OfC(
          [&](char* out, std::size_t cap, std::size_t* len) {
            return r.c(a.data(), a.size(), b.data(), b.size(), out, cap, len);
          },
          gen.rng());
      // Stops the test at the first difference, and names only the lengths, since the operands may
      // be tens of thousands of characters long.
      ASSERT_EQ(got, want) << "digitext_" << r.name << " of " << a.size() << " and " << b.size()
                           << " characters";
    }
  }
}

TEST(CDifferentialTest, ScalingGivesTheCppResultsAndMessages) {
  Operands gen(7);
  for (int i = 0; i < 400; ++i) {
    const std::string a = gen.Text();
    // One count in ten is zero or negative, down to -32,768; the others go up to 32,767.
    const long n = gen.Chance(0.1) ? -static_cast<long>(gen.Length(32768))
                                   : static_cast<long>(gen.Length(32767));
    // Loses nothing, since n was drawn within 16 bits. Counts beyond that cannot be compared here:
    // the C++ routines take a std::int16_t and have no answer to set against the C status.
    const auto count = static_cast<std::int16_t>(n);
    const bool up = i % 2 == 0;
    const Outcome want =
        OfCpp([&] { return up ? digitext::ScaleUp(a, count) : digitext::ScaleDown(a, count); });
    const Outcome got = OfC(
        [&](char* out, std::size_t cap, std::size_t* len) {
          return up ? digitext_scale_up(a.data(), a.size(), n, out, cap, len)
                    : digitext_scale_down(a.data(), a.size(), n, out, cap, len);
        },
        gen.rng());
    ASSERT_EQ(got, want) << (up ? "digitext_scale_up" : "digitext_scale_down") << " of " << a.size()
                         << " characters by " << n;
  }
}

TEST(CDifferentialTest, TestsAndComparisonsGiveTheCppResultsAndMessages) {
  using TestFn = digitext::TruthValue (*)(std::string_view);
  using Comparison = digitext::TruthValue (*)(std::string_view, std::string_view);
  using CTest = int (*)(const char*, std::size_t, int*);
  using CComparison = int (*)(const char*, std::size_t, const char*, std::size_t, int*);
  const std::pair<TestFn, CTest> tests[] = {
      {digitext::Magnitude, digitext_magnitude},
      {digitext::IsEven, digitext_is_even},
      {digitext::IsOdd, digitext_is_odd},
      {digitext::IsZero, digitext_is_zero},
  };
  const std::pair<Comparison, CComparison> comparisons[] = {
      {digitext::IsEqual, digitext_is_equal},
      {digitext::IsGreater, digitext_is_greater},
      {digitext::IsLess, digitext_is_less},
  };
  Operands gen(11);
  // Turns the number into text so that Outcome serves here as well. For a failure it reads the
  // message, so no other C call may come between the routine and this one; the C++ routine called
  // beside it does not write that message.
  auto c_outcome = [](int status, int result) {
    return Outcome{status, status == DIGITEXT_OK ? std::to_string(result) : digitext_last_error()};
  };
  for (int i = 0; i < 300; ++i) {
    const std::string a = gen.Text();
    // Comparisons see operands of one length more often than chance would.
    std::string b = gen.Chance(0.5) ? gen.Text(a.size()) : gen.Text();
    // Two long random texts are almost never equal, so without this step IsEqual would hardly ever
    // be seen to give true for them.
    if (gen.Chance(0.2)) b = a;
    for (const auto& routine : tests) {
      const TestFn cpp = routine.first;
      int result = 0;
      // The status is stored first and the message read afterwards, inside c_outcome, while it
      // still belongs to this call.
      const int status = routine.second(a.data(), a.size(), &result);
      ASSERT_EQ(c_outcome(status, result), OfCpp([&] { return std::to_string(cpp(a)); }))
          << a.size() << " characters";
    }
    for (const auto& routine : comparisons) {
      const Comparison cpp = routine.first;
      int result = 0;
      const int status = routine.second(a.data(), a.size(), b.data(), b.size(), &result);
      ASSERT_EQ(c_outcome(status, result), OfCpp([&] { return std::to_string(cpp(a, b)); }))
          << a.size() << " and " << b.size() << " characters";
    }
  }
}

}  // namespace
