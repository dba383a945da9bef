// Long division. Divide brings the dividend's digits down one at a time
// into a running remainder and takes each quotient digit from
// SmallQuotient, which counts how often the divisor can be taken away and
// corrects the count with one multiplication.
//
// Both work on values: the zeros in front of each operand are dropped first,
// since ranking a text with zeros in front by its length would make the
// counts come out wrong.
#include <cstdint>
#include <string>

#include "reference/checks.h"
#include "reference/columns.h"
#include "reference/reference.h"

namespace digitext::reference {
namespace columns {
namespace {

// The longest divisor whose running remainders, one digit longer than it,
// can still be subtracted from within the text limit.
constexpr std::int32_t kLongestColumnDivisor = 32765;

// a div b for a and b without zeros in front and b not zero.
std::string SmallQuotientOfValues(std::string_view a, std::string_view b) {
  using namespace text;
  if (IsGreater(b, a)) return "0";
  if (TextEqual(a, b)) return "1";
  // Taking away a zero divisor leaves the running value as it is: once the
  // first subtraction has not reached "0", the count would never end.
  const bool zero_divisor = IsZero(b);
  std::string running(a);
  std::string count = "0";
  do {
    running = columns::Subtract(running, b);
    count = columns::Add(count, "1");
    if (zero_divisor && !TextEqual(running, "0")) return "0";
  } while (!TextEqual(running, "0"));
  const std::string product = columns::Multiply(count, b);
  if (TextEqual(product, a)) return count;
  return columns::Subtract(count, "1");
}

std::string DivideValues(std::string_view a, std::string_view b) {
  using namespace text;
  const std::int32_t la = TextLength(a);
  const std::int32_t lb = TextLength(b);
  if (IsGreater(b, a)) return "0";
  if (IsZero(b)) return "0";
  // A divisor this long leaves a quotient below 100 whose running remainders
  // would pass the text limit.
  if (lb > kLongestColumnDivisor) return unbounded::SmallDivide(a, b);

  std::string remainder = Leftmost(a, Low16(lb - 1));
  std::string quotient;
  for (std::int32_t i = lb; i <= la; ++i) {
    remainder = Concat(remainder, Substring(a, Low16(i), 1));
    const std::string digit = SmallQuotientOfValues(remainder, b);
    quotient = Concat(quotient, digit);
    remainder = columns::Subtract(remainder, columns::Multiply(digit, b));
    if (IsZero(remainder)) remainder = "";
  }
  // Both tests are made on every round, the length first.
  for (;;) {
    const bool more_than_one = TextLength(quotient) > 1;
    const bool zero_in_front = TextEqual(Leftmost(quotient, 1), "0");
    if (!(more_than_one && zero_in_front)) break;
    quotient = Rightmost(quotient, static_cast<std::int16_t>(TextLength(quotient) - 1));
  }
  return quotient;
}

}  // namespace

std::string Divide(std::string_view a, std::string_view b) {
  return DivideValues(ValueOf(a), ValueOf(b));
}

std::string SmallQuotient(std::string_view a, std::string_view b) {
  return SmallQuotientOfValues(ValueOf(a), ValueOf(b));
}

}  // namespace columns

DigitString Divide(std::string_view a, std::string_view b) {
  CheckOperands(a, b);
  return columns::Divide(a, b);
}

DigitString SmallQuotient(std::string_view a, std::string_view b) {
  CheckOperands(a, b);
  return columns::SmallQuotient(a, b);
}

}  // namespace digitext::reference
