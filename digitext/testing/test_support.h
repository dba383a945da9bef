// Helpers shared by the digitext tests: a check that a call raises the
// right TextError, and test texts, random ones included; texts in failure
// messages come from show.h. Test-only: the library never includes it.
#ifndef DIGITEXT_TESTING_TEST_SUPPORT_H_
#define DIGITEXT_TESTING_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "digitext/testing/show.h"
#include "digitext/text/text.h"

namespace digitext {
namespace testing {

// The longest text the library accepts, as a size for building test texts.
inline constexpr std::size_t kMax = 32767;

// ---------------------------------------------------------------------------
// Errors

namespace internal {

inline ::testing::AssertionResult RaisesNamed(const std::function<void()>& f, TextError::Kind kind,
                                              const std::string_view* names, std::size_t count) {
  try {
    f();
  } catch (const TextError& e) {
    const std::string_view message = e.what();
    if (e.kind() != kind) {
      return ::testing::AssertionFailure() << "raised " << KindName(e.kind()) << " (\"" << message
                                           << "\"), expected " << KindName(kind);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view name = names[i];
      if (message.size() > name.size() + 1 && message.substr(0, name.size()) == name &&
          message[name.size()] == ':') {
        return ::testing::AssertionSuccess();
      }
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "message \"" << message << "\" does not start with ";
    for (std::size_t i = 0; i < count; ++i) {
      failure << (i == 0 ? "\"" : " or \"") << names[i] << ":\"";
    }
    return failure << " and a word on what went wrong";
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "threw something else than TextError: " << e.what();
  }
  return ::testing::AssertionFailure() << "returned normally, expected " << KindName(kind);
}

}  // namespace internal

// Runs f and checks that it throws a TextError of the given kind whose
// message starts with the name of the routine or service followed by ":"
// and says something after it. Where the error may come from an inner
// routine or service, any of several names will do.
inline ::testing::AssertionResult Raises(const std::function<void()>& f, TextError::Kind kind,
                                         std::string_view name) {
  return internal::RaisesNamed(f, kind, &name, 1);
}
inline ::testing::AssertionResult Raises(const std::function<void()>& f, TextError::Kind kind,
                                         std::initializer_list<std::string_view> names) {
  return internal::RaisesNamed(f, kind, names.begin(), names.size());
}
inline ::testing::AssertionResult Raises(const std::function<void()>& f, TextError::Kind kind,
                                         const std::vector<std::string_view>& names) {
  return internal::RaisesNamed(f, kind, names.data(), names.size());
}

// ---------------------------------------------------------------------------
// Test texts

// n copies of the character c.
inline std::string Chars(std::size_t n, char c) { return std::string(n, c); }

// n random digits, any of them "0", the first included.
template <typename Engine>
std::string RandomDigits(Engine& rng, std::size_t n) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string t(n, '0');
  for (char& c : t) c = static_cast<char>('0' + digit(rng));
  return t;
}

// n random digits with no zero in front: the first is "1" to "9".
template <typename Engine>
std::string RandomNumber(Engine& rng, std::size_t n) {
  std::string t = RandomDigits(rng, n);
  std::uniform_int_distribution<int> digit(0, 9);
  if (n > 0) t[0] = static_cast<char>('1' + digit(rng) % 9);
  return t;
}

// A random digit text of length characters, the same for the same seed: the
// first zeros characters are "0" (all of them when zeros >= length), the
// rest a number with no zero in front.
inline std::string RandomDigitText(std::uint32_t seed, std::size_t length, std::size_t zeros = 0) {
  std::mt19937 rng(seed);
  if (zeros >= length) return std::string(length, '0');
  return std::string(zeros, '0') + RandomNumber(rng, length - zeros);
}

// A value of the given count of random decimal digits (some of them may be
// zeros in front, so its text can be shorter). Up to 19 digits fit.
inline std::uint64_t RandomValue(std::mt19937_64& rng, int digits) {
  std::uint64_t v = 0;
  for (int i = 0; i < digits; ++i) v = v * 10 + rng() % 10;
  return v;
}

}  // namespace testing
}  // namespace digitext

#endif  // DIGITEXT_TESTING_TEST_SUPPORT_H_
