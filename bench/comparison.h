// What the side-by-side comparisons (compare_gmp, compare_unbounded) share
// besides their timing: the references a goal is held against, how a
// comparison stops on a fault, how a long text shows in a message, and how
// a text is handed to GMP.
#ifndef DIGITEXT_BENCH_COMPARISON_H_
#define DIGITEXT_BENCH_COMPARISON_H_

#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace digitext::bench {

// What a goal holds digitext's time against.
enum class Against {
  kGmpEndToEnd,
  kGmpCompute,
  kMemoryPass,
  kMemcmp,
  kCopy,
  kMachineWord,
  kTime,  // no reference: digitext's own median time, in nanoseconds
};

inline const char* AgainstName(Against a) {
  switch (a) {
    case Against::kGmpEndToEnd:
      return "GMP end to end";
    case Against::kGmpCompute:
      return "GMP compute";
    case Against::kMemoryPass:
      return "memory pass";
    case Against::kMemcmp:
      return "memcmp";
    case Against::kCopy:
      return "copy";
    case Against::kMachineWord:
      return "machine word";
    case Against::kTime:
      return "time of one call";
  }
  return "?";
}

// Ends the program with status 1 and "<program>: <message>" on stderr,
// after whatever rows it has printed so far.
[[noreturn]] inline void Stop(const char* program, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "\n%s: %s\n", program, message.c_str());
  std::exit(1);
}

// A text as a message shows it: whole up to 40 characters, else its first
// and last 20.
inline std::string Abbreviated(const std::string& t) {
  return t.size() <= 40 ? t : t.substr(0, 20) + "..." + t.substr(t.size() - 20);
}

// z = the value of the digit text t; false where GMP refuses the text.
[[nodiscard]] inline bool LoadGmp(mpz_ptr z, const std::string& t) {
  return mpz_set_str(z, t.c_str(), 10) == 0;
}

}  // namespace digitext::bench

#endif  // DIGITEXT_BENCH_COMPARISON_H_
