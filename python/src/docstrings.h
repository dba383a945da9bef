// The docstrings of the bound routines, one set for each set of C++
// routines: the signature line (which help() shows), what the routine gives,
// examples that hold (the tests run them with doctest) and the errors.
#ifndef DIGITEXT_PYTHON_SRC_DOCSTRINGS_H_
#define DIGITEXT_PYTHON_SRC_DOCSTRINGS_H_

namespace digitext_python {

// The routines of digitext, on texts of up to 32,767 characters.
struct BoundedDocs {
// The error paragraph shared by the routines that read whole operands as digits. It is a macro
// because only literals join with the literals beside them, which a constant could not do. It
// opens a paragraph, so the text before it must end in a blank line, and it ends in a newline so
// that a routine can add errors of its own. The quoted kinds must match what PythonKind in
// module.cc returns.
#define DIGITEXT_BOUNDED_OPERANDS                                                          \
  "Raises TextError: an operand over 32,767 characters (kind \"too_long\"), a character\n" \
  "that is not a digit (\"not_a_digit\"), checked a before b.\n"

  // The opening "add(a, b)\n--\n\n" is the form CPython splits off a built-in function's docstring
  // as its __text_signature__, so the name must stay the one BindRoutines binds. Doctest reads
  // expected output up to a blank line or the next prompt; without the "\n\n" after the last
  // example, the error paragraph would count as output and the example would fail. In the second
  // example the longer operand has 3 characters and nothing carries out, hence '008'.
  static constexpr const char* kAdd =
      "add(a, b)\n--\n\n"
      "a + b. The sum is as wide as the longer operand (one character more for a\n"
      "carry), so zeros in front stay; a sum of zeros alone is \"0\".\n\n"
      ">>> digitext.add(\"195\", \"7\")\n'202'\n"
      ">>> digitext.add(\"007\", \"1\")\n'008'\n"
      ">>> digitext.add(\"\", \"\")\n'0'\n\n" DIGITEXT_BOUNDED_OPERANDS
      "An operand of 32,767 characters: \"negative_count\" (the sum would not fit).\n";

  // Unlike add(), the width of the operands is not kept: "100" less "99" is '1', not '001'. The
  // length in the error rule counts after zeros in front are dropped, so a text of 32,767
  // characters that starts with "0" does not fall under it.
  static constexpr const char* kSubtract =
      "subtract(a, b)\n--\n\n"
      "a - b, or \"0\" when b is greater. Works on values: zeros in front are\n"
      "dropped first and the result has none; two empty texts give \"\".\n\n"
      ">>> digitext.subtract(\"100\", \"99\")\n'1'\n"
      ">>> digitext.subtract(\"5\", \"003\")\n'2'\n"
      ">>> digitext.subtract(\"5\", \"7\")\n'0'\n\n" DIGITEXT_BOUNDED_OPERANDS
      "A first operand of 32,767 characters without zeros in front, not smaller\n"
      "than b: \"negative_count\".\n";

  // The width is a floor, not a fixed size. "1" by "001" gives 1 + 3 - 1 = 3 characters, so '001';
  // "12" by "102" has a floor of 4, which 1224 just fills; "99" by "99" has a floor of 3, but 9801
  // needs 4.
  static constexpr const char* kMultiply =
      "multiply(a, b)\n--\n\n"
      "a * b. A zero product is \"0\"; any other is written with at least\n"
      "len(a) + len(b) - 1 characters, filled with \"0\" on the left.\n\n"
      ">>> digitext.multiply(\"12\", \"102\")\n'1224'\n"
      ">>> digitext.multiply(\"1\", \"001\")\n'001'\n\n" DIGITEXT_BOUNDED_OPERANDS
      "A product over 32,767 characters: \"too_long\".\n";

  // A zero divisor is a defined case and not an error, so callers get no ZeroDivisionError. In the
  // second example "07" counts as 7, and 14 * 7 = 98 leaves 2.
  static constexpr const char* kDivide =
      "divide(a, b)\n--\n\n"
      "a div b, rounded down. Works on values: zeros in front are dropped and\n"
      "the quotient has none. A divisor of value zero gives \"0\".\n\n"
      ">>> digitext.divide(\"100\", \"7\")\n'14'\n"
      ">>> digitext.divide(\"100\", \"07\")\n'14'\n"
      ">>> digitext.divide(\"5\", \"0\")\n'0'\n\n" DIGITEXT_BOUNDED_OPERANDS;

  // This differs from divide() only for a divisor of value zero: "0" by "0" is "1" here and "0"
  // there. The rule for equal texts also explains the exemption at the end, where a dividend of
  // full length passes if b is the same text.
  static constexpr const char* kSmallQuotient =
      "small_quotient(a, b)\n--\n\n"
      "a div b, as divide(), for a divisor that is not zero; two equal texts\n"
      "give \"1\". By a divisor of value zero it gives \"0\", except \"1\" when a is\n"
      "zero and not empty, or both are empty.\n\n"
      ">>> digitext.small_quotient(\"7\", \"3\")\n'2'\n"
      ">>> digitext.small_quotient(\"06\", \"3\")\n'2'\n\n" DIGITEXT_BOUNDED_OPERANDS
      "A dividend of 32,767 characters without zeros in front, not smaller than\n"
      "b and not the same text: \"negative_count\".\n";

  // The rule for a zero divisor fits divide(): with a quotient of 0, q * b + r still makes the
  // value of a. In the first example 100 - 14 * 7 = 2.
  static constexpr const char* kRemainder =
      "remainder(a, b)\n--\n\n"
      "a mod b. Works on values; the remainder has no zeros in front. By a\n"
      "divisor of value zero it is the dividend's value.\n\n"
      ">>> digitext.remainder(\"100\", \"7\")\n'2'\n"
      ">>> digitext.remainder(\"007\", \"0\")\n'7'\n\n" DIGITEXT_BOUNDED_OPERANDS
      "A dividend of 32,767 characters without zeros in front: \"negative_count\".\n";

  // The second parameter is "e", and DefArithmetic is given the same name for the keyword and for
  // messages, so the two must change together. The zero exponent wins over the zero base, as the
  // last example shows. "05" squared is one product of 2 + 2 - 1 = 3 characters, hence '025'.
  static constexpr const char* kPower =
      "power(a, e)\n--\n\n"
      "a to the power e. An exponent of value zero gives \"1\", whatever a is;\n"
      "the exponent \"1\" gives a back unchanged; other results are written as\n"
      "multiply() writes its products.\n\n"
      ">>> digitext.power(\"2\", \"10\")\n'1024'\n"
      ">>> digitext.power(\"05\", \"2\")\n'025'\n"
      ">>> digitext.power(\"0\", \"0\")\n'1'\n\n" DIGITEXT_BOUNDED_OPERANDS
      "A square or product over 32,767 characters: \"too_long\"; an odd exponent\n"
      "of 32,767 characters: \"negative_count\".\n";

  // The errors come from two stages. BoundedCount refuses a count outside 16 bits before the
  // routine runs; a negative count within 16 bits reaches the routine, which raises the TextError.
  // The shared operand paragraph is left out because characters other than digits are accepted.
  static constexpr const char* kScaleUp =
      "scale_up(a, n)\n--\n\n"
      "a * 10**n: a followed by n \"0\" characters, its own characters unchanged.\n"
      "A zero a gives \"0\". Takes any characters.\n\n"
      ">>> digitext.scale_up(\"12\", 3)\n'12000'\n"
      ">>> digitext.scale_up(\"000\", 2)\n'0'\n\n"
      "Raises OverflowError for n outside -32,768..32,767; TextError for a\n"
      "negative n with a nonzero a (\"negative_count\") and a result over 32,767\n"
      "characters (\"too_long\").\n";

  // The cut goes by characters, not by value: "0012" loses its "2" and keeps both zeros. When n
  // equals the length of a, the result is "0" and not an empty text.
  static constexpr const char* kScaleDown =
      "scale_down(a, n)\n--\n\n"
      "a div 10**n: a without its last n characters, the rest unchanged; \"0\"\n"
      "when a has n characters or fewer. Takes any characters.\n\n"
      ">>> digitext.scale_down(\"12345\", 2)\n'123'\n"
      ">>> digitext.scale_down(\"0012\", 1)\n'001'\n\n"
      "Raises OverflowError for n outside -32,768..32,767; TextError for a\n"
      "negative n (\"negative_count\").\n";

  // Zeros in front count too, so "007" gives 2. The result is a Python int, so the expected output
  // has no quotes.
  static constexpr const char* kMagnitude =
      "magnitude(a)\n--\n\n"
      "The length of a, less one: -1 for the empty text. Takes any characters.\n\n"
      ">>> digitext.magnitude(\"12345\")\n4\n"
      ">>> digitext.magnitude(\"\")\n-1\n";

  // An empty text is neither even nor odd, so is_odd() is not simply the opposite of this.
  // Characters before the last are not checked: "x2" is even.
  static constexpr const char* kIsEven =
      "is_even(a)\n--\n\n"
      "a is not empty and its last digit is even; only the last character is\n"
      "read.\n\n"
      ">>> digitext.is_even(\"010\")\nTrue\n"
      ">>> digitext.is_even(\"\")\nFalse\n\n"
      "Raises TextError: a last character that is not a digit (\"not_a_digit\").\n";

  static constexpr const char* kIsOdd =
      "is_odd(a)\n--\n\n"
      "a is not empty and its last digit is odd; only the last character is\n"
      "read.\n\n"
      ">>> digitext.is_odd(\"0001\")\nTrue\n\n"
      "Raises TextError: a last character that is not a digit (\"not_a_digit\").\n";

  // A character other than "0" makes the answer False and raises nothing, as the space in the
  // second example does.
  static constexpr const char* kIsZero =
      "is_zero(a)\n--\n\n"
      "Every character of a is \"0\"; true for the empty text. Takes any\n"
      "characters.\n\n"
      ">>> digitext.is_zero(\"000\")\nTrue\n"
      ">>> digitext.is_zero(\" 0\")\nFalse\n";

  static constexpr const char* kIsEqual =
      "is_equal(a, b)\n--\n\n"
      "a and b are the same text, character for character (not the same value).\n\n"
      ">>> digitext.is_equal(\"05\", \"5\")\nFalse\n";

  // Length decides first, so "05" ranks above "7" although its value is smaller; drop zeros in
  // front before using this on values. Characters past the first difference do not raise: "2x"
  // against "1y" is settled at the first position.
  static constexpr const char* kIsGreater =
      "is_greater(a, b)\n--\n\n"
      "a ranks above b: the longer text ranks higher, texts of one length by\n"
      "their first differing digit. That is the numeric order for texts without\n"
      "zeros in front.\n\n"
      ">>> digitext.is_greater(\"10\", \"9\")\nTrue\n"
      ">>> digitext.is_greater(\"05\", \"7\")\nTrue\n\n"
      "Raises TextError: a character that is not a digit at or before the first\n"
      "position where a and b differ (\"not_a_digit\").\n";

  // Swapping the operands leaves the position of the first difference where it was, so the errors
  // are the same as well. Two equal texts give False both ways.
  static constexpr const char* kIsLess =
      "is_less(a, b)\n--\n\n"
      "a ranks below b: is_less(a, b) is is_greater(b, a).\n\n"
      ">>> digitext.is_less(\"9\", \"10\")\nTrue\n\n"
      "Raises TextError: as is_greater().\n";
};

#undef DIGITEXT_BOUNDED_OPERANDS

// The routines of digitext.unbounded, on texts of up to 100,000,000
// characters. The rules are those of the bounded routines; the examples
// show what the 16-bit limits refuse there.
struct UnboundedDocs {
// The limit is given by the name MAX_LENGTH, which module.cc sets on the submodule from the C++
// constant, so this text need not change with its value. As with the bounded paragraph, a blank
// line must come before it.
#define DIGITEXT_UNBOUNDED_OPERANDS                                                  \
  "Raises TextError: an operand over MAX_LENGTH characters (kind \"too_long\"), a\n" \
  "character that is not a digit (\"not_a_digit\"), checked a before b.\n"
// For magnitude(), is_zero() and is_equal(), which accept any characters, so that length is all
// that can be refused.
#define DIGITEXT_UNBOUNDED_ANY_TEXT \
  "Raises TextError: an operand over MAX_LENGTH characters (\"too_long\").\n"

  // 40,000 nines plus 1 is a 1 and 40,000 zeros, hence 40,001 characters starting '100'. With
  // operands this long, LinearIsLarge holds, so the example also runs the path that releases the
  // GIL.
  static constexpr const char* kAdd =
      "add(a, b)\n--\n\n"
      "a + b. The sum is as wide as the longer operand (one character more for a\n"
      "carry), so zeros in front stay; a sum of zeros alone is \"0\".\n\n"
      ">>> digitext.unbounded.add(\"007\", \"1\")\n'008'\n"
      ">>> s = digitext.unbounded.add(\"9\" * 40000, \"1\")\n"
      ">>> len(s), s[:3]\n(40001, '100')\n\n" DIGITEXT_UNBOUNDED_OPERANDS
      "A sum over MAX_LENGTH characters: \"too_long\".\n";

  // The borrow runs through all 40,000 zeros and uses up the leading 1, leaving 40,000 nines.
  // Comparing with == keeps the expected output to one word.
  static constexpr const char* kSubtract =
      "subtract(a, b)\n--\n\n"
      "a - b, or \"0\" when b is greater. Works on values: zeros in front are\n"
      "dropped first and the result has none; two empty texts give \"\".\n\n"
      ">>> digitext.unbounded.subtract(\"5\", \"003\")\n'2'\n"
      ">>> digitext.unbounded.subtract(\"1\" + \"0\" * 40000, \"1\") == \"9\" * 40000\n"
      "True\n\n" DIGITEXT_UNBOUNDED_OPERANDS;

  // The square of 20,000 nines is just under 10**40000, so it has 40,000 digits, one more than the
  // floor of 20,000 + 20,000 - 1.
  static constexpr const char* kMultiply =
      "multiply(a, b)\n--\n\n"
      "a * b. A zero product is \"0\"; any other is written with at least\n"
      "len(a) + len(b) - 1 characters, filled with \"0\" on the left.\n\n"
      ">>> digitext.unbounded.multiply(\"1\", \"001\")\n'001'\n"
      ">>> len(digitext.unbounded.multiply(\"9\" * 20000, \"9\" * 20000))\n"
      "40000\n\n" DIGITEXT_UNBOUNDED_OPERANDS
      "A product over MAX_LENGTH characters: \"too_long\", refused before any\n"
      "multiplying.\n";

  // The large example is 10**50000 by 10**49998, which is 10**2; both operands are past the
  // bounded limit.
  static constexpr const char* kDivide =
      "divide(a, b)\n--\n\n"
      "a div b, rounded down. Works on values: zeros in front are dropped and\n"
      "the quotient has none. A divisor of value zero gives \"0\".\n\n"
      ">>> digitext.unbounded.divide(\"100\", \"07\")\n'14'\n"
      ">>> digitext.unbounded.divide(\"1\" + \"0\" * 50000, \"1\" + \"0\" * 49998)\n"
      "'100'\n\n" DIGITEXT_UNBOUNDED_OPERANDS;

  // Each 9 of the dividend gives a 1, so the quotient is as long as the dividend. The bounded
  // routine's "negative_count" case has no counterpart here.
  static constexpr const char* kSmallQuotient =
      "small_quotient(a, b)\n--\n\n"
      "a div b, as divide(), for a divisor that is not zero; two equal texts\n"
      "give \"1\". By a divisor of value zero it gives \"0\", except \"1\" when a is\n"
      "zero and not empty, or both are empty.\n\n"
      ">>> digitext.unbounded.small_quotient(\"06\", \"3\")\n'2'\n"
      ">>> digitext.unbounded.small_quotient(\"9\" * 40000, \"9\") == \"1\" * 40000\n"
      "True\n\n" DIGITEXT_UNBOUNDED_OPERANDS;

  // The '4' can be checked by hand: powers of 10 mod 7 repeat every 6 steps, 40,000 mod 6 is 4,
  // and 10**4 = 7 * 1428 + 4.
  static constexpr const char* kRemainder =
      "remainder(a, b)\n--\n\n"
      "a mod b. Works on values; the remainder has no zeros in front. By a\n"
      "divisor of value zero it is the dividend's value.\n\n"
      ">>> digitext.unbounded.remainder(\"007\", \"0\")\n'7'\n"
      ">>> digitext.unbounded.remainder(\"1\" + \"0\" * 40000, \"7\")\n"
      "'4'\n\n" DIGITEXT_UNBOUNDED_OPERANDS;

  // 100,000 * log10(7) is about 84,509.8, hence 84,510 digits. The last example has an exponent
  // far beyond any machine integer, which works because powers of "1" stay one character wide. On
  // zeros in front: "005" squared is 3 + 3 - 1 = 5 characters wide, '00025'.
  static constexpr const char* kPower =
      "power(a, e)\n--\n\n"
      "a to the power e. An exponent of value zero gives \"1\", whatever a is;\n"
      "the exponent \"1\" gives a back unchanged; other results are written as\n"
      "multiply() writes its products, so zeros in front of a add up.\n\n"
      ">>> digitext.unbounded.power(\"05\", \"2\")\n'025'\n"
      ">>> len(digitext.unbounded.power(\"7\", \"100000\"))\n84510\n"
      ">>> digitext.unbounded.power(\"1\", \"9\" * 40000)\n'1'\n\n" DIGITEXT_UNBOUNDED_OPERANDS
      "A result over MAX_LENGTH characters: \"too_long\", refused from its width\n"
      "before any multiplying.\n";

  // UnboundedCount reads n into a size_t, so a negative count is refused before the routine runs
  // and is a ValueError, not the TextError of the bounded scale_up(). With a 64-bit size_t, 2 *
  // sys.maxsize + 1 is 2**64 - 1.
  static constexpr const char* kScaleUp =
      "scale_up(a, n)\n--\n\n"
      "a * 10**n: a followed by n \"0\" characters, its own characters unchanged.\n"
      "A zero a gives \"0\". Takes any characters.\n\n"
      ">>> digitext.unbounded.scale_up(\"12\", 3)\n'12000'\n"
      ">>> len(digitext.unbounded.scale_up(\"12\", 40000))\n40002\n\n"
      "Raises ValueError for a negative n, OverflowError for n past the largest\n"
      "C size_t (2 * sys.maxsize + 1); TextError for an operand or, with a\n"
      "nonzero a, a result over MAX_LENGTH characters (\"too_long\").\n";

  // A count may exceed MAX_LENGTH, as 10**9 does, because the result never grows with n; only the
  // operand's length is limited.
  static constexpr const char* kScaleDown =
      "scale_down(a, n)\n--\n\n"
      "a div 10**n: a without its last n characters, the rest unchanged; \"0\"\n"
      "when a has n characters or fewer. Takes any characters.\n\n"
      ">>> digitext.unbounded.scale_down(\"0012\", 1)\n'001'\n"
      ">>> digitext.unbounded.scale_down(\"12\", 10**9)\n'0'\n\n"
      "Raises ValueError for a negative n, OverflowError for n past the largest\n"
      "C size_t (2 * sys.maxsize + 1); TextError for an operand over MAX_LENGTH\n"
      "characters (\"too_long\").\n";

  // 39,999 would not fit the 16-bit range of the bounded counts.
  static constexpr const char* kMagnitude =
      "magnitude(a)\n--\n\n"
      "The length of a, less one: -1 for the empty text. Takes any characters.\n\n"
      ">>> digitext.unbounded.magnitude(\"7\" * 40000)\n39999\n"
      ">>> digitext.unbounded.magnitude(\"\")\n-1\n\n" DIGITEXT_UNBOUNDED_ANY_TEXT;

  // Neither shared paragraph fits, since the length is checked but only the last character must be
  // a digit, so the errors are written out here and in is_odd().
  static constexpr const char* kIsEven =
      "is_even(a)\n--\n\n"
      "a is not empty and its last digit is even; only the last character is\n"
      "read.\n\n"
      ">>> digitext.unbounded.is_even(\"1\" * 40000 + \"0\")\nTrue\n"
      ">>> digitext.unbounded.is_even(\"\")\nFalse\n\n"
      "Raises TextError: an operand over MAX_LENGTH characters (\"too_long\"), a\n"
      "last character that is not a digit (\"not_a_digit\").\n";

  static constexpr const char* kIsOdd =
      "is_odd(a)\n--\n\n"
      "a is not empty and its last digit is odd; only the last character is\n"
      "read.\n\n"
      ">>> digitext.unbounded.is_odd(\"0001\")\nTrue\n\n"
      "Raises TextError: an operand over MAX_LENGTH characters (\"too_long\"), a\n"
      "last character that is not a digit (\"not_a_digit\").\n";

  static constexpr const char* kIsZero =
      "is_zero(a)\n--\n\n"
      "Every character of a is \"0\"; true for the empty text. Takes any\n"
      "characters.\n\n"
      ">>> digitext.unbounded.is_zero(\"0\" * 40000)\nTrue\n"
      ">>> digitext.unbounded.is_zero(\" 0\")\nFalse\n\n" DIGITEXT_UNBOUNDED_ANY_TEXT;

  static constexpr const char* kIsEqual =
      "is_equal(a, b)\n--\n\n"
      "a and b are the same text, character for character (not the same value).\n\n"
      ">>> digitext.unbounded.is_equal(\"05\", \"5\")\nFalse\n\n" DIGITEXT_UNBOUNDED_ANY_TEXT;

  // In the first example 40,001 characters rank above 40,000 by length alone, although every digit
  // of b is a 9.
  static constexpr const char* kIsGreater =
      "is_greater(a, b)\n--\n\n"
      "a ranks above b: the longer text ranks higher, texts of one length by\n"
      "their first differing digit. That is the numeric order for texts without\n"
      "zeros in front.\n\n"
      ">>> digitext.unbounded.is_greater(\"1\" + \"0\" * 40000, \"9\" * 40000)\nTrue\n"
      ">>> digitext.unbounded.is_greater(\"05\", \"7\")\nTrue\n\n"
      "Raises TextError: an operand over MAX_LENGTH characters (\"too_long\"), a\n"
      "character that is not a digit at or before the first position where a\n"
      "and b differ (\"not_a_digit\").\n";

  static constexpr const char* kIsLess =
      "is_less(a, b)\n--\n\n"
      "a ranks below b: is_less(a, b) is is_greater(b, a).\n\n"
      ">>> digitext.unbounded.is_less(\"9\", \"10\")\nTrue\n\n"
      "Raises TextError: as is_greater().\n";

#undef DIGITEXT_UNBOUNDED_OPERANDS
#undef DIGITEXT_UNBOUNDED_ANY_TEXT
};

}  // namespace digitext_python

#endif  // DIGITEXT_PYTHON_SRC_DOCSTRINGS_H_
