// The unbounded routines against GMP, at sizes that cross every threshold
// of the limb engine and every transform length up to 2,000,000 digits: the
// same values, and the texts the rules write for them (zeros in front kept
// where Add, Multiply and Power keep them).
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "digitext/testing/test_support.h"
#include "digitext/unbounded/unbounded.h"

namespace digitext {
namespace {

using namespace digitext::testing;
namespace u = unbounded;

// A GMP integer read from and written to digit texts.
class Gmp {
 public:
  Gmp() { mpz_init(v_); }
  explicit Gmp(std::string_view digits) {
    const std::string s(digits.empty() ? "0" : digits);
    mpz_init_set_str(v_, s.c_str(), 10);
  }
  Gmp(const Gmp&) = delete;
  Gmp& operator=(const Gmp&) = delete;
  ~Gmp() { mpz_clear(v_); }

  mpz_ptr get() { return v_; }
  mpz_srcptr get() const { return v_; }

  std::string Text() const {
    std::string s(mpz_sizeinbase(v_, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, v_);
    s.resize(std::char_traits<char>::length(s.c_str()));
    return s;
  }

 private:
  mpz_t v_;
};

// The text of a value written at least width characters wide.
std::string Padded(const std::string& digits, std::size_t width) {
  if (digits == "0" || digits.size() >= width) return digits;
  return std::string(width - digits.size(), '0') + digits;
}

::testing::AssertionResult SameText(const char* what, std::string_view a, std::string_view b,
                                    const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << Call(what, a, b) << " gives " << Show(got) << ", GMP " << Show(want);
}

// The operand sizes, in digits: at and around each engine threshold, in
// limbs of nine digits (thresholds.h: Karatsuba at 250 limbs, the transform
// at 380 and, for squares, 220, Toom-3 at 2,200, the transform's longest
// operands 8,192 limbs, division by a reciprocal from 12-limb divisors),
// and beyond, up to operands of 1,000,000 digits.
std::vector<std::size_t> Sizes() {
  std::vector<std::size_t> sizes = {1, 9, 10, 18, 19, 20, 100};
  for (const std::size_t limbs : {12u, 14u, 129u, 220u, 250u, 380u, 2200u, 4096u, 8192u, 16384u}) {
    for (const std::size_t d : {9 * limbs - 1, 9 * limbs, 9 * limbs + 1}) sizes.push_back(d);
  }
  sizes.push_back(1'000'000);
  return sizes;
}

// The shorter operands to pair with n digits: as many, a fraction, and a
// few; only as many for the largest, where the engine's choice no longer
// changes.
std::vector<std::size_t> Partners(std::size_t n, std::size_t fraction) {
  if (n >= 1'000'000) return {n};
  return {n, std::max<std::size_t>(1, n / fraction), 10, 1};
}

TEST(UnboundedAgainstGmpTest, SumsDifferencesAndProducts) {
  std::mt19937 rng(7);
  for (const std::size_t n : Sizes()) {
    for (const std::size_t m : Partners(n, 3)) {
      SCOPED_TRACE(::testing::Message() << n << " and " << m << " digits");
      const std::string a = RandomNumber(rng, n);
      const std::string b = RandomNumber(rng, m);
      const Gmp x(a);
      const Gmp y(b);
      Gmp r;
      mpz_add(r.get(), x.get(), y.get());
      EXPECT_TRUE(SameText("Add", a, b, u::Add(a, b), r.Text()));
      mpz_sub(r.get(), x.get(), y.get());
      EXPECT_TRUE(
          SameText("Subtract", a, b, u::Subtract(a, b), mpz_sgn(r.get()) < 0 ? "0" : r.Text()));
      mpz_mul(r.get(), x.get(), y.get());
      const std::string product = r.Text();
      EXPECT_TRUE(SameText("Multiply", a, b, u::Multiply(a, b), product));
      // Zeros in front: the product as wide as la + lb - 1.
      const std::string wide = "000" + a;
      EXPECT_TRUE(SameText("Multiply", wide, b, u::Multiply(wide, b),
                           Padded(product, wide.size() + b.size() - 1)));
      Gmp sum;
      mpz_add(sum.get(), x.get(), y.get());
      EXPECT_TRUE(SameText("Add", wide, b, u::Add(wide, b),
                           Padded(sum.Text(), std::max(wide.size(), b.size()))));
    }
    // Squares: the same text twice, and the same value held apart.
    const std::string a = RandomNumber(rng, n);
    const std::string copy = a;
    const Gmp x(a);
    Gmp r;
    mpz_mul(r.get(), x.get(), x.get());
    EXPECT_TRUE(SameText("Multiply", a, a, u::Multiply(a, a), r.Text()));
    EXPECT_TRUE(SameText("Multiply", a, copy, u::Multiply(a, copy), r.Text()));
  }
}

TEST(UnboundedAgainstGmpTest, QuotientsAndRemainders) {
  std::mt19937 rng(11);
  for (const std::size_t n : Sizes()) {
    for (const std::size_t m :
         {n, std::max<std::size_t>(1, n / 2), std::size_t{10}, std::size_t{1}}) {
      SCOPED_TRACE(::testing::Message() << n + m << " by " << m << " digits");
      const std::string a = RandomNumber(rng, n + m);
      const std::string b = RandomNumber(rng, m);
      const Gmp x(a);
      const Gmp y(b);
      Gmp q;
      Gmp r;
      mpz_tdiv_qr(q.get(), r.get(), x.get(), y.get());
      EXPECT_TRUE(SameText("Divide", a, b, u::Divide(a, b), q.Text()));
      EXPECT_TRUE(SameText("Remainder", a, b, u::Remainder(a, b), r.Text()));
      if (n <= 1000) {
        EXPECT_TRUE(SameText("SmallQuotient", a, b, u::SmallQuotient(a, b), q.Text()));
      }
      // Zeros in front of either operand change nothing.
      EXPECT_TRUE(SameText("Divide", "00" + a, "0" + b, u::Divide("00" + a, "0" + b), q.Text()));
    }
  }
}

TEST(UnboundedAgainstGmpTest, Powers) {
  struct Case {
    std::string base;
    unsigned long e;
  };
  std::mt19937 rng(13);
  const std::vector<Case> cases = {
      {"7", 1'000'000},      // 845,099 digits: squares across every threshold
      {"2", 6'643'856},      // 2,000,000 digits
      {"3", 62877},          // 30,000 digits
      {"999999937", 12345},  // a one-limb base, many multiplications by it
      {RandomNumber(rng, 50), 20000},
      {RandomNumber(rng, 3000), 97},
      {"120", 4321},  // zeros at the end of the base
      {"10", 777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << Show(c.base) << " ^ " << c.e);
    const Gmp x(c.base);
    Gmp r;
    mpz_pow_ui(r.get(), x.get(), c.e);
    const std::string want = r.Text();
    const std::string e = std::to_string(c.e);
    EXPECT_TRUE(SameText("Power", c.base, e, u::Power(c.base, e), want));
    // Zeros in front of the base: a^e written e (w - 1) + 1 wide.
    if (c.e <= 100000) {
      const std::string wide = "0" + c.base;
      EXPECT_TRUE(
          SameText("Power", wide, e, u::Power(wide, e), Padded(want, c.e * (wide.size() - 1) + 1)));
    }
  }
}

}  // namespace
}  // namespace digitext
