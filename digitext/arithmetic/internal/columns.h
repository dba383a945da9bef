// Internal: the digit-column kernels of Add and Subtract. They add and
// subtract digit texts column by column, right to left, the rightmost
// character of a span being its units digit, 8 columns to a 64-bit word.
//
// A "digit span" holds only the characters '0' to '9'; the kernels require
// it and do not check it (the routines check their operands once, at the
// edge). Output spans must not overlap the inputs. Like the scans
// (digitext/text/internal/scan.h) they never read or write outside the
// spans given.
#ifndef DIGITEXT_ARITHMETIC_INTERNAL_COLUMNS_H_
#define DIGITEXT_ARITHMETIC_INTERNAL_COLUMNS_H_

#include <cstddef>

namespace digitext::columns {

// For digit spans: the offset of the first column i whose digits add up to
// something other than 9, or n. The leftmost such column decides whether a
// sum carries out of its top column: a column adding up to 10 or more
// always carries, one adding up to 8 or less never does, and a column of 9
// passes on the carry from below.
std::size_t FirstColumnSumNotNine(const char* a, const char* b, std::size_t n) noexcept;

// For digit spans: out[0, n) = the low n digits of a[0, n) + b[0, n) +
// carry, for a carry of 0 or 1; returns the carry out of the top column (0
// or 1).
unsigned AddColumns(const char* a, const char* b, char* out, std::size_t n,
                    unsigned carry) noexcept;

// For a digit span: out[0, n) = the low n digits of a[0, n) + carry, for a
// carry of 0 or 1; returns the carry out. Once the carry dies the rest of a
// is copied as it stands.
unsigned AddCarry(const char* a, char* out, std::size_t n, unsigned carry) noexcept;

// For digit spans: out[0, n) = the low n digits of a[0, n) - b[0, n) -
// borrow (taken modulo 10^n), for a borrow of 0 or 1; returns the borrow out
// of the top column (1 when a < b + borrow as numbers, else 0).
unsigned SubtractColumns(const char* a, const char* b, char* out, std::size_t n,
                         unsigned borrow) noexcept;

// For a digit span: out[0, n) = the low n digits of a[0, n) - borrow, for a
// borrow of 0 or 1; returns the borrow out. Once the borrow dies the rest of
// a is copied as it stands.
unsigned SubtractBorrow(const char* a, char* out, std::size_t n, unsigned borrow) noexcept;

}  // namespace digitext::columns

#endif  // DIGITEXT_ARITHMETIC_INTERNAL_COLUMNS_H_
