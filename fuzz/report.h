// How the fuzzers report a fault: texts and outcomes shown as the tests
// show them, and the stop that makes libFuzzer save the input.
#ifndef DIGITEXT_FUZZ_REPORT_H_
#define DIGITEXT_FUZZ_REPORT_H_

#include <cstdio>
#include <cstdlib>
#include <string>

#include "digitext/testing/outcome.h"
#include "digitext/testing/show.h"

namespace digitext::fuzz {

// A call's outcome, how to run a call into one and how texts and outcomes
// show in a report: as the tests have them.
using testing::Describe;
using testing::Outcome;
using testing::Run;
using testing::Show;

// Prints what went wrong and stops the run, so that libFuzzer saves the
// input as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "\n==== digitext fuzz finding ====\n%s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace digitext::fuzz

#endif  // DIGITEXT_FUZZ_REPORT_H_
