// Subtraction that stops at zero, on values: zeros in front are dropped
// before the columns are worked, and the difference has none. One pass from
// the right, 8 columns at a time.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/arithmetic/internal/columns.h"
#include "digitext/arithmetic/internal/routines.h"
#include "digitext/arithmetic/internal/values.h"
#include "digitext/internal/compiler.h"
#include "digitext/text/internal/diagnostics.h"
#include "digitext/text/internal/machine.h"
#include "digitext/text/internal/scan.h"

namespace digitext {
namespace {

// Subtract past its shortcut.
DIGITEXT_NOINLINE std::string SubtractTexts(const Limits& limits, std::string_view a,
                                            std::string_view b) {
  CheckOperands(limits, "Subtract", a, b);
  const std::string_view x = WithoutLeadingZeros(a);
  const std::string_view y = WithoutLeadingZeros(b);
  const std::size_t n = x.size();
  if (y.size() > n) return "0";
  const std::size_t ahead = n - y.size();  // the columns of x alone

  if (n <= kLongestMachineText) {
    // Operands made long by zeros in front.
    const std::uint64_t vx = MachineValue(x);
    const std::uint64_t vy = MachineValue(y);
    if (vy > vx) return "0";
    if (n == 0) return "";
    return MachineText(vx - vy);
  }

  // The first column where x and y differ, y widened to n columns with
  // zeros in front; it also orders the values. A shorter y differs at once,
  // as x has no zeros in front, except when x is "0" and y is empty.
  std::size_t first = 0;
  if (ahead > 0) {
    if (x[0] == '0') first = n;
  } else {
    first = scan::FirstDifference(x.data(), y.data(), n);
    if (first < n && x[first] < y[first]) return "0";
  }
  // With 16-bit counts the difference is built in a buffer one column wider
  // than the minuend: refused, once b is known not to be the greater, for a
  // minuend of 32,767 characters.
  if (BufferOverflows(limits, n)) {
    ThrowBufferOverflow(
        limits, "Subtract",
        [&] {
          return "operand a is " + GroupedNumber(limits.longest) +
                 " characters without zeros in front";
        },
        "the difference");
  }
  // Equal values: two empty operands give the empty text.
  if (first == n) return n == 0 ? "" : "0";

  // The columns left of the first difference give zeros, and none of them
  // is borrowed from: x's digit there exceeds y's, so even with a borrow
  // coming in the column does not borrow. The difference is therefore that
  // of the columns from the first difference on, written straight into a
  // text of their width.
  std::string difference(n - first, '0');
  const std::size_t from = std::max(first, ahead);  // the first column of both
  const unsigned borrow = columns::SubtractColumns(x.data() + from, y.data() + (from - ahead),
                                                   difference.data() + (from - first), n - from, 0);
  const unsigned borrow_out =
      columns::SubtractBorrow(x.data() + first, difference.data(), from - first, borrow);
  assert(borrow_out == 0);
  static_cast<void>(borrow_out);

  // That column's digit is 0 when it exceeded y's by one and a borrow came
  // in; then the zeros in front go, leaving at least one nonzero digit.
  if (difference[0] == '0') {
    difference.erase(0, scan::FirstNotEqual(difference.data(), difference.size(), '0'));
  }
  return difference;
}

// Subtract with its shortcuts for operands of one digit and of a few digits,
// inline in both routines::Subtract and the public Subtract (which folds in
// the bounded limits).
//
// Two single digits have a path of their own, a compare and one character:
// through the loops of the few digits' path the call took half as long again
// as the same work inline in the caller, and with this path about a tenth
// longer, operands of two and three digits unchanged. The character goes
// into the text by the constructor from a pointer, which inlines; the one
// that repeats a character is a call.
inline std::string SubtractOf(const Limits& limits, std::string_view a, std::string_view b) {
  if (a.size() == 1 && b.size() == 1) {
    const auto x = static_cast<unsigned char>(static_cast<unsigned char>(a[0]) - '0');
    const auto y = static_cast<unsigned char>(static_cast<unsigned char>(b[0]) - '0');
    if (x <= 9 && y <= 9) {
      const char digit = static_cast<char>('0' + (x > y ? x - y : 0));
      return std::string(&digit, 1);
    }
  }
  std::uint64_t vx = 0;
  std::uint64_t vy = 0;
  if (a.size() <= kLongestMachineText && b.size() <= kLongestMachineText &&
      ReadMachineValue(a, &vx) && ReadMachineValue(b, &vy)) {
    if (vy > vx) return "0";
    // Equal values: two empty operands give the empty text.
    if (a.empty() && b.empty()) return "";
    return MachineText(vx - vy);
  }
  return SubtractTexts(limits, a, b);
}

}  // namespace

std::string routines::Subtract(const Limits& limits, std::string_view a, std::string_view b) {
  return SubtractOf(limits, a, b);
}

DIGITEXT_HOT_ENTRY DigitString Subtract(std::string_view a, std::string_view b) {
  return SubtractOf(kBoundedLimits, a, b);
}

}  // namespace digitext
