// Digit texts to limbs and back.
//
// A limb is nine characters of the text: limb i is the group of nine that
// ends 9 i characters before the text's end, and the top limb takes what is
// left, fewer than nine. Both ways run two loops:
//  - word at a time, on any processor: eight characters are one 64-bit
//    word, combined in pairs, fours and eights by three multiplications;
//    a limb is written as nine digits through a table of digit pairs;
//  - AVX2, chosen at run time, eight limbs a round, for texts long enough.
//    Each limb is one 16-byte lane: in, the 16 characters that end with the
//    limb's nine (seven of them the limb above, weighted zero); out, its
//    nine digits and seven bytes the next store overwrites. Out, AVX-512
//    takes sixteen limbs a round where the processor has it, the same way.
// DIGITEXT_NO_AVX2 builds the word loops alone (for tests and ports).
#include "digitext/limbs/limbs.h"

#include <algorithm>
#include <cstring>

#include "digitext/limbs/convert_avx2.h"

// Eighteen characters to a word by SSE2 where the AVX2 rounds are built
// (x86-64, where SSE2 is always there).
#if DIGITEXT_CONVERT_AVX2 && defined(__SSE2__)
#define DIGITEXT_WORDS_SSE2 1
#include <emmintrin.h>
#else
#define DIGITEXT_WORDS_SSE2 0
#endif

namespace digitext::limbs {
namespace {

// ---- Word at a time -----------------------------------------------------------

// The value of the eight digit characters at p, combined in pairs, then
// fours, then eights within one 64-bit word.
inline std::uint32_t EightDigitsOf(std::uint64_t v) {
  v -= 0x3030303030303030ULL;
  // Each byte now holds one digit, the first character in the lowest byte.
  v = (v * 10) + (v >> 8);  // pairs in bytes 0, 2, 4, 6
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

inline std::uint32_t EightDigits(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return EightDigitsOf(v);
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

// The digits of v, at least one: a count of independent comparisons, not a
// chain of divisions.
inline std::size_t LimbDigits(Limb v) {
  constexpr Limb kPowers[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  std::size_t d = 1;
  for (const Limb power : kPowers) d += static_cast<std::size_t>(v >= power);
  return d;
}

// Limbs [from, to) of the text ending at end.
void ReadLimbsByWords(const char* end, std::size_t from, std::size_t to, Limb* out) {
  for (std::size_t i = from; i < to; ++i) out[i] = NineDigits(end - (i + 1) * kDigitsPerLimb);
}

// Limbs [0, to) as nine digits each, ending at end.
void WriteLimbsByWords(const Limb* p, std::size_t to, char* end) {
  for (std::size_t i = 0; i < to; ++i) WriteNine(p[i], end - (i + 1) * kDigitsPerLimb);
}

// ---- AVX2 ---------------------------------------------------------------------

#if DIGITEXT_CONVERT_AVX2
using avx2::Word;

// Limbs [0, count) of the text ending at end, count a multiple of 8, where
// every limb's 16 characters, end - 9 i - 16 .. end - 9 i, lie in the text.
DIGITEXT_AVX2 void ReadLimbsAvx2(const char* end, std::size_t count, Limb* out) {
  for (std::size_t i = 0; i < count; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        avx2::EightLimbs(end - i * kDigitsPerLimb));
  }
}

// Writes limbs [left, count) of p as nine digits each, limb i ending 9 i
// characters before end, from the top down and eight a round; left =
// count - 8 k >= keep is the least such, and is returned. Each limb's store
// runs seven bytes past its nine characters, into the place of the limb
// below it, which is written later (by the caller, for the limbs below
// left); with keep = 0 limb 0's store runs seven bytes past end.
DIGITEXT_AVX2 std::size_t WriteLimbsAvx2(const Limb* p, std::size_t count, char* end,
                                         std::size_t keep = 1) {
  std::size_t hi = count;
  while (hi >= 8 + keep) {
    const std::size_t lo = hi - 8;
    avx2::WriteEightLimbs(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + lo)),
                          end - lo * kDigitsPerLimb);
    hi = lo;
  }
  return hi;
}

// The same sixteen limbs a round with AVX-512 (F and BW): round r writes
// limbs lo + u, u - 1, u - 2, u - 3 (u = 15 - 4r) from the four 128-bit
// quarters, each as the AVX2 loop writes one limb from a half; the four T
// a quarter needs (one a round) sit in its words 0 .. 3. Returns the least
// left = count - 16 k >= keep, as WriteLimbsAvx2 does.
#if !defined(__clang__)
// GCC 12's AVX-512 intrinsics start their results from a self-initialised
// "undefined" register, which its warnings take for a read of an
// uninitialised value once they are inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f,avx512bw"))) std::size_t WriteLimbsAvx512(const Limb* p,
                                                                         std::size_t count,
                                                                         char* end,
                                                                         std::size_t keep = 1) {
  const __m512i by_10000 = _mm512_set1_epi64(3518437209);  // ceil(2^45 / 10^4)
  const __m512i scale =
      _mm512_broadcast_i32x4(_mm_setr_epi16(Word(8389), Word(8389), Word(5243), Word(5243),
                                            Word(52429), Word(52429), Word(32768), Word(32768)));
  const __m512i shift =
      _mm512_broadcast_i32x4(_mm_setr_epi16(Word(128), Word(128), Word(2048), Word(2048),
                                            Word(2048), Word(2048), Word(32768), Word(32768)));
  // Quarter q's dword r holds the T of limb 15 - 4r - q.
  const __m512i top_order = _mm512_setr_epi32(15, 11, 7, 3, 14, 10, 6, 2, 13, 9, 5, 1, 12, 8, 4, 0);
  __m512i orders[4];
  __m512i picks[4];
  for (int r = 0; r < 4; ++r) {
    orders[r] = _mm512_broadcast_i32x4(_mm_setr_epi8(static_cast<char>(8 + r), 0, 2, 4, 6, 1, 3, 5,
                                                     7, -1, -1, -1, -1, -1, -1, -1));
    const int u = 15 - 4 * r;
    picks[r] = _mm512_setr_epi32(u, u, u, u, u - 1, u - 1, u - 1, u - 1, u - 2, u - 2, u - 2, u - 2,
                                 u - 3, u - 3, u - 3, u - 3);
  }
  std::size_t hi = count;
  while (hi >= 16 + keep) {
    const std::size_t lo = hi - 16;
    const __m512i v = _mm512_loadu_si512(p + lo);
    const __m512i even = _mm512_mul_epu32(v, by_10000);
    const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(v, 32), by_10000);
    const __m512i q =
        _mm512_mask_blend_epi32(0xAAAA, _mm512_srli_epi64(even, 45), _mm512_srli_epi64(odd, 13));
    const __m512i efgh = _mm512_sub_epi32(v, _mm512_mullo_epi32(q, _mm512_set1_epi32(10000)));
    const __m512i top = _mm512_srli_epi16(
        _mm512_mulhi_epu16(_mm512_srli_epi32(q, 4), _mm512_set1_epi16(Word(6711))), 6);
    const __m512i abcd = _mm512_sub_epi32(q, _mm512_madd_epi16(top, _mm512_set1_epi32(10000)));
    const __m512i groups = _mm512_slli_epi32(_mm512_or_si512(abcd, _mm512_slli_epi32(efgh, 16)), 2);
    const __m512i ordered_tops = _mm512_permutexvar_epi32(top_order, top);
    const __m512i tops = _mm512_packus_epi32(ordered_tops, ordered_tops);
    for (int r = 0; r < 4; ++r) {
      const int u = 15 - 4 * r;
      const __m512i g = _mm512_permutexvar_epi32(picks[r], groups);
      const __m512i quotients = _mm512_mulhi_epu16(_mm512_mulhi_epu16(g, scale), shift);
      const __m512i digits = _mm512_sub_epi16(
          quotients, _mm512_mullo_epi16(_mm512_bslli_epi128(quotients, 4), _mm512_set1_epi16(10)));
      const __m512i bytes = _mm512_add_epi8(
          _mm512_shuffle_epi8(_mm512_packus_epi16(digits, tops), orders[r]), _mm512_set1_epi8('0'));
      char* at = end - (lo + static_cast<std::size_t>(u) + 1) * kDigitsPerLimb;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm512_castsi512_si128(bytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + kDigitsPerLimb),
                       _mm512_extracti32x4_epi32(bytes, 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 2 * kDigitsPerLimb),
                       _mm512_extracti32x4_epi32(bytes, 2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 3 * kDigitsPerLimb),
                       _mm512_extracti32x4_epi32(bytes, 3));
    }
    hi = lo;
  }
  return hi;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool ChooseVector() { return __builtin_cpu_supports("avx2"); }

// Where the AVX2 loop runs, whether its rounds go sixteen limbs at a time.
bool UseWideVector() {
  static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return wide;
}
#else
bool ChooseVector() { return false; }
#endif

bool UseVector() {
  static const bool vector = ChooseVector();
  return vector;
}

// The text without its zeros in front.
std::string_view WithoutZerosInFront(std::string_view digits) {
  std::size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  return digits.substr(first);
}

inline std::size_t FromDigitsWith(bool vector, std::string_view digits, Limb* out) {
  digits = WithoutZerosInFront(digits);
  const std::size_t n = digits.size();
  const char* end = digits.data() + n;
  const std::size_t full = n / kDigitsPerLimb;
  std::size_t done = 0;
#if DIGITEXT_CONVERT_AVX2
  // Limb i's 16 characters lie in the text when 9 i + 16 <= n, so a round
  // of eight needs 79 characters.
  if (n >= 79 && vector) {
    const std::size_t loadable = std::min(full, (n - 16) / kDigitsPerLimb + 1);
    done = loadable / 8 * 8;
    ReadLimbsAvx2(end, done, out);
  }
#else
  static_cast<void>(vector);
#endif
  ReadLimbsByWords(end, done, full, out);
  const std::size_t rest = n % kDigitsPerLimb;  // the top limb's digits, fewer than nine
  if (rest == 0) return full;
  out[full] = FewDigits(digits.data(), rest);
  return full + 1;
}

// The loops a writer may take, besides the word loop: none, AVX2, or
// AVX-512 first where the processor has it.
enum class VectorLoops { kNone, kAvx2, kWidest };

// Writes limbs [left, count) of p by the vector rounds that vector allows
// (as WriteLimbsAvx2 does, keep the same) and returns left, the limbs
// below it for the word loop.
inline std::size_t WriteLimbsByVectors(VectorLoops vector, const Limb* p, std::size_t count,
                                       char* end, std::size_t keep) {
  std::size_t left = count;
#if DIGITEXT_CONVERT_AVX2
  if (left >= 16 + keep && vector == VectorLoops::kWidest && UseWideVector()) {
    left = WriteLimbsAvx512(p, left, end, keep);
  }
  if (left >= 8 + keep && vector != VectorLoops::kNone) left = WriteLimbsAvx2(p, left, end, keep);
#else
  static_cast<void>(vector);
  static_cast<void>(p);
  static_cast<void>(end);
  static_cast<void>(keep);
#endif
  return left;
}

inline void WriteDigitsWith(VectorLoops vector, const Limb* p, std::size_t n, char* out,
                            std::size_t width) {
  n = NormalizedLength(p, n);
  const std::size_t digits = DigitCount(p, n);
  std::fill(out, out + (width - digits), '0');
  if (n == 0) return;
  char* end = out + width;
  // The top limb's digits, then the full limbs below it from the top down.
  char top[kDigitsPerLimb];
  WriteNine(p[n - 1], top);
  const std::size_t top_digits = digits - (n - 1) * kDigitsPerLimb;
  std::memcpy(out + (width - digits), top + kDigitsPerLimb - top_digits, top_digits);
  WriteLimbsByWords(p, WriteLimbsByVectors(vector, p, n - 1, end, 1), end);
}

}  // namespace

std::size_t FromDigits(std::string_view digits, Limb* out) {
  return FromDigitsWith(digits.size() >= 79 && UseVector(), digits, out);
}

std::size_t FromDigitsPortable(std::string_view digits, Limb* out) {
  return FromDigitsWith(false, digits, out);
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

void WriteDigits(const Limb* p, std::size_t n, char* out, std::size_t width) {
  WriteDigitsWith(n >= 10 && UseVector() ? VectorLoops::kWidest : VectorLoops::kNone, p, n, out,
                  width);
}

void WriteDigitsPortable(const Limb* p, std::size_t n, char* out, std::size_t width) {
  WriteDigitsWith(VectorLoops::kNone, p, n, out, width);
}

void WriteDigitsAvx2(const Limb* p, std::size_t n, char* out, std::size_t width) {
  WriteDigitsWith(n >= 10 && UseVector() ? VectorLoops::kAvx2 : VectorLoops::kNone, p, n, out,
                  width);
}

bool HasVectorConversions() { return UseVector(); }

// FromDigits' loops for a stretch of limbs, any window.
void ReadLimbs(std::string_view digits, std::size_t lo, std::size_t hi, Limb* out) {
  const std::size_t n = digits.size();
  const char* end = digits.data() + n;
  // Limbs [lo, full) have all nine digits in the text.
  const std::size_t full = std::clamp(n / kDigitsPerLimb, lo, hi);
  std::size_t i = lo;
#if DIGITEXT_CONVERT_AVX2
  // Limb i's 16 characters lie in the text when 9 i + 16 <= n.
  if (kDigitsPerLimb * lo + 16 <= n && UseVector()) {
    const std::size_t loadable = std::min(full, (n - 16) / kDigitsPerLimb + 1);
    const std::size_t rounds = (loadable - lo) / 8 * 8;
    ReadLimbsAvx2(end - kDigitsPerLimb * lo, rounds, out);
    i += rounds;
  }
#endif
  ReadLimbsByWords(end - kDigitsPerLimb * lo, i - lo, full - lo, out);
  for (i = full; i < hi; ++i) {
    const std::size_t start = kDigitsPerLimb * i;
    out[i - lo] = start < n ? FewDigits(digits.data(), n - start) : 0;
  }
}

void WriteLimbs(const Limb* p, std::size_t lo, std::size_t hi, char* out, std::size_t width) {
  char* end = out + width;
  const std::size_t full = std::clamp(width / kDigitsPerLimb, lo, hi);
  // The limb the text's start cuts, then those below it whole, from the top.
  if (full < hi && kDigitsPerLimb * full < width) {
    char nine[kDigitsPerLimb];
    WriteNine(p[full - lo], nine);
    const std::size_t rest = width - kDigitsPerLimb * full;
    std::memcpy(out, nine + kDigitsPerLimb - rest, rest);
  }
  // Limb 0's store would run past the text's end; limb lo - 1's place is
  // the caller's to write after.
  char* block_end = end - kDigitsPerLimb * lo;
  const VectorLoops vector = UseVector() ? VectorLoops::kWidest : VectorLoops::kNone;
  WriteLimbsByWords(p, WriteLimbsByVectors(vector, p, full - lo, block_end, lo == 0 ? 1 : 0),
                    block_end);
}

// ---- Words of eighteen digits -------------------------------------------------

namespace {

// The value of the 1 <= n <= 9 digit characters at p, where eight
// characters from p on may be read: fewer than eight are moved to the end
// of one word of eight, "0" put in front of them, and read as eight.
inline Limb LeadingDigits(const char* p, std::size_t n) {
  if (n == kDigitsPerLimb) return NineDigits(p);
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  const unsigned shift = static_cast<unsigned>(8 * (8 - n));  // 0 .. 56
  v = (v << shift) | (0x3030303030303030ULL & ((std::uint64_t{1} << shift) - 1));
  return EightDigitsOf(v);
}

// Copies n <= 18 characters by a few fixed-size moves, overlapping.
inline void CopyFew(char* out, const char* from, std::size_t n) {
  if (n >= 8) {
    std::memcpy(out, from, 8);
    if (n > 16) std::memcpy(out + 8, from + 8, 8);
    std::memcpy(out + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(out, from, 4);
    std::memcpy(out + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = from[i];
  }
}

// The value of the eighteen digit characters at p.
#if DIGITEXT_WORDS_SSE2
// Two characters, then sixteen in one SSE2 register (baseline on x86-64):
// widened to 16-bit lanes and combined by multiply-adds into pairs, fours
// and eights, each step's lanes packed for the next; the two eights meet
// in one multiplication.
inline std::uint64_t EighteenDigits(const char* p) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i x =
      _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2)), _mm_set1_epi8('0'));
  const __m128i tens = _mm_set1_epi32(10 | (1 << 16));
  const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(x, zero), tens),
                                        _mm_madd_epi16(_mm_unpackhi_epi8(x, zero), tens));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(100 | (1 << 16)));
  const __m128i eights =
      _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(10000 | (1 << 16)));
  const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
  const std::uint64_t lead =
      static_cast<std::uint64_t>(p[0] - '0') * 10 + static_cast<std::uint64_t>(p[1] - '0');
  return lead * 10000000000000000 + (both & 0xFFFFFFFFU) * 100000000 + (both >> 32);
}
#else
inline std::uint64_t EighteenDigits(const char* p) {
  return static_cast<std::uint64_t>(NineDigits(p)) * kBase + NineDigits(p + kDigitsPerLimb);
}
#endif

}  // namespace

std::size_t ReadWords(std::string_view digits, std::uint64_t* out) {
  const std::size_t n = digits.size();
  const char* end = digits.data() + n;
  const std::size_t full = n / kDigitsPerWord;
  for (std::size_t i = 0; i < full; ++i) out[i] = EighteenDigits(end - (i + 1) * kDigitsPerWord);
  const std::size_t rest = n % kDigitsPerWord;  // the top word's digits, fewer than eighteen
  if (rest == 0) return full;
  const char* p = digits.data();
  if (n < 8) {
    out[full] = FewDigits(p, rest);
  } else if (rest > kDigitsPerLimb) {
    const std::size_t high = rest - kDigitsPerLimb;
    out[full] = static_cast<std::uint64_t>(LeadingDigits(p, high)) * kBase + NineDigits(p + high);
  } else {
    out[full] = LeadingDigits(p, rest);
  }
  return full + 1;
}

std::size_t WordDigitCount(const std::uint64_t* p, std::size_t n) {
  if (n == 0) return 0;
  const std::uint64_t top = p[n - 1];
  const std::size_t top_digits = top >= kBase
                                     ? kDigitsPerLimb + LimbDigits(static_cast<Limb>(top / kBase))
                                     : LimbDigits(static_cast<Limb>(top));
  return (n - 1) * kDigitsPerWord + top_digits;
}

void WriteWords(const std::uint64_t* p, std::size_t n, char* out) {
  WriteWords(p, n, out, WordDigitCount(p, n));
}

void WriteWords(const std::uint64_t* p, std::size_t n, char* out, std::size_t digits) {
  // The top word's digits through a buffer of eighteen, then the words
  // below it whole, from the top down.
  const std::size_t top_digits = digits - (n - 1) * kDigitsPerWord;
  char top[kDigitsPerWord];
  const std::uint64_t high = p[n - 1] / kBase;
  WriteNine(static_cast<Limb>(high), top);
  WriteNine(static_cast<Limb>(p[n - 1] - high * kBase), top + kDigitsPerLimb);
  CopyFew(out, top + kDigitsPerWord - top_digits, top_digits);
  out += top_digits;
  for (std::size_t i = n - 1; i-- > 0; out += kDigitsPerWord) {
    const std::uint64_t h = p[i] / kBase;
    WriteNine(static_cast<Limb>(h), out);
    WriteNine(static_cast<Limb>(p[i] - h * kBase), out + kDigitsPerLimb);
  }
}

std::string ToDigits(const Limb* p, std::size_t n, std::size_t width) {
  std::string out(width, '0');
  WriteDigits(p, n, out.data(), width);
  return out;
}

std::string ToCanonicalDigits(const Limb* p, std::size_t n) {
  n = NormalizedLength(p, n);
  if (n == 0) return "0";
  return ToDigits(p, n, DigitCount(p, n));
}

int Compare(const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
  if (na != nb) return na < nb ? -1 : 1;
  return CompareN(a, b, na);
}

int CompareN(const Limb* a, const Limb* b, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace digitext::limbs
