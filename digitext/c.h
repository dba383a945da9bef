/* The C interface of digitext: the sixteen routines for callers in C and in
   any language that can call C.

   Valid C99 and C++. Nothing crosses this boundary but plain values: no
   exception, no C++ type, and no memory that the caller must free. Results
   and messages are those of the C++ routines in digitext/arithmetic/
   arithmetic.h, byte for byte.

   Operands are a pointer and a length: no terminating NUL is needed, any
   byte may appear, and NULL is allowed with the length 0 (the empty text).
   A text result is written to the caller's buffer out, of out_cap bytes,
   followed by a NUL; its length (without the NUL) goes to *out_len. A
   buffer of DIGITEXT_BUFFER_SIZE bytes holds any result. out may be one of
   the operands' own buffers: the operands are read before out is written.

   Every function returns a status, DIGITEXT_OK or the reason for the
   failure. On a failure out holds the empty text (when out_cap is not 0)
   and *out_len is 0, except for DIGITEXT_BUFFER_TOO_SMALL, where *out_len
   is the length the result needs, as snprintf reports it; *result is left
   as it was. digitext_last_error() then tells what went wrong.

   Every function may be called from any number of threads at once. */
#ifndef DIGITEXT_C_H_
#define DIGITEXT_C_H_

#include <stddef.h>

#include "digitext/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The statuses. The first four are the kinds of error of the routines
   themselves (TextError in C++); the others are the boundary's own. */
enum {
  DIGITEXT_OK = 0,
  DIGITEXT_NEGATIVE_COUNT = 1,   /* a count below zero reached a text service */
  DIGITEXT_TOO_LONG = 2,         /* a text over 32,767 characters, given or to be built */
  DIGITEXT_BAD_POSITION = 3,     /* a position outside a text */
  DIGITEXT_NOT_A_DIGIT = 4,      /* a character other than "0" to "9" where a digit is needed */
  DIGITEXT_BUFFER_TOO_SMALL = 5, /* *out_len holds the result's length (without the NUL) */
  DIGITEXT_BAD_ARGUMENT = 6,     /* NULL with a length, NULL out or out_len or result,
                                    a count outside -32,768..32,767 */
  DIGITEXT_NO_MEMORY = 7,        /* the working storage could not be had */
  DIGITEXT_INTERNAL = 8          /* anything else caught at the boundary */
};

/* The longest text any routine accepts or builds. */
#define DIGITEXT_MAX_TEXT_LENGTH 32767
/* A buffer of this many bytes holds any result and its terminating NUL. */
#define DIGITEXT_BUFFER_SIZE 32768

/* a + b. Zeros in front of the operands stay: "007" + "1" is "008". */
DIGITEXT_EXPORT int digitext_add(const char* a, size_t a_len, const char* b, size_t b_len,
                                 char* out, size_t out_cap, size_t* out_len);
/* a - b, or "0" when b is greater. Works on values: "5" - "003" is "2". */
DIGITEXT_EXPORT int digitext_subtract(const char* a, size_t a_len, const char* b, size_t b_len,
                                      char* out, size_t out_cap, size_t* out_len);
/* a * b, written with at least a_len + b_len - 1 characters: "1" * "001" is "001". */
DIGITEXT_EXPORT int digitext_multiply(const char* a, size_t a_len, const char* b, size_t b_len,
                                      char* out, size_t out_cap, size_t* out_len);
/* a div b; "0" for a divisor of value zero. */
DIGITEXT_EXPORT int digitext_divide(const char* a, size_t a_len, const char* b, size_t b_len,
                                    char* out, size_t out_cap, size_t* out_len);
/* a div b, as digitext_divide, for a divisor that is not zero. */
DIGITEXT_EXPORT int digitext_small_quotient(const char* a, size_t a_len, const char* b,
                                            size_t b_len, char* out, size_t out_cap,
                                            size_t* out_len);
/* a mod b; the dividend's value for a divisor of value zero. */
DIGITEXT_EXPORT int digitext_remainder(const char* a, size_t a_len, const char* b, size_t b_len,
                                       char* out, size_t out_cap, size_t* out_len);
/* a to the power e; "1" for an exponent of value zero. */
DIGITEXT_EXPORT int digitext_power(const char* a, size_t a_len, const char* e, size_t e_len,
                                   char* out, size_t out_cap, size_t* out_len);

/* a followed by n zeros; "0" for a zero a. n must lie in -32,768..32,767. */
DIGITEXT_EXPORT int digitext_scale_up(const char* a, size_t a_len, long n, char* out,
                                      size_t out_cap, size_t* out_len);
/* a without its last n characters; "0" when a has n or fewer. n must lie in
   -32,768..32,767. */
DIGITEXT_EXPORT int digitext_scale_down(const char* a, size_t a_len, long n, char* out,
                                        size_t out_cap, size_t* out_len);

/* The length of a, less one (-1 for the empty text), in *result. */
DIGITEXT_EXPORT int digitext_magnitude(const char* a, size_t a_len, int* result);
/* The tests and comparisons: *result is -1 for true, 0 for false. */
DIGITEXT_EXPORT int digitext_is_even(const char* a, size_t a_len, int* result);
DIGITEXT_EXPORT int digitext_is_odd(const char* a, size_t a_len, int* result);
DIGITEXT_EXPORT int digitext_is_zero(const char* a, size_t a_len, int* result);
DIGITEXT_EXPORT int digitext_is_equal(const char* a, size_t a_len, const char* b, size_t b_len,
                                      int* result);
DIGITEXT_EXPORT int digitext_is_greater(const char* a, size_t a_len, const char* b, size_t b_len,
                                        int* result);
DIGITEXT_EXPORT int digitext_is_less(const char* a, size_t a_len, const char* b, size_t b_len,
                                     int* result);

/* The name of a status, "DIGITEXT_TOO_LONG"; "DIGITEXT_UNKNOWN_STATUS" for
   any other number. A static string. */
DIGITEXT_EXPORT const char* digitext_status_name(int status);

/* The message of this thread's last failed call ("Multiply: operand b:
   character 'x' at position 2 is not a digit"); "" after a successful call.
   The string belongs to the library; its text stays until this thread's
   next call of a routine. */
DIGITEXT_EXPORT const char* digitext_last_error(void);

/* The version of the library, "1.1.0". A static string. */
DIGITEXT_EXPORT const char* digitext_version(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* DIGITEXT_C_H_ */
