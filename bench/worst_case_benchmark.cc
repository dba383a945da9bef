// Worst cases: each of the sixteen public routines on the operands that make
// it slowest within the text limits, error paths included, so that a caller
// knows the most any single call can cost in time and memory.
//
// Operands are written in a small notation, which the case names use too:
//   9x32766      32,766 nines ("0x5" five zeros, and so on)
//   r6624        6,624 random digits from a fixed seed, the first not zero
//   10^32765     "1" and 32,765 zeros
//   a.b          a followed by b: "0.9x32766" is one zero and 32,766 nines,
//                "9x32766.x" 32,766 nines and the non-digit "x"
// and the operation between them: a+b, a-b, a*b, a/b (Divide and
// SmallQuotient), a%b (Remainder), a^e (Power), "a<<n" and "a>>n" (ScaleUp and
// ScaleDown by n), a<b (IsGreater and IsLess, a ranking below b), a=b
// (IsEqual, two copies held apart), a_vs_b (a comparison that fails). A note
// after "_" says why the case is there.
//
// Each case states what its call ends in (a text of so many characters, a
// truth value, or an error kind) and is checked against it once before it is
// timed; a case whose call ends otherwise is reported as an error, not timed.
// The label shows what the call gave.
//
// Besides the Google Benchmark run, the binary has modes for measuring
// memory one call at a time (bench/worst_case uses them):
//   --list                      the case names, one a line
//   --single=NAME               build the operands of case NAME, make its call
//                               once and exit
//   --single=NAME --inputs-only build the operands only: the baseline that
//                               the call's peak memory is measured against
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "digitext/arithmetic/arithmetic.h"

namespace {

using digitext::TextError;

// ---- Operands ------------------------------------------------------------------

// n copies of c.
std::string Rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// n random digits from a fixed seed, the first not zero.
std::string Random(int n, std::uint64_t seed) { return digitext::bench::Canonical(n, seed); }

// "1" and n zeros.
std::string PowerOfTen(int n) { return "1" + Rep('0', n); }

// ---- Cases -----------------------------------------------------------------------

// The operands of one call: two texts, or a text and a count.
struct Operands {
  std::string a;
  std::string b;
  std::int16_t n = 0;
};

Operands Texts(std::string a, std::string b) { return {std::move(a), std::move(b), 0}; }
Operands Text(std::string a) { return {std::move(a), std::string(), 0}; }
Operands Scaled(std::string a, int n) {
  return {std::move(a), std::string(), static_cast<std::int16_t>(n)};
}

// What a call ended in.
enum class Outcome { kResult, kNegativeCount, kTooLong, kBadPosition, kNotADigit };

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::kResult:
      return "a result";
    case Outcome::kNegativeCount:
      return "kNegativeCount";
    case Outcome::kTooLong:
      return "kTooLong";
    case Outcome::kBadPosition:
      return "kBadPosition";
    case Outcome::kNotADigit:
      return "kNotADigit";
  }
  return "?";
}

Outcome OutcomeOf(TextError::Kind kind) {
  switch (kind) {
    case TextError::Kind::kNegativeCount:
      return Outcome::kNegativeCount;
    case TextError::Kind::kTooLong:
      return Outcome::kTooLong;
    case TextError::Kind::kBadPosition:
      return Outcome::kBadPosition;
    case TextError::Kind::kNotADigit:
      return Outcome::kNotADigit;
  }
  return Outcome::kBadPosition;
}

// The outcome, and for a result its length (a text) or its value (a test or
// comparison).
struct Ending {
  Outcome outcome;
  std::int64_t size = 0;
};

constexpr std::int64_t kAnySize = -1000000;  // a result whose length is not checked

bool Matches(const Ending& expected, const Ending& got) {
  return expected.outcome == got.outcome &&
         (expected.size == kAnySize || expected.size == got.size);
}

Ending Chars(std::int64_t n) { return {Outcome::kResult, n}; }
Ending AnyText() { return {Outcome::kResult, kAnySize}; }
Ending Value(std::int16_t v) { return {Outcome::kResult, v}; }
Ending Raises(Outcome o) { return {o, 0}; }

std::string Describe(const Ending& e, bool text) {
  if (e.outcome != Outcome::kResult) return OutcomeName(e.outcome);
  if (e.size == kAnySize) return "a text";
  if (!text) return "= " + std::to_string(e.size);
  return std::to_string(e.size) + (e.size == 1 ? " char" : " chars");
}

// A routine bound to the way it takes its operands.
template <std::int16_t (*F)(std::string_view)>
std::int16_t OneText(const Operands& o) {
  return F(o.a);
}
template <std::int16_t (*F)(std::string_view, std::string_view)>
std::int16_t TwoTexts(const Operands& o) {
  return F(o.a, o.b);
}
template <digitext::DigitString (*F)(std::string_view, std::string_view)>
std::string Arithmetic(const Operands& o) {
  return F(o.a, o.b);
}
template <digitext::DigitString (*F)(std::string_view, std::int16_t)>
std::string Scaling(const Operands& o) {
  return F(o.a, o.n);
}

std::int64_t SizeOf(const std::string& t) { return static_cast<std::int64_t>(t.size()); }
std::int64_t SizeOf(std::int16_t v) { return v; }

template <auto Call>
Ending CallOnce(const Operands& o) {
  try {
    return {Outcome::kResult, SizeOf(Call(o))};
  } catch (const TextError& e) {
    return {OutcomeOf(e.kind()), 0};
  }
}

template <auto Call>
void Time(benchmark::State& state, const Operands& o) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(Call(o));
    } catch (const TextError& e) {
      benchmark::DoNotOptimize(e.kind());
    }
  }
}

struct Case {
  std::string name;
  Ending expected;
  bool text_result;
  std::function<Operands()> make;  // called outside the timed loop
  Ending (*once)(const Operands&);
  void (*time)(benchmark::State&, const Operands&);
};

template <auto Call>
Case Make(std::string routine, std::string shape, Ending expected, std::function<Operands()> make) {
  Case c;
  c.name = routine + "/" + shape;
  c.expected = expected;
  c.text_result = std::is_same_v<decltype(Call(std::declval<const Operands&>())), std::string>;
  c.make = std::move(make);
  c.once = &CallOnce<Call>;
  c.time = &Time<Call>;
  return c;
}

// The case list, routine by routine. The operands are built only when a case
// runs, so that a single call's memory is measured beside its own operands
// alone.
std::vector<Case> Cases() {
  using digitext::kFalse;
  using digitext::kTrue;
  constexpr auto kNegative = Outcome::kNegativeCount;
  constexpr auto kTooLong = Outcome::kTooLong;
  constexpr auto kNotADigit = Outcome::kNotADigit;
  std::vector<Case> c;

  // ---- Tests and comparisons: the whole text read, or read up to its last
  // character and failing there.
  c.push_back(Make<OneText<digitext::Magnitude>>("Magnitude", "9x32767", Value(32766),
                                                 [] { return Text(Rep('9', 32767)); }));
  c.push_back(Make<OneText<digitext::IsEven>>("IsEven", "9x32766.8", Value(kTrue),
                                              [] { return Text(Rep('9', 32766) + "8"); }));
  c.push_back(Make<OneText<digitext::IsEven>>("IsEven", "9x32766.x", Raises(kNotADigit),
                                              [] { return Text(Rep('9', 32766) + "x"); }));
  c.push_back(Make<OneText<digitext::IsOdd>>("IsOdd", "9x32767", Value(kTrue),
                                             [] { return Text(Rep('9', 32767)); }));
  c.push_back(Make<OneText<digitext::IsOdd>>("IsOdd", "9x32766.x", Raises(kNotADigit),
                                             [] { return Text(Rep('9', 32766) + "x"); }));
  c.push_back(Make<OneText<digitext::IsZero>>("IsZero", "0x32767", Value(kTrue),
                                              [] { return Text(Rep('0', 32767)); }));
  c.push_back(Make<TwoTexts<digitext::IsEqual>>("IsEqual", "r32767=r32767", Value(kTrue), [] {
    return Texts(Random(32767, 1), Random(32767, 1));
  }));
  c.push_back(Make<TwoTexts<digitext::IsGreater>>(
      "IsGreater", "9x32766.8<9x32766.9_last_differs", Value(kFalse),
      [] { return Texts(Rep('9', 32766) + "8", Rep('9', 32766) + "9"); }));
  c.push_back(Make<TwoTexts<digitext::IsGreater>>(
      "IsGreater", "9x32766.9_vs_9x32766.x", Raises(kNotADigit),
      [] { return Texts(Rep('9', 32766) + "9", Rep('9', 32766) + "x"); }));
  c.push_back(Make<TwoTexts<digitext::IsLess>>(
      "IsLess", "9x32766.8<9x32766.9_last_differs", Value(kTrue),
      [] { return Texts(Rep('9', 32766) + "8", Rep('9', 32766) + "9"); }));
  c.push_back(Make<TwoTexts<digitext::IsLess>>(
      "IsLess", "9x32766.9_vs_9x32766.x", Raises(kNotADigit),
      [] { return Texts(Rep('9', 32766) + "9", Rep('9', 32766) + "x"); }));

  // ---- Add: the longest carries; the largest operands that fail.
  c.push_back(Make<Arithmetic<digitext::Add>>("Add", "9x32766+1_carry_through_all", Chars(32767),
                                              [] { return Texts(Rep('9', 32766), "1"); }));
  c.push_back(Make<Arithmetic<digitext::Add>>("Add", "9x32766+9x32766", Chars(32767), [] {
    return Texts(Rep('9', 32766), Rep('9', 32766));
  }));
  c.push_back(Make<Arithmetic<digitext::Add>>(
      "Add", "9x32766+0x32765.1_carry_found_last", Chars(32767),
      [] { return Texts(Rep('9', 32766), Rep('0', 32765) + "1"); }));
  c.push_back(Make<Arithmetic<digitext::Add>>("Add", "0x32766+0x32766_zero_sum", Chars(1), [] {
    return Texts(Rep('0', 32766), Rep('0', 32766));
  }));
  c.push_back(
      Make<Arithmetic<digitext::Add>>("Add", "9x32767+9x32766_sum_too_wide", Raises(kNegative),
                                      [] { return Texts(Rep('9', 32767), Rep('9', 32766)); }));
  c.push_back(Make<Arithmetic<digitext::Add>>("Add", "9x32767+9x32766.x", Raises(kNotADigit), [] {
    return Texts(Rep('9', 32767), Rep('9', 32766) + "x");
  }));

  // ---- Subtract: the longest borrow; zeros in front to drop and to strip.
  c.push_back(Make<Arithmetic<digitext::Subtract>>("Subtract", "10^32765-1_borrow_through_all",
                                                   Chars(32765),
                                                   [] { return Texts(PowerOfTen(32765), "1"); }));
  c.push_back(Make<Arithmetic<digitext::Subtract>>(
      "Subtract", "0.10^32765-0x32766.1_zeros_in_front", Chars(32765),
      [] { return Texts("0" + PowerOfTen(32765), Rep('0', 32766) + "1"); }));
  c.push_back(Make<Arithmetic<digitext::Subtract>>(
      "Subtract", "2.0x32765-1.9x32765_strip_32765_zeros", Chars(1),
      [] { return Texts("2" + Rep('0', 32765), "1" + Rep('9', 32765)); }));
  c.push_back(Make<Arithmetic<digitext::Subtract>>(
      "Subtract", "9x32767-9x32766.8_difference_too_wide", Raises(kNegative),
      [] { return Texts(Rep('9', 32767), Rep('9', 32766) + "8"); }));
  c.push_back(Make<Arithmetic<digitext::Subtract>>(
      "Subtract", "9x32767-9x32766.x", Raises(kNotADigit),
      [] { return Texts(Rep('9', 32767), Rep('9', 32766) + "x"); }));

  // ---- Multiply: the largest products, balanced and one-sided; the widest
  // schoolbook product (a shorter operand of 219 limbs of nine digits by the
  // longest that fits), beside the transform from 220 limbs; zeros in front
  // to the full width; products made and then found too long.
  c.push_back(Make<Arithmetic<digitext::Multiply>>("Multiply", "9x16383*9x16383", Chars(32766), [] {
    return Texts(Rep('9', 16383), Rep('9', 16383));
  }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>(
      "Multiply", "1.r30796*1.r1970_schoolbook", Chars(32767),
      [] { return Texts("1" + Random(30796, 2), "1" + Random(1970, 3)); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>(
      "Multiply", "1.r30787*1.r1979_transform", Chars(32767),
      [] { return Texts("1" + Random(30787, 2), "1" + Random(1979, 3)); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>("Multiply", "9x32766*9", Chars(32767),
                                                   [] { return Texts(Rep('9', 32766), "9"); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>("Multiply", "9*9x32766", Chars(32767),
                                                   [] { return Texts("9", Rep('9', 32766)); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>(
      "Multiply", "0x32760.7*0x6.7_zeros_in_front", Chars(32767),
      [] { return Texts(Rep('0', 32760) + "7", Rep('0', 6) + "7"); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>(
      "Multiply", "0x16383.7*0x16383.7_zeros_in_front", Chars(32767),
      [] { return Texts(Rep('0', 16383) + "7", Rep('0', 16383) + "7"); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>(
      "Multiply", "9x16384*9x16384_product_too_long", Raises(kTooLong),
      [] { return Texts(Rep('9', 16384), Rep('9', 16384)); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>(
      "Multiply", "9x30797*9x1971_product_too_long", Raises(kTooLong),
      [] { return Texts(Rep('9', 30797), Rep('9', 1971)); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>(
      "Multiply", "9x32767*9x32767_product_too_long", Raises(kTooLong),
      [] { return Texts(Rep('9', 32767), Rep('9', 32767)); }));
  c.push_back(Make<Arithmetic<digitext::Multiply>>(
      "Multiply", "9x32767*9x32766.x", Raises(kNotADigit),
      [] { return Texts(Rep('9', 32767), Rep('9', 32766) + "x"); }));

  // ---- Divide: a 32,767-digit dividend by a divisor of each size class;
  // divisors of nines, powers of ten and top limbs near half the base; the
  // sizes where the algorithms switch (a divisor of 2 or 3 limbs, of 11 or
  // 12, a quotient of 3 or 4 limbs) and the slowest sizes of sweeps over
  // divisor lengths (6,624 and 13,419 digits in an earlier one; 12,800 and
  // 22,000, in the stretches from 11,800 to 13,100 and from 20,600 to
  // 23,500, in one by 100 digits once Newton division's block products could
  // go modulo a power of two just below the divisor).
  const auto divide = [&c](std::string shape, Ending expected, std::function<Operands()> make) {
    c.push_back(
        Make<Arithmetic<digitext::Divide>>("Divide", std::move(shape), expected, std::move(make)));
  };
  const auto dividend = [] { return "9" + Random(32766, 4); };  // "9.r32766"
  divide("9.r32766/1", Chars(32767), [=] { return Texts(dividend(), "1"); });
  divide("9.r32766/7", Chars(32767), [=] { return Texts(dividend(), "7"); });
  divide("9.r32766/r2", AnyText(), [=] { return Texts(dividend(), Random(2, 5)); });
  divide("9.r32766/r3", AnyText(), [=] { return Texts(dividend(), Random(3, 5)); });
  divide("9.r32766/r10", AnyText(), [=] { return Texts(dividend(), Random(10, 5)); });
  divide("9.r32766/r18_two_limbs", AnyText(), [=] { return Texts(dividend(), Random(18, 5)); });
  divide("9.r32766/r19_three_limbs", AnyText(), [=] { return Texts(dividend(), Random(19, 5)); });
  divide("9.r32766/r99_long_division", AnyText(), [=] { return Texts(dividend(), Random(99, 5)); });
  divide("9.r32766/r100_reciprocal", AnyText(), [=] { return Texts(dividend(), Random(100, 5)); });
  divide("9.r32766/r1000", AnyText(), [=] { return Texts(dividend(), Random(1000, 5)); });
  divide("9.r32766/r6624", AnyText(), [=] { return Texts(dividend(), Random(6624, 5)); });
  divide("9.r32766/4999.9x6620", AnyText(),
         [=] { return Texts(dividend(), "4999" + Rep('9', 6620)); });
  divide("9.r32766/499999999.9x6615", AnyText(),
         [=] { return Texts(dividend(), "499999999" + Rep('9', 6615)); });
  divide("9.r32766/r10000", AnyText(), [=] { return Texts(dividend(), Random(10000, 5)); });
  divide("9.r32766/r12800_slowest", AnyText(), [=] { return Texts(dividend(), Random(12800, 5)); });
  divide("9.r32766/r13419", AnyText(), [=] { return Texts(dividend(), Random(13419, 5)); });
  divide("9.r32766/r22000_slowest", AnyText(), [=] { return Texts(dividend(), Random(22000, 5)); });
  divide("9.r32766/r16383", AnyText(), [=] { return Texts(dividend(), Random(16383, 5)); });
  divide("9.r32766/r32740_quotient_3_limbs", AnyText(),
         [=] { return Texts(dividend(), Random(32740, 5)); });
  divide("9.r32766/r32731_quotient_4_limbs", AnyText(),
         [=] { return Texts(dividend(), Random(32731, 5)); });
  divide("9.r32766/r32766", AnyText(), [=] { return Texts(dividend(), Random(32766, 5)); });
  divide("9x32767/9x16383", AnyText(), [] { return Texts(Rep('9', 32767), Rep('9', 16383)); });
  divide("9x32767/10^16383", Chars(16384),
         [] { return Texts(Rep('9', 32767), PowerOfTen(16383)); });
  divide("9x32767/9x6624", AnyText(), [] { return Texts(Rep('9', 32767), Rep('9', 6624)); });
  divide("9x32767/10^6624", Chars(26143), [] { return Texts(Rep('9', 32767), PowerOfTen(6624)); });
  divide("0x32766.1/0x32766.1_zeros_in_front", Chars(1),
         [] { return Texts(Rep('0', 32766) + "1", Rep('0', 32766) + "1"); });
  divide("9x32767/0x32766.7_zeros_in_front", Chars(32767),
         [] { return Texts(Rep('9', 32767), Rep('0', 32766) + "7"); });
  divide("9x32767/9x32766.x", Raises(kNotADigit),
         [] { return Texts(Rep('9', 32767), Rep('9', 32766) + "x"); });

  // ---- SmallQuotient: the largest quotients, the slowest divisor size, and
  // the dividend of 32,767 digits, which fails.
  const auto small = [&c](std::string shape, Ending expected, std::function<Operands()> make) {
    c.push_back(Make<Arithmetic<digitext::SmallQuotient>>("SmallQuotient", std::move(shape),
                                                          expected, std::move(make)));
  };
  small("9x32766/1", Chars(32766), [] { return Texts(Rep('9', 32766), "1"); });
  small("9x32766/2", Chars(32766), [] { return Texts(Rep('9', 32766), "2"); });
  small("0.9.r32765/r6624", AnyText(),
        [] { return Texts("09" + Random(32765, 4), Random(6624, 5)); });
  small("0.9.r32765/r12800_slowest", AnyText(),
        [] { return Texts("09" + Random(32765, 4), Random(12800, 5)); });
  small("0.9.r32765/r13419", AnyText(),
        [] { return Texts("09" + Random(32765, 4), Random(13419, 5)); });
  small("9x32767/0x32767_zero_divisor", Raises(kNegative),
        [] { return Texts(Rep('9', 32767), Rep('0', 32767)); });
  small("0.9x32766/0x32767_zero_divisor", Chars(1),
        [] { return Texts("0" + Rep('9', 32766), Rep('0', 32767)); });
  small("9x32767/9x32766_dividend_too_long", Raises(kNegative),
        [] { return Texts(Rep('9', 32767), Rep('9', 32766)); });
  small("9x32767/9x32766.x", Raises(kNotADigit),
        [] { return Texts(Rep('9', 32767), Rep('9', 32766) + "x"); });

  // ---- Remainder: as Divide, for the longest dividend it takes (32,766
  // digits, here with a zero in front).
  const auto remainder = [&c](std::string shape, Ending expected, std::function<Operands()> make) {
    c.push_back(Make<Arithmetic<digitext::Remainder>>("Remainder", std::move(shape), expected,
                                                      std::move(make)));
  };
  const auto long_dividend = [] { return "09" + Random(32765, 4); };  // "0.9.r32765"
  remainder("0.9.r32765%7", Chars(1), [=] { return Texts(long_dividend(), "7"); });
  remainder("0.9.r32765%r19_three_limbs", AnyText(),
            [=] { return Texts(long_dividend(), Random(19, 5)); });
  remainder("0.9.r32765%r99_long_division", AnyText(),
            [=] { return Texts(long_dividend(), Random(99, 5)); });
  remainder("0.9.r32765%r4698", AnyText(), [=] { return Texts(long_dividend(), Random(4698, 5)); });
  remainder("0.9.r32765%r6624", AnyText(), [=] { return Texts(long_dividend(), Random(6624, 5)); });
  remainder("0.9.r32765%r12800_slowest", AnyText(),
            [=] { return Texts(long_dividend(), Random(12800, 5)); });
  remainder("0.9.r32765%r13419", AnyText(),
            [=] { return Texts(long_dividend(), Random(13419, 5)); });
  remainder("0.9.r32765%r22000_slowest", AnyText(),
            [=] { return Texts(long_dividend(), Random(22000, 5)); });
  remainder("0.9.r32765%r16383", AnyText(),
            [=] { return Texts(long_dividend(), Random(16383, 5)); });
  remainder("0x32766.1%0x32766.7_zeros_in_front", Chars(1),
            [] { return Texts(Rep('0', 32766) + "1", Rep('0', 32766) + "7"); });
  remainder("9x32767%7_dividend_too_long", Raises(kNegative),
            [] { return Texts(Rep('9', 32767), "7"); });
  remainder("9x32767%9x32766.x", Raises(kNotADigit),
            [] { return Texts(Rep('9', 32767), Rep('9', 32766) + "x"); });

  // ---- ScaleUp and ScaleDown: results of the longest length, a zero test
  // over the whole text, the result one character too long.
  c.push_back(Make<Scaling<digitext::ScaleUp>>("ScaleUp", "7<<32766", Chars(32767),
                                               [] { return Scaled("7", 32766); }));
  c.push_back(Make<Scaling<digitext::ScaleUp>>("ScaleUp", "9x16383<<16384", Chars(32767),
                                               [] { return Scaled(Rep('9', 16383), 16384); }));
  c.push_back(Make<Scaling<digitext::ScaleUp>>("ScaleUp", "0x32766.1<<0", Chars(32767),
                                               [] { return Scaled(Rep('0', 32766) + "1", 0); }));
  c.push_back(Make<Scaling<digitext::ScaleUp>>("ScaleUp", "0x32767<<32767_zero", Chars(1),
                                               [] { return Scaled(Rep('0', 32767), 32767); }));
  c.push_back(Make<Scaling<digitext::ScaleUp>>("ScaleUp", "9x32767<<1_too_long", Raises(kTooLong),
                                               [] { return Scaled(Rep('9', 32767), 1); }));
  c.push_back(Make<Scaling<digitext::ScaleDown>>("ScaleDown", "9x32767>>0", Chars(32767),
                                                 [] { return Scaled(Rep('9', 32767), 0); }));
  c.push_back(Make<Scaling<digitext::ScaleDown>>("ScaleDown", "9x32767>>1", Chars(32766),
                                                 [] { return Scaled(Rep('9', 32767), 1); }));

  // ---- Power: results of 32,767 characters, from values and from zeros in
  // front; the exponents of 32,766 and 32,767 digits; the calls that do the
  // most work before they fail.
  const auto power = [&c](std::string shape, Ending expected, std::function<Operands()> make) {
    c.push_back(
        Make<Arithmetic<digitext::Power>>("Power", std::move(shape), expected, std::move(make)));
  };
  // Even, a multiple of 16, and at least 8 x 10^32766: it keeps 32,767 digits
  // through three halvings and loses one in the fourth.
  const auto even_exponent = [] { return Rep('9', 32763) + "9984"; };
  power("2^108849_largest_that_fits", Chars(32767), [] { return Texts("2", "108849"); });
  power("3^65535_every_bit_set", Chars(31269), [] { return Texts("3", "65535"); });
  power("7^38773", Chars(32767), [] { return Texts("7", "38773"); });
  power("99^16383_every_bit_set", Chars(32695), [] { return Texts("99", "16383"); });
  power("r100^327", AnyText(), [] { return Texts(Random(100, 6), "327"); });
  power("9x16383^2", Chars(32766), [] { return Texts(Rep('9', 16383), "2"); });
  power("0x16383.7^2_zeros_fill_the_text", Chars(32767),
        [] { return Texts(Rep('0', 16383) + "7", "2"); });
  power("0x10922.7^3_zeros_fill_the_text", Chars(32767),
        [] { return Texts(Rep('0', 10922) + "7", "3"); });
  power("9x32767^1", Chars(32767), [] { return Texts(Rep('9', 32767), "1"); });
  power("9x32767^0x32766.1", Chars(32767),
        [] { return Texts(Rep('9', 32767), Rep('0', 32766) + "1"); });
  power("3^108849_last_product_too_long", Raises(kTooLong), [] { return Texts("3", "108849"); });
  power("9x8000^5_last_product_too_long", Raises(kTooLong),
        [] { return Texts(Rep('9', 8000), "5"); });
  for (const char* base : {"0", "1", "00", "01"}) {
    const bool one = std::strcmp(base, "01") == 0;
    const std::string b(base);
    power(b + "^9x32766", one ? Raises(kTooLong) : Chars(1),
          [b] { return Texts(b, Rep('9', 32766)); });
    power(b + "^9x32763.9984_four_halvings", one ? Raises(kTooLong) : Chars(1),
          [b, even_exponent] { return Texts(b, even_exponent()); });
  }
  power("0^9x32767_odd", Raises(kNegative), [] { return Texts("0", Rep('9', 32767)); });
  power("7^9x32767_odd", Raises(kNegative), [] { return Texts("7", Rep('9', 32767)); });
  power("9x4095^9x32763.9992_three_squares_then_odd", Raises(kNegative),
        [] { return Texts(Rep('9', 4095), Rep('9', 32763) + "9992"); });
  power("9x4095^9x32763.9984_four_squares_then_too_long", Raises(kTooLong),
        [=] { return Texts(Rep('9', 4095), even_exponent()); });
  power("9x3000^9x32763.9984_four_squares_then_too_long", Raises(kTooLong),
        [=] { return Texts(Rep('9', 3000), even_exponent()); });
  power("r32767^9x32766.x", Raises(kNotADigit),
        [] { return Texts(Random(32767, 7), Rep('9', 32766) + "x"); });
  return c;
}

void Run(benchmark::State& state, const Case& c) {
  const Operands o = c.make();
  const Ending got = c.once(o);
  if (!Matches(c.expected, got)) {
    const std::string message =
        "expected " + Describe(c.expected, c.text_result) + "; got " + Describe(got, c.text_result);
    state.SkipWithError(message.c_str());
    return;
  }
  state.SetLabel(Describe(got, c.text_result));
  c.time(state, o);
}

// --single=NAME [--inputs-only]: one call of one case, for measuring memory.
int RunSingle(const std::vector<Case>& cases, const std::string& name, bool call) {
  for (const Case& c : cases) {
    if (c.name != name) continue;
    const Operands o = c.make();
    benchmark::DoNotOptimize(o.a.data());
    benchmark::DoNotOptimize(o.b.data());
    if (!call) {
      std::printf("%s: operands only\n", name.c_str());
      return 0;
    }
    const Ending got = c.once(o);
    std::printf("%s: %s\n", name.c_str(), Describe(got, c.text_result).c_str());
    return 0;
  }
  std::fprintf(stderr, "no case named %s (--list shows them)\n", name.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Case> cases = Cases();
  std::string single;
  bool list = false;
  bool inputs_only = false;
  std::vector<char*> rest;  // the arguments for Google Benchmark
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--single=", 0) == 0) {
      single = arg.substr(std::strlen("--single="));
    } else if (arg == "--inputs-only") {
      inputs_only = true;
    } else if (arg == "--list") {
      list = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (list) {
    for (const Case& c : cases) std::printf("%s\n", c.name.c_str());
    return 0;
  }
  if (!single.empty()) return RunSingle(cases, single, !inputs_only);

  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(c.name.c_str(), [&c](benchmark::State& state) { Run(state, c); });
  }
  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
