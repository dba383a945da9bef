// The multiplication engine, as a ladder: the schoolbook basecase against a
// plain reference written here, then every faster algorithm against the
// basecase, at every size where the basecase is cheap and at K-1, K, K+1
// around each threshold, on random (seeded), maximal (all limbs 10^9 - 1),
// sparse and zero operands; outputs and scratch have guard limbs around
// them. Also the way in and out of texts (FromDigits, ToDigits).
#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "digitext/limbs/kernels.h"
#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/ntt.h"
#include "digitext/limbs/thresholds.h"
#include "digitext/testing/limbs.h"

namespace digitext::limbs {
namespace {

constexpr std::uint64_t kSeed = 20240611;
constexpr std::size_t kGuardLimbs = 4;

// ---- the plain reference --------------------------------------------------------

// One row per limb of b, each carried at once: too plain to be wrong.
std::vector<Limb> ReferenceProduct(const Natural& a, const Natural& b) {
  std::vector<Limb> out(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < a.size(); ++j) {
      const std::uint64_t t = std::uint64_t{a[j]} * b[i] + out[i + j] + carry;
      out[i + j] = static_cast<Limb>(t % kBase);
      carry = t / kBase;
    }
    for (std::size_t k = i + a.size(); carry != 0; ++k) {
      const std::uint64_t t = out[k] + carry;
      out[k] = static_cast<Limb>(t % kBase);
      carry = t / kBase;
    }
  }
  return out;
}

// ---- running an algorithm with guards ---------------------------------------------

using Product = std::function<void(const Natural& a, const Natural& b, Limb* out, Limb* scratch)>;

// The product by f, out and scratch (itch limbs) framed by guard limbs that
// must come back untouched.
std::vector<Limb> Run(const Product& f, const Natural& a, const Natural& b, std::size_t itch) {
  std::vector<Limb> out(a.size() + b.size() + 2 * kGuardLimbs, kGuard);
  std::vector<Limb> scratch(itch + 2 * kGuardLimbs, kGuard);
  f(a, b, out.data() + kGuardLimbs, scratch.data() + kGuardLimbs);
  for (std::size_t g = 0; g < kGuardLimbs; ++g) {
    EXPECT_EQ(out[g], kGuard) << "written below out";
    EXPECT_EQ(out[out.size() - 1 - g], kGuard) << "written above out";
    EXPECT_EQ(scratch[g], kGuard) << "written below scratch";
    EXPECT_EQ(scratch[scratch.size() - 1 - g], kGuard) << "written above scratch";
  }
  return std::vector<Limb>(out.begin() + kGuardLimbs, out.end() - kGuardLimbs);
}

std::vector<Limb> Basecase(const Natural& a, const Natural& b) {
  std::vector<Limb> out(a.size() + b.size());
  MultiplyBasecase(a.data(), a.size(), b.data(), b.size(), out.data());
  return out;
}

// Compares f with the basecase on operands of na and nb limbs of each fill
// (square: b is a).
void Compare(const char* name, const Product& f, std::size_t itch, std::size_t na, std::size_t nb,
             std::mt19937_64& rng, bool square = false,
             std::initializer_list<Fill> fills = {Fill::kRandom, Fill::kMaximal, Fill::kSparse}) {
  for (Fill fill : fills) {
    const Natural a = MakeOperand(na, fill, rng);
    const Natural b = square ? a : MakeOperand(nb, fill, rng);
    const std::vector<Limb> got = Run(f, a, b, itch);
    const std::vector<Limb> want = Basecase(a, b);
    ASSERT_EQ(got, want) << name << ": " << na << " x " << nb << " limbs, " << FillName(fill)
                         << " operands, seed " << kSeed;
  }
}

Product Wrap(void (*f)(const Limb*, std::size_t, const Limb*, std::size_t, Limb*, Limb*)) {
  return [f](const Natural& a, const Natural& b, Limb* out, Limb* scratch) {
    f(a.data(), a.size(), b.data(), b.size(), out, scratch);
  };
}

Product WrapSquare(void (*f)(const Limb*, std::size_t, Limb*, Limb*)) {
  return [f](const Natural& a, const Natural&, Limb* out, Limb* scratch) {
    f(a.data(), a.size(), out, scratch);
  };
}

const Product kDispatcher = [](const Natural& a, const Natural& b, Limb* out, Limb*) {
  Multiply(a.data(), a.size(), b.data(), b.size(), out);
};
const Product kSquare = [](const Natural& a, const Natural&, Limb* out, Limb*) {
  Square(a.data(), a.size(), out);
};

// Sizes K-1, K, K+1 for each threshold K.
std::vector<std::size_t> AroundThresholds(std::initializer_list<std::size_t> thresholds) {
  std::vector<std::size_t> sizes;
  for (std::size_t k : thresholds) {
    for (std::size_t s : Sizes{k - 1, k, k + 1}) sizes.push_back(s);
  }
  return sizes;
}

// ---- the basecase against the reference ----------------------------------------------

TEST(MultiplyBasecaseTest, KnownProducts) {
  struct Row {
    Natural a, b, product;
  };
  const Limb m = kBase - 1;
  const std::vector<Row> rows = {
      {{}, {}, {}},
      {{7}, {}, {}},
      {{6}, {7}, {42}},
      {{m}, {m}, {1, m - 1}},              // (B-1)^2 = B^2 - 2B + 1
      {{m, m}, {m}, {1, m, m - 1}},        // (B^2-1)(B-1)
      {{m, m}, {m, m}, {1, 0, m - 1, m}},  // (B^2-1)^2
      {{0, 1}, {0, 1}, {0, 0, 1}},         // B * B
      {{123456789, 987654321}, {2}, {246913578, 975308642, 1}},
  };
  for (const Row& row : rows) {
    Natural out(row.a.size() + row.b.size());
    MultiplyBasecase(row.a.data(), row.a.size(), row.b.data(), row.b.size(), out.data());
    Normalize(out);
    EXPECT_EQ(out, row.product) << ToCanonicalDigits(row.a) << " x " << ToCanonicalDigits(row.b);
  }
}

TEST(MultiplyBasecaseTest, AgainstReferenceEverySizeToForty) {
  std::mt19937_64 rng(kSeed);
  for (std::size_t na = 0; na <= 40; ++na) {
    for (std::size_t nb = 0; nb <= 40; ++nb) {
      for (Fill fill : {Fill::kRandom, Fill::kMaximal, Fill::kSparse}) {
        const Natural a = MakeOperand(na, fill, rng);
        const Natural b = MakeOperand(nb, fill, rng);
        ASSERT_EQ(Basecase(a, b), ReferenceProduct(a, b))
            << na << " x " << nb << " limbs, " << FillName(fill) << ", seed " << kSeed;
      }
    }
  }
}

TEST(MultiplyBasecaseTest, AgainstReferenceAcrossBlocksAndPasses) {
  // 18 rows a pass, 256 columns a block: shapes on both sides of each.
  std::mt19937_64 rng(kSeed + 1);
  for (std::size_t na : Sizes{255, 256, 257, 300, 513, 1000}) {
    for (std::size_t nb : Sizes{1, 17, 18, 19, 36, 37, 100}) {
      for (Fill fill : {Fill::kRandom, Fill::kMaximal}) {
        const Natural a = MakeOperand(na, fill, rng);
        const Natural b = MakeOperand(nb, fill, rng);
        ASSERT_EQ(Basecase(a, b), ReferenceProduct(a, b))
            << na << " x " << nb << " limbs, " << FillName(fill) << ", seed " << kSeed;
        ASSERT_EQ(Basecase(b, a), ReferenceProduct(a, b))
            << nb << " x " << na << " limbs, " << FillName(fill) << ", seed " << kSeed;
      }
    }
  }
}

TEST(MultiplyBasecaseTest, PortableLoopsAgainstReference) {
  // The portable loops, whatever the processor chose for MultiplyBasecase.
  std::mt19937_64 rng(kSeed + 30);
  auto portable = [](const Natural& a, const Natural& b) {
    std::vector<Limb> out(a.size() + b.size());
    MultiplyBasecasePortable(a.data(), a.size(), b.data(), b.size(), out.data());
    return out;
  };
  auto portable_square = [](const Natural& a) {
    std::vector<Limb> out(2 * a.size());
    SquareBasecasePortable(a.data(), a.size(), out.data());
    return out;
  };
  for (std::size_t na = 0; na <= 40; na += 3) {
    for (std::size_t nb = 0; nb <= 40; ++nb) {
      for (Fill fill : {Fill::kRandom, Fill::kMaximal}) {
        const Natural a = MakeOperand(na, fill, rng);
        const Natural b = MakeOperand(nb, fill, rng);
        ASSERT_EQ(portable(a, b), ReferenceProduct(a, b))
            << na << " x " << nb << " limbs, " << FillName(fill) << ", seed " << kSeed;
      }
    }
  }
  for (std::size_t n : Sizes{0, 1, 2, 5, 17, 71, 72, 73, 100, 127, 128, 129, 200, 300}) {
    for (Fill fill : {Fill::kRandom, Fill::kMaximal, Fill::kSparse}) {
      const Natural a = MakeOperand(n, fill, rng);
      const Natural b = MakeOperand(n + 37, fill, rng);
      ASSERT_EQ(portable_square(a), ReferenceProduct(a, a))
          << n << " limbs squared, " << FillName(fill);
      ASSERT_EQ(portable(a, b), ReferenceProduct(a, b))
          << n << " x " << n + 37 << " limbs, " << FillName(fill);
    }
  }
}

TEST(MultiplyBasecaseTest, EveryBalancedSizeToTheThreshold) {
  // Every size the dispatcher gives the basecase, square and product alike.
  std::mt19937_64 rng(kSeed + 34);
  for (std::size_t n = 1; n <= kKaratsubaThreshold + 1; ++n) {
    const Fill fill = n % 3 == 0 ? Fill::kMaximal : Fill::kRandom;
    const Natural a = MakeOperand(n, fill, rng);
    const Natural b = MakeOperand(n, fill, rng);
    const std::vector<Limb> want = ReferenceProduct(a, b);
    ASSERT_EQ(Basecase(a, b), want) << n << " x " << n << " limbs, " << FillName(fill);
    if (n <= kSquareKaratsubaThreshold + 1) {
      std::vector<Limb> square(2 * n);
      SquareBasecase(a.data(), n, square.data());
      ASSERT_EQ(square, ReferenceProduct(a, a)) << n << " limbs squared, " << FillName(fill);
    }
  }
}

TEST(SquareBasecaseTest, AgainstMultiplyBasecase) {
  std::mt19937_64 rng(kSeed + 2);
  const Product f = [](const Natural& a, const Natural&, Limb* out, Limb*) {
    SquareBasecase(a.data(), a.size(), out);
  };
  for (std::size_t n = 0; n <= 120; ++n) Compare("SquareBasecase", f, 0, n, n, rng, true);
  for (std::size_t n : Sizes{255, 256, 257, 275, 600})
    Compare("SquareBasecase", f, 0, n, n, rng, true);
}

// ---- the split algorithms against the basecase --------------------------------------

TEST(KaratsubaTest, EveryShapeToOneHundredTwenty) {
  std::mt19937_64 rng(kSeed + 3);
  for (std::size_t na = 2; na <= 120; ++na) {
    for (std::size_t nb = (na + 1) / 2 + 1; nb <= na; ++nb) {
      Compare("Karatsuba", Wrap(Karatsuba), SplitMultiplyItch(na), na, nb, rng, false,
              {Fill::kRandom, Fill::kMaximal});
    }
  }
}

TEST(KaratsubaTest, SquareEverySizeToTwoHundred) {
  std::mt19937_64 rng(kSeed + 4);
  for (std::size_t n = 2; n <= 200; ++n) {
    Compare("KaratsubaSquare", WrapSquare(KaratsubaSquare), SplitMultiplyItch(n), n, n, rng, true);
  }
}

TEST(KaratsubaTest, EveryBalancedSizeToPastTheThresholds) {
  // n x n and n x (n - 1), and squares, at every size the basecase leaves
  // of one level reach, through K + 1 of both thresholds.
  std::mt19937_64 rng(kSeed + 33);
  for (std::size_t n = 3; n <= kKaratsubaThreshold + 2; ++n) {
    Compare("Karatsuba", Wrap(Karatsuba), SplitMultiplyItch(n), n, n, rng, false, {Fill::kRandom});
    if (n - 1 > (n + 1) / 2) {
      Compare("Karatsuba", Wrap(Karatsuba), SplitMultiplyItch(n), n, n - 1, rng, false,
              {Fill::kMaximal});
    }
  }
  for (std::size_t n = 2; n <= 2 * kSquareKaratsubaThreshold + 2; ++n) {
    Compare("KaratsubaSquare", WrapSquare(KaratsubaSquare), SplitMultiplyItch(n), n, n, rng, true,
            {n % 2 == 0 ? Fill::kRandom : Fill::kMaximal});
  }
}

TEST(SplitTest, AroundThresholdsAndLarger) {
  std::mt19937_64 rng(kSeed + 7);
  std::vector<std::size_t> sizes =
      AroundThresholds({kKaratsubaThreshold, 2 * kKaratsubaThreshold, kSquareKaratsubaThreshold,
                        2 * kSquareKaratsubaThreshold});
  for (std::size_t n : Sizes{729, 1000, 1821, 2200}) sizes.push_back(n);
  for (std::size_t n : sizes) {
    Compare("Karatsuba", Wrap(Karatsuba), SplitMultiplyItch(n), n, n, rng);
    Compare("Karatsuba", Wrap(Karatsuba), SplitMultiplyItch(n), n, (n + 1) / 2 + 1, rng);
    Compare("MultiplyWithScratch", Wrap(MultiplyWithScratch), SplitMultiplyItch(n), n, n - 1, rng);
    Compare("KaratsubaSquare", WrapSquare(KaratsubaSquare), SplitMultiplyItch(n), n, n, rng, true);
    Compare("SquareWithScratch", WrapSquare(SquareWithScratch), SplitMultiplyItch(n), n, n, rng,
            true);
  }
}

TEST(SplitTest, UnbalancedChunks) {
  std::mt19937_64 rng(kSeed + 8);
  struct Shape {
    std::size_t na, nb;
  };
  for (Shape s : std::vector<Shape>{{100, 50},
                                    {101, 50},
                                    {99, 50},
                                    {200, 30},
                                    {500, 120},
                                    {1000, 333},
                                    {3600, 30},
                                    {3600, 1000},
                                    {3640, 1}}) {
    Compare("MultiplyWithScratch", Wrap(MultiplyWithScratch), SplitMultiplyItch(s.na), s.na, s.nb,
            rng);
    Compare("MultiplyWithScratch", Wrap(MultiplyWithScratch), SplitMultiplyItch(s.na), s.nb, s.na,
            rng);
  }
}

// ---- the transform against the basecase ---------------------------------------------

TEST(MultiplyNttTest, EveryShapeToForty) {
  std::mt19937_64 rng(kSeed + 9);
  for (std::size_t na = 1; na <= 40; ++na) {
    for (std::size_t nb = 1; nb <= na; ++nb) {
      Compare("MultiplyNtt", Wrap(MultiplyNtt), MultiplyNttItch(na, nb), na, nb, rng, false,
              {Fill::kRandom, Fill::kMaximal});
    }
  }
}

TEST(MultiplyNttTest, EveryBalancedSizeToPastTheThreshold) {
  std::mt19937_64 rng(kSeed + 35);
  for (std::size_t n = 1; n <= kNttThreshold + 2; ++n) {
    Compare("MultiplyNtt", Wrap(MultiplyNtt), MultiplyNttItch(n, n), n, n, rng, false,
            {n % 2 == 0 ? Fill::kRandom : Fill::kMaximal});
  }
  for (std::size_t n = 1; n <= kSquareNttThreshold + 2; ++n) {
    Compare("SquareNtt", WrapSquare(SquareNtt), SquareNttItch(n), n, n, rng, true,
            {n % 2 == 0 ? Fill::kMaximal : Fill::kRandom});
  }
}

TEST(MultiplyNttTest, SquareEverySizeToTwoHundred) {
  std::mt19937_64 rng(kSeed + 10);
  for (std::size_t n = 1; n <= 200; ++n) {
    Compare("SquareNtt", WrapSquare(SquareNtt), SquareNttItch(n), n, n, rng, true);
  }
}

TEST(MultiplyNttTest, PowersOfTwoAndAroundThresholds) {
  std::mt19937_64 rng(kSeed + 11);
  std::vector<std::size_t> sizes = AroundThresholds({kNttThreshold, kSquareNttThreshold});
  for (std::size_t k : Sizes{64, 128, 256, 512, 1024, 2048}) {
    for (std::size_t s : Sizes{k / 2 - 1, k / 2, k / 2 + 1}) sizes.push_back(s);
  }
  for (std::size_t n : sizes) {
    Compare("MultiplyNtt", Wrap(MultiplyNtt), MultiplyNttItch(n, n), n, n, rng);
    Compare("MultiplyNtt", Wrap(MultiplyNtt), MultiplyNttItch(n + 1, n), n + 1, n, rng);
    Compare("SquareNtt", WrapSquare(SquareNtt), SquareNttItch(n), n, n, rng, true);
  }
}

TEST(MultiplyNttTest, ChunkedAndLarge) {
  std::mt19937_64 rng(kSeed + 12);
  struct Shape {
    std::size_t na, nb;
  };
  for (Shape s : std::vector<Shape>{{1821, 1820},
                                    {3640, 1},
                                    {3640, 2},
                                    {3600, 30},
                                    {3600, 1000},
                                    {3641, 3641},
                                    {2100, 2100},
                                    {5000, 700},
                                    {8192, 8192}}) {
    Compare("MultiplyNtt", Wrap(MultiplyNtt), MultiplyNttItch(s.na, s.nb), s.na, s.nb, rng, false,
            {Fill::kRandom, Fill::kMaximal});
  }
  for (std::size_t n : Sizes{1821, 3640, 3641, 8192}) {
    Compare("SquareNtt", WrapSquare(SquareNtt), SquareNttItch(n), n, n, rng, true,
            {Fill::kRandom, Fill::kMaximal});
  }
}

TEST(MultiplyNttTest, PortableAndAvx2KernelsAlike) {
  // Each set of kernels against the basecase; the AVX2 and AVX-512 sets
  // where the processor has them, and the SIMD128 set in a WebAssembly
  // build with it (each is what MultiplyNtt uses then).
  std::mt19937_64 rng(kSeed + 31);
  std::vector<std::pair<const char*, const ntt::Kernels*>> sets = {
      {"portable", &ntt::PortableKernels()}};
  if (ntt::Avx2Kernels() != nullptr) sets.push_back({"avx2", ntt::Avx2Kernels()});
  if (ntt::Avx512Kernels() != nullptr) sets.push_back({"avx512", ntt::Avx512Kernels()});
  if (ntt::Simd128Kernels() != nullptr) sets.push_back({"simd128", ntt::Simd128Kernels()});
  struct Shape {
    std::size_t na, nb;
  };
  for (const auto& [name, kernels] : sets) {
    const ntt::Kernels& k = *kernels;
    const Product multiply = [&k](const Natural& a, const Natural& b, Limb* out, Limb* scratch) {
      ntt::MultiplyNttWith(k, a.data(), a.size(), b.data(), b.size(), out, scratch);
    };
    const Product square = [&k](const Natural& a, const Natural&, Limb* out, Limb* scratch) {
      ntt::SquareNttWith(k, a.data(), a.size(), out, scratch);
    };
    for (Shape s : std::vector<Shape>{{1, 1},
                                      {3, 2},
                                      {8, 8},
                                      {9, 8},
                                      {16, 16},
                                      {17, 9},
                                      {100, 77},
                                      {257, 256},
                                      {700, 300},
                                      {1821, 1820},
                                      {3600, 200}}) {
      SCOPED_TRACE(name);
      Compare("MultiplyNttWith", multiply, MultiplyNttItch(s.na, s.nb), s.na, s.nb, rng, false,
              {Fill::kRandom, Fill::kMaximal});
    }
    for (std::size_t n : Sizes{1, 2, 5, 8, 9, 16, 17, 100, 256, 257, 1821}) {
      SCOPED_TRACE(name);
      Compare("SquareNttWith", square, SquareNttItch(n), n, n, rng, true,
              {Fill::kRandom, Fill::kMaximal});
    }
  }
}

// Every transform length up to `most` points, in increasing order.
std::vector<std::size_t> TransformLengthsTo(std::size_t most) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 1; n <= most; ++n) {
    if (ntt::IsTransformLength(n)) lengths.push_back(n);
  }
  return lengths;
}

// ---- the dispatcher ---------------------------------------------------------------------

TEST(MultiplyTest, AroundEveryThreshold) {
  std::mt19937_64 rng(kSeed + 13);
  const std::vector<std::size_t> sizes = AroundThresholds(
      {kKaratsubaThreshold, kNttThreshold, kNttUnbalancedThreshold, kNttProductThresholdAvx512 / 2,
       kNttUnbalancedThresholdAvx512, kSquareKaratsubaThreshold, kSquareNttThreshold});
  for (std::size_t n : sizes) {
    for (std::size_t m : sizes) {
      if (m <= n) Compare("Multiply", kDispatcher, 0, n, m, rng);
    }
    Compare("Square", kSquare, 0, n, n, rng, true);
    // The unbalanced threshold: b of about the threshold, a two to five times longer.
    for (std::size_t ratio : Sizes{2, 5}) {
      Compare("Multiply", kDispatcher, 0, ratio * n, n, rng, false, {Fill::kRandom});
    }
  }
  // Where the transform follows the product's length: shapes from balanced
  // to almost two to one on both sides of it.
  for (std::size_t total : AroundThresholds({kNttProductThresholdAvx512})) {
    for (std::size_t nb : Sizes{total / 2, total * 2 / 5, total / 3 + 1}) {
      Compare("Multiply", kDispatcher, 0, total - nb, nb, rng);
    }
  }
}

TEST(MultiplyTest, AroundEveryTransformLength) {
  // Products whose coefficients just fit a transform length L, or pass it
  // by one to a few limbs (then made as the wrap-around product and a few
  // low limbs, or by the next length), balanced, unbalanced and squares,
  // against the split algorithms (held against the basecase above).
  std::mt19937_64 rng(kSeed + 44);
  auto check = [&](std::size_t na, std::size_t nb, bool square) {
    const Natural a = MakeOperand(na, Fill::kRandom, rng);
    const Natural b =
        square ? a : MakeOperand(nb, na % 3 == 0 ? Fill::kMaximal : Fill::kRandom, rng);
    std::vector<Limb> got(na + nb, kGuard);
    if (square) {
      Square(a.data(), na, got.data());
    } else {
      Multiply(a.data(), na, b.data(), nb, got.data());
    }
    std::vector<Limb> want(na + nb);
    std::vector<Limb> scratch(SplitMultiplyItch(std::max(na, nb)));
    MultiplyWithScratch(a.data(), na, b.data(), nb, want.data(), scratch.data());
    ASSERT_EQ(got, want) << na << " x " << nb << " limbs" << (square ? " (square)" : "")
                         << ", seed " << kSeed;
  };
  for (std::size_t length : TransformLengthsTo(8192)) {
    if (length < 2 * kNttThreshold) continue;
    for (std::size_t extra : Sizes{0, 1, 2, 3, 9, 40}) {
      const std::size_t total = length + extra + 1;  // na + nb: length + extra coefficients
      check(total / 2, total - total / 2, false);
      check(total / 2 + 30, total - total / 2 - 30, false);
      if (total % 2 == 0) check(total / 2, total / 2, true);
    }
  }
}

TEST(MultiplyTest, InPiecesBeyondTheReach) {
  // Products longer than one transform reaches are made with b in pieces;
  // the dispatcher's pieces are of 23,592,960 limbs, these of a few.
  std::mt19937_64 rng(kSeed + 46);
  struct Shape {
    std::size_t na, nb, piece;
  };
  for (Shape s : std::vector<Shape>{
           {1000, 1000, 300}, {1000, 999, 1000}, {1000, 301, 100}, {700, 1, 1}, {500, 77, 7}}) {
    const std::size_t piece = s.piece;
    const Product pieces = [piece](const Natural& a, const Natural& b, Limb* out, Limb*) {
      MultiplyInPieces(a.data(), a.size(), b.data(), b.size(), piece, out);
    };
    Compare("MultiplyInPieces", pieces, 0, s.na, s.nb, rng, false,
            {Fill::kRandom, Fill::kMaximal, Fill::kSparse});
  }
}

TEST(MultiplyTest, ShapesZerosAndSingleLimbs) {
  std::mt19937_64 rng(kSeed + 14);
  struct Shape {
    std::size_t na, nb;
  };
  const std::vector<Shape> shapes = {{0, 0},       {0, 5},       {1, 1},      {1, 3600},
                                     {2, 3600},    {30, 3600},   {100, 3600}, {1000, 3600},
                                     {1820, 1821}, {1821, 1821}, {3640, 1},   {3640, 3640},
                                     {729, 2187},  {64, 64},     {256, 256},  {16, 16}};
  for (Shape s : shapes) {
    Compare("Multiply", kDispatcher, 0, s.na, s.nb, rng, false,
            {Fill::kRandom, Fill::kMaximal, Fill::kSparse, Fill::kZero, Fill::kTopOnly});
    Compare("Multiply", kDispatcher, 0, s.nb, s.na, rng, false, {Fill::kRandom});
  }
  for (std::size_t n : Sizes{0, 1, 2, 16, 64, 256, 1000, 1821, 3640}) {
    Compare("Square", kSquare, 0, n, n, rng, true,
            {Fill::kRandom, Fill::kMaximal, Fill::kSparse, Fill::kZero, Fill::kTopOnly});
  }
}

TEST(MultiplyTest, ZerosOnTopAndMixedOperands) {
  // Operands whose top limbs are zero, and a maximal operand times a random one.
  std::mt19937_64 rng(kSeed + 15);
  for (std::size_t n : Sizes{20, 100, 500, 1821}) {
    for (std::size_t zeros : Sizes{1, 7, 300}) {
      Natural a = MakeOperand(n, Fill::kRandom, rng);
      Natural b = MakeOperand(n, Fill::kMaximal, rng);
      a.resize(n + zeros, 0);
      std::vector<Limb> out(a.size() + b.size());
      Multiply(a.data(), a.size(), b.data(), b.size(), out.data());
      ASSERT_EQ(out, Basecase(a, b)) << n << " limbs and " << zeros << " zero limbs on top";
      out.assign(2 * a.size(), kGuard);
      Square(a.data(), a.size(), out.data());
      ASSERT_EQ(out, Basecase(a, a))
          << n << " limbs and " << zeros << " zero limbs on top, squared";
    }
  }
}

TEST(MultiplyTest, NaturalsAndAliasedOperands) {
  const Natural a = FromDigits("123456789012345678901234567890");
  EXPECT_EQ(ToCanonicalDigits(Multiply(a, a)),
            "15241578753238836750495351562536198787501905199875019052100");
  EXPECT_EQ(ToCanonicalDigits(Square(a)), ToCanonicalDigits(Multiply(a, a)));
  EXPECT_EQ(ToCanonicalDigits(Multiply(a, Natural{})), "0");
  EXPECT_EQ(ToCanonicalDigits(Square(Natural{})), "0");
  // The same span twice is a square.
  std::mt19937_64 rng(kSeed + 16);
  const Natural x = MakeOperand(700, Fill::kRandom, rng);
  std::vector<Limb> out(1400);
  Multiply(x.data(), x.size(), x.data(), x.size(), out.data());
  EXPECT_EQ(out, Basecase(x, x));
}

// ---- wrap-around products ------------------------------------------------------------

// x mod (B^n - 1), fully reduced: x = high B^n + low is high + low modulo
// B^n - 1, a smaller number while high > 0; fold until nothing is above n.
std::vector<Limb> ReferenceWrapped(std::vector<Limb> x, std::size_t n) {
  while (NormalizedLength(x.data(), x.size()) > n) {
    const std::size_t high = x.size() - n;
    std::vector<Limb> sum(std::max(n, high) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
      const std::uint64_t t = std::uint64_t{i < n ? x[i] : 0} + (i < high ? x[n + i] : 0) + carry;
      sum[i] = static_cast<Limb>(t % kBase);
      carry = t / kBase;
    }
    x = sum;
  }
  x.resize(n, 0);
  if (std::all_of(x.begin(), x.end(), [](Limb l) { return l == kBase - 1; })) {
    std::fill(x.begin(), x.end(), 0);
  }
  return x;
}

// MultiplyWrapped modulo B^n - 1 against the basecase product folded, for
// operands of na and nb limbs of each fill (square: b is a), out framed by
// guard limbs.
void CompareWrapped(std::size_t n, std::size_t na, std::size_t nb, std::mt19937_64& rng,
                    bool square, std::initializer_list<Fill> fills) {
  for (Fill fill : fills) {
    const Natural a = MakeOperand(na, fill, rng);
    const Natural b = square ? a : MakeOperand(nb, fill, rng);
    std::vector<Limb> out(n + 2 * kGuardLimbs, kGuard);
    MultiplyWrapped(a.data(), a.size(), square ? a.data() : b.data(), b.size(), n,
                    out.data() + kGuardLimbs);
    for (std::size_t g = 0; g < kGuardLimbs; ++g) {
      ASSERT_EQ(out[g], kGuard) << "written below out";
      ASSERT_EQ(out[out.size() - 1 - g], kGuard) << "written above out";
    }
    const std::vector<Limb> got(out.begin() + kGuardLimbs, out.end() - kGuardLimbs);
    ASSERT_EQ(got, ReferenceWrapped(Basecase(a, b), n))
        << "modulo B^" << n << " - 1: " << na << " x " << nb << " limbs"
        << (square ? " (square)" : "") << ", " << FillName(fill) << ", seed " << kSeed;
  }
}

TEST(MultiplyWrappedTest, KnownResidues) {
  const Limb m = kBase - 1;
  struct Row {
    Natural a, b;
    std::size_t n;
    Natural want;
  };
  const std::vector<Row> rows = {
      {{}, {5}, 1, {0}},
      {{6}, {7}, 1, {42}},
      {{m}, {5}, 1, {0}},                       // B - 1 is zero modulo B - 1
      {{2}, {m - 1}, 1, {m - 2}},               // 2 (B - 2) = 2 (B - 1) - 2 = B - 3
      {{0, 1}, {0, 1}, 2, {1, 0}},              // B^2 = 1 modulo B^2 - 1
      {{0, 3}, {0, 0, 7}, 3, {21, 0, 0}},       // 21 B^3 = 21
      {{m, m}, {1}, 2, {0, 0}},                 // B^2 - 1 itself
      {{1, 1}, {m}, 2, {0, 0}},                 // (B + 1)(B - 1) = B^2 - 1
      {{1, 1}, {m, m - 1}, 2, {m - 1, m - 1}},  // (B + 1)(B^2 - B - 1) = B^3 - 2B - 1
  };
  for (const Row& row : rows) {
    std::vector<Limb> out(row.n, kGuard);
    MultiplyWrapped(row.a.data(), row.a.size(), row.b.data(), row.b.size(), row.n, out.data());
    EXPECT_EQ(out, row.want) << ToCanonicalDigits(row.a) << " x " << ToCanonicalDigits(row.b)
                             << " modulo B^" << row.n << " - 1";
    EXPECT_EQ(out, ReferenceWrapped(Basecase(row.a, row.b), row.n));
  }
}

TEST(MultiplyWrappedTest, EveryShapeToForty) {
  // Lengths a transform does not take: the whole product folded.
  std::mt19937_64 rng(kSeed + 40);
  for (std::size_t n = 1; n <= 40; ++n) {
    for (std::size_t na = 0; na <= n; ++na) {
      for (std::size_t nb = 0; nb <= n; nb += 3) {
        CompareWrapped(n, na, nb, rng, false, {Fill::kRandom, Fill::kMaximal});
      }
      CompareWrapped(n, na, na, rng, true, {Fill::kRandom, Fill::kMaximal});
    }
  }
}

TEST(MultiplyWrappedTest, AroundTheThreshold) {
  // Lengths below, at and above the threshold (the cyclic transform where
  // the length is one, else the product folded), and lengths no transform
  // has; operands that wrap once, almost twice, and not at all.
  std::mt19937_64 rng(kSeed + 41);
  std::vector<std::size_t> lengths = AroundThresholds({kWrappedNttThreshold});
  for (std::size_t n : Sizes{255, 256, 257, 1000, 3641}) lengths.push_back(n);
  for (std::size_t n : lengths) {
    const std::initializer_list<Fill> fills = {Fill::kRandom, Fill::kMaximal, Fill::kSparse};
    CompareWrapped(n, n, n, rng, false, fills);
    CompareWrapped(n, n, n, rng, true, fills);
    CompareWrapped(n, n, n - 1, rng, false, fills);
    CompareWrapped(n, n / 2 + 1, n / 2, rng, false, fills);
    CompareWrapped(n, n / 2, n / 2, rng, false, fills);
    CompareWrapped(n, n, 1, rng, false, fills);
    CompareWrapped(n, n, n, rng, false, {Fill::kZero, Fill::kTopOnly, Fill::kTopHalf});
  }
}

// The cyclic transform of n points run by itself (whatever the dispatcher
// would choose), out and scratch framed by guard limbs, against the
// basecase product folded.
void CompareWrappedNtt(const ntt::Kernels& k, std::size_t n, std::size_t na, std::size_t nb,
                       std::mt19937_64& rng, bool square, Fill fill) {
  const Natural a = MakeOperand(na, fill, rng);
  const Natural b = square ? a : MakeOperand(nb, fill, rng);
  std::vector<Limb> out(n + 2 * kGuardLimbs, kGuard);
  std::vector<Limb> scratch(MultiplyWrappedNttItch(n) + 2 * kGuardLimbs, kGuard);
  ntt::MultiplyWrappedNttWith(k, a.data(), na, square ? a.data() : b.data(), b.size(), n,
                              out.data() + kGuardLimbs, scratch.data() + kGuardLimbs);
  for (std::size_t g = 0; g < kGuardLimbs; ++g) {
    ASSERT_EQ(out[g], kGuard) << "written below out";
    ASSERT_EQ(out[out.size() - 1 - g], kGuard) << "written above out";
    ASSERT_EQ(scratch[g], kGuard) << "written below scratch";
    ASSERT_EQ(scratch[scratch.size() - 1 - g], kGuard) << "written above scratch";
  }
  const std::vector<Limb> got(out.begin() + kGuardLimbs, out.end() - kGuardLimbs);
  ASSERT_EQ(got, ReferenceWrapped(Basecase(a, b), n))
      << "transform of " << n << " points: " << na << " x " << nb << " limbs"
      << (square ? " (square)" : "") << ", " << FillName(fill) << ", seed " << kSeed;
}

TEST(MultiplyNttTest, EveryTransformLengthToEightThousand) {
  // Every shape of the grid: each odd part of the length (none, 3, 5, 9, 15,
  // 45) with rows of every power of two, as a wrap-around product (the
  // length chosen, the convolution wrapping all the way round) and a square.
  std::mt19937_64 rng(kSeed + 43);
  const ntt::Kernels& k = ntt::BestKernels();
  for (std::size_t n : TransformLengthsTo(8192)) {
    CompareWrappedNtt(k, n, n, n, rng, false, n % 2 == 1 ? Fill::kMaximal : Fill::kRandom);
    CompareWrappedNtt(k, n, n, n, rng, true, Fill::kRandom);
    if (n <= 2048) {
      CompareWrappedNtt(k, n, n, n, rng, false, Fill::kMaximal);
      CompareWrappedNtt(k, n, n, (n + 1) / 2, rng, false, Fill::kSparse);
    }
  }
}

TEST(MultiplyNttTest, EveryTransformLengthToFourHundredThousand) {
  // The cyclic transform at every length from 8,192 points to 400,000
  // (3.6 million digits; rows split into sub-rows from 2^17 on, with and
  // without an odd part) against the whole product folded, which the
  // dispatcher makes by a transform of another, longer length (and which
  // limbs_multiply_gmp_test holds against GMP).
  std::mt19937_64 rng(kSeed + 45);
  const ntt::Kernels& k = ntt::BestKernels();
  // The portable kernels, slower, stop at 2^16 points here (their sub-rows
  // are held against the AVX2 kernels' in PortableAndAvx2KernelsAlike).
  const std::size_t most = ntt::Avx2Kernels() != nullptr ? 400000 : 65536;
  for (std::size_t n : TransformLengthsTo(most)) {
    if (n <= 8192) continue;
    const Natural a = MakeOperand(n, Fill::kRandom, rng);
    const Natural b = MakeOperand(n - n / 3, Fill::kRandom, rng);
    std::vector<Limb> scratch(MultiplyWrappedNttItch(n));
    std::vector<Limb> got(n);
    ntt::MultiplyWrappedNttWith(k, a.data(), n, b.data(), b.size(), n, got.data(), scratch.data());
    std::vector<Limb> product(a.size() + b.size());
    Multiply(a.data(), a.size(), b.data(), b.size(), product.data());
    std::vector<Limb> want(n);
    ReduceWrapped(product.data(), product.size(), n, want.data());
    ASSERT_EQ(got, want) << "transform of " << n << " points, seed " << kSeed;
  }
}

TEST(MultiplyWrappedTest, LengthsItOffers) {
  EXPECT_EQ(WrappedProductLength(1), 1u);
  EXPECT_EQ(WrappedProductLength(kWrappedNttThreshold - 1), kWrappedNttThreshold - 1);
  for (std::size_t n : Sizes{kWrappedNttThreshold, 129, 1000, 4096, 4097, 100000, 3000000,
                             kNttMaxLength - 1, kNttMaxLength}) {
    const std::size_t m = WrappedProductLength(n);
    EXPECT_GE(m, n);
    EXPECT_LE(m, 2 * n) << n;
    EXPECT_TRUE(ntt::IsTransformLength(m)) << n;
  }
  EXPECT_EQ(WrappedProductLength(kNttMaxLength + 1), kNttMaxLength + 1);
}

TEST(MultiplyWrappedTest, PortableAndAvx2KernelsAlike) {
  // Each set against the basecase on every shape of the grid, and against
  // each other on rows split into sub-rows (too long for the basecase).
  std::mt19937_64 rng(kSeed + 42);
  std::vector<std::pair<const char*, const ntt::Kernels*>> sets = {
      {"portable kernels", &ntt::PortableKernels()}};
  if (ntt::Avx2Kernels() != nullptr) sets.push_back({"avx2 kernels", ntt::Avx2Kernels()});
  if (ntt::Avx512Kernels() != nullptr) sets.push_back({"avx512 kernels", ntt::Avx512Kernels()});
  for (const auto& [name, k] : sets) {
    SCOPED_TRACE(name);
    for (std::size_t n :
         Sizes{1,   2,   8,   16,  32,   48,       64,     80,      128,     144,
               240, 720, 256, 512, 2048, 3 * 1024, 9 * 64, 45 * 16, 15 * 32, 9 * 128}) {
      for (bool square : {false, true}) {
        CompareWrappedNtt(*k, n, n, n, rng, square, Fill::kRandom);
        CompareWrappedNtt(*k, n, n, n, rng, square, Fill::kMaximal);
      }
    }
  }
  for (std::size_t n : Sizes{std::size_t{1} << 17, std::size_t{3} << 17}) {
    const Natural a = MakeOperand(n, Fill::kRandom, rng);
    const Natural b = MakeOperand(n, Fill::kRandom, rng);
    std::vector<std::vector<Limb>> results;
    for (const auto& [name, k] : sets) {
      std::vector<Limb> scratch(MultiplyWrappedNttItch(n));
      std::vector<Limb> out(n);
      ntt::MultiplyWrappedNttWith(*k, a.data(), n, b.data(), n, n, out.data(), scratch.data());
      results.push_back(out);
    }
    for (const std::vector<Limb>& r : results) ASSERT_EQ(r, results[0]) << n << " points";
  }
}

// x^e mod p.
std::uint64_t PowMod(std::uint64_t x, std::uint64_t e, std::uint64_t p) {
  std::uint64_t r = 1;
  for (x %= p; e != 0; e >>= 1, x = x * x % p) {
    if (e & 1) r = r * x % p;
  }
  return r;
}

TEST(NttKernelsTest, ChineseRemaindersAndTheirCarries) {
  // The Chinese remainder step of each kernel set on coefficients made to
  // order, c_k = D0 + D1 B + D2 B^2, as residues the inverse transform could
  // leave (each below 4p), added into limbs already there: against the
  // coefficients added in limb by limb. Runs of 2 B^2 - 1 make every place
  // hold B - 1 with a carry still to come in.
  std::mt19937_64 rng(kSeed + 47);
  std::vector<std::pair<const char*, const ntt::Kernels*>> sets = {
      {"portable", &ntt::PortableKernels()}};
  if (ntt::Avx2Kernels() != nullptr) sets.push_back({"avx2", ntt::Avx2Kernels()});
  if (ntt::Avx512Kernels() != nullptr) sets.push_back({"avx512", ntt::Avx512Kernels()});
  if (ntt::Simd128Kernels() != nullptr) sets.push_back({"simd128", ntt::Simd128Kernels()});
  struct Coefficient {
    Limb d0, d1, d2;
  };
  enum class Kind { kRandom, kCarrying, kMaximal };
  for (std::size_t length : Sizes{64, 1024, 3 * 256}) {
    const ntt::Shape shape = ntt::MakeShape(length);
    const ntt::Garner garner = ntt::MakeGarner(length);
    for (std::size_t count : Sizes{1, 15, 16, 17, 33, 100, length}) {
      if (count > length) continue;
      for (Kind kind : {Kind::kRandom, Kind::kCarrying, Kind::kMaximal}) {
        std::vector<Coefficient> c(count);
        for (Coefficient& x : c) {
          if (kind == Kind::kCarrying && rng() % 8 != 0) {
            x = {kBase - 1, kBase - 1, 1};
          } else if (kind == Kind::kMaximal) {
            x = {kBase - 1, kBase - 1, 47'000'000};  // below 4.8 10^25
          } else {
            x = {static_cast<Limb>(rng() % kBase), static_cast<Limb>(rng() % kBase),
                 static_cast<Limb>(rng() % 47'000'000)};
          }
        }
        const std::size_t total = count + 4;
        std::vector<Limb> start(total, 0);
        for (std::size_t k = 0; k < count; ++k) {
          start[k] = kind == Kind::kRandom ? static_cast<Limb>(rng() % kBase) : kBase - 1;
        }
        std::vector<Limb> want = start;
        for (std::size_t k = 0; k < count; ++k) {
          std::uint64_t carry = 0;
          const Limb parts[3] = {c[k].d0, c[k].d1, c[k].d2};
          for (std::size_t i = k; i < total; ++i) {
            const std::uint64_t t = want[i] + carry + (i - k < 3 ? parts[i - k] : 0);
            want[i] = static_cast<Limb>(t % kBase);
            carry = t / kBase;
          }
          ASSERT_EQ(carry, 0u);
        }
        // Residue i of c_k times L R^-1, at (L - k) mod L, plus a multiple of p.
        std::vector<std::vector<ntt::U32>> residues(ntt::kPrimeCount,
                                                    std::vector<ntt::U32>(length, 0));
        for (int i = 0; i < ntt::kPrimeCount; ++i) {
          const std::uint64_t p = ntt::kPrimes[i];
          const std::uint64_t r = (std::uint64_t{1} << 32) % p;
          const std::uint64_t factor = length % p * PowMod(r, p - 2, p) % p;
          const std::uint64_t b = kBase % p;
          for (std::size_t k = 0; k < count; ++k) {
            const std::uint64_t v = (c[k].d0 + c[k].d1 * b % p + c[k].d2 * (b * b % p) % p) % p;
            residues[static_cast<std::size_t>(i)][k == 0 ? 0 : length - k] =
                static_cast<ntt::U32>(v * factor % p + p * (k % 4));
          }
        }
        for (const auto& [name, kernels] : sets) {
          std::vector<std::vector<ntt::U32>> y = residues;
          ntt::U32* const x[ntt::kPrimeCount] = {y[0].data(), y[1].data(), y[2].data()};
          std::vector<Limb> got = start;
          kernels->crt(got.data(), total, x, shape, count, garner);
          ASSERT_EQ(got, want) << name << ", " << length << " points, " << count
                               << " coefficients, kind " << static_cast<int>(kind);
        }
      }
    }
  }
}

// ---- the vector kernels (kernels.h) ------------------------------------------------------

// Plain values of short spans, for checking kernels: a number below 2^64.
std::uint64_t ValueOf(const Limb* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = n; i-- > 0;) v = v * kBase + p[i];
  return v;
}

TEST(KernelsTest, AgainstPlainArithmeticOnTwoLimbs) {
  // Two-limb spans hold values below 10^18, so every result fits 64 bits.
  std::mt19937_64 rng(kSeed + 32);
  for (int trial = 0; trial < 20000; ++trial) {
    const Fill fill = trial % 4 == 0   ? Fill::kMaximal
                      : trial % 4 == 1 ? Fill::kSparse
                                       : Fill::kRandom;
    Natural a = MakeOperand(2, fill, rng);
    Natural b = MakeOperand(2, trial % 7 == 0 ? Fill::kRandom : fill, rng);
    const std::uint64_t va = ValueOf(a.data(), 2), vb = ValueOf(b.data(), 2);
    const std::uint64_t big = std::uint64_t{kBase} * kBase;
    Limb r[2];
    Limb c = AddN(r, a.data(), b.data(), 2);
    ASSERT_EQ(ValueOf(r, 2) + c * big, va + vb);
    c = SubN(r, a.data(), b.data(), 2);
    ASSERT_EQ(c, va < vb ? 1u : 0u);
    ASSERT_EQ(ValueOf(r, 2), va >= vb ? va - vb : va + big - vb);
    c = Add(r, a.data(), 2, b.data(), 1);
    ASSERT_EQ(ValueOf(r, 2) + c * big, va + b[0]);
    c = Sub(r, a.data(), 2, b.data(), 1);
    ASSERT_EQ(ValueOf(r, 2), va >= b[0] ? va - b[0] : va + big - b[0]);
    const bool less = AbsDiff(r, a.data(), 2, b.data(), 2);
    ASSERT_EQ(less, va < vb);
    ASSERT_EQ(ValueOf(r, 2), va >= vb ? va - vb : vb - va);
    const Limb w = b[1];
    Limb m[2];
    c = MulWord(m, a.data(), 2, w, b[0]);
    {
      // Limb by limb: a[0] w + b[0], then a[1] w and the carry.
      const std::uint64_t t0 = std::uint64_t{a[0]} * w + b[0];
      const std::uint64_t t1 = std::uint64_t{a[1]} * w + t0 / kBase;
      ASSERT_EQ(m[0], t0 % kBase);
      ASSERT_EQ(m[1], t1 % kBase);
      ASSERT_EQ(c, t1 / kBase);
    }
    std::copy(b.begin(), b.end(), m);
    c = AddMulWord(m, a.data(), 2, w);
    {
      const std::uint64_t t0 = std::uint64_t{a[0]} * w + b[0];
      const std::uint64_t t1 = std::uint64_t{a[1]} * w + b[1] + t0 / kBase;
      ASSERT_EQ(m[0], t0 % kBase);
      ASSERT_EQ(m[1], t1 % kBase);
      ASSERT_EQ(c, t1 / kBase);
    }
    std::copy(b.begin(), b.end(), m);
    c = SubMulWord(m, a.data(), 2, w);
    {
      // m + a w == b + c B^2: a w in base-B digits d0, d1, d2, added to m.
      const std::uint64_t aw0 = std::uint64_t{a[0]} * w;
      const std::uint64_t t = std::uint64_t{a[1]} * w + aw0 / kBase;
      const std::uint64_t d0 = aw0 % kBase, d1 = t % kBase, d2 = t / kBase;
      const std::uint64_t s0 = m[0] + d0;
      const std::uint64_t s1 = m[1] + d1 + s0 / kBase;
      const std::uint64_t s2 = d2 + s1 / kBase;
      ASSERT_EQ(s0 % kBase, b[0]);
      ASSERT_EQ(s1 % kBase, b[1]);
      ASSERT_EQ(s2, c);
    }
    // In place and with r == b.
    Natural x = a;
    c = AddN(x.data(), x.data(), b.data(), 2);
    ASSERT_EQ(ValueOf(x.data(), 2) + c * big, va + vb);
    x = b;
    c = SubN(x.data(), a.data(), x.data(), 2);
    ASSERT_EQ(ValueOf(x.data(), 2), va >= vb ? va - vb : va + big - vb);
    x = a;
    c = AddWord(x.data(), 2, b[0]);
    ASSERT_EQ(ValueOf(x.data(), 2) + c * big, va + b[0]);
    x = a;
    c = SubWord(x.data(), 2, b[0]);
    ASSERT_EQ(ValueOf(x.data(), 2), va >= b[0] ? va - b[0] : va + big - b[0]);
  }
}

// The word-product kernels one limb at a time, each carry by a division.
Limb ReferenceMulWord(Limb* r, const Limb* a, std::size_t n, Limb w, Limb c) {
  std::uint64_t carry = c;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t t = std::uint64_t{a[i]} * w + carry;
    carry = t / kBase;
    r[i] = static_cast<Limb>(t % kBase);
  }
  return static_cast<Limb>(carry);
}
Limb ReferenceAddMulWord(Limb* r, const Limb* a, std::size_t n, Limb w) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t t = std::uint64_t{a[i]} * w + r[i] + carry;
    carry = t / kBase;
    r[i] = static_cast<Limb>(t % kBase);
  }
  return static_cast<Limb>(carry);
}
Limb ReferenceSubMulWord(Limb* r, const Limb* a, std::size_t n, Limb w) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t t = std::uint64_t{a[i]} * w + carry;
    std::uint64_t high = t / kBase;
    const auto low = static_cast<Limb>(t % kBase);
    if (r[i] < low) {
      r[i] = r[i] + kBase - low;
      ++high;
    } else {
      r[i] -= low;
    }
    carry = high;
  }
  return static_cast<Limb>(carry);
}

TEST(KernelsTest, WordProductsAgainstOneLimbAtATime) {
  std::mt19937_64 rng(kSeed + 36);
  std::uniform_int_distribution<Limb> limb(0, kBase - 1);
  for (std::size_t n : Sizes{0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 23, 24, 31, 64, 100, 1000}) {
    for (int trial = 0; trial < 40; ++trial) {
      const Fill fill = trial % 3 == 0   ? Fill::kMaximal
                        : trial % 3 == 1 ? Fill::kSparse
                                         : Fill::kRandom;
      const Natural a = MakeOperand(n, fill, rng);
      const Natural r0 = MakeOperand(n, trial % 2 == 0 ? fill : Fill::kRandom, rng);
      const Limb w = trial % 5 == 0   ? kBase - 1
                     : trial % 5 == 1 ? 0
                     : trial % 5 == 2 ? 1
                                      : limb(rng);
      const Limb c = trial % 4 == 0 ? kBase - 1 : limb(rng);
      SCOPED_TRACE(::testing::Message() << n << " limbs, " << FillName(fill) << ", w " << w
                                        << ", c " << c << ", seed " << kSeed);
      Natural got(n), want(n);
      ASSERT_EQ(MulWord(got.data(), a.data(), n, w, c),
                ReferenceMulWord(want.data(), a.data(), n, w, c));
      ASSERT_EQ(got, want);
      got = r0;
      want = r0;
      ASSERT_EQ(AddMulWord(got.data(), a.data(), n, w),
                ReferenceAddMulWord(want.data(), a.data(), n, w));
      ASSERT_EQ(got, want);
      got = r0;
      want = r0;
      ASSERT_EQ(SubMulWord(got.data(), a.data(), n, w),
                ReferenceSubMulWord(want.data(), a.data(), n, w));
      ASSERT_EQ(got, want);
      // In place: r == a.
      got = a;
      ASSERT_EQ(MulWord(got.data(), got.data(), n, w, c),
                ReferenceMulWord(want.data(), a.data(), n, w, c));
      ASSERT_EQ(got, want);
    }
  }
}

TEST(KernelsTest, LongCarriesAndBorrows) {
  // Carries and borrows that run the whole span.
  for (std::size_t n : Sizes{1, 2, 7, 64, 1000}) {
    Natural nines(n, kBase - 1), one(1, 1), zeros(n, 0);
    Natural r(n);
    EXPECT_EQ(Add(r.data(), nines.data(), n, one.data(), 1), 1u);
    EXPECT_EQ(r, zeros);
    EXPECT_EQ(Sub(r.data(), zeros.data(), n, one.data(), 1), 1u);
    EXPECT_EQ(r, nines);
    r = nines;
    EXPECT_EQ(AddWord(r.data(), n, 1), 1u);
    EXPECT_EQ(r, zeros);
    EXPECT_EQ(SubWord(r.data(), n, 1), 1u);
    EXPECT_EQ(r, nines);
    Natural almost = nines;
    almost[0] = kBase - 2;
    EXPECT_TRUE(AbsDiff(r.data(), almost.data(), n, nines.data(), n));
    EXPECT_EQ(r[0], 1u);
    EXPECT_EQ(NormalizedLength(r.data(), n), 1u);
  }
}

// ---- FromDigits and ToDigits --------------------------------------------------------------

TEST(LimbsDigitsTest, RoundTripsEveryLengthToForty) {
  std::mt19937_64 rng(kSeed + 17);
  for (std::size_t len = 0; len <= 40; ++len) {
    for (int trial = 0; trial < 20; ++trial) {
      std::string digits(len, '0');
      for (char& c : digits) c = static_cast<char>('0' + rng() % 10);
      if (trial == 1) std::fill(digits.begin(), digits.end(), '9');
      if (trial == 2 && len > 0) digits[0] = '1', std::fill(digits.begin() + 1, digits.end(), '0');
      const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
      const std::string canonical = first == digits.size() ? "0" : digits.substr(first);
      const Natural x = FromDigits(digits);
      ASSERT_EQ(x.size(), (canonical == "0" ? 0 : canonical.size() + 8) / 9) << digits;
      ASSERT_EQ(NormalizedLength(x.data(), x.size()), x.size()) << digits;
      ASSERT_EQ(ToCanonicalDigits(x), canonical) << digits;
      ASSERT_EQ(DigitCount(x.data(), x.size()), canonical == "0" ? 0 : canonical.size()) << digits;
      // Right-aligned into the original width gives the text back, zeros in front and all.
      ASSERT_EQ(ToDigits(x.data(), x.size(), len), digits) << digits;
      // Zeros in front change nothing.
      for (std::size_t zeros : Sizes{1, 8, 9, 10, 27}) {
        const std::string padded = std::string(zeros, '0') + digits;
        ASSERT_EQ(FromDigits(padded), x) << padded;
        ASSERT_EQ(ToDigits(x.data(), x.size(), padded.size()), padded) << padded;
      }
    }
  }
}

TEST(LimbsDigitsTest, KnownLimbs) {
  EXPECT_EQ(FromDigits(""), Natural{});
  EXPECT_EQ(FromDigits("0000"), Natural{});
  EXPECT_EQ(FromDigits("999999999"), (Natural{999999999}));
  EXPECT_EQ(FromDigits("1000000000"), (Natural{0, 1}));
  EXPECT_EQ(FromDigits("001000000001"), (Natural{1, 1}));
  EXPECT_EQ(FromDigits("123456789012345678"), (Natural{12345678, 123456789}));
  EXPECT_EQ(ToDigits(nullptr, 0, 0), "");
  EXPECT_EQ(ToDigits(nullptr, 0, 3), "000");
  const Natural x{5, 1};
  EXPECT_EQ(ToDigits(x.data(), x.size(), 12), "001000000005");
  EXPECT_EQ(ToCanonicalDigits(x), "1000000005");
}

TEST(LimbsDigitsTest, ProductsThroughText) {
  // Text in, text out: (10^k - 1)^2 = 9..980..01.
  for (std::size_t k : Sizes{1, 9, 10, 100, 1000, 16383}) {
    const Natural x = FromDigits(std::string(k, '9'));
    const std::string want = std::string(k - 1, '9') + "8" + std::string(k - 1, '0') + "1";
    ASSERT_EQ(ToCanonicalDigits(Multiply(x, x)), want) << k << " nines";
    ASSERT_EQ(ToCanonicalDigits(Square(x)), want) << k << " nines";
  }
}

}  // namespace
}  // namespace digitext::limbs
