#include "digitext/arithmetic/internal/columns.h"

#include <cstddef>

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
  scan::Copy(out, a, i);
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
  scan::Copy(out, a, i);
  return borrow;
}

}  // namespace digitext::columns
