// digitext-calc: applies one routine of the library to the operands given on
// the command line and prints the result.
//
//   digitext-calc Power 2 1000
//   digitext-calc Divide 100 7
//   digitext-calc --unbounded Multiply @a.txt @b.txt > product.txt
//
// Exit status: 0 when the result is printed, 1 when the routine raises a
// TextError, 2 for a usage error, 3 when an operand cannot be read or the
// result cannot be written, 4 when memory runs out.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "digitext/digitext.h"

namespace {

using digitext::TextError;
namespace u = digitext::unbounded;

// The numbers are part of the command's interface and also appear in the text PrintUsage prints,
// so the two must change together. Run returns kPrinted, main alone returns kOutOfMemory, and the
// other three travel inside a thrown Failure.
enum ExitStatus {
  kPrinted = 0,
  kTextError = 1,
  kUsageError = 2,
  kInputOutputError = 3,
  kOutOfMemory = 4,
};

// A failure that ends the program with a message and a status.
struct Failure {
  ExitStatus status;
  std::string message;
};

// A count: an optional '-' and one or more digits, nothing else, that Count
// can hold. Returns false for anything else.
template <typename Count>
bool ParseCount(std::string_view text, Count* count) {
  using Range = std::numeric_limits<Count>;
  // For an unsigned Count the sign is still accepted here, but the bound below is then 0, so "-0"
  // parses as 0 and "-1" is refused.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // Reached by an empty text and by a lone "-", neither of which has a digit.
  if (text.empty()) return false;
  // The largest magnitude: of the largest count, or of the least for a
  // negative one (0 when Count has no negative values).
  const auto largest = static_cast<std::uint64_t>(Range::max());
  // The extra one admits the least value of a signed type: for std::int16_t, "-32768" passes while
  // "32768" does not.
  const std::uint64_t bound = !negative ? largest : Range::is_signed ? largest + 1 : 0;
  std::uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, so v never passes bound and cannot wrap around, even when
    // bound is the largest 64-bit value. With bound 32,767, v = 3276 may take a 7 (7 > 7 is false)
    // but not an 8; leading zeros leave v at 0 and are harmless.
    if (v > bound / 10 || (v == bound / 10 && digit > bound % 10)) return false;
    v = v * 10 + digit;
  }
  *count = negative ? static_cast<Count>(-static_cast<std::int64_t>(v)) : static_cast<Count>(v);
  return true;
}

// The wording for the error message in Scale. The bounded range is written out by hand and has to
// match the std::int16_t that Routines gives the bounded scaling calls.
std::string CountRange(bool unbounded) {
  return unbounded ? "from 0 to " + std::to_string(std::numeric_limits<std::size_t>::max())
                   : "from -32768 to 32767";
}

// How a routine is called, bounded and unbounded, on its operand texts.
using Call = std::function<std::string(const std::vector<std::string>& operands)>;

// One row of the table that drives the program: Run matches name, checks arity, then picks one of
// the two calls, and PrintUsage lists name and operands.
struct Routine {
  const char* name;
  const char* operands;
  // The calls index their operands without a check of their own, so this must cover the highest
  // index they use.
  int arity;
  Call bounded;
  Call unbounded;
};

// Tests and Magnitude give a number rather than a text; this turns it into the printed form, so a
// true of -1 prints as "-1".
std::string Number(std::int64_t v) { return std::to_string(v); }

template <typename F>
Call Unary(F f) {
  return [f](const std::vector<std::string>& x) { return Number(f(x[0])); };
}

template <typename F>
Call Test(F f) {
  return [f](const std::vector<std::string>& x) { return Number(f(x[0], x[1])); };
}

template <typename F>
Call Binary(F f) {
  return [f](const std::vector<std::string>& x) { return f(x[0], x[1]); };
}

// ScaleUp and ScaleDown: a text and a count of the routine's type.
template <typename Count, typename F>
Call Scale(const char* name, bool unbounded, F f) {
  // The name is captured as a pointer, which stays valid because the table passes string literals.
  return [name, unbounded, f](const std::vector<std::string>& x) {
    Count n{};
    if (!ParseCount(x[1], &n)) {
      // A Failure and not a TextError, so it passes the handler around the call in Run and ends
      // the program with the usage status.
      throw Failure{kUsageError, std::string("the count of ") + name +
                                     " must be an optional '-' and digits, " +
                                     CountRange(unbounded) + "; got '" + x[1] + "'"};
    }
    return f(x[0], n);
  };
}

const std::vector<Routine>& Routines() {
  // Built on the first call and kept until the program ends, so the references handed out stay
  // valid. A routine added here can be run and shows up in the help with no other change.
  static const std::vector<Routine> routines = {
      {"Magnitude", "A", 1, Unary(digitext::Magnitude), Unary(u::Magnitude)},
      {"IsEven", "A", 1, Unary(digitext::IsEven), Unary(u::IsEven)},
      {"IsOdd", "A", 1, Unary(digitext::IsOdd), Unary(u::IsOdd)},
      {"IsZero", "A", 1, Unary(digitext::IsZero), Unary(u::IsZero)},
      {"IsEqual", "A B", 2, Test(digitext::IsEqual), Test(u::IsEqual)},
      {"IsGreater", "A B", 2, Test(digitext::IsGreater), Test(u::IsGreater)},
      {"IsLess", "A B", 2, Test(digitext::IsLess), Test(u::IsLess)},
      {"Add", "A B", 2, Binary(digitext::Add), Binary(u::Add)},
      {"Subtract", "A B", 2, Binary(digitext::Subtract), Binary(u::Subtract)},
      {"Multiply", "A B", 2, Binary(digitext::Multiply), Binary(u::Multiply)},
      {"Divide", "A B", 2, Binary(digitext::Divide), Binary(u::Divide)},
      {"SmallQuotient", "A B", 2, Binary(digitext::SmallQuotient), Binary(u::SmallQuotient)},
      {"Remainder", "A B", 2, Binary(digitext::Remainder), Binary(u::Remainder)},
      {"ScaleUp", "A N", 2, Scale<std::int16_t>("ScaleUp", false, digitext::ScaleUp),
       Scale<std::size_t>("ScaleUp", true, u::ScaleUp)},
      {"ScaleDown", "A N", 2, Scale<std::int16_t>("ScaleDown", false, digitext::ScaleDown),
       Scale<std::size_t>("ScaleDown", true, u::ScaleDown)},
      {"Power", "BASE EXPONENT", 2, Binary(digitext::Power), Binary(u::Power)},
  };
  return routines;
}

void PrintUsage(std::ostream& out) {
  out << "usage: digitext-calc [--unbounded] ROUTINE OPERAND...\n"
         "       digitext-calc --help\n"
         "\n"
         "Applies one routine to its operands and prints the result; a truth value\n"
         "prints as -1 (true) or 0 (false). With --unbounded, the routines of\n"
         "digitext::unbounded: texts of up to 100,000,000 characters.\n"
         "\n"
         "An operand @FILE is the text held in FILE, and - the text on standard input\n"
         "(for one operand only); either loses one newline at its end.\n"
         "\nroutines:\n";
  for (const Routine& r : Routines()) out << "  " << r.name << ' ' << r.operands << '\n';
  out << "\nexamples:\n"
         "  digitext-calc Add 195 7          prints 202\n"
         "  digitext-calc Divide 100 7       prints 14\n"
         "  digitext-calc Remainder 100 7    prints 2\n"
         "  digitext-calc Power 2 100        prints 1267650600228229401496703205376\n"
         "  digitext-calc ScaleUp 012 2      prints 01200\n"
         "  digitext-calc IsGreater 10 9     prints -1 (true)\n"
         "  digitext-calc --unbounded Power 7 100000 > power.txt\n"
         "\nexit status: 0 the result was printed; 1 the routine raised an error (its\n"
         "message on standard error); 2 a usage error; 3 an operand could not be read\n"
         "or the result written; 4 out of memory.\n";
}

Failure Usage(const std::string& why) {
  return {kUsageError, why + " (digitext-calc --help for help)"};
}

// The whole of a stream, without one newline at its end.
std::string ReadAll(std::FILE* in, const std::string& name) {
  std::string text;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  // fread gives 0 both at the end of the stream and on an error; only this check keeps a partly
  // read operand from being used as if it were whole.
  if (std::ferror(in)) {
    throw Failure{kInputOutputError, "cannot read " + name + ": " + std::strerror(errno)};
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // Handles a CRLF line ending: "12\r\n" has lost its '\n' above and becomes "12" here.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// An operand as given: its text, the text of a file (@FILE) or standard
// input (-).
std::string Operand(const char* arg, bool* stdin_read) {
  // Only the exact text "-" means standard input; a negative count such as "-5" falls through and
  // is returned as it stands.
  if (std::strcmp(arg, "-") == 0) {
    // The stream is used up by the first read, so a second "-" would find nothing left; the
    // caller's flag carries this from one operand to the next.
    if (*stdin_read) throw Usage("standard input can be the text of one operand only");
    *stdin_read = true;
    return ReadAll(stdin, "standard input");
  }
  // An empty argument also leaves here, as the empty text, since its first character is the
  // terminator. A text that itself starts with '@' has to come from a file or standard input.
  if (arg[0] != '@') return arg;
  const std::string path = arg + 1;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    throw Failure{kInputOutputError, "cannot read '" + path + "': " + std::strerror(errno)};
  }
  // The file is closed on both ways out, including when ReadAll throws a Failure or memory runs
  // out while the text grows.
  try {
    std::string text = ReadAll(in, "'" + path + "'");
    std::fclose(in);
    return text;
  } catch (...) {
    std::fclose(in);
    throw;
  }
}

int Run(int argc, char** argv) {
  int first = 1;
  bool unbounded = false;
  if (first < argc && std::strcmp(argv[first], "--unbounded") == 0) {
    unbounded = true;
    ++first;
  }
  // No arguments at all prints the help and counts as success, but the option alone is a usage
  // error.
  if (first >= argc) {
    if (unbounded) throw Usage("--unbounded needs a routine");
    PrintUsage(std::cout);
    return kPrinted;
  }
  const std::string_view name = argv[first];
  if (name == "--help" || name == "-h") {
    PrintUsage(std::cout);
    return kPrinted;
  }
  for (const Routine& r : Routines()) {
    if (name != r.name) continue;
    // For "digitext-calc --unbounded Add 1 2", argc is 5 and first is 2, which leaves 5 - 2 - 1 =
    // 2 operands.
    if (argc - first - 1 != r.arity) {
      throw Usage(std::string(r.name) + " takes " + std::to_string(r.arity) +
                  (r.arity == 1 ? " operand: " : " operands: ") + r.operands);
    }
    std::vector<std::string> operands;
    bool stdin_read = false;
    for (int i = first + 1; i < argc; ++i) operands.push_back(Operand(argv[i], &stdin_read));
    std::string result;
    // Operands are read before this block, so only an error raised by the routine itself becomes
    // kTextError.
    try {
      result = (unbounded ? r.unbounded : r.bounded)(operands);
    } catch (const TextError& e) {
      throw Failure{kTextError, e.what()};
    }
    // ReadAll drops one newline, so a saved result can be passed back as an @FILE operand
    // unchanged.
    result += '\n';
    // stdout may hold the bytes in its buffer, so a full disk may show only at the flush; without
    // it the program could report success for a result that was never written.
    if (std::fwrite(result.data(), 1, result.size(), stdout) != result.size() ||
        std::fflush(stdout) != 0) {
      throw Failure{kInputOutputError,
                    std::string("cannot write the result: ") + std::strerror(errno)};
    }
    return kPrinted;
  }
  // The empty check comes first because name[0] may not be read on an empty view, which an
  // argument of "" gives.
  if (!name.empty() && name[0] == '-') throw Usage("unknown option '" + std::string(name) + "'");
  throw Usage("unknown routine '" + std::string(name) + "'");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Failure& f) {
    std::cerr << "digitext-calc: " << f.message << '\n';
    return f.status;
  } catch (const std::bad_alloc&) {
    // A fixed literal, so no string has to be built when memory has already run out.
    std::cerr << "digitext-calc: out of memory\n";
    return kOutOfMemory;
  }
}
