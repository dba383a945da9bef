// Where the engine switches from one algorithm to the next, in limbs of
// nine digits. Each constant names the two algorithms it chooses between and
// the benchmark that set it; none is changed at run time.
#ifndef DIGITEXT_LIMBS_THRESHOLDS_H_
#define DIGITEXT_LIMBS_THRESHOLDS_H_

#include <cstddef>

namespace digitext::limbs {

// ---- Multiplication -------------------------------------------------------

// Measured with bench/limbs_multiply_benchmark (and a finer grid of the same
// calls, each the fastest of 15 runs on one pinned core) on the AMD EPYC
// (Zen 3, 2.45 GHz, AVX2 kernels) this library was tuned on; limbs of the
// shorter operand unless said otherwise. Below each threshold the first
// algorithm named is used.

// Schoolbook -> Karatsuba (MultiplyWithScratch; balanced). One Karatsuba
// level over schoolbook halves ties schoolbook at 240 limbs (6.2 us each)
// and wins from 250 (260: 7.7 us against 8.5 us).
inline constexpr std::size_t kKaratsubaThreshold = 250;

// Karatsuba -> transform (Multiply), balanced operands (na < 2 nb): 370
// limbs 13.1 us against 13.5 us, 380 limbs 13.9 us against 13.6 us.
inline constexpr std::size_t kNttThreshold = 380;

// Pieces of a by the split algorithms -> transform (Multiply), for na >= 2
// nb, where one transform of b serves every chunk of a. At na = 2 nb the two
// tie near 220 to 240 (440 x 220: 10.6 us against 11.7 us; 480 x 240: the
// transform ahead); from na = 3 nb the transform wins from 200 on (660 x
// 220: 14.0 us against 15.8 us; 3,600 x 220: 53 us against 83 us).
inline constexpr std::size_t kNttUnbalancedThreshold = 220;

// Squares. Schoolbook square -> Karatsuba square: the schoolbook square
// takes up to 128 limbs in one block (120: 1.5 us against 2.1 us); at 140
// Karatsuba squaring wins (2.6 us against 3.2 us).
inline constexpr std::size_t kSquareKaratsubaThreshold = 129;

// Karatsuba square -> transform square (Square): 210 limbs 4.7 us against
// 4.8 us, 230 limbs 5.3 us against 4.8 us. The square of 220 to 256 limbs
// fits a transform of 512 points; from 257 it takes 1,024, and Karatsuba
// squaring is ahead again until about 285 (260: 8.0 us against 9.2 us),
// by less than the transform gains on either side.
inline constexpr std::size_t kSquareNttThreshold = 220;

// Wrap-around products (MultiplyWrapped, n x n limbs modulo B^n - 1): the
// whole product folded -> one cyclic transform of n points, n a power of
// two ('Wrapped'): 64 limbs 0.90 us against 0.59 us, 128 limbs 1.44 us
// against 1.94 us, 256 limbs 2.64 us against 6.42 us.
inline constexpr std::size_t kWrappedNttThreshold = 128;

// ---- Division ---------------------------------------------------------------

// Measured with bench/limbs_divide_benchmark (filters in its header) on one
// pinned core of the same machine, medians of 3 to 9 repetitions; where a
// constant chooses inside DivRem, the same binary built with it at both
// extremes, run interleaved. "a / b" below is divisor limbs / quotient
// limbs, times as "first algorithm against second". The machine was shared
// and its speed wandered by up to a third between runs: a tie within 10%
// is a tie.

// Limb-by-limb hardware division -> two limbs a step by a reciprocal
// (DivRemWord, dividend limbs): making the reciprocal costs one wide
// division. 16 limbs 37.8 ns against 38.4 ns, 18 a tie (44.5 against
// 44.4), 20 limbs 50.4 against 49.0, 24 limbs 62.4 against 58.6 ('Word').
inline constexpr std::size_t kDivPairsThreshold = 18;

// Long division (DivRemBasic, no scaling) -> division by a reciprocal
// (DivRemNewton, scaled), in DivRem: Newton when the quotient has at least
// kDivNewtonMinQuotient limbs, the divisor at least kDivNewtonMinDivisor,
// and quotient limbs times divisor limbs squared reach kDivNewtonWork
// ('Shape', Newton timed with an allocation of its scratch that DivRem
// does not make). Long division costs about quotient x divisor limb steps,
// Newton mostly products of the same sizes, but its fixed part (the
// reciprocal) weighs more the shorter the divisor, so the quotient where
// Newton starts to win halves faster than the divisor doubles: 24 / 16
// 1.07 us against 0.84 us (24 / 8 a tie, 0.55 against 0.56); 32 / 8 0.64
// against 0.56; 48 / 4 0.46 against 0.51, 48 / 5 0.55 against 0.48; 12 /
// 64 a tie (1.89 against 1.90), 12 / 128 4.87 against 3.36; 100 / 4 0.68
// against 0.55. A divisor of 8 limbs loses or ties at every quotient to
// 128 limbs (8 / 64 1.91 us against 1.85 us, 8 / 128 3.2 against 3.6).
inline constexpr std::size_t kDivNewtonMinQuotient = 4;
inline constexpr std::size_t kDivNewtonMinDivisor = 12;
inline constexpr std::size_t kDivNewtonWork = 8192;

// Reciprocal by long division -> by a Newton step (Reciprocal, limbs): 14
// limbs 427 ns (long division either way), 15 limbs 472 ns against 381,
// 16 limbs 517 against 449, 24 limbs 989 against 629 ('Reciprocal'). At
// least 2: the Newton step needs 3.
inline constexpr std::size_t kDivReciprocalBasecase = 14;

// Guess products by Multiply -> by the reciprocal's transform made once for
// all blocks (DivRemNewton, limbs of the reciprocal plus one): below the
// length where Multiply itself turns to the transform, its Karatsuba
// products are cheaper than two transforms a prime ('Shape', divisor /
// quotient limbs, Multiply against the fixed transform): 128 / 128 11.2 us
// against 17.8 us; 320 / 3,000 166 against 159, 500 / 3,000 147 against
// 148; 640 / 3,000 235 against 170, 800 / 3,000 212 against 154.
inline constexpr std::size_t kDivFixedFactorThreshold = 400;

// One chain of pair steps -> kModChains chains side by side (ModTwoLimbs,
// dividend limbs), for a remainder without its quotient: the chains pay
// about 100 ns for B^(2m) mod d and their joining. 128 limbs 197 ns
// against 208 ns, 192 limbs 289 against 241, 512 limbs 765 against 436
// ('Mod', 10-digit divisor; 18 digits the same to 2%).
inline constexpr std::size_t kModChainsThreshold = 160;

// Operands of QuotientDigits and RemainderDigits whose limbs, quotient or
// remainder and scratch take up to this many limbs work on the stack.
inline constexpr std::size_t kDivStackLimbs = 1024;

// Divisors from this many limbs (1.2 million digits) on make DivRem and the
// digit texts' division try the products' scratch before they start: below
// it, the probe's allocation would cost more than a failure later could.
inline constexpr std::size_t kDivProbeLimbs = std::size_t{1} << 17;

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_THRESHOLDS_H_
