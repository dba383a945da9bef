// Tables of calls and what they must give, and the one loop that checks
// each kind: a routine's name and function, then its rows. Every failure
// names the call it came from, long texts shown by their ends. Test-only:
// the library never includes it.
#ifndef DIGITEXT_TESTING_ROWS_H_
#define DIGITEXT_TESTING_ROWS_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/show.h"
#include "digitext/testing/test_support.h"
#include "digitext/text/text.h"

namespace digitext::testing {

// The shapes of the public routines.
using TextRoutine = DigitString (*)(std::string_view, std::string_view);  // Add .. Power
using CountRoutine = DigitString (*)(std::string_view, std::int16_t);     // the scaling
using ComparisonRoutine = TruthValue (*)(std::string_view, std::string_view);
using TestRoutine = std::int16_t (*)(std::string_view);  // Magnitude and the tests of a text

// A call of a routine on two texts and the text it must give.
struct Row {
  std::string a;
  std::string b;
  std::string want;
};

// A call of a scaling routine and the text it must give.
struct CountRow {
  std::string a;
  std::int16_t b;  // the count
  std::string want;
};

// A call of a comparison and the value it must give.
struct TruthRow {
  std::string a;
  std::string b;
  TruthValue want;
};

// A call of Magnitude or a test of one text and the value it must give.
struct TestRow {
  std::string a;
  std::int16_t want;
};

// The operands of a call that must raise.
struct Operands {
  std::string a;
  std::string b;
};
struct CountOperands {
  std::string a;
  std::int16_t b;  // the count
};

// Whether a table of a commutative routine is checked with its operands
// swapped too.
enum class Order { kAsGiven, kBothWays };

namespace internal {

// The call a row stands for, by the routine's shape: its label and its
// outcome.
inline std::string Label(std::string_view name, TextRoutine, const std::string& a,
                         const std::string& b) {
  return Call(name, a, b);
}
inline std::string Label(std::string_view name, ComparisonRoutine, const std::string& a,
                         const std::string& b) {
  return Call(name, a, b);
}
inline std::string Label(std::string_view name, CountRoutine, const std::string& a,
                         std::int16_t n) {
  return Call(name, a, n);
}
inline std::string Label(std::string_view name, TestRoutine, const std::string& a,
                         const std::string&) {
  return std::string(name) + "(" + Show(a) + ")";
}
inline std::string Apply(TextRoutine f, const std::string& a, const std::string& b) {
  return f(a, b);
}
inline std::int16_t Apply(ComparisonRoutine f, const std::string& a, const std::string& b) {
  return f(a, b);
}
inline std::string Apply(CountRoutine f, const std::string& a, std::int16_t n) { return f(a, n); }
inline std::int16_t Apply(TestRoutine f, const std::string& a, const std::string&) { return f(a); }

template <typename F, typename B, typename Want>
void ExpectOne(std::string_view name, F f, const std::string& a, const B& b, const Want& want) {
  SCOPED_TRACE(Label(name, f, a, b));
  Want got{};
  try {
    got = Apply(f, a, b);
  } catch (const TextError& e) {
    ADD_FAILURE() << "raised " << KindName(e.kind()) << ": " << e.what();
    return;
  }
  if constexpr (std::is_same_v<Want, std::string>) {
    EXPECT_TRUE(got == want) << "got " << Show(got) << ", expected " << Show(want);
  } else {
    EXPECT_EQ(got, want);
  }
}

template <typename F, typename R>
void ExpectEach(std::string_view name, F f, const std::vector<R>& rows, Order order) {
  for (const R& r : rows) {
    ExpectOne(name, f, r.a, r.b, r.want);
    if constexpr (std::is_same_v<decltype(r.a), decltype(r.b)>) {
      if (order == Order::kBothWays) ExpectOne(name, f, r.b, r.a, r.want);
    }
  }
}

template <typename F, typename C>
void ExpectEachRaises(std::string_view name, F f, const std::vector<C>& calls, TextError::Kind kind,
                      std::initializer_list<std::string_view> also) {
  std::vector<std::string_view> names = {name};
  names.insert(names.end(), also.begin(), also.end());
  for (const C& c : calls) {
    SCOPED_TRACE(Label(name, f, c.a, c.b));
    EXPECT_TRUE(Raises([&] { static_cast<void>(Apply(f, c.a, c.b)); }, kind, names));
  }
}

}  // namespace internal

// Checks that every row's call gives its want; a TextError is a failure.
// With Order::kBothWays each call is checked with its operands swapped too.
inline void ExpectRows(std::string_view name, TextRoutine f, const std::vector<Row>& rows,
                       Order order = Order::kAsGiven) {
  internal::ExpectEach(name, f, rows, order);
}
inline void ExpectRows(std::string_view name, ComparisonRoutine f,
                       const std::vector<TruthRow>& rows, Order order = Order::kAsGiven) {
  internal::ExpectEach(name, f, rows, order);
}
inline void ExpectRows(std::string_view name, CountRoutine f, const std::vector<CountRow>& rows) {
  internal::ExpectEach(name, f, rows, Order::kAsGiven);
}
inline void ExpectRows(std::string_view name, TestRoutine f, const std::vector<TestRow>& rows) {
  for (const TestRow& r : rows) internal::ExpectOne(name, f, r.a, std::string(), r.want);
}

// Checks that every call raises a TextError of kind whose message starts
// with the routine's name, or with one of also (the service or inner
// routine that ran into it), followed by ":" and a word on what happened.
inline void ExpectRaises(std::string_view name, TextRoutine f, const std::vector<Operands>& calls,
                         TextError::Kind kind, std::initializer_list<std::string_view> also = {}) {
  internal::ExpectEachRaises(name, f, calls, kind, also);
}
inline void ExpectRaises(std::string_view name, ComparisonRoutine f,
                         const std::vector<Operands>& calls, TextError::Kind kind,
                         std::initializer_list<std::string_view> also = {}) {
  internal::ExpectEachRaises(name, f, calls, kind, also);
}
inline void ExpectRaises(std::string_view name, CountRoutine f,
                         const std::vector<CountOperands>& calls, TextError::Kind kind,
                         std::initializer_list<std::string_view> also = {}) {
  internal::ExpectEachRaises(name, f, calls, kind, also);
}
inline void ExpectRaises(std::string_view name, TestRoutine f,
                         const std::vector<std::string>& texts, TextError::Kind kind,
                         std::initializer_list<std::string_view> also = {}) {
  std::vector<Operands> calls;
  for (const std::string& a : texts) calls.push_back({a, ""});
  internal::ExpectEachRaises(name, f, calls, kind, also);
}

}  // namespace digitext::testing

#endif  // DIGITEXT_TESTING_ROWS_H_
