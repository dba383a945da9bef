// Internal: the scanning and column kernels that the digit tests, the
// operand checks and the linear arithmetic are made of. They work on raw
// spans of 8-bit characters, several at a time (16 with SSE2 on x86-64, 8 in
// a 64-bit word elsewhere), never read or write outside the spans given, and
// know nothing of routines, operands or errors.
//
// Positions are 0-based offsets into the span. A "digit span" holds only the
// characters '0' to '9'; the column kernels require it and do not check it
// (the routines check their operands once, at the edge). The column kernels
// work right to left, the rightmost character of a span being its units
// digit, and their output spans must not overlap their inputs.
#ifndef DIGITEXT_TEXT_SCAN_H_
#define DIGITEXT_TEXT_SCAN_H_

#include <cstddef>

namespace digitext::scan {

// The offset of the first character of p[0, n) that is not '0' to '9', or
// n when there is none.
std::size_t FirstNonDigit(const char* p, std::size_t n) noexcept;

// The offset of the first character of p[0, n) other than c, or n.
std::size_t FirstNotEqual(const char* p, std::size_t n, char c) noexcept;

// The offset of the first i with a[i] != b[i] in [0, n), or n.
std::size_t FirstDifference(const char* a, const char* b, std::size_t n) noexcept;

// For digit spans: the offset of the first column i whose digits add up to
// something other than 9, or n. The leftmost such column decides whether a
// sum carries out of its top column: a column adding up to 10 or more
// always carries, one adding up to 8 or less never does, and a column of 9
// passes on the carry from below.
std::size_t FirstColumnSumNotNine(const char* a, const char* b, std::size_t n) noexcept;

// out[0, n) = a[0, n), for spans that do not overlap. On x86-64 a vector
// loop rather than the C library's memcpy, which for copies of a few KiB
// and more can switch to "rep movsb": on some processors that runs 20 to 40
// times slower when the destination lies just after the source modulo
// 4 KiB (measured on AMD EPYC with glibc 2.36), a layout the heap hands out
// for texts as readily as any other.
void Copy(char* out, const char* a, std::size_t n) noexcept;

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

}  // namespace digitext::scan

#endif  // DIGITEXT_TEXT_SCAN_H_
