// The unbounded routines: the rules they settle beyond the bounded ones (a
// table), the order of their errors, the same text as the bounded routines
// on every bounded input, and running out of memory.
#include "digitext/unbounded/unbounded.h"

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
#include "digitext/testing/test_support.h"

#if defined(__unix__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <new>
#endif

namespace digitext {
namespace {

using namespace digitext::testing;
using Kind = TextError::Kind;
namespace u = unbounded;

std::string Nines(std::size_t n) { return std::string(n, '9'); }
std::string Zeros(std::size_t n) { return std::string(n, '0'); }
std::string PowerOfTen(std::size_t n) { return "1" + Zeros(n); }

// ---------------------------------------------------------------------------
// The rules, one row each

struct Row {
  const char* label;
  std::function<std::string()> call;
  std::string want;  // the text, when no error is wanted
  bool raises = false;
  Kind kind = Kind::kTooLong;
};

Row Text(const char* label, std::function<std::string()> call, std::string want) {
  return {label, std::move(call), std::move(want)};
}
Row Error(const char* label, std::function<std::string()> call, Kind kind) {
  return {label, std::move(call), "", true, kind};
}

TEST(UnboundedRulesTest, Table) {
  const std::string nines = Nines(kMax);  // 32,767 characters
  const std::string odd = Nines(kMax);    // an odd exponent of 32,767 characters
  const std::string even = Nines(kMax - 1) + "8";
  const std::size_t longest = u::kMaxLength;
  const Row rows[] = {
      // Where the bounded routines' 16-bit counts fail, these just work.
      Text(
          "Add of 32,767 characters", [&] { return u::Add(nines, "1"); }, PowerOfTen(kMax)),
      Text(
          "Subtract of 32,767 characters", [&] { return u::Subtract(nines, "9"); },
          Nines(kMax - 1) + "0"),
      Text(
          "Remainder of 32,767 characters", [&] { return u::Remainder(nines, "10"); }, "9"),
      Text(
          "SmallQuotient of 32,767 characters",
          [&] { return u::SmallQuotient(nines, Nines(kMax - 1)); }, "10"),
      Text(
          "odd exponent of 32,767 characters, base 0", [&] { return u::Power("0", odd); }, "0"),
      Text(
          "odd exponent of 32,767 characters, base 1", [&] { return u::Power("1", odd); }, "1"),
      Text(
          "even exponent of 32,767 characters, base 00", [&] { return u::Power("00", even); }, "0"),
      // Results past 32,767 characters.
      Text(
          "ScaleUp past 32,767", [] { return u::ScaleUp("12", 40000); }, "12" + Zeros(40000)),
      Text(
          "ScaleUp of a zero with any count", [] { return u::ScaleUp("000", SIZE_MAX); }, "0"),
      Text(
          "ScaleDown by any count", [] { return u::ScaleDown("12345", SIZE_MAX); }, "0"),
      Text(
          "ScaleDown keeps zeros in front", [] { return u::ScaleDown("0012", 1); }, "001"),
      Text(
          "Multiply past 32,767", [] { return u::Multiply(PowerOfTen(20000), PowerOfTen(20000)); },
          PowerOfTen(40000)),
      Text(
          "Multiply keeps its width rule",
          [] { return u::Multiply(Zeros(30000) + "1", Zeros(9999) + "1"); }, Zeros(39999) + "1"),
      Text(
          "Power past 32,767", [] { return u::Power("10", "40000"); }, PowerOfTen(40000)),
      Text(
          "Power: zeros in front add up", [] { return u::Power("010", "20000"); },
          Zeros(20000) + PowerOfTen(20000)),
      Text(
          "Power: base of value 1 written wide", [] { return u::Power("01", "40000"); },
          Zeros(40000) + "1"),
      Text(
          "Power: exponent of value 1 with zeros in front", [] { return u::Power("05", "001"); },
          "05"),
      Text(
          "Power: a long exponent of value 1", [] { return u::Power("7", Zeros(40000) + "1"); },
          "7"),
      // Beyond kMaxLength: the results that would pass it, refused at once.
      Error(
          "Multiply wider than the limit, from the widths",
          [&] { return u::Multiply(Zeros(longest / 2) + "1", Zeros(longest / 2) + "1"); },
          Kind::kTooLong),
      Error(
          "Power wider than the limit, from the digits", [] { return u::Power("2", "332192810"); },
          Kind::kTooLong),
      Text(
          "Power just within: 10^99,999,999 has 10^8 digits, its width checked first",
          [] { return u::Magnitude(u::Power("10", "99999999")) == 99'999'999 ? "ok" : "wrong"; },
          "ok"),
      Error(
          "Power wider than the limit, from the exponent's length",
          [] { return u::Power("2", Nines(40)); }, Kind::kTooLong),
      Error(
          "Power wider than the limit, base of value 1", [] { return u::Power("01", "100000000"); },
          Kind::kTooLong),
      Error(
          "ScaleUp past the limit", [&] { return u::ScaleUp("12", longest - 1); }, Kind::kTooLong),
      Error(
          "ScaleUp past every size", [] { return u::ScaleUp("12", SIZE_MAX); }, Kind::kTooLong),
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const Outcome got = testing::Run(row.call);
    if (row.raises) {
      EXPECT_TRUE(got.Raised(row.kind)) << (got.raised ? KindName(got.kind) : Show(got.text));
    } else {
      EXPECT_FALSE(got.raised) << KindName(got.kind);
      EXPECT_TRUE(got.text == row.want) << Show(got.text) << ", wanted " << Show(row.want);
    }
  }
}

TEST(UnboundedRulesTest, TestsAndCountsTakeLongTexts) {
  const std::string a(40000, '7');
  EXPECT_EQ(u::Magnitude(a), 39999);
  EXPECT_EQ(u::Magnitude(""), -1);
  EXPECT_EQ(u::IsOdd(a), kTrue);
  EXPECT_EQ(u::IsEven(a), kFalse);
  EXPECT_EQ(u::IsZero(Zeros(40000)), kTrue);
  EXPECT_EQ(u::IsEqual(a, a), kTrue);
  std::string b = a;
  b.back() = '8';
  EXPECT_EQ(u::IsLess(a, b), kTrue);
  EXPECT_EQ(u::IsGreater(a, b), kFalse);
  EXPECT_EQ(u::IsGreater("0" + a, b), kTrue);  // the longer text ranks higher
}

// The sum of a kMaxLength-character operand: as wide as it unless it
// carries out.
TEST(UnboundedRulesTest, SumAtTheLimit) {
  std::string a = Nines(u::kMaxLength);
  EXPECT_TRUE(Raises([&] { static_cast<void>(u::Add(a, "1")); }, Kind::kTooLong, "Add"));
  a[0] = '8';
  const std::string sum = u::Add(a, "1");
  EXPECT_EQ(sum.size(), u::kMaxLength);
  EXPECT_EQ(sum.substr(0, 2), "90");
}

TEST(UnboundedRulesTest, ErrorsInOrderAndNamed) {
  const std::string too_long(u::kMaxLength + 1, '1');
  EXPECT_TRUE(
      Raises([&] { static_cast<void>(u::Multiply("x", too_long)); }, Kind::kTooLong, "Multiply"));
  EXPECT_TRUE(Raises([&] { static_cast<void>(u::IsZero(too_long)); }, Kind::kTooLong, "IsZero"));
  try {
    static_cast<void>(u::Divide(too_long, "1"));
    ADD_FAILURE() << "no error";
  } catch (const TextError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Divide: dividend is 100,000,001 characters; the longest text is 100,000,000");
  }
  // Not a digit: a before b, the first position; the same message as the
  // bounded routines give.
  struct Operands {
    std::string a;
    std::string b;
  };
  const Operands non_digits[] = {{"1x", "y"}, {"12", "3 4"}, {std::string(50000, '1') + "-", "z"}};
  for (const Operands& o : non_digits) {
    SCOPED_TRACE(Call("Add", o.a, o.b));
    std::string bounded;
    std::string unbounded;
    try {
      static_cast<void>(u::Add(o.a, o.b));
      ADD_FAILURE() << "no error";
    } catch (const TextError& e) {
      EXPECT_EQ(e.kind(), Kind::kNotADigit);
      unbounded = e.what();
    }
    if (o.a.size() > kMax) continue;
    try {
      static_cast<void>(Add(o.a, o.b));
    } catch (const TextError& e) {
      bounded = e.what();
    }
    EXPECT_EQ(unbounded, bounded);
  }
  // A product too long only once a digit check has passed.
  EXPECT_TRUE(Raises(
      [&] {
        static_cast<void>(
            u::Multiply(Zeros(u::kMaxLength / 2) + "1", Zeros(u::kMaxLength / 2) + "x"));
      },
      Kind::kNotADigit, "Multiply"));
  try {
    static_cast<void>(u::Power("2", "332192810"));
    ADD_FAILURE() << "no error";
  } catch (const TextError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Power: the result needs at least 100,000,001 characters; the longest text is "
              "100,000,000");
  }
}

// ---------------------------------------------------------------------------
// The same text as the bounded routines on every bounded input

class Texts {
 public:
  explicit Texts(std::uint64_t seed) : rng_(seed) {}

  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

  // A length up to 32,767, often at a size where something changes.
  std::size_t Length() {
    static constexpr std::size_t kEdges[] = {0,  1,    2,    9,     18,    19,    20,    27,
                                             28, 2250, 3420, 16383, 16384, 32765, 32766, 32767};
    if (Below(3) == 0) return kEdges[Below(std::size(kEdges))];
    if (Below(2) == 0) return Below(40);
    return Below(kMax + 1);
  }

  std::string Digits(std::size_t n) {
    std::string t = RandomDigits(rng_, n);
    switch (Below(6)) {
      case 0:
        t = Nines(n);
        break;
      case 1:
        t = n == 0 ? "" : PowerOfTen(n - 1);
        break;
      case 2:
        t = Zeros(n);
        break;
      default:
        break;
    }
    if (!t.empty() && Below(4) != 0 && t[0] == '0') t[0] = '7';
    if (!t.empty() && Below(5) == 0) t[0] = '0';  // a zero in front
    if (!t.empty() && Below(40) == 0) t[Below(t.size())] = 'x';
    return t;
  }

  std::string Exponent() {
    switch (Below(5)) {
      case 0:
        return Digits(kMax);
      case 1:
        return std::to_string(Below(100000));
      default:
        return std::to_string(Below(40));
    }
  }

 private:
  std::mt19937_64 rng_;
};

using Routine = std::function<std::string(std::string_view, std::string_view)>;

// The bounded outcome against the unbounded one: the same text, the same
// kNotADigit, and where the bounded routine's limits fail, a result (or,
// for a product or power too long for the unbounded limit as well,
// kTooLong) from the unbounded one.
::testing::AssertionResult Agree(const char* name, const Routine& bounded, const Routine& unbounded,
                                 std::string_view a, std::string_view b) {
  const Outcome ob = testing::Run([&] { return bounded(a, b); });
  const Outcome ou = testing::Run([&] { return unbounded(a, b); });
  auto fail = [&](const char* why) {
    return ::testing::AssertionFailure()
           << Call(name, a, b) << ": " << why << "; bounded "
           << (ob.raised ? KindName(ob.kind) : Show(ob.text)) << ", unbounded "
           << (ou.raised ? KindName(ou.kind) : Show(ou.text));
  };
  if (!ob.raised) return ou == ob ? ::testing::AssertionSuccess() : fail("different outcomes");
  if (ob.kind == Kind::kNotADigit) {
    return ou == ob ? ::testing::AssertionSuccess() : fail("different digit checks");
  }
  if (ou.Raised(Kind::kNegativeCount)) return fail("a count error without counts");
  if (ob.kind == Kind::kTooLong && !ou.raised && ou.text.size() <= kMax) {
    return fail("the bounded routine found the result too long");
  }
  return ::testing::AssertionSuccess();
}

TEST(UnboundedAgainstBoundedTest, SameTextOnBoundedInputs) {
  struct Pair {
    const char* name;
    Routine bounded;
    Routine unbounded;
  };
  auto truth = [](TruthValue t) { return std::to_string(t); };
  const Pair pairs[] = {
      {"Add", [](auto a, auto b) { return Add(a, b); },
       [](auto a, auto b) { return u::Add(a, b); }},
      {"Subtract", [](auto a, auto b) { return Subtract(a, b); },
       [](auto a, auto b) { return u::Subtract(a, b); }},
      {"Multiply", [](auto a, auto b) { return Multiply(a, b); },
       [](auto a, auto b) { return u::Multiply(a, b); }},
      {"Divide", [](auto a, auto b) { return Divide(a, b); },
       [](auto a, auto b) { return u::Divide(a, b); }},
      {"SmallQuotient", [](auto a, auto b) { return SmallQuotient(a, b); },
       [](auto a, auto b) { return u::SmallQuotient(a, b); }},
      {"Remainder", [](auto a, auto b) { return Remainder(a, b); },
       [](auto a, auto b) { return u::Remainder(a, b); }},
      {"IsGreater", [=](auto a, auto b) { return truth(IsGreater(a, b)); },
       [=](auto a, auto b) { return truth(u::IsGreater(a, b)); }},
      {"IsLess", [=](auto a, auto b) { return truth(IsLess(a, b)); },
       [=](auto a, auto b) { return truth(u::IsLess(a, b)); }},
      {"IsEqual", [=](auto a, auto b) { return truth(IsEqual(a, b)); },
       [=](auto a, auto b) { return truth(u::IsEqual(a, b)); }},
      {"tests of a",
       [=](auto a, auto) {
         return std::to_string(Magnitude(a)) + truth(IsZero(a)) + truth(IsEven(a)) +
                truth(IsOdd(a));
       },
       [=](auto a, auto) {
         return std::to_string(u::Magnitude(a)) + truth(u::IsZero(a)) + truth(u::IsEven(a)) +
                truth(u::IsOdd(a));
       }},
      {"ScaleUp", [](auto a, auto b) { return ScaleUp(a, static_cast<std::int16_t>(b.size())); },
       [](auto a, auto b) { return u::ScaleUp(a, b.size()); }},
      {"ScaleDown",
       [](auto a, auto b) { return ScaleDown(a, static_cast<std::int16_t>(b.size())); },
       [](auto a, auto b) { return u::ScaleDown(a, b.size()); }},
  };
  Texts texts(20240611);
  for (int round = 0; round < 400; ++round) {
    const std::string a = texts.Digits(texts.Length());
    const std::string b = texts.Digits(texts.Length());
    for (const Pair& p : pairs) {
      // Long quotients and remainders by short divisors are the engine's
      // slowest; a fraction of them keeps the test quick.
      EXPECT_TRUE(Agree(p.name, p.bounded, p.unbounded, a, b));
    }
  }
  // Powers: bases of every length with small exponents, and exponents of
  // every kind with short bases; the unbounded result is skipped when it
  // would be large.
  const Routine power = [](auto a, auto e) { return Power(a, e); };
  const Routine unbounded_power = [](std::string_view a, std::string_view e) -> std::string {
    return u::Power(a, e);
  };
  for (int round = 0; round < 300; ++round) {
    const std::string a =
        round % 2 == 0 ? texts.Digits(texts.Below(30)) : texts.Digits(texts.Length());
    const std::string e = round % 2 == 0 ? texts.Exponent() : std::to_string(texts.Below(4));
    // The unbounded result of a long base and a large exponent can be
    // millions of digits: skipped.
    const std::string_view value =
        std::string_view(e).substr(std::min(e.find_first_not_of('0'), e.size()));
    if (value.size() <= 6 && value.find_first_not_of("0123456789") == std::string_view::npos &&
        !value.empty() && a.size() * std::stoul(std::string(value)) > 2'000'000) {
      continue;
    }
    EXPECT_TRUE(Agree("Power", power, unbounded_power, a, e));
  }
}

// ---------------------------------------------------------------------------
// Running out of memory

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DIGITEXT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define DIGITEXT_SANITIZED 1
#endif
#endif

#if defined(__linux__) && !defined(DIGITEXT_SANITIZED)

// The address space in use by this process, in bytes.
std::size_t AddressSpaceInUse() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  unsigned long pages = 0;
  const int read = std::fscanf(f, "%lu", &pages);
  std::fclose(f);
  return read == 1 ? pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Runs call in a child process whose address space may grow by only extra
// bytes, and reports how it ended: "bad_alloc", "result", "other exception"
// or how the child stopped.
std::string UnderMemoryLimit(std::size_t extra, const std::function<void()>& call) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);  // a call that computes instead of failing shows as a stop by signal
    const rlimit limit{AddressSpaceInUse() + extra, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    int code = 3;
    try {
      call();
      code = 1;
    } catch (const std::bad_alloc&) {
      code = 0;
    } catch (...) {
      code = 2;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) {
    static const char* const kEnds[] = {"bad_alloc", "result", "other exception", "?"};
    return kEnds[WEXITSTATUS(status) & 3];
  }
  return "stopped by signal " + std::to_string(WTERMSIG(status));
}

TEST(UnboundedMemoryTest, TooLargeForMemoryFailsAtOnceWithBadAlloc) {
  // Operands of 2 * 10^7 digits: their limbs and product alone need about
  // 36 MB more than the 16 MB the child may take.
  const std::string a = RandomDigitText(1, 20'000'000);
  const std::string b = RandomDigitText(2, 20'000'000);
  EXPECT_EQ(UnderMemoryLimit(16 << 20, [&] { static_cast<void>(u::Multiply(a, b)); }), "bad_alloc");
  // A power of 9 * 10^7 digits: its working numbers first.
  EXPECT_EQ(UnderMemoryLimit(16 << 20, [] { static_cast<void>(u::Power("7", "106000000")); }),
            "bad_alloc");
  EXPECT_EQ(UnderMemoryLimit(4 << 20, [&] { static_cast<void>(u::Divide(a, "7")); }), "bad_alloc");
}

#endif

}  // namespace
}  // namespace digitext
