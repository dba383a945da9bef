// Times each multiplication algorithm of the limb engine on the same
// operands, at the report sizes and around each threshold of thresholds.h,
// so that a threshold can be read off where two curves cross:
//   limbs_multiply_benchmark --benchmark_filter='Karatsuba|Basecase'
// Operands and scratch are made outside the timed loop. The dispatcher
// (Multiply, Square) is timed with its own allocation, as callers see it.
// Large products run beside GMP's on the same values when GMP is found
// (a peer for the benchmark only):
//   limbs_multiply_benchmark --benchmark_filter='Large|Gmp'
#include <benchmark/benchmark.h>

#if defined(DIGITEXT_BENCH_GMP)
#include <gmp.h>
#endif

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/ntt.h"
#include "digitext/limbs/thresholds.h"

namespace digitext::limbs {
namespace {

using bench::RandomLimbs;

// The report sizes, and K-1, K, K+1 around each threshold and its doubles.
void BalancedSizes(benchmark::internal::Benchmark* b) {
  std::vector<std::size_t> sizes = {16, 64, 256, 1000, 1821, 3640};
  for (std::size_t k :
       {kKaratsubaThreshold, kNttThreshold, kSquareKaratsubaThreshold, kSquareNttThreshold}) {
    for (std::size_t s : {k - 1, k, k + 1}) sizes.push_back(s);
  }
  for (std::size_t s :
       std::vector<std::size_t>{8,   12,  20,  24,  28,  32,  40,  48,  80,  100, 128, 150, 180,
                                200, 240, 260, 280, 300, 320, 340, 360, 400, 440, 500, 600, 800}) {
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

// One product by a transform of each length (ntt.h) from 2^9 points up
// (the wrap-around product of two operands of half the length: three
// transforms a prime, the pointwise products and the Chinese remainder
// step), for the plan's estimate of each length's work:
//   limbs_multiply_benchmark --benchmark_filter=NttLength
void NttLengths(benchmark::internal::Benchmark* b) {
  std::vector<std::size_t> lengths;
  for (std::size_t odd : ntt::kOddParts) {
    for (std::size_t n = odd; n <= (std::size_t{1} << 22); n *= 2) {
      if (n >= 512 && ntt::IsTransformLength(n)) lengths.push_back(n);
    }
  }
  std::sort(lengths.begin(), lengths.end());
  for (std::size_t n : lengths) b->Arg(static_cast<std::int64_t>(n));
}

void BM_NttLength(benchmark::State& state) {
  const std::size_t n = Size(state);
  Time(state, n / 2, n / 2, MultiplyWrappedNttItch(n),
       [n](const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out, Limb* scratch) {
         MultiplyWrappedNtt(a, na, b, nb, n, out, scratch);
       });
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_NttLength)->Apply(NttLengths);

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

// Unbalanced shapes by the transform and by the split algorithms, for
// kNttUnbalancedThreshold: b of nb limbs, a three times as long.
void UnbalancedShapes(benchmark::internal::Benchmark* b) {
  for (std::int64_t nb : {120, 150, 180, 200, 220, 240, 260, 300}) b->Args({3 * nb, nb});
}

void BM_NttUnbalanced(benchmark::State& state) {
  const auto na = static_cast<std::size_t>(state.range(0));
  const auto nb = static_cast<std::size_t>(state.range(1));
  Time(state, na, nb, MultiplyNttItch(na, nb), MultiplyNtt);
}
BENCHMARK(BM_NttUnbalanced)->Apply(UnbalancedShapes);

void BM_SplitUnbalanced(benchmark::State& state) {
  const auto na = static_cast<std::size_t>(state.range(0));
  const auto nb = static_cast<std::size_t>(state.range(1));
  Time(state, na, nb, 2 * nb + SplitMultiplyItch(na), MultiplyWithScratch);
}
BENCHMARK(BM_SplitUnbalanced)->Apply(UnbalancedShapes);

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

// ---- Large products, and GMP on the same values --------------------------------------
//
// Operands of a given count of decimal digits, a side. 'Compute' is the
// engine alone (limbs in, limbs out, the output made beforehand); 'Text' is
// digit texts in and out (FromDigits, Multiply, ToDigits). GMP's 'Compute'
// is mpz_mul on values it already holds, its 'Text' mpz_set_str, mpz_mul and
// mpz_get_str into a buffer made beforehand. A square is the product of an
// operand with itself (GMP sees the same operand twice and squares).

std::string DigitsOf(std::size_t digits, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string t(digits, '0');
  for (char& c : t) c = static_cast<char>('0' + rng() % 10);
  t[0] = static_cast<char>('1' + rng() % 9);
  return t;
}

std::size_t Digits(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

void LargeSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t d : {16'383, 30'000, 100'000, 300'000, 1'000'000, 3'000'000, 10'000'000}) {
    b->Arg(d);
  }
  b->Unit(benchmark::kMillisecond);
}

// Sizes 10% apart from 10^5 to 10^7 digits, for the shape of the time curve.
void SweepSizes(benchmark::internal::Benchmark* b) {
  for (double d = 1e5; d < 1.01e7; d *= 1.1) b->Arg(static_cast<std::int64_t>(d));
  b->Unit(benchmark::kMillisecond);
}

void LargeCompute(benchmark::State& state, bool square) {
  const std::size_t digits = Digits(state);
  const Natural a = FromDigits(DigitsOf(digits, 1));
  const Natural b = FromDigits(DigitsOf(digits, 2));
  const Natural& y = square ? a : b;  // the same span: Multiply squares
  std::vector<Limb> out(a.size() + y.size());
  for (auto _ : state) {
    Multiply(a.data(), a.size(), y.data(), y.size(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["digits"] = static_cast<double>(digits);
}

void BM_LargeCompute(benchmark::State& state) { LargeCompute(state, false); }
BENCHMARK(BM_LargeCompute)->Apply(LargeSizes);
void BM_LargeSquareCompute(benchmark::State& state) { LargeCompute(state, true); }
BENCHMARK(BM_LargeSquareCompute)->Apply(LargeSizes);
void BM_SweepCompute(benchmark::State& state) { LargeCompute(state, false); }
BENCHMARK(BM_SweepCompute)->Apply(SweepSizes);

void BM_LargeText(benchmark::State& state) {
  const std::size_t digits = Digits(state);
  const std::string x = DigitsOf(digits, 1);
  const std::string y = DigitsOf(digits, 2);
  for (auto _ : state) {
    const Natural a = FromDigits(x);
    const Natural b = FromDigits(y);
    std::string product = ToCanonicalDigits(Multiply(a, b));
    benchmark::DoNotOptimize(product.data());
  }
  state.counters["digits"] = static_cast<double>(digits);
}
BENCHMARK(BM_LargeText)->Apply(LargeSizes);

#if defined(DIGITEXT_BENCH_GMP)
void GmpCompute(benchmark::State& state, bool square) {
  const std::size_t digits = Digits(state);
  mpz_t a, b, r;
  mpz_inits(a, b, r, nullptr);
  mpz_set_str(a, DigitsOf(digits, 1).c_str(), 10);
  mpz_set_str(b, DigitsOf(digits, 2).c_str(), 10);
  for (auto _ : state) {
    mpz_mul(r, a, square ? a : b);
    benchmark::DoNotOptimize(r[0]._mp_d);
    benchmark::ClobberMemory();
  }
  state.counters["digits"] = static_cast<double>(digits);
  mpz_clears(a, b, r, nullptr);
}

void BM_GmpCompute(benchmark::State& state) { GmpCompute(state, false); }
BENCHMARK(BM_GmpCompute)->Apply(LargeSizes);
void BM_GmpSquareCompute(benchmark::State& state) { GmpCompute(state, true); }
BENCHMARK(BM_GmpSquareCompute)->Apply(LargeSizes);
void BM_GmpSweepCompute(benchmark::State& state) { GmpCompute(state, false); }
BENCHMARK(BM_GmpSweepCompute)->Apply(SweepSizes);

void BM_GmpText(benchmark::State& state) {
  const std::size_t digits = Digits(state);
  const std::string x = DigitsOf(digits, 1);
  const std::string y = DigitsOf(digits, 2);
  std::string out(2 * digits + 2, '\0');
  mpz_t a, b, r;
  mpz_inits(a, b, r, nullptr);
  for (auto _ : state) {
    mpz_set_str(a, x.c_str(), 10);
    mpz_set_str(b, y.c_str(), 10);
    mpz_mul(r, a, b);
    mpz_get_str(out.data(), 10, r);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["digits"] = static_cast<double>(digits);
  mpz_clears(a, b, r, nullptr);
}
BENCHMARK(BM_GmpText)->Apply(LargeSizes);
#endif

}  // namespace
}  // namespace digitext::limbs

BENCHMARK_MAIN();
