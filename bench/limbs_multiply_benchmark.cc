// Times each multiplication algorithm of the limb engine on the same
// operands, at the report sizes and around each threshold of thresholds.h,
// so that a threshold can be read off where two curves cross:
//   limbs_multiply_benchmark --benchmark_filter='Karatsuba|Basecase'
// Operands and scratch are made outside the timed loop. The dispatcher
// (Multiply, Square) is timed with its own allocation, as callers see it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/thresholds.h"

namespace digitext::limbs {
namespace {

using bench::RandomLimbs;

// The report sizes, and K-1, K, K+1 around each threshold and its doubles.
void BalancedSizes(benchmark::internal::Benchmark* b) {
  std::vector<std::size_t> sizes = {16, 64, 256, 1000, 1821, 3640};
  for (std::size_t k : {kKaratsubaThreshold, kToom3Threshold, kNttThreshold,
                        kSquareKaratsubaThreshold, kSquareToom3Threshold, kSquareNttThreshold}) {
    for (std::size_t s : {k - 1, k, k + 1}) sizes.push_back(s);
  }
  for (std::size_t s : std::vector<std::size_t>{8, 12, 20, 24, 28, 32, 40, 48, 80, 100, 128, 150,
                                                200, 300, 400, 500, 600, 800}) {
    sizes.push_back(s);
  }
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  for (std::size_t s : sizes) b->Arg(static_cast<std::int64_t>(s));
}

template <class F>
void Time(benchmark::State& state, std::size_t na, std::size_t nb, std::size_t itch, F f) {
  const Natural a = RandomLimbs(na, 1);
  const Natural b = RandomLimbs(nb, 2);
  std::vector<Limb> out(na + nb);
  std::vector<Limb> scratch(itch + 1);
  for (auto _ : state) {
    f(a.data(), na, b.data(), nb, out.data(), scratch.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["limbs"] = static_cast<double>(na);
}

std::size_t Size(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

void BM_Basecase(benchmark::State& state) {
  const std::size_t n = Size(state);
  Time(state, n, n, 0,
       [](const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out, Limb*) {
         MultiplyBasecase(a, na, b, nb, out);
       });
}
BENCHMARK(BM_Basecase)->Apply(BalancedSizes);

void BM_Karatsuba(benchmark::State& state) {
  const std::size_t n = Size(state);
  Time(state, n, n, SplitMultiplyItch(n), Karatsuba);
}
BENCHMARK(BM_Karatsuba)->Apply(BalancedSizes);

void BM_Toom3(benchmark::State& state) {
  const std::size_t n = Size(state);
  Time(state, n, n, SplitMultiplyItch(n), Toom3);
}
BENCHMARK(BM_Toom3)->Apply(BalancedSizes);

void BM_Ntt(benchmark::State& state) {
  const std::size_t n = Size(state);
  Time(state, n, n, MultiplyNttItch(n, n), MultiplyNtt);
}
BENCHMARK(BM_Ntt)->Apply(BalancedSizes);

void BM_Multiply(benchmark::State& state) {
  const std::size_t n = Size(state);
  Time(state, n, n, 0,
       [](const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out, Limb*) {
         Multiply(a, na, b, nb, out);
       });
}
BENCHMARK(BM_Multiply)->Apply(BalancedSizes);

template <class F>
void TimeSquare(benchmark::State& state, std::size_t itch, F f) {
  const std::size_t n = Size(state);
  const Natural a = RandomLimbs(n, 1);
  std::vector<Limb> out(2 * n);
  std::vector<Limb> scratch(itch + 1);
  for (auto _ : state) {
    f(a.data(), n, out.data(), scratch.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["limbs"] = static_cast<double>(n);
}

void BM_SquareBasecase(benchmark::State& state) {
  TimeSquare(state, 0,
             [](const Limb* a, std::size_t n, Limb* out, Limb*) { SquareBasecase(a, n, out); });
}
BENCHMARK(BM_SquareBasecase)->Apply(BalancedSizes);

void BM_KaratsubaSquare(benchmark::State& state) {
  TimeSquare(state, SplitMultiplyItch(Size(state)), KaratsubaSquare);
}
BENCHMARK(BM_KaratsubaSquare)->Apply(BalancedSizes);

void BM_Toom3Square(benchmark::State& state) {
  TimeSquare(state, SplitMultiplyItch(Size(state)), Toom3Square);
}
BENCHMARK(BM_Toom3Square)->Apply(BalancedSizes);

void BM_SquareNtt(benchmark::State& state) {
  TimeSquare(state, SquareNttItch(Size(state)), SquareNtt);
}
BENCHMARK(BM_SquareNtt)->Apply(BalancedSizes);

void BM_Square(benchmark::State& state) {
  TimeSquare(state, 0, [](const Limb* a, std::size_t n, Limb* out, Limb*) { Square(a, n, out); });
}
BENCHMARK(BM_Square)->Apply(BalancedSizes);

// The wrap-around product modulo B^n - 1 of two operands of n limbs: one
// cyclic transform of n points against the whole product folded.
void BM_WrappedNtt(benchmark::State& state) {
  const std::size_t n = Size(state);
  Time(state, n, n, MultiplyWrappedNttItch(n),
       [](const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out, Limb* scratch) {
         MultiplyWrappedNtt(a, na, b, nb, na, out, scratch);
       });
}
BENCHMARK(BM_WrappedNtt)->RangeMultiplier(2)->Range(64, 8192);

void BM_WrappedFolded(benchmark::State& state) {
  const std::size_t n = Size(state);
  Time(state, n, n, 0,
       [](const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out, Limb*) {
         Multiply(a, na, b, nb, out);
         ReduceWrapped(out, na + nb, na, out);
       });
}
BENCHMARK(BM_WrappedFolded)->RangeMultiplier(2)->Range(64, 8192);

// Unbalanced shapes through the dispatcher: the longer operand is chunked.
void BM_MultiplyUnbalanced(benchmark::State& state) {
  const auto na = static_cast<std::size_t>(state.range(0));
  const auto nb = static_cast<std::size_t>(state.range(1));
  Time(state, na, nb, 0,
       [](const Limb* a, std::size_t n1, const Limb* b, std::size_t n2, Limb* out, Limb*) {
         Multiply(a, n1, b, n2, out);
       });
}
BENCHMARK(BM_MultiplyUnbalanced)
    ->Args({3600, 1})
    ->Args({3600, 2})
    ->Args({3600, 10})
    ->Args({3600, 30})
    ->Args({3600, 100})
    ->Args({3600, 300})
    ->Args({3600, 1000})
    ->Args({3600, 1800});

// Text in, text out at 16,383 digits a side: the routine the targets speak of.
void BM_TextToText(benchmark::State& state) {
  const auto digits = static_cast<std::size_t>(state.range(0));
  std::mt19937_64 rng(3);
  std::string x(digits, '0');
  std::string y(digits, '0');
  for (char& c : x) c = static_cast<char>('0' + rng() % 10);
  for (char& c : y) c = static_cast<char>('0' + rng() % 10);
  x[0] = y[0] = '7';
  for (auto _ : state) {
    const Natural a = FromDigits(x);
    const Natural b = FromDigits(y);
    std::string product = ToCanonicalDigits(Multiply(a, b));
    benchmark::DoNotOptimize(product.data());
  }
}
BENCHMARK(BM_TextToText)->Arg(1000)->Arg(10000)->Arg(16383);

}  // namespace
}  // namespace digitext::limbs

BENCHMARK_MAIN();
