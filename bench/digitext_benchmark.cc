// Times the sixteen public routines at 10, 100, 1,000, 10,000 digits and at
// each routine's largest operands, as callers see them: digit texts in, a
// new text (or an int16) out, allocation included.
//
// Operands, for a nominal size n (all random digits from fixed seeds, with
// no zeros in front unless said otherwise):
//   Magnitude, IsEven, IsOdd   one n-digit text; n up to 32,767.
//   IsZero                     n - 1 zeros and a "1": the whole text is read.
//   IsEqual                    two equal n-digit texts held apart; up to 32,767.
//   IsGreater, IsLess          two n-digit texts differing in the last digit
//                              only; up to 32,766.
//   Add, Subtract              n + n digits, the first operand the greater;
//                              up to 16,383 + 16,383 and 32,766 + 32,766.
//   Multiply                   n x n digits; up to 16,383 x 16,383.
//   Divide, SmallQuotient,     an n-digit dividend by an n/2-digit and by a
//   Remainder                  10-digit divisor (by 5 and 10 digits at
//                              n = 10); up to 32,766 digits.
//   ScaleUp                    n/2 digits by n/2; up to 16,383 by 16,383.
//   ScaleDown                  n digits by n/2; up to 32,766 by 16,383.
//   Power                      "7" ^ e with a result of about n digits (up to
//                              "7" ^ "35499", 30,001 digits), and a base of
//                              n/300 digits ^ "300" from n = 1,000 (up to a
//                              100-digit base, about 30,000 digits).
//
// Benchmark names carry the operand lengths (a, b), the count n or the
// exponent e. Run with --benchmark_repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/bench_support.h"
#include "digitext/arithmetic/arithmetic.h"

namespace {

using digitext::bench::Canonical;
using digitext::bench::High;
using digitext::bench::Low;

std::int16_t Count(std::int64_t n) { return static_cast<std::int16_t>(n); }

// ---- Tests and comparisons -------------------------------------------------

void BM_Magnitude(benchmark::State& state) {
  const std::string a = Canonical(state.range(0), 1);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Magnitude(a));
}

void BM_IsEven(benchmark::State& state) {
  const std::string a = Canonical(state.range(0), 1);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsEven(a));
}

void BM_IsOdd(benchmark::State& state) {
  const std::string a = Canonical(state.range(0), 1);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsOdd(a));
}

void BM_IsZero(benchmark::State& state) {
  std::string a(static_cast<std::size_t>(state.range(0)), '0');
  a.back() = '1';
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsZero(a));
}

void BM_IsEqual(benchmark::State& state) {
  const std::string a = Canonical(state.range(0), 1);
  const std::string b = a;  // a second buffer, so no pointer test can shortcut
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsEqual(a, b));
}

// a and b share every digit but the last, where a has the greater one.
void ComparisonPair(std::int64_t n, std::string* a, std::string* b) {
  *a = Canonical(n, 1);
  *b = *a;
  a->back() = '7';
  b->back() = '3';
}

void BM_IsGreater(benchmark::State& state) {
  std::string a, b;
  ComparisonPair(state.range(0), &a, &b);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsGreater(a, b));
}

void BM_IsLess(benchmark::State& state) {
  std::string a, b;
  ComparisonPair(state.range(0), &a, &b);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::IsLess(a, b));
}

// ---- Linear arithmetic -----------------------------------------------------

void BM_Add(benchmark::State& state) {
  const std::string a = Canonical(state.range(0), 1);
  const std::string b = Canonical(state.range(1), 2);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Add(a, b));
}

void BM_Subtract(benchmark::State& state) {
  const std::string a = High(state.range(0), 1);
  const std::string b = Low(state.range(1), 2);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Subtract(a, b));
}

void BM_ScaleUp(benchmark::State& state) {
  const std::string a = Canonical(state.range(0), 1);
  const std::int16_t n = Count(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(digitext::ScaleUp(a, n));
}

void BM_ScaleDown(benchmark::State& state) {
  const std::string a = Canonical(state.range(0), 1);
  const std::int16_t n = Count(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(digitext::ScaleDown(a, n));
}

// ---- Multiplication, division, powers ----------------------------------------

void BM_Multiply(benchmark::State& state) {
  const std::string a = Canonical(state.range(0), 1);
  const std::string b = Canonical(state.range(1), 2);
  for (auto _ : state) benchmark::DoNotOptimize(digitext::Multiply(a, b));
}

template <digitext::DigitString (*Routine)(std::string_view, std::string_view)>
void BM_Division(benchmark::State& state) {
  const std::string a = High(state.range(0), 1);
  const std::string b = Low(state.range(1), 2);
  for (auto _ : state) benchmark::DoNotOptimize(Routine(a, b));
}

void BM_Power(benchmark::State& state) {
  const std::string base = state.range(0) == 1 ? std::string("7") : Canonical(state.range(0), 3);
  const std::string e = std::to_string(state.range(1));
  std::size_t digits = 0;
  for (auto _ : state) {
    std::string p = digitext::Power(base, e);
    digits = p.size();
    benchmark::DoNotOptimize(p);
  }
  state.counters["result_digits"] = static_cast<double>(digits);
}

// ---- Operand sizes -------------------------------------------------------------

constexpr std::int64_t kSizes[] = {10, 100, 1000, 10000};

void OneText(benchmark::internal::Benchmark* b, std::int64_t max) {
  b->ArgName("n");
  for (std::int64_t n : kSizes) b->Arg(n);
  b->Arg(max);
}

void Texts32767(benchmark::internal::Benchmark* b) { OneText(b, 32767); }
void Texts32766(benchmark::internal::Benchmark* b) { OneText(b, 32766); }

void SumSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"a", "b"});
  for (std::int64_t n : kSizes) b->Args({n, n});
  b->Args({16383, 16383});
  b->Args({32766, 32766});
}

void ProductSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"a", "b"});
  for (std::int64_t n : kSizes) b->Args({n, n});
  b->Args({16383, 16383});
}

void QuotientSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"a", "b"});
  for (std::int64_t n : {std::int64_t{10}, std::int64_t{100}, std::int64_t{1000},
                         std::int64_t{10000}, std::int64_t{32766}}) {
    b->Args({n, n / 2});
    b->Args({n, 10});
  }
}

void ScaleUpSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"a", "n"});
  for (std::int64_t n : kSizes) b->Args({n / 2, n / 2});
  b->Args({16383, 16383});
}

void ScaleDownSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"a", "n"});
  for (std::int64_t n : kSizes) b->Args({n, n / 2});
  b->Args({32766, 16383});
}

// "7" ^ e with about n digits, e = n / log10(7); then n/300-digit bases ^ 300.
void PowerSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"base", "e"});
  for (std::int64_t n : kSizes) {
    b->Args({1, static_cast<std::int64_t>(static_cast<double>(n) / std::log10(7.0))});
  }
  b->Args({1, 35499});
  b->Args({3, 300});
  b->Args({33, 300});
  b->Args({100, 300});
}

BENCHMARK(BM_Magnitude)->Apply(Texts32767);
BENCHMARK(BM_IsEven)->Apply(Texts32767);
BENCHMARK(BM_IsOdd)->Apply(Texts32767);
BENCHMARK(BM_IsEqual)->Apply(Texts32767);
BENCHMARK(BM_IsZero)->Apply(Texts32767);
BENCHMARK(BM_IsGreater)->Apply(Texts32766);
BENCHMARK(BM_IsLess)->Apply(Texts32766);
BENCHMARK(BM_Add)->Apply(SumSizes);
BENCHMARK(BM_Subtract)->Apply(SumSizes);
BENCHMARK(BM_Multiply)->Apply(ProductSizes);
BENCHMARK_TEMPLATE(BM_Division, digitext::Divide)->Name("BM_Divide")->Apply(QuotientSizes);
BENCHMARK_TEMPLATE(BM_Division, digitext::SmallQuotient)
    ->Name("BM_SmallQuotient")
    ->Apply(QuotientSizes);
BENCHMARK_TEMPLATE(BM_Division, digitext::Remainder)->Name("BM_Remainder")->Apply(QuotientSizes);
BENCHMARK(BM_ScaleUp)->Apply(ScaleUpSizes);
BENCHMARK(BM_ScaleDown)->Apply(ScaleDownSizes);
BENCHMARK(BM_Power)->Apply(PowerSizes);

}  // namespace

BENCHMARK_MAIN();
