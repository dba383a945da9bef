// Internal: the bit operations of 64-bit words that the library needs, each
// through the compiler's builtin where it has one and a portable loop where
// it does not.
#ifndef DIGITEXT_INTERNAL_BITS_H_
#define DIGITEXT_INTERNAL_BITS_H_

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#include <stdlib.h>
#endif

namespace digitext::bits {

// w with its eight bytes in the opposite order.
inline std::uint64_t ByteSwap(std::uint64_t w) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap64(w);
#elif defined(_MSC_VER)
  return _byteswap_uint64(w);
#else
  std::uint64_t r = 0;
  for (int k = 0; k < 8; ++k) {
    r = (r << 8) | (w & 0xff);
    w >>= 8;
  }
  return r;
#endif
}

// The number of zero bits below the lowest set bit of w; w must not be 0.
inline unsigned CountTrailingZeros(std::uint64_t w) {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<unsigned>(__builtin_ctzll(w));
#elif defined(_MSC_VER)
  unsigned long k;
  _BitScanForward64(&k, w);
  return static_cast<unsigned>(k);
#else
  unsigned k = 0;
  while ((w & 1) == 0) {
    w >>= 1;
    ++k;
  }
  return k;
#endif
}

// The number of significant bits of w: 0 for 0, 64 when the top bit is set.
inline unsigned BitWidth(std::uint64_t w) {
  if (w == 0) return 0;
#if defined(__GNUC__) || defined(__clang__)
  return 64u - static_cast<unsigned>(__builtin_clzll(w));
#elif defined(_MSC_VER)
  unsigned long k;
  _BitScanReverse64(&k, w);
  return static_cast<unsigned>(k) + 1;
#else
  unsigned n = 0;
  for (; w != 0; w >>= 1) ++n;
  return n;
#endif
}

// *product = x * y; returns whether the true product passes 2^64 - 1 (then
// *product holds it modulo 2^64).
inline bool MultiplyOverflows(std::uint64_t x, std::uint64_t y, std::uint64_t* product) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_mul_overflow(x, y, product);
#else
  *product = x * y;
  return x != 0 && *product / x != y;
#endif
}

#if defined(__SIZEOF_INT128__)
// The compiler's unsigned 128-bit integer where it has one; each use sits
// behind the same test, with a fallback for compilers without it.
__extension__ using U128 = unsigned __int128;
#endif

}  // namespace digitext::bits

#endif  // DIGITEXT_INTERNAL_BITS_H_
