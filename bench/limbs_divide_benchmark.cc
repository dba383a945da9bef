// Times the division algorithms of the limb engine on the same operands, so
// that the thresholds of thresholds.h can be read off where two curves
// cross, and the division of digit texts, text in to text out, beside GMP
// on the same values:
//   limbs_divide_benchmark --benchmark_filter='Word|Mod'     kDivPairsThreshold,
//                                                           kModChainsThreshold
//   limbs_divide_benchmark --benchmark_filter='Shape'       long division against Newton
//                                                           (the kDivNewton* constants)
//   limbs_divide_benchmark --benchmark_filter='Short'       long division in limbs against
//                                                           pairs of limbs (kDivShortLimbs)
//   limbs_divide_benchmark --benchmark_filter='Reciprocal'  kDivReciprocalBasecase
//   limbs_divide_benchmark --benchmark_filter='Text'        QuotientDigits, RemainderDigits
//   limbs_divide_benchmark --benchmark_filter='Gmp'         the same shapes in GMP
//   limbs_divide_benchmark --benchmark_filter='Large'       2n / n digits, 10^5 to 10^7
//   limbs_divide_benchmark --benchmark_filter='Ladder'      2n / n from 10^5 to 10^7 by 5%
//   limbs_divide_benchmark --benchmark_filter='Huge'        10^8 digits by 5 10^7
// Operands are made outside the timed loop; the long and Newton divisions
// get a fresh copy of the scaled dividend each time (the copy is timed too,
// a few microseconds at the largest size). Multiply is timed at the
// balanced sizes in the same run, to read division as so many products.
//
// GMP (when the build finds it): 'Gmp...Compute' is mpz_tdiv_q or mpz_tdiv_r
// on values GMP already holds; 'Gmp...Text' adds mpz_set_str of both texts
// and mpz_get_str of the result into a buffer made once, which is what
// QuotientDigits and RemainderDigits do in limbs. Compare a 'Text' row with
// the 'Gmp' rows of the same arguments, run with
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=9 on
// one pinned core.
//
// The 'Large' and 'Huge' rows report peak_bytes_per_digit: the most heap
// the call held at once beyond what it started with (counted by the
// operator new of this binary), over the dividend's digits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "digitext/limbs/divide.h"
#include "digitext/limbs/kernels.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/thresholds.h"

#if defined(DIGITEXT_BENCH_GMP)
#include <gmp.h>
#endif

// ---- Heap accounting ---------------------------------------------------------------

namespace {
// Counted only while g_counting is set (the 'Large' rows, one thread), so
// that the other rows pay one test of a flag.
bool g_counting = false;
std::size_t g_heap_now = 0;
std::size_t g_heap_peak = 0;

void* Counted(std::size_t n) {
  // The block's size in front of it, 16 bytes to keep the alignment.
  void* p = std::malloc(n + 16);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  if (g_counting) {
    g_heap_now += n;
    g_heap_peak = std::max(g_heap_peak, g_heap_now);
  }
  return static_cast<char*>(p) + 16;
}

void Uncounted(void* p) {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - 16;
  if (g_counting) g_heap_now -= *static_cast<std::size_t*>(block);
  std::free(block);
}
}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace digitext::limbs {
namespace {

using bench::RandomLimbs;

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
DoubleLimb TwoLimbDivisor(const benchmark::State& state) {
  DoubleLimb d = state.range(1) == 10 ? 9'876'543'210ULL : 987'654'321'987'654'321ULL;
  benchmark::DoNotOptimize(d);
  return d;
}

void BM_DivRemTwoLimbs(benchmark::State& state) {
  const std::size_t n = Arg(state, 0);
  const DoubleLimb d = TwoLimbDivisor(state);
  const Natural a = RandomLimbs(n, 1);
  Natural q(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DivRemTwoLimbs(q.data(), a.data(), n, d));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DivRemTwoLimbs)->ArgsProduct({{2, 8, 100, 3641}, {10, 18}});

// The remainder alone: one chain below kModChainsThreshold, several from it.
void BM_ModTwoLimbs(benchmark::State& state) {
  const std::size_t n = Arg(state, 0);
  const DoubleLimb d = TwoLimbDivisor(state);
  const Natural a = RandomLimbs(n, 1);
  for (auto _ : state) benchmark::DoNotOptimize(ModTwoLimbs(a.data(), n, d));
}
BENCHMARK(BM_ModTwoLimbs)
    ->ArgsProduct({{8, 32, 64, 128, 192, 256, 320, 384, 512, 1000, 3641}, {10, 18}});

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
  for (std::int64_t nb : {3, 10, 16, 30, 100, 300, 522, 556, 1000, 1820, 2500, 3600, 3640}) {
    b->Args({nb, 3641 - nb});
  }
  // The guess products' lengths around kDivFixedFactorThreshold.
  for (std::int64_t nb : {100, 200, 320, 400, 500, 640, 800}) b->Args({nb, 3000});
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
  TimeDivision(state, Arg(state, 0), Arg(state, 1),
               [](Limb* q, Limb* u, std::size_t nu, const Limb* v, std::size_t nv) {
                 DivRemNewton(q, u, nu, v, nv);
               });
}
BENCHMARK(BM_ShapeNewton)->Apply(Shapes);

// Long division of unscaled operands as DivRem runs it below
// kDivShortLimbs dividend limbs: in limbs (DivRemBasic on a copy with a
// zero limb on top) against in pairs of limbs (DivRemShort), dividend /
// divisor limbs.
void ShortShapes(benchmark::internal::Benchmark* b) {
  for (std::int64_t na : {6, 12, 24, 32, 48, 64}) {
    for (std::int64_t nb : {std::int64_t{3}, na / 2, na - 2}) {
      if (nb >= 3) b->Args({na, nb});
    }
  }
}

void BM_ShortLimbs(benchmark::State& state) {
  const std::size_t na = Arg(state, 0), nb = Arg(state, 1);
  const Natural a = RandomLimbs(na, 1), b = RandomLimbs(nb, 2);
  Natural u(na + 1), q(na - nb + 1);
  for (auto _ : state) {
    std::copy(a.begin(), a.end(), u.begin());
    u[na] = 0;
    DivRemBasic(q.data(), u.data(), na + 1, b.data(), nb);
    benchmark::DoNotOptimize(q.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShortLimbs)->Apply(ShortShapes);

#if defined(__SIZEOF_INT128__)
void BM_ShortPairs(benchmark::State& state) {
  const std::size_t na = Arg(state, 0), nb = Arg(state, 1);
  const Natural a = RandomLimbs(na, 1), b = RandomLimbs(nb, 2);
  Natural q(na - nb + 1), r(nb);
  for (auto _ : state) {
    DivRemShort(a.data(), na, b.data(), nb, q.data(), r.data());
    benchmark::DoNotOptimize(q.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShortPairs)->Apply(ShortShapes);
#endif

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
  for (std::int64_t n : {4, 8, 12, 13, 14, 15, 16, 20, 24, 32, 48, 64, 128, 455, 911, 1821}) {
    b->Arg(n);
  }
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
BENCHMARK(BM_Multiply)->Arg(100)->Arg(455)->Arg(911)->Arg(1821)->Arg(11112)->Arg(111112);

// ---- text in, text out -------------------------------------------------------------

// The dividend: n random digits, the first 5..9; the divisor: 1..4.
std::string Dividend(const benchmark::State& state) { return bench::High(state.range(0), 3); }
std::string Divisor(const benchmark::State& state) { return bench::Low(state.range(1), 4); }

void BM_TextQuotient(benchmark::State& state) {
  const std::string x = Dividend(state);
  const std::string y = Divisor(state);
  for (auto _ : state) {
    std::string text = QuotientDigits(x, y);
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_TextRemainder(benchmark::State& state) {
  const std::string x = Dividend(state);
  const std::string y = Divisor(state);
  for (auto _ : state) {
    std::string text = RemainderDigits(x, y);
    benchmark::DoNotOptimize(text.data());
  }
}

// The quotient by a divisor of up to 18 digits the way QuotientDigits
// takes it below kDivStreamDigits: all the limbs read, divided, then all
// written ('Stream': this against BM_TextQuotient across the threshold).
void BM_TextQuotientThroughLimbs(benchmark::State& state) {
  const std::string x = Dividend(state);
  const std::string y = Divisor(state);
  // The limbs on the stack, as QuotientDigits has them.
  constexpr std::size_t kMost = LimbsFor(32766);
  if (x.size() > 32766) state.SkipWithError("dividend too long");
  for (auto _ : state) {
    Limb a[kMost];
    Limb q[kMost];
    const std::size_t na = FromDigits(x, a);
    DoubleLimb d = 0;
    for (const char c : y) d = d * 10 + static_cast<DoubleLimb>(c - '0');
    DivRemTwoLimbs(q, a, na, d);
    std::string text = ToCanonicalDigits(q, na);
    benchmark::DoNotOptimize(text.data());
  }
}

void StreamShapes(benchmark::internal::Benchmark* b) {
  for (std::int64_t digits : {100, 200, 300, 450, 600, 900, 1500, 3000, 32766}) {
    for (std::int64_t divisor : {1, 10, 18}) b->Args({digits, divisor});
  }
}
BENCHMARK(BM_TextQuotientThroughLimbs)->Apply(StreamShapes)->Name("BM_StreamThroughLimbs");
BENCHMARK(BM_TextQuotient)->Apply(StreamShapes)->Name("BM_StreamByBlocks");

// The shapes the routines' targets name: 100 / 50 digits, the longest
// dividend a routine takes by 1 to 32,760 digits (4,700 and 5,000 among
// the slowest).
void TextShapes(benchmark::internal::Benchmark* b) {
  b->Args({100, 50});
  for (std::int64_t digits : {1, 10, 18, 900, 4700, 5000, 16383, 32760}) b->Args({32766, digits});
}
BENCHMARK(BM_TextQuotient)->Apply(TextShapes);
BENCHMARK(BM_TextRemainder)->Apply(TextShapes);

// 2n digits by n: 10^5, 10^6 and 10^7, with neighbours 10% apart.
void LargeShapes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {100000, 110000, 1000000, 1100000, 10000000, 11000000}) {
    b->Args({2 * n, n});
  }
  b->Unit(benchmark::kMillisecond);
}

template <class F>
void TimeLarge(benchmark::State& state, F f) {
  const std::string x = Dividend(state);
  const std::string y = Divisor(state);
  std::size_t peak = 0;
  for (auto _ : state) {
    // Blocks freed in the call but made before it would count below zero:
    // the call makes and frees its own, and the text it returns.
    g_heap_now = g_heap_peak = 0;
    g_counting = true;
    std::string text = f(x, y);
    g_counting = false;
    benchmark::DoNotOptimize(text.data());
    peak = std::max(peak, g_heap_peak);
  }
  state.counters["peak_bytes_per_digit"] =
      static_cast<double>(peak) / static_cast<double>(x.size());
}

void BM_LargeQuotient(benchmark::State& state) { TimeLarge(state, QuotientDigits); }
void BM_LargeRemainder(benchmark::State& state) { TimeLarge(state, RemainderDigits); }
BENCHMARK(BM_LargeQuotient)->Apply(LargeShapes);
BENCHMARK(BM_LargeRemainder)->Apply(LargeShapes);

// 2n / n digits for n from 10^5 to 10^7 in steps of 5%: no time may pass
// 1.3 times that of a size 10% shorter ('Ladder').
void LadderShapes(benchmark::internal::Benchmark* b) {
  for (double n = 1e5; n <= 1.0001e7; n *= 1.05) {
    const auto digits = static_cast<std::int64_t>(n);
    b->Args({2 * digits, digits});
  }
  b->Unit(benchmark::kMillisecond);
}
void BM_LadderQuotient(benchmark::State& state) { TimeLarge(state, QuotientDigits); }
void BM_LadderRemainder(benchmark::State& state) { TimeLarge(state, RemainderDigits); }
BENCHMARK(BM_LadderQuotient)->Apply(LadderShapes);
BENCHMARK(BM_LadderRemainder)->Apply(LadderShapes);

void HugeShapes(benchmark::internal::Benchmark* b) {
  b->Args({100000000, 50000000})->Unit(benchmark::kSecond)->Iterations(1);
}
void BM_HugeQuotient(benchmark::State& state) { TimeLarge(state, QuotientDigits); }
BENCHMARK(BM_HugeQuotient)->Apply(HugeShapes);

// ---- GMP on the same values ------------------------------------------------------------

#if defined(DIGITEXT_BENCH_GMP)
struct GmpOperands {
  explicit GmpOperands(const benchmark::State& state) : x(Dividend(state)), y(Divisor(state)) {
    mpz_inits(a, b, result, nullptr);
    mpz_set_str(a, x.c_str(), 10);
    mpz_set_str(b, y.c_str(), 10);
    text.resize(x.size() + 2);
  }
  ~GmpOperands() { mpz_clears(a, b, result, nullptr); }
  GmpOperands(const GmpOperands&) = delete;
  GmpOperands& operator=(const GmpOperands&) = delete;

  std::string x, y;
  mpz_t a, b, result;
  std::vector<char> text;
};

using GmpDivision = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr);

void GmpCompute(benchmark::State& state, GmpDivision f) {
  GmpOperands g(state);
  for (auto _ : state) {
    f(g.result, g.a, g.b);
    benchmark::ClobberMemory();
  }
}

void GmpText(benchmark::State& state, GmpDivision f) {
  GmpOperands g(state);
  for (auto _ : state) {
    mpz_set_str(g.a, g.x.c_str(), 10);
    mpz_set_str(g.b, g.y.c_str(), 10);
    f(g.result, g.a, g.b);
    benchmark::DoNotOptimize(mpz_get_str(g.text.data(), 10, g.result));
    benchmark::ClobberMemory();
  }
}

void BM_GmpQuotientCompute(benchmark::State& state) { GmpCompute(state, mpz_tdiv_q); }
void BM_GmpRemainderCompute(benchmark::State& state) { GmpCompute(state, mpz_tdiv_r); }
void BM_GmpQuotientText(benchmark::State& state) { GmpText(state, mpz_tdiv_q); }
void BM_GmpRemainderText(benchmark::State& state) { GmpText(state, mpz_tdiv_r); }
BENCHMARK(BM_GmpQuotientCompute)->Apply(TextShapes);
BENCHMARK(BM_GmpRemainderCompute)->Apply(TextShapes);
BENCHMARK(BM_GmpQuotientText)->Apply(TextShapes);
BENCHMARK(BM_GmpRemainderText)->Apply(TextShapes);

void BM_LargeGmpQuotientCompute(benchmark::State& state) { GmpCompute(state, mpz_tdiv_q); }
void BM_LargeGmpRemainderCompute(benchmark::State& state) { GmpCompute(state, mpz_tdiv_r); }
void BM_LargeGmpQuotientText(benchmark::State& state) { GmpText(state, mpz_tdiv_q); }
BENCHMARK(BM_LargeGmpQuotientCompute)->Apply(LargeShapes);
BENCHMARK(BM_LargeGmpRemainderCompute)->Apply(LargeShapes);
BENCHMARK(BM_LargeGmpQuotientText)->Apply(LargeShapes);
#endif

}  // namespace
}  // namespace digitext::limbs

BENCHMARK_MAIN();
