#include "digitext/limbs/limbs.h"

#include <cstring>

namespace digitext::limbs {
namespace {

// The value of the eight digit characters at p, combined in pairs, then
// fours, then eights within one 64-bit word.
inline std::uint32_t EightDigits(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  v -= 0x3030303030303030ULL;
  // Each byte now holds one digit, the first character in the lowest byte.
  v = (v * 10) + (v >> 8);  // pairs in bytes 0, 2, 4, 6
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

// The value of the n <= 9 digit characters at p.
inline Limb FewDigits(const char* p, std::size_t n) {
  Limb v = 0;
  for (std::size_t i = 0; i < n; ++i) v = v * 10 + static_cast<Limb>(p[i] - '0');
  return v;
}

inline Limb NineDigits(const char* p) {
  return EightDigits(p) * 10 + static_cast<Limb>(p[8] - '0');
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void FourDigits(std::uint32_t v, char* out) {
  std::memcpy(out, kPairs + 2 * (v / 100), 2);
  std::memcpy(out + 2, kPairs + 2 * (v % 100), 2);
}

// Writes the nine digits of limb v, zeros in front included.
inline void WriteNine(Limb v, char* out) {
  const std::uint32_t top = v / 100000000;
  const std::uint32_t rest = v % 100000000;
  out[0] = static_cast<char>('0' + top);
  FourDigits(rest / 10000, out + 1);
  FourDigits(rest % 10000, out + 5);
}

inline std::size_t LimbDigits(Limb v) {
  std::size_t d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

}  // namespace

std::size_t FromDigits(std::string_view digits, Limb* out) {
  // Zeros in front add no limbs.
  std::size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  digits.remove_prefix(first);
  const std::size_t n = digits.size();
  const char* end = digits.data() + n;
  std::size_t i = 0;
  for (; (i + 1) * kDigitsPerLimb <= n; ++i) out[i] = NineDigits(end - (i + 1) * kDigitsPerLimb);
  const std::size_t rest = n - i * kDigitsPerLimb;  // the top limb's digits, fewer than nine
  if (rest == 0) return i;
  out[i] = FewDigits(digits.data(), rest);
  return i + 1;
}

Natural FromDigits(std::string_view digits) {
  Natural x(LimbsFor(digits.size()));
  x.resize(FromDigits(digits, x.data()));
  return x;
}

std::size_t DigitCount(const Limb* p, std::size_t n) {
  if (n == 0) return 0;
  return (n - 1) * kDigitsPerLimb + LimbDigits(p[n - 1]);
}

std::string ToDigits(const Limb* p, std::size_t n, std::size_t width) {
  std::string out(width, '0');
  char* end = out.data() + width;
  // All limbs but the top one are written as nine digits.
  for (std::size_t i = 0; i + 1 < n; ++i) WriteNine(p[i], end - (i + 1) * kDigitsPerLimb);
  if (n > 0) {
    Limb top = p[n - 1];
    char* q = end - (n - 1) * kDigitsPerLimb;
    while (top != 0) {
      *--q = static_cast<char>('0' + top % 10);
      top /= 10;
    }
  }
  return out;
}

std::string ToCanonicalDigits(const Limb* p, std::size_t n) {
  n = NormalizedLength(p, n);
  if (n == 0) return "0";
  return ToDigits(p, n, DigitCount(p, n));
}

int Compare(const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  if (na != nb) return na < nb ? -1 : 1;
  for (std::size_t i = na; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace digitext::limbs
