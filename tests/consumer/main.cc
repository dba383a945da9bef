// Uses the installed library through its public headers only, and checks a
// few answers: exit status 0 when all are right.
#include <iostream>
#include <string>

#include "digitext/digitext.h"

int main() {
  static_assert(DIGITEXT_VERSION_MAJOR == 1, "built against digitext 1.x");
  int wrong = 0;
  auto expect = [&wrong](const std::string& got, const std::string& want) {
    if (got != want) {
      std::cerr << "got " << got << ", want " << want << '\n';
      ++wrong;
    }
  };
  expect(digitext::Divide("100", "7"), "14");
  expect(digitext::Add("007", "1"), "008");
  expect(digitext::Power("2", "100"), "1267650600228229401496703205376");
  expect(std::to_string(digitext::IsGreater("10", "9")), "-1");
  try {
    static_cast<void>(digitext::Multiply("12", "x"));
    ++wrong;
  } catch (const digitext::TextError& e) {
    if (e.kind() != digitext::TextError::Kind::kNotADigit) ++wrong;
  }
  std::cout << "digitext " << DIGITEXT_VERSION_STRING << (wrong == 0 ? ": ok" : ": WRONG") << '\n';
  return wrong == 0 ? 0 : 1;
}
