// Tests of Power.

#include <gtest/gtest.h>

#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/testing/rows.h"
#include "digitext/testing/test_support.h"

namespace digitext {
namespace {

using Kind = TextError::Kind;

using namespace digitext::testing;

TEST(PowerTest, Table) {
  ExpectRows("Power", Power,
             {
                 {"2", "10", "1024"},
                 {"3", "10", "59049"},
                 {"12", "12", "8916100448256"},
                 {"99", "5", "9509900499"},
                 {"10", "3", "1000"},
                 {"2", "64", "18446744073709551616"},
                 {"7", "2", "49"},
                 {"7", "3", "343"},
                 // Zero exponents give "1", whatever the base.
                 {"0", "0", "1"},
                 {"5", "00", "1"},
                 {"5", "", "1"},
                 {"", "", "1"},
                 // The exponent "1" gives the base back unchanged.
                 {"7", "1", "7"},
                 {"05", "1", "05"},
                 {"", "1", ""},
                 // Bases zero and one.
                 {"0", "1", "0"},
                 {"0", "5", "0"},
                 {"1", "100", "1"},
                 {"", "2", "0"},
                 {"000", "3", "0"},
                 // Exponents with zeros in front and a value of 2 or more.
                 {"2", "02", "4"},
                 {"2", "03", "8"},
                 {"2", "010", "1024"},
                 {"3", "0007", "2187"},
                 // Zeros in front of the base add up over the
                 // multiplications.
                 {"05", "2", "025"},
                 {"05", "3", "0125"},
                 {"007", "2", "00049"},
             });
}

// Square and multiply against repeated multiplication, zeros in front of
// the base included: both write the product with the same width.
TEST(PowerTest, AgreesWithRepeatedMultiplication) {
  for (const char* a : {"0", "1", "2", "3", "7", "10", "12", "99", "123", "05", "007"}) {
    std::string product = "1";
    for (int e = 0; e <= 40; ++e) {
      SCOPED_TRACE(::testing::Message() << "Power(" << Show(a) << ", " << e << ")");
      const std::string exponent = std::to_string(e);
      ASSERT_EQ(Power(a, exponent), product);
      if (e >= 2) {
        ASSERT_EQ(Power(a, "00" + exponent), product);
      }
      product = Multiply(product, a);
    }
  }
}

// Powers of a one-limb base start from a power of up to 64 digits made a
// limb factor at a time and square their way up, taking the exponent's
// low bits a window at a time: exponents whose powers cross 64, 128, 256
// and 512 digits, windows of 1 to 6 bits, and every set of low bits.
TEST(PowerTest, OneLimbBasesAgreeWithRepeatedMultiplication) {
  for (const char* a : {"2", "3", "7", "13", "70", "0999", "123456789", "999999999"}) {
    std::string product = "1";
    for (int e = 0; e <= 700; ++e) {
      SCOPED_TRACE(::testing::Message() << "Power(" << Show(a) << ", " << e << ")");
      ASSERT_EQ(Power(a, std::to_string(e)), product);
      product = Multiply(product, a);
      if (product.size() > 4000) break;
    }
  }
}

TEST(PowerTest, ExponentsBeyondMachineIntegers) {
  ExpectRows("Power", Power,
             {
                 {"1", "18446744073709551617", "1"},
                 {"1", "1" + std::string(40, '0'), "1"},
                 {"0", std::string(40, '9'), "0"},
                 {"1", std::string(40, '9'), "1"},
                 {"10", std::string(40, '0') + "25", "1" + std::string(25, '0')},
                 {"2", std::string(60, '0') + "100", "1267650600228229401496703205376"},
             });
}

TEST(PowerTest, OddExponentOf32767DigitsIsRefused) {
  // The first pass takes one away from the exponent, which needs a buffer
  // of 32,768 characters.
  const std::string odd = std::string(kMax - 1, '1') + "3";
  ExpectRaises("Power", Power, {{"2", odd}, {"1", odd}, {"0", odd}}, Kind::kNegativeCount,
               {"Subtract", "BlankText"});
}

}  // namespace
}  // namespace digitext
