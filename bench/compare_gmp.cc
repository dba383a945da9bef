// digitext side by side with GMP and with the physical bars, text in to text
// out, on the same operands in one run: first the goals (the named table
// kGoals below, each with where it came from), then every routine at 10 to
// 32,767 digits, then Multiply and Divide against the step-by-step
// reference model (when it is built: it comes with DIGITEXT_BUILD_TESTS).
//
// The references, each timed in the same interleaved rounds as digitext:
//   GMP end to end  what a caller holding digit texts would do: mpz_set_str
//                   of every operand, the operation, mpz_get_str of the
//                   result into a buffer made beforehand (the comparisons and
//                   tests give a truth value and skip mpz_get_str);
//   GMP compute     the operation alone on values converted beforehand;
//   memory pass     (Add, Subtract) a new std::string of the result's length
//                   and one vectorised loop over the operands' bytes,
//                   out[i] = a[i] + b[i] - '0' (or - b[i] + '0'): the
//                   digits' sum without its carries (bench/bars.h);
//   memcmp          (IsGreater, IsLess) memcmp of the two texts;
//   copy            (ScaleUp, ScaleDown) the result's characters memcpy'd
//                   into a new std::string;
//   machine word    (operands of 1 to 3 digits) the operands parsed in an
//                   inlined loop, the operation on 64-bit integers and
//                   std::to_chars into a new std::string.
// The GMP operations: mpz_add; mpz_sub, clamped at zero; mpz_mul;
// mpz_tdiv_q (Divide, SmallQuotient); mpz_tdiv_r; mpz_pow_ui of the
// exponent read with strtoul; mpz_cmp (IsEqual, IsGreater, IsLess);
// mpz_sgn, mpz_even_p, mpz_odd_p, mpz_sizeinbase (Magnitude); and
// multiplication or truncating division by 10^n for ScaleUp and ScaleDown,
// with 10^n worked out before the clock starts. The mpz_t variables and the
// output buffer are made once and reused, so GMP allocates less than
// digitext, which returns a new std::string every call.
//
// Operands are random digits from fixed seeds (bench_support.h, the same
// on every platform, which a digest checks first) with no zeros in front,
// unless a case says otherwise.
// Before any timing each cell checks that digitext's text (or truth value,
// or error) is what GMP, the machine-word loop or the case says it must
// be; a mismatch ends the run with exit status 1.
//
// Timing (bench/timing.h): each side runs in batches of at least 0.5 ms,
// the sides of a cell in interleaved rounds, the starting side moving each
// round, until each side has run --min-ms milliseconds and at least
// --rounds rounds. A cell shows the median time of one call; a ratio is
// digitext's median over the reference's. The goals' cells (every cell of
// the broad table among them, which one goal covers) are measured in
// --passes passes, the later ones after every other cell, and show each
// side's median over the passes.
//
// Output is markdown on stdout (progress goes to stderr):
//   compare_gmp [--min-ms=50] [--rounds=31] [--passes=3] [--filter=ROUTINE]
//               [--no-reference | --reference-full] [--goals-only] [--short]
// --short checks every cell and times one round of each, in seconds: for
// CI, whose times are no figures. --reference-full adds the slowest
// reference case (minutes).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bars.h"
#include "bench/bench_support.h"
#include "bench/comparison.h"
#include "bench/timing.h"
#include "digitext/arithmetic/arithmetic.h"

#if defined(DIGITEXT_BENCH_REFERENCE)
#include "reference/reference.h"
#endif

namespace {

using digitext::TextError;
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
using digitext::bench::PassDifference;
using digitext::bench::PassSum;
using digitext::bench::Plan;

[[noreturn]] void Fail(const std::string& message) {
  digitext::bench::Stop("compare_gmp", "MISMATCH: " + message);
}

std::string Rep(char c, std::int64_t n) { return std::string(static_cast<std::size_t>(n), c); }

// ---- The goals --------------------------------------------------------------------

// A goal: for every cell listed (keys of the cells below, separated by
// ";"), digitext's median time over the reference's at most `at_most` (for
// kTime, digitext's median time at most `at_most` nanoseconds). `as_filed`
// is the figure the goal was set against, as its source gave it.
struct Goal {
  const char* what;
  Against against;
  double at_most;
  const char* as_filed;
  const char* source;
  const char* cells;
};

// The slowest Power within the limits: a 2,047-digit base squared four
// times while the 32,767-digit exponent is halved as a text, then once more
// into a square too long for any text (kTooLong).
#define DIGITEXT_SLOWEST_POWER "Power 2,047 digits ^ 9x32763.9984"
// The slowest divisions: by 4,700 digits as the goal was set, and by 12,800
// and 22,000 digits, the slowest of a sweep over divisor lengths by 100
// digits once Newton division's block products could go modulo a power of
// two just below the divisor (bench/worst_case_benchmark.cc).

constexpr Goal kGoals[] = {
    {"Multiply at the largest balanced size", Against::kGmpCompute, 0.8, "1.07", "issue 12",
     "Multiply 16,383 x 16,383"},
    {"Divide at 32,766 / 16,383", Against::kGmpCompute, 1.1, "1.74", "issue 12",
     "Divide 32,766 / 16,383"},
    {"Remainder at 32,766 / 16,383", Against::kGmpCompute, 1.1, "1.40", "issue 12",
     "Remainder 32,766 / 16,383"},
    {"Divide and Remainder at 32,766 / 5,000, the slowest shape", Against::kGmpCompute, 1.1,
     "1.15 / 1.98", "issue 12", "Divide 32,766 / 5,000;Remainder 32,766 / 5,000"},
    {"Divide, SmallQuotient by 1 or 10 digits", Against::kGmpCompute, 2.0, "4.0", "issue 12",
     "Divide 32,766 / 1;Divide 32,766 / 10;SmallQuotient 32,766 / 1;SmallQuotient 32,766 / 10"},
    {"Remainder by 1 digit", Against::kGmpCompute, 1.5, "2.1", "issue 12", "Remainder 32,766 / 1"},
    {"Power to about 30,000 digits", Against::kGmpCompute, 1.2, "2.0, 2.3", "issue 12",
     "Power \"7\" ^ \"35499\";Power \"3\" ^ \"62877\""},
    {"Add, Subtract at the largest sizes", Against::kMemoryPass, 3.0, "9.3", "issue 12",
     "Add 16,383 + 16,383;Add 32,766 + 32,765;Subtract 16,383 - 16,383;"
     "Subtract 32,766 - 32,765"},
    {"IsGreater, IsLess at 32,766 digits", Against::kMemcmp, 1.1, "1.45", "issue 12",
     "IsGreater 32,766 vs 32,766, last digit;IsLess 32,766 vs 32,766, last digit"},
    {"ScaleUp, ScaleDown at the largest sizes", Against::kCopy, 1.2, "2.0, 2.7", "issue 12",
     "ScaleUp 16,383 by 16,384;ScaleDown 32,767 by 16,383"},
    {"Divide, Remainder, SmallQuotient at 100 / 50 digits", Against::kGmpEndToEnd, 0.4, "0.71-0.75",
     "issue 12", "Divide 100 / 50;Remainder 100 / 50;SmallQuotient 100 / 50"},
    {"Add, Subtract, Multiply, Divide, Remainder, Power on 1 to 3 digits", Against::kMachineWord,
     1.5, "2.2-3.7", "issue 12",
     "Add 7 + 5;Add 73 + 58;Add 734 + 589;"
     "Subtract 7 - 5;Subtract 73 - 58;Subtract 734 - 589;"
     "Multiply 7 x 5;Multiply 73 x 58;Multiply 734 x 589;"
     "Divide 9 / 4;Divide 73 / 18;Divide 734 / 189;"
     "Remainder 9 / 4;Remainder 73 / 18;Remainder 734 / 189;"
     "Power \"7\" ^ \"9\";Power \"13\" ^ \"15\";Power \"123\" ^ \"8\""},
    {"The slowest single call within the limits", Against::kTime, 200e3, "0.32 ms", "issue 12",
     DIGITEXT_SLOWEST_POWER
     ";Divide 32,766 / 4,700;Remainder 32,766 / 4,700;Divide 32,766 / 12,800;"
     "Remainder 32,766 / 12,800;Divide 32,766 / 22,000;Remainder 32,766 / 22,000"},
    {"Power of \"0\", \"1\", \"00\", \"10\" with a 32,767-character exponent, results and "
     "errors unchanged",
     Against::kTime, 5e3, "0.25 ms", "issue 12",
     "Power \"0\" ^ 9x32763.9984;Power \"1\" ^ 9x32763.9984;Power \"00\" ^ 9x32763.9984;"
     "Power \"10\" ^ 9x32763.9984;Power \"0\" ^ 9x32767;Power \"1\" ^ 9x32767;"
     "Power \"00\" ^ 9x32767;Power \"10\" ^ 9x32767"},
    {"Every routine at every size of the table below, text in to text out", Against::kGmpEndToEnd,
     1.0, "", "the library's aim: faster than any peer", "*"},
};

std::vector<std::string> CellsOf(const Goal& g) {
  std::vector<std::string> keys;
  std::stringstream in(g.cells);
  std::string key;
  while (std::getline(in, key, ';')) keys.push_back(key);
  return keys;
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

// x, y, r for the end-to-end side; cx, cy (loaded when a cell is made) and
// cr for the compute side.
struct Gmp {
  Mpz x, y, r, cx, cy, cr;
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
  if (!digitext::bench::LoadGmp(z, t)) Fail("mpz_set_str refused " + Abbreviated(t));
}

const char* Text(mpz_srcptr z) { return mpz_get_str(G().out.data(), 10, z); }

// ---- The cells ---------------------------------------------------------------------

// One case: digitext's batch and those of its references (empty where the
// case has none).
struct Cell {
  std::string routine;
  std::string size;      // in the table: 10, 100, 1,000, 10,000, max; "" for goal cells only
  std::string operands;  // the key is routine + " " + operands
  Batch digitext;
  Batch end_to_end;
  Batch compute;
  Batch bar;  // the memory pass, memcmp, copy or machine word
  Against bar_kind = Against::kTime;

  std::string Key() const { return routine + " " + operands; }
};

using TextRoutine = digitext::DigitString (*)(std::string_view, std::string_view);
using TruthRoutine = digitext::TruthValue (*)(std::string_view, std::string_view);
using TruthTest = digitext::TruthValue (*)(std::string_view);

void CheckText(const std::string& what, const std::string& ours, const std::string& theirs,
               const char* whose = "GMP") {
  if (ours != theirs) {
    Fail(what + ": digitext gives " + Abbreviated(ours) + " (" +
         Grouped(static_cast<std::int64_t>(ours.size())) + " characters), " + whose + " " +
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

template <class F>
Batch TextBatch(F f) {
  return [f](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) {
      std::string s = f();
      benchmark::DoNotOptimize(s);
    }
  };
}

// A routine of two texts giving a text, against op(r, x, y).
template <TextRoutine F, class Op>
Cell TextOfTwo(std::string routine, std::string size, std::string operands, std::string a,
               std::string b, Op op) {
  Gmp& g = G();
  Load(g.x.z, a);
  Load(g.y.z, b);
  op(g.r.z, g.x.z, g.y.z);
  CheckText(routine + " " + operands, F(a, b), Text(g.r.z));
  Load(g.cx.z, a);
  Load(g.cy.z, b);
  Cell cell{std::move(routine), std::move(size), std::move(operands), {}, {}, {}, {}};
  cell.digitext = TextBatch([a, b] { return F(a, b); });
  cell.end_to_end = [a, b, op](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      Load(gg.y.z, b);
      op(gg.r.z, gg.x.z, gg.y.z);
      benchmark::DoNotOptimize(Text(gg.r.z));
    }
  };
  cell.compute = [op](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      op(gg.cr.z, gg.cx.z, gg.cy.z);
      benchmark::DoNotOptimize(gg.cr.z->_mp_d);
    }
  };
  return cell;
}

// A comparison of two texts, against test(x, y).
template <TruthRoutine F, class Test>
Cell TruthOfTwo(std::string routine, std::string size, std::string operands, std::string a,
                std::string b, Test test) {
  Gmp& g = G();
  Load(g.x.z, a);
  Load(g.y.z, b);
  CheckTruth(routine + " " + operands, F(a, b), test(g.x.z, g.y.z));
  Load(g.cx.z, a);
  Load(g.cy.z, b);
  Cell cell{std::move(routine), std::move(size), std::move(operands), {}, {}, {}, {}};
  cell.digitext = [a, b](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(F(a, b));
  };
  cell.end_to_end = [a, b, test](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      Load(gg.y.z, b);
      benchmark::DoNotOptimize(test(gg.x.z, gg.y.z));
    }
  };
  cell.compute = [test](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(test(gg.cx.z, gg.cy.z));
  };
  return cell;
}

// A test of one text, against test(x).
template <TruthTest F, class Test>
Cell TruthOfOne(std::string routine, std::string size, std::string operands, std::string a,
                Test test) {
  Gmp& g = G();
  Load(g.x.z, a);
  CheckTruth(routine + " " + operands, F(a), test(g.x.z));
  Load(g.cx.z, a);
  Cell cell{std::move(routine), std::move(size), std::move(operands), {}, {}, {}, {}};
  cell.digitext = [a](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(F(a));
  };
  cell.end_to_end = [a, test](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      benchmark::DoNotOptimize(test(gg.x.z));
    }
  };
  cell.compute = [test](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(test(gg.cx.z));
  };
  return cell;
}

// Magnitude against mpz_sizeinbase, which may count one digit too many; the
// check reads the exact count off mpz_get_str instead.
Cell MagnitudeCell(std::string size, std::string a) {
  Gmp& g = G();
  Load(g.x.z, a);
  const auto exact = static_cast<std::int64_t>(std::strlen(Text(g.x.z))) - 1;
  if (digitext::Magnitude(a) != exact) Fail("Magnitude of " + Grouped(exact + 1) + " digits");
  Load(g.cx.z, a);
  std::string operands = Grouped(static_cast<std::int64_t>(a.size()));
  Cell cell{"Magnitude", std::move(size), std::move(operands), {}, {}, {}, {}};
  cell.digitext = [a](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(digitext::Magnitude(a));
  };
  cell.end_to_end = [a](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      benchmark::DoNotOptimize(mpz_sizeinbase(gg.x.z, 10) - 1);
    }
  };
  cell.compute = [](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) benchmark::DoNotOptimize(mpz_sizeinbase(gg.cx.z, 10));
  };
  return cell;
}

// ScaleUp and ScaleDown against multiplying or dividing by 10^n, and
// against copying the result's characters into a new std::string.
template <digitext::DigitString (*F)(std::string_view, std::int16_t), class Op>
Cell Scaling(std::string routine, std::string size, std::string a, int n, Op op) {
  const bool up = routine == "ScaleUp";
  std::string operands =
      Grouped(static_cast<std::int64_t>(a.size())) + " by " + Grouped(static_cast<std::int64_t>(n));
  Gmp& g = G();
  mpz_srcptr ten_to_n = g.TenTo(n);
  const auto count = static_cast<std::int16_t>(n);
  Load(g.x.z, a);
  op(g.r.z, g.x.z, ten_to_n);
  CheckText(routine + " " + operands, F(a, count), Text(g.r.z));
  Load(g.cx.z, a);
  Cell cell{std::move(routine), std::move(size), std::move(operands), {}, {}, {}, {}};
  cell.digitext = TextBatch([a, count] { return F(a, count); });
  cell.end_to_end = [a, ten_to_n, op](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, a);
      op(gg.r.z, gg.x.z, ten_to_n);
      benchmark::DoNotOptimize(Text(gg.r.z));
    }
  };
  cell.compute = [ten_to_n, op](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      op(gg.cr.z, gg.cx.z, ten_to_n);
      benchmark::DoNotOptimize(gg.cr.z->_mp_d);
    }
  };
  const auto zeros = static_cast<std::size_t>(n);
  cell.bar_kind = Against::kCopy;
  if (up) {
    cell.bar = TextBatch([a, zeros] {
      std::string r(a.size() + zeros, '0');
      std::memcpy(r.data(), a.data(), a.size());
      return r;
    });
  } else {
    cell.bar = TextBatch([a, zeros] { return std::string(a.data(), a.size() - zeros); });
  }
  return cell;
}

Cell PowerCell(std::string size, std::string base, std::string e) {
  Gmp& g = G();
  const unsigned long exponent = std::strtoul(e.c_str(), nullptr, 10);
  Load(g.x.z, base);
  mpz_pow_ui(g.r.z, g.x.z, exponent);
  const std::string ours = digitext::Power(base, e);
  CheckText("Power " + base + " ^ " + e, ours, Text(g.r.z));
  Load(g.cx.z, base);
  std::string operands =
      (base.size() <= 3 ? "\"" + base + "\""
                        : Grouped(static_cast<std::int64_t>(base.size())) + " digits") +
      " ^ \"" + e + "\"";
  Cell cell{"Power", std::move(size), std::move(operands), {}, {}, {}, {}};
  cell.digitext = TextBatch([base, e] { return digitext::Power(base, e); });
  cell.end_to_end = [base, e](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      Load(gg.x.z, base);
      mpz_pow_ui(gg.r.z, gg.x.z, std::strtoul(e.c_str(), nullptr, 10));
      benchmark::DoNotOptimize(Text(gg.r.z));
    }
  };
  cell.compute = [exponent](std::int64_t k) {
    Gmp& gg = G();
    for (std::int64_t i = 0; i < k; ++i) {
      mpz_pow_ui(gg.cr.z, gg.cx.z, exponent);
      benchmark::DoNotOptimize(gg.cr.z->_mp_d);
    }
  };
  return cell;
}

// ---- The bars: a pass over memory, and machine words ------------------------------

// The value of a text of at most 19 digits, parsed inline.
inline std::uint64_t Word(const char* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v = v * 10 + static_cast<std::uint64_t>(p[i] - '0');
  return v;
}

inline std::string WordText(std::uint64_t v) {
  char buffer[20];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

inline std::uint64_t WordPower(std::uint64_t base, std::uint64_t e) {
  std::uint64_t result = 1;
  while (e > 0) {
    if (e & 1) result *= base;
    base *= base;
    e >>= 1;
  }
  return result;
}

// p, which the compiler can no longer see through.
inline const char* Opaque(const char* p) {
#if defined(__GNUC__)
  asm volatile("" : "+r"(p));
  return p;
#else
  const char* volatile q = p;
  return q;
#endif
}

// The machine-word loop of f on a and b: a batch, and its result for the
// check. The operands' pointers are laundered through Opaque each call, so that the parse is not
// hoisted out of the loop; f is a lambda, a type of its own, so that the operation inlines.
template <class F>
std::pair<Batch, std::string> WordLoop(const std::string& a, const std::string& b, F f) {
  Batch batch = [a, b, f](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) {
      const char* pa = Opaque(a.data());
      const char* pb = Opaque(b.data());
      std::string s = WordText(f(Word(pa, a.size()), Word(pb, b.size())));
      benchmark::DoNotOptimize(s);
    }
  };
  return {batch, WordText(f(Word(a.data(), a.size()), Word(b.data(), b.size())))};
}

std::pair<Batch, std::string> MachineWord(const std::string& routine, const std::string& a,
                                          const std::string& b) {
  using U = std::uint64_t;
  if (routine == "Add") return WordLoop(a, b, [](U x, U y) { return x + y; });
  if (routine == "Subtract") return WordLoop(a, b, [](U x, U y) { return x > y ? x - y : 0; });
  if (routine == "Multiply") return WordLoop(a, b, [](U x, U y) { return x * y; });
  if (routine == "Divide") return WordLoop(a, b, [](U x, U y) { return y ? x / y : 0; });
  if (routine == "Remainder") return WordLoop(a, b, [](U x, U y) { return y ? x % y : x; });
  return WordLoop(a, b, [](U x, U y) { return WordPower(x, y); });
}

// A cell of short operands with the machine-word loop beside GMP.
Cell WordCell(const std::string& routine, const std::string& a, const std::string& b) {
  const char* sep = routine == "Add"        ? " + "
                    : routine == "Subtract" ? " - "
                    : routine == "Multiply" ? " x "
                    : routine == "Power"    ? ""
                                            : " / ";
  const std::string operands = routine == "Power" ? "\"" + a + "\" ^ \"" + b + "\"" : a + sep + b;
  Cell cell;
  if (routine == "Power") {
    cell = PowerCell("", a, b);
  } else if (routine == "Add") {
    cell = TextOfTwo<digitext::Add>(routine, "", operands, a, b, mpz_add);
  } else if (routine == "Subtract") {
    cell = TextOfTwo<digitext::Subtract>(routine, "", operands, a, b, mpz_sub);
  } else if (routine == "Multiply") {
    cell = TextOfTwo<digitext::Multiply>(routine, "", operands, a, b, mpz_mul);
  } else if (routine == "Divide") {
    cell = TextOfTwo<digitext::Divide>(routine, "", operands, a, b, mpz_tdiv_q);
  } else {
    cell = TextOfTwo<digitext::Remainder>(routine, "", operands, a, b, mpz_tdiv_r);
  }
  auto [bar, result] = MachineWord(routine, a, b);
  TextRoutine f = routine == "Add"        ? digitext::Add
                  : routine == "Subtract" ? digitext::Subtract
                  : routine == "Multiply" ? digitext::Multiply
                  : routine == "Divide"   ? digitext::Divide
                  : routine == "Power"    ? digitext::Power
                                          : digitext::Remainder;
  CheckText(cell.Key(), f(a, b), result, "the machine-word loop");
  cell.bar = std::move(bar);
  cell.bar_kind = Against::kMachineWord;
  return cell;
}

// What a call of digitext ends in: its text, or the kind of its error.
std::string Outcome(const std::function<std::string()>& call) {
  try {
    return "\"" + Abbreviated(call()) + "\"";
  } catch (const TextError& e) {
    return digitext::KindName(e.kind());
  }
}

// A call timed on its own (no reference), whose outcome is checked against
// `expected` ("\"0\"", "kTooLong").
Cell OwnTime(std::string routine, std::string operands, std::function<std::string()> call,
             const std::string& expected) {
  const std::string got = Outcome(call);
  if (got != expected) {
    Fail(routine + " " + operands + ": digitext gives " + got + ", where " + expected +
         " is its result");
  }
  Cell cell{std::move(routine), "", std::move(operands), {}, {}, {}, {}};
  cell.digitext = [call](std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) {
      try {
        std::string s = call();
        benchmark::DoNotOptimize(s);
      } catch (const TextError& e) {
        benchmark::DoNotOptimize(&e);
      }
    }
  };
  return cell;
}

// ---- The operands, the same everywhere ---------------------------------------------

// The generator's output is fixed: a known digest of some of the operands
// catches a platform or a change that would draw others (FNV-1a over the
// digits of three texts and the limbs of one number).
void CheckOperands() {
  constexpr std::uint64_t kDigest = 12565598666805566120u;
  std::uint64_t h = 1469598103934665603u;
  for (const char c : Canonical(32767, 1) + High(100, 2) + Low(7, 3)) {
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
  }
  for (const digitext::limbs::Limb v : digitext::bench::RandomLimbs(1000, 5)) {
    h = (h ^ v) * 1099511628211u;
  }
  if (h != kDigest) {
    Fail("the operands' digest is " + std::to_string(h) + ", not " + std::to_string(kDigest) +
         ": this platform draws other operands");
  }
}

// ---- Every cell, made on demand ------------------------------------------------------

struct Size {
  std::int64_t n;
  const char* label;
};

constexpr Size kSizes[] = {{10, "10"}, {100, "100"}, {1000, "1,000"}, {10000, "10,000"}};

// Each cell is a function that makes (and checks) it just before it is
// timed, so that only one cell's operands are alive at a time. table: the
// cells of the broad table, in its order; extra: the goals' cells that are
// not in it.
struct Cells {
  std::vector<std::function<Cell()>> table;
  std::vector<std::function<Cell()>> extra;
};

Cell DivisionCell(const std::string& routine, const char* size, const std::string& a,
                  const std::string& b) {
  const std::string operands = Grouped(static_cast<std::int64_t>(a.size())) + " / " +
                               Grouped(static_cast<std::int64_t>(b.size()));
  if (routine == "Divide") {
    return TextOfTwo<digitext::Divide>(routine, size, operands, a, b, mpz_tdiv_q);
  }
  if (routine == "SmallQuotient") {
    return TextOfTwo<digitext::SmallQuotient>(routine, size, operands, a, b, mpz_tdiv_q);
  }
  return TextOfTwo<digitext::Remainder>(routine, size, operands, a, b, mpz_tdiv_r);
}

Cell SumCell(const std::string& routine, const char* size, std::int64_t na, std::int64_t nb) {
  const bool add = routine == "Add";
  const std::string a = add ? Canonical(na, 1) : High(na, 1);
  const std::string b = add ? Canonical(nb, 2) : (na == nb ? Low(nb, 2) : Canonical(nb, 2));
  const std::string operands = Grouped(na) + (add ? " + " : " - ") + Grouped(nb);
  Cell cell = add ? TextOfTwo<digitext::Add>(routine, size, operands, a, b, mpz_add)
                  : TextOfTwo<digitext::Subtract>(routine, size, operands, a, b,
                                                  [](mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {
                                                    mpz_sub(r, x, y);
                                                    if (mpz_sgn(r) < 0) mpz_set_ui(r, 0);
                                                  });
  cell.bar_kind = Against::kMemoryPass;
  cell.bar = add ? TextBatch([a, b] { return PassSum(a, b); })
                 : TextBatch([a, b] { return PassDifference(a, b); });
  return cell;
}

Cells AllCells() {
  Cells cells;
  auto& t = cells.table;
  auto sizes_up_to = [](std::int64_t max) {
    std::vector<Size> s(std::begin(kSizes), std::end(kSizes));
    s.push_back({max, "max"});
    return s;
  };
  auto two = [](std::int64_t a, const char* sep, std::int64_t b) {
    return Grouped(a) + sep + Grouped(b);
  };

  for (const Size& s : sizes_up_to(32767)) {
    t.push_back([s] { return MagnitudeCell(s.label, Canonical(s.n, 1)); });
  }
  for (const Size& s : sizes_up_to(32767)) {
    t.push_back([s] {
      return TruthOfOne<digitext::IsEven>("IsEven", s.label, Grouped(s.n), Canonical(s.n, 1),
                                          [](mpz_srcptr x) { return mpz_even_p(x) != 0; });
    });
  }
  for (const Size& s : sizes_up_to(32767)) {
    t.push_back([s] {
      return TruthOfOne<digitext::IsOdd>("IsOdd", s.label, Grouped(s.n), Canonical(s.n, 1),
                                         [](mpz_srcptr x) { return mpz_odd_p(x) != 0; });
    });
  }
  for (const Size& s : sizes_up_to(32767)) {
    t.push_back([s, two] {
      const std::string a = Canonical(s.n, 1);
      return TruthOfTwo<digitext::IsEqual>(
          "IsEqual", s.label, two(s.n, " = ", s.n), a, std::string(a),
          [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) == 0; });
    });
  }
  for (const Size& s : sizes_up_to(32767)) {
    t.push_back([s] {
      // Zeros and a last "1": digitext reads the whole text.
      std::string a = Rep('0', s.n);
      a.back() = '1';
      return TruthOfOne<digitext::IsZero>("IsZero", s.label, Grouped(s.n) + ", zeros then 1", a,
                                          [](mpz_srcptr x) { return mpz_sgn(x) == 0; });
    });
  }
  // Two texts alike but for the last digit, against memcmp.
  for (const char* routine : {"IsGreater", "IsLess"}) {
    for (const Size& s : sizes_up_to(32766)) {
      t.push_back([s, two, routine] {
        std::string a = Canonical(s.n, 1);
        std::string b = a;
        a.back() = '7';
        b.back() = '3';
        const std::string operands = two(s.n, " vs ", s.n) + ", last digit";
        Cell cell = std::strcmp(routine, "IsGreater") == 0
                        ? TruthOfTwo<digitext::IsGreater>(
                              routine, s.label, operands, a, b,
                              [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) > 0; })
                        : TruthOfTwo<digitext::IsLess>(
                              routine, s.label, operands, a, b,
                              [](mpz_srcptr x, mpz_srcptr y) { return mpz_cmp(x, y) < 0; });
        cell.bar_kind = Against::kMemcmp;
        cell.bar = [a, b](std::int64_t k) {
          for (std::int64_t i = 0; i < k; ++i) {
            benchmark::DoNotOptimize(a.size() == b.size() &&
                                     std::memcmp(a.data(), b.data(), a.size()) > 0);
          }
        };
        return cell;
      });
    }
  }

  // Add and Subtract n + n, and at the largest operands they take.
  for (const char* routine : {"Add", "Subtract"}) {
    for (const Size& s : kSizes) t.push_back([=] { return SumCell(routine, s.label, s.n, s.n); });
    t.push_back([=] { return SumCell(routine, "max", 16383, 16383); });
    t.push_back([=] { return SumCell(routine, "max", 32766, 32765); });
  }
  for (const Size& s : sizes_up_to(16383)) {
    t.push_back([s, two] {
      return TextOfTwo<digitext::Multiply>("Multiply", s.label, two(s.n, " x ", s.n),
                                           Canonical(s.n, 1), Canonical(s.n, 2), mpz_mul);
    });
  }

  // Dividends of n digits by n/2 and by 10 digits (5 and 10 at n = 10).
  for (const char* routine : {"Divide", "SmallQuotient", "Remainder"}) {
    for (const Size& s : sizes_up_to(32766)) {
      for (const std::int64_t divisor : {s.n / 2, std::int64_t{10}}) {
        t.push_back([=] { return DivisionCell(routine, s.label, High(s.n, 1), Low(divisor, 2)); });
      }
    }
  }

  // ScaleUp n/2 digits by n/2, ScaleDown n by n/2; at the largest, results
  // of 32,767 characters and the longest operand.
  for (const Size& s : kSizes) {
    t.push_back([s] {
      return Scaling<digitext::ScaleUp>("ScaleUp", s.label, Canonical(s.n / 2, 1),
                                        static_cast<int>(s.n / 2), mpz_mul);
    });
  }
  t.push_back([] {
    return Scaling<digitext::ScaleUp>("ScaleUp", "max", Canonical(16383, 1), 16384, mpz_mul);
  });
  for (const Size& s : kSizes) {
    t.push_back([s] {
      return Scaling<digitext::ScaleDown>("ScaleDown", s.label, Canonical(s.n, 1),
                                          static_cast<int>(s.n / 2), mpz_tdiv_q);
    });
  }
  t.push_back([] {
    return Scaling<digitext::ScaleDown>("ScaleDown", "max", Canonical(32767, 1), 16383, mpz_tdiv_q);
  });

  // "7" ^ e with about n digits; bases of n/300 digits ^ "300" from 1,000 on.
  for (const Size& s : kSizes) {
    t.push_back([s] {
      const auto e = static_cast<std::int64_t>(static_cast<double>(s.n) / std::log10(7.0));
      return PowerCell(s.label, "7", std::to_string(e));
    });
  }
  t.push_back([] { return PowerCell("max", "7", "35499"); });
  for (const Size& s : {Size{1000, "1,000"}, Size{10000, "10,000"}, Size{30000, "max"}}) {
    t.push_back([s] { return PowerCell(s.label, Canonical(s.n / 300, 3), "300"); });
  }

  // ---- The goals' cells that the table does not hold.
  auto& x = cells.extra;
  x.push_back([] { return PowerCell("", "3", "62877"); });
  for (const char* routine : {"Divide", "SmallQuotient", "Remainder"}) {
    for (const std::int64_t divisor : {1, 5000, 4700, 12800, 22000}) {
      x.push_back([=] { return DivisionCell(routine, "", High(32766, 1), Low(divisor, 2)); });
    }
  }
  const char* const words[][3] = {{"7", "5", "9"}, {"73", "58", "18"}, {"734", "589", "189"}};
  for (const auto& w : words) {
    for (const char* routine : {"Add", "Subtract", "Multiply"}) {
      x.push_back([=] { return WordCell(routine, w[0], w[1]); });
    }
    for (const char* routine : {"Divide", "Remainder"}) {
      // 9 / 4, 73 / 18, 734 / 189.
      x.push_back([=] {
        return WordCell(routine, std::strlen(w[0]) == 1 ? "9" : w[0],
                        std::strlen(w[0]) == 1 ? "4" : w[2]);
      });
    }
  }
  const char* const powers[][2] = {{"7", "9"}, {"13", "15"}, {"123", "8"}};
  for (const auto& p : powers) {
    const char* base = p[0];
    const char* e = p[1];
    x.push_back([=] { return WordCell("Power", base, e); });
  }
  // Even, a multiple of 16, at least 8 x 10^32766: it keeps 32,767 digits
  // through three halvings and loses one in the fourth; then odd.
  const auto halving = [] { return Rep('9', 32763) + "9984"; };
  x.push_back([=] {
    const std::string base = Canonical(2047, 6);
    const std::string e = halving();
    return OwnTime(
        "Power", "2,047 digits ^ 9x32763.9984", [base, e] { return digitext::Power(base, e); },
        "kTooLong");
  });
  for (const char* base : {"0", "1", "00", "10"}) {
    const std::string b = base;
    const bool ten = b == "10";
    x.push_back([=] {
      const std::string e = halving();
      return OwnTime(
          "Power", "\"" + b + "\" ^ 9x32763.9984", [b, e] { return digitext::Power(b, e); },
          ten        ? "kTooLong"
          : b == "1" ? "\"1\""
                     : "\"0\"");
    });
    x.push_back([=] {
      const std::string e = Rep('9', 32767);
      return OwnTime(
          "Power", "\"" + b + "\" ^ 9x32767", [b, e] { return digitext::Power(b, e); },
          "kNegativeCount");
    });
  }
  return cells;
}

// ---- Measuring ------------------------------------------------------------------------

struct Measured {
  std::string routine, size, operands;
  Against bar_kind = Against::kTime;
  double digitext = 0, end_to_end = 0, compute = 0, bar = 0;  // ns; 0 for none

  double Reference(Against a) const {
    switch (a) {
      case Against::kGmpEndToEnd:
        return end_to_end;
      case Against::kGmpCompute:
        return compute;
      case Against::kTime:
        return 1;
      default:
        return a == bar_kind ? bar : 0;
    }
  }
};

struct Options {
  Plan plan;
  std::string filter;
  bool reference = true;
  bool reference_full = false;
  bool goals_only = false;
  bool short_mode = false;
  // Passes over the goals' cells: the first among the other cells, the rest
  // after them all, so that a spell of noise on a shared machine, which
  // interleaving cannot share out when it outlasts a cell, sits in one pass.
  int passes = 3;
};

Measured Measure(const Cell& cell, const Options& options) {
  std::fprintf(stderr, "  %s ...\n", cell.Key().c_str());
  std::vector<Batch> sides = {cell.digitext};
  for (const Batch* b : {&cell.end_to_end, &cell.compute, &cell.bar}) {
    if (*b) sides.push_back(*b);
  }
  const digitext::bench::Timed t = digitext::bench::MeasureInterleaved(sides, options.plan);
  Measured m{cell.routine, cell.size, cell.operands, cell.bar_kind, t.ns[0], 0, 0, 0};
  std::size_t i = 1;
  if (cell.end_to_end) m.end_to_end = t.ns[i++];
  if (cell.compute) m.compute = t.ns[i++];
  if (cell.bar) m.bar = t.ns[i++];
  std::fprintf(stderr, "    digitext %s\n", FormatTime(m.digitext).c_str());
  return m;
}

// The passes over one cell as one: each side's median over the passes.
Measured MedianOfPasses(const std::vector<Measured>& passes) {
  Measured m = passes.front();
  const auto median = [&](double Measured::*side) {
    std::vector<double> v;
    for (const Measured& p : passes) v.push_back(p.*side);
    return digitext::bench::Median(v);
  };
  m.digitext = median(&Measured::digitext);
  m.end_to_end = median(&Measured::end_to_end);
  m.compute = median(&Measured::compute);
  m.bar = median(&Measured::bar);
  return m;
}

// ---- The tables ---------------------------------------------------------------------

std::string Verdict(double value, double at_most) { return value <= at_most ? "PASS" : "MISS"; }

std::string GoalText(const Goal& g) {
  char buffer[64];
  if (g.against == Against::kTime) return "≤ " + FormatTime(g.at_most);
  std::snprintf(buffer, sizeof buffer, "≤ %g", g.at_most);
  return buffer;
}

int Run(const Options& options) {
  CheckOperands();
  const Cells cells = AllCells();
  std::map<std::string, Measured> measured;
  std::vector<std::string> order;  // the broad table's keys, in order
  // The broad table's cells first (its order is the table's), then the
  // goals' own.
  const bool table_wanted = !options.goals_only;
  std::map<std::string, bool> wanted;  // cell keys some goal names
  bool every_cell = false;             // a goal covers every cell of the table ("*")
  for (const Goal& g : kGoals) {
    for (const std::string& key : CellsOf(g)) {
      wanted[key] = true;
      every_cell = every_cell || key == "*";
    }
  }
  // The goals' cells, made again (which loads GMP's operands again) and
  // measured again in the later passes.
  std::vector<const std::function<Cell()>*> goal_cells;
  std::map<std::string, std::vector<Measured>> passes;  // a goal cell's passes
  auto take = [&](const std::function<Cell()>& make, bool in_table) {
    const Cell cell = make();
    if (!options.filter.empty() && cell.routine != options.filter) return;
    const std::string key = cell.Key();
    if (in_table) order.push_back(key);
    const bool goal = wanted.count(key) > 0 || (in_table && table_wanted && every_cell);
    if (!in_table && !goal) return;
    if (!in_table || table_wanted || goal) {
      measured[key] = Measure(cell, options);
      if (goal) {
        passes[key].push_back(measured[key]);
        goal_cells.push_back(&make);
      }
    }
  };
  for (const auto& make : cells.table) take(make, true);
  for (const auto& make : cells.extra) take(make, false);
  for (int pass = 2; pass <= options.passes; ++pass) {
    std::fprintf(stderr, "The goals' cells, pass %d of %d:\n", pass, options.passes);
    for (const auto* make : goal_cells) {
      const Cell cell = (*make)();
      passes[cell.Key()].push_back(Measure(cell, options));
    }
  }
  for (const auto& [key, runs] : passes) measured[key] = MedianOfPasses(runs);

  const double rounds = options.plan.min_rounds;
  if (options.short_mode) {
    std::printf(
        "Short mode: every cell below was checked (digitext's result against GMP's, the\n"
        "machine-word loop's, or the result or error the case names) and timed for one round:\n"
        "these times are no figures.\n\n");
  }
  // ---- The goals.
  std::printf("## The goals\n\n");
  std::printf(
      "Each goal of the table kGoals in bench/compare_gmp.cc, for each of its cases: digitext's\n"
      "median time, the reference's, and the ratio of the two (for a goal on time alone,\n"
      "digitext's time). \"As filed\": the figure the goal was set against. Medians of at least\n"
      "%.0f interleaved rounds, each side at least %.0f ms in all. The last goal covers every\n"
      "cell of the next table (its ratio column); its row here counts those that meet it.\n",
      rounds, options.plan.min_seconds * 1e3);
  if (options.passes > 1) {
    std::printf(
        "Each case of a goal (and so each cell of the next table) was measured in %d passes,\n"
        "the first in the order of the tables and the rest after them all; each of its times\n"
        "is the median of its passes' medians, side by side, and its ratio is of those.\n",
        options.passes);
  }
  std::printf("\n");
  std::printf(
      "| goal | case | reference | digitext | reference | ratio | goal | as filed | | source |\n");
  std::printf("|---|---|---|---:|---:|---:|---:|---|---|---|\n");
  int met = 0, total = 0;
  std::vector<std::string> missed;
  for (const Goal& g : kGoals) {
    std::vector<std::string> keys = CellsOf(g);
    if (keys.size() == 1 && keys[0] == "*") {
      int all = 0, ok = 0;
      double worst = 0;
      std::string worst_key;
      for (const std::string& key : order) {
        const auto it = measured.find(key);
        if (it == measured.end()) continue;  // not measured (--goals-only)
        const Measured& m = it->second;
        const double r = m.digitext / m.end_to_end;
        ++all;
        ok += r <= g.at_most ? 1 : 0;
        if (r > worst) {
          worst = r;
          worst_key = key;
        }
      }
      if (all == 0) continue;
      ++total;
      met += ok == all ? 1 : 0;
      if (ok != all) missed.push_back(g.what);
      std::printf("| %s | %d cells; the slowest: %s | %s | | | %s | %s | %s | %s | %s |\n", g.what,
                  all, worst_key.c_str(), AgainstName(g.against), FormatRatio(worst).c_str(),
                  GoalText(g).c_str(), g.as_filed,
                  ok == all ? "PASS" : ("MISS " + std::to_string(all - ok)).c_str(), g.source);
      continue;
    }
    bool first = true;
    for (const std::string& key : keys) {
      const auto it = measured.find(key);
      if (it == measured.end()) {
        if (options.filter.empty()) Fail("goal \"" + std::string(g.what) + "\": no cell " + key);
        continue;
      }
      const Measured& m = it->second;
      const double reference = m.Reference(g.against);
      if (reference == 0) Fail("cell " + key + " has no " + AgainstName(g.against) + " reference");
      const bool own = g.against == Against::kTime;
      const double value = own ? m.digitext : m.digitext / reference;
      ++total;
      const bool pass = value <= g.at_most;
      met += pass ? 1 : 0;
      if (!pass) missed.push_back(key);
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", first ? g.what : "",
                  key.c_str(), first ? AgainstName(g.against) : "", FormatTime(m.digitext).c_str(),
                  own ? "" : FormatTime(reference).c_str(),
                  own ? FormatTime(value).c_str() : FormatRatio(value).c_str(),
                  first ? GoalText(g).c_str() : "", first ? g.as_filed : "",
                  Verdict(value, g.at_most).c_str(), first ? g.source : "");
      first = false;
    }
  }
  std::printf("\nGoals met: %d of %d.", met, total);
  if (!missed.empty()) {
    std::printf(" Missed:");
    for (std::size_t i = 0; i < missed.size(); ++i) {
      std::printf("%s %s", i == 0 ? "" : ";", missed[i].c_str());
    }
    std::printf(".");
  }
  std::printf("\n");
  if (options.short_mode) {
    std::printf("\n%zu cells checked: every result as expected.\n", measured.size());
  }
  std::fflush(stdout);
  if (!table_wanted) return 0;

  // ---- The broad table.
  std::printf("\n## digitext and GMP, text in to text out\n\n");
  std::printf(
      "Median time of one call; ratio = digitext / the reference (below 1: digitext is\n"
      "faster). GMP end to end: mpz_set_str of each operand, the operation and mpz_get_str of\n"
      "the result (no mpz_get_str for the tests and comparisons); GMP compute: the operation\n"
      "alone. Every result was checked equal to GMP's first.\n\n");
  std::printf(
      "| routine | size | operands (digits) | digitext | GMP end to end | ratio | GMP compute | "
      "ratio |\n");
  std::printf("|---|---|---|---:|---:|---:|---:|---:|\n");
  for (const std::string& key : order) {
    const Measured& m = measured.at(key);
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", m.routine.c_str(), m.size.c_str(),
                m.operands.c_str(), FormatTime(m.digitext).c_str(),
                FormatTime(m.end_to_end).c_str(), FormatRatio(m.digitext / m.end_to_end).c_str(),
                FormatTime(m.compute).c_str(), FormatRatio(m.digitext / m.compute).c_str());
  }
  std::fflush(stdout);
  return 0;
}

// ---- Against the reference model ---------------------------------------------------

#if defined(DIGITEXT_BENCH_REFERENCE)

// The least speed-up of the engine over the reference model, set when the
// engine first went behind the public routines; the model exists for
// correctness, so this only shows that the engine is in use.
constexpr double kReferenceSpeedUp = 100;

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
    const auto start = digitext::bench::Clock::now();
    const std::string result = call();
    const double s = std::chrono::duration<double>(digitext::bench::Clock::now() - start).count();
    if (result != expected) {
      Fail(what + ": the reference gives " + Abbreviated(result) + ", digitext " +
           Abbreviated(expected));
    }
    t.push_back(s);
    sum += s;
  } while (t.front() < 1.0 && sum < 3.0 && t.size() < 11);
  return {digitext::bench::Median(t), static_cast<int>(t.size())};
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
  const double digitext_ns =
      digitext::bench::MeasureInterleaved(
          {TextBatch([&] { return multiply ? digitext::Multiply(a, b) : digitext::Divide(a, b); })},
          options.plan)
          .ns[0];
  const double speedup = reference.seconds * 1e9 / digitext_ns;
  char runs[64];
  std::snprintf(runs, sizeof runs, "%d run%s", reference.runs,
                reference.runs == 1 ? "" : "s, median");
  std::printf("| %s | %s | %s (%s) | %s | %s× | ≥ %g× | %s |\n", routine.c_str(), operands.c_str(),
              FormatTime(reference.seconds * 1e9).c_str(), runs, FormatTime(digitext_ns).c_str(),
              Grouped(static_cast<std::int64_t>(std::llround(speedup))).c_str(), kReferenceSpeedUp,
              speedup >= kReferenceSpeedUp ? "PASS" : "MISS");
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
  options.plan.batch_seconds = 0.0005;
  options.plan.min_rounds = 31;
  options.plan.min_seconds = 0.05;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--min-ms=", 0) == 0) {
      options.plan.min_seconds = std::atof(arg.c_str() + 9) / 1e3;
    } else if (arg.rfind("--rounds=", 0) == 0) {
      options.plan.min_rounds = std::max(5, std::atoi(arg.c_str() + 9));
    } else if (arg.rfind("--filter=", 0) == 0) {
      options.filter = arg.substr(9);
    } else if (arg == "--no-reference") {
      options.reference = false;
    } else if (arg == "--reference-full") {
      options.reference_full = true;
    } else if (arg.rfind("--passes=", 0) == 0) {
      options.passes = std::max(1, std::atoi(arg.c_str() + 9));
    } else if (arg == "--goals-only") {
      options.goals_only = true;
    } else if (arg == "--short") {
      options.short_mode = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--min-ms=50] [--rounds=31] [--passes=3] [--filter=ROUTINE]\n"
                   "          [--goals-only] [--no-reference | --reference-full] [--short]\n",
                   argv[0]);
      return 2;
    }
  }
  if (options.short_mode) {
    options.plan.batch_seconds = 0;
    options.plan.min_rounds = 1;
    options.plan.min_seconds = 0;
    options.reference = false;
    options.passes = 1;
  }
#if defined(__clang__) || !defined(__GNUC__)
  const char* compiler = "";
#else
  const char* compiler = "g++ ";
#endif
  std::printf("digitext against GMP %s, compiled by %s%s.\n\n", gmp_version, compiler, __VERSION__);
  if (const int status = Run(options); status != 0) return status;
#if defined(DIGITEXT_BENCH_REFERENCE)
  if (options.reference && options.filter.empty() && !options.goals_only) RunReference(options);
#else
  if (!options.short_mode)
    std::printf("\n(The reference comparison needs DIGITEXT_BUILD_TESTS=ON.)\n");
#endif
  return 0;
}
