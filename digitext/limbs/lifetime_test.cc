// Calls made while the program exits: from the destructor of a static
// object and from an atexit handler, both set up before the engine's first
// transform-sized call. Whatever the engine builds lazily (the transform
// tables) is built after them and so, if it were freed at exit, would be
// gone before they run.
//
// A check cannot be an assertion of the test body, which has returned by
// then: each test computes the results it expects, then arms the exit calls
// with them. At exit the calls run and compare; a difference is printed and
// ends the process with a failure status, which is what ctest reads. (A
// freed table shows as a crash, or as heap-use-after-free under
// AddressSanitizer.) Each test must run in a process of its own, as ctest
// runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using digitext::testing::RandomDigitText;

struct ExitCall {
  std::string name;
  std::function<std::string()> run;
  std::string expected;
};

// The calls one exit hook makes, and the hook's description for messages.
class ExitCalls {
 public:
  explicit ExitCalls(const char* where) : where_(where) {}
  ExitCalls(const ExitCalls&) = delete;
  ExitCalls& operator=(const ExitCalls&) = delete;

  void Arm(std::vector<ExitCall> calls) { calls_ = std::move(calls); }

  // Runs the armed calls; on a difference, reports it and ends the process.
  void Run() const {
    if (calls_.empty()) return;
    for (const ExitCall& c : calls_) {
      if (c.run() != c.expected) {
        std::fprintf(stderr, "%s called from %s gave a wrong result\n", c.name.c_str(), where_);
        std::_Exit(EXIT_FAILURE);
      }
    }
    std::fprintf(stderr, "%zu calls from %s gave their results\n", calls_.size(), where_);
  }

 private:
  const char* where_;
  std::vector<ExitCall> calls_;
};

// Runs its calls from its destructor, after main has returned.
class CallsInDestructor : public ExitCalls {
 public:
  CallsInDestructor() : ExitCalls("a static destructor") {}
  CallsInDestructor(const CallsInDestructor&) = delete;
  CallsInDestructor& operator=(const CallsInDestructor&) = delete;
  ~CallsInDestructor() { Run(); }
};

// Both made before main, so before any table: destroyed (and the handler
// run, it being registered after the object it reads) after the tables.
CallsInDestructor destructor_calls;
ExitCalls handler_calls("an atexit handler");
const int handler_registered = std::atexit([] { handler_calls.Run(); });

// Products, quotients, remainders and powers at sizes the transform serves
// (3,600 digits are 400 limbs a side), with the results they give now.
std::vector<ExitCall> TransformSizedCalls() {
  const std::string a = RandomDigitText(1, 3600);
  const std::string b = RandomDigitText(2, 3600);
  const std::string c = RandomDigitText(3, 7200);
  std::vector<ExitCall> calls = {
      {"Multiply", [a, b] { return Multiply(a, b); }, ""},
      {"Divide", [c, a] { return Divide(c, a); }, ""},
      {"Remainder", [c, b] { return Remainder(c, b); }, ""},
      {"Power", [] { return Power("7", "9000"); }, ""},
  };
  for (ExitCall& call : calls) call.expected = call.run();
  return calls;
}

TEST(ExitTest, CallsFromAStaticDestructor) {
  ASSERT_EQ(handler_registered, 0);
  destructor_calls.Arm(TransformSizedCalls());
}

TEST(ExitTest, CallsFromAnAtexitHandler) {
  ASSERT_EQ(handler_registered, 0);
  handler_calls.Arm(TransformSizedCalls());
}

}  // namespace
}  // namespace digitext
