// Powers by square and multiply, through the limb engine.
//
// The passes are those of the column routine: in each, an odd exponent first
// multiplies the running product by the current square and is lowered by
// one, then the exponent is halved and the square squared; the loop ends
// when the exponent left is 1, and a last multiplication joins product and
// square. Each multiplication keeps the width of the text Multiply would
// write, so zeros in front of the base add up exactly as there, and a
// square or product whose text would pass 32,767 characters raises kTooLong
// where Multiply would.
//
// The exponent is read into a machine integer only where that decides the
// result: a base of value 2 or more overflows every text long before its
// exponent leaves 64 bits, and a base of value 0 or 1 gives "0" or "1"
// whatever the exponent unless zeros in front of it grow its texts. An
// exponent of 32,767 digits is worked as a text through its first passes,
// where lowering it by one can fail.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/product_text.h"
#include "digitext/arithmetic/internal/values.h"
#include "digitext/internal/bits.h"
#include "digitext/limbs/kernels.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/text/internal/diagnostics.h"

namespace digitext {
namespace {

using limbs::Limb;

// 2^kLeastOverflowingExponent > 10^32767, so a base of value 2 or more to
// this power or more has a result of more than 32,767 digits.
constexpr std::uint64_t kLeastOverflowingExponent = 108850;

// A base of value 1 written with w >= 2 characters has squares of
// 2^k (w - 1) + 1 characters after k passes: past 32,767 within 15 passes,
// so any exponent of 2^16 or more overflows.
constexpr std::uint64_t kLeastOverflowingExponentOfOne = std::uint64_t{1} << 16;

// Powers whose running values need at most this many limbs are worked in
// buffers on the stack (3 KiB).
constexpr std::size_t kStackBound = 128;

// Powers of a one-limb base without zeros in front are formed a limb factor
// at a time (ShortPower) while the base's digits times the exponent is at
// most this; squaring takes over beyond. Limb factors against squaring, one
// run: "7" ^ "60" 137 ns against 218 ns; "7" ^ "118" 269 against 330;
// "7" ^ "200" 554 against 504.
constexpr std::size_t kShortPowerDigits = 135;

// The most limbs a text of 32,767 digits needs.
constexpr std::size_t kMaxLimbs = limbs::LimbsFor(static_cast<std::size_t>(kMaxTextLength));

[[noreturn]] void ThrowOverflow() {
  throw TextError(TextError::Kind::kTooLong,
                  "Power: a square or product would pass 32,767 characters");
}

// The digits of v > 0: from its bit length, log10(2) being close to
// 1233 / 4096, which is at most one short; the table settles it.
std::size_t MachineDigits(std::uint64_t v) {
  static constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
      power = p;
      p *= 10;  // wraps after 10^19, which is never read
    }
    return powers;
  }();
  const auto bits = std::size_t{bits::BitWidth(v)};
  const std::size_t t = (bits * 1233) >> 12;
  return t + (v >= kPowersOfTen[t] ? 1 : 0);
}

// v written right-aligned in width characters, filled with "0".
std::string MachineText(std::uint64_t v, std::size_t width) {
  std::string t(width, '0');
  for (std::size_t i = width; v != 0; v /= 10) t[--i] = static_cast<char>('0' + v % 10);
  return t;
}

// Where the passes stand: about to multiply the product by the square (an
// odd exponent; then halve), about to square the square, or about to join
// product and square for the result.
enum class Step { kMultiply, kSquare, kJoin };

// Works the passes on values (MachineValues or LimbValues) from step with
// the exponent left. Returns true when the result is the values' product;
// false when the values could not take a step, leaving step and exponent
// where the passes stand so that other values can go on from there.
template <typename Values>
bool RunPasses(Values& values, std::uint64_t& exponent, Step& step) {
  for (;;) {
    switch (step) {
      case Step::kMultiply:
        if ((exponent & 1) != 0) {
          if (!values.MultiplyIntoProduct()) return false;
          exponent -= 1;
        }
        exponent >>= 1;
        // Only an exponent of value 1 written with zeros in front ("01")
        // gets here: the product is complete.
        if (exponent == 0) return true;
        step = Step::kSquare;
        break;
      case Step::kSquare:
        if (!values.SquareTheSquare()) return false;
        step = exponent == 1 ? Step::kJoin : Step::kMultiply;
        break;
      case Step::kJoin:
        return values.MultiplyIntoProduct();
    }
  }
}

// A running value in a machine integer and the width of its text.
struct MachineTerm {
  std::uint64_t value;
  std::size_t width;
};

// Product and square while both stay below 2^64.
class MachineValues {
 public:
  MachineValues(std::uint64_t base, std::size_t base_width)
      : product_{1, 1}, square_{base, base_width} {}

  bool MultiplyIntoProduct() { return Multiply(product_, square_, &product_); }
  bool SquareTheSquare() { return Multiply(square_, square_, &square_); }

  std::string ProductText() const { return MachineText(product_.value, product_.width); }
  const MachineTerm& product() const { return product_; }
  const MachineTerm& square() const { return square_; }

 private:
  static bool Multiply(const MachineTerm& x, const MachineTerm& y, MachineTerm* out) {
    std::uint64_t v = 0;
    if (bits::MultiplyOverflows(x.value, y.value, &v)) return false;
    *out = {v, ProductWidth("Power", x.width, y.width, MachineDigits(v))};
    return true;
  }

  MachineTerm product_;
  MachineTerm square_;
};

// Product and square on limbs, in three buffers that take turns: each holds
// the product of the two others, so nothing is allocated inside the loop.
class LimbValues {
 public:
  // The buffers LimbValues need when no running value has more than bound
  // limbs.
  static constexpr std::size_t StorageFor(std::size_t bound) { return 3 * 2 * bound; }

  // storage: StorageFor(bound) limbs, bound the most limbs any running value
  // can need. Starts from the product "1" and the base.
  LimbValues(std::string_view base_value, std::size_t base_width, std::size_t bound,
             Limb* storage) {
    Place(storage, bound);
    product_.p[0] = 1;
    product_ = {product_.p, 1, 1};
    square_ = {square_.p, limbs::FromDigits(base_value, square_.p), base_width};
  }

  // Goes on from where machine integers stopped.
  LimbValues(const MachineValues& from, std::size_t bound, Limb* storage) {
    Place(storage, bound);
    product_ = FromMachine(from.product(), product_.p);
    square_ = FromMachine(from.square(), square_.p);
  }

  bool MultiplyIntoProduct() {
    if (product_.n == 1 && product_.p[0] == 1 && product_.width == 1) {
      // "1" times the square is the square, as wide as its text.
      std::copy(square_.p, square_.p + square_.n, product_.p);
      product_.n = square_.n;
      product_.width = square_.width;
      return true;
    }
    RefuseWideProduct("Power", product_.width, square_.width);
    limbs::Multiply(product_.p, product_.n, square_.p, square_.n, spare_);
    Span next = Finish(product_.n + square_.n, product_.width, square_.width);
    spare_ = product_.p;
    product_ = next;
    return true;
  }

  bool SquareTheSquare() {
    RefuseWideProduct("Power", square_.width, square_.width);
    limbs::Square(square_.p, square_.n, spare_);
    Span next = Finish(2 * square_.n, square_.width, square_.width);
    spare_ = square_.p;
    square_ = next;
    return true;
  }

  std::string ProductText() const {
    return limbs::ToDigits(product_.p, product_.n, product_.width);
  }

 private:
  struct Span {
    Limb* p;
    std::size_t n;
    std::size_t width;
  };

  void Place(Limb* storage, std::size_t bound) {
    product_.p = storage;
    square_.p = storage + 2 * bound;
    spare_ = storage + 4 * bound;
  }

  static Span FromMachine(const MachineTerm& t, Limb* p) {
    std::size_t n = 0;
    for (std::uint64_t v = t.value; v != 0; v /= limbs::kBase)
      p[n++] = static_cast<Limb>(v % limbs::kBase);
    return {p, n, t.width};
  }

  // The product of two nonzero values in the spare buffer, as a span.
  Span Finish(std::size_t n, std::size_t wa, std::size_t wb) {
    n = limbs::NormalizedLength(spare_, n);
    return {spare_, n, ProductWidth("Power", wa, wb, limbs::DigitCount(spare_, n))};
  }

  Span product_{};
  Span square_{};
  Limb* spare_ = nullptr;
};

// b^e for a base 2 <= b < 10^8 without zeros in front and a result of at
// most kShortPowerDigits digits. Without zeros in front every text of the
// passes is its value's canonical text, so the result is b^e however it is
// formed: here by multiplying in the largest power of b that fits a limb,
// one pass over a few limbs each time, which for short results beats the
// squarings' calls.
std::string ShortPower(Limb b, std::uint64_t e) {
  Limb chunk = b;  // b^k, the largest power of b below one limb's base
  std::uint64_t k = 1;
  while (static_cast<limbs::DoubleLimb>(chunk) * b < limbs::kBase) {
    chunk *= b;
    ++k;
  }
  Limb out[limbs::LimbsFor(kShortPowerDigits) + 1];
  out[0] = 1;
  std::size_t n = 1;
  auto times = [&out, &n](Limb w) {
    const Limb carry = limbs::MulWord(out, out, n, w);
    if (carry != 0) out[n++] = carry;
  };
  for (; e >= k; e -= k) times(chunk);
  if (e > 0) {
    Limb rest = 1;
    for (; e > 0; --e) rest *= b;
    times(rest);
  }
  return limbs::ToCanonicalDigits(out, n);
}

// exponent halved, for a digit text without zeros in front.
std::string Halve(std::string_view exponent) {
  std::string half(exponent.size(), '0');
  int rest = 0;
  for (std::size_t i = 0; i < exponent.size(); ++i) {
    const int v = rest * 10 + (exponent[i] - '0');
    half[i] = static_cast<char>('0' + v / 2);
    rest = v % 2;
  }
  return std::string(WithoutLeadingZeros(half));
}

// The passes for an exponent of 32,767 digits. While the exponent left
// still has 32,767 digits, an odd one cannot be lowered by one: that
// subtraction's buffer would be 32,768 wide. Halving takes at most four
// passes below 32,767 digits (2^4 > 10), and each pass before then squares,
// which may already fail. Past them the exponent is far too large for any
// base but "0" and "1" to stay within the text limit.
std::string LongestExponent(std::string_view a, std::string_view base, std::string_view exponent) {
  const bool zero_base = base.empty() || base == "0";  // no product of a zero fails
  std::unique_ptr<Limb[]> storage;
  std::unique_ptr<LimbValues> passes;
  if (!zero_base) {
    storage.reset(new Limb[LimbValues::StorageFor(kMaxLimbs + 1)]);
    passes = std::make_unique<LimbValues>(base, a.size(), kMaxLimbs + 1, storage.get());
  }
  std::string left(exponent);
  while (left.size() == static_cast<std::size_t>(kMaxTextLength)) {
    if (((left.back() - '0') & 1) != 0) {
      if (passes) passes->MultiplyIntoProduct();
      throw TextError(TextError::Kind::kNegativeCount,
                      "Power: an odd exponent of 32,767 characters cannot be lowered by one; "
                      "the subtraction would need a 32,768-character buffer");
    }
    left = Halve(left);
    if (passes) passes->SquareTheSquare();
  }
  if (zero_base) return "0";
  if (a == "1") return "1";
  ThrowOverflow();
}

}  // namespace

DigitString Power(std::string_view a, std::string_view e) {
  CheckOperands("Power", a, e, "base", "exponent");
  if (IsZero(e)) return "1";
  if (e == "1") return std::string(a);

  const std::string_view exponent = WithoutLeadingZeros(e);
  const std::string_view base = WithoutLeadingZeros(a);
  const bool zero_base = base.empty() || base == "0";
  if (exponent.size() == static_cast<std::size_t>(kMaxTextLength)) {
    return LongestExponent(a, base, exponent);
  }
  if (zero_base) return "0";  // every product of a zero is "0"

  const bool huge = exponent.size() > kMachineDigits;
  const std::uint64_t value = huge ? 0 : MachineValue(exponent);
  if (base == "1") {
    if (a.size() == 1) return "1";  // "1" squares to itself
    if (huge || value >= kLeastOverflowingExponentOfOne) ThrowOverflow();
  } else if (huge || value >= kLeastOverflowingExponent) {
    ThrowOverflow();
  }

  if (a.size() == base.size() && base.size() < limbs::kDigitsPerLimb &&
      value * base.size() <= kShortPowerDigits) {
    return ShortPower(static_cast<Limb>(MachineValue(base)), value);
  }

  // Every running value is at most base^value, and never more than a text
  // of the longest length holds: a product past that raises first.
  const std::size_t base_limbs = limbs::LimbsFor(base.size());
  const std::size_t bound =
      static_cast<std::size_t>(std::min<std::uint64_t>(value * base_limbs + 1, kMaxLimbs + 1));
  Limb stack[LimbValues::StorageFor(kStackBound)];
  std::unique_ptr<Limb[]> heap;
  Limb* storage = stack;
  if (bound > kStackBound) {
    heap.reset(new Limb[LimbValues::StorageFor(bound)]);
    storage = heap.get();
  }

  // The passes start in machine integers and go on in limbs from the first
  // step whose value would pass 2^64.
  std::uint64_t left = value;
  Step step = Step::kMultiply;
  if (base.size() <= kMachineDigits) {
    MachineValues machine(MachineValue(base), a.size());
    if (RunPasses(machine, left, step)) return machine.ProductText();
    LimbValues values(machine, bound, storage);
    RunPasses(values, left, step);
    return values.ProductText();
  }
  LimbValues values(base, a.size(), bound, storage);
  RunPasses(values, left, step);
  return values.ProductText();
}

}  // namespace digitext
