// Internal: the machinery the character scans (scan.h) and the digit-column
// kernels (digitext/arithmetic/internal/columns.h) are both made of: words
// of 8 characters, vectors of 16 with SSE2 on x86-64, and the loop that
// finds the first marked character of a span a word or vector at a time.
// Included by those two sources only.
#ifndef DIGITEXT_TEXT_INTERNAL_WORDS_H_
#define DIGITEXT_TEXT_INTERNAL_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digitext/internal/bits.h"
#include "digitext/text/internal/scan.h"

// SSE2 is part of every x86-64 processor, so the vector code needs no
// run-time check. Defining DIGITEXT_SCAN_PORTABLE builds the word-at-a-time
// code alone, which is what other processors get; the tests build it that
// way too, so both versions are checked on every machine.
#if !defined(DIGITEXT_SCAN_PORTABLE) && (defined(__SSE2__) || defined(_M_X64))
#define DIGITEXT_SCAN_SSE2 1
#include <emmintrin.h>
#else
#define DIGITEXT_SCAN_SSE2 0
#endif

// AVX2, 32 characters a vector, where the processor has it (checked at run
// time, once): for GCC and clang on x86-64. Defining DIGITEXT_SCAN_NO_AVX2
// leaves it out, so that the tests can check the SSE2 code on any machine.
#if DIGITEXT_SCAN_SSE2 && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(DIGITEXT_SCAN_NO_AVX2)
#define DIGITEXT_SCAN_AVX2 1
#include <immintrin.h>
#define DIGITEXT_AVX2_TARGET __attribute__((target("avx2")))
#else
#define DIGITEXT_SCAN_AVX2 0
#endif

// AVX-512BW, 64 characters a vector and the marks in a mask register, for
// the scans, likewise chosen at run time; DIGITEXT_SCAN_NO_AVX512 (or
// DIGITEXT_SCAN_NO_AVX2) leaves it out.
#if DIGITEXT_SCAN_AVX2 && !defined(DIGITEXT_SCAN_NO_AVX512)
#define DIGITEXT_SCAN_AVX512 1
#define DIGITEXT_AVX512_TARGET __attribute__((target("avx512f,avx512bw")))
#else
#define DIGITEXT_SCAN_AVX512 0
#endif

namespace digitext::scan::words {

// ---------------------------------------------------------------------------
// Words of 8 characters

using Word = std::uint64_t;

constexpr Word kOnes = 0x0101010101010101;  // 1 in every byte
constexpr Word Broadcast(unsigned char c) { return kOnes * c; }
constexpr Word kZeros = Broadcast('0');  // "00000000"

#if defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kBigEndian = true;
#else
constexpr bool kBigEndian = false;
#endif

inline Word ByteSwap(Word w) { return bits::ByteSwap(w); }

// The number of zero bits below the lowest set bit of w, which is not 0.
inline unsigned LowestSetBit(std::uint64_t w) { return bits::CountTrailingZeros(w); }

// 8 characters with p[0] in the lowest byte: the order of the scans, whose
// first marked character is then the lowest nonzero byte of the marks.
inline Word LoadInTextOrder(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return kBigEndian ? ByteSwap(w) : w;
}

// 8 characters with p[7] in the lowest byte: the order of the columns, so
// that a carry or borrow between bytes of the word runs from a column to
// the one on its left, as between the columns of a sum.
inline Word LoadInColumnOrder(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return kBigEndian ? w : ByteSwap(w);
}

inline void StoreInColumnOrder(char* p, Word w) {
  if (!kBigEndian) w = ByteSwap(w);
  std::memcpy(p, &w, sizeof w);
}

// The offset of the first marked character of a word of marks in text
// order, marks != 0: a byte is nonzero exactly when its character is marked.
inline std::size_t FirstMarkedByte(Word marks) { return LowestSetBit(marks) / 8; }

// Marks the characters of w that are not digits. A digit has the high
// nibble 3 and a low nibble of at most 9; the low nibble plus 6 reaches 16
// (bit 4) exactly when it is above 9. A nibble plus 6 is at most 21, so no
// byte spills into the next one, and each byte of the result depends on its
// own character alone.
inline Word NonDigitMarks(Word w) {
  constexpr Word kHigh = Broadcast(0xf0);
  constexpr Word kLow = Broadcast(0x0f);
  const Word high_not_3 = (w & kHigh) ^ Broadcast(0x30);
  const Word low_above_9 = ((w & kLow) + Broadcast(0x06)) & Broadcast(0x10);
  return high_not_3 | low_above_9;
}

// The first marked offset in [0, n). marked_at(i) says whether the
// character(s) at offset i are marked; marks_at(i) gives the marks of the 8
// at offsets i to i + 7 in text order (see FirstMarkedByte).
template <typename MarkedAt, typename MarksAt>
std::size_t ScanWords(std::size_t n, MarkedAt marked_at, MarksAt marks_at) {
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) {
      if (marked_at(i)) return i;
    }
    return n;
  }
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const Word marks = marks_at(i);
    if (marks != 0) return i + FirstMarkedByte(marks);
  }
  if (i < n) {
    // The last 8 characters, overlapping some already scanned. None of
    // those is marked, so a mark found here lies at i or beyond.
    const Word marks = marks_at(n - 8);
    if (marks != 0) return n - 8 + FirstMarkedByte(marks);
  }
  return n;
}

#if DIGITEXT_SCAN_SSE2

// ---------------------------------------------------------------------------
// Vectors of 16 characters

inline __m128i LoadVector(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void StoreVector(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Bit k set for each nonzero byte k of a vector of marks.
inline unsigned MarkBits(__m128i marks) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(marks, _mm_setzero_si128()))) ^
         0xffffu;
}

// Nonzero in the bytes of v that are not digits: less '0', a digit is 0 to
// 9 and anything else (wrapping round) 10 to 255, which the saturating
// subtraction of 9 leaves nonzero.
inline __m128i NonDigitMarks(__m128i v) {
  return _mm_subs_epu8(_mm_sub_epi8(v, _mm_set1_epi8('0')), _mm_set1_epi8(9));
}

// As ScanWords, with vector_marks_at(i) giving the marks of the 16
// characters at offsets i to i + 15: a byte is nonzero exactly when its
// character is marked. Spans shorter than 16 go to the word scan.
template <typename MarkedAt, typename MarksAt, typename VectorMarksAt>
std::size_t Scan(std::size_t n, MarkedAt marked_at, MarksAt marks_at,
                 VectorMarksAt vector_marks_at) {
  if (n < 16) return ScanWords(n, marked_at, marks_at);
  std::size_t i = 0;
  // 64 characters a round; one test of their marks, folded together.
  for (; i + 64 <= n; i += 64) {
    const __m128i m0 = vector_marks_at(i);
    const __m128i m1 = vector_marks_at(i + 16);
    const __m128i m2 = vector_marks_at(i + 32);
    const __m128i m3 = vector_marks_at(i + 48);
    if (MarkBits(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) != 0) {
      const std::uint64_t bits = std::uint64_t{MarkBits(m0)} | std::uint64_t{MarkBits(m1)} << 16 |
                                 std::uint64_t{MarkBits(m2)} << 32 |
                                 std::uint64_t{MarkBits(m3)} << 48;
      return i + LowestSetBit(bits);
    }
  }
  for (; i + 16 <= n; i += 16) {
    const unsigned bits = MarkBits(vector_marks_at(i));
    if (bits != 0) return i + LowestSetBit(bits);
  }
  if (i < n) {
    // The last 16 characters, overlapping some already scanned, as in
    // ScanWords.
    const unsigned bits = MarkBits(vector_marks_at(n - 16));
    if (bits != 0) return n - 16 + LowestSetBit(bits);
  }
  return n;
}

#else

template <typename MarkedAt, typename MarksAt>
std::size_t Scan(std::size_t n, MarkedAt marked_at, MarksAt marks_at) {
  return ScanWords(n, marked_at, marks_at);
}

#endif  // DIGITEXT_SCAN_SSE2

#if DIGITEXT_SCAN_AVX2

// ---------------------------------------------------------------------------
// Vectors of 32 characters

// Whether the processor runs AVX2 code.
inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

DIGITEXT_AVX2_TARGET inline __m256i LoadVector32(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

DIGITEXT_AVX2_TARGET inline void StoreVector32(char* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Bit k set for each nonzero byte k of a vector of marks.
DIGITEXT_AVX2_TARGET inline std::uint32_t MarkBits32(__m256i marks) {
  return ~static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(marks, _mm256_setzero_si256())));
}

// Nonzero in the bytes of v that are not digits, as NonDigitMarks.
DIGITEXT_AVX2_TARGET inline __m256i NonDigitMarks32(__m256i v) {
  return _mm256_subs_epu8(_mm256_sub_epi8(v, _mm256_set1_epi8('0')), _mm256_set1_epi8(9));
}

// As Scan, for n >= 32, with marks_at(i) giving the marks of the 32
// characters at offsets i to i + 31; marks_at is a functor whose call
// operator carries DIGITEXT_AVX2_TARGET, so that it inlines here.
template <typename MarksAt>
DIGITEXT_AVX2_TARGET std::size_t Scan32(std::size_t n, MarksAt marks_at) {
  std::size_t i = 0;
  // 128 characters a round; one test of their marks, folded together.
  for (; i + 128 <= n; i += 128) {
    const __m256i m0 = marks_at(i);
    const __m256i m1 = marks_at(i + 32);
    const __m256i m2 = marks_at(i + 64);
    const __m256i m3 = marks_at(i + 96);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(m0, m1), _mm256_or_si256(m2, m3));
    if (!_mm256_testz_si256(any, any)) {
      const std::uint64_t low = std::uint64_t{MarkBits32(m0)} | std::uint64_t{MarkBits32(m1)} << 32;
      if (low != 0) return i + LowestSetBit(low);
      const std::uint64_t high = std::uint64_t{MarkBits32(m2)} | std::uint64_t{MarkBits32(m3)}
                                                                     << 32;
      return i + 64 + LowestSetBit(high);
    }
  }
  for (; i + 32 <= n; i += 32) {
    const std::uint32_t bits = MarkBits32(marks_at(i));
    if (bits != 0) return i + LowestSetBit(bits);
  }
  if (i < n) {
    // The last 32 characters, overlapping some already scanned, as in
    // ScanWords.
    const std::uint32_t bits = MarkBits32(marks_at(n - 32));
    if (bits != 0) return n - 32 + LowestSetBit(bits);
  }
  return n;
}

#endif  // DIGITEXT_SCAN_AVX2

#if DIGITEXT_SCAN_AVX512

// ---------------------------------------------------------------------------
// Vectors of 64 characters

inline bool HasAvx512() {
  static const bool has =
      __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  return has;
}

DIGITEXT_AVX512_TARGET inline __m512i LoadVector64(const char* p) {
  return _mm512_loadu_si512(static_cast<const void*>(p));
}

// A nonzero byte for each byte of v that is not a digit: v - '0' is above 9
// exactly then, and the saturating subtraction of 9 leaves what is above.
DIGITEXT_AVX512_TARGET inline __m512i NonDigitMarks64(__m512i v) {
  return _mm512_subs_epu8(_mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(9));
}

// Bit k set for each byte k of v that is not zero.
DIGITEXT_AVX512_TARGET inline std::uint64_t MarkBits64(__m512i v) {
  return _mm512_test_epi8_mask(v, v);
}

// As Scan32, for n >= 64, with marks_at(i) giving the marks of the 64
// characters at offsets i to i + 63 as a vector, a nonzero byte k for a mark
// at offset i + k. The marks are folded together in vectors, one test for
// 512 characters, and after the first 64 characters the scan steps along
// the boundaries of 64 bytes in `aligned` (one of the texts read), so that
// its loads never straddle two cache lines: read from the second level
// cache, straddling loads cost as much as a second pass.
template <typename MarksAt>
DIGITEXT_AVX512_TARGET std::size_t Scan64(std::size_t n, const char* aligned, MarksAt marks_at) {
  const std::uint64_t head = MarkBits64(marks_at(0));
  if (head != 0) return LowestSetBit(head);
  std::size_t i = 64 - (reinterpret_cast<std::uintptr_t>(aligned) & 63);  // 1 to 64
  for (; i + 512 <= n; i += 512) {
    const __m512i m0 = marks_at(i);
    const __m512i m1 = marks_at(i + 64);
    const __m512i m2 = marks_at(i + 128);
    const __m512i m3 = marks_at(i + 192);
    const __m512i m4 = marks_at(i + 256);
    const __m512i m5 = marks_at(i + 320);
    const __m512i m6 = marks_at(i + 384);
    const __m512i m7 = marks_at(i + 448);
    // 0xfe: the OR of the three operands.
    const __m512i any = _mm512_ternarylogic_epi64(_mm512_ternarylogic_epi64(m0, m1, m2, 0xfe),
                                                  _mm512_ternarylogic_epi64(m3, m4, m5, 0xfe),
                                                  _mm512_or_si512(m6, m7), 0xfe);
    // A mark in these 512: the loop below finds it within eight steps.
    if (_mm512_test_epi64_mask(any, any) != 0) break;
  }
  for (; i + 64 <= n; i += 64) {
    const std::uint64_t bits = MarkBits64(marks_at(i));
    if (bits != 0) return i + LowestSetBit(bits);
  }
  if (i < n) {
    // The last 64 characters, overlapping some already scanned.
    const std::uint64_t bits = MarkBits64(marks_at(n - 64));
    if (bits != 0) return n - 64 + LowestSetBit(bits);
  }
  return n;
}

#endif  // DIGITEXT_SCAN_AVX512

}  // namespace digitext::scan::words

#endif  // DIGITEXT_TEXT_INTERNAL_WORDS_H_
