// What a call gave, its text or the kind of the TextError it raised, how to
// run a call into one and how to show it: the common ground on which the
// differential tests and the fuzzers compare a public routine with the
// reference model or with another routine. No test framework. Test-only:
// the library never includes it.
#ifndef DIGITEXT_TESTING_OUTCOME_H_
#define DIGITEXT_TESTING_OUTCOME_H_

#include <string>
#include <type_traits>

#include "digitext/testing/show.h"
#include "digitext/text/text.h"

namespace digitext::testing {

// A call's text, or the kind of the TextError it raised.
struct Outcome {
  bool raised = false;
  TextError::Kind kind = TextError::Kind::kTooLong;
  std::string text;  // the result; a number's decimal form for the tests

  bool Raised(TextError::Kind k) const { return raised && kind == k; }

  // Same text, or a TextError of the same kind.
  bool operator==(const Outcome& o) const {
    return raised == o.raised && (raised ? kind == o.kind : text == o.text);
  }
  bool operator!=(const Outcome& o) const { return !(*this == o); }
};

// An outcome as a report shows it: the error's kind, or the text.
inline std::string Describe(const Outcome& o) {
  return o.raised ? std::string("TextError ") + KindName(o.kind) : Show(o.text);
}

// Runs f, catching only TextError: anything else thrown goes on to the
// caller (for a fuzzer, a fault it reports as an uncaught exception). Where
// message is given, it gets the error's message ("" when f returns).
template <typename F>
Outcome Run(F f, std::string* message = nullptr) {
  if (message != nullptr) message->clear();
  Outcome o;
  try {
    if constexpr (std::is_same_v<decltype(f()), std::string>) {
      o.text = f();
    } else {
      o.text = std::to_string(f());
    }
  } catch (const TextError& e) {
    o.raised = true;
    o.kind = e.kind();
    if (message != nullptr) *message = e.what();
  }
  return o;
}

}  // namespace digitext::testing

#endif  // DIGITEXT_TESTING_OUTCOME_H_
