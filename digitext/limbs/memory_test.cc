// The scratch that multiplication takes, as multiply.h states it: at most
// kMultiplyScratchPerLimb bytes a limb of the product (kWrappedScratchPerLimb
// a limb of a wrap-around product) beyond the operands and the result,
// whatever the sizes and shapes. Counted by
// replacing the global allocation functions, so this is an executable of
// its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/testing/limbs.h"

namespace {

// Bytes held now, and the most held since the last Reset.
std::size_t held = 0;
std::size_t most = 0;

// Each block records its size in front of it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t n) {
  void* p = std::malloc(n + kHeader);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  held += n;
  if (held > most) most = held;
  return static_cast<char*>(p) + kHeader;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - kHeader;
  held -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }

namespace digitext::limbs {
namespace {

// The most bytes f allocates at once beyond what was held before it.
template <class F>
std::size_t PeakOf(F f) {
  const std::size_t before = held;
  most = held;
  f();
  return most - before;
}

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transform tables are built once for the process: not scratch.
    std::vector<Limb> a(1000, 7), out(2000);
    Multiply(a.data(), 1000, a.data() + 1, 999, out.data());
  }
  std::mt19937_64 rng_{20240613};
};

TEST_F(MemoryTest, ProductsAndSquaresKeepToTheStatedScratch) {
  struct Shape {
    std::size_t na, nb;
  };
  // Balanced sizes on both sides of transform lengths and of the threshold,
  // unbalanced ones (the transform's chunks), to 2,000,000 digits a side.
  const std::vector<Shape> shapes = {
      {199, 199},     {200, 200},     {260, 139},       {260, 130},     {379, 379},
      {380, 380},     {600, 301},     {1000, 1000},     {1025, 1025},   {4097, 4096},
      {10000, 10000}, {65537, 65536}, {222223, 222223}, {222223, 1000}, {100000, 30000},
      {3600, 250},    {50000, 49000}};
  for (const Shape& s : shapes) {
    const Natural a = MakeOperand(s.na, Fill::kRandom, rng_);
    const Natural b = MakeOperand(s.nb, Fill::kRandom, rng_);
    std::vector<Limb> out(s.na + s.nb);
    const std::size_t limit = kMultiplyScratchPerLimb * (s.na + s.nb);
    EXPECT_LE(PeakOf([&] { Multiply(a.data(), s.na, b.data(), s.nb, out.data()); }), limit)
        << s.na << " x " << s.nb << " limbs";
    std::vector<Limb> square(2 * s.na);
    EXPECT_LE(PeakOf([&] { Square(a.data(), s.na, square.data()); }),
              2 * kMultiplyScratchPerLimb * s.na)
        << s.na << " limbs squared";
  }
}

TEST_F(MemoryTest, WrappedProductsKeepToTheStatedScratch) {
  for (std::size_t n : Sizes{100, 127, 128, 1000, 4096, std::size_t{1} << 17}) {
    const std::size_t length = WrappedProductLength(n);
    const Natural a = MakeOperand(length, Fill::kRandom, rng_);
    const Natural b = MakeOperand(length, Fill::kRandom, rng_);
    std::vector<Limb> out(length);
    EXPECT_LE(
        PeakOf([&] { MultiplyWrapped(a.data(), length, b.data(), length, length, out.data()); }),
        kWrappedScratchPerLimb * length)
        << "modulo B^" << length << " - 1";
  }
}

}  // namespace
}  // namespace digitext::limbs
