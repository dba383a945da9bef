// Times the way from digit texts to limbs and back (FromDigits, ToDigits),
// per size, in characters a nanosecond:
//   limbs_convert_benchmark --benchmark_filter='FromDigits'
//   limbs_convert_benchmark --benchmark_filter='ToDigits'
// The texts are made outside the timed loop; ToDigits returns a new string
// each call, as the routines that use it do.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/bench_support.h"
#include "digitext/limbs/limbs.h"

namespace digitext::limbs {
namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {9, 18, 50, 100, 1000, 10000, 32766, 1000000, 100000000}) b->Arg(n);
}

void BM_FromDigits(benchmark::State& state) {
  const std::string text = bench::Canonical(state.range(0), 1);
  Natural x(LimbsFor(text.size()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(FromDigits(text, x.data()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FromDigits)->Apply(Sizes);

void BM_ToDigits(benchmark::State& state) {
  const Natural x = FromDigits(bench::Canonical(state.range(0), 1));
  for (auto _ : state) {
    std::string text = ToCanonicalDigits(x);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ToDigits)->Apply(Sizes);

// The same into a buffer made once: the conversion without the new text.
void BM_WriteDigits(benchmark::State& state) {
  const Natural x = FromDigits(bench::Canonical(state.range(0), 1));
  std::string text(static_cast<std::size_t>(state.range(0)), '0');
  for (auto _ : state) {
    WriteDigits(x.data(), x.size(), text.data(), text.size());
    benchmark::DoNotOptimize(text.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDigits)->Apply(Sizes);

}  // namespace
}  // namespace digitext::limbs

BENCHMARK_MAIN();
