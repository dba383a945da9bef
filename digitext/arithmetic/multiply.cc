// Multiplication through the limb engine. The product's text follows the
// column rule: a nonzero product is written with at least la + lb - 1
// characters, filled with "0" on the left, so zeros in front of the
// operands show in it.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/product_text.h"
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

// Operands of up to this many limbs each are multiplied in a buffer on the
// stack: both operands and their product, 2 (nx + ny) limbs, 512 bytes.
constexpr std::size_t kStackOperandLimbs = 32;
constexpr std::size_t kStackBufferLimbs = 2 * (kStackOperandLimbs + kStackOperandLimbs);

// Multiply past its shortcut.
DIGITEXT_NOINLINE std::string MultiplyTexts(const Limits& limits, std::string_view a,
                                            std::string_view b) {
  CheckOperands(limits, "Multiply", a, b);
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  if (IsZeroValue(x) || IsZeroValue(y)) return "0";
  // A nonzero product is at least la + lb - 1 characters wide: refuse one
  // that cannot fit before working it out.
  RefuseWideProduct(limits, "Multiply", a.size(), b.size());
  if (x.size() + y.size() <= kLongestMachineText) {
    // x y < 10^(dx + dy) <= 10^19.
    return MachineText(MachineValue(x) * MachineValue(y), a.size() + b.size() - 1);
  }
  // So is one whose digits alone, settled by the leading ones, pass the
  // limit.
  const std::size_t digits = ProductDigits(x, y);
  if (digits != 0) ProductWidth(limits, "Multiply", a.size(), b.size(), digits);

  const std::size_t nx = limbs::LimbsFor(x.size());
  const std::size_t ny = limbs::LimbsFor(y.size());
  limbs::Limb stack[kStackBufferLimbs];
  std::unique_ptr<limbs::Limb[]> heap;
  limbs::Limb* xs = stack;
  if (nx > kStackOperandLimbs || ny > kStackOperandLimbs) {
    heap.reset(new limbs::Limb[2 * (nx + ny)]);
    xs = heap.get();
  }
  limbs::Limb* ys = xs + nx;
  limbs::Limb* product = ys + ny;
  limbs::FromDigits(x, xs);
  if (x == y) {
    // The same value twice: a square, which costs less.
    limbs::Square(xs, nx, product);
  } else if (y.size() <= limbs::kDigitsPerLimb || x.size() <= limbs::kDigitsPerLimb) {
    // By a single limb: one pass.
    limbs::FromDigits(y, ys);
    const bool x_short = x.size() <= limbs::kDigitsPerLimb;
    const limbs::Limb* const longer = x_short ? ys : xs;
    const std::size_t n = x_short ? ny : nx;
    product[n] = limbs::MulWord(product, longer, n, x_short ? xs[0] : ys[0]);
    std::fill(product + n + 1, product + nx + ny, 0);
  } else {
    limbs::FromDigits(y, ys);
    limbs::Multiply(xs, nx, ys, ny, product);
  }

  const std::size_t n = limbs::NormalizedLength(product, nx + ny);
  const std::size_t width =
      ProductWidth(limits, "Multiply", a.size(), b.size(), limbs::DigitCount(product, n));
  return limbs::ToDigits(product, n, width);
}

#if defined(__SIZEOF_INT128__)
// The text of x y for operands of up to 19 digits each, texts la and lb
// characters wide, whose product may pass 64 bits: in 128 bits, below
// 10^38, written as its quotient by 10^19 and the remainder in 19 digits.
DIGITEXT_NOINLINE std::string WideProductText(const Limits& limits, std::size_t la, std::size_t lb,
                                              std::uint64_t x, std::uint64_t y) {
  constexpr std::uint64_t kTen19 = kPowersOfTen[19];
  const bits::U128 product = static_cast<bits::U128>(x) * y;
  const auto high = static_cast<std::uint64_t>(product / kTen19);
  const std::uint64_t low = static_cast<std::uint64_t>(product) - high * kTen19;
  if (high == 0) {
    return MachineText(low, ProductWidth(limits, "Multiply", la, lb, DigitCount(low)));
  }
  const std::size_t high_digits = DigitCount(high);
  const std::size_t width = ProductWidth(limits, "Multiply", la, lb, high_digits + 19);
  std::string text(width, '0');
  char* const end = text.data() + width;
  std::to_chars(end - 19 - high_digits, end - 19, high);
  const std::size_t low_digits = DigitCount(low);
  std::to_chars(end - low_digits, end, low);
  return text;
}
#endif

// Multiply with its shortcut for operands of a few digits, inline in both
// routines::Multiply and the public Multiply (which folds in the bounded limits).
inline std::string MultiplyOf(const Limits& limits, std::string_view a, std::string_view b) {
  std::uint64_t vx = 0;
  std::uint64_t vy = 0;
  if (a.size() <= kLongestMachineText && b.size() <= kLongestMachineText &&
      ReadMachineValue(a, &vx) && ReadMachineValue(b, &vy)) {
    // "0" for zero; below 10^(la + lb) <= 10^19, written la + lb - 1 wide.
    if (vx == 0 || vy == 0) return "0";
    if (a.size() + b.size() <= kLongestMachineText) {
      return MachineText(vx * vy, a.size() + b.size() - 1);
    }
#if defined(__SIZEOF_INT128__)
    return WideProductText(limits, a.size(), b.size(), vx, vy);
#endif
  }
  return MultiplyTexts(limits, a, b);
}

}  // namespace

std::string routines::Multiply(const Limits& limits, std::string_view a, std::string_view b) {
  return MultiplyOf(limits, a, b);
}

DIGITEXT_HOT_ENTRY DigitString Multiply(std::string_view a, std::string_view b) {
  return MultiplyOf(kBoundedLimits, a, b);
}

}  // namespace digitext
