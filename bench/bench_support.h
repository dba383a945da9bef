// Operands shared by the benchmarks, the same on every run and platform:
// digit texts from fixed seeds for the public routines, and limb numbers
// from fixed seeds for the limb engine.
//
// The generator is the benchmarks' own (SplitMix64) and turns its 64-bit
// words into digits and limbs with integer arithmetic alone, so that every
// standard library and processor draws the same operands; the standard
// distributions are free to differ between implementations.
#ifndef DIGITEXT_BENCH_BENCH_SUPPORT_H_
#define DIGITEXT_BENCH_BENCH_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "digitext/limbs/limbs.h"

namespace digitext::bench {

// SplitMix64: a 64-bit state stepped by a constant and mixed; every seed,
// zero included, gives a full-period sequence of well-spread words.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // Uniform in [0, n) for n >= 1: words from the top of the range that
  // would favour the low values are drawn again.
  std::uint64_t Below(std::uint64_t n) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;  // a multiple of n
    for (;;) {
      const std::uint64_t x = Next();
      if (x < limit) return x % n;
    }
  }

 private:
  std::uint64_t state_;
};

// Writes n uniform random digits to out, 18 from each accepted word.
inline void FillDigits(Generator& g, char* out, std::size_t n) {
  constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000u;
  while (n > 0) {
    std::uint64_t v = g.Below(kTenTo18);
    const std::size_t k = n < 18 ? n : 18;
    for (std::size_t i = 0; i < k; ++i) {
      out[i] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    out += k;
    n -= k;
  }
}

// n random digits from a fixed seed; the first drawn from first_lo..first_hi
// (a range of "1".."9" keeps the text without zeros in front).
inline std::string RandomDigits(std::int64_t n, int first_lo, int first_hi, std::uint64_t seed) {
  Generator g(seed * 1000003u + static_cast<std::uint64_t>(n));
  std::string t(static_cast<std::size_t>(n), '0');
  FillDigits(g, t.data(), t.size());
  if (n > 0) {
    const auto span = static_cast<std::uint64_t>(first_hi - first_lo + 1);
    t[0] = static_cast<char>('0' + first_lo + static_cast<int>(g.Below(span)));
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
  Generator g(seed);
  limbs::Natural x(n);
  for (limbs::Limb& v : x) v = static_cast<limbs::Limb>(g.Below(limbs::kBase));
  if (n > 0 && x[n - 1] == 0) x[n - 1] = 1;
  return x;
}

}  // namespace digitext::bench

#endif  // DIGITEXT_BENCH_BENCH_SUPPORT_H_
