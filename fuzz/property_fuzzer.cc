// Identities between the public routines on canonical operands (digits,
// no zeros in front, "0" for zero) up to the full length: the routines
// checked against one another where the reference is too slow.
//
// Input (segments as in fuzz_input.h, always digits):
//
//   byte 0     the identity, modulo kIdentities (the switch below)
//   byte 1     flags: bits 0-1 choose the count n (0, 1: the count bytes
//              modulo 32,768; 2: 32,767 - la + d; 3: la + d; d the low
//              count byte as a signed 8-bit value; kept within 0..32,767)
//   bytes 2-3  the count, big-endian; the exponent k of identity 11 is
//              the count as an unsigned 16-bit value
//   then a and b, cut to 32,767 digits and without their zeros in front
//
// Where a length limit stops a routine, the identity checks that the
// routine raised the kind it must for those operands and goes no further.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/outcome.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/report.h"
#include "fuzz/texts.h"

namespace digitext::fuzz {
namespace {

using Kind = TextError::Kind;

constexpr unsigned kIdentities = 12;

std::string Canonical(std::string t) {
  if (t.size() > kLimit) t.resize(kLimit);
  const std::string_view v = ValueOf(t);
  return v.empty() ? std::string("0") : std::string(v);
}

std::string PowerOfTen(std::size_t n) { return "1" + std::string(n, '0'); }

class Identity {
 public:
  Identity(const char* name, std::string a, std::string b)
      : name_(name), a_(std::move(a)), b_(std::move(b)) {}

  // The outcome must be the text want.
  void Text(const char* step, const Outcome& got, std::string_view want) const {
    if (got.raised || got.text != want) {
      Wrong(std::string(step) + " gives " + Describe(got) + ", expected " + Show(want));
    }
  }

  // The outcome must be a TextError of kind k; false then. Otherwise it
  // must be a result, and true is returned for the identity to go on.
  bool ResultOrError(const char* step, const Outcome& got, bool raises, Kind k) const {
    if (raises) {
      if (!got.Raised(k)) {
        Wrong(std::string(step) + " gives " + Describe(got) + ", expected TextError " +
              KindName(k));
      }
      return false;
    }
    if (got.raised) Wrong(std::string(step) + " gives " + Describe(got) + ", expected a result");
    return true;
  }

  void Same(const char* what, const Outcome& x, const Outcome& y) const {
    if (x != y) Wrong(std::string(what) + ": " + Describe(x) + " against " + Describe(y));
  }

  void Require(bool ok, const std::string& what) const {
    if (!ok) Wrong(what);
  }

 private:
  [[noreturn]] void Wrong(const std::string& what) const {
    Fail(std::string(name_) + " with a = " + Show(a_) + ", b = " + Show(b_) + ": " + what);
  }

  const char* name_;
  std::string a_;
  std::string b_;
};

// Whether a canonical product of nonzero a and b certainly has more than
// 32,767 digits (1), certainly fits (0), or cannot be told cheaply (-1).
int ProductTooLong(std::string_view a, std::string_view b) {
  if (a == "0" || b == "0") return 0;
  const std::size_t most = a.size() + b.size();
  if (most - 1 > kLimit) return 1;
  if (most <= kLimit) return 0;
  return FullLengthProduct(a, b);
}

void Check(unsigned which, const std::string& a, const std::string& b, std::size_t n,
           std::uint16_t k) {
  const bool b_zero = b == "0";
  switch (which) {
    case 0: {  // Subtract undoes Add, and Add undoes Subtract
      const Identity id("a + b - b == a", a, b);
      const Outcome sum = Run([&] { return Add(a, b); });
      if (id.ResultOrError("Add(a, b)", sum, std::max(a.size(), b.size()) == kLimit,
                           Kind::kNegativeCount)) {
        const Outcome back = Run([&] { return Subtract(sum.text, b); });
        if (id.ResultOrError("Subtract(a + b, b)", back, sum.text.size() == kLimit,
                             Kind::kNegativeCount)) {
          id.Text("Subtract(a + b, b)", back, a);
        }
      }
      const Outcome difference = Run([&] { return Subtract(a, b); });
      if (RanksAbove(b, a)) {
        id.Text("Subtract(a, b) for b > a", difference, "0");
      } else if (id.ResultOrError("Subtract(a, b)", difference, a.size() == kLimit,
                                  Kind::kNegativeCount)) {
        id.Text("Add(a - b, b)", Run([&] { return Add(difference.text, b); }), a);
      }
      break;
    }
    case 1: {  // Divide undoes Multiply
      if (b_zero) break;
      const Identity id("a * b / b == a", a, b);
      const Outcome product = Run([&] { return Multiply(a, b); });
      const int too_long = ProductTooLong(a, b);
      if (too_long == -1 && product.Raised(Kind::kTooLong)) break;
      if (id.ResultOrError("Multiply(a, b)", product, too_long == 1, Kind::kTooLong)) {
        id.Text("Divide(a * b, b)", Run([&] { return Divide(product.text, b); }), a);
      }
      break;
    }
    case 2: {  // quotient and remainder: q * b + r == a, r < b
      const Identity id("q * b + r == a", a, b);
      const Outcome q = Run([&] { return Divide(a, b); });
      const Outcome r = Run([&] { return Remainder(a, b); });
      id.Require(!q.raised, "Divide(a, b) gives " + Describe(q));
      if (!id.ResultOrError("Remainder(a, b)", r, a.size() == kLimit, Kind::kNegativeCount)) break;
      if (b_zero) {
        id.Text("Divide(a, 0)", q, "0");
        id.Text("Remainder(a, 0)", r, a);
        break;
      }
      id.Require(IsLess(r.text, b) == kTrue,
                 "Remainder(a, b) = " + Show(r.text) + " is not below b");
      const Outcome qb = Run([&] { return Multiply(q.text, b); });
      id.Require(!qb.raised, "Multiply(q, b) gives " + Describe(qb));
      id.Text("Add(q * b, r)", Run([&] { return Add(qb.text, r.text); }), a);
      break;
    }
    case 3: {  // SmallQuotient is Divide for a nonzero divisor
      const Identity id("SmallQuotient(a, b) == Divide(a, b)", a, b);
      const Outcome small = Run([&] { return SmallQuotient(a, b); });
      if (!id.ResultOrError("SmallQuotient(a, b)", small, a.size() == kLimit && RanksAbove(a, b),
                            Kind::kNegativeCount)) {
        break;
      }
      if (b_zero) {
        id.Text("SmallQuotient(a, 0)", small, a == "0" ? "1" : "0");
      } else {
        id.Same("SmallQuotient(a, b) against Divide(a, b)", small,
                Run([&] { return Divide(a, b); }));
      }
      break;
    }
    case 4: {  // squaring
      const Identity id("Power(a, 2) == a * a", a, b);
      id.Same("Power(a, \"2\") against Multiply(a, a)", Run([&] { return Power(a, "2"); }),
              Run([&] { return Multiply(a, a); }));
      break;
    }
    case 5: {  // ScaleDown undoes ScaleUp
      const Identity id("ScaleDown(ScaleUp(a, n), n) == a", a, std::to_string(n));
      const auto count = static_cast<std::int16_t>(n);
      const Outcome up = Run([&] { return ScaleUp(a, count); });
      if (id.ResultOrError("ScaleUp(a, n)", up, a != "0" && a.size() + n > kLimit,
                           Kind::kTooLong)) {
        id.Text("ScaleDown(ScaleUp(a, n), n)", Run([&] { return ScaleDown(up.text, count); }), a);
      }
      break;
    }
    case 6: {  // the comparisons mirror each other, and exactly one holds
      const Identity id("IsGreater(a, b) == IsLess(b, a)", a, b);
      const TruthValue greater = IsGreater(a, b);
      const TruthValue less = IsLess(a, b);
      const TruthValue equal = IsEqual(a, b);
      id.Require(greater == IsLess(b, a), "IsGreater(a, b) differs from IsLess(b, a)");
      id.Require(less == IsGreater(b, a), "IsLess(a, b) differs from IsGreater(b, a)");
      auto truth = [](TruthValue t) { return t == kTrue || t == kFalse; };
      const int held = (greater == kTrue) + (less == kTrue) + (equal == kTrue);
      id.Require(held == 1 && truth(greater) && truth(less) && truth(equal),
                 "IsGreater, IsLess, IsEqual give " + std::to_string(greater) + ", " +
                     std::to_string(less) + ", " + std::to_string(equal));
      id.Require((greater == kTrue) == RanksAbove(a, b), "IsGreater(a, b) is not the value order");
      break;
    }
    case 7: {
      const Identity id("Add(a, b) == Add(b, a)", a, b);
      id.Same("Add(a, b) against Add(b, a)", Run([&] { return Add(a, b); }),
              Run([&] { return Add(b, a); }));
      break;
    }
    case 8: {
      const Identity id("Multiply(a, b) == Multiply(b, a)", a, b);
      id.Same("Multiply(a, b) against Multiply(b, a)", Run([&] { return Multiply(a, b); }),
              Run([&] { return Multiply(b, a); }));
      break;
    }
    case 9: {  // scaling up is multiplying by a power of ten
      if (n >= kLimit) break;
      const Identity id("ScaleUp(a, n) == a * 10^n", a, std::to_string(n));
      const std::string ten = PowerOfTen(n);
      id.Same("ScaleUp(a, n) against Multiply(a, 10^n)",
              Run([&] { return ScaleUp(a, static_cast<std::int16_t>(n)); }),
              Run([&] { return Multiply(a, ten); }));
      break;
    }
    case 10: {  // scaling down is dividing by a power of ten
      if (n >= kLimit) break;
      const Identity id("ScaleDown(a, n) == a / 10^n", a, std::to_string(n));
      const std::string ten = PowerOfTen(n);
      id.Same("ScaleDown(a, n) against Divide(a, 10^n)",
              Run([&] { return ScaleDown(a, static_cast<std::int16_t>(n)); }),
              Run([&] { return Divide(a, ten); }));
      break;
    }
    case 11: {  // one more factor: a^(k+1) == a^k * a
      const Identity id("Power(a, k + 1) == Power(a, k) * a", a, std::to_string(k));
      const Outcome lower = Run([&] { return Power(a, std::to_string(k)); });
      const Outcome higher = Run([&] { return Power(a, std::to_string(k + 1)); });
      if (lower.raised) {
        // No square or product of a canonical base passes its result, so
        // only a result past the limit stops Power, and a^(k+1) is longer.
        id.Require(lower.Raised(Kind::kTooLong), "Power(a, k) gives " + Describe(lower));
        id.Require(higher.Raised(Kind::kTooLong), "Power(a, k + 1) gives " + Describe(higher) +
                                                      " where Power(a, k) gives kTooLong");
        break;
      }
      id.Same("Power(a, k + 1) against Multiply(Power(a, k), a)", higher,
              Run([&] { return Multiply(lower.text, a); }));
      break;
    }
    default:
      break;
  }
}

}  // namespace
}  // namespace digitext::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace digitext::fuzz;
  FuzzInput in(data, size);
  const unsigned which = in.Byte() % kIdentities;
  const std::uint8_t flags = in.Byte();
  const auto count = static_cast<std::uint16_t>(in.Int16());
  const std::string a = Canonical(in.Operand(Characters::kDigits));
  const std::string b = Canonical(in.Operand(Characters::kDigits));
  const long la = static_cast<long>(a.size());
  const long d = static_cast<std::int8_t>(count & 0xFFu);
  const long wanted = (flags & 3u) == 2   ? static_cast<long>(kLimit) - la + d
                      : (flags & 3u) == 3 ? la + d
                                          : static_cast<long>(count & 0x7FFFu);
  const auto n = static_cast<std::size_t>(std::clamp<long>(wanted, 0, static_cast<long>(kLimit)));
  Check(which, a, b, n, count);
  return 0;
}
