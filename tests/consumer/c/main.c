/* Uses the installed library through its C interface only, as a C program
   would, and checks a few answers: exit status 0 when all are right. */
#include <stdio.h>
#include <string.h>

#include "digitext/c.h"

int main(void) {
  char out[DIGITEXT_BUFFER_SIZE];
  size_t len = 0;
  int wrong = 0;
  int truth = 0;
  if (digitext_divide("100", 3, "7", 1, out, sizeof out, &len) != DIGITEXT_OK ||
      strcmp(out, "14") != 0) {
    ++wrong;
  }
  if (digitext_power("2", 1, "100", 3, out, sizeof out, &len) != DIGITEXT_OK ||
      strcmp(out, "1267650600228229401496703205376") != 0 || len != 31) {
    ++wrong;
  }
  if (digitext_is_greater("10", 2, "9", 1, &truth) != DIGITEXT_OK || truth != -1) ++wrong;
  if (digitext_multiply("12", 2, "x", 1, out, sizeof out, &len) != DIGITEXT_NOT_A_DIGIT ||
      strcmp(digitext_last_error(),
             "Multiply: operand b: character 'x' at position 1 is not a digit") != 0) {
    ++wrong;
  }
  printf("digitext %s from C%s\n", digitext_version(), wrong == 0 ? ": ok" : ": WRONG");
  return wrong == 0 ? 0 : 1;
}
