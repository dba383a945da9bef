// Which kernels a WebAssembly build runs: none of the x86 ones (they are
// compiled out, and their run-time checks answer no), the SIMD128
// transform where the build has SIMD128, else the portable one.
#include <gtest/gtest.h>

#include "digitext/limbs/ntt.h"

#if defined(__x86_64__) || defined(__i386__) || defined(__SSE2__) || defined(__AVX2__)
#error "a WebAssembly build must not see the x86 instruction sets"
#endif

namespace digitext::limbs::ntt {
namespace {

TEST(WasmKernelsTest, NoX86Kernels) { EXPECT_EQ(Avx2Kernels(), nullptr); }

TEST(WasmKernelsTest, TransformsOfTheBuild) {
#if defined(__wasm_simd128__)
  ASSERT_NE(Simd128Kernels(), nullptr);
  EXPECT_EQ(&BestKernels(), Simd128Kernels());
#else
  EXPECT_EQ(Simd128Kernels(), nullptr);
  EXPECT_EQ(&BestKernels(), &PortableKernels());
#endif
}

}  // namespace
}  // namespace digitext::limbs::ntt
