// digitext's routines of any length side by side with GMP at 10^5 to 10^7
// digits, in one run, text in to text out; the linear routines beside one
// pass over the same bytes; time against size, 10% apart, for the plot;
// the peak memory of one call; and the operands and results that
// compare_decimal.py times Python's decimal on.
//
// The references of a case, all timed in the same interleaved rounds:
//   GMP end to end  mpz_set_str of each operand, the operation, mpz_get_str
//                   of the result into a buffer made beforehand (a truth
//                   value for the comparisons);
//   GMP compute     the operation alone, on values converted beforehand;
//   memory pass     (Add, Subtract, the comparisons and tests, scaling) the
//                   least a routine of texts must do (bench/bars.h): a new
//                   std::string of the result's length and one vectorised
//                   loop over the operands' bytes (Add: out[i] = a[i] +
//                   b[i] - '0', no carries; Subtract likewise), memcmp for
//                   the comparisons, an OR of every byte for IsZero, memcpy
//                   for the scaling.
// Before any timing, digitext's result is checked against GMP's; a mismatch
// ends the run with exit status 1.
//
// Operands for a size n (random digits from fixed seeds, bench_support.h):
//   Multiply n x n; Divide, SmallQuotient, Remainder 2n / n; Power "7" ^ e
//   with a result of n digits; Add n + n; Subtract n - n, the first the
//   greater; IsGreater, IsLess two n-digit texts differing in the last digit;
//   IsEqual two equal texts held apart; IsZero n - 1 zeros and a "1";
//   ScaleUp n digits by n; ScaleDown 2n digits by n.
//
// Modes (markdown on stdout, progress on stderr):
//   compare_unbounded [--sizes=100000,1000000,10000000] [--routines=A,B]
//                     [--rounds=5]               the side-by-side tables
//   compare_unbounded --short                    every routine at a few sizes
//                                                that cross the engine's
//                                                thresholds, checked, one round
//   compare_unbounded --sweep=10000:10000000 [--step=1.1] [--routines=A,B]
//                     [--rounds=3] [--out=FILE]  time against size, a TSV
//                                                for bench/plot and a summary
//                                                (Multiply, Divide, Power, Add
//                                                unless --routines says)
//   compare_unbounded --memory [--digits=10000000]
//                                                peak memory of one call per
//                                                routine, each in a process
//                                                of its own (--peak below)
//   compare_unbounded --peak=ROUTINE --side=digitext|gmp --digits=N
//                                                one call; prints its peak
//   compare_unbounded --emit=DIR --digits=N      operands and digitext's
//                                                results, for compare_decimal.py
//   compare_unbounded --time=ROUTINE --digits=N [--rounds=1]
//                                                digitext alone, in batches of
//                                                at least 20 ms after a warm-up:
//                                                the median nanoseconds a call
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bars.h"
#include "bench/bench_support.h"
#include "bench/comparison.h"
#include "bench/timing.h"
#include "digitext/unbounded/unbounded.h"

// The routines of any length under test.
namespace ub = digitext::unbounded;

// ---- Heap accounting ------------------------------------------------------------
//
// Every allocation of the process goes through these, and counts its usable
// size; --peak reads the high-water mark of one call. The library allocates
// only through operator new (std::string, std::vector); GMP's allocations
// are counted through mp_set_memory_functions.

namespace {

std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  const auto n = static_cast<std::int64_t>(malloc_usable_size(p));
  const std::int64_t live = g_live.fetch_add(n, std::memory_order_relaxed) + n;
  std::int64_t peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return p;
}

void Uncounted(void* p) {
  if (p == nullptr) return;
  g_live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

void* AlignedCounted(std::size_t n, std::align_val_t al) {
  const auto a = static_cast<std::size_t>(al);
  return Counted(std::aligned_alloc(a, (std::max<std::size_t>(n, 1) + a - 1) / a * a));
}

}  // namespace

void* operator new(std::size_t n) { return Counted(std::malloc(n == 0 ? 1 : n)); }
void* operator new[](std::size_t n) { return Counted(std::malloc(n == 0 ? 1 : n)); }
void* operator new(std::size_t n, std::align_val_t al) { return AlignedCounted(n, al); }
void* operator new[](std::size_t n, std::align_val_t al) { return AlignedCounted(n, al); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Uncounted(p); }

namespace {

void* GmpAllocate(std::size_t n) { return Counted(std::malloc(n)); }
void* GmpReallocate(void* p, std::size_t, std::size_t n) {
  const auto old = static_cast<std::int64_t>(malloc_usable_size(p));
  void* q = std::realloc(p, n);
  if (q == nullptr) throw std::bad_alloc();
  g_live.fetch_sub(old, std::memory_order_relaxed);
  return Counted(q);
}
void GmpFree(void* p, std::size_t) { Uncounted(p); }

using digitext::bench::Abbreviated;
using digitext::bench::Against;
using digitext::bench::AgainstName;
using digitext::bench::Batch;
using digitext::bench::Canonical;
using digitext::bench::FormatRatio;
using digitext::bench::FormatTime;
using digitext::bench::Grouped;
using digitext::bench::High;
using digitext::bench::Low;
using digitext::bench::PassAllZeros;
using digitext::bench::PassDifference;
using digitext::bench::PassSum;
using digitext::bench::Plan;

[[noreturn]] void Fail(const std::string& message) {
  digitext::bench::Stop("compare_unbounded", message);
}

// ---- The cases ----------------------------------------------------------------------

struct Mpz {
  mpz_t z;
  Mpz() { mpz_init(z); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(z); }
};

// A case's operands and GMP's working storage. The end-to-end side loads
// into x, y and writes r; the compute side works on cx, cy (loaded once)
// into cr; ten is 10^count for the scaling.
struct State {
  std::string a, b;
  std::size_t count = 0;
  unsigned long exponent = 0;
  Mpz x, y, r, cx, cy, cr, ten;
  std::vector<char> out;
};

// One call of each side; the text sides return their result (a truth value
// as "-1" or "0").
struct Case {
  std::string routine;
  std::int64_t n = 0;
  std::string shape;
  std::function<std::string()> digitext;
  std::function<std::string()> gmp_end_to_end;
  std::function<void()> gmp_compute;
  std::function<void()> pass;  // empty for the routines without one
  // GMP end to end with the result's text in a buffer of GMP's own, made
  // and freed in the call: the side whose memory is measured.
  std::function<void()> gmp_end_to_end_allocating;
  std::shared_ptr<const State> state;  // the operands
};

const char* const kRoutines[] = {"Multiply",  "Divide",    "SmallQuotient", "Remainder",
                                 "Power",     "Add",       "Subtract",      "IsGreater",
                                 "IsLess",    "IsEqual",   "IsZero",        "ScaleUp",
                                 "ScaleDown", "Magnitude", "IsEven",        "IsOdd"};
// The routines the tables time (the last three take constant time).
constexpr int kTimedRoutines = 13;

void Load(mpz_ptr z, const std::string& t) {
  if (!digitext::bench::LoadGmp(z, t)) Fail("mpz_set_str refused " + Abbreviated(t));
}

std::string Truth(digitext::TruthValue t) { return t == digitext::kTrue ? "-1" : "0"; }
std::string Truth(bool t) { return t ? "-1" : "0"; }

// compute_side: load the values the GMP compute side works on (two
// conversions, seconds at 10^7 digits; not wanted for one call's memory).
Case MakeCase(const std::string& routine, std::int64_t n, bool compute_side = true) {
  auto s = std::make_shared<State>();
  Case c;
  c.routine = routine;
  c.n = n;
  const std::string size = Grouped(n);
  // Operands, and GMP's op on (result, x, y) for the text routines.
  std::function<void(mpz_ptr, mpz_srcptr, mpz_srcptr)> op;
  std::function<bool(mpz_srcptr, mpz_srcptr)> test;
  std::function<std::string(const State&)> ours;
  if (routine == "Multiply") {
    s->a = Canonical(n, 1);
    s->b = Canonical(n, 2);
    c.shape = size + " x " + size;
    op = mpz_mul;
    ours = [](const State& t) { return ub::Multiply(t.a, t.b); };
  } else if (routine == "Divide" || routine == "SmallQuotient" || routine == "Remainder") {
    s->a = High(2 * n, 1);
    s->b = Low(n, 2);
    c.shape = Grouped(2 * n) + " / " + size;
    if (routine == "Remainder") {
      op = mpz_tdiv_r;
      ours = [](const State& t) { return ub::Remainder(t.a, t.b); };
    } else {
      op = mpz_tdiv_q;
      ours = routine == "Divide" ? [](const State& t) { return ub::Divide(t.a, t.b); }
                                 : [](const State& t) { return ub::SmallQuotient(t.a, t.b); };
    }
  } else if (routine == "Power") {
    // "7" ^ e has floor(e log10 7) + 1 digits: n, or one fewer.
    s->exponent = static_cast<unsigned long>(static_cast<double>(n) / std::log10(7.0));
    s->a = "7";
    s->b = std::to_string(s->exponent);
    c.shape = "\"7\" ^ \"" + s->b + "\"";
    op = [](mpz_ptr r, mpz_srcptr x, mpz_srcptr y) { mpz_pow_ui(r, x, mpz_get_ui(y)); };
    ours = [](const State& t) { return ub::Power(t.a, t.b); };
  } else if (routine == "Add") {
    s->a = Canonical(n, 1);
    s->b = Canonical(n, 2);
    c.shape = size + " + " + size;
    op = mpz_add;
    ours = [](const State& t) { return ub::Add(t.a, t.b); };
    c.pass = [s] { benchmark::DoNotOptimize(PassSum(s->a, s->b)); };
  } else if (routine == "Subtract") {
    s->a = High(n, 1);
    s->b = Low(n, 2);
    c.shape = size + " - " + size;
    op = mpz_sub;
    ours = [](const State& t) { return ub::Subtract(t.a, t.b); };
    c.pass = [s] { benchmark::DoNotOptimize(PassDifference(s->a, s->b)); };
  } else if (routine == "IsGreater" || routine == "IsLess" || routine == "IsEqual") {
    s->a = Canonical(n, 3);
    s->b = s->a;
    c.shape = size + " vs " + size;
    if (routine == "IsEqual") {
      test = [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) == 0; };
      ours = [](const State& t) { return Truth(ub::IsEqual(t.a, t.b)); };
    } else {
      s->a.back() = '7';
      s->b.back() = '3';
      c.shape += ", last digit";
      if (routine == "IsGreater") {
        test = [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) > 0; };
        ours = [](const State& t) { return Truth(ub::IsGreater(t.a, t.b)); };
      } else {
        test = [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) < 0; };
        ours = [](const State& t) { return Truth(ub::IsLess(t.a, t.b)); };
      }
    }
    c.pass = [s] { benchmark::DoNotOptimize(std::memcmp(s->a.data(), s->b.data(), s->a.size())); };
  } else if (routine == "IsZero") {
    s->a = std::string(static_cast<std::size_t>(n - 1), '0') + "1";
    s->b = "0";
    c.shape = size + ", zeros then 1";
    test = [](mpz_srcptr x, mpz_srcptr) { return mpz_sgn(x) == 0; };
    ours = [](const State& t) { return Truth(ub::IsZero(t.a)); };
    c.pass = [s] { benchmark::DoNotOptimize(PassAllZeros(s->a)); };
  } else if (routine == "ScaleUp" || routine == "ScaleDown") {
    const bool up = routine == "ScaleUp";
    s->a = Canonical(up ? n : 2 * n, 4);
    s->count = static_cast<std::size_t>(n);
    mpz_ui_pow_ui(s->ten.z, 10, s->count);
    s->b = "0";
    c.shape = Grouped(static_cast<std::int64_t>(s->a.size())) + " by " + size;
    if (up) {
      op = [s](mpz_ptr r, mpz_srcptr x, mpz_srcptr) { mpz_mul(r, x, s->ten.z); };
      ours = [](const State& t) { return ub::ScaleUp(t.a, t.count); };
      c.pass = [s] {
        std::string r(s->a.size() + s->count, '0');
        std::memcpy(r.data(), s->a.data(), s->a.size());
        benchmark::DoNotOptimize(r);
      };
    } else {
      op = [s](mpz_ptr r, mpz_srcptr x, mpz_srcptr) { mpz_tdiv_q(r, x, s->ten.z); };
      ours = [](const State& t) { return ub::ScaleDown(t.a, t.count); };
      c.pass = [s] { benchmark::DoNotOptimize(std::string(s->a.data(), s->a.size() - s->count)); };
    }
  } else if (routine == "Magnitude" || routine == "IsEven" || routine == "IsOdd") {
    s->a = Canonical(n, 5);
    s->b = "0";
    c.shape = size;
    if (routine == "Magnitude") {
      // Exact: mpz_sizeinbase may count one digit too many.
      op = [](mpz_ptr r, mpz_srcptr x, mpz_srcptr) {
        const std::size_t k = mpz_sizeinbase(x, 10);
        mpz_ui_pow_ui(r, 10, static_cast<unsigned long>(k - 1));
        mpz_set_ui(r, static_cast<unsigned long>(mpz_cmp(x, r) < 0 ? k - 2 : k - 1));
      };
      ours = [](const State& t) { return std::to_string(ub::Magnitude(t.a)); };
    } else {
      const bool even = routine == "IsEven";
      test = [even](mpz_srcptr x, mpz_srcptr) {
        return even ? mpz_even_p(x) != 0 : mpz_odd_p(x) != 0;
      };
      ours = [even](const State& t) { return Truth(even ? ub::IsEven(t.a) : ub::IsOdd(t.a)); };
    }
  } else {
    Fail("no routine named " + routine);
  }

  c.state = s;
  c.digitext = [s, ours] { return ours(*s); };
  if (op) {
    c.gmp_end_to_end = [s, op] {
      Load(s->x.z, s->a);
      Load(s->y.z, s->b);
      op(s->r.z, s->x.z, s->y.z);
      s->out.resize(mpz_sizeinbase(s->r.z, 10) + 2);
      return std::string(mpz_get_str(s->out.data(), 10, s->r.z));
    };
    c.gmp_end_to_end_allocating = [s, op] {
      Load(s->x.z, s->a);
      Load(s->y.z, s->b);
      op(s->r.z, s->x.z, s->y.z);
      char* text = mpz_get_str(nullptr, 10, s->r.z);
      benchmark::DoNotOptimize(text);
      void (*release)(void*, std::size_t) = nullptr;
      mp_get_memory_functions(nullptr, nullptr, &release);
      release(text, std::strlen(text) + 1);
    };
    c.gmp_compute = [s, op] {
      op(s->cr.z, s->cx.z, s->cy.z);
      benchmark::DoNotOptimize(s->cr.z->_mp_d);
    };
  } else {
    c.gmp_end_to_end = [s, test] {
      Load(s->x.z, s->a);
      Load(s->y.z, s->b);
      return Truth(test(s->x.z, s->y.z));
    };
    c.gmp_end_to_end_allocating = [s, test] {
      Load(s->x.z, s->a);
      Load(s->y.z, s->b);
      benchmark::DoNotOptimize(test(s->x.z, s->y.z));
    };
    c.gmp_compute = [s, test] { benchmark::DoNotOptimize(test(s->cx.z, s->cy.z)); };
  }
  // The compute side's values, and the output buffer as large as any
  // result needs, are made beforehand.
  if (compute_side) {
    Load(s->cx.z, s->a);
    Load(s->cy.z, s->b);
  }
  s->out.reserve(s->a.size() + s->b.size() + s->count + 2);
  return c;
}

// ---- Goals ------------------------------------------------------------------------

// The goals of the routines of any length: digitext's median time over the
// reference's, at most `at_most`, for the routines listed, at sizes from
// `from_digits` on (or at `only_digits` alone).
struct Goal {
  const char* routines;  // comma-separated
  Against reference;
  double at_most;
  std::int64_t from_digits;
  std::int64_t only_digits;
  const char* source;
};

constexpr Goal kGoals[] = {
    {"Multiply", Against::kGmpCompute, 1.5, 0, 0, "issue 11"},
    {"Multiply", Against::kGmpEndToEnd, 0.15, 1000000, 0, "issue 11"},
    {"Divide,Remainder", Against::kGmpCompute, 2.5, 0, 0, "issue 11"},
    {"Divide,Remainder", Against::kGmpEndToEnd, 0.3, 1000000, 0, "issue 11"},
    {"Power", Against::kGmpCompute, 2.0, 0, 1000000, "issue 11 (a result of 10^6 digits)"},
    {"Add,Subtract,IsGreater,IsLess,IsEqual,ScaleUp,ScaleDown", Against::kMemoryPass, 3.0, 0, 0,
     "issue 11 (add, subtract, compare, scaling)"},
};

// Time against size, 10% apart: no step from one size to the next larger
// than this (issue 11).
constexpr double kLargestStep = 1.3;

bool Lists(const char* list, const std::string& routine) {
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item == routine) return true;
  }
  return false;
}

// ---- Options ------------------------------------------------------------------------

struct Options {
  std::vector<std::int64_t> sizes = {100000, 1000000, 10000000};
  std::vector<std::string> routines;  // empty: all that the mode takes
  int rounds = 5;
  double min_seconds = 0.1;
  bool short_mode = false;
  std::string sweep;  // "LO:HI"
  double step = 1.1;
  std::string out = "sweep.tsv";
  bool memory = false;
  std::string peak;
  std::string side = "digitext";
  std::int64_t digits = 10000000;
  std::string emit;
  std::string time;
};

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

std::int64_t Number(const std::string& t) {
  // 1e6 and 1000000 alike.
  const double v = std::strtod(t.c_str(), nullptr);
  if (!(v >= 1) || v > 1e9) Fail("not a size: " + t);
  return std::llround(v);
}

std::vector<std::string> RoutinesOf(const Options& options, int count) {
  if (!options.routines.empty()) return options.routines;
  return std::vector<std::string>(std::begin(kRoutines), std::begin(kRoutines) + count);
}

// ---- The side-by-side tables ------------------------------------------------------

// Runs each side once, checks digitext's result against GMP's, and returns
// how long the two took (a warm-up for the timing).
std::vector<double> Check(const Case& c) {
  const auto t0 = digitext::bench::Clock::now();
  const std::string ours = c.digitext();
  const auto t1 = digitext::bench::Clock::now();
  const std::string theirs = c.gmp_end_to_end();
  const auto t2 = digitext::bench::Clock::now();
  if (ours != theirs) {
    Fail("MISMATCH: " + c.routine + " " + c.shape + ": digitext gives " + Abbreviated(ours) + " (" +
         Grouped(static_cast<std::int64_t>(ours.size())) + " characters), GMP " +
         Abbreviated(theirs) + " (" + Grouped(static_cast<std::int64_t>(theirs.size())) +
         " characters)");
  }
  return {std::chrono::duration<double>(t1 - t0).count(),
          std::chrono::duration<double>(t2 - t1).count()};
}

Batch Calls(std::function<void()> f) {
  return [f = std::move(f)](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) f();
  };
}
Batch TextCalls(std::function<std::string()> f) {
  return [f = std::move(f)](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) {
      std::string s = f();
      benchmark::DoNotOptimize(s);
    }
  };
}

int RunTables(const Options& options) {
  const bool short_mode = options.short_mode;
  Plan plan;
  plan.batch_seconds = short_mode ? 0 : 0.005;
  plan.min_rounds = short_mode ? 1 : options.rounds;
  plan.min_seconds = short_mode ? 0 : options.min_seconds;
  plan.max_seconds = 300;
  std::printf("## digitext beyond 32,767 digits and GMP %s\n\n", gmp_version);
  if (short_mode) {
    std::printf(
        "Short mode: every result checked against GMP's; the times are of one round and are\n"
        "no figures.\n\n");
  } else {
    std::printf(
        "Median time of one call over at least %d interleaved rounds (each side at least %.0f ms\n"
        "in all); ratio = digitext / the reference. Every result was checked equal to GMP's\n"
        "first. Goals from the table in bench/compare_unbounded.cc.\n\n",
        plan.min_rounds, plan.min_seconds * 1e3);
  }
  std::printf(
      "| routine | operands (digits) | digitext | GMP end to end | ratio | GMP compute | ratio | "
      "memory pass | ratio | goals | |\n");
  std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|---|---|\n");
  std::fflush(stdout);
  int met = 0, goals = 0, checked = 0;
  std::vector<std::string> missed;
  for (const std::int64_t n : options.sizes) {
    for (const std::string& routine : RoutinesOf(
             options, short_mode ? static_cast<int>(std::size(kRoutines)) : kTimedRoutines)) {
      std::fprintf(stderr, "  %s at %s digits ...\n", routine.c_str(), Grouped(n).c_str());
      const Case c = MakeCase(routine, n);
      const std::vector<double> once = Check(c);
      ++checked;
      std::vector<Batch> sides = {TextCalls(c.digitext), TextCalls(c.gmp_end_to_end),
                                  Calls(c.gmp_compute)};
      if (c.pass) sides.push_back(Calls(c.pass));
      const digitext::bench::Timed t = digitext::bench::MeasureInterleaved(sides, plan, once);
      const double ours = t.ns[0];
      const double ratio[3] = {ours / t.ns[1], ours / t.ns[2], c.pass ? ours / t.ns[3] : 0};
      std::string goal_text, verdict;
      for (const Goal& g : kGoals) {
        if (!Lists(g.routines, routine) || n < g.from_digits ||
            (g.only_digits != 0 && n != g.only_digits)) {
          continue;
        }
        const double r = ratio[static_cast<int>(g.reference)];
        char text[96];
        std::snprintf(text, sizeof text, "%s%s ≤ %g", goal_text.empty() ? "" : "; ",
                      g.reference == Against::kGmpEndToEnd  ? "end to end"
                      : g.reference == Against::kGmpCompute ? "compute"
                                                            : "pass",
                      g.at_most);
        goal_text += text;
        ++goals;
        if (r <= g.at_most) {
          ++met;
        } else {
          verdict += verdict.empty() ? "MISS " : ", ";
          verdict += AgainstName(g.reference);
          missed.push_back(routine + " " + Grouped(n) + " / " + AgainstName(g.reference));
        }
      }
      if (!goal_text.empty() && verdict.empty()) verdict = "PASS";
      if (short_mode) goal_text = verdict = "";
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", routine.c_str(),
                  c.shape.c_str(), FormatTime(ours).c_str(), FormatTime(t.ns[1]).c_str(),
                  FormatRatio(ratio[0]).c_str(), FormatTime(t.ns[2]).c_str(),
                  FormatRatio(ratio[1]).c_str(), c.pass ? FormatTime(t.ns[3]).c_str() : "",
                  c.pass ? FormatRatio(ratio[2]).c_str() : "", goal_text.c_str(), verdict.c_str());
      std::fflush(stdout);
    }
  }
  if (short_mode) {
    std::printf("\n%d cases checked against GMP: every result equal.\n", checked);
    return 0;
  }
  std::printf("\nGoals met: %d of %d.", met, goals);
  if (!missed.empty()) {
    std::printf(" Missed:");
    for (std::size_t i = 0; i < missed.size(); ++i) {
      std::printf("%s %s", i == 0 ? "" : ";", missed[i].c_str());
    }
    std::printf(".");
  }
  std::printf("\n");
  return 0;
}

// ---- Time against size -----------------------------------------------------------

// The slope of log t against log n, least squares.
double FittedExponent(const std::vector<double>& n, const std::vector<double>& t) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const auto m = static_cast<double>(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) {
    const double x = std::log(n[i]);
    const double y = std::log(t[i]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  return (m * sxy - sx * sy) / (m * sxx - sx * sx);
}

int RunSweep(const Options& options) {
  const std::size_t colon = options.sweep.find(':');
  if (colon == std::string::npos) Fail("--sweep wants LO:HI, e.g. 10000:10000000");
  const std::int64_t lo = Number(options.sweep.substr(0, colon));
  const std::int64_t hi = Number(options.sweep.substr(colon + 1));
  std::vector<std::int64_t> sizes;
  for (double v = static_cast<double>(lo); v <= static_cast<double>(hi) * 1.0001;
       v *= options.step) {
    sizes.push_back(std::llround(v));
  }
  const std::vector<std::string> routines =
      options.routines.empty() ? std::vector<std::string>{"Multiply", "Divide", "Power", "Add"}
                               : options.routines;
  Plan plan;
  plan.batch_seconds = 0.002;
  plan.min_rounds = options.rounds;
  plan.min_seconds = 0.01;
  plan.max_seconds = 120;
  std::FILE* out = std::fopen(options.out.c_str(), "w");
  if (out == nullptr) Fail("cannot write " + options.out);
  std::fprintf(out, "# routine\tdigits\tdigitext_ns\tgmp_end_to_end_ns\tgmp_compute_ns\n");

  std::printf("## Time against size\n\n");
  std::printf(
      "Each routine at %zu sizes from %s to %s digits, each %g times the last (operands as in\n"
      "the side-by-side table), median of %d interleaved rounds. Exponent: the slope of log\n"
      "time against log size, least squares over all the sizes. Largest step: the largest\n"
      "ratio of the times at two neighbouring sizes (goal ≤ %g), and where.\n\n",
      sizes.size(), Grouped(lo).c_str(), Grouped(hi).c_str(), options.step, plan.min_rounds,
      kLargestStep);
  std::printf(
      "| routine | exponent, digitext | GMP end to end | GMP compute | largest step, digitext | "
      "at (digits) | goal | |\n");
  std::printf("|---|---:|---:|---:|---:|---|---:|---|\n");
  std::fflush(stdout);
  for (const std::string& routine : routines) {
    std::vector<double> ns, series[3];
    for (const std::int64_t n : sizes) {
      std::fprintf(stderr, "  %s at %s digits ...\n", routine.c_str(), Grouped(n).c_str());
      const Case c = MakeCase(routine, n);
      const std::vector<double> once = Check(c);
      const digitext::bench::Timed t = digitext::bench::MeasureInterleaved(
          {TextCalls(c.digitext), TextCalls(c.gmp_end_to_end), Calls(c.gmp_compute)}, plan, once);
      ns.push_back(static_cast<double>(n));
      for (int i = 0; i < 3; ++i) series[i].push_back(t.ns[static_cast<std::size_t>(i)]);
      std::fprintf(out, "%s\t%lld\t%.0f\t%.0f\t%.0f\n", routine.c_str(), static_cast<long long>(n),
                   t.ns[0], t.ns[1], t.ns[2]);
      std::fflush(out);
    }
    double step = 0;
    std::size_t at = 0;
    for (std::size_t i = 1; i < ns.size(); ++i) {
      const double r = series[0][i] / series[0][i - 1];
      if (r > step) {
        step = r;
        at = i;
      }
    }
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %s to %s | ≤ %g | %s |\n", routine.c_str(),
                FittedExponent(ns, series[0]), FittedExponent(ns, series[1]),
                FittedExponent(ns, series[2]), step,
                Grouped(static_cast<std::int64_t>(ns[at - 1])).c_str(),
                Grouped(static_cast<std::int64_t>(ns[at])).c_str(), kLargestStep,
                step <= kLargestStep ? "PASS" : "MISS");
    std::fflush(stdout);
  }
  std::fclose(out);
  std::printf("\n(The figures of every size: %s.)\n", options.out.c_str());
  return 0;
}

// ---- Peak memory --------------------------------------------------------------------

// --peak: one call in this process; prints the heap's high-water mark
// above what was live before the call (the operands' own bytes are not in
// it, the result's are), and the growth of the maximum resident set size.
int RunPeak(const Options& options) {
  if (options.side == "gmp") mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  const Case c = MakeCase(options.peak, options.digits, false);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const std::int64_t live = g_live.load();
  g_peak.store(live);
  if (options.side == "gmp") {
    c.gmp_end_to_end_allocating();
  } else {
    benchmark::DoNotOptimize(c.digitext());
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  std::printf("%lld %lld\n", static_cast<long long>(g_peak.load() - live),
              static_cast<long long>(after.ru_maxrss - before.ru_maxrss) * 1024);
  return 0;
}

// Runs this program with args and returns its standard output.
std::string RunSelf(const std::vector<std::string>& args) {
  int fd[2];
  if (pipe(fd) != 0) Fail("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    dup2(fd[1], STDOUT_FILENO);
    close(fd[0]);
    close(fd[1]);
    std::vector<char*> argv;
    static char self[] = "/proc/self/exe";
    argv.push_back(self);
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(self, argv.data());
    _exit(127);
  }
  close(fd[1]);
  std::string output;
  char buffer[256];
  for (;;) {
    const ssize_t got = read(fd[0], buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("a --peak run failed");
  return output;
}

// The operands of a routine for a size n, as MakeCase makes them.
const char* Shape(const std::string& routine) {
  if (routine == "Multiply") return "n x n";
  if (routine == "Divide" || routine == "SmallQuotient" || routine == "Remainder") return "2n / n";
  if (routine == "Power") return "\"7\" ^ e, n digits";
  if (routine == "Add") return "n + n";
  if (routine == "Subtract") return "n - n";
  if (routine == "IsZero") return "n, zeros then 1";
  if (routine == "ScaleUp") return "n by n";
  if (routine == "ScaleDown") return "2n by n";
  if (routine == "IsGreater" || routine == "IsLess" || routine == "IsEqual") return "n vs n";
  return "n";
}

int RunMemory(const Options& options) {
  const std::int64_t n = options.digits;
  std::printf("## Peak memory of one call at %s digits\n\n", Grouped(n).c_str());
  std::printf(
      "Each call in a process of its own (operands as in the side-by-side table, n = %s):\n"
      "peak heap is the high-water mark of the heap during the call above what was live\n"
      "before it (so the operands are not in it; the result is), counted by the program's\n"
      "own operator new and, for GMP, its memory functions; peak RSS is the growth of the\n"
      "process's maximum resident set size over the call (getrusage). Bytes per digit of n.\n"
      "GMP end to end: mpz_set_str of the operands, the operation, mpz_get_str into a\n"
      "buffer of its own.\n\n",
      Grouped(n).c_str());
  std::printf(
      "| routine | operands | digitext heap (MiB) | bytes/digit | digitext RSS "
      "(MiB) | GMP end to end heap (MiB) | bytes/digit |\n");
  std::printf("|---|---|---:|---:|---:|---:|---:|\n");
  std::fflush(stdout);
  const auto routines = RoutinesOf(options, static_cast<int>(std::size(kRoutines)));
  for (const std::string& routine : routines) {
    std::fprintf(stderr, "  memory of %s at %s digits ...\n", routine.c_str(), Grouped(n).c_str());
    const std::string digits = "--digits=" + std::to_string(n);
    long long heap = 0, rss = 0, gmp_heap = 0, gmp_rss = 0;
    std::sscanf(RunSelf({"--peak=" + routine, "--side=digitext", digits}).c_str(), "%lld %lld",
                &heap, &rss);
    std::sscanf(RunSelf({"--peak=" + routine, "--side=gmp", digits}).c_str(), "%lld %lld",
                &gmp_heap, &gmp_rss);
    const double d = static_cast<double>(n);
    std::printf("| %s | %s | %.1f | %.2f | %.1f | %.1f | %.2f |\n", routine.c_str(), Shape(routine),
                static_cast<double>(heap) / 1048576.0, static_cast<double>(heap) / d,
                static_cast<double>(rss) / 1048576.0, static_cast<double>(gmp_heap) / 1048576.0,
                static_cast<double>(gmp_heap) / d);
    std::fflush(stdout);
  }
  return 0;
}

// ---- For compare_decimal.py -------------------------------------------------------

// The routines that compare_decimal.py times.
const char* const kDecimalRoutines[] = {"Multiply", "Divide",    "Remainder", "Power",    "Add",
                                        "Subtract", "IsGreater", "ScaleUp",   "ScaleDown"};

int RunEmit(const Options& options) {
  for (const char* routine : kDecimalRoutines) {
    const Case c = MakeCase(routine, options.digits, false);
    const std::string base = options.emit + "/" + routine;
    auto write = [](const std::string& path, const std::string& text) {
      std::ofstream f(path, std::ios::binary);
      f << text;
      if (!f) Fail("cannot write " + path);
    };
    write(base + ".a", c.state->a);
    write(base + ".b", c.state->b);
    write(base + ".count", std::to_string(c.state->count));
    write(base + ".result", c.digitext());
  }
  return 0;
}

int RunTime(const Options& options) {
  const Case c = MakeCase(options.time, options.digits, false);
  Plan plan;
  plan.batch_seconds = 0.02;
  plan.min_rounds = options.rounds;
  plan.min_seconds = 0;
  std::printf("%.0f\n", digitext::bench::MeasureInterleaved({TextCalls(c.digitext)}, plan).ns[0]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  auto value = [](const std::string& arg, const char* name) -> const char* {
    const std::size_t k = std::strlen(name);
    return arg.compare(0, k, name) == 0 ? arg.c_str() + k : nullptr;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* v = nullptr;
    if ((v = value(arg, "--sizes=")) != nullptr) {
      options.sizes.clear();
      for (const std::string& s : Split(v)) options.sizes.push_back(Number(s));
    } else if ((v = value(arg, "--routines=")) != nullptr) {
      options.routines = Split(v);
    } else if ((v = value(arg, "--rounds=")) != nullptr) {
      options.rounds = std::max(1, std::atoi(v));
    } else if ((v = value(arg, "--min-ms=")) != nullptr) {
      options.min_seconds = std::atof(v) / 1e3;
    } else if (arg == "--short") {
      options.short_mode = true;
    } else if ((v = value(arg, "--sweep=")) != nullptr) {
      options.sweep = v;
    } else if ((v = value(arg, "--step=")) != nullptr) {
      options.step = std::atof(v);
      if (!(options.step > 1.001)) Fail("--step wants a factor above 1, e.g. 1.1");
    } else if ((v = value(arg, "--out=")) != nullptr) {
      options.out = v;
    } else if (arg == "--memory") {
      options.memory = true;
    } else if ((v = value(arg, "--peak=")) != nullptr) {
      options.peak = v;
    } else if ((v = value(arg, "--side=")) != nullptr) {
      options.side = v;
    } else if ((v = value(arg, "--digits=")) != nullptr) {
      options.digits = Number(v);
    } else if ((v = value(arg, "--emit=")) != nullptr) {
      options.emit = v;
    } else if ((v = value(arg, "--time=")) != nullptr) {
      options.time = v;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--sizes=N,...] [--routines=A,...] [--rounds=5] [--min-ms=100]\n"
                   "       %s --short\n"
                   "       %s --sweep=LO:HI [--step=1.1] [--routines=A,...] [--rounds=3] "
                   "[--out=FILE]\n"
                   "       %s --memory [--digits=N] [--routines=A,...]\n"
                   "       %s --peak=ROUTINE --side=digitext|gmp --digits=N\n"
                   "       %s --emit=DIR --digits=N\n"
                   "       %s --time=ROUTINE --digits=N [--rounds=1]\n",
                   argv[0], argv[0], argv[0], argv[0], argv[0], argv[0], argv[0]);
      return 2;
    }
  }
  if (!options.peak.empty()) return RunPeak(options);
  // Freed memory stays with the process, so that the time of a call is its
  // own work and not the page faults of a heap that glibc's malloc would
  // otherwise give back to the system and grow anew on every call whose
  // buffers reach past its thresholds (128 KiB by default). Both digitext
  // and GMP gain alike. (32 MiB is the most glibc takes for the second;
  // blocks larger than that are mapped anew each time, a cost far below
  // that of the calls that make them.)
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  if (!options.time.empty()) return RunTime(options);
  if (!options.emit.empty()) return RunEmit(options);
  if (options.memory) return RunMemory(options);
  if (!options.sweep.empty()) return RunSweep(options);
  if (options.short_mode) options.sizes = {3000, 50000, 200000};
  return RunTables(options);
}
