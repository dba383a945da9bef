// Timing for the side-by-side comparisons (compare_gmp, compare_unbounded):
// several sides of one case run in interleaved rounds, so that they share
// the machine's noise, and each reports the median time of one call.
//
// A side is a batch: a function that makes k calls, the loop inside it so
// that a call pays no indirection. Each side's k is calibrated once so that
// a batch lasts about Plan::batch_seconds (at least one call); every round
// runs one batch of every side, the side that starts moving one place on
// each round. Rounds go on until there have been Plan::min_rounds of them
// and every side has run Plan::min_seconds in all, or until
// Plan::max_seconds have passed (never fewer than min_rounds).
#ifndef DIGITEXT_BENCH_TIMING_H_
#define DIGITEXT_BENCH_TIMING_H_

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace digitext::bench {

using Clock = std::chrono::steady_clock;
using Batch = std::function<void(std::int64_t)>;

inline double SecondsOf(const Batch& run, std::int64_t k) {
  const auto start = Clock::now();
  run(k);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Plan {
  double batch_seconds = 0.0005;
  int min_rounds = 31;
  double min_seconds = 0.05;   // each side, in all
  double max_seconds = 600.0;  // the case, in all
};

// The calls that make a batch last plan.batch_seconds; warms the side up.
// A side known to take longer than that for one call (seconds_of_one, from
// a run made already, 0 when unknown) is not run again here.
inline std::int64_t Calibrate(const Batch& run, const Plan& plan, double seconds_of_one = 0) {
  if (seconds_of_one >= plan.batch_seconds) return 1;
  std::int64_t k = 1;
  for (;;) {
    const double s = SecondsOf(run, k);
    if (s >= plan.batch_seconds || k >= (std::int64_t{1} << 32)) return k;
    const double grow = s > 0 ? std::min(10.0, 1.25 * plan.batch_seconds / s) : 10.0;
    k = std::max(k + 1, static_cast<std::int64_t>(static_cast<double>(k) * grow));
  }
}

struct Timed {
  std::vector<double> ns;  // the median nanoseconds of one call, a side each
  int rounds = 0;
};

// Every side in interleaved rounds; seconds_of_one as for Calibrate, one
// entry a side (or empty).
inline Timed MeasureInterleaved(const std::vector<Batch>& sides, const Plan& plan,
                                const std::vector<double>& seconds_of_one = {}) {
  const std::size_t m = sides.size();
  std::vector<std::int64_t> k(m);
  for (std::size_t i = 0; i < m; ++i) {
    k[i] = Calibrate(sides[i], plan, i < seconds_of_one.size() ? seconds_of_one[i] : 0);
  }
  std::vector<std::vector<double>> per_call(m);
  std::vector<double> total(m, 0);
  const auto start = Clock::now();
  int round = 0;
  for (;; ++round) {
    if (round >= plan.min_rounds) {
      const bool enough =
          std::all_of(total.begin(), total.end(), [&](double t) { return t >= plan.min_seconds; });
      const double spent = std::chrono::duration<double>(Clock::now() - start).count();
      if (enough || spent >= plan.max_seconds) break;
    }
    for (std::size_t j = 0; j < m; ++j) {
      const std::size_t i = (j + static_cast<std::size_t>(round)) % m;
      const double s = SecondsOf(sides[i], k[i]);
      per_call[i].push_back(s * 1e9 / static_cast<double>(k[i]));
      total[i] += s;
    }
  }
  Timed t;
  t.rounds = round;
  for (const auto& v : per_call) t.ns.push_back(Median(v));
  return t;
}

// 1.23 µs, 45.6 ms, 789 ns: three significant digits and a unit.
inline std::string FormatTime(double ns) {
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
inline std::string FormatRatio(double r) {
  int decimals = 2;
  if (r > 0 && r < 1) decimals = std::max(2, 2 - static_cast<int>(std::floor(std::log10(r))));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, r);
  return buffer;
}

// 32766 -> "32,766".
inline std::string Grouped(std::int64_t v) {
  const std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace digitext::bench

#endif  // DIGITEXT_BENCH_TIMING_H_
