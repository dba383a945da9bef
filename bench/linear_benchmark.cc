// Times the routines that take one pass over their operands (the tests, the
// comparisons, Add, Subtract, ScaleUp and ScaleDown) text in to text out, at
// 10, 100, 1,000 and 10,000 digits and at their largest operands:
//   IsZero                n - 1 zeros and a "1": the whole text is read.
//   IsEqual               two equal n-digit texts held apart.
//   IsGreater, IsLess     two n-digit texts differing in the last digit only,
//                         up to 32,766 digits: every character is compared
//                         and checked.
//   Add, Subtract         n + n random digits, the first the greater, up to
//                         16,383 + 16,383.
//   AddCarryThrough       n nines + "1": the carry runs through every column.
//   SubtractLeadingZeros  10^n - (10^n - 1): the difference loses n - 1
//                         zeros in front.
//   ScaleUp               n/2 digits by n/2, up to 16,383 by 16,383.
//   ScaleDown             n digits by n/2, up to 32,766 by 16,383.
// Run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true
// and read the medians.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/bench_support.h"
#include "digitext/arithmetic/arithmetic.h"

namespace {

using digitext::bench::RandomDigits;

std::size_t Size(std::int64_t n) { return static_cast<std::size_t>(n); }

void BM_IsZero(benchmark::State& state) {
  const std::string a = std::string(Size(state.range(0) - 1), '0') + "1";
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsZero(a));
}

void BM_IsEqual(benchmark::State& state) {
  const std::string a = RandomDigits(state.range(0), 1, 9, 1);
  const std::string b = a;
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsEqual(a, b));
}

void BM_IsGreater(benchmark::State& state) {
  const std::string a = RandomDigits(state.range(0), 1, 9, 2);
  std::string b = a;
  b.back() = static_cast<char>(a.back() == '9' ? '8' : a.back() + 1);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsGreater(a, b));
}

void BM_IsLess(benchmark::State& state) {
  const std::string a = RandomDigits(state.range(0), 1, 9, 3);
  std::string b = a;
  b.back() = static_cast<char>(a.back() == '9' ? '8' : a.back() + 1);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsLess(a, b));
}

void BM_Add(benchmark::State& state) {
  const std::string a = RandomDigits(state.range(0), 1, 9, 4);
  const std::string b = RandomDigits(state.range(0), 1, 9, 5);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Add(a, b));
}

void BM_AddCarryThrough(benchmark::State& state) {
  const std::string a(Size(state.range(0)), '9');
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Add(a, "1"));
}

void BM_Subtract(benchmark::State& state) {
  const std::string a = RandomDigits(state.range(0), 5, 9, 6);
  const std::string b = RandomDigits(state.range(0), 1, 4, 7);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Subtract(a, b));
}

void BM_SubtractLeadingZeros(benchmark::State& state) {
  const std::string a = "1" + std::string(Size(state.range(0)), '0');
  const std::string b(Size(state.range(0)), '9');
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Subtract(a, b));
}

void BM_ScaleUp(benchmark::State& state) {
  const std::string a = RandomDigits(state.range(0) / 2, 1, 9, 8);
  const auto n = static_cast<std::int16_t>(state.range(0) / 2);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::ScaleUp(a, n));
}

void BM_ScaleDown(benchmark::State& state) {
  const std::string a = RandomDigits(state.range(0), 1, 9, 9);
  const auto n = static_cast<std::int16_t>(state.range(0) / 2);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::ScaleDown(a, n));
}

BENCHMARK(BM_IsZero)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32767);
BENCHMARK(BM_IsEqual)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32767);
BENCHMARK(BM_IsGreater)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32766);
BENCHMARK(BM_IsLess)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32766);
BENCHMARK(BM_Add)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(16383);
BENCHMARK(BM_AddCarryThrough)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32766);
BENCHMARK(BM_Subtract)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(16383);
BENCHMARK(BM_SubtractLeadingZeros)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32765);
BENCHMARK(BM_ScaleUp)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32766);
BENCHMARK(BM_ScaleDown)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32766);

}  // namespace

BENCHMARK_MAIN();
