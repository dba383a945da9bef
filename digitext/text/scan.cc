#include "digitext/text/scan.h"

#include <cstdint>
#include <cstring>

// SSE2 is part of every x86-64 processor, so the vector scans need no
// run-time check. Defining DIGITEXT_SCAN_PORTABLE builds the word-at-a-time
// code alone, which is what other processors get; the tests build it that
// way too, so both versions are checked on every machine.
#if !defined(DIGITEXT_SCAN_PORTABLE) && (defined(__SSE2__) || defined(_M_X64))
#define DIGITEXT_SCAN_SSE2 1
#include <emmintrin.h>
#else
#define DIGITEXT_SCAN_SSE2 0
#endif

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#include <stdlib.h>
#endif

namespace digitext::scan {
namespace {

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

inline Word ByteSwap(Word w) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap64(w);
#elif defined(_MSC_VER)
  return _byteswap_uint64(w);
#else
  Word r = 0;
  for (int k = 0; k < 8; ++k) {
    r = (r << 8) | (w & 0xff);
    w >>= 8;
  }
  return r;
#endif
}

// The number of zero bits below the lowest set bit of w, which is not 0.
inline unsigned LowestSetBit(std::uint64_t w) {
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

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// Marks the columns of two words of digits that do not add up to 9: as
// characters they add up to '0' + '9' = 0x69. Two digit characters add up
// to at most 0x72, so no byte spills into the next.
inline Word ColumnSumNotNineMarks(Word a, Word b) { return (a + b) ^ Broadcast(0x69); }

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

// ---------------------------------------------------------------------------
// Columns, 8 to a word
//
// A word holds 8 digit characters in column order (LoadInColumnOrder): its
// lowest byte is the rightmost column. Word addition and subtraction then
// carry and borrow between bytes exactly as the columns do between
// themselves, and only the digit of each byte needs mending afterwards.

// The adjustment that turns each byte into the sum of its column's digits
// and its carry, less 10: '0' + '0' + 0x96 = 0xf6 = 256 - 10.
constexpr Word kAddBias = Broadcast(0x96);

// 8 columns of a + b + carry. Byte k of a + b + kAddBias + carry is
// x + y + c + 246 (x, y the digits, c the carry into the column, 0 or 1),
// at most 9 + 9 + 1 + 246 = 265 < 512: a column passes at most 1 on, and
// it does exactly when x + y + c >= 10, as a decimal column does. What stays
// in the byte is x + y + c - 10 (0 to 9) when it carried, and x + y + c +
// 246 (0xf6 to 0xff, the top bit set) when it did not. So the top bit marks
// the columns to mend by taking 0xf6 away again, which cannot borrow, as
// those bytes hold at least 0xf6; every byte then holds its digit 0 to 9,
// and or-ing in '0' makes it a character. The word's own carry out is
// dropped by the word arithmetic and read off its top byte instead.
inline Word AddWord(Word a, Word b, unsigned& carry) {
  const Word r = a + b + kAddBias + carry;
  carry = static_cast<unsigned>(~r >> 63);
  const Word no_carry = (r >> 7) & kOnes;
  return (r - no_carry * 0xf6) | kZeros;
}

// 8 columns of a - b - borrow. The '0' of each character cancels, so the
// word difference works the columns on the digits: byte k is x - y - c
// (c the borrow into the column, 0 or 1), from -10 to 9, and a column
// borrows from the next exactly when that is negative, as a decimal column
// does. A column that borrowed holds 256 + x - y - c (0xf6 to 0xff, the top
// bit set), one that did not holds its digit 0 to 9; taking 0xf6 away from
// the first kind leaves 10 + x - y - c, its digit, without a borrow. The
// word's borrow out is the top byte's.
inline Word SubtractWord(Word a, Word b, unsigned& borrow) {
  const Word r = a - b - borrow;
  borrow = static_cast<unsigned>(r >> 63);
  const Word borrowed = (r >> 7) & kOnes;
  return (r - borrowed * 0xf6) | kZeros;
}

inline unsigned DigitOf(char c) { return static_cast<unsigned>(c - '0'); }

inline char CharOf(unsigned d) { return static_cast<char>('0' + d); }

}  // namespace

std::size_t FirstNonDigit(const char* p, std::size_t n) noexcept {
  auto marked_at = [p](std::size_t i) { return !IsDigit(p[i]); };
  auto marks_at = [p](std::size_t i) { return NonDigitMarks(LoadInTextOrder(p + i)); };
#if DIGITEXT_SCAN_SSE2
  auto vector_marks_at = [p](std::size_t i) { return NonDigitMarks(LoadVector(p + i)); };
  return Scan(n, marked_at, marks_at, vector_marks_at);
#else
  return Scan(n, marked_at, marks_at);
#endif
}

std::size_t FirstNotEqual(const char* p, std::size_t n, char c) noexcept {
  const Word cs = Broadcast(static_cast<unsigned char>(c));
  auto marked_at = [p, c](std::size_t i) { return p[i] != c; };
  auto marks_at = [p, cs](std::size_t i) { return LoadInTextOrder(p + i) ^ cs; };
#if DIGITEXT_SCAN_SSE2
  const __m128i cv = _mm_set1_epi8(c);
  auto vector_marks_at = [p, cv](std::size_t i) { return _mm_xor_si128(LoadVector(p + i), cv); };
  return Scan(n, marked_at, marks_at, vector_marks_at);
#else
  return Scan(n, marked_at, marks_at);
#endif
}

std::size_t FirstDifference(const char* a, const char* b, std::size_t n) noexcept {
  auto marked_at = [a, b](std::size_t i) { return a[i] != b[i]; };
  auto marks_at = [a, b](std::size_t i) { return LoadInTextOrder(a + i) ^ LoadInTextOrder(b + i); };
#if DIGITEXT_SCAN_SSE2
  auto vector_marks_at = [a, b](std::size_t i) {
    return _mm_xor_si128(LoadVector(a + i), LoadVector(b + i));
  };
  return Scan(n, marked_at, marks_at, vector_marks_at);
#else
  return Scan(n, marked_at, marks_at);
#endif
}

std::size_t FirstColumnSumNotNine(const char* a, const char* b, std::size_t n) noexcept {
  auto marked_at = [a, b](std::size_t i) { return DigitOf(a[i]) + DigitOf(b[i]) != 9; };
  auto marks_at = [a, b](std::size_t i) {
    return ColumnSumNotNineMarks(LoadInTextOrder(a + i), LoadInTextOrder(b + i));
  };
#if DIGITEXT_SCAN_SSE2
  // Byte additions wrap within their byte; for digits they do not wrap.
  auto vector_marks_at = [a, b](std::size_t i) {
    const __m128i sum = _mm_add_epi8(LoadVector(a + i), LoadVector(b + i));
    return _mm_xor_si128(sum, _mm_set1_epi8(0x69));
  };
  return Scan(n, marked_at, marks_at, vector_marks_at);
#else
  return Scan(n, marked_at, marks_at);
#endif
}

void Copy(char* out, const char* a, std::size_t n) noexcept {
#if DIGITEXT_SCAN_SSE2
  if (n >= 16) {
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
      const __m128i v0 = LoadVector(a + i);
      const __m128i v1 = LoadVector(a + i + 16);
      const __m128i v2 = LoadVector(a + i + 32);
      const __m128i v3 = LoadVector(a + i + 48);
      StoreVector(out + i, v0);
      StoreVector(out + i + 16, v1);
      StoreVector(out + i + 32, v2);
      StoreVector(out + i + 48, v3);
    }
    for (; i + 16 <= n; i += 16) StoreVector(out + i, LoadVector(a + i));
    // The last 16 again, overlapping: the same characters to the same places.
    if (i < n) StoreVector(out + n - 16, LoadVector(a + n - 16));
    return;
  }
#endif
  if (n != 0) std::memcpy(out, a, n);
}

unsigned AddColumns(const char* a, const char* b, char* out, std::size_t n,
                    unsigned carry) noexcept {
  std::size_t i = n;
  for (; i >= 8; i -= 8) {
    const Word sum = AddWord(LoadInColumnOrder(a + i - 8), LoadInColumnOrder(b + i - 8), carry);
    StoreInColumnOrder(out + i - 8, sum);
  }
  for (; i > 0; --i) {
    const unsigned s = DigitOf(a[i - 1]) + DigitOf(b[i - 1]) + carry;
    carry = s >= 10 ? 1 : 0;
    out[i - 1] = CharOf(s - 10 * carry);
  }
  return carry;
}

unsigned AddCarry(const char* a, char* out, std::size_t n, unsigned carry) noexcept {
  std::size_t i = n;
  for (; carry != 0 && i >= 8; i -= 8) {
    StoreInColumnOrder(out + i - 8, AddWord(LoadInColumnOrder(a + i - 8), kZeros, carry));
  }
  for (; carry != 0 && i > 0; --i) {
    const unsigned s = DigitOf(a[i - 1]) + carry;
    carry = s >= 10 ? 1 : 0;
    out[i - 1] = CharOf(s - 10 * carry);
  }
  Copy(out, a, i);
  return carry;
}

unsigned SubtractColumns(const char* a, const char* b, char* out, std::size_t n,
                         unsigned borrow) noexcept {
  std::size_t i = n;
  for (; i >= 8; i -= 8) {
    const Word difference =
        SubtractWord(LoadInColumnOrder(a + i - 8), LoadInColumnOrder(b + i - 8), borrow);
    StoreInColumnOrder(out + i - 8, difference);
  }
  for (; i > 0; --i) {
    const unsigned x = DigitOf(a[i - 1]);
    const unsigned y = DigitOf(b[i - 1]) + borrow;
    borrow = x < y ? 1 : 0;
    out[i - 1] = CharOf(x + 10 * borrow - y);
  }
  return borrow;
}

unsigned SubtractBorrow(const char* a, char* out, std::size_t n, unsigned borrow) noexcept {
  std::size_t i = n;
  for (; borrow != 0 && i >= 8; i -= 8) {
    StoreInColumnOrder(out + i - 8, SubtractWord(LoadInColumnOrder(a + i - 8), kZeros, borrow));
  }
  for (; borrow != 0 && i > 0; --i) {
    const unsigned x = DigitOf(a[i - 1]);
    borrow = x < 1 ? 1 : 0;
    out[i - 1] = CharOf(x + 10 * borrow - 1);
  }
  Copy(out, a, i);
  return borrow;
}

}  // namespace digitext::scan
