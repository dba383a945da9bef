// The unbounded routines: on bounded inputs the bounded routines' texts, and
// on any input the identities between them, beyond 32,767 characters too.
//
// Input (segments and characters as in fuzz_input.h):
//
//   byte 0     flags: bit 0 makes a a raw operand, bit 1 makes b one; bits
//              2-3 repeat a 1, 2, 4 or 8 times, bits 4-5 repeat b likewise
//              (so operands reach 264,000 characters); bit 6 gives the count
//              n four bytes instead of two
//   bytes 1-4  the count n, big-endian, for ScaleUp and ScaleDown (two bytes
//              unless bit 6 is set)
//   then a and b
//
// Every input goes through every routine. Where both operands have at most
// 32,767 characters, the bounded routine is called too: the same text, or
// the same kNotADigit with the same message; where the bounded routine's
// 16-bit counts or limit fail, the unbounded one must give a result. The
// unbounded results are then checked against one another: sums and
// differences undo each other, quotient and remainder make the dividend,
// products divide back, powers grow by one factor at a time, and every
// result has the width its rule gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/outcome.h"
#include "digitext/unbounded/unbounded.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/report.h"
#include "fuzz/texts.h"

namespace digitext::fuzz {
namespace {

using Kind = TextError::Kind;
namespace u = unbounded;

// Products, quotients and powers are worked only while their operands stay
// this short together, so that one input takes well under a second with
// the sanitizers.
constexpr std::size_t kEngineOperands = 80000;

class Checker {
 public:
  Checker(std::string a, std::string b) : a_(std::move(a)), b_(std::move(b)) {}

  const std::string& a() const { return a_; }
  const std::string& b() const { return b_; }

  void Require(const char* call, bool ok, const std::string& rule) const {
    if (!ok) Fail(std::string(call) + " with a = " + Show(a_) + ", b = " + Show(b_) + ": " + rule);
  }

 private:
  std::string a_;
  std::string b_;
};

std::string Canonical(std::string_view t) {
  const std::string_view v = ValueOf(t);
  return v.empty() ? std::string("0") : std::string(v);
}

// The routines of one pair, bounded and unbounded.
struct Calls {
  const Checker& check;
  bool bounded;  // whether both operands are within the bounded limit

  template <typename F, typename G>
  Outcome Compare(const char* call, F unbounded, G bounded_call,
                  bool may_pass_limit = false) const {
    std::string message;
    const Outcome ou = Run(unbounded, &message);
    if (bounded) {
      std::string bounded_message;
      const Outcome ob = Run(bounded_call, &bounded_message);
      check.Require(call, !ou.Raised(Kind::kNegativeCount), "no kNegativeCount without counts");
      if (!ob.raised) {
        check.Require(call, ou == ob, "the bounded text " + Describe(ob) + ", got " + Describe(ou));
      } else if (ob.kind == Kind::kNotADigit) {
        check.Require(call, ou == ob && message == bounded_message,
                      "the bounded kNotADigit (" + bounded_message + "), got " + Describe(ou) +
                          " (" + message + ")");
      } else if (!(may_pass_limit && ou.Raised(Kind::kTooLong))) {
        // The bounded routine's 16-bit counts or limit fail; only a power
        // can pass the unbounded limit from bounded operands.
        check.Require(call, !ou.raised,
                      "a result where the bounded routine raises " + Describe(ob) + ", got " +
                          Describe(ou) + " (" + message + ")");
      }
    }
    check.Require(call, !ou.Raised(Kind::kNegativeCount), "no kNegativeCount without counts");
    return ou;
  }
};

void CheckArithmetic(const Checker& check, const Calls& calls) {
  const std::string& a = check.a();
  const std::string& b = check.b();
  const bool digits = AllDigits(a) && AllDigits(b);
  const std::string x = Canonical(a);
  const std::string y = Canonical(b);

  // Sums and differences: any length.
  const Outcome sum = calls.Compare(
      "Add", [&] { return u::Add(a, b); }, [&] { return Add(a, b); });
  const Outcome difference = calls.Compare(
      "Subtract", [&] { return u::Subtract(a, b); }, [&] { return Subtract(a, b); });
  if (!digits) {
    check.Require("Add", sum.Raised(Kind::kNotADigit), "kNotADigit");
    check.Require("Subtract", difference.Raised(Kind::kNotADigit), "kNotADigit");
    return;
  }
  check.Require("Add", !sum.raised, "a sum");
  const std::size_t m = std::max(a.size(), b.size());
  check.Require("Add", sum.text == "0" || sum.text.size() == m || sum.text.size() == m + 1,
                "a sum as wide as the longer operand, or one more");
  check.Require("Add", u::Subtract(sum.text, b) == x, "(a + b) - b to be a's value");
  if (RanksAbove(y, x)) {
    check.Require("Subtract", difference.text == "0", "0 for a greater b");
  } else if (!(a.empty() && b.empty())) {
    check.Require("Subtract", Canonical(u::Add(difference.text, b)) == x,
                  "(a - b) + b to be a's value");
  }

  if (a.size() + b.size() > kEngineOperands) return;

  const Outcome product = calls.Compare(
      "Multiply", [&] { return u::Multiply(a, b); }, [&] { return Multiply(a, b); });
  check.Require("Multiply", !product.raised, "a product");
  if (x != "0" && y != "0") {
    check.Require("Multiply", product.text.size() >= a.size() + b.size() - 1,
                  "a product at least la + lb - 1 wide");
    check.Require("Multiply", u::Divide(product.text, b) == x, "(a b) / b to be a's value");
    check.Require("Multiply", u::Remainder(product.text, a) == "0", "(a b) mod a to be 0");
  } else {
    check.Require("Multiply", product.text == "0", "0 for a zero factor");
  }

  const Outcome quotient = calls.Compare(
      "Divide", [&] { return u::Divide(a, b); }, [&] { return Divide(a, b); });
  const Outcome remainder = calls.Compare(
      "Remainder", [&] { return u::Remainder(a, b); }, [&] { return Remainder(a, b); });
  const Outcome small = calls.Compare(
      "SmallQuotient", [&] { return u::SmallQuotient(a, b); }, [&] { return SmallQuotient(a, b); });
  check.Require("Divide", !quotient.raised && !remainder.raised && !small.raised, "results");
  if (y != "0") {
    check.Require("Remainder", RanksAbove(y, remainder.text), "a remainder below b");
    check.Require("Divide", u::Add(u::Multiply(quotient.text, y), remainder.text) == x,
                  "q b + r to be a's value");
    check.Require("SmallQuotient", small.text == quotient.text, "Divide's quotient");
  } else {
    check.Require("Divide", quotient.text == "0" && remainder.text == x, "0 and a for b zero");
  }

  // Powers of a by small exponents, each one factor more than the last:
  // Power(a, k + 1) is Multiply(Power(a, k), a), width rule included.
  const std::size_t top = a.size() <= 20 ? 12 : a.size() <= 2000 ? 4 : 2;
  std::string last = a;  // Power(a, "1")
  for (std::size_t k = 2; k <= top && last.size() + a.size() <= 4 * kEngineOperands; ++k) {
    const std::string e = std::to_string(k);
    const Outcome power = calls.Compare(
        "Power", [&] { return u::Power(a, e); }, [&] { return Power(a, e); });
    check.Require("Power", !power.raised && power.text == u::Multiply(last, a),
                  "Power(a, " + e + ") = Multiply(Power(a, " + std::to_string(k - 1) + "), a)");
    last = power.text;
  }
  // Exponents b, for bases of value 0 and 1, which any length of exponent
  // leaves short.
  if (x == "0" || x == "1") {
    const Outcome power = calls.Compare(
        "Power", [&] { return u::Power(a, b); }, [&] { return Power(a, b); }, true);
    if (y == "0") {
      check.Require("Power", power.text == "1", "1 for a zero exponent");
    } else if (b == "1" || (y == "1" && x != "0")) {
      check.Require("Power", power.text == a, "a for the exponent 1");
    } else if (x == "0") {
      check.Require("Power", power.text == "0", "0 for a zero base");
    } else if (a == "1") {
      check.Require("Power", power.text == "1", "1 for the base 1");
    }
  }
}

void CheckTests(const Checker& check, const Calls& calls) {
  const std::string& a = check.a();
  const std::string& b = check.b();
  calls.Compare(
      "Magnitude", [&] { return u::Magnitude(a); },
      [&] { return static_cast<std::int64_t>(Magnitude(a)); });
  calls.Compare(
      "IsEven", [&] { return u::IsEven(a); }, [&] { return IsEven(a); });
  calls.Compare(
      "IsOdd", [&] { return u::IsOdd(a); }, [&] { return IsOdd(a); });
  calls.Compare(
      "IsZero", [&] { return u::IsZero(a); }, [&] { return IsZero(a); });
  calls.Compare(
      "IsEqual", [&] { return u::IsEqual(a, b); }, [&] { return IsEqual(a, b); });
  const Outcome greater = calls.Compare(
      "IsGreater", [&] { return u::IsGreater(a, b); }, [&] { return IsGreater(a, b); });
  const Outcome less = calls.Compare(
      "IsLess", [&] { return u::IsLess(b, a); }, [&] { return IsLess(b, a); });
  if (!greater.raised && !less.raised) {
    check.Require("IsGreater", greater.text == less.text, "IsGreater(a, b) = IsLess(b, a)");
  }
}

void CheckScaling(const Checker& check, const Calls& calls, std::uint64_t n) {
  const std::string& a = check.a();
  const auto count = static_cast<std::size_t>(n);
  const bool bounded_count = n <= 32767;
  const Calls scale{check, calls.bounded && bounded_count};
  const auto n16 = static_cast<std::int16_t>(bounded_count ? n : 0);
  const Outcome up = scale.Compare(
      "ScaleUp", [&] { return u::ScaleUp(a, count); }, [&] { return ScaleUp(a, n16); });
  if (AllZeros(a)) {
    check.Require("ScaleUp", up.text == "0", "0 for a zero a");
  } else if (count > u::kMaxLength - a.size()) {
    check.Require("ScaleUp", up.Raised(Kind::kTooLong), "kTooLong past the limit");
  } else {
    check.Require("ScaleUp",
                  !up.raised && up.text.size() == a.size() + count &&
                      up.text.compare(0, a.size(), a) == 0 &&
                      up.text.find_first_not_of('0', a.size()) == std::string::npos,
                  "a and n zeros");
  }
  const Outcome down = scale.Compare(
      "ScaleDown", [&] { return u::ScaleDown(a, count); }, [&] { return ScaleDown(a, n16); });
  check.Require(
      "ScaleDown",
      !down.raised && down.text == (a.size() <= count ? "0" : a.substr(0, a.size() - count)),
      "a without its last n characters");
}

std::string Repeated(std::string t, unsigned times) {
  std::string out;
  out.reserve(t.size() * times);
  for (unsigned i = 0; i < times; ++i) out += t;
  return out;
}

}  // namespace
}  // namespace digitext::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace digitext::fuzz;
  FuzzInput in(data, size);
  const std::uint8_t flags = in.Byte();
  // Two bytes: a count of 0 to 65,535. Four: below 2^31 a count of up to
  // 2,000,000 characters; above, one past the limit for a and more, up to
  // every size.
  std::uint64_t n = 0;
  for (int i = 0; i < ((flags & 0x40) != 0 ? 4 : 2); ++i) n = n << 8 | in.Byte();
  const auto chars = [](bool raw) { return raw ? Characters::kRaw : Characters::kDigits; };
  const std::string a = Repeated(in.Operand(chars((flags & 1) != 0)), 1u << ((flags >> 2) & 3u));
  const std::string b = Repeated(in.Operand(chars((flags & 2) != 0)), 1u << ((flags >> 4) & 3u));
  if ((flags & 0x40) != 0) {
    if (n < 0x80000000u) {
      n %= 2'000'001;
    } else if (n == 0xFFFFFFFFu) {
      n = SIZE_MAX;
    } else {
      n = digitext::unbounded::kMaxLength - std::min(a.size(), digitext::unbounded::kMaxLength) +
          1 + (n & 0xFFFF);
    }
  }
  const Checker check(a, b);
  const Calls calls{check, a.size() <= kLimit && b.size() <= kLimit};
  CheckTests(check, calls);
  CheckScaling(check, calls, n);
  CheckArithmetic(check, calls);
  return 0;
}
