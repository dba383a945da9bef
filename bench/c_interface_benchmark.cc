// The cost of the C interface over the C++ routines it wraps: the same
// operands through digitext::Add and digitext_add (and Multiply at its
// largest operands), text in to text out. The C side writes into a buffer
// the caller keeps, as a C caller does; the C++ side returns a new string.
// Run with --benchmark_repetitions and --benchmark_enable_random_interleaving
// and read the medians (bench/RESULTS.md, "The C interface", has the command).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "digitext/arithmetic/arithmetic.h"
#include "digitext/c.h"

namespace {

using digitext::bench::High;
using digitext::bench::Low;

void BM_CppAdd(benchmark::State& state) {
  const std::string a = High(state.range(0), 1);
  const std::string b = Low(state.range(0), 2);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Add(a, b));
}

void BM_CAdd(benchmark::State& state) {
  const std::string a = High(state.range(0), 1);
  const std::string b = Low(state.range(0), 2);
  std::vector<char> out(DIGITEXT_BUFFER_SIZE);
  std::size_t len = 0;
  for (auto _ : state) {
    const int status =
        digitext_add(a.data(), a.size(), b.data(), b.size(), out.data(), out.size(), &len);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(out.data());
  }
  if (digitext::Add(a, b) != std::string(out.data(), len)) state.SkipWithError("results differ");
}

void BM_CppMultiply(benchmark::State& state) {
  const std::string a = High(state.range(0), 3);
  const std::string b = High(state.range(0), 4);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Multiply(a, b));
}

void BM_CMultiply(benchmark::State& state) {
  const std::string a = High(state.range(0), 3);
  const std::string b = High(state.range(0), 4);
  std::vector<char> out(DIGITEXT_BUFFER_SIZE);
  std::size_t len = 0;
  for (auto _ : state) {
    const int status =
        digitext_multiply(a.data(), a.size(), b.data(), b.size(), out.data(), out.size(), &len);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(out.data());
  }
  if (digitext::Multiply(a, b) != std::string(out.data(), len)) {
    state.SkipWithError("results differ");
  }
}

// Add: 1 to 3 digits, and the largest operands an Add takes (32,766 each).
BENCHMARK(BM_CppAdd)->Arg(1)->Arg(2)->Arg(3)->Arg(16383)->Arg(32766);
BENCHMARK(BM_CAdd)->Arg(1)->Arg(2)->Arg(3)->Arg(16383)->Arg(32766);
BENCHMARK(BM_CppMultiply)->Arg(3)->Arg(1000)->Arg(16383);
BENCHMARK(BM_CMultiply)->Arg(3)->Arg(1000)->Arg(16383);

}  // namespace

BENCHMARK_MAIN();
