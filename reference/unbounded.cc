// Plain column arithmetic without the text limit, on digit texts without
// zeros in front.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reference/columns.h"

namespace digitext::reference::columns::unbounded {
namespace {

// a >= b by value, for texts without zeros in front.
bool NotLess(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() > b.size();
  return a >= b;
}

// a - b for a >= b, without zeros in front ("0" for zero).
std::string Difference(std::string_view a, std::string_view b) {
  std::string d(a);
  int borrow = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const std::size_t pos = d.size() - 1 - i;
    int digit = d[pos] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = digit < 0 ? 1 : 0;
    if (digit < 0) digit += 10;
    d[pos] = static_cast<char>('0' + digit);
  }
  const std::size_t first = d.find_first_not_of('0');
  return first == std::string::npos ? "0" : d.substr(first);
}

}  // namespace

std::string Multiply(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty() || a == "0" || b == "0") return "0";
  // Column sums, least significant first; each stays far below 2^63.
  std::vector<std::uint64_t> sums(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<std::uint64_t>(a[a.size() - 1 - i] - '0');
    for (std::size_t j = 0; j < b.size(); ++j) {
      sums[i + j] += x * static_cast<std::uint64_t>(b[b.size() - 1 - j] - '0');
    }
  }
  std::string product(sums.size(), '0');
  std::uint64_t carry = 0;
  for (std::size_t k = 0; k < sums.size(); ++k) {
    const std::uint64_t v = sums[k] + carry;
    product[product.size() - 1 - k] = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  const std::size_t first = product.find_first_not_of('0');
  return product.substr(first);
}

std::string SmallDivide(std::string_view a, std::string_view b) {
  std::string running(a);
  int quotient = 0;
  while (quotient < 99 && NotLess(running, b)) {
    running = Difference(running, b);
    ++quotient;
  }
  return std::to_string(quotient);
}

}  // namespace digitext::reference::columns::unbounded
