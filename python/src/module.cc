// digitext._digitext: the Python face of the library's routines.
//
// A text is a str, read one character a byte (every character must lie in
// U+0000..U+00FF, the latin-1 range, so nothing is lost either way), or any
// bytes-like object; results are str. The routines' TextError becomes the
// Python digitext.TextError with its kind; a count outside int16 is an
// OverflowError. Large calls run with the GIL released.
//
// The routines are bound through one table of names and docstrings over a
// set of C++ functions (Bounded below), so that another set with the same
// names can be bound into a submodule the same way.
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/version.h"

namespace py = pybind11;

namespace {

// The Python class digitext.TextError, looked up once when the module is
// first imported and kept for the life of the process.
PyObject* g_text_error = nullptr;

const char* PythonKind(digitext::TextError::Kind kind) {
  switch (kind) {
    case digitext::TextError::Kind::kNegativeCount:
      return "negative_count";
    case digitext::TextError::Kind::kTooLong:
      return "too_long";
    case digitext::TextError::Kind::kBadPosition:
      return "bad_position";
    case digitext::TextError::Kind::kNotADigit:
      return "not_a_digit";
  }
  return "unknown";
}

// Sets digitext.TextError(message, kind) as the Python error, and throws
// so that pybind11 hands it on.
[[noreturn]] void RaiseTextError(const digitext::TextError& e) {
  PyObject* error = PyObject_CallFunction(g_text_error, "ss", e.what(), PythonKind(e.kind()));
  if (error != nullptr) {
    PyErr_SetObject(g_text_error, error);
    Py_DECREF(error);
  }
  throw py::error_already_set();
}

// Sets a Python error of the given type with a formatted message, and
// throws so that pybind11 hands it on.
template <typename... Args>
[[noreturn]] void Raise(PyObject* type, const char* format, Args... args) {
  PyErr_Format(type, format, args...);
  throw py::error_already_set();
}

// A text operand, borrowed from its Python object for the length of one
// call: a str of latin-1 characters, bytes, or any other object with a
// buffer of bytes.
class Text {
 public:
  Text(py::handle object, const char* function, const char* argument) {
    PyObject* o = object.ptr();
    if (PyUnicode_Check(o)) {
#if PY_VERSION_HEX < 0x030C0000
      if (PyUnicode_READY(o) != 0) throw py::error_already_set();
#endif
      if (PyUnicode_KIND(o) != PyUnicode_1BYTE_KIND) RaiseWide(o, function, argument);
      view_ = {reinterpret_cast<const char*>(PyUnicode_1BYTE_DATA(o)),
               static_cast<std::size_t>(PyUnicode_GET_LENGTH(o))};
    } else if (PyBytes_Check(o)) {
      view_ = {PyBytes_AS_STRING(o), static_cast<std::size_t>(PyBytes_GET_SIZE(o))};
    } else if (PyObject_CheckBuffer(o)) {
      if (PyObject_GetBuffer(o, &buffer_, PyBUF_SIMPLE) != 0) {
        PyErr_Clear();
        Raise(PyExc_TypeError, "%s() argument '%s' must be a contiguous bytes-like object",
              function, argument);
      }
      held_ = true;
      view_ = {static_cast<const char*>(buffer_.buf), static_cast<std::size_t>(buffer_.len)};
    } else {
      Raise(PyExc_TypeError, "%s() argument '%s' must be str or a bytes-like object, not '%.200s'",
            function, argument, Py_TYPE(o)->tp_name);
    }
  }

  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  ~Text() {
    if (held_) PyBuffer_Release(&buffer_);
  }

  std::string_view view() const { return view_; }

  // Makes the text safe to read without the GIL: the characters of a str or
  // bytes cannot change, but another thread may write into a buffer, so
  // its bytes are copied.
  void Pin() {
    if (held_) {
      copy_.assign(view_.data(), view_.size());
      view_ = copy_;
    }
  }

 private:
  // A str with a character above U+00FF: a ValueError at its index.
  [[noreturn]] static void RaiseWide(PyObject* o, const char* function, const char* argument) {
    const Py_ssize_t n = PyUnicode_GET_LENGTH(o);
    const int kind = PyUnicode_KIND(o);
    const void* data = PyUnicode_DATA(o);
    Py_ssize_t i = 0;
    while (i < n && PyUnicode_READ(kind, data, i) <= 0xFF) ++i;
    const Py_UCS4 c = i < n ? PyUnicode_READ(kind, data, i) : 0;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    Raise(PyExc_ValueError,
          "%s() argument '%s': character %s at index %zd is not latin-1; a text holds "
          "characters U+0000 to U+00FF, one byte each",
          function, argument, code, i);
  }

  std::string_view view_;
  Py_buffer buffer_{};
  bool held_ = false;
  std::string copy_;
};

// A count of ScaleUp and ScaleDown: any integer (an object with __index__);
// outside int16, an OverflowError.
std::int16_t Count(py::handle object, const char* function, const char* argument) {
  PyObject* o = object.ptr();
  if (!PyLong_Check(o) && !PyIndex_Check(o)) {
    Raise(PyExc_TypeError, "%s() argument '%s' must be an integer, not '%.200s'", function,
          argument, Py_TYPE(o)->tp_name);
  }
  py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(o));
  if (!index) throw py::error_already_set();
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (overflow != 0 || n < INT16_MIN || n > INT16_MAX) {
    py::str shown = py::str(index);
    Raise(PyExc_OverflowError,
          "%s() argument '%s' is %s; a count lies in -32,768..32,767 (16 bits)", function, argument,
          PyUnicode_AsUTF8(shown.ptr()));
  }
  return static_cast<std::int16_t>(n);
}

// A result text as a str, one character a byte.
py::str ToStr(const std::string& t) {
  PyObject* s = PyUnicode_DecodeLatin1(t.data(), static_cast<Py_ssize_t>(t.size()), nullptr);
  if (s == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(s);
}

// Runs work, without the GIL when release is set, and turns its TextError
// into digitext.TextError (after the GIL is back: the release guard is
// gone by the time the handler runs).
template <typename Work>
auto Run(bool release, Work&& work) -> decltype(work()) {
  try {
    if (release) {
      py::gil_scoped_release nogil;
      return work();
    }
    return work();
  } catch (const digitext::TextError& e) {
    RaiseTextError(e);
  }
}

// When a call is worth running without the GIL: releasing and taking it
// back costs a fraction of a microsecond, and more when threads contend,
// so only calls that take several microseconds release it.
// The linear routines (Add, Subtract) run at about 3 characters a
// nanosecond.
constexpr std::size_t kLinearRelease = 16384;
// Multiplication and division: a few microseconds from about a thousand
// digits, or a long operand by a short one.
constexpr std::size_t kProductRelease = 250000;
constexpr std::size_t kLongOperand = 4096;

bool LinearIsLarge(std::size_t la, std::size_t lb) { return la + lb >= kLinearRelease; }

bool ProductIsLarge(std::size_t la, std::size_t lb) {
  return la >= kLongOperand || lb >= kLongOperand || la * lb >= kProductRelease;
}

// Power: its work follows the length of the result, about the base's length
// times the exponent's value.
bool PowerIsLarge(std::string_view a, std::string_view e) {
  if (a.size() >= kLongOperand) return true;
  std::size_t value = 0;
  for (char c : e) {
    if (c < '0' || c > '9') return false;  // an error, found at once
    value = value * 10 + static_cast<std::size_t>(c - '0');
    if (value >= kLongOperand) return true;
  }
  return a.size() * value >= kLongOperand;
}

// ---- The routines ------------------------------------------------------------

// The set of C++ routines behind the bound names.
struct Bounded {
  static constexpr auto kAdd = &digitext::Add;
  static constexpr auto kSubtract = &digitext::Subtract;
  static constexpr auto kMultiply = &digitext::Multiply;
  static constexpr auto kDivide = &digitext::Divide;
  static constexpr auto kSmallQuotient = &digitext::SmallQuotient;
  static constexpr auto kRemainder = &digitext::Remainder;
  static constexpr auto kPower = &digitext::Power;
  static constexpr auto kScaleUp = &digitext::ScaleUp;
  static constexpr auto kScaleDown = &digitext::ScaleDown;
  static constexpr auto kMagnitude = &digitext::Magnitude;
  static constexpr auto kIsEven = &digitext::IsEven;
  static constexpr auto kIsOdd = &digitext::IsOdd;
  static constexpr auto kIsZero = &digitext::IsZero;
  static constexpr auto kIsEqual = &digitext::IsEqual;
  static constexpr auto kIsGreater = &digitext::IsGreater;
  static constexpr auto kIsLess = &digitext::IsLess;
};

using LargeTest = bool (*)(std::string_view, std::string_view);

bool ByLength(std::string_view a, std::string_view b, bool (*large)(std::size_t, std::size_t)) {
  return large(a.size(), b.size());
}

template <digitext::DigitString (*F)(std::string_view, std::string_view), LargeTest Large>
void DefBinary(py::module_& m, const char* name, const char* second, const char* doc) {
  m.def(
      name,
      [name, second](py::handle a, py::handle b) {
        Text ta(a, name, "a");
        Text tb(b, name, second);
        const bool release = Large(ta.view(), tb.view());
        if (release) {
          ta.Pin();
          tb.Pin();
        }
        return ToStr(Run(release, [&] { return F(ta.view(), tb.view()); }));
      },
      py::arg("a"), py::arg(second), doc);
}

template <digitext::DigitString (*F)(std::string_view, std::int16_t)>
void DefScale(py::module_& m, const char* name, const char* doc) {
  m.def(
      name,
      [name](py::handle a, py::handle n) {
        Text ta(a, name, "a");
        const std::int16_t count = Count(n, name, "n");
        return ToStr(Run(false, [&] { return F(ta.view(), count); }));
      },
      py::arg("a"), py::arg("n"), doc);
}

template <std::int16_t (*F)(std::string_view)>
void DefMagnitude(py::module_& m, const char* name, const char* doc) {
  m.def(
      name,
      [name](py::handle a) {
        Text ta(a, name, "a");
        return static_cast<int>(Run(false, [&] { return F(ta.view()); }));
      },
      py::arg("a"), doc);
}

template <digitext::TruthValue (*F)(std::string_view)>
void DefTest(py::module_& m, const char* name, const char* doc) {
  m.def(
      name,
      [name](py::handle a) {
        Text ta(a, name, "a");
        return py::bool_(Run(false, [&] { return F(ta.view()); }) != 0);
      },
      py::arg("a"), doc);
}

template <digitext::TruthValue (*F)(std::string_view, std::string_view)>
void DefComparison(py::module_& m, const char* name, const char* doc) {
  m.def(
      name,
      [name](py::handle a, py::handle b) {
        Text ta(a, name, "a");
        Text tb(b, name, "b");
        return py::bool_(Run(false, [&] { return F(ta.view(), tb.view()); }) != 0);
      },
      py::arg("a"), py::arg("b"), doc);
}

bool LinearLarge(std::string_view a, std::string_view b) { return ByLength(a, b, LinearIsLarge); }
bool ProductLarge(std::string_view a, std::string_view b) { return ByLength(a, b, ProductIsLarge); }

// The docstrings: the signature line, what the routine gives, examples that
// hold (the tests run them), and the errors.
#define DIGITEXT_ERRORS_OF_OPERANDS                                                        \
  "Raises TextError: an operand over 32,767 characters (kind \"too_long\"), a character\n" \
  "that is not a digit (\"not_a_digit\"), checked a before b.\n"

constexpr const char* kAddDoc =
    "add(a, b)\n--\n\n"
    "a + b. The sum is as wide as the longer operand (one character more for a\n"
    "carry), so zeros in front stay; a sum of zeros alone is \"0\".\n\n"
    ">>> digitext.add(\"195\", \"7\")\n'202'\n"
    ">>> digitext.add(\"007\", \"1\")\n'008'\n"
    ">>> digitext.add(\"\", \"\")\n'0'\n\n" DIGITEXT_ERRORS_OF_OPERANDS
    "An operand of 32,767 characters: \"negative_count\" (the sum would not fit).\n";

constexpr const char* kSubtractDoc =
    "subtract(a, b)\n--\n\n"
    "a - b, or \"0\" when b is greater. Works on values: zeros in front are\n"
    "dropped first and the result has none; two empty texts give \"\".\n\n"
    ">>> digitext.subtract(\"100\", \"99\")\n'1'\n"
    ">>> digitext.subtract(\"5\", \"003\")\n'2'\n"
    ">>> digitext.subtract(\"5\", \"7\")\n'0'\n\n" DIGITEXT_ERRORS_OF_OPERANDS
    "A first operand of 32,767 characters without zeros in front, not smaller\n"
    "than b: \"negative_count\".\n";

constexpr const char* kMultiplyDoc =
    "multiply(a, b)\n--\n\n"
    "a * b. A zero product is \"0\"; any other is written with at least\n"
    "len(a) + len(b) - 1 characters, filled with \"0\" on the left.\n\n"
    ">>> digitext.multiply(\"12\", \"102\")\n'1224'\n"
    ">>> digitext.multiply(\"1\", \"001\")\n'001'\n\n" DIGITEXT_ERRORS_OF_OPERANDS
    "A product over 32,767 characters: \"too_long\".\n";

constexpr const char* kDivideDoc =
    "divide(a, b)\n--\n\n"
    "a div b, rounded down. Works on values: zeros in front are dropped and\n"
    "the quotient has none. A divisor of value zero gives \"0\".\n\n"
    ">>> digitext.divide(\"100\", \"7\")\n'14'\n"
    ">>> digitext.divide(\"100\", \"07\")\n'14'\n"
    ">>> digitext.divide(\"5\", \"0\")\n'0'\n\n" DIGITEXT_ERRORS_OF_OPERANDS;

constexpr const char* kSmallQuotientDoc =
    "small_quotient(a, b)\n--\n\n"
    "a div b, as divide(), for a divisor that is not zero; two equal texts\n"
    "give \"1\". By a divisor of value zero it gives \"0\", except \"1\" when a is\n"
    "zero and not empty, or both are empty.\n\n"
    ">>> digitext.small_quotient(\"7\", \"3\")\n'2'\n"
    ">>> digitext.small_quotient(\"06\", \"3\")\n'2'\n\n" DIGITEXT_ERRORS_OF_OPERANDS
    "A dividend of 32,767 characters without zeros in front, not smaller than\n"
    "b and not the same text: \"negative_count\".\n";

constexpr const char* kRemainderDoc =
    "remainder(a, b)\n--\n\n"
    "a mod b. Works on values; the remainder has no zeros in front. By a\n"
    "divisor of value zero it is the dividend's value.\n\n"
    ">>> digitext.remainder(\"100\", \"7\")\n'2'\n"
    ">>> digitext.remainder(\"007\", \"0\")\n'7'\n\n" DIGITEXT_ERRORS_OF_OPERANDS
    "A dividend of 32,767 characters without zeros in front: \"negative_count\".\n";

constexpr const char* kPowerDoc =
    "power(a, e)\n--\n\n"
    "a to the power e. An exponent of value zero gives \"1\", whatever a is;\n"
    "the exponent \"1\" gives a back unchanged; other results are written as\n"
    "multiply() writes its products.\n\n"
    ">>> digitext.power(\"2\", \"10\")\n'1024'\n"
    ">>> digitext.power(\"05\", \"2\")\n'025'\n"
    ">>> digitext.power(\"0\", \"0\")\n'1'\n\n" DIGITEXT_ERRORS_OF_OPERANDS
    "A square or product over 32,767 characters: \"too_long\"; an odd exponent\n"
    "of 32,767 characters: \"negative_count\".\n";

constexpr const char* kScaleUpDoc =
    "scale_up(a, n)\n--\n\n"
    "a * 10**n: a followed by n \"0\" characters, its own characters unchanged.\n"
    "A zero a gives \"0\". Takes any characters.\n\n"
    ">>> digitext.scale_up(\"12\", 3)\n'12000'\n"
    ">>> digitext.scale_up(\"000\", 2)\n'0'\n\n"
    "Raises OverflowError for n outside -32,768..32,767; TextError for a\n"
    "negative n with a nonzero a (\"negative_count\") and a result over 32,767\n"
    "characters (\"too_long\").\n";

constexpr const char* kScaleDownDoc =
    "scale_down(a, n)\n--\n\n"
    "a div 10**n: a without its last n characters, the rest unchanged; \"0\"\n"
    "when a has n characters or fewer. Takes any characters.\n\n"
    ">>> digitext.scale_down(\"12345\", 2)\n'123'\n"
    ">>> digitext.scale_down(\"0012\", 1)\n'001'\n\n"
    "Raises OverflowError for n outside -32,768..32,767; TextError for a\n"
    "negative n (\"negative_count\").\n";

constexpr const char* kMagnitudeDoc =
    "magnitude(a)\n--\n\n"
    "The length of a, less one: -1 for the empty text. Takes any characters.\n\n"
    ">>> digitext.magnitude(\"12345\")\n4\n"
    ">>> digitext.magnitude(\"\")\n-1\n";

constexpr const char* kIsEvenDoc =
    "is_even(a)\n--\n\n"
    "a is not empty and its last digit is even; only the last character is\n"
    "read.\n\n"
    ">>> digitext.is_even(\"010\")\nTrue\n"
    ">>> digitext.is_even(\"\")\nFalse\n\n"
    "Raises TextError: a last character that is not a digit (\"not_a_digit\").\n";

constexpr const char* kIsOddDoc =
    "is_odd(a)\n--\n\n"
    "a is not empty and its last digit is odd; only the last character is\n"
    "read.\n\n"
    ">>> digitext.is_odd(\"0001\")\nTrue\n\n"
    "Raises TextError: a last character that is not a digit (\"not_a_digit\").\n";

constexpr const char* kIsZeroDoc =
    "is_zero(a)\n--\n\n"
    "Every character of a is \"0\"; true for the empty text. Takes any\n"
    "characters.\n\n"
    ">>> digitext.is_zero(\"000\")\nTrue\n"
    ">>> digitext.is_zero(\" 0\")\nFalse\n";

constexpr const char* kIsEqualDoc =
    "is_equal(a, b)\n--\n\n"
    "a and b are the same text, character for character (not the same value).\n\n"
    ">>> digitext.is_equal(\"05\", \"5\")\nFalse\n";

constexpr const char* kIsGreaterDoc =
    "is_greater(a, b)\n--\n\n"
    "a ranks above b: the longer text ranks higher, texts of one length by\n"
    "their first differing digit. That is the numeric order for texts without\n"
    "zeros in front.\n\n"
    ">>> digitext.is_greater(\"10\", \"9\")\nTrue\n"
    ">>> digitext.is_greater(\"05\", \"7\")\nTrue\n\n"
    "Raises TextError: a character that is not a digit at or before the first\n"
    "position where a and b differ (\"not_a_digit\").\n";

constexpr const char* kIsLessDoc =
    "is_less(a, b)\n--\n\n"
    "a ranks below b: is_less(a, b) is is_greater(b, a).\n\n"
    ">>> digitext.is_less(\"9\", \"10\")\nTrue\n\n"
    "Raises TextError: as is_greater().\n";

#undef DIGITEXT_ERRORS_OF_OPERANDS

// Binds the sixteen names over the routines of Api into m.
template <typename Api>
void BindRoutines(py::module_& m) {
  DefBinary<Api::kAdd, LinearLarge>(m, "add", "b", kAddDoc);
  DefBinary<Api::kSubtract, LinearLarge>(m, "subtract", "b", kSubtractDoc);
  DefBinary<Api::kMultiply, ProductLarge>(m, "multiply", "b", kMultiplyDoc);
  DefBinary<Api::kDivide, ProductLarge>(m, "divide", "b", kDivideDoc);
  DefBinary<Api::kSmallQuotient, ProductLarge>(m, "small_quotient", "b", kSmallQuotientDoc);
  DefBinary<Api::kRemainder, ProductLarge>(m, "remainder", "b", kRemainderDoc);
  DefBinary<Api::kPower, PowerIsLarge>(m, "power", "e", kPowerDoc);
  DefScale<Api::kScaleUp>(m, "scale_up", kScaleUpDoc);
  DefScale<Api::kScaleDown>(m, "scale_down", kScaleDownDoc);
  DefMagnitude<Api::kMagnitude>(m, "magnitude", kMagnitudeDoc);
  DefTest<Api::kIsEven>(m, "is_even", kIsEvenDoc);
  DefTest<Api::kIsOdd>(m, "is_odd", kIsOddDoc);
  DefTest<Api::kIsZero>(m, "is_zero", kIsZeroDoc);
  DefComparison<Api::kIsEqual>(m, "is_equal", kIsEqualDoc);
  DefComparison<Api::kIsGreater>(m, "is_greater", kIsGreaterDoc);
  DefComparison<Api::kIsLess>(m, "is_less", kIsLessDoc);
}

}  // namespace

PYBIND11_MODULE(_digitext, m) {
  m.doc() = "The compiled routines of digitext; import them from the package digitext.";
  py::options options;
  options.disable_function_signatures();  // each docstring opens with its own

  py::object errors = py::module_::import("digitext._errors");
  g_text_error = py::object(errors.attr("TextError")).release().ptr();

  BindRoutines<Bounded>(m);
  m.attr("MAX_TEXT_LENGTH") = static_cast<int>(digitext::kMaxTextLength);
  m.attr("__version__") = DIGITEXT_VERSION_STRING;
}
