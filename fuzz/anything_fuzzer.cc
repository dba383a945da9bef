// Any bytes into every public routine: each answer must be well formed, or
// a TextError of the kind the library's rules give for that input.
//
// Input (segments and characters as in fuzz_input.h):
//
//   byte 0     flags: bit 0 makes a a raw operand, bit 1 makes b one; bits
//              2-3 choose the count n (0, 1: the count bytes as they are;
//              2: 32,767 - la + d; 3: la + d; d the low count byte as a
//              signed 8-bit value)
//   bytes 1-2  the count, big-endian 16-bit signed
//   then a and b
//
// Every routine is called on (a, b), and ScaleUp and ScaleDown on (a, n).
// Which error comes first: an operand over 32,767 characters (kTooLong),
// then, for the arithmetic routines, a character that is not a digit
// anywhere in a or b (kNotADigit), then what the work runs into; IsEven,
// IsOdd, IsGreater and IsLess raise kNotADigit only for a character whose
// value they read, and the other tests and the scaling routines take any
// characters.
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

namespace digitext::fuzz {
namespace {

using Kind = TextError::Kind;

// What the rules allow for one call: a result (then checked by the
// routine's own test of its shape), and the error kinds it may raise.
struct Allowed {
  bool result = true;
  unsigned kinds = 0;

  static Allowed Result() { return {}; }
  static Allowed Error(Kind k) { return {false, Bit(k)}; }
  static unsigned Bit(Kind k) { return 1u << static_cast<unsigned>(k); }
  Allowed Or(Kind k) const { return {result, kinds | Bit(k)}; }
};

// One call and what it gave, for the checks and the report.
class Checked {
 public:
  Checked(const char* routine, std::string args, Outcome outcome)
      : routine_(routine), args_(std::move(args)), outcome_(std::move(outcome)) {}

  // Checks the outcome against what the rules allow; true when it is a
  // result whose shape the caller still has to check.
  bool Against(const Allowed& allowed) const {
    if (outcome_.raised) {
      if ((allowed.kinds & Allowed::Bit(outcome_.kind)) == 0) Wrong("this error kind");
      return false;
    }
    if (!allowed.result) Wrong("a TextError");
    return true;
  }

  const std::string& text() const { return outcome_.text; }

  void Require(bool ok, const std::string& rule) const {
    if (!ok) Wrong(rule);
  }

 private:
  [[noreturn]] void Wrong(const std::string& rule) const {
    Fail(std::string(routine_) + "(" + args_ + ") gives " + Describe(outcome_) +
         "; the rules want " + rule);
  }

  const char* routine_;
  std::string args_;
  Outcome outcome_;
};

bool TooLong(std::string_view t) { return t.size() > kLimit; }

// A digit text without zeros in front ("0" for zero, never empty).
bool Canonical(std::string_view t) {
  return !t.empty() && AllDigits(t) && (t.size() == 1 || t[0] != '0');
}

std::string Zeros(std::size_t n) { return std::string(n, '0'); }

// ---- The tests and comparisons ------------------------------------------------

void CheckTests(std::string_view a, std::string_view b) {
  const std::string arg = Show(a);
  const std::string args = Show(a) + ", " + Show(b);

  Checked magnitude("Magnitude", arg, Run([&] { return Magnitude(a); }));
  if (magnitude.Against(TooLong(a) ? Allowed::Error(Kind::kTooLong) : Allowed::Result())) {
    magnitude.Require(magnitude.text() == std::to_string(static_cast<long>(a.size()) - 1),
                      "the length less one");
  }

  const bool last_not_digit = !a.empty() && !IsDigit(a.back());
  const Allowed parity = TooLong(a)       ? Allowed::Error(Kind::kTooLong)
                         : last_not_digit ? Allowed::Error(Kind::kNotADigit)
                                          : Allowed::Result();
  const bool odd = !a.empty() && ((a.back() - '0') & 1) != 0;
  Checked even("IsEven", arg, Run([&] { return IsEven(a); }));
  if (even.Against(parity)) {
    even.Require(even.text() == (!a.empty() && !odd ? "-1" : "0"), "the last digit's parity");
  }
  Checked is_odd("IsOdd", arg, Run([&] { return IsOdd(a); }));
  if (is_odd.Against(parity)) {
    is_odd.Require(is_odd.text() == (odd ? "-1" : "0"), "the last digit's parity");
  }

  const Allowed any_chars =
      TooLong(a) || TooLong(b) ? Allowed::Error(Kind::kTooLong) : Allowed::Result();
  Checked equal("IsEqual", args, Run([&] { return IsEqual(a, b); }));
  if (equal.Against(any_chars)) {
    equal.Require(equal.text() == (a == b ? "-1" : "0"), "text equality");
  }

  Checked zero("IsZero", arg, Run([&] { return IsZero(a); }));
  if (zero.Against(TooLong(a) ? Allowed::Error(Kind::kTooLong) : Allowed::Result())) {
    zero.Require(zero.text() == (AllZeros(a) ? "-1" : "0"),
                 "-1 exactly for \"0\" characters alone");
  }

  // The ranking: by length, then at the first differing position, whose
  // characters and the equal ones before it must all be digits.
  auto ranking = [](std::string_view x, std::string_view y, bool* above) {
    *above = false;
    if (TooLong(x) || TooLong(y)) return Allowed::Error(Kind::kTooLong);
    if (x.size() != y.size() || x == y) {
      *above = x.size() > y.size();
      return Allowed::Result();
    }
    const std::size_t k =
        static_cast<std::size_t>(std::mismatch(x.begin(), x.end(), y.begin()).first - x.begin());
    if (!AllDigits(x.substr(0, k + 1)) || !IsDigit(y[k])) return Allowed::Error(Kind::kNotADigit);
    *above = x[k] > y[k];
    return Allowed::Result();
  };
  bool above = false;
  Checked greater("IsGreater", args, Run([&] { return IsGreater(a, b); }));
  if (greater.Against(ranking(a, b, &above))) {
    greater.Require(greater.text() == (above ? "-1" : "0"), "the ranking by length, then digits");
  }
  bool below = false;
  Checked less("IsLess", args, Run([&] { return IsLess(a, b); }));
  if (less.Against(ranking(b, a, &below))) {
    less.Require(less.text() == (below ? "-1" : "0"), "the ranking by length, then digits");
  }
}

// ---- The arithmetic -------------------------------------------------------------

void CheckArithmetic(std::string_view a, std::string_view b) {
  const std::string args = Show(a) + ", " + Show(b);
  // The checks every arithmetic routine makes before it works.
  const bool refused = TooLong(a) || TooLong(b) || !AllDigits(a) || !AllDigits(b);
  const Allowed first =
      TooLong(a) || TooLong(b) ? Allowed::Error(Kind::kTooLong) : Allowed::Error(Kind::kNotADigit);
  const std::string_view va = refused ? std::string_view() : ValueOf(a);
  const std::string_view vb = refused ? std::string_view() : ValueOf(b);
  const bool zero_a = AllZeros(a);
  const bool zero_b = AllZeros(b);
  const bool at_limit = va.size() == kLimit;  // a of 32,767 characters, none a zero in front

  // Add: the buffer of a 32,767-character operand cannot be made.
  Checked add("Add", args, Run([&] { return Add(a, b); }));
  if (add.Against(refused                                  ? first
                  : std::max(a.size(), b.size()) == kLimit ? Allowed::Error(Kind::kNegativeCount)
                                                           : Allowed::Result())) {
    const std::size_t m = std::max(a.size(), b.size());
    const std::string& s = add.text();
    add.Require(AllDigits(s), "digits");
    if (zero_a && zero_b) {
      add.Require(s == "0", "\"0\" for a sum of zeros");
    } else {
      add.Require(s.size() == m || (s.size() == m + 1 && s[0] == '1'),
                  "the longer operand's width, or one more for a carry");
    }
  }

  // Subtract, on the values: a 32,767-digit first operand that b does not
  // rank above cannot be worked.
  Checked subtract("Subtract", args, Run([&] { return Subtract(a, b); }));
  if (subtract.Against(refused                           ? first
                       : at_limit && !RanksAbove(vb, va) ? Allowed::Error(Kind::kNegativeCount)
                                                         : Allowed::Result())) {
    const std::string& s = subtract.text();
    if (a.empty() && b.empty()) {
      subtract.Require(s.empty(), "\"\" for two empty operands");
    } else {
      subtract.Require(Canonical(s), "digits without zeros in front");
      if (RanksAbove(vb, va)) subtract.Require(s == "0", "\"0\" when b is greater");
      subtract.Require(s.size() <= std::max<std::size_t>(va.size(), 1), "no more digits than a");
    }
  }

  // Multiply: past la + lb = 32,766 the product when its text fits.
  Allowed product = Allowed::Result();
  if (refused) {
    product = first;
  } else if (a.size() + b.size() > kLimit - 1 && !zero_a && !zero_b) {
    if (a.size() + b.size() - 1 > kLimit) {
      product = Allowed::Error(Kind::kTooLong);
    } else if (va.size() + vb.size() > kLimit) {
      const int full = FullLengthProduct(va, vb);
      product = full == 1   ? Allowed::Error(Kind::kTooLong)
                : full == 0 ? Allowed::Result()
                            : Allowed::Result().Or(Kind::kTooLong);
    }
  }
  Checked multiply("Multiply", args, Run([&] { return Multiply(a, b); }));
  if (multiply.Against(product)) {
    const std::string& p = multiply.text();
    multiply.Require(AllDigits(p), "digits");
    if (zero_a || zero_b) {
      multiply.Require(p == "0", "\"0\" for a zero product");
    } else {
      multiply.Require(
          !AllZeros(p) && p.size() + 1 >= a.size() + b.size() && p.size() <= a.size() + b.size(),
          "a nonzero product of la + lb - 1 or la + lb characters");
    }
  }

  // Divide never fails past its checks.
  const bool no_quotient = zero_b || RanksAbove(vb, va);
  Checked divide("Divide", args, Run([&] { return Divide(a, b); }));
  if (divide.Against(refused ? first : Allowed::Result())) {
    const std::string& q = divide.text();
    divide.Require(Canonical(q), "digits without zeros in front");
    if (no_quotient) {
      divide.Require(q == "0", "\"0\" for a zero divisor or one greater than a");
    } else {
      divide.Require(
          q != "0" && q.size() + vb.size() >= va.size() && q.size() + vb.size() <= va.size() + 1,
          "a quotient of la - lb or la - lb + 1 digits");
    }
  }

  // SmallQuotient: "0" when b ranks above a, "1" for equal values, and its
  // first subtraction fails on a 32,767-digit a greater than b.
  Checked small("SmallQuotient", args, Run([&] { return SmallQuotient(a, b); }));
  if (small.Against(refused                          ? first
                    : at_limit && RanksAbove(va, vb) ? Allowed::Error(Kind::kNegativeCount)
                                                     : Allowed::Result())) {
    const std::string& q = small.text();
    small.Require(Canonical(q), "digits without zeros in front");
    if (RanksAbove(vb, va)) {
      small.Require(q == "0", "\"0\" when b ranks above a");
    } else if (va == vb) {
      small.Require(q == "1", "\"1\" for equal values");
    } else if (zero_b) {
      // A zero divisor: "0", except that taking "" from "0" reaches "0" at once.
      small.Require(q == (va == "0" ? "1" : "0"),
                    "\"0\" for a zero divisor (\"1\" for \"0\" by \"\")");
    }
  }

  // Remainder: a 32,767-digit dividend's last subtraction fails.
  Checked remainder("Remainder", args, Run([&] { return Remainder(a, b); }));
  if (remainder.Against(refused    ? first
                        : at_limit ? Allowed::Error(Kind::kNegativeCount)
                                   : Allowed::Result())) {
    const std::string& r = remainder.text();
    remainder.Require(Canonical(r), "digits without zeros in front");
    if (no_quotient) {
      remainder.Require(r == (va.empty() ? std::string_view("0") : va), "the dividend's value");
    } else {
      remainder.Require(RanksAbove(vb, r), "a remainder smaller than b");
    }
  }

  // Power. Past its checks: "1" for a zero exponent, a itself for "1", and
  // a square or product past the limit raises kTooLong. The exponent is
  // lowered by one in each pass where it is odd, which fails while it
  // still has 32,767 digits: at once for an odd exponent of 32,767
  // characters without zeros in front, or after a few halvings.
  const bool base_stays = zero_a || a == "1";  // its squares and products stay "0" or "1"
  Allowed power = Allowed::Result();
  if (refused) {
    power = first;
  } else if (!zero_b && b != "1" && vb != "1") {
    if (!base_stays) power = power.Or(Kind::kTooLong);
    std::string x(vb);
    for (int pass = 1; x.size() == kLimit; ++pass) {
      if (((x.back() - '0') & 1) != 0) {
        power = pass == 1 || base_stays ? Allowed::Error(Kind::kNegativeCount)
                                        : Allowed::Error(Kind::kNegativeCount).Or(Kind::kTooLong);
        break;
      }
      // x / 2, without zeros in front.
      std::string half;
      int carry = 0;
      for (const char c : x) {
        const int v = carry * 10 + (c - '0');
        if (!half.empty() || v / 2 != 0) half += static_cast<char>('0' + v / 2);
        carry = v % 2;
      }
      x = half;
    }
  }
  Checked power_call("Power", args, Run([&] { return Power(a, b); }));
  if (power_call.Against(power)) {
    const std::string& p = power_call.text();
    if (zero_b) {
      power_call.Require(p == "1", "\"1\" for a zero exponent");
    } else if (b == "1") {
      power_call.Require(p == a, "a unchanged for the exponent \"1\"");
    } else if (zero_a) {
      power_call.Require(p == "0", "\"0\" for a zero base");
    } else if (vb == "1") {
      power_call.Require(p == a, "a for an exponent of value 1");
    } else if (a == "1") {
      power_call.Require(p == "1", "\"1\" for the base \"1\"");
    } else {
      power_call.Require(!p.empty() && AllDigits(p) && !AllZeros(p), "a nonzero digit text");
    }
  }
}

// ---- Scaling ----------------------------------------------------------------------

void CheckScaling(std::string_view a, std::int16_t n) {
  const std::string args = Show(a) + ", " + std::to_string(n);
  const std::size_t la = a.size();

  Checked up("ScaleUp", args, Run([&] { return ScaleUp(a, n); }));
  const Allowed up_allowed = TooLong(a)    ? Allowed::Error(Kind::kTooLong)
                             : AllZeros(a) ? Allowed::Result()
                             : n < 0       ? Allowed::Error(Kind::kNegativeCount)
                             : la + static_cast<std::size_t>(n) > kLimit
                                 ? Allowed::Error(Kind::kTooLong)
                                 : Allowed::Result();
  if (up.Against(up_allowed)) {
    if (AllZeros(a)) {
      up.Require(up.text() == "0", "\"0\" for a zero a");
    } else {
      up.Require(up.text() == std::string(a) + Zeros(static_cast<std::size_t>(n)),
                 "a followed by n zeros");
    }
  }

  Checked down("ScaleDown", args, Run([&] { return ScaleDown(a, n); }));
  const Allowed down_allowed = TooLong(a) ? Allowed::Error(Kind::kTooLong)
                               : n < 0    ? Allowed::Error(Kind::kNegativeCount)
                                          : Allowed::Result();
  if (down.Against(down_allowed)) {
    const auto keep = static_cast<std::size_t>(n);
    down.Require(
        down.text() == (la <= keep ? std::string("0") : std::string(a.substr(0, la - keep))),
        "a without its last n characters, or \"0\"");
  }
}

}  // namespace
}  // namespace digitext::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace digitext::fuzz;
  FuzzInput in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::int16_t count = in.Int16();
  const std::string a = in.Operand((flags & 1u) != 0 ? Characters::kRaw : Characters::kDigits);
  const std::string b = in.Operand((flags & 2u) != 0 ? Characters::kRaw : Characters::kDigits);
  const long la = static_cast<long>(a.size());
  const long d = static_cast<std::int8_t>(static_cast<std::uint16_t>(count) & 0xFFu);
  const long wanted = ((flags >> 2) & 3u) == 2   ? static_cast<long>(kLimit) - la + d
                      : ((flags >> 2) & 3u) == 3 ? la + d
                                                 : count;
  const auto n = static_cast<std::int16_t>(std::clamp<long>(
      wanted, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));

  CheckTests(a, b);
  CheckArithmetic(a, b);
  CheckScaling(a, n);
  return 0;
}
