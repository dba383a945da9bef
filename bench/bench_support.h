// Operands shared by the benchmarks, the same on every run and platform:
// digit texts from fixed seeds for the public routines, and limb numbers
// from fixed seeds for the limb engine.
#ifndef DIGITEXT_BENCH_BENCH_SUPPORT_H_
#define DIGITEXT_BENCH_BENCH_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "digitext/limbs/limbs.h"

namespace digitext::bench {

// n random digits from a fixed seed; the first drawn from first_lo..first_hi
// (a range of "1".."9" keeps the text without zeros in front). The engine's
// output, not a distribution, picks the digits, so every platform draws the
// same texts.
inline std::string RandomDigits(std::int64_t n, int first_lo, int first_hi, std::uint64_t seed) {
  std::mt19937_64 rng(seed * 1000003u + static_cast<std::uint64_t>(n));
  std::string t(static_cast<std::size_t>(n), '0');
  for (char& c : t) c = static_cast<char>('0' + rng() % 10);
  if (n > 0) {
    const auto span = static_cast<std::uint64_t>(first_hi - first_lo + 1);
    t[0] = static_cast<char>('0' + first_lo + static_cast<int>(rng() % span));
  }
  return t;
}

// n random digits with no zero in front.
inline std::string Canonical(std::int64_t n, std::uint64_t seed) {
  return RandomDigits(n, 1, 9, seed);
}
// Operand pairs where the first must be the greater value: a leading digit
// of 5..9 against one of 1..4.
inline std::string High(std::int64_t n, std::uint64_t seed) { return RandomDigits(n, 5, 9, seed); }
inline std::string Low(std::int64_t n, std::uint64_t seed) { return RandomDigits(n, 1, 4, seed); }

// A number of n random limbs from seed, its top limb made nonzero.
inline limbs::Natural RandomLimbs(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<limbs::Limb> limb(0, limbs::kBase - 1);
  limbs::Natural x(n);
  for (limbs::Limb& v : x) v = limb(rng);
  if (n > 0 && x[n - 1] == 0) x[n - 1] = 1;
  return x;
}

}  // namespace digitext::bench

#endif  // DIGITEXT_BENCH_BENCH_SUPPORT_H_
