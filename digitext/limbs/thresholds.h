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
// algorithm named is used. Tests run the sizes on both sides of each.

// Schoolbook -> Karatsuba (MultiplyWithScratch; balanced). One Karatsuba
// level over schoolbook halves ties schoolbook at 240 limbs (6.2 us each)
// and wins from 250 (260: 7.7 us against 8.5 us).
inline constexpr std::size_t kKaratsubaThreshold = 250;

// The transform thresholds below were measured again for the transform of
// three primes below 2^30 with lengths m 2^k ('Karatsuba|Ntt',
// 'Unbalanced', 'Wrapped'; CPU time, least of 5 runs on a pinned core, on a
// loaded machine).

// Karatsuba -> transform (Multiply), balanced operands (na < 2 nb): 340
// limbs 13.96 us against 13.65 us, 380 limbs 16.8 us against 16.3 us, 400
// limbs 18.2 us against 15.5 us (at 360 the transform lost, 15.1 us against
// 16.9 us).
inline constexpr std::size_t kNttThreshold = 380;

// Pieces of a by the split algorithms -> transform (Multiply), for na >= 2
// nb, where one transform of b serves every chunk of a: at na = 3 nb, 540 x
// 180 14.4 us against 14.9 us, 600 x 200 17.1 us against 15.1 us, 660 x
// 220 20.0 us against 16.2 us.
inline constexpr std::size_t kNttUnbalancedThreshold = 200;

// The same two choices where the transform runs the AVX-512 kernels
// (ntt_avx512.cc), which the AVX2 schoolbook rows behind Karatsuba do not
// keep up with; measured on the AMD EPYC (Zen 5) of bench/RESULTS.md,
// Karatsuba or the pieces of a (MultiplyWithScratch) against MultiplyNtt,
// medians of 21 interleaved rounds on one pinned core, transform / split:
//  - na < 2 nb: the crossover follows the product's length, not nb's.
//    Balanced, 180 x 180 1.07, 190 x 190 0.92, 200 x 200 0.91 and 1.16,
//    220 x 220 0.78, 300 x 300 0.72; na = 1.5 nb, 240 x 160 1.11, 270 x 180
//    0.73; na = 1.9 nb, 247 x 130 1.01, 266 x 140 0.80, 570 x 300 0.44 (the
//    shape of a reciprocal's Newton step, which Karatsuba splits badly).
//    The transform from na + nb = kNttProductThresholdAvx512.
//  - na >= 2 nb: 240 x 120 1.13, 280 x 140 0.77; 240 x 80 1.59, 300 x 100
//    0.93; 500 x 100 1.21, 600 x 120 0.80, 1000 x 200 0.55.
inline constexpr std::size_t kNttProductThresholdAvx512 = 400;
inline constexpr std::size_t kNttUnbalancedThresholdAvx512 = 130;

// Squares. Schoolbook square -> Karatsuba square: the schoolbook square
// takes up to 128 limbs in one block (120: 1.5 us against 2.1 us); at 140
// Karatsuba squaring wins (2.6 us against 3.2 us).
inline constexpr std::size_t kSquareKaratsubaThreshold = 129;

// Karatsuba square -> transform square (Square): 180 limbs 4.34 us against
// 4.57 us, 200 limbs 5.08 us against 4.65 us, 220 limbs 5.48 us against
// 4.84 us. Past 256 limbs the square by one transform takes 768 points and
// Karatsuba is ahead again up to about 330 (300: 7.9 us against 8.8 us),
// but there the wrap-around square of 512 points and a few low limbs
// (OverlapNttLength) takes over.
inline constexpr std::size_t kSquareNttThreshold = 200;

// Wrap-around products (MultiplyWrapped, n x n limbs modulo B^n - 1): the
// whole product folded -> one cyclic transform of n points: 64 limbs 0.96
// us against 1.72 us, 128 limbs 2.78 us against 2.72 us, 256 limbs 9.5 us
// against 4.7 us.
inline constexpr std::size_t kWrappedNttThreshold = 128;

// The transform's estimate of its own work (multiply_ntt.cc, choosing a
// length and chunks): in sixteenths of a butterfly level per point, a
// transform of m 2^k points costs 16 k, plus kNttOddPartCost for its odd
// part m, plus kNttSubRowCost when its rows are split into sub-rows; each
// product adds kNttPassesCost a point for the passes that go with it
// (loading, pointwise products, the Chinese remainder step). Fitted to
// bench/limbs_multiply_benchmark 'NttLength' (a product by three
// transforms a prime; CPU time per point, least of ten runs on a pinned
// core, loaded machine): per point about 0.3 ns (3 (k + e) + 7.7), within 5%
// from 3,000 to 4,000,000 points; e.g. 4,096 points 13.1 ns, 3,072 15.2,
// 5,120 15.8, 9,216 19.1, 15,360 20.1, 46,080 26.2, 2^16 16.7, 2^17 21.2.
// An odd part costs more than this on rows shorter than
// kNttMinPlannedOddRow points (576 = 9 x 64: 25.6 ns, 720 = 45 x 16: 56.1 ns),
// so those lengths are not chosen.
// kNttOddPartCost for m = 1, 3, 5, 9, 15 and 45:
inline constexpr std::size_t kNttOddPartCost[] = {0, 69, 80, 138, 157, 266};
inline constexpr std::size_t kNttSubRowCost = 64;
inline constexpr std::size_t kNttPassesCost = 123;
inline constexpr std::size_t kNttMinPlannedOddRow = 256;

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

// Long division in limbs -> in pairs of limbs (DivRemShort, dividend
// limbs), where DivRem chooses long division and has 128-bit integers: up
// to this many dividend limbs, whose pairs live on the stack. Pairs win
// by a third or more wherever the quotient has three limbs or more ('Short',
// dividend / divisor limbs, limbs against pairs: 12 / 6 135 ns against 92,
// 12 / 3 178 against 114, 24 / 12 339 against 230, 64 / 32 1.61 us
// against 1.12, 64 / 3 1.11 us against 0.68); with one or two quotient
// limbs, where packing and the reciprocal weigh most, they tie or lose by
// up to an eighth (6 / 4 55 against 52, 24 / 22 123 against 134, 32 / 30
// 147 against 166, 64 / 62 271 against 179).
inline constexpr std::size_t kDivShortLimbs = 64;

// Reciprocal by long division -> by a Newton step (Reciprocal, limbs): 14
// limbs 427 ns (long division either way), 15 limbs 472 ns against 381,
// 16 limbs 517 against 449, 24 limbs 989 against 629 ('Reciprocal'). At
// least 2: the Newton step needs 3.
inline constexpr std::size_t kDivReciprocalBasecase = 14;

// Guess products by Multiply -> by the reciprocal's transform made once for
// all blocks (DivRemNewton, limbs of the reciprocal plus one): below it,
// Multiply's Karatsuba products are cheaper than two transforms a prime.
// With the AVX-512 transforms the point moved down from 400 (Divide of a
// 32,766-digit text, divisor digits, 400 against 160, one run): 1,700 124
// us against 110, 2,000 158 against 118, 2,600 200 against 131, 3,200 212
// against 130, 3,500 206 against 138; 1,300 a tie (121 against 122), and
// the divisors over 18,000 digits alike. At 128 the remainder by 1,300
// digits lost (120 us against 130).
inline constexpr std::size_t kDivFixedFactorThreshold = 160;

// Block products of Newton division modulo B^N - 1 for N the power of two
// below nv + 1 (the rest, nv + 1 - N limbs, by a short product) where that
// is at most this many limbs short; else N from nv + 1 up, where past a
// power of two the only fast length is the next one, twice as long
// (DivRemNewton, divisor limbs). 32,766-digit dividends, Remainder and
// Divide, modulus from nv + 1 against below it: by 4,700 digits (12 limbs
// short) 277 us against 168 and 279 against 186; 5,200 (67) 226 against
// 187 and 274 against 194; 5,600 (112) a tie, 124 against 122 and 135
// against 132; 5,700 (123) a tie, 179 against 181 and 199 against 196.
// Not below 256 limbs, where the transform of 256 points saves little over
// one of 128, and not more than a quarter of N short (at 2,700 digits, 45
// limbs over 256, 242 us against 238 and 242 against 238).
inline constexpr std::size_t kDivWrapExtraLimbs = 112;
inline constexpr std::size_t kDivWrapBelowFrom = 256;

// One chain of pair steps -> kModChains chains side by side (ModTwoLimbs,
// dividend limbs), for a remainder without its quotient: the chains pay
// about 100 ns for B^(2m) mod d and their joining. 128 limbs 197 ns
// against 208 ns, 192 limbs 289 against 241, 512 limbs 765 against 436
// ('Mod', 10-digit divisor; 18 digits the same to 2%).
inline constexpr std::size_t kModChainsThreshold = 160;

// The quotient of a digit text by a divisor of one or two limbs: through
// all the limbs (read, divide, write) -> a block of kDivStreamBlock limbs
// at a time, the conversions beside the steps' chain (QuotientDigits where
// the processor has AVX2, dividend digits; 'Stream', through the limbs
// against by blocks, 10-digit divisor): 600 digits 223 ns against 233, 900
// 354 against 343, 1,500 548 against 523, 3,000 1.01 us against 0.90,
// 32,766 10.5 us against 8.0; 1 and 18 digits alike. Blocks of 16 limbs
// (one AVX-512 round out) against 32 a tie at 32,766 digits (7.9 us
// against 7.5), 64 slower (8.8).
inline constexpr std::size_t kDivStreamDigits = 1200;
inline constexpr std::size_t kDivStreamBlock = 16;

// Operands of QuotientDigits and RemainderDigits whose limbs, quotient or
// remainder and scratch take up to this many limbs work on the stack.
inline constexpr std::size_t kDivStackLimbs = 1024;

// Divisors from this many limbs (1.2 million digits) on make DivRem and the
// digit texts' division try the products' scratch before they start: below
// it, the probe's allocation would cost more than a failure later could.
inline constexpr std::size_t kDivProbeLimbs = std::size_t{1} << 17;

}  // namespace digitext::limbs

#endif  // DIGITEXT_LIMBS_THRESHOLDS_H_
