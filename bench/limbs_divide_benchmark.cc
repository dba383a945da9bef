// Times the division algorithms of the limb engine on the same operands, so
// that the thresholds of thresholds.h can be read off where two curves
// cross, and the text-to-text shapes the targets speak of:
//   limbs_divide_benchmark --benchmark_filter='Word'        kDivPairsThreshold
//   limbs_divide_benchmark --benchmark_filter='Shape'       long division against Newton
//                                                          (the kDivNewton* constants)
//   limbs_divide_benchmark --benchmark_filter='Reciprocal'  kDivReciprocalBasecase
//   limbs_divide_benchmark --benchmark_filter='Text'        DivRem, text in to text out
// Operands are made outside the timed loop; the long and Newton divisions
// get a fresh copy of the scaled dividend each time (the copy is timed too,
// a few microseconds at the largest size). Multiply is timed at the
// balanced sizes in the same run, to read division as so many products.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "digitext/limbs/divide.h"
#include "digitext/limbs/kernels.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/thresholds.h"

namespace digitext::limbs {
namespace {

using bench::RandomLimbs;

// n random digits from seed, the first a "7".
std::string RandomDigits(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  s[0] = '7';
  return s;
}

std::size_t Arg(const benchmark::State& state, std::size_t i) {
  return static_cast<std::size_t>(state.range(i));
}

// ---- one- and two-limb divisors --------------------------------------------------

// The plain loop DivRemWord uses below kDivPairsThreshold: one hardware
// division per limb. Copied on purpose: DivRemWord runs it only below the
// threshold, and here it is timed at every size to find that threshold.
Limb WordByHardware(Limb* q, const Limb* a, std::size_t n, Limb w) {
  DoubleLimb r = 0;
  for (std::size_t i = n; i-- > 0;) {
    const DoubleLimb x = r * kBase + a[i];
    q[i] = static_cast<Limb>(x / w);
    r = x % w;
  }
  return static_cast<Limb>(r);
}

void WordSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {1, 2, 4, 8, 12, 14, 16, 18, 20, 22, 24, 32, 100, 1000, 3641}) b->Arg(n);
}

void BM_WordByHardware(benchmark::State& state) {
  const std::size_t n = Arg(state, 0);
  const Natural a = RandomLimbs(n, 1);
  Natural q(n);
  Limb w = 987'654'321;
  benchmark::DoNotOptimize(w);  // not a constant the compiler could divide by
  for (auto _ : state) {
    benchmark::DoNotOptimize(WordByHardware(q.data(), a.data(), n, w));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WordByHardware)->Apply(WordSizes);

void BM_DivRemWord(benchmark::State& state) {
  const std::size_t n = Arg(state, 0);
  const Natural a = RandomLimbs(n, 1);
  Natural q(n);
  Limb w = 987'654'321;
  benchmark::DoNotOptimize(w);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DivRemWord(q.data(), a.data(), n, w));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DivRemWord)->Apply(WordSizes);

// A 10-digit and an 18-digit divisor.
void BM_DivRemTwoLimbs(benchmark::State& state) {
  const std::size_t n = Arg(state, 0);
  DoubleLimb d = state.range(1) == 10 ? 9'876'543'210ULL : 987'654'321'987'654'321ULL;
  benchmark::DoNotOptimize(d);
  const Natural a = RandomLimbs(n, 1);
  Natural q(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DivRemTwoLimbs(q.data(), a.data(), n, d));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DivRemTwoLimbs)->ArgsProduct({{2, 8, 100, 3641}, {10, 18}});

// ---- long division and division by a reciprocal -------------------------------------

// A scaled division problem: v of nb limbs with top limb >= kBase / 2, u of
// nb + nq limbs whose top nb limbs are below v.
struct Problem {
  Problem(std::size_t nb, std::size_t nq) : v(RandomLimbs(nb, 2)), u(RandomLimbs(nb + nq, 1)) {
    v[nb - 1] = kBase / 2 + v[nb - 1] / 2;
    u[nb + nq - 1] = v[nb - 1] - 1;
  }
  Natural v, u;
};

template <class F>
void TimeDivision(benchmark::State& state, std::size_t nb, std::size_t nq, F f) {
  const Problem p(nb, nq);
  Natural u = p.u;
  Natural q(nq);
  for (auto _ : state) {
    u = p.u;
    f(q.data(), u.data(), u.size(), p.v.data(), nb);
    benchmark::DoNotOptimize(q.data());
    benchmark::ClobberMemory();
  }
  state.counters["divisor"] = static_cast<double>(nb);
  state.counters["quotient"] = static_cast<double>(nq);
}

// Balanced (2n / n), the unbalanced shapes of a 3,641-limb dividend, and a
// grid of short quotients and divisors where DivRem switches algorithms.
void Shapes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n :
       {8, 12, 16, 20, 24, 32, 40, 48, 64, 80, 100, 128, 200, 300, 455, 600, 911, 1200, 1821}) {
    b->Args({n, n});
  }
  for (std::int64_t nb : {3, 10, 16, 30, 100, 300, 1000, 1820, 2500, 3600, 3640}) {
    b->Args({nb, 3641 - nb});
  }
  for (std::int64_t nb : {8, 12, 16, 24, 32, 48, 64, 100, 1000}) {
    for (std::int64_t nq : {2, 3, 4, 5, 6, 8, 16, 32, 64, 128}) {
      if (nb != nq) b->Args({nb, nq});
    }
  }
}

void BM_ShapeBasic(benchmark::State& state) {
  TimeDivision(state, Arg(state, 0), Arg(state, 1), DivRemBasic);
}
BENCHMARK(BM_ShapeBasic)->Apply(Shapes);

void BM_ShapeNewton(benchmark::State& state) {
  TimeDivision(state, Arg(state, 0), Arg(state, 1), DivRemNewton);
}
BENCHMARK(BM_ShapeNewton)->Apply(Shapes);

// The reciprocal's base case at any length: long division of
// B^(2n) - 1 - B^n A by A.
void BM_ReciprocalByLongDivision(benchmark::State& state) {
  const std::size_t n = Arg(state, 0);
  Natural a = RandomLimbs(n, 2);
  a[n - 1] = kBase / 2 + a[n - 1] / 2;
  Natural u(2 * n);
  Natural x(n);
  for (auto _ : state) {
    std::fill(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(n), kBase - 1);
    for (std::size_t i = 0; i < n; ++i) u[n + i] = kBase - 1 - a[i];
    DivRemBasic(x.data(), u.data(), 2 * n, a.data(), n);
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
}

void ReciprocalSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {4, 8, 12, 13, 14, 15, 16, 20, 24, 32, 48, 64, 128, 455, 911, 1821})
    b->Arg(n);
}
BENCHMARK(BM_ReciprocalByLongDivision)->Apply(ReciprocalSizes);

void BM_Reciprocal(benchmark::State& state) {
  const std::size_t n = Arg(state, 0);
  Natural a = RandomLimbs(n, 2);
  a[n - 1] = kBase / 2 + a[n - 1] / 2;
  Natural x(n);
  for (auto _ : state) {
    Reciprocal(x.data(), a.data(), n);
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Reciprocal)->Apply(ReciprocalSizes);

void BM_Multiply(benchmark::State& state) {
  const std::size_t n = Arg(state, 0);
  const Natural a = RandomLimbs(n, 1);
  const Natural b = RandomLimbs(n, 2);
  Natural out(2 * n);
  for (auto _ : state) {
    Multiply(a.data(), n, b.data(), n, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Multiply)->Arg(100)->Arg(455)->Arg(911)->Arg(1821);

// ---- text in, text out -------------------------------------------------------------

// The quotient's text from the operands' texts, as the public Divide does it
// once its operands are checked: digits a over digits b.
void BM_TextQuotient(benchmark::State& state) {
  const std::string x = RandomDigits(Arg(state, 0), 3);
  const std::string y = RandomDigits(Arg(state, 1), 4);
  for (auto _ : state) {
    Natural q;
    DivRem(FromDigits(x), FromDigits(y), &q, nullptr);
    std::string text = ToCanonicalDigits(q);
    benchmark::DoNotOptimize(text.data());
  }
}

// The remainder's text, as the public Remainder does it.
void BM_TextRemainder(benchmark::State& state) {
  const std::string x = RandomDigits(Arg(state, 0), 3);
  const std::string y = RandomDigits(Arg(state, 1), 4);
  for (auto _ : state) {
    Natural r;
    DivRem(FromDigits(x), FromDigits(y), nullptr, &r);
    std::string text = ToCanonicalDigits(r);
    benchmark::DoNotOptimize(text.data());
  }
}

void TextShapes(benchmark::internal::Benchmark* b) {
  for (std::int64_t digits : {10, 18, 900, 16383, 32760}) b->Args({32766, digits});
}
BENCHMARK(BM_TextQuotient)->Apply(TextShapes);
BENCHMARK(BM_TextRemainder)->Apply(TextShapes);

}  // namespace
}  // namespace digitext::limbs

BENCHMARK_MAIN();
