// The AVX2 rounds of the conversions between digit texts and limbs (see
// limbs.cc), inline so that loops elsewhere can run them beside their own
// work: division by a short divisor reads its dividend and writes its
// quotient a few rounds at a time between its steps. Eight limbs a round,
// each limb one 16-byte lane. Callers compile them inside functions with
// the same target (DIGITEXT_AVX2) and run them only where the processor
// has AVX2 (HasVectorConversions()).
#ifndef DIGITEXT_LIMBS_CONVERT_AVX2_H_
#define DIGITEXT_LIMBS_CONVERT_AVX2_H_

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(DIGITEXT_NO_AVX2)
#define DIGITEXT_CONVERT_AVX2 1
#include <immintrin.h>

#include <cstddef>

#include "digitext/limbs/limbs.h"

#define DIGITEXT_AVX2 __attribute__((target("avx2")))

namespace digitext::limbs::avx2 {

// The 16 characters before a and before b, as the low and the high lane.
DIGITEXT_AVX2 inline __m256i LoadLanes(const char* a, const char* b) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a - 16));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b - 16));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Per lane, the last nine characters d0 .. d8 as four 32-bit groups
// 0, d0, d1d2d3d4, d5d6d7d8: digit pairs by one multiply-add of bytes (the
// seven characters before d0 weighted zero), then fours by one of words.
DIGITEXT_AVX2 inline __m256i DigitGroups(__m256i chars) {
  const __m256i pair_weights = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 1, 10, 1, 10, 1, 10, 1, 10, 1,
                                                0, 0, 0, 0, 0, 0, 0, 1, 10, 1, 10, 1, 10, 1, 10, 1);
  const __m256i digits = _mm256_sub_epi8(chars, _mm256_set1_epi8('0'));
  const __m256i pairs = _mm256_maddubs_epi16(digits, pair_weights);  // below 100
  return _mm256_madd_epi16(pairs, _mm256_set1_epi32(100 | (1 << 16)));
}

// The limbs of two pairs of lanes, x (limbs i and i + 1) and y (i + 2 and
// i + 3), as 64-bit values in the order i, i + 2, i + 1, i + 3.
DIGITEXT_AVX2 inline __m256i CombineGroups(__m256i x, __m256i y) {
  // Words 0, d0, d1..d4, d5..d8 of one limb, then of another; multiplied
  // by 10^4 and 1 in pairs: d0 and the low eight digits.
  const __m256i words = _mm256_packus_epi32(x, y);
  const __m256i halves = _mm256_madd_epi16(words, _mm256_set1_epi32(10000 | (1 << 16)));
  const __m256i top = _mm256_mul_epu32(halves, _mm256_set1_epi64x(100000000));
  return _mm256_add_epi64(top, _mm256_srli_epi64(halves, 32));
}

// Limbs 0 .. 7 of the text ending at e as 64-bit values, in the order 0,
// 2, 1, 3 (low) and 4, 6, 5, 7 (high); the 16 characters that end where
// each limb ends must lie in the text.
struct LimbHalves {
  __m256i low, high;
};

DIGITEXT_AVX2 inline LimbHalves EightLimbValues(const char* e) {
  const __m256i g01 = DigitGroups(LoadLanes(e, e - 9));
  const __m256i g23 = DigitGroups(LoadLanes(e - 18, e - 27));
  const __m256i g45 = DigitGroups(LoadLanes(e - 36, e - 45));
  const __m256i g67 = DigitGroups(LoadLanes(e - 54, e - 63));
  return {CombineGroups(g01, g23), CombineGroups(g45, g67)};
}

// The same limbs in order, one a 32-bit lane.
DIGITEXT_AVX2 inline __m256i EightLimbs(const char* e) {
  const LimbHalves v = EightLimbValues(e);
  // 32-bit limbs 0, 4, 2, 6, 1, 5, 3, 7, put in order.
  const __m256i both = _mm256_or_si256(v.low, _mm256_slli_epi64(v.high, 32));
  return _mm256_permutevar8x32_epi32(both, _mm256_setr_epi32(0, 4, 2, 6, 1, 5, 3, 7));
}

// The same limbs as four pairs, limb 2 j + limb (2 j + 1) B in 64-bit lane j.
DIGITEXT_AVX2 inline __m256i FourPairs(const char* e) {
  const LimbHalves v = EightLimbValues(e);
  const __m256i even = _mm256_permute2x128_si256(v.low, v.high, 0x20);  // 0, 2, 4, 6
  const __m256i odd = _mm256_permute2x128_si256(v.low, v.high, 0x31);   // 1, 3, 5, 7
  return _mm256_add_epi64(even, _mm256_mul_epu32(odd, _mm256_set1_epi64x(kBase)));
}

inline short Word(int v) { return static_cast<short>(v); }

// Writes the eight 32-bit limbs of v as nine digits each, limb i ending 9 i
// characters before e, from the top down. Each limb's store runs seven
// bytes past its nine characters, into the place of the limb below it:
// limb 0's runs seven bytes past e, so what is there must be written after.
//
// Per limb v: q = v div 10^4 by a multiply-high (exact for v < 2^32),
// efgh = v mod 10^4, T = q div 10^4 (q < 10^5, so q div 16 < 6250 fits a
// 16-bit lane, and (q div 16) div 625 is T), abcd = q mod 10^4. Then in 16-
// bit lanes holding 4 abcd and 4 efgh four times, multiply-highs by
// per-lane constants and then by per-lane powers of two (a right shift per
// lane) give abcd div 1000, div 100, div 10 and abcd itself, and so for
// efgh; taking away ten times the lane two below leaves one digit a lane.
// The constants are exact over 0 .. 9,999 (limbs_test.cc runs all of them).
DIGITEXT_AVX2 inline void WriteEightLimbs(__m256i v, char* e) {
  const __m256i by_10000 = _mm256_set1_epi64x(3518437209);  // ceil(2^45 / 10^4)
  const __m256i scale =
      _mm256_setr_epi16(Word(8389), Word(8389), Word(5243), Word(5243), Word(52429), Word(52429),
                        Word(32768), Word(32768), Word(8389), Word(8389), Word(5243), Word(5243),
                        Word(52429), Word(52429), Word(32768), Word(32768));
  const __m256i shift =
      _mm256_setr_epi16(Word(128), Word(128), Word(2048), Word(2048), Word(2048), Word(2048),
                        Word(32768), Word(32768), Word(128), Word(128), Word(2048), Word(2048),
                        Word(2048), Word(2048), Word(32768), Word(32768));
  const __m256i even = _mm256_mul_epu32(v, by_10000);
  const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(v, 32), by_10000);
  const __m256i q =
      _mm256_blend_epi32(_mm256_srli_epi64(even, 45), _mm256_srli_epi64(odd, 13), 0xAA);
  const __m256i efgh = _mm256_sub_epi32(v, _mm256_mullo_epi32(q, _mm256_set1_epi32(10000)));
  const __m256i top = _mm256_srli_epi16(
      _mm256_mulhi_epu16(_mm256_srli_epi32(q, 4), _mm256_set1_epi16(Word(6711))), 6);
  const __m256i abcd = _mm256_sub_epi32(q, _mm256_madd_epi16(top, _mm256_set1_epi32(10000)));
  const __m256i groups = _mm256_slli_epi32(_mm256_or_si256(abcd, _mm256_slli_epi32(efgh, 16)), 2);
  // The eight T as 16-bit words in both lanes.
  const __m256i tops = _mm256_permute4x64_epi64(_mm256_packus_epi32(top, top), 0x88);
  // Round r writes limbs 7 - 2r (lane 0) and 6 - 2r (lane 1). Their bytes
  // come in as a e b f c g d h and the eight T, and go out as T a b c d e
  // f g h.
  for (int r = 0; r < 4; ++r) {
    const int upper = 7 - 2 * r;
    const auto up = static_cast<char>(8 + upper);
    const auto down = static_cast<char>(8 + upper - 1);
    const __m256i order =
        _mm256_setr_epi8(up, 0, 2, 4, 6, 1, 3, 5, 7, -1, -1, -1, -1, -1, -1, -1, down, 0, 2, 4, 6,
                         1, 3, 5, 7, -1, -1, -1, -1, -1, -1, -1);
    const __m256i pick =
        _mm256_setr_epi32(upper, upper, upper, upper, upper - 1, upper - 1, upper - 1, upper - 1);
    const __m256i g = _mm256_permutevar8x32_epi32(groups, pick);
    const __m256i quotients = _mm256_mulhi_epu16(_mm256_mulhi_epu16(g, scale), shift);
    const __m256i digits = _mm256_sub_epi16(
        quotients, _mm256_mullo_epi16(_mm256_bslli_epi128(quotients, 4), _mm256_set1_epi16(10)));
    const __m256i bytes = _mm256_add_epi8(
        _mm256_shuffle_epi8(_mm256_packus_epi16(digits, tops), order), _mm256_set1_epi8('0'));
    char* at = e - static_cast<std::ptrdiff_t>((upper + 1) * 9);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 9), _mm256_extracti128_si256(bytes, 1));
  }
}

}  // namespace digitext::limbs::avx2

#else
#define DIGITEXT_CONVERT_AVX2 0
#endif

#endif  // DIGITEXT_LIMBS_CONVERT_AVX2_H_
