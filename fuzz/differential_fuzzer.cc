// The public routines against the reference model: for every call the
// fuzzer decodes, the same text or a TextError of the same kind.
//
// Input (segments and characters as in fuzz_input.h):
//
//   byte 0    the routine, modulo 16 (kNames below)
//   byte 1    flags: a is a raw operand when bits 0-1 are both set, b when
//             bits 2-3 are; bits 4-5 choose the count of ScaleUp and
//             ScaleDown (0, 1: the two count bytes as they are; 2: 32,767 -
//             la + d; 3: la + d; d being the low count byte as a signed
//             8-bit value)
//   ScaleUp, ScaleDown: two count bytes (big-endian 16-bit signed), then a
//   the others: a, then b (ignored by the one-operand tests)
//
// Operands are mostly digits; raw ones carry any bytes. The reference is
// slow where its column algorithms are quadratic or worse, so each call is
// priced first by a model of the reference's steps and left unchecked when
// it would take much more than a second under the sanitizers; the public
// routine still runs on it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/outcome.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/report.h"
#include "fuzz/texts.h"
#include "reference/reference.h"

namespace digitext::fuzz {
namespace {

enum Routine : std::uint8_t {
  kMagnitude,
  kIsEven,
  kIsOdd,
  kIsEqual,
  kIsZero,
  kIsGreater,
  kIsLess,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kSmallQuotient,
  kRemainder,
  kScaleUp,
  kScaleDown,
  kPower,
  kRoutines,
};

constexpr const char* kNames[kRoutines] = {
    "Magnitude", "IsEven",  "IsOdd",     "IsEqual",  "IsZero", "IsGreater",
    "IsLess",    "Add",     "Subtract",  "Multiply", "Divide", "SmallQuotient",
    "Remainder", "ScaleUp", "ScaleDown", "Power",
};

struct Call {
  Routine routine = kMagnitude;
  std::string a;
  std::string b;
  std::int16_t n = 0;
};

std::int16_t ClampToInt16(long v) {
  return static_cast<std::int16_t>(std::clamp<long>(v, std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
}

Call Decode(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  Call call;
  call.routine = static_cast<Routine>(in.Byte() % kRoutines);
  const std::uint8_t flags = in.Byte();
  const Characters chars_a = (flags & 0x03u) == 0x03u ? Characters::kRaw : Characters::kDigits;
  const Characters chars_b = (flags & 0x0Cu) == 0x0Cu ? Characters::kRaw : Characters::kDigits;
  if (call.routine == kScaleUp || call.routine == kScaleDown) {
    const std::int16_t count = in.Int16();
    call.a = in.Operand(chars_a);
    const long la = static_cast<long>(call.a.size());
    const long d = static_cast<std::int8_t>(static_cast<std::uint16_t>(count) & 0xFFu);
    switch ((flags >> 4) & 0x03u) {
      case 2:
        call.n = ClampToInt16(static_cast<long>(kLimit) - la + d);
        break;
      case 3:
        call.n = ClampToInt16(la + d);
        break;
      default:
        call.n = count;
        break;
    }
  } else {
    call.a = in.Operand(chars_a);
    call.b = in.Operand(chars_b);
  }
  return call;
}

Outcome Public(const Call& c) {
  switch (c.routine) {
    case kMagnitude:
      return Run([&] { return Magnitude(c.a); });
    case kIsEven:
      return Run([&] { return IsEven(c.a); });
    case kIsOdd:
      return Run([&] { return IsOdd(c.a); });
    case kIsEqual:
      return Run([&] { return IsEqual(c.a, c.b); });
    case kIsZero:
      return Run([&] { return IsZero(c.a); });
    case kIsGreater:
      return Run([&] { return IsGreater(c.a, c.b); });
    case kIsLess:
      return Run([&] { return IsLess(c.a, c.b); });
    case kAdd:
      return Run([&] { return Add(c.a, c.b); });
    case kSubtract:
      return Run([&] { return Subtract(c.a, c.b); });
    case kMultiply:
      return Run([&] { return Multiply(c.a, c.b); });
    case kDivide:
      return Run([&] { return Divide(c.a, c.b); });
    case kSmallQuotient:
      return Run([&] { return SmallQuotient(c.a, c.b); });
    case kRemainder:
      return Run([&] { return Remainder(c.a, c.b); });
    case kScaleUp:
      return Run([&] { return ScaleUp(c.a, c.n); });
    case kScaleDown:
      return Run([&] { return ScaleDown(c.a, c.n); });
    case kPower:
      return Run([&] { return Power(c.a, c.b); });
    case kRoutines:
      break;
  }
  return {};
}

Outcome Reference(const Call& c) {
  namespace r = reference;
  switch (c.routine) {
    case kMagnitude:
      return Run([&] { return r::Magnitude(c.a); });
    case kIsEven:
      return Run([&] { return r::IsEven(c.a); });
    case kIsOdd:
      return Run([&] { return r::IsOdd(c.a); });
    case kIsEqual:
      return Run([&] { return r::IsEqual(c.a, c.b); });
    case kIsZero:
      return Run([&] { return r::IsZero(c.a); });
    case kIsGreater:
      return Run([&] { return r::IsGreater(c.a, c.b); });
    case kIsLess:
      return Run([&] { return r::IsLess(c.a, c.b); });
    case kAdd:
      return Run([&] { return r::Add(c.a, c.b); });
    case kSubtract:
      return Run([&] { return r::Subtract(c.a, c.b); });
    case kMultiply:
      return Run([&] { return r::Multiply(c.a, c.b); });
    case kDivide:
      return Run([&] { return r::Divide(c.a, c.b); });
    case kSmallQuotient:
      return Run([&] { return r::SmallQuotient(c.a, c.b); });
    case kRemainder:
      return Run([&] { return r::Remainder(c.a, c.b); });
    case kScaleUp:
      return Run([&] { return r::ScaleUp(c.a, c.n); });
    case kScaleDown:
      return Run([&] { return r::ScaleDown(c.a, c.n); });
    case kPower:
      return Run([&] { return r::Power(c.a, c.b); });
    case kRoutines:
      break;
  }
  return {};
}

// ---- What the reference costs -----------------------------------------------
//
// In units of one column of the reference's addition, about half a
// microsecond under the sanitizers; the figures come from timing the
// reference in the fuzz build. A call over kBudget is not checked.

constexpr double kBudget = 2.5e6;
constexpr double kUnchecked = 1e30;

// Bytes copied by the concatenations that grow a partial product, per unit.
constexpr double kBytesPerUnit = 1000;
// Multiply-adds of the plain column product past the text limit, per unit.
constexpr double kPlainStepsPerUnit = 20;
// One digit brought down by a division by a one-digit divisor.
constexpr double kDivisionStep = 61;

// columns::Multiply(a, b): one partial product of a for each digit of b,
// each grown by concatenation at its front, and one Add per digit of b;
// past la + lb = 32,766 a plain product of the values.
double MultiplyCost(std::string_view a, std::string_view b) {
  const auto la = static_cast<double>(a.size());
  const auto lb = static_cast<double>(b.size());
  if (a.size() + b.size() > kLimit - 1) {
    if (AllZeros(a) || AllZeros(b)) return la + lb;
    return la + lb +
           static_cast<double>(ValueOf(a).size()) * static_cast<double>(ValueOf(b).size()) /
               kPlainStepsPerUnit;
  }
  return 2 * la * lb + lb * lb / 2 + (lb * la * la / 2 + la * lb * lb / 2) / kBytesPerUnit;
}

// The same, from lengths alone, for a product of two texts without zeros
// in front (a is the first operand).
double MultiplyCost(double la, double lb) {
  if (la + lb > static_cast<double>(kLimit) - 1) return la + lb + la * lb / kPlainStepsPerUnit;
  return 2 * la * lb + lb * lb / 2 + (lb * la * la / 2 + la * lb * lb / 2) / kBytesPerUnit;
}

// The same for lengths known only to within one (la - 1 or la, lb - 1 or
// lb): one character less can turn the plain product into the columns.
double MultiplyCostAbout(double la, double lb) {
  return std::max(MultiplyCost(la, lb), MultiplyCost(std::max(1.0, la - 1), std::max(1.0, lb - 1)));
}

// columns::Subtract on the values: the columns, and one shorter copy of
// the result for each zero it drops in front (z of them).
double SubtractCost(double m, double z) { return m + z * z / 2 / kBytesPerUnit; }

// columns::Divide of a by b, both without zeros in front.
double DivideCost(std::string_view a, std::string_view b) {
  const auto la = static_cast<double>(a.size());
  const auto lb = static_cast<double>(b.size());
  if (RanksAbove(b, a) || AllZeros(b)) return la + lb;
  if (b.size() > kLimit - 2) return 99 * la / kPlainStepsPerUnit;
  // For each digit brought down: up to ten subtractions, and two products
  // of one digit by b (lb additions each).
  return (la - lb + 1) * (lb * lb + 20 * lb + 50);
}

// x / 2 for a digit text without zeros in front, the way long division
// writes it (no zeros in front, "0" for zero).
std::string Half(std::string_view x) {
  std::string q;
  int carry = 0;
  for (const char c : x) {
    const int v = carry * 10 + (c - '0');
    if (!q.empty() || v / 2 != 0) q += static_cast<char>('0' + v / 2);
    carry = v % 2;
  }
  return q.empty() ? "0" : q;
}

// Power: the passes of square and multiply, priced one by one until they
// end, a text outgrows the limit, or the price passes the budget. Texts
// are followed by their length and whether they are zero or exactly "1".
double PowerCost(std::string_view a, std::string_view e) {
  if (AllZeros(e) || e == "1") return static_cast<double>(a.size() + e.size());
  struct Factor {
    double length;
    bool zero;
    bool one;
  };
  // The product of two factors; its length is an upper bound.
  auto times = [](const Factor& x, const Factor& y) {
    if (x.zero || y.zero) return Factor{1, true, false};
    if (x.one) return y;
    if (y.one) return x;
    return Factor{x.length + y.length, false, false};
  };
  // Only products whose text certainly passes the limit end the call.
  auto overflows = [](const Factor& x, const Factor& y) {
    return !x.zero && !y.zero && !x.one && !y.one &&
           x.length + y.length - 1 > static_cast<double>(kLimit);
  };
  Factor product{1, false, true};
  Factor square{static_cast<double>(a.size()), AllZeros(a), a == "1"};
  std::string x(ValueOf(e));
  double cost = static_cast<double>(a.size() + e.size());
  for (;;) {
    if (cost > kBudget) return kUnchecked;
    if (((x.back() - '0') & 1) != 0) {
      cost += MultiplyCostAbout(product.length, square.length);
      if (overflows(product, square)) return cost;
      product = times(product, square);
      // Lowering an exponent of 32,767 digits raises at once.
      if (x.size() == kLimit) return cost;
      cost += static_cast<double>(x.size());
      x.back() = static_cast<char>(x.back() - 1);
    }
    cost += kDivisionStep * static_cast<double>(x.size());
    x = Half(x);
    if (x == "0") return cost;
    cost += MultiplyCostAbout(square.length, square.length);
    if (overflows(square, square)) return cost;
    square = times(square, square);
    if (x == "1") break;
  }
  return cost + MultiplyCostAbout(product.length, square.length);
}

double ReferenceCost(const Call& c, const Outcome& pub) {
  const std::string_view a = c.a;
  const std::string_view b = c.b;
  // Over-long operands and characters that are not digits are refused
  // before any step.
  if (a.size() > kLimit || b.size() > kLimit) return 1;
  const auto la = static_cast<double>(a.size());
  const auto lb = static_cast<double>(b.size());
  switch (c.routine) {
    case kMagnitude:
    case kIsEven:
    case kIsOdd:
    case kIsEqual:
    case kIsZero:
    case kIsGreater:
    case kIsLess:
    case kScaleUp:
    case kScaleDown:
      return la + lb;
    default:
      break;
  }
  if (!AllDigits(a) || !AllDigits(b)) return 1;
  const std::string_view va = ValueOf(a);
  const std::string_view vb = ValueOf(b);
  const auto lva = static_cast<double>(va.size());
  const auto lvb = static_cast<double>(vb.size());
  switch (c.routine) {
    case kAdd:
      return std::max(la, lb);
    case kSubtract: {
      if (RanksAbove(vb, va) || va.size() == kLimit) return la + lb;
      // The zeros the difference drops in front, told by the public result.
      const double z = pub.raised ? lva : std::max(0.0, lva - static_cast<double>(pub.text.size()));
      return la + lb + SubtractCost(lva, z);
    }
    case kMultiply:
      return MultiplyCost(a, b);
    case kDivide:
      return la + lb + DivideCost(va, vb);
    case kRemainder: {
      // The quotient has lva - lvb or lva - lvb + 1 digits.
      const double q = std::max(1.0, lva - lvb + 1);
      return la + lb + DivideCost(va, vb) + MultiplyCostAbout(q, lvb) +
             SubtractCost(lva, lva - lvb);
    }
    case kSmallQuotient: {
      if (RanksAbove(vb, va) || va == vb || va.size() == kLimit || AllZeros(vb)) {
        return la + lb + lva;
      }
      // It counts subtractions up to the quotient: ask the public Divide
      // how many, and check only quotients of three digits or fewer.
      const Outcome q = Run([&] { return Divide(a, b); });
      if (q.raised || q.text.size() > 3) return kUnchecked;
      // The count ends at the quotient, or one past it when a remainder is
      // left, and is multiplied back by b.
      const int quotient = std::stoi(q.text);
      const double count = quotient + 1;
      const auto digits = [](int v) { return static_cast<double>(std::to_string(v).size()); };
      return la + lb + count * (lva + 10) + lva * lva / 2 / kBytesPerUnit +
             std::max(MultiplyCost(digits(quotient), lvb), MultiplyCost(digits(quotient + 1), lvb));
    }
    case kPower:
      return PowerCost(a, b);
    default:
      return la + lb;
  }
}

std::string Operands(const Call& c) {
  switch (c.routine) {
    case kMagnitude:
    case kIsEven:
    case kIsOdd:
    case kIsZero:
      return Show(c.a);
    case kScaleUp:
    case kScaleDown:
      return Show(c.a) + ", " + std::to_string(c.n);
    default:
      return Show(c.a) + ", " + Show(c.b);
  }
}

}  // namespace
}  // namespace digitext::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace digitext::fuzz;
  const Call call = Decode(data, size);
  const Outcome pub = Public(call);
  if (ReferenceCost(call, pub) > kBudget) return 0;
  const Outcome model = Reference(call);
  if (pub != model) {
    Fail(std::string(kNames[call.routine]) + "(" + Operands(call) + "): public routine gives " +
         Describe(pub) + ", reference gives " + Describe(model));
  }
  return 0;
}
