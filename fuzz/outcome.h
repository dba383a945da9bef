// What a call gave, its text or the kind of TextError it raised, and how the
// fuzzers print it when they stop on a fault.
#ifndef DIGITEXT_FUZZ_OUTCOME_H_
#define DIGITEXT_FUZZ_OUTCOME_H_

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "digitext/text/text.h"

namespace digitext::fuzz {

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

// Runs f, catching only TextError: anything else thrown is a fault the
// fuzzer reports as an uncaught exception.
template <typename F>
Outcome Run(F f) {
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
  }
  return o;
}

// A text as it prints in a report: short ones whole, long ones by their
// ends and length, with bytes other than printable ASCII escaped.
inline std::string Show(std::string_view t) {
  auto escape = [](std::string_view part) {
    std::string out;
    for (const char ch : part) {
      const auto c = static_cast<unsigned char>(ch);
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
        out += ch;
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
      }
    }
    return out;
  };
  if (t.size() <= 48) return "\"" + escape(t) + "\"";
  return "\"" + escape(t.substr(0, 16)) + "...\" (" + std::to_string(t.size()) +
         " chars, ending \"" + escape(t.substr(t.size() - 16)) + "\")";
}

inline std::string Describe(const Outcome& o) {
  return o.raised ? std::string("TextError ") + KindName(o.kind) : Show(o.text);
}

// Prints what went wrong and stops the run, so that libFuzzer saves the
// input as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "\n==== digitext fuzz finding ====\n%s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace digitext::fuzz

#endif  // DIGITEXT_FUZZ_OUTCOME_H_
