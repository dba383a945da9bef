/* Tests of the C interface, written in C as its users write: every function
   through one table of calls (results, each status, buffers of exactly the
   result's length and one byte short, NULL arguments, counts out of range),
   messages equal to those of the C++ routines, and many threads failing at
   once, each reading its own message. Exit status 0 when all pass. */
#define _POSIX_C_SOURCE 200809L

#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "digitext/c.h"

/* Plain counters without a lock: CHECK may be used on the main thread only. The worker threads
   count in their own struct worker instead. */
static int failures = 0;
static int checks = 0;

/* Evaluates cond once, so a call of a routine may stand inside it, and evaluates the message's
   arguments only on a failure. A failed check is counted and the run goes on. The do and while
   make it a single statement that takes a semicolon, even under an if without braces. At least a
   format must follow the condition. */
#define CHECK(cond, ...)                                                       \
  do {                                                                         \
    ++checks;                                                                  \
    if (!(cond)) {                                                             \
      ++failures;                                                              \
      fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #cond); \
      fprintf(stderr, __VA_ARGS__);                                            \
      fputc('\n', stderr);                                                     \
    }                                                                          \
  } while (0)

/* ---- Operands ----------------------------------------------------------

   An operand is a text with its length, so that it may hold a NUL or any
   other byte. Long operands are written as a character repeated. */
struct text {
  const char* p; /* NULL for a NULL pointer */
  size_t len;
  size_t repeat; /* when not 0: p[0] repeated this many times */
};

/* Takes a string literal only: sizeof counts its characters and its NUL, so T("195") has the
   length 3. With a pointer it would measure the pointer. */
#define T(s) \
  { s, sizeof(s) - 1, 0 }
/* The length is given by hand, for texts that hold a NUL or stop before the literal does:
   BYTES("12345", 2) is the operand "12". */
#define BYTES(s, n) \
  { s, n, 0 }
/* c is a string of one character, not a char. n must not be 0, because a repeat of 0 marks an
   ordinary text and would give c once. */
#define REPEAT(c, n) \
  { c, 1, n }
/* A NULL pointer with a length: valid with 0, an error with anything else. */
#define NULL_TEXT(n) \
  { NULL, n, 0 }

/* The bytes of t, in storage the caller frees. */
static char* make_text(struct text t, size_t* len) {
  char* s;
  /* The length is passed on although there are no bytes, so that NULL_TEXT(3) reaches the function
     as NULL with length 3. */
  if (t.p == NULL) {
    *len = t.len;
    return NULL;
  }
  *len = t.repeat != 0 ? t.repeat : t.len;
  /* The extra byte holds the NUL, and it also keeps the size above 0 for an empty text: malloc(0)
     may return NULL without having failed. */
  s = malloc(*len + 1);
  if (s == NULL) {
    fprintf(stderr, "out of memory\n");
    /* Status 2 tells a run that could not go on from one with failed checks, which ends with 1. */
    exit(2);
  }
  if (t.repeat != 0) {
    memset(s, t.p[0], t.repeat);
  } else {
    memcpy(s, t.p, t.len);
  }
  /* The functions go by the length and do not need this NUL. */
  s[*len] = '\0';
  return s;
}

/* ---- The functions, by shape ------------------------------------------- */

typedef int (*binary_fn)(const char*, size_t, const char*, size_t, char*, size_t, size_t*);
typedef int (*scale_fn)(const char*, size_t, long, char*, size_t, size_t*);
typedef int (*test_fn)(const char*, size_t, int*);
typedef int (*comparison_fn)(const char*, size_t, const char*, size_t, int*);

/* Says which of the four pointers in struct function is set, and so which arguments run passes. */
enum shape { BINARY, SCALE, TEST, COMPARISON };

/* Exactly one of the four pointers is set, the one that shape names. run calls it without a test,
   so an entry whose shape and pointer disagree would call through NULL. */
struct function {
  const char* name;
  enum shape shape;
  binary_fn binary;
  scale_fn scale;
  test_fn test;
  comparison_fn comparison;
};

/* The names leave out the prefix "digitext_"; test_null_results puts it in front when it builds
   the message it expects. */
static const struct function kAdd = {"add", BINARY, digitext_add, NULL, NULL, NULL};
static const struct function kSubtract = {"subtract", BINARY, digitext_subtract, NULL, NULL, NULL};
static const struct function kMultiply = {"multiply", BINARY, digitext_multiply, NULL, NULL, NULL};
static const struct function kDivide = {"divide", BINARY, digitext_divide, NULL, NULL, NULL};
static const struct function kSmallQuotient = {
    "small_quotient", BINARY, digitext_small_quotient, NULL, NULL, NULL};
static const struct function kRemainder = {"remainder", BINARY, digitext_remainder,
                                           NULL,        NULL,   NULL};
static const struct function kPower = {"power", BINARY, digitext_power, NULL, NULL, NULL};
static const struct function kScaleUp = {"scale_up", SCALE, NULL, digitext_scale_up, NULL, NULL};
static const struct function kScaleDown = {"scale_down",        SCALE, NULL,
                                           digitext_scale_down, NULL,  NULL};
static const struct function kMagnitude = {"magnitude", TEST, NULL, NULL, digitext_magnitude, NULL};
static const struct function kIsEven = {"is_even", TEST, NULL, NULL, digitext_is_even, NULL};
static const struct function kIsOdd = {"is_odd", TEST, NULL, NULL, digitext_is_odd, NULL};
static const struct function kIsZero = {"is_zero", TEST, NULL, NULL, digitext_is_zero, NULL};
static const struct function kIsEqual = {"is_equal", COMPARISON, NULL,
                                         NULL,       NULL,       digitext_is_equal};
static const struct function kIsGreater = {"is_greater", COMPARISON, NULL,
                                           NULL,         NULL,       digitext_is_greater};
static const struct function kIsLess = {"is_less", COMPARISON, NULL, NULL, NULL, digitext_is_less};

/* One call: the function, its operands (b, or the count n), where its
   result goes, and what it gives. */
struct call {
  /* Fields the shape has no use for are ignored by run, so they may stay zero: n for a BINARY
     function, out and out_len for a TEST. */
  const struct function* f;
  const char* a;
  size_t a_len;
  const char* b;
  size_t b_len;
  long n;
  char* out;
  size_t out_cap;
  size_t* out_len;
  int* result;
};

/* The one place that turns a struct call into a real call, so the checks can treat all shapes
   alike. */
static int run(const struct call* c) {
  switch (c->f->shape) {
    case BINARY:
      return c->f->binary(c->a, c->a_len, c->b, c->b_len, c->out, c->out_cap, c->out_len);
    case SCALE:
      return c->f->scale(c->a, c->a_len, c->n, c->out, c->out_cap, c->out_len);
    case TEST:
      return c->f->test(c->a, c->a_len, c->result);
    case COMPARISON:
      return c->f->comparison(c->a, c->a_len, c->b, c->b_len, c->result);
  }
  /* Reached only with a shape outside the enum. No status has the value -1, so a check on the
     status would fail. */
  return -1;
}

/* ---- The table of cases ------------------------------------------------- */

struct row {
  const struct function* f;
  struct text a;
  struct text b; /* unused by SCALE and TEST */
  long n;        /* SCALE only */
  int status;
  const char* result;  /* text result (BINARY, SCALE); NULL: not checked */
  /* Checked even when result is NULL: "1" scaled up by 32,766 gives 32,767 characters, and that
     row tests the length alone. */
  size_t result_len;   /* its length, for results that hold a NUL */
  int value;           /* TEST and COMPARISON */
  const char* message; /* the whole message of a failure; NULL: only not empty */
};

/* Fills the last five fields of a row: OK_TEXT("202") stands for DIGITEXT_OK, "202", 3, 0, "". The
   empty message at the end is a demand too, that a success clears the message. Like T, it needs a
   string literal. */
#define OK_TEXT(s) DIGITEXT_OK, s, sizeof(s) - 1, 0, ""
#define OK_VALUE(v) DIGITEXT_OK, NULL, 0, v, ""
/* The result fields stay empty because check_text_row and check_value_row have their own fixed
   rules for what a failure leaves behind. */
#define FAILS(status, message) status, NULL, 0, 0, message
/* The operand a function does not take. It has the same fields as NULL_TEXT(0), so make_text
   allocates nothing for it. */
#define NONE \
  { NULL, 0, 0 }

/* Many rows stand in pairs on the two sides of a limit. A count of -32,768 reaches the routine and
   gives DIGITEXT_NEGATIVE_COUNT, while -32,769 is stopped before it with DIGITEXT_BAD_ARGUMENT.
   The rows with LONG_MAX and LONG_MIN leave the message open, because the number in it depends on
   the width of long. Rows do not depend on each other, so one may be put in anywhere; only the row
   numbers in the failure messages move. */
static const struct row kRows[] = {
    /* Results, with zeros in front and empty texts as the C++ routines give
       them. */
    {&kAdd, T("195"), T("7"), 0, OK_TEXT("202")},
    {&kAdd, T("007"), T("1"), 0, OK_TEXT("008")},
    {&kAdd, T(""), T(""), 0, OK_TEXT("0")},
    {&kAdd, NULL_TEXT(0), NULL_TEXT(0), 0, OK_TEXT("0")},
    {&kAdd, BYTES("12345", 2), BYTES("99999", 1), 0, OK_TEXT("21")},
    {&kSubtract, T("100"), T("99"), 0, OK_TEXT("1")},
    {&kSubtract, T("5"), T("003"), 0, OK_TEXT("2")},
    {&kSubtract, T("5"), T("7"), 0, OK_TEXT("0")},
    {&kSubtract, T(""), T(""), 0, OK_TEXT("")},
    {&kMultiply, T("12"), T("102"), 0, OK_TEXT("1224")},
    {&kMultiply, T("1"), T("001"), 0, OK_TEXT("001")},
    {&kMultiply, T(""), T("5"), 0, OK_TEXT("0")},
    {&kDivide, T("100"), T("7"), 0, OK_TEXT("14")},
    {&kDivide, T("100"), T("07"), 0, OK_TEXT("14")},
    {&kDivide, T("5"), T("0"), 0, OK_TEXT("0")},
    {&kSmallQuotient, T("7"), T("3"), 0, OK_TEXT("2")},
    {&kSmallQuotient, T("06"), T("3"), 0, OK_TEXT("2")},
    {&kSmallQuotient, T("0"), T("0"), 0, OK_TEXT("1")},
    {&kRemainder, T("100"), T("7"), 0, OK_TEXT("2")},
    {&kRemainder, T("7"), T("07"), 0, OK_TEXT("0")},
    {&kRemainder, T("007"), T("0"), 0, OK_TEXT("7")},
    {&kPower, T("2"), T("10"), 0, OK_TEXT("1024")},
    {&kPower, T("05"), T("1"), 0, OK_TEXT("05")},
    {&kPower, T("0"), T("0"), 0, OK_TEXT("1")},
    {&kScaleUp, T("12"), NONE, 3, OK_TEXT("12000")},
    {&kScaleUp, T("000"), NONE, -5, OK_TEXT("0")},
    {&kScaleUp, T("1"), NONE, 32766, DIGITEXT_OK, NULL, 32767, 0, ""},
    {&kScaleDown, T("12345"), NONE, 2, OK_TEXT("123")},
    {&kScaleDown, T("0012"), NONE, 1, OK_TEXT("001")},
    {&kScaleDown, T("12"), NONE, 32767, OK_TEXT("0")},
    /* Bytes pass through unchanged, a NUL and bytes above 127 included. */
    {&kScaleDown, BYTES("a\0b\xff!", 5), NONE, 1, DIGITEXT_OK, "a\0b\xff", 4, 0, ""},
    {&kMagnitude, T("12345"), NONE, 0, OK_VALUE(4)},
    {&kMagnitude, T(""), NONE, 0, OK_VALUE(-1)},
    {&kMagnitude, REPEAT("7", 32767), NONE, 0, OK_VALUE(32766)},
    {&kIsEven, T("010"), NONE, 0, OK_VALUE(-1)},
    {&kIsEven, T(""), NONE, 0, OK_VALUE(0)},
    {&kIsOdd, T("0001"), NONE, 0, OK_VALUE(-1)},
    {&kIsOdd, T("10"), NONE, 0, OK_VALUE(0)},
    {&kIsZero, T("000"), NONE, 0, OK_VALUE(-1)},
    {&kIsZero, T(" 0"), NONE, 0, OK_VALUE(0)},
    {&kIsZero, NULL_TEXT(0), NONE, 0, OK_VALUE(-1)},
    {&kIsEqual, T("05"), T("5"), 0, OK_VALUE(0)},
    {&kIsEqual, BYTES("a\0", 2), BYTES("a\0", 2), 0, OK_VALUE(-1)},
    {&kIsGreater, T("10"), T("9"), 0, OK_VALUE(-1)},
    {&kIsGreater, T("05"), T("7"), 0, OK_VALUE(-1)},
    {&kIsLess, T("9"), T("10"), 0, OK_VALUE(-1)},
    {&kIsLess, T("10"), T("9"), 0, OK_VALUE(0)},

    /* Every error kind of the routines, with the C++ message. */
    {&kMultiply, T("12"), T("1x3"), 0,
     FAILS(DIGITEXT_NOT_A_DIGIT,
           "Multiply: operand b: character 'x' at position 2 is not a digit")},
    {&kAdd, BYTES("1\0", 2), T("1"), 0,
     FAILS(DIGITEXT_NOT_A_DIGIT, "Add: operand a: character '\\x00' at position 2 is not a digit")},
    {&kPower, T("2"), T("1 "), 0,
     FAILS(DIGITEXT_NOT_A_DIGIT, "Power: exponent: character ' ' at position 2 is not a digit")},
    {&kIsOdd, T("1-"), NONE, 0,
     FAILS(DIGITEXT_NOT_A_DIGIT, "IsOdd: operand a: character '-' at position 2 is not a digit")},
    {&kIsGreater, T("12a"), T("12b"), 0,
     FAILS(DIGITEXT_NOT_A_DIGIT,
           "IsGreater: operand a: character 'a' at position 3 is not a digit")},
    {&kMultiply, REPEAT("1", 32768), T("1"), 0,
     FAILS(DIGITEXT_TOO_LONG,
           "Multiply: operand a is 32,768 characters; the longest text is 32,767")},
    {&kDivide, T("1"), REPEAT("1", 32768), 0,
     FAILS(DIGITEXT_TOO_LONG, "Divide: divisor is 32,768 characters; the longest text is 32,767")},
    {&kIsZero, REPEAT("0", 32768), NONE, 0,
     FAILS(DIGITEXT_TOO_LONG,
           "IsZero: operand a is 32,768 characters; the longest text is 32,767")},
    {&kMultiply, REPEAT("9", 16384), REPEAT("9", 16384), 0,
     FAILS(DIGITEXT_TOO_LONG,
           "Multiply: the product needs 32,768 characters; the longest text is 32,767")},
    {&kScaleUp, T("12"), NONE, 32766,
     FAILS(DIGITEXT_TOO_LONG,
           "ScaleUp: 2 characters and 32,766 zeros would make 32,768 characters; the longest "
           "text is 32,767")},
    {&kAdd, REPEAT("9", 32767), T("1"), 0,
     FAILS(DIGITEXT_NEGATIVE_COUNT,
           "Add: operand a is 32,767 characters; the sum would need a 32,768-character buffer")},
    {&kRemainder, REPEAT("9", 32767), T("7"), 0,
     FAILS(DIGITEXT_NEGATIVE_COUNT,
           "Remainder: the dividend is 32,767 characters without zeros in front; taking the "
           "product away would need a 32,768-character buffer")},
    {&kScaleUp, T("12"), NONE, -1, FAILS(DIGITEXT_NEGATIVE_COUNT, "ScaleUp: negative count -1")},
    {&kScaleDown, T("12"), NONE, -32768,
     FAILS(DIGITEXT_NEGATIVE_COUNT, "ScaleDown: negative count -32768")},

    /* The boundary's own errors, each naming the argument. */
    {&kAdd, NULL_TEXT(3), T("1"), 0,
     FAILS(DIGITEXT_BAD_ARGUMENT, "digitext_add: operand a is NULL with length 3")},
    {&kPower, T("2"), NULL_TEXT(1), 0,
     FAILS(DIGITEXT_BAD_ARGUMENT, "digitext_power: operand e is NULL with length 1")},
    {&kIsLess, T("1"), NULL_TEXT(2), 0,
     FAILS(DIGITEXT_BAD_ARGUMENT, "digitext_is_less: operand b is NULL with length 2")},
    {&kMagnitude, NULL_TEXT(1), NONE, 0,
     FAILS(DIGITEXT_BAD_ARGUMENT, "digitext_magnitude: operand a is NULL with length 1")},
    {&kScaleUp, T("12"), NONE, 32768,
     FAILS(DIGITEXT_BAD_ARGUMENT,
           "digitext_scale_up: count n is 32768; a count lies in -32,768..32,767")},
    {&kScaleDown, T("12"), NONE, -32769,
     FAILS(DIGITEXT_BAD_ARGUMENT,
           "digitext_scale_down: count n is -32769; a count lies in -32,768..32,767")},
    {&kScaleDown, T("12"), NONE, LONG_MAX, FAILS(DIGITEXT_BAD_ARGUMENT, NULL)},
    {&kScaleUp, T("12"), NONE, LONG_MIN, FAILS(DIGITEXT_BAD_ARGUMENT, NULL)},
};

/* No result in the table contains this character, so wherever it is still found after a call, the
   call has not written. */
static const char kFill = '#'; /* what out holds before a call */

/* The status of a row's call, and the thread's message after it: the row's
   own, or any message at all for a failure whose text the row leaves open. */
static void check_outcome(const struct row* r, int status, const char* label) {
  /* Has to come before any further call of a routine, which would replace the message.
     digitext_status_name and digitext_last_error leave it as it is. */
  CHECK(status == r->status, "%s: status %s, want %s (%s)", label, digitext_status_name(status),
        digitext_status_name(r->status), digitext_last_error());
  if (r->message != NULL) {
    CHECK(strcmp(digitext_last_error(), r->message) == 0, "%s: message \"%s\", want \"%s\"", label,
          digitext_last_error(), r->message);
  } else {
    CHECK(digitext_last_error()[0] != '\0', "%s: no message", label);
  }
}

/* Runs a row up to four times: with the full buffer, with one that fits exactly, with one a byte
   short, and with no room. A row that fails stops after the first. */
static void check_text_row(const struct row* r, const struct call* base, const char* label) {
  /* One byte more than the largest buffer, so that the byte after the NUL exists even for the
     longest result: with 32,767 characters the NUL is at index 32,767 and the byte looked at is
     32,768. */
  static char out[DIGITEXT_BUFFER_SIZE + 1];
  /* A length no row expects, so a call that forgets to set *out_len is noticed. */
  size_t out_len = 12345;
  /* A copy, so the capacity can change from run to run while the operands stay shared with the
     caller's call. */
  struct call c = *base;
  size_t want_len = r->result_len;
  int status;

  memset(out, kFill, sizeof out);
  c.out = out;
  c.out_cap = DIGITEXT_BUFFER_SIZE;
  c.out_len = &out_len;
  status = run(&c);
  check_outcome(r, status, label);
  /* The buffer sizes below matter only to a result, and a failure has none. */
  if (status != DIGITEXT_OK) {
    CHECK(out[0] == '\0' && out_len == 0, "%s: a failure leaves out \"\" and *out_len 0", label);
    return;
  }
  CHECK(out_len == want_len, "%s: length %zu, want %zu", label, out_len, want_len);
  CHECK(out[out_len] == '\0', "%s: no NUL after the result", label);
  /* The first half keeps a wrong, too large length from reading outside the array. For "202" the
     NUL is at index 3 and index 4 must still hold the fill. */
  CHECK(out_len + 1 >= sizeof out || out[out_len + 1] == kFill, "%s: wrote past the NUL", label);
  if (r->result != NULL) {
    /* memcmp and not strcmp, because a result may hold a NUL: strcmp would stop after the first
       byte of "a\0b\xff". */
    CHECK(memcmp(out, r->result, want_len) == 0, "%s: result \"%s\", want \"%s\"", label, out,
          r->result);
  }

  /* A buffer of exactly the result and its NUL is enough. */
  memset(out, kFill, sizeof out);
  out_len = 0;
  c.out_cap = want_len + 1;
  status = run(&c);
  /* The byte behind the NUL lies outside the capacity given, so it must still hold the fill. */
  CHECK(status == DIGITEXT_OK && out_len == want_len && out[want_len] == '\0' &&
            out[want_len + 1] == kFill,
        "%s: exact buffer: %s, length %zu", label, digitext_status_name(status), out_len);

  /* One byte short: the length needed is reported, nothing usable written. */
  memset(out, kFill, sizeof out);
  out_len = 0;
  /* The capacity equals the length, which leaves no byte for the NUL. For an empty result this is
     already a capacity of 0. */
  c.out_cap = want_len;
  status = run(&c);
  CHECK(status == DIGITEXT_BUFFER_TOO_SMALL, "%s: one byte short: %s", label,
        digitext_status_name(status));
  CHECK(out_len == want_len, "%s: one byte short reports %zu, want %zu", label, out_len, want_len);
  /* out[want_len] is the first byte beyond the capacity. An empty result is excused, since with a
     capacity of 0 out[0] may not be written either. */
  CHECK(want_len == 0 || (out[0] == '\0' && out[want_len] == kFill),
        "%s: one byte short writes more than an empty text", label);
  CHECK(digitext_last_error()[0] != '\0', "%s: one byte short has no message", label);

  /* No room at all. */
  out_len = 0;
  c.out_cap = 0;
  /* Puts back the fill the run before may have replaced with a NUL; the check below needs it to
     see that nothing was written. */
  out[0] = kFill;
  status = run(&c);
  /* The length is still reported with a capacity of 0, so a caller can ask for the size first and
     provide the buffer afterwards. */
  CHECK(status == DIGITEXT_BUFFER_TOO_SMALL && out_len == want_len && out[0] == kFill,
        "%s: no room: %s, length %zu", label, digitext_status_name(status), out_len);
}

static void check_value_row(const struct row* r, const struct call* base, const char* label) {
  struct call c = *base;
  /* A value no row expects, so it shows both a success that did not write *result and a failure
     that did. */
  int result = 77;
  int status;
  c.result = &result;
  status = run(&c);
  check_outcome(r, status, label);
  if (status == DIGITEXT_OK) {
    CHECK(result == r->value, "%s: result %d, want %d", label, result, r->value);
  } else {
    CHECK(result == 77, "%s: a failure changed *result to %d", label, result);
  }
}

/* Sends each row to the check that fits its function's shape. The operands are on the heap with
   their exact length and one NUL, so a memory checker can notice a read beyond them. */
static void test_table(void) {
  size_t i;
  for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
    const struct row* r = &kRows[i];
    struct call c;
    char label[64];
    char *a, *b;
    /* Leaves out, out_len and result NULL. The check functions set those the shape needs in their
       own copies. */
    memset(&c, 0, sizeof c);
    c.f = r->f;
    a = make_text(r->a, &c.a_len);
    /* Done for every shape: for NONE it gives NULL with length 0, which run does not pass on for a
       SCALE or a TEST. */
    b = make_text(r->b, &c.b_len);
    c.a = a;
    c.b = b;
    c.n = r->n;
    snprintf(label, sizeof label, "row %zu (%s)", i, r->f->name);
    /* A failure first, so that every row also shows the message cleared. */
    digitext_add("x", 1, "", 0, NULL, 0, NULL);
    if (r->f->shape == BINARY || r->f->shape == SCALE) {
      check_text_row(r, &c, label);
    } else {
      check_value_row(r, &c, label);
    }
    /* free does nothing with NULL, so operands without storage need no case of their own. */
    free(a);
    free(b);
  }
}

/* NULL out, out_len or result: DIGITEXT_BAD_ARGUMENT naming it, whatever
   the operands, for every function. */
static void test_null_results(void) {
  /* A function added to the interface must be entered here too, as nothing ties this list to the
     table of rows. */
  static const struct function* const kAll[] = {
      &kAdd,    &kSubtract, &kMultiply,  &kDivide,    &kSmallQuotient, &kRemainder,
      &kPower,  &kScaleUp,  &kScaleDown, &kMagnitude, &kIsEven,        &kIsOdd,
      &kIsZero, &kIsEqual,  &kIsGreater, &kIsLess};
  size_t i;
  for (i = 0; i < sizeof kAll / sizeof kAll[0]; ++i) {
    const struct function* f = kAll[i];
    struct call c;
    /* Filled so that out[0] visibly changes when a failure empties the buffer; out_len starts at 5
       for the same reason. */
    char out[8] = "#######";
    size_t out_len = 5;
    char want[96];
    memset(&c, 0, sizeof c);
    c.f = f;
    /* Operands and a count that every function accepts. The operands are checked before the result
       pointers, so a bad one would hide the message this test looks for. */
    c.a = "12";
    c.a_len = 2;
    c.b = "3";
    c.b_len = 1;
    c.n = 1;
    /* c.result is still NULL from the memset, which is the case to be tested for these two shapes. */
    if (f->shape == TEST || f->shape == COMPARISON) {
      CHECK(run(&c) == DIGITEXT_BAD_ARGUMENT, "%s: NULL result", f->name);
      snprintf(want, sizeof want, "digitext_%s: result is NULL", f->name);
      CHECK(strcmp(digitext_last_error(), want) == 0, "%s: message \"%s\"", f->name,
            digitext_last_error());
      continue;
    }
    c.out = NULL;
    c.out_cap = 8;
    c.out_len = &out_len;
    /* A capacity of 8 beside a NULL out must not lead to a write, and *out_len has to become 0 all
       the same. */
    CHECK(run(&c) == DIGITEXT_BAD_ARGUMENT && out_len == 0, "%s: NULL out", f->name);
    snprintf(want, sizeof want, "digitext_%s: out is NULL", f->name);
    CHECK(strcmp(digitext_last_error(), want) == 0, "%s: message \"%s\"", f->name,
          digitext_last_error());
    c.out = NULL;
    c.out_cap = 0;
    /* snprintf takes NULL with the size 0 as a question for the length; these functions refuse it
       whatever the capacity. */
    CHECK(run(&c) == DIGITEXT_BAD_ARGUMENT, "%s: NULL out without room", f->name);
    c.out = out;
    c.out_cap = sizeof out;
    c.out_len = NULL;
    /* The other way round: without an out_len, the buffer that was given is still emptied. */
    CHECK(run(&c) == DIGITEXT_BAD_ARGUMENT && out[0] == '\0', "%s: NULL out_len", f->name);
    snprintf(want, sizeof want, "digitext_%s: out_len is NULL", f->name);
    CHECK(strcmp(digitext_last_error(), want) == 0, "%s: message \"%s\"", f->name,
          digitext_last_error());
  }
}

/* out may be an operand's own buffer. */
static void test_result_over_operand(void) {
  char buf[DIGITEXT_BUFFER_SIZE] = "999";
  size_t len = 0;
  /* 999 + 1 is longer than the operand it is written over, so the result also needs the byte where
     the operand's NUL was. */
  CHECK(digitext_add(buf, 3, "1", 1, buf, sizeof buf, &len) == DIGITEXT_OK &&
            strcmp(buf, "1000") == 0 && len == 4,
        "add over its operand: \"%s\"", buf);
  /* Both operands and the result share one buffer. The operands are the "1000" left by the
     addition, so this check depends on the one before; the product has 4 + 4 - 1 = 7 characters. */
  CHECK(digitext_multiply(buf, 4, buf, 4, buf, sizeof buf, &len) == DIGITEXT_OK &&
            strcmp(buf, "1000000") == 0,
        "multiply over its operands: \"%s\"", buf);
}

static void test_names(void) {
  /* The entries 9 and -1 lie just outside the statuses and must get the common name for unknown
     ones. */
  static const struct {
    int status;
    const char* name;
  } kNames[] = {
      {DIGITEXT_OK, "DIGITEXT_OK"},
      {DIGITEXT_NEGATIVE_COUNT, "DIGITEXT_NEGATIVE_COUNT"},
      {DIGITEXT_TOO_LONG, "DIGITEXT_TOO_LONG"},
      {DIGITEXT_BAD_POSITION, "DIGITEXT_BAD_POSITION"},
      {DIGITEXT_NOT_A_DIGIT, "DIGITEXT_NOT_A_DIGIT"},
      {DIGITEXT_BUFFER_TOO_SMALL, "DIGITEXT_BUFFER_TOO_SMALL"},
      {DIGITEXT_BAD_ARGUMENT, "DIGITEXT_BAD_ARGUMENT"},
      {DIGITEXT_NO_MEMORY, "DIGITEXT_NO_MEMORY"},
      {DIGITEXT_INTERNAL, "DIGITEXT_INTERNAL"},
      {9, "DIGITEXT_UNKNOWN_STATUS"},
      {-1, "DIGITEXT_UNKNOWN_STATUS"},
  };
  size_t i;
  for (i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    CHECK(strcmp(digitext_status_name(kNames[i].status), kNames[i].name) == 0,
          "status %d is named %s", kNames[i].status, digitext_status_name(kNames[i].status));
  }
  /* The number is written out here, so it has to be changed together with DIGITEXT_VERSION_STRING. */
  CHECK(strcmp(digitext_version(), "1.1.0") == 0, "version %s", digitext_version());
  CHECK(DIGITEXT_BUFFER_SIZE == DIGITEXT_MAX_TEXT_LENGTH + 1, "the buffer holds the longest text");
}

/* ---- Threads ------------------------------------------------------------

   Each thread fails with a message of its own (the bad character at a
   position of its own), then succeeds, many times over, and must always
   read its own message, and "" after each success. */
enum { kThreads = 8, kRounds = 2000 };

/* index is set before the thread starts. wrong is written by that thread alone and read by the
   main thread only after the join, so neither needs a lock. */
struct worker {
  int index;
  int wrong;
};

static void* work(void* arg) {
  struct worker* w = arg;
  /* Ten characters for eight threads: the x falls on index 0 to 7, so at least two good digits
     always follow it. The array has no NUL and is passed with its size as the length. */
  char operand[kThreads + 2];
  char want[128];
  char out[64];
  size_t len;
  int round;
  memset(operand, '1', sizeof operand);
  operand[w->index] = 'x';
  /* Positions in messages count from 1, so the thread with index 0 expects "position 1". */
  snprintf(want, sizeof want, "Multiply: operand b: character 'x' at position %d is not a digit",
           w->index + 1);
  for (round = 0; round < kRounds; ++round) {
    /* The message is compared before the addition below, which clears it. If threads shared one
       message, another thread's position would turn up here sooner or later over the many rounds. */
    if (digitext_multiply("12", 2, operand, sizeof operand, out, sizeof out, &len) !=
            DIGITEXT_NOT_A_DIGIT ||
        strcmp(digitext_last_error(), want) != 0) {
      /* Counted here and not with CHECK, whose counters are not protected against several threads. */
      ++w->wrong;
    }
    /* 12 + 30 = 42. The success must also wipe out the message of the failure just before it. */
    if (digitext_add("12", 2, "30", 2, out, sizeof out, &len) != DIGITEXT_OK ||
        strcmp(out, "42") != 0 || digitext_last_error()[0] != '\0') {
      ++w->wrong;
    }
  }
  return NULL;
}

static void test_threads(void) {
  /* Threads get pointers into workers, which lives on this stack frame; the joins below keep the
     function from returning while they are in use. */
  pthread_t threads[kThreads];
  struct worker workers[kThreads];
  int i;
  for (i = 0; i < kThreads; ++i) {
    workers[i].index = i;
    workers[i].wrong = 0;
    CHECK(pthread_create(&threads[i], NULL, work, &workers[i]) == 0, "thread %d not started", i);
  }
  for (i = 0; i < kThreads; ++i) {
    /* The join also makes the thread's last writes to wrong visible here. */
    pthread_join(threads[i], NULL);
    CHECK(workers[i].wrong == 0, "thread %d read %d wrong answers or messages", i,
          workers[i].wrong);
  }
}

int main(void) {
  test_table();
  test_null_results();
  test_result_over_operand();
  test_names();
  test_threads();
  printf("%d checks, %d failed\n", checks, failures);
  /* Gives 1 and not the number of failures: a POSIX parent sees only the low eight bits of the
     exit status, so 256 failures would look like success. */
  return failures == 0 ? 0 : 1;
}
