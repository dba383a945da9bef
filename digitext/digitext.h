// digitext: arbitrary-precision arithmetic on unsigned decimal integers
// held as texts of digit characters. Include this header for the whole C++
// API:
//   - digitext/text/text.h: kMaxTextLength, TextError and the text services
//     (namespace digitext::text);
//   - digitext/digits/digits.h: TruthValue and the tests and comparisons
//     (Magnitude, IsEven, IsOdd, IsEqual, IsZero, IsGreater, IsLess);
//   - digitext/arithmetic/arithmetic.h: Add, Subtract, Multiply, Divide,
//     SmallQuotient, Remainder, ScaleUp, ScaleDown and Power;
//   - digitext/unbounded/unbounded.h: the same sixteen routines in namespace
//     digitext::unbounded, on texts of up to 100,000,000 characters;
//   - digitext/version.h: the version macros.
#ifndef DIGITEXT_DIGITEXT_H_
#define DIGITEXT_DIGITEXT_H_

#include "digitext/arithmetic/arithmetic.h"
#include "digitext/digits/digits.h"
#include "digitext/text/text.h"
#include "digitext/unbounded/unbounded.h"
#include "digitext/version.h"

#endif  // DIGITEXT_DIGITEXT_H_
