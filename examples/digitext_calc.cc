// digitext-calc: applies one routine of the library to the operands given on
// the command line and prints the result.
//
//   digitext-calc Power 2 1000
//   digitext-calc Divide 100 7
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "digitext/digitext.h"

namespace {

using digitext::TextError;

// How a routine is called: its operands and how its result is printed.
struct Routine {
  const char* name;
  const char* operands;
  int arity;
  std::function<std::string(const char* const* args)> call;
};

std::string Number(std::int16_t v) { return std::to_string(v); }

// A scale count: a whole number that fits in 16 bits, or a usage error.
bool ParseCount(const char* text, std::int16_t* count) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < INT16_MIN || value > INT16_MAX) return false;
  *count = static_cast<std::int16_t>(value);
  return true;
}

template <typename F>
Routine Unary(const char* name, F f) {
  return {name, "A", 1, [f](const char* const* args) { return f(args[0]); }};
}

template <typename F>
Routine Binary(const char* name, const char* operands, F f) {
  return {name, operands, 2, [f](const char* const* args) { return f(args[0], args[1]); }};
}

const Routine kRoutines[] = {
    Unary("Magnitude", [](std::string_view a) { return Number(digitext::Magnitude(a)); }),
    Unary("IsEven", [](std::string_view a) { return Number(digitext::IsEven(a)); }),
    Unary("IsOdd", [](std::string_view a) { return Number(digitext::IsOdd(a)); }),
    Unary("IsZero", [](std::string_view a) { return Number(digitext::IsZero(a)); }),
    Binary("IsEqual", "A B",
           [](std::string_view a, std::string_view b) { return Number(digitext::IsEqual(a, b)); }),
    Binary(
        "IsGreater", "A B",
        [](std::string_view a, std::string_view b) { return Number(digitext::IsGreater(a, b)); }),
    Binary("IsLess", "A B",
           [](std::string_view a, std::string_view b) { return Number(digitext::IsLess(a, b)); }),
    Binary("Add", "A B", digitext::Add),
    Binary("Subtract", "A B", digitext::Subtract),
    Binary("Multiply", "A B", digitext::Multiply),
    Binary("Divide", "A B", digitext::Divide),
    Binary("SmallQuotient", "A B", digitext::SmallQuotient),
    Binary("Remainder", "A B", digitext::Remainder),
    Binary("Power", "BASE EXPONENT", digitext::Power),
    {"ScaleUp", "A N", 2, nullptr},
    {"ScaleDown", "A N", 2, nullptr},
};

void PrintUsage(std::ostream& out) {
  out << "usage: digitext-calc ROUTINE OPERAND...\n\nroutines:\n";
  for (const Routine& r : kRoutines) out << "  " << r.name << ' ' << r.operands << '\n';
  out << "\nexamples:\n"
         "  digitext-calc Add 195 7          prints 202\n"
         "  digitext-calc Divide 100 7       prints 14\n"
         "  digitext-calc Remainder 100 7    prints 2\n"
         "  digitext-calc Power 2 100        prints 1267650600228229401496703205376\n"
         "  digitext-calc ScaleUp 012 2      prints 01200\n"
         "  digitext-calc IsGreater 10 9     prints -1 (true)\n";
}

int UsageError(const std::string& why) {
  std::cerr << "digitext-calc: " << why << " (run without arguments for help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(std::cout);
    return 0;
  }
  const std::string_view name = argv[1];
  for (const Routine& r : kRoutines) {
    if (name != r.name) continue;
    if (argc - 2 != r.arity) {
      return UsageError(std::string(r.name) + " takes " + std::to_string(r.arity) +
                        " operand(s): " + r.operands);
    }
    try {
      if (r.call) {
        std::cout << r.call(argv + 2) << '\n';
        return 0;
      }
      std::int16_t count = 0;
      if (!ParseCount(argv[3], &count)) {
        return UsageError(std::string("the count of ") + r.name +
                          " must be a whole number from -32768 to 32767");
      }
      std::cout << (name == "ScaleUp" ? digitext::ScaleUp(argv[2], count)
                                      : digitext::ScaleDown(argv[2], count))
                << '\n';
      return 0;
    } catch (const TextError& e) {
      std::cerr << "digitext-calc: " << e.what() << '\n';
      return 1;
    }
  }
  return UsageError("unknown routine '" + std::string(name) + "'");
}
