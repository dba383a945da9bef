// Small facts about texts that the fuzzers need to choose and check their
// calls, written plainly and apart from the library they check.
#ifndef DIGITEXT_FUZZ_TEXTS_H_
#define DIGITEXT_FUZZ_TEXTS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace digitext::fuzz {

inline constexpr std::size_t kLimit = 32767;  // the longest text

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool AllDigits(std::string_view t) { return std::all_of(t.begin(), t.end(), IsDigit); }

inline bool AllZeros(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return c == '0'; });
}

// t without its zeros in front, as the routines that work on values see
// it: "007" -> "7", "000" -> "0", "" -> "".
inline std::string_view ValueOf(std::string_view t) {
  const std::size_t first = t.find_first_not_of('0');
  if (first == std::string_view::npos) return t.empty() ? t : t.substr(t.size() - 1);
  return t.substr(first);
}

// x > y for digit texts without zeros in front: longer first, then by
// digits. This is also how IsGreater ranks any two digit texts.
inline bool RanksAbove(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return x.size() > y.size();
  return x > y;
}

// Whether the product of two digit texts without zeros in front, nonzero,
// has la + lb digits (1), one fewer (0), or cannot be told from their
// first nine digits (-1).
inline int FullLengthProduct(std::string_view x, std::string_view y) {
  auto prefix = [](std::string_view t, std::uint64_t* p, int* k) {
    *k = static_cast<int>(std::min<std::size_t>(t.size(), 9));
    *p = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(*k); ++i) {
      *p = *p * 10 + static_cast<std::uint64_t>(t[i] - '0');
    }
  };
  std::uint64_t px = 0, py = 0;
  int kx = 0, ky = 0;
  prefix(x, &px, &kx);
  prefix(y, &py, &ky);
  std::uint64_t bound = 1;
  for (int i = 0; i < kx + ky - 1; ++i) bound *= 10;
  if (px * py >= bound) return 1;
  if ((px + 1) * (py + 1) <= bound) return 0;
  return -1;
}

}  // namespace digitext::fuzz

#endif  // DIGITEXT_FUZZ_TEXTS_H_
