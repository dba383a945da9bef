// digitext side by side with GMP, text in to text out, on the same operands
// in one run; then Multiply and Divide against the step-by-step reference
// model (when it is built: it comes with DIGITEXT_BUILD_TESTS).
//
// Each GMP cell does what a caller holding digit texts would do: mpz_set_str
// of every operand, the operation, and mpz_get_str of the result into a
// buffer made beforehand (the comparisons and tests give a truth value and
// skip mpz_get_str). The operations: mpz_add; mpz_sub, clamped at zero;
// mpz_mul; mpz_tdiv_q (Divide, SmallQuotient); mpz_tdiv_r; mpz_pow_ui of the
// exponent text read with strtoul; mpz_cmp (IsEqual, IsGreater, IsLess);
// mpz_sgn, mpz_even_p, mpz_odd_p, mpz_sizeinbase (Magnitude); and
// multiplication or truncating division by 10^n for ScaleUp and ScaleDown,
// with 10^n worked out before the clock starts. The mpz_t variables and the
// output buffer are made once and reused, so GMP allocates less than
// digitext, which returns a new std::string every call.
//
// Operands are those of digitext_benchmark.cc (random digits from fixed
// seeds, no zeros in front), and before any timing each cell checks that
// digitext's text (or truth value) equals GMP's; a mismatch aborts the run.
//
// Timing: each side runs in batches of at least kBatchSeconds (calibrated
// per side), digitext and GMP batches alternate, each leading every other
// round so both share the machine's noise, and rounds go on until each side
// has run at least --min-ms milliseconds and kMinRounds rounds. A cell shows
// the median time of one call over its batches; the ratio is digitext's
// median over GMP's.
//
// Output is markdown on stdout (progress goes to stderr), ready to paste:
//   compare_gmp [--min-ms=50] [--filter=ROUTINE] [--no-reference | --reference-full]
// --reference-full adds the slowest reference case (minutes).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "digitext/arithmetic/arithmetic.h"

#if defined(DIGITEXT_BENCH_REFERENCE)
#include "reference/reference.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBatchSeconds = 0.0005;
constexpr int kMinRounds = 31;
constexpr int kMaxRounds = 100000;

struct Options {
  double min_seconds = 0.05;
  std::string filter;
  bool reference = true;
  bool reference_full = false;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "\ncompare_gmp: MISMATCH: %s\n", message.c_str());
  std::abort();
}

// ---- Operands (those of digitext_benchmark.cc, from bench_support.h) ------------

using digitext::bench::Canonical;
using digitext::bench::High;
using digitext::bench::Low;

// 32766 -> "32,766".
std::string Grouped(std::int64_t v) {
  std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Abbreviated(const std::string& t) {
  return t.size() <= 40 ? t : t.substr(0, 20) + "..." + t.substr(t.size() - 20);
}

// ---- GMP working storage, made once ------------------------------------------

// An mpz_t that lives in place (in a std::map node).
struct Mpz {
  mpz_t z;
  Mpz() { mpz_init(z); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(z); }
};

struct Gmp {
  Mpz x, y, r;
  std::vector<char> out = std::vector<char>(40000);
  std::map<int, Mpz> powers_of_ten;

  mpz_srcptr TenTo(int n) {
    auto [it, made] = powers_of_ten.try_emplace(n);
    if (made) mpz_ui_pow_ui(it->second.z, 10, static_cast<unsigned long>(n));
    return it->second.z;
  }
};

Gmp& G() {
  static Gmp gmp;
  return gmp;
}

void Load(mpz_ptr z, const std::string& t) {
  if (mpz_set_str(z, t.c_str(), 10) != 0) Fail("mpz_set_str refused " + Abbreviated(t));
}

const char* Text(mpz_srcptr z) { return mpz_get_str(G().out.data(), 10, z); }

// ---- Timing ----------------------------------------------------------------------

// `iterations` calls of one side; the loop sits inside so that a call pays
// no indirection.
using Batch = std::function<void(std::int64_t)>;

double SecondsOf(const Batch& run, std::int64_t iterations) {
  const auto start = Clock::now();
  run(iterations);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The number of calls that makes a batch last kBatchSeconds; warms up too.
std::int64_t Calibrate(const Batch& run) {
  std::int64_t k = 1;
  for (;;) {
    const double s = SecondsOf(run, k);
    if (s >= kBatchSeconds || k >= (std::int64_t{1} << 32)) return k;
    const double grow = s > 0 ? std::min(10.0, 1.25 * kBatchSeconds / s) : 10.0;
    k = std::max(k + 1, static_cast<std::int64_t>(static_cast<double>(k) * grow));
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Sides {
  double digitext_ns;
  double peer_ns;
};

// Median nanoseconds a call, the two sides interleaved.
Sides MeasurePair(const Batch& digitext, const Batch& peer, const Options& options) {
  const std::int64_t kd = Calibrate(digitext);
  const std::int64_t kp = Calibrate(peer);
  std::vector<double> td, tp;
  double sd = 0, sp = 0;
  auto once = [](const Batch& run, std::int64_t k, std::vector<double>* t, double* sum) {
    const double s = SecondsOf(run, k);
    t->push_back(s * 1e9 / static_cast<double>(k));
    *sum += s;
  };
  for (int round = 0; round < kMaxRounds; ++round) {
    if (round >= kMinRounds && sd >= options.min_seconds && sp >= options.min_seconds) break;
    if (round % 2 == 0) {
      once(digitext, kd, &td, &sd);
      once(peer, kp, &tp, &sp);
    } else {
      once(peer, kp, &tp, &sp);
      once(digitext, kd, &td, &sd);
    }
  }
  return {Median(td), Median(tp)};
}

std::string FormatTime(double ns) {
  const char* unit = "ns";
  double v = ns;
  if (ns >= 1e9) {
    v = ns / 1e9;
    unit = "s";
  } else if (ns >= 1e6) {
    v = ns / 1e6;
    unit = "ms";
  } else if (ns >= 1e3) {
    v = ns / 1e3;
    unit = "µs";
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer,
                v < 10    ? "%.2f %s"
                : v < 100 ? "%.1f %s"
                          : "%.0f %s",
                v, unit);
  return buffer;
}

// Three significant digits, never in exponent form: 0.420, 0.00261, 1.39.
std::string FormatRatio(double r) {
  int decimals = 2;
  if (r > 0 && r < 1) decimals = std::max(2, 2 - static_cast<int>(std::floor(std::log10(r))));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, r);
  return buffer;
}

// A target as written: 1, 0.5, 0.005.
std::string FormatTarget(double t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", t);
  return buffer;
}

// ---- The cells ---------------------------------------------------------------------

struct Row {
  std::string routine;
  std::string size;      // the nominal size: 10, 100, 1,000, 10,000, max
  std::string operands;  // the lengths the routine is given
  double target = 0;     // the ratio to reach; 0 for none
  Batch digitext;
  Batch gmp;
};

using TextRoutine = digitext::DigitString (*)(std::string_view, std::string_view);
using TruthRoutine = digitext::TruthValue (*)(std::string_view, std::string_view);
using TruthTest = digitext::TruthValue (*)(std::string_view);

void CheckText(const std::string& what, const std::string& ours, const char* theirs) {
  if (ours != theirs) {
    Fail(what + ": digitext gives " + Abbreviated(ours) + " (" +
         Grouped(static_cast<std::int64_t>(ours.size())) + " characters), GMP " +
         Abbreviated(theirs));
  }
}

void CheckTruth(const std::string& what, digitext::TruthValue ours, bool theirs) {
  if ((ours == digitext::kTrue) != theirs ||
      (ours != digitext::kTrue && ours != digitext::kFalse)) {
    Fail(what + ": digitext gives " + std::to_string(ours) + ", GMP " +
         (theirs ? "true" : "false"));
  }
}

// A routine of two texts giving a text, against op(r, x, y).
template <TextRoutine F, class Op>
Row TextOfTwo(std::string routine, std::string size, std::string operands, std::string a,
              std::string b, Op op) {
  Gmp& g = G();
  Load(g.x.z, a);
  Load(g.y.z, b);
  op(g.r.z, g.x.z, g.y.z);
  CheckText(routine + " " + operands, F(a, b), Text(g.r.z));
  Row row{std::move(routine), std::move(size), std::move(operands), 0, {}, {}};
  row.digitext = [a, b](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) {
      digitext::DigitString s = F(a, b);
      benchmark::DoNotOptimize(s);
    }
  };
  row.gmp = [a, b, op](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      Load(gg.y.z, b);
      op(gg.r.z, gg.x.z, gg.y.z);
      benchmark::DoNotOptimize(Text(gg.r.z));
    }
  };
  return row;
}

// A comparison of two texts, against test(x, y).
template <TruthRoutine F, class Test>
Row TruthOfTwo(std::string routine, std::string size, std::string operands, std::string a,
               std::string b, Test test) {
  Gmp& g = G();
  Load(g.x.z, a);
  Load(g.y.z, b);
  CheckTruth(routine + " " + operands, F(a, b), test(g.x.z, g.y.z));
  Row row{std::move(routine), std::move(size), std::move(operands), 0, {}, {}};
  row.digitext = [a, b](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(F(a, b));
  };
  row.gmp = [a, b, test](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      Load(gg.y.z, b);
      benchmark::DoNotOptimize(test(gg.x.z, gg.y.z));
    }
  };
  return row;
}

// A test of one text, against test(x).
template <TruthTest F, class Test>
Row TruthOfOne(std::string routine, std::string size, std::string operands, std::string a,
               Test test) {
  Gmp& g = G();
  Load(g.x.z, a);
  CheckTruth(routine + " " + operands, F(a), test(g.x.z));
  Row row{std::move(routine), std::move(size), std::move(operands), 0, {}, {}};
  row.digitext = [a](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(F(a));
  };
  row.gmp = [a, test](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      benchmark::DoNotOptimize(test(gg.x.z));
    }
  };
  return row;
}

// Magnitude against mpz_sizeinbase, which may count one digit too many; the
// check reads the exact count off mpz_get_str instead.
Row MagnitudeRow(std::string size, std::string a) {
  Gmp& g = G();
  Load(g.x.z, a);
  const auto exact = static_cast<std::int64_t>(std::strlen(Text(g.x.z))) - 1;
  if (digitext::Magnitude(a) != exact) Fail("Magnitude of " + Grouped(exact + 1) + " digits");
  std::string operands = Grouped(static_cast<std::int64_t>(a.size()));
  Row row{"Magnitude", std::move(size), std::move(operands), 0, {}, {}};
  row.digitext = [a](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(digitext::Magnitude(a));
  };
  row.gmp = [a](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      benchmark::DoNotOptimize(mpz_sizeinbase(gg.x.z, 10) - 1);
    }
  };
  return row;
}

// ScaleUp and ScaleDown against multiplying or dividing by 10^n.
template <digitext::DigitString (*F)(std::string_view, std::int16_t), class Op>
Row Scaling(std::string routine, std::string size, std::string operands, std::string a, int n,
            Op op) {
  Gmp& g = G();
  mpz_srcptr ten_to_n = g.TenTo(n);
  const auto count = static_cast<std::int16_t>(n);
  Load(g.x.z, a);
  op(g.r.z, g.x.z, ten_to_n);
  CheckText(routine + " " + operands, F(a, count), Text(g.r.z));
  Row row{std::move(routine), std::move(size), std::move(operands), 0, {}, {}};
  row.digitext = [a, count](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) {
      digitext::DigitString s = F(a, count);
      benchmark::DoNotOptimize(s);
    }
  };
  row.gmp = [a, ten_to_n, op](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      op(gg.r.z, gg.x.z, ten_to_n);
      benchmark::DoNotOptimize(Text(gg.r.z));
    }
  };
  return row;
}

Row PowerRow(std::string size, std::string base, std::string e) {
  Gmp& g = G();
  Load(g.x.z, base);
  mpz_pow_ui(g.r.z, g.x.z, std::strtoul(e.c_str(), nullptr, 10));
  const std::string ours = digitext::Power(base, e);
  std::string operands =
      (base.size() == 1 ? "\"" + base + "\""
                        : Grouped(static_cast<std::int64_t>(base.size())) + " digits") +
      " ^ \"" + e + "\" (" + Grouped(static_cast<std::int64_t>(ours.size())) + " digits)";
  CheckText("Power " + operands, ours, Text(g.r.z));
  Row row{"Power", std::move(size), std::move(operands), 0, {}, {}};
  row.digitext = [base, e](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) {
      digitext::DigitString s = digitext::Power(base, e);
      benchmark::DoNotOptimize(s);
    }
  };
  row.gmp = [base, e](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, base);
      mpz_pow_ui(gg.r.z, gg.x.z, std::strtoul(e.c_str(), nullptr, 10));
      benchmark::DoNotOptimize(Text(gg.r.z));
    }
  };
  return row;
}

// ---- The table ---------------------------------------------------------------------

struct Size {
  std::int64_t n;
  const char* label;
};

constexpr Size kSizes[] = {{10, "10"}, {100, "100"}, {1000, "1,000"}, {10000, "10,000"}};

// Every routine at every size; each cell is made (and checked) just before
// it is timed, so only one cell's operands are alive at a time.
std::vector<std::function<Row()>> Cells() {
  std::vector<std::function<Row()>> cells;
  auto sizes_up_to = [](std::int64_t max) {
    std::vector<Size> s(std::begin(kSizes), std::end(kSizes));
    s.push_back({max, "max"});
    return s;
  };
  auto two = [](std::int64_t a, const char* sep, std::int64_t b) {
    return Grouped(a) + sep + Grouped(b);
  };

  for (const Size& s : sizes_up_to(32767)) {
    cells.push_back([s] { return MagnitudeRow(s.label, Canonical(s.n, 1)); });
  }
  for (const Size& s : sizes_up_to(32767)) {
    cells.push_back([s] {
      return TruthOfOne<digitext::IsEven>("IsEven", s.label, Grouped(s.n), Canonical(s.n, 1),
                                          [](mpz_srcptr x) { return mpz_even_p(x) != 0; });
    });
  }
  for (const Size& s : sizes_up_to(32767)) {
    cells.push_back([s] {
      return TruthOfOne<digitext::IsOdd>("IsOdd", s.label, Grouped(s.n), Canonical(s.n, 1),
                                         [](mpz_srcptr x) { return mpz_odd_p(x) != 0; });
    });
  }
  for (const Size& s : sizes_up_to(32767)) {
    cells.push_back([s, two] {
      const std::string a = Canonical(s.n, 1);
      return TruthOfTwo<digitext::IsEqual>(
          "IsEqual", s.label, two(s.n, " = ", s.n), a, std::string(a),
          [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) == 0; });
    });
  }
  for (const Size& s : sizes_up_to(32767)) {
    cells.push_back([s] {
      // Zeros and a last "1": digitext reads the whole text.
      std::string a(static_cast<std::size_t>(s.n), '0');
      a.back() = '1';
      return TruthOfOne<digitext::IsZero>("IsZero", s.label, Grouped(s.n) + ", zeros then 1", a,
                                          [](mpz_srcptr x) { return mpz_sgn(x) == 0; });
    });
  }
  // Two texts alike but for the last digit.
  auto pair = [](std::int64_t n) {
    std::string a = Canonical(n, 1);
    std::string b = a;
    a.back() = '7';
    b.back() = '3';
    return std::make_pair(a, b);
  };
  for (const Size& s : sizes_up_to(32766)) {
    cells.push_back([s, pair, two] {
      auto [a, b] = pair(s.n);
      Row row = TruthOfTwo<digitext::IsGreater>(
          "IsGreater", s.label, two(s.n, " vs ", s.n) + ", last digit", a, b,
          [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) > 0; });
      if (s.n == 32766) row.target = 0.005;
      return row;
    });
  }
  for (const Size& s : sizes_up_to(32766)) {
    cells.push_back([s, pair, two] {
      auto [a, b] = pair(s.n);
      Row row = TruthOfTwo<digitext::IsLess>(
          "IsLess", s.label, two(s.n, " vs ", s.n) + ", last digit", a, b,
          [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) < 0; });
      if (s.n == 32766) row.target = 0.005;
      return row;
    });
  }

  auto sums = [] {
    std::vector<Size> s(std::begin(kSizes), std::end(kSizes));
    s.push_back({16383, "max"});
    s.push_back({32766, "max"});
    return s;
  };
  for (const Size& s : sums()) {
    cells.push_back([s, two] {
      Row row = TextOfTwo<digitext::Add>("Add", s.label, two(s.n, " + ", s.n), Canonical(s.n, 1),
                                         Canonical(s.n, 2), mpz_add);
      if (s.n == 16383) row.target = 0.02;
      return row;
    });
  }
  for (const Size& s : sums()) {
    cells.push_back([s, two] {
      Row row =
          TextOfTwo<digitext::Subtract>("Subtract", s.label, two(s.n, " - ", s.n), High(s.n, 1),
                                        Low(s.n, 2), [](mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {
                                          mpz_sub(r, x, y);
                                          if (mpz_sgn(r) < 0) mpz_set_ui(r, 0);
                                        });
      if (s.n == 16383) row.target = 0.02;
      return row;
    });
  }
  for (const Size& s : sizes_up_to(16383)) {
    cells.push_back([s, two] {
      Row row = TextOfTwo<digitext::Multiply>("Multiply", s.label, two(s.n, " x ", s.n),
                                              Canonical(s.n, 1), Canonical(s.n, 2), mpz_mul);
      if (s.n == 16383) row.target = 0.5;
      return row;
    });
  }

  // Dividends of n digits by n/2 and by 10 digits (5 and 10 at n = 10).
  struct Division {
    const char* name;
    double half_target;  // at 32,766 / 16,383
    double ten_target;   // at 32,766 / 10
  };
  for (const Division d : {Division{"Divide", 1.0, 0.05}, Division{"SmallQuotient", 0, 0},
                           Division{"Remainder", 1.0, 0.05}}) {
    for (const Size& s : sizes_up_to(32766)) {
      for (const std::int64_t divisor : {s.n / 2, std::int64_t{10}}) {
        cells.push_back([d, s, divisor, two] {
          const std::string routine = d.name;
          std::string a = High(s.n, 1);
          std::string b = Low(divisor, 2);
          std::string operands = two(s.n, " / ", divisor);
          Row row =
              routine == "Divide"
                  ? TextOfTwo<digitext::Divide>(routine, s.label, operands, a, b, mpz_tdiv_q)
              : routine == "SmallQuotient"
                  ? TextOfTwo<digitext::SmallQuotient>(routine, s.label, operands, a, b, mpz_tdiv_q)
                  : TextOfTwo<digitext::Remainder>(routine, s.label, operands, a, b, mpz_tdiv_r);
          if (s.n == 32766) row.target = divisor == 10 ? d.ten_target : d.half_target;
          return row;
        });
      }
    }
  }

  auto scale_up_sizes = [] {
    std::vector<Size> s(std::begin(kSizes), std::end(kSizes));
    for (Size& z : s) z.n /= 2;
    s.push_back({16383, "max"});
    return s;
  };
  for (const Size& s : scale_up_sizes()) {
    cells.push_back([s, two] {
      Row row = Scaling<digitext::ScaleUp>("ScaleUp", s.label, two(s.n, " by ", s.n),
                                           Canonical(s.n, 1), static_cast<int>(s.n), mpz_mul);
      if (s.n == 16383) row.target = 0.005;
      return row;
    });
  }
  for (const Size& s : sizes_up_to(32766)) {
    cells.push_back([s, two] {
      Row row =
          Scaling<digitext::ScaleDown>("ScaleDown", s.label, two(s.n, " by ", s.n / 2),
                                       Canonical(s.n, 1), static_cast<int>(s.n / 2), mpz_tdiv_q);
      if (s.n == 32766) row.target = 0.005;
      return row;
    });
  }

  // "7" ^ e with about n digits; bases of n/300 digits ^ "300" from 1,000 on.
  for (const Size& s : kSizes) {
    cells.push_back([s] {
      const auto e = static_cast<std::int64_t>(static_cast<double>(s.n) / std::log10(7.0));
      return PowerRow(s.label, "7", std::to_string(e));
    });
  }
  cells.push_back([] {
    Row row = PowerRow("max", "7", "35499");
    row.target = 0.5;
    return row;
  });
  for (const Size& s : {Size{1000, "1,000"}, Size{10000, "10,000"}, Size{30000, "max"}}) {
    cells.push_back([s] {
      Row row = PowerRow(s.label, Canonical(s.n / 300, 3), "300");
      if (s.n == 30000) row.target = 0.5;
      return row;
    });
  }
  return cells;
}

int RunTable(const Options& options) {
  std::printf("## digitext and GMP, text in to text out\n\n");
  std::printf(
      "Median time of one call; ratio = digitext / GMP (below 1: digitext is faster). A GMP\n"
      "call is mpz_set_str of each operand, the operation and mpz_get_str of the result (no\n"
      "mpz_get_str for the tests and comparisons). Each side ran at least %.0f ms and %d\n"
      "batches per cell, the two interleaved. Every result was checked equal to GMP's first.\n\n",
      options.min_seconds * 1e3, kMinRounds);
  std::printf("| routine | size | operands (digits) | digitext | GMP | ratio | target | |\n");
  std::printf("|---|---|---|---:|---:|---:|---:|---|\n");
  std::fflush(stdout);

  int met = 0;
  int targets = 0;
  std::vector<std::string> missed;
  for (const auto& make : Cells()) {
    Row row = make();
    if (!options.filter.empty() && row.routine != options.filter) continue;
    // Every routine at 10 and at 100 digits is to be at least as fast as GMP.
    if (row.target == 0 && (row.size == "10" || row.size == "100")) row.target = 1.0;
    std::fprintf(stderr, "  %s %s ...\n", row.routine.c_str(), row.operands.c_str());
    const Sides t = MeasurePair(row.digitext, row.gmp, options);
    const double ratio = t.digitext_ns / t.peer_ns;
    std::string target = "", verdict = "";
    if (row.target > 0) {
      ++targets;
      target = "≤ " + FormatTarget(row.target);
      const bool pass = ratio <= row.target;
      met += pass ? 1 : 0;
      verdict = pass ? "PASS" : "MISS";
      if (!pass) missed.push_back(row.routine + " " + row.operands);
    }
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", row.routine.c_str(),
                row.size.c_str(), row.operands.c_str(), FormatTime(t.digitext_ns).c_str(),
                FormatTime(t.peer_ns).c_str(), FormatRatio(ratio).c_str(), target.c_str(),
                verdict.c_str());
    std::fflush(stdout);
  }
  std::printf("\nTargets met: %d of %d.", met, targets);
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

// ---- Against the reference model ---------------------------------------------------

#if defined(DIGITEXT_BENCH_REFERENCE)

// Median nanoseconds a call of one side alone.
double Measure(const Batch& run, const Options& options) {
  const std::int64_t k = Calibrate(run);
  std::vector<double> t;
  double sum = 0;
  for (int round = 0; round < kMaxRounds && (round < kMinRounds || sum < options.min_seconds);
       ++round) {
    const double s = SecondsOf(run, k);
    t.push_back(s * 1e9 / static_cast<double>(k));
    sum += s;
  }
  return Median(t);
}

// Seconds of each reference call: one run when it takes a second or more,
// otherwise runs until about three seconds have gone (at most 11), the median.
struct ReferenceTime {
  double seconds;
  int runs;
};

ReferenceTime TimeReference(const std::function<std::string()>& call, const std::string& expected,
                            const std::string& what) {
  std::vector<double> t;
  double sum = 0;
  do {
    const auto start = Clock::now();
    const std::string result = call();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (result != expected) {
      Fail(what + ": the reference gives " + Abbreviated(result) + ", digitext " +
           Abbreviated(expected));
    }
    t.push_back(s);
    sum += s;
  } while (t.front() < 1.0 && sum < 3.0 && t.size() < 11);
  return {Median(t), static_cast<int>(t.size())};
}

void ReferenceRow(const std::string& routine, const std::string& a, const std::string& b,
                  const std::string& operands, const Options& options) {
  namespace ref = digitext::reference;
  const bool multiply = routine == "Multiply";
  std::fprintf(stderr, "  reference %s %s ...\n", routine.c_str(), operands.c_str());
  const std::string ours = multiply ? digitext::Multiply(a, b) : digitext::Divide(a, b);
  const ReferenceTime reference =
      TimeReference([&] { return multiply ? ref::Multiply(a, b) : ref::Divide(a, b); }, ours,
                    routine + " " + operands);
  const double digitext_ns = Measure(
      [&](std::int64_t k) {
        for (std::int64_t i = 0; i < k; ++i) {
          digitext::DigitString s = multiply ? digitext::Multiply(a, b) : digitext::Divide(a, b);
          benchmark::DoNotOptimize(s);
        }
      },
      options);
  const double speedup = reference.seconds * 1e9 / digitext_ns;
  char runs[64];
  std::snprintf(runs, sizeof runs, "%d run%s", reference.runs,
                reference.runs == 1 ? "" : "s, median");
  std::printf("| %s | %s | %s (%s) | %s | %s× | ≥ 100× | %s |\n", routine.c_str(), operands.c_str(),
              FormatTime(reference.seconds * 1e9).c_str(), runs, FormatTime(digitext_ns).c_str(),
              Grouped(static_cast<std::int64_t>(std::llround(speedup))).c_str(),
              speedup >= 100 ? "PASS" : "MISS");
  std::fflush(stdout);
}

void RunReference(const Options& options) {
  std::printf("\n## digitext and the reference model\n\n");
  std::printf(
      "The same operands through digitext::reference, checked to give digitext's text. The\n"
      "reference's long division takes each quotient digit by repeated subtraction and a\n"
      "column product at the divisor's length, so its time per quotient digit grows faster\n"
      "than the square of the divisor's length and a 20,000 / 10,000-digit case would run for\n"
      "hours: Divide is timed on a 10,000-digit dividend by 5-, 50- and 200-digit divisors%s.\n\n",
      options.reference_full ? " and a 500-digit one" : " (a 500-digit one with --reference-full)");
  std::printf(
      "| routine | operands (digits) | reference | digitext median | speed-up | target | |\n");
  std::printf("|---|---|---:|---:|---:|---:|---|\n");
  std::fflush(stdout);
  ReferenceRow("Multiply", Canonical(10000, 1), Canonical(10000, 2), "10,000 x 10,000", options);
  std::vector<std::int64_t> divisors = {5, 50, 200};
  if (options.reference_full) divisors.push_back(500);
  for (const std::int64_t d : divisors) {
    ReferenceRow("Divide", High(10000, 1), Low(d, 2), "10,000 / " + Grouped(d), options);
  }
}

#endif  // DIGITEXT_BENCH_REFERENCE

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--min-ms=", 0) == 0) {
      options.min_seconds = std::atof(arg.c_str() + 9) / 1e3;
    } else if (arg.rfind("--filter=", 0) == 0) {
      options.filter = arg.substr(9);
    } else if (arg == "--no-reference") {
      options.reference = false;
    } else if (arg == "--reference-full") {
      options.reference_full = true;
    } else {
      std::fprintf(
          stderr,
          "usage: %s [--min-ms=50] [--filter=ROUTINE] [--no-reference | --reference-full]\n",
          argv[0]);
      return 2;
    }
  }
#if defined(__clang__) || !defined(__GNUC__)
  const char* compiler = "";
#else
  const char* compiler = "g++ ";
#endif
  std::printf("digitext against GMP %s, compiled by %s%s.\n\n", gmp_version, compiler, __VERSION__);
  RunTable(options);
#if defined(DIGITEXT_BENCH_REFERENCE)
  if (options.reference && options.filter.empty()) RunReference(options);
#else
  std::printf("\n(The reference comparison needs DIGITEXT_BUILD_TESTS=ON.)\n");
#endif
  return 0;
}
