// The checks the reference makes before it works on its operands, and the
// helpers its routines share. Only the kinds of the errors matter to the tests; the messages say
// which check failed.
#ifndef DIGITEXT_REFERENCE_CHECKS_H_
#define DIGITEXT_REFERENCE_CHECKS_H_

#include <cstdint>
#include <string_view>

namespace digitext::reference {

// kTooLong for an operand over 32,767 characters, a before b.
void CheckLengths(std::string_view a, std::string_view b = {});

// CheckLengths, then kNotADigit for a character other than "0".."9", every
// character of a before b.
void CheckOperands(std::string_view a, std::string_view b);

// The low 16 bits of a 32-bit counter, as the 16-bit count the text
// services take.
constexpr std::int16_t Low16(std::int32_t v) {
  const std::int32_t low = v & 0xFFFF;
  return static_cast<std::int16_t>(low >= 0x8000 ? low - 0x10000 : low);
}

// t without its zeros in front: "007" -> "7", "000" -> "0", "" -> "".
std::string_view ValueOf(std::string_view t);

}  // namespace digitext::reference

#endif  // DIGITEXT_REFERENCE_CHECKS_H_
