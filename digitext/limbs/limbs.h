// The fast engine's number: an unsigned integer held as limbs of nine
// decimal digits, least significant first. Decimal limbs make the way in
// from a digit text and back out linear: nine characters are one limb.
//
// Kernels take (pointer, length) spans. A span is normalized when its top
// limb is not zero; zero is the empty span.
#ifndef DIGITEXT_LIMBS_LIMBS_H_
#define DIGITEXT_LIMBS_LIMBS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace digitext::limbs {

using Limb = std::uint32_t;        // 0 .. kBase - 1
using DoubleLimb = std::uint64_t;  // holds a product of two limbs plus two limbs

inline constexpr Limb kBase = 1'000'000'000;
inline constexpr std::size_t kDigitsPerLimb = 9;

// An owned number; normalized unless a function says otherwise.
using Natural = std::vector<Limb>;

// The length of p[0..n) without its zero limbs at the top.
inline std::size_t NormalizedLength(const Limb* p, std::size_t n) {
  while (n > 0 && p[n - 1] == 0) --n;
  return n;
}

inline void Normalize(Natural& x) { x.resize(NormalizedLength(x.data(), x.size())); }

// How many limbs hold a number of up to n digits.
constexpr std::size_t LimbsFor(std::size_t n) { return (n + kDigitsPerLimb - 1) / kDigitsPerLimb; }

// ---- Digit texts in and out ---------------------------------------------------
//
// Long texts go through vector loops where the processor has them (AVX2 on
// x86-64, chosen at run time), short ones and other processors through
// word-at-a-time loops; both give the same limbs and the same characters.

// The number a text of digits "0".."9" stands for; zeros in front and the
// empty text give what their value gives. The text is not checked.
Natural FromDigits(std::string_view digits);

// The same, written to out (room for LimbsFor(digits.size()) limbs);
// returns the normalized length.
std::size_t FromDigits(std::string_view digits, Limb* out);

// How many decimal digits the normalized span p[0..n) has; 0 for zero.
std::size_t DigitCount(const Limb* p, std::size_t n);

// The digits of p[0..n), most significant first, written right-aligned into
// out[0..width) with "0" filling the left. p[0..n) must be normalized and
// width at least DigitCount(p, n).
void WriteDigits(const Limb* p, std::size_t n, char* out, std::size_t width);

// The same as a text of width characters. ToDigits(zero, 0) is the empty
// text.
std::string ToDigits(const Limb* p, std::size_t n, std::size_t width);

// The canonical text: no zeros in front, "0" for zero.
std::string ToCanonicalDigits(const Limb* p, std::size_t n);
inline std::string ToCanonicalDigits(const Natural& x) {
  return ToCanonicalDigits(x.data(), x.size());
}

// FromDigits and WriteDigits by the word-at-a-time loops alone, whatever
// the processor, so that tests can hold the vector loops against them.
std::size_t FromDigitsPortable(std::string_view digits, Limb* out);
void WriteDigitsPortable(const Limb* p, std::size_t n, char* out, std::size_t width);
// WriteDigits with the AVX2 rounds alone, never the AVX-512 ones, so that
// tests can hold the two vector loops against each other.
void WriteDigitsAvx2(const Limb* p, std::size_t n, char* out, std::size_t width);

// Whether FromDigits and WriteDigits take the vector loops on this
// processor (for tests, which say what they covered).
bool HasVectorConversions();

// A stretch of limbs at a time, for loops that read a text and write one
// as they go (division by a short divisor, from the top down), so that the
// conversions overlap their work. Limb i of a text is the nine characters
// that end 9 i before its end (fewer for the top limb, none above it).
//
// out[0 .. hi - lo) = limbs [lo, hi) of the digit text (zero above it).
void ReadLimbs(std::string_view digits, std::size_t lo, std::size_t hi, Limb* out);
// Writes p[0 .. hi - lo) as limbs [lo, hi) of the text out[0..width), nine
// digits each, zeros in front included; of a limb the text's start cuts,
// only the digits inside (those outside must be zero), and nothing of the
// limbs wholly outside (zero too). For lo >= 1 the first seven characters
// of limb lo - 1's place may be overwritten: write it after.
void WriteLimbs(const Limb* p, std::size_t lo, std::size_t hi, char* out, std::size_t width);

// ---- Words of eighteen digits ----------------------------------------------------
//
// Short operands also go in and out as 64-bit words of eighteen digits, a
// pair of limbs each (word = high limb * kBase + low limb), least
// significant first: the division of short texts works on them.

inline constexpr std::size_t kDigitsPerWord = 2 * kDigitsPerLimb;

// How many words hold a number of up to n digits.
constexpr std::size_t WordsFor(std::size_t n) { return (n + kDigitsPerWord - 1) / kDigitsPerWord; }

// The words of a text of digits "0".."9", WordsFor(digits.size()) of them
// written to out and that count returned; a text with a zero in front gives
// a zero word on top. The text is not checked.
std::size_t ReadWords(std::string_view digits, std::uint64_t* out);

// How many decimal digits the normalized words p[0..n) have; 0 for zero.
std::size_t WordDigitCount(const std::uint64_t* p, std::size_t n);

// The digits of the normalized words p[0..n), n >= 1, most significant
// first: exactly WordDigitCount(p, n) characters written from out on.
void WriteWords(const std::uint64_t* p, std::size_t n, char* out);
// The same, for a caller that has the count already: digits must be
// WordDigitCount(p, n).
void WriteWords(const std::uint64_t* p, std::size_t n, char* out, std::size_t digits);

// ---- Comparison ----------------------------------------------------------------

// -1, 0 or 1 as a is less than, equal to or greater than b (normalized).
int Compare(const Limb* a, std::size_t na, const Limb* b, std::size_t nb);

// The same for two spans of n limbs each, zero limbs on top allowed.
int CompareN(const Limb* a, const Limb* b, std::size_t n);

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_LIMBS_H_
