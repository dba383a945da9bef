// Times one routine of the native library on operands read from files, for
// the side-by-side table of the JavaScript benchmark (bench.mjs):
//   native_time ROUTINE FILE_A FILE_B [MILLISECONDS]
// prints the median time of one call in nanoseconds. Batches of calls run
// until the time is spent (300 ms unless told); the median is over batches.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "digitext/arithmetic/arithmetic.h"

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "native_time: cannot read %s\n", path);
    std::exit(2);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Routine = digitext::DigitString (*)(std::string_view, std::string_view);

Routine Find(const std::string& name) {
  // The names of the JavaScript package.
  static const std::map<std::string, Routine> kRoutines = {
      {"add", digitext::Add},
      {"subtract", digitext::Subtract},
      {"multiply", digitext::Multiply},
      {"divide", digitext::Divide},
      {"smallQuotient", digitext::SmallQuotient},
      {"remainder", digitext::Remainder},
      {"power", digitext::Power}};
  const auto found = kRoutines.find(name);
  if (found == kRoutines.end()) {
    std::fprintf(stderr, "native_time: unknown routine %s\n", name.c_str());
    std::exit(2);
  }
  return found->second;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: native_time ROUTINE FILE_A FILE_B [MILLISECONDS]\n");
    return 2;
  }
  const Routine routine = Find(argv[1]);
  const std::string a = ReadFile(argv[2]);
  const std::string b = ReadFile(argv[3]);
  const double budget_ms = argc > 4 ? std::atof(argv[4]) : 300;
  using Clock = std::chrono::steady_clock;
  const auto elapsed_ns = [](Clock::time_point since) {
    return std::chrono::duration<double, std::nano>(Clock::now() - since).count();
  };

  std::size_t sink = routine(a, b).size();
  // Calls per batch: enough for a batch of about 2 ms.
  std::size_t batch = 1;
  for (;;) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < batch; ++i) sink += routine(a, b).size();
    if (elapsed_ns(start) > 2e6 || batch > (std::size_t{1} << 30)) break;
    batch *= 2;
  }
  std::vector<double> per_call;
  const auto begin = Clock::now();
  while (elapsed_ns(begin) < budget_ms * 1e6 || per_call.size() < 7) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < batch; ++i) sink += routine(a, b).size();
    per_call.push_back(elapsed_ns(start) / static_cast<double>(batch));
  }
  std::nth_element(per_call.begin(),
                   per_call.begin() + static_cast<std::ptrdiff_t>(per_call.size() / 2),
                   per_call.end());
  std::printf("%.1f\n", per_call[per_call.size() / 2]);
  return sink == 0 ? 1 : 0;
}
