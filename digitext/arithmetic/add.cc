// Addition of digit texts, in one pass from the right, 8 columns at a time.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/columns.h"
#include "digitext/arithmetic/internal/routines.h"
#include "digitext/internal/compiler.h"
#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/internal/machine.h"
#include "digitext/text/internal/scan.h"

namespace digitext {
namespace {

// Operands of up to this many digits add up below 2 * 10^18 < 2^64.
constexpr std::size_t kMachineAddend = 18;

// Add past its shortcut.
DIGITEXT_NOINLINE std::string AddTexts(const Limits& limits, std::string_view a,
                                       std::string_view b) {
  CheckOperands(limits, "Add", a, b);
  // With 16-bit counts the sum is built in a buffer one column wider than
  // the longer operand, which a 32,767-character operand makes 32,768 wide.
  if (BufferOverflows(limits, a.size()) || BufferOverflows(limits, b.size())) {
    const char* which = BufferOverflows(limits, a.size()) ? "a" : "b";
    ThrowBufferOverflow(
        limits, "Add",
        [&] {
          return std::string("operand ") + which + " is " + GroupedNumber(limits.longest) +
                 " characters";
        },
        "the sum");
  }
  // Every column of the longer operand is written, so the order of the
  // operands does not matter: from here on a is the longer one.
  if (a.size() < b.size()) std::swap(a, b);
  const std::size_t m = a.size();
  const std::size_t ahead = m - b.size();  // the columns of a alone
  // Whether the sum carries out of its top column is settled by the
  // leftmost column that does not add up to 9 (see FirstColumnSumNotNine);
  // in the columns of a alone that is the first digit other than 9, which
  // never carries. Knowing it first, the sum is written straight into a
  // text of its final length. The search almost always stops at once.
  bool carries = false;
  if (scan::FirstNotEqual(a.data(), ahead, '9') == ahead) {
    const std::size_t k = columns::FirstColumnSumNotNine(a.data() + ahead, b.data(), b.size());
    carries = k < b.size() && a[ahead + k] - '0' + b[k] - '0' > 9;
  }
  if (carries && m + 1 > limits.longest) {
    ThrowTooLong(limits,
                 [m] { return "Add: the sum needs " + GroupedNumber(m + 1) + " characters"; });
  }
  std::string sum(m + (carries ? 1 : 0), '1');  // sum[0]: the carry out, if any
  char* const columns = sum.data() + (carries ? 1 : 0);
  const unsigned carry =
      columns::AddColumns(a.data() + ahead, b.data(), columns + ahead, b.size(), 0);
  const unsigned carry_out = columns::AddCarry(a.data(), columns, ahead, carry);
  assert(carry_out == (carries ? 1u : 0u));
  static_cast<void>(carry_out);

  // Zeros in front of the operands stay in the sum; a sum of zeros alone is
  // "0".
  if (scan::FirstNotEqual(sum.data(), sum.size(), '0') == sum.size()) return "0";
  return sum;
}

// Add with its shortcut for operands of a few digits, inline in both
// routines::Add and the public Add (which folds in the bounded limits).
inline std::string AddOf(const Limits& limits, std::string_view a, std::string_view b) {
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  if (a.size() <= kMachineAddend && b.size() <= kMachineAddend && ReadMachineValue(a, &x) &&
      ReadMachineValue(b, &y)) {
    // As wide as the longer operand, or its digits; "0" for zero.
    if (x + y == 0) return "0";
    return MachineText(x + y, std::max(a.size(), b.size()));
  }
  return AddTexts(limits, a, b);
}

}  // namespace

std::string routines::Add(const Limits& limits, std::string_view a, std::string_view b) {
  return AddOf(limits, a, b);
}

DIGITEXT_HOT_ENTRY DigitString Add(std::string_view a, std::string_view b) {
  return AddOf(kBoundedLimits, a, b);
}

}  // namespace digitext
