/*
 * Finds the first character of a span that is not a digit, differs from a given one or differs
 * from a second text, measures the run of one character at a span's end, and copies spans. Each
 * forward scan is a small rule that yields nonzero bytes where characters are marked; the loops in
 * words.h step it along and turn the first nonzero byte into an offset. The public functions pick
 * the widest loop that the length and processor allow, then fall back to vectors of 16, words of 8
 * and single characters. No state is kept between calls, and a scan that finds nothing returns n.
 */
#include "digitext/text/internal/scan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digitext/text/internal/words.h"

namespace digitext::scan {

using namespace words;  // NOLINT(google-build-using-namespace): the kernels' own vocabulary

#if DIGITEXT_SCAN_AVX2
namespace {

// The marks of each scan, 32 characters at a time.
struct NonDigitsAt {
  const char* p;
  DIGITEXT_AVX2_TARGET __m256i operator()(std::size_t i) const {
    return NonDigitMarks32(LoadVector32(p + i));
  }
};

// XOR leaves a zero byte only where the character equals c, so one differing bit is enough for a
// mark. This holds for every byte value, NUL and those above 127 included.
struct OthersAt {
  const char* p;
  char c;
  DIGITEXT_AVX2_TARGET __m256i operator()(std::size_t i) const {
    return _mm256_xor_si256(LoadVector32(p + i), _mm256_set1_epi8(c));
  }
};

struct DifferencesAt {
  const char* a;
  const char* b;
  DIGITEXT_AVX2_TARGET __m256i operator()(std::size_t i) const {
    return _mm256_xor_si256(LoadVector32(a + i), LoadVector32(b + i));
  }
};

struct DifferencesOrNonDigitsAt {
  const char* a;
  const char* b;
  DIGITEXT_AVX2_TARGET __m256i operator()(std::size_t i) const {
    // Testing a alone for digits is enough. With '5' against 'x' the XOR already marks the place,
    // and with 'x' in both texts the XOR is zero but the digit test of a marks it.
    const __m256i x = LoadVector32(a + i);
    return _mm256_or_si256(_mm256_xor_si256(x, LoadVector32(b + i)), NonDigitMarks32(x));
  }
};

// The scans of at least 32 characters, in AVX2 (noinline: callers without
// the target must not inline them).
__attribute__((noinline)) DIGITEXT_AVX2_TARGET std::size_t FirstNonDigitAvx2(const char* p,
                                                                             std::size_t n) {
  // Needs n >= 32, which the caller checks: the tail of Scan32 loads at n - 32, and for a shorter
  // span that unsigned offset would wrap round.
  return Scan32(n, NonDigitsAt{p});
}

__attribute__((noinline)) DIGITEXT_AVX2_TARGET std::size_t FirstNotEqualAvx2(const char* p,
                                                                             std::size_t n,
                                                                             char c) {
  return Scan32(n, OthersAt{p, c});
}

__attribute__((noinline)) DIGITEXT_AVX2_TARGET std::size_t FirstDifferenceAvx2(const char* a,
                                                                               const char* b,
                                                                               std::size_t n) {
  return Scan32(n, DifferencesAt{a, b});
}

__attribute__((noinline)) DIGITEXT_AVX2_TARGET std::size_t FirstDifferenceOrNonDigitAvx2(
    const char* a, const char* b, std::size_t n) {
  return Scan32(n, DifferencesOrNonDigitsAt{a, b});
}

}  // namespace
#endif  // DIGITEXT_SCAN_AVX2

#if DIGITEXT_SCAN_AVX512
namespace {

// The marks of each scan, 64 characters at a time.
struct NonDigitMarksAt {
  const char* p;
  DIGITEXT_AVX512_TARGET __m512i operator()(std::size_t i) const {
    return NonDigitMarks64(LoadVector64(p + i));
  }
};

struct OthersMarksAt {
  const char* p;
  char c;
  DIGITEXT_AVX512_TARGET __m512i operator()(std::size_t i) const {
    return _mm512_xor_si512(LoadVector64(p + i), _mm512_set1_epi8(c));
  }
};

struct DifferencesMarksAt {
  const char* a;
  const char* b;
  DIGITEXT_AVX512_TARGET __m512i operator()(std::size_t i) const {
    return _mm512_xor_si512(LoadVector64(a + i), LoadVector64(b + i));
  }
};

struct DifferencesOrNonDigitsMarksAt {
  const char* a;
  const char* b;
  DIGITEXT_AVX512_TARGET __m512i operator()(std::size_t i) const {
    // The constant is a truth table indexed by the bits x, y, z as 4x + 2y + z. In 0xbe only bits
    // 0 and 6 are clear, the cases where x equals y and z is 0, so just an equal digit goes
    // unmarked.
    const __m512i x = LoadVector64(a + i);
    // 0xbe: (x ^ y) | z.
    return _mm512_ternarylogic_epi64(x, LoadVector64(b + i), NonDigitMarks64(x), 0xbe);
  }
};

__attribute__((noinline)) DIGITEXT_AVX512_TARGET std::size_t FirstNonDigitAvx512(const char* p,
                                                                                 std::size_t n) {
  // p is passed twice: inside the functor as the text to mark, and on its own as the address whose
  // 64-byte boundaries the loads follow. Needs n >= 64, since the first and last loads take 64
  // characters each.
  return Scan64(n, p, NonDigitMarksAt{p});
}

__attribute__((noinline)) DIGITEXT_AVX512_TARGET std::size_t FirstNotEqualAvx512(const char* p,
                                                                                 std::size_t n,
                                                                                 char c) {
  return Scan64(n, p, OthersMarksAt{p, c});
}

__attribute__((noinline)) DIGITEXT_AVX512_TARGET std::size_t FirstDifferenceAvx512(const char* a,
                                                                                   const char* b,
                                                                                   std::size_t n) {
  // The steps follow the boundaries of a. b is read at the same offsets, so its loads line up with
  // cache lines only when both texts start at the same place within a line.
  return Scan64(n, a, DifferencesMarksAt{a, b});
}

__attribute__((noinline)) DIGITEXT_AVX512_TARGET std::size_t FirstDifferenceOrNonDigitAvx512(
    const char* a, const char* b, std::size_t n) {
  return Scan64(n, a, DifferencesOrNonDigitsMarksAt{a, b});
}

}  // namespace
#endif  // DIGITEXT_SCAN_AVX512

std::size_t FirstNonDigit(const char* p, std::size_t n) noexcept {
#if DIGITEXT_SCAN_AVX512
  // The widest code comes first, and the length is tested before the processor. A span of 32 to 63
  // characters goes on to the AVX2 test even where AVX-512 is present, because Scan64 cannot take
  // it.
  if (n >= 64 && HasAvx512()) return FirstNonDigitAvx512(p, n);
#endif
#if DIGITEXT_SCAN_AVX2
  if (n >= 32 && HasAvx2()) return FirstNonDigitAvx2(p, n);
#endif
  // The three rules must mark the same characters, as the length alone decides which is used:
  // marked_at below 8, marks_at from 8, and vector_marks_at from 16 where SSE2 is built in. For n
  // = 13 the words are read at offsets 0 and 5, the second overlapping the first by three
  // characters.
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
#if DIGITEXT_SCAN_AVX512
  if (n >= 64 && HasAvx512()) return FirstNotEqualAvx512(p, n, c);
#endif
#if DIGITEXT_SCAN_AVX2
  if (n >= 32 && HasAvx2()) return FirstNotEqualAvx2(p, n, c);
#endif
  // With c in all 8 bytes, the XOR below is zero exactly in the bytes that equal c: for c = '0', a
  // '1' gives 0x31 ^ 0x30 = 0x01.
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
#if DIGITEXT_SCAN_AVX512
  if (n >= 64 && HasAvx512()) return FirstDifferenceAvx512(a, b, n);
#endif
#if DIGITEXT_SCAN_AVX2
  if (n >= 32 && HasAvx2()) return FirstDifferenceAvx2(a, b, n);
#endif
  auto marked_at = [a, b](std::size_t i) { return a[i] != b[i]; };
  // Both words must be loaded in the same order, the text order, so that the lowest nonzero byte
  // of the XOR is the earliest difference.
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

std::size_t FirstDifferenceOrNonDigit(const char* a, const char* b, std::size_t n) noexcept {
#if DIGITEXT_SCAN_AVX512
  if (n >= 64 && HasAvx512()) return FirstDifferenceOrNonDigitAvx512(a, b, n);
#endif
#if DIGITEXT_SCAN_AVX2
  if (n >= 32 && HasAvx2()) return FirstDifferenceOrNonDigitAvx2(a, b, n);
#endif
  auto marked_at = [a, b](std::size_t i) { return a[i] != b[i] || !IsDigit(a[i]); };
  auto marks_at = [a, b](std::size_t i) {
    const Word x = LoadInTextOrder(a + i);
    return (x ^ LoadInTextOrder(b + i)) | NonDigitMarks(x);
  };
#if DIGITEXT_SCAN_SSE2
  auto vector_marks_at = [a, b](std::size_t i) {
    const __m128i x = LoadVector(a + i);
    return _mm_or_si128(_mm_xor_si128(x, LoadVector(b + i)), NonDigitMarks(x));
  };
  return Scan(n, marked_at, marks_at, vector_marks_at);
#else
  return Scan(n, marked_at, marks_at);
#endif
}

#if DIGITEXT_SCAN_AVX2
namespace {

// RunAtEnd over whole vectors from p[i] down; returns how many characters
// before p + i match too (i, when all do), leaving *i at the vector where
// the run stops.
__attribute__((noinline)) DIGITEXT_AVX2_TARGET std::size_t RunAtEndAvx2(const char* p,
                                                                        std::size_t* i, char c) {
  const __m256i cs = _mm256_set1_epi8(c);
  // Reaching the end of the loop means fewer than 32 characters are left and all those above *i
  // match. A mismatch returns from inside with *i still at least 32, and that is how RunAtEnd
  // tells the two outcomes apart.
  for (; *i >= 32; *i -= 32) {
    // Bit 31 stands for the character just before p + *i. If only the last four match, equal is
    // 0xf0000000, its complement is 28 bits wide, and the result is 32 - 28 = 4.
    const auto equal = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(LoadVector32(p + *i - 32), cs)));
    // The matches at the top end of the vector, its last characters.
    if (equal != 0xffffffffu) return 32 - bits::BitWidth(~equal & 0xffffffffu);
  }
  return 0;
}

}  // namespace
#endif  // DIGITEXT_SCAN_AVX2

std::size_t RunAtEnd(const char* p, std::size_t n, char c) noexcept {
  std::size_t i = n;  // p[i, n) is all c
#if DIGITEXT_SCAN_AVX2
  if (n >= 32 && HasAvx2()) {
    const std::size_t more = RunAtEndAvx2(p, &i, c);
    // The run ended inside a vector. For n = 100 with the last 40 equal to c, one whole vector
    // brings i to 68, the next gives 8 more, and the result is 100 - 68 + 8 = 40. With i below 32
    // the loops below carry on from there.
    if (i >= 32) return n - i + more;
  }
#endif
  const Word cs = Broadcast(static_cast<unsigned char>(c));
  for (; i >= 8; i -= 8) {
    // In text order the last character is the top byte.
    const Word others = LoadInTextOrder(p + i - 8) ^ cs;
    // The zero bits above the highest set bit, in whole bytes, are the matches at the end of the
    // word. If the highest nonzero byte is byte 5 with value 0x05, the width is 43 and (64 - 43) /
    // 8 = 2; the division drops the zero bits inside the mismatching byte itself.
    if (others != 0) return n - i + (64 - bits::BitWidth(others)) / 8;
  }
  // Fewer than 8 characters are left, too few for a word without reading before p. Testing i first
  // keeps p[-1] from being read when the whole span matches or is empty.
  for (; i > 0 && p[i - 1] == c; --i) {
  }
  return n - i;
}

void Copy(char* out, const char* a, std::size_t n) noexcept {
#if DIGITEXT_SCAN_SSE2
  // Shorter copies go to memcpy, because the closing store at n - 16 needs at least 16 characters.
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
    // For n = 100 the round above copies 64, this loop takes i to 96, and the closing store writes
    // offsets 84 to 99.
    for (; i + 16 <= n; i += 16) StoreVector(out + i, LoadVector(a + i));
    // The last 16 again, overlapping: the same characters to the same places.
    if (i < n) StoreVector(out + n - 16, LoadVector(a + n - 16));
    return;
  }
#endif
  // memcpy requires valid pointers even for a size of 0, so the test lets an empty span come with
  // null ones.
  if (n != 0) std::memcpy(out, a, n);
}

}  // namespace digitext::scan
