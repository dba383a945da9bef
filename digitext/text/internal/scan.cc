#include "digitext/text/internal/scan.h"

#include <cstddef>
#include <cstring>

#include "digitext/text/internal/words.h"

namespace digitext::scan {

using namespace words;  // NOLINT(google-build-using-namespace): the kernels' own vocabulary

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

std::size_t FirstDifferenceOrNonDigit(const char* a, const char* b, std::size_t n) noexcept {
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

}  // namespace digitext::scan
