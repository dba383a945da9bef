// Powers by square and multiply, working through the exponent's bits from
// the low end. The exponent stays a digit text: each pass tests it for
// oddness, lowers an odd one by one and halves it by long division.
#include <string>

#include "reference/checks.h"
#include "reference/columns.h"
#include "reference/reference.h"

namespace digitext::reference {

DigitString Power(std::string_view a, std::string_view e) {
  CheckOperands(a, e);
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
    // here: the product is complete, and squaring on would never end.
    if (TextEqual(exponent, "0")) return product;
    square = columns::Multiply(square, square);
    if (TextEqual(exponent, "1")) break;
  }
  return columns::Multiply(product, square);
}

}  // namespace digitext::reference
