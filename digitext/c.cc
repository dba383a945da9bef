// The C interface: each function checks the pointers and counts that C
// hands it, calls the C++ routine, and turns its result or its exception
// into a status, a text in the caller's buffer and this thread's message.
#include "digitext/c.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/version.h"

namespace {

using digitext::TextError;

// The message of the thread's last failed call. A fixed array, so that
// keeping a message never allocates (a failure may be a failure to
// allocate); the library's longest message is far shorter, and a longer
// one would be cut, never overrun.
constexpr std::size_t kMessageCapacity = 1024;
// Thread storage is filled with zeros before its first use, so a thread that has not yet failed,
// or not yet called anything, reads "". Each thread writes its own copy and no lock is needed.
thread_local char t_message[kMessageCapacity];

void ClearMessage() noexcept { t_message[0] = '\0'; }

// Cuts a text that does not fit and still ends it with a NUL: 1,024 characters keep their first
// 1,023. The copy is needed because the text from e.what() does not outlive the handler in
// Guarded.
void KeepMessage(const char* text) noexcept {
  const std::size_t n = std::strlen(text);
  const std::size_t kept = n < kMessageCapacity ? n : kMessageCapacity - 1;
  std::memcpy(t_message, text, kept);
  t_message[kept] = '\0';
}

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void FormatMessage(const char* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  // vsnprintf stops at the capacity and writes the NUL itself, so a long message is cut here
  // exactly as in KeepMessage.
  std::vsnprintf(t_message, kMessageCapacity, format, args);
  va_end(args);
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later without a status. A value outside the named kinds falls through to DIGITEXT_INTERNAL.
int StatusOf(TextError::Kind kind) noexcept {
  switch (kind) {
    case TextError::Kind::kNegativeCount:
      return DIGITEXT_NEGATIVE_COUNT;
    case TextError::Kind::kTooLong:
      return DIGITEXT_TOO_LONG;
    case TextError::Kind::kBadPosition:
      return DIGITEXT_BAD_POSITION;
    case TextError::Kind::kNotADigit:
      return DIGITEXT_NOT_A_DIGIT;
  }
  return DIGITEXT_INTERNAL;
}

// Runs call, which gives the result, and keeps the message of whatever it
// throws; no exception leaves. Gives the status.
template <typename Call>
int Guarded(const char* function, Call&& call) noexcept {
  // The order of the handlers matters: std::bad_alloc is itself a std::exception, so behind the
  // general handler it would be reported as an internal error. The last handler takes whatever is
  // not a std::exception; without it such a throw would reach the noexcept and end the program.
  try {
    return call();
  } catch (const TextError& e) {
    // Kept without the C function's name in front, so that the message stays equal to the C++
    // routine's. The handlers below add the name, since their errors do not come from a TextError.
    KeepMessage(e.what());
    return StatusOf(e.kind());
  } catch (const std::bad_alloc&) {
    FormatMessage("%s: out of memory", function);
    return DIGITEXT_NO_MEMORY;
  } catch (const std::exception& e) {
    FormatMessage("%s: internal error: %s", function, e.what());
    return DIGITEXT_INTERNAL;
  } catch (...) {
    FormatMessage("%s: internal error", function);
    return DIGITEXT_INTERNAL;
  }
}

// A text operand: NULL stands for the empty text only with the length 0.
bool ReadOperand(const char* function, const char* name, const char* p, std::size_t len,
                 std::string_view* operand) noexcept {
  // On success the view points into the caller's own bytes and nothing is copied, so those bytes
  // must stay unchanged until the routine has returned.
  if (p == nullptr && len != 0) {
    FormatMessage("%s: operand %s is NULL with length %zu", function, name, len);
    return false;
  }
  *operand = p == nullptr ? std::string_view() : std::string_view(p, len);
  return true;
}

bool CheckPointer(const char* function, const char* name, const void* p) noexcept {
  if (p != nullptr) return true;
  FormatMessage("%s: %s is NULL", function, name);
  return false;
}

bool ReadCount(const char* function, long n, std::int16_t* count) noexcept {
  // Tested while n is still a long. After the cast 32,768 would ordinarily have become -32,768 and
  // be taken for a negative count. Negative values down to -32,768 pass here, and the routine
  // itself judges them.
  if (n < INT16_MIN || n > INT16_MAX) {
    FormatMessage("%s: count n is %ld; a count lies in -32,768..32,767", function, n);
    return false;
  }
  *count = static_cast<std::int16_t>(n);
  return true;
}

// Where a text result goes, and what a failure leaves there.
struct Output {
  char* out;
  std::size_t out_cap;
  std::size_t* out_len;

  // Also called when CheckOutput has just refused out or out_len, so each pointer is tested again
  // before it is written through. Hands the status back so that callers can return the call
  // itself; the message already kept is not touched.
  int Fail(int status) const noexcept {
    if (out != nullptr && out_cap != 0) out[0] = '\0';
    if (out_len != nullptr) *out_len = 0;
    return status;
  }

  // Needs out and out_len not NULL, which CheckOutput has settled before. The result is a string
  // of its own, and out is first written after the routine has finished; that is why out may be an
  // operand's buffer.
  int Deliver(const char* function, const std::string& result) const noexcept {
    const std::size_t n = result.size();
    // Equality is already too small, because the NUL takes a byte as well: "1000" with out_cap 4
    // is refused and the message asks for 5 bytes, while out_cap 5 is enough.
    if (n >= out_cap) {
      FormatMessage(
          "%s: the result is %zu characters and needs %zu bytes with its NUL; out_cap is %zu",
          function, n, n + 1, out_cap);
      // With out_cap 0 not even the first byte belongs to the call, so nothing is written and only
      // the length is reported.
      if (out_cap != 0) out[0] = '\0';
      *out_len = n;
      return DIGITEXT_BUFFER_TOO_SMALL;
    }
    // Copies by length, not up to a NUL, since a result may hold NUL bytes of its own.
    std::memcpy(out, result.data(), n);
    out[n] = '\0';
    *out_len = n;
    // Cleared only once the result is in place, so an empty message goes together with
    // DIGITEXT_OK.
    ClearMessage();
    return DIGITEXT_OK;
  }
};

// Stops at the first NULL: when both pointers are NULL the message names out.
bool CheckOutput(const char* function, const Output& o) noexcept {
  return CheckPointer(function, "out", o.out) && CheckPointer(function, "out_len", o.out_len);
}

using BinaryRoutine = digitext::DigitString (*)(std::string_view, std::string_view);
using ScaleRoutine = digitext::DigitString (*)(std::string_view, std::int16_t);
using Test = digitext::TruthValue (*)(std::string_view);
using Comparison = digitext::TruthValue (*)(std::string_view, std::string_view);

// b_name is the name the second operand has in messages, "e" for the exponent of digitext_power
// and "b" for the other callers.
int CallBinary(const char* function, BinaryRoutine routine, const char* b_name, const char* a,
               std::size_t a_len, const char* b, std::size_t b_len, const Output& o) noexcept {
  std::string_view av, bv;
  // The checks run from left to right and stop at the first failure, so the message kept is that
  // of the first bad argument: operand a, then the second operand, then the output.
  if (!ReadOperand(function, "a", a, a_len, &av) || !ReadOperand(function, b_name, b, b_len, &bv) ||
      !CheckOutput(function, o)) {
    return o.Fail(DIGITEXT_BAD_ARGUMENT);
  }
  // Delivery happens inside the guard too, so the routine's result goes straight from its return
  // to the caller's buffer and every throw on the way becomes a status.
  const int status = Guarded(function, [&] { return o.Deliver(function, routine(av, bv)); });
  // A buffer that is too small must not pass through Fail, which would set *out_len to 0 and lose
  // the length the caller needs. Deliver has already emptied out in that case.
  return status == DIGITEXT_OK || status == DIGITEXT_BUFFER_TOO_SMALL ? status : o.Fail(status);
}

int CallScale(const char* function, ScaleRoutine routine, const char* a, std::size_t a_len, long n,
              const Output& o) noexcept {
  std::string_view av;
  std::int16_t count = 0;
  // Same order as in CallBinary, with the count in the second place: a count out of range is
  // reported before a NULL out.
  if (!ReadOperand(function, "a", a, a_len, &av) || !ReadCount(function, n, &count) ||
      !CheckOutput(function, o)) {
    return o.Fail(DIGITEXT_BAD_ARGUMENT);
  }
  const int status = Guarded(function, [&] { return o.Deliver(function, routine(av, count)); });
  return status == DIGITEXT_OK || status == DIGITEXT_BUFFER_TOO_SMALL ? status : o.Fail(status);
}

// Gives the value of call, a 16-bit result, in *result.
template <typename Call>
int CallValue(const char* function, int* result, Call&& call) noexcept {
  if (!CheckPointer(function, "result", result)) return DIGITEXT_BAD_ARGUMENT;
  // The assignment comes after call() has returned, so when the routine throws, *result keeps its
  // old value.
  return Guarded(function, [&] {
    *result = call();
    ClearMessage();
    return DIGITEXT_OK;
  });
}

int CallTest(const char* function, Test routine, const char* a, std::size_t a_len,
             int* result) noexcept {
  std::string_view av;
  // The operand is checked before the result pointer: if both are bad, the message is about the
  // operand. No output has to be emptied here, so the status is returned directly.
  if (!ReadOperand(function, "a", a, a_len, &av)) return DIGITEXT_BAD_ARGUMENT;
  return CallValue(function, result, [&] { return routine(av); });
}

int CallComparison(const char* function, Comparison routine, const char* a, std::size_t a_len,
                   const char* b, std::size_t b_len, int* result) noexcept {
  std::string_view av, bv;
  if (!ReadOperand(function, "a", a, a_len, &av) || !ReadOperand(function, "b", b, b_len, &bv)) {
    return DIGITEXT_BAD_ARGUMENT;
  }
  return CallValue(function, result, [&] { return routine(av, bv); });
}

}  // namespace

extern "C" {

int digitext_add(const char* a, size_t a_len, const char* b, size_t b_len, char* out,
                 size_t out_cap, size_t* out_len) {
  // The name given here goes in front of the boundary's own messages and has to match the
  // function. The braces build the Output that the helper reads only during this call.
  return CallBinary("digitext_add", digitext::Add, "b", a, a_len, b, b_len,
                    {out, out_cap, out_len});
}

int digitext_subtract(const char* a, size_t a_len, const char* b, size_t b_len, char* out,
                      size_t out_cap, size_t* out_len) {
  return CallBinary("digitext_subtract", digitext::Subtract, "b", a, a_len, b, b_len,
                    {out, out_cap, out_len});
}

int digitext_multiply(const char* a, size_t a_len, const char* b, size_t b_len, char* out,
                      size_t out_cap, size_t* out_len) {
  return CallBinary("digitext_multiply", digitext::Multiply, "b", a, a_len, b, b_len,
                    {out, out_cap, out_len});
}

int digitext_divide(const char* a, size_t a_len, const char* b, size_t b_len, char* out,
                    size_t out_cap, size_t* out_len) {
  return CallBinary("digitext_divide", digitext::Divide, "b", a, a_len, b, b_len,
                    {out, out_cap, out_len});
}

int digitext_small_quotient(const char* a, size_t a_len, const char* b, size_t b_len, char* out,
                            size_t out_cap, size_t* out_len) {
  return CallBinary("digitext_small_quotient", digitext::SmallQuotient, "b", a, a_len, b, b_len,
                    {out, out_cap, out_len});
}

int digitext_remainder(const char* a, size_t a_len, const char* b, size_t b_len, char* out,
                       size_t out_cap, size_t* out_len) {
  return CallBinary("digitext_remainder", digitext::Remainder, "b", a, a_len, b, b_len,
                    {out, out_cap, out_len});
}

int digitext_power(const char* a, size_t a_len, const char* e, size_t e_len, char* out,
                   size_t out_cap, size_t* out_len) {
  // The second operand is called "e" here, so a NULL exponent with length 1 gives "digitext_power:
  // operand e is NULL with length 1".
  return CallBinary("digitext_power", digitext::Power, "e", a, a_len, e, e_len,
                    {out, out_cap, out_len});
}

int digitext_scale_up(const char* a, size_t a_len, long n, char* out, size_t out_cap,
                      size_t* out_len) {
  return CallScale("digitext_scale_up", digitext::ScaleUp, a, a_len, n, {out, out_cap, out_len});
}

int digitext_scale_down(const char* a, size_t a_len, long n, char* out, size_t out_cap,
                        size_t* out_len) {
  return CallScale("digitext_scale_down", digitext::ScaleDown, a, a_len, n,
                   {out, out_cap, out_len});
}

int digitext_magnitude(const char* a, size_t a_len, int* result) {
  return CallTest("digitext_magnitude", digitext::Magnitude, a, a_len, result);
}

int digitext_is_even(const char* a, size_t a_len, int* result) {
  return CallTest("digitext_is_even", digitext::IsEven, a, a_len, result);
}

int digitext_is_odd(const char* a, size_t a_len, int* result) {
  return CallTest("digitext_is_odd", digitext::IsOdd, a, a_len, result);
}

int digitext_is_zero(const char* a, size_t a_len, int* result) {
  return CallTest("digitext_is_zero", digitext::IsZero, a, a_len, result);
}

int digitext_is_equal(const char* a, size_t a_len, const char* b, size_t b_len, int* result) {
  return CallComparison("digitext_is_equal", digitext::IsEqual, a, a_len, b, b_len, result);
}

int digitext_is_greater(const char* a, size_t a_len, const char* b, size_t b_len, int* result) {
  return CallComparison("digitext_is_greater", digitext::IsGreater, a, a_len, b, b_len, result);
}

int digitext_is_less(const char* a, size_t a_len, const char* b, size_t b_len, int* result) {
  return CallComparison("digitext_is_less", digitext::IsLess, a, a_len, b, b_len, result);
}

// Gives a string for every int, never NULL, so the result can be printed without a test. It leaves
// this thread's message alone, as do the two functions below.
const char* digitext_status_name(int status) {
  switch (status) {
    case DIGITEXT_OK:
      return "DIGITEXT_OK";
    case DIGITEXT_NEGATIVE_COUNT:
      return "DIGITEXT_NEGATIVE_COUNT";
    case DIGITEXT_TOO_LONG:
      return "DIGITEXT_TOO_LONG";
    case DIGITEXT_BAD_POSITION:
      return "DIGITEXT_BAD_POSITION";
    case DIGITEXT_NOT_A_DIGIT:
      return "DIGITEXT_NOT_A_DIGIT";
    case DIGITEXT_BUFFER_TOO_SMALL:
      return "DIGITEXT_BUFFER_TOO_SMALL";
    case DIGITEXT_BAD_ARGUMENT:
      return "DIGITEXT_BAD_ARGUMENT";
    case DIGITEXT_NO_MEMORY:
      return "DIGITEXT_NO_MEMORY";
    case DIGITEXT_INTERNAL:
      return "DIGITEXT_INTERNAL";
    default:
      return "DIGITEXT_UNKNOWN_STATUS";
  }
}

// Gives the thread's own array, not a copy: the pointer stays the same while the text behind it
// changes with the next call, and it ends with the thread. A caller who wants to keep the message
// must copy it.
const char* digitext_last_error(void) { return t_message; }

const char* digitext_version(void) { return DIGITEXT_VERSION_STRING; }

}  // extern "C"
