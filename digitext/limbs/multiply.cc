// The multiplication dispatcher: which algorithm for which sizes, and the
// one allocation of scratch a top-level call makes.
//
// Choice, for na >= nb (the shorter operand decides; thresholds.h):
//   nb >= kNttThreshold, or kNttUnbalancedThreshold when na >= 2 nb (with
//     the AVX-512 transform kernels, na + nb >= kNttProductThresholdAvx512,
//     or nb >= kNttUnbalancedThresholdAvx512 when na >= 2 nb),
//     and nb <= kNttMaxLength / 2                transform (chunks a itself)
//   nb > kNttMaxLength / 2                       b in pieces of kNttMaxLength / 2
//                                                limbs, each a transform
//   nb < kKaratsubaThreshold                     schoolbook, any na
//   nb <= ceil(na / 2)                           cut a into pieces of nb limbs
//   otherwise                                    Karatsuba
// Squares likewise: schoolbook, Karatsuba, transform (a product in pieces
// beyond its reach).
// The split algorithms call MultiplyWithScratch for their smaller products,
// which chooses again among all but the transform.
//
// Scratch bound. Let B(n) = 4n + 20 + B(ceil(n / 2)), B(0) = B(1) = 0; it
// rises with n. A split call on a longer operand of n limbs uses directly
// at most 4n + 20 limbs (Karatsuba 4 ceil(n/2) + 1, chunking 2 nb <= n + 1),
// and every product it asks for has operands of at most ceil(n / 2) limbs,
// which it runs in the scratch above its own: by induction B(n) is enough.
#include "digitext/limbs/multiply.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "digitext/limbs/kernels.h"
#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/limbs/ntt.h"
#include "digitext/limbs/thresholds.h"

namespace digitext::limbs {
namespace {

static_assert(kMultiplyReachLimbs == kNttMaxLength, "the reach multiply.h states");
static_assert(kKaratsubaThreshold >= 2 && kSquareKaratsubaThreshold >= 2,
              "Karatsuba needs two limbs");

// Scratch of a top-level call: on the stack when small, else one allocation.
class Scratch {
 public:
  explicit Scratch(std::size_t n) {
    if (n > kStackLimbs) heap_.reset(new Limb[n]);
  }
  Limb* data() { return heap_ ? heap_.get() : stack_; }

 private:
  // 16 KB: the scratch of every split product below the transform's
  // threshold, and of transforms of up to 1,024 points, where an allocation
  // would cost a noticeable share of the time.
  static constexpr std::size_t kStackLimbs = 4096;
  static_assert(SplitMultiplyItch(kNttThreshold - 1) <= kStackLimbs, "Karatsuba on the stack");
  Limb stack_[kStackLimbs];
  std::unique_ptr<Limb[]> heap_;
};

// out[0 .. na + nb) = a * b for na >= 2 nb - 1 >= nb >= 1: a in pieces of nb
// limbs, each product added in at its place. Scratch: 2 nb +
// SplitMultiplyItch(nb).
void MultiplyChunked(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out,
                     Limb* scratch) {
  Limb* piece = scratch;
  Limb* rest = scratch + 2 * nb;
  MultiplyWithScratch(a, nb, b, nb, out, scratch);
  for (std::size_t i = nb; i < na; i += nb) {
    const std::size_t len = std::min(nb, na - i);
    MultiplyWithScratch(a + i, len, b, nb, piece, rest);
    // out[i .. i + nb) holds the top of the products so far.
    const Limb carry = AddN(out + i, out + i, piece, nb);
    std::copy(piece + nb, piece + nb + len, out + i + nb);
    [[maybe_unused]] const Limb spill = AddWord(out + i + nb, len, carry);
    assert(spill == 0);
  }
}

// out[0 .. na + nb) = a * b (a square when a == b) for a transform length L
// with max(na, nb) <= L < na + nb - 1 and s = na + nb - L + 1 <= L / 2:
// from W = a b mod (B^L - 1) and the low limbs Lo = a b mod B^s. The
// product is c = H B^L + Lo_L with H < B^(s-1), Lo_L = c mod B^L, and
// W = H + Lo_L - k (B^L - 1) for k = 0 or 1 (H + Lo_L < 2 (B^L - 1) + 1).
// So t = (W - Lo) mod B^s = (H + k) mod B^s = H + k (below B^s), and
//   W + t (B^L - 1) = H + Lo_L + H (B^L - 1) = c.
void MultiplyOverlapped(const Limb* a, std::size_t na, const Limb* b, std::size_t nb,
                        std::size_t length, Limb* out) {
  const bool square = a == b && na == nb;
  const std::size_t s = na + nb - length + 1;
  assert(length >= std::max(na, nb) && 2 * s <= length);
  Natural w(length + s);
  MultiplyWrapped(a, na, b, nb, length, w.data());
  const std::size_t sa = std::min(na, s);
  const std::size_t sb = std::min(nb, s);
  Natural low(sa + sb + s, 0);
  if (square) {
    Square(a, sa, low.data());
  } else {
    Multiply(a, sa, b, sb, low.data());
  }
  Natural t(s);
  SubN(t.data(), w.data(), low.data(), s);  // modulo B^s: the borrow out is dropped
  std::copy(t.begin(), t.end(), w.begin() + static_cast<std::ptrdiff_t>(length));
  [[maybe_unused]] const Limb borrow = Sub(w.data(), w.data(), length + s, t.data(), s);
  assert(borrow == 0 && w[length + s - 1] == 0);
  std::copy(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(na + nb), out);
}

// Zero limbs at the top cost time below: drops them (the product's top limbs
// are zero, written here), and puts the longer operand first.
void PrepareOperands(const Limb*& a, std::size_t& na, const Limb*& b, std::size_t& nb, Limb* out) {
  const std::size_t total = na + nb;
  na = NormalizedLength(a, na);
  nb = NormalizedLength(b, nb);
  std::fill(out + na + nb, out + total, 0);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
}

}  // namespace

void MultiplyInPieces(const Limb* a, std::size_t na, const Limb* b, std::size_t nb,
                      std::size_t piece, Limb* out) {
  assert(na >= nb && piece >= 1);
  std::fill(out, out + na + nb, 0);
  const std::size_t last = nb - (nb - 1) / piece * piece;  // the last piece's length
  const std::size_t itch =
      std::max(MultiplyNttItch(na, std::min(piece, nb)), MultiplyNttItch(na, last));
  std::vector<Limb> scratch(itch + na + piece);
  Limb* product = scratch.data() + itch;
  for (std::size_t at = 0; at < nb; at += piece) {
    const std::size_t len = std::min(piece, nb - at);
    MultiplyNtt(a, na, b + at, len, product, scratch.data());
    const Limb carry = AddN(out + at, out + at, product, na + len);
    [[maybe_unused]] const Limb spill = AddWord(out + at + na + len, nb - at - len, carry);
    assert(spill == 0);
  }
}

void MultiplyWithScratch(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out,
                         Limb* scratch) {
  PrepareOperands(a, na, b, nb, out);
  if (nb < kKaratsubaThreshold) {
    MultiplyBasecase(a, na, b, nb, out);
  } else if (nb <= (na + 1) / 2) {
    MultiplyChunked(a, na, b, nb, out, scratch);
  } else {
    Karatsuba(a, na, b, nb, out, scratch);
  }
}

void SquareWithScratch(const Limb* a, std::size_t n, Limb* out, Limb* scratch) {
  const std::size_t total = 2 * n;
  n = NormalizedLength(a, n);
  std::fill(out + 2 * n, out + total, 0);
  if (n < kSquareKaratsubaThreshold) {
    SquareBasecase(a, n, out);
  } else {
    KaratsubaSquare(a, n, out, scratch);
  }
}

bool ProductByTransform(std::size_t na, std::size_t nb) {
  // Below the least threshold of both sets the answer needs no kernels
  // (na + nb >= kNttProductThresholdAvx512 with na < 2 nb has nb above it
  // too), so short products do not look them up.
  static_assert(kNttUnbalancedThresholdAvx512 <= kNttUnbalancedThreshold &&
                    3 * kNttUnbalancedThresholdAvx512 <= kNttProductThresholdAvx512 &&
                    kNttUnbalancedThresholdAvx512 <= kNttThreshold,
                "the least threshold");
  if (nb < kNttUnbalancedThresholdAvx512) return false;
  static const bool wide = &ntt::BestKernels() == ntt::Avx512Kernels();
  if (na >= 2 * nb) return nb >= (wide ? kNttUnbalancedThresholdAvx512 : kNttUnbalancedThreshold);
  return wide ? na + nb >= kNttProductThresholdAvx512 : nb >= kNttThreshold;
}

void Multiply(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out) {
  if (a == b && na == nb) {
    Square(a, na, out);
    return;
  }
  PrepareOperands(a, na, b, nb, out);
  if (nb > kNttMaxLength / 2) {
    MultiplyInPieces(a, na, b, nb, kNttMaxLength / 2, out);
  } else if (ProductByTransform(na, nb)) {
    if (const std::size_t length = OverlapNttLength(na, nb, false); length != 0) {
      MultiplyOverlapped(a, na, b, nb, length, out);
      return;
    }
    Scratch scratch(MultiplyNttItch(na, nb));
    MultiplyNtt(a, na, b, nb, out, scratch.data());
  } else if (nb < kKaratsubaThreshold) {
    MultiplyBasecase(a, na, b, nb, out);
  } else {
    // Pieces of a (when a is over twice b) need scratch for b's size only.
    Scratch scratch(nb <= (na + 1) / 2 ? 2 * nb + SplitMultiplyItch(nb) : SplitMultiplyItch(na));
    MultiplyWithScratch(a, na, b, nb, out, scratch.data());
  }
}

void Square(const Limb* a, std::size_t n, Limb* out) {
  const std::size_t total = 2 * n;
  n = NormalizedLength(a, n);
  std::fill(out + 2 * n, out + total, 0);
  if (n < kSquareKaratsubaThreshold) {
    SquareBasecase(a, n, out);
  } else if (2 * n - 1 > kNttMaxLength) {
    MultiplyInPieces(a, n, a, n, kNttMaxLength / 2, out);
  } else if (n >= kSquareNttThreshold) {
    if (const std::size_t length = OverlapNttLength(n, n, true); length != 0) {
      MultiplyOverlapped(a, n, a, n, length, out);
      return;
    }
    Scratch scratch(SquareNttItch(n));
    SquareNtt(a, n, out, scratch.data());
  } else {
    Scratch scratch(SplitMultiplyItch(n));
    SquareWithScratch(a, n, out, scratch.data());
  }
}

void ReduceWrapped(const Limb* t, std::size_t total, std::size_t n, Limb* out) {
  assert(n >= 1);
  // t = sum of its pieces of n limbs, each times B^(n i) = 1 modulo B^n - 1.
  // Adding a piece to out (both below B^n) gives at most 2 B^n - 2, so the
  // carry out of the sum, brought in again at the bottom, stops there.
  const std::size_t low = std::min(total, n);
  if (out != t) std::copy(t, t + low, out);
  std::fill(out + low, out + n, 0);
  for (std::size_t at = n; at < total; at += n) {
    const Limb carry = Add(out, out, n, t + at, std::min(n, total - at));
    [[maybe_unused]] const Limb spill = AddWord(out, n, carry);
    assert(spill == 0);
  }
  // B^n - 1 (every limb kBase - 1) is zero.
  if (std::all_of(out, out + n, [](Limb x) { return x == kBase - 1; })) std::fill(out, out + n, 0);
}

std::size_t WrappedProductLength(std::size_t n) {
  if (n < kWrappedNttThreshold || n > kNttMaxLength) return n;
  return CheapestWrappedNttLength(n);
}

void MultiplyWrapped(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, std::size_t n,
                     Limb* out) {
  assert(n >= 1 && na <= n && nb <= n);
  const bool square = a == b && na == nb;
  na = NormalizedLength(a, na);
  nb = NormalizedLength(b, nb);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  if (nb == 0) {
    std::fill(out, out + n, 0);
  } else if (n >= kWrappedNttThreshold && IsWrappedNttLength(n)) {
    Scratch scratch(MultiplyWrappedNttItch(n));
    MultiplyWrappedNtt(a, na, square ? a : b, square ? na : nb, n, out, scratch.data());
  } else {
    // The whole product, folded.
    Natural product(na + nb);
    if (square) {
      Square(a, na, product.data());
    } else {
      Multiply(a, na, b, nb, product.data());
    }
    ReduceWrapped(product.data(), na + nb, n, out);
  }
}

Natural Multiply(const Natural& a, const Natural& b) {
  Natural out(a.size() + b.size());
  Multiply(a.data(), a.size(), b.data(), b.size(), out.data());
  Normalize(out);
  return out;
}

Natural Square(const Natural& a) {
  Natural out(2 * a.size());
  Square(a.data(), a.size(), out.data());
  Normalize(out);
  return out;
}

}  // namespace digitext::limbs
