// The physical bars the linear routines are held against: the least that a
// routine taking digit texts and returning a new std::string can do. Each
// makes the result's std::string (its allocation and fill are part of any
// such routine) and makes one pass over the operands' bytes.
//
// The loops are plain so that the compiler vectorises them; on x86-64 they
// are built twice, for AVX2 and for the baseline, and the processor picks
// one at load time, as the C library's memcmp and memcpy pick theirs, so
// that the bar is as fast as the machine allows.
#ifndef DIGITEXT_BENCH_BARS_H_
#define DIGITEXT_BENCH_BARS_H_

#include <cstddef>
#include <cstring>
#include <string>

#if defined(__x86_64__) && defined(__GNUC__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define DIGITEXT_BENCH_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef DIGITEXT_BENCH_CLONES
#define DIGITEXT_BENCH_CLONES
#endif

namespace digitext::bench {

// The loops read the length once: a store through char* could change a
// std::string's length for all the compiler knows, which would keep them
// from vectorising.

DIGITEXT_BENCH_CLONES static inline void ByteSum(char* out, const char* a, const char* b,
                                                 std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(a[i] + b[i] - '0');
}

DIGITEXT_BENCH_CLONES static inline void ByteDifference(char* out, const char* a, const char* b,
                                                        std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(a[i] - b[i] + '0');
}

DIGITEXT_BENCH_CLONES static inline bool AllZeroBytes(const char* a, std::size_t n) {
  unsigned char any = 0;
  for (std::size_t i = 0; i < n; ++i) any = static_cast<unsigned char>(any | (a[i] ^ '0'));
  return any == 0;
}

// Add's bar: the digits of a and b (a the longer) summed column by column
// without carries, into a text one longer than a; a's columns beyond b's
// are copied.
static inline std::string PassSum(const std::string& a, const std::string& b) {
  const std::size_t n = b.size();
  const std::size_t ahead = a.size() - n;
  std::string out(a.size() + 1, '0');
  std::memcpy(out.data() + 1, a.data(), ahead);
  ByteSum(out.data() + 1 + ahead, a.data() + ahead, b.data(), n);
  return out;
}

// Subtract's bar: the same with differences, into a text as long as a.
static inline std::string PassDifference(const std::string& a, const std::string& b) {
  const std::size_t n = b.size();
  const std::size_t ahead = a.size() - n;
  std::string out(a.size(), '0');
  std::memcpy(out.data(), a.data(), ahead);
  ByteDifference(out.data() + ahead, a.data() + ahead, b.data(), n);
  return out;
}

// IsZero's bar: whether every byte is '0', all of them read.
static inline bool PassAllZeros(const std::string& a) { return AllZeroBytes(a.data(), a.size()); }

}  // namespace digitext::bench

#endif  // DIGITEXT_BENCH_BARS_H_
