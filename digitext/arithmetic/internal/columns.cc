#include "digitext/arithmetic/internal/columns.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digitext/text/internal/scan.h"
#include "digitext/text/internal/words.h"

namespace digitext::columns {
namespace {

using namespace scan::words;  // NOLINT(google-build-using-namespace): the kernels' own vocabulary

// Marks the columns of two words of digits that do not add up to 9: as
// characters they add up to '0' + '9' = 0x69. Two digit characters add up
// to at most 0x72, so no byte spills into the next.
inline Word ColumnSumNotNineMarks(Word a, Word b) { return (a + b) ^ Broadcast(0x69); }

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

#if DIGITEXT_SCAN_AVX2

// ---------------------------------------------------------------------------
// Columns, 32 to a vector
//
// A vector holds 32 characters in text order, its first byte the leftmost
// column. The columns' digits are worked in the bytes side by side; what
// runs from column to column, the carry or borrow, is worked on masks of
// one bit a column, in column order (bit k the k-th column from the right
// of the vector), by one addition of machine words:
//
// A column generates a carry (g) when its digits add up to 10 or more, and
// propagates one (p) when they add up to exactly 9. With x = g | p, the
// binary sum x + g + c (c the carry into the vector) carries out of bit k
// exactly when column k does: both addends' bits set (g: a carry whatever
// comes in), one set (p: the carry that comes in), or none (no carry). So
// bit k of (x + g + c) ^ x ^ g is the carry into column k, and bit 32 the
// carry out of the vector. Subtraction is the same with a borrow: generated
// where the digit of a is below b's, propagated where they are equal.
//
// Movemask numbers the bits in text order, lane by lane; reversing the bytes
// within each lane and exchanging the two 16-bit halves of the mask gives
// column order. The carries go back to the bytes by a shuffle that sends
// mask byte 3 - j / 8 to byte j and a test of bit 7 - j % 8.

// Byte j of each lane from byte 15 - j.
DIGITEXT_AVX2_TARGET inline __m256i ReverseLanes(__m256i v) {
  const __m256i reverse = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                           14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  return _mm256_shuffle_epi8(v, reverse);
}

// The mask of the bytes of v (in text order) selected by select, in column
// order.
DIGITEXT_AVX2_TARGET inline std::uint32_t ColumnMask(__m256i selected_in_reversed_lanes) {
  const auto m = static_cast<std::uint32_t>(_mm256_movemask_epi8(selected_in_reversed_lanes));
  return m >> 16 | m << 16;
}

// 0xff in the bytes (text order) whose column's bit is set in mask (column
// order), 0 elsewhere.
DIGITEXT_AVX2_TARGET inline __m256i ColumnBytes(std::uint32_t mask) {
  const __m256i spread = _mm256_setr_epi8(3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2,  //
                                          1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x0102040810204080ULL));
  const __m256i bytes = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(mask)), spread);
  return _mm256_cmpeq_epi8(_mm256_and_si256(bytes, bit), bit);
}

// out[0, n) = the low n digits of a + b + carry for n a multiple of 32;
// returns the carry out.
__attribute__((noinline)) DIGITEXT_AVX2_TARGET unsigned AddColumnsAvx2(const char* a, const char* b,
                                                                       char* out, std::size_t n,
                                                                       unsigned carry) {
  const __m256i bias = _mm256_set1_epi8('0' + '0');
  const __m256i nine = _mm256_set1_epi8(9);
  const __m256i ten = _mm256_set1_epi8(10);
  const __m256i zero = _mm256_set1_epi8('0');
  std::uint64_t c = carry;
  for (std::size_t i = n; i >= 32; i -= 32) {
    // The columns' digit sums, 0 to 18.
    const __m256i s =
        _mm256_sub_epi8(_mm256_add_epi8(LoadVector32(a + i - 32), LoadVector32(b + i - 32)), bias);
    const __m256i r = ReverseLanes(s);
    const std::uint64_t g = ColumnMask(_mm256_cmpgt_epi8(r, nine));
    const std::uint64_t x = g | ColumnMask(_mm256_cmpeq_epi8(r, nine));
    const std::uint64_t sum = x + g + c;
    c = sum >> 32;
    const auto into = static_cast<std::uint32_t>(sum ^ x ^ g);
    // s plus the carry into its column (a byte of 0xff is -1), 0 to 19,
    // less 10 where that reaches 10.
    const __m256i t = _mm256_sub_epi8(s, ColumnBytes(into));
    const __m256i digit = _mm256_sub_epi8(t, _mm256_and_si256(_mm256_cmpgt_epi8(t, nine), ten));
    StoreVector32(out + i - 32, _mm256_add_epi8(digit, zero));
  }
  return static_cast<unsigned>(c);
}

// out[0, n) = the low n digits of a - b - borrow (modulo 10^n) for n a
// multiple of 32; returns the borrow out.
__attribute__((noinline)) DIGITEXT_AVX2_TARGET unsigned SubtractColumnsAvx2(
    const char* a, const char* b, char* out, std::size_t n, unsigned borrow) {
  const __m256i none = _mm256_setzero_si256();
  const __m256i ten = _mm256_set1_epi8(10);
  const __m256i zero = _mm256_set1_epi8('0');
  std::uint64_t c = borrow;
  for (std::size_t i = n; i >= 32; i -= 32) {
    // The columns' digit differences, -9 to 9.
    const __m256i d = _mm256_sub_epi8(LoadVector32(a + i - 32), LoadVector32(b + i - 32));
    const __m256i r = ReverseLanes(d);
    const std::uint64_t g = ColumnMask(_mm256_cmpgt_epi8(none, r));
    const std::uint64_t x = g | ColumnMask(_mm256_cmpeq_epi8(r, none));
    const std::uint64_t sum = x + g + c;
    c = sum >> 32;
    const auto into = static_cast<std::uint32_t>(sum ^ x ^ g);
    // d less the borrow into its column, -10 to 9, plus 10 where negative.
    const __m256i t = _mm256_add_epi8(d, ColumnBytes(into));
    const __m256i digit = _mm256_add_epi8(t, _mm256_and_si256(_mm256_cmpgt_epi8(none, t), ten));
    StoreVector32(out + i - 32, _mm256_add_epi8(digit, zero));
  }
  return static_cast<unsigned>(c);
}

#endif  // DIGITEXT_SCAN_AVX2

#if DIGITEXT_SCAN_AVX512

// ---------------------------------------------------------------------------
// Columns, 64 to a vector
//
// As with 32 (above), the carries between the columns of a vector come
// from one addition of masks, here of 64 bits, and the masks are mask
// registers. The vector is reversed first, so that its byte k is the k-th
// column from the right and a comparison gives its mask in column order
// directly; the carry into each column goes back to its byte by a masked
// addition, and the digits are reversed again on the way out. Add of
// 16,383 + 16,383 digits, text in to text out, on the AMD EPYC this was
// written on (AVX-512 on full-width units): 1.24 us with 32 columns a
// vector, 0.93 us with 64 (medians on one core).

// The 64 bytes of v in the opposite order: each 16-byte lane reversed, then
// the order of the lanes (as pairs of 64-bit words).
DIGITEXT_AVX512_TARGET inline __m512i Reverse64(__m512i v) {
  constexpr long long kHigh = 0x0001020304050607;  // the bytes of a lane's high half, from 7
  constexpr long long kLow = 0x08090a0b0c0d0e0f;   // and of its low half, from 15
  const __m512i reverse = _mm512_set_epi64(kHigh, kLow, kHigh, kLow, kHigh, kLow, kHigh, kLow);
  const __m512i lanes = _mm512_set_epi64(1, 0, 3, 2, 5, 4, 7, 6);
  const __m512i within = _mm512_shuffle_epi8(v, reverse);
  // (Of the permutes of 64-bit words, the one of two sources leaves GCC 12
  // no undefined vector to warn of.)
  return _mm512_permutex2var_epi64(within, lanes, within);
}

// The carry (or borrow) into each of 64 columns, bit k the k-th column from
// the right, from the columns that generate one (g) and those that pass one
// on (p); *c: the carry into the vector on the way in, out of it on the way
// out.
inline std::uint64_t CarriesInto(std::uint64_t g, std::uint64_t p, unsigned char* c) {
  const std::uint64_t x = g | p;
  unsigned long long sum = 0;
  *c = _addcarry_u64(*c, x, g, &sum);
  return sum ^ x ^ g;
}

// out[0, n) = the low n digits of a + b + carry for n a multiple of 64;
// returns the carry out.
__attribute__((noinline)) DIGITEXT_AVX512_TARGET unsigned AddColumnsAvx512(const char* a,
                                                                           const char* b, char* out,
                                                                           std::size_t n,
                                                                           unsigned carry) {
  const __m512i zero = _mm512_set1_epi8('0');
  const __m512i nine = _mm512_set1_epi8('9');
  const __m512i one = _mm512_set1_epi8(1);
  const __m512i ten = _mm512_set1_epi8(10);
  auto c = static_cast<unsigned char>(carry);
  for (std::size_t i = n; i >= 64; i -= 64) {
    // The columns' digit sums as characters, '0' to '0' + 18, rightmost
    // column first.
    const __m512i s = Reverse64(
        _mm512_sub_epi8(_mm512_add_epi8(LoadVector64(a + i - 64), LoadVector64(b + i - 64)), zero));
    const std::uint64_t g = _mm512_cmpgt_epu8_mask(s, nine);
    const std::uint64_t p = _mm512_cmpeq_epi8_mask(s, nine);
    const __mmask64 into = CarriesInto(g, p, &c);
    // Plus the carry into the column, less 10 where that passes '9'.
    const __m512i t = _mm512_mask_add_epi8(s, into, s, one);
    const __m512i digit = _mm512_mask_sub_epi8(t, _mm512_cmpgt_epu8_mask(t, nine), t, ten);
    _mm512_storeu_si512(static_cast<void*>(out + i - 64), Reverse64(digit));
  }
  return c;
}

// out[0, n) = the low n digits of a - b - borrow (modulo 10^n) for n a
// multiple of 64; returns the borrow out.
__attribute__((noinline)) DIGITEXT_AVX512_TARGET unsigned SubtractColumnsAvx512(
    const char* a, const char* b, char* out, std::size_t n, unsigned borrow) {
  const __m512i zero = _mm512_set1_epi8('0');
  const __m512i one = _mm512_set1_epi8(1);
  const __m512i ten = _mm512_set1_epi8(10);
  auto c = static_cast<unsigned char>(borrow);
  for (std::size_t i = n; i >= 64; i -= 64) {
    // The columns' digit differences plus '0', '0' - 9 to '0' + 9 (as bytes
    // without sign, 39 to 57), rightmost column first.
    const __m512i d = Reverse64(
        _mm512_add_epi8(_mm512_sub_epi8(LoadVector64(a + i - 64), LoadVector64(b + i - 64)), zero));
    const std::uint64_t g = _mm512_cmplt_epu8_mask(d, zero);
    const std::uint64_t p = _mm512_cmpeq_epi8_mask(d, zero);
    const __mmask64 into = CarriesInto(g, p, &c);
    // Less the borrow into the column, plus 10 where that falls below '0'.
    const __m512i t = _mm512_mask_sub_epi8(d, into, d, one);
    const __m512i digit = _mm512_mask_add_epi8(t, _mm512_cmplt_epu8_mask(t, zero), t, ten);
    _mm512_storeu_si512(static_cast<void*>(out + i - 64), Reverse64(digit));
  }
  return c;
}

#endif  // DIGITEXT_SCAN_AVX512

}  // namespace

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

unsigned AddColumns(const char* a, const char* b, char* out, std::size_t n,
                    unsigned carry) noexcept {
  std::size_t i = n;
  // The rightmost columns in whole vectors, the widest there are; the rest
  // below.
#if DIGITEXT_SCAN_AVX512
  if (i >= 64 && HasAvx512()) {
    const std::size_t vectors = i & ~std::size_t{63};
    carry =
        AddColumnsAvx512(a + (i - vectors), b + (i - vectors), out + (i - vectors), vectors, carry);
    i -= vectors;
  }
#endif
#if DIGITEXT_SCAN_AVX2
  if (i >= 32 && HasAvx2()) {
    const std::size_t vectors = i & ~std::size_t{31};
    carry =
        AddColumnsAvx2(a + (i - vectors), b + (i - vectors), out + (i - vectors), vectors, carry);
    i -= vectors;
  }
#endif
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
  if (carry == 0 || n == 0) {
    scan::Copy(out, a, n);
    return carry;
  }
  // A carry runs through the 9s at the right end, which become 0s, and
  // stops at the digit left of them.
  const std::size_t nines = scan::RunAtEnd(a, n, '9');
  std::memset(out + (n - nines), '0', nines);
  if (nines == n) return 1;
  const std::size_t stop = n - nines - 1;
  out[stop] = static_cast<char>(a[stop] + 1);
  scan::Copy(out, a, stop);
  return 0;
}

unsigned SubtractColumns(const char* a, const char* b, char* out, std::size_t n,
                         unsigned borrow) noexcept {
  std::size_t i = n;
#if DIGITEXT_SCAN_AVX512
  if (i >= 64 && HasAvx512()) {
    const std::size_t vectors = i & ~std::size_t{63};
    borrow = SubtractColumnsAvx512(a + (i - vectors), b + (i - vectors), out + (i - vectors),
                                   vectors, borrow);
    i -= vectors;
  }
#endif
#if DIGITEXT_SCAN_AVX2
  if (i >= 32 && HasAvx2()) {
    const std::size_t vectors = i & ~std::size_t{31};
    borrow = SubtractColumnsAvx2(a + (i - vectors), b + (i - vectors), out + (i - vectors), vectors,
                                 borrow);
    i -= vectors;
  }
#endif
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
  if (borrow == 0 || n == 0) {
    scan::Copy(out, a, n);
    return borrow;
  }
  // A borrow runs through the 0s at the right end, which become 9s, and
  // stops at the digit left of them.
  const std::size_t zeros = scan::RunAtEnd(a, n, '0');
  std::memset(out + (n - zeros), '9', zeros);
  if (zeros == n) return 1;
  const std::size_t stop = n - zeros - 1;
  out[stop] = static_cast<char>(a[stop] - 1);
  scan::Copy(out, a, stop);
  return 0;
}

}  // namespace digitext::columns
