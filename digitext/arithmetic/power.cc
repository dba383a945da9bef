// Powers by square and multiply, working through the exponent's bits from
// the low end. The exponent stays a digit text: each pass tests it for
// oddness, lowers an odd one by one and halves it by long division.
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/columns.h"
#include "digitext/text/diagnostics.h"

namespace digitext {
namespace {

std::string PowerColumns(std::string_view a, std::string_view e) {
  using text::TextEqual;
  if (IsZero(e)) return "1";
  if (TextEqual(e, "1")) return std::string(a);

  std::string product = "1";  // the running product r
  std::string square(a);      // a to the power 2^k after pass k
  std::string exponent(e);    // what is left of the exponent to work through
  for (;;) {
    if (IsOdd(exponent)) {
      product = columns::Multiply(product, square);
      exponent = columns::Subtract(exponent, "1");
    }
    exponent = columns::Divide(exponent, "2");
    // Only an exponent of value 1 written with zeros in front ("01") gets
    // here: the product is complete.
    if (TextEqual(exponent, "0")) return product;
    square = columns::Multiply(square, square);
    if (TextEqual(exponent, "1")) break;
  }
  return columns::Multiply(product, square);
}

}  // namespace

DigitString Power(std::string_view a, std::string_view e) {
  CheckOperands("Power", a, e, "base", "exponent");
  try {
    return PowerColumns(a, e);
  } catch (const TextError& e_error) {
    if (e_error.kind() == TextError::Kind::kNegativeCount) {
      RethrowWithContext(e_error,
                         "Power: an odd exponent of 32,767 characters cannot be lowered by one");
    }
    RethrowWithContext(e_error, "Power: a square or product would pass 32,767 characters");
  }
}

}  // namespace digitext
