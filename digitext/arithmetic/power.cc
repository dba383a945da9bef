// Powers, through the limb engine.
//
// Power's rules (arithmetic.h) define the result by square and multiply:
// the running product and the square are multiplied as Multiply multiplies,
// each product written max(wx + wy - 1, its digits) wide. Every value those
// passes form is a power a^k of the base, and its width does not depend on
// how it was formed: with w the width of a's text (zeros in front included)
// it is
//
//   W(k) = max(k (w - 1) + 1, digits of a^k).
//
// By induction: a^i and a^j of widths W(i) and W(j) give a^(i+j) of width
// max(W(i) + W(j) - 1, digits of a^(i+j)). If both widths are the first
// term, their sum less one is the first term of W(i + j); if both are
// digits, dx + dy - 1 is at most the digits of the product. A mixed case
// cannot arise above the first term: when a has no zeros in front,
// digits of a^i are at least i (w - 1) + 1, so the second term is never
// below the first; when it has, digits of a^j are at most j (w - 1), below
// the first term. Both terms grow with k, so no value along the way is
// wider than the result a^e.
//
// So the result is a^e written W(e) wide, however it is worked out, and
// a square or product of the passes passes the text limit exactly when
// W(e) does. Power therefore refuses a result too wide from the widths
// alone, before multiplying (the digits of a^e are bounded closely by
// logarithms, and worked out only in the rare case the bounds straddle the
// limit), and forms a^e by the fastest route: in a machine integer, a limb
// factor at a time, or left to right over the exponent's bits, squaring and
// multiplying by the base. A base's zeros at the end are taken off first
// and put back, e times as many, at the end of the text.
//
// With 16-bit counts one more rule comes from the passes: an odd exponent
// of 32,767 characters cannot be lowered by one (LongestExponent).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/routines.h"
#include "digitext/arithmetic/internal/values.h"
#include "digitext/internal/bits.h"
#include "digitext/internal/compiler.h"
#include "digitext/limbs/kernels.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/internal/machine.h"

namespace digitext {
namespace {

using limbs::Limb;

// A one-limb base's powers of up to this many digits are formed a limb
// factor at a time (ShortPower); a longer one starts from such a power and
// squares its way up (PowerLimbs). Medians of interleaved runs on one
// core, by the digits the squarings start from (* the start this picks):
// "7" ^ "60", 51 digits: factors alone* and from 25 digits tie; "7" ^
// "118", 100 digits: factors alone 405 ns, from 50* 350, from 25 360;
// "7" ^ "200", 169 digits: from one limb 385 ns, from 85 330, from 42* 313,
// from 21 324; "7" ^ "450", 380 digits: from one limb 661 ns, from 95 608,
// from 47* 578.
constexpr std::size_t kShortPowerDigits = 64;

// Powers of a one-limb base of up to this many digits are worked without
// an allocation.
constexpr std::size_t kStackPowerDigits = 400;

// Saturating arithmetic on sizes, for widths that may pass any text.
constexpr std::size_t kHugeSize = SIZE_MAX;
std::size_t SaturatingProduct(std::uint64_t x, std::uint64_t y) {
  std::uint64_t p = 0;
  if (bits::MultiplyOverflows(x, y, &p) || p > kHugeSize) return kHugeSize;
  return static_cast<std::size_t>(p);
}
std::size_t SaturatingSum(std::size_t x, std::size_t y) {
  return x > kHugeSize - y ? kHugeSize : x + y;
}

[[noreturn]] DIGITEXT_ALWAYS_INLINE void ThrowResultTooLong(const Limits& limits,
                                                            std::size_t at_least) {
  ThrowTooLong(limits, [at_least] {
    return "Power: the result needs at least " + GroupedNumber(at_least) + " characters";
  });
}

// For results too wide to count in a size: at least 10^power characters.
[[noreturn]] DIGITEXT_ALWAYS_INLINE void ThrowResultTooLong10(const Limits& limits,
                                                              std::size_t power) {
  ThrowTooLong(limits, [power] {
    return "Power: the result needs at least 10^" + std::to_string(power) + " characters";
  });
}

// The base as Power works it: a = (zeros in front) m 10^t, with m of value
// 1 or more and no zeros at either end, and the bounds of log10(m).
struct Base {
  std::string_view m;
  std::size_t t;      // the zeros at the end of the base's value
  std::size_t width;  // w, the width of a's text
  double log_lo;      // log10(m) lies in [log_lo, log_hi]
  double log_hi;
};

// value: a digit text without zeros in front, of value 1 or more.
Base MakeBase(std::string_view value, std::size_t width) {
  const std::size_t last = value.find_last_not_of('0');
  const std::string_view m = value.substr(0, last + 1);
  // With p the first k <= 15 digits of m (exact in a double), p 10^(dm - k)
  // <= m < (p + 1) 10^(dm - k), and m is p 10^(dm - k) when k = dm.
  // std::log10 is within an ulp or two; the bounds are widened by far more.
  constexpr std::size_t kLead = 15;
  const std::size_t k = std::min(m.size(), kLead);
  const auto p = static_cast<double>(MachineValue(m.substr(0, k)));
  const auto scale = static_cast<double>(m.size() - k);
  const double lo = std::log10(p) + scale;
  const double hi = k < m.size() ? std::log10(p + 1) + scale : lo;
  constexpr double kSlack = 4e-15;
  return {m, value.size() - m.size(), width, lo - (lo + 1) * kSlack, hi + (hi + 1) * kSlack};
}

// Bounds [lo, hi] of the width W(k) of a^k, k >= 1, and of the digits of
// m^k, saturating at kHugeSize.
struct Bounds {
  std::size_t width_lo;
  std::size_t width_hi;
  std::size_t m_digits_hi;
};

std::size_t DigitsFromLog(double log) {
  // floor(log) + 1 digits for a value of logarithm log >= 0; half the
  // largest size keeps the conversion exact and in range for sizes of 32
  // bits and 64.
  constexpr std::size_t kHalfHugeSize = kHugeSize / 2;
  constexpr auto kHuge = static_cast<double>(kHalfHugeSize);
  if (!(log < kHuge)) return kHugeSize;
  return static_cast<std::size_t>(std::floor(log)) + 1;
}

Bounds WidthBounds(const Base& base, std::uint64_t k) {
  const auto kd = static_cast<double>(k);
  const std::size_t m_lo = DigitsFromLog(std::max(0.0, kd * base.log_lo));
  const std::size_t m_hi = DigitsFromLog(kd * base.log_hi);
  const std::size_t zeros = SaturatingProduct(base.t, k);
  const std::size_t nominal = SaturatingSum(SaturatingProduct(k, base.width - 1), 1);
  return {std::max(nominal, SaturatingSum(m_lo, zeros)),
          std::max(nominal, SaturatingSum(m_hi, zeros)), m_hi};
}

// ---------------------------------------------------------------------------
// m^e, m >= 2 without zeros at either end, e >= 2

// m^e for m < 10^9 (one limb): the largest power of m that fits a limb
// multiplied in, one pass over a few limbs each time, which for short
// results beats squaring's calls. out: room for the limbs of m^e and one
// more. Returns the length.
std::size_t ShortPower(Limb m, std::uint64_t e, Limb* out) {
  Limb chunk = m;  // m^k, the largest power of m below one limb's base
  std::uint64_t k = 1;
  while (static_cast<limbs::DoubleLimb>(chunk) * m < limbs::kBase) {
    chunk *= m;
    ++k;
  }
  out[0] = 1;
  std::size_t n = 1;
  auto times = [out, &n](Limb w) {
    const Limb carry = limbs::MulWord(out, out, n, w);
    if (carry != 0) out[n++] = carry;
  };
  for (; e >= k; e -= k) times(chunk);
  if (e > 0) {
    Limb rest = 1;
    for (; e > 0; --e) rest *= m;
    times(rest);
  }
  return n;
}

// m^e left to right over the bits of e: square, and multiply by m where the
// bit is set. A one-limb m starts from m^(e >> s) formed by ShortPower, s
// the fewest squarings that leave it at most kShortPowerDigits digits
// (digits_hi, a bound of the digits of m^e, chooses s), and takes the low
// s bits w at a time, w the most for which m^(2^w - 1) still fits a limb:
// w squarings, then one pass multiplying by m^(those bits), which saves
// passes over the longest values (7^35,499: 3 passes where bit by bit takes
// 5). The highest window, first, has s mod w bits when w does not divide s.
// x and spare: room for bound limbs each, bound at least the limbs of m^e
// plus one (a square's or product's top limb may be zero). Returns the
// buffer that holds m^e and its length.
std::pair<Limb*, std::size_t> PowerLimbs(const Limb* m, std::size_t nm, std::uint64_t e,
                                         std::size_t digits_hi, Limb* x, Limb* spare) {
  unsigned w = 1;
  Limb powers[64];  // m^j for j < 2^w, one-limb m (filled only when needed)
  powers[0] = 1;
  unsigned shift = bits::BitWidth(e) - 1;
  std::size_t n = nm;
  if (nm == 1) {
    shift = 0;
    while ((digits_hi >> shift) > kShortPowerDigits) ++shift;
    n = ShortPower(m[0], e >> shift, x);
    if (shift > 0) {
      // The powers of m that fit a limb, 2^w of them at most 64.
      std::size_t fit = 1;
      while (fit < 64 && static_cast<limbs::DoubleLimb>(powers[fit - 1]) * m[0] < limbs::kBase) {
        powers[fit] = powers[fit - 1] * m[0];
        ++fit;
      }
      w = bits::BitWidth(fit) - 1;
    }
  } else {
    std::copy(m, m + nm, x);
  }
  while (shift > 0) {
    unsigned step = 1;
    if (nm == 1) step = shift % w == 0 ? w : shift % w;
    shift -= step;
    for (unsigned k = 0; k < step; ++k) {
      limbs::Square(x, n, spare);
      n = limbs::NormalizedLength(spare, 2 * n);
      std::swap(x, spare);
    }
    const std::uint64_t bits = (e >> shift) & ((std::uint64_t{1} << step) - 1);
    if (bits == 0) continue;
    if (nm == 1) {
      const Limb carry = limbs::MulWord(x, x, n, powers[bits]);
      if (carry != 0) x[n++] = carry;
    } else {
      limbs::Multiply(x, n, m, nm, spare);
      n = limbs::NormalizedLength(spare, n + nm);
      std::swap(x, spare);
    }
  }
  return {x, n};
}

// m^e in limbs, with its digits. m >= 2, e >= 2; m_digits_hi bounds the
// digits of m^e from above.
class PowerValue {
 public:
  PowerValue(std::string_view m, std::uint64_t e, std::size_t m_digits_hi) {
    const std::size_t nm = limbs::LimbsFor(m.size());
    if (nm == 1 && m_digits_hi <= kShortPowerDigits) {
      p_ = stack_;
      n_ = ShortPower(static_cast<Limb>(MachineValue(m)), e, stack_);
      return;
    }
    const std::size_t bound = limbs::LimbsFor(m_digits_hi) + 2;
    Limb* base = stack_;
    if (nm + 2 * bound > kStackLimbs) {
      // Every buffer the passes need, before the first multiplication.
      storage_.reset(new Limb[nm + 2 * bound]);
      base = storage_.get();
    }
    limbs::FromDigits(m, base);
    const auto [p, n] = PowerLimbs(base, nm, e, m_digits_hi, base + nm, base + nm + bound);
    p_ = p;
    n_ = n;
  }
  PowerValue(const PowerValue&) = delete;
  PowerValue& operator=(const PowerValue&) = delete;

  std::size_t Digits() const { return limbs::DigitCount(p_, n_); }

  // The digits right-aligned in width characters, then zeros more "0".
  std::string Text(std::size_t width, std::size_t zeros) const {
    std::string t = limbs::ToDigits(p_, n_, width);
    if (zeros > 0) {
      t.reserve(width + zeros);
      t.append(zeros, '0');
    }
    return t;
  }

 private:
  // The base and both buffers while they fit here: for a one-limb base,
  // powers of up to kStackPowerDigits digits.
  static constexpr std::size_t kStackLimbs = 1 + 2 * (limbs::LimbsFor(kStackPowerDigits) + 2);
  Limb stack_[kStackLimbs];
  std::unique_ptr<Limb[]> storage_;
  const Limb* p_ = nullptr;
  std::size_t n_ = 0;
};

// The exact width W(k) of a^k, for a base whose bounds leave it open.
std::size_t ExactWidth(const Base& base, std::uint64_t k) {
  const Bounds bounds = WidthBounds(base, k);
  const std::size_t nominal = SaturatingSum(SaturatingProduct(k, base.width - 1), 1);
  const std::size_t m_digits =
      base.m == "1" ? 1 : PowerValue(base.m, k, bounds.m_digits_hi).Digits();
  return std::max(nominal, SaturatingSum(m_digits, SaturatingProduct(base.t, k)));
}

// Throws kTooLong, before any multiplying, when W(k) passes the limit;
// bounds: WidthBounds(base, k).
void RefuseWidePower(const Limits& limits, const Base& base, std::uint64_t k,
                     const Bounds& bounds) {
  if (bounds.width_lo > limits.longest) {
    // A bound that saturated is at least half the largest size.
    ThrowResultTooLong(limits, bounds.width_lo == kHugeSize ? kHugeSize / 2 : bounds.width_lo);
  }
  if (bounds.width_hi > limits.longest) {
    const std::size_t width = ExactWidth(base, k);
    if (width > limits.longest) ThrowResultTooLong(limits, width);
  }
}

// a^e for a base of value 1 or more, a nonzero exponent of at most 19
// digits other than "1" (so at least 2) whose result fits the limit.
std::string PowerOfValues(const Limits& limits, const Base& base, std::uint64_t e) {
  const Bounds bounds = WidthBounds(base, e);
  RefuseWidePower(limits, base, e, bounds);
  // Both fit a size: the width they are below does.
  const auto zeros = static_cast<std::size_t>(base.t * e);
  const auto nominal = static_cast<std::size_t>(e * (base.width - 1) + 1);
  if (base.m == "1") {
    // 10^(t e): a "1" and its zeros, in a text of zeros.
    std::string text(std::max(nominal, zeros + 1), '0');
    text[text.size() - zeros - 1] = '1';
    return text;
  }
  if (bounds.m_digits_hi <= kLongestMachineText) {
    std::uint64_t v = 1;
    const std::uint64_t m = MachineValue(base.m);
    for (std::uint64_t k = 0; k < e; ++k) v *= m;  // m^e < 10^19: at most 63 factors
    const std::size_t width = std::max(nominal, DigitCount(v) + zeros);
    std::string text = MachineText(v, width - zeros);
    text.append(zeros, '0');
    return text;
  }
  const PowerValue value(base.m, e, bounds.m_digits_hi);
  const std::size_t width = std::max(nominal, value.Digits() + zeros);
  if (width > limits.longest) ThrowResultTooLong(limits, width);
  return value.Text(width - zeros, zeros);
}

// An exponent of as many characters as a text may hold, with 16-bit
// counts: no zeros in front. The passes must lower an odd exponent by one,
// a subtraction whose buffer would be one column too wide, so every pass
// while the exponent left still has all its characters matters. Let x_k be
// the exponent halved k times (x_0 = e). x_k keeps every character while
// e >= 2^k 10^(L - 1), that is while e's first two digits reach 10 2^k:
// for k up to 3. A pass with such an x_k first fails, when x_k is odd (bit
// k of e, which e's last five digits settle, 2^5 dividing 10^5); otherwise
// it halves it and squares the square to a^(2^(k+1)), which may pass the
// limit. Past those passes the exponent is far too large for any base but
// "1" and those of value 0 to stay within the limit.
std::string LongestExponent(const Limits& limits, std::string_view a, std::string_view base,
                            std::string_view exponent) {
  const bool zero_base = IsZeroValue(base);
  const Base b = zero_base ? Base{} : MakeBase(base, a.size());
  const auto top = static_cast<unsigned>((exponent[0] - '0') * 10 + (exponent[1] - '0'));
  const std::uint64_t low = MachineValue(exponent.substr(exponent.size() - 5));
  for (unsigned k = 0; top >= (10u << k); ++k) {
    if (((low >> k) & 1) != 0) {
      // The running product is still "1" (no earlier pass was odd), so
      // multiplying the square into it cannot fail first.
      ThrowBufferOverflow(
          limits, "Power",
          [&] {
            return "an odd exponent of " + GroupedNumber(limits.longest) +
                   " characters cannot be lowered by one";
          },
          "the subtraction");
    }
    if (!zero_base) {
      const std::uint64_t square = std::uint64_t{2} << k;
      RefuseWidePower(limits, b, square, WidthBounds(b, square));
    }
  }
  if (zero_base) return "0";
  if (a == "1") return "1";
  // e >= 10^(L - 1): a base of value 2 or more needs at least e log10(2)
  // digits, one of value 1 written wider at least e + 1 characters.
  ThrowResultTooLong10(limits, exponent.size() - 2);
}

// *v = x^k for x >= 2 when it fits 64 bits; false when it does not. With
// 2^(w - 1) <= x < 2^w, x^k fits when w k <= 64 and does not when (w - 1) k
// >= 64; only between the two are the factors checked one by one.
bool MachinePower(std::uint64_t x, std::uint64_t k, std::uint64_t* v) {
  if (k >= 64) return false;  // x^64 >= 2^64
  const unsigned w = bits::BitWidth(x);
  if ((w - 1) * k >= 64) return false;
  std::uint64_t p = 1;
  if (w * k <= 64) {
    // By squaring, no product overflowing.
    for (std::uint64_t s = x; k != 0; k >>= 1, s *= s) {
      if ((k & 1) != 0) p *= s;
      if (k == 1) break;  // the square would be of no use, and might overflow
    }
  } else {
    for (std::uint64_t i = 0; i < k; ++i) {
      if (bits::MultiplyOverflows(p, x, &p)) return false;
    }
  }
  *v = p;
  return true;
}

// Power past its shortcut.
DIGITEXT_NOINLINE std::string PowerTexts(const Limits& limits, std::string_view a,
                                         std::string_view e) {
  CheckOperands(limits, "Power", a, e, "base", "exponent");
  const std::string_view exponent = WithoutLeadingZeros(e);
  if (IsZeroValue(exponent)) return "1";
  if (e == "1") return std::string(a);

  const std::string_view base = WithoutLeadingZeros(a);
  if (BufferOverflows(limits, exponent.size())) return LongestExponent(limits, a, base, exponent);
  if (IsZeroValue(base)) return "0";  // every product of a zero is "0"
  // An exponent of value 1 written with zeros in front: the first pass
  // multiplies the base into the product "1", which gives a's text, and
  // leaves nothing of the exponent.
  if (exponent == "1") return std::string(a);
  if (a == "1") return "1";  // "1" squares to itself

  if (exponent.size() > kLongestMachineText) {
    // e >= 10^(le - 1): a base of value 2 or more needs at least e log10(2)
    // > 10^(le - 2) digits, one of value 1 written wider more than e
    // characters.
    ThrowResultTooLong10(limits, exponent.size() - 2);
  }
  return PowerOfValues(limits, MakeBase(base, a.size()), MachineValue(exponent));
}

// Power with its shortcut for operands of a few digits, inline in both
// routines::Power and the public Power (which folds in the bounded limits).
inline std::string PowerOf(const Limits& limits, std::string_view a, std::string_view e) {
  std::uint64_t x = 0;
  std::uint64_t k = 0;
  if (a.size() <= kLongestMachineText && e.size() <= kLongestMachineText &&
      ReadMachineValue(a, &x) && ReadMachineValue(e, &k)) {
    // PowerTexts' rules, for a base and an exponent of a few digits whose
    // power fits 64 bits.
    if (k == 0) return "1";
    if (e == "1") return std::string(a);
    if (x == 0) return "0";
    if (k == 1) return std::string(a);
    if (x == 1 && a.size() == 1) return "1";
    std::uint64_t v = 0;
    if (x >= 2 && MachinePower(x, k, &v)) {
      // k is below 64 here.
      return MachineText(v, static_cast<std::size_t>(k) * (a.size() - 1) + 1);
    }
  }
  return PowerTexts(limits, a, e);
}

}  // namespace

std::string routines::Power(const Limits& limits, std::string_view a, std::string_view e) {
  return PowerOf(limits, a, e);
}

DIGITEXT_HOT_ENTRY DigitString Power(std::string_view a, std::string_view e) {
  return PowerOf(kBoundedLimits, a, e);
}

}  // namespace digitext
