// digitext._digitext: the Python face of the library's routines, the
// bounded ones in the module itself and the unbounded ones in its submodule
// unbounded (which digitext.unbounded offers).
//
// A text is a str, read one character a byte (every character must lie in
// U+0000..U+00FF, the latin-1 range, so nothing is lost either way), or any
// bytes-like object; results are str. The routines' TextError becomes the
// Python digitext.TextError with its kind, std::bad_alloc a MemoryError. A
// bounded count outside int16 is an OverflowError; an unbounded one is a
// std::size_t, so a negative one is a ValueError and one too large an
// OverflowError. Large calls run with the GIL released.
//
// Both sets of routines are bound by one template over a table of their C++
// functions, count reading and docstrings (Bounded and Unbounded below).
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
#include "digitext/unbounded/unbounded.h"
#include "digitext/version.h"
#include "docstrings.h"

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

// The counts of ScaleUp and ScaleDown: any integer (an object with
// __index__), as a Python int.
py::object CountIndex(py::handle object, const char* function, const char* argument) {
  PyObject* o = object.ptr();
  if (!PyLong_Check(o) && !PyIndex_Check(o)) {
    Raise(PyExc_TypeError, "%s() argument '%s' must be an integer, not '%.200s'", function,
          argument, Py_TYPE(o)->tp_name);
  }
  py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(o));
  if (!index) throw py::error_already_set();
  return index;
}

// A count as a message shows it: its digits when it has up to about 77 of
// them (int's own conversion refuses very long ones), else its size in bits.
std::string ShownCount(const py::object& index) {
  const std::size_t bits = PyLong_AsSize_t(index.attr("bit_length")().ptr());
  if (bits <= 256) return py::str(index);
  const bool negative = PyObject_RichCompareBool(index.ptr(), py::int_(0).ptr(), Py_LT) == 1;
  return std::string(negative ? "a negative" : "an") + " integer of " + std::to_string(bits) +
         " bits";
}

// A count of the bounded ScaleUp and ScaleDown: outside int16, an
// OverflowError.
std::int16_t BoundedCount(py::handle object, const char* function, const char* argument) {
  const py::object index = CountIndex(object, function, argument);
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (overflow != 0 || n < INT16_MIN || n > INT16_MAX) {
    Raise(PyExc_OverflowError,
          "%s() argument '%s' is %s; a count lies in -32,768..32,767 (16 bits)", function, argument,
          ShownCount(index).c_str());
  }
  return static_cast<std::int16_t>(n);
}

// A count of the unbounded ScaleUp and ScaleDown, a std::size_t: a negative
// one is a ValueError (as Python's own negative shift count is), one past
// the largest size_t an OverflowError (as any too large C size is).
std::size_t UnboundedCount(py::handle object, const char* function, const char* argument) {
  const py::object index = CountIndex(object, function, argument);
  const int negative = PyObject_RichCompareBool(index.ptr(), py::int_(0).ptr(), Py_LT);
  if (negative < 0) throw py::error_already_set();
  if (negative == 0) {
    const std::size_t n = PyLong_AsSize_t(index.ptr());
    if (n != static_cast<std::size_t>(-1) || !PyErr_Occurred()) return n;
    PyErr_Clear();
  }
  Raise(negative == 1 ? PyExc_ValueError : PyExc_OverflowError,
        "%s() argument '%s' is %s; a count lies in 0..%zu (a C size_t)", function, argument,
        ShownCount(index).c_str(), static_cast<std::size_t>(-1));
}

// A result text as a str, one character a byte.
py::str ToStr(const std::string& t) {
  PyObject* s = PyUnicode_DecodeLatin1(t.data(), static_cast<Py_ssize_t>(t.size()), nullptr);
  if (s == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(s);
}

// Runs work, without the GIL when release is set, and turns its TextError
// into digitext.TextError and a failed allocation into MemoryError (after
// the GIL is back: the release guard is gone by the time a handler runs).
template <typename Work>
auto Run(const char* function, bool release, Work&& work) -> decltype(work()) {
  try {
    if (release) {
      py::gil_scoped_release nogil;
      return work();
    }
    return work();
  } catch (const digitext::TextError& e) {
    RaiseTextError(e);
  } catch (const std::bad_alloc&) {
    Raise(PyExc_MemoryError, "%s(): out of memory", function);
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
// The scans and copies (the comparisons, IsZero, ScaleUp, ScaleDown) run at
// memory speed, tens of characters a nanosecond: only the unbounded
// routines' texts are long enough, as no two bounded texts reach it.
constexpr std::size_t kScanRelease = 65536;

bool LinearIsLarge(std::string_view a, std::string_view b) {
  return a.size() + b.size() >= kLinearRelease;
}

bool ProductIsLarge(std::string_view a, std::string_view b) {
  const std::size_t la = a.size(), lb = b.size();
  return la >= kLongOperand || lb >= kLongOperand || la * lb >= kProductRelease;
}

bool ScanIsLarge(std::string_view a, std::string_view b) {
  return a.size() + b.size() >= kScanRelease;
}

// Power: its work follows the length of the result, about the base's length
// times the exponent's value.
bool PowerIsLarge(std::string_view a, std::string_view e) {
  if (a.size() >= kLongOperand || e.size() >= kLongOperand) return true;
  std::size_t value = 0;
  for (char c : e) {
    if (c < '0' || c > '9') return false;  // an error, found at once
    value = value * 10 + static_cast<std::size_t>(c - '0');
    if (value >= kLongOperand) return true;
  }
  return a.size() * value >= kLongOperand;
}

// ScaleUp and ScaleDown: a copy of up to len(a) + n characters (n = 0 for a
// negative count, which fails at once).
template <typename Count>
bool ScaleIsLarge(std::string_view a, Count n) {
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
  return count >= kScanRelease || a.size() + count >= kScanRelease;
}

// ---- The routines ------------------------------------------------------------

// A set of C++ routines behind the bound names, the reading of their
// counts, and their docstrings.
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
  static constexpr auto kCount = &BoundedCount;
  using Docs = digitext_python::BoundedDocs;
};

struct Unbounded {
  static constexpr auto kAdd = &digitext::unbounded::Add;
  static constexpr auto kSubtract = &digitext::unbounded::Subtract;
  static constexpr auto kMultiply = &digitext::unbounded::Multiply;
  static constexpr auto kDivide = &digitext::unbounded::Divide;
  static constexpr auto kSmallQuotient = &digitext::unbounded::SmallQuotient;
  static constexpr auto kRemainder = &digitext::unbounded::Remainder;
  static constexpr auto kPower = &digitext::unbounded::Power;
  static constexpr auto kScaleUp = &digitext::unbounded::ScaleUp;
  static constexpr auto kScaleDown = &digitext::unbounded::ScaleDown;
  static constexpr auto kMagnitude = &digitext::unbounded::Magnitude;
  static constexpr auto kIsEven = &digitext::unbounded::IsEven;
  static constexpr auto kIsOdd = &digitext::unbounded::IsOdd;
  static constexpr auto kIsZero = &digitext::unbounded::IsZero;
  static constexpr auto kIsEqual = &digitext::unbounded::IsEqual;
  static constexpr auto kIsGreater = &digitext::unbounded::IsGreater;
  static constexpr auto kIsLess = &digitext::unbounded::IsLess;
  static constexpr auto kCount = &UnboundedCount;
  using Docs = digitext_python::UnboundedDocs;
};

using LargeTest = bool (*)(std::string_view, std::string_view);

bool NeverLarge(std::string_view, std::string_view) { return false; }

// call(a, b) on the texts of a and b, the second named second in messages;
// without the GIL when Large(a, b).
template <LargeTest Large, typename Call>
auto OnTexts(const char* name, const char* second, py::handle a, py::handle b, Call call) {
  Text ta(a, name, "a");
  Text tb(b, name, second);
  const bool release = Large(ta.view(), tb.view());
  if (release) {
    ta.Pin();
    tb.Pin();
  }
  return Run(name, release, [&] { return call(ta.view(), tb.view()); });
}

// call(a) on the text of a; without the GIL when Large(a, "").
template <LargeTest Large, typename Call>
auto OnText(const char* name, py::handle a, Call call) {
  Text ta(a, name, "a");
  const bool release = Large(ta.view(), {});
  if (release) ta.Pin();
  return Run(name, release, [&] { return call(ta.view()); });
}

template <auto F, LargeTest Large>
void DefArithmetic(py::module_& m, const char* name, const char* second, const char* doc) {
  m.def(
      name,
      [name, second](py::handle a, py::handle b) {
        return ToStr(OnTexts<Large>(name, second, a, b, F));
      },
      py::arg("a"), py::arg(second), doc);
}

template <auto F, LargeTest Large>
void DefComparison(py::module_& m, const char* name, const char* doc) {
  m.def(
      name,
      [name](py::handle a, py::handle b) {
        return py::bool_(OnTexts<Large>(name, "b", a, b, F) != 0);
      },
      py::arg("a"), py::arg("b"), doc);
}

template <auto F, LargeTest Large>
void DefTest(py::module_& m, const char* name, const char* doc) {
  m.def(
      name, [name](py::handle a) { return py::bool_(OnText<Large>(name, a, F) != 0); },
      py::arg("a"), doc);
}

template <auto F>
void DefMagnitude(py::module_& m, const char* name, const char* doc) {
  m.def(
      name,
      [name](py::handle a) {
        return py::int_(static_cast<long long>(OnText<NeverLarge>(name, a, F)));
      },
      py::arg("a"), doc);
}

template <auto F, auto ReadCount>
void DefScale(py::module_& m, const char* name, const char* doc) {
  m.def(
      name,
      [name](py::handle a, py::handle n) {
        Text ta(a, name, "a");
        const auto count = ReadCount(n, name, "n");
        const bool release = ScaleIsLarge(ta.view(), count);
        if (release) ta.Pin();
        return ToStr(Run(name, release, [&] { return F(ta.view(), count); }));
      },
      py::arg("a"), py::arg("n"), doc);
}

// Binds the sixteen names over the routines of Api into m.
template <typename Api>
void BindRoutines(py::module_& m) {
  using Docs = typename Api::Docs;
  DefArithmetic<Api::kAdd, LinearIsLarge>(m, "add", "b", Docs::kAdd);
  DefArithmetic<Api::kSubtract, LinearIsLarge>(m, "subtract", "b", Docs::kSubtract);
  DefArithmetic<Api::kMultiply, ProductIsLarge>(m, "multiply", "b", Docs::kMultiply);
  DefArithmetic<Api::kDivide, ProductIsLarge>(m, "divide", "b", Docs::kDivide);
  DefArithmetic<Api::kSmallQuotient, ProductIsLarge>(m, "small_quotient", "b",
                                                     Docs::kSmallQuotient);
  DefArithmetic<Api::kRemainder, ProductIsLarge>(m, "remainder", "b", Docs::kRemainder);
  DefArithmetic<Api::kPower, PowerIsLarge>(m, "power", "e", Docs::kPower);
  DefScale<Api::kScaleUp, Api::kCount>(m, "scale_up", Docs::kScaleUp);
  DefScale<Api::kScaleDown, Api::kCount>(m, "scale_down", Docs::kScaleDown);
  DefMagnitude<Api::kMagnitude>(m, "magnitude", Docs::kMagnitude);
  DefTest<Api::kIsEven, NeverLarge>(m, "is_even", Docs::kIsEven);
  DefTest<Api::kIsOdd, NeverLarge>(m, "is_odd", Docs::kIsOdd);
  DefTest<Api::kIsZero, ScanIsLarge>(m, "is_zero", Docs::kIsZero);
  DefComparison<Api::kIsEqual, ScanIsLarge>(m, "is_equal", Docs::kIsEqual);
  DefComparison<Api::kIsGreater, ScanIsLarge>(m, "is_greater", Docs::kIsGreater);
  DefComparison<Api::kIsLess, ScanIsLarge>(m, "is_less", Docs::kIsLess);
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

  py::module_ unbounded = m.def_submodule(
      "unbounded", "The compiled unbounded routines; import them from digitext.unbounded.");
  BindRoutines<Unbounded>(unbounded);
  unbounded.attr("MAX_LENGTH") = py::int_(digitext::unbounded::kMaxLength);
}
