// Every routine called from many threads at once on shared operands gives
// what it gives on one thread. Run under ThreadSanitizer, this also shows
// that whatever the engine builds once (transform tables) is built safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using namespace digitext::testing;

constexpr int kThreads = 8;
constexpr int kRounds = 3;

// One call with its operands bound; the operands are shared by all threads.
struct Call {
  std::string name;
  std::function<std::string()> run;
};

std::vector<Call> Calls(const std::vector<std::string>& texts) {
  std::vector<Call> calls;
  auto text = [](std::int16_t v) { return std::to_string(v); };
  for (const std::string& a : texts) {
    calls.push_back({"Magnitude", [&a, text] { return text(Magnitude(a)); }});
    calls.push_back({"IsEven", [&a, text] { return text(IsEven(a)); }});
    calls.push_back({"IsOdd", [&a, text] { return text(IsOdd(a)); }});
    calls.push_back({"IsZero", [&a, text] { return text(IsZero(a)); }});
    calls.push_back({"ScaleUp", [&a] { return ScaleUp(a.substr(0, 16000), 16000); }});
    calls.push_back({"ScaleDown", [&a] { return ScaleDown(a, 1000); }});
    for (const std::string& b : texts) {
      calls.push_back({"IsEqual", [&a, &b, text] { return text(IsEqual(a, b)); }});
      calls.push_back({"IsGreater", [&a, &b, text] { return text(IsGreater(a, b)); }});
      calls.push_back({"IsLess", [&a, &b, text] { return text(IsLess(a, b)); }});
      calls.push_back({"Add", [&a, &b] { return Add(a, b); }});
      calls.push_back({"Subtract", [&a, &b] { return Subtract(a, b); }});
      calls.push_back({"Divide", [&a, &b] { return Divide(a, b); }});
      calls.push_back({"SmallQuotient", [&a, &b] { return SmallQuotient(a, b); }});
      calls.push_back({"Remainder", [&a, &b] { return Remainder(a, b); }});
      if (a.size() + b.size() <= 32766) {
        calls.push_back({"Multiply", [&a, &b] { return Multiply(a, b); }});
      }
    }
  }
  calls.push_back({"Power", [] { return Power("7", "35499"); }});
  calls.push_back({"Power", [] { return Power(RandomDigitText(5, 100), "300"); }});
  calls.push_back({"Power", [] { return Power("2", "1000"); }});
  return calls;
}

TEST(ThreadsTest, EveryRoutineFromManyThreadsAtOnce) {
  // Sizes that reach every algorithm of the engine: short operands, the
  // middle sizes, and the largest products and quotients.
  const std::vector<std::string> texts = {
      "0",
      "7",
      "0012",
      RandomDigitText(1, 20),
      RandomDigitText(2, 300),
      RandomDigitText(3, 4000),
      RandomDigitText(4, 16383),
      RandomDigitText(6, 32766),
  };
  const std::vector<Call> calls = Calls(texts);
  std::vector<std::string> expected;
  expected.reserve(calls.size());
  for (const Call& c : calls) expected.push_back(c.run());

  std::vector<std::vector<std::size_t>> mismatches(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread takes the calls in its own order, so different
      // routines and sizes overlap.
      std::vector<std::size_t> order(calls.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<std::uint32_t>(t)));
      for (int round = 0; round < kRounds; ++round) {
        for (const std::size_t i : order) {
          if (calls[i].run() != expected[i]) mismatches[static_cast<std::size_t>(t)].push_back(i);
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    for (const std::size_t i : mismatches[static_cast<std::size_t>(t)]) {
      ADD_FAILURE() << "thread " << t << ": " << calls[i].name << " (call " << i
                    << ") differs from its single-threaded result";
    }
  }
}

}  // namespace
}  // namespace digitext
