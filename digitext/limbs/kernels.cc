#include "digitext/limbs/kernels.h"

namespace digitext::limbs {

Limb AddN(Limb* r, const Limb* a, const Limb* b, std::size_t n) {
  Limb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // a[i] + b[i] + carry < 2 * kBase < 2^32.
    Limb s = a[i] + b[i] + carry;
    carry = s >= kBase ? 1 : 0;
    r[i] = s - (carry ? kBase : 0);
  }
  return carry;
}

Limb AddWord(Limb* r, std::size_t n, Limb c) {
  for (std::size_t i = 0; i < n && c != 0; ++i) {
    const Limb s = r[i] + c;
    c = s >= kBase ? 1 : 0;
    r[i] = s - (c ? kBase : 0);
  }
  return c;
}

Limb Add(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  Limb carry = AddN(r, a, b, nb);
  for (std::size_t i = nb; i < na; ++i) {
    const Limb s = a[i] + carry;
    carry = s >= kBase ? 1 : 0;
    r[i] = s - (carry ? kBase : 0);
  }
  return carry;
}

Limb SubN(Limb* r, const Limb* a, const Limb* b, std::size_t n) {
  Limb borrow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Limb t = b[i] + borrow;  // at most kBase
    borrow = a[i] < t ? 1 : 0;
    r[i] = a[i] + (borrow ? kBase : 0) - t;
  }
  return borrow;
}

Limb SubWord(Limb* r, std::size_t n, Limb c) {
  for (std::size_t i = 0; i < n && c != 0; ++i) {
    const Limb borrow = r[i] < c ? 1 : 0;
    r[i] = r[i] + (borrow ? kBase : 0) - c;
    c = borrow;
  }
  return c;
}

Limb Sub(Limb* r, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  Limb borrow = SubN(r, a, b, nb);
  for (std::size_t i = nb; i < na; ++i) {
    const Limb next = a[i] < borrow ? 1 : 0;
    r[i] = a[i] + (next ? kBase : 0) - borrow;
    borrow = next;
  }
  return borrow;
}

Limb MulWord(Limb* r, const Limb* a, std::size_t n, Limb w, Limb c) {
  DoubleLimb carry = c;
  for (std::size_t i = 0; i < n; ++i) {
    // a[i] * w + carry < kBase^2, so the carry stays below kBase.
    const DoubleLimb t = static_cast<DoubleLimb>(a[i]) * w + carry;
    carry = t / kBase;
    r[i] = static_cast<Limb>(t - carry * kBase);
  }
  return static_cast<Limb>(carry);
}

Limb AddMulWord(Limb* r, const Limb* a, std::size_t n, Limb w) {
  DoubleLimb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // a[i] * w + r[i] + carry <= (kBase-1)^2 + 2(kBase-1) < kBase^2.
    const DoubleLimb t = static_cast<DoubleLimb>(a[i]) * w + r[i] + carry;
    carry = t / kBase;
    r[i] = static_cast<Limb>(t - carry * kBase);
  }
  return static_cast<Limb>(carry);
}

Limb SubMulWord(Limb* r, const Limb* a, std::size_t n, Limb w) {
  DoubleLimb carry = 0;  // what is still to be taken away, in units of the current limb
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleLimb t = static_cast<DoubleLimb>(a[i]) * w + carry;
    DoubleLimb high = t / kBase;
    const auto low = static_cast<Limb>(t - high * kBase);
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

}  // namespace digitext::limbs
