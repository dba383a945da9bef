// The engine's products beyond the sizes the schoolbook can check, against
// GMP (a peer for the tests only; the library never links it): products
// and squares through the dispatcher up to more than 2,000,000 digits a
// side, unbalanced ones that the transform cuts into chunks, and
// wrap-around products at transform lengths of every kind the dispatcher
// reaches only at such sizes (rows split into sub-rows, with and without an
// odd part). Values go to GMP as digit texts.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/ntt.h"
#include "digitext/testing/limbs.h"

namespace digitext::limbs {
namespace {

constexpr std::uint64_t kSeed = 20240612;

// A GMP integer with the value of a limb span.
class Mpz {
 public:
  Mpz() { mpz_init(z_); }
  Mpz(const Limb* p, std::size_t n) : Mpz() { Set(p, n); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(z_); }
  void Set(const Limb* p, std::size_t n) {
    const std::string digits = ToCanonicalDigits(p, NormalizedLength(p, n));
    ASSERT_EQ(mpz_set_str(z_, digits.c_str(), 10), 0);
  }
  mpz_ptr get() { return z_; }
  mpz_srcptr get() const { return z_; }

 private:
  mpz_t z_;
};

// Multiply (or Square, when b is a) against mpz_mul.
void CheckProduct(const Natural& a, const Natural& b, bool square) {
  std::vector<Limb> out(a.size() + b.size());
  if (square) {
    Square(a.data(), a.size(), out.data());
  } else {
    Multiply(a.data(), a.size(), b.data(), b.size(), out.data());
  }
  Mpz x(a.data(), a.size()), y(b.data(), b.size()), got(out.data(), out.size()), want;
  mpz_mul(want.get(), x.get(), y.get());
  EXPECT_EQ(mpz_cmp(got.get(), want.get()), 0) << a.size() << " x " << b.size() << " limbs"
                                               << (square ? " (square)" : "") << ", seed " << kSeed;
}

TEST(MultiplyGmpTest, BalancedProductsAndSquaresToTwoMillionDigits) {
  // Products that take transforms past the rows of the tables (2^16
  // points), sizes where the choice of length changes, and 2,000,000 digits
  // a side (222,223 limbs).
  std::mt19937_64 rng(kSeed);
  for (std::size_t n : Sizes{8192, 16385, 32769, 40000, 65537, 100000, 131073, 222223}) {
    const Natural a = MakeOperand(n, Fill::kRandom, rng);
    const Natural b = MakeOperand(n, n % 2 == 0 ? Fill::kRandom : Fill::kMaximal, rng);
    CheckProduct(a, b, false);
    CheckProduct(a, a, true);
  }
  const Natural nines = MakeOperand(222223, Fill::kMaximal, rng);
  CheckProduct(nines, nines, true);
}

TEST(MultiplyGmpTest, UnbalancedProducts) {
  // The longer operand in chunks, one transform of the shorter serving them.
  std::mt19937_64 rng(kSeed + 1);
  struct Shape {
    std::size_t na, nb;
  };
  for (Shape s : std::vector<Shape>{
           {222223, 250}, {222223, 3000}, {222223, 40000}, {300000, 111112}, {100000, 99000}}) {
    const Natural a = MakeOperand(s.na, Fill::kRandom, rng);
    const Natural b = MakeOperand(s.nb, Fill::kSparse, rng);
    CheckProduct(a, b, false);
  }
}

TEST(MultiplyGmpTest, WrappedAtTransformLengthsOfEveryKind) {
  // a b mod (B^n - 1) by one cyclic transform of n points, n: a power of
  // two split into two and four sub-rows, an odd part of 3 with sub-rows,
  // and odd parts of 15 and 45 on long rows.
  std::mt19937_64 rng(kSeed + 2);
  for (std::size_t n : Sizes{std::size_t{1} << 17, std::size_t{1} << 18, std::size_t{3} << 17,
                             std::size_t{15} << 14, std::size_t{45} << 12}) {
    ASSERT_TRUE(ntt::IsTransformLength(n));
    const Natural a = MakeOperand(n, Fill::kRandom, rng);
    const Natural b = MakeOperand(n - 7, Fill::kRandom, rng);
    std::vector<Limb> out(n);
    std::vector<Limb> scratch(MultiplyWrappedNttItch(n));
    MultiplyWrappedNtt(a.data(), n, b.data(), n - 7, n, out.data(), scratch.data());
    Mpz x(a.data(), a.size()), y(b.data(), b.size()), got(out.data(), n), want, modulus;
    mpz_ui_pow_ui(modulus.get(), 10, 9 * n);
    mpz_sub_ui(modulus.get(), modulus.get(), 1);
    mpz_mul(want.get(), x.get(), y.get());
    mpz_mod(want.get(), want.get(), modulus.get());
    EXPECT_EQ(mpz_cmp(got.get(), want.get()), 0) << "modulo B^" << n << " - 1";
  }
}

}  // namespace
}  // namespace digitext::limbs
