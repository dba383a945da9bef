// Internal: the scans that the digit tests, the operand checks and the
// linear arithmetic are made of. They work on raw spans of 8-bit
// characters, several at a time (16 with SSE2 on x86-64, 8 in a 64-bit word
// elsewhere), never read or write outside the spans given, and know nothing
// of routines, operands or errors. Positions are 0-based offsets into the
// span.
#ifndef DIGITEXT_TEXT_INTERNAL_SCAN_H_
#define DIGITEXT_TEXT_INTERNAL_SCAN_H_

#include <cstddef>

namespace digitext::scan {

// Whether c is one of the characters '0' to '9'.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The offset of the first character of p[0, n) that is not '0' to '9', or
// n when there is none.
std::size_t FirstNonDigit(const char* p, std::size_t n) noexcept;

// The offset of the first character of p[0, n) other than c, or n.
std::size_t FirstNotEqual(const char* p, std::size_t n, char c) noexcept;

// The offset of the first i with a[i] != b[i] in [0, n), or n.
std::size_t FirstDifference(const char* a, const char* b, std::size_t n) noexcept;

// The offset of the first i in [0, n) with a[i] != b[i] or a[i] not '0' to
// '9', or n: where an ordering of two digit texts of one length is settled,
// or must stop at a character that is not a digit.
std::size_t FirstDifferenceOrNonDigit(const char* a, const char* b, std::size_t n) noexcept;

// The number of characters at the end of p[0, n) equal to c: n - 1 - the
// offset of the last other character, or n when there is none.
std::size_t RunAtEnd(const char* p, std::size_t n, char c) noexcept;

// out[0, n) = a[0, n), for spans that do not overlap. On x86-64 a vector
// loop rather than the C library's memcpy, which for copies of a few KiB
// and more can switch to "rep movsb": on some processors that runs 20 to 40
// times slower when the destination lies just after the source modulo
// 4 KiB (measured on AMD EPYC with glibc 2.36), a layout the heap hands out
// for texts as readily as any other.
void Copy(char* out, const char* a, std::size_t n) noexcept;

}  // namespace digitext::scan

#endif  // DIGITEXT_TEXT_INTERNAL_SCAN_H_
