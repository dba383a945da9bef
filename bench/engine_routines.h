// The routines of any length, as the million-digit comparison calls them,
// written straight over the limb engine and the column kernels: text in,
// text out, no 16-bit counts. A stand-in for the library's own routines of
// any length, with their names and shapes, so that the comparison switches
// to those by changing one namespace alias (compare_unbounded.cc).
//
// Only what the comparison feeds them is supported: digit texts without
// zeros in front (zero is "0"), a divisor that is not zero, a minuend not
// less than the subtrahend. Nothing is checked.
#ifndef DIGITEXT_BENCH_ENGINE_ROUTINES_H_
#define DIGITEXT_BENCH_ENGINE_ROUTINES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "digitext/arithmetic/internal/columns.h"
#include "digitext/digits/digits.h"
#include "digitext/limbs/divide.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/text/internal/scan.h"

namespace digitext::bench::engine_routines {

inline TruthValue Truth(bool b) { return b ? kTrue : kFalse; }

inline std::int64_t Magnitude(std::string_view a) {
  return static_cast<std::int64_t>(a.size()) - 1;
}
inline TruthValue IsEven(std::string_view a) {
  return Truth(!a.empty() && (a.back() - '0') % 2 == 0);
}
inline TruthValue IsOdd(std::string_view a) {
  return Truth(!a.empty() && (a.back() - '0') % 2 == 1);
}
inline TruthValue IsEqual(std::string_view a, std::string_view b) { return Truth(a == b); }
inline TruthValue IsZero(std::string_view a) {
  return Truth(scan::FirstNotEqual(a.data(), a.size(), '0') == a.size());
}
// Longer texts rank higher; texts of one length by their digits.
inline TruthValue IsGreater(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return Truth(a.size() > b.size());
  const std::size_t i = scan::FirstDifference(a.data(), b.data(), a.size());
  return Truth(i < a.size() && a[i] > b[i]);
}
inline TruthValue IsLess(std::string_view a, std::string_view b) { return IsGreater(b, a); }

inline std::string Add(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  const std::size_t ahead = a.size() - b.size();
  std::string sum(a.size() + 1, '0');
  const unsigned carry =
      columns::AddColumns(a.data() + ahead, b.data(), sum.data() + 1 + ahead, b.size(), 0);
  sum[0] = static_cast<char>('0' + columns::AddCarry(a.data(), sum.data() + 1, ahead, carry));
  return sum[0] == '0' ? sum.substr(1) : sum;
}

inline std::string Subtract(std::string_view a, std::string_view b) {
  const std::size_t ahead = a.size() - b.size();
  std::string difference(a.size(), '0');
  const unsigned borrow =
      columns::SubtractColumns(a.data() + ahead, b.data(), difference.data() + ahead, b.size(), 0);
  columns::SubtractBorrow(a.data(), difference.data(), ahead, borrow);
  const std::size_t first = scan::FirstNotEqual(difference.data(), difference.size(), '0');
  if (first == difference.size()) return "0";
  return first == 0 ? difference : difference.substr(first);
}

inline std::string Multiply(std::string_view a, std::string_view b) {
  const limbs::Natural x = limbs::FromDigits(a);
  const limbs::Natural y = limbs::FromDigits(b);
  limbs::Natural product(x.size() + y.size());
  limbs::Multiply(x.data(), x.size(), y.data(), y.size(), product.data());
  return limbs::ToCanonicalDigits(product.data(),
                                  limbs::NormalizedLength(product.data(), product.size()));
}

inline std::string Divide(std::string_view a, std::string_view b) {
  limbs::Natural q;
  limbs::DivRem(limbs::FromDigits(a), limbs::FromDigits(b), &q, nullptr);
  return limbs::ToCanonicalDigits(q);
}
inline std::string SmallQuotient(std::string_view a, std::string_view b) { return Divide(a, b); }

inline std::string Remainder(std::string_view a, std::string_view b) {
  limbs::Natural r;
  limbs::DivRem(limbs::FromDigits(a), limbs::FromDigits(b), nullptr, &r);
  return limbs::ToCanonicalDigits(r);
}

inline std::string ScaleUp(std::string_view a, std::size_t n) {
  if (a == "0") return "0";
  std::string scaled(a.size() + n, '0');
  scan::Copy(scaled.data(), a.data(), a.size());
  return scaled;
}

inline std::string ScaleDown(std::string_view a, std::size_t n) {
  if (a.size() <= n) return "0";
  std::string kept(a.size() - n, '0');
  scan::Copy(kept.data(), a.data(), kept.size());
  return kept;
}

// Square and multiply from the exponent's top bit down; the exponent is a
// machine word here (any result of 10^8 digits has one).
inline std::string Power(std::string_view a, std::string_view e) {
  std::uint64_t k = 0;
  for (const char c : e) k = k * 10 + static_cast<std::uint64_t>(c - '0');
  if (k == 0) return "1";
  const limbs::Natural base = limbs::FromDigits(a);
  limbs::Natural x = base;
  int bit = 63;
  while ((k >> bit) == 0) --bit;
  for (--bit; bit >= 0; --bit) {
    x = limbs::Square(x);
    if ((k >> bit) & 1) x = limbs::Multiply(x, base);
  }
  return limbs::ToCanonicalDigits(x);
}

}  // namespace digitext::bench::engine_routines

#endif  // DIGITEXT_BENCH_ENGINE_ROUTINES_H_
