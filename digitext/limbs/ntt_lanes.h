// The stages of the transform that work across rows (ntt.h): the DFTs of 3,
// 5 and 9 points down the columns of the grid, and the column DFT and
// twiddle factors of a row split into sub-rows. Written once for a set of
// lanes: ntt.cc instantiates them on single residues (PortableLanes), and
// ntt_avx2.cc, which includes this header inside its AVX2 target region, on
// eight at a time. Columns are independent, so a lane is a column.
//
// A Lanes type gives `V` (the lanes), `kWidth`, and Load, Store, Broadcast,
// Add, Sub, ReduceOnce (x - m if x >= m, for x < 2m), MulShoup (x w, w below
// p with its Shoup factor; any x < 2^32, result below 2p) and MulMontgomery
// (x y R^-1, for x y < 4 p^2, result below 2p), lane by lane modulo 2^32;
// Gather(base, index) (lane l = base[index[l]]) and LoadLimbs(a, len,
// offset, c) (lane l = a[c + offset[l]], or 0 from len on).
// Only ntt.cc and ntt_avx2.cc include it.
#ifndef DIGITEXT_LIMBS_NTT_LANES_H_
#define DIGITEXT_LIMBS_NTT_LANES_H_

#include <cstddef>
#include <cstdint>

#include "digitext/limbs/ntt.h"

namespace digitext::limbs::ntt {

template <class L>
struct Modulus {
  using V = typename L::V;
  explicit Modulus(const PrimeTables& t)
      : p(L::Broadcast(t.p)), p2(L::Broadcast(2 * t.p)), p_factor(L::Broadcast(t.p_factor)) {}
  V p, p2, p_factor;
};

// A scalar factor ready for MulShoup on every lane.
template <class L>
struct Factor {
  typename L::V w, w_shoup;
};
template <class L>
Factor<L> MakeFactor(U32 w, U32 w_shoup) {
  return {L::Broadcast(w), L::Broadcast(w_shoup)};
}

// x + y and x - y brought below 2p, for x, y below 2p.
template <class L>
inline typename L::V AddMod(typename L::V x, typename L::V y, const Modulus<L>& m) {
  return L::ReduceOnce(L::Add(x, y), m.p2);
}
template <class L>
inline typename L::V SubMod(typename L::V x, typename L::V y, const Modulus<L>& m) {
  return L::ReduceOnce(L::Sub(L::Add(x, m.p2), y), m.p2);
}

// ---- The DFTs down the columns of the grid ------------------------------------
//
// Each takes its points in natural order and gives the DFT in natural order
// (so the matrix is symmetric, and the same code is its own transpose),
// values below 2p in and out.

// With w = w_3 (so 1 + w + w^2 = 0):
//   y0 = x0 + x1 + x2,  y1 = x0 - x2 + w (x1 - x2),  y2 = x0 - x1 - w (x1 - x2).
template <class L>
inline void Dft3(typename L::V& x0, typename L::V& x1, typename L::V& x2, const Factor<L>& w3,
                 const Modulus<L>& m) {
  using V = typename L::V;
  const V t = L::MulShoup(L::Sub(L::Add(x1, m.p2), x2), w3.w, w3.w_shoup, m.p);
  const V u = SubMod<L>(x0, x2, m);
  const V v = SubMod<L>(x0, x1, m);
  x0 = AddMod<L>(x0, AddMod<L>(x1, x2, m), m);
  x1 = AddMod<L>(u, t, m);
  x2 = SubMod<L>(v, t, m);
}

// With w = w_5, C1 = (w + w^4) / 2, C2 = (w^2 + w^3) / 2, S1 = (w - w^4) / 2,
// S2 = (w^2 - w^3) / 2, and a1 = x1 + x4, b1 = x1 - x4, a2 = x2 + x3,
// b2 = x2 - x3 (pairing the roots with their inverses):
//   y1 = x0 + A + D, y4 = x0 + A - D, y2 = x0 + B + E, y3 = x0 + B - E,
//   A = C1 a1 + C2 a2, B = C2 a1 + C1 a2, D = S1 b1 + S2 b2, E = S2 b1 - S1 b2,
// and A, B from two products: with K1 = (C1 + C2) / 2, K2 = (C1 - C2) / 2,
// A = K1 (a1 + a2) + K2 (a1 - a2), B = K1 (a1 + a2) - K2 (a1 - a2).
template <class L>
struct Dft5Factors {
  Factor<L> k1, k2, s1, s2;
};
template <class L>
inline void Dft5(typename L::V* x[5], const Dft5Factors<L>& f, const Modulus<L>& m) {
  using V = typename L::V;
  const V x0 = *x[0], x1 = *x[1], x2 = *x[2], x3 = *x[3], x4 = *x[4];
  const V a1 = AddMod<L>(x1, x4, m);
  const V a2 = AddMod<L>(x2, x3, m);
  const V b1 = L::Sub(L::Add(x1, m.p2), x4);  // below 4p, for MulShoup only
  const V b2 = L::Sub(L::Add(x2, m.p2), x3);
  const V sum = L::Add(a1, a2);                 // below 4p
  const V diff = L::Sub(L::Add(a1, m.p2), a2);  // below 4p
  const V pk = L::MulShoup(sum, f.k1.w, f.k1.w_shoup, m.p);
  const V qk = L::MulShoup(diff, f.k2.w, f.k2.w_shoup, m.p);
  const V a = AddMod<L>(pk, qk, m);
  const V b = SubMod<L>(pk, qk, m);
  const V d = AddMod<L>(L::MulShoup(b1, f.s1.w, f.s1.w_shoup, m.p),
                        L::MulShoup(b2, f.s2.w, f.s2.w_shoup, m.p), m);
  const V e = SubMod<L>(L::MulShoup(b1, f.s2.w, f.s2.w_shoup, m.p),
                        L::MulShoup(b2, f.s1.w, f.s1.w_shoup, m.p), m);
  const V xa = AddMod<L>(x0, a, m);
  const V xb = AddMod<L>(x0, b, m);
  *x[0] = AddMod<L>(x0, L::ReduceOnce(sum, m.p2), m);
  *x[1] = AddMod<L>(xa, d, m);
  *x[4] = SubMod<L>(xa, d, m);
  *x[2] = AddMod<L>(xb, e, m);
  *x[3] = SubMod<L>(xb, e, m);
}

// Nine points as three by three (Cooley and Tukey): with n = 3 n1 + n2 and
// k = k1 + 3 k2, w_9^(nk) = w_3^(n1 k1) w_9^(n2 k1) w_3^(n2 k2): DFT3 over n1
// for each n2, the twiddle factors w_9^(n2 k1), DFT3 over n2 for each k1.
template <class L>
struct Dft9Factors {
  Factor<L> w3, w9_1, w9_2, w9_4;
};
template <class L>
inline void Dft9(typename L::V* x[9], const Dft9Factors<L>& f, const Modulus<L>& m) {
  using V = typename L::V;
  V y[9];
  for (int i = 0; i < 9; ++i) y[i] = *x[i];
  for (int n2 = 0; n2 < 3; ++n2) Dft3<L>(y[n2], y[3 + n2], y[6 + n2], f.w3, m);
  // y[n2 + 3 k1] holds the inner DFT at (n2, k1).
  y[4] = L::MulShoup(y[4], f.w9_1.w, f.w9_1.w_shoup, m.p);  // (1, 1)
  y[7] = L::MulShoup(y[7], f.w9_2.w, f.w9_2.w_shoup, m.p);  // (1, 2)
  y[5] = L::MulShoup(y[5], f.w9_2.w, f.w9_2.w_shoup, m.p);  // (2, 1)
  y[8] = L::MulShoup(y[8], f.w9_4.w, f.w9_4.w_shoup, m.p);  // (2, 2)
  for (int k1 = 0; k1 < 3; ++k1) Dft3<L>(y[3 * k1], y[3 * k1 + 1], y[3 * k1 + 2], f.w3, m);
  // y[3 k1 + k2] holds the output k1 + 3 k2.
  for (int k1 = 0; k1 < 3; ++k1) {
    for (int k2 = 0; k2 < 3; ++k2) *x[k1 + 3 * k2] = y[3 * k1 + k2];
  }
}

// The DFTs of odd_a and odd_b points down one slice of columns of the grid,
// held in v[0 .. odd_a odd_b): rows r = a odd_b + b, a DFT over a for each b
// and one over b for each a.
template <class L>
struct OddFactors {
  explicit OddFactors(const PrimeTables& t)
      : w3(MakeFactor<L>(t.w3, t.w3s)),
        f9{w3, MakeFactor<L>(t.w9[0], t.w9s[0]), MakeFactor<L>(t.w9[1], t.w9s[1]),
           MakeFactor<L>(t.w9[2], t.w9s[2])},
        f5{MakeFactor<L>(t.c5[0], t.c5s[0]), MakeFactor<L>(t.c5[1], t.c5s[1]),
           MakeFactor<L>(t.c5[2], t.c5s[2]), MakeFactor<L>(t.c5[3], t.c5s[3])} {}
  Factor<L> w3;
  Dft9Factors<L> f9;
  Dft5Factors<L> f5;
};

template <class L>
inline void OddColumnDft(typename L::V* v, const Shape& s, const OddFactors<L>& f,
                         const Modulus<L>& m) {
  using V = typename L::V;
  const std::size_t ob = s.odd_b;
  for (std::size_t b = 0; b < ob; ++b) {
    if (s.odd_a == 3) {
      Dft3<L>(v[b], v[ob + b], v[2 * ob + b], f.w3, m);
    } else if (s.odd_a == 9) {
      V* p[9];
      for (std::size_t a = 0; a < 9; ++a) p[a] = &v[a * ob + b];
      Dft9<L>(p, f.f9, m);
    }
  }
  if (ob == 5) {
    for (std::size_t a = 0; a < s.odd_a; ++a) {
      V* p[5] = {&v[5 * a], &v[5 * a + 1], &v[5 * a + 2], &v[5 * a + 3], &v[5 * a + 4]};
      Dft5<L>(p, f.f5, m);
    }
  }
}

// Where the limbs of a slice of kWidth columns come from and go to. With
// m = odd_a odd_b and M the row length, limb n = c + l + M j (column c + l,
// 0 <= j < m) sits in the grid row of its residue n mod m, and M u = 1
// modulo m. For a slice from column c and residue rho, lane l holds limb
// c + offset[(rho - c) mod m][l] with offset[r][l] = l + M ((r - l) u mod m);
// and in the order of the limbs, block j of the slice takes, in lane l, the
// grid row of residue (c + l + M j) mod m: lanes[(c + M j) mod m][l] gives
// that row times kWidth, plus l.
template <class L>
struct OddLayout {
  explicit OddLayout(const Shape& s) : m(s.odd_a * s.odd_b), row(s.row) {
    const std::size_t step = s.row % m;
    std::size_t u = 1;
    while (step * u % m != 1) ++u;
    for (std::size_t rho = 0; rho < m; ++rho)
      row_of[rho] = (rho % s.odd_a) * s.odd_b + rho % s.odd_b;
    for (std::size_t r = 0; r < m; ++r) {
      for (std::size_t l = 0; l < L::kWidth; ++l) {
        const std::size_t j = (r + m * L::kWidth - l) % m * u % m;
        offset[r][l] = static_cast<std::int32_t>(l + s.row * j);
        lanes[r][l] = static_cast<std::int32_t>(row_of[(r + l) % m] * L::kWidth + l);
      }
    }
  }
  std::size_t m, row;
  std::size_t row_of[45];
  alignas(32) std::int32_t offset[45][L::kWidth];
  alignas(32) std::int32_t lanes[45][L::kWidth];
};

// x = the limbs a[0 .. len) (zeros from len on) laid out on the grid, with
// the DFTs down the columns done: the first stage of the forward transform
// (s.odd_a s.odd_b > 1), values below 2p out.
template <class L>
void LoadOdd(U32* x, const Shape& s, const Limb* a, std::size_t len, const PrimeTables& t) {
  using V = typename L::V;
  const Modulus<L> m(t);
  const OddFactors<L> f(t);
  const OddLayout<L> layout(s);
  const std::size_t rows = layout.m;
  const std::size_t back = L::kWidth % rows;
  std::size_t r0 = 0;  // (-c) mod m
  for (std::size_t c = 0; c < s.row; c += L::kWidth) {
    V v[45];
    for (std::size_t rho = 0; rho < rows; ++rho) {
      const std::size_t r = rho + r0 < rows ? rho + r0 : rho + r0 - rows;
      v[layout.row_of[rho]] = L::LoadLimbs(a, len, layout.offset[r], c);
    }
    OddColumnDft<L>(v, s, f, m);
    for (std::size_t r = 0; r < rows; ++r) L::Store(x + r * s.row + c, v[r]);
    r0 = r0 >= back ? r0 - back : r0 + rows - back;
  }
}

// The last stage of the inverse transform: the DFTs down the columns (their
// own transpose), values below 4p in and below 2p out, and the grid put back
// in the order of the limbs (limb n at x[n]), slice by slice in place.
template <class L>
void OddInverse(U32* x, const Shape& s, const PrimeTables& t) {
  using V = typename L::V;
  const Modulus<L> m(t);
  const OddFactors<L> f(t);
  const OddLayout<L> layout(s);
  const std::size_t rows = layout.m;
  const std::size_t step = s.row % rows;
  alignas(32) U32 spill[45 * L::kWidth];
  std::size_t c_mod = 0;  // c mod m
  for (std::size_t c = 0; c < s.row; c += L::kWidth) {
    V v[45];
    for (std::size_t r = 0; r < rows; ++r) {
      v[r] = L::ReduceOnce(L::Load(x + r * s.row + c), m.p2);
    }
    OddColumnDft<L>(v, s, f, m);
    for (std::size_t r = 0; r < rows; ++r) L::Store(spill + r * L::kWidth, v[r]);
    std::size_t rho = c_mod;  // (c + M j) mod m
    for (std::size_t j = 0; j < rows; ++j) {
      L::Store(x + j * s.row + c, L::Gather(spill, layout.lanes[rho]));
      rho = rho + step < rows ? rho + step : rho + step - rows;
    }
    c_mod = (c_mod + L::kWidth) % rows;
  }
}

// ---- Rows split into sub-rows -----------------------------------------------------
//
// A row of M = R C points (R = s.sub_rows, C = s.columns) as R sub-rows of C:
// with n = j + C i and frequency R q + e,
//   X_(Rq+e) = sum_j w_C^(jq) [w_M^(je) sum_i x_(j+Ci) w_R^(ie)],
// a DFT of R points down each column j, the twiddle factor w_M^(je), and a
// DFT of C points along each sub-row. The column DFT is decimation in
// frequency, so sub-row i receives frequency e = bitrev(i); the twiddle
// factors of a column are the powers of w_M^e across j, kept per sub-row
// (times R, for Montgomery products) and stepped by w_M^(e kWidth) from one
// slice of columns to the next.

template <class L>
struct SubRowState {
  using V = typename L::V;
  V twiddle[kMaxSubRows];  // w_M^(j e_i) R, lane by lane, for the slice at j
  V step[kMaxSubRows], step_shoup[kMaxSubRows];
  Factor<L> root[kMaxSubRows];  // the column DFT's factors, root[h + q] = w_2h^q
};

template <class L>
void InitSubRows(SubRowState<L>& st, const SubRowTwiddles& w, const PrimeTables& t) {
  const U32 p = t.p;
  for (std::size_t i = 0; i < w.sub_rows; ++i) {
    U32 lanes[L::kWidth];
    U64 x = t.r_mod_p;  // w_e^0 R
    for (std::size_t l = 0; l < L::kWidth; ++l) {
      lanes[l] = static_cast<U32>(x);
      x = x * w.w_e[i] % p;
    }
    st.twiddle[i] = L::Load(lanes);
    U64 step = 1;
    for (std::size_t l = 0; l < L::kWidth; ++l) step = step * w.w_e[i] % p;
    st.step[i] = L::Broadcast(static_cast<U32>(step));
    st.step_shoup[i] = L::Broadcast(ShoupFactor(static_cast<U32>(step), p));
  }
  for (std::size_t h = 1; h < w.sub_rows; ++h)
    st.root[h] = MakeFactor<L>(t.root[h], t.root_shoup[h]);
}

// Lane by lane, each twiddle factor w_M^(j e) R moves on to w_M^((j + kWidth) e) R.
template <class L>
inline void StepTwiddle(SubRowState<L>& st, std::size_t i, const Modulus<L>& m) {
  st.twiddle[i] = L::ReduceOnce(L::MulShoup(st.twiddle[i], st.step[i], st.step_shoup[i], m.p), m.p);
}

template <class L>
void SubRowsForward(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  using V = typename L::V;
  const Modulus<L> m(t);
  SubRowState<L> st;
  InitSubRows<L>(st, w, t);
  const std::size_t rows = s.sub_rows;
  const std::size_t c = s.columns;
  for (std::size_t j = 0; j < c; j += L::kWidth) {
    // rows is a power of two up to kMaxSubRows (MakeShape), so the loads
    // below fill every v[i] that the butterflies read.
    V v[kMaxSubRows];
    for (std::size_t i = 0; i < rows; ++i) v[i] = L::Load(x + i * c + j);
    for (std::size_t h = rows / 2; h >= 1; h /= 2) {
      for (std::size_t b = 0; b < rows; b += 2 * h) {
        for (std::size_t q = 0; q < h; ++q) {
          const V u = v[b + q];
          // NOLINTNEXTLINE(clang-analyzer-core.uninitialized.Assign): every v[i] is loaded above
          const V d = v[b + q + h];
          v[b + q] = AddMod<L>(u, d, m);
          v[b + q + h] = L::MulShoup(L::Sub(L::Add(u, m.p2), d), st.root[h + q].w,
                                     st.root[h + q].w_shoup, m.p);
        }
      }
    }
    for (std::size_t i = 1; i < rows; ++i) {
      v[i] = L::MulMontgomery(v[i], st.twiddle[i], m.p, m.p_factor);
      StepTwiddle<L>(st, i, m);
    }
    for (std::size_t i = 0; i < rows; ++i) L::Store(x + i * c + j, v[i]);
  }
}

// The transpose: the twiddle factors first, then the column DFT's
// butterflies transposed (decimation in time), values below 4p in and out.
template <class L>
void SubRowsInverse(U32* x, const Shape& s, const SubRowTwiddles& w, const PrimeTables& t) {
  using V = typename L::V;
  const Modulus<L> m(t);
  SubRowState<L> st;
  InitSubRows<L>(st, w, t);
  const std::size_t rows = s.sub_rows;
  const std::size_t c = s.columns;
  for (std::size_t j = 0; j < c; j += L::kWidth) {
    V v[kMaxSubRows];
    for (std::size_t i = 0; i < rows; ++i) v[i] = L::Load(x + i * c + j);
    for (std::size_t i = 1; i < rows; ++i) {
      v[i] = L::MulMontgomery(v[i], st.twiddle[i], m.p, m.p_factor);
      StepTwiddle<L>(st, i, m);
    }
    for (std::size_t h = 1; h < rows; h *= 2) {
      for (std::size_t b = 0; b < rows; b += 2 * h) {
        for (std::size_t q = 0; q < h; ++q) {
          const V u = L::ReduceOnce(v[b + q], m.p2);
          // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): every v[i] is loaded above
          const V d = L::MulShoup(v[b + q + h], st.root[h + q].w, st.root[h + q].w_shoup, m.p);
          v[b + q] = L::Add(u, d);
          v[b + q + h] = L::Sub(L::Add(u, m.p2), d);
        }
      }
    }
    for (std::size_t i = 0; i < rows; ++i) L::Store(x + i * c + j, v[i]);
  }
}

}  // namespace digitext::limbs::ntt

#endif  // DIGITEXT_LIMBS_NTT_LANES_H_
