// Texts as failure messages show them, for the tests and the fuzzers alike:
// short texts whole, long ones by their two ends and their length, every
// byte that is not printable ASCII (and the quote and backslash) escaped,
// and labels for calls. No test framework: the fuzzers include it too.
// Test-only: the library never includes it.
#ifndef DIGITEXT_TESTING_SHOW_H_
#define DIGITEXT_TESTING_SHOW_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace digitext::testing {

// Texts up to this long are shown whole; longer ones by this many
// characters at each end.
inline constexpr std::size_t kShownWhole = 48;
inline constexpr std::size_t kShownEnd = 16;

// t's bytes with \xNN for each byte that is not printable ASCII, for '"'
// and for '\\', so that a shown text cannot be mistaken for another.
inline std::string Escape(std::string_view t) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(t.size());
  for (const char c : t) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

// A readable excerpt of a text, in quotes: the whole of a short one; of a
// long one its ends and its length.
inline std::string Show(std::string_view t) {
  if (t.size() <= kShownWhole) return "\"" + Escape(t) + "\"";
  return "\"" + Escape(t.substr(0, kShownEnd)) + "...\" (" + std::to_string(t.size()) +
         " chars, ending \"" + Escape(t.substr(t.size() - kShownEnd)) + "\")";
}

// A label "Name(a, b)" for a call, its texts shown; "Name(a, n)" for a
// count.
inline std::string Call(std::string_view name, std::string_view a, std::string_view b) {
  return std::string(name) + "(" + Show(a) + ", " + Show(b) + ")";
}
inline std::string Call(std::string_view name, std::string_view a, std::int16_t n) {
  return std::string(name) + "(" + Show(a) + ", " + std::to_string(n) + ")";
}

}  // namespace digitext::testing

#endif  // DIGITEXT_TESTING_SHOW_H_
