// Test support for the span kernels (the scans and the digit-column
// kernels): spans alone in heap blocks of exactly their size, so that a read
// or write past either end shows up under the address sanitizer; outputs
// between guard bytes that must come back unchanged; and the loop over every
// length and alignment the kernels' tests run. Test-only.
#ifndef DIGITEXT_TESTING_SPANS_H_
#define DIGITEXT_TESTING_SPANS_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace digitext::testing {

// Every length from 0 to this (empty, shorter than a word, shorter than a
// vector, a few 64-character rounds and their tails) at every alignment
// below kAlignments.
inline constexpr std::size_t kMaxSpanLength = 70;
inline constexpr std::size_t kAlignments = 16;

// A span of n characters at a chosen alignment, alone in a heap block of
// exactly its size.
class Span {
 public:
  Span(std::size_t n, std::size_t alignment)
      : block_(new char[alignment + n]), data_(block_.get() + alignment), size_(n) {}
  Span(const std::string& text, std::size_t alignment) : Span(text.size(), alignment) {
    if (!text.empty()) std::memcpy(data_, text.data(), text.size());
  }
  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> block_;
  char* data_;
  std::size_t size_;
};

// An output span of n characters between guard bytes.
class Output {
 public:
  static constexpr std::size_t kGuard = 16;
  static constexpr char kGuardByte = '\x5a';
  Output(std::size_t n, std::size_t alignment)
      : block_(kGuard + alignment + n + kGuard, kGuardByte),
        offset_(kGuard + alignment),
        size_(n) {}
  char* data() { return block_.data() + offset_; }
  std::string text() const { return std::string(block_.data() + offset_, size_); }
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < block_.size(); ++i) {
      if ((i < offset_ || i >= offset_ + size_) && block_[i] != kGuardByte) return false;
    }
    return true;
  }

 private:
  std::vector<char> block_;
  std::size_t offset_;
  std::size_t size_;
};

// n random digit characters.
inline std::string RandomSpanDigits(std::mt19937& rng, std::size_t n) {
  std::string t(n, '0');
  for (char& c : t) c = static_cast<char>('0' + rng() % 10);
  return t;
}

// Runs check(n, alignment) for every length and alignment.
template <typename Check>
void ForEachLengthAndAlignment(Check check) {
  for (std::size_t n = 0; n <= kMaxSpanLength; ++n) {
    for (std::size_t alignment = 0; alignment < kAlignments; ++alignment) {
      SCOPED_TRACE(::testing::Message() << "length " << n << ", alignment " << alignment);
      check(n, alignment);
    }
  }
}

}  // namespace digitext::testing

#endif  // DIGITEXT_TESTING_SPANS_H_
