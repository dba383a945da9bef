// How the fuzzers report a fault: a text or a call's outcome as it prints,
// and the stop that makes libFuzzer save the input.
#ifndef DIGITEXT_FUZZ_REPORT_H_
#define DIGITEXT_FUZZ_REPORT_H_

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "digitext/testing/outcome.h"
#include "digitext/text/text.h"

namespace digitext::fuzz {

// A call's outcome and how to run a call into one, as the tests have them.
using testing::Outcome;
using testing::Run;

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

// An outcome as it prints: the error's kind, or the text.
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

#endif  // DIGITEXT_FUZZ_REPORT_H_
