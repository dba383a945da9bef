// Where the engine switches from one algorithm to the next, in limbs of
// nine digits. Each constant names the two algorithms it chooses between and
// the benchmark that set it; none is changed at run time.
#ifndef DIGITEXT_LIMBS_THRESHOLDS_H_
#define DIGITEXT_LIMBS_THRESHOLDS_H_

#include <cstddef>

namespace digitext::limbs {

// ---- Multiplication -------------------------------------------------------

// ---- Division ---------------------------------------------------------------

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_THRESHOLDS_H_
